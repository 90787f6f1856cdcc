// Whole-file reads: every byte of a regular file however large, nothing for
// what cannot be opened, and what a pipe holds though it has no size.
#include "engine/core/file_contents.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

class FileContents : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "file-contents-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern holds the real folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string dir_;
};

TEST_F(FileContents, ReadsEveryByteOfARegularFile) {
  std::string big(300 * 1024 + 7, '\0');
  // i * 31 alone repeats every 256 bytes; the slow i / 977 shifts the pattern, so blocks lost or
  // swapped show up.
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 31 + i / 977);
  // The explicit length 6 keeps the bytes after the \0.
  for (const std::string& bytes : {std::string(), std::string("a\0b\r\n\xff", 6), big}) {
    const std::string path = write("f", bytes);
    EXPECT_EQ(engine::fileText(path), bytes);
    const std::vector<uint8_t> asBytes = engine::fileBytes(path);
    EXPECT_EQ(std::string(asBytes.begin(), asBytes.end()), bytes);
  }
}

TEST_F(FileContents, GivesNothingForWhatCannotBeRead) {
  EXPECT_TRUE(engine::fileBytes(dir_ + "/missing").empty());
  EXPECT_TRUE(engine::fileText(dir_).empty()) << "a folder";
}

TEST_F(FileContents, ReadsAPipeToItsEnd) {
  const std::string path = dir_ + "/pipe";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const std::string bytes(100 * 1024 + 3, 'p');
  // Opening a pipe waits for the other end, so the writer needs its own thread. The 102403 bytes
  // exceed Linux's usual 64 KiB pipe buffer, so they must be read while writing goes on.
  std::thread writer([&] { std::ofstream(path, std::ios::binary) << bytes; });
  const std::string read = engine::fileText(path);
  writer.join();
  EXPECT_EQ(read, bytes);
}

}  // namespace
