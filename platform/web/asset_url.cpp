/*
 * Builds the encoded path one byte at a time, so a space becomes %20 and each byte of a UTF-8
 * character gets its own escape.
 */
#include "platform/web/asset_url.h"

#include <cctype>

namespace platform::web {

std::string encodeAssetPath(const std::string& name) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : name) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace platform::web
