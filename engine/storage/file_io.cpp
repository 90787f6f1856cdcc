/*
 * Wraps POSIX calls so that a settings file is read within a bound and replaced whole. A writer
 * resolves the path with followLinks(), holds a FolderLock on that file's folder, reads, then
 * calls replaceFile(), which builds a temporary file beside the target and renames it over.
 * removeStaleTempFiles() recognises those temporaries by the same name constants. The internal
 * helpers leave the cause of a failure in errno, and their callers turn it into the error text.
 */
#include "engine/storage/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine::storage::file_io {
namespace {

constexpr std::string_view kTempInfix = ".tmp-";
constexpr std::string_view kTempPattern = "XXXXXX";

std::string errnoText(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

std::string folderOf(const std::string& path) {
  // A bare name such as "settings" has no parent, and an empty string cannot be opened as a
  // folder.
  const std::string parent = std::filesystem::path(path).parent_path().string();
  return parent.empty() ? "." : parent;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  // close() may change errno, and the caller reports the fsync error from it.
  const int savedErrno = errno;
  ::close(fd);
  errno = savedErrno;
  return synced;
}

// rename() that fails with EEXIST instead of replacing `to`. Where the kernel
// cannot do that atomically, an existence check comes first; the store has a
// single writer, so the gap between the two is harmless.
int renameNoReplace(const char* from, const char* to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  // These two mean that the kernel or the file system lacks the flag; other errors, EEXIST
  // included, are final.
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  struct stat existing;
  // lstat() also finds a dangling link, which rename() would replace.
  if (::lstat(to, &existing) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from, to);
}

const char* describeKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

ReadResult readFile(const std::string& path, std::size_t maxBytes, std::string& contents,
                    std::string& error) {
  contents.clear();
  // Looked at before opening: opening a device or a FIFO can have effects.
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    error = describeKind(info.st_mode);
    return ReadResult::kNotAFile;
  }
  // Non-blocking so that a FIFO put there since cannot hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // ENOTDIR: some folder on the way is a file, so there is no store file either.
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::kMissing;
    error = std::strerror(errno);
    return ReadResult::kFailed;
  }
  // Checked again on the open descriptor, as the path may have come to name something else since
  // stat().
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = describeKind(info.st_mode);
    ::close(fd);
    return ReadResult::kNotAFile;
  }
  std::vector<char> buffer(64 * 1024);
  while (contents.size() < maxBytes) {
    // With maxBytes 100000 the first request is for 65536 bytes and, if that is filled, the next
    // for 34464. A file longer than the limit is cut there and still gives kRead, so a caller who
    // must notice asks for one byte more.
    const std::size_t wanted = std::min(buffer.size(), maxBytes - contents.size());
    const ssize_t got = ::read(fd, buffer.data(), wanted);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errnoText("read");
      ::close(fd);
      return ReadResult::kFailed;
    }
    if (got == 0) break;
    contents.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  return ReadResult::kRead;
}

std::string followLinks(const std::string& path) {
  namespace fs = std::filesystem;
  constexpr int kMaxLinks = 40;  // as the kernel allows
  fs::path at = path;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    std::error_code ec;
    // A missing target is not a link either, so a dangling link gives the path it points to.
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return at.string();
    const fs::path target = fs::read_symlink(at, ec);
    if (ec) return path;
    // A link /a/s to ../b/s becomes /a/../b/s.
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  return path;
}

FolderLock::FolderLock(const std::string& path) {
  fd_ = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  // Waits until the other holder lets go; a signal only restarts the wait.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  std::string tempName = path + std::string(kTempInfix) + std::string(kTempPattern);
  const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (fd < 0) {
    error = errnoText("create temporary file");
    return false;
  }
  bool ok = writeAll(fd, bytes);
  if (!ok) error = errnoText("write");
  // The data must be on disk before the rename, or a crash could leave the store's name on an
  // incomplete file.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errnoText("fsync");
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errnoText("close");
  }
  if (ok && ::rename(tempName.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errnoText("rename");
  }
  if (!ok) {
    ::unlink(tempName.c_str());
    return false;
  }
  // The rename is already done here, so false means only that it may not survive a crash.
  if (!syncFolder(folderOf(path))) {
    error = errnoText("fsync folder");
    return false;
  }
  return true;
}

void removeStaleTempFiles(const std::string& path) {
  namespace fs = std::filesystem;
  const std::string prefix = fs::path(path).filename().string() + std::string(kTempInfix);
  std::error_code ec;
  for (fs::directory_iterator it(folderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For s.txt the prefix s.txt.tmp- has 10 characters, so just names of 16 match.
    if (name.size() == prefix.size() + kTempPattern.size() && name.starts_with(prefix) &&
        it->is_regular_file(ec)) {
      ::unlink(it->path().c_str());
    }
  }
}

std::optional<std::string> moveAside(const std::string& path, std::string_view suffix,
                                     std::string& error) {
  constexpr int kMaxCopies = 1000;
  for (int n = 1; n <= kMaxCopies; ++n) {
    std::string target = path + std::string(suffix) + std::to_string(n);
    if (renameNoReplace(path.c_str(), target.c_str()) == 0) return target;
    // Only a taken name leads to the next number: with .damaged-1 present, .damaged-2 is tried.
    if (errno != EEXIST) {
      error = errnoText("rename");
      return std::nullopt;
    }
  }
  error = "too many earlier copies";
  return std::nullopt;
}

}  // namespace engine::storage::file_io
