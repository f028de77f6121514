// Primes (a table built at compile time, trial division, factorisation, fraction cancelling),
// the factorial, and the bit-level routines: masks, counts, reversal, Gray code, byte order.
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "math/Quor_math1.h"

namespace quor {

namespace {

// Every prime up to the square root of the largest int, so trial division of any int by the
// table alone is complete. Built once at load: a sieve this size exceeds clang's constexpr step
// limit.
constexpr int PrimeCount = 4792;
constexpr int LargestTablePrime = 46337;

std::array<int, PrimeCount> MakePrimeTable() {
  std::array<bool, LargestTablePrime + 1> composite{};
  std::array<int, PrimeCount> table{};
  int found = 0;
  for (int i = 2; i <= LargestTablePrime; ++i) {
    if (composite[i]) continue;
    if (found < PrimeCount) table[found++] = i;
    for (int j = i * 2; j <= LargestTablePrime; j += i) composite[j] = true;
  }
  return table;
}

const std::array<int, PrimeCount> PrimeTable = MakePrimeTable();

constexpr std::array<uint8_t, 256> MakeBitReversalTable() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) {
    int r = 0;
    for (int b = 0; b < 8; ++b)
      if (i & (1 << b)) r |= 0x80 >> b;
    t[i] = static_cast<uint8_t>(r);
  }
  return t;
}

constexpr std::array<uint8_t, 256> BitReversalTable = MakeBitReversalTable();

template <typename T>
T ReverseBytes(T Value) {
  unsigned char b[sizeof(T)];
  std::memcpy(b, &Value, sizeof(T));
  for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
  T r;
  std::memcpy(&r, b, sizeof(T));
  return r;
}

}  // namespace

int ListOfPrimes(int Index) {
  if (Index < 1 || Index > PrimeCount) return 0;
  return PrimeTable[static_cast<size_t>(Index - 1)];
}

bool IsPrime(int n) {
  const int64_t m = std::llabs(static_cast<int64_t>(n));  // |INT_MIN| does not fit in an int
  if (m < 2) return false;
  const auto k = static_cast<int64_t>(std::sqrt(static_cast<double>(m)));
  for (int64_t d = 2; d <= k; ++d)
    if (m % d == 0) return false;
  return true;
}

void FindPrimeFactors(int n, TIntArray& Factors) {
  Factors.clear();
  if (n < 2) return;
  Factors.reserve(32);
  const auto limit = static_cast<int>(std::sqrt(static_cast<double>(n)));
  int rest = n;
  for (int ix = 0; ix < PrimeCount && PrimeTable[static_cast<size_t>(ix)] <= limit;) {
    const int p = PrimeTable[static_cast<size_t>(ix)];
    if (rest % p == 0) {
      Factors.push_back(p);
      rest /= p;
    } else {
      ++ix;
    }
  }
  if (rest > 1) Factors.push_back(rest);
}

// Dividing by every common factor in turn until none is left ends at the division by the
// greatest common divisor; taking it at once avoids passes that are linear in the values.
void CancelFraction(int& Numerator, int& Denominator) {
  const int64_t num = Numerator;
  const int64_t den = Denominator;
  const int64_t a = std::llabs(num);
  const int64_t b = std::llabs(den);
  if (std::min(a, b) < 2) return;
  const int64_t g = std::gcd(a, b);
  Numerator = static_cast<int>(num / g);
  Denominator = static_cast<int>(den / g);
}

long double Factorial(int n) {
  if (n < 0) throw EQuorMath1Error("Factorial: negative argument");
  if (n > 1000) throw EQuorMath1Error("Factorial: argument too big");
  long double f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

int DecodeBit(int BitNr) { return BitNr >= 0 && BitNr <= 7 ? 1 << BitNr : 0; }

int DecodeLong(int BitNr) {
  return BitNr >= 0 && BitNr <= 31 ? static_cast<int>(uint32_t{1} << BitNr) : 0;
}

int EncodeLong(uint32_t Mask) { return Mask == 0 ? 31 : std::countr_zero(Mask); }

int CountBits(uint8_t Value) { return std::popcount(Value); }

uint8_t BitReversal(uint8_t Value) { return BitReversalTable[Value]; }

uint16_t GrayCode(uint16_t Value) { return static_cast<uint16_t>(Value ^ (Value >> 1)); }

bool CheckPowerOfTwo(uint32_t Value) { return (Value & (Value - 1)) == 0; }

double ConvertEndian(double Value) { return ReverseBytes(Value); }
float ConvertEndian(float Value) { return ReverseBytes(Value); }
uint16_t ConvertEndian(uint16_t Value) { return ReverseBytes(Value); }
int ConvertEndian(int Value) { return ReverseBytes(Value); }

}  // namespace quor
