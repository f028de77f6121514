// Rounding and small arithmetic routines with explicit operand checks in place of FPU traps.
#include "platform/core/MathRtl.h"

#include <climits>
#include <cmath>

#include "platform/core/Exceptions.h"

namespace quor {

namespace {

// Bring a floating value to a whole number first and check its range before the cast, because
// casting an out-of-range value to an integer is undefined. Round, Trunc, Ceil and Floor share the
// checking casts ToInt64 and ToInt, which raise through InvalidOp. MulDiv reports failure by
// returning -1 instead, and Power hands whole exponents to IntPower.
constexpr long double kTwo63 = 9223372036854775808.0L;

[[noreturn]] void InvalidOp() { throw EInvalidOp("Invalid floating point operation"); }

// R is already a whole number.
int64_t ToInt64(long double R) {
  // The upper bound is exclusive since 2^63 itself does not fit; the negated test also catches a
  // NaN, which fails both comparisons.
  if (!(R >= -kTwo63 && R < kTwo63)) InvalidOp();
  return static_cast<int64_t>(R);
}

int ToInt(long double R) {
  if (!(R >= INT_MIN && R <= INT_MAX)) InvalidOp();
  return static_cast<int>(R);
}

}  // namespace

bool IsNan(double X) { return std::isnan(X); }
bool IsNan(long double X) { return std::isnan(X); }
bool IsInfinite(double X) { return std::isinf(X); }
bool IsInfinite(long double X) { return std::isinf(X); }

int64_t Round(long double X) {
  if (!std::isfinite(X)) InvalidOp();
  long double r = std::floor(X);
  const long double d = X - r;  // exact: both share X's binade or lie below it
  // 3.5 gives r = 3, odd, so it goes up to 4; -2.5 gives r = -3, also odd, so -2.
  if (d > 0.5L || (d == 0.5L && std::fmod(r, 2.0L) != 0)) r += 1;
  return ToInt64(r);
}

int64_t Trunc(long double X) {
  if (!std::isfinite(X)) InvalidOp();
  return ToInt64(std::trunc(X));
}

double Frac(double X) { return X - std::trunc(X); }
long double Frac(long double X) { return X - std::trunc(X); }
double Int(double X) { return std::trunc(X); }
long double Int(long double X) { return std::trunc(X); }

int Ceil(long double X) {
  if (!std::isfinite(X)) InvalidOp();
  return ToInt(std::ceil(X));
}

int Floor(long double X) {
  if (!std::isfinite(X)) InvalidOp();
  return ToInt(std::floor(X));
}

int MulDiv(int A, int B, int C) {
  if (C == 0) return -1;
  const int64_t p = static_cast<int64_t>(A) * B;
  int64_t q = p / C;
  const int64_t rem = p % C;
  const int64_t absRem = rem < 0 ? -rem : rem;
  const int64_t absC = C < 0 ? -static_cast<int64_t>(C) : C;
  // The direction comes from the operands, as q may be 0 and carry no sign: -1 * 1 / 2 has q = 0,
  // rem = -1 and becomes -1.
  if (2 * absRem >= absC) q += ((p < 0) != (C < 0)) ? -1 : 1;
  if (q < INT_MIN || q > INT_MAX) return -1;
  return static_cast<int>(q);
}

double IntPower(double Base, int Exponent) {
  // Squaring in long double keeps the rounding of long chains small.
  long double result = 1, b = Base;
  // Widened before negating, because -INT_MIN overflows an int.
  uint64_t n = Exponent < 0 ? -static_cast<int64_t>(Exponent) : Exponent;
  while (n) {
    if (n & 1u) result *= b;
    b *= b;
    n >>= 1;
  }
  return static_cast<double>(Exponent < 0 ? 1 / result : result);
}

double Power(double Base, double Exponent) {
  if (Exponent == 0) return 1;
  if (Base == 0) {
    if (Exponent < 0) throw EZeroDivide("Floating point division by zero");
    return 0;
  }
  // Whole exponents avoid the logarithm, so a negative base works: Power(-2, 3) is -8.
  if (std::trunc(Exponent) == Exponent && std::fabs(Exponent) <= INT_MAX)
    return IntPower(Base, static_cast<int>(Exponent));
  if (Base < 0) InvalidOp();
  return std::exp(Exponent * std::log(Base));
}

}  // namespace quor
