// Tests of TWavelet1D: hand-computed Haar and D4 coefficients, each extension mode, perfect
// reconstruction and energy preservation of the periodic transform, levels, and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "math/Quor_wavelet.h"

namespace quor {
namespace {

class Wavelet1DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w = std::make_unique<TWavelet1D>(nullptr);
    w->SetName("W1");
  }
  void Load(const std::vector<double>& v) {
    w->SetSize(static_cast<int>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) w->SetDataVal(static_cast<int>(i) + 1, v[i]);
  }
  std::vector<double> Data() const {
    std::vector<double> v;
    for (int i = 1; i <= w->Size(); ++i) v.push_back(w->GetDataVal(i));
    return v;
  }
  void ExpectData(const std::vector<double>& want, double tol = 1e-14) const {
    ASSERT_EQ(w->Size(), static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i)
      EXPECT_NEAR(w->GetDataVal(static_cast<int>(i) + 1), want[i], tol) << "element " << i + 1;
  }
  static std::vector<double> TestSignal(int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(std::sin(0.7 * i) + 0.05 * i * i - (i % 3));
    return v;
  }
  static double Energy(const std::vector<double>& v) {
    double e = 0;
    for (double x : v) e += x * x;
    return e;
  }
  std::unique_ptr<TWavelet1D> w;
};

const double r2 = std::sqrt(2.0);
const double s3 = std::sqrt(3.0);

TEST_F(Wavelet1DTest, DefaultsAndElementAccess) {
  EXPECT_EQ(w->Order(), 2);
  EXPECT_EQ(w->Size(), 256);
  EXPECT_EQ(w->SignalExtMode(), wseWrap);
  EXPECT_EQ(w->WaveletFamily(), wlfDaubechies);
  for (int i = 1; i <= 256; ++i) ASSERT_EQ(w->GetDataVal(i), 0.0);
  w->SetDataVal(256, 5.5);
  w->SetDataVal(0, 9);    // ignored
  w->SetDataVal(257, 9);  // ignored
  EXPECT_EQ(w->GetDataVal(256), 5.5);
  EXPECT_EQ(w->GetDataVal(0), 0.0);
  EXPECT_EQ(w->GetDataVal(257), 0.0);
  EXPECT_EQ(w->GetDataVal(-1), 0.0);
  w->Clear();
  EXPECT_EQ(w->GetDataVal(256), 0.0);
  // A new size resets the data; a new order keeps them.
  w->SetDataVal(3, 1.25);
  w->SetOrder(3);
  EXPECT_EQ(w->GetDataVal(3), 1.25);
  w->SetSize(8);
  EXPECT_EQ(w->Size(), 8);
  EXPECT_EQ(Data(), std::vector<double>(8, 0.0));
}

TEST_F(Wavelet1DTest, HaarByHand) {
  w->SetOrder(1);
  Load({1, 1, 1, 1});
  w->SingleStep(false);
  ExpectData({r2, r2, 0, 0});
  Load({1, 1, 1, 1});
  w->Transform(2);
  ExpectData({2, 0, 0, 0});
  w->InverseTransform(2);
  ExpectData({1, 1, 1, 1});

  Load({1, 2, 3, 4});
  w->SingleStep(false);
  ExpectData({3 / r2, 7 / r2, -1 / r2, -1 / r2});
  w->PartialWLT(2, 0, false);  // second level on the approximations only
  ExpectData({5, -2, -1 / r2, -1 / r2});
}

// D4 on 1, 2, 3, 4: the first outputs reach two samples before the start, so each mode gives
// its own first approximation and detail; the second outputs need no extension.
TEST_F(Wavelet1DTest, D4ByHandInEachExtensionMode) {
  const double d = 4 * r2;
  struct {
    TWLSigExtMode Mode;
    std::vector<double> Want;
  } cases[] = {
      {wseWrap, {(5 + s3) / r2, (5 - s3) / r2, -r2, 0}},
      {wseZeroPad, {(5 - 3 * s3) / d, (5 - s3) / r2, (1 - s3) / d, 0}},
      {wseSymmetric, {10 / d, (5 - s3) / r2, -2 * s3 / d, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    w->SetSignalExtMode(c.Mode);
    Load({1, 2, 3, 4});
    w->SingleStep(false);
    ExpectData(c.Want);
  }
}

// A unit impulse at element 2 of a periodic D4 step reads the filter taps back, so the
// filters themselves are checked: h3 and h1 as approximations, g3 = -h0 and g1 = -h2 as
// details.
TEST_F(Wavelet1DTest, ImpulseShowsD4Filters) {
  const double d = 4 * r2;
  Load({0, 1, 0, 0});
  w->SingleStep(false);
  ExpectData({(1 - s3) / d, (3 + s3) / d, -(1 + s3) / d, -(3 - s3) / d});
}

// A linear signal has vanishing D4 details except where the filter wraps around the start.
TEST_F(Wavelet1DTest, LinearSignalD4DetailsOnlyAtWrap) {
  std::vector<double> lin;
  for (int i = 0; i < 16; ++i) lin.push_back(0.5 + 2.0 * i);
  Load(lin);
  w->SingleStep(false);
  EXPECT_GT(std::fabs(w->GetDataVal(9)), 1.0);
  for (int i = 10; i <= 16; ++i) EXPECT_NEAR(w->GetDataVal(i), 0.0, 1e-13) << i;
}

// The periodic transform is orthonormal: full-depth forward and inverse restore the signal and
// the coefficients keep its energy, for every order and also for signals shorter than the filter.
TEST_F(Wavelet1DTest, PeriodicTransformIsOrthonormal) {
  for (int order = 1; order <= 3; ++order) {
    for (int n : {2, 4, 8, 64}) {
      SCOPED_TRACE("order " + std::to_string(order) + " n " + std::to_string(n));
      w->SetOrder(order);
      const auto sig = TestSignal(n);
      Load(sig);
      w->Transform(100);
      EXPECT_NEAR(Energy(Data()), Energy(sig), 1e-12 * Energy(sig));
      w->InverseTransform(100);
      ExpectData(sig, 1e-11);
      // One step is orthonormal on its own as well.
      w->SingleStep(false);
      EXPECT_NEAR(Energy(Data()), Energy(sig), 1e-12 * Energy(sig));
      w->SingleStep(true);
      ExpectData(sig, 1e-11);
    }
  }
}

// Mirroring and padding change the first outputs, so a round trip restores only the samples
// that no extended tap touched.
TEST_F(Wavelet1DTest, NonPeriodicModesRestoreTheInterior) {
  for (TWLSigExtMode mode : {wseZeroPad, wseSymmetric}) {
    SCOPED_TRACE(static_cast<int>(mode));
    w->SetSignalExtMode(mode);
    const auto sig = TestSignal(16);
    Load(sig);
    w->SingleStep(false);
    w->SingleStep(true);
    const auto back = Data();
    double worst = 0;
    for (int i = 0; i < 16; ++i) {
      if (i >= 2 && i < 14) {
        EXPECT_NEAR(back[i], sig[i], 1e-13) << i;
      }
      worst = std::fmax(worst, std::fabs(back[i] - sig[i]));
    }
    EXPECT_GT(worst, 1e-3);
  }
  // Haar never reaches before the start, so every mode is exact there.
  w->SetOrder(1);
  for (TWLSigExtMode mode : {wseZeroPad, wseSymmetric}) {
    w->SetSignalExtMode(mode);
    const auto sig = TestSignal(32);
    Load(sig);
    w->Transform(5);
    w->InverseTransform(5);
    ExpectData(sig, 1e-13);
  }
}

// A constant mirrored is constant: every approximation is c*sqrt(2), every detail 0, even when
// the six-tap filter is longer than the signal and must reflect more than once.
TEST_F(Wavelet1DTest, SymmetricExtensionOfConstantSignal) {
  w->SetSignalExtMode(wseSymmetric);
  for (int order = 1; order <= 3; ++order) {
    for (int n : {2, 4, 16}) {
      SCOPED_TRACE("order " + std::to_string(order) + " n " + std::to_string(n));
      w->SetOrder(order);
      Load(std::vector<double>(static_cast<size_t>(n), 3.0));
      w->SingleStep(false);
      for (int i = 1; i <= n; ++i)
        EXPECT_NEAR(w->GetDataVal(i), i <= n / 2 ? 3.0 * r2 : 0.0, 1e-13) << i;
      Load(std::vector<double>(static_cast<size_t>(n), 3.0));
      w->Transform(100);
      EXPECT_NEAR(w->GetDataVal(1), 3.0 * std::sqrt(n), 1e-12);
      for (int i = 2; i <= n; ++i) EXPECT_NEAR(w->GetDataVal(i), 0.0, 1e-12) << i;
    }
  }
}

TEST_F(Wavelet1DTest, LevelsOfTheDriver) {
  const auto sig = TestSignal(32);
  // Level 0 and negative levels count as one step; one level equals a single step.
  for (int level : {0, -3, 1}) {
    Load(sig);
    w->SingleStep(false);
    const auto once = Data();
    Load(sig);
    w->Transform(level);
    EXPECT_EQ(Data(), once) << level;
  }
  // Two levels: the full step, then one on the leading half only.
  Load(sig);
  w->SingleStep(false);
  w->PartialWLT(16, 0, false);
  const auto twice = Data();
  Load(sig);
  w->Transform(2);
  EXPECT_EQ(Data(), twice);
  // More levels than the length allows stop at length 2.
  Load(sig);
  w->Transform(5);
  const auto full = Data();
  Load(sig);
  w->Transform(50);
  EXPECT_EQ(Data(), full);
  // A single element is left alone.
  w->SetSize(1);
  w->SetDataVal(1, 7);
  w->Transform(3);
  w->InverseTransform(3);
  w->SingleStep(false);
  EXPECT_EQ(w->GetDataVal(1), 7.0);
}

TEST_F(Wavelet1DTest, PartialStepOnASubrange) {
  w->SetOrder(1);
  Load({9, 9, 1, 1, 1, 1, 9, 9});
  w->PartialWLT(4, 2, false);
  ExpectData({9, 9, r2, r2, 0, 0, 9, 9});
  w->PartialWLT(4, 2, true);
  ExpectData({9, 9, 1, 1, 1, 1, 9, 9});
  // Calls outside the signal or with a length that is no power of two change nothing.
  const auto before = Data();
  struct {
    int n, offset;
  } refused[] = {{4, 6}, {8, 1}, {16, 0}, {4, -2}, {6, 0}, {3, 1}, {1, 0}, {0, 0}, {-4, 0}};
  for (const auto& c : refused) {
    w->PartialWLT(c.n, c.offset, false);
    w->PartialWLT(c.n, c.offset, true);
    EXPECT_EQ(Data(), before) << c.n << " " << c.offset;
  }
}

TEST_F(Wavelet1DTest, InvalidSizeKeepsState) {
  Load({1, 2, 3, 4});
  for (int bad : {100, 0, -4, 3, 1 << 24, (1 << 24) + 4, (1 << 30) + 1}) {
    try {
      w->SetSize(bad);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const EQuorWaveletError& e) {
      EXPECT_EQ(std::string(e.what()), "Component \"W1\": data length must be power of 2");
    }
  }
  ExpectData({1, 2, 3, 4});
  w->SetSize(1);
  EXPECT_EQ(w->Size(), 1);
}

TEST_F(Wavelet1DTest, InvalidOrderKeepsOrderAndFilters) {
  Load({0, 1, 0, 0});
  for (int bad : {4, 0, -1}) {
    try {
      w->SetOrder(bad);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const EQuorWaveletError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Component \"W1\": invalid order of Daubechies wavelet family");
    }
  }
  EXPECT_EQ(w->Order(), 2);
  w->SingleStep(false);  // still the D4 filters
  const double d = 4 * r2;
  ExpectData({(1 - s3) / d, (3 + s3) / d, -(1 + s3) / d, -(3 - s3) / d});
}

}  // namespace
}  // namespace quor
