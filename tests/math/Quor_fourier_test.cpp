// Tests of TFastFourier: size rule, sample access, the transform against a direct sum, known
// spectra (impulse, constant, bin-frequency sine and cosine, Nyquist), round trip, Parseval,
// the weighting windows, phases, RMS bands, line/frequency mapping and the lazy extremes.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "math/Quor_fourier.h"
#include "math/internal/Quor_fourier_kernel.h"
#include "math/internal/Quor_kernels.h"
#include "platform/core/Random.h"

namespace quor {
namespace {

using cplx = std::complex<double>;
constexpr double kPi = std::numbers::pi;

class FourierTest : public ::testing::Test {
 protected:
  TFastFourier* Make(int n, const std::string& name = "") {
    auto* f = new TFastFourier(&owner_);
    if (!name.empty()) f->SetName(name);
    if (n != 256) f->SetSpectrumSize(n);
    return f;
  }
  static void Load(TFastFourier* f, const std::vector<cplx>& x) {
    for (size_t k = 0; k < x.size(); ++k) {
      f->SetRealSpec(static_cast<int>(k) + 1, x[k].real());
      f->SetImagSpec(static_cast<int>(k) + 1, x[k].imag());
    }
  }
  static std::vector<cplx> Samples(const TFastFourier* f) {
    std::vector<cplx> r;
    for (int k = 1; k <= f->SpectrumSize(); ++k) r.emplace_back(f->RealSpec(k), f->ImagSpec(k));
    return r;
  }
  static std::vector<cplx> RandomSignal(int n, uint32_t seed) {
    std::vector<cplx> x;
    uint32_t s = seed;
    auto next = [&s] {  // small LCG: reproducible values in -1..1
      s = s * 1664525u + 1013904223u;
      return (s >> 8) / double(1u << 24) * 2.0 - 1.0;
    };
    for (int k = 0; k < n; ++k) {
      const double re = next();
      x.emplace_back(re, next());
    }
    return x;
  }
  static void ExpectNear(const std::vector<cplx>& got, const std::vector<cplx>& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].real(), want[i].real(), tol) << "element " << i + 1;
      EXPECT_NEAR(got[i].imag(), want[i].imag(), tol) << "element " << i + 1;
    }
  }
  TComponent owner_{nullptr};
};

template <typename F>
std::string FourierMessage(F f) {
  try {
    f();
  } catch (const EQuorFourierError& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

TEST_F(FourierTest, CreateGivesDefaults) {
  auto* f = Make(256);
  EXPECT_EQ(f->SpectrumSize(), 256);
  EXPECT_EQ(f->WeightingWindow(), fwRectangle);
  EXPECT_EQ(f->FData.size(), 512u);
  for (int k = 1; k <= 256; ++k) {
    EXPECT_EQ(f->RealSpec(k), 0.0);
    EXPECT_EQ(f->WgtFunction(k), 1.0);
  }
}

TEST_F(FourierTest, SizeMustBePowerOfTwoBelowTwoTo24) {
  auto* f = Make(256, "fft");
  f->SetRealSpec(3, 7.0);
  // 2^24 + 4 has one set bit among the 24 lowest but is no power of two; 2^24 and the negative
  // values would make an unusable array.
  for (int bad : {96, 0, 3, -4, std::numeric_limits<int>::min(), 1 << 24, (1 << 24) + 4}) {
    EXPECT_EQ(FourierMessage([&] { f->SetSpectrumSize(bad); }),
              "Component \"fft\": data length must be power of 2")
        << bad;
    EXPECT_EQ(f->SpectrumSize(), 256);
    EXPECT_EQ(f->RealSpec(3), 7.0);
  }
  for (int good : {1, 2, 8, 1024}) {
    f->SetWgtFunction(1, 5.0);
    f->SetRealSpec(1, 5.0);
    f->SetSpectrumSize(good);
    EXPECT_EQ(f->SpectrumSize(), good);
    EXPECT_EQ(f->FData.size(), 2u * static_cast<size_t>(good));
    for (int k = 1; k <= good; ++k) {
      EXPECT_EQ(f->RealSpec(k), 0.0);
      EXPECT_EQ(f->WgtFunction(k), 0.0);  // a new size clears the user weights
    }
  }
}

TEST_F(FourierTest, AccessOutsideRangeIsForgivingAndLayoutIsInterleaved) {
  auto* f = Make(4);
  f->SetRealSpec(2, 1.5);
  f->SetImagSpec(2, -2.5);
  EXPECT_EQ(f->FData[2], 1.5);
  EXPECT_EQ(f->FData[3], -2.5);
  for (int ix : {0, 5, -1}) {
    f->SetRealSpec(ix, 9.0);
    f->SetImagSpec(ix, 9.0);
    f->SetWgtFunction(ix, 9.0);
    EXPECT_EQ(f->RealSpec(ix), 0.0);
    EXPECT_EQ(f->ImagSpec(ix), 0.0);
    EXPECT_EQ(f->WgtFunction(ix), 0.0);
  }
  for (size_t i = 0; i < f->FData.size(); ++i) {
    if (i != 2 && i != 3) {
      EXPECT_EQ(f->FData[i], 0.0) << i;
    }
  }
}

TEST_F(FourierTest, ClearsTouchTheirParts) {
  struct Case {
    void (TFastFourier::*clear)();
    bool realKept, imagKept;
  };
  for (const Case& c : {Case{&TFastFourier::Clear, false, false},
                        Case{&TFastFourier::ClearReal, false, true},
                        Case{&TFastFourier::ClearImag, true, false}}) {
    auto* f = Make(4);
    Load(f, {{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    EXPECT_EQ(f->RealMax(), 7.0);
    (f->*c.clear)();
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(f->RealSpec(k), c.realKept ? 2.0 * k - 1 : 0.0);
      EXPECT_EQ(f->ImagSpec(k), c.imagKept ? 2.0 * k : 0.0);
    }
    EXPECT_EQ(f->RealMax(), c.realKept ? 7.0 : 0.0);  // the extremes were recomputed
    EXPECT_EQ(f->ImagMax(), c.imagKept ? 8.0 : 0.0);
  }
}

TEST_F(FourierTest, ForwardMatchesDirectSumWithPositiveExponent) {
  for (int n : {1, 2, 4, 16, 64}) {
    auto* f = Make(n);
    const auto x = RandomSignal(n, 7u + static_cast<uint32_t>(n));
    Load(f, x);
    f->Transform();
    std::vector<cplx> want(static_cast<size_t>(n));
    for (int m = 0; m < n; ++m)
      for (int k = 0; k < n; ++k)
        want[static_cast<size_t>(m)] +=
            x[static_cast<size_t>(k)] * std::polar(1.0, 2 * kPi * m * k / n);
    ExpectNear(Samples(f), want, 1e-12 * n);
  }
}

TEST_F(FourierTest, ImpulseGivesFlatAndRotatingSpectra) {
  auto* f = Make(8);
  f->SetRealSpec(1, 1.0);
  f->Transform();
  ExpectNear(Samples(f), std::vector<cplx>(8, cplx(1, 0)), 1e-15);
  for (int j = 1; j <= 3; ++j) EXPECT_NEAR(f->Magnitude(j), 2.0 / 8, 1e-15);
  EXPECT_NEAR(f->Magnitude(4), 1.0 / 8, 1e-15);  // the Nyquist line has no mirror

  // An impulse at sample 2 (k = 1) turns by +2*pi/N per line.
  f->Clear();
  f->SetRealSpec(2, 1.0);
  f->Transform();
  for (int m = 0; m < 8; ++m) {
    EXPECT_NEAR(f->RealSpec(m + 1), std::cos(2 * kPi * m / 8), 1e-15) << m;
    EXPECT_NEAR(f->ImagSpec(m + 1), std::sin(2 * kPi * m / 8), 1e-15) << m;
  }
}

TEST_F(FourierTest, ConstantSignalFillsLineZeroOnly) {
  auto* f = Make(8);
  for (int k = 1; k <= 8; ++k) f->SetRealSpec(k, 1.0);
  f->Transform();
  std::vector<cplx> want(8);
  want[0] = 8.0;
  ExpectNear(Samples(f), want, 1e-15);
  EXPECT_DOUBLE_EQ(f->PowerSpec(0), 8.0);
  EXPECT_DOUBLE_EQ(f->Magnitude(0), 1.0);
  EXPECT_DOUBLE_EQ(f->FourSerCosCoeff(0), 1.0);
  EXPECT_EQ(f->FourSerSinCoeff(0), 0.0);
  EXPECT_EQ(f->PowerMax(), 0.0);  // line 0 is not part of the maximum
  EXPECT_NEAR(f->MagniMax(), 0.0, 1e-15);
}

TEST_F(FourierTest, BinFrequencyGivesOnePeakOfKnownSize) {
  struct Case {
    int n, line;
    double a, b;  // x_k = a cos + b sin at the line's frequency
  };
  for (const Case& c : {Case{64, 1, 1, 0}, Case{64, 5, 3, 2}, Case{256, 31, 0, 1.5},
                        Case{16, 7, -2, 0.5}}) {
    auto* f = Make(c.n);
    for (int k = 0; k < c.n; ++k) {
      const double a = 2 * kPi * c.line * k / c.n;
      f->SetRealSpec(k + 1, c.a * std::cos(a) + c.b * std::sin(a));
    }
    f->Transform();
    const double amp2 = c.a * c.a + c.b * c.b;
    for (int j = 0; j <= c.n / 2; ++j) {
      const bool peak = j == c.line;
      EXPECT_NEAR(f->Magnitude(j), peak ? std::sqrt(amp2) : 0.0, 1e-12) << c.n << "/" << j;
      EXPECT_NEAR(f->PowerSpec(j), peak ? amp2 * c.n / 2 : 0.0, 1e-9) << c.n << "/" << j;
      EXPECT_NEAR(f->FourSerCosCoeff(j), peak ? c.a : 0.0, 1e-12);
      EXPECT_NEAR(f->FourSerSinCoeff(j), peak ? c.b : 0.0, 1e-12);
    }
    EXPECT_NEAR(f->PowerMax(), amp2 * c.n / 2, 1e-9);
    EXPECT_NEAR(f->MagniMax(), std::sqrt(amp2), 1e-12);
  }
}

// A cosine of amplitude 0.5 at the Nyquist frequency: the line is its own mirror, so it counts
// once and reads 0.5, and its power equals the signal's energy.
TEST_F(FourierTest, NyquistLineCountsOnceAndIsLeftOutOfPowerMax) {
  auto* f = Make(8);
  for (int k = 0; k < 8; ++k) f->SetRealSpec(k + 1, k % 2 ? -0.5 : 0.5);
  f->Transform();
  EXPECT_NEAR(f->RealSpec(5), 4.0, 1e-14);
  EXPECT_NEAR(f->PowerSpec(4), 2.0, 1e-13);  // energy 8 * 0.25
  EXPECT_NEAR(f->Magnitude(4), 0.5, 1e-14);
  EXPECT_NEAR(f->FourSerCosCoeff(4), 0.5, 1e-14);
  EXPECT_NEAR(f->FourSerSinCoeff(4), 0.0, 1e-14);
  EXPECT_NEAR(f->RMS(4, 4), 0.5, 1e-14);
  EXPECT_NEAR(f->PowerMax(), 0.0, 1e-13);
  EXPECT_NEAR(f->MagniMax(), 0.5, 1e-14);
}

TEST_F(FourierTest, SpectralLinesOutsideRangeAreZero) {
  auto* f = Make(8);
  Load(f, RandomSignal(8, 3));
  f->Transform();
  for (int ix : {-1, 5, 100}) {
    EXPECT_EQ(f->PowerSpec(ix), 0.0);
    EXPECT_EQ(f->Magnitude(ix), 0.0);
    EXPECT_EQ(f->FourSerCosCoeff(ix), 0.0);
    EXPECT_EQ(f->FourSerSinCoeff(ix), 0.0);
    EXPECT_EQ(f->Phase(ix), 0.0);
  }
  EXPECT_EQ(f->Phase(0), 0.0);
}

TEST_F(FourierTest, RoundTripRestoresSignal) {
  for (int n : {1, 2, 8, 512}) {
    auto* f = Make(n);
    const auto x = RandomSignal(n, 11);
    Load(f, x);
    f->Transform();
    f->InverseTransform();
    ExpectNear(Samples(f), x, 1e-13);
    // And the other way round: the inverse first.
    f->InverseTransform();
    f->Transform();
    ExpectNear(Samples(f), x, 1e-13);
  }
}

TEST_F(FourierTest, SecondTransformGivesReversedScaledSignal) {
  auto* f = Make(8);
  const auto x = RandomSignal(8, 5);
  Load(f, x);
  f->Transform();
  f->Transform();
  std::vector<cplx> want;
  for (int k = 0; k < 8; ++k) want.push_back(8.0 * x[static_cast<size_t>((8 - k) % 8)]);
  ExpectNear(Samples(f), want, 1e-13);
}

TEST_F(FourierTest, ParsevalAndRmsBands) {
  const int n = 64;
  auto* f = Make(n);
  const auto x = RandomSignal(n, 21);
  Load(f, x);
  double energy = 0.0;
  for (const cplx& v : x) energy += std::norm(v);
  f->Transform();
  double spectral = 0.0;
  for (const cplx& v : Samples(f)) spectral += std::norm(v);
  EXPECT_NEAR(spectral / n, energy, 1e-11);

  // The power lines cover every element once, the Nyquist line included.
  double sumPower = 0.0;
  for (int j = 0; j <= n / 2; ++j) sumPower += f->PowerSpec(j);
  EXPECT_NEAR(sumPower, energy, 1e-11);

  const double whole = std::sqrt(spectral) / n;
  EXPECT_NEAR(f->RMS(0, n / 2), whole, 1e-13);
  EXPECT_NEAR(f->RMS(n / 2 + 5, -3), whole, 1e-13);  // clamped and exchanged
  EXPECT_NEAR(f->RMS(3, 3), std::sqrt(f->PowerSpec(3) * n) / n, 1e-13);
  EXPECT_NEAR(f->RMS(7, 2) * f->RMS(7, 2),
              f->RMS(2, 4) * f->RMS(2, 4) + f->RMS(5, 7) * f->RMS(5, 7), 1e-13);
}

// Samples (1, -2) everywhere; Transform then InverseTransform brings back the windowed samples.
TEST_F(FourierTest, WindowsWeightBothParts) {
  struct Case {
    TFastFourierWgtWin w;
    int k;
    double want;  // N = 8: k = 4 is the centre, k = 6 a quarter away, k = 8 the far end
  };
  const Case cases[] = {
      {fwRectangle, 1, 1.0},           {fwRectangle, 8, 1.0},
      {fwTriangle, 1, 0.25},           {fwTriangle, 8, 0.25},
      {fwTriangle, 3, 0.75},           {fwTriangle, 6, 0.75},
      {fwTriangle, 4, 1.0},            {fwTriangle, 5, 1.0},
      {fwCos2, 4, 1.0},                {fwCos2, 6, 0.5},
      {fwCos2, 8, 0.0},                {fwGauss, 4, 1.0},
      {fwGauss, 6, std::exp(-1.125)},  {fwGauss, 8, std::exp(-4.5)},
      {fwHamming, 4, 1.0},             {fwHamming, 6, 0.543478261},
      {fwHamming, 8, 0.086956522},     {fwBlackman, 4, 0.999998},
      {fwBlackman, 6, 0.349742},       {fwBlackman, 8, 0.006878},
      {fwBlkmHarris, 4, 1.0},          {fwBlkmHarris, 6, 0.21747},
      {fwBlkmHarris, 8, 0.00006},      {fwBlkmNuttall, 4, 1.0},
      {fwBlkmNuttall, 6, 0.2269824},   {fwBlkmNuttall, 8, 0.0003628},
  };
  for (const Case& c : cases) {
    auto* f = Make(8);
    f->SetWeightingWindow(c.w);
    Load(f, std::vector<cplx>(8, cplx(1, -2)));
    f->Transform();
    f->InverseTransform();
    EXPECT_NEAR(f->RealSpec(c.k), c.want, 1e-12) << int(c.w) << " k=" << c.k;
    EXPECT_NEAR(f->ImagSpec(c.k), -2 * c.want, 1e-12) << int(c.w) << " k=" << c.k;
  }
}

TEST_F(FourierTest, UserWindowIsZeroAfterResizeUntilSet) {
  auto* f = Make(256);
  f->SetWeightingWindow(fwUserDef);
  f->SetRealSpec(1, 3.0);
  f->Transform();  // the weights of a fresh component are 1
  EXPECT_NEAR(f->RealSpec(5), 3.0, 1e-15);

  f->SetSpectrumSize(4);
  Load(f, {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  f->Transform();
  EXPECT_EQ(f->RealMax(), 0.0);
  EXPECT_EQ(f->ImagMin(), 0.0);

  const double w[] = {0.5, 2.0, -1.0, 0.0};
  for (int k = 1; k <= 4; ++k) f->SetWgtFunction(k, w[k - 1]);
  Load(f, {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  f->Transform();
  f->InverseTransform();
  ExpectNear(Samples(f), {{0.5, 0.5}, {4, 4}, {-3, -3}, {0, 0}}, 1e-15);
}

TEST_F(FourierTest, PhaseOfLine) {
  struct Case {
    double re, im, want;
  };
  // Every quadrant: a negative real part lies in the left half of the circle.
  for (const Case& c : {Case{0, 0, -kPi / 2}, Case{0, -1, -kPi / 2}, Case{0, 2, kPi / 2},
                        Case{1, 1, kPi / 4}, Case{1, -1, -kPi / 4}, Case{-1, 1, 3 * kPi / 4},
                        Case{-1, -1, -3 * kPi / 4}, Case{-2, 0, kPi}, Case{3, 0, 0.0}}) {
    auto* f = Make(8);
    f->SetRealSpec(3, c.re);
    f->SetImagSpec(3, c.im);
    EXPECT_DOUBLE_EQ(f->Phase(2), c.want) << c.re << "," << c.im;
  }
}

TEST_F(FourierTest, LinesAndFrequencies) {
  auto* f = Make(256);
  EXPECT_DOUBLE_EQ(f->FreqOfLine(1, 0.001), 3.90625);
  EXPECT_DOUBLE_EQ(f->FreqOfLine(128, 0.001), 500.0);
  EXPECT_EQ(f->FreqOfLine(0, 0.001), 0.0);
  EXPECT_EQ(f->FreqOfLine(129, 0.001), 0.0);

  struct Case {
    double freq;
    int want;
  };
  const double inf = std::numeric_limits<double>::infinity();
  for (const Case& c : {Case{3.90625, 1}, Case{500.0, 128}, Case{503.0, 0}, Case{1.0, 0},
                        Case{9.765625, 2},   // 2.5 rounds to the even 2
                        Case{13.671875, 4},  // 3.5 rounds to the even 4
                        Case{-3.90625, 0}, Case{1e300, 0}, Case{inf, 0},
                        Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
    EXPECT_EQ(f->LineOfFreq(c.freq, 0.001), c.want) << c.freq;
  }
}

TEST_F(FourierTest, ExtremesFollowEveryWrite) {
  auto* f = Make(4);
  EXPECT_EQ(f->RealMax(), 0.0);
  EXPECT_EQ(f->RealMin(), 0.0);
  Load(f, {{1, -1}, {-3, 2}, {2, 5}, {0, -4}});
  EXPECT_EQ(f->RealMax(), 2.0);
  EXPECT_EQ(f->RealMin(), -3.0);
  EXPECT_EQ(f->ImagMax(), 5.0);
  EXPECT_EQ(f->ImagMin(), -4.0);
  f->SetImagSpec(4, -10.0);
  EXPECT_EQ(f->ImagMin(), -10.0);
  f->SetWeightingWindow(fwTriangle);
  f->Transform();
  double hi = -1e300;
  for (int k = 1; k <= 4; ++k) hi = std::max(hi, f->RealSpec(k));
  EXPECT_EQ(f->RealMax(), hi);
  f->SetSpectrumSize(2);
  EXPECT_EQ(f->RealMax(), 0.0);
  EXPECT_EQ(f->ImagMin(), 0.0);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// The transform exactly as the radix-2 loops read, 1-based over the interleaved array, with the
// factors of each stage taken from the table instead of a recurrence.
void PlainButterflies(std::vector<double>& data, size_t n, const std::vector<double>& tw,
                      int isign) {
  auto x = [&data](size_t pos) -> double& { return data[pos - 1]; };
  const size_t n2 = 2 * n;
  size_t j = 1;
  for (size_t i = 1; i < n2; i += 2) {
    if (j > i) {
      std::swap(x(i), x(j));
      std::swap(x(i + 1), x(j + 1));
    }
    size_t m = n;
    while (m >= 2 && j > m) {
      j -= m;
      m /= 2;
    }
    j += m;
  }
  for (size_t mmax = 2; n2 > mmax; mmax *= 2) {
    const size_t span = mmax / 2;
    for (size_t m = 1; m < mmax; m += 2) {
      const size_t t = 2 * (span - 1 + (m - 1) / 2);
      const double wr = tw[t], wi = isign * tw[t + 1];
      for (size_t i = m; i <= n2; i += 2 * mmax) {
        const size_t jj = i + mmax;
        const double tempr = wr * x(jj) - wi * x(jj + 1);
        const double tempi = wr * x(jj + 1) + wi * x(jj);
        x(jj) = x(i) - tempr;
        x(jj + 1) = x(i + 1) - tempi;
        x(i) += tempr;
        x(i + 1) += tempi;
      }
    }
  }
}

// Sizes below, at and beyond the cache block and the vector widths; signed zeros and an
// infinity make the bits depend on every product being formed as written.
TEST(FourierKernel, EveryInstructionPathMatchesThePlainLoops) {
  uint32_t seed = 5;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1u << 24) * 2.0 - 1.0;
  };
  for (int path = 0; path <= static_cast<int>(detail::WidestKernelPath()); ++path) {
    const auto before = detail::LimitKernelPath(static_cast<detail::TKernelPath>(path));
    for (size_t n : {1u, 2u, 4u, 8u, 16u, 32u, 128u, 1024u, 8192u, 32768u}) {
      std::vector<double> x(2 * n);
      for (double& v : x) v = next();
      x[0] = -0.0;
      if (n >= 4) x[5] = std::numeric_limits<double>::infinity();
      const auto tw = detail::FourierTwiddles(n);
      for (int isign : {1, -1}) {
        SCOPED_TRACE("path " + std::to_string(path) + " n=" + std::to_string(n) +
                     " isign=" + std::to_string(isign));
        auto want = x, got = x;
        PlainButterflies(want, n, tw, isign);
        detail::FourierButterflies(got.data(), n, tw, isign);
        EXPECT_EQ(std::memcmp(got.data(), want.data(), x.size() * sizeof(double)), 0);
      }
    }
    detail::LimitKernelPath(before);
  }
}

// Each factor within an ulp of cos and sin of pi*m/L computed in extended precision, and the
// factors at multiples of pi/4 exact where double has them.
TEST(FourierKernel, TwiddleFactorsAreAccurate) {
  const size_t n = 1 << 16;
  const auto tw = detail::FourierTwiddles(n);
  ASSERT_EQ(tw.size(), 2 * (n - 1));
  for (size_t L = 1; L < n; L *= 2)
    for (size_t m = 0; m < L; ++m) {
      const long double a = std::numbers::pi_v<long double> * m / L;
      const double c = tw[2 * (L - 1 + m)], s = tw[2 * (L - 1 + m) + 1];
      const double wc = static_cast<double>(std::cos(a)), ws = static_cast<double>(std::sin(a));
      // An ulp, or near zero the reference's own error (pi in extended precision is not exact).
      auto ulp = [](double v) { return std::max(std::nextafter(std::fabs(v), 2.0) - std::fabs(v), 1e-19); };
      ASSERT_LE(std::fabs(c - wc), ulp(wc)) << L << " " << m;
      ASSERT_LE(std::fabs(s - ws), ulp(ws)) << L << " " << m;
    }
  EXPECT_EQ(tw[2 * (2 - 1 + 1)], 0.0);  // cos(pi/2)
  EXPECT_EQ(tw[2 * (2 - 1 + 1) + 1], 1.0);
  EXPECT_EQ(tw[2 * (4 - 1 + 1)], tw[2 * (4 - 1 + 1) + 1]);  // cos(pi/4) = sin(pi/4)
}

// Forward and back at N = 65536: the samples come back to within a few rounding errors, as they
// do from a transform with exact factors; factors from a recurrence drift by ten times more.
TEST_F(FourierTest, RoundTripIsAccurateAtLargeSize) {
  const int n = 1 << 16;
  auto* f = Make(n);
  const auto x = RandomSignal(n, 17);
  Load(f, x);
  f->Transform();
  f->InverseTransform();
  double worst = 0.0;
  const auto y = Samples(f);
  for (size_t k = 0; k < x.size(); ++k) worst = std::max(worst, std::abs(y[k] - x[k]));
  EXPECT_LT(worst, 2.2e-15);  // twice what FFTW reaches on such a signal
}

}  // namespace
}  // namespace quor
