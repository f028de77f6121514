// Endless input for the readers' tests: a stream that never ends and counts what was read, and a
// child process that runs a reader under a memory and time limit, so a reader that buffers
// without bound is caught by a failed run instead of taking the machine's memory.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/core/Streams.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUOR_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOR_TEST_ASAN 1
#endif
#endif

namespace quor::test {

// Bytes Fill without end, as /dev/zero gives; Size is 0 as for a device. Read counts the bytes.
class TEndlessStream : public TStream {
 public:
  explicit TEndlessStream(uint8_t Fill = 0) : fill_(Fill) {}
  int64_t Read(void* Buffer, int64_t Count) override {
    if (Count <= 0) return 0;
    std::memset(Buffer, fill_, static_cast<size_t>(Count));
    read_ += Count;
    return Count;
  }
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
  int64_t Size() override { return 0; }
  int64_t BytesRead() const { return read_; }

 private:
  uint8_t fill_;
  int64_t read_ = 0;
};

struct TBoundedRun {
  bool Exited = false;  // ended by itself, not killed (by the limits or a crash)
  int Code = -1;        // its exit code
  int64_t PeakGrowthKiB = 0;
};

// Runs Reader in a child with at most LimitMiB more address space than it starts with (the
// sanitizers reserve address space of their own, so there only the peak resident size tells)
// and Seconds of time. Reader's result, 0..255, becomes the exit code.
inline TBoundedRun RunBounded(const std::function<int()>& Reader, int64_t LimitMiB,
                              unsigned Seconds = 60) {
  std::fflush(nullptr);
  struct rusage before {};
  ::getrusage(RUSAGE_SELF, &before);
  const pid_t pid = ::fork();
  if (pid == 0) {
#ifndef QUOR_TEST_ASAN
    long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
      std::fclose(f);
    }
    const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
    const struct rlimit lim {now + (static_cast<rlim_t>(LimitMiB) << 20),
                             now + (static_cast<rlim_t>(LimitMiB) << 20)};
    ::setrlimit(RLIMIT_AS, &lim);
#endif
    ::alarm(Seconds);
    int code = 255;
    try {
      code = Reader();
    } catch (...) {
      code = 254;
    }
    ::_exit(code);
  }
  TBoundedRun r;
  if (pid < 0) return r;
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  r.Exited = WIFEXITED(status);
  r.Code = r.Exited ? WEXITSTATUS(status) : -1;
  r.PeakGrowthKiB = usage.ru_maxrss - before.ru_maxrss;
  return r;
}

// Expects Reader to end by itself with Code within the limits.
inline void ExpectBounded(const std::function<int()>& Reader, int Code, int64_t LimitMiB = 256) {
  const TBoundedRun r = RunBounded(Reader, LimitMiB);
  ASSERT_TRUE(r.Exited) << "killed: endless input grew memory past the limit or never ended";
  EXPECT_EQ(r.Code, Code);
#ifdef QUOR_TEST_ASAN
  // AddressSanitizer keeps up to 256 MiB of freed blocks in quarantine before reusing them.
  EXPECT_LT(r.PeakGrowthKiB, (LimitMiB + 256) * 1024);
#else
  EXPECT_LT(r.PeakGrowthKiB, LimitMiB * 1024);
#endif
}

}  // namespace quor::test
