// Windows-1252 <-> UTF-8. Bytes outside 0x80..0x9F are Latin-1 and map to the same code point.
#include "platform/core/Codepage.h"

#include "platform/core/Utf8.h"

namespace quor {

namespace {

// 0x80..0x9F; the five undefined bytes keep their C1 control code point.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

uint32_t Cp1252ToCodePoint(uint8_t Ch) {
  return (Ch >= 0x80 && Ch <= 0x9F) ? kHigh[Ch - 0x80] : Ch;
}

int CodePointToCp1252(uint32_t CodePoint) {
  if (CodePoint < 0x80 || (CodePoint >= 0xA0 && CodePoint <= 0xFF))
    return static_cast<int>(CodePoint);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == CodePoint) return 0x80 + i;
  return -1;
}

std::string Cp1252ToUtf8(std::string_view S) {
  std::string out;
  out.reserve(S.size());
  for (char c : S) Utf8Append(out, Cp1252ToCodePoint(static_cast<uint8_t>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view S) {
  std::string out;
  out.reserve(S.size());
  for (size_t i = 0; i < S.size();) {
    const int cp = Utf8DecodeNext(S, i);
    const int b = cp < 0 ? -1 : CodePointToCp1252(static_cast<uint32_t>(cp));
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

}  // namespace quor
