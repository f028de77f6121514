// The report list demo's main form: placing the controls, the sample records and the handlers.
#include "mainfrm.h"

#include <cstdio>

#include "../common/DemoControls.h"
#include "base/Quor_filesys.h"
#include "platform/core/Random.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace quor::replist_demo {

namespace {

// FillRow indexes this and the next three arrays with Random(20), so a changed length has to be
// matched there. Each array is drawn from separately, which means a city and its country need not
// belong together.
const char* const kFirstNames[20] = {"Anna",   "Bernhard", "Carla", "David",  "Elena",
                                     "Frank",  "Gabriele", "Hans",  "Ines",   "Jakob",
                                     "Karin",  "Lukas",    "Maria", "Norbert", "Olivia",
                                     "Peter",  "Rosa",     "Stefan", "Theresa", "Viktor"};
const char* const kLastNames[20] = {"Adler",    "Berger",  "Costa",   "Dubois",   "Eriksson",
                                    "Fischer",  "Garcia",  "Hofmann", "Ivanova",  "Jensen",
                                    "Kowalski", "Lambert", "Moreau",  "Nakamura", "Olsen",
                                    "Petersen", "Rossi",   "Schmidt", "Tanaka",   "Weber"};
const char* const kCities[20] = {"Bollene",  "Vienna", "Amsterdam", "Austin",    "Milton",
                                 "Ikast",    "Heidenheim", "Richmond", "Vail",   "Cape Town",
                                 "Berlin",   "Rio",    "Takasaki",  "Stockholm", "Budapest",
                                 "Barcelona", "Taipei", "New Orleans", "Moscow", "Auckland"};
const char* const kCountries[20] = {"France",  "Austria", "The Netherlands", "Italy",  "Australia",
                                    "Denmark", "Germany", "RSA",    "Brazil",      "Japan",
                                    "Sweden",  "Hungary", "Spain",  "Taiwan",      "USA",
                                    "Russia",  "New Zealand", "Malaysia", "Mexico", "Argentina"};

}  // namespace

// The list is created before the side controls, whose handlers act on it. The three dialogs are
// made once and reused by the handlers.
TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Report List View");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetScaled(false);
  SetClientWidth(838);
  SetClientHeight(503);
  CreateList();
  CreateSideControls();
  ColorDialog1 = new TColorDialog(this);
  OpenDialog1 = new TOpenDialog(this);
  SaveDialog1 = new TSaveDialog(this);
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

void TForm1::CreateList() {
  RL1 = new TReportListView(this);
  RL1->SetParent(this);
  RL1->SetBounds(8, 24, 665, 473);
  // Comes before the widths are set further down, since those address columns 1 to 6.
  RL1->SetNrOfColumns(6);
  // FormShow reads this count back through NrOfRows and fills that many rows, so the number needs
  // changing only here.
  RL1->SetNrOfRows(25);
  RL1->SetAutoAdvance(true);
  RL1->SetColor(clWhite);
  RL1->SetColorHigh(TColor(0xCC9966));
  RL1->SetColorText(clBlack);
  RL1->SetColorBkgdNormal(clWhite);
  RL1->SetColorBkgdShaded(TColor(0xEAECE3));
  RL1->SetColorHighText(clWhite);
  RL1->SetColorSelectedRow(TColor(0x94BAED));
  RL1->SetColorSelectedRowText(clNavy);
  RL1->SetColorSelectedCol(TColor(0xD1DDF1));
  RL1->SetColorSelectedColText(clMaroon);
  RL1->SetColorSelectedBoth(TColor(0x9AB5E0));
  RL1->SetColorSelectedBothText(clPurple);
  RL1->SetDefaultColWidth(64);
  RL1->SetDefaultRowHeight(18);
  RL1->SetParentFont(false);
  RL1->Font()->SetName("Microsoft Sans Serif");
  RL1->Font()->SetHeight(-13);
  RL1->SetHighLightBold(true);
  RL1->SetInterRowIndicatorColor(clRed);
  RL1->SetInterRowIndicatorWidth(3);
  // goVertLine and goHorzLine are absent, which agrees with the two line check boxes starting
  // unchecked. SwitchOption adds or removes them later.
  RL1->SetOptions({goFixedVertLine, goFixedHorzLine, goDrawFocusSelected, goColSizing, goRowSelect,
                   goThumbTracking});
  RL1->SetRowSelectMode(2);
  // Has to equal the start position 1 of SBarRowPat.
  RL1->SetRowColPattern(1);
  RL1->SetSortEnabled(true);
  RL1->SetDataTopRow(1);
  // The columns count from 1 and the array from 0, hence c - 1. The widths add up to 643 - 4 =
  // 639, which fits into the control's width of 665.
  const int widths[6] = {56, 94, 95, 194, 100, 100};
  for (int c = 1; c <= 6; ++c) RL1->SetColumnWidth(c, widths[c - 1]);
  RL1->SetColumnHeadersHeight(20);
  RL1->OnDblClick = [this](TObject* S) { RL1DblClick(S); };

  Label5 = new TLabel(this);
  Label5->SetParent(this);
  Label5->SetBounds(8, 5, 300, 16);
  Label5->SetCaption("Double click to edit an entry");
}

// R holds corner coordinates, not a width and height: Rect(684, 24, 830, 50) is a button of 146 by
// 26.
TButton* TForm1::MakeButton(const char* Caption, TRect R, TNotifyEvent OnClick) {
  auto* b = new TButton(this);
  b->SetParent(this);
  b->SetBoundsRect(R);
  b->SetCaption(Caption);
  b->OnClick = std::move(OnClick);
  return b;
}

// Creates the label as well but returns only the selector, which sits 17 pixels below Top.
// OnChange is assigned last, so setting the start colour cannot run the handler.
TColSel* TForm1::MakeColSel(const char* Caption, int Top, TColor Color, TNotifyEvent OnChange) {
  auto* l = new TLabel(this);
  l->SetParent(this);
  l->SetBounds(684, Top, 140, 16);
  l->SetCaption(Caption);
  auto* cs = new TColSel(this);
  cs->SetParent(this);
  cs->SetBounds(684, Top + 17, 120, 22);
  cs->SetNumColors(20);
  cs->SetColorBarWidth(30);
  cs->SetSelColor(Color);
  cs->OnChange = std::move(OnChange);
  return cs;
}

void TForm1::CreateSideControls() {
  BButAddRow = MakeButton("Add 100 customers", Rect(684, 24, 830, 50), [this](TObject* S) { BButAddRowClick(S); });
  BButUnsort = MakeButton("Unsort", Rect(684, 56, 830, 82), [this](TObject* S) { BButUnsortClick(S); });
  SBCheckedCol1 = new TSpeedButton(this);
  SBCheckedCol1->SetParent(this);
  SBCheckedCol1->SetBounds(684, 88, 146, 26);
  SBCheckedCol1->SetCaption("Checked Column 1");
  // A nonzero group index together with AllowAllUp makes this single button a toggle: it stays
  // down after a click and comes up again at the next. SBCheckedCol1Click relies on that state.
  SBCheckedCol1->SetGroupIndex(99);
  SBCheckedCol1->SetAllowAllUp(true);
  SBCheckedCol1->OnClick = [this](TObject* S) { SBCheckedCol1Click(S); };
  BButLoadXML = MakeButton("Load XML", Rect(684, 120, 754, 146), [this](TObject* S) { BButLoadXMLClick(S); });
  ButStoreXML = MakeButton("Save XML", Rect(760, 120, 830, 146), [this](TObject* S) { ButStoreXMLClick(S); });
  CSText = MakeColSel("Text Color", 156, clNavy, [this](TObject* S) { CSTextChange(S); });
  CSBkg1 = MakeColSel("Background Color 1", 204, clWhite, [this](TObject* S) { CSBkg1Change(S); });
  CSBkg2 = MakeColSel("Background Color 2", 252, TColor(0xEAECE3), [this](TObject* S) { CSBkg2Change(S); });
  // Makes the small buttons right of the background selectors. A selector ends at x = 804 and the
  // button starts at 808.
  auto dots = [this](int Top, TNotifyEvent OnClick) {
    auto* b = new TSpeedButton(this);
    b->SetParent(this);
    b->SetBounds(808, Top, 22, 22);
    b->SetCaption("...");
    b->Font()->SetStyle({fsBold});
    b->OnClick = std::move(OnClick);
    return b;
  };
  // 221 is the top 204 given to MakeColSel for CSBkg1 plus its offset of 17; 269 follows from 252
  // in the same way. Moving a selector means moving its button too.
  SpeedButton1 = dots(221, [this](TObject* S) { SpeedButton1Click(S); });
  SpeedButton2 = dots(269, [this](TObject* S) { SpeedButton2Click(S); });
  auto* l = new TLabel(this);
  l->SetParent(this);
  l->SetBounds(684, 302, 140, 16);
  l->SetCaption("Background Pattern");
  SBarRowPat = demo::MakeScrollBar(this, this, Rect(684, 320, 830, 337), 0, 10, 1,
                                   [this](TObject* S) { SBarRowPatChange(S); });
  CBVertLines = demo::MakeCheckBox(this, this, "Vertical Lines", Rect(684, 350, 830, 368), false,
                                   [this](TObject* S) { CBVertLinesClick(S); });
  CBHorzLines = demo::MakeCheckBox(this, this, "Horizontal Lines", Rect(684, 374, 830, 392), false,
                                   [this](TObject* S) { CBHorzLinesClick(S); });
  BButExit = MakeButton("Exit", Rect(684, 470, 830, 496), [this](TObject* S) { BButExitClick(S); });
}

// Writes the six cells of row n, which must already exist. The row number doubles as the customer
// number in column 1.
void TForm1::FillRow(int n) {
  RL1->SetElem(1, n, std::to_string(n));
  RL1->SetElem(2, n, kFirstNames[Random(20)]);
  RL1->SetElem(3, n, kLastNames[Random(20)]);
  RL1->SetElem(4, n, kCities[Random(20)]);
  RL1->SetElem(5, n, kCountries[Random(20)]);
  // Years run from 1990 to 2009 and months from 1 to 12. Days stop at 28, so each combination is a
  // valid date, February included. Draws of 5, 0 and 27 give 1995-01-28.
  const int y = 1990 + Random(20), m = Random(12) + 1, d = Random(28) + 1;
  // A date takes 10 characters and the terminator, so 16 bytes suffice; snprintf would cut off
  // anything longer.
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, m, d);
  RL1->SetElem(6, n, date);
}

void TForm1::FormShow(TObject*) {
  // Seeded from the application's clock: a headless run's virtual clock repeats the records.
  RandSeed = static_cast<int32_t>(Application().Now());
  // Painting stays off while 25 rows of six cells are written one by one, and has to be switched
  // on again afterwards.
  RL1->SetSuppressPaint(true);
  const char* names[6] = {"Cust.No.", "First Name", "Last Name", "City", "Country", "Expiration Date"};
  for (int c = 1; c <= 6; ++c) RL1->SetColumnName(c, names[c - 1]);
  for (int n = 1; n <= RL1->NrOfRows(); ++n) FillRow(n);
  RL1->SetSuppressPaint(false);
  // Reads the colours back from the list so that the selectors show what is in use. CSText was
  // created with clNavy, for example, while the list's text is clBlack.
  CSText->SetSelColor(RL1->ColorText());
  CSBkg1->SetSelColor(RL1->ColorBkgdNormal());
  CSBkg2->SetSelColor(RL1->ColorBkgdShaded());
  RL1->SetColumnFormat(1, "[i][60]0001");
  RL1->SetColumnFormat(5, "[l][200]$request$");
  // The date pattern matches the year, month and day order that FillRow writes; the two have to
  // change together.
  RL1->SetColumnFormat(6, "[dyyyy-MM-dd][120]");
}

// AddRow returns the number of the new row, which FillRow needs both as target and as customer
// number. Painting is suspended around the whole batch of 100.
void TForm1::BButAddRowClick(TObject*) {
  RL1->SetSuppressPaint(true);
  for (int i = 0; i < 100; ++i) FillRow(RL1->AddRow());
  RL1->SetSuppressPaint(false);
}

void TForm1::BButUnsortClick(TObject*) { RL1->UnSort(); }
void TForm1::CSTextChange(TObject*) { RL1->SetColorText(CSText->SelColor()); }
void TForm1::CSBkg1Change(TObject*) { RL1->SetColorBkgdNormal(CSBkg1->SelColor()); }
void TForm1::CSBkg2Change(TObject*) { RL1->SetColorBkgdShaded(CSBkg2->SelColor()); }

// Cancelling changes nothing. Otherwise the selector and the list are both set here, so the result
// does not depend on the selector raising its change event.
void TForm1::SpeedButton1Click(TObject*) {
  if (!ColorDialog1->Execute()) return;
  CSBkg1->SetSelColor(ColorDialog1->Color());
  RL1->SetColorBkgdNormal(ColorDialog1->Color());
}

// Uses the same ColorDialog1 as SpeedButton1Click, but applies the choice to the shaded
// background.
void TForm1::SpeedButton2Click(TObject*) {
  if (!ColorDialog1->Execute()) return;
  CSBkg2->SetSelColor(ColorDialog1->Color());
  RL1->SetColorBkgdShaded(ColorDialog1->Color());
}

void TForm1::SBarRowPatChange(TObject*) { RL1->SetRowColPattern(SBarRowPat->Position()); }

// Options are changed as a whole set: read it into a local, alter one member, write it back.
// Without the SetOptions call the change would stay in the local; the other options keep their
// state.
void TForm1::SwitchOption(TGridOption Option, bool On) {
  TGridOptions o = RL1->Options();
  if (On) o.Include(Option);
  else o.Exclude(Option);
  RL1->SetOptions(o);
  RL1->Invalidate();
}

void TForm1::CBVertLinesClick(TObject*) { SwitchOption(goVertLine, CBVertLines->Checked()); }
void TForm1::CBHorzLinesClick(TObject*) { SwitchOption(goHorzLine, CBHorzLines->Checked()); }

void TForm1::ButStoreXMLClick(TObject*) {
  SaveDialog1->SetFilter("XML Files|*.xml");
  // The extension is removed and added again, so that a name entered with or without .xml ends in
  // a single .xml.
  if (SaveDialog1->Execute())
    RL1->SaveAsXMLFile(StripExtension(SaveDialog1->FileName()) + ".xml", "TestRepList");
}

void TForm1::BButLoadXMLClick(TObject*) {
  OpenDialog1->SetFilter("XML Files|*.xml");
  // The && keeps a cancelled dialog from loading anything or showing the error; the message
  // appears only if a chosen file could not be read.
  if (OpenDialog1->Execute() && !RL1->LoadFromXMLFile(OpenDialog1->FileName(), ""))
    MessageDlg("could not read report list from selected file", mtError, {mbOK});
  // Runs after a load, a failure and a cancel alike, bringing the toggle button into line with the
  // list's own state for column 1.
  SBCheckedCol1->SetDown(RL1->CheckedColumn(1));
}

void TForm1::SBCheckedCol1Click(TObject*) { RL1->SetCheckedColumn(1, SBCheckedCol1->Down()); }

// Turns the selected data row into a grid row to find where it is drawn, then opens the editor at
// an offset from the form's own position, so it follows the form when that is moved.
void TForm1::RL1DblClick(TObject*) {
  const int r = RL1->SelectedDataRow();
  // Data rows count from 1 and follow the header rows. With one header row, data row 3 is grid row
  // 3; with two it is grid row 4.
  const int gridRow = r + RL1->HeaderRows() - 1;
  RL1->EditRow(r, Left() + 100, Top() + RL1->CellRect(1, gridRow).Top + 70);
}

void TForm1::BButExitClick(TObject*) { Close(); }

}  // namespace quor::replist_demo
