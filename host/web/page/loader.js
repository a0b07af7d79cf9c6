// Bringing the game in over a slow network: the boot card (the game's colours, its title, then the
// splash picture) shows from the first bytes with a bar that follows what arrives; the splash picture
// comes first, then the game's code, then the menus' art, then each studio's art behind the menu. Each
// pack is written into the game's files as it arrives; the game waits only where it needs one.
'use strict';

(function() {
  var RESOURCES = '/data/cache/Resources/';
  var SPLASH = '/pack/Default~ipad.png';
  var PACKS = ['shell', 'studio', 'makeup', 'dressup'];
  var MENUS_PACK = 'shell';
  // Bytes of each file of the site, written in when the site is built.
  var SIZES = {/*@SIZES@*/};
  var TRIES = 4;

  var boot = document.getElementById('boot');
  var bar = document.querySelector('#progress div');
  // Until the menus' art is in: the splash picture, the code and that pack.
  var expected = ['splash.webp', 'brisolane.js', 'brisolane.wasm', MENUS_PACK + '.pack'].reduce(function(sum, name) {
    return sum + (SIZES[name] || 0);
  }, 0);
  var received = 0;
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
  // The code has come (or could not): the packs follow it, so that it does not share the link with them.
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
        var bytes = fetchBytes(name + '.pack', name === MENUS_PACK);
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

  // The splash picture shows on the boot card, and is the game's splash once the game starts.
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
      codeDone();
      receive(result.instance, result.module);
    }, function(error) {
      codeDone();
      console.error('loading: the game\'s code did not come: ' + error);
      module.page.cannotStart();
    });
    return {};
  }

  window.brisolaneLoader = {
    // Hooks the loading into the game's module before its script runs.
    attach: function(m) {
      module = m;
      gameStarted = new Promise(function(resolve) { startGame = resolve; });
      m.instantiateWasm = instantiateWasm;
      m.preRun = (m.preRun || []).concat([function() {
        if (splash) {
          m.FS.mkdirTree('/pack');
          m.FS.writeFile(SPLASH, splash);
        }
      }]);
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
      }).then(fetchPacks);
    },
    // The packs written into the game's files so far.
    packs: function() { return packsIn.slice(); },
    // When each file arrived (ms since the page began).
    arrivals: function() { return JSON.parse(JSON.stringify(arrived)); },
  };
})();
