// Rounding and small arithmetic routines of the run-time library with their classic results:
// Round halves to even, Trunc toward zero, Frac keeps the sign, MulDiv rounds half away from zero.
// Floating-point faults do not trap in C++, so these routines test their operands and raise.
#pragma once

#include <cstdint>

namespace quor {

bool IsNan(double X);
bool IsNan(long double X);
bool IsInfinite(double X);
bool IsInfinite(long double X);

// Nearest integer, halves to even (Round(2.5) = 2, Round(-1.5) = -2). Raises EInvalidOp for a
// NaN, an infinity or a result outside int64_t.
int64_t Round(long double X);
// Integer part toward zero; raises EInvalidOp as Round does.
int64_t Trunc(long double X);
// X - Int(X): the fractional part with the sign of X (Frac(-2.5) = -0.5).
double Frac(double X);
long double Frac(long double X);
// Integer part toward zero, as a floating-point value.
double Int(double X);
long double Int(long double X);
// Smallest integer >= X and largest integer <= X; raise EInvalidOp outside int.
int Ceil(long double X);
int Floor(long double X);

// (A * B) / C computed in 64 bits, rounded half away from zero; -1 when C is 0 or the result
// does not fit in an int.
int MulDiv(int A, int B, int C);

// Base^Exponent by repeated squaring (a negative exponent takes the reciprocal); IntPower(x, 0)
// is 1 for every x.
double IntPower(double Base, int Exponent);
// Base^Exponent: 1 when Exponent is 0, IntPower for whole exponents, exp(Exponent * ln Base)
// otherwise. Raises EInvalidOp for a negative base with a fractional exponent and EZeroDivide
// for 0 to a negative power.
double Power(double Base, double Exponent);

}  // namespace quor
