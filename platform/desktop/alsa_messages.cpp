#include "platform/desktop/alsa_messages.h"

#include <dlfcn.h>

namespace platform::desktop {
namespace {

// libasound's snd_lib_error_handler_t and snd_lib_error_set_handler, declared
// here so that the program neither needs its headers nor links it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void dropMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceAlsaMessages() {
  // Kept loaded for the program's life: the handler lives in the library.
  static void* const library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return;  // no ALSA: nothing prints either
  const auto setHandler =
      reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(&dropMessage);
}

}  // namespace platform::desktop
