// The page around the canvas (see js_bridge.h): what the game tells the
// page, and the browser's own dialogs. The page's loader (shell/loader.js)
// provides Module.page with the screens it shows instead of the canvas.
var LibraryBrightpathPage = {
  $BrightpathPage: {
    frames: 0,
    status: function() {
      var status = window['brightpathStatus'];
      if (!status) status = window['brightpathStatus'] = {};
      return status;
    },
    page: function(what) {
      var page = Module['page'];
      if (page && page[what]) page[what].apply(null, Array.prototype.slice.call(arguments, 1));
    },
  },

  brightpath_page_scene_shown__deps: ['$BrightpathPage'],
  brightpath_page_scene_shown: function(namePtr) {
    var name = UTF8ToString(namePtr);
    BrightpathPage.status()['scene'] = name;
    document.documentElement.setAttribute('data-scene', name);
  },

  brightpath_page_frame_drawn__deps: ['$BrightpathPage'],
  brightpath_page_frame_drawn: function(seconds) {
    var status = BrightpathPage.status();
    status['frames'] = (status['frames'] || 0) + 1;
    status['gameSeconds'] = (status['gameSeconds'] || 0) + seconds;
    if (status['frames'] === 1) BrightpathPage.page('firstFrame');
  },

  brightpath_page_content_chosen__deps: ['$BrightpathPage'],
  brightpath_page_content_chosen: function(tagPtr) {
    var tag = UTF8ToString(tagPtr);
    BrightpathPage.status()['language'] = tag;
    BrightpathPage.page('contentChosen', tag);
  },

  brightpath_page_confirm: function(questionPtr) {
    try {
      return window.confirm(UTF8ToString(questionPtr)) ? 1 : 0;
    } catch (blocked) {
      return 0;
    }
  },

  brightpath_page_open: function(urlPtr) {
    var address;
    try {
      address = new URL(UTF8ToString(urlPtr), document.baseURI);
    } catch (malformed) {
      return 0;
    }
    if (address.protocol !== 'http:' && address.protocol !== 'https:') return 0;
    var opened = window.open(address.href, '_blank', 'noopener,noreferrer');
    // With noopener the browser may return null even though the tab opened.
    return opened === undefined ? 0 : 1;
  },

  brightpath_page_failed__deps: ['$BrightpathPage'],
  brightpath_page_failed: function(reasonPtr) {
    BrightpathPage.page('failed', UTF8ToString(reasonPtr));
  },

  brightpath_page_screen_ready: function(screenPtr) {
    var page = Module['page'];
    if (!page || !page['screenReady']) return 1;
    return page['screenReady'](UTF8ToString(screenPtr)) ? 1 : 0;
  },

  brightpath_page_hurry_screen__deps: ['$BrightpathPage'],
  brightpath_page_hurry_screen: function(screenPtr) {
    BrightpathPage.page('hurryScreen', UTF8ToString(screenPtr));
  },

  brightpath_page_goodbye__deps: ['$BrightpathPage'],
  brightpath_page_goodbye: function() {
    BrightpathPage.page('goodbye');
  },
};

mergeInto(LibraryManager.library, LibraryBrightpathPage);
