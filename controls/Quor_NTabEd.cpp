// The numeric table editor: construction, the grid layout over the table, properties, sizes and
// the drawing of cells. Editing, the pop-up commands and the clipboard are in Quor_NTabEd_edit.cpp.
#include "controls/Quor_NTabEd.h"

#include <algorithm>
#include <cmath>

#include "base/Quor_stringl.h"
#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"
#include "platform/core/MathRtl.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/StdCtrls.h"

namespace quor {

namespace {
// Shows a data table in a grid: column 0 holds the row names, row 0 the column names, and an
// optional attribute column and row come next to them. attr_cols_ and attr_rows_ are 0 or 1, and
// table cell (c, r), counted from 1, stands at grid cell (c + attr_cols_, r + attr_rows_), so code
// that crosses between the two must apply that shift. A change of the table's size comes back
// through OnResize to TableResized, which fits the grid and the list of decimals to it. DrawCell
// reads its texts from the table at each repaint.
constexpr int kRowNameWidth = 80;
// Indexed by the value GetMScaleType returns, so the order must follow that enumeration.
const char* const kScaleNames[] = {"Unknown", "Nominal", "Ordinal", "Interval", "Ratio"};

}  // namespace

TNTabEd::TNTabEd(TComponent* AOwner) : TCustomGrid(AOwner) {
  busy_ = true;
  SetFixedCols(2);
  SetDefaultRowHeight(24);
  SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect});
  if (!ComponentState().Contains(csDesigning)) {
    head_edit_ = new TEdit(this);
    head_edit_->SetVisible(false);
    head_edit_->SetParent(this);
    head_edit_->OnKeyPress = [this](TObject* S, char& K) { HeadingEditKey(S, K); };
    comment_edit_ = new TMemo(this);
    comment_edit_->SetVisible(false);
    comment_edit_->SetParent(this);
    comment_edit_->OnKeyPress = [this](TObject* S, char& K) { CommentEditKey(S, K); };
  }
  SetColWidths(1, attr_col_width_);
  SetColWidths(0, kRowNameWidth);
  copy_buffer_ = std::make_unique<TDataTable>(nullptr);
  table_ = std::make_unique<TDataTable>(nullptr);
  // Leaves out the two fixed columns and the heading row. The handlers are bound further down, so
  // this first resize does not run TableResized on a grid that already has its size.
  table_->Resize(ColCount() - 2, RowCount() - 1);
  table_->NumericData->Fill(0);
  try {
    precision_.assign(size_t(table_->NrOfColumns()), 3);
  } catch (const std::bad_alloc&) {
    table_.reset();
    throw EQuorNTabedError(detail::ComponentMessage(*this, ": failed to initialize table editor (out of memory)"));
  }
  BindTable();
  BuildMenus();
  SetColorBackground(clWindow);
  SetColorFixed(clBtnFace);
  busy_ = false;
}

TNTabEd::~TNTabEd() = default;

// The handlers belong to the table object, so a table put in place of this one needs them bound
// again. Data and setup changes are passed on as events; names, attributes and cell states only
// cause a repaint, because setters such as SetColName raise their events themselves.
void TNTabEd::BindTable() {
  table_->OnResize = [this](TObject*, int oc, int orr, int nc, int nr) { TableResized(oc, orr, nc, nr); };
  table_->OnChange = [this](TObject*) {
    Fire(OnChange);
    Invalidate();
  };
  table_->OnChangeSetup = [this](TObject*) {
    Fire(OnChangeSetup);
    Invalidate();
  };
  // Names, attributes and states changed by the caller show at once.
  table_->OnChangeCellState = [this](TObject*) { Invalidate(); };
  table_->OnChangeNames = [this](TObject*) { Invalidate(); };
  table_->OnChangeAttrib = [this](TObject*) { Invalidate(); };
  table_->OnPercentDone = [this](TObject*, int p) {
    if (OnPercentDone) OnPercentDone(this, p);
  };
}

// New columns take the width and decimals of the last old one. Growing from 3 to 5 columns with
// the attribute column shown gives 7 grid columns, and the loop sets 4 to 6: the old last column,
// which keeps its width, and the two new ones. On shrinking the loop does nothing and the surplus
// decimals are cut off.
void TNTabEd::TableResized(int OldCols, int OldRows, int NewCols, int NewRows) {
  (void)OldRows;
  const int a = attr_cols_, b = attr_rows_;
  const int w = ColWidths(ColCount() - 1);
  SetColCount(NewCols + a + 1);
  for (int i = OldCols + a; i <= NewCols + a; ++i) SetColWidths(i, w);
  SetRowCount(NewRows + b + 1);
  try {
    const int8_t last = precision_.empty() ? 3 : precision_.back();
    precision_.resize(size_t(std::max(0, NewCols)), last);
  } catch (const std::bad_alloc&) {
    throw EQuorNTabedError(detail::ComponentMessage(*this, ": not enough memory on heap"));
  }
  Invalidate();
}

// ---- properties

void TNTabEd::SetLookColor(TColor& Field, TColor Value) {
  if (Field == Value) return;
  Field = Value;
  Invalidate();
  Fire(OnLayoutChanged);
}

void TNTabEd::SetColorBackground(TColor Value) {
  color_background_ = Value;
  SetColor(Value);
  Invalidate();
}

void TNTabEd::SetColorFixed(TColor Value) {
  color_fixed_ = Value;
  SetFixedColor(Value);
  Invalidate();
}

void TNTabEd::SetComment(const std::string& Value) {
  table_->SetComment(RemoveControlChars(Value));
  Fire(OnChange);
}

void TNTabEd::SetDefaultColWidth(int Value) {
  // The base call sets the width of every column, so the fixed ones get theirs back afterwards.
  TCustomGrid::SetDefaultColWidth(Value);
  SetColWidths(0, kRowNameWidth);
  if (attr_cols_ == 1) SetColWidths(1, attr_col_width_);
  Fire(OnLayoutChanged);
}

void TNTabEd::SetBoldMarks(bool Value) {
  if (Value == bold_marks_) return;
  bold_marks_ = Value;
  Invalidate();
  Fire(OnLayoutChanged);
}

void TNTabEd::SetBoldSelHeads(bool Value) {
  if (Value == bold_sel_heads_) return;
  bold_sel_heads_ = Value;
  Invalidate();
  Fire(OnLayoutChanged);
}

void TNTabEd::SetLeftCol(int Value) {
  // Value counts table columns. With the attribute column shown and 3 table columns the grid takes
  // 2 to 4, so 0 becomes 2 and 9 becomes 4.
  TCustomGrid::SetLeftCol(std::clamp(Value + attr_cols_, attr_cols_ + 1, attr_cols_ + NrOfColumns()));
}

void TNTabEd::SetTopRow(int Value) {
  TCustomGrid::SetTopRow(std::clamp(Value + attr_rows_, attr_rows_ + 1, attr_rows_ + NrOfRows()));
  Invalidate();
}

void TNTabEd::SetNomEditDropDownCount(int Value) {
  nom_drop_down_count_ = Value;
  if (auto* list = dynamic_cast<TInplaceEditList*>(InplaceEditor())) list->SetDropDownRows(Value);
}

void TNTabEd::SetNrOfColumns(int Value) {
  if (Value < 1 || Value == NrOfColumns()) return;
  {
    TFlagScope busy(busy_);
    const size_t old = size_t(NrOfColumns());
    // TableResized extends the list from its last entry, so the list must first hold an entry for
    // each old column.
    if (precision_.size() < old) precision_.resize(old, precision_.empty() ? 3 : precision_.back());
    table_->Resize(Value, NrOfRows());
  }
  Fire(OnChangeSetup);
}

void TNTabEd::SetNrOfRows(int Value) {
  if (Value < 1 || Value == NrOfRows()) return;
  {
    TFlagScope busy(busy_);
    table_->Resize(NrOfColumns(), Value);
    SetRowCount(Value + attr_rows_ + 1);
  }
  Fire(OnChangeSetup);
}

void TNTabEd::SetNumWidth(int Value) {
  if (Value >= 1 && Value <= 20) {
    num_width_ = Value;
    Invalidate();
  }
  Fire(OnLayoutChanged);
}

void TNTabEd::SetDataReadOnly(bool Value) {
  data_read_only_ = Value;
  TGridOptions o = Options();
  if (Value) {
    HideEditor();
    o.Exclude(goEditing);
  } else {
    o.Include(goEditing);
  }
  SetOptions(o);
  UpdateCheckPicture();
}

void TNTabEd::SetOptimizeRowHeight(bool Value) {
  if (Value == optimize_row_height_) return;
  optimize_row_height_ = Value;
  Invalidate();
}

// Shows or hides grid column 1, which holds the row attributes, and moves the widths along with
// their columns. For 3 table columns, showing copies width 3 to 4, 2 to 3 and 1 to 2, from the
// right so that none is overwritten before it is read. The column count grows before the fixed
// count and shrinks after it, because a grid needs at least one column that is not fixed; hiding
// also has to read the last column's width before that column goes.
void TNTabEd::SetAttribRowVisible(bool Value) {
  if (Value == AttribRowVisible()) return;
  const int n = NrOfColumns();
  if (Value) {
    SetColCount(n + 2);
    SetFixedCols(2);
    attr_cols_ = 1;
    for (int i = ColCount() - 1; i >= 2; --i) SetColWidths(i, ColWidths(i - 1));
    SetColWidths(1, attr_col_width_);
  } else {
    SetFixedCols(1);
    attr_cols_ = 0;
    for (int i = 1; i <= ColCount() - 2; ++i) SetColWidths(i, ColWidths(i + 1));
    SetColCount(n + 1);
  }
  Invalidate();
  Fire(OnLayoutChanged);
}

// Does for grid row 1, with the column attributes, what SetAttribRowVisible does for column 1; the
// new row takes the heading's height.
void TNTabEd::SetAttribColVisible(bool Value) {
  if (Value == AttribColVisible()) return;
  const int n = NrOfRows();
  if (Value) {
    SetRowCount(n + 2);
    SetFixedRows(2);
    attr_rows_ = 1;
    for (int i = RowCount() - 1; i >= 2; --i) SetRowHeights(i, RowHeights(i - 1));
    SetRowHeights(1, RowHeights(0));
  } else {
    SetFixedRows(1);
    attr_rows_ = 0;
    for (int i = 1; i <= RowCount() - 2; ++i) SetRowHeights(i, RowHeights(i + 1));
    SetRowCount(n + 1);
  }
  Invalidate();
  Fire(OnLayoutChanged);
}

void TNTabEd::SuppressPaint(bool Value) {
  if (Value == paint_suppressed_) return;
  paint_suppressed_ = Value;
  if (!Value) Invalidate();
}

void TNTabEd::SetPopupMaskData(int Value) {
  popup_mask_dt_ = Value;
  // Bit i enables item i, so 5 enables items 0 and 2 and disables the others up to 11. The order
  // of the menu items must match the bits.
  for (int i = 0; i < 12 && i < popup_dt_->Items()->Count(); ++i)
    popup_dt_->Items()->Items(i)->SetEnabled(((unsigned(Value) >> i) & 1u) != 0);
  Fire(OnChangeSetup);
}

// ---- names, attributes, precision, sizes

void TNTabEd::SetColName(int c, const std::string& Value) {
  if (c < 1 || c > NrOfColumns()) return;
  table_->SetColName(c, Value.substr(0, 50));
  Invalidate();
  Fire(OnHeadingChanged);
}

void TNTabEd::SetRowName(int r, const std::string& Value) {
  if (r < 1 || r > NrOfRows()) return;
  table_->SetRowName(r, Value.substr(0, 50));
  Invalidate();
  Fire(OnHeadingChanged);
}

void TNTabEd::SetColAttrib(int c, uint8_t Value) {
  if (c < 1 || c > NrOfColumns()) return;
  table_->SetColAttrib(c, Value);
  Invalidate();
  Fire(OnAttributeChanged);
}

void TNTabEd::SetRowAttrib(int r, uint8_t Value) {
  if (r < 1 || r > NrOfRows()) return;
  table_->SetRowAttrib(r, Value);
  Invalidate();
  Fire(OnAttributeChanged);
}

// A stored -1 comes back as 255, so callers that format numbers cast the result to int8_t.
uint8_t TNTabEd::ColPrecision(int c) const {
  if (c < 1 || c > int(precision_.size())) return 0;
  return uint8_t(precision_[size_t(c - 1)]);
}

void TNTabEd::SetColPrecision(int c, int Value) {
  if (c < 1 || c > int(precision_.size())) return;
  // Values from 128 up count as -1, so a 255 read through ColPrecision can be written back
  // unchanged; 12 becomes 10 and -5 becomes -1.
  precision_[size_t(c - 1)] = int8_t(Value >= 128 ? -1 : Value > 10 ? 10 : Value < -1 ? -1 : Value);
  Invalidate();
  Fire(OnLayoutChanged);
}

// Above 0, c is a table column; 0 means the row names and below 0 the attribute column, which has
// width 0 while hidden.
int TNTabEd::ColWidth(int c) const {
  if (c > 0) return c <= NrOfColumns() ? ColWidths(c + attr_cols_) : 0;
  if (c == 0) return ColWidths(0);
  return attr_cols_ == 1 ? ColWidths(1) : 0;
}

void TNTabEd::SetColWidth(int c, int w) {
  if (c > 0) {
    if (c <= NrOfColumns()) SetColWidths(c + attr_cols_, w);
  } else if (c == 0) {
    SetColWidths(0, w);
  } else if (attr_cols_ == 1) {
    SetColWidths(1, w);
    attr_col_width_ = ColWidths(1);
  }
  Fire(OnLayoutChanged);
}

void TNTabEd::SetRowHeight(int r, int h) {
  if (r > 0) {
    if (r <= NrOfRows()) SetRowHeights(r + attr_rows_, h);
  } else if (r == 0) {
    SetRowHeights(0, h);
  } else if (attr_rows_ == 1) {
    SetRowHeights(1, h);
  }
}

// Depends on the font alone, not on the row's content. The height is returned even when r names no
// row that can be set, which Paint relies on.
int TNTabEd::AutoRowHeight(int r, int Extra) {
  TCanvas* cv = Canvas();
  cv->Font()->Assign(Font());
  const int h = std::max(8, cv->TextHeight("9GMg\xC3\x9C$\xC2\xA7[{|") + Extra + 2);
  SetRowHeight(r, h);
  return h;
}

int TNTabEd::AutoColWidth(int c, bool WithHeading, int Extra) {
  TCanvas* cv = Canvas();
  cv->Font()->Assign(Font());
  int w = 0;
  if (c == -1) {
    w = cv->TextWidth(WithHeading ? "Attrib" : "255");
  } else if (c == 0) {
    w = cv->TextWidth("999:9999");
    for (int r = 1; r <= NrOfRows(); ++r) w = std::max(w, cv->TextWidth(RowName(r)));
  } else if (c >= 1 && c <= NrOfColumns()) {
    if (WithHeading) w = cv->TextWidth(ColName(c));
    w = std::max(w, cv->TextWidth(IntToStr(table_->GetColAttrib(c))));
    const int prec = int8_t(ColPrecision(c));
    for (int r = 1; r <= NrOfRows(); ++r)
      w = std::max(w, cv->TextWidth(FormatData(table_->GetElem(c, r), num_width_, prec)));
  } else {
    return 0;
  }
  const int result = std::max(4, w + Extra + 8);
  SetColWidth(c, result);
  return result;
}

void TNTabEd::InsertRow(int r) {
  if (r < 1 || r > NrOfRows() + 1) return;
  // If the caller has already suppressed painting, saved is true and SuppressPaint changes
  // nothing, so the caller's suppression stays in force.
  const bool saved = paint_suppressed_;
  paint_suppressed_ = true;
  table_->InsertRow(r);
  SuppressPaint(saved);
  Invalidate();
}

void TNTabEd::RemoveRow(int r) {
  if (r < 1 || r > NrOfRows() || NrOfRows() < 2) return;
  HideEditor();
  const bool saved = paint_suppressed_;
  paint_suppressed_ = true;
  table_->RemoveRow(r);
  SuppressPaint(saved);
  Invalidate();
}

void TNTabEd::InsertColumn(int c) {
  if (c < 1 || c > NrOfColumns() + 1) return;
  const bool saved = paint_suppressed_;
  paint_suppressed_ = true;
  // The new column takes the decimals of the one it is inserted before.
  const int8_t p = precision_.empty() ? 3 : precision_[size_t(std::min(c, int(precision_.size())) - 1)];
  table_->InsertColumn(c);
  if (int(precision_.size()) >= c) {
    // TableResized has by now added an entry at the end, so one goes in at the new place and the
    // last goes out. With decimals 1, 2, 3 and c = 2 the list grows to 1, 2, 3, 3, then to 1, 2,
    // 2, 3, 3, and ends as 1, 2, 2, 3.
    precision_.insert(precision_.begin() + (c - 1), p);
    precision_.pop_back();
  }
  SuppressPaint(saved);
  Invalidate();
}

void TNTabEd::RemoveColumn(int c) {
  if (c < 1 || c > NrOfColumns() || NrOfColumns() < 2) return;
  HideEditor();
  const bool saved = paint_suppressed_;
  paint_suppressed_ = true;
  // Copied first because TableResized cuts off the last entry and not entry c. With 1, 2, 3 and c
  // = 1 the list shrinks to 1, 2, while the copy gives the wanted 2, 3.
  std::vector<int8_t> p = precision_;
  table_->RemoveColumn(c);
  if (int(p.size()) >= c) {
    p.erase(p.begin() + (c - 1));
    p.resize(precision_.size(), p.empty() ? 3 : p.back());
    precision_ = p;
  }
  SuppressPaint(saved);
  Invalidate();
}

// ---- drawing

bool TNTabEd::IsNominalColumn(int c) const {
  const TMScaleType t = table_->GetMScaleType(c);
  return t == stNominal || t == stOrdinal;
}

std::string TNTabEd::NumberText(int c, double v) const {
  return FormatData(v, num_width_, int8_t(ColPrecision(c)));
}

std::string TNTabEd::CellText(int c, int r) const {
  const uint8_t s = table_->GetCellState(c, r);
  if (s & 2) return {};
  if (s & 1) return "-nan-";
  const double v = table_->NumericData->GetVal(c, r);
  if (IsNominalColumn(c)) {
    const std::string scale = kScaleNames[table_->GetMScaleType(c)];
    // Round refuses what no 64-bit integer holds; such a value is shown as it is.
    if (!std::isfinite(v) || std::fabs(v) > 9e18) return scale + ":" + ShortestDoubleText(v);
    const int64_t n = Round(v);
    // Only codes 1 to 150 are looked up. In a nominal column a 2 shows its name, or Nominal:2 if
    // it has none.
    std::string id = n >= 1 && n <= 150 ? table_->GetNominalID(c, int(n)) : std::string();
    if (!id.empty()) return id;
    return scale + ":" + IntToStr(n);
  }
  return NumberText(c, v);
}

void TNTabEd::Paint() {
  if (Quiet()) return;
  TCustomGrid::Paint();
  if (optimize_row_height_) {
    const int h = AutoRowHeight(-1, 2);
    // Set only when it differs, because a new height calls for another repaint and the painting
    // would never come to rest.
    if (h != DefaultRowHeight()) SetDefaultRowHeight(h);
  }
}

void TNTabEd::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
  TCanvas* cv = Canvas();
  const int a = attr_cols_, b = attr_rows_;
  const TGridRect sel = Selection();
  if (ACol > a && ARow > b) {
    const int c = ACol - a, r = ARow - b;
    const uint8_t s = table_->GetCellState(c, r);
    std::string text = CellText(c, r);
    const bool selected = AState.Contains(gdSelected);
    TColor ink = color_normal_;
    TColor back = selected ? color_range_sel_bg_ : color_background_;
    TFontStyles styles = Font()->Style();
    // The top two bits are the marks: 0x40 alone gives colour a, 0x80 alone colour b, and both
    // together the third. A mark's ink wins over the selection's, while the selection's background
    // stays.
    if ((s & 0xC0) != 0) {
      ink = (s & 0xC0) == 0xC0 ? color_marked_both_ : (s & 0x40) ? color_marked_a_ : color_marked_b_;
      if (bold_marks_) styles.Include(fsBold);
    } else if (selected) {
      ink = color_range_sel_fg_;
    }
    // Called once the defaults are chosen and before anything is drawn, so a handler can replace
    // text, colours and styles for this cell.
    if (OnBeforeRenderCell) OnBeforeRenderCell(this, c, r, text, ink, back, styles);
    cv->Brush()->SetColor(back);
    cv->Brush()->SetStyle(bsSolid);
    cv->FillRect(ARect);
    cv->Font()->SetColor(ink);
    cv->Font()->SetStyle(styles);
    cv->TextRect(ARect, ARect.Left + 2, ARect.Top + 1, text);
    cv->Font()->SetStyle(Font()->Style());
    return;
  }
  if (ACol == 0 && ARow == 0) {
    const bool comment = comment_edit_active_;
    const TColor back = comment ? clTeal : clWindow;
    cv->Brush()->SetColor(back);
    cv->Brush()->SetStyle(bsSolid);
    cv->FillRect(ARect);
    cv->Font()->SetColor(comment ? clWhite : color_normal_);
    const std::string text = comment ? std::string("Comment:")
                                     : IntToStr(sel.Left - a) + ":" + IntToStr(sel.Top - b);
    cv->TextRect(ARect, ARect.Left + 3, ARect.Top + 2, text);
    return;
  }
  TRect r = ARect;
  if (r.Width() > 2) r.Left += 1, r.Right -= 1;
  if (r.Height() > 2) r.Top += 1, r.Bottom -= 1;
  std::string text;
  bool current = false;
  if (ARow > b) {
    if (ACol == 0) text = RowName(ARow - b);
    else if (a == 1 && ACol == 1) text = IntToStr(table_->GetRowAttrib(ARow - b));
    // In a selection of several rows only the top one counts as current.
    current = ARow == sel.Top;
  } else if (ACol > a) {
    if (ARow == 0) text = ColName(ACol - a);
    else text = IntToStr(table_->GetColAttrib(ACol - a));
    current = ACol == sel.Left;
  } else if (a == 1 && ACol == 1 && ARow == 0) {
    text = "Attrib";
  } else if (b == 1 && ACol == 0 && ARow == 1) {
    text = "Attribute";
  }
  if (text.empty()) return;
  cv->Font()->SetColor(current ? color_selected_ : color_normal_);
  TFontStyles styles = Font()->Style();
  if (current && bold_sel_heads_) styles.Include(fsBold);
  cv->Font()->SetStyle(styles);
  // The clear brush keeps the background that the base grid has painted for fixed cells.
  cv->Brush()->SetStyle(bsClear);
  TRect clip = r;
  clip.Right -= 2;
  cv->TextRect(clip, r.Left + 2, r.Top + 1, text);
  cv->Brush()->SetStyle(bsSolid);
  cv->Font()->SetStyle(Font()->Style());
}

void TNTabEd::TopLeftChanged() {
  CheckSelection();
  TCustomGrid::TopLeftChanged();
}

void TNTabEd::CheckSelection() {
  const TGridRect s = Selection();
  if (s == last_sel_) return;
  // Stored before the event, so a handler that leads back here finds nothing changed and the event
  // is not raised again.
  last_sel_ = s;
  Fire(OnSelectionChanged);
}

void TNTabEd::RepaintCorner() { InvalidateCell(0, 0); }

}  // namespace quor
