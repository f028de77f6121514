// The molecule viewer's main form: a structure drawing of the molfile "test1.mol" with controls
// for its size, colours, font and display mode, a blinking atom 1, and the atom under the mouse
// with its distance.
#pragma once

#include <string>

#include "chem/Quor_ChemGrph.h"
#include "controls/Quor_ColSel.h"
#include "controls/Quor_NumLab.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

namespace quor::molecule_demo {

// "test1.mol" beside the program when it is there, else in the current folder.
std::string StructureFile();

class TFrmShowChemStruc : public TForm {
 public:
  explicit TFrmShowChemStruc(TComponent* AOwner);

  TChemGraph* CT2;
  TNumLab* NumLabX;
  TNumLab* NumLabY;
  TPanel* Panel1;
  TScrollBar* SBBondleng;
  TButton* Font;
  TColSel* ColSelStruc;
  TColSel* ColSel2;
  TComboBox* CBoxDispMode;
  TCheckBox* CBoxBlink;
  TButton* LoadStruc;
  TBitBtn* BButExit;
  TFontDialog* FontDialog1;
  TOpenDialog* OpenDialog1;
  TTimer* Timer1;

  void FormCreate(TObject* Sender);
  void LoadStrucClick(TObject* Sender);
  void FontClick(TObject* Sender);
  void ColSelStrucChange(TObject* Sender);
  void ColSel2Change(TObject* Sender);
  void SBBondlengChange(TObject* Sender);
  void CBoxDispModeChange(TObject* Sender);
  void CBoxBlinkClick(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void CT2MoveOverStruct(TObject* Sender, int ClosestAtom, double Dist, TShiftState Shift,
                         double rMousePosX, double rMousePosY);
  void BButExitClick(TObject* Sender);

 private:
  // Raises the input/output error of a file that cannot be opened; the reader's verdict is
  // not looked at, as a half-read file still shows what it held.
  void ReadStructure(const std::string& FileName);
  void CreatePanel();
  TNumLab* MakeNumLab(TRect R, const char* LeftText, int Precision, int LabelWidth, int LeftSpace);
  TLabel* MakeLabel(TRect R, const char* Caption);
  TColSel* MakeColSel(TRect R, TColor Colour, TNotifyEvent OnChange);
};

}  // namespace quor::molecule_demo
