// Bringing the game in over a slow network: the boot card (the game's colours, its title, then the
// splash picture) shows from the first bytes with a bar that follows what arrives; the splash picture
// comes first, then the game's code, then the menus' art, then each studio's art behind the menu. Each
// pack is written into the game's files as it arrives; the game waits only where it needs one. The
// game's code chooses the art set by the screen before any pack is fetched: the 1x set's files are at
// the site's top, the 2x set's (its own splash too) under 2x/, and only the chosen set travels.
'use strict';

(function() {
  var RESOURCES = '/data/cache/Resources/';
  var SPLASH = '/pack/Default~ipad.png';
  var PACKS = ['shell', 'studio', 'makeup', 'dressup'];
  var MENUS_PACK = 'shell';
  // Bytes of each file of the site, written in when the site is built.
  var SIZES = {/*@SIZES@*/};
  var TRIES = 4;
  // The chosen art set's folder on the site: '' for the 1x set, '2x/' for the 2x set.
  var set = '';

  var boot = document.getElementById('boot');
  var bar = document.querySelector('#progress div');
  // Until the menus' art is in: the splash picture, the code, the set's splash and the menus' pack.
  var expected = 0, received = 0;
  function expect(names) {
    expected = names.reduce(function(sum, name) { return sum + (SIZES[name] || 0); }, 0);
  }
  expect(['splash.webp', 'brisolane.js', 'brisolane.wasm', MENUS_PACK + '.pack']);
  function progress(bytes) {
    received += bytes;
    bar.style.width = Math.min(100, 100 * received / Math.max(1, expected)) + '%';
  }

  // When each file was asked for and when it arrived, in milliseconds since the page began (tests and
  // the curious); 'menu' is when the main menu was built.
  var arrived = {};
  function asked(name) {
    arrived[name] = {requested: performance.now(), arrived: null};
  }
  function note(name) {
    arrived[name] = arrived[name] || {requested: performance.now()};
    arrived[name].arrived = performance.now();
  }

  // A file's bytes, counted into the bar as they come; tried again a few times when the network fails.
  function fetchBytes(name, counted) {
    asked(name);
    var attempt = function(tries) {
      var got = 0;
      return fetch(name).then(function(response) {
        if (!response.ok) {
          throw new Error(name + ': HTTP ' + response.status);
        }
        if (!response.body || !response.body.getReader) {
          return response.arrayBuffer().then(function(buffer) {
            got = buffer.byteLength;
            if (counted) {
              progress(got);
            }
            return new Uint8Array(buffer);
          });
        }
        var reader = response.body.getReader(), chunks = [];
        var pump = function() {
          return reader.read().then(function(step) {
            if (step.done) {
              var bytes = new Uint8Array(got), at = 0;
              chunks.forEach(function(chunk) {
                bytes.set(chunk, at);
                at += chunk.length;
              });
              return bytes;
            }
            chunks.push(step.value);
            got += step.value.length;
            if (counted) {
              progress(step.value.length);
            }
            return pump();
          });
        };
        return pump();
      }).then(function(bytes) {
        note(name);
        return bytes;
      }, function(error) {
        if (counted) {
          progress(-got);
        }
        if (tries <= 1) {
          throw error;
        }
        console.warn('loading: ' + error + ', trying again');
        return new Promise(function(resolve) { setTimeout(resolve, 1000); }).then(function() {
          return attempt(tries - 1);
        });
      });
    };
    return attempt(TRIES);
  }

  // The files of a pack: a 32-bit length, a JSON index [[name, bytes], ...], then the files in turn.
  // Names are plain file names; a pack that says otherwise, or is cut short, is refused whole.
  function unpack(bytes) {
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var length = bytes.length >= 4 ? view.getUint32(0, true) : Infinity;
    if (4 + length > bytes.length) {
      throw new Error('its index is cut short');
    }
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
    var at = 4 + length, files = [];
    index.forEach(function(entry) {
      var name = entry[0], size = entry[1];
      if (typeof name !== 'string' || !/^[^\/\\]+$/.test(name) || name === '.' || name === '..' ||
          !(size >= 0) || at + size > bytes.length) {
        throw new Error('it holds a bad entry');
      }
      files.push([name, bytes.subarray(at, at + size)]);
      at += size;
    });
    return files;
  }

  var module = null;
  var gameStarted = null, startGame = null;
  // The code has come and its runtime is ready (the game's main waits): the set is chosen, and the packs
  // follow, so that the code does not share the link with them.
  var codeDone = null;
  var codeIn = new Promise(function(resolve) { codeDone = resolve; });
  var packsIn = [];
  // The main menu is built: the studios' packs follow, behind it.
  var menuDone = null;
  var menuBuilt = new Promise(function(resolve) { menuDone = resolve; });

  function packIn(name, bytes) {
    var ok = true;
    try {
      var files = unpack(bytes);
      module.FS.mkdirTree(RESOURCES);
      files.forEach(function(file) { module.FS.writeFile(RESOURCES + file[0], file[1]); });
      packsIn.push(name);
    } catch (error) {
      console.error('loading: the pack ' + name + ' is refused: ' + error.message);
      ok = false;
    }
    module.ccall('brisolane_pack', null, ['string', 'number'], [name, ok ? 1 : 0]);
  }

  // The packs one after the other, each written in once the game runs; resolves when all are done.
  function fetchPacks() {
    return PACKS.reduce(function(before, name) {
      return before.then(function() {
        return name === MENUS_PACK ? null : menuBuilt;
      }).then(function() {
        var bytes = fetchBytes(set + name + '.pack', name === MENUS_PACK);
        return Promise.all([bytes, gameStarted]).then(function(got) {
          packIn(name, got[0]);
          if (name === MENUS_PACK) {
            boot.classList.add('done');
          }
        }, function(error) {
          console.error('loading: ' + error);
          return gameStarted.then(function() { module.ccall('brisolane_pack', null, ['string', 'number'], [name, 0]); });
        });
      });
    }, Promise.resolve()).then(function() {
      module.ccall('brisolane_packs_done', null, [], []);
    });
  }

  // The splash picture shows on the boot card, and is the game's splash once the game starts with the 1x
  // set; the 2x set brings its own.
  var splash = null;
  function fetchSplash() {
    return fetchBytes('splash.webp', true).then(function(bytes) {
      splash = bytes;
      var url = URL.createObjectURL(new Blob([bytes], {type: 'image/webp'}));
      boot.querySelector('.picture').style.backgroundImage = 'url("' + url + '")';
      boot.classList.add('pictured');
    }, function(error) {
      console.error('loading: no splash picture: ' + error);
    });
  }

  // The code streams into the compiler as it comes, counted into the bar.
  function instantiateWasm(imports, receive) {
    asked('brisolane.wasm');
    var counting = fetch('brisolane.wasm').then(function(response) {
      if (!response.ok) {
        throw new Error('brisolane.wasm: HTTP ' + response.status);
      }
      if (!response.body || !window.TransformStream || !WebAssembly.instantiateStreaming) {
        return response.arrayBuffer().then(function(buffer) {
          progress(buffer.byteLength);
          return WebAssembly.instantiate(buffer, imports);
        });
      }
      var counter = new TransformStream({
        transform: function(chunk, controller) {
          progress(chunk.length);
          controller.enqueue(chunk);
        },
      });
      var counted = new Response(response.body.pipeThrough(counter), {headers: {'Content-Type': 'application/wasm'}});
      return WebAssembly.instantiateStreaming(counted, imports);
    });
    counting.then(function(result) {
      note('brisolane.wasm');
      receive(result.instance, result.module);
    }, function(error) {
      console.error('loading: the game\'s code did not come: ' + error);
      module.page.cannotStart();
    });
    return {};
  }

  // The code is ready: the game chooses the art set by the screen, the menus' pack starts on its way,
  // and the game starts once its splash picture is in its files.
  function startWithArtSet() {
    set = module.ccall('brisolane_art_scale', 'number', [], []) === 2 ? '2x/' : '';
    expect(['splash.webp', 'brisolane.js', 'brisolane.wasm', set && set + 'splash.webp', set + MENUS_PACK + '.pack']);
    progress(0);
    var packs = fetchPacks();
    var picture = set ? fetchBytes(set + 'splash.webp', true).catch(function(error) {
      console.error('loading: no splash picture of the ' + set + ' set: ' + error);
      return null;
    }) : Promise.resolve(splash);
    return picture.then(function(bytes) {
      if (bytes) {
        module.FS.mkdirTree('/pack');
        module.FS.writeFile(SPLASH, bytes);
      }
      // After this task, so that the menus' pack is asked for before the game's start holds the page.
      setTimeout(function() { module.callMain([]); }, 0);
      return packs;
    });
  }

  window.brisolaneLoader = {
    // Hooks the loading into the game's module before its script runs: its main waits for the art set.
    attach: function(m) {
      module = m;
      gameStarted = new Promise(function(resolve) { startGame = resolve; });
      m.instantiateWasm = instantiateWasm;
      m.noInitialRun = true;
      m.onRuntimeInitialized = codeDone;
    },
    // The game's first frame is drawn: the boot card gives way to the canvas, all but its bar.
    started: function() {
      boot.classList.add('playing');
      startGame();
    },
    // The game built a screen, by its name.
    screenBuilt: function(name) {
      if (name === 'MainScreen' && !arrived.menu) {
        note('menu');
        menuDone();
      }
    },
    // The game cannot start: the boot card goes.
    failed: function() {
      boot.classList.add('done');
    },
    // Brings everything in; resolves once every pack is done.
    start: function(loadScript) {
      return fetchSplash().then(function() {
        loadScript();
        return codeIn;
      }).then(startWithArtSet);
    },
    // The art set the game shows: '1x' or '2x'.
    artSet: function() { return set ? '2x' : '1x'; },
    // The packs written into the game's files so far.
    packs: function() { return packsIn.slice(); },
    // When each file arrived (ms since the page began).
    arrivals: function() { return JSON.parse(JSON.stringify(arrived)); },
  };
})();
