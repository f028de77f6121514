// The code TVector and TIntVector share, as templates over the vector class and its element
// type, and the histogram binning and comb sort they share with the matrices. Internal to the vector and matrix
// units: include it only from their .cpp files.
//
// What differs between the element types on purpose is spelled out in ElemRules: integer
// results wrap around in 32 bits, doubles follow IEEE arithmetic.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "base/Quor_dstruct.h"
#include "math/Quor_math1.h"
#include "math/Quor_vector.h"
#include "math/internal/Quor_statcore.h"
#include "platform/core/MathRtl.h"
#include "platform/core/Random.h"

namespace quor::detail {

// The comb sort of the containers: shrink factor 1.3, equal keys never exchanged; exchange(i, j)
// is called for each exchange.
template <typename Key, typename Exchange>
void CombSortRange(int First, int Last, bool Ascending, Key key, Exchange exchange) {
  int gap = Last - First;
  if (gap <= 0) return;
  bool swapped;
  do {
    gap = static_cast<int>(gap / 1.3);
    if (gap == 0) gap = 1;
    swapped = false;
    for (int i = First; i + gap <= Last; ++i) {
      const auto a = key(i), b = key(i + gap);
      if (Ascending ? a > b : a < b) {
        exchange(i, i + gap);
        swapped = true;
      }
    }
  } while (gap != 1 || swapped);
}

// Sorts columns LowCol..HighCol of column-major Mat (columns 1-based, valid ranges) by the
// values in row SortRowIx, exchanging rows LowRow..HighRow of each pair and the key cell even
// where it lies outside them; exchange(i, j, LowRow, HighRow) reports each exchange.
template <typename Columns, typename Exchange>
void CombSortColumns(Columns& Mat, int SortRowIx, bool Ascending, int LowCol, int LowRow,
                     int HighCol, int HighRow, Exchange exchange) {
  const size_t keyRow = static_cast<size_t>(SortRowIx) - 1;
  const bool keyOutside = SortRowIx < LowRow || SortRowIx > HighRow;
  CombSortRange(
      LowCol, HighCol, Ascending, [&](int c) { return Mat[static_cast<size_t>(c) - 1][keyRow]; },
      [&](int i, int j) {
        auto& a = Mat[static_cast<size_t>(i) - 1];
        auto& b = Mat[static_cast<size_t>(j) - 1];
        std::swap_ranges(a.begin() + (LowRow - 1), a.begin() + HighRow, b.begin() + (LowRow - 1));
        if (keyOutside) std::swap(a[keyRow], b[keyRow]);
        exchange(i, j, LowRow, HighRow);
      });
}

template <typename T>
struct ElemRules;

template <>
struct ElemRules<double> {
  using Acc = double;       // products are summed in
  using Distance = double;  // |a - b|, the search measure
  static double Abs(double x) { return std::fabs(x); }
  static double Add(double a, double b) { return a + b; }
  static double Sub(double a, double b) { return a - b; }
  static double Mul(double a, double b) { return a * b; }
  static double Dist(double a, double b) { return std::fabs(a - b); }
  static double FromAcc(double s) { return s; }
};

template <>
struct ElemRules<int> {
  // 32-bit two's-complement wrap-around, done in unsigned arithmetic so that it is defined.
  using Acc = uint32_t;
  using Distance = int64_t;  // exact for any two ints
  static uint32_t U(int x) { return static_cast<uint32_t>(x); }
  static int Wrap(uint32_t x) { return static_cast<int>(x); }
  // 0 - x in unsigned arithmetic leaves -2147483648 as it is.
  static int Abs(int x) { return x < 0 ? Wrap(0u - U(x)) : x; }
  static int Add(int a, int b) { return Wrap(U(a) + U(b)); }
  static int Sub(int a, int b) { return Wrap(U(a) - U(b)); }
  static int Mul(int a, int b) { return Wrap(U(a) * U(b)); }
  static int64_t Dist(int a, int b) { return std::abs(int64_t{a} - b); }
  static int FromAcc(uint32_t s) { return Wrap(s); }
};

// Sums of the first four powers of the deviations from a mean, and the moments they give.
struct CentralSums {
  double s1 = 0, s2 = 0, s3 = 0, s4 = 0;

  // Adds the n values at p, in order.
  template <typename T>
  void Add(const T* p, size_t n, double mean) {
    double a1 = s1, a2 = s2, a3 = s3, a4 = s4;
    for (size_t i = 0; i < n; ++i) {
      const double d = p[i] - mean, d2 = d * d;
      a1 += d;
      a2 += d2;
      a3 += d2 * d;
      a4 += d2 * d2;
    }
    s1 = a1;
    s2 = a2;
    s3 = a3;
    s4 = a4;
  }

  // Skewness and excess kurtosis of n values, scaled by the sample standard deviation; with no
  // spread at all, the raw third and fourth sums.
  void Moments(double n, double& Skewness, double& Kurtosis) const {
    const double var = (s2 - s1 * s1 / n) / (n - 1);
    const double s = var > 0 ? std::sqrt(var) : 0;
    if (s != 0) {
      Skewness = s3 / n / (s * s * s);
      Kurtosis = s4 / n / (s * s * s * s) - 3;
    } else {
      Skewness = s3;
      Kurtosis = s4;
    }
  }
};

// Members of both vectors, written once. A friend of TVector and TIntVector, so that it works on
// their storage directly; each member of theirs forwards here.
struct VecImpl {
  template <class V>
  using Elem = typename decltype(V::FVec)::value_type;

  // ---- construction, assignment, size

  template <class V>
  static void Init(V& v) {
    try {
      v.FVec.assign(1, Elem<V>{});
    } catch (const std::bad_alloc&) {
      v.Error(": not enough memory on heap");
    }
  }

  template <class V>
  static void Assign(V& v, TPersistent* Source) {
    auto* src = dynamic_cast<V*>(Source);
    if (src == nullptr) {
      v.TComponent::Assign(Source);
      return;
    }
    if (src == &v) return;
    v.FVec = src->FVec;
    v.FNElem = src->FNElem;
    v.FIsEmpty = src->FIsEmpty;
    v.OnChange = src->OnChange;
    v.OnSortExchange = src->OnSortExchange;
  }

  template <class V>
  static void AssignTo(V& v, TPersistent* Dest) {
    if (Dest != nullptr && typeid(*Dest) == typeid(v))
      Dest->Assign(&v);
    else
      v.TComponent::AssignTo(Dest);
  }

  template <class V>
  static bool Resize(V& v, int NE) {
    if (NE == v.FNElem) return true;
    if (NE <= 0) return false;
    try {
      v.FVec.resize(static_cast<size_t>(NE), Elem<V>{});  // strong guarantee: unchanged on failure
    } catch (const std::bad_alloc&) {
      v.Error(": not enough memory");
    } catch (const std::length_error&) {
      v.Error(": not enough memory");
    }
    v.FNElem = NE;
    v.Changed();
    return true;
  }

  // ---- copying

  template <class V>
  static void Clone(V& v, const V* VecSource) {
    if (VecSource == nullptr) return;
    v.Resize(VecSource->FNElem);
    for (int i = 1; i <= v.FNElem; ++i) v.SetVal(i, VecSource->GetVal(i));
    v.Changed();
  }

  template <class V>
  static void CopyFrom(V& v, const V* VecSource, int SourceElemLo, int SourceElemHi,
                       int DestElem) {
    if (VecSource == nullptr) return;
    const int n = VecSource->FNElem;
    int lo = std::clamp(SourceElemLo, 1, n);
    int hi = std::clamp(SourceElemHi, 1, n);
    if (hi < lo) std::swap(lo, hi);
    // A copy within this vector reads a snapshot, so overlapping ranges move like memmove.
    const Elem<V>* src = VecSource->FVec.data() + (lo - 1);
    std::vector<Elem<V>> snapshot;
    if (VecSource == &v) {
      snapshot.assign(src, src + (hi - lo + 1));
      src = snapshot.data();
    }
    const int64_t shift = int64_t{DestElem} - lo;
    for (int e = lo; e <= hi; ++e) {
      const int64_t d = e + shift;
      if (d >= 1 && d <= v.FNElem) v.SetVal(static_cast<int>(d), src[e - lo]);
    }
    v.Changed();
  }

  // ---- filling and element-wise operations

  template <class V>
  static void Fill(V& v, Elem<V> value, bool Empty) {
    std::fill(v.FVec.begin(), v.FVec.end(), value);
    v.FIsEmpty = Empty;
    v.Changed();
  }

  template <class V>
  static void AbsVal(V& v) {
    for (auto& x : v.FVec) x = ElemRules<Elem<V>>::Abs(x);
    v.Changed();
  }

  template <class V>
  static void SMult(V& v, Elem<V> scalar) {
    for (auto& x : v.FVec) x = ElemRules<Elem<V>>::Mul(x, scalar);
    v.Changed();
  }

  // a[i] = Op(a[i], b[i]) over two vectors of the same size.
  template <class V, class Op>
  static void Combine(V& v, const V* OtherVec, Op op) {
    if (OtherVec == nullptr) return;
    if (OtherVec->FNElem != v.FNElem) v.Error(": vectors have different dimensions");
    const Elem<V>* b = OtherVec->FVec.data();
    Elem<V>* a = v.FVec.data();
    for (size_t i = 0, n = v.FVec.size(); i < n; ++i) a[i] = op(a[i], b[i]);
    v.Changed();
  }
  template <class V>
  static void Add(V& v, const V* OtherVec) {
    Combine(v, OtherVec, [](auto a, auto b) { return ElemRules<Elem<V>>::Add(a, b); });
  }
  template <class V>
  static void Subtract(V& v, const V* OtherVec) {
    Combine(v, OtherVec, [](auto a, auto b) { return ElemRules<Elem<V>>::Sub(a, b); });
  }

  template <class V>
  static void Mirror(V& v) {
    std::reverse(v.FVec.begin(), v.FVec.end());
    v.Changed();
  }

  template <class V>
  static void Shuffle(V& v) {
    Randomize();
    for (int k = 0; k < v.FNElem; ++k) {
      const int i = Random(v.FNElem);
      const int j = Random(v.FNElem);
      std::swap(v.FVec[static_cast<size_t>(i)], v.FVec[static_cast<size_t>(j)]);
    }
  }

  // Comb sort, so that OnSortExchange sees every exchange of two elements.
  template <class V>
  static void Sort(V& v, bool Ascending, int RangeFirst, int RangeLast) {
    if (RangeFirst == 0 && RangeLast == 0) {
      RangeFirst = 1;
      RangeLast = v.FNElem;
    } else {
      if (RangeLast < RangeFirst) std::swap(RangeFirst, RangeLast);
      RangeFirst = std::clamp(RangeFirst, 1, v.FNElem);
      RangeLast = std::clamp(RangeLast, 1, v.FNElem);
    }
    if (RangeLast - RangeFirst <= 0) return;
    Elem<V>* e = v.FVec.data() - 1;  // 1-based view
    CombSortRange(
        RangeFirst, RangeLast, Ascending, [e](int i) { return e[i]; },
        [&](int i, int j) {
          std::swap(e[i], e[j]);
          if (v.OnSortExchange) v.OnSortExchange(&v, 0, i, j, 0, 0);
        });
    v.Changed();
  }

  // ---- products, distances and length

  template <class V>
  static Elem<V> DotProduct(const V& v, const V* OtherVec) {
    using R = ElemRules<Elem<V>>;
    if (OtherVec == nullptr) return 0;
    if (OtherVec->FNElem != v.FNElem) v.Error(": vectors have different dimensions");
    typename R::Acc s = 0;
    for (size_t i = 0, n = v.FVec.size(); i < n; ++i)
      s += static_cast<typename R::Acc>(v.FVec[i]) *
           static_cast<typename R::Acc>(OtherVec->FVec[i]);
    return R::FromAcc(s);
  }

  template <class V>
  static Elem<V> Correlate(const V& v, const V* OtherVec, int ElemShift) {
    using R = ElemRules<Elem<V>>;
    if (OtherVec == nullptr) return 0;
    // Only k with 1 <= k + ElemShift <= other size contribute; the rest multiply by 0.
    const int64_t first = std::max<int64_t>(1, 1 - int64_t{ElemShift});
    const int64_t last = std::min<int64_t>(v.FNElem, int64_t{OtherVec->FNElem} - ElemShift);
    typename R::Acc s = 0;
    for (int64_t k = first; k <= last; ++k)
      s += static_cast<typename R::Acc>(v.FVec[static_cast<size_t>(k - 1)]) *
           static_cast<typename R::Acc>(OtherVec->FVec[static_cast<size_t>(k + ElemShift - 1)]);
    return R::FromAcc(s);
  }

  template <class V>
  static double EuclideanDistance(const V& v, const V* OtherVec) {
    if (OtherVec == nullptr) return 0;
    if (OtherVec->FNElem != v.FNElem)
      throw EQuorVectorError("EuclideanDistance: dimensions of vectors do not match");
    double s = 0;
    for (size_t i = 0, n = v.FVec.size(); i < n; ++i) {
      const double d = static_cast<double>(v.FVec[i]) - OtherVec->FVec[i];
      s += d * d;
    }
    return std::sqrt(s);
  }

  template <class V>
  static double PearsonCorrCoeff(const V& v, const V* OtherVec) {
    if (OtherVec == nullptr || OtherVec->FNElem != v.FNElem || v.FNElem < 2) return 0;
    PairSums sums;
    for (size_t i = 0, m = v.FVec.size(); i < m; ++i) sums.Add(v.FVec[i], OtherVec->FVec[i]);
    return sums.Correlation(v.FNElem);
  }

  template <class V>
  static double VecLeng(const V& v) {
    double s = 0;
    for (auto x : v.FVec) s += static_cast<double>(x) * x;
    return std::sqrt(s);
  }

  // ---- searching and fingerprint

  // The first element of the range nearest to value.
  template <class V>
  static int Find(const V& v, int LowElem, int HighElem, Elem<V> value) {
    using R = ElemRules<Elem<V>>;
    using D = typename R::Distance;
    v.MakeValidElemRange(LowElem, HighElem);
    int best = LowElem;
    D bestDiff = std::numeric_limits<D>::has_infinity ? std::numeric_limits<D>::infinity()
                                                      : std::numeric_limits<D>::max();
    for (int e = LowElem; e <= HighElem; ++e) {
      const D d = R::Dist(v.FVec[static_cast<size_t>(e) - 1], value);
      if (d < bestDiff) {
        bestDiff = d;
        best = e;
      }
    }
    return best;
  }

  template <class V>
  static int FindInSorted(const V& v, bool Ascending, Elem<V> Value) {
    using R = ElemRules<Elem<V>>;
    int lo = 1, hi = v.FNElem;
    while (hi - lo >= 2) {
      const int mid = lo + (hi - lo) / 2;
      const Elem<V> m = v.GetVal(mid);
      if (m == Value) return mid;
      if ((Value < m) != Ascending)
        lo = mid;
      else
        hi = mid;
    }
    return R::Dist(v.GetVal(lo), Value) < R::Dist(v.GetVal(hi), Value) ? lo : hi;
  }

  // One CRC-32 register per byte of the element, fed that byte of every element.
  template <class V>
  static std::string CRCofData(const V& v) {
    constexpr int kBytes = sizeof(Elem<V>);
    using Bits = std::conditional_t<kBytes == 8, uint64_t, uint32_t>;
    static_assert(sizeof(Bits) == kBytes);
    uint32_t reg[kBytes];
    std::fill(reg, reg + kBytes, 0xFFFFFFFFu);
    for (auto x : v.FVec) {
      Bits bits;
      std::memcpy(&bits, &x, sizeof bits);
      for (int j = 0; j < kBytes; ++j)
        reg[j] = CalcNextCRC32(static_cast<uint8_t>(bits >> (8 * j)), reg[j]);
    }
    std::string s;
    for (uint32_t r : reg) s += Hex(static_cast<int>(r ^ 0xFFFFFFFFu), 8);
    return s;
  }

  // ---- statistics

  // Copy of the range LowElem..HighElem (already valid).
  template <class V>
  static std::vector<Elem<V>> RangeCopy(const V& v, int LowElem, int HighElem) {
    std::vector<Elem<V>> s;
    try {
      s.assign(v.FVec.begin() + (LowElem - 1), v.FVec.begin() + HighElem);
    } catch (const std::bad_alloc&) {
      v.Error(": not enough memory on heap");
    }
    return s;
  }

  template <class V>
  static std::vector<Elem<V>> SortedRange(const V& v, int LowElem, int HighElem) {
    std::vector<Elem<V>> s = RangeCopy(v, LowElem, HighElem);
    SortArray(std::span<Elem<V>>(s), true);
    return s;
  }

  template <class V>
  static double GeometricMean(const V& v, int LowElem, int HighElem) {
    v.MakeValidElemRange(LowElem, HighElem);
    const auto first = v.FVec.begin() + (LowElem - 1), last = v.FVec.begin() + HighElem;
    if (std::any_of(first, last, [](auto x) { return x < 0; }))
      v.Error(": negative argument passed to GeometricMean");
    if (std::any_of(first, last, [](auto x) { return x == 0; })) return 0;
    double s = 0;
    for (auto it = first; it != last; ++it) s += std::log(static_cast<double>(*it));
    return std::exp(s / (HighElem - LowElem + 1));
  }

  template <class V>
  static double HarmonicMean(const V& v, int LowElem, int HighElem) {
    v.MakeValidElemRange(LowElem, HighElem);
    const auto first = v.FVec.begin() + (LowElem - 1), last = v.FVec.begin() + HighElem;
    if (std::any_of(first, last, [](auto x) { return x <= 0; }))
      v.Error(": negative or zero argument passed to HarmonicMean");
    double s = 0;
    for (auto it = first; it != last; ++it) s += 1.0 / static_cast<double>(*it);
    return (HighElem - LowElem + 1) / s;
  }

  // Skewness and kurtosis of the range about its mean; MeanOf(p, n) gives the mean by the
  // element type's own rule. Fewer than four values give 0 for both.
  template <class V, class MeanOf>
  static void SkewKurt(const V& v, int LowElem, int HighElem, double& Skewness, double& Kurtosis,
                       MeanOf meanOf) {
    Skewness = 0;
    Kurtosis = 0;
    v.MakeValidElemRange(LowElem, HighElem);
    const size_t n = static_cast<size_t>(HighElem - LowElem + 1);
    if (n < 4) return;
    const Elem<V>* p = v.FVec.data() + (LowElem - 1);
    CentralSums sums;
    sums.Add(p, n, meanOf(p, n));
    sums.Moments(static_cast<double>(n), Skewness, Kurtosis);
  }

  // Turns SkewKurt's results into the sample estimates.
  template <class V>
  static void SkewKurtSample(const V& v, int LowElem, int HighElem, double& Skewness,
                             double& Kurtosis) {
    v.SkewKurt(LowElem, HighElem, Skewness, Kurtosis);
    v.MakeValidElemRange(LowElem, HighElem);
    const double n = HighElem - LowElem + 1;
    if (n < 4) return;  // SkewKurt left both at 0
    Skewness = Skewness * n * n / ((n - 1) * (n - 2));
    Kurtosis = (Kurtosis + 3) * n * n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) -
               3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
  }

  template <class V>
  static Elem<V> Mode(const V& v, int LowElem, int HighElem) {
    v.MakeValidElemRange(LowElem, HighElem);
    const auto s = SortedRange(v, LowElem, HighElem);
    Elem<V> best = s[0];
    size_t bestRun = 1, run = 1;
    for (size_t i = 1; i < s.size(); ++i) {
      run = s[i] == s[i - 1] ? run + 1 : 1;
      if (run > bestRun) {
        bestRun = run;
        best = s[i];
      }
    }
    return best;
  }
};

// ---- order statistics over n values; At(k, f) gives the value at 1-based sorted position k
// plus f times the step to the next one.

// Positions (n + 1) p, interpolated between their two neighbours.
template <class At>
void QuartilesAt(size_t n, At at, double& Q1, double& Q2, double& Q3) {
  auto quartile = [&](double p) {
    const double pos = static_cast<double>(n + 1) * p;
    size_t k = static_cast<size_t>(pos);
    double f = pos - static_cast<double>(k);
    if (k == 0) {
      k = 1;
      f = 0;
    }
    return k >= n ? at(n, 0.0) : at(k, f);
  };
  Q1 = quartile(0.25);
  Q2 = quartile(0.5);
  Q3 = quartile(0.75);
}

// Percentages below 0 (or NaN) count as 0, above 100 as 100.
inline double ClampPercent(double prob) {
  if (!(prob >= 0)) return 0;
  return prob > 100 ? 100 : prob;
}

// Position (n - 1) p from the smallest value; at or past the last value gives the largest.
template <class At>
double PercentileAt(double prob, size_t n, At at) {
  prob = ClampPercent(prob);
  if (n == 1) return at(1, 0.0);
  const double pos = static_cast<double>(n - 1) * prob / 100;
  const size_t k = static_cast<size_t>(pos);
  if (prob == 100 || k >= n - 1) return at(n, 0.0);
  return at(k + 1, pos - static_cast<double>(k));
}

// ---- histogram binning

// Counts into bins 1..NrOfBins, below and above, in 64 bits so that a huge element range
// cannot overflow them; Store reports them saturated.
class BinCounts {
 public:
  explicit BinCounts(int NrOfBins) : counts_(static_cast<size_t>(NrOfBins) + 2, 0) {}
  // Slot 0 is the underflow, NrOfBins + 1 the overflow.
  void Add(int64_t slot, int64_t k) { counts_[static_cast<size_t>(slot)] += k; }
  // Resizes Histo to the bins and clears it and the three totals, before any counting.
  void Prepare(TIntVector* Histo, int& Underflow, int& Overflow, int& MaxCnt) const {
    const int ne = Bins();
    if (Histo->NrOfElem() != ne) Histo->Resize(ne);
    Histo->Clear();
    Underflow = 0;
    Overflow = 0;
    MaxCnt = 0;
  }
  void Store(TIntVector* Histo, int& Underflow, int& Overflow, int& MaxCnt) const {
    Underflow = Sat(counts_.front());
    Overflow = Sat(counts_.back());
    MaxCnt = 0;
    for (int b = 1; b <= Bins(); ++b) {
      const int c = Sat(counts_[static_cast<size_t>(b)]);
      MaxCnt = std::max(MaxCnt, c);
      if (c != 0) Histo->SetVal(b, c);
    }
  }

 private:
  int Bins() const { return static_cast<int>(counts_.size()) - 2; }
  static int Sat(int64_t x) {
    return static_cast<int>(std::min<int64_t>(x, std::numeric_limits<int>::max()));
  }
  std::vector<int64_t> counts_;
};

// The bin rule of both vectors and the matrix: bins of BinWidth from FirstBin, values admitted
// up to LastBin + BinWidth; those beyond the last bin's upper edge belong to the last bin.
// Arithmetic is double for double data and int64_t for integer data, so integer bounds near
// the ends of the range do not overflow.
template <typename A>
struct BinRule {
  A first, width, top;
  int64_t bins;
  BinRule(A FirstBin, A LastBin, A BinWidth, int64_t NrOfBins)
      : first(FirstBin), width(BinWidth), top(LastBin + BinWidth), bins(NrOfBins) {}
  // Slot of v in BinCounts, or -1 for a value that falls in no slot.
  int64_t Slot(A v) const {
    if (v < first) return 0;
    if (!(v < top)) return bins + 1;
    const int64_t bin = std::min<int64_t>(static_cast<int64_t>((v - first) / width) + 1, bins);
    return bin >= 1 ? bin : -1;
  }
};

// Number of bins of a double histogram, or 0 when there are none or more than 500. A width that
// is not positive (or NaN) gives no bins at all; a count vector holds at least one bin.
inline int DoubleHistogramBins(double FirstBin, double LastBin, double BinWidth) {
  if (!(BinWidth > 0)) return 0;
  const double bins = std::fabs(LastBin - FirstBin) / BinWidth;
  if (!(bins <= 500.5)) return 0;
  const int ne = static_cast<int>(Round(bins));
  return ne < 1 || ne > 500 ? 0 : ne;
}

// Prepares Histo, lets CountAll(count) call count(v, k) for k values v, and stores the counts.
template <typename A, class CountAll>
void FillHistogram(const BinRule<A>& Rule, TIntVector* Histo, int& Underflow, int& Overflow,
                   int& MaxCnt, CountAll countAll) {
  BinCounts counts(static_cast<int>(Rule.bins));
  counts.Prepare(Histo, Underflow, Overflow, MaxCnt);
  countAll([&](A v, int64_t k) {
    const int64_t slot = Rule.Slot(v);
    if (slot >= 0) counts.Add(slot, k);
  });
  counts.Store(Histo, Underflow, Overflow, MaxCnt);
}

// The histogram of double data, shared by TVector and TMatrix; false when there are no bins.
template <class CountAll>
bool DoubleHistogram(double FirstBin, double LastBin, double BinWidth, TIntVector* Histo,
                     int& Underflow, int& Overflow, int& MaxCnt, CountAll countAll) {
  if (Histo == nullptr) return false;
  const int ne = DoubleHistogramBins(FirstBin, LastBin, BinWidth);
  if (ne == 0) return false;
  FillHistogram(BinRule<double>(FirstBin, LastBin, BinWidth, ne), Histo, Underflow, Overflow,
                MaxCnt, countAll);
  return true;
}

// Feeds count(v, k) with elements FirstElem..LastElem of a vector of Count values at p
// (0-based). Element numbers outside the vector read 0; they are counted at once.
template <typename A, typename T, class Count>
void CountElems(const T* p, int NrOfElem, int FirstElem, int LastElem, Count count) {
  const int64_t inLo = std::max<int64_t>(FirstElem, 1), inHi = std::min<int64_t>(LastElem, NrOfElem);
  const int64_t inside = std::max<int64_t>(0, inHi - inLo + 1);
  const int64_t outside = std::max<int64_t>(0, int64_t{LastElem} - FirstElem + 1) - inside;
  if (outside > 0) count(A{0}, outside);
  for (int64_t e = inLo; e <= inHi; ++e) count(static_cast<A>(p[e - 1]), 1);
}

}  // namespace quor::detail
