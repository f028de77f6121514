// TVector: storage, access, copying, element-wise arithmetic, sorting, searching and the
// data fingerprint. The statistics are in Quor_vector_stats.cpp.
#include "math/Quor_vector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "base/Quor_dstruct.h"
#include "math/Quor_math1.h"
#include "platform/core/Random.h"

namespace quor {

namespace detail {

void MakeValidElemRange(int& LowElem, int& HighElem, int Count) {
  if (LowElem == 0 && HighElem == 0) {
    LowElem = 1;
    HighElem = Count;
    return;
  }
  LowElem = std::clamp(LowElem, 1, Count);
  HighElem = std::clamp(HighElem, 1, Count);
  if (HighElem < LowElem) std::swap(LowElem, HighElem);
}

std::string ComponentMessage(const TComponent& C, const std::string& Tail) {
  return "Component \"" + C.Name() + "\"" + Tail;
}

}  // namespace detail

TVector::TVector(TComponent* AOwner) : TComponent(AOwner) {
  try {
    FVec.assign(1, 0.0);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
}

TVector::~TVector() = default;

void TVector::Error(const std::string& Tail) const {
  throw EQuorVectorError(detail::ComponentMessage(*this, Tail));
}

void TVector::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TVector*>(Source);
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

void TVector::AssignTo(TPersistent* Dest) {
  if (Dest != nullptr && typeid(*Dest) == typeid(*this))
    Dest->Assign(this);
  else
    TComponent::AssignTo(Dest);
}

void TVector::SetVecSize(int NE) {
  if (NE > 0 && NE != FNElem) Resize(NE);
}

bool TVector::Resize(int NE) {
  if (NE == FNElem) return true;
  if (NE <= 0) return false;
  try {
    FVec.resize(static_cast<size_t>(NE), 0.0);  // strong guarantee: unchanged on failure
  } catch (const std::bad_alloc&) {
    Error(": not enough memory");
  } catch (const std::length_error&) {
    Error(": not enough memory");
  }
  FNElem = NE;
  Changed();
  return true;
}

void TVector::MakeValidElemRange(int& LowElem, int& HighElem) const {
  detail::MakeValidElemRange(LowElem, HighElem, FNElem);
}

void TVector::Changed() {
  if (OnChange) OnChange(this);
}

// ---- copying

void TVector::Clone(const TVector* VecSource) {
  if (VecSource == nullptr) return;
  Resize(VecSource->FNElem);
  for (int i = 1; i <= FNElem; ++i) SetVal(i, VecSource->GetVal(i));
  Changed();
}

void TVector::CopyFrom(const TVector* VecSource, int SourceElemLo, int SourceElemHi, int DestElem) {
  if (VecSource == nullptr) return;
  const int n = VecSource->FNElem;
  int lo = std::clamp(SourceElemLo, 1, n);
  int hi = std::clamp(SourceElemHi, 1, n);
  if (hi < lo) std::swap(lo, hi);
  // A copy within this vector reads a snapshot, so overlapping ranges move like memmove.
  const double* src = VecSource->FVec.data() + (lo - 1);
  TDoubleArray snapshot;
  if (VecSource == this) {
    snapshot.assign(src, src + (hi - lo + 1));
    src = snapshot.data();
  }
  const int64_t shift = int64_t{DestElem} - lo;
  for (int e = lo; e <= hi; ++e) {
    const int64_t d = e + shift;
    if (d >= 1 && d <= FNElem) SetVal(static_cast<int>(d), src[e - lo]);
  }
  Changed();
}

// ---- filling and element-wise operations

void TVector::Fill(double value) {
  std::fill(FVec.begin(), FVec.end(), value);
  FIsEmpty = false;
  Changed();
}

void TVector::Clear() {
  std::fill(FVec.begin(), FVec.end(), 0.0);
  FIsEmpty = true;
  Changed();
}

void TVector::AbsVal() {
  for (double& x : FVec) x = std::fabs(x);
  Changed();
}

void TVector::SMult(double scalar) {
  for (double& x : FVec) x *= scalar;
  Changed();
}

void TVector::Add(const TVector* OtherVec) {
  if (OtherVec == nullptr) return;
  if (OtherVec->FNElem != FNElem) Error(": vectors have different dimensions");
  const double* b = OtherVec->FVec.data();
  double* a = FVec.data();
  for (size_t i = 0, n = FVec.size(); i < n; ++i) a[i] += b[i];
  Changed();
}

void TVector::Subtract(const TVector* OtherVec) {
  if (OtherVec == nullptr) return;
  if (OtherVec->FNElem != FNElem) Error(": vectors have different dimensions");
  const double* b = OtherVec->FVec.data();
  double* a = FVec.data();
  for (size_t i = 0, n = FVec.size(); i < n; ++i) a[i] -= b[i];
  Changed();
}

void TVector::FillRandomUniform(double RangeLow, double RangeHigh) {
  const double span = RangeHigh - RangeLow;
  for (double& x : FVec) x = RangeLow + Random() * span;
  FIsEmpty = false;
  Changed();
}

void TVector::FillRandomGauss(double Mean, double StdDev) {
  for (double& x : FVec) x = GRandom() * StdDev + Mean;
  FIsEmpty = false;
  Changed();
}

void TVector::Mirror() {
  std::reverse(FVec.begin(), FVec.end());
  Changed();
}

void TVector::ShuffleElems() {
  Randomize();
  for (int k = 0; k < FNElem; ++k) {
    const int i = Random(FNElem);
    const int j = Random(FNElem);
    std::swap(FVec[static_cast<size_t>(i)], FVec[static_cast<size_t>(j)]);
  }
}

void TVector::SortElems(bool Ascending, int RangeFirst, int RangeLast) {
  if (RangeFirst == 0 && RangeLast == 0) {
    RangeFirst = 1;
    RangeLast = FNElem;
  } else {
    if (RangeLast < RangeFirst) std::swap(RangeFirst, RangeLast);
    RangeFirst = std::clamp(RangeFirst, 1, FNElem);
    RangeLast = std::clamp(RangeLast, 1, FNElem);
  }
  if (RangeLast - RangeFirst <= 0) return;
  double* v = FVec.data() - 1;  // 1-based view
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

double TVector::DotProduct(const TVector* OtherVec) const {
  if (OtherVec == nullptr) return 0;
  if (OtherVec->FNElem != FNElem) Error(": vectors have different dimensions");
  double s = 0;
  for (size_t i = 0, n = FVec.size(); i < n; ++i) s += FVec[i] * OtherVec->FVec[i];
  return s;
}

double TVector::Correlate(const TVector* OtherVec, int ElemShift) const {
  if (OtherVec == nullptr) return 0;
  // Only k with 1 <= k + ElemShift <= other size contribute; the rest multiply by 0.
  const int64_t first = std::max<int64_t>(1, 1 - int64_t{ElemShift});
  const int64_t last = std::min<int64_t>(FNElem, int64_t{OtherVec->FNElem} - ElemShift);
  double s = 0;
  for (int64_t k = first; k <= last; ++k)
    s += FVec[static_cast<size_t>(k - 1)] * OtherVec->FVec[static_cast<size_t>(k + ElemShift - 1)];
  return s;
}

double TVector::EuclideanDistance(const TVector* OtherVec) const {
  if (OtherVec == nullptr) return 0;
  if (OtherVec->FNElem != FNElem)
    throw EQuorVectorError("EuclideanDistance: dimensions of vectors do not match");
  double s = 0;
  for (size_t i = 0, n = FVec.size(); i < n; ++i) {
    const double d = FVec[i] - OtherVec->FVec[i];
    s += d * d;
  }
  return std::sqrt(s);
}

double TVector::PearsonCorrCoeff(const TVector* OtherVec) const {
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

double TVector::CalcVecLeng() const {
  double s = 0;
  for (double x : FVec) s += x * x;
  return std::sqrt(s);
}

void TVector::SetVecLeng(double x) {
  const double len = CalcVecLeng();
  if (len == 0) throw EQuorVectorError("vector has zero length");
  const double f = x / len;
  for (double& v : FVec) v *= f;
  Changed();
}

// ---- searching and fingerprint

int TVector::Find(int LowElem, int HighElem, double value) const {
  MakeValidElemRange(LowElem, HighElem);
  int best = LowElem;
  double bestDiff = std::numeric_limits<double>::infinity();
  for (int e = LowElem; e <= HighElem; ++e) {
    const double d = std::fabs(FVec[static_cast<size_t>(e) - 1] - value);
    if (d < bestDiff) {
      bestDiff = d;
      best = e;
    }
  }
  return best;
}

int TVector::FindInSortedVector(bool Ascending, double Value) const {
  int lo = 1, hi = FNElem;
  while (hi - lo >= 2) {
    const int mid = lo + (hi - lo) / 2;
    const double m = GetVal(mid);
    if (m == Value) return mid;
    if ((Value < m) != Ascending)
      lo = mid;
    else
      hi = mid;
  }
  return std::fabs(GetVal(lo) - Value) < std::fabs(GetVal(hi) - Value) ? lo : hi;
}

std::string TVector::CRCofData() const {
  uint32_t reg[8];
  std::fill(reg, reg + 8, 0xFFFFFFFFu);
  for (double x : FVec) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    for (int j = 0; j < 8; ++j) reg[j] = CalcNextCRC32(static_cast<uint8_t>(bits >> (8 * j)), reg[j]);
  }
  std::string s;
  for (uint32_t r : reg) s += Hex(static_cast<int>(r ^ 0xFFFFFFFFu), 8);
  return s;
}

}  // namespace quor
