// General numeric primitives of the numerics library: sorting and selection on plain arrays,
// quick array statistics, compensated summation, primes and bit coding, small random generators,
// elementary functions and number texts. Stands on base/Quor_quorbase.h and platform/core.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/Quor_quorbase.h"
#include "platform/core/DateTime.h"
#include "platform/core/Object.h"
#include "platform/graphics/GraphicsTypes.h"

namespace quor {

class EQuorMath1Error : public EQuorError {
 public:
  using EQuorError::EQuorError;
};

// ---------------------------------------------------------------------------------------------
// Sorting, selection and insertion
//
// Typed arrays are spans (positions 0-based). Untyped arrays are a pointer, a count and the
// element kind (positions 1-based): rnum and dnum are double, snum float, inum and lnum 32-bit
// int; Bool and strg leave the array unchanged. Nothing here allocates.

// Comb sort (shrink factor 1.3), in place; not stable. Each pass adds one step to ProcStat and
// calls MathFeedBackProc; fewer than two elements return at once without a step.
void SortArray(std::span<double> Data, bool Ascending);
void SortArray(std::span<float> Data, bool Ascending);
void SortArray(std::span<int> Data, bool Ascending);
void SortArray(void* Data, int Count, TVarKind Kind, bool Ascending);

// The value that would stand at position k if Data[Low..High] were sorted ascending; rearranges
// that range. High < Low gives 0. Low or High outside the array, or k outside Low..High, raise
// EQuorMath1Error.
double QuickSelect(std::span<double> Data, int k, int Low, int High);

// Inserts NewValue into an array held sorted at a fixed length, dropping the last element. The
// result is the position it took: 0-based, or -1 when not inserted (beyond the last element, or
// equal to the element found and duplicates not allowed). The untyped form counts from 1 and
// gives 0 when not inserted.
int SortIntoArray(std::span<double> Data, double NewValue, bool Ascending, bool AllowDuplicates);
int SortIntoArray(std::span<float> Data, float NewValue, bool Ascending, bool AllowDuplicates);
int SortIntoArray(std::span<int> Data, int NewValue, bool Ascending, bool AllowDuplicates);
int SortIntoArray(void* Data, int Count, TVarKind Kind, const void* NewValue, bool Ascending,
                  bool AllowDuplicates);

// Stores Value at Position, shifting the elements from there up by one; the last one is lost.
// A position outside the array changes nothing.
void InsertIntoArray(std::span<double> Data, double Value, int Position);
void InsertIntoArray(std::span<float> Data, float Value, int Position);
void InsertIntoArray(std::span<int> Data, int Value, int Position);
void InsertIntoArray(void* Data, int Count, TVarKind Kind, const void* Value, int Position);

// Swaps Count bytes of two memory blocks, byte by byte.
void ExChange(void* A, void* B, uint16_t Count);
// Swaps two variables of one type (numbers, Boolean, characters, strings).
template <typename T>
void ExChange(T& A, T& B) noexcept(noexcept(std::swap(A, B))) {
  std::swap(A, B);
}

// ---------------------------------------------------------------------------------------------
// Array statistics and compensated summation
//
// Ranges are inclusive index ranges; every low and high index must lie within its dimension
// (in two dimensions the second index is checked against every row visited), else the result
// is -1. A high index below the low one visits nothing and gives 0.

// Minimum and maximum with the index of their first occurrence. The outputs start as
// uc_MaxDouble, -uc_MaxDouble and index 0, and keep those values when nothing is visited.
int MinMaxOfArray(const TDoubleArray& Data, int LowIx, int HighIx, double& Minimum,
                  double& Maximum, int& MinIx, int& MaxIx);
int MinMaxOfArray(const TDouble2DArray& Data, int LowIx1, int LowIx2, int HighIx1, int HighIx2,
                  double& Minimum, double& Maximum, int& MinIx1, int& MinIx2, int& MaxIx1,
                  int& MaxIx2);

// Mean and sample variance (divisor n - 1). A single value has variance 1, the stand-in for a
// value that does not exist; an empty range gives mean and variance 0.
int MeanVarOfArray(const TDoubleArray& Data, int LowIx, int HighIx, double& Mean,
                   double& Variance);
int MeanVarOfArray(const TDouble2DArray& Data, int LowIx1, int LowIx2, int HighIx1, int HighIx2,
                   double& Mean, double& Variance);

// Kahan compensated sum of a stream of doubles; read the running total from Sum.
class TKahanSum : public TComponent {
 public:
  explicit TKahanSum(TComponent* AOwner);
  ~TKahanSum() override;

  void Reset();
  void Add(double x);

 private:
  double cps = 0;  // running compensation

 public:
  double Sum = 0;
};

// ---------------------------------------------------------------------------------------------
// Primes

// The prime at 1-based Index of the built-in table (2 .. 46337, 4792 entries); 0 outside.
int ListOfPrimes(int Index);
// Trial division by 2 .. sqrt(|n|); a negative n is judged by its magnitude, and 0, 1 and -1
// are not prime.
bool IsPrime(int n);
// Prime factors in ascending order, repeated factors repeated; empty for n < 2.
void FindPrimeFactors(int n, TIntArray& Factors);
// Divides numerator and denominator by their common factors; a zero or a unit part leaves
// both unchanged.
void CancelFraction(int& Numerator, int& Denominator);
// n! in extended precision, 1 for n < 2. Raises EQuorMath1Error for n < 0 and n > 1000.
long double Factorial(int n);

// ---------------------------------------------------------------------------------------------
// Bit coding

int DecodeBit(int BitNr);           // 2^n for 0 <= n <= 7, else 0
int DecodeLong(int BitNr);          // 2^n for 0 <= n <= 31 (bit 31 gives the negative int), else 0
int EncodeLong(uint32_t Mask);      // number of the lowest set bit, 31 if none
int CountBits(uint8_t Value);
uint8_t BitReversal(uint8_t Value);
uint16_t GrayCode(uint16_t Value);  // v xor (v shr 1)
bool CheckPowerOfTwo(uint32_t Value);  // at most one bit set; 0 counts as true
// The value with its bytes in reverse order.
double ConvertEndian(double Value);
float ConvertEndian(float Value);
uint16_t ConvertEndian(uint16_t Value);
int ConvertEndian(int Value);

// ---------------------------------------------------------------------------------------------
// Random numbers
//
// BRandom, CRandom and GRandom draw from the platform's uniform generator (Random). The unit's
// own state (the cached Gaussian value and the three LongRand seeds) is process-wide and, like
// the platform generator, not thread-safe.

bool BRandom(double p);                       // true with probability p
double CRandom(double Location, double Scale);  // Cauchy distribution
double GRandom();                             // standard normal, polar method
// Combined multiplicative congruential generator in [0, 1). A seed other than 0 restarts it;
// 0 continues the current sequence.
double LongRand(int Seed);

// ---------------------------------------------------------------------------------------------
// Elementary functions

// Logarithms to the bases 10 and 2; 0 for x <= 0.
double lg(double x);
double ld(double x);
double sinh(double x);
double cosh(double x);
double tgh(double x);
// Tangent and cotangent; 0 where the divisor is exactly 0.
double tg(double x);
double cot(double x);
double Signum(double x);  // -1 for x < 0, else 1 (also for 0)
// On ties the first argument.
double Min(double a, double b);
double Max(double a, double b);

// ---------------------------------------------------------------------------------------------
// Radix, hexadecimal, Roman and angle texts

// Exactly Digits decimal digits (1 for 0), higher digits cut off, "-" in front of a negative.
std::string Decimal(int Value, uint8_t Digits);
// The lowest digits of the two's-complement pattern, leading zeros kept; Digits is capped at
// 8, 11 and 32, and 0 counts as 1.
std::string Hex(int Value, uint8_t Digits);
std::string Octal(int Value, uint8_t Digits);
std::string Bin(int Value, uint8_t Digits);

// The bytes of the number from the most significant one, two upper-case hex digits each: 16
// digits for a double, 8 for a float, 20 for the 10-byte extended layout.
std::string FPNumToHex(double x);
std::string FPNumToHex(float x);
std::string FPNumToHex(long double x);
// The inverses; a wrong length or a non-hex character raises EQuorError.
double HexToDouble(std::string_view HexStr);
float HexToSingle(std::string_view HexStr);
long double HexToExtended(std::string_view HexStr);

// Roman numeral; empty for values <= 0 or >= 30000, "M" repeated from 4000 up.
std::string Roman(int Value);
// The platform's integer conversion of Text, or Default when empty or rejected.
int StrToIntDefault(const std::string& Text, int Default);

// An angle in degrees as text, Decimals clamped to 0..8.
std::string DegreeToStr(double Angle, TDegreeFormat Format, int Decimals);
// Converts between angle formats in place. Minutes and seconds must lie in 0..60, else
// EQuorMath1Error is raised and nothing changes.
void ConvertDegrees(double& Degrees, double& Minutes, double& Seconds, TDegreeFormat Source,
                    TDegreeFormat Target);
// Snaps an angle step to the next (Upward) or previous pleasant grid value.
void RoundDegrees(int& Degrees, int& Minutes, int& Seconds, bool Upward);

// ---------------------------------------------------------------------------------------------
// Number formatting and 1-2-5 rounding
//
// Axis code depends on the exact thresholds here; decimal logarithms are ln(x) / ln(10).

// Floor and ceiling as int; values beyond the int range give INT_MIN or INT_MAX, NaN gives 0.
int IntNeg(double x);
int IntPos(double x);
// Nearest value of the form +-{1, 2, 5, 10} * 10^e (0 for 0, NaN for NaN).
double Round125(double x);
// The 1-2-5 value at or above x (toward +infinity).
double RoundPos125(double x);
// The 1-2-5 value at or below x (toward -infinity).
double RoundNeg125(double x);
// First tick, signed tick distance and number of intermediate ticks of a scale from Bound1 to
// Bound2 with about NumTicks ticks (0 chooses unit steps). A negative NumTicks raises
// EQuorMath1Error.
void CalcScalePars(int NumTicks, long double Bound1, long double Bound2, long double& FirstTick,
                   long double& Distance, uint16_t& NumIntTicks);
// Decimals >= 0: fixed point, right-aligned in at least Width characters. Decimals = -2:
// exponential text of Width characters with a two-digit exponent, all "*" when the exponent
// needs more. Other negative Decimals: exponential text of Width characters, four-digit exponent.
std::string strf(double x, int Width, int Decimals);
// Engineering notation with a unit prefix from "afpnum kMGT"; |SigDigits| >= 2 significant
// digits. A negative SigDigits puts the prefix in place of the decimal point (12k3).
std::string EEngStr(double x, int SigDigits);
// Normalised exponential text " 0.dddE+ee" with MantDigits (2..15) digits, padded in front to
// Width (8..40) characters.
std::string MakeEFormat(double x, int Width, int MantDigits);

// ---------------------------------------------------------------------------------------------
// Plane geometry, bounds, interpolation and polynomials
//
// Angles are in radians unless the name says degrees.

// Angle of the vector (dx, dy) in 0 .. 2 pi; (0, 0) gives 3 pi / 2.
double AngleToXAxis(double dx, double dy);
// The equivalent angle in -pi .. pi, or -180 .. 180 degrees.
double CanonicalAngleRadians(double angle);
double CanonicalAngleDegrees(double angle);
// 1 counter-clockwise, -1 clockwise, 0 collinear.
int CcwTriangle(TPointDouble p1, TPointDouble p2, TPointDouble p3);
// True when the segments p1-p2 and p3-p4 touch or cross; collinear ones only when they share a point.
bool SegmentsIntersect(TPointDouble p1, TPointDouble p2, TPointDouble p3, TPointDouble p4);
double DistanceToSegment(TPointDouble p, TPointDouble a, TPointDouble b);
double EuclideanDistance(TPointDouble p1, TPointDouble p2);
double EuclideanDistance(double x1, double y1, double x2, double y2);
// Distance of an integer point from a rectangle's border region; 0 inside.
int DistFromRect(TPoint p, TRect r);
// The bounds may come in either order.
bool WithinBounds(double x, double Bound1, double Bound2);
bool WithinBounds(double x, double Bound1, double Bound2, double Tolerance);
double ConfineValue(double x, double Bound1, double Bound2);
float ConfineValue(float x, float Bound1, float Bound2);
int ConfineValue(int x, int Bound1, int Bound2);
// Inside or on the border; Left/Right and Top/Bottom may come in either order.
bool WithinRect(TPointDouble p, const TRectDouble& r);
// Moves each coordinate outside the rectangle to the nearer border; true if anything moved.
bool ConfinePointToRect(TPointDouble& p, const TRectDouble& r);
// Linear interpolation in a table of rows (abscissa ascending, ordinate), extrapolating
// through the end pivots. NaN gives NaN.
double InterpolXYTable(double x, const TDouble2DArray& Table);
// The table values lie at equal steps from FirstX (first value) to LastX (last value); either
// may be the larger. Extrapolates through the end values; NaN gives NaN.
double InterpolTable(double x, double FirstX, double LastX, std::span<const double> Table);
double InterpolTable(double x, double FirstX, double LastX, std::span<const int> Table);
// Bilinear: z1 at (u, v) = (0, 0), z3 at (1, 0), z2 at (0, 1), z4 at (1, 1).
double InterpolZofXYRect(double z1, double z2, double z3, double z4, double u, double v);
// Sum of Coeffs[i] * x^i, or * (x - Center)^i, for i = 0 .. Order.
double Polynomial(std::span<const double> Coeffs, int Order, double x);
double CenteredPolynomial(std::span<const double> Coeffs, int Order, double Center, double x);

// ---------------------------------------------------------------------------------------------
// Scanning numbers and dates from text
//
// Positions are 1-based byte positions; one outside the text reads nothing.

// Skips blanks, takes an optional sign and the decimal digits that follow; Position ends
// behind the last digit. Values beyond 32 bits wrap around.
int ScanDecimal(const std::string& Text, int& Position);
// Skips blanks and reads hexadecimal digits (a "$" at the start of the text is skipped); no
// sign, values beyond 32 bits wrap around.
int ScanHex(const std::string& Text, int& Position);
// A non-empty text of digits with an optional leading sign (a lone sign is not valid).
bool IsValidDecInt(const std::string& Text);
// Reads a floating-point number at Position: blanks, an optional sign, digits, one decimal
// separator (DecSepMode 1 ".", 2 ",", 3 either) and, if AllowExponent, "E" with an optional sign
// and digits. Position ends on the first character behind the number; with no number there the
// result is 0 and Position stays. The value is clamped to the largest magnitude a double holds.
double ScanFPNum(const std::string& Text, bool AllowExponent, int DecSepMode, int& Position);
// Reads a date and time following a pattern of yyyy, yy, MMMM, MMM, MM, M, dddd, ddd, dd, d,
// HH, H, hh, h, mm, m, ss, s, t, tt and literals (quoted or plain). ErrorCode: 0 success, -1 a
// literal does not match, -2 an unknown token, -3 an unreadable number or name; the result is
// 0 on failure. An impossible date or time raises the platform's EConvertError.
TDateTime ScanDateTime(const std::string& Text, const std::string& Format, TLanguage Language,
                       int& ErrorCode);

}  // namespace quor
