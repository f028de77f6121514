// The distribution functions, densities and quantiles of Quor_statis against Boost.Math (its
// default policy, as a user would call it) and R's standalone libRmath, each when installed:
// every routine over 10^6 points, the three timed in turn (the order rotating) over 7 rounds
// (5 at 10^7),
// with the median ratio reference time / our time against each and against the faster of the
// two (target: at least 0.5). A few routines also run at 10^7 points, for the growth of the
// time with the size. The points mix several shape parameters, each over a block of points
// (as a table or a curve would), and cover the body and the tails. The program ends with one
// table; "max_rel" is our largest relative difference from libRmath over the points (Boost's
// where libRmath is missing), a check that the same work was done.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#if QUOR_HAVE_BOOST_MATH
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/distributions/weibull.hpp>
#endif

#include "BenchRatio.h"
#include "math/Quor_statis.h"

#if QUOR_HAVE_RMATH
#define MATHLIB_STANDALONE
#include <Rmath.h>
#endif

namespace {

using quor::bench::Median;

// The points of one routine: x (or p), and up to three parameters per point.
struct TPoints {
  std::vector<double> x, a, b, c;
};

using TSweep = std::function<void(const TPoints&, std::vector<double>&)>;

struct TRoutine {
  std::string name;
  std::function<TPoints(int n)> make;
  TSweep ours, boost, rmath;  // empty when the reference is not installed
  bool growth = false;        // also run at 10^7 points
};

struct TResult {
  double ours = 0, boost = 0, rmath = 0;  // median seconds per sweep
  double vsBoost = 0, vsRmath = 0, vsFaster = 0, maxRel = 0;
};
std::map<std::string, TResult> Results;  // keyed by name and size
std::vector<std::string> Order;

double Seconds(const TSweep& f, const TPoints& p, std::vector<double>& out) {
  const auto start = std::chrono::steady_clock::now();
  f(p, out);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Block k of n points gets the k-th of the given parameter values.
double Block(const std::vector<double>& values, int i, int n) {
  return values[static_cast<size_t>(i) * values.size() / static_cast<size_t>(n)];
}

void Measure(benchmark::State& state, const TRoutine& r) {
  const int n = static_cast<int>(state.range(0));
  const TPoints pts = r.make(n);
  std::vector<double> ours(n), boost(n), rmath(n);
  TResult res;
  for (auto _ : state) {
    std::vector<const TSweep*> all = {&r.ours};
    std::vector<std::vector<double>*> outs = {&ours};
    if (r.boost) all.push_back(&r.boost), outs.push_back(&boost);
    if (r.rmath) all.push_back(&r.rmath), outs.push_back(&rmath);
    for (size_t k = 0; k < all.size(); ++k) Seconds(*all[k], pts, *outs[k]);  // warm up
    std::vector<std::vector<double>> t(all.size());
    const int kRounds = n > 1'000'000 ? 5 : 7;
    for (int round = 0; round < kRounds; ++round)
      for (size_t j = 0; j < all.size(); ++j) {
        const size_t k = (j + round) % all.size();
        t[k].push_back(Seconds(*all[k], pts, *outs[k]));
      }
    std::vector<double> vb, vr, vf;
    for (int round = 0; round < kRounds; ++round) {
      const double o = t[0][round];
      double fastest = 1e300;
      size_t k = 1;
      if (r.boost) vb.push_back(t[k][round] / o), fastest = std::min(fastest, t[k++][round]);
      if (r.rmath) vr.push_back(t[k][round] / o), fastest = std::min(fastest, t[k][round]);
      if (fastest < 1e300) vf.push_back(fastest / o);
    }
    res.ours = Median(t[0]);
    size_t k = 1;
    if (r.boost) res.boost = Median(t[k++]), res.vsBoost = Median(vb);
    if (r.rmath) res.rmath = Median(t[k]), res.vsRmath = Median(vr);
    if (!vf.empty()) res.vsFaster = Median(vf);
  }
  const std::vector<double>& ref = r.rmath ? rmath : boost;
  if (r.rmath || r.boost)
    for (int i = 0; i < n; ++i) {
      const double d = std::fabs(ours[i] - ref[i]);
      if (d == 0 || std::isinf(ref[i])) continue;
      res.maxRel = std::max(res.maxRel, d / std::max(std::fabs(ref[i]), 1e-300));
    }
  state.counters["ours_ms"] = res.ours * 1e3;
  if (r.boost) state.counters["vs_boost"] = res.vsBoost;
  if (r.rmath) state.counters["vs_rmath"] = res.vsRmath;
  state.counters["vs_faster"] = res.vsFaster;
  state.counters["max_rel"] = res.maxRel;
  const std::string key = r.name + "@" + std::to_string(n);
  if (!Results.count(key)) Order.push_back(key);
  Results[key] = res;
}

// Uniform points in [lo, hi), the same for every run.
std::vector<double> Uniform(int n, double lo, double hi, unsigned seed) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> u(lo, hi);
  std::vector<double> v(n);
  for (auto& x : v) x = u(g);
  return v;
}

// Probabilities over the body and far into both tails: half uniform, half log-uniform in the
// tails down to 1e-300.
std::vector<double> Probabilities(int n, unsigned seed) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> u(0, 1), e(-300, -1);
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) {
    if (i % 2 == 0) {
      do v[i] = u(g); while (v[i] == 0);
    } else {
      const double q = std::pow(10.0, e(g));
      v[i] = i % 4 == 1 ? q : 1 - q;  // the upper tail rounds to at most 1 - 2^-53
      if (v[i] == 1) v[i] = 0.5;
    }
  }
  return v;
}

const std::vector<double> kTDf = {1, 2.5, 4, 10, 30, 150};
const std::vector<double> kChiDf = {1, 3, 7.5, 20, 100, 400};
const std::vector<double> kFDf1 = {1, 3, 5, 10, 30, 100};
const std::vector<double> kFDf2 = {5, 7, 10, 30, 40, 100};

TPoints WithShape(std::vector<double> x, const std::vector<double>& a) {
  TPoints p;
  const int n = static_cast<int>(x.size());
  p.x = std::move(x);
  p.a.resize(n);
  for (int i = 0; i < n; ++i) p.a[i] = Block(a, i, n);
  return p;
}

TPoints TwoShapes(std::vector<double> x, const std::vector<double>& a,
                  const std::vector<double>& b) {
  TPoints p = WithShape(std::move(x), a);
  const int n = static_cast<int>(p.x.size());
  p.b.resize(n);
  for (int i = 0; i < n; ++i) p.b[i] = Block(b, i, n);
  return p;
}

// Chi-square points spread over 0..3 df, so each shape sees its body and its upper tail.
TPoints Chi2Points(int n) {
  TPoints p = WithShape(Uniform(n, 0, 3, 5), kChiDf);
  for (int i = 0; i < n; ++i) p.x[i] = p.x[i] * p.a[i] + 1e-3;
  return p;
}

#define SWEEP(expr)                                                   \
  [](const TPoints& p, std::vector<double>& out) {                   \
    const int n = static_cast<int>(p.x.size());                      \
    for (int i = 0; i < n; ++i) {                                    \
      const double x = p.x[i];                                       \
      [[maybe_unused]] const double a = p.a.empty() ? 0 : p.a[i];    \
      [[maybe_unused]] const double b = p.b.empty() ? 0 : p.b[i];    \
      [[maybe_unused]] const double c = p.c.empty() ? 0 : p.c[i];    \
      out[i] = (expr);                                               \
    }                                                                \
  }

#if QUOR_HAVE_BOOST_MATH
#define BOOST(expr) SWEEP(expr)
namespace bm = boost::math;
#else
#define BOOST(expr) TSweep()
#endif
#if QUOR_HAVE_RMATH
#define RMATH(expr) SWEEP(expr)
#else
#define RMATH(expr) TSweep()
#endif

std::vector<TRoutine> Routines() {
  std::vector<TRoutine> r;
  r.push_back({"nDistriDensity", [](int n) { return TPoints{Uniform(n, -38, 38, 1), {}, {}, {}}; },
               SWEEP(quor::nDistriDensity(x)), BOOST(bm::pdf(bm::normal(), x)),
               RMATH(dnorm4(x, 0, 1, 0))});
  r.push_back({"nDistriIntegral", [](int n) { return TPoints{Uniform(n, -37, 9, 2), {}, {}, {}}; },
               SWEEP(quor::nDistriIntegral(x)), BOOST(bm::cdf(bm::normal(), x)),
               RMATH(pnorm5(x, 0, 1, 1, 0)), true});
  r.push_back({"nDistriQuantile", [](int n) { return TPoints{Probabilities(n, 3), {}, {}, {}}; },
               SWEEP(quor::nDistriQuantile(x)), BOOST(bm::quantile(bm::normal(), x)),
               RMATH(qnorm5(x, 0, 1, 1, 0)), true});
  r.push_back({"tDistriDensity", [](int n) { return WithShape(Uniform(n, -40, 40, 4), kTDf); },
               SWEEP(quor::tDistriDensity(x, a)), BOOST(bm::pdf(bm::students_t(a), x)),
               RMATH(::dt(x, a, 0))});
  r.push_back({"tDistriIntegral", [](int n) { return WithShape(Uniform(n, -40, 40, 4), kTDf); },
               SWEEP(quor::tDistriIntegral(x, a)), BOOST(bm::cdf(bm::students_t(a), x)),
               RMATH(::pt(x, a, 1, 0)), true});
  r.push_back({"tDistriQuantile", [](int n) { return WithShape(Probabilities(n, 6), kTDf); },
               SWEEP(quor::tDistriQuantile(x, a)), BOOST(bm::quantile(bm::students_t(a), x)),
               RMATH(::qt(x, a, 1, 0))});
  r.push_back({"Chi2DistriDensity", Chi2Points, SWEEP(quor::Chi2DistriDensity(x, a)),
               BOOST(bm::pdf(bm::chi_squared(a), x)), RMATH(::dchisq(x, a, 0))});
  r.push_back({"Chi2DistriIntegral", Chi2Points, SWEEP(quor::Chi2DistriIntegral(x, a)),
               BOOST(bm::cdf(bm::chi_squared(a), x)), RMATH(::pchisq(x, a, 1, 0)), true});
  r.push_back({"FDistriDensity",
               [](int n) { return TwoShapes(Uniform(n, 1e-3, 6, 7), kFDf1, kFDf2); },
               SWEEP(quor::FDistriDensity(x, a, b)), BOOST(bm::pdf(bm::fisher_f(a, b), x)),
               RMATH(::df(x, a, b, 0))});
  r.push_back({"FDistriIntegral",
               [](int n) { return TwoShapes(Uniform(n, 1e-3, 6, 7), kFDf1, kFDf2); },
               SWEEP(quor::FDistriIntegral(x, a, b)), BOOST(bm::cdf(bm::fisher_f(a, b), x)),
               RMATH(::pf(x, a, b, 1, 0))});
  r.push_back({"WeibullDensity",
               [](int n) { return TwoShapes(Uniform(n, 1e-3, 6, 8), {0.5, 1, 2, 3.5}, {1, 2}); },
               SWEEP(quor::WeibullDensity(x, a, b)), BOOST(bm::pdf(bm::weibull(a, b), x)),
               RMATH(::dweibull(x, a, b, 0))});
  // 300 successes among 1000, 100 drawn: k over 10..50. Boost's probability takes about 80 us a
  // point here (it factors the binomial coefficients into primes), minutes for each round of
  // 10^6 points: only libRmath is timed beside it.
  r.push_back({"HyperGeoDistriDensity",
               [](int n) {
                 TPoints p{Uniform(n, 10, 51, 9), {}, {}, {}};
                 for (auto& k : p.x) k = std::floor(k);
                 return p;
               },
               SWEEP(quor::HyperGeoDistriDensity(0.3, 1000, 100, static_cast<int>(x))),
               TSweep(), RMATH(::dhyper(x, 300, 700, 100, 0))});
  return r;
}

void PrintTable() {
  std::printf("\n%-22s %9s %11s %11s %11s %9s %9s %9s %9s\n", "routine", "points", "ours ns/pt",
              "boost ns/pt", "rmath ns/pt", "vs boost", "vs rmath", "vs faster", "max_rel");
  for (const auto& key : Order) {
    const TResult& r = Results[key];
    const size_t at = key.find('@');
    const double n = std::stod(key.substr(at + 1));
    std::printf("%-22s %9.0e %11.1f %11.1f %11.1f %9.2f %9.2f %9.2f %9.1e\n",
                key.substr(0, at).c_str(), n, r.ours / n * 1e9, r.boost / n * 1e9,
                r.rmath / n * 1e9, r.vsBoost, r.vsRmath, r.vsFaster, r.maxRel);
  }
  std::printf("\n%-22s %12s %12s %12s   (time at 10^7 / time at 10^6)\n", "growth", "ours",
              "boost", "rmath");
  for (const auto& key : Order) {
    const size_t at = key.find('@');
    if (key.substr(at + 1) != "10000000") continue;
    const std::string small = key.substr(0, at) + "@1000000";
    if (!Results.count(small)) continue;
    const TResult &a = Results[small], &b = Results[key];
    const auto g = [](double big, double sm) { return sm > 0 ? big / sm : 0.0; };
    std::printf("%-22s %12.2f %12.2f %12.2f\n", key.substr(0, at).c_str(), g(b.ours, a.ours),
                g(b.boost, a.boost), g(b.rmath, a.rmath));
  }
}

}  // namespace

int main(int argc, char** argv) {
  static const std::vector<TRoutine> routines = Routines();
  for (const auto& r : routines) {
    auto* b = benchmark::RegisterBenchmark(r.name.c_str(), [&r](benchmark::State& s) {
      Measure(s, r);
    });
    b->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);
    if (r.growth) b->Arg(10'000'000);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  return 0;
}
