// TRLEncoder: run-length coding in blocks. The buffer is sized so that a caller who fetches each
// block as soon as it is announced never makes it grow; a caller who does not, or a short block
// length with long decoded runs, makes it grow by what was fed in rather than overrun.
#include <algorithm>
#include <cstring>
#include <new>

#include "base/Quor_dstruct.h"

namespace quor {
namespace {

// Room for four blocks plus the longest run one coded byte can expand to.
std::size_t BufferBytes(int BufLeng) { return 4 * static_cast<std::size_t>(BufLeng) + 256; }

}  // namespace

TRLEncoder::TRLEncoder(TComponent* AOwner) : TComponent(AOwner) {
  FBuffer.assign(BufferBytes(FBufLeng), 0);
  Reset();
}

TRLEncoder::~TRLEncoder() = default;

void TRLEncoder::SetBufLeng(int Value) {
  if (Value < 1 || Value == FBufLeng) return;
  try {
    TBytes NewBuffer(BufferBytes(Value), 0);
    FBuffer.swap(NewBuffer);
  } catch (const std::bad_alloc&) {
    throw EQuorDStructError("Component \"" + Name() + "\": not enough memory on heap");
  }
  FBufLeng = Value;
  Reset();
}

void TRLEncoder::Reset() {
  FBufPoi = 0;
  FCount = 0;
  FLastB = 0;
  FDecodeSt = rlData;
  FDecoding = false;
  FRunWritten = false;
}

void TRLEncoder::Append(uint8_t b) {
  if (static_cast<std::size_t>(FBufPoi) >= FBuffer.size()) FBuffer.resize(FBuffer.size() * 2);
  FBuffer[static_cast<std::size_t>(FBufPoi)] = b;
  ++FBufPoi;
}

void TRLEncoder::AppendRun(uint8_t Count, uint8_t b) {
  Append(FLeadInByte);
  Append(Count);
  Append(b);
}

void TRLEncoder::EncodeByte(uint8_t a) {
  if (FCount == 0) {
    FCount = 1;
    FLastB = a;
  } else if (a == FLastB) {
    ++FCount;
    if (FCount == 255) {
      AppendRun(255, FLastB);
      FCount = 0;
    }
  } else {
    if (FCount == 1 && FLastB != FLeadInByte) {
      Append(FLastB);
    } else if (FCount == 2 && FLastB != FLeadInByte) {
      Append(FLastB);
      Append(FLastB);
    } else {
      AppendRun(FCount, FLastB);
    }
    FCount = 1;
    FLastB = a;
  }
}

bool TRLEncoder::Encode(std::span<const uint8_t> InBuf, int NumBytes) {
  FDecoding = false;
  FRunWritten = false;
  const std::size_t n =
      NumBytes <= 0 ? 0 : std::min(InBuf.size(), static_cast<std::size_t>(NumBytes));
  for (std::size_t i = 0; i < n; ++i) EncodeByte(InBuf[i]);
  return FBufPoi >= FBufLeng;
}

bool TRLEncoder::Decode(uint8_t InByte) {
  FDecoding = true;
  switch (FDecodeSt) {
    case rlData:
      if (InByte == FLeadInByte)
        FDecodeSt = rlLeadin;
      else
        Append(InByte);
      break;
    case rlLeadin:
      FCount = InByte;
      FDecodeSt = rlCnt;
      break;
    case rlCnt:
      for (int i = 0; i < FCount; ++i) Append(InByte);
      FCount = 0;
      FDecodeSt = rlData;
      break;
  }
  return FBufPoi >= FBufLeng;
}

int TRLEncoder::Take(TBytes& OutBuf, int n) {
  if (n <= 0) return 0;
  if (OutBuf.size() < static_cast<std::size_t>(n)) OutBuf.resize(static_cast<std::size_t>(n));
  std::memcpy(OutBuf.data(), FBuffer.data(), static_cast<std::size_t>(n));
  std::memmove(FBuffer.data(), FBuffer.data() + n, static_cast<std::size_t>(FBufPoi - n));
  FBufPoi -= n;
  return n;
}

void TRLEncoder::GetResult(TBytes& OutBuf) {
  if (FBufPoi < FBufLeng) return;
  Take(OutBuf, FBufLeng);
}

int TRLEncoder::Finish(TBytes& OutBuf) {
  if (!FDecoding && !FRunWritten) {
    AppendRun(FCount, FLastB);
    FCount = 0;
    FLastB = 0;
    FRunWritten = true;
  }
  return Take(OutBuf, std::min(FBufPoi, FBufLeng));
}

}  // namespace quor
