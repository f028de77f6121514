// The meter demo's main form: three meters, the first under control of the value bars, colour
// selectors, frame buttons, range and threshold bars, layout group, check boxes, caption,
// anchor size and the two needle dialogs.
#pragma once

#include "controls/Quor_ColSel.h"
#include "controls/Quor_Meter.h"
#include "controls/Quor_NumLab.h"
#include "needlefrm.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::meter_demo {

class TForm2 : public TForm {
 public:
  explicit TForm2(TComponent* AOwner);

  TMeter* Meter1;
  TMeter* Meter2;
  TMeter* Meter3;
  TPanel* Panel1;
  TBitBtn* SBExit;
  TScrollBar* SBValue;
  TScrollBar* SBarValue2;
  TLabel* LblMainNeedle;
  TLabel* LblSecNeedle;
  TNumLab* NumLab1;
  TColSel* CSMeterBkgnd;
  TColSel* CSColorCover;
  TColSel* CSColorScale;
  TColSel* CSColorText;
  TBitBtn* SBColBak;
  TColorDialog* ColorDialog1;
  TGroupBox* GroupBox1;
  TRadioButton* RBRaised;
  TRadioButton* RBLowered;
  TRadioButton* RBEmbossed;
  TRadioButton* RBEngraved;
  TRadioButton* RBSimple;
  TRadioButton* RBNone;
  TGroupBox* GroupBox2;
  TScrollBar* SBMinVal;
  TScrollBar* SBMaxVal;
  TGroupBox* GroupBox3;
  TScrollBar* SBThreshLow;
  TScrollBar* SBThreshHigh;
  TRadioGroup* RGLayout;
  TCheckBox* CBShortTicks;
  TCheckBox* CBScaleLine;
  TCheckBox* CBVisThresh;
  TCheckBox* CBLimHigh;
  TCheckBox* CBLimLow;
  TCheckBox* CBAnchorOn;
  TEdit* EdCaption;
  TScrollBar* SBAnchorSize;
  TBitBtn* BButNeedleLayout;
  TBitBtn* BButNeedle2Layout;

  void FormShow(TObject* Sender);
  void SBExitClick(TObject* Sender);
  void SBValueChange(TObject* Sender);
  void SBarValue2Change(TObject* Sender);
  void CSMeterBkgndChange(TObject* Sender);
  void CSColorCoverChange(TObject* Sender);
  void CSColorScaleChange(TObject* Sender);
  void CSColorTextChange(TObject* Sender);
  void SBColBakClick(TObject* Sender);
  void FrameStyleClick(TObject* Sender);
  void EdCaptionChange(TObject* Sender);
  void SBMaxValChange(TObject* Sender);
  void SBMinValChange(TObject* Sender);
  void SBThreshLowChange(TObject* Sender);
  void SBThreshHighChange(TObject* Sender);
  void RGLayoutClick(TObject* Sender);
  void CheckBoxClick(TObject* Sender);
  void SBAnchorSizeChange(TObject* Sender);
  void BButNeedleLayoutClick(TObject* Sender);
  void BButNeedle2LayoutClick(TObject* Sender);

 private:
  void CreateMeters();
  void CreateMeter1();
  void CreateMeter2();
  void CreateMeter3();
  void CreatePanel();
  void CreateColourControls();
  void CreateFrameGroup();
  void CreateRangeGroups();
  void CreateOptions();
  // The two value bars cover the meter's range, so that every position is a value it shows.
  void FitValueBars();
  void RangeChanged();
  // Edits one of Meter1's needles in the dialog; Main also carries the anchor over.
  void EditNeedle(TNeedleLayout* N, bool Main);
  TScrollBar* MakeScrollBar(TWinControl* Parent, TRect R, TScrollBarKind Kind, int Min, int Max,
                            int Position, TNotifyEvent OnChange);
  TLabel* MakeLabel(TWinControl* Parent, const char* Caption, TRect R);
  TColSel* MakeColSel(const char* Caption, int Y, TColor Color, TNotifyEvent OnChange);
  TCheckBox* MakeCheckBox(const char* Caption, TRect R, bool Checked);
};

}  // namespace quor::meter_demo
