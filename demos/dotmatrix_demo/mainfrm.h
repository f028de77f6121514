// The dot-matrix demo: a one-line dot-matrix display refreshed twice a second with the time or
// the share of the day gone (TFrmMain), and a control panel for every setting of the display
// (TFrmControl), shown by a right click into the display.
#pragma once

#include <functional>
#include <string>

#include "controls/Quor_ColSel.h"
#include "controls/Quor_RasterLab.h"
#include "platform/core/DateTime.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

namespace quor::dotmatrix_demo {

class TFrmMain;
class TFrmControl;
inline TFrmMain* FrmMain = nullptr;
inline TFrmControl* FrmControl = nullptr;

class TFrmMain : public TForm {
 public:
  explicit TFrmMain(TComponent* AOwner);
  ~TFrmMain() override;

  TRasterLab* RLab1;
  TTimer* Timer1;

  void FormShow(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void RLab1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void RLab1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
};

class TFrmControl : public TForm {
 public:
  explicit TFrmControl(TComponent* AOwner);
  ~TFrmControl() override;

  TEdit* EdText;
  TRadioGroup* RGDotSize;
  TRadioGroup* RGDotSpacing;
  TRadioGroup* RGScroll;
  TRadioGroup* RGScrollSpeed;
  TRadioGroup* RGScrollStep;
  TColSel* CSelDotFg;
  TColSel* CSelDotBg;
  TColSel* CSelBg;
  TCheckBox* CBoxProportional;
  TRadioGroup* RGFrameStyle;
  TComboBox* ComboBlockMode;
  TRadioGroup* RGPlaceHolder;
  TButton* BButFont;
  TButton* BButDefaultFont;
  TButton* BButCloseUI;
  TFontDialog* FontDialog1;

  // The clock the place holders read; tests fix it.
  std::function<TDateTime()> Clock = [] { return Now(); };
  // The text of EdText with its first "<dat>" replaced as RGPlaceHolder says.
  std::string ExpandedText() const;

  void FormShow(TObject* Sender);
  void EdTextChange(TObject* Sender);
  void RGDotSizeClick(TObject* Sender);
  void RGDotSpacingClick(TObject* Sender);
  void RGScrollClick(TObject* Sender);
  void RGScrollSpeedClick(TObject* Sender);
  void RGScrollStepClick(TObject* Sender);
  void CSelDotFgChange(TObject* Sender);
  void CSelDotBgChange(TObject* Sender);
  void CSelBgChange(TObject* Sender);
  void CBoxProportionalClick(TObject* Sender);
  void RGFrameStyleClick(TObject* Sender);
  void ComboBlockModeChange(TObject* Sender);
  void BButFontClick(TObject* Sender);
  void BButDefaultFontClick(TObject* Sender);
  void BButCloseUIClick(TObject* Sender);

 private:
  TRadioGroup* MakeGroup(TRect R, const char* Caption, std::initializer_list<const char*> Items,
                         int Columns, int Selected, TNotifyEvent OnClick);
  TColSel* MakeColSel(TRect R, const char* Caption, TColor Colour, TNotifyEvent OnChange);
  TButton* MakeButton(TRect R, const char* Caption, TNotifyEvent OnClick);
};

}  // namespace quor::dotmatrix_demo
