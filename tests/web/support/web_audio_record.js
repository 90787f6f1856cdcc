// An init script for a page: records what the page asks of Web Audio in
// window.webAudioRecord, so that tests can tell what was heard.
'use strict';

// Records what the page asks of Web Audio: every source started, and every
// value given to a gain node's gain, by the order the gain nodes were made
// (the game's effects and music volumes are the first two, then the gains of
// the plain effects and of the voices).
function recordWebAudio() {
  const record = (window.webAudioRecord = { started: [], gains: [] });
  const createGain = AudioContext.prototype.createGain;
  let made = 0;
  AudioContext.prototype.createGain = function () {
    const node = createGain.call(this);
    node.gain.madeAs = made++;
    return node;
  };
  const value = Object.getOwnPropertyDescriptor(AudioParam.prototype, 'value');
  Object.defineProperty(AudioParam.prototype, 'value', {
    get: value.get,
    set(v) {
      if (this.madeAs !== undefined) record.gains.push([this.madeAs, Math.round(v * 100) / 100]);
      value.set.call(this, v);
    },
  });
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    if (this.buffer.length > 1) {
      record.started.push({ loop: this.loop, seconds: Math.round(this.buffer.duration) });
    }
    return start.apply(this, args);
  };
}

module.exports = { recordWebAudio };
