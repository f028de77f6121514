// The report list demo's main form: the list RL1 of generated customer records with sorting
// by header clicks, multi-row selection, a check-box column, colours, shading, grid lines, the
// row editor on a double click, and saving and loading the list as a file.
#pragma once

#include "controls/Quor_ColSel.h"
#include "controls/Quor_replist.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::replist_demo {

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TReportListView* RL1;
  TLabel* Label5;
  TButton* BButAddRow;
  TButton* BButUnsort;
  TSpeedButton* SBCheckedCol1;
  TButton* BButLoadXML;
  TButton* ButStoreXML;
  TColSel* CSText;
  TColSel* CSBkg1;
  TColSel* CSBkg2;
  TSpeedButton* SpeedButton1;
  TSpeedButton* SpeedButton2;
  TScrollBar* SBarRowPat;
  TCheckBox* CBVertLines;
  TCheckBox* CBHorzLines;
  TButton* BButExit;
  TColorDialog* ColorDialog1;
  TOpenDialog* OpenDialog1;
  TSaveDialog* SaveDialog1;

  // Row n gets its number, a random first and last name, city and country, and a date.
  void FillRow(int n);

  void FormShow(TObject* Sender);
  void BButAddRowClick(TObject* Sender);
  void BButUnsortClick(TObject* Sender);
  void CSTextChange(TObject* Sender);
  void CSBkg1Change(TObject* Sender);
  void CSBkg2Change(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  void SBarRowPatChange(TObject* Sender);
  void CBVertLinesClick(TObject* Sender);
  void CBHorzLinesClick(TObject* Sender);
  void ButStoreXMLClick(TObject* Sender);
  void BButLoadXMLClick(TObject* Sender);
  void SBCheckedCol1Click(TObject* Sender);
  void RL1DblClick(TObject* Sender);
  void BButExitClick(TObject* Sender);

 private:
  void CreateList();
  void CreateSideControls();
  TButton* MakeButton(const char* Caption, TRect R, TNotifyEvent OnClick);
  TColSel* MakeColSel(const char* Caption, int Top, TColor Color, TNotifyEvent OnChange);
  void SwitchOption(TGridOption Option, bool On);
};

}  // namespace quor::replist_demo
