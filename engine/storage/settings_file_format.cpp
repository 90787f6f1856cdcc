/*
 * Turns a map of settings records into checksummed text and back, with two ways of reading. The
 * strict parser gives up at the first thing that does not fit: header, trailer, checksum, a record
 * or the count. The salvager goes through refused bytes line by line and keeps what still reads as
 * a record. readStoredSettings tries them in that order and joins the refusal reason and the
 * dropped lines into one log text. Both readers share the helpers for splitting lines, numbers and
 * trailers, so a change there alters what each accepts.
 */
#include "engine/storage/settings_file_format.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "engine/storage/crc32.h"
#include "engine/storage/settings_key.h"

namespace engine::storage {
namespace {

constexpr std::string_view kFormatName = "brightpath-settings";
constexpr std::string_view kVersionLine = "brightpath-settings 1";

// Parses all of `text` as a number of type T in `base`; no sign other than a
// leading '-' (signed types only), no spaces.
template <typename T>
std::optional<T> parseWholeNumber(std::string_view text, int base = 10) {
  // from_chars stops at the first character it cannot use, so the end pointer is checked as well
  // as the error code: as int32_t, "2147483648" fails by range and "12x" by its unread "x".
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Splits "a b" at its single space; fails when there is not exactly one.
bool splitPair(std::string_view line, std::string_view& first, std::string_view& second) {
  // Either half may come back empty: "a " gives "a" and "". The key check and the number parser
  // refuse empty text later.
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return false;
  first = line.substr(0, space);
  second = line.substr(space + 1);
  return second.find(' ') == std::string_view::npos;
}

std::string describeHeaderError(std::string_view header) {
  std::string_view name, version;
  if (!splitPair(header, name, version) || name != kFormatName) return "unknown header";
  const auto number = parseWholeNumber<unsigned>(version);
  if (!number) return "unreadable format version";
  return "unsupported format version " + std::to_string(*number);
}

struct Trailer {
  std::size_t count = 0;
  std::uint32_t crc = 0;
};

std::optional<Trailer> parseTrailer(std::string_view line) {
  constexpr std::string_view kPrefix = "end ";
  std::string_view count, crc;
  // A record with the key "end" is not taken for a trailer: "end 5" leaves "5", which has no space
  // to split at, while a trailer has two fields after the prefix.
  if (!line.starts_with(kPrefix) || !splitPair(line.substr(kPrefix.size()), count, crc) ||
      crc.size() != 8) {
    return std::nullopt;
  }
  // from_chars in base 16 would also take upper-case digits, so the lower-case rule needs its own
  // check.
  for (char c : crc) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  }
  const auto parsedCount = parseWholeNumber<std::size_t>(count);
  const auto parsedCrc = parseWholeNumber<std::uint32_t>(crc, 16);
  if (!parsedCount || !parsedCrc) return std::nullopt;
  return Trailer{*parsedCount, *parsedCrc};
}

std::string lineError(std::size_t lineNumber, const char* what) {
  return "line " + std::to_string(lineNumber) + ": " + what;
}

}  // namespace

std::string formatSettingsFile(const SettingsRecords& records) {
  std::string out;
  out.reserve(32 + records.size() * 24);
  out += kVersionLine;
  out += '\n';
  for (const auto& [key, value] : records) {
    out += key;
    out += ' ';
    out += std::to_string(value);
    out += '\n';
  }
  char trailer[64];
  std::snprintf(trailer, sizeof trailer, "end %zu %08x\n", records.size(),
                static_cast<unsigned>(crc32(out)));
  out += trailer;
  return out;
}

std::optional<SettingsRecords> parseSettingsFile(std::string_view bytes, std::string& error) {
  if (bytes.empty()) {
    error = "empty file";
    return std::nullopt;
  }
  if (bytes.size() > kMaxSettingsFileSize) {
    error = "file too large";
    return std::nullopt;
  }
  const std::size_t headerEnd = bytes.find('\n');
  const std::string_view header = bytes.substr(0, headerEnd);
  if (header != kVersionLine) {
    error = describeHeaderError(header);
    return std::nullopt;
  }
  // A matching header without its '\n' is refused here too, so below this check headerEnd is a
  // real position.
  if (bytes.back() != '\n') {
    error = "truncated (no final line end)";
    return std::nullopt;
  }
  // The trailer is the last line; everything before it is covered by its CRC.
  const std::size_t trailerStart = bytes.rfind('\n', bytes.size() - 2) + 1;
  // The search above skips the final '\n'. In a file of the header alone, 22 bytes, it finds no
  // earlier line end, so npos + 1 wraps to 0, below headerEnd at 21.
  if (trailerStart <= headerEnd) {
    error = "truncated (no trailer)";
    return std::nullopt;
  }
  const std::string_view body = bytes.substr(0, trailerStart);
  const auto trailer = parseTrailer(bytes.substr(trailerStart, bytes.size() - 1 - trailerStart));
  if (!trailer) {
    error = "truncated or bad trailer";
    return std::nullopt;
  }
  if (crc32(body) != trailer->crc) {
    error = "checksum mismatch";
    return std::nullopt;
  }

  SettingsRecords records;
  std::size_t lineNumber = 1;
  // The body ends in '\n', so each find below succeeds and `start` lands exactly on trailerStart
  // after the last record.
  for (std::size_t start = headerEnd + 1; start < trailerStart;) {
    ++lineNumber;
    const std::size_t end = body.find('\n', start);
    const std::string_view line = body.substr(start, end - start);
    start = end + 1;
    std::string_view key, valueText;
    if (!splitPair(line, key, valueText) || !isValidSettingsKey(key)) {
      error = lineError(lineNumber, "bad record");
      return std::nullopt;
    }
    const auto value = parseWholeNumber<std::int32_t>(valueText);
    if (!value) {
      error = lineError(lineNumber, "bad value");
      return std::nullopt;
    }
    if (!records.emplace(key, *value).second) {
      error = lineError(lineNumber, "duplicate key");
      return std::nullopt;
    }
  }
  if (records.size() != trailer->count) {
    error = "record count does not match trailer";
    return std::nullopt;
  }
  return records;
}

namespace {

// "; dropped line 3 (...), line 7 (...) and 12 more" for the log, or nothing.
std::string describeDropped(const std::vector<std::string>& dropped) {
  constexpr std::size_t kNamed = 4;
  if (dropped.empty()) return {};
  std::string text = "; dropped ";
  for (std::size_t i = 0; i < dropped.size() && i < kNamed; ++i) {
    if (i > 0) text += ", ";
    text += dropped[i];
  }
  if (dropped.size() > kNamed) text += " and " + std::to_string(dropped.size() - kNamed) + " more";
  return text;
}

}  // namespace

std::string StoredSettings::goingOn() const {
  if (records.empty()) return "started with empty settings";
  return "went on with its " + std::to_string(records.size()) + " good records";
}

StoredSettings readStoredSettings(std::string_view bytes, const DuplicateResolver& resolve) {
  // Some editors put a byte order mark in front of the file when they save it.
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  StoredSettings stored;
  std::string error;
  if (auto records = parseSettingsFile(bytes, error)) {
    stored.records = std::move(*records);
    return stored;
  }
  // Salvage gives nothing when the header is not this version's. The records then stay empty, but
  // `damage` is still set, which tells this case from a well-formed file without records.
  if (auto salvaged = salvageSettingsFile(bytes, resolve)) {
    stored.records = std::move(salvaged->records);
    error += describeDropped(salvaged->dropped);
  }
  stored.damage = std::move(error);
  return stored;
}

std::optional<SalvagedSettings> salvageSettingsFile(std::string_view bytes,
                                                    const DuplicateResolver& resolve) {
  const auto withoutCr = [](std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
  };
  const std::size_t headerEnd = bytes.find('\n');
  if (headerEnd == std::string_view::npos ||
      withoutCr(bytes.substr(0, headerEnd)) != kVersionLine) {
    return std::nullopt;
  }
  SalvagedSettings kept;
  std::size_t lineNumber = 1;
  std::size_t start = headerEnd + 1;
  // Takes only lines that have their '\n'. A rest without one is reported after the loop but not
  // kept, since a cut value can still look whole: "coins 1250" may end as "coins 12".
  for (std::size_t end; (end = bytes.find('\n', start)) != std::string_view::npos;
       start = end + 1) {
    ++lineNumber;
    const std::string_view line = withoutCr(bytes.substr(start, end - start));
    // The trailer's count and checksum are not compared here, and a trailer in the middle does not
    // end the reading: records after it are kept too.
    if (line.empty() || parseTrailer(line)) continue;
    std::string_view key, valueText;
    if (!splitPair(line, key, valueText) || !isValidSettingsKey(key)) {
      kept.dropped.push_back(lineError(lineNumber, "not a record"));
      continue;
    }
    const auto value = parseWholeNumber<std::int32_t>(valueText);
    if (!value) {
      kept.dropped.push_back(lineError(lineNumber, "value out of range or not a number") + " (" +
                             std::string(key) + ")");
      continue;
    }
    // try_emplace leaves the earlier value in place to meet the new one in `resolve`; on a third
    // repeat, `earlier` is the winner of the first two. The line is listed as dropped even when
    // its value wins. `resolve` must hold a callable, since an empty std::function throws.
    const auto [where, inserted] = kept.records.try_emplace(std::string(key), *value);
    if (!inserted) {
      kept.dropped.push_back(lineError(lineNumber, "repeats") + " " + std::string(key));
      where->second = resolve(key, where->second, *value);
    }
  }
  if (start < bytes.size()) kept.dropped.push_back(lineError(lineNumber + 1, "cut short"));
  return kept;
}

}  // namespace engine::storage
