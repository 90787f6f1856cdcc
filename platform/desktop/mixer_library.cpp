/*
 * Opens the SDL2_mixer shared library at run time and fills a table of function pointers from it.
 * mixerLibrary() runs load() once and keeps the outcome, good or bad, for the life of the process;
 * callers get the table only if every function was found.
 */
#include "platform/desktop/mixer_library.h"

#include <dlfcn.h>

#include <cstring>

namespace platform::desktop {
namespace {
// SDL2_mixer's soname: every 2.x release keeps it.
constexpr const char* kMixerSoname = "libSDL2_mixer-2.0.so.0";

// The lasting result of the one attempt; `error` holds the reason when `usable` is false.
struct Loaded {
  MixerLibrary library;
  bool usable = false;
  std::string error;
};

// `Function` is deduced from the table's field, so each pointer keeps the type that the mixer's
// header declares.
template <typename Function>
bool find(void* handle, const char* name, Function& function, std::string& error) {
  void* symbol = dlsym(handle, name);
  if (!symbol) {
    error = std::string(kMixerSoname) + " has no " + name;
    return false;
  }
  // POSIX guarantees a function's address survives the object pointer.
  std::memcpy(&function, &symbol, sizeof function);
  return true;
}

Loaded load() {
  Loaded loaded;
  // RTLD_NOW resolves the library's undefined functions here, so a broken installation fails at
  // this call and not in the middle of a sound.
  void* handle = dlopen(kMixerSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    loaded.error = why ? why : std::string("cannot load ") + kMixerSoname;
    return loaded;
  }
  MixerLibrary& m = loaded.library;
  std::string& e = loaded.error;
  // The chain stops at the first function not found, so `error` names that one and the fields
  // after it stay null.
  loaded.usable =
      find(handle, "Mix_Init", m.Init, e) && find(handle, "Mix_Quit", m.Quit, e) &&
      find(handle, "Mix_OpenAudio", m.OpenAudio, e) &&
      find(handle, "Mix_CloseAudio", m.CloseAudio, e) &&
      find(handle, "Mix_AllocateChannels", m.AllocateChannels, e) &&
      find(handle, "Mix_LoadWAV_RW", m.LoadWAV_RW, e) &&
      find(handle, "Mix_FreeChunk", m.FreeChunk, e) && find(handle, "Mix_LoadMUS", m.LoadMUS, e) &&
      find(handle, "Mix_FreeMusic", m.FreeMusic, e) &&
      find(handle, "Mix_PlayChannel", m.PlayChannel, e) &&
      find(handle, "Mix_HaltChannel", m.HaltChannel, e) &&
      find(handle, "Mix_Playing", m.Playing, e) && find(handle, "Mix_Volume", m.Volume, e) &&
      find(handle, "Mix_SetPanning", m.SetPanning, e) &&
      find(handle, "Mix_PlayMusic", m.PlayMusic, e) &&
      find(handle, "Mix_HaltMusic", m.HaltMusic, e) &&
      find(handle, "Mix_PlayingMusic", m.PlayingMusic, e) &&
      find(handle, "Mix_VolumeMusic", m.VolumeMusic, e) &&
      find(handle, "Mix_GetMusicPosition", m.GetMusicPosition, e);
  // A library without every function stays loaded unused: closing it could
  // run its destructors while nothing of it was used anyway.
  return loaded;
}
}  // namespace

const MixerLibrary* mixerLibrary(std::string* error) {
  // The language runs this initialiser once even when several threads arrive together. A failure
  // is kept too: installing the library later has no effect until the program is restarted.
  static const Loaded loaded = load();
  if (!loaded.usable && error) *error = loaded.error;
  return loaded.usable ? &loaded.library : nullptr;
}

}  // namespace platform::desktop
