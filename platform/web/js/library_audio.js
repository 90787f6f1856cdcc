// Web Audio for the game (see js_bridge.h). The page creates the
// AudioContext in the tap that unlocks sound and hands it over as
// Module.audioContext. Each file is fetched and decoded once; an effect
// asked for while its sound decodes plays when it is ready, unless it was
// stopped first or is by then too late to belong to what the child did.
var LibraryBrightpathAudio = {
  $BrightpathAudio: {
    kLateEffectSeconds: 1.0,
    ctx: null,
    buses: [],
    sounds: {},  // url -> Promise of an AudioBuffer, or of null when unusable
    leaving: false,  // the page is being left (a reload, a link): its fetches are cut off
    voices: {},  // id -> {bus, source, cancelled}

    context: function() {
      if (BrightpathAudio.ctx) return BrightpathAudio.ctx;
      var ctx = Module['audioContext'];
      if (!ctx) return null;
      BrightpathAudio.ctx = ctx;
      window.addEventListener('pagehide', function() { BrightpathAudio.leaving = true; });
      window.addEventListener('pageshow', function() { BrightpathAudio.leaving = false; });
      for (var bus = 0; bus < 2; ++bus) {
        var gain = ctx.createGain();
        gain.connect(ctx.destination);
        BrightpathAudio.buses.push(gain);
      }
      return ctx;
    },

    missing: function(name, why) {
      Module['ccall']('brightpath_web_sound_missing', null, ['string', 'string'], [name, why]);
    },

    decode: function(ctx, bytes) {
      // The callback form: older Safari has no promise from decodeAudioData.
      return new Promise(function(resolve, reject) {
        ctx.decodeAudioData(bytes, resolve, function(error) {
          reject(error || new Error('undecodable'));
        });
      });
    },

    sound: function(url, name) {
      var known = BrightpathAudio.sounds[url];
      if (known) return known;
      var ctx = BrightpathAudio.context();
      var loading = fetch(url)
        .then(function(response) {
          if (!response.ok) throw new Error('missing (HTTP ' + response.status + ')');
          return response.arrayBuffer();
        })
        .then(function(bytes) {
          return BrightpathAudio.decode(ctx, bytes).catch(function(error) {
            throw new Error('unplayable sound (' + (error.message || error) + ')');
          });
        })
        .catch(function(error) {
          if (BrightpathAudio.leaving) {
            // Cut off by the page going away: nothing is missing, and a page
            // shown again from the browser's cache fetches it anew.
            delete BrightpathAudio.sounds[url];
            return null;
          }
          BrightpathAudio.missing(name, String(error.message || error));
          return null;
        });
      BrightpathAudio.sounds[url] = loading;
      return loading;
    },

    start: function(id, voice, buffer, loop, pitch, pan, gain) {
      var ctx = BrightpathAudio.ctx;
      var source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = !!loop;
      source.playbackRate.value = pitch;
      var level = ctx.createGain();
      level.gain.value = gain;
      var last = level;
      if (pan !== 0 && ctx.createStereoPanner) {
        var panner = ctx.createStereoPanner();
        panner.pan.value = pan;
        level.connect(panner);
        last = panner;
      }
      last.connect(BrightpathAudio.buses[voice.bus]);
      source.connect(level);
      source.onended = function() {
        if (BrightpathAudio.voices[id] === voice) delete BrightpathAudio.voices[id];
        last.disconnect();
      };
      voice.source = source;
      source.start();
    },
  },

  brightpath_audio_available__deps: ['$BrightpathAudio'],
  brightpath_audio_available: function() {
    return BrightpathAudio.context() ? 1 : 0;
  },

  brightpath_audio_play__deps: ['$BrightpathAudio'],
  brightpath_audio_play: function(id, urlPtr, namePtr, bus, loop, pitch, pan, gain) {
    var ctx = BrightpathAudio.context();
    if (!ctx) return;
    var url = UTF8ToString(urlPtr);
    var voice = {bus: bus, source: null, cancelled: false};
    BrightpathAudio.voices[id] = voice;
    var askedAt = ctx.currentTime;
    BrightpathAudio.sound(url, UTF8ToString(namePtr)).then(function(buffer) {
      var late = bus === 0 && ctx.currentTime - askedAt > BrightpathAudio.kLateEffectSeconds;
      if (!buffer || voice.cancelled || late) {
        if (BrightpathAudio.voices[id] === voice) delete BrightpathAudio.voices[id];
        return;
      }
      BrightpathAudio.start(id, voice, buffer, loop, pitch, pan, gain);
    });
  },

  brightpath_audio_preload__deps: ['$BrightpathAudio'],
  brightpath_audio_preload: function(urlPtr, namePtr) {
    if (BrightpathAudio.context()) {
      BrightpathAudio.sound(UTF8ToString(urlPtr), UTF8ToString(namePtr));
    }
  },

  brightpath_audio_stop__deps: ['$BrightpathAudio'],
  brightpath_audio_stop: function(id) {
    var voice = BrightpathAudio.voices[id];
    if (!voice) return;
    delete BrightpathAudio.voices[id];
    voice.cancelled = true;
    if (voice.source) {
      try {
        voice.source.stop();
      } catch (alreadyStopped) {
      }
    }
  },

  brightpath_audio_stop_bus__deps: ['$BrightpathAudio', 'brightpath_audio_stop'],
  brightpath_audio_stop_bus: function(bus) {
    Object.keys(BrightpathAudio.voices).forEach(function(id) {
      if (BrightpathAudio.voices[id].bus === bus) _brightpath_audio_stop(Number(id));
    });
  },

  brightpath_audio_is_active__deps: ['$BrightpathAudio'],
  brightpath_audio_is_active: function(id) {
    return BrightpathAudio.voices[id] ? 1 : 0;
  },

  brightpath_audio_set_volume__deps: ['$BrightpathAudio'],
  brightpath_audio_set_volume: function(bus, volume) {
    if (BrightpathAudio.context()) BrightpathAudio.buses[bus].gain.value = volume;
  },

  brightpath_audio_set_suspended__deps: ['$BrightpathAudio'],
  brightpath_audio_set_suspended: function(suspended) {
    var ctx = BrightpathAudio.context();
    if (!ctx) return;
    var change = suspended ? ctx.suspend() : ctx.resume();
    if (change && change.catch) change.catch(function() {});
  },
};

autoAddDeps(LibraryBrightpathAudio, '$BrightpathAudio');
mergeInto(LibraryManager.library, LibraryBrightpathAudio);
