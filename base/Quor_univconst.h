// Named mathematical constants, the limits of the floating-point types and a table of ln(n!),
// so that every numeric routine of the suite uses one set of values. Stands on nothing.
#pragma once

#include <array>

namespace quor {

// Constants are extended precision (64-bit mantissa). Each literal has 20 significant digits,
// which pins one extended value; kept as they stand so that results match across builds.
inline constexpr long double uc_e = 2.7182818284590452352L;
inline constexpr long double uc_etom1 = 0.36787944117144232161L;
inline constexpr long double uc_lg2 = 0.30102999566398119520L;
inline constexpr long double uc_lg5 = 0.69897000433601880480L;
inline constexpr long double uc_lge = 0.43429448190325182765L;
inline constexpr long double uc_lgPi = 0.49714987269413385437L;
inline constexpr long double uc_ln10 = 2.3025850929940456840L;
inline constexpr long double uc_ln2 = 0.69314718055994530937L;
inline constexpr long double uc_lnPi = 1.1447298858494001741L;
inline constexpr long double uc_PiH = 1.5707963267948966193L;
inline constexpr long double uc_PiSqr = 9.8696044010893586185L;
inline constexpr long double uc_Pitom1 = 0.31830988618379067151L;
inline constexpr long double uc_sqrt2 = 1.4142135623730950489L;
inline constexpr long double uc_sqrt2pi = 2.5066282746310005023L;
inline constexpr long double uc_sqrt2pitom1 = 0.39894228040143267793L;
inline constexpr long double uc_GoldenR = 1.6180339887498948481L;

// Limits of the floating-point types. The "Real" pair is the old 6-byte real type.
inline constexpr long double uc_MinReal = 2.9E-39L;
inline constexpr long double uc_MaxReal = 1.7E+38L;
inline constexpr long double uc_MinSingle = 1.5E-45L;
inline constexpr long double uc_MaxSingle = 3.4E+38L;
inline constexpr long double uc_MinDouble = 5E-324L;
// One unit in the last place below the extended value nearest to 1.7E+308, and so safely below
// the largest finite double: clamping to it never yields an infinity.
inline constexpr long double uc_MaxDouble = 1.6999999999999999999E+308L;
inline constexpr long double uc_MinExtended = 0x1p-16445L;  // smallest subnormal extended value
inline constexpr long double uc_MaxExtended = 1.1E+4932L;

inline constexpr long double uc_lnMinDouble = -744.42813221763670128L;
inline constexpr long double uc_lnMaxDouble = 709.72683689322824108L;
inline constexpr long double uc_lnMaxExtended = 11356.444988826437639L;
inline constexpr long double uc_lnMinExtended = -11398.817861568058117L;
inline constexpr long double uc_lnMinReal = -88.736107889775353331L;
inline constexpr long double uc_lnMaxReal = 88.028861784835906394L;
inline constexpr long double uc_lnMinSingle = -103.21086407662389140L;
inline constexpr long double uc_lnMaxSingle = 88.722008965395851701L;

// Element n is ln(n!) rounded to 15 significant digits, for n = 0..1000. Routines that need
// ln(n!) in that range take it from here, so their results agree with each other.
extern const std::array<double, 1001> uc_LnFactorial;

}  // namespace quor
