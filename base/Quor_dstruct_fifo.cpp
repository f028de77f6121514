// TFifo: a byte queue in a fixed ring. One slot always stays free, so that equal positions can only
// mean empty.
#include <new>

#include "base/Quor_dstruct.h"

namespace quor {

TFifo::TFifo(TComponent* AOwner) : TComponent(AOwner) {
  try {
    FData.assign(static_cast<std::size_t>(FLength), 0);
  } catch (const std::bad_alloc&) {
    throw EQuorDStructError("Component \"" + Name() + "\": FIFO structure too large");
  }
}

TFifo::~TFifo() = default;

void TFifo::SetSize(int Value) {
  if (Value < 1 || Value == FLength) return;
  try {
    TBytes NewData(static_cast<std::size_t>(Value), 0);
    FData.swap(NewData);
  } catch (const std::bad_alloc&) {
    throw EQuorDStructError("Component \"" + Name() + "\": FIFO structure too large");
  }
  FLength = Value;
  Clear();
}

bool TFifo::PutByte(uint8_t InByte) {
  if (Full()) return false;
  FData[static_cast<std::size_t>(FInPoi)] = InByte;
  FInPoi = Next(FInPoi);
  return true;
}

bool TFifo::ForceByte(uint8_t InByte) {
  bool Dropped = false;
  if (Full()) {
    FOutPoi = Next(FOutPoi);
    Dropped = true;
  }
  // A ring of one byte holds nothing, even after dropping.
  PutByte(InByte);
  return Dropped;
}

bool TFifo::LoadBack(uint8_t InByte) {
  if (Full()) return false;
  FOutPoi = FOutPoi == 0 ? FLength - 1 : FOutPoi - 1;
  FData[static_cast<std::size_t>(FOutPoi)] = InByte;
  return true;
}

bool TFifo::GetByte(uint8_t& OutByte) {
  if (FInPoi == FOutPoi) return false;
  OutByte = FData[static_cast<std::size_t>(FOutPoi)];
  FOutPoi = Next(FOutPoi);
  return true;
}

bool TFifo::SenseByte(int ix, uint8_t& OutByte) const {
  if (ix < 0 || ix >= CountBytes()) return false;
  // ix < Size, so the sum stays far from overflow.
  int Poi = FOutPoi + ix;
  if (Poi >= FLength) Poi -= FLength;
  OutByte = FData[static_cast<std::size_t>(Poi)];
  return true;
}

int TFifo::CountBytes() const {
  int n = FInPoi - FOutPoi;
  return n < 0 ? n + FLength : n;
}

void TFifo::Clear() {
  FInPoi = 0;
  FOutPoi = 0;
}

}  // namespace quor
