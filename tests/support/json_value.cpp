/*
 * Parses one JSON text into a tree of JsonValue and prints such a tree for reading.
 * JsonValue::parse runs a JsonParser, whose functions call each other for nested values: each
 * starts at pos_ and on success leaves it just past what it read. A failure returns false all the
 * way up, and the partly filled tree is dropped. Lookups that find nothing yield a null value, so
 * they can be chained without checks.
 */
#include "tests/support/json_value.h"

#include <cstdlib>
#include <sstream>

namespace testing_support {

// Holds a view of the text, not a copy, so the text must outlive the parser.
class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  // `out` must be a new value: null sets nothing, false sets only the kind, and strings and arrays
  // append to what is there.
  bool parseValue(JsonValue& out) {
    skipSpace();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    if (c == '{') return parseObject(out);
    if (c == '[') return parseArray(out);
    if (c == '"') {
      out.kind_ = JsonValue::Kind::kString;
      return parseString(out.string_);
    }
    if (consume("true")) {
      out.kind_ = JsonValue::Kind::kBool;
      out.boolean_ = true;
      return true;
    }
    if (consume("false")) {
      out.kind_ = JsonValue::Kind::kBool;
      return true;
    }
    if (consume("null")) return true;
    // Whatever matched nothing above is tried as a number, so an unknown word fails there.
    return parseNumber(out);
  }

  bool atEnd() {
    skipSpace();
    return pos_ == text_.size();
  }

 private:
  void skipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  // Compares a prefix only: "trueish" passes here, and the leftover "ish" then fails at the next
  // separator or at atEnd().
  bool consume(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  bool parseNumber(JsonValue& out) {
    // strtod needs a terminated string, which a view does not promise, so up to 64 characters are
    // copied.
    const std::string rest(text_.substr(pos_, 64));
    char* end = nullptr;
    out.number_ = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) return false;
    pos_ += size_t(end - rest.c_str());
    out.kind_ = JsonValue::Kind::kNumber;
    return true;
  }
  // Expects pos_ on the opening quote. Returns false when the text ends before the closing one.
  bool parseString(std::string& out) {
    ++pos_;  // opening quote
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'u': {
          if (pos_ + 4 > text_.size()) return false;
          const long code = std::strtol(std::string(text_.substr(pos_, 4)).c_str(), nullptr, 16);
          pos_ += 4;
          if (code < 0x80)
            out += char(code);
          else
            out += '?';
          break;
        }
        default:
          // An escaped quote, backslash or slash stands for itself.
          out += e;
      }
    }
    return false;
  }
  bool parseArray(JsonValue& out) {
    out.kind_ = JsonValue::Kind::kArray;
    ++pos_;
    skipSpace();
    // The empty array is handled here because the loop demands a value each time round; that also
    // makes it refuse "[1,]".
    if (pos_ < text_.size() && text_[pos_] == ']') return ++pos_, true;
    while (true) {
      JsonValue item;
      if (!parseValue(item)) return false;
      out.items_.push_back(std::move(item));
      skipSpace();
      if (pos_ >= text_.size()) return false;
      if (text_[pos_] == ']') return ++pos_, true;
      if (text_[pos_++] != ',') return false;
    }
  }
  bool parseObject(JsonValue& out) {
    out.kind_ = JsonValue::Kind::kObject;
    ++pos_;
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == '}') return ++pos_, true;
    while (true) {
      skipSpace();
      std::string key;
      // The order matters: the bounds check guards the read, and parseString skips one character
      // on the assumption that it is a quote.
      if (pos_ >= text_.size() || text_[pos_] != '"' || !parseString(key)) return false;
      skipSpace();
      if (pos_ >= text_.size() || text_[pos_++] != ':') return false;
      JsonValue value;
      if (!parseValue(value)) return false;
      // When a key is repeated, the last value wins.
      out.fields_[key] = std::move(value);
      skipSpace();
      if (pos_ >= text_.size()) return false;
      if (text_[pos_] == '}') return ++pos_, true;
      if (text_[pos_++] != ',') return false;
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
};

std::optional<JsonValue> JsonValue::parse(std::string_view text) {
  JsonParser parser(text);
  JsonValue value;
  // atEnd() refuses text with anything but white space after the value, such as "1 2".
  if (!parser.parseValue(value) || !parser.atEnd()) return std::nullopt;
  return value;
}

const JsonValue& JsonValue::operator[](const std::string& key) const {
  // One shared null that lives until the program ends, so the returned reference stays valid even
  // when the key is absent.
  static const JsonValue null;
  auto it = fields_.find(key);
  return it == fields_.end() ? null : it->second;
}

const JsonValue& JsonValue::operator[](size_t index) const {
  static const JsonValue null;
  return index < items_.size() ? items_[index] : null;
}

// Meant for reading, not for parsing back: strings are printed without escapes, and numbers get
// the stream's default six digits, so 1234567 prints as 1.23457e+06.
std::string JsonValue::text() const {
  std::ostringstream out;
  switch (kind_) {
    case Kind::kNull:
      out << "null";
      break;
    case Kind::kBool:
      out << (boolean_ ? "true" : "false");
      break;
    case Kind::kNumber:
      out << number_;
      break;
    case Kind::kString:
      out << '"' << string_ << '"';
      break;
    case Kind::kArray: {
      out << '[';
      for (size_t i = 0; i < items_.size(); ++i) out << (i ? "," : "") << items_[i].text();
      out << ']';
      break;
    }
    case Kind::kObject: {
      out << '{';
      bool first = true;
      for (const auto& [k, v] : fields_) {
        out << (first ? "" : ",") << '"' << k << "\":" << v.text();
        first = false;
      }
      out << '}';
      break;
    }
  }
  return out.str();
}

}  // namespace testing_support
