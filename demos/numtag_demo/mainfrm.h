// The numeric label demo's main form: NumLab1 with a scroll bar for its value, radio buttons
// for its display type (with the date format edit), frame style and three alignments, a check
// box for the plus sign, four colour selectors, and four scroll bars for its precision, width,
// left space and label width, each echoed by a small read-out.
#pragma once

#include <vector>

#include "controls/Quor_ColSel.h"
#include "controls/Quor_NumLab.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::numtag_demo {

class TFrmNumLab : public TForm {
 public:
  explicit TFrmNumLab(TComponent* AOwner);

  TNumLab* NumLab1;
  TNumLab* NLabPreci;
  TNumLab* NLabWidth;
  TNumLab* NLabLeftSpace;
  TNumLab* NLabLabelWidth;
  TScrollBar* ScrollBar1;
  TScrollBar* SBPrecis;
  TScrollBar* SBWidth;
  TScrollBar* SBLeftSpace;
  TScrollBar* ScrollBar2;
  TGroupBox* GBDisplayType;
  // In the order of the group: Fixed point ... Deg. Min. Seconds.
  std::vector<TRadioButton*> RBDisplay;
  TEdit* EdDateTime;
  TGroupBox* GBFrameStyle;
  std::vector<TRadioButton*> RBFrame;  // Raised, Lowered, Embossed, Engraved, Simple, None
  TRadioGroup* RGLeftAlign;
  TRadioGroup* RGNumAlign;
  TRadioGroup* RGRightAlign;
  TCheckBox* CBForcePlusSign;
  TColSel* ColSel1;
  TColSel* ColSel2;
  TColSel* ColSel3;
  TColSel* ColSel4;
  TBitBtn* BButExit;

  void FormActivate(TObject* Sender);
  void ScrollBar1Change(TObject* Sender);
  void DisplayTypeClick(int Index);
  void EdDateTimeChange(TObject* Sender);
  void FrameClick(int Index);
  void AlignmentClick(TObject* Sender);
  void ColSel1Change(TObject* Sender);
  void ColSel2Change(TObject* Sender);
  void ColSel3Change(TObject* Sender);
  void ColSel4Change(TObject* Sender);
  void CBForcePlusSignClick(TObject* Sender);
  void SBPrecisChange(TObject* Sender);
  void SBWidthChange(TObject* Sender);
  void SBLeftSpaceChange(TObject* Sender);
  void ScrollBar2Change(TObject* Sender);
  void BButExitClick(TObject* Sender);

 private:
  void CreateLabels();
  void CreateDisplayTypes();
  void CreateFrameAndAlignment();
  void CreateColors();
  void CreateSizeBars();
  TNumLab* MakeReadOut(const char* Caption, TDisplay Type, double Value, int Y);
  TScrollBar* MakeBar(TRect R, int Max, int Position, TNotifyEvent OnChange);
  TRadioButton* MakeRadio(TWinControl* Parent, const char* Caption, TRect R, bool Checked,
                          TNotifyEvent OnClick);
  TColSel* MakeColSel(const char* Caption, int X, TColor Color, TNotifyEvent OnChange);
};

}  // namespace quor::numtag_demo
