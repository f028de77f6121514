// The box plot demo's symbol dialog: a mark selector below an OK and a Cancel button; a double
// click on a mark ends it as OK does.
#pragma once

#include "controls/Quor_MarkSel.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

namespace quor::boxplot_demo {

class TFrmSySelect;
// The dialog the main form opens; set while one exists.
inline TFrmSySelect* FrmSySelect = nullptr;

class TFrmSySelect : public TForm {
 public:
  explicit TFrmSySelect(TComponent* AOwner);
  ~TFrmSySelect() override;

  TPanel* Panel1;
  TSpeedButton* SBOK;
  TSpeedButton* SBCancel;
  TMarkSel* MarkSel1;

  void SBOKClick(TObject* Sender);
  void SBCancelClick(TObject* Sender);
  void MarkSel1MarkDblClick(TObject* Sender, int X, int Y, int Mark);
};

}  // namespace quor::boxplot_demo
