/*
 * Puts a copy of a document where the user keeps documents and hands that copy to the desktop's
 * viewer. openDocumentCopy() runs the steps in order: find the folder, make it if needed, write
 * the copy, start the viewer. The helpers pass failures up as an `error` text, and only
 * openDocumentCopy() logs. Nothing is kept between calls.
 */
#include "platform/desktop/document_viewer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/log.h"

namespace platform::desktop {
namespace {

// 64 MiB, or 67,108,864 bytes; a document of exactly this size still passes.
constexpr std::size_t kMaxDocumentBytes = 64u << 20;

// An unset, empty or relative value all count as not set: an empty string's first character is its
// terminator, so it fails the same test.
std::optional<std::string> absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::string(value);
}

// stat() follows symbolic links, so a link to a folder counts as one; a path that cannot be
// examined does not.
bool isFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// XDG_DOCUMENTS_DIR="$HOME/Papers" or ="/abs/path" in user-dirs.dirs; the
// file allows no other forms.
std::optional<std::string> fromUserDirs(const std::string& home) {
  std::optional<std::string> config = absoluteVariable("XDG_CONFIG_HOME");
  if (!config) {
    if (home.empty()) return std::nullopt;
    config = home + "/.config";
  }
  std::ifstream in(*config + "/user-dirs.dirs");
  const std::string prefix = "XDG_DOCUMENTS_DIR=\"";
  for (std::string line; std::getline(in, line);) {
    // The size test asks for a closing quote apart from the opening one, which is already part of
    // `prefix`.
    if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') {
      continue;
    }
    std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    // With a home of /home/u, the value $HOME/Papers loses its first 5 characters and becomes
    // /home/u/Papers.
    if (value.rfind("$HOME", 0) == 0) {
      if (home.empty()) return std::nullopt;
      value = home + value.substr(5);
    }
    // The first well-formed entry decides: if its path is not absolute the search ends here, and
    // documentsFolder() goes on to its next choice.
    if (value.empty() || value[0] != '/') return std::nullopt;
    return value;
  }
  return std::nullopt;
}

// write() may take only part of the data, so the loop goes on from where it stopped. A result of 0
// counts as failure, or the loop could spin for ever.
bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= std::size_t(written);
  }
  return true;
}

}  // namespace

// A folder named by the environment or by user-dirs.dirs is returned even if it does not exist,
// since openDocumentCopy() makes it; only the guessed Documents folder has to be there.
std::string documentsFolder() {
  const std::string home = absoluteVariable("HOME").value_or("");
  if (auto documents = absoluteVariable("XDG_DOCUMENTS_DIR")) return *documents;
  if (auto documents = fromUserDirs(home)) return *documents;
  if (home.empty()) return {};
  if (isFolder(home + "/Documents")) return home + "/Documents";
  return home;
}

// Works byte by byte, so a two-byte UTF-8 letter becomes two underscores. "../a b.pdf" first turns
// into ".._a_b.pdf", then into "_._a_b.pdf".
std::string safeFileName(std::string_view name) {
  std::string safe;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    safe += plain ? c : '_';
  }
  if (!safe.empty() && safe[0] == '.') safe[0] = '_';
  if (safe.empty()) return "document";
  return safe;
}

std::string saveCopy(const std::string& source, const std::string& folder, std::string_view name,
                     std::string& error) {
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    error = source + ": cannot be read";
    return {};
  }
  std::string bytes;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (bytes.size() > kMaxDocumentBytes) {
    error = source + ": too large";
    return {};
  }
  if (!isFolder(folder)) {
    error = folder + ": not a folder";
    return {};
  }
  const std::string target = folder + "/" + safeFileName(name);
  struct stat info;
  // lstat() looks at a symbolic link itself, so a link under this name is refused even when it
  // points to a regular file. A failed lstat(), as when nothing is there, lets the copy go on.
  if (::lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    error = target + ": something other than a file is there";
    return {};
  }
  // The temporary file lies in the target's own folder because rename() cannot cross file systems.
  // mkstemp() replaces the X's in place, so `temp` then holds the real name.
  std::string temp = target + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = folder + ": " + std::strerror(errno);
    return {};
  }
  // mkstemp() makes the file readable by its owner only; the finished copy gets the usual 0644.
  const bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fchmod(fd, 0644) == 0;
  // Kept because close() may overwrite errno before the message is built.
  const int savedErrno = errno;
  ::close(fd);
  // rename() runs only after a complete write, so errno belongs to it when `written` is true, and
  // to the write or fchmod() otherwise.
  if (!written || ::rename(temp.c_str(), target.c_str()) != 0) {
    error = target + ": " + std::strerror(written ? errno : savedErrno);
    ::unlink(temp.c_str());
    return {};
  }
  return target;
}

bool startDetached(const std::vector<std::string>& argv, std::string& error) {
  if (argv.empty()) {
    error = "no program";
    return false;
  }
  std::vector<char*> args;
  // The pointers borrow the strings of `argv`, which outlive both forks. The array is built before
  // fork(), so the children's own code allocates nothing.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // The grandchild runs the program and is adopted by init, so nothing is
  // left to reap; a failed exec comes back through the pipe (closed on a
  // successful exec).
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    error = std::strerror(errno);
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::execvp(args[0], args.data());
      const int failure = errno;
      (void)!::write(report[1], &failure, sizeof failure);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int failure = 0;
  ssize_t got;
  // Blocks until the last write end is closed, which is why the parent closed its own first.
  // Reading 0 bytes means the exec succeeded; a whole int is the errno of a failed one.
  while ((got = ::read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  // The first child exits with 1 when the second fork fails, so no program was tried.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "could not start a process";
    return false;
  }
  if (got == sizeof failure) {
    error = argv[0] + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

bool openDocumentCopy(const std::string& source, std::string_view name) {
  const std::string folder = documentsFolder();
  if (folder.empty()) {
    engine::logError("the document could not be saved: no documents folder (HOME is not set)");
    return false;
  }
  // A documents folder that is named but not there yet (a new account, a
  // renamed folder) is made, as the user-dirs tools would.
  std::error_code made;
  // A failure to make the folder is not reported here: saveCopy() then finds no folder and
  // supplies the error.
  if (!isFolder(folder) && std::filesystem::create_directories(folder, made)) {
    engine::log("made the documents folder %s", folder.c_str());
  }
  std::string error;
  const std::string copy = saveCopy(source, folder, name, error);
  if (copy.empty()) {
    engine::logError("the document could not be saved: %s", error.c_str());
    return false;
  }
  engine::logInfo("saved the document as %s", copy.c_str());
  // Success means that xdg-open was started, not that it found a viewer. The copy stays in place
  // if the start fails.
  if (!startDetached({"xdg-open", copy}, error)) {
    engine::logError("the document could not be opened: %s", error.c_str());
    return false;
  }
  return true;
}

}  // namespace platform::desktop
