// The page's loader: shows the start screen at once, fetches the game's code
// (its WebAssembly compiled as it streams in), assets/manifest.json and the
// start set the page lists, all at the same time, with a progress bar (bundles.js
// fetches the later screens' files once the game runs), and starts the game
// when the files are in, a tap has unlocked sound and the screen is wider
// than tall. While the start screen waits for the tap, the game's WebGL
// context and shaders are made ready, so the tap leads straight to the first
// frame. A browser that lacks what the game needs is told so at once
// (browser_check.js), before anything is fetched; offline.js keeps the game
// for offline play once it runs.
//
// Page address options (for development and tests): ?screen=NAME
// &letter=N &level=N start on that screen, as the desktop's --screen does;
// &language=TAG plays that language. Otherwise the browser's languages go to
// the game, which plays the first it has unless the corner chose another.
// config.json beside this page may set "moreAppsUrl", the http(s) address the
// game's more-apps button opens in a new tab (empty or absent: nothing).
(function () {
  'use strict';

  var ASSET_FOLDER = '/assets';
  // The game's letter font, also the start screen's once it is in.
  var LETTER_FONT = 'fonts/Marker Felt.ttf';
  var PARALLEL_FETCHES = 6;

  var status = (window.brightpathStatus = {
    stage: 'loading', // loading, ready, running, goodbye, failed
    loaded: 0,
    total: 0,
    frames: 0,
    timings: {},
  });
  var body = document.body;
  var startScreen = document.getElementById('start');
  var progress = document.getElementById('progress');
  var fill = progress.querySelector('.fill');

  function mark(name) {
    status.timings[name] = Math.round(performance.now());
  }

  function showProgress() {
    var fraction = status.total > 0 ? Math.min(1, status.loaded / status.total) : 0;
    var percent = Math.round(fraction * 100);
    fill.style.transform = 'translateX(' + (percent - 100) + '%)';
    progress.setAttribute('aria-valuenow', String(percent));
  }

  function showScreen(id) {
    ['start', 'goodbye', 'failed'].forEach(function (other) {
      document.getElementById(other).hidden = other !== id;
    });
  }

  function showFailure(words) {
    status.stage = 'failed';
    console.error('brightpath: ' + words);
    body.classList.remove('playing', 'waiting');
    document.getElementById('failed-reason').textContent = words;
    showScreen('failed');
  }

  // `browserAtFault`: the browser lacks something, so another one may help.
  function fail(reason, browserAtFault) {
    showFailure(browserAtFault
      ? 'Brightpath cannot start in this browser: ' + reason
      : 'Brightpath could not start: ' + reason + '. Reloading the page may help.');
  }

  // A frame sandboxed without allow-same-origin gives the page an origin of
  // its own ("null"): it may not fetch the game's files from its site, nor
  // keep progress.
  function inClosedFrame() {
    return window.top !== window && window.origin === 'null';
  }

  // The options a page address may give, passed on as the game's own, and
  // the more-apps address, which only the site's own config.json sets.
  function gameArguments(config) {
    var query = new URLSearchParams(window.location.search);
    var args = config.moreAppsUrl ? ['--more-apps-url', config.moreAppsUrl] : [];
    ['screen', 'letter', 'level', 'language'].forEach(function (name) {
      var value = query.get(name);
      if (value !== null) args.push('--' + name, value);
    });
    // The first visit plays the browser's language where the game has it;
    // the corner's choice, once made, wins.
    var languages = (navigator.languages || [navigator.language]).filter(function (tag) {
      return typeof tag === 'string' && /^[A-Za-z0-9-]{1,35}$/.test(tag);
    });
    if (languages.length > 0) args.push('--preferred-languages', languages.join(','));
    return args;
  }

  function count(bytes) {
    status.loaded += bytes;
    showProgress();
  }

  // Fetches one file, counting its bytes into the progress bar as they come.
  function fetchCounted(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) {
          count(buffer.byteLength);
          return new Uint8Array(buffer);
        });
      }
      var reader = response.body.getReader();
      var parts = [];
      var size = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(size);
            var at = 0;
            parts.forEach(function (part) {
              bytes.set(part, at);
              at += part.length;
            });
            return bytes;
          }
          parts.push(step.value);
          size += step.value.length;
          count(step.value.length);
          return pump();
        });
      }
      return pump();
    });
  }

  // The same body, its bytes counted as the reader takes them.
  function countedStream(body) {
    var reader = body.getReader();
    return new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (step) {
          if (step.done) {
            controller.close();
            return;
          }
          count(step.value.length);
          controller.enqueue(step.value);
        });
      },
      cancel: function (reason) { return reader.cancel(reason); },
    });
  }

  // The game's WebAssembly, compiled while it arrives where the browser can,
  // from the moment the loader runs: brightpath.js comes in meanwhile. The
  // answer is typed here, so a server that names the file otherwise does not
  // make the browser refuse to stream it.
  function compileCode() {
    return fetch('brightpath.wasm').then(function (response) {
      if (!response.ok) throw new Error('brightpath.wasm: HTTP ' + response.status);
      if (WebAssembly.compileStreaming && window.ReadableStream && response.body &&
          response.body.getReader) {
        return WebAssembly.compileStreaming(new Response(countedStream(response.body), {
          headers: { 'Content-Type': 'application/wasm' },
        }));
      }
      return response.arrayBuffer().then(function (bytes) {
        count(bytes.byteLength);
        return WebAssembly.compile(bytes);
      });
    });
  }

  function fetchAssets(startSet) {
    var files = startSet.slice()
      .sort(function (a, b) { return (b.name === LETTER_FONT) - (a.name === LETTER_FONT); });
    var loaded = [];
    var next = 0;
    function worker() {
      if (next >= files.length) return Promise.resolve();
      var entry = files[next++];
      return fetchCounted(window.BrightpathAssetUrl(entry.name))
        .then(function (bytes) {
          loaded.push({ name: entry.name, bytes: bytes });
          if (entry.name === LETTER_FONT) useLetterFont(bytes);
        },
              function (error) { console.warn('brightpath: asset not loaded: ' + error.message); })
        .then(worker);
    }
    var workers = [];
    for (var i = 0; i < PARALLEL_FETCHES; ++i) workers.push(worker());
    return Promise.all(workers).then(function () { return loaded; });
  }

  function useLetterFont(bytes) {
    if (!window.FontFace || !document.fonts) return;
    new FontFace('Andika', bytes).load().then(function (face) {
      document.fonts.add(face);
    }, function () {});
  }

  function writeAssets(FS, files) {
    files.forEach(function (file) {
      var path = ASSET_FOLDER + '/' + file.name;
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, file.bytes);
    });
  }

  function loadConfig() {
    return fetch('config.json')
      .then(function (response) { return response.ok ? response.json() : {}; })
      .catch(function () { return {}; })
      .then(function (config) {
        var address = config && typeof config.moreAppsUrl === 'string' ? config.moreAppsUrl : '';
        return { moreAppsUrl: address };
      });
  }

  function loadCode(compiled) {
    return new Promise(function (resolve, reject) {
      window.Module = {
        instantiateWasm: function (imports, receive) {
          compiled.then(function (module) {
            return WebAssembly.instantiate(module, imports).then(function (instance) {
              receive(instance, module);
            });
          }).catch(reject);
          return {};
        },
        print: function (line) { console.log(line); },
        printErr: function (line) { console.warn(line); },
        onRuntimeInitialized: function () { resolve(window.Module); },
        onAbort: function (what) { fail('the game stopped (' + what + ')'); },
        page: {
          // Called in the animation frame that drew the game's first frame:
          // the start screen goes at once, without a fade, so the browser
          // paints the game uncovered in this same frame, the one the mark
          // stands for.
          firstFrame: function () {
            startScreen.hidden = true;
            mark('firstFrame');
            window.brightpathKeep.gameStarted();
            bundles.fetchRest(window.Module.FS, ASSET_FOLDER).then(function () {
              mark('allScreens');
              window.brightpathOffline.gameStarted();
            });
          },
          contentChosen: function (tag) {
            bundles.choosePack(tag, window.Module.FS, ASSET_FOLDER);
            window.brightpathOffline.choosePack(tag);
          },
          screenReady: function (name) { return bundles.screenReady(name); },
          hurryScreen: function (name) { bundles.hurry(name); },
          failed: function (reason) { fail(reason + '. Another browser may play it.', true); },
          goodbye: function () {
            status.stage = 'goodbye';
            body.classList.remove('playing');
            showScreen('goodbye');
          },
        },
      };
      var script = document.createElement('script');
      script.src = 'brightpath.js';
      script.onerror = function () { reject(new Error('brightpath.js did not load')); };
      document.body.appendChild(script);
    });
  }

  // Null where there is no sound.
  function makeAudioContext() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    try {
      return new Context();
    } catch (error) {
      console.warn('brightpath: no sound (' + error.message + ')');
      return null;
    }
  }

  // Sound may start only inside a tap; a silent note in it wakes iOS too.
  function unlockAudio() {
    var ctx = makeAudioContext();
    if (!ctx) return null;
    try {
      var silence = ctx.createBuffer(1, 1, 22050);
      var source = ctx.createBufferSource();
      source.buffer = silence;
      source.connect(ctx.destination);
      source.start(0);
      if (ctx.resume) ctx.resume().catch(function () {});
      return ctx;
    } catch (error) {
      console.warn('brightpath: no sound (' + error.message + ')');
      return null;
    }
  }

  var tapped = false;
  var bundles = null;
  var audioContext = null;
  var game = null;
  var config = { moreAppsUrl: '' };

  // The game is laid out for a screen wider than tall; an upright phone is
  // asked to turn first.
  function landscape() {
    return window.innerWidth >= window.innerHeight;
  }

  function startWhenBothReady() {
    if (!tapped || !game || status.stage !== 'ready' || !landscape()) return;
    status.stage = 'running';
    body.classList.remove('waiting');
    body.classList.add('playing');
    game.audioContext = audioContext;
    mark('gameStarted');
    game.callMain(gameArguments(config));
  }

  // The work the tap would otherwise wait for, done while the start screen
  // shows: the WebGL context, then the shaders, each in a task of its own,
  // so that a tap in between waits for neither's end and the page answers
  // between them. The sound's context is made in the tap: made before, it
  // would hold the page longer than both (Chromium, a slow phone: 60 ms).
  function prepareForTap() {
    setTimeout(function () {
      if (tapped || !game._brightpath_web_prepare_context()) return;
      setTimeout(function () {
        if (tapped || !game._brightpath_web_prepare()) return;
        mark('prepared');
      }, 0);
    }, 0);
  }

  function onTap(event) {
    if (event.type === 'touchend') event.preventDefault();
    if (tapped) return;
    tapped = true;
    mark('tapped');
    audioContext = unlockAudio();
    body.classList.add('waiting');
    startWhenBothReady();
  }
  window.addEventListener('resize', startWhenBothReady);
  startScreen.addEventListener('touchend', onTap);
  startScreen.addEventListener('click', onTap);

  // A browser that suspended sound (a phone call, another tab) gets it back
  // with the next touch.
  document.addEventListener('touchend', function () {
    if (audioContext && audioContext.state !== 'running' && !document.hidden) {
      audioContext.resume().catch(function () {});
    }
  }, { passive: true });
  // A phone may take the GPU back from a page it hid. The game's pictures
  // went with it; progress is already saved, so the page starts afresh.
  var canvas = document.getElementById('canvas');
  canvas.addEventListener('webglcontextlost', function (event) {
    event.preventDefault();
    console.warn('brightpath: the graphics were lost; the game restarts when they come back');
  });
  canvas.addEventListener('webglcontextrestored', function () {
    window.location.reload();
  });
  document.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  document.getElementById('again').addEventListener('click', function () {
    window.location.reload();
  });

  requestAnimationFrame(function () { mark('startScreen'); });

  if (inClosedFrame()) {
    showFailure('Brightpath cannot start inside this frame: the page around it does not let ' +
      'the game load its pictures or keep a child\'s progress. Open the game in a tab of its ' +
      'own: ' + window.location.href.split(/[?#]/)[0]);
    return;
  }
  var missing = window.brightpathMissing();
  if (missing) {
    fail(missing, true);
    return;
  }
  window.brightpathOffline.launch();

  var manifest = fetch('assets/manifest.json').then(function (response) {
    if (!response.ok) throw new Error('assets/manifest.json: HTTP ' + response.status);
    return response.json();
  }).then(function (list) {
    window.brightpathOffline.knowManifest(list);
    bundles = window.BrightpathBundles(list, new URLSearchParams(window.location.search)
      .get('screen'));
    return list;
  });
  var code = loadCode(compileCode());
  var configured = loadConfig();
  // The start set the page lists comes at once; what else the manifest's
  // start set holds (a page address's screen, a page of another build),
  // once that is in.
  var listedByPage = window.BrightpathPageStartSet();
  var early = fetchAssets(listedByPage);
  var files = manifest.then(function (list) {
    var startSet = bundles.startSet();
    status.total = (list.wasmBytes || 0) + startSet
      .reduce(function (sum, entry) { return sum + (entry.size || 0); }, 0);
    showProgress();
    var fetched = {};
    listedByPage.forEach(function (entry) { fetched[entry.name] = true; });
    var rest = fetchAssets(startSet.filter(function (entry) { return !fetched[entry.name]; }));
    return Promise.all([early, rest]).then(function (both) { return both[0].concat(both[1]); });
  });

  Promise.all([code, files, configured]).then(function (all) {
    writeAssets(all[0].FS, all[1]);
    game = all[0];
    config = all[2];
    status.loaded = status.total;
    showProgress();
    progress.classList.add('done');
    status.stage = 'ready';
    mark('ready');
    prepareForTap();
    startWhenBothReady();
  }).catch(function (error) {
    fail(String(error.message || error));
  });
})();
