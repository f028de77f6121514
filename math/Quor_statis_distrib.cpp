// Special functions and distribution functions of the statistics unit. The series and continued
// fractions run in extended precision to the precision of a double, so that the tests and the
// random generator built on them see full accuracy, also far out in the tails.
#include <algorithm>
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

// Phi(x) in extended precision; the lower tail never subtracts from 1.
LD PhiL(LD x) { return 0.5L * std::erfc(-x / std::sqrt(2.0L)); }

// Solves Phi(x) = q for q <= 0.5 (so x <= 0), from the start value of Abramowitz and Stegun
// 26.2.23, by Halley steps kept inside the start bracket x0 +- w. Double precision suffices: the
// quantile is well conditioned in the tail, and the steps converge cubically from the start
// value (good to 4.5e-4), so the loop ends after a few steps; its bound ends it for every q.
double NormalLowerQuantile(double q) {
  const double t = std::sqrt(-2 * std::log(q));
  const double x0 = -(t - (2.515517 + 0.802853 * t + 0.010328 * t * t) /
                              (1 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t));
  const double w = 0.1 * std::max(std::fabs(x0), 0.1);
  const double lo = x0 - w, hi = std::min(x0 + w, 0.0);
  double x = std::min(x0, hi);
  for (int i = 0; i < 12; ++i) {
    const double phi = 0.5 * std::erfc(-x * M_SQRT1_2);
    const double u = (phi - q) * uc_sqrt2pi / std::exp(-x * x / 2);
    const double dx = u / (1 + x * u / 2);
    if (!std::isfinite(dx)) break;
    const double next = std::clamp(x - dx, lo, hi);
    const bool done = std::fabs(next - x) <= 1e-15 * std::fabs(x);
    x = next;
    if (done) break;
  }
  return x;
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

}  // namespace

namespace detail {

IncGammaPair IncGamma(long double x, long double a) {
  if (a >= kLargeShape) return IncGammaLargeShape(x, a);
  const LD lnG = a * std::log(x) - x - std::lgamma(a);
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
                      : std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * lnx + b * lny;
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
  return static_cast<double>(detail::IncGamma(x, a).P);
}

double IncompleteGammaCompl(double x, double a) {
  if (std::isnan(x) || std::isnan(a)) return kNaN;
  if (x <= 0 || a <= 0) return 1;
  if (std::isinf(x)) return 0;
  return static_cast<double>(detail::IncGamma(x, a).Q);
}

double IncompleteBeta(double x, double a, double b) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  if (std::isnan(x) || !(a > 0) || !(b > 0)) return kNaN;
  return static_cast<double>(detail::IncBeta(x, 1 - LD(x), a, b).I);
}

double Erf(double x) { return static_cast<double>(std::erf(static_cast<LD>(x))); }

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

double nDistriDensity(double x) {
  return static_cast<double>(std::exp(-LD(x) * x / 2) * uc_sqrt2pitom1);
}

double nDistriIntegral(double x) { return static_cast<double>(PhiL(x)); }

double nDistriQuantile(double p) {
  if (!(p > 0 && p < 1)) return 0;
  if (p == 0.5) return 0;
  // 1 - p is exact for p >= 0.5, so the upper half is solved as the mirrored lower tail.
  const bool upper = p > 0.5;
  const double x = NormalLowerQuantile(upper ? 1 - p : p);
  return upper ? -x : x;
}

double WeibullDensity(double x, double beta, double eta) {
  if (!(x > 0) || !(eta > 0) || !(beta > 0) || std::isinf(x)) return 0;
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
  const LD lnP = LnBinomCoeff(M, k) + LnBinomCoeff(NPop - M, NSample - k) -
                 LnBinomCoeff(NPop, NSample);
  return static_cast<double>(std::exp(lnP));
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
double TLowerQuantile(LD q, LD v) {
  const LD lnq = std::log(q);
  const LD z = nDistriQuantile(static_cast<double>(q));
  if (v * 1e-4L >= z * z) return static_cast<double>(TQuantileLargeDf(z, v));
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

}  // namespace

double tDistriDensity(double t, double df) {
  if (!(df > 0) || std::isnan(t)) return 0;
  if (df > detail::kLargeShape) return static_cast<double>(TDensity(t, df));
  const LD v = df, tt = LD(t) * t;
  const LD lnf = std::lgamma((v + 1) / 2) - std::lgamma(v / 2) - 0.5L * std::log(v * M_PIl) -
                 (v + 1) / 2 * std::log1p(tt / v);
  return static_cast<double>(std::exp(lnf));
}

double tDistriIntegral(double t, double df) {
  if (!(df > 0) || std::isnan(t)) return kNaN;
  const LD v = df, tt = LD(t) * t;
  // The tail beyond |t| is I_x(v/2, 1/2) / 2 with x = v / (v + t^2), 1 - x = t^2 / (v + t^2).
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
  const LD lnf = (k - 1) * std::log(LD(x)) - LD(x) / 2 - k * std::log(2.0L) - std::lgamma(k);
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
  const LD lnf = std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                 a * std::log(LD(df1) / df2) + (a - 1) * std::log(LD(x)) -
                 (a + b) * std::log1p(LD(df1) * x / df2);
  return static_cast<double>(std::exp(lnf));
}

double FDistriIntegral(double x, double df1, double df2) {
  if (!(df1 > 0) || !(df2 > 0) || std::isnan(x)) return kNaN;
  if (x <= 0) return 0;
  const LD u = LD(df1) * x, s = u + df2;
  return static_cast<double>(detail::IncBeta(u / s, df2 / s, LD(df1) / 2, LD(df2) / 2).I);
}

}  // namespace quor
