// The spectrum demo's main form: a noisy signal of three oscillations in the upper chart and
// one of seven spectra of it in the lower; scroll bars set the noise and the first frequency,
// a list the weighting window, a radio group the spectrum and a check box a logarithmic axis.
#pragma once

#include "chart/Quor_rchart.h"
#include "math/Quor_fourier.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::spectrum_demo {

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TRChart* RChart1;
  TRChart* RChart2;
  TLabel* Label1;
  TScrollBar* ScrollBar1;
  TLabel* Label2;
  TScrollBar* SBFreq1;
  TCheckBox* CBLogY;
  TLabel* Label3;
  TComboBox* CBoxWind;
  TRadioGroup* RGSpecType;
  TBitBtn* BButExit;
  TFastFourier* FastFourier1;

  void FormActivate(TObject* Sender);
  void ScrollBar1Change(TObject* Sender);
  void SBFreq1Change(TObject* Sender);
  void CBoxWindChange(TObject* Sender);
  void RGSpecTypeClick(TObject* Sender);
  void CBLogYClick(TObject* Sender);
  void BButExitClick(TObject* Sender);

  // Synthesises the signal, transforms it and draws both charts.
  void Recompute();

 private:
  void CreateControls();
  void SetUpChart(TRChart* C, const char* Caption, double XHigh, double YLow, double YHigh);
  double SpectrumValue(int Line) const;
  // The spectrum axis as the check box and the spectrum type ask, without recomputing.
  void ApplyLogAxis();
};

}  // namespace quor::spectrum_demo
