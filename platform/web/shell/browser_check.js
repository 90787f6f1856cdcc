// What this browser lacks to play, found before the child's first tap:
// window.brightpathMissing() returns null, or the words that say what is
// missing and what to do instead, naming other browsers than this one.
(function () {
  'use strict';

  function family() {
    var agent = navigator.userAgent || '';
    if (/FxiOS|CriOS|EdgiOS/.test(agent)) return 'ios';
    if (/Firefox\//.test(agent)) return 'firefox';
    if (/Edg\//.test(agent)) return 'edge';
    if (/Chrome\/|Chromium\//.test(agent)) return 'chrome';
    if (/Safari\//.test(agent)) return /iPhone|iPad|iPod/.test(agent) ? 'ios' : 'safari';
    return 'other';
  }

  var OTHERS = {
    firefox: 'Chrome, Edge or Safari',
    edge: 'Chrome, Firefox or Safari',
    chrome: 'Firefox, Edge or Safari',
    safari: 'Chrome, Firefox or Edge',
    ios: 'Safari',
    other: 'Chrome, Firefox, Safari or Edge',
  };

  // Where a browser that has WebGL but was told not to use it turns it back on.
  var GRAPHICS_SETTING = {
    firefox: 'In Firefox, turn on "Use hardware acceleration when available" ' +
      '(Settings, General, Performance) and restart it',
    edge: 'In Edge, turn on "Use graphics acceleration when available" ' +
      '(Settings, System and performance) and restart it',
    chrome: 'In Chrome, turn on "Use graphics acceleration when available" ' +
      '(Settings, System) and restart it',
    safari: 'Updating the system may bring Safari the graphics it needs',
    ios: 'Updating iOS or iPadOS brings its browsers what they need',
    other: '',
  };

  function advice(kind, setting) {
    var others = 'or open the game in ' + OTHERS[kind];
    if (kind === 'ios') return 'Updating iOS or iPadOS brings its browsers what they need.';
    return setting ? setting + ', ' + others + '.' : 'Open the game in ' + OTHERS[kind] + '.';
  }

  function webAssemblyWorks() {
    if (typeof WebAssembly !== 'object') return false;
    try {
      // The smallest module: compiling it also proves the page's rules allow it.
      return new WebAssembly.Module(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0])) !== null;
    } catch (refused) {
      return false;
    }
  }

  // The context is made on the game's own canvas with the attributes the
  // game asks for (platform/web/web_run.cpp, createContext), and kept: the
  // game's request then finds it made, which saves the page a second one.
  var GAME_CONTEXT = {
    alpha: false,
    depth: true,
    stencil: true,
    antialias: false,
    premultipliedAlpha: false,
  };

  // At most this many pixels per CSS pixel, as the game draws
  // (platform/web/web_events.cpp, kMaxPixelRatio).
  var MAX_PIXEL_RATIO = 3;

  // The canvas takes the size the game gives it before the context is made:
  // a drawing buffer made again at another size costs a slow phone tens of
  // milliseconds, at the child's tap.
  function sizeCanvas(canvas) {
    var box = canvas.getBoundingClientRect();
    var ratio = Math.min(Math.max(window.devicePixelRatio || 1, 1), MAX_PIXEL_RATIO);
    canvas.width = Math.max(1, Math.round(box.width * ratio));
    canvas.height = Math.max(1, Math.round(box.height * ratio));
  }

  function webGlWorks() {
    var canvas = document.getElementById('canvas');
    sizeCanvas(canvas);
    var gl = null;
    try {
      gl = canvas.getContext('webgl', GAME_CONTEXT) ||
        canvas.getContext('experimental-webgl', GAME_CONTEXT);
    } catch (refused) {
      gl = null;
    }
    return !!gl;
  }

  window.brightpathMissing = function () {
    var kind = family();
    if (!window.fetch || !window.Promise || !webAssemblyWorks()) {
      return 'it cannot run the game\'s code (it has no WebAssembly). ' +
        advice(kind, kind === 'safari' ? 'Safari 16 or later plays it' : '');
    }
    if (!webGlWorks()) {
      return 'it cannot draw the game\'s pictures (WebGL is missing or switched ' +
        'off). ' + advice(kind, GRAPHICS_SETTING[kind]);
    }
    return null;
  };
})();
