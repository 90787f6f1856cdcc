/*
 * Checks an address by its length, its characters, its scheme and the first character after the
 * scheme; the rest of the address is not parsed.
 */
#include "host/web_address.h"

#include <cstddef>

namespace host {
namespace {

constexpr size_t kMaxLength = 2048;

// `prefix` must be in lower case, because only `text` is folded.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool isWebAddress(std::string_view address) {
  if (address.size() > kMaxLength) return false;
  for (unsigned char c : address) {
    if (c <= ' ' || c > '~') return false;  // controls, space, DEL, non-ASCII
  }
  size_t hostStart = 0;
  if (startsWithNoCase(address, "http://")) {
    hostStart = 7;
  } else if (startsWithNoCase(address, "https://")) {
    hostStart = 8;
  } else {
    return false;
  }
  if (hostStart == address.size()) return false;
  const char first = address[hostStart];
  return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

}  // namespace host
