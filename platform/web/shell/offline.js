// Offline play: registers the service worker (sw.js) once the game has drawn
// its first frame, takes a new build in one step when the page launches
// alone, fetches every file of the game the service worker does not hold yet
// while the game is idle, and says how far that has got in words a parent
// reads. The loader calls window.brightpathOffline.launch() at once,
// .knowManifest(manifest) once it has it and .gameStarted() after the first
// frame; status.offline tells tests. Of the files only some content pack uses
// (the manifest's "packs"), only the played pack's are kept: .choosePack(tag),
// when the game says which plays, fetches a newly chosen pack's at once.
(function () {
  'use strict';

  var WORKER = 'sw.js';
  var PARALLEL_FETCHES = 3;
  // The longest a file waits for a pause between the game's frames.
  var IDLE_WAIT_MS = 300;
  var BADGE_SECONDS = 5;

  // The loader's status object, made after this file runs.
  function status() {
    return window.brightpathStatus || (window.brightpathStatus = {});
  }
  var note = document.getElementById('offline');
  var badge = document.getElementById('offline-badge');
  // A sandboxed frame without allow-same-origin throws on the very read.
  var container = null;
  try {
    container = navigator.serviceWorker || null;
  } catch (refused) {
    container = null;
  }
  var started = false;

  function say(state, words, have, total) {
    status().offline = { state: state, have: have || 0, total: total || 0 };
    note.textContent = words;
    if (state === 'ready' && started && document.body.classList.contains('playing')) {
      badge.textContent = words;
      badge.hidden = false;
      setTimeout(function () { badge.classList.add('fading'); }, BADGE_SECONDS * 1000);
      setTimeout(function () { badge.hidden = true; }, BADGE_SECONDS * 1000 + 700);
    }
  }

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1) + ' MB';
  }

  // Files only some pack uses ("assets/<name>" -> tag), and every file's size.
  var packOf = {};
  var sizeOf = {};
  var chosenPack = null;
  function knowManifest(manifest) {
    var packs = manifest && manifest.packs && typeof manifest.packs === 'object'
      ? manifest.packs : {};
    Object.keys(packs).forEach(function (tag) {
      (Array.isArray(packs[tag]) ? packs[tag] : []).forEach(function (name) {
        packOf['assets/' + name] = tag;
      });
    });
    (manifest && Array.isArray(manifest.files) ? manifest.files : []).forEach(function (entry) {
      if (entry && typeof entry.path === 'string') sizeOf[entry.path] = entry.size || 0;
    });
  }
  function otherPacks(path) {
    return Object.prototype.hasOwnProperty.call(packOf, path) && packOf[path] !== chosenPack;
  }

  // The worker's answer without the files of packs the game does not play.
  function forThePack(answer) {
    var skipped = 0;
    Object.keys(packOf).forEach(function (path) { if (otherPacks(path)) skipped += sizeOf[path] || 0; });
    var missing = answer.missing.filter(function (path) { return !otherPacks(path); });
    var total = Math.max(0, answer.total - skipped);
    var lacking = missing.reduce(function (sum, path) { return sum + (sizeOf[path] || 0); }, 0);
    return { missing: missing, total: total, have: Math.max(0, total - lacking) };
  }

  function sayChecking() {
    say('checking', 'Checking the game for offline play');
  }

  function sayProgress(answer) {
    answer = forThePack(answer);
    if (answer.missing.length === 0) {
      say('ready', 'Ready to play offline', answer.have, answer.total);
    } else {
      var percent = Math.floor((100 * answer.have) / Math.max(1, answer.total));
      say('saving', 'Saving the game on this device for offline play: ' + percent + ' % (' +
        megabytes(answer.have) + ' of ' + megabytes(answer.total) + ')', answer.have, answer.total);
    }
  }

  // Asks a service worker a question; resolves with its answer.
  function ask(worker, question) {
    return new Promise(function (resolve, reject) {
      var channel = new MessageChannel();
      channel.port1.onmessage = function (event) {
        if (event.data && event.data.error) reject(new Error(event.data.error));
        else resolve(event.data);
      };
      worker.postMessage({ ask: question }, [channel.port2]);
    });
  }

  function idle() {
    return new Promise(function (resolve) {
      function wait() {
        if (document.hidden) return setTimeout(wait, 1000);
        if (window.requestIdleCallback) window.requestIdleCallback(resolve, { timeout: IDLE_WAIT_MS });
        else setTimeout(resolve, 50);
      }
      wait();
    });
  }

  function fetchFile(path) {
    var address = path.split('/').map(encodeURIComponent).join('/');
    return fetch(address).then(function (response) {
      if (!response.ok) throw new Error(path + ': HTTP ' + response.status);
      return response.arrayBuffer();
    });
  }

  // Fetches what the worker lacks, a few files at a time between frames; the
  // worker keeps each file as it passes.
  var fetching = null;
  var again = false;
  function fetchTheRest(worker) {
    if (fetching) {
      again = true;
      return fetching;
    }
    fetching = fetchOnce(worker).then(function () {
      fetching = null;
      if (again) {
        again = false;
        return fetchTheRest(worker);
      }
      return null;
    }, function (error) {
      fetching = null;
      throw error;
    });
    return fetching;
  }

  function fetchOnce(worker) {
    return ask(worker, 'progress').then(function (answer) {
      sayProgress(answer);
      answer = forThePack(answer);
      if (answer.missing.length === 0) return null;
      var queue = answer.missing.slice();
      var failures = 0;
      function next() {
        while (queue.length > 0 && otherPacks(queue[0])) queue.shift();
        if (queue.length === 0) return Promise.resolve();
        var path = queue.shift();
        return idle().then(function () { return fetchFile(path); })
          .then(function () { return ask(worker, 'progress').then(sayProgress); },
                function (error) {
                  ++failures;
                  console.warn('brightpath: not saved for offline play: ' + error.message);
                })
          .then(next);
      }
      var runs = [];
      for (var i = 0; i < PARALLEL_FETCHES; ++i) runs.push(next());
      return Promise.all(runs).then(function () {
        return ask(worker, 'progress').then(function (last) {
          sayProgress(last);
          if (forThePack(last).missing.length > 0) {
            say('incomplete', 'Part of the game could not be saved for offline play (' +
              failures + ' files); it tries again next time', last.have, last.total);
          }
        });
      });
    });
  }

  // Resolves once a worker controls the page; fails if the one installing
  // gives up (no room to keep the files, the server changed in between).
  function controlled(registration) {
    if (container.controller) return Promise.resolve();
    return new Promise(function (resolve, reject) {
      container.addEventListener('controllerchange', resolve, { once: true });
      var installing = registration.installing;
      if (!installing) return;
      installing.addEventListener('statechange', function () {
        if (installing.state === 'redundant' && !container.controller) {
          reject(new Error('the files could not be kept'));
        }
      });
    });
  }

  // A new build taking over this page reloads it, so the page runs the new
  // build from its first file. The event may come before the answer does.
  var handingOver = false;
  if (container) {
    container.addEventListener('controllerchange', function () {
      if (handingOver) window.location.reload();
    });
  }

  function takeOverIfAlone(registration) {
    var waiting = registration.waiting;
    if (!waiting || !container.controller || handingOver || status().stage === 'running') return;
    handingOver = true;
    say('updating', 'Taking the new version of the game');
    function stay() {
      // Another page still plays the old build: the new one waits for the next launch.
      handingOver = false;
      ask(container.controller, 'progress').then(sayProgress, function () {});
    }
    ask(waiting, 'take-over').then(function (answer) {
      if (!answer.tookOver) stay();
    }, stay);
  }

  // A new build found while the start screen still shows is taken at once;
  // once the game runs it waits for the next launch.
  function watchForUpdates(registration) {
    function follow(incoming) {
      if (!incoming) return;
      incoming.addEventListener('statechange', function () {
        if (incoming.state === 'installed') takeOverIfAlone(registration);
      });
    }
    takeOverIfAlone(registration);
    follow(registration.installing);
    registration.addEventListener('updatefound', function () { follow(registration.installing); });
  }

  function launch() {
    if (!container) {
      say('unsupported', window.isSecureContext
        ? 'This browser cannot keep the game for offline play'
        : 'Offline play needs the game to be served over https');
      return;
    }
    container.getRegistration().then(function (registration) {
      if (!registration) return;
      watchForUpdates(registration);
      if (container.controller) {
        ask(container.controller, 'progress').then(sayProgress, function () {});
      }
    }, function () {});
  }

  function gameStarted() {
    started = true;
    if (!container) return;
    container.register(WORKER).then(function (registration) {
      watchForUpdates(registration);
      return controlled(registration);
    }).then(function () {
      workerReady = true;
      return fetchTheRest(container.controller);
    }).catch(function (error) {
      console.warn('brightpath: offline play is not available: ' + error.message);
      say('failed', 'The game could not be saved for offline play (' + error.message +
        '); it tries again next time');
    });
  }

  // The game plays `tag` now (at launch, and after the corner's switch).
  var workerReady = false;
  function choosePack(tag) {
    if (tag === chosenPack) return;
    chosenPack = tag;
    // What was ready may lack this pack's files: ready again once counted.
    var offline = status().offline;
    if (offline && offline.state === 'ready') sayChecking();
    if (!workerReady || !container || !container.controller) return;
    fetchTheRest(container.controller).catch(function (error) {
      console.warn('brightpath: not saved for offline play: ' + error.message);
    });
  }

  window.brightpathOffline = {
    launch: launch,
    knowManifest: knowManifest,
    gameStarted: gameStarted,
    choosePack: choosePack,
  };
})();
