// The desktop audio device on SDL2_mixer: effects on mixer channels under
// the engine's ids, music, live volumes. A broken sound file is reported
// once and plays nothing; an audio device that cannot open leaves the game
// running silently. Pitch other than 1 is not supported by the mixer and is
// played at 1 (logged once). The device opens only when open() is called,
// so that opening it (a tenth of a second without a sound card) never holds
// up the first frame; music asked for before then starts at open(), effects
// before then are not heard. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform::desktop {

class SdlAudioDevice final : public engine::audio::AudioDevice {
 public:
  SdlAudioDevice();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Opens the audio device (once; later calls do nothing).
  void open();
  bool isOpen() const { return open_; }

  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  bool isMusicPlaying() const override;

  void playEffect(engine::audio::EffectId id, const std::string& file,
                  const engine::audio::EffectParams& params) override;
  void stopEffect(engine::audio::EffectId id) override;
  void stopAllEffects() override;

  void setMusicVolume(float volume) override;
  void setEffectsVolume(float volume) override;

  void preload(const std::string& file) override { chunk(file); }

  // Seconds into the current music; negative when none plays.
  double musicPosition() const;

 private:
  struct Channel {
    engine::audio::EffectId id = 0;
    float gain = 1;
  };
  void openDevice();
  Mix_Chunk* chunk(const std::string& file);
  void applyChannelVolume(int channel);

  bool openTried_ = false;
  bool open_ = false;
  std::string pendingMusic_;
  bool pendingLoop_ = false;
  bool pitchReported_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<Channel> channels_;
  Mix_Music* music_ = nullptr;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
};

}  // namespace platform::desktop
