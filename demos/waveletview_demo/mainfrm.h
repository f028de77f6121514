// The wavelet view demo's main form: one coefficient of an empty Daubechies wavelet transform
// set to 1 and transformed back shows that coefficient's wavelet; scroll bars choose the order
// and the coefficient, numeric labels show both.
#pragma once

#include "chart/Quor_rchart.h"
#include "controls/Quor_NumLab.h"
#include "math/Quor_wavelet.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::waveletview_demo {

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TPanel* Panel1;
  TLabel* Label2;
  TScrollBar* SBarOrder;
  TNumLab* NLabOrder;
  TLabel* Label1;
  TScrollBar* SBarCoeff;
  TNumLab* NLabCoeff;
  TBitBtn* BButExit;
  TRChart* RC1;
  TWavelet1D* DWT1;

  void FormShow(TObject* Sender);
  void SBarOrderChange(TObject* Sender);
  void SBarCoeffChange(TObject* Sender);
  void BButExitClick(TObject* Sender);

 private:
  void CreateControls();
  void Redraw();
};

}  // namespace quor::waveletview_demo
