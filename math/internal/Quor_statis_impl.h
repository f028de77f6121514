// The extended-precision cores of the statistics unit's distribution functions: both halves of
// the incomplete gamma and beta functions (so that upper tails keep their digits) and the
// safeguarded root finder of the quantiles. The library's own.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace quor::detail {

struct IncGammaPair {
  long double P, Q;
};
struct IncBetaPair {
  long double I, J;  // I_x(a, b) and 1 - I_x(a, b)
};

// For x > 0, a > 0.
IncGammaPair IncGamma(long double x, long double a);
// I_x(a, b) for a, b > 0, with y = 1 - x given by the caller in full precision.
IncBetaPair IncBeta(long double x, long double y, long double a, long double b);

// Solves Cdf(t) = q for t <= 0, for a distribution symmetric about 0 with q in (0, 0.5]: the
// bracket [lo, 0] is widened from Start until it holds the root, then Newton steps that leave
// the bracket are replaced by bisection. Ends after at most 400 steps.
template <typename FCdf, typename FDensity>
long double SolveLowerTail(long double q, double Start, FCdf Cdf, FDensity Density) {
  long double lo = std::min(static_cast<long double>(Start), -1.0L), hi = 0;
  while (Cdf(lo) > q && lo > -1e300L) lo *= 4;
  long double t = std::clamp(static_cast<long double>(Start), lo, hi);
  for (int i = 0; i < 400; ++i) {
    const long double f = Cdf(t) - q;
    if (f == 0) break;
    (f > 0 ? hi : lo) = t;
    long double next = t - f / Density(t);
    if (!(next > lo && next < hi)) next = lo / 2 + hi / 2;
    const bool done = std::fabs(next - t) <= 4e-16L * std::fabs(t) || hi - lo <= 0;
    t = next;
    if (done) break;
  }
  return t;
}

}  // namespace quor::detail
