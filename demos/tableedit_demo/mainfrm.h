// The table editor demo's main form: a row of speed buttons over a numeric table editor that
// fills the window, the file dialogs for ASC files and a matrix the editor can be handed.
#pragma once

#include "controls/Quor_NTabEd.h"
#include "math/Quor_matrix.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Forms.h"

namespace quor::tableedit_demo {

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TPanel* Panel1;
  TSpeedButton* SBExit;
  TSpeedButton* SBInput;
  TSpeedButton* SBImport;
  TSpeedButton* SBExport;
  TSpeedButton* SBRandFill;
  TSpeedButton* SBAutoSize;
  TSpeedButton* SBColAtt;
  TSpeedButton* SBRowAtt;
  TSpeedButton* SBAssignExtMat;
  TPanel* Panel2;
  TNTabEd* NTabEd1;
  TOpenDialog* OpenDialog1;
  TSaveDialog* SaveDialog1;
  TMatrix* Matrix1;

  void SBExitClick(TObject* Sender);
  void SBInputClick(TObject* Sender);
  void SBImportClick(TObject* Sender);
  void SBExportClick(TObject* Sender);
  void SBRandFillClick(TObject* Sender);
  void SBColAttClick(TObject* Sender);
  void SBRowAttClick(TObject* Sender);
  void SBAutoSizeClick(TObject* Sender);
  void SBAssignExtMatClick(TObject* Sender);
  void NTabEd1ChangeSetup(TObject* Sender);

 private:
  void CreateButtons();
  void CreateEditor();
  TSpeedButton* Button(const std::string& Caption, int Left, int Width, TNotifyEvent OnClick);
};

}  // namespace quor::tableedit_demo
