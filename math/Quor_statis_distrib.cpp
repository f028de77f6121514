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

}  // namespace

namespace detail {

IncGammaPair IncGamma(long double x, long double a) {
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
  const LD lnbt =
      std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log(y);
  if (x < (a + 1) / (a + b + 2)) {
    const LD v = std::exp(lnbt + std::log(BetaContFrac(a, b, x) / a));
    return {v, 1 - v};
  }
  const LD v = std::exp(lnbt + std::log(BetaContFrac(b, a, y) / b));
  return {1 - v, v};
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
  if (!(x > 0) || !(eta > 0) || !(beta > 0)) return 0;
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
  if (k < 0 || k > M || k > NSample || k < NSample + M - NPop) return 0;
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
  return nDistriQuantile(1 - alpha / 2) * StdDev / std::sqrt(static_cast<double>(n));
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

double tDistriDensity(double t, double df) {
  if (!(df > 0) || std::isnan(t)) return 0;
  const LD v = df, tt = LD(t) * t;
  const LD lnf = std::lgamma((v + 1) / 2) - std::lgamma(v / 2) - 0.5L * std::log(v * M_PIl) -
                 (v + 1) / 2 * std::log1p(tt / v);
  return static_cast<double>(std::exp(lnf));
}

double tDistriIntegral(double t, double df) {
  if (!(df > 0) || std::isnan(t)) return kNaN;
  const LD v = df, tt = LD(t) * t;
  // The tail beyond |t| is I_x(v/2, 1/2) / 2 with x = v / (v + t^2), 1 - x = t^2 / (v + t^2).
  const LD tail = detail::IncBeta(v / (v + tt), tt / (v + tt), v / 2, 0.5L).I / 2;
  return static_cast<double>(t < 0 ? tail : 1 - tail);
}

double tDistriQuantile(double p, double df) {
  if (!(p > 0 && p < 1) || !(df > 0)) return kNaN;
  if (p == 0.5) return 0;
  const LD q = std::min(LD(p), 1 - LD(p));
  const auto lowerTail = [df](LD t) { return LD(tDistriIntegral(static_cast<double>(t), df)); };
  const auto density = [df](LD t) { return LD(tDistriDensity(static_cast<double>(t), df)); };
  const LD t = detail::SolveLowerTail(q, nDistriQuantile(static_cast<double>(q)), lowerTail,
                                      density);
  return static_cast<double>(p < 0.5 ? t : -t);
}

double Chi2DistriDensity(double x, double df) {
  if (!(df > 0) || !(x >= 0)) return 0;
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
  if (!(df1 > 0) || !(df2 > 0) || !(x >= 0)) return 0;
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
