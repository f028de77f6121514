// The 10-byte extended layout: exact bytes of known values, special values and round trips.
#include "platform/core/Extended.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace quor {
namespace {

using Bytes = std::array<uint8_t, 10>;

Bytes Encode(long double V) {
  Bytes b{};
  EncodeExtended(V, b.data());
  return b;
}

long double Decode(const Bytes& B) { return DecodeExtended(B.data()); }

TEST(Extended, KnownLayouts) {
  const long double kMinDenormal = std::numeric_limits<long double>::denorm_min();  // 2^-16445
  const struct { long double v; Bytes b; } cases[] = {
      {1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {-2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
      {0.5L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
      {3.0L, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40}},
      {10.0L, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0x40}},
      {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {std::numeric_limits<long double>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
      {-std::numeric_limits<long double>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
      {kMinDenormal, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {std::numeric_limits<long double>::max(),
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}},
      // The smallest normal number: exponent field 1, integer bit set.
      {std::numeric_limits<long double>::min(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Encode(c.v), c.b) << static_cast<double>(c.v);
    const long double back = Decode(c.b);
    EXPECT_EQ(back, c.v);
    EXPECT_EQ(std::signbit(back), std::signbit(c.v));
  }
}

TEST(Extended, NanKeepsItsSignAndDecodesAsNan) {
  const Bytes quiet = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F};
  EXPECT_EQ(Encode(std::numeric_limits<long double>::quiet_NaN()), quiet);
  Bytes negative = quiet;
  negative[9] = 0xFF;
  EXPECT_EQ(Encode(-std::numeric_limits<long double>::quiet_NaN()), negative);
  // Any significand below the integer bit marks a NaN, signalling ones included.
  const Bytes signalling = {1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F};
  EXPECT_TRUE(std::isnan(Decode(signalling)));
  EXPECT_TRUE(std::signbit(Decode(negative)));
}

TEST(Extended, RoundTrips) {
  const long double values[] = {3.14159265358979323846L, -1.0L / 3, 1e4000L, -1e-4000L, 123456789.0L,
                                0.1, 1e-4940L, 6.5e-4946L, 1.7976931348623157e308, 4.9e-324,
                                18446744073709551615.0L};
  for (long double v : values) {
    EXPECT_EQ(Decode(Encode(v)), v) << static_cast<double>(v);
  }
  // On x86 the encoding is the value's memory image: check that too where it applies.
  if (std::numeric_limits<long double>::digits == 64) {
    for (long double v : values) {
      uint8_t mem[sizeof(long double)] = {};
      std::memcpy(mem, &v, sizeof v);
      const Bytes b = Encode(v);
      EXPECT_EQ(0, std::memcmp(mem, b.data(), 10)) << static_cast<double>(v);
    }
  }
}

TEST(Extended, UnnormalFieldsTakeTheirArithmeticValue) {
  // Exponent field 0x3FFF with the integer bit clear: 0.5 * 2^0.
  const Bytes b = {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};
  EXPECT_EQ(Decode(b), 0.5L);
}

}  // namespace
}  // namespace quor
