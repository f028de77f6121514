// Arithmetic encoding of the 80-bit extended layout: the fields are computed with frexp/ldexp
// and integer operations, never copied from memory, so any long double format gives the same bytes.
#include "platform/core/Extended.h"

#include <cmath>
#include <limits>

namespace quor {

namespace {

constexpr int kBias = 16383;
constexpr int kMaxExp = 0x7FFF;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
// A denormal holds significand * 2^-16445.
constexpr int kDenormalShift = kBias - 1 + 63;

// Scaled lies in [0, 2^64); rounds it to an integer, halves to even. Carry is set when the
// rounding reaches 2^64 (only where long double is wider than the 64-bit significand).
uint64_t RoundSignificand(long double Scaled, bool& Carry) {
  const long double t = std::floor(Scaled);
  const long double r = Scaled - t;
  auto m = static_cast<uint64_t>(t);
  Carry = false;
  if (r > 0.5L || (r == 0.5L && (m & 1u))) {
    if (m == std::numeric_limits<uint64_t>::max()) {
      Carry = true;
      return kIntegerBit;
    }
    ++m;
  }
  return m;
}

}  // namespace

void EncodeExtended(long double Value, uint8_t Out[10]) {
  const bool negative = std::signbit(Value);
  int exponent = 0;
  uint64_t significand = 0;
  if (std::isnan(Value)) {
    exponent = kMaxExp;
    significand = kIntegerBit | (kIntegerBit >> 1);
  } else if (std::isinf(Value)) {
    exponent = kMaxExp;
    significand = kIntegerBit;
  } else if (Value != 0) {
    const long double a = std::fabs(Value);
    int e = 0;
    const long double f = std::frexp(a, &e);  // a = f * 2^e, f in [0.5, 1)
    exponent = e - 1 + kBias;
    bool carry = false;
    if (exponent >= 1) {
      significand = RoundSignificand(std::ldexp(f, 64), carry);
      if (carry) ++exponent;
    } else {
      exponent = 0;
      significand = RoundSignificand(std::ldexp(a, kDenormalShift), carry);
      // A denormal that rounds up to the integer bit is the smallest normal number.
      if (significand & kIntegerBit) exponent = 1;
    }
    if (exponent >= kMaxExp) {
      exponent = kMaxExp;
      significand = kIntegerBit;
    }
  }
  for (int i = 0; i < 8; ++i) Out[i] = static_cast<uint8_t>(significand >> (8 * i));
  const unsigned se = static_cast<unsigned>(exponent) | (negative ? 0x8000u : 0u);
  Out[8] = static_cast<uint8_t>(se & 0xFF);
  Out[9] = static_cast<uint8_t>(se >> 8);
}

long double DecodeExtended(const uint8_t In[10]) {
  uint64_t significand = 0;
  for (int i = 0; i < 8; ++i) significand |= static_cast<uint64_t>(In[i]) << (8 * i);
  const unsigned se = In[8] | (static_cast<unsigned>(In[9]) << 8);
  const bool negative = (se & 0x8000u) != 0;
  const int exponent = static_cast<int>(se & 0x7FFFu);
  long double v;
  if (exponent == kMaxExp) {
    v = (significand << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                : std::numeric_limits<long double>::quiet_NaN();
  } else {
    const int e = (exponent == 0 ? 1 : exponent) - kBias - 63;
    v = std::ldexp(static_cast<long double>(significand), e);
  }
  return std::copysign(v, negative ? -1.0L : 1.0L);
}

}  // namespace quor
