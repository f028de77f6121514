// Peak memory of a piece of work, for the tests that bound it: the kernel's high-water mark of
// this process's resident memory is reset, the work runs, and how far the mark rose is returned.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace quor::fixtures {

// A "kB" field of /proc/self/status ("VmRSS:", "VmHWM:") in bytes; -1 when missing.
inline int64_t StatusBytes(const std::string& Field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, Field.size(), Field) == 0) return std::stoll(line.substr(Field.size())) * 1024;
  return -1;
}

// Bytes the resident memory rose above its level at the start while Work ran; -1 when the
// system keeps no resettable mark.
inline int64_t PeakGrowth(const std::function<void()>& Work) {
  {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";  // resets VmHWM to the present resident size
    reset.close();
    if (!reset) return -1;
  }
  const int64_t start = StatusBytes("VmRSS:");
  Work();
  const int64_t peak = StatusBytes("VmHWM:");
  return start < 0 || peak < 0 ? -1 : peak - start;
}

}  // namespace quor::fixtures
