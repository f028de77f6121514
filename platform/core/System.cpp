// Machine and process queries on POSIX: monotonic clocks, the processor count,
// environment and nice-value priorities (refusals are answered with false, never thrown).
#include "platform/core/System.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace quor {

namespace {

int64_t MonotonicNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

uint32_t GetTickCount() { return static_cast<uint32_t>(GetTickCount64()); }

uint64_t GetTickCount64() { return static_cast<uint64_t>(MonotonicNanos() / 1000000); }

bool QueryPerformanceCounter(int64_t& Count) {
  Count = MonotonicNanos();
  return true;
}

bool QueryPerformanceFrequency(int64_t& Frequency) {
  Frequency = 1000000000;
  return true;
}

int TCPUCount::operator()() const {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

std::string GetTempDir() {
  std::string dir = GetEnvironmentVariable("TMPDIR");
  if (dir.empty()) dir = "/tmp";
  if (dir.back() != '/') dir += '/';
  return dir;
}

std::string GetEnvironmentVariable(const std::string& Name) {
  const char* v = std::getenv(Name.c_str());
  return v ? std::string(v) : std::string();
}

void Sleep(uint32_t Milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

bool SetProcessPriority(TProcessPriority Priority) {
  static constexpr int kNice[] = {19, 10, 0, -5, -10, -20};
  if (Priority > ppRealTime) return false;
  return setpriority(PRIO_PROCESS, 0, kNice[Priority]) == 0;
}

int CurrentThreadId() { return static_cast<int>(syscall(SYS_gettid)); }

bool SetThreadPriority(TThreadPriority Priority, int ThreadId) {
  static constexpr int kNice[] = {19, 10, 5, 0, -5, -10, -20};
  if (Priority > tpTimeCritical || ThreadId <= 0) return false;
  // On Linux a nice value set for a thread id applies to that thread alone.
  return setpriority(PRIO_PROCESS, static_cast<id_t>(ThreadId), kNice[Priority]) == 0;
}

bool SetThreadPriority(TThreadPriority Priority) {
  return SetThreadPriority(Priority, CurrentThreadId());
}

}  // namespace quor
