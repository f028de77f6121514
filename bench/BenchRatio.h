// Speed ratio of one of our routines against a reference doing the same work, measured in the
// same program: the two are timed in turn (the order alternating) over several rounds, and the
// median of reference time / our time is reported with the median times, as counters.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace quor::bench {

struct TTimed {
  std::function<void()> Prepare;  // untimed, before each timing (may be empty)
  std::function<void()> Run;
};

inline double Seconds(const TTimed& t, int calls) {
  if (t.Prepare) t.Prepare();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) t.Run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// Calls per timing: enough for about MinSeconds of our routine, or 1 when each timing needs
// its own preparation.
inline void ReportRatio(benchmark::State& state, const TTimed& ours, const TTimed& reference,
                        int rounds = 7, double MinSeconds = 0.02) {
  for (auto _ : state) {
    int calls = 1;
    if (!ours.Prepare) {
      const double once = std::max(Seconds(ours, 1), 1e-7);
      calls = std::max(1, static_cast<int>(MinSeconds / once));
    }
    // Warm both up (caches, page faults, the processor's clock) for at least a fifth of a second.
    for (double warm = 0; warm < 0.2;) warm += Seconds(ours, calls) + Seconds(reference, calls);
    std::vector<double> ratio, tOurs, tRef;
    for (int r = 0; r < rounds; ++r) {
      double a, b;
      if (r % 2 == 0) {
        a = Seconds(ours, calls);
        b = Seconds(reference, calls);
      } else {
        b = Seconds(reference, calls);
        a = Seconds(ours, calls);
      }
      tOurs.push_back(a / calls);
      tRef.push_back(b / calls);
      ratio.push_back(b / a);
    }
    state.counters["ratio"] = Median(ratio);
    state.counters["ours_ms"] = Median(tOurs) * 1e3;
    state.counters["ref_ms"] = Median(tRef) * 1e3;
  }
}

}  // namespace quor::bench
