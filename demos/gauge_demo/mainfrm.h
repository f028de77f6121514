// The gauge demo's main form: a horizontal gauge under control of the value bar, index and
// background lists, colour selectors, margin bars, frame lists and the dial switch, with the
// scale value under the mouse in a numeric label, and a vertical thermometer gauge beside it.
#pragma once

#include "controls/Quor_ColSel.h"
#include "controls/Quor_NumLab.h"
#include "controls/Quor_ScaleGauge.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::gauge_demo {

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TNumLab* NLabGaugeCoord;
  TScaleGauge* SGauge1;
  TScaleGauge* SGauge2;
  TScrollBar* SBarValue;
  TComboBox* CBoxIdxMode;
  TCheckBox* CBoxScaleFixed;
  TComboBox* ComboBox1;
  TColSel* CSelBg1;
  TColSel* CSelBg2;
  TScrollBar* SBarMarginLeft;
  TScrollBar* SBarMarginRight;
  TScrollBar* SBarMarginTop;
  TScrollBar* SBarMarginBottom;
  TComboBox* CBoxFrStyleOuter;
  TComboBox* CBoxFrStyleInner;
  TColSel* CSelColorCover;
  TColSel* CSelIdx1;
  TColSel* CSelIdx2;

  void FormShow(TObject* Sender);
  void SBarValueChange(TObject* Sender);
  void CBoxIdxModeChange(TObject* Sender);
  void ComboBox1Change(TObject* Sender);
  void CSelBg1Change(TObject* Sender);
  void CSelBg2Change(TObject* Sender);
  void CSelIdx1Change(TObject* Sender);
  void CSelIdx2Change(TObject* Sender);
  void CSelColorCoverChange(TObject* Sender);
  void CBoxFrStyleOuterChange(TObject* Sender);
  void CBoxFrStyleInnerChange(TObject* Sender);
  void CBoxScaleFixedClick(TObject* Sender);
  void SBarMarginChange(TObject* Sender);
  void SGauge1MouseMoveInGauge(TObject* Sender, bool InGauge, TShiftState Shift, double rMousePos);

 private:
  void CreateGauges();
  void CreateValueControls();
  void CreateBackgroundGroup();
  void CreateMarginGroup();
  void CreateFrameAndColourGroups();
  TGroupBox* MakeGroup(const char* Caption, TRect R);
  TLabel* MakeLabel(TWinControl* Parent, const char* Caption, TRect R);
  TComboBox* MakeList(TWinControl* Parent, TRect R, std::initializer_list<const char*> Items, int Index,
                      TNotifyEvent OnChange);
  TColSel* MakeColSel(TWinControl* Parent, TRect R, TColor Color, TNotifyEvent OnChange);
  TScrollBar* MakeScrollBar(TWinControl* Parent, TRect R, int Min, int Max, int Position, TNotifyEvent OnChange);
};

}  // namespace quor::gauge_demo
