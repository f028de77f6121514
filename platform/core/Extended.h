// The 10-byte extended-precision layout of binary files (64-bit significand with explicit
// integer bit, 15-bit exponent biased by 16383, sign bit; little-endian), encoded and decoded
// arithmetically so that files are the same on every processor.
#pragma once

#include <cstdint>

namespace quor {

// Writes Value into Out[0..9]. Zeros keep their sign, values below the normal range become
// denormals, infinities keep their sign and every NaN becomes the quiet NaN of its sign.
// Where long double is wider than 80 bits the significand is rounded to 64 bits (halves to
// even) and a value beyond the range becomes an infinity.
void EncodeExtended(long double Value, uint8_t Out[10]);

// Reads Out[0..9] back. An exponent of all ones gives an infinity (significand bits below the
// integer bit clear) or a NaN; any other field pattern is taken by its arithmetic value
// significand * 2^(exponent - 16383 - 63), exponent 0 counting as 1.
long double DecodeExtended(const uint8_t In[10]);

}  // namespace quor
