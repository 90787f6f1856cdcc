/*
 * Pulls tags one at a time out of the text and feeds them to a small state machine that collects
 * key and value pairs. The reader only moves forward and hands out each tag with the text in front
 * of it, so an element's content is the text that arrives with its closing tag. parsePlist() first
 * looks for the opening dictionary, then remembers the last key until a value uses it up, while a
 * depth counter skips nested containers without recursion. A failure halfway leaves the entries
 * read so far in `values`.
 */
#include "engine/render/plist.h"

#include <vector>

namespace engine::render {
namespace {
constexpr int kMaxDepth = 32;
constexpr size_t kMaxText = 4u << 20;

struct Tag {
  std::string name;
  bool closing = false;
  bool selfClosing = false;
};

// Holds a view of the caller's text, which must outlive the reader. Tag names are copied out, but
// `before` points into that same text.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Next tag, with the text before it in `before`. False at the end or on
  // a malformed tag.
  bool next(Tag& tag, std::string_view& before) {
    while (true) {
      const size_t open = text_.find('<', pos_);
      if (open == std::string_view::npos) return false;
      before = text_.substr(pos_, open - pos_);
      // A comment ends at its own "-->" and not at the first '>', because it may contain one, as
      // in <!-- a > b -->. That is why this test comes before the search for '>'.
      if (text_.substr(open, 4) == "<!--") {
        const size_t end = text_.find("-->", open + 4);
        if (end == std::string_view::npos) return false;
        pos_ = end + 3;
        continue;
      }
      const size_t close = text_.find('>', open);
      if (close == std::string_view::npos) return false;
      std::string_view inside = text_.substr(open + 1, close - open - 1);
      pos_ = close + 1;
      if (!inside.empty() && (inside.front() == '?' || inside.front() == '!')) continue;
      tag = {};
      if (!inside.empty() && inside.front() == '/') {
        tag.closing = true;
        inside.remove_prefix(1);
      }
      // For <true/> the text inside is "true/", which becomes the name "true" with selfClosing
      // set.
      if (!inside.empty() && inside.back() == '/') {
        tag.selfClosing = true;
        inside.remove_suffix(1);
      }
      // Attributes are dropped: plist version="1.0" gives the name "plist". Without whitespace the
      // search yields npos, and substr then takes the whole text.
      const size_t space = inside.find_first_of(" \t\r\n");
      tag.name = std::string(inside.substr(0, space));
      if (tag.name.empty()) return false;
      return true;
    }
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Works in a single pass, so text that a replacement produced is not decoded again: "&amp;lt;"
// becomes "&lt;" and not "<". An '&' that starts none of the five entities is copied as it is.
// Whitespace at both ends is trimmed after decoding.
std::string decodeEntities(std::string_view raw) {
  static const struct {
    std::string_view entity;
    char value;
  } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < raw.size();) {
    bool replaced = false;
    if (raw[i] == '&') {
      for (const auto& e : kEntities) {
        if (raw.substr(i, e.entity.size()) == e.entity) {
          out += e.value;
          i += e.entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += raw[i++];
  }
  const size_t first = out.find_first_not_of(" \t\r\n");
  // Text that is empty or all whitespace ends here, since substr() would throw when started at
  // npos.
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(" \t\r\n") - first + 1);
}

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}
}  // namespace

bool parsePlist(std::string_view text, PlistValues& values, std::string* error) {
  values.clear();
  if (text.size() > kMaxText) return fail(error, "file too large");
  Reader reader(text);
  Tag tag;
  std::string_view before;
  // Find the top-level dictionary.
  bool inPlist = false;
  while (true) {
    if (!reader.next(tag, before)) return fail(error, "no dictionary");
    if (tag.closing) continue;
    if (tag.name == "plist") {
      inPlist = true;
      continue;
    }
    if (tag.name == "dict" && !tag.selfClosing) break;
    // An empty <dict/> is a valid result with no entries. Both dictionary tests come before the
    // inPlist test, so a dictionary without a <plist> around it is accepted too.
    if (tag.name == "dict") return true;
    if (!inPlist) return fail(error, "not a property list");
  }
  std::string key;
  bool haveKey = false;
  int depth = 0;  // inside nested containers of the top dictionary
  while (reader.next(tag, before)) {
    if (depth > 0) {
      // Only containers move the depth, and a self-closing one leaves it alone because no closing
      // tag will follow. The top dictionary's own </dict> is seen at depth 0 and so ends the parse
      // below.
      if ((tag.name == "dict" || tag.name == "array") && !tag.selfClosing) {
        if (tag.closing) {
          --depth;
        } else if (++depth > kMaxDepth) {
          return fail(error, "nesting too deep");
        }
      }
      continue;
    }
    if (tag.closing) {
      if (tag.name == "dict") return true;
      if (tag.name == "key") {
        key = decodeEntities(before);
        haveKey = true;
      } else if (haveKey && (tag.name == "real" || tag.name == "integer" || tag.name == "string")) {
        values.insert_or_assign(key, decodeEntities(before));
        // The key is used up, so a second value without a new key is ignored. When a key occurs
        // twice, the later value replaces the earlier one.
        haveKey = false;
      }
      continue;
    }
    if (tag.selfClosing) {
      if (haveKey && (tag.name == "true" || tag.name == "false")) {
        // The tag's name is itself the value: <true/> is stored as "true".
        values.insert_or_assign(key, tag.name);
      } else if (haveKey && (tag.name == "string" || tag.name == "real" || tag.name == "integer")) {
        values.insert_or_assign(key, "");
      }
      haveKey = haveKey && (tag.name == "key");
      continue;
    }
    if (tag.name == "dict" || tag.name == "array") {
      depth = 1;
      // The pending key belonged to the container, so it is dropped and gets no entry.
      haveKey = false;
    }
  }
  // Reached when the tags run out, or one is malformed, before the top dictionary is closed.
  return fail(error, "unterminated dictionary");
}

}  // namespace engine::render
