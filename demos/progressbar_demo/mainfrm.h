// The progress bar demo's main form: PBar1 with its background picture "bakgnd.bmp" (beside
// the program), four smaller bars, the value scroll bar, and the controls for PBar1's
// direction, gradient, colours, text angle, frames, margins, picture and two special curtains.
#pragma once

#include <string>

#include "controls/Quor_ColSel.h"
#include "controls/Quor_ProgBar.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::progressbar_demo {

// Where the program looks for its background picture: beside itself, else the current folder.
std::string BackgroundPicture();

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TProgBar* PBar1;
  TProgBar* PBar2;
  TProgBar* PBar3;
  TProgBar* PBar4;
  TProgBar* PBar5;
  TScrollBar* ScrollBar1;
  TRadioGroup* RGDirection;
  TCheckBox* CBoxGradient;
  TColSel* ColSelMin;
  TColSel* ColSelMax;
  TRadioGroup* RGGradMode;
  TScrollBar* SBarTextAngle;
  TColSel* CSelBakgnd;
  TRadioGroup* RGOutFrame;
  TRadioGroup* RGInnerFrame;
  TScrollBar* SBarMarginTop;
  TScrollBar* SBarMarginBottom;
  TScrollBar* SBarMarginLeft;
  TScrollBar* SBarMarginRight;
  TBitBtn* BButLoadImage;
  TBitBtn* BButNoImage;
  TBitBtn* Button1;
  TBitBtn* BButSpecialCurtain2;
  TOpenDialog* OpenDialog1;

  void FormShow(TObject* Sender);
  void ScrollBar1Change(TObject* Sender);
  void RGDirectionClick(TObject* Sender);
  void RGGradModeClick(TObject* Sender);
  void RGOutFrameClick(TObject* Sender);
  void RGInnerFrameClick(TObject* Sender);
  void CBoxGradientClick(TObject* Sender);
  void ColSelMinChange(TObject* Sender);
  void ColSelMaxChange(TObject* Sender);
  void CSelBakgndChange(TObject* Sender);
  void SBarTextAngleChange(TObject* Sender);
  void SBarMarginChange(TObject* Sender);
  void PBar1ShowValue(TObject* Sender, std::string& Text);
  void BButLoadImageClick(TObject* Sender);
  void BButNoImageClick(TObject* Sender);
  void Button1Click(TObject* Sender);
  void BButSpecialCurtain2Click(TObject* Sender);

 private:
  void CreateBars();
  void CreateLargeBar();
  void CreateSmallBars();
  void CreateControls();
  void CreateFramesAndMargins();
  // After a curtain filled the map: gradient on, mode cgmMove, the selectors at the map's ends.
  void ShowCurtain();
  TProgBar* MakeBar(TRect R, TColor Min, TColor Max, double MaxValue, TDirection Direction);
  TScrollBar* MakeScrollBar(TRect R, int Max, int Position, TNotifyEvent OnChange);
  TColSel* MakeColSel(const char* Caption, int X, int Y, TColor Color, TNotifyEvent OnChange);
  TLabel* MakeLabel(const char* Caption, int X, int Y);
};

}  // namespace quor::progressbar_demo
