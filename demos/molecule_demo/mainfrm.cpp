// The molecule viewer's main form: placing the controls and their handlers.
#include "mainfrm.h"

#include "../common/DemoControls.h"

#include <filesystem>
#include <system_error>

#include "platform/core/TextFile.h"
#include "platform/ui/Application.h"

namespace quor::molecule_demo {

// Shows a chemical structure read from an MDL mol file, with controls for its size, font, colours
// and display mode. The constructor creates the graph before the panel, and reads the start file
// last, once everything stands; a file chosen later goes through the same reading method. Control
// handlers write straight to the graph, while the graph reports the atom nearest the mouse and its
// distance to two numeric displays. A timer makes atom 1 blink by toggling a display bit.
std::string StructureFile() {
  std::error_code ec;
  // Looks beside the executable first, so the sample is found whatever the current directory is.
  // With an error code passed in, neither call throws; if the link cannot be read, ec is set and
  // the plain name, relative to the current directory, is used.
  const auto beside = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "test1.mol";
  if (!ec && std::filesystem::exists(beside, ec)) return beside.string();
  return "test1.mol";
}

TFrmShowChemStruc::TFrmShowChemStruc(TComponent* AOwner) : TForm(AOwner) {
  SetName("FrmShowChemStruc");
  SetCaption("Display Chemical Structures");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(610);
  SetClientHeight(384);
  SetScaled(false);
  SetColor(clBtnFace);
  CT2 = new TChemGraph(this);
  CT2->SetParent(this);
  CT2->SetBounds(200, 16, 401, 313);
  CT2->SetColorBkg(clSilver);
  CT2->SetColorScheme(csSystem);
  CT2->SetColorStructure(clMaroon);
  CT2->SetDisplayMode(dmAllAtoms);
  CT2->SetFrameStyle(fsLowered);
  CT2->SetMaxBondLeng(30);
  CT2->SetShowHint(true);
  CT2->OnMoveOverStruct = [this](TObject* S, int A, double D, TShiftState Sh, double X, double Y) {
    CT2MoveOverStruct(S, A, D, Sh, X, Y);
  };
  // The atom number is shown without decimals, the distance with two.
  NumLabX = MakeNumLab(Rect(200, 352, 360, 377), "closest atom:", 0, 50, 100);
  NumLabY = MakeNumLab(Rect(400, 352, 577, 377), "distance:", 2, 80, 80);
  CreatePanel();
  FontDialog1 = new TFontDialog(this);
  OpenDialog1 = new TOpenDialog(this);
  Timer1 = new TTimer(this);
  Timer1->SetInterval(444);
  // Runs from the start, in step with the blink box, which CreatePanel checks.
  Timer1->SetEnabled(true);
  Timer1->OnTimer = [this](TObject* S) { Timer1Timer(S); };
  demo::FinishForm(this);
  TControl::Font()->SetColor(clNavy);  // the member Font is the button
  // Reading needs CT2, so it comes after all the creation. A file that cannot be opened raises
  // EInOutError inside the callback handed to GuardHandler.
  Application().GuardHandler(this, [this] { FormCreate(this); });
}

TNumLab* TFrmShowChemStruc::MakeNumLab(TRect R, const char* LeftText, int Precision, int LabelWidth,
                                       int LeftSpace) {
  auto* n = new TNumLab(this);
  n->SetParent(this);
  n->SetBoundsRect(R);
  n->SetDisplayType(dtFixP);
  n->SetPrecision(Precision);
  n->SetLeftText(LeftText);
  n->SetLeftTextAlignment(taRightJustify);
  n->SetLabelWidth(LabelWidth);
  n->SetLeftSpace(LeftSpace);
  n->SetFrameStyle(fsLowered);
  n->SetColorLabBakG(clSilver);
  return n;
}

TLabel* TFrmShowChemStruc::MakeLabel(TRect R, const char* Caption) {
  auto* l = new TLabel(this);
  l->SetParent(Panel1);
  l->SetBoundsRect(R);
  l->SetAlignment(taCenter);
  l->SetCaption(Caption);
  return l;
}

// The start colour is set before OnChange is attached, so creating a selector does not write to
// the graph.
TColSel* TFrmShowChemStruc::MakeColSel(TRect R, TColor Colour, TNotifyEvent OnChange) {
  auto* c = new TColSel(this);
  c->SetParent(Panel1);
  c->SetBoundsRect(R);
  c->SetNumColors(20);
  c->SetColorBarWidth(30);
  c->SetSelColor(Colour);
  c->OnChange = std::move(OnChange);
  return c;
}

// The start positions repeat what the constructor gave CT2: bond length 30, maroon on silver and
// all atoms. Change them in both places, or the panel will not match the picture.
void TFrmShowChemStruc::CreatePanel() {
  Panel1 = demo::MakePanel(this, this, alLeft, 0);
  Panel1->SetWidth(185);
  MakeLabel(Rect(8, 16, 177, 32), "size of structure");
  SBBondleng = demo::MakeScrollBar(this, Panel1, Rect(16, 36, 169, 52), 5, 100, 30,
                                   [this](TObject* S) { SBBondlengChange(S); });
  // This member hides the inherited Font() inside the class, so the form's own font has to be
  // reached as TControl::Font().
  Font = new TButton(this);
  Font->SetParent(Panel1);
  Font->SetBoundsRect(Rect(16, 64, 169, 89));
  Font->SetCaption("Font");
  Font->OnClick = [this](TObject* S) { FontClick(S); };
  MakeLabel(Rect(8, 100, 177, 116), "color of structure");
  ColSelStruc = MakeColSel(Rect(16, 120, 169, 142), clMaroon, [this](TObject* S) { ColSelStrucChange(S); });
  MakeLabel(Rect(8, 152, 177, 168), "background color");
  ColSel2 = MakeColSel(Rect(16, 172, 169, 194), clSilver, [this](TObject* S) { ColSel2Change(S); });
  MakeLabel(Rect(8, 204, 177, 220), "display mode");
  CBoxDispMode = new TComboBox(this);
  CBoxDispMode->SetParent(Panel1);
  CBoxDispMode->SetBoundsRect(Rect(16, 224, 169, 246));
  CBoxDispMode->SetStyle(csDropDownList);
  // The items must keep the order of TCGDispMode, because CBoxDispModeChange casts the item index
  // to it.
  for (const char* item : {"skeleton", "hetero atoms only", "all atoms", "atom numbers"})
    CBoxDispMode->Items()->Add(item);
  CBoxDispMode->SetItemIndex(2);  // "all atoms"
  CBoxDispMode->OnChange = [this](TObject* S) { CBoxDispModeChange(S); };
  CBoxBlink = new TCheckBox(this);
  CBoxBlink->SetParent(Panel1);
  CBoxBlink->SetBoundsRect(Rect(16, 260, 169, 280));
  CBoxBlink->SetCaption("blinking atom 1");
  CBoxBlink->SetChecked(true);
  CBoxBlink->OnClick = [this](TObject* S) { CBoxBlinkClick(S); };
  LoadStruc = new TButton(this);
  LoadStruc->SetParent(Panel1);
  LoadStruc->SetBoundsRect(Rect(16, 296, 169, 321));
  LoadStruc->SetCaption("Load Structure");
  LoadStruc->OnClick = [this](TObject* S) { LoadStrucClick(S); };
  BButExit = new TBitBtn(this);
  BButExit->SetParent(Panel1);
  BButExit->SetBoundsRect(Rect(16, 340, 169, 368));
  BButExit->SetKind(bkClose);
  BButExit->SetCaption("Exit");
  BButExit->OnClick = [this](TObject* S) { BButExitClick(S); };
}

// Serves both the start file and the Load button. AssignFile only ties the name to f, Reset opens
// it for reading, and the structure then parses from the open file.
void TFrmShowChemStruc::ReadStructure(const std::string& FileName) {
  TTextFile f;
  AssignFile(f, FileName);
  Reset(f);  // EInOutError when the file cannot be opened
  CT2->Structure()->ReadFromMDLMolFile(f);
  CloseFile(f);
}

void TFrmShowChemStruc::FormCreate(TObject*) { ReadStructure(StructureFile()); }

void TFrmShowChemStruc::LoadStrucClick(TObject*) {
  // Cancelling the dialog keeps the structure on display.
  if (OpenDialog1->Execute()) ReadStructure(OpenDialog1->FileName());
}

// The dialog starts from the graph's font, and the choice is assigned back only on OK. CT2->Font()
// is the graph's font, not the button member of that name.
void TFrmShowChemStruc::FontClick(TObject*) {
  FontDialog1->SetFont(CT2->Font());
  if (FontDialog1->Execute()) CT2->Font()->Assign(FontDialog1->Font());
}

void TFrmShowChemStruc::ColSelStrucChange(TObject*) { CT2->SetColorStructure(ColSelStruc->SelColor()); }

void TFrmShowChemStruc::ColSel2Change(TObject*) { CT2->SetColorBkg(ColSel2->SelColor()); }

void TFrmShowChemStruc::SBBondlengChange(TObject*) { CT2->SetMaxBondLeng(SBBondleng->Position()); }

void TFrmShowChemStruc::CBoxDispModeChange(TObject*) {
  const int i = CBoxDispMode->ItemIndex();
  // The index is -1 while nothing is selected, so it is checked before the cast.
  if (i >= 0 && i <= dmNumbers) CT2->SetDisplayMode(static_cast<TCGDispMode>(i));
}

// The box only starts and stops the timer; the toggling itself is done in Timer1Timer.
void TFrmShowChemStruc::CBoxBlinkClick(TObject*) { Timer1->SetEnabled(CBoxBlink->Checked()); }

// Inverse display of atom 1 switched on and off.
void TFrmShowChemStruc::Timer1Timer(TObject*) { CT2->SetVisAttrib(1, CT2->GetVisAttrib(1) ^ 2); }

void TFrmShowChemStruc::CT2MoveOverStruct(TObject*, int ClosestAtom, double Dist, TShiftState, double,
                                          double) {
  // Called by the graph as the mouse moves over it; the shift state and the coordinates are not
  // used.
  NumLabX->SetValue(ClosestAtom);
  NumLabY->SetValue(Dist);
}

void TFrmShowChemStruc::BButExitClick(TObject*) { Close(); }

}  // namespace quor::molecule_demo
