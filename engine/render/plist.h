// Reads the scalar entries of an XML property list's top-level dictionary
// (as particle editors export them): <key> followed by <real>, <integer>,
// <string>, <true/> or <false/>. Nested dictionaries and arrays are
// skipped. The text is untrusted; nesting depth and size are bounded.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine::render {

using PlistValues = std::map<std::string, std::string, std::less<>>;

// False (and `error` set) when the text is not a property list with a
// top-level dictionary.
bool parsePlist(std::string_view text, PlistValues& values, std::string* error);

}  // namespace engine::render
