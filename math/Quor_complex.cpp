// Arithmetic, tolerant comparisons and form conversions of complex numbers.
#include "math/Quor_complex.h"

#include <cmath>

namespace quor {

TComplex Cpx(long double re, long double im) { return {re, im}; }

long double CpxAbs(const TComplex& a) { return std::sqrt(a.re * a.re + a.im * a.im); }

long double CpxAbsSqr(const TComplex& a) { return a.re * a.re + a.im * a.im; }

TComplex CpxAdd(const TComplex& a, const TComplex& b) { return {a.re + b.re, a.im + b.im}; }

TComplex CpxSub(const TComplex& a, const TComplex& b) { return {a.re - b.re, a.im - b.im}; }

TComplex CpxMult(const TComplex& a, const TComplex& b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// The quotient is a times the conjugate of b, divided by |b|^2. For (1+2i)/(3+4i), d is 25, re is
// (3+8)/25 = 0.44 and im is (6-4)/25 = 0.08.
TComplex CpxDiv(const TComplex& a, const TComplex& b) {
  // Floating point does not trap here, so the faults of the division are tested for.
  const long double d = b.re * b.re + b.im * b.im;
  if (d == 0) throw EQuorComplexError("CpxDiv: division by zero");
  const TComplex q{(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
  // Only finite operands make a non-finite quotient an error; an infinity or NaN already present
  // in a or b passes through to the result.
  const bool finiteOperands = std::isfinite(a.re) && std::isfinite(a.im) &&
                              std::isfinite(b.re) && std::isfinite(b.im);
  if (finiteOperands && !(std::isfinite(q.re) && std::isfinite(q.im)))
    throw EQuorComplexError("CpxDiv: division by zero");
  return q;
}

TComplex CpxConj(const TComplex& a) { return {a.re, -a.im}; }

TComplex CpxNeg(const TComplex& a) { return {-a.re, -a.im}; }

bool CpxIsEqual(const TComplex& a, const TComplex& b) { return a.re == b.re && a.im == b.im; }

// The comparison is strict and made part by part, so a tolerance of 0 makes even identical numbers
// unequal here.
bool CpxIsNearEqual(const TComplex& a, const TComplex& b) {
  return std::fabs(a.re - b.re) < CpxNearZero && std::fabs(a.im - b.im) < CpxNearZero;
}

bool CpxIsZero(const TComplex& a) {
  // Testing x == 0 first keeps an exact zero a zero even when CpxNearZero has been set to 0.
  const auto nearZero = [](long double x) { return x == 0 || std::fabs(x) < CpxNearZero; };
  return nearZero(a.re) && nearZero(a.im);
}

TComplexPolar ConvertRectToPolar(const TComplex& a) {
  // atan2 picks the quadrant from both signs and yields 0 for 0+0i, so the origin needs no special
  // case.
  long double phi = std::atan2(a.im, a.re);
  // A negative real number with im = -0 gives -pi; the half-open range wants +pi.
  if (phi < 0 && a.im == 0) phi = -phi;
  return {CpxAbs(a), phi};
}

TComplex ConvertPolarToRect(const TComplexPolar& p) {
  return {p.r * std::cos(p.phi), p.r * std::sin(p.phi)};
}

}  // namespace quor
