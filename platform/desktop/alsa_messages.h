// libasound prints its own errors to standard error ("ALSA lib ...": eight
// lines on a machine without a sound card) while SDL probes for a device.
// The audio device reports a failure to open in one line of its own instead.
#pragma once

namespace platform::desktop {

// Installs a handler that drops libasound's error messages, when the library
// is present (SDL loads the same copy later). Safe to call more than once.
void silenceAlsaMessages();

}  // namespace platform::desktop
