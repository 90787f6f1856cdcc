// The desktop audio device on SDL2_mixer: effects on mixer channels under
// the engine's ids, music, live volumes. A broken sound file is reported
// once and plays nothing; an audio device that cannot open leaves the game
// running silently. Pitch other than 1 is not supported by the mixer and is
// played at 1 (logged once). Decoded effects are kept for their next play
// up to kDecodedBudgetBytes; beyond it the least recently played ones that
// no channel is playing are freed (and decoded again when played again), so
// that memory does not grow with every new word and letter a child hears.
//
// Opening SDL's audio can take a tenth of a second (ALSA without a sound
// card), and closing it as long again (SDL waits for ALSA's device watcher,
// which sleeps a tenth of a second between looks), so neither happens on the
// way to a frame or to the end:
// - startOpening() opens the subsystem, loads the mixer library
//   (mixer_library.h) and opens the mixer on a thread of its own;
//   finishOpening(), called every frame, takes the mixer over once that
//   thread is done. Until then music asked for waits and starts then,
//   preloads are kept, volumes are remembered; effects are not heard.
// - releaseForExit() silences and frees every sound and leaves the device and
//   the subsystem to the end of the process; the destructor closes it all.
// Thread safety: the opening thread makes every SDL audio and mixer call until
// it is done and touches nothing else of the object but `opened_`; the main
// thread makes none until it has joined that thread (join orders all of the
// thread's writes before what follows), and from then on makes them all. So
// the mixer is never used from two threads, and no member is shared
// unguarded. Every method is for the main thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform::desktop {
struct MixerLibrary;

class SdlAudioDevice final : public engine::audio::AudioDevice {
 public:
  // About 24 s of the mixer's 44.1 kHz stereo: far more than one screen plays.
  static constexpr size_t kDecodedBudgetBytes = 4u << 20;

  SdlAudioDevice();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Starts opening the device on its own thread (once; later calls do
  // nothing). Call it after SDL_Init, and call neither SDL_Init nor SDL_Quit
  // nor SDL_SetHint until finishOpening() has taken the device over.
  void startOpening();
  // Once the opening thread is done: takes the device over and starts what
  // was asked for meanwhile. While the thread works, it returns at once.
  void finishOpening();
  // Opens the device and waits until it is open (or known not to open).
  void open();
  bool isOpen() const { return mix_ != nullptr; }

  // At the end of the program: stops and frees every sound, then leaves the
  // device open for the process's exit to close. Nothing plays after it.
  void releaseForExit();

  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  bool isMusicPlaying() const override;

  void playEffect(engine::audio::EffectId id, const std::string& file,
                  const engine::audio::EffectParams& params) override;
  void stopEffect(engine::audio::EffectId id) override;
  void stopAllEffects() override;

  void setMusicVolume(float volume) override;
  void setEffectsVolume(float volume) override;

  void preload(const std::string& file) override;

  // Seconds into the current music; negative when none plays.
  double musicPosition() const;
  // The bytes of the decoded effects kept now, and how many files they are.
  size_t decodedBytes() const { return decodedBytes_; }
  size_t decodedEffects() const;

 private:
  struct Channel {
    engine::audio::EffectId id = 0;
    float gain = 1;
    const Mix_Chunk* sound = nullptr;  // what it was last given to play
  };
  // A decoded effect (null when its file could not be decoded: reported once,
  // and not tried again) and when it was last played.
  struct Decoded {
    Mix_Chunk* sound = nullptr;
    uint64_t lastUse = 0;
  };
  // What the opening thread found, read by the main thread after the join.
  struct Opened {
    bool subsystem = false;               // the audio subsystem is up (and ours to quit)
    const MixerLibrary* mixer = nullptr;  // the mixer, when it is open on a device
    int channels = 0;
    std::string failure;  // the log line's reason when the mixer did not open
  };
  static Opened openOnThisThread();
  // Joins the opening thread and starts what was asked for meanwhile.
  void takeOver();
  void freeSounds();
  Mix_Chunk* chunk(const std::string& file);
  bool isPlaying(const Mix_Chunk* sound) const;
  // Frees the least recently played effects no channel plays until the
  // decoded effects fit the budget again; `keep` stays whatever its age.
  void trimDecoded(const Mix_Chunk* keep);
  void applyChannelVolume(int channel);

  std::thread opening_;
  std::atomic<bool> openingDone_{false};
  Opened opened_;         // written by the opening thread only until it is joined
  bool settled_ = false;  // the opening is over: requests go to the mixer now
  bool released_ = false;
  std::string pendingMusic_;
  bool pendingLoop_ = false;
  std::set<std::string> pendingPreloads_;
  bool pitchReported_ = false;
  std::map<std::string, Decoded> chunks_;
  size_t decodedBytes_ = 0;
  uint64_t uses_ = 0;
  std::vector<Channel> channels_;
  Mix_Music* music_ = nullptr;
  // The opened mixer's functions once taken over; null while the device is
  // not open (not yet, never, or released for the exit).
  const MixerLibrary* mix_ = nullptr;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
};

}  // namespace platform::desktop
