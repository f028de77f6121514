// TIntVector: the integer vector, following the rules of TVector. Element arithmetic with an
// integer result wraps around in 32 bits (done in unsigned arithmetic, so it is defined in C++);
// statistics with a double result work on the values converted to double.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "math/Quor_vector.h"
#include "math/internal/Quor_statcore.h"
#include "math/internal/Quor_vector_impl.h"

namespace quor {

namespace {

using Rules = detail::ElemRules<int>;

// The mean from the integer sum, exact in 64 bits.
double ExactMean(const int* p, size_t n) {
  int64_t total = 0;
  for (size_t i = 0; i < n; ++i) total += p[i];
  return static_cast<double>(total) / static_cast<double>(n);
}

// Hands the n values at p, converted to double, to use(run, count, offset) in runs of a block.
template <class Use>
void ForEachDoubleRun(const int* p, size_t n, Use use) {
  constexpr size_t kBlock = 256;
  double run[kBlock];
  for (size_t start = 0; start < n; start += kBlock) {
    const size_t nb = std::min(kBlock, n - start);
    std::copy(p + start, p + start + nb, run);
    use(static_cast<const double*>(run), nb, start);
  }
}

// Value at 1-based position k of sorted values s, plus f times the step to the next one.
double Interpolate(const TIntArray& s, size_t k, double f) {
  const double a = s[k - 1];
  return f == 0 ? a : a + f * (static_cast<double>(s[k]) - a);
}

}  // namespace

using detail::VecImpl;

TIntVector::TIntVector(TComponent* AOwner) : TComponent(AOwner) { VecImpl::Init(*this); }

TIntVector::~TIntVector() = default;

void TIntVector::Error(const std::string& Tail) const {
  throw EQuorVectorError(detail::ComponentMessage(*this, Tail));
}

void TIntVector::Assign(TPersistent* Source) { VecImpl::Assign(*this, Source); }
void TIntVector::AssignTo(TPersistent* Dest) { VecImpl::AssignTo(*this, Dest); }

void TIntVector::SetIntVecSize(int NE) {
  if (NE > 0 && NE != FNElem) Resize(NE);
}

bool TIntVector::Resize(int NE) { return VecImpl::Resize(*this, NE); }

void TIntVector::MakeValidElemRange(int& LowElem, int& HighElem) const {
  detail::MakeValidElemRange(LowElem, HighElem, FNElem);
}

void TIntVector::Changed() {
  if (OnChange) OnChange(this);
}

// ---- copying

void TIntVector::Clone(const TIntVector* VecSource) { VecImpl::Clone(*this, VecSource); }

void TIntVector::CopyFrom(const TIntVector* VecSource, int SourceElemLo, int SourceElemHi,
                          int DestElem) {
  VecImpl::CopyFrom(*this, VecSource, SourceElemLo, SourceElemHi, DestElem);
}

// ---- filling and element-wise operations (wrapping around in 32 bits)

void TIntVector::Fill(int value) { VecImpl::Fill(*this, value, false); }
void TIntVector::Clear() { VecImpl::Fill(*this, 0, true); }
void TIntVector::AbsVal() { VecImpl::AbsVal(*this); }
void TIntVector::SMult(int scalar) { VecImpl::SMult(*this, scalar); }
void TIntVector::Add(const TIntVector* OtherVec) { VecImpl::Add(*this, OtherVec); }
void TIntVector::Subtract(const TIntVector* OtherVec) { VecImpl::Subtract(*this, OtherVec); }
void TIntVector::Mirror() { VecImpl::Mirror(*this); }
void TIntVector::ShuffleElems() { VecImpl::Shuffle(*this); }

void TIntVector::SortElems(bool Ascending, int RangeFirst, int RangeLast) {
  VecImpl::Sort(*this, Ascending, RangeFirst, RangeLast);
}

// ---- products, distances and length

int TIntVector::DotProduct(const TIntVector* OtherVec) const {
  return VecImpl::DotProduct(*this, OtherVec);
}

int TIntVector::Correlate(const TIntVector* OtherVec, int ElemShift) const {
  return VecImpl::Correlate(*this, OtherVec, ElemShift);
}

double TIntVector::EuclideanDistance(const TIntVector* OtherVec) const {
  return VecImpl::EuclideanDistance(*this, OtherVec);
}

double TIntVector::PearsonCorrCoeff(const TIntVector* OtherVec) const {
  return VecImpl::PearsonCorrCoeff(*this, OtherVec);
}

double TIntVector::CalcVecLeng() const { return VecImpl::VecLeng(*this); }

// ---- searching and fingerprint

int TIntVector::Find(int LowElem, int HighElem, int value) const {
  return VecImpl::Find(*this, LowElem, HighElem, value);
}

int TIntVector::FindInSortedVector(bool Ascending, int Value) const {
  return VecImpl::FindInSorted(*this, Ascending, Value);
}

std::string TIntVector::CRCofData() const { return VecImpl::CRCofData(*this); }

// ---- statistics

TIntArray TIntVector::SortedRange(int LowElem, int HighElem) const {
  return VecImpl::SortedRange(*this, LowElem, HighElem);
}

void TIntVector::MinMax(int LowElem, int HighElem, int& Minimum, int& Maximum) const {
  int minIx, maxIx;
  MinMax(LowElem, HighElem, Minimum, Maximum, minIx, maxIx);
}

void TIntVector::MinMax(int LowElem, int HighElem, int& Minimum, int& Maximum, int& MinIx,
                        int& MaxIx) const {
  MakeValidElemRange(LowElem, HighElem);
  // Every integer is strictly inside the infinite start values, so the first value of the range
  // starts both extremes: a range holding only -2147483648 has that maximum too.
  constexpr double inf = std::numeric_limits<double>::infinity();
  detail::Extremes e(inf, -inf);
  ForEachDoubleRun(FVec.data() + (LowElem - 1), static_cast<size_t>(HighElem - LowElem + 1),
                   [&](const double* run, size_t nb, size_t offset) {
                     e.AddRun(run, nb, LowElem + static_cast<int64_t>(offset));
                   });
  Minimum = static_cast<int>(e.Min);
  Maximum = static_cast<int>(e.Max);
  MinIx = static_cast<int>(e.MinAt);
  MaxIx = static_cast<int>(e.MaxAt);
}

int TIntVector::Sum(int LowElem, int HighElem) const {
  MakeValidElemRange(LowElem, HighElem);
  Rules::Acc s = 0;
  for (int e = LowElem; e <= HighElem; ++e) s += Rules::U(FVec[static_cast<size_t>(e) - 1]);
  return Rules::FromAcc(s);
}

void TIntVector::MeanVar(int LowElem, int HighElem, double& Mean, double& Variance) const {
  MakeValidElemRange(LowElem, HighElem);
  const size_t n = static_cast<size_t>(HighElem - LowElem + 1);
  const int* p = FVec.data() + (LowElem - 1);
  // The deviations from the exact mean are summed in double; the mean stays the exact one.
  const double exact = ExactMean(p, n);
  detail::Deviations dev(exact);
  ForEachDoubleRun(p, n, [&](const double* run, size_t nb, size_t) { dev.AddRun(run, nb); });
  detail::Moments m = dev.Result(n);
  m.mean = exact;
  detail::MeanVarResult(m, 1, Mean, Variance);
}

double TIntVector::GeometricMean(int LowElem, int HighElem) const {
  return VecImpl::GeometricMean(*this, LowElem, HighElem);
}

double TIntVector::HarmonicMean(int LowElem, int HighElem) const {
  return VecImpl::HarmonicMean(*this, LowElem, HighElem);
}

void TIntVector::SkewKurt(int LowElem, int HighElem, double& Skewness, double& Kurtosis) const {
  VecImpl::SkewKurt(*this, LowElem, HighElem, Skewness, Kurtosis, ExactMean);
}

void TIntVector::SkewKurtSample(int LowElem, int HighElem, double& Skewness,
                                double& Kurtosis) const {
  VecImpl::SkewKurtSample(*this, LowElem, HighElem, Skewness, Kurtosis);
}

bool TIntVector::Quartiles(int LowElem, int HighElem, double& Q1, double& Q2, double& Q3) const {
  MakeValidElemRange(LowElem, HighElem);
  const TIntArray s = SortedRange(LowElem, HighElem);
  detail::QuartilesAt(s.size(), [&](size_t k, double f) { return Interpolate(s, k, f); }, Q1, Q2,
                      Q3);
  return true;
}

double TIntVector::Percentile(double prob, int LowElem, int HighElem) const {
  MakeValidElemRange(LowElem, HighElem);
  const TIntArray s = SortedRange(LowElem, HighElem);
  return detail::PercentileAt(prob, s.size(),
                              [&](size_t k, double f) { return Interpolate(s, k, f); });
}

int TIntVector::Mode(int LowElem, int HighElem) const {
  return VecImpl::Mode(*this, LowElem, HighElem);
}

// Unlike the double histogram, the bins are |LastBin - FirstBin + 1| / BinWidth (truncated), a
// width below 1 counts as 1 and a bad number of bins raises.
bool TIntVector::Histogram(int FirstElem, int LastElem, int FirstBin, int LastBin, int BinWidth,
                           TIntVector* Histo, int& Underflow, int& Overflow, int& MaxCnt) const {
  if (BinWidth <= 0) BinWidth = 1;
  // In 64 bits, so that bounds near the ends of the integer range do not overflow.
  const int64_t ne = std::abs(int64_t{LastBin} - FirstBin + 1) / BinWidth;
  if (ne <= 0 || ne > 500)
    throw EQuorVectorError("Component \"" + Name() + ".Histogram\": invalid number of bins");
  if (Histo == nullptr) return false;
  detail::FillHistogram(detail::BinRule<int64_t>(FirstBin, LastBin, BinWidth, ne), Histo,
                        Underflow, Overflow, MaxCnt, [&](auto count) {
                          detail::CountElems<int64_t>(FVec.data(), FNElem, FirstElem, LastElem,
                                                      count);
                        });
  return true;
}

}  // namespace quor
