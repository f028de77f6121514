// Small random generators (Bernoulli, Cauchy, polar Gauss, a combined congruential generator of
// its own) and the elementary functions the run-time library lacks. The generator state is the
// unit's, seeded from the platform generator when the library loads.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/Quor_univconst.h"
#include "math/Quor_math1.h"
#include "platform/core/MathRtl.h"
#include "platform/core/Random.h"

namespace quor {

namespace {

constexpr int32_t LongRandMod1 = 1001003;
constexpr int32_t LongRandMod2 = 990923;
constexpr int32_t LongRandMod3 = 1400423;

struct TMath1RandomState {
  bool GaussPending = false;
  double GaussCache = 0;
  int32_t s1 = 1;
  int32_t s2 = 1;
  int32_t s3 = 1;
};

TMath1RandomState& RandomState() {
  static TMath1RandomState state;
  return state;
}

// The moduli are prime, so a state other than 0 never becomes 0; a state of 0 would stay 0 for
// ever and is replaced by 1.
int32_t NonZeroState(int64_t s) { return s == 0 ? 1 : static_cast<int32_t>(s); }

// Unit start-up, in load order after the platform generator and the base library.
[[maybe_unused]] const bool Math1Started = [] {
  MathFeedBackProc.store(nullptr);
  TMath1RandomState& st = RandomState();
  st.GaussPending = false;
  st.s1 = NonZeroState(Round(Random() * 990000.0));
  st.s2 = NonZeroState(Round(Random() * 990000.0));
  st.s3 = NonZeroState(Round(Random() * 990000.0));
  return true;
}();

// |t xor (t shl Bits)| mod 990923 in 32-bit arithmetic, without the overflow of |INT_MIN|.
int64_t MixedSeed(int32_t t, int Bits) {
  const auto mixed = static_cast<int32_t>(static_cast<uint32_t>(t) ^ (static_cast<uint32_t>(t) << Bits));
  return std::llabs(static_cast<int64_t>(mixed)) % LongRandMod2;
}

}  // namespace

bool BRandom(double p) {
  if (p >= 1) return true;
  return Random() < p;
}

double CRandom(double Location, double Scale) {
  return Location + Scale * std::tan(std::numbers::pi * (Random() - 0.5));
}

double GRandom() {
  TMath1RandomState& st = RandomState();
  if (st.GaussPending) {
    st.GaussPending = false;
    return st.GaussCache;
  }
  st.GaussPending = true;
  double a, b, s;
  do {
    a = 2 * Random() - 1;
    b = 2 * Random() - 1;
    s = a * a + b * b;
  } while (s <= 0 || s >= 1);
  const double f = std::sqrt(-2 * std::log(s) / s);
  st.GaussCache = a * f;
  return b * f;
}

double LongRand(int Seed) {
  TMath1RandomState& st = RandomState();
  if (Seed != 0) {
    const int32_t t = Seed % LongRandMod2;
    st.s1 = NonZeroState(std::llabs(static_cast<int64_t>(t)));
    st.s2 = NonZeroState(MixedSeed(t, 8));
    st.s3 = NonZeroState(MixedSeed(t, 16));
  }
  st.s1 = static_cast<int32_t>(static_cast<int64_t>(st.s1) * 1187 % LongRandMod1);
  st.s2 = static_cast<int32_t>(static_cast<int64_t>(st.s2) * 983 % LongRandMod2);
  st.s3 = static_cast<int32_t>(static_cast<int64_t>(st.s3) * 1283 % LongRandMod3);
  const double e = static_cast<double>(st.s1) / LongRandMod1 + static_cast<double>(st.s2) / LongRandMod2 +
                   static_cast<double>(st.s3) / LongRandMod3;
  return e - std::trunc(e);
}

// In extended precision, so that exact powers come out whole: lg(1000) = 3.
double lg(double x) { return x > 0 ? static_cast<double>(std::log(static_cast<long double>(x)) / uc_ln10) : 0; }
double ld(double x) { return x > 0 ? static_cast<double>(std::log(static_cast<long double>(x)) / uc_ln2) : 0; }

double sinh(double x) { return (std::exp(x) - std::exp(-x)) / 2; }
double cosh(double x) { return (std::exp(x) + std::exp(-x)) / 2; }
double tgh(double x) { return 1 - 2 / (std::exp(2 * x) + 1); }

double tg(double x) {
  const double c = std::cos(x);
  return c == 0 ? 0 : std::sin(x) / c;
}

double cot(double x) {
  const double s = std::sin(x);
  return s == 0 ? 0 : std::cos(x) / s;
}

double Signum(double x) { return x < 0 ? -1 : 1; }

double Min(double a, double b) { return b < a ? b : a; }
double Max(double a, double b) { return b > a ? b : a; }

}  // namespace quor
