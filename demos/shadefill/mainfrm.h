// The gradient demo's main form: the large panel GFQuad whose pattern, colours, steps and grid
// follow the controls beside it, and a decorative strip with the suite's name and a link.
#pragma once

#include "controls/Quor_ColSel.h"
#include "controls/Quor_NumIO.h"
#include "controls/Quor_Shadefill.h"
#include "controls/Quor_UrlLab.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::shadefill {

class TFrmGrafFill : public TForm {
 public:
  explicit TFrmGrafFill(TComponent* AOwner);

  TShadefill* GFQuad;
  TShadefill* Shadefill3;
  TColSel* ColSel1;
  TColSel* ColSel2;
  TSpeedButton* SBToggleColors;
  TRadioGroup* RGSelect;
  TNumIO* NIONumColors;
  TComboBox* CBoxGridMode;
  TColSel* CselGrid;
  TBitBtn* BButExit;
  TLabel* LblQuor;
  TUrlLab* LblLink;

  void FormShow(TObject* Sender);
  void RGSelectClick(TObject* Sender);
  void ColSel1Change(TObject* Sender);
  void ColSel2Change(TObject* Sender);
  void SBToggleColorsClick(TObject* Sender);
  void NIONumColorsChange(TObject* Sender);
  void CselGridChange(TObject* Sender);
  void CBoxGridModeChange(TObject* Sender);
  void BButExitClick(TObject* Sender);

 private:
  void CreatePanels();
  void CreateColorChoice();
  void CreateSettings();
  TLabel* MakeLabel(const char* Caption, int X, int Y);
  TColSel* MakeColSel(TRect R, TColor Color, TNotifyEvent OnChange);
};

}  // namespace quor::shadefill
