// The numeric table editor: typing into cells, Enter and Escape, first and second click, the data
// and heading pop-up menus, the heading and comment editors, marking, and the block commands
// that exchange cells through the clipboard.
#include "controls/Quor_NTabEd.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/Quor_stringl.h"
#include "math/Quor_matrix.h"
#include "platform/core/MathRtl.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Clipboard.h"
#include "platform/ui/StdCtrls.h"

namespace quor {

namespace {

// Detaches the table's OnChange for a block command; the editor reports once at the end.
class TDetachChange {
 public:
  // Moving the handler out and back keeps nesting sound: an inner guard saves an empty handler and
  // restores an empty one, and the outermost puts the real one back. The table must outlive the
  // guard, and a handler assigned in between is overwritten when the guard ends.
  explicit TDetachChange(TDataTable* T) : t_(T), saved_(std::move(T->OnChange)) { t_->OnChange = nullptr; }
  ~TDetachChange() { t_->OnChange = std::move(saved_); }

 private:
  TDataTable* t_;
  TNotifyEvent saved_;
};

// Compares plain ASCII codes, so neither the locale nor a char above 127 can affect the scan.
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
// A comma is no start, although ReadNumber takes one as decimal point after that: ".5" reads as
// 0.5, but in ",5" the comma is passed over and 5 is read.
bool StartsNumber(char c) { return c == '+' || c == '-' || c == '.' || IsDigitChar(c); }

// Reads one number at Text[i]; false when no digit follows the sign or point. End is the first
// character behind it.
bool ReadNumber(std::string_view Text, size_t i, size_t& End, double& Value) {
  const size_t n = Text.size();
  size_t p = i;
  bool negative = false;
  if (p < n && (Text[p] == '+' || Text[p] == '-')) negative = Text[p++] == '-';
  const size_t int_start = p;
  while (p < n && IsDigitChar(Text[p])) ++p;
  const size_t int_end = p;
  size_t frac_start = p, frac_end = p;
  if (p < n && (Text[p] == '.' || Text[p] == ',')) {
    frac_start = ++p;
    while (p < n && IsDigitChar(Text[p])) ++p;
    frac_end = p;
  }
  // Digits on one side of the point are enough, so "5." and ".5" both pass. On failure End and
  // Value stay untouched and the scanner moves on by a single character.
  if (int_end == int_start && frac_end == frac_start) return false;
  long long exp10 = 0;
  size_t exp_start = p, exp_end = p;
  // The exponent counts only if a digit follows the letter and its sign. Otherwise the number ends
  // before the letter: "2em" gives 2 with End at the "e".
  if (p < n && (Text[p] == 'E' || Text[p] == 'e')) {
    size_t q = p + 1;
    if (q < n && (Text[q] == '+' || Text[q] == '-')) ++q;
    if (q < n && IsDigitChar(Text[q])) {
      exp_start = p;
      while (q < n && IsDigitChar(Text[q])) ++q;
      exp_end = q;
      p = q;
    }
  }
  End = p;
  // from_chars wants "." and no "+": build the digits in a small buffer (big only for long runs).
  char small[128];
  std::string big;
  // The two extra places are for the sign and the point. "-1,5E+3" needs at most 1+1+1+3+1 = 7
  // characters and is built as "-1.5E03", exactly 7.
  const size_t len = (int_end - int_start) + 1 + (frac_end - frac_start) + (exp_end - exp_start) + 1;
  char* buf = small;
  if (len > sizeof small) {
    big.resize(len);
    buf = big.data();
  }
  size_t k = 0;
  if (negative) buf[k++] = '-';
  for (size_t j = int_start; j < int_end; ++j) buf[k++] = Text[j];
  if (frac_end > frac_start) {
    buf[k++] = '.';
    for (size_t j = frac_start; j < frac_end; ++j) buf[k++] = Text[j];
  }
  // A "+" in the exponent turns into a leading zero, which keeps the length counted above and
  // leaves the exponent's value alone.
  for (size_t j = exp_start; j < exp_end; ++j) buf[k++] = Text[j] == '+' ? '0' : Text[j];
  const auto res = std::from_chars(buf, buf + k, Value);
  // from_chars leaves Value unmodified when the result is out of range and does not tell overflow
  // from underflow, so the direction is worked out from the text itself.
  if (res.ec == std::errc::result_out_of_range) {
    // Which way it went: the position of the first significant digit plus the exponent.
    long long lead = 0;
    // lead is the decimal position of the first nonzero digit: 2 for "12", 0 for "0.5", -2 for
    // "0.001". If every digit is zero, found stays false and the result is 0 whatever the exponent
    // says.
    bool found = false;
    for (size_t j = int_start; j < int_end && !found; ++j)
      if (Text[j] != '0') found = true, lead = (long long)(int_end - j);
    for (size_t j = frac_start; j < frac_end && !found; ++j)
      if (Text[j] != '0') found = true, lead = -(long long)(j - frac_start);
    if (exp_end > exp_start) {
      size_t j = exp_start + 1;
      bool eneg = false;
      if (Text[j] == '+' || Text[j] == '-') eneg = Text[j++] == '-';
      // The cap keeps a very long run of exponent digits from overflowing the integer; at that
      // size only the sign of the sum below matters.
      for (; j < exp_end; ++j) exp10 = std::min<long long>(exp10 * 10 + (Text[j] - '0'), 1000000000LL);
      if (eneg) exp10 = -exp10;
    }
    // "12e400" gives 2 + 400 > 0 and becomes the largest double; "0.001e-400" gives -2 - 400 and
    // becomes 0. The sign is put on afterwards.
    const double mag = found && lead + exp10 > 0 ? std::numeric_limits<double>::max() : 0.0;
    Value = negative ? -mag : mag;
  } else if (res.ec != std::errc()) {
    Value = 0;
  }
  return true;
}

// The "CHECKEDBOX" and "EMPTYBOX" pictures of the read-only item: a 13-pixel box, ticked or not.
std::unique_ptr<TBitmap> MakeBoxPicture(bool Checked) {
  auto b = std::make_unique<TBitmap>();
  b->SetWidth(13);
  b->SetHeight(13);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, 13, 13));
  c->Brush()->SetColor(clGray);
  c->FrameRect(Rect(0, 0, 13, 13));
  if (Checked) {
    c->Pen()->SetColor(clBlack);
    // The tick is drawn twice, one pixel apart vertically, which makes its stroke two pixels
    // thick.
    for (int d = 0; d < 2; ++d) {
      c->MoveTo(3, 6 + d);
      c->LineTo(5, 8 + d);
      c->LineTo(10, 3 + d);
    }
  }
  return b;
}

}  // namespace

// Walks the text once. Whatever cannot start or complete a number is skipped one character at a
// time, so tabs, blanks and words all act as separators. K counts the numbers found in a line, not
// its tab fields: "x\t7\t8" reports 7 as number 0 and 8 as number 1. An empty line still advances
// the line count, so the rows below it keep their distance.
void ScanClipboardNumbers(std::string_view Text,
                          const std::function<void(int Line, int K, double Value)>& Number) {
  const size_t n = Text.size();
  int line = 0, k = 0;
  size_t i = 0;
  while (i < n) {
    const char ch = Text[i];
    if (ch == '\r' || ch == '\n') {
      // CR LF, LF and CR each end one row.
      i += (ch == '\r' && i + 1 < n && Text[i + 1] == '\n') ? 2 : 1;
      ++line;
      k = 0;
      continue;
    }
    size_t end = i;
    double v = 0;
    if (StartsNumber(ch) && ReadNumber(Text, i, end, v)) {
      Number(line, k++, v);
      i = end;
    } else {
      ++i;
    }
  }
}

// Without a format or precision, to_chars writes the shortest form that reads back exactly; for a
// double this stays far below 64 characters, so the error code needs no check.
std::string ShortestDoubleText(double Value) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, Value);
  return std::string(buf, res.ptr);
}

// ---- the in-place editor

class TNTabEd::TCellEditor : public TInplaceEditList {
 public:
  TCellEditor(TNTabEd* Owner) : TInplaceEditList(Owner, Owner), ed_(Owner) {}

 protected:
  // Escape and Enter are treated specially only while the pick list is closed; with the list open
  // they go to the base class, which needs them for the list. Escape is consumed here so that the
  // base class never sees it.
  void KeyDown(Word& Key, TShiftState Shift) override {
    if (Key == VK_ESCAPE && !ListVisible()) {
      ed_->EscapeEdit();
      Key = 0;
      return;
    }
    // Tested before the base call, because that call may change Key or the state of the list.
    const bool enter = Key == VK_RETURN && !ListVisible();
    TInplaceEditList::KeyDown(Key, Shift);
    if (enter && ed_->auto_advance_) ed_->Advance();
  }

 private:
  TNTabEd* ed_;
};

TInplaceEdit* TNTabEd::CreateEditor() {
  auto* e = new TCellEditor(this);
  e->SetDropDownRows(nom_drop_down_count_);
  return e;
}

// Besides choosing the style, this refills the pick list from the table each time it is asked
// about a nominal column, so identifiers added meanwhile show up. The editor may not exist yet,
// hence the null test. Unused numbers are skipped, so a list position need not equal the
// identifier's ordinal; SetEditText looks the ordinal up by text.
TEditStyle TNTabEd::GetEditStyle(int ACol, int /*ARow*/) {
  const int c = ACol - attr_cols_;
  auto* list = dynamic_cast<TInplaceEditList*>(InplaceEditor());
  if (!IsNominalColumn(c)) return esSimple;
  if (list != nullptr) {
    // The identifiers the table defines, in order.
    TStrings* items = list->PickList();
    items->Clear();
    for (int n = 1; n <= 150; ++n) {
      const std::string id = table_->GetNominalID(c, n);
      if (!id.empty()) items->Add(id);
    }
    list->SetDropDownRows(nom_drop_down_count_);
  }
  return esPickList;
}

// Called when the editor needs its text, and also the place where the cell's raw value and state
// are saved for EscapeEdit. The handler comes last and receives the finished text.
std::string TNTabEd::GetEditText(int ACol, int ARow) {
  const int c = ACol - attr_cols_, r = ARow - attr_rows_;
  edit_cell_ = {c, r};
  edit_value_ = table_->NumericData->GetVal(c, r);
  edit_state_ = table_->GetCellState(c, r);
  std::string text;
  if (IsNominalColumn(c)) {
    const double v = edit_value_;
    // Values that are not finite, or too large for a 64-bit integer, count as 0 before rounding.
    // Only 1 to 150 can name an identifier; other numbers, or ordinals without a name, are shown
    // as plain digits.
    const int64_t n = std::isfinite(v) && std::fabs(v) < 9e18 ? Round(v) : 0;
    const std::string id = n >= 1 && n <= 150 ? table_->GetNominalID(c, int(n)) : std::string();
    text = id.empty() ? IntToStr(n) : id;
  } else {
    text = FormatData(table_->GetElem(c, r), num_width_, int8_t(ColPrecision(c)));
  }
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, text);
  return text;
}

// Writes the text straight into the table, so the cell follows the typing. Text that does not yet
// form a value, such as a lone "-", sets state 1 and leaves the stored number alone; the next
// valid text writes the number and sets the state back to 0.
void TNTabEd::SetEditText(int ACol, int ARow, const std::string& Value) {
  // EscapeEdit hides the editor with this flag set; without the test the abandoned text could
  // still reach the table.
  if (restoring_) return;
  const int c = ACol - attr_cols_, r = ARow - attr_rows_;
  if (c < 1 || c > NrOfColumns() || r < 1 || r > NrOfRows()) return;
  if (IsNominalColumn(c)) {
    const std::string id = Value.substr(0, 255);
    // A known identifier wins over a number: only text that matches none is tried as an integer,
    // which is then stored as the ordinal itself.
    int k = table_->OrdinalOfNominalID(c, id, true);
    int iv = 0;
    if (k >= 1) {
      table_->SetElem(c, r, k);
      table_->SetCellState(c, r, 0);
    } else if (TryStrToInt(StripLTBlanks(id), iv)) {
      table_->SetElem(c, r, iv);
      table_->SetCellState(c, r, 0);
    } else {
      // A new identifier is added when the editing ends, not for every prefix typed.
      table_->SetCellState(c, r, 1);
    }
  } else {
    // Comma and point both serve as decimal sign whatever the system's setting: "3,5" becomes
    // "3.5" and is read with "." as separator.
    std::string t = StripLTBlanks(ReplaceCharInString(Value, ',', '.'));
    TFormatSettings fs = FormatSettings;
    fs.DecimalSeparator = '.';
    double v = 0;
    if (!t.empty() && TryStrToFloat(t, v, fs) && std::isfinite(v)) {
      table_->SetElem(c, r, v);
      table_->SetCellState(c, r, 0);
    } else {
      table_->SetCellState(c, r, 1);
    }
  }
  Invalidate();
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

// Completes what SetEditText left open: text in a nominal column that is neither blank, nor a
// known identifier, nor an integer becomes a new identifier, and the cell gets its ordinal.
// Integers need nothing more, as SetEditText has already stored them.
void TNTabEd::EditorClosing(int ACol, int ARow) {
  if (restoring_ || InplaceEditor() == nullptr) return;
  const int c = ACol - attr_cols_, r = ARow - attr_rows_;
  if (!IsNominalColumn(c) || r < 1 || r > NrOfRows()) return;
  const std::string id = InplaceEditor()->Text().substr(0, 255);
  if (StripLTBlanks(id).empty() || table_->OrdinalOfNominalID(c, id, true) >= 1) return;
  int iv = 0;
  if (TryStrToInt(StripLTBlanks(id), iv)) return;
  try {
    const int k = table_->AddNominalID(c, id);
    if (k >= 1) {
      table_->SetElem(c, r, k);
      table_->SetCellState(c, r, 0);
    }
  } catch (const EQuorDataTableError&) {
    // All identifiers taken: the cell stays "-nan-".
  }
}

// Escape leaves the cell as it was before the editor opened.
void TNTabEd::EscapeEdit() {
  {
    // The flag makes SetEditText and EditorClosing return at once while the editor goes away, so
    // no text is stored and no new identifier is added. The old value is written back only after
    // that.
    TFlagScope restoring(restoring_);
    HideEditor();
  }
  const int c = edit_cell_.X, r = edit_cell_.Y;
  // The saved cell starts as -1, -1 and the table may have changed its size since, so the position
  // is checked before writing.
  if (c >= 1 && c <= NrOfColumns() && r >= 1 && r <= NrOfRows()) {
    table_->NumericData->SetVal(c, r, edit_value_);
    table_->SetCellState(c, r, edit_state_);
  }
  // Editing stays switched off until the next MouseUp, or a second click on the same cell, turns
  // it on again.
  TGridOptions o = Options();
  o.Exclude(goEditing);
  SetOptions(o);
  Invalidate();
}

// Moves on by handing the grid an arrow key, so the limits and the selection follow the same path
// as a key typed by the user, including the selection check in KeyDown.
void TNTabEd::Advance() {
  Word k = auto_advance_dir_ == orVert ? VK_DOWN : VK_RIGHT;
  KeyDown(k, {});
}

// ---- keys and mouse

void TNTabEd::KeyPress(char& Key) {
  if (Key == '\x1b' && InplaceEditor() != nullptr) {
    TGridOptions o = Options();
    o.Exclude(goEditing);
    SetOptions(o);
    HideEditor();
    Key = 0;
    return;
  }
  const bool enter = Key == '\r';
  if (enter && auto_advance_) {
    Key = 0;
    Advance();
    return;
  }
  TCustomGrid::KeyPress(Key);
}

// The base class moves the cursor first; the selection is compared and the grid repainted only
// after that, or they would work with the old position.
void TNTabEd::KeyDown(Word& Key, TShiftState Shift) {
  TCustomGrid::KeyDown(Key, Shift);
  CheckSelection();
  RepaintCorner();
  Invalidate();
}

bool TNTabEd::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  const bool r = TCustomGrid::DoMouseWheelDown(Shift, MousePos);
  RepaintCorner();
  CheckSelection();
  Invalidate();
  return r;
}

bool TNTabEd::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  const bool r = TCustomGrid::DoMouseWheelUp(Shift, MousePos);
  RepaintCorner();
  CheckSelection();
  Invalidate();
  return r;
}

// The base class answers first and the flag is added to its result. With DLGC_WANTTAB, Tab reaches
// the grid instead of moving the focus to the next control.
void TNTabEd::WndProc(TMessage& Message) {
  TCustomGrid::WndProc(Message);
  if (Message.Msg == WM_GETDLGCODE) Message.Result |= DLGC_WANTTAB;
}

// Keeps the two-click rule: a click on a new cell only selects it, a further click on the same
// cell edits. clicked_ is also the cell that the heading commands work on later, so it must be set
// before any menu opens.
void TNTabEd::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (comment_edit_active_) {
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    clicked_ = MouseCoord(X, Y);
    // While the comment is being edited, a click on the corner cell closes its editor and drops
    // the text; Enter is the way to store it.
    if (clicked_.X == 0 && clicked_.Y == 0) CloseCommentEditor(false);
    return;
  }
  // An open heading editor has to be closed by Enter or Escape first; until then clicks do not
  // even reach the base class.
  if (head_edit_active_) return;
  previous_ = last_down_.X >= 0 ? MouseCoord(last_down_.X, last_down_.Y) : TGridCoord{-1, -1};
  clicked_ = MouseCoord(X, Y);
  // Must come before the base call, which could otherwise open the cell editor on the very first
  // click. MouseUp allows editing again, so typing works after a single click.
  if (!(clicked_ == previous_)) {
    TGridOptions o = Options();
    o.Exclude(goEditing);
    SetOptions(o);
  }
  TCustomGrid::MouseDown(Button, Shift, X, Y);
  Invalidate();
  if (!(X > 0 && Y > 0 && X < Width() && Y < Height())) return;
  last_down_ = Point(X, Y);
  const int a = attr_cols_, b = attr_rows_;
  const int gc = clicked_.X, gr = clicked_.Y;
  if (gc > a && gr > b) {
    if (clicked_ == previous_ && !data_read_only_) {
      TGridOptions o = Options();
      o.Include(goEditing);
      SetOptions(o);
    }
    // A menu the application has assigned takes precedence, and the block flag turns the built-in
    // one off. The handler runs just before the menu opens and can still adjust it.
    if (Button == mbRight && PopupMenu() == nullptr && !block_internal_popup_) {
      UpdateCheckPicture();
      if (OnBeforePopup) OnBeforePopup(this, popup_dt_);
      const TPoint p = ClientToScreen(Point(X, Y));
      popup_dt_->Popup(p.X + 10, p.Y - 20);
    } else if (Button == mbLeft) {
      RepaintCorner();
    }
  } else if (gc == 0 && gr == 0) {
    if (Button == mbRight && !block_internal_popup_ && comment_editing_allowed_) OpenCommentEditor();
  } else if (((gr == 0 || (b == 1 && gr == 1)) && gc > a) || ((gc == 0 || (a == 1 && gc == 1)) && gr > b)) {
    if (Button == mbRight && PopupMenu() == nullptr && !block_internal_popup_) OpenHeadingMenu(gc, gr);
  }
}

void TNTabEd::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomGrid::MouseMove(Shift, X, Y);
  CheckSelection();
}

// Undoes the lock that MouseDown put on a first click, unless the data are read-only.
void TNTabEd::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomGrid::MouseUp(Button, Shift, X, Y);
  TGridOptions o = Options();
  if (data_read_only_) o.Exclude(goEditing);
  else o.Include(goEditing);
  SetOptions(o);
  CheckSelection();
}

// ---- the pop-up menus

void TNTabEd::BuildMenus() {
  checked_box_ = MakeBoxPicture(true);
  empty_box_ = MakeBoxPicture(false);
  popup_dt_ = new TPopupMenu(this);
  popup_dt_->SetName("PopupDTAction");
  popup_dt_->SetPopupComponent(this);
  static const char* const kData[] = {"Mark as type A", "Mark as type B", "Unmark type A", "Unmark type B",
                                      "Unmark All", "Clear", "Copy", "Paste", "Data Read-Only",
                                      "Extract from Clipboard", "Select All", "Toggle Empty State"};
  static const char* const kSubNames[] = {"M1It", "M2It", "U1It", "U2It"};
  static const char* const kRanges[] = {"Range", "Column", "Row", "All"};
  for (int i = 0; i < 12; ++i) {
    auto* item = new TMenuItem(this);
    item->SetName("DIt" + IntToStr(i + 1));
    item->SetCaption(kData[i]);
    popup_dt_->Items()->Add(item);
    if (i < 4) {
      // Items 0 and 2 work on mark A (0x40), items 1 and 3 on mark B (0x80); the first two set the
      // bit, the last two remove it.
      const uint8_t bit = (i == 0 || i == 2) ? 0x40 : 0x80;
      const bool set = i < 2;
      for (int j = 0; j < 4; ++j) {
        auto* sub = new TMenuItem(this);
        sub->SetName(std::string(kSubNames[i]) + IntToStr(j + 1));
        sub->SetCaption(kRanges[j]);
        sub->OnClick = [this, j, bit, set](TObject*) { MarkCells(j, bit, set); };
        item->Add(sub);
      }
    }
  }
  auto* items = popup_dt_->Items();
  items->Items(4)->OnClick = [this](TObject*) {
    {
      // busy_ keeps Fire silent during the change. The scope has to close before the Fire below,
      // or that event would be swallowed as well; the block commands follow the same pattern.
      TFlagScope busy(busy_);
      table_->UnmarkAllCells();
    }
    Invalidate();
    Fire(OnCellStateChanged);
  };
  items->Items(5)->OnClick = [this](TObject*) { ClearBlock(); };
  items->Items(6)->OnClick = [this](TObject*) { CopyBlock(); };
  items->Items(7)->OnClick = [this](TObject*) { PasteBlock(); };
  items->Items(7)->SetEnabled(false);
  items->Items(8)->OnClick = [this](TObject*) {
    SetDataReadOnly(!data_read_only_);
    Fire(OnChangeSetup);
  };
  items->Items(9)->OnClick = [this](TObject*) { ExtractFromClipboard(); };
  items->Items(10)->OnClick = [this](TObject*) { SelectAll(); };
  items->Items(11)->OnClick = [this](TObject*) { ToggleEmptyState(); };
  // Whether Paste is possible is decided each time the menu opens: something must have been
  // copied, bit 7 of the mask must be set and the data must be writable.
  popup_dt_->OnPopup = [this](TObject*) {
    popup_dt_->Items()->Items(7)->SetEnabled(something_copied_ && ((popup_mask_dt_ >> 7) & 1) != 0 &&
                                             !data_read_only_);
    UpdateCheckPicture();
  };
  UpdateCheckPicture();

  popup_ht_ = new TPopupMenu(this);
  popup_ht_->SetName("PopupHTAction");
  popup_ht_->SetPopupComponent(this);
  static const char* const kHead[] = {"Edit Heading", "Change Precision", "Select..", "Insert..", "Delete.."};
  for (int i = 0; i < 5; ++i) {
    auto* item = new TMenuItem(this);
    item->SetName("HIt" + IntToStr(i + 1));
    item->SetCaption(kHead[i]);
    item->OnClick = [this, i](TObject*) { OnHeadingCommand(i); };
    popup_ht_->Items()->Add(item);
  }
}

void TNTabEd::UpdateCheckPicture() {
  if (popup_dt_ == nullptr) return;
  popup_dt_->Items()->Items(8)->SetBitmap(data_read_only_ ? checked_box_.get() : empty_box_.get());
}

// pmNot inverts the pixels under the frame, so a second call on the same cell restores them. The
// clear brush leaves the inside alone, and pen and brush are set back for the normal drawing.
void TNTabEd::InvertCellOutline(int ACol, int ARow) {
  const TRect r = CellRect(ACol, ARow);
  if (IsRectEmpty(r)) return;
  TCanvas* c = Canvas();
  c->Pen()->SetMode(pmNot);
  c->Brush()->SetStyle(bsClear);
  c->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  c->Pen()->SetMode(pmCopy);
  c->Brush()->SetStyle(bsSolid);
}

// Serves column and row heads with one menu, so captions and enabled items are set anew each time.
// The mask bits are one higher than the item index, and bit 4 governs both Insert and Delete.
// Precision belongs to columns only.
void TNTabEd::OpenHeadingMenu(int ACol, int ARow) {
  const bool column = ACol > attr_cols_;
  auto* items = popup_ht_->Items();
  auto bit = [this](int i) { return ((popup_mask_ht_ >> i) & 1) != 0; };
  items->Items(1)->SetEnabled(column && bit(2));
  items->Items(2)->SetEnabled(bit(3));
  items->Items(3)->SetEnabled(!data_read_only_ && bit(4));
  items->Items(4)->SetEnabled(!data_read_only_ && bit(4));
  items->Items(0)->SetEnabled(bit(1));
  const std::string what = column ? "Column" : "Row";
  items->Items(2)->SetCaption("Select " + what);
  items->Items(3)->SetCaption("Insert " + what);
  items->Items(4)->SetCaption("Delete " + what);
  InvertCellOutline(ACol, ARow);
  if (OnBeforePopup) OnBeforePopup(this, popup_ht_);
  const TRect r = CellRect(ACol, ARow);
  const TPoint p = ClientToScreen(Point(r.Left + 20, r.Top + 20));
  popup_ht_->Popup(p.X, p.Y);
}

// Acts on clicked_, the heading cell hit by the last mouse click, translated to data numbering. A
// cell right of the heading columns and within the heading rows means a column command, anything
// else a row command.
void TNTabEd::OnHeadingCommand(int Item) {
  const int a = attr_cols_, b = attr_rows_;
  const bool column = clicked_.X > a && clicked_.Y <= b;
  const int c = clicked_.X - a, r = clicked_.Y - b;
  switch (Item) {
    case 0:
      EditHeading(clicked_.X, clicked_.Y);
      break;
    case 1:
      if (column) ChangePrecisionCommand();
      break;
    case 2:
      if (column) SelectData(c, 1, c, NrOfRows());
      else SelectData(1, r, NrOfColumns(), r);
      break;
    case 3: {
      // The name is set after the insertion because the new column or row takes index c or r; the
      // guard keeps the table's change handler quiet for both steps.
      TDetachChange detach(table_.get());
      if (column) {
        InsertColumn(c);
        table_->SetColName(c, "(...)");
      } else {
        InsertRow(r);
        table_->SetRowName(r, "(...)");
      }
      break;
    }
    case 4:
      if (column) RemoveColumn(c);
      else RemoveRow(r);
      Fire(OnChangeSetup);
      break;
    default:
      break;
  }
}

void TNTabEd::ChangePrecisionCommand() {
  const int c = clicked_.X - attr_cols_;
  if (c < 1 || c > NrOfColumns()) return;
  const int p = int8_t(ColPrecision(c));
  {
    TFlagScope busy(busy_);
    // Each call takes one decimal away and wraps around: 2, 1, 0, -1 (exponential), then 10. The
    // cast above turns the 255 that ColPrecision reports back into -1.
    SetColPrecision(c, p == -1 ? 10 : p - 1);
  }
  InvertCellOutline(clicked_.X, clicked_.Y);
  const TRect r = CellRect(clicked_.X, clicked_.Y);
  const TPoint pt = ClientToScreen(Point(r.Left + 20, r.Top + 20));
  // The menu opens again at the same heading, so repeated clicks keep stepping through the
  // precisions. The frame is inverted before and after to mark the column meanwhile.
  popup_ht_->Popup(pt.X, pt.Y);
  InvertCellOutline(clicked_.X, clicked_.Y);
  Invalidate();
  Fire(OnLayoutChanged);
}

// ---- heading and comment editors

void TNTabEd::EditHeading(int ACol, int ARow) {
  if (head_edit_ == nullptr) return;
  const int a = attr_cols_, b = attr_rows_;
  if (ACol < FixedCols() && ARow < FixedRows()) return;
  std::string text;
  if (ARow == 0 && ACol > a) text = ColName(ACol - a);
  else if (b == 1 && ARow == 1 && ACol > a) text = IntToStr(table_->GetColAttrib(ACol - a));
  else if (a == 1 && ACol == 1 && ARow > b) text = IntToStr(table_->GetRowAttrib(ARow - b));
  else if (ACol == 0 && ARow > b) text = RowName(ARow - b);
  else return;
  head_edit_cell_ = {ACol, ARow};
  const TRect r = CellRect(ACol, ARow);
  // At least 80 pixels wide, so narrow columns still get a usable field.
  head_edit_->SetBounds(r.Left + 30, r.Bottom + 5, std::max(80, r.Width()), 22);
  head_edit_->SetText(text);
  head_edit_->SetVisible(true);
  head_edit_active_ = true;
  if (head_edit_->CanFocus()) head_edit_->SetFocus();
}

void TNTabEd::HeadingEditKey(TObject*, char& Key) {
  if (Key != '\r' && Key != '\x1b') return;
  const bool store = Key == '\r';
  Key = 0;
  head_edit_->SetVisible(false);
  head_edit_active_ = false;
  Invalidate();
  if (CanFocus()) SetFocus();
  if (!store) return;
  const int a = attr_cols_, b = attr_rows_;
  const int gc = head_edit_cell_.X, gr = head_edit_cell_.Y;
  const std::string text = head_edit_->Text();
  const bool col_name = gr == 0 && gc > a;
  const bool row_name = gc == 0 && gr > b;
  if (col_name || row_name) {
    if (col_name) SetColName(gc - a, text);
    else SetRowName(gr - b, text);
    return;
  }
  const std::string t = StripLTBlanks(ReplaceCharInString(text, ',', '.'));
  TFormatSettings fs = FormatSettings;
  fs.DecimalSeparator = '.';
  double v = 0;
  // Text that is not a finite number leaves the attribute as it was.
  if (t.empty() || !TryStrToFloat(t, v, fs) || !std::isfinite(v)) return;
  // Clamped before the cast, which would otherwise wrap 300 to 44: "300" gives 255, "-4" gives 0
  // and "2,6" gives 3.
  const auto attr = uint8_t(Round(std::clamp(v, 0.0, 255.0)));
  if (gr == 1 && b == 1 && gc > a) SetColAttrib(gc - a, attr);
  else if (gc == 1 && a == 1 && gr > b) SetRowAttrib(gr - b, attr);
  else return;
  Fire(OnHeadingChanged);
}

void TNTabEd::OpenCommentEditor() {
  if (comment_edit_ == nullptr) return;
  comment_edit_active_ = true;
  RepaintCorner();
  // The memo starts to the right of the row names, which leaves the corner cell free for the click
  // that closes it.
  const int left = ColWidths(0);
  comment_edit_->SetBounds(left, 0, std::max(20, Width() - left - 20), 80);
  comment_edit_->SetColor(clTeal);
  comment_edit_->Font()->SetColor(clWhite);
  comment_edit_->SetText(table_->Comment());
  comment_edit_->SetVisible(true);
  if (comment_edit_->CanFocus()) comment_edit_->SetFocus();
}

void TNTabEd::CloseCommentEditor(bool Store) {
  // Makes a second call harmless, since both the keys and a click on the corner can end the
  // editing.
  if (!comment_edit_active_) return;
  comment_edit_->SetVisible(false);
  comment_edit_active_ = false;
  if (Store) {
    table_->SetComment(RemoveControlChars(comment_edit_->Text()));
    Fire(OnChange);
  }
  if (CanFocus()) SetFocus();
  RepaintCorner();
  Invalidate();
}

void TNTabEd::CommentEditKey(TObject*, char& Key) {
  if (Key != '\r' && Key != '\x1b') return;
  const bool store = Key == '\r';
  Key = 0;
  CloseCommentEditor(store);
}

// ---- block commands

TGridRect TNTabEd::DataSelection() const {
  const TGridRect s = Selection();
  return TGridRect{s.Left - attr_cols_, s.Top - attr_rows_, s.Right - attr_cols_, s.Bottom - attr_rows_};
}

void TNTabEd::SelectData(int c1, int r1, int c2, int r2) {
  // Limits from outside are pulled into the table. This needs at least one column and one row, as
  // std::clamp requires its lower bound not to exceed the upper.
  c1 = std::clamp(c1, 1, NrOfColumns());
  c2 = std::clamp(c2, 1, NrOfColumns());
  r1 = std::clamp(r1, 1, NrOfRows());
  r2 = std::clamp(r2, 1, NrOfRows());
  SetSelection(TGridRect{c1 + attr_cols_, r1 + attr_rows_, c2 + attr_cols_, r2 + attr_rows_});
  Invalidate();
  CheckSelection();
}

void TNTabEd::SelectAll() { SelectData(1, 1, NrOfColumns(), NrOfRows()); }

void TNTabEd::MarkCells(int Range, uint8_t Bit, bool Set) {
  TGridRect d = DataSelection();
  // Range 0 keeps the selection, 1 extends it to whole columns, 2 to whole rows and 3 to the
  // entire table.
  if (Range == 1 || Range == 3) d.Top = 1, d.Bottom = NrOfRows();
  if (Range == 2 || Range == 3) d.Left = 1, d.Right = NrOfColumns();
  {
    TFlagScope busy(busy_);
    for (int c = d.Left; c <= d.Right; ++c)
      for (int r = d.Top; r <= d.Bottom; ++r) {
        const uint8_t s = table_->GetCellState(c, r);
        // Only the given bit changes: setting B on 0x40 gives 0xC0, and removing A from that
        // leaves 0x80.
        table_->SetCellState(c, r, Set ? uint8_t(s | Bit) : uint8_t(s & ~Bit));
      }
  }
  Invalidate();
  Fire(OnCellStateChanged);
}

void TNTabEd::ClearBlock() {
  const TGridRect d = DataSelection();
  {
    TFlagScope busy(busy_);
    TDetachChange detach(table_.get());
    for (int c = d.Left; c <= d.Right; ++c)
      for (int r = d.Top; r <= d.Bottom; ++r) {
        table_->NumericData->SetVal(c, r, 0);
        table_->SetCellState(c, r, 0);
      }
  }
  Invalidate();
  if (OnPaste) OnPaste(this);
  Fire(OnChange);
  Fire(OnCellStateChanged);
}

// Flips state bit 2 and leaves number and marks alone, so a second call restores each cell: 0x40
// becomes 0x42 and then 0x40 again.
void TNTabEd::ToggleEmptyState() {
  const TGridRect d = DataSelection();
  {
    TFlagScope busy(busy_);
    TDetachChange detach(table_.get());
    for (int c = d.Left; c <= d.Right; ++c)
      for (int r = d.Top; r <= d.Bottom; ++r)
        table_->SetCellState(c, r, uint8_t(table_->GetCellState(c, r) ^ 2));
  }
  Invalidate();
  Fire(OnCellStateChanged);
}

// Fills two targets: copy_buffer_ gets the raw values with their states for PasteBlock, and the
// clipboard gets text for other programs and ExtractFromClipboard. A row holding 1, a cell that is
// no number and 2.5 is written as " 1\t####\t2.5" and CR LF.
void TNTabEd::CopyBlock() {
  const TGridRect d = DataSelection();
  const int w = d.Right - d.Left + 1, h = d.Bottom - d.Top + 1;
  if (w < 1 || h < 1) return;
  copy_buffer_->Resize(w, h);
  TMatrix* src = table_->NumericData;
  TMatrix* dst = copy_buffer_->NumericData;
  std::string text;
  text.reserve(size_t(w) * size_t(h) * 12);
  for (int c = 1; c <= w; ++c)
    for (int r = 1; r <= h; ++r) {
      dst->SetVal(c, r, src->GetVal(d.Left + c - 1, d.Top + r - 1));
      copy_buffer_->SetCellState(c, r, table_->GetCellState(d.Left + c - 1, d.Top + r - 1));
    }
  char buf[64];
  for (int r = d.Top; r <= d.Bottom; ++r) {
    for (int c = d.Left; c <= d.Right; ++c) {
      text += c == d.Left ? ' ' : '\t';
      if (!table_->GetIsNumber(c, r)) {
        text += "####";
      } else if (clipboard_full_prec_) {
        // The shortest text that reads back to the very same double.
        const auto res = std::to_chars(buf, buf + sizeof buf, table_->GetElem(c, r));
        text.append(buf, res.ptr);
      } else {
        text += strff(table_->GetElem(c, r), 1, int8_t(ColPrecision(c)));
      }
    }
    text += "\r\n";
  }
  Clipboard().SetAsText(text);
  something_copied_ = true;
}

// Takes the cells from copy_buffer_, not from the clipboard, so marks and states come along and
// text copied elsewhere in the meantime has no effect.
void TNTabEd::PasteBlock() {
  if (!something_copied_ || data_read_only_) return;
  const TGridRect d = DataSelection();
  const int w = copy_buffer_->NrOfColumns(), h = copy_buffer_->NrOfRows();
  {
    TFlagScope busy(busy_);
    TDetachChange detach(table_.get());
    for (int c = 1; c <= w; ++c)
      for (int r = 1; r <= h; ++r) {
        const int tc = d.Left + c - 1, tr = d.Top + r - 1;
        // Whatever would fall outside the table is dropped: a block three columns wide, pasted at
        // the last but one column, writes two. The new selection is cut the same way.
        if (tc > NrOfColumns() || tr > NrOfRows()) continue;
        table_->NumericData->SetVal(tc, tr, copy_buffer_->NumericData->GetVal(c, r));
        table_->SetCellState(tc, tr, copy_buffer_->GetCellState(c, r));
      }
    SetSelection(TGridRect{d.Left + attr_cols_, d.Top + attr_rows_,
                           std::min(d.Left + w - 1, NrOfColumns()) + attr_cols_,
                           std::min(d.Top + h - 1, NrOfRows()) + attr_rows_});
  }
  Invalidate();
  Fire(OnChange);
  Fire(OnCellStateChanged);
  if (OnPaste) OnPaste(this);
  CheckSelection();
}

// Writes the numbers found in the clipboard text from the top left cell of the selection onwards,
// whatever the selection's size; numbers beyond the table's edge are ignored. Cells for which the
// text has no number keep their contents.
void TNTabEd::ExtractFromClipboard() {
  if (!Clipboard().HasFormat(CF_TEXT)) return;
  const std::string text = Clipboard().AsText();
  const TGridRect d = DataSelection();
  int last_line = -1, widest = 0;
  {
    TFlagScope busy(busy_);
    TDetachChange detach(table_.get());
    TMatrix* m = table_->NumericData;
    const int nc = NrOfColumns(), nr = NrOfRows();
    ScanClipboardNumbers(text, [&](int Line, int K, double V) {
      const int c = d.Left + K, r = d.Top + Line;
      if (c > nc || r > nr) return;
      m->SetVal(c, r, V);
      // The cell now holds a number; its marks stay.
      if (const uint8_t s = table_->GetCellState(c, r); (s & 3) != 0) table_->SetCellState(c, r, uint8_t(s & ~3));
      // Only numbers that landed in the table count here. Two lines of three numbers, started at
      // data cell (2, 3), select columns 2 to 4 and rows 3 to 4; if nothing was written, last_line
      // stays -1 and the selection remains.
      last_line = std::max(last_line, Line);
      widest = std::max(widest, K + 1);
    });
    // The selection covers the numbers read.
    if (last_line >= 0)
      SetSelection(TGridRect{d.Left + attr_cols_, d.Top + attr_rows_,
                             std::min(d.Left + widest - 1, nc) + attr_cols_,
                             std::min(d.Top + last_line, nr) + attr_rows_});
  }
  Invalidate();
  Fire(OnChange);
  if (OnPaste) OnPaste(this);
  CheckSelection();
}

}  // namespace quor
