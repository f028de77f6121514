// The statistics core the math units share: mean and sample variance from a first estimate of
// the mean and the deviations from it, the sums of a correlation, and running extremes with the
// position where each first occurs. Internal: include it only from the math units' .cpp files.
//
// Values reach the core as contiguous runs, so that every unit feeds it in its own loop shape
// (a span, a column, the rows of a 2-D array, the runs of number cells in a column) without
// copying; the extremes take single values too.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace quor::detail {

// Two lanes of doubles: plain IEEE arithmetic on pairs, in a fixed order, which the compiler
// maps to one SIMD instruction where the processor has one.
typedef double Lanes2 __attribute__((vector_size(16)));

inline Lanes2 LoadLanes(const double* p) {
  Lanes2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// ---- mean and variance

// Count, mean and sum of squared deviations from the mean of a group of values. Two groups
// merge by the exact pairwise update (Chan, Golub and LeVeque), so the blocks of a long run can
// be taken apart.
struct Moments {
  double n = 0, mean = 0, m2 = 0;

  void Merge(const Moments& b) {
    if (b.n == 0) return;
    if (n == 0) {
      *this = b;  // no delta * delta * 0, which a huge delta would turn into NaN
      return;
    }
    const double total = n + b.n, delta = b.mean - mean;
    mean += delta * (b.n / total);
    m2 += b.m2 + delta * delta * (n * b.n / total);
    n = total;
  }
};

// First pass: the count and the plain sum of the values, whose mean is the first estimate.
class MeanEstimate {
 public:
  void AddRun(const double* p, size_t n) {
    if (n == 0) return;
    if (n_ == 0) first_ = p[0];
    Lanes2 a0 = {0, 0}, a1 = {0, 0};
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      a0 += LoadLanes(p + i);
      a1 += LoadLanes(p + i + 2);
    }
    double s = (a0[0] + a1[0]) + (a0[1] + a1[1]);
    for (; i < n; ++i) s += p[i];
    s_ += s;
    n_ += n;
  }

  size_t Count() const { return n_; }
  double Mean() const { return s_ / static_cast<double>(n_); }
  double First() const { return first_; }

 private:
  double first_ = 0, s_ = 0;
  size_t n_ = 0;
};

// Second pass: sums of d and d * d, d the deviation from the estimate. S(d^2) - S(d)^2 / n on
// them is the textbook formula without its cancellation, and S(d) / n puts the estimate right.
class Deviations {
 public:
  explicit Deviations(double About) : about_(About) {}

  void AddRun(const double* p, size_t n) {
    const Lanes2 ab = {about_, about_};
    Lanes2 a0 = {0, 0}, a1 = {0, 0}, q0 = {0, 0}, q1 = {0, 0};
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      const Lanes2 d0 = LoadLanes(p + i) - ab, d1 = LoadLanes(p + i + 2) - ab;
      a0 += d0;
      a1 += d1;
      q0 += d0 * d0;
      q1 += d1 * d1;
    }
    double sd = (a0[0] + a1[0]) + (a0[1] + a1[1]);
    double sdd = (q0[0] + q1[0]) + (q0[1] + q1[1]);
    for (; i < n; ++i) {
      const double d = p[i] - about_;
      sd += d;
      sdd += d * d;
    }
    sd_ += sd;
    sdd_ += sdd;
  }

  // An estimate that is not finite (an infinity among the values) cannot be put right.
  Moments Result(size_t n) const {
    const double dn = static_cast<double>(n);
    const double mean = std::isfinite(about_) ? about_ + sd_ / dn : about_;
    return {dn, mean, sdd_ - sd_ * sd_ / dn};
  }

 private:
  double about_, sd_ = 0, sdd_ = 0;
};

// Moments of values that can be read twice: Feed(acc) hands every value to acc.AddRun, in the
// same order on each call.
template <class Feed>
Moments TwoPassMoments(Feed feed) {
  MeanEstimate first;
  feed(first);
  if (first.Count() == 0) return {};
  double estimate = first.Mean();
  // A plain sum that overflowed: the deviations from the first value keep the estimate finite
  // (an infinite first value is no use as a shift; 0 stands in for it).
  if (!std::isfinite(estimate)) {
    Deviations shifted(std::isfinite(first.First()) ? first.First() : 0);
    feed(shifted);
    estimate = shifted.Result(first.Count()).mean;
  }
  Deviations dev(estimate);
  feed(dev);
  return dev.Result(first.Count());
}

// Moments of n contiguous values: both passes run over one cache-sized block at a time, so
// memory is read once, and the blocks are merged.
inline Moments SpanMoments(const double* p, size_t n) {
  constexpr size_t kBlock = 2048;
  Moments m;
  for (size_t start = 0; start < n; start += kBlock) {
    const size_t nb = std::min(kBlock, n - start);
    m.Merge(TwoPassMoments([&](auto& acc) { acc.AddRun(p + start, nb); }));
  }
  return m;
}

// Mean and sample variance (divisor n - 1). Without values the mean is 0 and the variance the
// unit's EmptyVariance; one value has no sample variance and gets the stand-in 1. Rounding can
// leave the variance a hair below 0; it counts as 0.
inline void MeanVarResult(const Moments& m, double EmptyVariance, double& Mean,
                          double& Variance) {
  if (m.n == 0) {
    Mean = 0;
    Variance = EmptyVariance;
    return;
  }
  Mean = m.mean;
  Variance = m.n < 2 ? 1 : m.m2 / (m.n - 1);
  if (Variance < 0) Variance = 0;
}

// ---- correlation

// The raw sums of a correlation of pairs, and Pearson's coefficient from them; 0 where either
// side has no spread.
struct PairSums {
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;

  void Add(double x, double y) {
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
  }

  double Correlation(double n) const {
    if (sxx <= 0 || syy <= 0) return 0;
    const double a = sxx - sx * sx / n;
    if (a == 0) return 0;
    const double b = syy - sy * sy / n;
    if (b == 0) return 0;
    return (sxy - sx * sy / n) / std::sqrt(std::fabs(a * b));
  }
};

// ---- extremes

// The smallest and largest value seen and the position where each first occurs. Both start at
// given values and are replaced only by values strictly beyond them, so NaNs are passed over;
// a position stays -1 while its start value stands.
struct Extremes {
  double Min, Max;
  int64_t MinAt = -1, MaxAt = -1;

  Extremes(double StartMin, double StartMax) : Min(StartMin), Max(StartMax) {}

  void Add(double x, int64_t At) {
    if (x < Min) {
      Min = x;
      MinAt = At;
    }
    if (x > Max) {
      Max = x;
      MaxAt = At;
    }
  }

  // The n values at p, at positions At, At + 1, ...: block by block, the block's extremes first
  // without branches (random data would stall on mispredictions), then, in the rare block that
  // beats the extremes so far, the first element holding them.
  void AddRun(const double* p, size_t n, int64_t At) {
    constexpr size_t kBlock = 1024;
    for (size_t start = 0; start < n; start += kBlock) {
      const size_t nb = std::min(kBlock, n - start);
      const double* q = p + start;
      double lo, hi;
      BlockExtremes(q, nb, lo, hi);
      if (lo < Min) {
        const size_t j = static_cast<size_t>(std::find(q, q + nb, lo) - q);
        Min = q[j];
        MinAt = At + static_cast<int64_t>(start + j);
      }
      if (hi > Max) {
        const size_t j = static_cast<size_t>(std::find(q, q + nb, hi) - q);
        Max = q[j];
        MaxAt = At + static_cast<int64_t>(start + j);
      }
    }
  }

 private:
  static void BlockExtremes(const double* p, size_t n, double& lo, double& hi) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    Lanes2 l0 = {inf, inf}, l1 = l0, h0 = {-inf, -inf}, h1 = h0;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      const Lanes2 a = LoadLanes(p + i), b = LoadLanes(p + i + 2);
      l0 = a < l0 ? a : l0;
      l1 = b < l1 ? b : l1;
      h0 = a > h0 ? a : h0;
      h1 = b > h1 ? b : h1;
    }
    lo = inf;
    hi = -inf;
    for (double x : {l0[0], l0[1], l1[0], l1[1]}) lo = x < lo ? x : lo;
    for (double x : {h0[0], h0[1], h1[0], h1[1]}) hi = x > hi ? x : hi;
    for (; i < n; ++i) {
      lo = p[i] < lo ? p[i] : lo;
      hi = p[i] > hi ? p[i] : hi;
    }
  }
};

}  // namespace quor::detail
