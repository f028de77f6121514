/*
 * Holds N complex samples as interleaved doubles and transforms them in place, so the same array
 * contains the signal before a transform and the spectral lines after it. Element numbers run from
 * 1, line numbers from 0: line j is element j + 1. Choose the size first, then samples and user
 * weights, then transform, then read the lines. The line readers fold line j with its mirror N - j
 * and scale by N on reading, because the forward transform leaves its sums unscaled. Extremes are
 * cached behind MaxValuesValid, which methods that change samples reset.
 */
#include "math/Quor_fourier.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <utility>

#include "base/Quor_univconst.h"
#include "math/internal/Quor_fourier_kernel.h"

namespace quor {

namespace {
// Sizes of 2^24 and more (and anything not positive) are refused: the test looks at exactly one
// set bit among the 24 lowest, so a larger size would either alias a small one or not be a
// power of two at all.
bool IsValidSize(int n) {
  if (n <= 0 || n >= (1 << 24)) return false;
  // A power of two has one set bit, which n - 1 clears: 8 & 7 = 0 passes, 12 & 11 = 8 does not.
  // Size 1 passes too.
  return (n & (n - 1)) == 0;
}
}  // namespace

TFastFourier::TFastFourier(TComponent* AOwner) : TComponent(AOwner) {
  try {
    FData.assign(2 * 256, 0.0);
    // Weights start at 1, so fwUserDef changes nothing at the initial size; after SetNumData they
    // are 0 and would blank the samples until they are set.
    FUserWgt.assign(256, 1.0);
  } catch (const std::bad_alloc&) {
    Fail(": not enough memory on heap");
  }
  FNumData = 256;
}

TFastFourier::~TFastFourier() = default;

void TFastFourier::Fail(const char* Tail) const {
  throw EQuorFourierError("Component \"" + Name() + "\"" + Tail);
}

void TFastFourier::SetNumData(int n) {
  if (!IsValidSize(n)) Fail(": data length must be power of 2");
  // Both arrays are built aside and moved in only when complete, so a failed allocation leaves the
  // old size and contents intact.
  std::vector<double> data, wgt;
  try {
    data.assign(2 * static_cast<size_t>(n), 0.0);
    wgt.assign(static_cast<size_t>(n), 0.0);
  } catch (const std::bad_alloc&) {
    Fail(": not enough memory on heap");
  }
  FData = std::move(data);
  FUserWgt = std::move(wgt);
  FNumData = n;
  MaxValuesValid = false;
}

double TFastFourier::RealSpec(int ix) const {
  return InRange(ix) ? FData[2 * static_cast<size_t>(ix) - 2] : 0.0;
}

void TFastFourier::SetRealSpec(int ix, double value) {
  if (!InRange(ix)) return;
  FData[2 * static_cast<size_t>(ix) - 2] = value;
  MaxValuesValid = false;
}

double TFastFourier::ImagSpec(int ix) const {
  return InRange(ix) ? FData[2 * static_cast<size_t>(ix) - 1] : 0.0;
}

void TFastFourier::SetImagSpec(int ix, double value) {
  if (!InRange(ix)) return;
  FData[2 * static_cast<size_t>(ix) - 1] = value;
  MaxValuesValid = false;
}

double TFastFourier::WgtFunction(int ix) const {
  return InRange(ix) ? FUserWgt[static_cast<size_t>(ix) - 1] : 0.0;
}

void TFastFourier::SetWgtFunction(int ix, double value) {
  // Weights act only during Transform, so the cached extremes stay valid.
  if (InRange(ix)) FUserWgt[static_cast<size_t>(ix) - 1] = value;
}

void TFastFourier::Clear() {
  std::fill(FData.begin(), FData.end(), 0.0);
  MaxValuesValid = false;
}

void TFastFourier::ClearReal() {
  for (size_t i = 0; i < FData.size(); i += 2) FData[i] = 0.0;
  MaxValuesValid = false;
}

void TFastFourier::ClearImag() {
  for (size_t i = 1; i < FData.size(); i += 2) FData[i] = 0.0;
  MaxValuesValid = false;
}

// Multiplies the samples themselves, so calling Transform twice weights twice. It leaves
// MaxValuesValid to DoSpectrum_demo, which follows it in Transform.
void TFastFourier::ApplyWindow() {
  const int N = FNumData;
  const double dN = N;
  auto scale = [this](int k, double w) {
    FData[2 * static_cast<size_t>(k) - 2] *= w;
    FData[2 * static_cast<size_t>(k) - 1] *= w;
  };
  if (FWgtWin == fwRectangle) return;
  if (FWgtWin == fwTriangle) {
    // Works inward from both ends: N = 8 gives 0.25, 0.5, 0.75, 1, 1, 0.75, 0.5, 0.25.
    for (int k = 1; k <= N / 2; ++k) {
      const double w = 2.0 * k / dN;
      scale(k, w);
      scale(N + 1 - k, w);
    }
    return;
  }
  const double pi = std::numbers::pi;
  for (int k = 1; k <= N; ++k) {
    // The angle is measured from sample N/2, where the weight peaks near 1; hence the cosine terms
    // below are all added instead of alternating in sign.
    const double c = k - dN / 2;
    const double th = 2 * pi * c / dN;
    double w = 1.0;
    switch (FWgtWin) {
      case fwCos2: {
        const double v = std::cos(pi * c / dN);
        w = v * v;
        break;
      }
      case fwGauss: {
        // At the last sample c = N/2, so v = 3 and the weight has fallen to exp(-4.5), about
        // 0.011.
        const double v = 6 * c / dN;
        w = std::exp(-0.5 * v * v);
        break;
      }
      case fwHamming:
        w = 0.543478261 + 0.456521739 * std::cos(th);
        break;
      case fwBlackman:
        w = 0.42659 + 0.49656 * std::cos(th) + 0.076848 * std::cos(2 * th);
        break;
      case fwBlkmHarris:
        w = 0.35875 + 0.48829 * std::cos(th) + 0.14128 * std::cos(2 * th) +
            0.01168 * std::cos(3 * th);
        break;
      case fwBlkmNuttall:
        w = 0.3635819 + 0.4891775 * std::cos(th) + 0.1365995 * std::cos(2 * th) +
            0.0106411 * std::cos(3 * th);
        break;
      case fwUserDef:
        w = FUserWgt[static_cast<size_t>(k) - 1];
        break;
      default:
        break;
    }
    scale(k, w);
  }
}

void TFastFourier::Transform() {
  ApplyWindow();
  DoSpectrum_demo(1);
}

// After Transform this returns the weighted samples, since the window is not undone.
void TFastFourier::InverseTransform() { DoSpectrum_demo(-1); }

void TFastFourier::DoSpectrum_demo(int isign) {
  const size_t N = static_cast<size_t>(FNumData);
  // The table length identifies its size: spans 1, 2, 4 for N = 8 need 7 pairs, 14 doubles. Both
  // directions share one table because the sign is applied in the butterflies.
  if (FTwiddles.size() != 2 * (N - 1)) {
    try {
      FTwiddles = detail::FourierTwiddles(N);
    } catch (const std::bad_alloc&) {
      Fail(": not enough memory on heap");
    }
  }
  detail::FourierButterflies(FData.data(), N, FTwiddles, isign);
  if (isign < 0) {
    const double dN = static_cast<double>(N);
    for (double& v : FData) v /= dN;
  }
  MaxValuesValid = false;
}

// re^2 + im^2 of line 0 or N/2, or of lines j and N - j together (the line N/2 is its own
// mirror and counts once, so the power lines add up to the signal's energy).
double TFastFourier::PowerSum(int line) const {
  const double a = Re(line) * Re(line) + Im(line) * Im(line);
  if (line == 0 || 2 * line == FNumData) return a;
  const int mirror = FNumData - line;
  return a + Re(mirror) * Re(mirror) + Im(mirror) * Im(mirror);
}

double TFastFourier::PowerSpec(int ix) const {
  if (ix < 0 || ix > FNumData / 2) return 0.0;
  return PowerSum(ix) / FNumData;
}

// For inner lines, adding the mirror's conjugate leaves just the real part of the signal, giving
// the amplitude of its cosine and sine together. PowerSum counts the imaginary part as well.
double TFastFourier::Magnitude(int ix) const {
  if (ix < 0 || ix > FNumData / 2) return 0.0;
  if (ix == 0 || 2 * ix == FNumData) return std::sqrt(PowerSum(ix)) / FNumData;
  const int mirror = FNumData - ix;
  const double re = Re(ix) + Re(mirror);
  const double im = Im(ix) - Im(mirror);
  return std::sqrt(re * re + im * im) / FNumData;
}

double TFastFourier::FourSerCosCoeff(int n) const {
  if (n < 0 || n > FNumData / 2) return 0.0;
  if (n == 0 || 2 * n == FNumData) return Re(n) / FNumData;
  return (Re(n) + Re(FNumData - n)) / FNumData;
}

double TFastFourier::FourSerSinCoeff(int n) const {
  if (n < 1 || n > FNumData / 2) return 0.0;
  // At n = N/2 the line is its own mirror, so the difference is 0.
  return (Im(n) - Im(FNumData - n)) / FNumData;
}

double TFastFourier::Phase(int ix) const {
  if (ix < 1 || ix > FNumData / 2) return 0.0;
  const double re = Re(ix), im = Im(ix);
  if (re != 0.0) return std::atan2(im, re);  // the full circle: re < 0 is the left half
  return im <= 0.0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
}

double TFastFourier::RMS(int FirstIx, int LastIx) const {
  const int half = FNumData / 2;
  FirstIx = std::clamp(FirstIx, 0, half);
  LastIx = std::clamp(LastIx, 0, half);
  if (FirstIx > LastIx) std::swap(FirstIx, LastIx);
  double sum = 0.0;
  for (int j = FirstIx; j <= LastIx; ++j) sum += PowerSum(j);
  // The squared lines sum to N times the squared samples, so dividing the root by N gives the root
  // mean square; the full band 0..N/2 covers the whole signal.
  return std::sqrt(sum) / FNumData;
}

double TFastFourier::FreqOfLine(int ix, double SampleTime) const {
  if (ix < 1 || ix > FNumData / 2) return 0.0;
  return ix / (SampleTime * FNumData);
}

int TFastFourier::LineOfFreq(double f, double SampleTime) const {
  // Rounded as a double first: a huge or NaN product must not be converted to int.
  const double k = std::nearbyint(FNumData * f * SampleTime);
  if (k >= 1.0 && k <= FNumData / 2) return static_cast<int>(k);
  return 0;
}

void TFastFourier::UpdateExtremes() {
  if (MaxValuesValid) return;
  const double big = static_cast<double>(uc_MaxDouble);
  FMaxReal = FMaxImag = -big;
  FMinReal = FMinImag = big;
  for (int k = 0; k < FNumData; ++k) {
    FMaxReal = std::max(FMaxReal, Re(k));
    FMinReal = std::min(FMinReal, Re(k));
    FMaxImag = std::max(FMaxImag, Im(k));
    FMinImag = std::min(FMinImag, Im(k));
  }
  FMaxPower = 0.0;
  for (int j = 1; j < FNumData / 2; ++j) FMaxPower = std::max(FMaxPower, PowerSpec(j));
  FMaxMagni = 0.0;
  for (int j = 1; j <= FNumData / 2; ++j) FMaxMagni = std::max(FMaxMagni, Magnitude(j));
  MaxValuesValid = true;
}

double TFastFourier::PowerMax() { UpdateExtremes(); return FMaxPower; }
double TFastFourier::MagniMax() { UpdateExtremes(); return FMaxMagni; }
double TFastFourier::RealMax() { UpdateExtremes(); return FMaxReal; }
double TFastFourier::ImagMax() { UpdateExtremes(); return FMaxImag; }
double TFastFourier::RealMin() { UpdateExtremes(); return FMinReal; }
double TFastFourier::ImagMin() { UpdateExtremes(); return FMinImag; }

}  // namespace quor
