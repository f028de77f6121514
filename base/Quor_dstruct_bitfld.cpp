// TBitFld: a resizable field of bits with counting, search, logical combination and random
// filling. Whole-field work runs byte by byte; bits above Size in the last byte carry no meaning
// and are masked out wherever bits are reported.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "base/Quor_dstruct.h"
#include "platform/core/MathRtl.h"
#include "platform/core/Random.h"

namespace quor {
namespace {

std::size_t StorageBytes(int Size) { return static_cast<std::size_t>(Size / 8) + 2; }

}  // namespace

uint8_t detail::CombineBits(uint8_t a, uint8_t b, TLogicOp Operation) {
  switch (Operation) {
    case loAND: return a & b;
    case loOR: return a | b;
    case loXOR: return a ^ b;
    case loANDNot: return static_cast<uint8_t>(a & ~b);
    case loORNot: return static_cast<uint8_t>(a | ~b);
    case loXORNot: return static_cast<uint8_t>(a ^ ~b);
  }
  return a;
}

TBitFld::TBitFld(TComponent* AOwner) : TComponent(AOwner) {
  try {
    FBitArray.assign(StorageBytes(FSize), 0);
  } catch (const std::bad_alloc&) {
    throw EQuorDStructError("Component \"" + Name() + "\": not enough memory on heap");
  }
}

TBitFld::~TBitFld() = default;

void TBitFld::Assign(TPersistent* Source) {
  if (auto* Src = dynamic_cast<TBitFld*>(Source)) {
    Clone(Src);
    return;
  }
  TComponent::Assign(Source);
}

void TBitFld::AssignTo(TPersistent* Dest) {
  if (auto* D = dynamic_cast<TBitFld*>(Dest)) {
    D->Assign(this);
    return;
  }
  TComponent::AssignTo(Dest);
}

void TBitFld::SetSize(int Value) {
  if (Value <= 0 || Value == FSize) return;
  if (Value > FSize) {
    // Bits above the old Size may hold leftovers of Invert or CombineWith; a grown field must
    // show its new bits as 0.
    const std::size_t last = static_cast<std::size_t>(FSize / 8);
    FBitArray[last] &= static_cast<uint8_t>((2u << (FSize % 8)) - 1);
    std::fill(FBitArray.begin() + static_cast<std::ptrdiff_t>(last) + 1, FBitArray.end(), 0);
  }
  try {
    FBitArray.resize(StorageBytes(Value), 0);
  } catch (const std::bad_alloc&) {
    throw EQuorDStructError("Component \"" + Name() + "\": not enough memory on heap");
  }
  FSize = Value;
}

bool TBitFld::GetBit(int ix) const {
  if (ix < 0 || ix > FSize) return false;
  return (FBitArray[static_cast<std::size_t>(ix / 8)] >> (ix % 8)) & 1;
}

void TBitFld::SetBit(int ix, bool Value) {
  if (ix < 0 || ix > FSize) return;
  const uint8_t mask = static_cast<uint8_t>(1u << (ix % 8));
  uint8_t& b = FBitArray[static_cast<std::size_t>(ix / 8)];
  b = Value ? static_cast<uint8_t>(b | mask) : static_cast<uint8_t>(b & ~mask);
}

void TBitFld::ToggleBit(int ix) {
  if (ix < 0 || ix > FSize) return;
  FBitArray[static_cast<std::size_t>(ix / 8)] ^= static_cast<uint8_t>(1u << (ix % 8));
}

void TBitFld::Clear() { std::fill(FBitArray.begin(), FBitArray.end(), 0); }

void TBitFld::Clone(const TBitFld* Source) {
  if (Source == nullptr || Source == this) return;
  try {
    TBytes copy = Source->FBitArray;
    FBitArray.swap(copy);
  } catch (const std::bad_alloc&) {
    throw EQuorDStructError("Component \"" + Name() + "\": not enough memory on heap");
  }
  FSize = Source->FSize;
}

int TBitFld::CountTrueBits() const {
  // Bits 0..Size fill (Size + 1) / 8 whole bytes and (Size + 1) mod 8 bits of the next; 64-bit
  // arithmetic because Size + 1 overflows int at the largest Size.
  const int64_t nbits = int64_t(FSize) + 1;
  const std::size_t whole = static_cast<std::size_t>(nbits / 8);
  int64_t count = 0;
  for (std::size_t i = 0; i < whole; ++i) count += std::popcount(FBitArray[i]);
  const unsigned rest = static_cast<unsigned>(nbits % 8);
  if (rest > 0) count += std::popcount(static_cast<uint8_t>(FBitArray[whole] & ((1u << rest) - 1)));
  return static_cast<int>(std::min<int64_t>(count, INT_MAX));
}

int TBitFld::FirstTrueBit() const {
  const std::size_t used = static_cast<std::size_t>(FSize / 8) + 1;
  for (std::size_t i = 0; i < used; ++i) {
    if (FBitArray[i] == 0) continue;
    const int64_t ix = int64_t(i) * 8 + std::countr_zero(FBitArray[i]);
    return ix <= FSize ? static_cast<int>(ix) : -1;
  }
  return -1;
}

void TBitFld::MakeListOfBits(TIntArray& BitList, bool State) const {
  const int64_t nTrue = CountTrueBits();
  const int64_t n = State ? nTrue : int64_t(FSize) + 1 - nTrue;
  BitList.clear();
  BitList.reserve(static_cast<std::size_t>(n));
  for (int64_t ix = 0; ix <= FSize; ++ix)
    if (GetBit(static_cast<int>(ix)) == State) BitList.push_back(static_cast<int>(ix));
}

void TBitFld::CombineWith(const TBitFld* SecondBArray, TLogicOp Operation) {
  if (SecondBArray == nullptr || SecondBArray->FSize != FSize) return;
  for (std::size_t i = 0; i < FBitArray.size(); ++i)
    FBitArray[i] = detail::CombineBits(FBitArray[i], SecondBArray->FBitArray[i], Operation);
}

void TBitFld::Invert() {
  for (auto& b : FBitArray) b = static_cast<uint8_t>(~b);
}

void TBitFld::RandomFill(double Percent) {
  // A NaN compares false with both bounds; it counts as no bits.
  if (std::isnan(Percent)) Percent = 0;
  Percent = std::clamp(Percent, 0.0, 100.0);
  const int64_t n = Round(static_cast<long double>(Percent * 0.01 * FSize));
  RandomFillCount(static_cast<int>(std::clamp<int64_t>(n, 0, FSize)));
}

void TBitFld::RandomFill(int NBits) { RandomFillCount(std::clamp(NBits, 0, FSize)); }

// Flips randomly drawn bits from the majority state until n bits are set. Every bit number is
// reached because the generator runs through all its 2^32 states.
void TBitFld::RandomFillCount(int n) {
  const bool fromFull = n > FSize / 2;
  std::fill(FBitArray.begin(), FBitArray.end(), fromFull ? 0xFF : 0x00);
  int64_t toFlip = fromFull ? int64_t(FSize) + 1 - n : n;
  while (toFlip > 0) {
    const int ix = static_cast<int>(Round(static_cast<long double>(Random() * FSize)));
    if (GetBit(ix) != fromFull) continue;
    ToggleBit(ix);
    --toFlip;
  }
}

}  // namespace quor
