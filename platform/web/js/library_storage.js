// window.localStorage for the settings store (see js_bridge.h). Reaching
// localStorage itself can throw (storage blocked), and so can a write
// (storage full); either comes back as the browser's reason.
var LibraryBrightpathStorage = {
  $BrightpathStorage__deps: ['malloc'],
  $BrightpathStorage: {
    // Kept copies of damaged items: at most this many, each at most this
    // many UTF-16 code units of the item (longer items are cut, and say so).
    maxCopies: 3,
    maxCopyLength: 64 * 1024,
    copy: function(text) {
      var size = lengthBytesUTF8(text) + 1;
      var pointer = _malloc(size);
      if (pointer) stringToUTF8(text, pointer, size);
      return pointer;
    },
    reason: function(error) {
      return String((error && (error.name || error.message)) || error || 'unknown error');
    },
    // NUL and unpaired surrogates have no faithful C string form; they become
    // U+FFFD, and the reader is told the text is not what was stored.
    plainText: function(text) {
      return text.replace(/\0|[\ud800-\udbff][\udc00-\udfff]|[\ud800-\udfff]/g, function(unit) {
        return unit.length === 2 ? unit : '\ufffd';
      });
    },
    // The numbers n of the item's kept copies "<item>.damaged-<n>", oldest first.
    copyNumbers: function(storage, item) {
      var prefix = item + '.damaged-';
      var numbers = [];
      for (var i = 0; i < storage.length; ++i) {
        var name = storage.key(i);
        if (name !== null && name.startsWith(prefix) && /^[1-9][0-9]*$/.test(name.slice(prefix.length))) {
          numbers.push(Number(name.slice(prefix.length)));
        }
      }
      return numbers.sort(function(a, b) { return a - b; });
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
      var plain = BrightpathStorage.plainText(text);
      HEAP32[statusPtr >> 2] = plain === text ? 0 : 3;
      return BrightpathStorage.copy(plain);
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

  // Copies the item as it is stored now into "<item>.damaged-<n>" (n one
  // above the newest copy) as JSON: {"savedAt", "length", "text"}, where text
  // holds the item's code units exactly (JSON escapes NUL and unpaired
  // surrogates), cut to maxCopyLength. The oldest copies go first, to stay
  // within maxCopies and to make room when storage is full.
  brightpath_storage_keep_damaged__deps: ['$BrightpathStorage'],
  brightpath_storage_keep_damaged: function(itemPtr) {
    var S = BrightpathStorage;
    try {
      var storage = window.localStorage;
      var item = UTF8ToString(itemPtr);
      var text = storage.getItem(item);
      if (text === null) return S.copy('error:the item is gone');
      var kept = JSON.stringify({
        savedAt: new Date().toISOString(),
        length: text.length,
        text: text.slice(0, S.maxCopyLength),
      });
      var numbers = S.copyNumbers(storage, item);
      var name = item + '.damaged-' + ((numbers.length ? numbers[numbers.length - 1] : 0) + 1);
      while (numbers.length >= S.maxCopies) storage.removeItem(item + '.damaged-' + numbers.shift());
      for (;;) {
        try {
          storage.setItem(name, kept);
          break;
        } catch (error) {
          if (!numbers.length) throw error;
          storage.removeItem(item + '.damaged-' + numbers.shift());
        }
      }
      var cut = text.length > S.maxCopyLength ?
          ' (its first ' + S.maxCopyLength + ' of ' + text.length + ' characters)' : '';
      return S.copy('kept:' + name + cut);
    } catch (error) {
      return S.copy('error:' + S.reason(error));
    }
  },

  // One tab at a time, in the lock's order, reads the item back and writes
  // it again when its own records are missing. Lock requests queue, so a
  // tab that saves twice quickly confirms twice.
  brightpath_storage_confirm_locked: function(itemPtr) {
    var locks = typeof navigator !== 'undefined' && navigator.locks;
    if (!locks || typeof locks.request !== 'function') return 0;
    var item = UTF8ToString(itemPtr);
    var name = 'brightpath-store:' + item;
    try {
      locks.request(name, function() {
        Module['ccall']('brightpath_web_storage_confirm', null, ['string'], [item]);
      }).catch(function() {});
    } catch (error) {
      return 0;
    }
    return 1;
  },

  // Tells the game when another tab changes the item.
  brightpath_storage_watch: function(itemPtr) {
    var item = UTF8ToString(itemPtr);
    window.addEventListener('storage', function(event) {
      if (event.storageArea === window.localStorage && (event.key === item || event.key === null)) {
        Module['ccall']('brightpath_web_storage_changed', null, ['string'], [item]);
      }
    });
  },
};

mergeInto(LibraryManager.library, LibraryBrightpathStorage);
