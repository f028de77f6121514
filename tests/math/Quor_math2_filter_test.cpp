// Smoothing, derivatives and filters: the documented window cases and texts, Savitzky-Golay
// against scipy, windowed-sinc kernels, and the Chebyshev design and zero-phase application
// against scipy.signal.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "math/Quor_math2.h"

namespace quor {
namespace {

struct Vec {
  TVector v{nullptr};
  explicit Vec(const std::vector<double>& x) {
    v.Resize(static_cast<int>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) v.SetVal(static_cast<int>(i) + 1, x[i]);
  }
  explicit Vec(int n) { v.Resize(n); }
};

std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const EQuorMath2Error& e) {
    return e.Message();
  }
  return "no error";
}

TEST(Quor_math2_filter, WindowRoutinesOnDocumentedSignals) {
  Vec x({1, 2, 3, 4, 5, 6, 7}), d(7);
  int events = 0;
  d.v.OnChange = [&](TObject*) { ++events; };
  MovingAverageSmooth(&x.v, 1, 7, &d.v, 3);
  const double avg[] = {2, 2, 3, 4, 5, 6, 6};
  for (int i = 1; i <= 7; ++i) EXPECT_DOUBLE_EQ(d.v.GetVal(i), avg[i - 1]) << i;
  EXPECT_EQ(events, 1);

  std::vector<double> quad, lin;
  for (int i = 1; i <= 20; ++i) {
    quad.push_back(0.5 * i * i - 3 * i + 2);
    lin.push_back(3.0 * i);
  }
  Vec q(quad), l(lin), out(20);
  PolynomialSmooth(&q.v, 1, 20, &out.v, 7);
  for (int i = 4; i <= 17; ++i) EXPECT_NEAR(out.v.GetVal(i), quad[static_cast<size_t>(i) - 1], 1e-12);
  FirstDeriv(&l.v, 1, 20, &out.v, 5);
  for (int i = 1; i <= 20; ++i) EXPECT_NEAR(out.v.GetVal(i), 3, 1e-13);
  for (int i = 1; i <= 20; ++i) quad[static_cast<size_t>(i) - 1] = 1.0 * i * i;
  Vec sq(quad);
  SecondDeriv(&sq.v, 1, 20, &out.v, 5);
  for (int i = 1; i <= 20; ++i) EXPECT_NEAR(out.v.GetVal(i), 2, 1e-12);

  Vec spike({1, 1, 9, 1, 1, 2, 2}), m(7);
  MovingMedianSmooth(&spike.v, 1, 7, &m.v, 3);
  EXPECT_EQ(m.v.GetVal(3), 1);
  WeightedAverageSmooth(&x.v, 1, 7, &m.v, 3);  // weights 1, 2, 1 over 4
  EXPECT_DOUBLE_EQ(m.v.GetVal(2), 2);
  // A sub-range lands at destination elements 1..m.
  MovingAverageSmooth(&x.v, 3, 7, &m.v, 3);
  EXPECT_DOUBLE_EQ(m.v.GetVal(1), 4);
  EXPECT_DOUBLE_EQ(m.v.GetVal(3), 5);
}

TEST(Quor_math2_filter, SavitzkyGolayMatchesScipy) {
  std::vector<double> s;
  for (int t = 1; t <= 30; ++t) s.push_back(std::sin(t / 3.0) + 0.1 * t);
  Vec x(s), d(30);
  // scipy.signal.savgol_coeffs(7, 2, deriv=k, use='dot') @ sig[e-3:e+4] at 0-based e = 5, 12,
  // 20, i.e. elements 6, 13, 21
  const int at[] = {6, 13, 21};
  const double ref[3][3] = {{1.504690220142009, 0.37569260741910565, 2.753657794568022},
                            {-0.02152519841830459, -0.00806182714342399, 0.3201581581329612},
                            {-0.09237419670081386, 0.09437722547822104, -0.0667423084124516}};
  void (*routine[])(const TVector*, int, int, TVector*, int) = {PolynomialSmooth, FirstDeriv,
                                                                SecondDeriv};
  for (int k = 0; k < 3; ++k) {
    routine[k](&x.v, 1, 30, &d.v, 7);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(d.v.GetVal(at[i]), ref[k][i], 1e-14) << k;
  }
}

TEST(Quor_math2_filter, WindowErrorsCarryTheirTexts) {
  Vec x(9), d(9);
  struct {
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {[&] { MovingAverageSmooth(&x.v, 1, 9, nullptr, 3); },
       "MovingAverageSmooth: either SourceVec or DestVec is undefined"},
      {[&] { MovingMedianSmooth(&x.v, 1, 9, &d.v, 4); },
       "MovingMedianSmooth: length of smoothing window must be odd"},
      {[&] { WeightedAverageSmooth(&x.v, 1, 9, &d.v, 1); },
       "WeightedAverageSmooth: length of smoothing window is out of range"},
      {[&] { MovingAverageSmooth(&x.v, 1, 3, &d.v, 3); },
       "MovingAverageSmooth: specified range for smoothing is smaller than the length of the "
       "smoothing windows"},
      {[&] { PolynomialSmooth(&x.v, 1, 5, &d.v, 5); },
       "PolynomialSmooth: specified range for smoothing is smaller than the length of the "
       "polynomial"},
      {[&] { FirstDeriv(&x.v, 1, 5, &d.v, 5); },
       "FirstDeriv: specified range for calculation is smaller than the length of the "
       "polynomial"},
      {[&] { SecondDeriv(&x.v, -4, 99, &d.v, 6); }, "SecondDeriv: length of polynomial must be odd"},
      {[&] { PolynomialSmooth(&x.v, 1, 9, &d.v, 3); },
       "PolynomialSmooth: length of polynomial is out of range"},
      {[&] { MovingKernelFilter(&x.v, 1, 9, &d.v, nullptr); },
       "MovingKernelfilter: SourceVec, DestVec and/or FilterKernel is undefined"},
      {[&] { MovingKernelFilter(&x.v, 1, 9, &d.v, &x.v); },
       "MovingKernelfilter: specified range for smoothing is smaller than the length of the "
       "kernel"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), c.text);
  Vec big(40), bd(40);
  EXPECT_EQ(ErrorOf([&] { PolynomialSmooth(&big.v, 1, 40, &bd.v, 27); }),
            "PolynomialSmooth: length of polynomial is out of range");
}

// |sum a_k z^-k / (1 - sum b_k z^-k)| at frequency f (fraction of the sampling rate).
double Gain(double a0, const TMatrix& C, double f) {
  const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * f);
  std::complex<double> num = a0, den = 1, zk = 1;
  for (int k = 1; k <= C.NrOfRows(); ++k) {
    zk *= z1;
    num += C.GetVal(1, k) * zk;
    den -= C.GetVal(2, k) * zk;
  }
  return std::abs(num / den);
}

TEST(Quor_math2_filter, ChebyshevDesignMatchesScipy) {
  TMatrix C(nullptr);
  double a0 = 0;
  // Ripple 0 is the Butterworth response: scipy.signal.butter(4, 0.2) and butter(4, 0.2,
  // 'high'); our b_k are scipy's -a[k].
  const double aLow[] = {0.00482434335771623, 0.01929737343086492, 0.02894606014629739,
                         0.01929737343086492, 0.00482434335771623};
  const double aHigh[] = {0.43284664499029185, -1.7313865799611674, 2.597079869941751,
                          -1.7313865799611674, 0.43284664499029185};
  const double den[] = {-2.3695130071820376, 2.31398841441588, -1.0546654058785676,
                        0.18737949236818488};
  for (bool high : {false, true}) {
    CalcChebFilterCoeffs(4, high, 0.1, 0, a0, &C);
    ASSERT_EQ(C.NrOfRows(), 4);
    const double* ref = high ? aHigh : aLow;
    EXPECT_NEAR(a0, ref[0], 1e-14);
    for (int k = 1; k <= 4; ++k) {
      EXPECT_NEAR(C.GetVal(1, k), ref[k], 1e-13) << k;
      EXPECT_NEAR(C.GetVal(2, k), -den[k - 1], 1e-13) << k;
    }
    EXPECT_NEAR(Gain(a0, C, high ? 0.5 : 0), 1, 1e-13);
  }
  // Ripple 0.5 %: the design puts -3 dB at the cutoff, scipy.signal.cheby1 its ripple edge, at
  // fe = arctan(tan(pi * 0.1) / cosh(arccosh(1 / eps) / 4)) / pi with eps = sqrt((100 / 99.5)^2
  // - 1), rp = 10 log10(1 + eps^2). freqz(cheby1(4, rp, 2 fe)) at f = 0, 0.05, 0.1, 0.2; the
  // design scales the pass band to gain 1 at 0, where cheby1 keeps 0.995.
  CalcChebFilterCoeffs(4, false, 0.1, 0.5, a0, &C);
  const double f[] = {0, 0.05, 0.1, 0.2};
  const double h[] = {0.9950000000000028, 0.995808214208947, 0.7071067811865466,
                      0.02023005059601494};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(Gain(a0, C, f[i]) * 0.995, h[i], 1e-12) << f[i];
  const double cden[] = {-2.7640305047044187, 3.122852678358541, -1.6645530241054276,
                         0.35022296033320116};
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(C.GetVal(2, k), -cden[k - 1], 1e-12);

  EXPECT_EQ(ErrorOf([&] { CalcChebFilterCoeffs(3, false, 0.1, 0, a0, &C); }),
            "CalcChebFilterCoeffs: NPoles must be even");
  EXPECT_EQ(ErrorOf([&] { CalcChebFilterCoeffs(22, false, 0.1, 0, a0, &C); }),
            "CalcChebFilterCoeffs: NPoles must be within 2..20");
  EXPECT_EQ(ErrorOf([&] { CalcChebFilterCoeffs(4, false, 0.1, 30, a0, &C); }),
            "CalcChebFilterCoeffs: invalid Ripple value");
  EXPECT_EQ(ErrorOf([&] { CalcChebFilterCoeffs(4, false, NAN, 1, a0, &C); }),
            "CalcChebFilterCoeffs: invalid cutoff frequency");
  CalcChebFilterCoeffs(20, true, 0.3, 1, a0, &C);  // the largest design fits its storage
  EXPECT_EQ(C.NrOfRows(), 20);
}

// A low-pass at 0 or a high-pass at 0.5 passes nothing and has no gain to normalise by: refused
// like any other invalid cutoff. The opposite ends stay finite designs.
TEST(Quor_math2_filter, ChebyshevCutoffsThatPassNothing) {
  TMatrix C(nullptr);
  double a0 = 0;
  for (bool high : {false, true})
    for (double ripple : {0.0, 0.5}) {
      EXPECT_EQ(ErrorOf([&] { CalcChebFilterCoeffs(4, high, high ? 0.5 : 0, ripple, a0, &C); }),
                "CalcChebFilterCoeffs: invalid cutoff frequency")
          << high << " " << ripple;
      CalcChebFilterCoeffs(4, high, high ? 0 : 0.5, ripple, a0, &C);
      EXPECT_TRUE(std::isfinite(a0)) << high << " " << ripple;
      for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(std::isfinite(C.GetVal(1, k)) && std::isfinite(C.GetVal(2, k))) << k;
    }
}

// The window's length is checked against the range before anything is sized by it.
TEST(Quor_math2_filter, HugeMedianWindowIsRefusedFirst) {
  Vec x(9), d(9);
  EXPECT_EQ(ErrorOf([&] { MovingMedianSmooth(&x.v, 1, 9, &d.v, INT_MAX); }),
            "MovingMedianSmooth: specified range for smoothing is smaller than the length of the "
            "smoothing windows");
}

TEST(Quor_math2_filter, ZeroPhaseImpulseResponse) {
  // scipy: F = lfilter(b, a, [0]*s + x + [0]*s); G = lfilter(b, a, F[::-1])[::-1]; dest = G[s:]
  // for butter(4, 0.2), an impulse at element 20 of 40, s = 5; elements 15..25
  const double ref[] = {-0.00128075304041964, 0.03902491776389616, 0.09222708628724785,
                        0.1469199779181501,   0.1883333753275956,  0.20380675385519414,
                        0.1883329878797049,   0.14692063303165057, 0.09223085776379772,
                        0.039033196165361,    -0.00126866169983536};
  TMatrix C(nullptr);
  double a0 = 0;
  CalcChebFilterCoeffs(4, false, 0.1, 0, a0, &C);
  Vec x(40), d(40);
  x.v.SetVal(20, 1);
  ChebychevFilter(&x.v, 1, 40, &d.v, a0, &C);
  for (int i = 15; i <= 25; ++i) EXPECT_NEAR(d.v.GetVal(i), ref[i - 15], 1e-13) << i;
  // A range that does not start at 1 keeps its positions and stays within the work storage.
  Vec e(40);
  ChebychevFilter(&x.v, 10, 40, &e.v, a0, &C);
  for (int i = 15; i <= 25; ++i) EXPECT_NEAR(e.v.GetVal(i), ref[i - 15], 1e-13) << i;
  EXPECT_EQ(e.v.GetVal(9), 0);
}

TEST(Quor_math2_filter, SincKernels) {
  TDoubleArray k;
  CalcSincLPKernel(5, 0.6, 0, k);  // cutoff 0.5
  double sum = 0;
  for (double v : k) sum += v;
  EXPECT_NEAR(sum, 1, 1e-15);
  TDoubleArray again;
  CalcSincLPKernel(5, 0.5, 0, again);
  EXPECT_EQ(k, again);
  EXPECT_EQ(CalcSincHPKernel(5, 0.6, 0, k), 2);
  sum = 0;
  for (double v : k) sum += v;
  EXPECT_NEAR(sum, 0, 1e-15);

  // |freqz(k)| at f = 0, 0.05, 0.1, 0.25 of the 21-point Hamming kernel for cutoff 0.1, built
  // in numpy from sin(2 pi f (i - c)) / (i - c) and 0.54 - 0.46 cos(2 pi i / 22)
  TVector kv(nullptr);
  CalcSincLPKernel(21, 0.1, 1, &kv);
  ASSERT_EQ(kv.NrOfElem(), 21);
  const double f[] = {0, 0.05, 0.1, 0.25};
  const double h[] = {1.0000000000000002, 0.9430522337209265, 0.49764722567048503,
                      7.0568903308730038e-04};
  for (int i = 0; i < 4; ++i) {
    std::complex<double> H = 0;
    for (int n = 1; n <= 21; ++n) H += kv.GetVal(n) * std::polar(1.0, -2 * M_PI * f[i] * (n - 1));
    EXPECT_NEAR(std::abs(H), h[i], 1e-14) << f[i];
  }
  // Band-pass and band-stop add up to the identity at the centre.
  TDoubleArray bp, bs;
  EXPECT_EQ(CalcSincBPKernel(21, 0.3, 0.1, 2, bp), 10);
  CalcSincBSKernel(21, 0.1, 0.3, 2, bs);
  for (size_t i = 0; i < bp.size(); ++i) EXPECT_NEAR(bp[i] + bs[i], i == 10 ? 1 : 0, 1e-15);

  // The kernel filter repeats the edge values beyond the range.
  Vec x({1, 2, 3, 4, 5, 6}), d(2), ker({0, 0, 1});
  MovingKernelFilter(&x.v, 1, 6, &d.v, &ker.v);
  ASSERT_EQ(d.v.NrOfElem(), 6);
  const double shifted[] = {2, 3, 4, 5, 6, 6};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(d.v.GetVal(i), shifted[i - 1]);
}

}  // namespace
}  // namespace quor
