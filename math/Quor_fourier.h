// TFastFourier: N complex samples (N a power of two) weighted with a window and transformed in
// place by a radix-2 FFT, with power spectrum, magnitudes, phases, Fourier-series coefficients,
// their extremes, an RMS value of a band and the mapping between lines and frequencies.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Quor_quorbase.h"
#include "platform/core/Object.h"

namespace quor {

QUOR_DECLARE_EXCEPTION(EQuorFourierError, EQuorError);

enum TFastFourierWgtWin : uint8_t {
  fwRectangle,
  fwTriangle,
  fwCos2,
  fwGauss,
  fwHamming,
  fwBlackman,
  fwBlkmHarris,
  fwBlkmNuttall,
  fwUserDef
};

class TFastFourier : public TComponent {
 public:
  explicit TFastFourier(TComponent* AOwner);
  ~TFastFourier() override;

  // ---- size and window
  int SpectrumSize() const { return FNumData; }
  void SetSpectrumSize(int n) { SetNumData(n); }
  // Accepts powers of two below 2^24; samples and user weights become 0.
  void SetNumData(int n);
  TFastFourierWgtWin WeightingWindow() const { return FWgtWin; }
  void SetWeightingWindow(TFastFourierWgtWin w) { SetWgtWin(w); }
  void SetWgtWin(TFastFourierWgtWin w) { FWgtWin = w; }

  // ---- samples (element numbers 1..N; 0 outside, writes outside ignored)
  double RealSpec(int ix) const;
  void SetRealSpec(int ix, double value);
  double ImagSpec(int ix) const;
  void SetImagSpec(int ix, double value);
  double WgtFunction(int ix) const;
  void SetWgtFunction(int ix, double value);
  void Clear();
  void ClearReal();
  void ClearImag();

  // ---- transforms
  void Transform();
  void InverseTransform();
  // +1 forward, -1 inverse (divided by N); no window.
  void DoSpectrum_demo(int isign);

  // ---- spectral lines 0..N/2
  double PowerSpec(int ix) const;
  double Magnitude(int ix) const;
  double FourSerCosCoeff(int n) const;
  double FourSerSinCoeff(int n) const;
  double Phase(int ix) const;
  double RMS(int FirstIx, int LastIx) const;
  double FreqOfLine(int ix, double SampleTime) const;
  int LineOfFreq(double f, double SampleTime) const;

  // ---- extremes, computed on demand
  double PowerMax();
  double MagniMax();
  double RealMax();
  double ImagMax();
  double RealMin();
  double ImagMin();

  // Sample k (1-based) has its real part at 2k-2 and its imaginary part at 2k-1.
  std::vector<double> FData;

 private:
  int FNumData = 0;
  TFastFourierWgtWin FWgtWin = fwRectangle;
  bool MaxValuesValid = false;
  double FMaxReal = 0, FMaxImag = 0, FMinReal = 0, FMinImag = 0;
  double FMaxPower = 0, FMaxMagni = 0;
  std::vector<double> FUserWgt;
  std::vector<double> FTwiddles;  // of the last size transformed

  bool InRange(int ix) const { return ix >= 1 && ix <= FNumData; }
  double Re(int line) const { return FData[2 * static_cast<size_t>(line)]; }
  double Im(int line) const { return FData[2 * static_cast<size_t>(line) + 1]; }
  double PowerSum(int line) const;
  void ApplyWindow();
  void UpdateExtremes();
  [[noreturn]] void Fail(const char* Tail) const;
};

}  // namespace quor
