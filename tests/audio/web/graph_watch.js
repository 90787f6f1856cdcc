// Watches the page's Web Audio graph, so that a test hears what the audio
// device really did: each buffer source started, stopped or ended, the file
// its buffer was decoded from, the connections between the nodes and the
// gains on them; and each fetch and decode still under way, so that the
// page can wait until the device has settled. Loaded before anything that
// makes sounds.
'use strict';

(function () {
  const outputs = new WeakMap(); // node -> Set of the nodes it feeds
  const origin = new WeakMap(); // ArrayBuffer or AudioBuffer -> the address it came from
  let sounds = []; // {node, id, music, stopped, ended}, in the order they started
  let expected = null; // {id, file}: the sound the engine asked for last
  let underWay = 0;

  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    const result = connect.call(this, target, ...rest);
    if (target instanceof AudioNode) {
      if (!outputs.has(this)) outputs.set(this, new Set());
      outputs.get(this).add(target);
    }
    return result;
  };
  const disconnect = AudioNode.prototype.disconnect;
  AudioNode.prototype.disconnect = function (target, ...rest) {
    const result = disconnect.call(this, target, ...rest);
    if (target instanceof AudioNode) outputs.get(this)?.delete(target);
    else if (!(target instanceof AudioParam)) outputs.delete(this);
    return result;
  };

  function counted(promise) {
    underWay += 1;
    return promise.finally(() => { underWay -= 1; });
  }
  const fetchOriginal = window.fetch;
  window.fetch = function (...args) {
    return counted(fetchOriginal.apply(this, args));
  };
  const arrayBuffer = Response.prototype.arrayBuffer;
  Response.prototype.arrayBuffer = function () {
    const address = this.url;
    return counted(arrayBuffer.call(this).then((bytes) => {
      origin.set(bytes, address);
      return bytes;
    }));
  };

  const Context = window.BaseAudioContext || window.AudioContext;
  const decode = Context.prototype.decodeAudioData;
  Context.prototype.decodeAudioData = function (bytes, done, failed) {
    const address = origin.get(bytes);
    let settled = false;
    underWay += 1;
    const settle = (buffer) => {
      if (buffer && address) origin.set(buffer, address);
      if (!settled) underWay -= 1;
      settled = true;
    };
    const result = decode.call(this, bytes,
      (buffer) => { settle(buffer); if (done) done(buffer); },
      (error) => { settle(null); if (failed) failed(error); });
    if (result && result.then) result.then(settle, () => settle(null));
    return result;
  };

  function fileOf(address) {
    try {
      return decodeURIComponent(new URL(address, location.href).pathname).split('/').pop();
    } catch {
      return '';
    }
  }

  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const sound = { node: this, id: null, music: false, stopped: false, ended: false };
    const address = this.buffer ? origin.get(this.buffer) : undefined;
    if (expected && address !== undefined && fileOf(address) === expected.file) {
      sound.id = expected.id;
      sound.music = expected.id === 0;
      expected = null;
    }
    sounds.push(sound);
    this.addEventListener('ended', () => { sound.ended = true; });
    return start.apply(this, args);
  };
  const stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.stop = function (...args) {
    const sound = sounds.find((s) => s.node === this);
    if (sound && !(args[0] > this.context.currentTime)) sound.stopped = true;
    return stop.apply(this, args);
  };

  // The product of the gains on the way to the speakers (summed over the
  // ways, should there be several), or -1 when there is no way there.
  function levelFrom(node, depth) {
    if (node instanceof AudioDestinationNode) return 1;
    let total = -1;
    for (const next of outputs.get(node) || []) {
      const level = depth < 32 ? levelFrom(next, depth + 1) : -1;
      if (level >= 0) total = Math.max(total, 0) + level;
    }
    if (total < 0) return -1;
    return node instanceof GainNode ? node.gain.value * total : total;
  }

  function sounding(sound) {
    const buffer = sound.node.buffer;
    return !sound.stopped && !sound.ended && buffer && buffer.length > 1 &&
      levelFrom(sound.node, 0) >= 0;
  }

  function levelOf(matches) {
    const heard = sounds.filter((s) => matches(s) && sounding(s));
    return heard.length ? levelFrom(heard[heard.length - 1].node, 0) : -1;
  }

  window.audioGraph = {
    // A new case: what sounded before is no longer listened for.
    begin() {
      sounds = sounds.filter(sounding).map((s) => ({ ...s, id: null, music: false }));
      expected = null;
    },
    asked(id, file) {
      expected = { id, file };
    },
    effectLevel: (id) => levelOf((s) => s.id === id && !s.music),
    musicLevel: () => levelOf((s) => s.music),
    soundingEffects: () => sounds.filter((s) => !s.music && sounding(s)).length,
    // Resolves once no fetch or decode has been under way for two looks in
    // a row, so that what they lead to has happened too; false after
    // `timeoutMs`.
    async settle(timeoutMs = 10000) {
      const until = Date.now() + timeoutMs;
      let quiet = 0;
      while (quiet < 2) {
        if (Date.now() > until) return false;
        await new Promise((resolve) => setTimeout(resolve, 10));
        quiet = underWay === 0 ? quiet + 1 : 0;
      }
      return true;
    },
  };
}());
