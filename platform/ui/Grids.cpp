// TCustomGrid: layout, painting, selection, keyboard, mouse and scroll bars; TCustomDrawGrid.
#include "platform/ui/Grids.h"

#include <algorithm>
#include <string>

#include "platform/core/ScopeGuard.h"
#include "platform/ui/Theme.h"
#include "platform/ui/internal/StdCtrlsKit.h"

namespace quor {

namespace {
using widget::ScrollBarBreadth;
// Shared by SizingIndexAt for both axes, so the cursor shown in MouseMove and the grab made in
// MouseDown agree on the reach of a line.
constexpr int SizingSlack = 3;  // pixels either side of a line that grab it for sizing
// KeyDown also uses it as a jump that passes any edge; an index plus or minus 2^26 still fits an
// int, and FocusCell clamps the result.
constexpr int MaxCellCount = 1 << 26;  // bounds the size arrays of a grid
constexpr int MaxCellSize = 1 << 20;   // keeps sums of a few sizes inside int

// Where index I ends up when the entry at From is taken out and put back at To.
int MovedIndex(int I, int From, int To) {
  // Must describe the same shuffle as MoveEntry. With From 1 and To 3, index 1 becomes 3, 2
  // becomes 1 and 3 becomes 2; with From 3 and To 1, index 3 becomes 1, 1 becomes 2 and 2 becomes
  // 3.
  if (I == From) return To;
  if (From < To && I > From && I <= To) return I - 1;
  if (To < From && I >= To && I < From) return I + 1;
  return I;
}

// Both indexes must be valid, which MoveColumn and MoveRow check first. On [a b c d], From 0 To 2
// rotates the first three entries and gives [b c a d]; From 2 To 0 gives [c a b d].
void MoveEntry(std::vector<int>& V, int From, int To) {
  const auto at = [&V](int I) { return V.begin() + I; };
  if (From < To) std::rotate(at(From), at(From + 1), at(To + 1));
  else std::rotate(at(To), at(From), at(From + 1));
}
}  // namespace

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  // OnClick reports a new current cell, not every click.
  SetControlStyle(ControlStyle() - csClickEvents);
  col_widths_.assign(5, default_col_width_);
  row_heights_.assign(5, default_row_height_);
  // The bars are children owned by the grid and start hidden; PlaceScrollBars decides when they
  // show. LayoutChanged does nothing until both pointers are set.
  for (TScrollBar** bar : {&vbar_, &hbar_}) {
    *bar = new TScrollBar(this);
    (*bar)->SetTabStop(false);
    (*bar)->SetVisible(false);
    (*bar)->SetParent(this);
  }
  vbar_->SetKind(sbVertical);
  vbar_->OnScroll = [this](TObject*, TScrollCode Code, int& Pos) { BarScrolled(sbVertical, Code, Pos); };
  hbar_->OnScroll = [this](TObject*, TScrollCode Code, int& Pos) { BarScrolled(sbHorizontal, Code, Pos); };
  // Comes last because this call runs LayoutChanged, which needs both bars and the size arrays in
  // place.
  SetBounds(0, 0, 320, 120);
}

// ---- layout properties

void TCustomGrid::SetCount(std::vector<int>& Sizes, int& Fixed, int Value, int Default) {
  // The lower bound of 1 and the Value - 1 limit on Fixed keep one rule: at least one scrolling
  // row and column exist. Every std::clamp between the fixed count and count - 1 relies on it,
  // since clamp is undefined when its bounds cross. Shrinking 5 columns with 2 fixed down to 2
  // leaves 1 fixed.
  Value = std::clamp(Value, 1, MaxCellCount);
  if (Value == int(Sizes.size())) return;
  Fixed = std::min(Fixed, Value - 1);  // the fixed part gives way
  // Entries that survive keep their own sizes; only the added ones get Default.
  Sizes.resize(size_t(Value), Default);
  LayoutChanged();
}

// Checks come before the assignment, so a refused value leaves the grid as it was. With 5 columns,
// 0 to 4 fixed ones are accepted and 5 throws.
void TCustomGrid::SetFixedCount(int& Fixed, int Value, int Count, const char* Kind) {
  if (Value == Fixed) return;
  if (Value < 0) throw EInvalidGridOperation("Grid index out of range");
  if (Value >= Count)
    throw EInvalidGridOperation(std::string("Fixed ") + Kind + " count must be less than " + Kind + " count");
  Fixed = Value;
  LayoutChanged();
}

void TCustomGrid::SetColCount(int Value) { SetCount(col_widths_, fixed_cols_, Value, default_col_width_); }
void TCustomGrid::SetRowCount(int Value) { SetCount(row_heights_, fixed_rows_, Value, default_row_height_); }
void TCustomGrid::SetFixedCols(int Value) { SetFixedCount(fixed_cols_, Value, ColCount(), "column"); }
void TCustomGrid::SetFixedRows(int Value) { SetFixedCount(fixed_rows_, Value, RowCount(), "row"); }

void TCustomGrid::SetFixedColor(TColor Value) {
  if (Value == fixed_color_) return;
  fixed_color_ = Value;
  Invalidate();
}

// There is no test for an unchanged default, so setting the same default again still wipes sizes
// that were set one by one.
void TCustomGrid::ResetSizes(std::vector<int>& Sizes, int Count, int Size) {
  Sizes.assign(size_t(Count), Size);
  LayoutChanged();
}

void TCustomGrid::SetDefaultColWidth(int Value) {
  default_col_width_ = std::clamp(Value, 0, MaxCellSize);
  ResetSizes(col_widths_, ColCount(), default_col_width_);
  ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
  default_row_height_ = std::clamp(Value, 0, MaxCellSize);
  ResetSizes(row_heights_, RowCount(), default_row_height_);
  RowHeightsChanged();
}

int TCustomGrid::SizeOf(const std::vector<int>& Sizes, int Index) {
  return Index >= 0 && Index < int(Sizes.size()) ? Sizes[size_t(Index)] : 0;
}

// Also returns false for an index out of range, so the size-changed hooks run only after a real
// change. The comparison uses the clamped value: -5 on a column that is already 0 wide changes
// nothing.
bool TCustomGrid::SetSize(std::vector<int>& Sizes, int Index, int Value) {
  Value = std::clamp(Value, 0, MaxCellSize);
  if (Index < 0 || Index >= int(Sizes.size()) || Sizes[size_t(Index)] == Value) return false;
  Sizes[size_t(Index)] = Value;
  LayoutChanged();
  return true;
}

int TCustomGrid::ColWidths(int Index) const { return SizeOf(col_widths_, Index); }
int TCustomGrid::RowHeights(int Index) const { return SizeOf(row_heights_, Index); }

void TCustomGrid::SetColWidths(int Index, int Value) {
  if (SetSize(col_widths_, Index, Value)) ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(int Index, int Value) {
  if (SetSize(row_heights_, Index, Value)) RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(int Value) {
  Value = std::clamp(Value, 0, 64);
  if (Value == grid_line_width_) return;
  grid_line_width_ = Value;
  LayoutChanged();
}

void TCustomGrid::SetOptions(TGridOptions Value) {
  if (Value == options_) return;
  options_ = Value;
  // Row selection ignores the anchor's column, so it is kept level with the current cell; the
  // block is then one column wide if the option is later turned off.
  if (options_.Contains(goRowSelect)) anchor_.X = current_.X;
  LayoutChanged();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
  if (Value == default_drawing_) return;
  default_drawing_ = Value;
  Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
  if (Value == scroll_bars_) return;
  scroll_bars_ = Value;
  LayoutChanged();
}

void TCustomGrid::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  LayoutChanged();
}

// Keeps the current cell, the anchor and the top-left cell inside the new layout.
void TCustomGrid::LayoutChanged() {
  if (vbar_ == nullptr || hbar_ == nullptr) return;  // still being made
  auto clamp_cell = [this](TGridCoord& C) {
    C.X = std::clamp(C.X, fixed_cols_, ColCount() - 1);
    C.Y = std::clamp(C.Y, fixed_rows_, RowCount() - 1);
  };
  clamp_cell(current_);
  clamp_cell(anchor_);
  PlaceScrollBars();
  MoveTopLeft(top_left_.X, top_left_.Y);
  // MoveTopLeft returns early when the top-left cell stays put, yet the range and page may have
  // changed, so the bars and the editor are refreshed here regardless.
  UpdateScrollBars();
  if (!CanEditShow()) HideEditor();
  PlaceEditor();
  Invalidate();
}

// ---- geometry

int TCustomGrid::LineWidth(bool Vertical) const {
  // Room for a line is reserved along the whole axis if either the fixed or the scrolling cells
  // want it, so that both kinds share the same positions. PaintLines fills the gap with the
  // background where the line itself is off.
  const bool on = Vertical ? options_.Contains(goVertLine) || options_.Contains(goFixedVertLine)
                           : options_.Contains(goHorzLine) || options_.Contains(goFixedHorzLine);
  return on ? grid_line_width_ : 0;
}

// The result is a snapshot: Sizes points at the live array, but First and Extent are copies and go
// stale once the grid scrolls or a bar appears. Build a new one after such a change.
TCustomGrid::Axis TCustomGrid::Horz() const {
  return {&col_widths_, fixed_cols_, top_left_.X, LineWidth(true), GridArea().Width()};
}

TCustomGrid::Axis TCustomGrid::Vert() const {
  return {&row_heights_, fixed_rows_, top_left_.Y, LineWidth(false), GridArea().Height()};
}

// Stops at the area's end, so that many large fixed cells cannot overflow the sum.
int TCustomGrid::FixedExtent(const Axis& A) {
  // The result may pass Extent by part of a cell, so the room left over, as computed in MaxFirst,
  // can be negative.
  int e = 0;
  for (int i = 0; i < A.Fixed && e < A.Extent; ++i) e += (*A.Sizes)[size_t(i)] + A.Line;
  return e;
}

// Gives the pixel where a cell begins. With sizes of 64, a line of 1, one fixed column and First
// 3, index 0 starts at 0, indexes 1 and 2 give -1 as scrolled away, 3 starts at 65 and 4 at 130.
int TCustomGrid::Start(const Axis& A, int Index) {
  const int n = int(A.Sizes->size());
  if (Index < 0 || Index >= n || (Index >= A.Fixed && Index < A.First)) return -1;
  int pos = 0;
  if (Index < A.Fixed) {
    for (int i = 0; i < Index && pos < A.Extent; ++i) pos += (*A.Sizes)[size_t(i)] + A.Line;
    return pos < A.Extent ? pos : -1;
  }
  pos = FixedExtent(A);
  for (int i = A.First; i < Index; ++i) {
    pos += (*A.Sizes)[size_t(i)] + A.Line;
    // Leaving at the area's end keeps the sum small and spares the walk through a long grid when
    // the index lies far beyond the view.
    if (pos >= A.Extent) return -1;
  }
  return pos < A.Extent ? pos : -1;
}

int TCustomGrid::IndexAt(const Axis& A, int Pos) {
  int found = -1;
  if (Pos >= 0 && Pos < A.Extent)
    ForShown(A, [&](int Index, int Start) {
      if (Pos >= Start + (*A.Sizes)[size_t(Index)] + A.Line) return true;
      found = Index;
      return false;
    });
  return found;
}

// Painting and hit testing both walk through here, so what is drawn and what the mouse finds
// agree. The last index visited may be cut off by the area's end.
template <class F>
void TCustomGrid::ForShown(const Axis& A, F&& Step) {
  const int n = int(A.Sizes->size());
  int pos = 0;
  for (int i = 0; i < A.Fixed && pos < A.Extent; ++i) {
    if (!Step(i, pos)) return;
    pos += (*A.Sizes)[size_t(i)] + A.Line;
  }
  // Starting no lower than Fixed keeps a fixed cell from being visited twice if First lags behind
  // a raised fixed count.
  for (int i = std::max(A.First, A.Fixed); i < n && pos < A.Extent; ++i) {
    if (!Step(i, pos)) return;
    pos += (*A.Sizes)[size_t(i)] + A.Line;
  }
}

// The line after the last cell need not fit. With 65 pixels of fixed part, sizes of 64 and a line
// of 1, an Extent of 324 holds four cells (325 - 1), while 320 holds three. The floor of 1 keeps
// paging and the scroll bar's page above zero.
int TCustomGrid::FullyVisible(const Axis& A) {
  const int n = int(A.Sizes->size());
  int pos = FixedExtent(A), count = 0;
  for (int i = A.First; i < n; ++i) {
    pos += (*A.Sizes)[size_t(i)] + A.Line;
    if (pos - A.Line > A.Extent) break;
    ++count;
  }
  return std::max(1, count);
}

// The largest first index that still shows the last cell whole (or alone, if it is too big).
int TCustomGrid::MaxFirst(const Axis& A) {
  const int n = int(A.Sizes->size());
  const int room = A.Extent - FixedExtent(A);
  int used = 0, first = n - 1;
  for (int i = n - 1; i >= A.Fixed; --i) {
    used += (*A.Sizes)[size_t(i)] + A.Line;
    if (used - A.Line > room) break;
    first = i;
  }
  return std::max(first, A.Fixed);
}

int TCustomGrid::VisibleColCount() const { return FullyVisible(Horz()); }
int TCustomGrid::VisibleRowCount() const { return FullyVisible(Vert()); }

// Depends on which bars are visible, so it changes as PlaceScrollBars works. The width and height
// never go negative, even in a control smaller than a bar.
TRect TCustomGrid::GridArea() const {
  TRect r = ClientRect();
  if (vbar_ != nullptr && vbar_->Visible()) r.Right -= ScrollBarBreadth;
  if (hbar_ != nullptr && hbar_->Visible()) r.Bottom -= ScrollBarBreadth;
  r.Right = std::max(r.Left, r.Right);
  r.Bottom = std::max(r.Top, r.Bottom);
  return r;
}

// Leaves out the grid lines, and may reach past the grid area when the cell is only partly in
// view.
TRect TCustomGrid::CellRect(int ACol, int ARow) const {
  const int x = Start(Horz(), ACol), y = Start(Vert(), ARow);
  if (x < 0 || y < 0) return Rect(0, 0, 0, 0);
  return Rect(x, y, x + col_widths_[size_t(ACol)], y + row_heights_[size_t(ARow)]);
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
  const TGridCoord c = MouseCoord(X, Y);
  ACol = c.X;
  ARow = c.Y;
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
  const int c = IndexAt(Horz(), X), r = IndexAt(Vert(), Y);
  // A miss on one axis voids both, so callers need to test only one coordinate for -1.
  if (c < 0 || r < 0) return {-1, -1};
  return {c, r};
}

void TCustomGrid::InvalidateCell(int ACol, int ARow) {
  // Repaints the whole grid, but only if the cell is in view and has some size.
  if (!IsRectEmpty(CellRect(ACol, ARow))) Invalidate();
}

// ---- selection and scrolling

TGridRect TCustomGrid::Selection() const {
  // The anchor and the current cell are opposite corners in either order, depending on which way
  // the block was extended.
  TGridRect r{std::min(anchor_.X, current_.X), std::min(anchor_.Y, current_.Y),
              std::max(anchor_.X, current_.X), std::max(anchor_.Y, current_.Y)};
  if (options_.Contains(goRowSelect)) {
    r.Left = fixed_cols_;
    r.Right = ColCount() - 1;
  }
  return r;
}

// Makes the top-left corner current and the bottom-right one the anchor. Unlike FocusCell it
// neither asks SelectCell nor calls Click.
void TCustomGrid::SetSelection(const TGridRect& Value) {
  auto clamp_col = [this](int C) { return std::clamp(C, fixed_cols_, ColCount() - 1); };
  auto clamp_row = [this](int R) { return std::clamp(R, fixed_rows_, RowCount() - 1); };
  anchor_ = {clamp_col(Value.Right), clamp_row(Value.Bottom)};
  current_ = {clamp_col(Value.Left), clamp_row(Value.Top)};
  ClampInView(current_);
  Invalidate();
}

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor) {
  const TGridCoord cell{std::clamp(ACol, fixed_cols_, ColCount() - 1),
                        std::clamp(ARow, fixed_rows_, RowCount() - 1)};
  const bool moves = !(cell == current_);
  // A refusal leaves the current cell, the anchor and the scroll position untouched. Staying on
  // the same cell asks nothing but may still move the anchor.
  if (moves && !SelectCell(cell.X, cell.Y)) return;
  // The editor must close while current_ still names the cell it was editing.
  if (moves) HideEditor();
  current_ = cell;
  if (MoveAnchor || !options_.Contains(goRangeSelect)) anchor_ = cell;
  if (options_.Contains(goRowSelect)) anchor_.X = cell.X;
  ClampInView(cell);
  Invalidate();
  // Waits until the cell is scrolled into view, so the editor opens where the cell now lies.
  if (moves && options_.Contains(goAlwaysShowEditor)) ShowEditor();
  if (moves) Click();
}

// A cell before the view becomes the first one shown; a cell after it moves First on step by step,
// counting again each time because sizes differ. With equal rows, five of them fitting and TopRow
// 1, going to row 10 stops at First 6, since 10 - 6 is less than 5.
void TCustomGrid::ClampInView(const TGridCoord& Cell) {
  TGridCoord tl = top_left_;
  if (Cell.X < tl.X) tl.X = Cell.X;
  if (Cell.Y < tl.Y) tl.Y = Cell.Y;
  // Scroll forward until the cell's far edge fits (or it is the first one shown).
  Axis h = Horz(), v = Vert();
  while (tl.X < Cell.X && (h.First = tl.X, Cell.X - tl.X >= FullyVisible(h))) ++tl.X;
  while (tl.Y < Cell.Y && (v.First = tl.Y, Cell.Y - tl.Y >= FullyVisible(v))) ++tl.Y;
  MoveTopLeft(tl.X, tl.Y);
}

// Callers may pass any value, such as TopRow() - page, and rely on the clamp. The hook runs last,
// after the bars and the editor have followed.
void TCustomGrid::MoveTopLeft(int ALeft, int ATop) {
  Axis h = Horz(), v = Vert();
  const TGridCoord tl{std::clamp(ALeft, fixed_cols_, MaxFirst(h)),
                      std::clamp(ATop, fixed_rows_, MaxFirst(v))};
  if (tl == top_left_) return;
  top_left_ = tl;
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
  TopLeftChanged();
}

void TCustomGrid::TopLeftChanged() {
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// ---- scroll bars

bool TCustomGrid::NeedsBar(TScrollBarKind Kind) const {
  const bool allowed = Kind == sbVertical ? scroll_bars_ == ssVertical || scroll_bars_ == ssBoth
                                          : scroll_bars_ == ssHorizontal || scroll_bars_ == ssBoth;
  if (!allowed) return false;
  const Axis a = Kind == sbVertical ? Vert() : Horz();
  // Compares the furthest scroll position with the first, so the answer does not depend on where
  // the grid is scrolled now.
  return MaxFirst(a) > a.Fixed;
}

void TCustomGrid::PlaceScrollBars() {
  // Showing one bar narrows the room of the other; two passes settle it.
  for (int pass = 0; pass < 2; ++pass) {
    vbar_->SetVisible(NeedsBar(sbVertical));
    hbar_->SetVisible(NeedsBar(sbHorizontal));
  }
  // Read only after the visibility is settled, because the bars sit just outside this area.
  const TRect a = GridArea();
  vbar_->SetBounds(a.Right, 0, ScrollBarBreadth, a.Height());
  hbar_->SetBounds(0, a.Bottom, a.Width(), ScrollBarBreadth);
}

void TCustomGrid::UpdateScrollBars() {
  // Stops a second entry if setting up a bar leads back here through its scroll event.
  if (updating_bars_) return;
  TFlagScope busy(updating_bars_);
  auto update = [](TScrollBar* Bar, const Axis& A) {
    const int page = FullyVisible(A), last = MaxFirst(A);
    Bar->SetPageSize(0);
    // A scroll bar with a page stops at its maximum less the page plus 1. With last 16 and page 5
    // the maximum is 20, and the thumb ends at 16. The page is zeroed first so that the old one
    // does not meet the new range.
    Bar->SetParams(A.First, A.Fixed, last + page - 1);
    Bar->SetPageSize(page);
    Bar->SetLargeChange(page);
  };
  update(vbar_, Vert());
  update(hbar_, Horz());
}

void TCustomGrid::BarScrolled(TScrollBarKind Kind, TScrollCode Code, int Pos) {
  // Without goThumbTracking the cells hold still while the thumb is dragged. Pos needs no check
  // here, since MoveTopLeft clamps it.
  if (Code == scEndScroll || (Code == scTrack && !options_.Contains(goThumbTracking))) return;
  if (Kind == sbVertical) SetTopRow(Pos);
  else SetLeftCol(Pos);
}

// ---- painting

TGridDrawState TCustomGrid::CellState(int ACol, int ARow) const {
  TGridDrawState s;
  if (ACol < fixed_cols_ || ARow < fixed_rows_) return TGridDrawState{gdFixed};
  const bool focused = ACol == current_.X && ARow == current_.Y;
  if (focused && Focused()) s.Include(gdFocused);
  const TGridRect sel = Selection();
  const bool inside = ACol >= sel.Left && ACol <= sel.Right && ARow >= sel.Top && ARow <= sel.Bottom;
  // The current cell normally keeps the plain background so that it stands out in the block: with
  // columns 1 to 3 and rows 1 to 2 selected, five of the six cells are highlighted.
  const bool plain_focus = focused && !options_.Contains(goDrawFocusSelected) &&
                           !options_.Contains(goRowSelect);
  if (inside && !plain_focus) s.Include(gdSelected);
  return s;
}

void TCustomGrid::Paint() {
  const Axis h = Horz(), v = Vert();
  ForShown(v, [&](int Row, int Y) {
    ForShown(h, [&](int Col, int X) {
      PaintCell(Col, Row, Rect(X, Y, X + col_widths_[size_t(Col)], Y + row_heights_[size_t(Row)]));
      return true;
    });
    return true;
  });
  // The corner between the two bars keeps the face colour.
  const TRect area = GridArea();
  if (vbar_->Visible() && hbar_->Visible())
    theme::FillSolid(Canvas(), Rect(area.Right, area.Bottom, ClientWidth(), ClientHeight()), clBtnFace);
}

void TCustomGrid::PaintCell(int ACol, int ARow, const TRect& R) {
  TCanvas* c = Canvas();
  const TGridDrawState state = CellState(ACol, ARow);
  // Keeps DrawCell from painting over neighbouring cells. The clip is widened again afterwards,
  // because the lines lie outside R.
  c->SetClipRect(R);
  // Reset for each cell, as the highlight colour or a drawing handler may have changed the canvas
  // font for the one before.
  c->Font()->Assign(Font());
  if (default_drawing_) {
    const TColor back = state.Contains(gdFixed) ? fixed_color_
                        : state.Contains(gdSelected) ? clHighlight : Color();
    theme::FillSolid(c, R, back);
    c->Brush()->SetColor(back);
    if (state.Contains(gdSelected)) c->Font()->SetColor(clHighlightText);
    if (state.Contains(gdFixed) && R.Width() > 1 && R.Height() > 1) {
      TRect edge = R;
      theme::Frame3D(c, edge, clBtnHighlight, clBtnShadow);
    }
  }
  DrawCell(ACol, ARow, R, state);
  c->SetClipRect(ClientRect());
  if (default_drawing_ && state.Contains(gdFocused) && !options_.Contains(goRowSelect)) {
    c->Brush()->SetColor(Color());
    c->DrawFocusRect(R);
  }
  PaintLines(ACol, ARow, R);
}

// The lines right of and below a cell, in the colour of its kind (black among fixed cells).
void TCustomGrid::PaintLines(int ACol, int ARow, const TRect& R) {
  const bool fixed = ACol < fixed_cols_ || ARow < fixed_rows_;
  const TColor back = fixed ? fixed_color_ : Color();
  const TColor ink = fixed ? clBlack : clSilver;
  if (const int w = LineWidth(true); w > 0) {
    const bool on = options_.Contains(fixed ? goFixedVertLine : goVertLine);
    // This strip runs down through the crossing below the cell, while the horizontal one stops at
    // R.Right, so the corner is filled once and takes the vertical line's colour.
    theme::FillSolid(Canvas(), Rect(R.Right, R.Top, R.Right + w, R.Bottom + LineWidth(false)), on ? ink : back);
  }
  if (const int w = LineWidth(false); w > 0) {
    const bool on = options_.Contains(fixed ? goFixedHorzLine : goHorzLine);
    theme::FillSolid(Canvas(), Rect(R.Left, R.Bottom, R.Right, R.Bottom + w), on ? ink : back);
  }
}

// ---- mouse

int TCustomGrid::SizingIndexAt(const Axis& A, int Pos) const {
  // Looking ahead by the slack means the line sought ends either the cell found or the one before
  // it. With sizes of 64 and a line of 1, position 62 finds index 1, whose edge at 129 is too far,
  // then index 0, whose reach is 61 to 68. A column of width 0 can be caught the same way and
  // dragged open again.
  const int i = IndexAt(A, Pos + SizingSlack);
  for (int k : {i, i - 1}) {
    const int s = Start(A, k);
    if (s < 0) continue;
    const int edge = s + (*A.Sizes)[size_t(k)];
    if (Pos >= edge - SizingSlack && Pos <= edge + A.Line + SizingSlack) return k;
  }
  return -1;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  const Axis h = Horz(), v = Vert();
  // Lines among the fixed headings size the columns or rows they end.
  if (options_.Contains(goColSizing) && Y < FixedExtent(v)) {
    if ((sizing_index_ = SizingIndexAt(h, X)) >= 0) {
      state_ = gsColSizing;
      // The start of the sized column stays fixed during the drag, so the new width is simply the
      // pointer's X less this value.
      sizing_origin_ = Start(h, sizing_index_);
      return;
    }
  }
  if (options_.Contains(goRowSizing) && X < FixedExtent(h)) {
    if ((sizing_index_ = SizingIndexAt(v, Y)) >= 0) {
      state_ = gsRowSizing;
      sizing_origin_ = Start(v, sizing_index_);
      return;
    }
  }
  const TGridCoord cell = MouseCoord(X, Y);
  // Must come before the test for fixed cells, since the headings that start a move are themselves
  // fixed.
  if (StartMoving(cell)) return;
  if (cell.X < fixed_cols_ || cell.Y < fixed_rows_) return;
  // A press on the current cell of an editable grid opens the editor.
  if (cell == current_ && !Shift.Contains(ssShift) && CanEditShow()) {
    ShowEditor();
    return;
  }
  const bool extend = Shift.Contains(ssShift) && options_.Contains(goRangeSelect);
  FocusCell(cell.X, cell.Y, !extend);
  if (options_.Contains(goRangeSelect)) state_ = gsSelecting;
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  switch (state_) {
    case gsColSizing:
      // Applied live during the drag. With the origin at 65, X 165 gives a width of 100; a pointer
      // left of the origin clamps to 0 and hides the column.
      SetColWidths(sizing_index_, X - sizing_origin_);
      return;
    case gsRowSizing:
      SetRowHeights(sizing_index_, Y - sizing_origin_);
      return;
    case gsSelecting: {
      const TGridCoord cell = MouseCoord(X, Y);
      // Passing false keeps the anchor, so the block stretches from the pressed cell; a pointer
      // off the cells changes nothing.
      if (cell.X >= 0) FocusCell(cell.X, cell.Y, false);
      return;
    }
    case gsColMoving:
    case gsRowMoving:
      TrackMoving(state_ == gsColMoving, X, Y);
      return;
    case gsNormal:
      break;
  }
  // Reached only when no drag is under way; repeats the conditions of MouseDown so that the cursor
  // announces what a press would do.
  const bool cols = options_.Contains(goColSizing) && Y < FixedExtent(Vert()) && SizingIndexAt(Horz(), X) >= 0;
  const bool rows = options_.Contains(goRowSizing) && X < FixedExtent(Horz()) && SizingIndexAt(Vert(), Y) >= 0;
  SetCursor(cols ? crHSplit : rows ? crVSplit : crDefault);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    if (state_ == gsColSizing) SetColWidths(sizing_index_, X - sizing_origin_);
    if (state_ == gsRowSizing) SetRowHeights(sizing_index_, Y - sizing_origin_);
    const TGridState was = state_;
    // Back to normal before the move is carried out, so the ColumnMoved and RowMoved hooks do not
    // run with the drag still active.
    state_ = gsNormal;
    if (was == gsColMoving || was == gsRowMoving) {
      TrackMoving(was == gsColMoving, X, Y);
      was == gsColMoving ? MoveColumn(move_from_, move_to_) : MoveRow(move_from_, move_to_);
    }
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

// A scrolling column moves by its heading in the fixed rows, a scrolling row by its heading in
// the fixed columns; the top-left fixed block moves nothing.
bool TCustomGrid::StartMoving(const TGridCoord& Cell) {
  if (Cell.X < 0 || Cell.Y < 0) return false;
  if (options_.Contains(goColMoving) && Cell.Y < fixed_rows_ && Cell.X >= fixed_cols_) {
    state_ = gsColMoving;
    // Starting with equal indexes makes a plain click on a heading a move to itself, which
    // MoveColumn ignores.
    move_from_ = move_to_ = Cell.X;
    return true;
  }
  if (options_.Contains(goRowMoving) && Cell.X < fixed_cols_ && Cell.Y >= fixed_rows_) {
    state_ = gsRowMoving;
    move_from_ = move_to_ = Cell.Y;
    return true;
  }
  return false;
}

void TCustomGrid::TrackMoving(bool Cols, int X, int Y) {
  const int i = Cols ? IndexAt(Horz(), X) : IndexAt(Vert(), Y);
  // Over a fixed cell or outside the cells (-1) the last valid drop place is kept, so nothing can
  // be dropped among the fixed ones.
  if (i >= (Cols ? fixed_cols_ : fixed_rows_)) move_to_ = i;
}

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
  const int n = ColCount();
  if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= n || ToIndex >= n) return;
  // Closed before the indexes shift, while current_ still names the edited cell.
  HideEditor();
  MoveEntry(col_widths_, FromIndex, ToIndex);
  for (TGridCoord* c : {&current_, &anchor_}) c->X = MovedIndex(c->X, FromIndex, ToIndex);
  // Derived grids hear of the move before LayoutChanged, so they can reorder their own data before
  // the layout and the editor are refreshed.
  ColumnMoved(FromIndex, ToIndex);
  LayoutChanged();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex) {
  const int n = RowCount();
  if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= n || ToIndex >= n) return;
  HideEditor();
  MoveEntry(row_heights_, FromIndex, ToIndex);
  for (TGridCoord* c : {&current_, &anchor_}) c->Y = MovedIndex(c->Y, FromIndex, ToIndex);
  RowMoved(FromIndex, ToIndex);
  LayoutChanged();
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  // Scrolls one row only if the base class did not handle the wheel; the current cell stays where
  // it is, even out of view.
  if (!TCustomControl::DoMouseWheelDown(Shift, MousePos)) SetTopRow(TopRow() + 1);
  return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (!TCustomControl::DoMouseWheelUp(Shift, MousePos)) SetTopRow(TopRow() - 1);
  return true;
}

// ---- keyboard

void TCustomGrid::MoveBy(int DCol, int DRow, TShiftState Shift) {
  const bool extend = Shift.Contains(ssShift) && options_.Contains(goRangeSelect);
  FocusCell(current_.X + DCol, current_.Y + DRow, !extend);
}

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift) {
  // If this call clears Key, the switch falls to default and the grid does nothing more.
  TCustomControl::KeyDown(Key, Shift);
  const bool ctrl = Shift.Contains(ssCtrl);
  const bool row_select = options_.Contains(goRowSelect);
  const int page = VisibleRowCount();
  const int far = MaxCellCount;  // clamped to the last cell
  switch (Key) {
    case VK_UP: MoveBy(0, -1, Shift); break;
    case VK_DOWN: MoveBy(0, 1, Shift); break;
    case VK_LEFT:
      // With whole rows selected there is no column to move to, so the arrows scroll sideways
      // instead.
      if (row_select) SetLeftCol(LeftCol() - 1);
      else MoveBy(-1, 0, Shift);
      break;
    case VK_RIGHT:
      if (row_select) SetLeftCol(LeftCol() + 1);
      else MoveBy(1, 0, Shift);
      break;
    case VK_PRIOR:
      // Scrolling before moving keeps the current cell at the same height on screen: with a page
      // of 5, TopRow 1 and row 3 become 6 and 8. The page is measured before the scroll, so both
      // steps use the same count.
      SetTopRow(TopRow() - page);
      MoveBy(0, -page, Shift);
      break;
    case VK_NEXT:
      SetTopRow(TopRow() + page);
      MoveBy(0, page, Shift);
      break;
    case VK_HOME: MoveBy(-far, ctrl ? -far : 0, Shift); break;
    case VK_END: MoveBy(far, ctrl ? far : 0, Shift); break;
    case VK_F2: ShowEditor(); break;
    case VK_TAB: {
      // Returning here leaves Key set, so the Tab is not marked as used.
      if (!options_.Contains(goTabs) || ctrl) return;
      const bool back = Shift.Contains(ssShift);
      const int step = back ? -1 : 1;
      int c = current_.X + step, r = current_.Y;
      // Tab wraps at the row's end: with 5 columns, one of them fixed, column 4 of row 2 goes to
      // column 1 of row 3, and Shift+Tab goes back. With row selection each step changes the row
      // instead.
      if (c >= ColCount() || row_select) c = fixed_cols_, r += row_select ? step : 1;
      else if (c < fixed_cols_) c = ColCount() - 1, r -= 1;
      if (r < fixed_rows_ || r >= RowCount()) return;  // the last cell keeps the focus
      FocusCell(c, r, true);
      break;
    }
    default:
      return;
  }
  // Marks the key as handled; the branches that return early skip this on purpose of leaving the
  // key to others.
  Key = 0;
}

void TCustomGrid::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    // Windows dialogs keep arrows and Tab for moving between controls unless the control claims
    // them here. Tab is claimed only with goTabs, and characters only while the current cell could
    // be edited.
    Message.Result = DLGC_WANTARROWS | (options_.Contains(goTabs) ? DLGC_WANTTAB : 0) |
                     (CanEditShow() ? DLGC_WANTCHARS : 0);
    return;
  }
  TCustomControl::WndProc(Message);
}

// ---- draw grid

void TCustomDrawGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

void TCustomDrawGrid::ColumnMoved(int FromIndex, int ToIndex) {
  if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::RowMoved(int FromIndex, int ToIndex) {
  if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

bool TCustomDrawGrid::SelectCell(int ACol, int ARow) {
  // Starts as true, so without a handler, or with one that leaves the flag alone, the cell may be
  // selected.
  bool can = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  return can;
}

}  // namespace quor
