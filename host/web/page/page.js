// The page around the game: the canvas placed where the game says, the page's dialogs (messages,
// the grown-ups' question, rating, more games), pictures handed to the share sheet or downloaded, the
// back gesture, offline play, and window.brisolane for tests and the curious. loader.js brings the
// game and its art in.
'use strict';

(function() {
  var canvas = document.getElementById('canvas');

  // The game's place on the page. The page measures the safe viewport (less notch, rounded corners
  // and home indicator) and whether a phone is held sideways; the game answers each frame it changes
  // with the box its picture is shown in, and now and then with the colours at the picture's edges,
  // which fill the rest of the page.
  var PHONE_SIDE = 600; // CSS pixels: a touch screen whose shorter side is below this is a phone's
  var safeArea = document.getElementById('safe');
  var turnCard = document.getElementById('turn');
  var fills = {
    left: document.getElementById('fill-left'),
    right: document.getElementById('fill-right'),
    top: document.getElementById('fill-top'),
    bottom: document.getElementById('fill-bottom'),
  };
  var measured = null, generation = 0, picture = {left: 0, top: 0, width: 0, height: 0}, cssPerPixel = 1;

  // A new generation only when something changed: the game reads this every frame, as some changes
  // (a style sheet arriving, a browser's bar) send no event.
  function measure() {
    var safe = safeArea.getBoundingClientRect();
    var touch = navigator.maxTouchPoints > 0 || 'ontouchstart' in window;
    var phone = touch && Math.min(innerWidth, innerHeight) < PHONE_SIDE;
    var turned = phone && innerWidth > innerHeight;
    var now = {left: safe.left, top: safe.top, width: safe.width, height: safe.height,
               ratio: window.devicePixelRatio || 1, turned: turned, phone: phone};
    var same = measured && Object.keys(now).every(function(key) { return now[key] === measured[key]; });
    if (!same) {
      now.generation = ++generation;
      measured = now;
    }
    turnCard.hidden = !turned;
  }

  function place(left, top, width, height, layoutWidth) {
    picture = {left: left, top: top, width: width, height: height};
    cssPerPixel = width / layoutWidth;
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    var right = left + width, bottom = top + height;
    setBox(fills.left, 0, 0, Math.max(0, left), innerHeight);
    setBox(fills.right, right, 0, Math.max(0, innerWidth - right), innerHeight);
    setBox(fills.top, left, 0, width, Math.max(0, top));
    setBox(fills.bottom, left, bottom, width, Math.max(0, innerHeight - bottom));
  }
  function setBox(element, left, top, width, height) {
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
  }

  // rgb holds the bands of the left and right columns (top to bottom), then the top and bottom rows
  // (left to right); the sides' bands are laid along the picture's height, the rest clamps to the ends.
  function edges(rgb, bands) {
    var side = function(index) {
      var stops = [];
      for (var band = 0; band < bands; band++) {
        var at = (index * bands + band) * 3;
        stops.push('rgb(' + rgb[at] + ',' + rgb[at + 1] + ',' + rgb[at + 2] + ')');
      }
      return stops;
    };
    var along = function(colours, from, length) {
      return colours.map(function(colour, band) {
        return colour + ' ' + (from + (band + 0.5) / bands * length) + 'px';
      }).join(', ');
    };
    var left = side(0), right = side(1), top = side(2), bottom = side(3);
    fills.left.style.background = 'linear-gradient(to bottom, ' + along(left, picture.top, picture.height) + ')';
    fills.right.style.background = 'linear-gradient(to bottom, ' + along(right, picture.top, picture.height) + ')';
    fills.top.style.background = 'linear-gradient(to right, ' + along(top, 0, picture.width) + ')';
    fills.bottom.style.background = 'linear-gradient(to right, ' + along(bottom, 0, picture.width) + ')';
    document.body.style.background = bottom[bands >> 1];
    var theme = document.querySelector('meta[name="theme-color"]');
    if (theme) {
      theme.content = top[bands >> 1];
    }
  }

  measure();
  window.addEventListener('resize', measure);
  window.addEventListener('orientationchange', measure);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', measure);
  }

  // One dialog at a time, above the canvas; each resolves with the index of the button pressed.
  var layer = document.getElementById('dialogs');
  var queue = Promise.resolve();
  function dialog(title, text, buttons) {
    var shown = queue.then(function() {
      return new Promise(function(resolve) {
        var card = document.createElement('div');
        card.className = 'card';
        card.setAttribute('role', 'dialog');
        if (title) {
          var heading = document.createElement('h2');
          heading.textContent = title;
          card.appendChild(heading);
        }
        text.split('\n').forEach(function(line) {
          if (line) {
            var p = document.createElement('p');
            p.textContent = line;
            card.appendChild(p);
          }
        });
        var row = document.createElement('div');
        row.className = 'buttons';
        buttons.forEach(function(label, index) {
          var button = document.createElement('button');
          button.textContent = label;
          button.addEventListener('click', function() {
            layer.removeChild(card);
            layer.hidden = !layer.firstChild;
            resolve(index);
          });
          row.appendChild(button);
        });
        card.appendChild(row);
        layer.appendChild(card);
        layer.hidden = false;
      });
    });
    queue = shown.catch(function() {});
    return shown;
  }

  // A sum a child cannot yet do in their head; resolves true only for the right answer.
  function grownUpsGate() {
    var term = function() { return 12 + Math.floor(Math.random() * 18); };
    var a = term(), b = term(), answer = a + b;
    var options = [answer, answer + 10, answer - 9].sort(function() { return Math.random() - 0.5; });
    var buttons = options.map(String).concat(['Cancel']);
    var question = 'This leads outside the game. Please ask a grown-up.\n\nHow much is ' + a + ' + ' + b + '?';
    return dialog('For grown-ups', question, buttons).then(function(chosen) {
      return options[chosen] === answer;
    });
  }

  // Hands a picture of the page's files to the share sheet where the browser has one (with files),
  // else downloads it under its name.
  var pictureCount = 0;
  function offerPicture(path, name, gated) {
    var bytes;
    try {
      bytes = Module.FS.readFile(path);
    } catch (e) {
      console.error('picture: cannot read ' + path);
      return 0;
    }
    var file = new File([bytes], name, {type: 'image/jpeg'});
    var go = function() {
      if (navigator.canShare && navigator.canShare({files: [file]})) {
        return navigator.share({files: [file], title: 'Brisolane'}).catch(function(error) {
          if (error && error.name !== 'AbortError') {
            download(file);
          }
        });
      }
      download(file);
    };
    if (gated) {
      // The game takes no other picture until this share is over, whatever its outcome.
      var finished = function() { Module.ccall('brisolane_share_finished', null, [], []); };
      grownUpsGate().then(function(passed) {
        return passed ? go() : null;
      }).then(finished, finished);
    } else {
      go();
    }
    return 1;
  }
  function download(file) {
    var url = URL.createObjectURL(file);
    var link = document.createElement('a');
    link.href = url;
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    pictureCount++;
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
  }

  function moreGames() {
    grownUpsGate().then(function(passed) {
      if (passed) {
        dialog('More games',
               'Brisolane is the only game from its makers so far.\nNew games will be listed here when they come out.',
               ['OK']);
      }
    });
  }

  function ratingPrompt() {
    grownUpsGate().then(function(passed) {
      if (!passed) {
        return;
      }
      var stars = ['5 stars', '4 stars', '3 stars', '2 stars', '1 star', 'Not now'];
      dialog('Rate Brisolane', 'Do you like Brisolane? Tell us with a few stars.', stars).then(function(chosen) {
        if (chosen < 5) {
          Module.ccall('brisolane_rated', null, ['number'], [5 - chosen]);
          dialog('Rate Brisolane', 'Thank you!', ['OK']);
        }
      });
    });
  }

  // The browser's back gesture: one page of history stands in front of the game and is put back
  // each time the player goes back, so going back acts as the game's back key and never leaves.
  function trapBack() {
    history.pushState({brisolane: true}, '');
    window.addEventListener('popstate', function() {
      if (started) {
        Module.ccall('brisolane_back', null, [], []);
      }
      history.pushState({brisolane: true}, '');
    });
  }

  // The game's log lines carry their level: errors reach the console as errors, warnings as warnings,
  // the rest as plain lines; the runtime's own messages are warnings.
  function consoleLine(text) {
    if (/^\[error\]/.test(text)) {
      console.error(text);
    } else if (/^\[warning\]/.test(text)) {
      console.warn(text);
    } else if (/^\[(info|debug)\]/.test(text)) {
      console.log(text);
    } else {
      console.warn(text);
    }
  }

  // The game could not start: a card in the game's style says why, with a way to try again.
  function cannotStart() {
    brisolaneLoader.failed();
    offlineDone(false);
    var probe = document.createElement('canvas');
    var webgl = !!(window.WebGLRenderingContext && (probe.getContext('webgl') || probe.getContext('experimental-webgl')));
    var text = webgl ? 'Something went wrong while the game was starting.\nPlease try again.'
                     : 'This browser cannot draw the game: its WebGL is switched off or missing.\n' +
                       'Try another browser, or switch on its hardware acceleration.';
    dialog('Brisolane cannot start', text, ['Try again']).then(function() { location.reload(); });
  }

  var started = false;
  window.Module = {
    canvas: canvas,
    page: {
      viewport: function() { measure(); return measured; },
      place: place,
      edges: edges,
      offerPicture: offerPicture,
      moreGames: moreGames,
      ratingPrompt: ratingPrompt,
      started: function() {
        started = true;
        brisolaneLoader.started();
        trapBack();
      },
      cannotStart: cannotStart,
      screenBuilt: function(name) { brisolaneLoader.screenBuilt(name); },
    },
    // A game message; the game learns by its id when it was answered.
    showMessageBox: function(title, text, id) {
      dialog(title, text, ['OK']).then(function() {
        Module.ccall('brisolane_message_answered', null, ['number'], [id]);
      });
    },
    print: function(text) { console.log(text); },
    printErr: consoleLine,
  };
  brisolaneLoader.attach(Module);

  window.brisolane = {
    // The state dump of the game, as the desktop host writes it (JSON text).
    dump: function() { return started ? Module.ccall('brisolane_dump', 'string', [], []) : '{}'; },
    // The class name of the running screen (cheaper than a dump).
    screen: function() { return started ? Module.ccall('brisolane_screen', 'string', [], []) : ''; },
    // Runs frames back to back, each drawn to its end by the GPU; the mean milliseconds a frame.
    frameMs: function(frames) { return Module.ccall('brisolane_frame_ms', 'number', ['number'], [frames]); },
    // Resolves true once every file of the site is kept for offline play.
    offlineReady: function() { return offline; },
    // The packs of art in the game's files so far.
    packs: function() { return brisolaneLoader.packs(); },
    // When each file the loading fetched arrived, in milliseconds since the page began.
    arrivals: function() { return brisolaneLoader.arrivals(); },
    // True once the game draws its frames.
    started: function() { return started; },
    // CSS pixels of one of the running screen's surface pixels (the dump's window pixels).
    cssPerPixel: function() { return cssPerPixel; },
    // How many pictures the page has downloaded.
    downloads: function() { return pictureCount; },
    // The analytics events so far, one JSON object a line; they never leave the page.
    analytics: function() {
      try {
        return Module.FS.readFile('/data/analytics.jsonl', {encoding: 'utf8'});
      } catch (e) {
        return '';
      }
    },
  };

  // Offline play (sw.js). On a first visit the game is loaded once the worker has taken the page, so
  // that the worker keeps each file as it comes instead of fetching the site a second time. When a new
  // version waits, whole, in its own cache, it takes over and this start begins again with it: a page
  // never mixes the files of two versions.
  var offlineDone = null;
  var offline = new Promise(function(resolve) { offlineDone = resolve; });
  function loadGame() {
    brisolaneLoader.start(function() {
      var script = document.createElement('script');
      script.src = 'brisolane.js';
      script.async = true;
      document.body.appendChild(script);
    }).then(keepForOffline);
  }
  function startWithOfflinePlay() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') {
      loadGame();
      return;
    }
    var loaded = false;
    var loadOnce = function() {
      if (!loaded) {
        loaded = true;
        loadGame();
      }
    };
    navigator.serviceWorker.register('sw.js').then(function(registration) {
      if (registration.waiting && navigator.serviceWorker.controller) {
        navigator.serviceWorker.addEventListener('controllerchange', function() { location.reload(); });
        registration.waiting.postMessage('take-over');
        return;
      }
      if (registration.active || !registration.installing) {
        loadOnce();
        return;
      }
      navigator.serviceWorker.addEventListener('controllerchange', loadOnce);
      var installing = registration.installing;
      installing.addEventListener('statechange', function() {
        if (installing.state === 'redundant') {
          loadOnce(); // the worker could not start: the game plays without it
        }
      });
    }).catch(function(error) {
      console.warn('offline play unavailable: ' + error);
      loadOnce();
    });
  }
  // Once every pack is in, the worker fetches what the page did not need of the code and the art set it
  // shows; true when it keeps every such file.
  function keepForOffline() {
    var worker = navigator.serviceWorker && navigator.serviceWorker.controller;
    if (!worker) {
      offlineDone(false);
      return;
    }
    var channel = new MessageChannel();
    channel.port1.onmessage = function(event) { offlineDone(event.data === true); };
    worker.postMessage({fill: brisolaneLoader.artSet()}, [channel.port2]);
  }
  startWithOfflinePlay();
})();
