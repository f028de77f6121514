// Special functions and distribution functions of the statistics unit. The series and continued
// fractions run in extended precision to the precision of a double, so that the tests and the
// random generator built on them see full accuracy, also far out in the tails.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "base/Quor_univconst.h"
#include "math/Quor_math1.h"
#include "math/Quor_statis.h"
#include "math/internal/Quor_statis_impl.h"
#include "platform/core/MathRtl.h"

namespace quor {

namespace {

using LD = long double;
constexpr LD kEps = std::numeric_limits<LD>::epsilon();
constexpr LD kTiny = std::numeric_limits<LD>::min() / kEps;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ln Gamma(a), and ln Gamma(a + b) - ln Gamma(a) - ln Gamma(b), in extended precision, kept for
// the last arguments of each thread: tables and curves ask for one shape many times, and the
// extended log-gamma costs more than the rest of a distribution function.
LD LnGammaCachedL(LD a) {
  thread_local LD lastA = kNaN, lastG = 0;
  if (a != lastA) {
    lastG = std::lgamma(a);
    lastA = a;
  }
  return lastG;
}

LD LnGammaRatioCachedL(LD a, LD b) {
  thread_local LD lastA = kNaN, lastB = kNaN, lastK = 0;
  if (a != lastA || b != lastB) {
    lastK = std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b);
    lastA = a;
    lastB = b;
  }
  return lastK;
}

// Series for P(a, x), for x < a + 1; the prefactor x^a e^-x / Gamma(a) is applied by the caller.
LD GammaSeries(LD x, LD a) {
  LD ap = a, term = 1 / a, sum = term;
  for (int n = 0; n < 100000; ++n) {
    ap += 1;
    term *= x / ap;
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * kEps) break;
  }
  return sum;
}

// One step of the modified Lentz method for the term an / (bn + ...): updates c and d and
// returns the factor that multiplies the running value.
LD LentzFactor(LD an, LD bn, LD& c, LD& d) {
  d = bn + an * d;
  if (std::fabs(d) < kTiny) d = kTiny;
  c = bn + an / c;
  if (std::fabs(c) < kTiny) c = kTiny;
  d = 1 / d;
  return d * c;
}

// Continued fraction for Q(a, x), for x >= a + 1, without the prefactor.
LD GammaContFrac(LD x, LD a) {
  LD b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
  for (int n = 1; n < 100000; ++n) {
    b += 2;
    const LD del = LentzFactor(-n * (n - a), b, c, d);
    h *= del;
    if (std::fabs(del - 1) < kEps) break;
  }
  return h;
}

// Continued fraction of the incomplete beta function, whose terms alternate between the even
// and the odd form.
LD BetaContFrac(LD a, LD b, LD x) {
  const LD qab = a + b, qap = a + 1, qam = a - 1;
  LD c = 1, d = 1 - qab * x / qap;
  if (std::fabs(d) < kTiny) d = kTiny;
  d = 1 / d;
  LD h = d;
  for (int m = 1; m < 100000; ++m) {
    const int m2 = 2 * m;
    h *= LentzFactor(m * (b - m) * x / ((qam + m2) * (a + m2)), 1, c, d);
    const LD del = LentzFactor(-(a + m) * (qab + m) * x / ((a + m2) * (qap + m2)), 1, c, d);
    h *= del;
    if (std::fabs(del - 1) < kEps) break;
  }
  return h;
}

// ---- Double-precision forms for the body of each distribution. Each reports when its
// rounding could cost more than about 3e-14 of the result (large exponents, which double cannot
// carry to that relative accuracy), and the callers then take the extended-precision forms.
// The estimates count ulp of double (1.1e-16) and stay below kMaxMagD, so the double forms
// agree with the extended ones to about 1e-14.

constexpr double kEpsD = 4e-16;  // stop of the series and fractions: below that, only noise
constexpr double kMaxMagD = 64;  // the largest rounding error, in ulp, the double forms accept

// Phi(x) in double: erfc at -x / sqrt 2, whose rounding (up to 2 x^2 ulp of the result in the
// far tail) is undone to first order by the slope of ln erfc, about 2z + 1/z for z >= 2.
double PhiD(double x) {
  const double z = -x * M_SQRT1_2;
  const double r = 0.5 * std::erfc(z);
  if (!(z > 2)) return r;
  // -x / sqrt 2 - z: the rounding of the product and of the constant (1/sqrt 2 - M_SQRT1_2).
  const double dz = std::fma(-x, M_SQRT1_2, -z) + x * 4.8336466567264567e-17;
  return r * (1 - dz * (2 * z + 1 / z));
}

// The standard normal density with x^2 split exactly (x^2 = h + l), so that its rounding does not
// cost x^2 ulp far out in the tails.
double PhiDensityD(double x) {
  const double h = x * x, l = std::fma(x, x, -h);
  return std::exp(-0.5 * h) * (1 - 0.5 * l) * static_cast<double>(uc_sqrt2pitom1);
}

// Phi^-1(p) for 0 < p < 1 from rational approximations of degree 7 over 7, fitted once for
// their relative error (below 1e-16 before rounding) so closely that the iteration from a
// start value, which needed Phi and phi at every step, has nothing left to do. The body takes
// q = p - 1/2 (exact there) and x / q as a function of 0.180625 - q^2; the tails take
// r = sqrt(-ln p) of the smaller tail (1 - p is exact above 1/2), over 1.6..5 and 5..27.3,
// which reaches the smallest subnormal p.
double NormalQuantileD(double p) {
  static constexpr double kBodyP[8] = {3.3871328727963666396, 132.97557689073132155,
                                       1966.1728986971177065, 13669.059899577502105,
                                       45611.950303443764545, 66635.352960274929749,
                                       33014.17326095082394,  2468.9441909840391816};
  static constexpr double kBodyQ[8] = {1.0,
                                       42.26429483342248514,
                                       685.4400439066747674,
                                       5371.5358728885023282,
                                       21082.491479675474731,
                                       38971.527671953920159,
                                       28403.528152718163208,
                                       5150.7074691221345643};
  static constexpr double kNearP[8] = {1.4234371107496837305,   4.6316778101377479349,
                                       5.7735730444011501035,   3.6523344019864090069,
                                       1.2727381964817080572,   0.24233223316452331388,
                                       0.022781373785371600824, 0.00077640148734494612972};
  static constexpr double kNearQ[8] = {1.0,
                                       2.054132984686585432,
                                       1.6781188161447852427,
                                       0.6909199778157163879,
                                       0.14843581199700840236,
                                       0.015237256971144506039,
                                       0.00054890646658555257714,
                                       1.0501894065829093952e-9};
  static constexpr double kFarP[8] = {6.6579046435011037425,    5.4628565773535421343,
                                      1.7841226471716094885,    0.29635364217314733751,
                                      0.026502478678536253987,  0.0012405170932193544038,
                                      0.000027044641367502280612, 2.0024268559773091228e-7};
  static constexpr double kFarQ[8] = {1.0,
                                      0.59969277322659271202,
                                      0.13685494690524998077,
                                      0.014860645524130511086,
                                      0.00078558813723414240307,
                                      0.000018415832828164716889,
                                      1.4159203615575149656e-7,
                                      2.0195063772845358979e-15};
  const auto ratio = [](const double* P, const double* Q, double u) {
    double num = P[7], den = Q[7];
    for (int i = 6; i >= 0; --i) {
      num = num * u + P[i];
      den = den * u + Q[i];
    }
    return num / den;
  };
  const double q = p - 0.5;
  if (std::fabs(q) <= 0.425) return q * ratio(kBodyP, kBodyQ, 0.180625 - q * q);
  const double r = std::sqrt(-std::log(q < 0 ? p : 1 - p));
  const double x = r <= 5 ? ratio(kNearP, kNearQ, r - 1.6) : ratio(kFarP, kFarQ, r - 5);
  return q < 0 ? -x : x;
}

// ln(1 + u) - u for |u| < 0.5 from the series of atanh: with w = u / (2 + u), ln(1 + u) =
// 2 atanh w, and u - 2w = u w exactly, so that no term cancels.
double Log1pMinusD(double u) {
  const double w = u / (2 + u), w2 = w * w;
  double term = 1, sum = 1.0 / 3;
  for (int k = 1; k < 40; ++k) {
    term *= w2;
    const double add = term / (2 * k + 3);
    sum += add;
    if (add < 1e-17 * sum) break;
  }
  return -u * w + 2 * w * w2 * sum;
}

// ln Gamma(a) - ((a - 1/2) ln a - a + ln(2 pi) / 2): Stirling's series from 10 on, below that
// from extended-precision log-gammas, kept for the last shape of each thread (tables and curves
// ask for one shape many times).
double StirlingRemainderD(double a) {
  if (a >= 10) {
    const double r = 1 / (a * a);
    return (1.0 / 12 +
            r * (-1.0 / 360 +
                 r * (1.0 / 1260 +
                      r * (-1.0 / 1680 +
                           r * (1.0 / 1188 + r * (-691.0 / 360360 + r * (1.0 / 156))))))) /
           a;
  }
  thread_local double lastA = kNaN, lastR = 0;
  if (a != lastA) {
    const LD al = a;
    lastR = static_cast<double>(std::lgamma(al) - ((al - 0.5L) * std::log(al) - al +
                                                   0.5L * std::log(2 * M_PIl)));
    lastA = a;
  }
  return lastR;
}

// The Stirling remainder at a positive integer: below 10 from a table formed once in extended
// precision.
double StirlingRemainderInt(double n) {
  static const auto small = [] {
    std::array<double, 10> t{};
    for (int i = 1; i < 10; ++i) {
      const LD a = i;
      t[i] = static_cast<double>(std::lgamma(a) - ((a - 0.5L) * std::log(a) - a +
                                                   0.5L * std::log(2 * M_PIl)));
    }
    return t;
  }();
  return n < 10 ? small[static_cast<int>(n)] : StirlingRemainderD(n);
}

// x^a e^-x / Gamma(a) as sqrt(a / 2 pi) e^-(bd0 + R(a)), with bd0 = a (mu - ln(1 + mu)) and
// mu = x / a - 1: no term of the size of a or x ln x is subtracted from another. False when
// the exponent is too large for double.
bool GammaPrefixD(double x, double a, double& g) {
  const double mu = (x - a) / a;
  double bd0, mag;
  if (std::fabs(mu) < 0.5) {
    bd0 = -a * Log1pMinusD(mu);
    mag = 2 * bd0;
  } else {
    const double l = mu > 0 ? std::log1p(mu) : std::log(x / a);
    bd0 = a * (mu - l);
    mag = a * (std::fabs(mu) + std::fabs(l) + 0.5);
  }
  const double R = StirlingRemainderD(a);
  mag += std::fabs(R) + 2;
  if (!(mag <= kMaxMagD)) return false;
  g = std::sqrt(a / (2 * M_PI)) * std::exp(-(bd0 + R));
  return true;
}

// The series of P(a, x) and the continued fraction of Q(a, x) in double, each in the form with
// one division per step.
double GammaSeriesD(double x, double a) {
  double ap = a, term = 1 / a, sum = term;
  for (int n = 0; n < 100000; ++n) {
    ap += 1;
    term *= x / ap;
    sum += term;
    if (term < sum * kEpsD) break;
  }
  return sum;
}

double GammaContFracD(double x, double a) {
  double a0 = 1, a1 = x, b0 = 0, b1 = 1, f = 1, g = 0;
  for (int n = 1; n < 100000; ++n) {
    const double ana = n - a;
    a0 = (a1 + a0 * ana) * f;
    b0 = (b1 + b0 * ana) * f;
    const double anf = n * f;
    a1 = x * a0 + anf * a1;
    b1 = x * b0 + anf * b1;
    if (a1 != 0) {
      f = 1 / a1;
      const double gn = b1 * f;
      const bool done = std::fabs(gn - g) < kEpsD * std::fabs(gn);
      g = gn;
      if (done) break;
    }
  }
  return g;
}

// x ln(x / m) + m - x for x, m > 0, as x (v - ln(1 + v)) with v = m / x - 1 (no term cancels),
// where m = mh + ml comes in two parts: its rounding would cost m |v| ulp. Adds its rounding,
// in ulp, to mag.
double Bd0D(double x, double mh, double ml, double& mag) {
  const double v = ((mh - x) + ml) / x;
  if (std::fabs(v) < 0.5) {
    const double d = -x * Log1pMinusD(v);
    mag += 2 * d + 1;
    return d;
  }
  const double l = v > 0 ? std::log1p(v) : std::log(mh / x);
  mag += x * (std::fabs(v) + std::fabs(l) + 1);
  return x * (v - l);
}

// n s / N in two parts (n s is exact in two parts, and so is the remainder of the division).
void ScaledCount(double n, double s, double N, double& hi, double& lo) {
  const double prod = n * s, pl = std::fma(n, s, -prod);
  hi = prod / N;
  lo = (std::fma(-hi, N, prod) + pl) / N;
}

// ln(C(n, x) p^x q^(n - x)) with p = s / N, q = 1 - p, for integers 0 <= x <= n, by Loader's
// saddle-point form: Stirling remainders and Bd0 terms, none of the size of n ln n; its
// square-root factor n / (2 pi x (n - x)) is multiplied into fac. Adds its rounding, in ulp,
// to mag.
double LnBinomRawD(double x, double n, double s, double N, double& mag, double& fac) {
  const double p = s / N, q = (N - s) / N;
  if (x == 0 || x == n) {
    if (n == 0) return 0;
    const double r = x == 0 ? q : p;  // r^n, from the smaller of p and q
    const double v = n * (r > 0.5 ? std::log1p(-(x == 0 ? p : q)) : std::log(r));
    mag += std::fabs(v) + 1;
    return v;
  }
  fac *= n / (2 * M_PI * x * (n - x));
  const double st =
      StirlingRemainderInt(n) - StirlingRemainderInt(x) - StirlingRemainderInt(n - x);
  mag += 3;
  double ph, pl, qh, ql;
  ScaledCount(n, s, N, ph, pl);
  ScaledCount(n, N - s, N, qh, ql);
  return st - Bd0D(x, ph, pl, mag) - Bd0D(n - x, qh, ql, mag);
}

// P(a, x) (lower) or Q(a, x) in double, for 0 < a < kLargeShape; false where the prefactor
// needs extended precision, or where the side asked for comes as 1 minus the other and that
// subtraction loses the digits (Q for a small a below x = a + 1).
bool IncGammaD(double x, double a, bool lower, double& v) {
  double g;
  if (!GammaPrefixD(x, a, g)) return false;
  const bool series = x < a + 1;  // the series gives P, the fraction Q
  const double w = g * (series ? GammaSeriesD(x, a) : GammaContFracD(x, a));
  if (series == lower) {
    v = w;
    return true;
  }
  v = 1 - w;
  return v >= 0.5 * w;
}

// ln Gamma(a + b) - ln Gamma(a) - ln Gamma(b) in extended precision, kept for the last pair
// of shapes of each thread.
double LnBetaInvCached(double a, double b) {
  thread_local double lastA = kNaN, lastB = kNaN, lastK = 0;
  if (a != lastA || b != lastB) {
    lastK = static_cast<double>(std::max(a, b) > 10 ? -detail::LnBetaL(a, b)
                                                    : LnGammaRatioCachedL(a, b));
    lastA = a;
    lastB = b;
  }
  return lastK;
}

// The continued fraction of the incomplete beta function in double, in the form with one
// reciprocal per step.
double BetaContFracD(double a, double b, double x) {
  const double qab = a + b, qap = a + 1, qam = a - 1;
  double am = 1, bm = 1, az = 1, bz = 1 - qab * x / qap;
  for (int m = 1; m < 100000; ++m) {
    const double em = m, tem = 2 * em;
    double d = em * (b - em) * x / ((qam + tem) * (a + tem));
    const double ap = az + d * am, bp = bz + d * bm;
    d = -(a + em) * (qab + em) * x / ((a + tem) * (qap + tem));
    const double app = ap + d * az, bpp = bp + d * bz;
    const double r = 1 / bpp, aold = az;
    am = ap * r;
    bm = bp * r;
    az = app * r;
    bz = 1;
    if (std::fabs(az - aold) < kEpsD * std::fabs(az)) break;
  }
  return az;
}

// I_x(a, b) and 1 - I_x(a, b) in double, from x and y = 1 - x and their logarithms, which the
// callers form from their own arguments without rounding x or y first (a ln x would carry the
// rounding of x times a); err is what their arguments' rounding adds, in ulp. False where the
// prefactor x^a y^b / B(a, b) needs extended precision, where the fraction (whose rounding
// grows with the shapes) would be too long, or where the side asked for (I when lower) comes
// as 1 minus the other and that subtraction loses the digits.
bool IncBetaD(double x, double y, double lnx, double lny, double a, double b, double err,
              bool lower, double& v) {
  if (x <= 0 || y <= 0) {
    v = (x <= 0) == lower ? 0 : 1;
    return true;
  }
  if (std::max(a, b) > 2000) return false;
  const double K = LnBetaInvCached(a, b);
  const double ax = a * lnx, by = b * lny;
  // The fraction's own rounding grows with its first shape as x nears the point where the two
  // forms change over (measured: up to about 1.3 a ulp there, falling off fast below it).
  const double xs = (a + 1) / (a + b + 2);
  const bool direct = x < xs;  // the fraction gives I, else 1 - I
  const double near = direct ? x / xs : y / (1 - xs), near2 = near * near, near4 = near2 * near2;
  const double mag = 0.5 * std::fabs(K) + std::fabs(ax) + std::fabs(by) + err + 4 +
                     1.5 * (direct ? a : b) * near4 * near4;
  if (!(mag <= kMaxMagD)) return false;
  const double bt = std::exp(K + ax + by);
  const double w = direct ? bt * BetaContFracD(a, b, x) / a : bt * BetaContFracD(b, a, y) / b;
  if (direct == lower) {
    v = w;
    return true;
  }
  v = 1 - w;
  return v >= 0.5 * w;  // the subtraction costs at most twice the error of w
}

// Temme's uniform expansion of Q(a, x) for large a, with the first two terms of its correction:
// Q = erfc(eta sqrt(a/2)) / 2 + R, where eta^2 / 2 = mu - ln(1 + mu) and mu = x / a - 1. Its
// error is below 1e-15 for a >= 1e5, where the series and the continued fraction would need
// about sqrt(a) steps and their prefactor loses digits to cancellation.
detail::IncGammaPair IncGammaLargeShape(LD x, LD a) {
  const LD mu = (x - a) / a;
  LD half;  // eta^2 / 2
  if (std::fabs(mu) < 1e-3L) {
    half = 0;
    for (int k = 9; k >= 2; --k) half = half * mu + ((k % 2) ? -1.0L : 1.0L) / k;
    half *= mu * mu;
  } else {
    half = mu - std::log1p(mu);
  }
  const LD eta = std::copysign(std::sqrt(2 * half), mu);
  LD c0, c1;
  if (std::fabs(eta) < 1e-3L) {
    // Near x = a the closed forms cancel; their Taylor series take over.
    c0 = -1.0L / 3 + eta * (1.0L / 12 + eta * (-2.0L / 135 + eta * (1.0L / 864 + eta / 2835)));
    c1 = -1.0L / 540 + eta * (-1.0L / 288 + eta * (1.0L / 378 + eta * (-77.0L / 77760)));
  } else {
    c0 = 1 / mu - 1 / eta;
    c1 = 1 / (eta * eta * eta) - 1 / (mu * mu * mu) - 1 / (mu * mu) - 1 / (12 * mu);
  }
  const LD R = std::exp(-a * half) / std::sqrt(2 * M_PIl * a) * (c0 + c1 / a);
  const LD h = eta * std::sqrt(a / 2);
  if (mu >= 0) {
    const LD q = std::erfc(h) / 2 + R;
    return {1 - q, q};
  }
  const LD p = std::erfc(-h) / 2 - R;
  return {p, 1 - p};
}

// ln(1 + u) - u, without the cancellation near u = 0.
LD Log1pMinus(LD u) {
  if (std::fabs(u) >= 0.01L) return std::log1p(u) - u;
  LD sum = 0;
  for (int k = 14; k >= 2; --k) sum = sum * u + ((k % 2) ? 1.0L : -1.0L) / k;
  return sum * u * u;
}

// Both parameters so large that the continued fraction would need about sqrt(min(a, b)) steps
// and the log-gammas of its prefactor cancel to nothing: the density is integrated instead, by
// Gauss-Legendre panels from x towards the nearer end, where it falls off at least as fast as
// a Gaussian (it is log-concave). Every logarithm is taken relative to x and the mean, so no
// term of the size of a or b is ever subtracted from another.
detail::IncBetaPair IncBetaLargeShapes(LD x, LD y, LD a, LD b) {
  static constexpr LD kNode[5][2] = {{0.973906528517171720078L, 0.0666713443086881375936L},
                                     {0.865063366688984510732L, 0.149451349150580593146L},
                                     {0.679409568299024406234L, 0.219086362515982043996L},
                                     {0.433395394129247190799L, 0.269266719309996355091L},
                                     {0.148874338981631210885L, 0.295524224714752870174L}};
  const LD s = a + b, x0 = a / s, y0 = b / s;
  // x b - y a, nearly cancelling around the mean, from exact products.
  const LD p = x * b, q = y * a;
  const LD num = (p - q) + (std::fmal(x, b, -p) - std::fmal(y, a, -q));
  const LD d = num / s;  // x - x0
  const LD lnPre = a * Log1pMinus(d / x0) + b * Log1pMinus(-d / y0) +
                   0.5L * std::log(a / s * b / (2 * M_PIl)) -
                   (detail::StirlingRemainder(a) + detail::StirlingRemainder(b) -
                    detail::StirlingRemainder(s));
  const LD fx = std::exp(lnPre) / (x * y);  // the density at x
  // The log-density's slope at x; its sign tells on which side of the mode x lies.
  const LD slope = (-num - (y - x)) / (x * y);
  const bool down = slope > 0;  // integrate over [0, x], else over [x, 1]
  const LD room = down ? x : y, sigma = std::sqrt(x0 * y0 / s);
  const LD width = std::min(sigma, 1 / std::fabs(slope)) / 2;
  const LD am1 = a - 1, bm1 = b - 1;
  const auto logRatio = [&](LD t) {  // ln f(x -+ t) - ln f(x)
    return down ? -slope * t + am1 * Log1pMinus(-t / x) + bm1 * Log1pMinus(t / y)
                : slope * t + am1 * Log1pMinus(t / x) + bm1 * Log1pMinus(-t / y);
  };
  LD total = 0;
  for (int panel = 0; panel < 100000; ++panel) {
    const LD lo = panel * width, hi = std::min(lo + width, room);
    if (!(hi > lo)) break;
    const LD mid = (lo + hi) / 2, half = (hi - lo) / 2;
    LD part = 0;
    for (const auto& n : kNode)
      part += n[1] * (std::exp(logRatio(mid - half * n[0])) + std::exp(logRatio(mid + half * n[0])));
    part *= half;
    total += part;
    if (part <= 1e-22L * total) break;
  }
  const LD tail = std::min(fx * total, 1.0L);
  return down ? detail::IncBetaPair{tail, 1 - tail} : detail::IncBetaPair{1 - tail, tail};
}

// Bd0D and LnBinomRawD in extended precision, for the far tails and huge populations, where
// a sum of log-gammas would cancel n ln n to nothing.
LD Bd0L(LD x, LD m) {
  const LD v = (m - x) / x;
  if (std::fabs(v) < 0.5L) return -x * Log1pMinus(v);
  const LD l = v > 0 ? std::log1p(v) : std::log(m / x);
  return x * (v - l);
}

LD StirlingRemainderIntL(LD n) {
  if (n >= 10) return detail::StirlingRemainder(n);
  return std::lgamma(n) - ((n - 0.5L) * std::log(n) - n + 0.5L * std::log(2 * M_PIl));
}

LD LnBinomRawL(LD x, LD n, LD s, LD N, LD& fac) {
  const LD p = s / N, q = (N - s) / N;
  if (x == 0 || x == n) {
    if (n == 0) return 0;
    const LD r = x == 0 ? q : p;
    return n * (r > 0.5L ? std::log1p(-(x == 0 ? p : q)) : std::log(r));
  }
  fac *= n / (2 * M_PIl * x * (n - x));
  return StirlingRemainderIntL(n) - StirlingRemainderIntL(x) - StirlingRemainderIntL(n - x) -
         Bd0L(x, n * s / N) - Bd0L(n - x, n * (N - s) / N);
}

}  // namespace

namespace detail {

IncGammaPair IncGamma(long double x, long double a) {
  if (a >= kLargeShape) return IncGammaLargeShape(x, a);
  // ln(x^a e^-x / Gamma(a)); from a = 10 on in the saddle-point form, where a ln x, x and
  // ln Gamma(a) would cancel (losing 1e-14 of the result at a = 25000).
  const LD lnG = a >= 10 ? 0.5L * std::log(a / (2 * M_PIl)) - Bd0L(a, x) - StirlingRemainder(a)
                         : a * std::log(x) - x - LnGammaCachedL(a);
  if (x < a + 1) {
    const LD p = std::exp(lnG + std::log(GammaSeries(x, a)));
    return {p, 1 - p};
  }
  const LD q = std::exp(lnG + std::log(GammaContFrac(x, a)));
  return {1 - q, q};
}

IncBetaPair IncBeta(long double x, long double y, long double a, long double b) {
  if (x <= 0) return {0, 1};
  if (y <= 0) return {1, 0};
  if (std::max(a, b) > kLargeShape) {
    // One of x and y may have rounded to 1, while a or b times its logarithm still counts: each
    // logarithm comes from the smaller of the two.
    const LD lnx = x <= y ? std::log(x) : std::log1p(-y);
    const LD lny = x <= y ? std::log1p(-x) : std::log(y);
    return IncBetaLog(x, y, lnx, lny, a, b);
  }
  return IncBetaLog(x, y, std::log(x), std::log(y), a, b);
}

IncBetaPair IncBetaLog(long double x, long double y, long double lnx, long double lny,
                       long double a, long double b) {
  if (x <= 0) return {0, 1};
  if (y <= 0) return {1, 0};
  if (std::min(a, b) > kHugeShapes) return IncBetaLargeShapes(x, y, a, b);
  const LD big = std::max(a, b), small = std::min(a, b);
  if (big > kLargeShape && big > 1e7L * std::max(small, LD(1))) {
    // One shape dwarfs the other, where the continued fraction crawls: I_x(a, b) tends to
    // Q(b, -(a + (b - 1)/2) ln x), with a relative error of about (b/a)^2 / 4, below 1e-14 here.
    if (a >= b) {
      const LD w = -(a + (b - 1) / 2) * lnx;
      if (!(w > 0)) return {1, 0};
      const IncGammaPair g = IncGamma(w, b);
      return {g.Q, g.P};
    }
    const LD w = -(b + (a - 1) / 2) * lny;
    if (!(w > 0)) return {0, 1};
    const IncGammaPair g = IncGamma(w, a);
    return {g.P, g.Q};
  }
  // Beyond kLargeShape the three log-gammas cancel; the Stirling form keeps the digits.
  const LD lnbt = std::max(a, b) > kLargeShape
                      ? a * lnx + b * lny - LnBetaL(a, b)
                      : LnGammaRatioCachedL(a, b) + a * lnx + b * lny;
  if (x < (a + 1) / (a + b + 2)) {
    const LD v = std::exp(lnbt + std::log(BetaContFrac(a, b, x) / a));
    return {v, 1 - v};
  }
  const LD v = std::exp(lnbt + std::log(BetaContFrac(b, a, y) / b));
  return {1 - v, v};
}

long double StirlingRemainder(long double z) {
  static constexpr long double c[] = {1.0L / 12,         -1.0L / 360,   1.0L / 1260,
                                      -1.0L / 1680,      1.0L / 1188,   -691.0L / 360360,
                                      1.0L / 156,        -3617.0L / 122400};
  const LD r = 1 / (z * z);
  LD s = 0;
  for (int i = 7; i >= 0; --i) s = s * r + c[i];
  return s / z;
}

long double LnBetaL(long double a, long double b) {
  if (a < b) std::swap(a, b);
  if (a < 10) return std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b);
  const LD s = a + b, corr = StirlingRemainder(a) - StirlingRemainder(s);
  // Both large: every term is of one sign, none cancels.
  if (b >= 10)
    return 0.5L * std::log(2 * M_PIl) - (a - 0.5L) * std::log1p(b / a) +
           (b - 0.5L) * std::log(b / s) - 0.5L * std::log(s) + corr + StirlingRemainder(b);
  // ln Gamma(a) - ln Gamma(a + b) = -(a - 1/2) ln(1 + b/a) - b ln(a + b) + b + corr.
  return std::lgamma(b) - (a - 0.5L) * std::log1p(b / a) - b * std::log(s) + b + corr;
}

}  // namespace detail

double LnGamma(double x) {
  if (!(x > 0)) return std::isnan(x) ? x : 0.0;
  return static_cast<double>(std::lgamma(static_cast<LD>(x)));
}

int64_t BinomCoeff(int n, int k) {
  if (n < 0 || k < 0 || n < k) return 0;
  k = std::min(k, n - k);
  // C(n, i) = C(n, i - 1) * (n - k + i) / i stays an integer at every step.
  unsigned __int128 c = 1;
  for (int i = 1; i <= k; ++i) {
    c = c * static_cast<unsigned>(n - k + i) / static_cast<unsigned>(i);
    if (c > static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max()))
      return std::numeric_limits<int64_t>::max();
  }
  return static_cast<int64_t>(c);
}

double LnBinomCoeff(int n, int k) {
  if (n < 0 || k < 0 || n < k) return -1;
  return static_cast<double>(std::lgamma(LD(n) + 1) - std::lgamma(LD(k) + 1) -
                             std::lgamma(LD(n - k) + 1));
}

double LnBeta(double a, double b) {
  if (a < 0 || b < 0) return 0;
  if (std::max(a, b) > detail::kLargeShape) return static_cast<double>(detail::LnBetaL(a, b));
  return static_cast<double>(std::lgamma(LD(a)) + std::lgamma(LD(b)) - std::lgamma(LD(a) + b));
}

double IncompleteGamma(double x, double a) {
  if (std::isnan(x) || std::isnan(a)) return kNaN;
  if (x <= 0 || a <= 0) return 0;
  if (std::isinf(x)) return 1;
  double P;
  if (a < detail::kLargeShape && IncGammaD(x, a, true, P)) return P;
  return static_cast<double>(detail::IncGamma(x, a).P);
}

double IncompleteGammaCompl(double x, double a) {
  if (std::isnan(x) || std::isnan(a)) return kNaN;
  if (x <= 0 || a <= 0) return 1;
  if (std::isinf(x)) return 0;
  double Q;
  if (a < detail::kLargeShape && IncGammaD(x, a, false, Q)) return Q;
  return static_cast<double>(detail::IncGamma(x, a).Q);
}

double IncompleteBeta(double x, double a, double b) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  if (std::isnan(x) || !(a > 0) || !(b > 0)) return kNaN;
  double I;
  if (IncBetaD(x, 1 - x, std::log(x), std::log1p(-x), a, b, 0, true, I)) return I;
  return static_cast<double>(detail::IncBeta(x, 1 - LD(x), a, b).I);
}

double Erf(double x) { return std::erf(x); }

double ErfApprox(double x) {
  const double z = std::fabs(x);
  const double t = 1 / (1 + 0.5 * z);
  const double e =
      t * std::exp(-z * z - 1.26551223 +
                   t * (1.00002368 +
                        t * (0.37409196 +
                             t * (0.09678418 +
                                  t * (-0.18628806 +
                                       t * (0.27886807 +
                                            t * (-1.13520398 +
                                                 t * (1.48851587 +
                                                      t * (-0.82215223 + t * 0.17087277)))))))));
  return x >= 0 ? 1 - e : e - 1;
}

double nDistriDensity(double x) { return PhiDensityD(x); }

double nDistriIntegral(double x) { return PhiD(x); }

double nDistriQuantile(double p) {
  if (!(p > 0 && p < 1) || p == 0.5) return 0;
  return NormalQuantileD(p);
}

double WeibullDensity(double x, double beta, double eta) {
  if (!(x > 0) || !(eta > 0) || !(beta > 0) || std::isinf(x)) return 0;
  // z^beta with the rounding of z = x / eta carried (it would cost beta / 2 ulp of z^beta), so
  // that the exponent has only the rounding of pow.
  const double zd = x / eta, zl = std::fma(-zd, eta, x) / eta;
  const double zp = std::pow(zd, beta), zbd = zp + zp * beta * (zl / zd);
  if (zd > 0 && zbd + 3 <= kMaxMagD) return beta / eta * (zbd / zd) * std::exp(-zbd);
  const LD z = LD(x) / eta;
  const LD zb = std::exp(beta * std::log(z));
  return static_cast<double>(std::exp(-zb) * beta * std::exp((beta - 1) * std::log(z)) / eta);
}

double HyperGeoDistriDensity(double p, int NPop, int NSample, int k) {
  if (!(p >= 0 && p <= 1))
    throw EQuorStatisError("HyperGeoDistriDensity: probability p must be between 0.0 and 1.0");
  if (NPop <= 0) throw EQuorStatisError("HyperGeoDistriDensity: npop must be greater than 0");
  if (NSample > NPop)
    throw EQuorStatisError("HyperGeoDistriDensity: nsample must not be greater than npop");
  if (NSample <= 0)
    throw EQuorStatisError("HyperGeoDistriDensity: nsample must not be less than 1");
  const int M = static_cast<int>(Round(static_cast<LD>(p) * NPop));
  // NSample + M reaches past 32 bits for large populations.
  if (k < 0 || k > M || k > NSample || int64_t(k) < int64_t(NSample) + M - NPop) return 0;
  {
    // C(M, k) C(N - M, n - k) / C(N, n) as a ratio of binomial probabilities, whose powers of p
    // and q cancel for any p; p = n / N keeps each near its mode.
    const double N = NPop, n = NSample, m = M;
    double mag = 0, fac = 1, facN = 1;
    const double s = LnBinomRawD(k, m, n, N, mag, fac) +
                     LnBinomRawD(n - k, N - m, n, N, mag, fac) - LnBinomRawD(n, N, n, N, mag, facN);
    if (mag + 4 <= kMaxMagD) return std::exp(s) * std::sqrt(fac / facN);
  }
  // A sum of log-binomial coefficients would lose |ln C(N, n)| ulp here (1e-10 relative at a
  // population of 10^6); the saddle-point form keeps the digits.
  const LD N = NPop, n = NSample, m = M;
  LD fac = 1, facN = 1;
  const LD lnP = LnBinomRawL(k, m, n, N, fac) + LnBinomRawL(n - k, N - m, n, N, fac) -
                 LnBinomRawL(n, N, n, N, facN);
  return static_cast<double>(std::exp(lnP) * std::sqrt(fac / facN));
}

double FisherTransform(double r) {
  if (!(r > -1 && r < 1)) throw EQuorStatisError("FisherTransform: argument out of range");
  return std::atanh(r);
}

// tanh keeps the limit +-1 where (e^2z - 1)/(e^2z + 1) would divide infinity by infinity.
double FisherTransformInv(double z) { return std::tanh(z); }

double ConfidenceInterval(double alpha, double StdDev, int n) {
  if (n <= 0) return kNaN;
  // The upper quantile of alpha / 2 as the mirrored lower one: 1 - alpha / 2 would round to 1
  // for alpha below 1e-16.
  return -nDistriQuantile(alpha / 2) * StdDev / std::sqrt(static_cast<double>(n));
}

int PercentileOfArray(TDoubleArray& Data, double prob, int LowIx, int HighIx, double& Perc) {
  Perc = 0;
  const int last = static_cast<int>(Data.size()) - 1;
  int result = 0;
  if (LowIx < 0 || LowIx > last || HighIx < 0 || HighIx > last) result = -1;
  if (HighIx < LowIx) result = -3;
  if (!(prob >= 0 && prob <= 100)) result = -2;
  if (result != 0) return result;
  const int n = HighIx - LowIx + 1;
  const int k = std::min(static_cast<int>(Round(prob / 100 * n)), n - 1);
  Perc = QuickSelect(std::span<double>(Data), LowIx + k, LowIx, HighIx);
  return 0;
}

// ---- Student's t, chi-square and F

namespace {

// ln B(v/2, 1/2), the normalising constant of Student's t.
LD LnBetaT(LD v) { return detail::LnBetaL(v / 2, 0.5L); }

// F(t) for t <= 0 and density f(t), with ln x and ln(1 - x) of the beta argument x = 1/(1 + r),
// r = t^2 / v, formed from r so that a huge v does not round x to 1.
LD TLowerTail(LD t, LD v) {
  const LD r = t * t / v;
  const LD lnx = -std::log1p(r), lny = r > 1 ? -std::log1p(1 / r) : std::log(r) + lnx;
  return detail::IncBetaLog(1 / (1 + r), r / (1 + r), lnx, lny, v / 2, 0.5L).I / 2;
}

LD TDensity(LD t, LD v) {
  return std::exp(-(v + 1) / 2 * std::log1p(t * t / v) - std::log(v) / 2 - LnBetaT(v));
}

// Cornish-Fisher series of the quantile in powers of 1/v around the normal quantile z
// (Abramowitz and Stegun 26.7.5); used where z^2 / v <= 1e-4, so its next term lies below 1e-20.
LD TQuantileLargeDf(LD z, LD v) {
  const LD z2 = z * z;
  const LD g1 = (z2 + 1) * z / 4;
  const LD g2 = ((5 * z2 + 16) * z2 + 3) * z / 96;
  const LD g3 = (((3 * z2 + 19) * z2 + 17) * z2 - 15) * z / 384;
  const LD g4 = ((((79 * z2 + 776) * z2 + 1482) * z2 - 1920) * z2 - 945) * z / 92160;
  return z + (g1 + (g2 + (g3 + g4 / v) / v) / v) / v;
}

// Solves F(t) = q (q < 1/2, t < 0) for s = ln(-t): ln F is smooth and nearly linear in s, so
// Newton steps converge from anywhere in the bracket, which holds the root for every v. Below
// lies the normal quantile (the t tails are heavier); above lies the quantile of the tail's
// asymptote c |t|^-v, which bounds F from above. A root beyond the double range gives
// -DBL_MAX.
double TLowerQuantileLog(LD q, LD v, LD z) {
  const LD lnq = std::log(q);
  const LD lnMax = std::log(LD(std::numeric_limits<double>::max()));
  LD lo = std::log(std::max(-z, LD(1e-300))) - 0.01L;
  LD hi = std::log(v) / 2 - (lnq + std::log(v) + LnBetaT(v)) / v + 0.01L;
  const auto h = [&](LD s, LD& slope) {
    const LD t = -std::exp(s), F = TLowerTail(t, v);
    slope = t * TDensity(t, v) / F;
    return std::log(F) - lnq;
  };
  LD slope;
  if (hi > lnMax) {
    if (h(lnMax, slope) > 0) return -std::numeric_limits<double>::max();
    hi = lnMax;
  }
  LD s = std::clamp(std::log(std::max(-z, LD(1e-300))), lo, hi);
  for (int i = 0; i < 400; ++i) {
    const LD f = h(s, slope);
    if (f == 0) break;
    (f > 0 ? lo : hi) = s;
    LD next = s - f / slope;
    if (!(next > lo && next < hi)) next = lo / 2 + hi / 2;
    const bool done = std::fabs(next - s) <= 1e-17L * std::max(LD(1), std::fabs(s));
    s = next;
    if (done || hi - lo <= 1e-18L * std::max(LD(1), std::fabs(s))) break;
  }
  return static_cast<double>(-std::exp(s));
}

// 1/2 - F(t) for t <= 0, the mass between t and the median, formed directly so that it keeps
// its relative accuracy for small |t|.
double TCentralMass(double t, double v) {
  const double r = t * t / v;
  if (r == 0) return 0;
  const double lnx = -std::log1p(r), lny = r > 1 ? -std::log1p(1 / r) : std::log(r) + lnx;
  double J;
  if (IncBetaD(1 / (1 + r), r / (1 + r), lnx, lny, v / 2, 0.5, 0, false, J)) return J / 2;
  const LD rl = LD(t) * t / v, lnxl = -std::log1p(rl);
  const LD lnyl = rl > 1 ? -std::log1p(1 / rl) : std::log(rl) + lnxl;
  return static_cast<double>(
      detail::IncBetaLog(1 / (1 + rl), rl / (1 + rl), lnxl, lnyl, v / 2, 0.5L).J / 2);
}

// Hill's start value of |t| for the two-sided tail probability P (Comm. ACM algorithm 396):
// exact for v = 1 and 2, elsewhere good to a few digits, from an expansion around the normal
// quantile in the body and around the tail's asymptote far out.
double HillStart(double P, double n) {
  if (n == 1) return 1 / std::tan(P * M_PI_2);
  if (n == 2) return std::sqrt(2 / (P * (2 - P)) - 2);
  const double a = 1 / (n - 0.5), b = 48 / (a * a);
  double c = ((20700 * a / b - 98) * a - 16) * a + 96.36;
  const double d = ((94.5 / (b + c) - 3) / b + 1) * std::sqrt(a * M_PI_2) * n;
  double x = d * P, y = std::pow(x, 2 / n);
  if (y > 0.05 + a) {
    x = -nDistriQuantile(0.5 * P);
    y = x * x;
    if (n < 5) c += 0.3 * (n - 4.5) * (x + 0.6);
    c = (((0.05 * d * x - 5) * x - 7) * x - 2) * x + b + c;
    y = (((((0.4 * y + 6.3) * y + 36) * y + 94.5) / c - y - 3) / b + 1) * x;
    y = std::expm1(a * y * y);
  } else {
    y = ((1 / (((n + 6) / (n * y) - 0.089 * d - 0.822) * (n + 2) * 3) + 0.5 / (n + 4)) * y - 1) *
            (n + 1) / (n + 2) +
        1 / y;
  }
  return std::sqrt(n * y);
}

// Solves F(t) = q (q < 1/2, t < 0) by Halley steps on F from Hill's start value, each kept
// inside the bracket the previous values give; a step below 1e-8 |t| leaves an error of the
// order of its cube. False when the steps do not settle within their bound or the start is
// not finite; the log-space iteration then solves it.
bool TLowerQuantileHalley(double q, double v, double& t) {
  t = -HillStart(2 * q, v);
  if (!(t < 0) || !std::isfinite(t)) return false;
  // Near the median t is small and F(t) - q cancels: there the residual comes from the
  // central mass 1/2 - F(t) = I_y(1/2, v/2) / 2 and 1/2 - q (exact for q >= 1/4), whose
  // relative accuracy carries over to t.
  const bool centre = q >= 0.25;
  const double half = 0.5 - q;
  double lo = -std::numeric_limits<double>::infinity(), hi = 0;
  for (int i = 0; i < 12; ++i) {
    const double F = centre ? TCentralMass(t, v) : tDistriIntegral(t, v);
    const double f = tDistriDensity(t, v);
    // A density near the subnormal range has lost its digits: the log-space iteration takes it.
    if (!(f > 1e-290) || !std::isfinite(F)) return false;
    const double r = centre ? half - F : F - q;
    if (r == 0) return true;
    (r > 0 ? hi : lo) = t;
    const double u = r / f, curv = -(v + 1) * t / (v + t * t);  // f' / f
    double next = t - u / (1 - 0.5 * u * curv);
    bool done = std::fabs(next - t) <= 1e-8 * std::fabs(t);
    if (!(next >= lo && next <= hi)) {
      next = std::isfinite(lo) ? lo / 2 + hi / 2 : 2 * t;
      done = false;
    }
    t = next;
    if (done) return true;
  }
  return false;
}

double TLowerQuantile(LD q, LD v) {
  const LD z = nDistriQuantile(static_cast<double>(q));
  // The series' terms shrink like 1/v only for large v: near the median (small z) a small v
  // would leave its first correction, z / (4v), at full size.
  if (v >= 1e4L && v * 1e-4L >= z * z) return static_cast<double>(TQuantileLargeDf(z, v));
  double t;
  if (v >= 1 && TLowerQuantileHalley(static_cast<double>(q), static_cast<double>(v), t)) return t;
  return TLowerQuantileLog(q, v, z);
}

// ln of the normalising constant of Student's t, 1 / (sqrt v B(v/2, 1/2)), for the last df of
// each thread.
double LnTConstCached(double v) {
  thread_local double lastV = kNaN, lastC = 0;
  if (v != lastV) {
    lastC = static_cast<double>(-std::log(LD(v)) / 2 - LnBetaT(v));
    lastV = v;
  }
  return lastC;
}

// ln of the F density's constant (d1/d2)^a / B(a, b), for the last pair of each thread.
double LnFConstCached(double d1, double d2) {
  thread_local double lastA = kNaN, lastB = kNaN, lastC = 0;
  if (d1 != lastA || d2 != lastB) {
    const LD a = LD(d1) / 2, b = LD(d2) / 2;
    lastC = static_cast<double>(a * std::log(LD(d1) / d2) - detail::LnBetaL(a, b));
    lastA = d1;
    lastB = d2;
  }
  return lastC;
}

}  // namespace

double tDistriDensity(double t, double df) {
  if (!(df > 0) || std::isnan(t)) return 0;
  if (df > detail::kLargeShape) return static_cast<double>(TDensity(t, df));
  {
    // r = t^2 / v with its rounding carried, so that E = (v + 1)/2 ln(1 + r) has only the
    // rounding of log1p and of the product.
    const double tt = t * t, tl = std::fma(t, t, -tt), r = tt / df;
    const double rl = (std::fma(-r, df, tt) + tl) / df;
    const double lnC = LnTConstCached(df);
    const double E = (df + 1) / 2 * (std::log1p(r) + rl / (1 + r));
    if (2 * E + 0.5 * std::fabs(lnC) + 2 <= kMaxMagD) return std::exp(lnC - E);
  }
  const LD v = df, tt = LD(t) * t;
  // ln Gamma((v+1)/2) - ln Gamma(v/2) - ln(v pi)/2, with ln Gamma(1/2) = ln(pi)/2.
  const LD lnf = LnGammaRatioCachedL(v / 2, 0.5L) - 0.5L * std::log(v) -
                 (v + 1) / 2 * std::log1p(tt / v);
  return static_cast<double>(std::exp(lnf));
}

double tDistriIntegral(double t, double df) {
  if (!(df > 0) || std::isnan(t)) return kNaN;
  // The tail beyond |t| is I_x(v/2, 1/2) / 2 with x = v / (v + t^2), 1 - x = t^2 / (v + t^2).
  if (df <= detail::kLargeShape) {
    // x = 1 / (1 + r), y = r / (1 + r) with r = t^2 / v; their logarithms from r.
    const double r = t * t / df, lnx = -std::log1p(r);
    const double lny = r > 1 ? -std::log1p(1 / r) : std::log(r) + lnx;
    double I;
    if (IncBetaD(1 / (1 + r), r / (1 + r), lnx, lny, df / 2, 0.5, 0, true, I))
      return t < 0 ? I / 2 : 1 - I / 2;
  }
  const LD v = df, tt = LD(t) * t;
  const LD tail = df > detail::kLargeShape
                      ? TLowerTail(t, v)
                      : detail::IncBeta(v / (v + tt), tt / (v + tt), v / 2, 0.5L).I / 2;
  return static_cast<double>(t < 0 ? tail : 1 - tail);
}

double tDistriQuantile(double p, double df) {
  if (!(p > 0 && p < 1) || !(df > 0)) return kNaN;
  if (p == 0.5) return 0;
  // 1 - p is exact in extended precision, so the upper tail is the mirrored lower one.
  const double t = TLowerQuantile(std::min(LD(p), 1 - LD(p)), df);
  return p < 0.5 ? t : -t;
}

double Chi2DistriDensity(double x, double df) {
  if (!(df > 0) || !(x >= 0) || std::isinf(x)) return 0;
  const LD k = LD(df) / 2;
  if (x == 0) return k < 1 ? std::numeric_limits<double>::infinity() : (k == 1 ? 0.5 : 0.0);
  // f(x) = (x/2)^k e^(-x/2) / Gamma(k) / x.
  double g;
  if (k < detail::kLargeShape && x / 2 > 0 && GammaPrefixD(x / 2, df / 2, g)) return g / x;
  const LD h = LD(x) / 2;
  const LD lnf = k >= 10 ? 0.5L * std::log(k / (2 * M_PIl)) - Bd0L(k, h) -
                               detail::StirlingRemainder(k) - std::log(LD(x))
                         : (k - 1) * std::log(LD(x)) - h - k * std::log(2.0L) - LnGammaCachedL(k);
  return static_cast<double>(std::exp(lnf));
}

double Chi2DistriIntegral(double x, double df) {
  if (!(df > 0) || std::isnan(x)) return kNaN;
  return IncompleteGamma(x / 2, df / 2);
}

double FDistriDensity(double x, double df1, double df2) {
  if (!(df1 > 0) || !(df2 > 0) || !(x >= 0) || std::isinf(x)) return 0;
  const LD a = LD(df1) / 2, b = LD(df2) / 2;
  if (x == 0) return a < 1 ? std::numeric_limits<double>::infinity() : (a == 1 ? 1.0 : 0.0);
  if (std::max(df1, df2) <= 1e4) {
    // ln f = C + (a - 1) ln x - (a + b) ln(1 + u), u = d1 x / d2 with its rounding carried.
    const double C = LnFConstCached(df1, df2), ad = df1 / 2, bd = df2 / 2;
    const double p = df1 * x, pl = std::fma(df1, x, -p), u = p / df2;
    const double ul = (std::fma(-u, df2, p) + pl) / df2;
    const double T1 = (ad - 1) * std::log(x), T2 = (ad + bd) * (std::log1p(u) + ul / (1 + u));
    if (0.5 * (std::fabs(C) + std::fabs(T1)) + std::fabs(T2) + 2 <= kMaxMagD)
      return std::exp(C + T1 - T2);
  }
  const LD lnf = LnGammaRatioCachedL(a, b) +
                 a * std::log(LD(df1) / df2) + (a - 1) * std::log(LD(x)) -
                 (a + b) * std::log1p(LD(df1) * x / df2);
  return static_cast<double>(std::exp(lnf));
}

double FDistriIntegral(double x, double df1, double df2) {
  if (!(df1 > 0) || !(df2 > 0) || std::isnan(x)) return kNaN;
  if (x <= 0) return 0;
  if (std::isfinite(x)) {
    // x' = u / (u + d2) with u = d1 x; ln x' and ln(1 - x') from the ratios d2 / u and u / d2,
    // whose rounding adds about (a + b) / 2 ulp.
    const double u = df1 * x, s = u + df2;
    double I;
    if (std::isfinite(s) && u > 0 &&
        IncBetaD(u / s, df2 / s, -std::log1p(df2 / u), -std::log1p(u / df2), df1 / 2, df2 / 2,
                 (df1 + df2) / 4, true, I))
      return I;
  }
  const LD u = LD(df1) * x, s = u + df2;
  return static_cast<double>(detail::IncBeta(u / s, df2 / s, LD(df1) / 2, LD(df2) / 2).I);
}

}  // namespace quor
