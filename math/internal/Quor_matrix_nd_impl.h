// Pieces the integer, three- and four-dimensional matrices share: the range rule, progress
// counters for the feedback hooks and for percentages, and the order statistics over a copy of
// values. Internal to the matrix unit: include it only from its .cpp files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>

#include "base/Quor_quorbase.h"
#include "math/Quor_math1.h"
#include "platform/core/MathRtl.h"

namespace quor::detail {

// (0, 0) is the whole dimension; otherwise each end is clamped into 1..Count and a reversed
// pair is exchanged.
inline void MakeValidNdRange(int& Low, int& High, int Count) {
  if (Low == 0 && High == 0) {
    Low = 1;
    High = Count;
    return;
  }
  Low = std::clamp(Low, 1, std::max(Count, 1));
  High = std::clamp(High, 1, std::max(Count, 1));
  if (High < Low) std::swap(Low, High);
}

// Source block of a copy: like MakeValidNdRange without the (0, 0) rule.
inline void NormaliseCopyRange(int& Low, int& High, int Count) {
  Low = std::min(std::max(Low, 1), Count);
  High = std::min(std::max(High, 1), Count);
  if (High < Low) std::swap(Low, High);
}

inline bool FitsInt(int64_t x) {
  return x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max();
}

// Feedback over the (column, row) pairs of a block: one step of ProcStat and MathFeedBackProc
// after every s-th pair, s = pairs / 100 + 1.
class TPairFeedback {
 public:
  explicit TPairFeedback(int64_t Pairs) : step_(Pairs / 100 + 1), next_(step_) {}
  void Advance(int64_t Done) {
    for (; Done >= next_; next_ += step_) {
      ProcStat.store(ProcStat.load() + 1);
      if (FeedBackProcType p = MathFeedBackProc.load()) p(ProcStat.load());
    }
  }

 private:
  int64_t step_, next_;
};

// Percent progress over N steps: after every (N div 100, at least 1)-th step, report
// round(count * 100 / N).
template <typename Report>
class TPercentCounter {
 public:
  TPercentCounter(int64_t N, Report report)
      : n_(std::max<int64_t>(N, 1)),
        step_(std::max<int64_t>(N / 100, 1)),
        next_(step_),
        report_(report) {}
  void Advance(int64_t Done) {
    for (; Done >= next_ && next_ <= n_; next_ += step_)
      report_(static_cast<int>(Round(static_cast<long double>(next_) * 100 / n_)));
  }

 private:
  int64_t n_, step_, next_;
  Report report_;
};

// Rank of a percentile among n values: the nearest position on the scale from the smallest
// (rank 0) to the largest (rank n - 1), halves to even; the rule of TMatrix.
inline size_t PercentileRankOf(double prob, size_t n) {
  double p = prob;
  if (!(p >= 0)) p = 0;
  if (p > 100) p = 100;
  return static_cast<size_t>(Round(static_cast<long double>(n - 1) * p / 100));
}

// The value of rank k among the values, rearranging them.
inline double SelectRank(TDoubleArray& values, size_t k) {
  if (values.empty()) return 0;
  return QuickSelect(std::span<double>(values), static_cast<int>(k), 0,
                     static_cast<int>(values.size()) - 1);
}

// Reserves room for n values, turning an impossible size into std::bad_alloc.
inline void ReserveValues(TDoubleArray& values, size_t n) {
  if (n > values.max_size()) throw std::bad_alloc();
  values.reserve(n);
}

}  // namespace quor::detail
