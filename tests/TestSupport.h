// Helpers the test suites share: a fresh temporary folder per test and whole-file reads and
// writes, so each suite need not carry its own copy.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/System.h"

namespace quor::test {

// All bytes of a file; empty when it cannot be opened.
inline std::string FileContents(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces a file with these bytes.
inline void WriteFileBytes(const std::string& Name, const std::string& Bytes) {
  std::ofstream(Name, std::ios::binary) << Bytes;
}

// A new, empty folder below the system's temporary folder, with a trailing '/'; empty when it
// could not be made.
inline std::string MakeTempFolder(const std::string& Prefix) {
  std::string t = GetTempDir() + Prefix + "-XXXXXX";
  if (::mkdtemp(t.data()) == nullptr) return {};
  return t + "/";
}

// Removes a folder and all it holds. A test may leave read-only folders behind, so write access
// is given back first; failures are ignored since this runs on the way out.
inline void RemoveFolderTree(const std::string& Dir) {
  if (Dir.empty()) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(Dir, ec); it != fs::end(it); it.increment(ec))
    if (!it->is_symlink())
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(Dir, ec);
}

// A temporary folder for the length of a scope.
class ScopedTempFolder {
 public:
  explicit ScopedTempFolder(const std::string& Prefix = "quor-test")
      : dir_(MakeTempFolder(Prefix)) {
    if (dir_.empty()) throw std::runtime_error("cannot make a temporary folder");
  }
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;
  ~ScopedTempFolder() { RemoveFolderTree(dir_); }

  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& Name) const { return dir_ + Name; }

 private:
  std::string dir_;
};

// Fixture giving each test a fresh folder in dir_ (with a trailing '/'), removed afterwards.
class TempFolderTest : public ::testing::Test {
 protected:
  explicit TempFolderTest(std::string Prefix = "quor-test") : prefix_(std::move(Prefix)) {}
  void SetUp() override {
    dir_ = MakeTempFolder(prefix_);
    ASSERT_FALSE(dir_.empty()) << "cannot make a temporary folder";
  }
  void TearDown() override { RemoveFolderTree(dir_); }

  std::string Path(const std::string& Name) const { return dir_ + Name; }
  static std::string Contents(const std::string& Name) { return FileContents(Name); }

  std::string dir_;

 private:
  std::string prefix_;
};

}  // namespace quor::test
