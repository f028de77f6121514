// The extended-precision cores of the statistics unit's distribution functions: both halves of
// the incomplete gamma and beta functions, so that upper tails keep their digits.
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
// The same with ln x and ln y from the caller, who can often form them without rounding x or y.
IncBetaPair IncBetaLog(long double x, long double y, long double lnx, long double lny,
                       long double a, long double b);
// ln B(a, b) without the cancellation of the three log-gammas when a or b is large.
long double LnBetaL(long double a, long double b);

// ln Gamma(z) - ((z - 1/2) ln z - z + ln(2 pi) / 2), the remainder of Stirling's series; for
// z >= 10 its terms up to z^-15 leave less than 1e-19.
long double StirlingRemainder(long double z);

// Shape parameters from which the expansions for large arguments take over, and beyond which
// both shapes of the beta function make its continued fraction too slow.
inline constexpr long double kLargeShape = 1e5L;
inline constexpr long double kHugeShapes = 1e6L;

}  // namespace quor::detail
