// TVector: storage, access, copying, element-wise arithmetic, sorting, searching and the
// data fingerprint. The statistics are in Quor_vector_stats.cpp; the code shared with
// TIntVector is in Quor_vector_impl.h.
#include "math/Quor_vector.h"

#include <algorithm>
#include <cmath>

#include "math/internal/Quor_vector_impl.h"
#include "platform/core/Random.h"

namespace quor {

namespace detail {

// Implements TVector mostly by forwarding each call to VecImpl, the code it shares with
// TIntVector. What is worked out here is the element range rule, the guard on resizing, the random
// fills and scaling to a given length. Methods that write to FVec directly bypass SetVal, so they
// must raise the change event themselves, once for the whole operation.
void MakeValidElemRange(int& LowElem, int& HighElem, int Count) {
  // Only the pair (0, 0) means the whole vector; a single 0 is clamped, so (0, 5) becomes 1..5.
  if (LowElem == 0 && HighElem == 0) {
    LowElem = 1;
    HighElem = Count;
    return;
  }
  // Count must be at least 1, as std::clamp needs ordered bounds. With Count = 10, (12, 3) is
  // clamped to (10, 3) and then exchanged to 3..10.
  LowElem = std::clamp(LowElem, 1, Count);
  HighElem = std::clamp(HighElem, 1, Count);
  if (HighElem < LowElem) std::swap(LowElem, HighElem);
}

std::string ComponentMessage(const TComponent& C, const std::string& Tail) {
  return "Component \"" + C.Name() + "\"" + Tail;
}

}  // namespace detail

using detail::VecImpl;

TVector::TVector(TComponent* AOwner) : TComponent(AOwner) { VecImpl::Init(*this); }

TVector::~TVector() = default;

void TVector::Error(const std::string& Tail) const {
  throw EQuorVectorError(detail::ComponentMessage(*this, Tail));
}

void TVector::Assign(TPersistent* Source) { VecImpl::Assign(*this, Source); }
void TVector::AssignTo(TPersistent* Dest) { VecImpl::AssignTo(*this, Dest); }

void TVector::SetVecSize(int NE) {
  // Sizes of 0 or less are ignored silently, and so is the present size; Resize reports its
  // outcome to callers who need it.
  if (NE > 0 && NE != FNElem) Resize(NE);
}

bool TVector::Resize(int NE) { return VecImpl::Resize(*this, NE); }

void TVector::MakeValidElemRange(int& LowElem, int& HighElem) const {
  detail::MakeValidElemRange(LowElem, HighElem, FNElem);
}

void TVector::Changed() {
  if (OnChange) OnChange(this);
}

// ---- copying

void TVector::Clone(const TVector* VecSource) { VecImpl::Clone(*this, VecSource); }

void TVector::CopyFrom(const TVector* VecSource, int SourceElemLo, int SourceElemHi, int DestElem) {
  VecImpl::CopyFrom(*this, VecSource, SourceElemLo, SourceElemHi, DestElem);
}

// ---- filling and element-wise operations

void TVector::Fill(double value) { VecImpl::Fill(*this, value, false); }
void TVector::Clear() { VecImpl::Fill(*this, 0.0, true); }
void TVector::AbsVal() { VecImpl::AbsVal(*this); }
void TVector::SMult(double scalar) { VecImpl::SMult(*this, scalar); }
void TVector::Add(const TVector* OtherVec) { VecImpl::Add(*this, OtherVec); }
void TVector::Subtract(const TVector* OtherVec) { VecImpl::Subtract(*this, OtherVec); }

void TVector::FillRandomUniform(double RangeLow, double RangeHigh) {
  const double span = RangeHigh - RangeLow;
  // Scales and shifts each random number: 0.25 in a range of 10 to 20 gives 12.5.
  for (double& x : FVec) x = RangeLow + Random() * span;
  // Random content counts as data, so the vector stops being empty even though SetVal was not
  // used.
  FIsEmpty = false;
  Changed();
}

void TVector::FillRandomGauss(double Mean, double StdDev) {
  // A deviate of 1.5 with mean 10 and deviation 2 becomes 13.
  for (double& x : FVec) x = GRandom() * StdDev + Mean;
  FIsEmpty = false;
  Changed();
}

void TVector::Mirror() { VecImpl::Mirror(*this); }
void TVector::ShuffleElems() { VecImpl::Shuffle(*this); }

void TVector::SortElems(bool Ascending, int RangeFirst, int RangeLast) {
  VecImpl::Sort(*this, Ascending, RangeFirst, RangeLast);
}

// ---- products, distances and length

double TVector::DotProduct(const TVector* OtherVec) const {
  return VecImpl::DotProduct(*this, OtherVec);
}

double TVector::Correlate(const TVector* OtherVec, int ElemShift) const {
  return VecImpl::Correlate(*this, OtherVec, ElemShift);
}

double TVector::EuclideanDistance(const TVector* OtherVec) const {
  return VecImpl::EuclideanDistance(*this, OtherVec);
}

double TVector::PearsonCorrCoeff(const TVector* OtherVec) const {
  return VecImpl::PearsonCorrCoeff(*this, OtherVec);
}

double TVector::CalcVecLeng() const { return VecImpl::VecLeng(*this); }

void TVector::SetVecLeng(double x) {
  const double len = CalcVecLeng();
  // A zero vector has no direction to scale; the exception comes before any element is changed.
  if (len == 0) throw EQuorVectorError("vector has zero length");
  // For (3, 4) with length 5 and x = 10 the factor is 2, giving (6, 8). A negative x reverses the
  // direction.
  const double f = x / len;
  for (double& v : FVec) v *= f;
  Changed();
}

// ---- searching and fingerprint

int TVector::Find(int LowElem, int HighElem, double value) const {
  return VecImpl::Find(*this, LowElem, HighElem, value);
}

int TVector::FindInSortedVector(bool Ascending, double Value) const {
  return VecImpl::FindInSorted(*this, Ascending, Value);
}

std::string TVector::CRCofData() const { return VecImpl::CRCofData(*this); }

}  // namespace quor
