// The parts of the enhanced-metafile layout that the file code, the recorder and the player
// share: little-endian field writing and bounds-checked reading, the UTF-16 text of the records,
// and the field values that both sides write and read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace quor::emf {

inline int Clamp32(int64_t V) { return int(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }

// Width and height in 64 bits: a rectangle from a file or a far-off drawing may have its edges
// at both ends of int, where TRect::Width overflows.
inline int64_t Width64(const TRect& R) { return int64_t(R.Right) - R.Left; }
inline int64_t Height64(const TRect& R) { return int64_t(R.Bottom) - R.Top; }

// The frame with Right and Bottom pulled in so that its width and height fit in int, as
// TMetafile's sizes need.
inline TRect FitFrame(TRect R) {
  R.Right = Clamp32(std::clamp<int64_t>(R.Right, int64_t(R.Left) + INT32_MIN, int64_t(R.Left) + INT32_MAX));
  R.Bottom = Clamp32(std::clamp<int64_t>(R.Bottom, int64_t(R.Top) + INT32_MIN, int64_t(R.Top) + INT32_MAX));
  return R;
}

// Little-endian writer of record fields.
struct TWriter {
  std::vector<uint8_t>& Out;
  void U8(uint8_t V) { Out.push_back(V); }
  void U16(uint16_t V) {
    U8(uint8_t(V));
    U8(uint8_t(V >> 8));
  }
  void U32(uint32_t V) {
    U16(uint16_t(V));
    U16(uint16_t(V >> 16));
  }
  void I32(int32_t V) { U32(uint32_t(V)); }
  void F32(float V) {
    uint32_t u;
    std::memcpy(&u, &V, 4);
    U32(u);
  }
  void Point(TPoint P) {
    I32(P.X);
    I32(P.Y);
  }
  void Rect(const TRect& R) {
    I32(R.Left);
    I32(R.Top);
    I32(R.Right);
    I32(R.Bottom);
  }
  void Zeros(size_t N) { Out.insert(Out.end(), N, 0); }
  void Pad() {
    while (Out.size() % 4) U8(0);
  }
};

// Bounds-checked little-endian reader; a field past the end reads as 0.
struct TReader {
  const uint8_t* Data;
  size_t Size;
  bool Has(size_t Off, size_t Len) const { return Off <= Size && Len <= Size - Off; }
  uint32_t U32(size_t Off) const {
    if (!Has(Off, 4)) return 0;
    return uint32_t(Data[Off]) | uint32_t(Data[Off + 1]) << 8 | uint32_t(Data[Off + 2]) << 16 |
           uint32_t(Data[Off + 3]) << 24;
  }
  uint16_t U16(size_t Off) const {
    if (!Has(Off, 2)) return 0;
    return uint16_t(Data[Off] | Data[Off + 1] << 8);
  }
  uint8_t U8(size_t Off) const { return Has(Off, 1) ? Data[Off] : 0; }
  int32_t I32(size_t Off) const { return int32_t(U32(Off)); }
  int16_t I16(size_t Off) const { return int16_t(U16(Off)); }
  TPoint Point(size_t Off) const { return TPoint{I32(Off), I32(Off + 4)}; }
  TRect Rect(size_t Off) const {
    return TRect{I32(Off), I32(Off + 4), I32(Off + 8), I32(Off + 12)};
  }
};

// Text as the records store it; an invalid UTF-8 sequence becomes U+FFFD.
std::u16string Utf16(const std::string& S);
std::string Utf8(const std::u16string& S);

inline constexpr uint32_t ETO_OPAQUE = 2, ETO_CLIPPED = 4;
inline constexpr uint32_t RGN_COPY = 5;
inline constexpr uint32_t BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2, BS_DIBPATTERNPT = 6;
inline constexpr uint32_t FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1;

// Binary raster operation codes by pen mode, and back.
inline constexpr uint8_t kRop2[16] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};

}  // namespace quor::emf
