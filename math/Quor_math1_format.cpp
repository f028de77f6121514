// Pleasant numbers and their texts: floor and ceiling to int, rounding to the 1-2-5 series,
// tick spacing of a scale, and fixed, exponential and engineering number texts.
#include <climits>
#include <cmath>
#include <cstdlib>

#include "base/Quor_stringl.h"
#include "base/Quor_univconst.h"
#include "math/Quor_math1.h"
#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// Halves to even under the default rounding mode.
double NearestEven(double x) { return std::nearbyint(x); }

int ClampToInt(double r) {
  if (std::isnan(r)) return 0;  // converting NaN to int is undefined
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(r);
}

double Log10D(double a) { return static_cast<double>(std::log(static_cast<long double>(a)) / uc_ln10); }

enum TRound125Kind { rkNearest, rkUp, rkDown };

// Factor 1, 2, 5 or 10 that moves the mantissa m upward or downward in magnitude.
double FactorUp(double m) { return m <= 1 ? 1 : m <= 2 ? 2 : m <= 5 ? 5 : 10; }
double FactorDown(double m) { return m < 2 ? 1 : m < 5 ? 2 : m < 10 ? 5 : 10; }

double Round125Common(double x, TRound125Kind Kind) {
  const double s = x < 0 ? -1 : 1;
  const double a = std::fabs(x);
  if (a == 0 || std::isnan(a)) return a == 0 ? 0 : x;
  double L = Log10D(a);
  const double N = NearestEven(L);
  // Exact powers of ten must not be split by rounding noise.
  if (std::fabs(L - N) < 1e-14) L = N;
  const int e = IntNeg(L);
  // The mantissa from the value itself: 10^(L - e) loses the rounding of L and puts 8 just
  // below the threshold of 8.
  const double m = static_cast<double>(a / std::pow(10.0L, e));
  double f;
  switch (Kind) {
    case rkNearest: f = m < 1.5 ? 1 : m < 3 ? 2 : m < 8 ? 5 : 10; break;
    case rkUp: f = x >= 0 ? FactorUp(m) : FactorDown(m); break;
    default: f = x >= 0 ? FactorDown(m) : FactorUp(m); break;
  }
  return static_cast<double>(std::exp(e * uc_ln10) * s * f);
}

}  // namespace

int IntNeg(double x) {
  const double r = NearestEven(x);
  return ClampToInt(x < r ? r - 1 : r);
}

int IntPos(double x) {
  const double r = NearestEven(x);
  return ClampToInt(x > r ? r + 1 : r);
}

double Round125(double x) { return Round125Common(x, rkNearest); }
double RoundPos125(double x) { return Round125Common(x, rkUp); }
double RoundNeg125(double x) { return Round125Common(x, rkDown); }

void CalcScalePars(int NumTicks, long double Bound1, long double Bound2, long double& FirstTick,
                   long double& Distance, uint16_t& NumIntTicks) {
  if (NumTicks < 0) throw EQuorMath1Error("CalcScalePars: invalid number of ticks");
  const long double p = Bound1, q = Bound2;
  if (p == q) {
    FirstTick = p;
    Distance = 0;
    NumIntTicks = 1;
    return;
  }
  const long double dir = p < q ? 1 : -1;
  // Steps toward p; stops too when the step is lost in the precision of the tick, which would
  // otherwise loop for ever on far-off bounds.
  auto advance = [&] {
    while (0.001L * std::fabs(Distance) < (p - FirstTick) * dir) {
      const long double next = FirstTick + Distance;
      if (next == FirstTick) break;
      FirstTick = next;
    }
  };
  if (NumTicks == 0) {
    // Unit steps run the way the range runs, as every other step does.
    Distance = dir;
    FirstTick = std::trunc(p) - dir;
    advance();
    NumIntTicks = std::fabs(q - p) > 10 ? 1 : 5;
    return;
  }
  long double g = std::log(std::fabs(q - p) / NumTicks) / uc_ln10;
  long double h = g - std::trunc(g);
  if (std::fabs(h) < 1e-10L || std::fabs(h) > 0.9999999999L) {
    g = std::nearbyint(g);
    h = 0;
  }
  if (g < 0 && h != 0) g = g - 1;
  if (h < 0) h = h + 1;
  if (h < uc_lg2 + 1e-10L) {
    g = std::trunc(g);
    NumIntTicks = 5;
  } else if (h < uc_lg5 + 1e-10L) {
    g = std::trunc(g) + uc_lg2;
    NumIntTicks = 4;
  } else {
    g = std::trunc(g) + uc_lg5;
    NumIntTicks = 5;
  }
  Distance = std::exp(g * uc_ln10) * dir;
  FirstTick = (std::trunc(p / Distance) - 1) * Distance;
  advance();
}

std::string strf(double x, int Width, int Decimals) {
  if (Decimals >= 0) return StrF(x, Width, Decimals);
  if (Decimals != -2) return StrE(x, Width);
  std::string s = StrE(x, Width + 2);
  const size_t ePos = s.rfind('E');
  // Infinities and NaN have no exponent to shorten.
  if (ePos == std::string::npos || ePos + 6 != s.size()) return s;
  const bool fits = s[ePos + 2] == '0' && s[ePos + 3] == '0';
  s.erase(ePos + 2, 2);
  if (!fits) s.assign(s.size(), '*');
  return s;
}

std::string EEngStr(double x, int SigDigits) {
  static constexpr char Prefixes[] = "afpnum kMGT";
  const int a = SigDigits < -9 ? -9 : SigDigits > 9 ? 9 : SigDigits;
  const int b = a > 1 ? a - 1 : a < -1 ? a + 1 : 0;
  const int absB = std::abs(b);
  if (x == 0) return strff(0, 1, absB);
  const double v = std::fabs(x);
  const double lgv = Log10D(v);
  const int f = IntNeg(lgv);
  int g = IntNeg(lgv / 3);
  if (g < -6) g = -6;
  if (g > 4) g = 4;
  int decimals = absB + 3 * g - f;
  if (decimals < 0) decimals = 0;
  std::string s = strff(static_cast<long double>(v) / std::pow(10.0L, 3 * g), 1, decimals);
  if (g != 0) {
    const char prefix = Prefixes[g + 6];
    const size_t dot = s.find('.');
    if (b < 0 && dot != std::string::npos)
      s[dot] = prefix;
    else
      s += prefix;
  }
  if (x < 0) s.insert(s.begin(), '-');
  return s;
}

std::string MakeEFormat(double x, int Width, int MantDigits) {
  const int k = MantDigits < 2 ? 2 : MantDigits > 15 ? 15 : MantDigits;
  const int n = Width < 8 ? 8 : Width > 40 ? 40 : Width;
  const std::string e = StrE(x, k + 8);
  std::string s;
  // " d.ddd...E+dddd": anything else (infinities, NaN) is shown as it stands.
  if (e.size() == static_cast<size_t>(k + 8) && e[2] == '.' && e[static_cast<size_t>(k + 2)] == 'E') {
    s = e.substr(0, 1) + "0." + e[1] + e.substr(3, static_cast<size_t>(k - 1)) + "E";
    int ex = (e[e.size() - 2] - '0') * 10 + (e[e.size() - 1] - '0');
    if (e[static_cast<size_t>(k + 3)] == '-') ex = -ex;
    if (x != 0) ++ex;
    s += ex < 0 ? "-" : "+";
    const int absE = std::abs(ex);
    if (absE < 10) s += "0";
    s += IntToStr(absE);
  } else {
    s = Trim(e);
  }
  if (s.size() < static_cast<size_t>(n)) s.insert(0, static_cast<size_t>(n) - s.size(), ' ');
  return s;
}

}  // namespace quor
