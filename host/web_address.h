// The check on an address the game hands to the system's web browser.
#pragma once

#include <string_view>

namespace host {

// True for an http:// or https:// address (scheme in any case) with a host
// part, printable ASCII without spaces, at most 2048 characters. Anything
// else (other schemes, files, command-line options, control characters)
// is refused.
bool isWebAddress(std::string_view address);

}  // namespace host
