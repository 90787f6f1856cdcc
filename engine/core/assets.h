// Where asset files are found, and the one report of each missing file.
// Loaders ask here before reading; a missing or broken file is reported
// once (log line and the missing-asset hook) and the caller falls back to
// an empty placeholder.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class AssetLocator {
 public:
  void setRoot(std::string root) { root_ = std::move(root); }
  const std::string& root() const { return root_; }

  // The path of a named asset. Names are relative; a name that is absolute
  // or climbs out of the root with ".." resolves to nothing.
  std::string fullPath(std::string_view name) const;
  bool exists(std::string_view name) const;
  // The path of a named asset the caller is about to read, told first to
  // the read hook (tools learn from it which files each screen loads).
  std::string pathToRead(std::string_view name) const;
  void setReadHook(std::function<void(const std::string& name)> hook) {
    readHook_ = std::move(hook);
  }

  // Reports the file once per run: log line plus the hook.
  void reportMissing(std::string_view name, std::string_view why = "missing");
  void setMissingHook(std::function<void(const std::string& name)> hook) {
    missingHook_ = std::move(hook);
  }

 private:
  std::string root_ = ".";
  std::set<std::string, std::less<>> reported_;
  std::function<void(const std::string&)> missingHook_;
  std::function<void(const std::string&)> readHook_;
};

}  // namespace engine
