// SDL2_mixer, loaded when the audio device opens (dlopen) rather than linked:
// the library and the codecs and synthesizer it links, some thirty
// libraries, then load on the audio device's opening thread instead of
// before main(), on the way to the first frame. Loaded local to itself, so
// that they do not lengthen the symbol searches of libraries loaded later
// (the GL driver's).
//
// The functions the audio device calls, under the mixer's own names less
// the prefix; Mix_GetError is SDL_GetError.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>

namespace platform::desktop {

struct MixerLibrary {
  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_SetPanning) SetPanning = nullptr;
  decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
  decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
  decltype(&::Mix_GetMusicPosition) GetMusicPosition = nullptr;
};

// The library, loaded on the first call (from any thread; later calls wait
// for the first and return what it found); null, with `error` saying why,
// when it or one of its functions is missing. It stays loaded until the
// process ends.
const MixerLibrary* mixerLibrary(std::string* error);

}  // namespace platform::desktop
