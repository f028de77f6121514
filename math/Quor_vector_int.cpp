// TIntVector: storage, forgiving access, resizing, filling and events of the integer vector,
// following the rules of TVector.
#include <algorithm>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "math/Quor_vector.h"

namespace quor {

// Manages the storage of the integer vector, which starts with a single zero element and marked
// empty. Size changes go through Resize, and methods that alter size or values end in Changed,
// which calls the handler if one is set; Assign copies silently. Memory failures surface as
// EQuorVectorError naming the component.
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
    // Sources of another class are left to the base class.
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
  // Only an exact class match goes back to Assign, where the cast then succeeds.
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
    // Existing elements keep their values and added ones are 0.
    FVec.resize(static_cast<size_t>(NE), 0);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory");
  } catch (const std::length_error&) {
    Error(": not enough memory");
  }
  // Set only after the storage has grown, so a failed allocation leaves the old size valid.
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

void TIntVector::Fill(int value) {
  std::fill(FVec.begin(), FVec.end(), value);
  FIsEmpty = false;
  Changed();
}

void TIntVector::Clear() {
  std::fill(FVec.begin(), FVec.end(), 0);
  // Zeros from Clear count as no data, whereas Fill(0) marks the vector as filled.
  FIsEmpty = true;
  Changed();
}

}  // namespace quor
