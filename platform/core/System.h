// Queries of the machine and the process: tick counters, a high-resolution counter, processor
// count, temporary folder, environment, sleeping and best-effort priorities. Stands on POSIX.
#pragma once

#include <cstdint>
#include <string>

namespace quor {

// Milliseconds since an arbitrary start (the 32-bit one wraps after 49.7 days).
uint32_t GetTickCount();
uint64_t GetTickCount64();

// A monotonic counter and its ticks per second.
bool QueryPerformanceCounter(int64_t& Count);
bool QueryPerformanceFrequency(int64_t& Frequency);

// Logical processors, at least 1. Reads as a value (CPUCount) or as a call (CPUCount()).
struct TCPUCount {
  int operator()() const;
  operator int() const { return (*this)(); }
};
inline constexpr TCPUCount CPUCount{};

// TMPDIR, or /tmp, always with a trailing '/'.
std::string GetTempDir();
// "" when the variable is not set.
std::string GetEnvironmentVariable(const std::string& Name);
void Sleep(uint32_t Milliseconds);

enum TProcessPriority : uint8_t { ppIdle, ppBelowNormal, ppNormal, ppAboveNormal, ppHigh, ppRealTime };
enum TThreadPriority : uint8_t { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// Map to nice values; false when the system refuses (raising needs privileges). Never throw.
bool SetProcessPriority(TProcessPriority Priority);
// For the calling thread, or for the thread of a kernel thread id (CurrentThreadId).
bool SetThreadPriority(TThreadPriority Priority);
bool SetThreadPriority(TThreadPriority Priority, int ThreadId);
int CurrentThreadId();

}  // namespace quor
