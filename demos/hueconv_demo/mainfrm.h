// The colour calculator's main form: three scroll bars for hue, saturation and intensity, the
// colour and its red, green and blue parts on panels, the web colour code, and Invert Color.
#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::hueconv_demo {

class TFrmCCalc : public TForm {
 public:
  explicit TFrmCCalc(TComponent* AOwner);

  TScrollBar* SBarHue;
  TScrollBar* SBarSat;
  TScrollBar* SBarIntens;
  TLabel* LblHue;
  TLabel* LblSat;
  TLabel* LblIntens;
  TLabel* LblRed;
  TLabel* LblGreen;
  TLabel* LblBlue;
  TPanel* PnlColor;
  TPanel* PnlRed;
  TPanel* PnlGreen;
  TPanel* PnlBlue;
  TEdit* EdHTML;
  TButton* ButInvert;

  void FormShow(TObject* Sender);
  void SBarIntensChange(TObject* Sender);
  void ButInvertClick(TObject* Sender);

 private:
  // Red, green and blue of the three scroll bars.
  void CurrentRGB(int& R, int& G, int& B) const;
  TLabel* MakeLabel(const char* Caption, int X, int Y, int W, TAlignment Alignment);
  TScrollBar* MakeBar(int Y, int Max, int Position);
  TPanel* MakePanel(TRect R);
};

}  // namespace quor::hueconv_demo
