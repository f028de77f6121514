// The report list view: geometry of the header rows, drawing of cells and headers from the
// store, header sorting, row selection, check toggles, keys and in-place editing.
#include <algorithm>
#include <climits>
#include <new>

#include "controls/Quor_replist.h"
#include "platform/core/MathRtl.h"
#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// Characters, not bytes, so shortening never splits a UTF-8 sequence.
int CharCount(const std::string& s) {
  int n = 0;
  // UTF-8 continuation bytes have the bit pattern 10xxxxxx, so counting the other bytes counts
  // characters: "é" is two bytes but adds 1.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Byte offset of character i (0-based); s.size() past the end.
size_t CharOffset(const std::string& s, int i) {
  // Each pass of the outer loop steps over one lead byte and then over its continuation bytes. In
  // "éa", i = 1 gives offset 2 and i = 2 gives 3, which is s.size().
  size_t p = 0;
  for (int k = 0; k < i && p < s.size(); ++k) {
    ++p;
    while (p < s.size() && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) ++p;
  }
  return p;
}

// Cuts s at Sep into at most Max pieces and drops whatever follows the last one: "a|b|c" with Max
// 2 gives "a" and "b". An empty string still gives one empty piece, so callers can count on at
// least one line.
std::vector<std::string> SplitAt(const std::string& s, char Sep, size_t Max) {
  std::vector<std::string> out;
  size_t b = 0;
  for (;;) {
    const size_t e = s.find(Sep, b);
    out.push_back(s.substr(b, e == std::string::npos ? std::string::npos : e - b));
    if (e == std::string::npos || out.size() >= Max) break;
    b = e + 1;
  }
  return out;
}

}  // namespace

// Painting stays suppressed until the last statement, so the setters called here do not invalidate
// a half-built view. The store has to exist before ApplyGeometry and SetDataTopRow, because both
// read row counts from it. The five grid rows include one header row, which leaves four data rows.
TReportListView::TReportListView(TComponent* AOwner) : TCustomDrawGrid(AOwner) {
  FSuppressPaint = true;
  FData = std::make_unique<TRLData>(nullptr);
  SetDefaultDrawing(false);
  SetColCount(5);
  SetRowCount(5);
  SetFixedCols(0);
  SetFixedRows(1);
  FData->SetNrOfColumns(ColCount());
  FData->SetNrOfRows(RowCount() - 1);
  try {
    ResizeColumnArrays(ColCount());
  } catch (const std::bad_alloc&) {
    throw EQuorRepListError("Component \"" + Name() + "\": failed to initialize table editor (out of memory)");
  }
  WireData();
  SetOptions({goFixedVertLine, goFixedHorzLine, goColSizing, goRowSelect, goThumbTracking});
  ApplyGeometry();
  SetDataTopRow(1);
  FSuppressPaint = false;
}

TReportListView::~TReportListView() = default;

// Routes the store's callbacks to this view. The user's handlers are looked up when a callback
// runs, not copied here, so they may be assigned or replaced later without wiring again. The
// lambdas capture this, which is why Assign calls this method again after copying the store.
void TReportListView::WireData() {
  TStringArray* cells = FData->Cells();
  cells->OnChange = [this](TObject*) { DataChanged(); };
  cells->OnPercentDone = [this](TObject*, int p) {
    if (OnPercentDone) OnPercentDone(this, p);
  };
  FData->OnPercentDone = cells->OnPercentDone;
  cells->OnBeforeSortExchange = [this](TObject*, const std::string& In, std::string& Out) {
    if (OnBeforeSortExchange) OnBeforeSortExchange(this, In, Out);
  };
  FData->OnBeforeHTMLExport = [this](TObject*, std::string& Text, int Col, int Row) {
    if (OnBeforeHTMLExport) OnBeforeHTMLExport(this, Text, Col, Row);
  };
}

void TReportListView::DataChanged() {
  Changed();
  Redraw();
}

void TReportListView::Redraw() {
  if (!FSuppressPaint) Invalidate();
}

// Invalidates only when suppression goes from on to off, which catches up on the Redraw calls
// skipped meanwhile. Methods that batch changes save the old flag and pass it back here, so a
// nested batch does not switch painting on for an outer one that is still running.
void TReportListView::SetSuppressPaint(bool Value) {
  const bool was = FSuppressPaint;
  FSuppressPaint = Value;
  if (was && !Value) Invalidate();
}

// Keeps the settings of columns that survive. Added columns start left aligned, not editable and
// not masked.
void TReportListView::ResizeColumnArrays(int n) {
  FColAlign.resize(static_cast<size_t>(n), 0);
  FColEditable.resize(static_cast<size_t>(n), false);
  FColPassword.resize(static_cast<size_t>(n), false);
}

// ---- geometry -------------------------------------------------------------------------------

void TReportListView::ApplyGeometry() {
  // The grid always gets at least one row below the headers, even with no data: two header rows
  // and no data give 3 grid rows. Drawing and mouse code therefore has to test a row against
  // NrOfRows() before treating it as data.
  const int h = HeaderRows();
  const int rows = std::max(h + NrOfRows(), h + 1);
  // The fixed rows must stay fewer than all rows at each step. When the grid grows, the rows are
  // added before the header count is set; when it shrinks, the header count is set before rows are
  // removed.
  if (rows > RowCount()) {
    SetRowCount(rows);
    SetFixedRows(h);
  } else {
    SetFixedRows(std::min(h, rows - 1));
    SetRowCount(rows);
    SetFixedRows(h);
  }
  ApplyRowHeights();
}

void TReportListView::ApplyRowHeights() {
  const int d = DefaultRowHeight();
  int r0 = d, r1 = d;
  // With both headers on, row 0 is the common header and row 1 the column header. With just one,
  // it takes row 0, and row 1 is a data row that must return to the default height. With none,
  // both rows are data.
  if (FCommonHdVisible && FColumnHdVisible) r0 = FCommonHdHeight, r1 = FColumnHdHeight;
  else if (FCommonHdVisible) r0 = FCommonHdHeight;
  else if (FColumnHdVisible) r0 = FColumnHdHeight;
  SetRowHeights(0, r0);
  if (RowCount() > 1) SetRowHeights(1, r1);
}

// The order matters. The store is resized first because ApplyGeometry reads its row count, and the
// focus moves to the first data row before the grid shrinks, so that the current cell cannot lie
// past the new end.
void TReportListView::SetNrOfRows(int Value) {
  FData->SetNrOfRows(Value);
  FocusCell(0, HeaderRows(), true);
  ApplyGeometry();
  Redraw();
  if (OnChangeSetup) OnChangeSetup(this);
}

// Values below 1 become 1. The width of the old last column is read before the resize and then
// given to the added columns: going from 3 to 5 columns, the loop runs over grid columns 2 to 4,
// where column 2 merely gets its own width back.
void TReportListView::SetNrOfColumns(int Value) {
  const int n = std::max(Value, 1);
  const int old = ColCount();
  const int w = ColWidths(old - 1);
  try {
    ResizeColumnArrays(n);
  } catch (const std::bad_alloc&) {
    throw EQuorRepListError("Component \"" + Name() + "\": not enough memory on heap");
  }
  FData->SetNrOfColumns(n);
  SetColCount(n);
  for (int g = old - 1; g < n; ++g) SetColWidths(g, w);
  SetDataTopRow(0);
  Redraw();
  if (OnChangeSetup) OnChangeSetup(this);
}

void TReportListView::SetCommonHeaderVisible(bool Value) {
  if (Value == FCommonHdVisible) return;
  FCommonHdVisible = Value;
  ApplyGeometry();
  Changed();
  Redraw();
}

void TReportListView::SetColumnHeadersVisible(bool Value) {
  if (Value == FColumnHdVisible) return;
  FColumnHdVisible = Value;
  ApplyGeometry();
  Changed();
  Redraw();
}

void TReportListView::SetCommonHeaderHeight(int Value) {
  // Out-of-range heights are pulled to the nearest limit without an error: 3 becomes 8 and 200
  // becomes 127.
  FCommonHdHeight = std::clamp(Value, 8, 127);
  ApplyRowHeights();
  Changed();
  Redraw();
}

void TReportListView::SetColumnHeadersHeight(int Value) {
  FColumnHdHeight = std::clamp(Value, 8, 127);
  ApplyRowHeights();
  Changed();
  Redraw();
}

void TReportListView::SetDefaultColWidth(int Value) {
  TCustomGrid::SetDefaultColWidth(Value);
  Redraw();
  if (OnChangeSetup) OnChangeSetup(this);
}

void TReportListView::SetDefaultRowHeight(int Value) {
  TCustomGrid::SetDefaultRowHeight(Value);
  // Header rows get their own heights again after the default changes, while row 0 or 1 takes the
  // new default when it is a data row.
  ApplyRowHeights();
  Redraw();
  if (OnChangeSetup) OnChangeSetup(this);
}

// Value counts columns from 1, the grid from 0. The value is limited to the last column first and
// then raised past the fixed ones: with one fixed column, a Value of 1 becomes 2, which scrolls to
// grid column 1.
void TReportListView::SetDataLeftCol(int Value) {
  const int n = std::max(std::min(Value, NrOfColumns()), FixedCols() + 1);
  SetLeftCol(n - 1);
}

// Value is a data row counted from 1. With two header rows, data row 3 is grid row 4. The upper
// limit is never below h, so the clamp keeps a valid range when there are no rows.
void TReportListView::SetDataTopRow(int Value) {
  const int h = HeaderRows();
  SetTopRow(std::clamp(Value + h - 1, h, std::max(h, h + NrOfRows() - 1)));
}

// ---- simple setters -------------------------------------------------------------------------

void TReportListView::SetColumnName(int Col, const std::string& Value) {
  if (Col < 1 || Col > NrOfColumns()) return;
  FData->SetColumnName(Col, Value);
  Changed();
  Redraw();
}

void TReportListView::SetColumnFormat(int Col, const std::string& Value) {
  if (Col < 1 || Col > NrOfColumns()) return;
  FData->SetColumnFormat(Col, Value);
  Changed();
  Redraw();
}

void TReportListView::SetCheckedColumn(int Col, bool Value) {
  FData->SetCheckedColumn(Col, Value);
  Changed();
  Redraw();
}

void TReportListView::SetCheckMode(int Col, TCheckMode Value) {
  FData->SetCheckMode(Col, Value);
  Changed();
  Redraw();
}

// Columns count from 1 here and from 0 in the vector. The codes are 0 for left, 1 for right and 2
// for centred, as the drawing code reads them. A column out of range reads as left, and the setter
// lowers larger codes to 2.
uint8_t TReportListView::ColumnAlignment(int Col) const {
  return Col >= 1 && Col <= int(FColAlign.size()) ? FColAlign[size_t(Col - 1)] : 0;
}
void TReportListView::SetColumnAlignment(int Col, uint8_t Value) {
  if (Col >= 1 && Col <= int(FColAlign.size())) FColAlign[size_t(Col - 1)] = std::min<uint8_t>(Value, 2);
  Redraw();
}
bool TReportListView::ColumnEditable(int Col) const {
  return Col >= 1 && Col <= int(FColEditable.size()) && FColEditable[size_t(Col - 1)];
}
void TReportListView::SetColumnEditable(int Col, bool Value) {
  if (Col >= 1 && Col <= int(FColEditable.size())) FColEditable[size_t(Col - 1)] = Value;
}
// The flag changes how a column is shown and edited, not what is stored: DrawDataCell draws
// asterisks in place of the text, and GetEditText gives the editor a mask character.
bool TReportListView::ColumnPassword(int Col) const {
  return Col >= 1 && Col <= int(FColPassword.size()) && FColPassword[size_t(Col - 1)];
}
void TReportListView::SetColumnPassword(int Col, bool Value) {
  if (Col >= 1 && Col <= int(FColPassword.size())) FColPassword[size_t(Col - 1)] = Value;
  Redraw();
}

void TReportListView::SetColumnWidth(int Col, int Value) {
  if (Col < 1 || Col > NrOfColumns()) return;
  SetColWidths(Col - 1, Value);
  if (OnChangeSetup) OnChangeSetup(this);
}

void TReportListView::SetColorColumnHd(TColor Value) {
  SetFixedColor(Value);
  Redraw();
  if (OnChangeSetup) OnChangeSetup(this);
}

void TReportListView::SetCommonHeader(const std::string& Value) {
  if (Value == FData->CommonHeader()) return;
  FData->SetCommonHeader(Value);
  Changed();
  Redraw();
}

void TReportListView::SetCommonHeaderAlignment(TAlignment Value) {
  if (Value == FCommonHdAlign) return;
  FCommonHdAlign = Value;
  Changed();
  Redraw();
}

void TReportListView::SetEmptyMessage(const std::string& Value) {
  if (Value == FEmptyMessage) return;
  FEmptyMessage = Value;
  Redraw();
  if (OnChangeSetup) OnChangeSetup(this);
}

void TReportListView::SetColorEmptyMsg(TColor Value) {
  if (Value == FColorEmptyMsg) return;
  FColorEmptyMsg = Value;
  Redraw();
  if (OnChangeSetup) OnChangeSetup(this);
}

void TReportListView::SetInterRowIndicatorPos(int Value) {
  SetSetup(FIndicatorPos, Value);
}

void TReportListView::SetEnabled(bool Value) {
  FEnabled = Value;
  TCustomDrawGrid::SetEnabled(Value);
  Invalidate();
}

void TReportListView::SetFixedFirstColumn(bool Value) {
  SetFixedCols(Value ? 1 : 0);
  Changed();
  Redraw();
}

void TReportListView::SetShowEmptyCheckBoxes(bool Value) {
  if (Value == FShowEmptyCheckBoxes) return;
  FShowEmptyCheckBoxes = Value;
  Redraw();
}

// Changes just the selected bit, so a row's other attributes, such as disabled, survive. It raises
// no selection event; callers that change the selection for the user raise OnSelectedChange once
// when they are done.
void TReportListView::SetRowSelected(int Row, bool Value) {
  const uint8_t a = FData->RowAttrib(Row);
  FData->SetRowAttrib(Row, Value ? a | kRLSelectedBit : a & ~kRLSelectedBit);
}

void TReportListView::SetRowDisabled(int Row, bool Value) {
  const uint8_t a = FData->RowAttrib(Row);
  FData->SetRowAttrib(Row, Value ? a | kRLDisabledBit : a & ~kRLDisabledBit);
}

void TReportListView::DeselectAll() {
  for (int r = 1; r <= NrOfRows(); ++r)
    if (RowSelected(r)) SetRowSelected(r, false);
}

// Modes outside 0 to 2 are clamped. Mode 0 has no row selection, 1 allows a single row and 2
// several. Leaving mode 2 clears all rows, since the other modes could not represent a multiple
// selection.
void TReportListView::SetRowSelectMode(int Value) {
  FRowSelectMode = std::clamp(Value, 0, 2);
  const bool was = FSuppressPaint;
  FSuppressPaint = true;
  if (FRowSelectMode != 2) DeselectAll();
  // Mode 0 has no selection at all: the grid's current cell stays a real cell and the view
  // simply no longer shows or moves it, instead of pointing past the last row and column.
  SetSuppressPaint(was);
  Invalidate();
  if (OnSelectedChange) OnSelectedChange(this);
}

// ---- operations -----------------------------------------------------------------------------

void TReportListView::Sort(int Col, int ColSec, bool Ascending) {
  FData->SetSortColumn(Col);
  FData->SetSortColumnSec(ColSec);
  FData->SetSortAscending(Ascending);
  FData->Cells()->Sort(Col, ColSec, Ascending);
  Redraw();
}

void TReportListView::UnSort() {
  FData->UnSort();
  Redraw();
}

// The editor is closed before the row count changes, since SetNrOfRows moves the focus to the
// first data row. The result is the number of the new last row.
int TReportListView::AddRow() {
  HideEditor();
  SetNrOfRows(NrOfRows() + 1);
  return NrOfRows();
}

// The grid is brought in line with whatever the store holds after the call, whether or not loading
// succeeded; the caller learns the outcome from the result. Passing the store its own row count to
// SetNrOfRows is done for the side effects: focus, geometry and OnChangeSetup.
bool TReportListView::LoadFromXMLFile(const std::string& FileName, const std::string& DataID) {
  const bool was = FSuppressPaint;
  FSuppressPaint = true;
  const bool ok = FData->LoadFromXMLFile(FileName, DataID);
  const int rows = FData->NrOfRows();
  SetNrOfRows(rows);
  const int cols = FData->NrOfColumns();
  const int w = ColWidths(ColCount() - 1);
  ResizeColumnArrays(cols);
  const int old = ColCount();
  SetColCount(cols);
  for (int g = old - 1; g < cols; ++g) SetColWidths(g, w);
  SetSuppressPaint(was);
  Invalidate();
  return ok;
}

// ---- drawing --------------------------------------------------------------------------------

// Shortens t to fit Room pixels less Allowance and the margins, ending in "..." (or, right
// aligned, keeping its first character and its end).
std::string TReportListView::Shorten(const std::string& t, int Room, int Allowance, int Slack,
                                     uint8_t Align) {
  TCanvas* cv = Canvas();
  const int tw = cv->TextWidth(t);
  const int avail = Room - Allowance - 9;
  // The second test also protects the division below from a zero width, as with empty text.
  if (avail >= tw || tw <= 0) return t;
  const int len = CharCount(t);
  // Estimates the length from the average character width and takes off Slack characters for the
  // dots. A text of 20 characters and 100 pixels with 71 available and Slack 4 gives 20 * 71 / 100
  // - 4 = 10.2, so 10 characters remain. The lower limit of 1 covers columns with no room at all.
  const int n = std::max<int>(1, static_cast<int>(Round(static_cast<long double>(len) * avail / tw - Slack)));
  // This is reached with a single character, which would only get longer with dots added.
  if (n >= len) return t;
  if (Align == 1) return t.substr(0, CharOffset(t, 1)) + "..." + t.substr(CharOffset(t, len - n));
  return t.substr(0, CharOffset(t, n)) + "...";
}

// The view's font is put on the canvas first, because measuring uses whatever font the last
// drawing left there. The 16 pixels are the room DrawDataCell keeps for a check mark.
std::string TReportListView::FitText(const std::string& Text, int Col) {
  Canvas()->Font()->Assign(Font());
  const int k = FData->CheckMode(Col) != cmNone ? 16 : 0;
  return Shorten(Text, ColumnWidth(Col), k, 4, ColumnAlignment(Col));
}

// Converts from the grid's counting to the store's. Grid columns start at 0 and data columns at 1;
// with two header rows, grid row 2 is data row 1.
void TReportListView::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState) {
  const int h = HeaderRows();
  if (ARow >= h) DrawDataCell(ACol + 1, ARow - h + 1, ARow, ARect);
  else if (ARow == ColumnHeaderRow()) DrawColumnHeader(ACol + 1, ARect);
  // The common header spans all columns and is drawn by Paint.
}

void TReportListView::DrawDataCell(int c, int r, int y, TRect R) {
  TCanvas* cv = Canvas();
  const int h = HeaderRows();
  const TCheckMode mode = FData->CheckMode(c);
  // False for the spare row the grid keeps when there is no data. That row is drawn blank and the
  // store is not asked for it.
  const bool inData = r <= NrOfRows();
  const std::string stored = inData ? FData->StoredCell(c, r) : std::string();
  std::string t = stored;
  if (ColumnPassword(c)) t = "******";
  TColor back = FColorBkgdNormal, ink = FColorText;
  TFontStyles styles;
  // Rows alternate in bands of FRowColPattern, beginning with a shaded one. With a pattern of 2,
  // data rows 1 and 2 are shaded, 3 and 4 plain, 5 and 6 shaded. Zero turns shading off and must
  // be tested before the division.
  if (FRowColPattern > 0 && ((y - h) / FRowColPattern) % 2 != 1) back = FColorBkgdShaded;
  const uint8_t ra = inData ? FData->RowAttrib(r) : 0;
  const bool disabled = (ra & kRLDisabledBit) != 0;
  // Later choices win: selection replaces the band colour and the highlight replaces selection,
  // but a disabled row keeps its disabled colours over both. A disabled control shows none of
  // these states.
  if (FEnabled) {
    const bool colSel = (FData->ColAttrib(c) & kRLSelectedBit) != 0, rowSel = (ra & kRLSelectedBit) != 0;
    if (disabled) back = FColorDisBkgd, ink = FColorDisText;
    else if (colSel && rowSel) back = FColorSelBoth, ink = FColorSelBothText;
    else if (colSel) back = FColorSelCol, ink = FColorSelColText;
    else if (rowSel) back = FColorSelRow, ink = FColorSelRowText;
    if (!disabled && (r == FHighLightRow || c == FHighLightCol)) {
      back = FColorHigh, ink = FColorHighText;
      if (FHighLightBold) styles.Include(fsBold);
    }
  }
  if (c - 1 < FixedCols()) back = TColor(0xC0C0C0);
  if (!FEnabled) ink = clInactiveCaption;
  TColor pen = back;
  // Called after all colours are settled and before anything is drawn, so the handler has the last
  // word on colours, styles and text.
  if (OnBeforeRenderCell) OnBeforeRenderCell(this, c, r, pen, back, ink, styles, t);

  TRect box = R;
  // Without grid lines, the one-pixel gap between cells would show through, so the fill is
  // extended over it.
  if (!Options().Contains(goVertLine)) ++box.Right;
  if (!Options().Contains(goHorzLine)) ++box.Bottom;
  cv->Brush()->SetStyle(bsSolid);
  cv->Brush()->SetColor(back);
  cv->Pen()->SetColor(pen);
  cv->FillRect(box);

  // Decided from the stored value, not from the text a handler may have replaced. The first
  // character of a stored cell in a check column is the check flag, so a size of 1 or less means
  // the cell has no text of its own.
  const bool showCheck = mode != cmNone && (stored.size() > 1 || FShowEmptyCheckBoxes) && inData;
  std::string shown = t;
  if (mode != cmNone && !shown.empty()) shown.erase(0, 1);
  // Colour and style are set before Shorten and TextWidth run, because bold text is wider and
  // would otherwise be measured too narrow.
  cv->Font()->SetColor(ink);
  cv->Font()->SetStyle(styles);
  const uint8_t align = ColumnAlignment(c);
  shown = Shorten(shown, ColumnWidth(c), mode != cmNone ? 16 : 0, 4, align);
  // Text keeps 4 pixels on the left and 5 on the right, the 9 that Shorten subtracts. For a cell
  // from 0 to 100 and text 30 wide, right alignment starts at 95 - 30 = 65 and centring at 4 + (91
  // - 30) / 2 = 34.
  const int left = R.Left + 4 + (showCheck ? 16 : 0), right = R.Right - 5;
  const int tw = cv->TextWidth(shown) + (Font()->Style().Contains(fsItalic) ? 1 : 0);
  int x = left;
  if (align == 1) x = right - tw;
  else if (align == 2) x = left + (right - left - tw) / 2;
  cv->Brush()->SetStyle(bsClear);
  cv->TextOut(x, R.Top + 2, shown);
  cv->Brush()->SetStyle(bsSolid);

  if (showCheck) {
    const int x0 = R.Left, y0 = R.Top;
    // In a disabled row the outline takes the background colour and so does not stand out.
    const TColor outline = disabled ? back : FEnabled ? clBtnShadow : clInactiveCaption;
    cv->Pen()->SetColor(outline);
    cv->Pen()->SetWidth(1);
    cv->Brush()->SetStyle(bsClear);
    if (mode == cmBox) cv->Rectangle(x0 + 4, y0 + 4, x0 + 16, y0 + 16);
    else cv->Ellipse(x0 + 4, y0 + 4, x0 + 16, y0 + 16);
    cv->Brush()->SetStyle(bsSolid);
    if (FData->Checked(c, r)) {
      cv->Pen()->SetColor(ink);
      auto line = [&](int a, int b, int e, int f) {
        cv->MoveTo(x0 + a, y0 + b);
        cv->LineTo(x0 + e, y0 + f);
      };
      if (mode == cmBox) {
        // Each stroke of the tick is drawn three times, one pixel lower each time, to make it
        // thick. The first loop draws the short arm and the second the long one.
        for (int i = 0; i <= 2; ++i) line(6, 8 + i, 9, 11 + i);
        for (int j = 0; j <= 2; ++j) line(8, 10 + j, 13, 5 + j);
      } else {
        line(8, 7, 11, 7);
        for (int i = 0; i <= 2; ++i) line(7, 8 + i, 12, 8 + i);
        line(8, 11, 11, 11);
      }
    }
  }
  if (c - 1 < FixedCols()) {
    cv->Pen()->SetColor(clWhite);
    cv->MoveTo(R.Left, R.Bottom - 1);
    cv->LineTo(R.Left, R.Top);
    cv->LineTo(R.Right, R.Top);
    cv->Pen()->SetColor(clGray);
    cv->MoveTo(R.Left, R.Bottom - 1);
    cv->LineTo(R.Right - 1, R.Bottom - 1);
    cv->LineTo(R.Right - 1, R.Top - 1);
  }
  // Puts back the view's own style, so a bold highlight does not carry over into the next cell
  // drawn.
  cv->Font()->SetStyle(Font()->Style());
}

// Draws each line of a multi-line column name separately shortened and aligned. In the sorted
// column 13 pixels are kept free for the arrow, the same amount FittedWidth adds. The first line's
// start and the widest line are remembered to position the arrow.
void TReportListView::DrawColumnHeader(int c, TRect R) {
  TCanvas* cv = Canvas();
  cv->Brush()->SetStyle(bsSolid);
  cv->Brush()->SetColor(FixedColor());
  cv->FillRect(R);
  cv->Font()->SetColor(FColorColumnHdText);
  const uint8_t align = ColumnAlignment(c);
  const bool sorted = FData->SortColumn() == c;
  const std::vector<std::string> lines = SplitAt(FData->ColumnName(c), '\n', 100);
  const int lh = cv->TextHeight("Xg");
  int widest = 0, firstX = R.Left + 4;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string s = Shorten(lines[i], ColumnWidth(c), sorted ? 13 : 0, 3, align);
    const int tw = cv->TextWidth(s);
    int x = R.Left + 4;
    if (align == 1) x = R.Right - 5 - tw;
    else if (align == 2) x = R.Left + 4 + (R.Width() - 9 - tw) / 2;
    if (i == 0) firstX = x;
    widest = std::max(widest, tw);
    cv->Brush()->SetStyle(bsClear);
    cv->TextOut(x, R.Top + 2 + int(i) * lh, s);
    cv->Brush()->SetStyle(bsSolid);
  }
  if (sorted) DrawSortArrow(c, R, firstX, widest, lh, align);
}

void TReportListView::DrawSortArrow(int, TRect R, int TextX, int TextW, int TextH, uint8_t Align) {
  TCanvas* cv = Canvas();
  int cx = TextX + TextW + 10;
  if (Align == 1) cx = TextX - 11;
  else if (Align == 2) cx = TextX + TextW / 2 + 10;
  // Keeps the arrow, which reaches 4 pixels to each side of cx, inside the column when the text is
  // wide.
  cx = std::min(cx, R.Right - 11);
  const int cy = R.Top + 2 + TextH / 2;
  if (FData->SortAscending()) {  // pointing up
    cv->Pen()->SetColor(clGray);
    cv->MoveTo(cx, cy - 3);
    cv->LineTo(cx - 4, cy + 3);
    cv->Pen()->SetColor(clWhite);
    cv->LineTo(cx + 4, cy + 3);
    cv->LineTo(cx, cy - 3);
  } else {
    cv->Pen()->SetColor(clGray);
    cv->MoveTo(cx + 4, cy - 3);
    cv->LineTo(cx - 4, cy - 3);
    cv->LineTo(cx, cy + 3);
    cv->Pen()->SetColor(clWhite);
    cv->LineTo(cx + 4, cy - 3);
  }
}

void TReportListView::DrawCommonHeader(TRect R) {
  TCanvas* cv = Canvas();
  cv->SetClipRect(ClientRect());
  cv->Brush()->SetStyle(bsSolid);
  cv->Brush()->SetColor(FColorCommonHd);
  cv->FillRect(R);
  cv->Font()->Assign(Font());
  cv->Font()->SetColor(FColorCommonHdText);
  const std::vector<std::string> lines = SplitAt(FData->CommonHeader(), '\n', 100);
  // The row height is shared equally among the lines, and each is centred in its share. A height
  // of 40 with two lines gives 20 each, so text 14 high starts 3 pixels down.
  const int lh = R.Height() / std::max<int>(1, int(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) {
    const int tw = cv->TextWidth(lines[i]);
    int x = R.Left + 4;
    if (FCommonHdAlign == taRightJustify) x = R.Right - 5 - tw;
    else if (FCommonHdAlign == taCenter) x = R.Left + 4 + (R.Width() - 9 - tw) / 2;
    const int y = R.Top + int(i) * lh + (lh - cv->TextHeight(lines[i])) / 2;
    cv->Brush()->SetStyle(bsClear);
    cv->TextOut(x, y, lines[i]);
    cv->Brush()->SetStyle(bsSolid);
  }
  cv->Pen()->SetColor(clWhite);
  cv->MoveTo(R.Left, R.Bottom - 1);
  cv->LineTo(R.Left, R.Top);
  cv->LineTo(R.Right, R.Top);
  cv->Pen()->SetColor(clGray);
  cv->MoveTo(R.Left, R.Bottom - 1);
  cv->LineTo(R.Right - 1, R.Bottom - 1);
  cv->Pen()->SetColor(clBlack);
  cv->MoveTo(R.Right - 1, R.Top);
  cv->LineTo(R.Right - 1, R.Bottom);
}

void TReportListView::Paint() {
  if (FSuppressPaint) return;
  TCustomDrawGrid::Paint();
  Canvas()->SetClipRect(GridArea());
  if (FCommonHdVisible) {
    // The header reaches as far as the rightmost column with a visible rectangle, so it does not
    // run on into the empty area beside the last column. It is drawn after the inherited painting,
    // over the row that DrawCell leaves blank.
    int right = 0;
    for (int g = 0; g < ColCount(); ++g) {
      const TRect cr = CellRect(g, 0);
      if (cr.Right > cr.Left) right = std::max(right, cr.Right);
    }
    DrawCommonHeader(Rect(0, 0, right, RowHeights(0)));
  }
  if (NrOfRows() == 0) PaintEmptyMessage();
  PaintIndicator();
  Canvas()->SetClipRect(ClientRect());
}

// The fill hides the spare row the grid shows when there is no data, so it is needed even when the
// message is empty. In the message, '|' starts a new line.
void TReportListView::PaintEmptyMessage() {
  TCanvas* cv = Canvas();
  const int h = HeaderRows();
  int y0 = 0;
  for (int i = 0; i < h; ++i) y0 += RowHeights(i) + 1;
  const TRect area = GridArea();
  cv->Brush()->SetStyle(bsSolid);
  cv->Brush()->SetColor(Color());
  cv->FillRect(Rect(area.Left, y0, area.Right, area.Bottom));
  if (FEmptyMessage.empty()) return;
  cv->Font()->Assign(Font());
  cv->Font()->SetColor(FColorEmptyMsg);
  const std::vector<std::string> lines = SplitAt(FEmptyMessage, '|', 100);
  const int c = int(lines.size());
  const int hh = cv->TextHeight(FEmptyMessage);
  cv->Brush()->SetStyle(bsClear);
  for (int i = 0; i < c; ++i) {
    const int y = y0 - c * hh - 2 + (ClientHeight() - (y0 - c * hh) - hh) / 2 + i * hh;
    cv->TextOut((ClientWidth() - cv->TextWidth(lines[size_t(i)])) / 2, y, lines[size_t(i)]);
  }
  cv->Brush()->SetStyle(bsSolid);
}

// Draws the line above data row n, and n = NrOfRows() + 1 puts it below the last row. Nothing is
// drawn for 0 or for a row scrolled off the top. With one header row and TopRow() at 1, n = 3 lies
// two row heights below the header. Data rows are taken to have the default height plus a
// one-pixel line.
void TReportListView::PaintIndicator() {
  const int n = FIndicatorPos, h = HeaderRows();
  if (n == 0 || n < TopRow() - h + 1 || n > NrOfRows() + 1) return;
  int y = 0;
  for (int i = 0; i < h; ++i) y += RowHeights(i);
  y += (n + h - 1 - TopRow()) * (DefaultRowHeight() + 1);
  TCanvas* cv = Canvas();
  cv->Pen()->SetColor(FIndicatorColor);
  cv->Pen()->SetWidth(FIndicatorWidth);
  cv->MoveTo(0, y);
  cv->LineTo(ClientWidth(), y);
  cv->Pen()->SetWidth(1);
}

void TReportListView::TopLeftChanged() {
  Invalidate();
  TCustomDrawGrid::TopLeftChanged();
}

// ---- widths ---------------------------------------------------------------------------------

int TReportListView::FittedWidth(int Col, bool IncludeHeader) {
  if (Col < 1 || Col > NrOfColumns()) return 9;
  TCanvas* cv = Canvas();
  cv->Font()->Assign(Font());
  const int italic = Font()->Style().Contains(fsItalic) ? 2 : 0;
  const bool box = FData->CheckMode(Col) == cmBox;
  int best = 0;
  for (int r = 1; r <= NrOfRows(); ++r)
    best = std::max(best, italic + (box ? 16 : 0) + cv->TextWidth(box ? FData->Elem(Col, r) : FData->StoredCell(Col, r)));
  if (IncludeHeader)
    best = std::max(best, italic + (FData->SortColumn() == Col ? 13 : 0) + cv->TextWidth(FData->ColumnName(Col)));
  // The 9 pixels match the margins Shorten subtracts, so text that is exactly the widest still
  // fits without dots.
  return best + 9;
}

void TReportListView::AutoColWidth(int Col, bool IncludeHeader, int Extra) {
  SetColumnWidth(Col, std::max(4, Extra + FittedWidth(Col, IncludeHeader)));
}

// ---- mouse and keys -------------------------------------------------------------------------

void TReportListView::HeaderClick(int c) {
  const TCursor saved = Screen().Cursor();
  Screen().SetCursor(crHourGlass);
  const int h = HeaderRows();
  const int r = SelectedDataRow();
  const int stored = FData->Cells()->SortOrder(r);
  FData->SetHeaderSortDirection(!FData->HeaderSortDirection());
  Sort(c, FData->SortColumnSec(), FData->HeaderSortDirection());
  if (stored > 0)
    for (int i = 1; i <= NrOfRows(); ++i)
      if (FData->Cells()->SortOrder(i) == stored) {
        FocusCell(Col(), i + h - 1, true);
        break;
      }
  Screen().SetCursor(saved);
}

void TReportListView::ToggleCheck(int c, int r) {
  bool s = !FData->Checked(c, r);
  if (OnBeforeCheckedChange) OnBeforeCheckedChange(this, s, c, r);
  if (FData->CheckMode(c) == cmRadio) {
    FData->SetChecked(c, r, true);  // a radio click always checks, whatever the handler says
  } else {
    std::string t = FData->StoredCell(c, r);
    // An empty cell needs one character first, because the flag is written at index 0. The text
    // after the flag is left as it was.
    if (t.empty()) t = " ";
    t[0] = s ? 'X' : ' ';
    FData->SetStoredCell(c, r, t);
  }
  bool notS = !s;
  if (OnCheckedChange) OnCheckedChange(this, notS, c, r);
}

// In mode 2, Shift gives every row between the anchor and r the anchor's current state, so it can
// also deselect a range, and leaves the anchor in place. Other clicks move the anchor. Ctrl
// toggles the row alone; a plain click does the same when FUseCtrlForMultiSel is off, and
// otherwise makes it the sole selected row.
void TReportListView::SelectByClick(int r, TShiftState Shift) {
  if (FRowSelectMode == 1) {
    DeselectAll();
    SetRowSelected(r, true);
  } else if (FRowSelectMode == 2) {
    if (Shift.Contains(ssShift)) {
      const bool on = RowSelected(FAnchorRow);
      for (int i = std::min(FAnchorRow, r); i <= std::max(FAnchorRow, r); ++i) SetRowSelected(i, on);
    } else {
      FAnchorRow = r;
      if (Shift.Contains(ssCtrl) || !FUseCtrlForMultiSel) {
        SetRowSelected(r, !RowSelected(r));
      } else {
        DeselectAll();
        SetRowSelected(r, true);
      }
    }
  }
  if (FRowSelectMode != 0 && OnSelectedChange) OnSelectedChange(this);
}

void TReportListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomDrawGrid::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  int gc = -1, gr = -1;
  MouseToCell(X, Y, gc, gr);
  if (gc < 0 || gr < 0) return;
  const int c = gc + 1, h = HeaderRows();
  const TRect cell = CellRect(gc, gr);
  if (gr == ColumnHeaderRow()) {
    // The 4 pixels at each edge are excluded, because DblClick treats them as the column border.
    if (FSortEnabled && X - cell.Left > 4 && cell.Right - X > 4) HeaderClick(c);
    return;
  }
  if (gr < h) return;
  const int r = gr - h + 1;
  if (r > NrOfRows()) return;
  const bool was = FSuppressPaint;
  FSuppressPaint = true;
  TGridOptions o = Options();
  // Editing is a grid-wide option, so it is set again at each click to suit the clicked cell. A
  // disabled row cannot be edited even in an editable column.
  if (ColumnEditable(c) && !RowDisabled(r)) o.Include(goEditing);
  else o.Exclude(goEditing);
  SetOptions(o);
  // The mark is drawn from 4 to 16 pixels inside the cell, and the clickable zone reaches slightly
  // beyond it. The last condition is the one DrawDataCell uses, so a mark that is not shown cannot
  // be toggled.
  if (FData->CheckMode(c) != cmNone && X - cell.Left < 18 && !RowDisabled(r) &&
      (FData->StoredCell(c, r).size() > 1 || FShowEmptyCheckBoxes))
    ToggleCheck(c, r);
  if (FRowSelectMode != 0) SelectByClick(std::max(1, SelectedDataRow()), Shift);
  SetSuppressPaint(was);
  Invalidate();
}

void TReportListView::MouseMove(TShiftState Shift, int X, int Y) {
  FLastMouse = Point(X, Y);
  TCustomDrawGrid::MouseMove(Shift, X, Y);
}

void TReportListView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomDrawGrid::MouseUp(Button, Shift, X, Y);
  if (FRowSelectMode != 2) return;
  // A click in the empty space past the last cell clears a multiple selection: to the right with
  // any button, below with the left one only. If the last cell has an empty rectangle, neither
  // test can succeed.
  const TRect last = CellRect(ColCount() - 1, RowCount() - 1);
  const bool right = last.Right > last.Left && X > last.Right;
  const bool below = Button == mbLeft && last.Bottom > last.Top && Y > last.Bottom;
  if (!right && !below) return;
  const bool was = FSuppressPaint;
  FSuppressPaint = true;
  DeselectAll();
  SetSuppressPaint(was);
  if (OnSelectedChange) OnSelectedChange(this);
}

void TReportListView::DblClick() {
  int gc = -1, gr = -1;
  MouseToCell(FLastMouse.X, FLastMouse.Y, gc, gr);
  if (gr >= 0 && gr == ColumnHeaderRow() && gc >= 0) {
    const TRect cell = CellRect(gc, gr);
    const int x = FLastMouse.X;
    if (std::abs(x - cell.Left) < 5 || std::abs(x - cell.Right) <= 4) {
      // A border belongs to the column on its left, so a double click near a cell's left edge fits
      // the previous column. Zero-width columns are skipped on the way left, and at the left edge
      // of the first column the result falls back to column 1.
      int n = x > (cell.Left + cell.Right) / 2 ? gc : gc - 1;
      while (n > 0 && ColWidths(n) == 0) --n;
      AutoColWidth(std::max(n, 0) + 1, true, 0);
      return;
    }
  }
  TCustomDrawGrid::DblClick();
}

void TReportListView::KeyDown(Word& Key, TShiftState Shift) {
  // The key is saved because the inherited handler receives it by reference and may change it.
  // That handler runs first so that SelectedDataRow() reflects the move; the selection then
  // follows the current row, replacing a multiple one in mode 2 as well.
  const Word k = Key;
  TCustomDrawGrid::KeyDown(Key, Shift);
  if (FRowSelectMode == 0) return;
  if (k == VK_PRIOR || k == VK_NEXT || k == VK_END || k == VK_HOME || k == VK_LEFT || k == VK_RIGHT ||
      k == VK_UP || k == VK_DOWN) {
    const bool was = FSuppressPaint;
    FSuppressPaint = true;
    DeselectAll();
    SetRowSelected(SelectedDataRow(), true);
    SetSuppressPaint(was);
    Invalidate();
    if (OnSelectedChange) OnSelectedChange(this);
  }
}

void TReportListView::KeyPress(char& Key) {
  const char k = Key;
  TCustomDrawGrid::KeyPress(Key);
  // Enter moves down one row through KeyDown, so the row selection follows as for the arrow key. A
  // Key of 0 after the inherited call means it was consumed there, and this advances too.
  if (FAutoAdvance && (k == '\r' || Key == 0)) {
    Word down = VK_DOWN;
    KeyDown(down, {});
  }
}

// ---- in-place editing -----------------------------------------------------------------------

bool TReportListView::SelectCell(int ACol, int ARow) {
  TGridOptions o = Options();
  if (ARow != 0 && ColumnEditable(ACol + 1)) o.Include(goEditing);
  else o.Exclude(goEditing);
  // The options are written only when editing really changes for the new cell, which spares the
  // grid a needless update at each move.
  if (o != Options()) SetOptions(o);
  return TCustomDrawGrid::SelectCell(ACol, ARow);
}

std::string TReportListView::GetEditText(int ACol, int ARow) {
  const int r = ARow - HeaderRows() + 1;
  std::string v = FData->Elem(ACol + 1, r);
  // A password column stays masked while it is edited.
  if (InplaceEditor()) InplaceEditor()->SetPasswordChar(ColumnPassword(ACol + 1) ? '*' : '\0');
  // The handler gets the column as the grid counts it, from 0, but the data row counted from 1. It
  // runs after the value has been read and can thus adjust what the editor shows; SetEditText
  // reports positions the same way.
  if (OnGetEditText) OnGetEditText(this, ACol, r, v);
  return v;
}

void TReportListView::SetEditText(int ACol, int ARow, const std::string& Value) {
  const int r = ARow - HeaderRows() + 1;
  FData->SetElem(ACol + 1, r, Value);
  if (OnSetEditText) OnSetEditText(this, ACol, r, Value);
}

// ---- copying --------------------------------------------------------------------------------

void TReportListView::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TReportListView*>(Source);
  if (!s) {
    TCustomDrawGrid::Assign(Source);
    return;
  }
  if (s == this) return;
  // Painting is off for the whole copy, since the fields are written directly and the geometry
  // does not match them until ApplyGeometry runs. Both the normal exit and the out-of-memory path
  // turn it on again.
  FSuppressPaint = true;
  FAutoAdvance = s->FAutoAdvance;
  FLastMouse = s->FLastMouse;
  OnChange = s->OnChange;
  OnChangeSetup = s->OnChangeSetup;
  OnSelectedChange = s->OnSelectedChange;
  FAnchorRow = s->FAnchorRow;
  FRowSelectMode = s->FRowSelectMode;
  FSortEnabled = s->FSortEnabled;
  FEnabled = s->FEnabled;
  OnCheckedChange = s->OnCheckedChange;
  OnBeforeCheckedChange = s->OnBeforeCheckedChange;
  OnGetEditText = s->OnGetEditText;
  OnSetEditText = s->OnSetEditText;
  FColorSelRow = s->FColorSelRow, FColorSelRowText = s->FColorSelRowText;
  FColorSelCol = s->FColorSelCol, FColorSelColText = s->FColorSelColText;
  FColorSelBoth = s->FColorSelBoth, FColorSelBothText = s->FColorSelBothText;
  FColorHigh = s->FColorHigh, FColorHighText = s->FColorHighText;
  FHighLightRow = s->FHighLightRow, FHighLightCol = s->FHighLightCol, FHighLightBold = s->FHighLightBold;
  FColorDisText = s->FColorDisText, FColorDisBkgd = s->FColorDisBkgd;
  FColorText = s->FColorText;
  FColorBkgdNormal = s->FColorBkgdNormal, FColorBkgdShaded = s->FColorBkgdShaded;
  FRowColPattern = s->FRowColPattern;
  FCommonHdAlign = s->FCommonHdAlign;
  FCommonHdVisible = s->FCommonHdVisible;
  FColorCommonHd = s->FColorCommonHd, FColorCommonHdText = s->FColorCommonHdText;
  FColumnHdVisible = s->FColumnHdVisible;
  FColorColumnHdText = s->FColorColumnHdText;
  FCommonHdHeight = s->FCommonHdHeight, FColumnHdHeight = s->FColumnHdHeight;
  SetFixedColor(s->FixedColor());
  OnRequestEditFormat = s->OnRequestEditFormat;
  FShowEmptyCheckBoxes = s->FShowEmptyCheckBoxes;
  OnPercentDone = s->OnPercentDone;
  OnBeforeRenderCell = s->OnBeforeRenderCell;
  OnBeforeSortExchange = s->OnBeforeSortExchange;
  OnBeforeHTMLExport = s->OnBeforeHTMLExport;
  OnBeforeFilter = s->OnBeforeFilter;
  FIndicatorPos = s->FIndicatorPos, FIndicatorColor = s->FIndicatorColor, FIndicatorWidth = s->FIndicatorWidth;
  FEmptyMessage = s->FEmptyMessage, FColorEmptyMsg = s->FColorEmptyMsg;
  try {
    // The store is copied before WireData, so that its callbacks lead to this view and not to the
    // source. The column count has to be set before the widths, and ApplyGeometry comes last
    // because it needs the copied header flags and the new row count.
    FData->Assign(s->FData.get());
    WireData();
    SetColCount(s->ColCount());
    for (int g = 0; g < ColCount(); ++g) SetColWidths(g, s->ColWidths(g));
    SetFixedCols(s->FixedCols());
    FColAlign = s->FColAlign;
    FColEditable = s->FColEditable;
    FColPassword = s->FColPassword;
  } catch (const std::bad_alloc&) {
    FSuppressPaint = false;
    throw EQuorRepListError("Component \"" + Name() + "\": not enough memory on heap");
  }
  ApplyGeometry();
  SetSuppressPaint(false);
}

void TReportListView::AssignTo(TPersistent* Dest) {
  // Hands the work to the destination's Assign, so the list of copied settings exists in one
  // place.
  if (auto* d = dynamic_cast<TReportListView*>(Dest)) d->Assign(this);
  else TCustomDrawGrid::AssignTo(Dest);
}

}  // namespace quor
