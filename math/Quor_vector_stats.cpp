// TVector's descriptive statistics, normalisations, histogram and integration of the vector as a
// sampled function. All read the storage directly and none raises OnChange.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <new>
#include <span>

#include "math/Quor_math1.h"
#include "math/Quor_vector.h"
#include "math/internal/Quor_statcore.h"
#include "math/internal/Quor_vector_impl.h"
#include "platform/core/MathRtl.h"

namespace quor {

namespace {

// Sum in four interleaved lanes: a fixed order, so results are reproducible, and four independent
// dependency chains instead of one.
double SumOf(const double* p, size_t n) {
  detail::Lanes2 s0 = {0, 0}, s1 = {0, 0};
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += detail::LoadLanes(p + i);
    s1 += detail::LoadLanes(p + i + 2);
  }
  double s = (s0[0] + s1[0]) + (s0[1] + s1[1]);
  for (; i < n; ++i) s += p[i];
  return s;
}

// Mean and sample variance of n > 0 values, by the vector's rule: one value keeps the stand-in 1.
void MeanVarOf(const double* p, size_t n, double& Mean, double& Variance) {
  detail::MeanVarResult(detail::SpanMoments(p, n), 1, Mean, Variance);
}

// The value at 1-based position k of the values once sorted, plus f times the step to the next
// one: selection finds the first, one pass the next (the same value while more copies of it lie
// at or below position k, else the smallest larger value). The values are only rearranged.
double Interpolate(TDoubleArray& x, size_t k, double f) {
  const double a =
      QuickSelect(std::span<double>(x), static_cast<int>(k) - 1, 0, static_cast<int>(x.size()) - 1);
  if (f == 0) return a;
  size_t atOrBelow = 0;
  double next = std::numeric_limits<double>::infinity();
  for (double v : x) {
    if (v <= a)
      ++atOrBelow;
    else if (v < next)
      next = v;
  }
  if (atOrBelow > k) next = a;
  return a + f * (next - a);
}

}  // namespace

TDoubleArray TVector::RangeCopy(int LowElem, int HighElem) const {
  return detail::VecImpl::RangeCopy(*this, LowElem, HighElem);
}

TDoubleArray TVector::SortedRange(int LowElem, int HighElem) const {
  return detail::VecImpl::SortedRange(*this, LowElem, HighElem);
}

void TVector::MinMax(int LowElem, int HighElem, double& Minimum, double& Maximum) const {
  int minIx, maxIx;
  MinMax(LowElem, HighElem, Minimum, Maximum, minIx, maxIx);
}

void TVector::MinMax(int LowElem, int HighElem, double& Minimum, double& Maximum, int& MinIx,
                     int& MaxIx) const {
  MakeValidElemRange(LowElem, HighElem);
  detail::Extremes e(DBL_MAX, -DBL_MAX);
  e.AddRun(FVec.data() + (LowElem - 1), static_cast<size_t>(HighElem - LowElem + 1), LowElem);
  Minimum = e.Min;
  Maximum = e.Max;
  MinIx = e.MinAt < 0 ? 0 : static_cast<int>(e.MinAt);
  MaxIx = e.MaxAt < 0 ? 0 : static_cast<int>(e.MaxAt);
}

double TVector::Sum(int LowElem, int HighElem) const {
  MakeValidElemRange(LowElem, HighElem);
  return SumOf(FVec.data() + (LowElem - 1), static_cast<size_t>(HighElem - LowElem + 1));
}

void TVector::MeanVar(int LowElem, int HighElem, double& Mean, double& Variance) const {
  MakeValidElemRange(LowElem, HighElem);
  MeanVarOf(FVec.data() + (LowElem - 1), static_cast<size_t>(HighElem - LowElem + 1), Mean,
            Variance);
}

void MeanVar1DArray(const TDoubleArray& Data, int LowIx, int HighIx, double& Mean,
                    double& Variance) {
  // Positions outside the array are left out rather than read.
  const int64_t lo = std::max<int64_t>(LowIx, 0);
  const int64_t hi = std::min<int64_t>(HighIx, static_cast<int64_t>(Data.size()) - 1);
  if (hi < lo) return;
  MeanVarOf(Data.data() + lo, static_cast<size_t>(hi - lo + 1), Mean, Variance);
}

double TVector::MeanCenter() {
  double mean, var;
  MeanVar(0, 0, mean, var);
  for (double& x : FVec) x -= mean;
  return mean;
}

void TVector::Standardize(double& mean, double& stddev) {
  double var;
  MeanVar(0, 0, mean, var);
  stddev = std::sqrt(var);
  if (stddev > 0)
    for (double& x : FVec) x = (x - mean) / stddev;
}

void TVector::QNormalize(double RefQuant, double& Median, double& QuantDiff) {
  const double q = Percentile(RefQuant, 0, 0);
  Median = Percentile(50, 0, 0);
  QuantDiff = std::fabs(Median - q);
  if (QuantDiff > 0)
    for (double& x : FVec) x = (x - Median) / QuantDiff;
}

double TVector::GeometricMean(int LowElem, int HighElem) const {
  return detail::VecImpl::GeometricMean(*this, LowElem, HighElem);
}

double TVector::HarmonicMean(int LowElem, int HighElem) const {
  return detail::VecImpl::HarmonicMean(*this, LowElem, HighElem);
}

void TVector::SkewKurt(int LowElem, int HighElem, double& Skewness, double& Kurtosis) const {
  detail::VecImpl::SkewKurt(*this, LowElem, HighElem, Skewness, Kurtosis,
                            [](const double* p, size_t n) {
                              return SumOf(p, n) / static_cast<double>(n);
                            });
}

void TVector::SkewKurtSample(int LowElem, int HighElem, double& Skewness,
                             double& Kurtosis) const {
  detail::VecImpl::SkewKurtSample(*this, LowElem, HighElem, Skewness, Kurtosis);
}

// Order statistics select on a copy rather than sort it.
bool TVector::Quartiles(int LowElem, int HighElem, double& Q1, double& Q2, double& Q3) const {
  MakeValidElemRange(LowElem, HighElem);
  TDoubleArray s = RangeCopy(LowElem, HighElem);
  detail::QuartilesAt(s.size(), [&](size_t k, double f) { return Interpolate(s, k, f); }, Q1, Q2,
                      Q3);
  return true;
}

double TVector::Percentile(double prob, int LowElem, int HighElem) const {
  MakeValidElemRange(LowElem, HighElem);
  TDoubleArray s = RangeCopy(LowElem, HighElem);
  return detail::PercentileAt(prob, s.size(),
                              [&](size_t k, double f) { return Interpolate(s, k, f); });
}

double TVector::Mode(int LowElem, int HighElem) const {
  return detail::VecImpl::Mode(*this, LowElem, HighElem);
}

bool TVector::Histogram(int FirstElem, int LastElem, double FirstBin, double LastBin,
                        double BinWidth, TIntVector* Histo, int& Underflow, int& Overflow,
                        int& MaxCnt) const {
  return detail::DoubleHistogram(FirstBin, LastBin, BinWidth, Histo, Underflow, Overflow, MaxCnt,
                                 [&](auto count) {
                                   detail::CountElems<double>(FVec.data(), FNElem, FirstElem,
                                                              LastElem, count);
                                 });
}

double TVector::Integrate(double BoundLow, double BoundHigh, TIntegMethod Method) const {
  if (FNElem == 1) return 0;
  const double n = FNElem;
  // Written so that a NaN bound becomes 1.
  auto clampBound = [n](double b) { return !(b >= 1) ? 1.0 : (b > n ? n : b); };
  BoundLow = clampBound(BoundLow);
  BoundHigh = clampBound(BoundHigh);
  if (BoundHigh < BoundLow) std::swap(BoundLow, BoundHigh);
  const double span = BoundHigh - BoundLow;
  const int lo = static_cast<int>(std::ceil(BoundLow));
  const int hi = static_cast<int>(BoundHigh);
  const int m = hi - lo;
  auto f = [this](int k) { return GetVal(k); };
  // Linear values at the bounds; a bound on a sample point takes the sample itself.
  const double fLow = BoundLow == lo ? f(lo) : f(lo - 1) + (BoundLow - (lo - 1)) * (f(lo) - f(lo - 1));
  const double fHigh = BoundHigh == hi ? f(hi) : f(hi) + (BoundHigh - hi) * (f(hi + 1) - f(hi));
  const double* p = FVec.data() - 1;  // 1-based view; lo..hi lie inside when m >= 0

  if (Method == imSimple) {
    if (m == -1) return span * (f(hi) + f(lo)) / 2;
    return span * SumOf(p + lo, static_cast<size_t>(m + 1)) / (m + 1);
  }
  if (m == -1) return span * (fLow + fHigh) / 2;
  const double right = BoundHigh > hi ? (BoundHigh - hi) * (f(hi) + fHigh) / 2 : 0;
  const double left = lo > BoundLow ? (lo - BoundLow) * (fLow + f(lo)) / 2 : 0;
  double inner = 0;
  const double* q = p + lo;
  if (Method == imTrapezoidal) {
    for (int k = lo; k < hi; ++k) inner += (p[k] + p[k + 1]) / 2;
  } else {
    switch (m) {
      case 0: break;
      case 1: inner = (q[0] + q[1]) / 2; break;
      case 2: inner = (q[0] + 4 * q[1] + q[2]) / 3; break;
      case 3: inner = 3 * (q[0] + 3 * q[1] + 3 * q[2] + q[3]) / 8; break;
      case 4: inner = 2 * (7 * q[0] + 32 * q[1] + 12 * q[2] + 32 * q[3] + 7 * q[4]) / 45; break;
      default:
        inner = 3.0 / 8 * (p[lo] + p[hi]) + 7.0 / 6 * (p[lo + 1] + p[hi - 1]) +
                23.0 / 24 * (p[lo + 2] + p[hi - 2]) +
                (m > 5 ? SumOf(p + lo + 3, static_cast<size_t>(m - 5)) : 0.0);
    }
  }
  return left + right + inner;
}

}  // namespace quor
