// The table editor demo's main form: its buttons and what each does to the editor.
#include "mainfrm.h"

#include "../common/DemoControls.h"

#include "platform/core/Random.h"

namespace quor::tableedit_demo {

namespace {
// Sets up a table editor with a row of buttons above it and passes each click on to the editor,
// its data table or its options. The buttons are made before the editor, because the editor's
// setup event writes to the Edit button. The Edit state lives in the editor's goEditing option,
// and the button follows it in both directions. The attribute buttons merely flip what the editor
// shows, so their starting state has to agree with the editor's.
const char* const kAscFilter = "ASC-Files|*.ASC";
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Form1");
  SetBounds(0, 0, 797, 617);
  SetScaled(false);
  SetColor(clBtnFace);
  CreateButtons();
  Panel2 = demo::MakePanel(this, this, alBottom, 24);
  Panel2->SetCaption("  use right mouse button to activate the pop-up menu ");
  CreateEditor();
  OpenDialog1 = new TOpenDialog(this);
  SaveDialog1 = new TSaveDialog(this);
  Matrix1 = new TMatrix(this);
  // The matrix is a mere 1 x 1 until SBAssignExtMatClick gives it its real size.
  Matrix1->Resize(1, 1);
  demo::FinishForm(this);
}

// Places a button on Panel1, which must therefore exist already. Buttons run from y = 8 to 33,
// which leaves 8 pixels above and below in the panel's height of 41.
TSpeedButton* TForm1::Button(const std::string& Caption, int Left, int Width, TNotifyEvent OnClick) {
  auto* b = new TSpeedButton(this);
  b->SetParent(Panel1);
  b->SetBoundsRect(Rect(Left, 8, Left + Width, 33));
  b->SetCaption(Caption);
  b->OnClick = std::move(OnClick);
  return b;
}

void TForm1::CreateButtons() {
  Panel1 = demo::MakePanel(this, this, alTop, 41);
  SBExit = Button("Exit", 8, 60, [this](TObject* S) { SBExitClick(S); });
  SBExit->SetHint("Exit");
  SBInput = Button("Edit", 76, 60, [this](TObject* S) { SBInputClick(S); });
  SBImport = Button("Import", 144, 60, [this](TObject* S) { SBImportClick(S); });
  SBExport = Button("Export", 212, 60, [this](TObject* S) { SBExportClick(S); });
  SBRandFill = Button("Random Fill", 280, 84, [this](TObject* S) { SBRandFillClick(S); });
  SBAutoSize = Button("Autosize", 372, 70, [this](TObject* S) { SBAutoSizeClick(S); });
  SBColAtt = Button("C", 450, 28, [this](TObject* S) { SBColAttClick(S); });
  SBRowAtt = Button("R", 482, 28, [this](TObject* S) { SBRowAttClick(S); });
  SBAssignExtMat = Button("Assign Another Matrix", 520, 150, [this](TObject* S) { SBAssignExtMatClick(S); });
  // Each toggle has a group of its own, so that pressing one never releases another.
  SBInput->SetGroupIndex(99);
  SBInput->SetAllowAllUp(true);
  SBColAtt->SetGroupIndex(97);
  SBColAtt->SetAllowAllUp(true);
  // Starts pressed because CreateEditor shows the attribute column; the row button starts released
  // because the attribute row is hidden. The click handlers flip the editor's setting without
  // looking at the button, so a different start would leave the two opposed for good.
  SBColAtt->SetDown(true);
  SBRowAtt->SetGroupIndex(98);
  SBRowAtt->SetAllowAllUp(true);
}

void TForm1::CreateEditor() {
  NTabEd1 = new TNTabEd(this);
  NTabEd1->SetParent(this);
  NTabEd1->SetAlign(alClient);
  NTabEd1->SetAutoAdvance(true);
  NTabEd1->SetAutoAdvanceDir(orVert);
  NTabEd1->SetAttribRowVisible(false);
  NTabEd1->SetAttribColVisible(true);
  NTabEd1->SetBlockInternalPopup(false);
  NTabEd1->SetCommentEditingAllowed(true);
  NTabEd1->SetColorBackground(clBtnFace);
  NTabEd1->SetColorFixed(clSilver);
  NTabEd1->SetColorNormal(clBlack);
  NTabEd1->SetColorSelected(clRed);
  NTabEd1->SetColorMarkedA(clRed);
  NTabEd1->SetColorMarkedB(clBlue);
  NTabEd1->SetColorMarkedBoth(clFuchsia);
  NTabEd1->SetDefaultColWidth(50);
  NTabEd1->SetDefaultRowHeight(20);
  NTabEd1->SetBoldMarks(true);
  NTabEd1->SetBoldSelHeads(true);
  NTabEd1->SetClipboardUseFullPrec(true);
  NTabEd1->SetNrOfColumns(7);
  NTabEd1->SetNrOfRows(20);
  NTabEd1->SetNumWidth(1);
  NTabEd1->SetDataReadOnly(false);
  NTabEd1->SetOptimizeRowHeight(false);
  NTabEd1->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
                                   goRowSizing, goColSizing, goThumbTracking});
  NTabEd1->SetTopRow(2);
  const int widths[] = {80, 45, 43, 40, 39, 39, 39, 39};
  // The qualified call takes the base grid's own setter, with grid column numbers from 0 on,
  // instead of the one TNTabEd may offer under that name.
  for (int i = 0; i < 8; ++i) NTabEd1->TCustomGrid::SetColWidths(i, widths[i]);
  // Connected last, after the settings above, so that they do not run the handler.
  NTabEd1->OnChangeSetup = [this](TObject* S) { NTabEd1ChangeSetup(S); };
}

void TForm1::SBExitClick(TObject*) { Close(); }

// Copies the button's state into goEditing and leaves the other options as they are. Import is
// locked while editing is on, so a file cannot replace the table under the user's hands.
void TForm1::SBInputClick(TObject*) {
  TGridOptions o = NTabEd1->Options();
  if (SBInput->Down()) o.Include(goEditing);
  else o.Exclude(goEditing);
  NTabEd1->SetOptions(o);
  SBImport->SetEnabled(!SBInput->Down());
}

void TForm1::SBImportClick(TObject*) {
  OpenDialog1->SetFilter(kAscFilter);
  // A cancelled dialog leaves the table as it was.
  if (OpenDialog1->Execute()) NTabEd1->DataTable()->ImportASC(OpenDialog1->FileName());
}

void TForm1::SBExportClick(TObject*) {
  SaveDialog1->SetFilter(kAscFilter);
  if (SaveDialog1->Execute()) NTabEd1->DataTable()->ExportAsASC(SaveDialog1->FileName(), 4);
}

void TForm1::SBRandFillClick(TObject*) {
  // Painting is held back while the cells are filled, 7 x 20 = 140 of them at the starting size,
  // so that the editor need not repaint after each one.
  NTabEd1->SuppressPaint(true);
  for (int c = 1; c <= NTabEd1->NrOfColumns(); ++c)
    for (int r = 1; r <= NTabEd1->NrOfRows(); ++r) NTabEd1->SetElem(c, r, Random());
  NTabEd1->SuppressPaint(false);
}

void TForm1::SBColAttClick(TObject*) { NTabEd1->SetAttribColVisible(!NTabEd1->AttribColVisible()); }

void TForm1::SBRowAttClick(TObject*) { NTabEd1->SetAttribRowVisible(!NTabEd1->AttribRowVisible()); }

void TForm1::SBAutoSizeClick(TObject*) {
  // Starts at -1 to take in the two columns numbered before the first data column; with 7 data
  // columns that makes nine calls.
  for (int c = -1; c <= NTabEd1->NrOfColumns(); ++c) NTabEd1->AutoColWidth(c, true, 4);
}

void TForm1::SBAssignExtMatClick(TObject*) {
  // The size is set again at each click, before the value is stored, since cell (7, 7) does not
  // exist in the 1 x 1 matrix the form starts with.
  Matrix1->Resize(10, 10);
  Matrix1->SetVal(7, 7, 7.2);
  NTabEd1->DataTable()->AssignAnotherDataMatrix(Matrix1);
}

// Brings the Edit button back in line when goEditing was changed by something other than the
// button.
void TForm1::NTabEd1ChangeSetup(TObject*) { SBInput->SetDown(NTabEd1->Options().Contains(goEditing)); }

}  // namespace quor::tableedit_demo
