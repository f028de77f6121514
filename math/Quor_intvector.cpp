// TIntVector: the integer vector, following the rules of TVector. Element arithmetic with an
// integer result wraps around in 32 bits (done in unsigned arithmetic, so it is defined in C++);
// statistics with a double result work on the values converted to double.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "base/Quor_dstruct.h"
#include "math/Quor_math1.h"
#include "math/Quor_vector.h"
#include "platform/core/Random.h"

namespace quor {

namespace {

// 32-bit two's-complement wrap-around.
int Wrap(uint32_t x) { return static_cast<int>(x); }
uint32_t U(int x) { return static_cast<uint32_t>(x); }

// Value at 1-based position k of sorted values s, plus f times the step to the next one.
double Interpolate(const TIntArray& s, size_t k, double f) {
  const double a = s[k - 1];
  return f == 0 ? a : a + f * (static_cast<double>(s[k]) - a);
}

}  // namespace

TIntVector::TIntVector(TComponent* AOwner) : TComponent(AOwner) {
  try {
    FVec.assign(1, 0);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
}

TIntVector::~TIntVector() = default;

void TIntVector::Error(const std::string& Tail) const {
  throw EQuorVectorError(detail::ComponentMessage(*this, Tail));
}

void TIntVector::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TIntVector*>(Source);
  if (src == nullptr) {
    TComponent::Assign(Source);
    return;
  }
  if (src == this) return;
  FVec = src->FVec;
  FNElem = src->FNElem;
  FIsEmpty = src->FIsEmpty;
  OnChange = src->OnChange;
  OnSortExchange = src->OnSortExchange;
}

void TIntVector::AssignTo(TPersistent* Dest) {
  if (Dest != nullptr && typeid(*Dest) == typeid(*this))
    Dest->Assign(this);
  else
    TComponent::AssignTo(Dest);
}

void TIntVector::SetIntVecSize(int NE) {
  if (NE > 0 && NE != FNElem) Resize(NE);
}

bool TIntVector::Resize(int NE) {
  if (NE == FNElem) return true;
  if (NE <= 0) return false;
  try {
    FVec.resize(static_cast<size_t>(NE), 0);  // strong guarantee: unchanged on failure
  } catch (const std::bad_alloc&) {
    Error(": not enough memory");
  } catch (const std::length_error&) {
    Error(": not enough memory");
  }
  FNElem = NE;
  Changed();
  return true;
}

void TIntVector::MakeValidElemRange(int& LowElem, int& HighElem) const {
  detail::MakeValidElemRange(LowElem, HighElem, FNElem);
}

void TIntVector::Changed() {
  if (OnChange) OnChange(this);
}

// ---- copying

void TIntVector::Clone(const TIntVector* VecSource) {
  if (VecSource == nullptr) return;
  Resize(VecSource->FNElem);
  for (int i = 1; i <= FNElem; ++i) SetVal(i, VecSource->GetVal(i));
  Changed();
}

void TIntVector::CopyFrom(const TIntVector* VecSource, int SourceElemLo, int SourceElemHi,
                          int DestElem) {
  if (VecSource == nullptr) return;
  const int n = VecSource->FNElem;
  int lo = std::clamp(SourceElemLo, 1, n);
  int hi = std::clamp(SourceElemHi, 1, n);
  if (hi < lo) std::swap(lo, hi);
  // A copy within this vector reads a snapshot, so overlapping ranges move like memmove.
  const TIntArray snapshot(VecSource->FVec.begin() + (lo - 1), VecSource->FVec.begin() + hi);
  const int64_t shift = int64_t{DestElem} - lo;
  for (int e = lo; e <= hi; ++e) {
    const int64_t d = e + shift;
    if (d >= 1 && d <= FNElem) SetVal(static_cast<int>(d), snapshot[static_cast<size_t>(e - lo)]);
  }
  Changed();
}

// ---- filling and element-wise operations

void TIntVector::Fill(int value) {
  std::fill(FVec.begin(), FVec.end(), value);
  FIsEmpty = false;
  Changed();
}

void TIntVector::Clear() {
  std::fill(FVec.begin(), FVec.end(), 0);
  FIsEmpty = true;
  Changed();
}

void TIntVector::AbsVal() {
  // 0 - x in unsigned arithmetic leaves -2147483648 as it is.
  for (int& x : FVec)
    if (x < 0) x = Wrap(0u - U(x));
  Changed();
}

void TIntVector::SMult(int scalar) {
  for (int& x : FVec) x = Wrap(U(x) * U(scalar));
  Changed();
}

void TIntVector::Add(const TIntVector* OtherVec) {
  if (OtherVec == nullptr) return;
  if (OtherVec->FNElem != FNElem) Error(": vectors have different dimensions");
  for (size_t i = 0, n = FVec.size(); i < n; ++i) FVec[i] = Wrap(U(FVec[i]) + U(OtherVec->FVec[i]));
  Changed();
}

void TIntVector::Subtract(const TIntVector* OtherVec) {
  if (OtherVec == nullptr) return;
  if (OtherVec->FNElem != FNElem) Error(": vectors have different dimensions");
  for (size_t i = 0, n = FVec.size(); i < n; ++i) FVec[i] = Wrap(U(FVec[i]) - U(OtherVec->FVec[i]));
  Changed();
}

void TIntVector::Mirror() {
  std::reverse(FVec.begin(), FVec.end());
  Changed();
}

void TIntVector::ShuffleElems() {
  Randomize();
  for (int k = 0; k < FNElem; ++k) {
    const int i = Random(FNElem);
    const int j = Random(FNElem);
    std::swap(FVec[static_cast<size_t>(i)], FVec[static_cast<size_t>(j)]);
  }
}

void TIntVector::SortElems(bool Ascending, int RangeFirst, int RangeLast) {
  if (RangeFirst == 0 && RangeLast == 0) {
    RangeFirst = 1;
    RangeLast = FNElem;
  } else {
    if (RangeLast < RangeFirst) std::swap(RangeFirst, RangeLast);
    RangeFirst = std::clamp(RangeFirst, 1, FNElem);
    RangeLast = std::clamp(RangeLast, 1, FNElem);
  }
  if (RangeLast - RangeFirst <= 0) return;
  int* v = FVec.data() - 1;  // 1-based view
  int gap = RangeLast - RangeFirst;
  bool swapped;
  do {
    gap = static_cast<int>(gap / 1.3);
    if (gap == 0) gap = 1;
    swapped = false;
    for (int i = RangeFirst; i + gap <= RangeLast; ++i) {
      const bool outOfOrder = Ascending ? v[i] > v[i + gap] : v[i] < v[i + gap];
      if (!outOfOrder) continue;
      std::swap(v[i], v[i + gap]);
      swapped = true;
      if (OnSortExchange) OnSortExchange(this, 0, i, i + gap, 0, 0);
    }
  } while (gap != 1 || swapped);
  Changed();
}

// ---- products, distances and length

int TIntVector::DotProduct(const TIntVector* OtherVec) const {
  if (OtherVec == nullptr) return 0;
  if (OtherVec->FNElem != FNElem) Error(": vectors have different dimensions");
  uint32_t s = 0;
  for (size_t i = 0, n = FVec.size(); i < n; ++i) s += U(FVec[i]) * U(OtherVec->FVec[i]);
  return Wrap(s);
}

int TIntVector::Correlate(const TIntVector* OtherVec, int ElemShift) const {
  if (OtherVec == nullptr) return 0;
  const int64_t first = std::max<int64_t>(1, 1 - int64_t{ElemShift});
  const int64_t last = std::min<int64_t>(FNElem, int64_t{OtherVec->FNElem} - ElemShift);
  uint32_t s = 0;
  for (int64_t k = first; k <= last; ++k)
    s += U(FVec[static_cast<size_t>(k - 1)]) *
         U(OtherVec->FVec[static_cast<size_t>(k + ElemShift - 1)]);
  return Wrap(s);
}

double TIntVector::EuclideanDistance(const TIntVector* OtherVec) const {
  if (OtherVec == nullptr) return 0;
  if (OtherVec->FNElem != FNElem)
    throw EQuorVectorError("EuclideanDistance: dimensions of vectors do not match");
  double s = 0;
  for (size_t i = 0, n = FVec.size(); i < n; ++i) {
    const double d = static_cast<double>(FVec[i]) - OtherVec->FVec[i];
    s += d * d;
  }
  return std::sqrt(s);
}

double TIntVector::PearsonCorrCoeff(const TIntVector* OtherVec) const {
  if (OtherVec == nullptr || OtherVec->FNElem != FNElem || FNElem < 2) return 0;
  const double n = FNElem;
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (size_t i = 0, m = FVec.size(); i < m; ++i) {
    const double x = FVec[i], y = OtherVec->FVec[i];
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
  }
  if (sxx <= 0 || syy <= 0) return 0;
  const double a = sxx - sx * sx / n;
  if (a == 0) return 0;
  const double b = syy - sy * sy / n;
  if (b == 0) return 0;
  return (sxy - sx * sy / n) / std::sqrt(std::fabs(a * b));
}

double TIntVector::CalcVecLeng() const {
  double s = 0;
  for (int x : FVec) s += static_cast<double>(x) * x;
  return std::sqrt(s);
}

// ---- searching and fingerprint

int TIntVector::Find(int LowElem, int HighElem, int value) const {
  MakeValidElemRange(LowElem, HighElem);
  int best = LowElem;
  int64_t bestDiff = std::numeric_limits<int64_t>::max();
  for (int e = LowElem; e <= HighElem; ++e) {
    const int64_t d = std::abs(int64_t{FVec[static_cast<size_t>(e) - 1]} - value);
    if (d < bestDiff) {
      bestDiff = d;
      best = e;
    }
  }
  return best;
}

int TIntVector::FindInSortedVector(bool Ascending, int Value) const {
  int lo = 1, hi = FNElem;
  while (hi - lo >= 2) {
    const int mid = lo + (hi - lo) / 2;
    const int m = GetVal(mid);
    if (m == Value) return mid;
    if ((Value < m) != Ascending)
      lo = mid;
    else
      hi = mid;
  }
  const int64_t dLo = std::abs(int64_t{GetVal(lo)} - Value);
  const int64_t dHi = std::abs(int64_t{GetVal(hi)} - Value);
  return dLo < dHi ? lo : hi;
}

std::string TIntVector::CRCofData() const {
  uint32_t reg[4];
  std::fill(reg, reg + 4, 0xFFFFFFFFu);
  for (int x : FVec) {
    const uint32_t bits = U(x);
    for (int j = 0; j < 4; ++j)
      reg[j] = CalcNextCRC32(static_cast<uint8_t>(bits >> (8 * j)), reg[j]);
  }
  std::string s;
  for (uint32_t r : reg) s += Hex(static_cast<int>(r ^ 0xFFFFFFFFu), 8);
  return s;
}

// ---- statistics

TIntArray TIntVector::SortedRange(int LowElem, int HighElem) const {
  TIntArray s;
  try {
    s.assign(FVec.begin() + (LowElem - 1), FVec.begin() + HighElem);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
  SortArray(std::span<int>(s), true);
  return s;
}

void TIntVector::MinMax(int LowElem, int HighElem, int& Minimum, int& Maximum) const {
  int minIx, maxIx;
  MinMax(LowElem, HighElem, Minimum, Maximum, minIx, maxIx);
}

void TIntVector::MinMax(int LowElem, int HighElem, int& Minimum, int& Maximum, int& MinIx,
                        int& MaxIx) const {
  MakeValidElemRange(LowElem, HighElem);
  // The first value of the range starts both extremes, so a range holding only -2147483648
  // has that maximum too; later values replace them only when strictly beyond.
  Minimum = std::numeric_limits<int>::max();
  Maximum = std::numeric_limits<int>::min();
  MinIx = 0;
  MaxIx = 0;
  for (int e = LowElem; e <= HighElem; ++e) {
    const int x = FVec[static_cast<size_t>(e) - 1];
    if (MinIx == 0 || x < Minimum) {
      Minimum = x;
      MinIx = e;
    }
    if (MaxIx == 0 || x > Maximum) {
      Maximum = x;
      MaxIx = e;
    }
  }
}

int TIntVector::Sum(int LowElem, int HighElem) const {
  MakeValidElemRange(LowElem, HighElem);
  uint32_t s = 0;
  for (int e = LowElem; e <= HighElem; ++e) s += U(FVec[static_cast<size_t>(e) - 1]);
  return Wrap(s);
}

void TIntVector::MeanVar(int LowElem, int HighElem, double& Mean, double& Variance) const {
  MakeValidElemRange(LowElem, HighElem);
  const size_t n = static_cast<size_t>(HighElem - LowElem + 1);
  const int* p = FVec.data() + (LowElem - 1);
  // The integer sum is exact in 64 bits; the deviations from the mean are summed in double.
  int64_t total = 0;
  for (size_t i = 0; i < n; ++i) total += p[i];
  const double dn = static_cast<double>(n);
  Mean = static_cast<double>(total) / dn;
  // One value has no sample variance; it keeps the stand-in 1.
  if (n < 2) {
    Variance = 1;
    return;
  }
  double sd = 0, sdd = 0;
  for (size_t i = 0; i < n; ++i) {
    const double d = p[i] - Mean;
    sd += d;
    sdd += d * d;
  }
  Variance = std::max(0.0, (sdd - sd * sd / dn) / (dn - 1));
}

double TIntVector::GeometricMean(int LowElem, int HighElem) const {
  MakeValidElemRange(LowElem, HighElem);
  const auto first = FVec.begin() + (LowElem - 1), last = FVec.begin() + HighElem;
  if (std::any_of(first, last, [](int x) { return x < 0; }))
    Error(": negative argument passed to GeometricMean");
  if (std::any_of(first, last, [](int x) { return x == 0; })) return 0;
  double s = 0;
  for (auto it = first; it != last; ++it) s += std::log(static_cast<double>(*it));
  return std::exp(s / (HighElem - LowElem + 1));
}

double TIntVector::HarmonicMean(int LowElem, int HighElem) const {
  MakeValidElemRange(LowElem, HighElem);
  const auto first = FVec.begin() + (LowElem - 1), last = FVec.begin() + HighElem;
  if (std::any_of(first, last, [](int x) { return x <= 0; }))
    Error(": negative or zero argument passed to HarmonicMean");
  double s = 0;
  for (auto it = first; it != last; ++it) s += 1.0 / *it;
  return (HighElem - LowElem + 1) / s;
}

void TIntVector::SkewKurt(int LowElem, int HighElem, double& Skewness, double& Kurtosis) const {
  Skewness = 0;
  Kurtosis = 0;
  MakeValidElemRange(LowElem, HighElem);
  const size_t n = static_cast<size_t>(HighElem - LowElem + 1);
  if (n < 4) return;
  const int* p = FVec.data() + (LowElem - 1);
  const double dn = static_cast<double>(n);
  int64_t total = 0;
  for (size_t i = 0; i < n; ++i) total += p[i];
  const double m = static_cast<double>(total) / dn;
  double s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  for (size_t i = 0; i < n; ++i) {
    const double d = p[i] - m, d2 = d * d;
    s1 += d;
    s2 += d2;
    s3 += d2 * d;
    s4 += d2 * d2;
  }
  const double var = (s2 - s1 * s1 / dn) / (dn - 1);
  const double s = var > 0 ? std::sqrt(var) : 0;
  if (s != 0) {
    Skewness = s3 / dn / (s * s * s);
    Kurtosis = s4 / dn / (s * s * s * s) - 3;
  } else {
    Skewness = s3;
    Kurtosis = s4;
  }
}

void TIntVector::SkewKurtSample(int LowElem, int HighElem, double& Skewness,
                                double& Kurtosis) const {
  SkewKurt(LowElem, HighElem, Skewness, Kurtosis);
  MakeValidElemRange(LowElem, HighElem);
  const double n = HighElem - LowElem + 1;
  if (n < 4) return;  // SkewKurt left both at 0
  Skewness = Skewness * n * n / ((n - 1) * (n - 2));
  Kurtosis = (Kurtosis + 3) * n * n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) -
             3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
}

bool TIntVector::Quartiles(int LowElem, int HighElem, double& Q1, double& Q2, double& Q3) const {
  MakeValidElemRange(LowElem, HighElem);
  const TIntArray s = SortedRange(LowElem, HighElem);
  const size_t n = s.size();
  // Position (n + 1) p, interpolated between its two neighbours.
  auto quartile = [&](double p) {
    const double pos = static_cast<double>(n + 1) * p;
    size_t k = static_cast<size_t>(pos);
    double f = pos - static_cast<double>(k);
    if (k == 0) {
      k = 1;
      f = 0;
    }
    return k >= n ? static_cast<double>(s[n - 1]) : Interpolate(s, k, f);
  };
  Q1 = quartile(0.25);
  Q2 = quartile(0.5);
  Q3 = quartile(0.75);
  return true;
}

double TIntVector::Percentile(double prob, int LowElem, int HighElem) const {
  MakeValidElemRange(LowElem, HighElem);
  if (!(prob >= 0)) prob = 0;  // NaN counts as 0 too
  if (prob > 100) prob = 100;
  const TIntArray s = SortedRange(LowElem, HighElem);
  const size_t n = s.size();
  if (n == 1) return s[0];
  // Position (n - 1) p from the first value; at or past the last value gives the largest.
  const double pos = static_cast<double>(n - 1) * prob / 100;
  const size_t k = static_cast<size_t>(pos);
  if (prob == 100 || k >= n - 1) return s[n - 1];
  return Interpolate(s, k + 1, pos - static_cast<double>(k));
}

int TIntVector::Mode(int LowElem, int HighElem) const {
  MakeValidElemRange(LowElem, HighElem);
  const TIntArray s = SortedRange(LowElem, HighElem);
  int best = s[0];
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

bool TIntVector::Histogram(int FirstElem, int LastElem, int FirstBin, int LastBin, int BinWidth,
                           TIntVector* Histo, int& Underflow, int& Overflow, int& MaxCnt) const {
  if (BinWidth <= 0) BinWidth = 1;
  // In 64 bits, so that bounds near the ends of the integer range do not overflow.
  const int64_t ne = std::abs(int64_t{LastBin} - FirstBin + 1) / BinWidth;
  if (ne <= 0 || ne > 500)
    throw EQuorVectorError("Component \"" + Name() + ".Histogram\": invalid number of bins");
  if (Histo == nullptr) return false;
  if (Histo->NrOfElem() != ne) Histo->Resize(static_cast<int>(ne));
  Histo->Clear();
  Underflow = 0;
  Overflow = 0;
  MaxCnt = 0;
  // Counts in 64 bits, stored saturated, so that a huge element range cannot overflow them.
  std::vector<int64_t> counts(static_cast<size_t>(ne) + 1, 0);
  int64_t under = 0, over = 0;
  const int64_t top = int64_t{LastBin} + BinWidth;
  auto count = [&](int64_t v, int64_t k) {
    if (v < FirstBin) {
      under += k;
    } else if (v < top) {
      // Values admitted beyond the last bin's upper edge belong to the last bin.
      counts[static_cast<size_t>(std::min<int64_t>((v - FirstBin) / BinWidth + 1, ne))] += k;
    } else {
      over += k;
    }
  };
  // Element numbers outside the vector read 0; they are counted at once.
  const int64_t inLo = std::max<int64_t>(FirstElem, 1), inHi = std::min<int64_t>(LastElem, FNElem);
  const int64_t inside = std::max<int64_t>(0, inHi - inLo + 1);
  const int64_t outside = std::max<int64_t>(0, int64_t{LastElem} - FirstElem + 1) - inside;
  if (outside > 0) count(0, outside);
  for (int64_t e = inLo; e <= inHi; ++e) count(FVec[static_cast<size_t>(e) - 1], 1);
  auto sat = [](int64_t x) { return static_cast<int>(std::min<int64_t>(x, INT32_MAX)); };
  Underflow = sat(under);
  Overflow = sat(over);
  for (int b = 1; b <= ne; ++b) {
    const int c = sat(counts[static_cast<size_t>(b)]);
    MaxCnt = std::max(MaxCnt, c);
    if (c != 0) Histo->SetVal(b, c);
  }
  return true;
}

}  // namespace quor
