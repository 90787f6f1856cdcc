// The POSIX file operations behind FileStore: bounded reads, crash-safe
// replacement and keeping damaged files aside. Internal to engine/storage.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::storage::file_io {

enum class ReadResult { kRead, kMissing, kNotAFile, kFailed };

// Reads at most `maxBytes` of the regular file at `path` into `contents`.
// kMissing when nothing exists there; kNotAFile when something else does (a
// folder, a FIFO, a device: `error` names it; it is never opened); kFailed
// when the file cannot be opened or read (reason in `error`).
ReadResult readFile(const std::string& path, std::size_t maxBytes, std::string& contents,
                    std::string& error);

// Where the file at `path` really is: `path` itself unless it is a symbolic
// link, else the file the chain of links ends at (which need not exist).
// Relative links count from their own folder. A chain that cannot be
// followed (a loop, an unreadable link) gives `path` back: opening it then
// fails and says why.
std::string followLinks(const std::string& path);

// Holds an advisory lock on the folder of `path` while in scope, so that two
// processes sharing a store take turns at read-merge-replace. Without a
// folder to lock (or where locks are not supported) it holds nothing.
class FolderLock {
 public:
  explicit FolderLock(const std::string& path);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

// Replaces the file at `path` by `bytes` so that a crash at any moment leaves
// either the old or the new file complete: writes a new temporary file in the
// same folder, syncs it, renames it over `path` and syncs the folder. Returns
// false with the reason in `error` when any step failed; the old file is then
// still in place unless only the final folder sync failed.
bool replaceFile(const std::string& path, std::string_view bytes, std::string& error);

// Removes temporary files that replaceFile left beside `path` when its process
// died mid-write. Only under the FolderLock of `path`: without it, the
// temporary file of another copy's save in progress would go too.
void removeStaleTempFiles(const std::string& path);

// Renames `path` to the first free name `<path><suffix><n>` (n = 1, 2, ...),
// never replacing an existing file. Returns the new name, or nothing with the
// reason in `error`.
std::optional<std::string> moveAside(const std::string& path, std::string_view suffix,
                                     std::string& error);

}  // namespace engine::storage::file_io
