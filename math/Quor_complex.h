// Complex numbers in rectangular and polar form: arithmetic, comparisons with a tolerance and
// conversions between the forms. Free functions on small records; stands on the base library's
// exception root.
#pragma once

#include "base/Quor_quorbase.h"

namespace quor {

QUOR_DECLARE_EXCEPTION(EQuorComplexError, EQuorError);

struct TComplex {
  long double re = 0;
  long double im = 0;
};

// r * e^(i * phi), phi in radians.
struct TComplexPolar {
  long double r = 0;
  long double phi = 0;
};

inline constexpr TComplex COMPLEX_0{0, 0};
inline constexpr TComplex COMPLEX_1{1, 0};

// Tolerance of CpxIsNearEqual and CpxIsZero; callers may change it at run time.
inline long double CpxNearZero = 1e-15L;

TComplex Cpx(long double re, long double im);
long double CpxAbs(const TComplex& a);
long double CpxAbsSqr(const TComplex& a);
TComplex CpxAdd(const TComplex& a, const TComplex& b);
TComplex CpxSub(const TComplex& a, const TComplex& b);
TComplex CpxMult(const TComplex& a, const TComplex& b);
// Raises EQuorComplexError "CpxDiv: division by zero" on a zero divisor or an overflowing quotient.
TComplex CpxDiv(const TComplex& a, const TComplex& b);
TComplex CpxConj(const TComplex& a);
TComplex CpxNeg(const TComplex& a);

// Exact comparison of both parts.
bool CpxIsEqual(const TComplex& a, const TComplex& b);
// Both parts differ by less than CpxNearZero.
bool CpxIsNearEqual(const TComplex& a, const TComplex& b);
// Both parts are 0 or smaller in magnitude than CpxNearZero.
bool CpxIsZero(const TComplex& a);

// phi in (-pi, pi].
TComplexPolar ConvertRectToPolar(const TComplex& a);
TComplex ConvertPolarToRect(const TComplexPolar& p);

}  // namespace quor
