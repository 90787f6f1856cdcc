// window.localStorage for the settings store (see js_bridge.h). Reaching
// localStorage itself can throw (storage blocked), and so can a write
// (storage full); either comes back as the browser's reason.
var LibraryBrightpathStorage = {
  $BrightpathStorage__deps: ['malloc'],
  $BrightpathStorage: {
    copy: function(text) {
      var size = lengthBytesUTF8(text) + 1;
      var pointer = _malloc(size);
      if (pointer) stringToUTF8(text, pointer, size);
      return pointer;
    },
    reason: function(error) {
      return String((error && (error.name || error.message)) || error || 'unknown error');
    },
  },

  brightpath_storage_read__deps: ['$BrightpathStorage'],
  brightpath_storage_read: function(itemPtr, statusPtr) {
    try {
      var text = window.localStorage.getItem(UTF8ToString(itemPtr));
      if (text === null) {
        HEAP32[statusPtr >> 2] = 1;
        return 0;
      }
      HEAP32[statusPtr >> 2] = 0;
      return BrightpathStorage.copy(text);
    } catch (error) {
      HEAP32[statusPtr >> 2] = 2;
      return BrightpathStorage.copy(BrightpathStorage.reason(error));
    }
  },

  brightpath_storage_write__deps: ['$BrightpathStorage'],
  brightpath_storage_write: function(itemPtr, textPtr) {
    try {
      window.localStorage.setItem(UTF8ToString(itemPtr), UTF8ToString(textPtr));
      return 0;
    } catch (error) {
      return BrightpathStorage.copy(BrightpathStorage.reason(error));
    }
  },
};

mergeInto(LibraryManager.library, LibraryBrightpathStorage);
