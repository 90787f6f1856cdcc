// Asset names as the page serves them: a URL path under the assets address.
#pragma once

#include <string>

namespace platform::web {

// `name` as a URL path: every byte outside the unreserved set is
// percent-encoded, the folder separators kept.
std::string encodeAssetPath(const std::string& name);

}  // namespace platform::web
