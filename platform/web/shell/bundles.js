// The screens' bundles: which of the game's files come before the first
// frame and which after. assets/manifest.json lists the start set
// ("preload") and, where the asset build groups files by screen, the later
// screens' "bundles" in fetch order (the home screen's first, fetched while
// the splash shows) and each screen's whole file list ("screens"). The game
// asks screenReady() before it builds a screen and waits until every file
// that screen loads is in; hurry() moves a screen's files to the front.
// Files that only one content pack uses ("packs": tag -> files) are fetched
// for the pack the game plays alone: choosePack() says which, and fetches
// the newly chosen pack's files at once.
(function () {
  'use strict';

  var PARALLEL_FETCHES = 4;
  var RETRY_MS = 2000;

  function assetUrl(name) {
    return 'assets/' + name.split('/').map(encodeURIComponent).join('/');
  }

  // A bad entry is left out; the game reports the file as missing.
  function safeAssetName(name) {
    return typeof name === 'string' && name !== '' && name[0] !== '/' &&
      name.split('/').indexOf('..') < 0 && name.indexOf('\\') < 0;
  }

  function entries(list) {
    return (Array.isArray(list) ? list : []).filter(function (entry) {
      return entry && safeAssetName(entry.name);
    });
  }

  function fetchBytes(name) {
    return fetch(assetUrl(name)).then(function (response) {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      return response.arrayBuffer();
    });
  }

  function writeFile(FS, folder, name, bytes) {
    var path = folder + '/' + name;
    FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
    FS.writeFile(path, new Uint8Array(bytes));
  }

  // The start set the page itself lists (its meta "brightpath-start", which
  // the packager writes from the same build's manifest: names and sizes, a
  // line each), so that the loader fetches it before the manifest is in.
  window.BrightpathPageStartSet = function () {
    var meta = document.querySelector('meta[name="brightpath-start"]');
    if (!meta) return [];
    return entries(meta.content.split('\n').map(function (line) {
      var at = line.lastIndexOf(' ');
      return { name: line.slice(0, at).trim(), size: Number(line.slice(at + 1)) || 0 };
    }));
  };
  window.BrightpathAssetUrl = assetUrl;

  // `firstScreen`: the screen the page address starts on, whose files then
  // join the start set.
  window.BrightpathBundles = function (manifest, firstScreen) {
    var screens = manifest && manifest.screens && typeof manifest.screens === 'object'
      ? manifest.screens : {};
    var arrived = {};
    var queue = [];
    var start = entries(manifest && manifest.preload);
    start.forEach(function (entry) { arrived[entry.name] = true; });
    var bundles = manifest && Array.isArray(manifest.bundles) ? manifest.bundles : [];
    bundles.forEach(function (bundle) {
      entries(bundle && bundle.files).forEach(function (entry) {
        if (!arrived[entry.name]) queue.push(entry);
      });
    });
    // Files only some pack uses -> that pack; null until the game says which plays.
    var packOf = {};
    var packs = manifest && manifest.packs && typeof manifest.packs === 'object'
      ? manifest.packs : {};
    Object.keys(packs).forEach(function (tag) {
      (Array.isArray(packs[tag]) ? packs[tag] : []).forEach(function (name) {
        packOf[name] = tag;
      });
    });
    var chosenPack = null;
    var deferred = [];
    function otherPacks(name) {
      return Object.prototype.hasOwnProperty.call(packOf, name) && packOf[name] !== chosenPack;
    }
    if (firstScreen && Array.isArray(screens[firstScreen])) {
      var wanted = screens[firstScreen];
      start = start.concat(queue.filter(function (e) { return wanted.indexOf(e.name) >= 0; }));
      queue = queue.filter(function (e) { return wanted.indexOf(e.name) < 0; });
      start.forEach(function (entry) { arrived[entry.name] = true; });
    }

    function screenReady(name) {
      var files = screens[name];
      return !Array.isArray(files) || files.every(function (file) {
        return arrived[file] || !safeAssetName(file) || otherPacks(file);
      });
    }

    function hurry(name) {
      var files = Array.isArray(screens[name]) ? screens[name] : [];
      var first = queue.filter(function (e) { return files.indexOf(e.name) >= 0; });
      queue = first.concat(queue.filter(function (e) { return files.indexOf(e.name) < 0; }));
    }

    // Fetches the rest into the game's file system; resolves when all are in.
    // A file that fails twice counts as in: the game shows its placeholder
    // and names it in the log rather than wait for it for ever.
    var running = null;
    function fetchRest(FS, folder) {
      if (running) return running;
      function worker() {
        var entry = queue.shift();
        while (entry && otherPacks(entry.name)) {
          deferred.push(entry);
          entry = queue.shift();
        }
        if (!entry) return Promise.resolve();
        var attempt = function () { return fetchBytes(entry.name); };
        return attempt().catch(function () {
          return new Promise(function (resolve) { setTimeout(resolve, RETRY_MS); }).then(attempt);
        }).then(function (bytes) {
          writeFile(FS, folder, entry.name, bytes);
        }, function (error) {
          console.warn('brightpath: asset not loaded: ' + error.message);
        }).then(function () {
          arrived[entry.name] = true;
          return worker();
        });
      }
      var workers = [];
      for (var i = 0; i < PARALLEL_FETCHES; ++i) workers.push(worker());
      running = Promise.all(workers).then(function () { running = null; });
      return running;
    }

    // The pack the game plays now: its files that wait are fetched first (at
    // once when the game runs), the other packs' wait in turn.
    function choosePack(tag, FS, folder) {
      if (tag === chosenPack) return;
      chosenPack = tag;
      var now = deferred.filter(function (e) { return !otherPacks(e.name); });
      deferred = deferred.filter(function (e) { return otherPacks(e.name); });
      queue = now.concat(queue);
      if (now.length > 0 && fetchStarted) fetchRest(FS, folder);
    }
    var fetchStarted = false;
    function startFetching(FS, folder) {
      fetchStarted = true;
      return fetchRest(FS, folder);
    }

    return {
      startSet: function () { return start; },
      screenReady: screenReady,
      hurry: hurry,
      fetchRest: startFetching,
      choosePack: choosePack,
      assetUrl: assetUrl,
    };
  };
})();
