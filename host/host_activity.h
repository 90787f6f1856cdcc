// Static methods of the host app's main class, reached through the
// engine's host bridge. A method that cannot be found is skipped silently.
#pragma once

#include <string_view>

namespace host {

inline constexpr std::string_view kActivityClass = "org/brightpath/game/BrightpathActivity";
inline constexpr std::string_view kNoArgumentsSignature = "()V";

// The more-apps page.
void openMoreApps();
// The host's exit confirmation.
void AlertDialougeBox();

}  // namespace host
