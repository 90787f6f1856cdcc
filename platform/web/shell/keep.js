// Keeping the game's storage (its files and the child's progress) when the
// device runs short of space: navigator.storage.persist(). An engine that
// decides by itself, without a word to anyone, is asked once the game runs;
// an engine that asks the user (Gecko shows a question over the page) is
// asked only from the button shown in the grown-ups' corner, where a grown-up
// is. status.persisted tells tests: true, false, or 'asking'.
(function () {
  'use strict';

  var CORNER = 'ParentsCorner';
  var button = document.getElementById('keep');
  var storage = navigator.storage;
  var offered = !!(storage && storage.persist && storage.persisted);
  // Gecko's persist() opens a permission question; the others answer it
  // themselves (from how the site is used, or whether it is installed).
  var asksTheUser = !!(window.CSS && CSS.supports && CSS.supports('-moz-appearance', 'none'));

  function status() {
    return window.brightpathStatus || (window.brightpathStatus = {});
  }

  function show(kept) {
    status().persisted = kept;
    button.disabled = kept !== false;
    button.textContent = kept === true ? 'Kept on this device'
      : kept === 'asking' ? 'Asking the browser\u2026' : 'Keep the game on this device';
  }

  function ask() {
    show('asking');
    storage.persist().then(show, function () { show(false); });
  }

  function follow() {
    var inCorner = document.documentElement.getAttribute('data-scene') === CORNER &&
      document.body.classList.contains('playing');
    button.hidden = !inCorner;
  }

  window.brightpathKeep = {
    // After the first frame: what the browser holds, and the silent ask.
    gameStarted: function () {
      if (!offered) return;
      storage.persisted().then(function (kept) {
        show(kept);
        if (!kept && !asksTheUser) ask();
      }, function () { show(false); });
      new MutationObserver(follow).observe(document.documentElement,
        { attributes: true, attributeFilter: ['data-scene'] });
      follow();
    },
  };

  // The corner's button takes the tap itself: the game under it gets none.
  ['touchstart', 'touchend', 'mousedown', 'mouseup', 'pointerdown', 'pointerup'].forEach(
    function (type) {
      button.addEventListener(type, function (event) { event.stopPropagation(); });
    });
  button.addEventListener('click', function (event) {
    event.stopPropagation();
    if (status().persisted === false) ask();
  });
})();
