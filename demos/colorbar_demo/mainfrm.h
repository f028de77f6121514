// The colour scale demo's main form: the colour bar CS1, scroll bars for its colour limits,
// margins and axis range, radio groups for its orientation and frame, check boxes for its
// frame around the colours and colour extension, random colours, and the sample box Image1.
#pragma once

#include "chart/Quor_ColorScale.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::colorbar_demo {

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TColorScale* CS1;
  TPanel* Panel1;
  TSpeedButton* SButExit;
  TImage* Image1;
  TScrollBar* SBarColorLow;
  TScrollBar* SBarHighcolor;
  TScrollBar* SBarLeftM;
  TScrollBar* SBarRM;
  TScrollBar* SBarTM;
  TScrollBar* SBarBM;
  TRadioGroup* RGOrientation;
  TRadioGroup* RGFrame;
  TCheckBox* CBoxFramedColors;
  TCheckBox* CboxExtendColors;
  TBitBtn* ButChangeColors;
  TScrollBar* SBarHighRange;
  TScrollBar* SBarLowRange;

  void FormShow(TObject* Sender);
  void SButExitClick(TObject* Sender);
  void SBarColorLowChange(TObject* Sender);
  void SBarHighcolorChange(TObject* Sender);
  void SBarLeftMChange(TObject* Sender);
  void SBarRMChange(TObject* Sender);
  void SBarTMChange(TObject* Sender);
  void SBarBMChange(TObject* Sender);
  void RGOrientationClick(TObject* Sender);
  void RGFrameClick(TObject* Sender);
  void CBoxFramedColorsClick(TObject* Sender);
  void CboxExtendColorsClick(TObject* Sender);
  void ButChangeColorsClick(TObject* Sender);
  void SBarHighRangeChange(TObject* Sender);
  void SBarLowRangeChange(TObject* Sender);
  void CS1MouseMoveInScale(TObject* Sender, bool InScale, TShiftState Shift, double rMousePos);

  // The colour the bar shows at Value: its background where the colours end short of it.
  TColor ShownColor(double Value) const;

 private:
  void CreatePanel();
  void CreateColorScale();
  void CreateScrollBars();
  void CreateChoices();
  TLabel* MakeLabel(const char* Caption, int X, int Y);
  TScrollBar* MakeScrollBar(TRect R, int Min, int Max, int Position, TNotifyEvent OnChange);
  TCheckBox* MakeCheckBox(const char* Caption, TRect R, bool Checked, TNotifyEvent OnClick);
};

}  // namespace quor::colorbar_demo
