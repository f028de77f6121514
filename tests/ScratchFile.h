// One scratch file for a program that feeds bytes through a file (fuzzers, benchmarks): a unique
// name from mkstemp in the temporary folder, removed when the program ends.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/System.h"

namespace quor::test {

class TScratchFile {
 public:
  explicit TScratchFile(const std::string& Prefix) : name_(GetTempDir() + Prefix + "-XXXXXX") {
    const int fd = ::mkstemp(name_.data());
    if (fd < 0) abort();
    ::close(fd);
  }
  ~TScratchFile() { std::remove(name_.c_str()); }
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;

  const std::string& Name() const { return name_; }

  // The bytes a file holds now (a saver's output, read back).
  static std::string Contents(const std::string& Name) {
    std::string bytes;
    std::FILE* f = std::fopen(Name.c_str(), "rb");
    if (f == nullptr) return bytes;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
  }

  // Replaces the file's contents with these bytes.
  void Write(const void* Data, size_t Size) const {
    std::FILE* f = std::fopen(name_.c_str(), "wb");
    if (f == nullptr) abort();
    if (Size > 0 && std::fwrite(Data, 1, Size, f) != Size) abort();
    std::fclose(f);
  }

 private:
  std::string name_;
};

}  // namespace quor::test
