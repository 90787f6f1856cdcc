// The settings item as the game writes it, and pages whose profile holds
// given items before the game's first page loads.
'use strict';

const { GamePage } = require('./browser');

// The settings file format's CRC-32 (IEEE), to seed a well-formed item.
function crc32(text) {
  let crc = 0xffffffff;
  for (const byte of Buffer.from(text, 'latin1')) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = crc & 1 ? (crc >>> 1) ^ 0xedb88320 : crc >>> 1;
  }
  return ((crc ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
}

// `records`: keys (each holding 1) or [key, value] pairs, in key order.
function settingsText(records) {
  const lines = records.map((r) => (Array.isArray(r) ? r[0] + ' ' + r[1] : r + ' 1') + '\n');
  const body = 'brightpath-settings 1\n' + lines.join('');
  return body + 'end ' + records.length + ' ' + crc32(body) + '\n';
}

// A page whose profile's localStorage holds `items` before the first page
// of the profile loads (later pages and tabs find what the game made of it).
// With `failReads`, reading the game's item throws in every page of the
// profile (writing still works) until the page sets window.testReadsWork.
function openSeeded(browser, items, { failReads = false } = {}) {
  return GamePage.open(browser, {
    init: ({ seed, failReads }) => {
      if (!localStorage.getItem('test-seeded')) {
        localStorage.setItem('test-seeded', '1');
        for (const [name, text] of Object.entries(seed)) localStorage.setItem(name, text);
      }
      if (!failReads) return;
      const getItem = Storage.prototype.getItem;
      Storage.prototype.getItem = function (name) {
        if (name === 'brightpath-settings' && !window.testReadsWork) {
          throw new DOMException('the item could not be read', 'UnknownError');
        }
        return getItem.call(this, name);
      };
    },
    initArg: { seed: items, failReads },
  });
}

module.exports = { crc32, settingsText, openSeeded };
