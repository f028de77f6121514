// TWavelet1D: a signal of power-of-two length transformed in place into orthonormal Daubechies
// wavelet coefficients and back, one level or several at a time, with a choice of how the
// signal is extended before its start.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Quor_quorbase.h"
#include "platform/core/Object.h"

namespace quor {

QUOR_DECLARE_EXCEPTION(EQuorWaveletError, EQuorError);

enum TWLSigExtMode : uint8_t { wseWrap, wseZeroPad, wseSymmetric };
enum TWaveletFamily : uint8_t { wlfDaubechies };

class TWavelet1D : public TComponent {
 public:
  explicit TWavelet1D(TComponent* AOwner);
  ~TWavelet1D() override;

  TWaveletFamily WaveletFamily() const { return FWaveletFam; }
  void SetWaveletFamily(TWaveletFamily Value) { FWaveletFam = Value; }
  int Order() const { return FOrder; }
  void SetOrder(int Value);
  int Size() const { return FNumData; }
  void SetSize(int Value) { SetNumData(Value); }
  void SetNumData(int Value);
  TWLSigExtMode SignalExtMode() const { return FWLSigExtMode; }
  void SetSignalExtMode(TWLSigExtMode Value) { SetSigExtMode(Value); }
  void SetSigExtMode(TWLSigExtMode Value) { FWLSigExtMode = Value; }

  // 1-based; outside 1..Size reads give 0 and writes are ignored.
  double GetDataVal(int ix) const;
  void SetDataVal(int ix, double v);

  void Clear();
  void Transform(int Level);
  void InverseTransform(int Level);
  void SingleStep(bool inverse);
  // One step on the n elements from the 0-based offset. A call whose n is not a power of two
  // or whose range leaves the signal does nothing.
  void PartialWLT(int n, int offset, bool inverse);
  void DoWLT(int Level, bool inverse);

 private:
  [[noreturn]] void Error(const char* Reason) const;
  void BuildFilters();

  int FNumData = 0;
  std::vector<long double> FData;
  int FOrder = 2;
  std::vector<long double> FCoeffsLP;
  std::vector<long double> FCoeffsHP;
  TWLSigExtMode FWLSigExtMode = wseWrap;
  TWaveletFamily FWaveletFam = wlfDaubechies;
};

}  // namespace quor
