// The memo: text of several lines kept in step with its Lines list, rows wrapped at the width
// or not, caret movement by row, selection by mouse and Shift, and scrolling that keeps the
// caret in view, by the wheel and by scroll bars of its own.
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/ScopeGuard.h"
#include "platform/graphics/Clipboard.h"
#include "platform/ui/internal/StdCtrlsKit.h"
#include "platform/ui/internal/WidgetKit.h"

namespace quor {

using widget::Caret;
using widget::FocusOnPress;
using widget::NextChar;
using widget::PaintField;
using widget::PrevChar;
using widget::ScrollBarBreadth;
namespace {

// Edits several lines held as one string, with caret_ and anchor_ as byte offsets whose span is
// the selection. Typing, pasting and deleting go through Replace, which sets the text; TextChanged
// then clamps the offsets, refills the Lines list and scrolls. LinesChanged carries changes the
// other way, and syncing_ keeps the two from answering each other. Rows are not stored: MakeLayout
// wraps the text afresh for painting, hit testing, scrolling and caret movement.
constexpr int kWheelRows = 3;  // rows a wheel notch scrolls

struct TMemoRow {
  int Start;  // byte offset in the memo's text
  std::string Text;
  // Just past the row's text; the line end, or the space at which the row wrapped, is not
  // included.
  int End() const { return Start + static_cast<int>(Text.size()); }
};

// The visual rows of Text: lines split at line ends and, when wrapping, between words.
std::vector<TMemoRow> MemoRows(TCanvas* C, const std::string& Text, bool Wrap, int Width) {
  // The result has at least one row, since empty text gives one empty row; callers rely on this
  // when they use Rows.size() - 1.
  std::vector<TMemoRow> rows;
  size_t start = 0;
  for (;;) {
    size_t end = Text.find('\n', start);
    const size_t stop = end == std::string::npos ? Text.size() : end;
    size_t line_end = stop;
    if (line_end > start && Text[line_end - 1] == '\r') --line_end;
    const std::string line = Text.substr(start, line_end - start);
    if (!Wrap || C->TextWidth(line) <= Width) {
      rows.push_back({static_cast<int>(start), line});
    } else {
      size_t row_start = 0, i = 0;
      std::string cur;
      while (i <= line.size()) {
        const size_t sp = std::min(line.find(' ', i), line.size());
        const std::string trial = line.substr(row_start, sp - row_start);
        // With room for five equal characters, "aa bb cc" gives "aa bb" at offset 0 and "cc" at 6;
        // the space at 5 is in neither row. The test for an empty cur lets a word wider than Width
        // stand whole in a row of its own.
        if (!cur.empty() && C->TextWidth(trial) > Width) {
          rows.push_back({static_cast<int>(start + row_start), cur});
          row_start = i;
          cur = line.substr(row_start, sp - row_start);
        } else {
          cur = trial;
        }
        i = sp + 1;
      }
      rows.push_back({static_cast<int>(start + row_start), cur});
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return rows;
}

// Picks the last row starting at or before Pos, so a position on a line end or a wrapping space
// belongs to the row before it.
size_t RowOf(const std::vector<TMemoRow>& Rows, int Pos) {
  size_t r = 0;
  for (size_t i = 0; i < Rows.size(); ++i)
    if (Rows[i].Start <= Pos) r = i;
  return r;
}

// The position in Row nearest to the pixel column X (from the row's start).
int NearestInRow(TCanvas* C, const std::string& Text, const TMemoRow& Row, int X) {
  // With characters 10 pixels wide and X 14, the distances run 14, 4, 6 and the second position
  // wins. A tie keeps the earlier position, and an empty row gives its start.
  int best = Row.Start, best_d = std::abs(X);
  for (int i = NextChar(Text, Row.Start); Row.Start < Row.End() && i <= Row.End(); i = NextChar(Text, i)) {
    const int d = std::abs(C->TextWidth(Text.substr(size_t(Row.Start), size_t(i - Row.Start))) - X);
    if (d < best_d) best = i, best_d = d;
    if (i >= Row.End()) break;
  }
  return best;
}

}  // namespace

// The rows as the memo shows them now, measured in its font.
struct TMemo::Layout {
  // Already has the memo's font assigned, so callers can measure with it directly.
  TCanvas* Canvas;
  std::vector<TMemoRow> Rows;
  TRect Area;      // where text shows: inside the frame, beside the scroll bars
  int LineHeight;
  int Visible;     // whole rows that fit
};

TMemo::TMemo(TComponent* AOwner) : TCustomControl(AOwner), lines_(std::make_unique<TStringList>()) {
  SetTabStop(true);
  SetBounds(0, 0, 185, 89);
  SetColor(clWindow);
  SetParentColor(false);
  SetCursor(crIBeam);
  SetControlStyle(ControlStyle() - csClickEvents);
  lines_->OnChange = [this](TObject*) { LinesChanged(); };
  // The bars come after SetBounds above, so PlaceScrollBars and UpdateScrollBars have to accept
  // null pointers.
  for (TScrollBar** bar : {&vbar_, &hbar_}) {
    *bar = new TScrollBar(this);
    (*bar)->SetTabStop(false);
    (*bar)->SetVisible(false);
    (*bar)->SetParent(this);
  }
  vbar_->SetKind(sbVertical);
  // SetTopRow returns early when the row is unchanged, which ends the circle if the bar reports a
  // position written from there.
  vbar_->OnChange = [this](TObject*) { SetTopRow(vbar_->Position()); };
  hbar_->OnChange = [this](TObject*) {
    scroll_x_ = hbar_->Position();
    Invalidate();
  };
}

// The handler captures this memo, so it is detached before the list is destroyed.
TMemo::~TMemo() { lines_->OnChange = nullptr; }

TStrings* TMemo::Lines() const { return lines_.get(); }

// Copies the lines; the caller keeps its own list.
void TMemo::SetLines(TStrings* Value) { lines_->Assign(Value); }

void TMemo::SetWordWrap(bool Value) {
  if (Value == word_wrap_) return;
  word_wrap_ = Value;
  // Wrapped rows do not scroll sideways.
  scroll_x_ = 0;
  PlaceScrollBars();
  Invalidate();
}

void TMemo::SetAlignment(TAlignment Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  Invalidate();
}

void TMemo::SetBorderStyle(TBorderStyle Value) {
  if (Value == border_style_) return;
  border_style_ = Value;
  PlaceScrollBars();
  Invalidate();
}

void TMemo::SetScrollBars(TScrollStyle Value) {
  if (Value == scroll_bars_) return;
  scroll_bars_ = Value;
  PlaceScrollBars();
  Invalidate();
}

bool TMemo::ShowsBar(TScrollBarKind Kind) const {
  if (Kind == sbVertical) return scroll_bars_ == ssVertical || scroll_bars_ == ssBoth;
  // Wrapping rules out the horizontal bar whatever the style asks for.
  return !word_wrap_ && (scroll_bars_ == ssHorizontal || scroll_bars_ == ssBoth);
}

void TMemo::SetSelStart(int Value) { MoveCaret(Value, false); }

void TMemo::SetSelLength(int Value) {
  // The anchor takes the start and the caret the end: from 7 in a text of 10 bytes, a length of 5
  // stops at 10, and a negative length selects nothing.
  anchor_ = SelStart();
  caret_ = std::clamp(anchor_ + std::max(0, Value), 0, static_cast<int>(Text().size()));
  ScrollToCaret();
  Invalidate();
}

std::string TMemo::SelText() const { return Text().substr(size_t(SelStart()), size_t(SelLength())); }

void TMemo::SelectAll() {
  anchor_ = 0;
  caret_ = static_cast<int>(Text().size());
  ScrollToCaret();
  Invalidate();
}

void TMemo::CopyToClipboard() {
  // An empty selection leaves the clipboard as it was.
  if (SelLength() > 0) Clipboard().SetAsText(SelText());
}

void TMemo::CutToClipboard() {
  if (read_only_) return;
  CopyToClipboard();
  Replace("");
}

// Line ends arrive in any form and are kept as the memo's own CR LF.
void TMemo::PasteFromClipboard() {
  if (read_only_) return;
  const std::string t = Clipboard().AsText();
  std::string s;
  s.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' || t[i] == '\n') {
      // Skips the LF of a pair, so CR LF gives one line end rather than two.
      if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
      s += "\r\n";
    } else {
      s += t[i];
    }
  }
  Replace(s);
}

void TMemo::SetTopRow(int Value) {
  // With 20 rows and 8 visible the top row is at most 12, so the last page stays full.
  const int top = std::clamp(Value, 0, std::max(0, RowCount() - VisibleRowCount()));
  if (top == top_row_) return;
  top_row_ = top;
  UpdateScrollBars();
  Invalidate();
}

// Lays out the whole text on each call; code needing several of these values should take one
// Layout.
int TMemo::RowCount() { return static_cast<int>(MakeLayout().Rows.size()); }
int TMemo::VisibleRowCount() { return MakeLayout().Visible; }

TRect TMemo::TextArea() const {
  TRect r = ClientRect();
  const int border = border_style_ != bsNone ? 2 : 0;
  InflateRect(r, -(border + theme::TextMargin), -(border + 1));
  // The text margin already taken off counts towards the bar's breadth, leaving a gap of one pixel
  // beside the bar.
  if (ShowsBar(sbVertical)) r.Right -= ScrollBarBreadth - theme::TextMargin + 1;
  if (ShowsBar(sbHorizontal)) r.Bottom -= ScrollBarBreadth;
  return r;
}

TMemo::Layout TMemo::MakeLayout() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  const TRect area = TextArea();
  // At least 1, because heights and mouse positions are divided by it.
  const int lh = std::max(1, c->TextHeight("Wg"));
  return Layout{c, MemoRows(c, Text(), word_wrap_, area.Width()), area, lh,
                std::max(1, area.Height() / lh)};
}

// The scroll bars sit inside the frame along the right and bottom edges.
void TMemo::PlaceScrollBars() {
  if (vbar_ == nullptr || hbar_ == nullptr) return;  // still being made
  const int border = border_style_ != bsNone ? 2 : 0;
  const bool v = ShowsBar(sbVertical), h = ShowsBar(sbHorizontal);
  const int w = Width() - 2 * border, ht = Height() - 2 * border;
  // Shortened when both bars show, so that they do not overlap in the corner.
  vbar_->SetBounds(border + w - ScrollBarBreadth, border, ScrollBarBreadth,
                   std::max(0, ht - (h ? ScrollBarBreadth : 0)));
  hbar_->SetBounds(border, border + ht - ScrollBarBreadth, std::max(0, w - (v ? ScrollBarBreadth : 0)),
                   ScrollBarBreadth);
  vbar_->SetVisible(v);
  hbar_->SetVisible(h);
  // The view stays where it is, as far as the new size allows.
  const Layout l = MakeLayout();
  top_row_ = std::clamp(top_row_, 0, std::max(0, static_cast<int>(l.Rows.size()) - l.Visible));
  UpdateScrollBars();
}

void TMemo::UpdateScrollBars() {
  if (vbar_ == nullptr || hbar_ == nullptr) return;
  const Layout l = MakeLayout();
  const int rows = static_cast<int>(l.Rows.size());
  // The old page size is dropped before the range changes, and the new one is set once the new
  // range is in place.
  vbar_->SetPageSize(0);
  // By the usual scroll bar rule the last position is maximum - page + 1: 20 rows with 8 visible
  // give 19 - 8 + 1 = 12, the same limit as in SetTopRow.
  vbar_->SetParams(top_row_, 0, std::max(0, rows - 1));
  vbar_->SetPageSize(std::min(rows, l.Visible));
  vbar_->SetLargeChange(std::max(1, l.Visible - 1));
  vbar_->SetEnabled(rows > l.Visible);
  int widest = 0;
  for (const TMemoRow& r : l.Rows) widest = std::max(widest, l.Canvas->TextWidth(r.Text));
  const int page = std::max(1, l.Area.Width());
  hbar_->SetPageSize(0);
  // Text narrower than the page gets a maximum of page - 1, which leaves 0 as the only position.
  hbar_->SetParams(scroll_x_, 0, std::max(page - 1, widest));
  hbar_->SetPageSize(page);
  hbar_->SetSmallChange(std::max(1, l.LineHeight));
  hbar_->SetLargeChange(page);
  hbar_->SetEnabled(widest > page);
}

// The first row shown and the horizontal offset change just enough to show the caret.
void TMemo::ScrollToCaret() {
  const Layout l = MakeLayout();
  const int row = static_cast<int>(RowOf(l.Rows, caret_));
  const int rows = static_cast<int>(l.Rows.size());
  if (row < top_row_) top_row_ = row;
  // With 5 rows visible from row 0, a caret in row 7 moves the top to 3, and row 7 becomes the
  // last one shown.
  if (row >= top_row_ + l.Visible) top_row_ = row - l.Visible + 1;
  // Pulls the view back when the text has lost rows.
  top_row_ = std::clamp(top_row_, 0, std::max(0, rows - l.Visible));
  if (!word_wrap_) {
    const TMemoRow& r = l.Rows[size_t(row)];
    const int x = l.Canvas->TextWidth(Text().substr(size_t(r.Start), size_t(caret_ - r.Start)));
    // Two pixels stay free for the caret: with an area 100 wide and x at 150 the offset becomes
    // 52, and the caret shows at 98.
    if (x - scroll_x_ > l.Area.Width() - 2) scroll_x_ = x - l.Area.Width() + 2;
    if (x < scroll_x_) scroll_x_ = x;
    scroll_x_ = std::max(0, scroll_x_);
  } else {
    scroll_x_ = 0;
  }
  UpdateScrollBars();
}

void TMemo::MoveCaret(int Pos, bool Extend) {
  caret_ = std::clamp(Pos, 0, static_cast<int>(Text().size()));
  // Extending leaves the anchor in place, so the selection grows or shrinks from there.
  if (!Extend) anchor_ = caret_;
  ScrollToCaret();
  Invalidate();
}

void TMemo::Resize() {
  PlaceScrollBars();
  TCustomControl::Resize();
}

void TMemo::LinesChanged() {
  if (syncing_) return;
  std::string joined;
  for (int i = 0; i < lines_->Count(); ++i) {
    if (i > 0) joined += "\r\n";
    joined += lines_->Strings(i);
  }
  // Set before SetText, so that TextChanged does not refill the list this text has just come from.
  const TFlagScope syncing(syncing_);
  SetText(joined);
}

void TMemo::TextChanged() {
  const int n = static_cast<int>(Text().size());
  // The new text may be shorter, and the offsets must lie within it before ScrollToCaret cuts the
  // text by them.
  caret_ = std::min(caret_, n);
  anchor_ = std::min(anchor_, n);
  if (!syncing_) {
    // Clearing and filling the list reports changes; without the flag LinesChanged would rebuild
    // the text from a half-filled list.
    const TFlagScope syncing(syncing_);
    lines_->BeginUpdate();
    lines_->Clear();
    const std::string& t = Text();
    size_t start = 0;
    // Empty text gives no lines at all, whereas "a" followed by a line end gives "a" and an empty
    // line.
    while (!t.empty()) {
      const size_t end = t.find('\n', start);
      std::string line = t.substr(start, end == std::string::npos ? end : end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_->Add(line);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    lines_->EndUpdate();
  }
  ScrollToCaret();
  Invalidate();
  Change();
}

void TMemo::Change() {
  if (OnChange) OnChange(this);
}

// Puts S in place of the selection, the caret after it.
void TMemo::Replace(const std::string& S) {
  const std::string& t = Text();
  const int a = SelStart(), len = SelLength();
  // Nothing to remove or insert, so no change is reported.
  if (S.empty() && len == 0) return;
  const std::string next = t.substr(0, size_t(a)) + S + t.substr(size_t(a + len));
  // Set before SetText, because TextChanged scrolls to the caret. Replacing 2 bytes at offset 2 of
  // "abcdef" with "X" gives "abXef" and the caret at 3.
  caret_ = anchor_ = a + static_cast<int>(S.size());
  SetText(next);
}

void TMemo::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const bool ext = Shift.Contains(ssShift);
  const std::string& t = Text();
  const Layout l = MakeLayout();
  const size_t row = RowOf(l.Rows, caret_);
  // Keeps the caret's pixel column when it moves to another row.
  auto to_row = [&](size_t R) {
    const int x = l.Canvas->TextWidth(t.substr(size_t(l.Rows[row].Start), size_t(caret_ - l.Rows[row].Start)));
    MoveCaret(NearestInRow(l.Canvas, t, l.Rows[R], x), ext);
  };
  // A page is one row less than the view, so one row stays in sight as a landmark.
  const size_t last = l.Rows.size() - 1, page = size_t(std::max(1, l.Visible - 1));
  switch (Key) {
    case VK_LEFT: {
      int p = PrevChar(t, caret_);
      // CR LF counts as one step: in "a\r\nb" the caret goes from 3 to 1, never between the two
      // bytes.
      if (p > 0 && t[size_t(p)] == '\n' && t[size_t(p - 1)] == '\r') --p;
      // Without Shift, a selection collapses to its left end instead of the caret moving a
      // character.
      MoveCaret(!ext && SelLength() > 0 ? SelStart() : p, ext);
      break;
    }
    case VK_RIGHT: {
      int p = caret_;
      // Passes the CR first, so that NextChar then goes over the LF.
      if (p < static_cast<int>(t.size()) && t[size_t(p)] == '\r') ++p;
      MoveCaret(!ext && SelLength() > 0 ? SelStart() + SelLength() : NextChar(t, p), ext);
      break;
    }
    // Row numbers are unsigned, hence the test before subtracting.
    case VK_UP: to_row(row > 0 ? row - 1 : 0); break;
    case VK_DOWN: to_row(std::min(last, row + 1)); break;
    case VK_PRIOR: to_row(row > page ? row - page : 0); break;
    case VK_NEXT: to_row(std::min(last, row + page)); break;
    // The start of the visual row, which in wrapped text need not be the start of a line.
    case VK_HOME: MoveCaret(Shift.Contains(ssCtrl) ? 0 : l.Rows[row].Start, ext); break;
    case VK_END: MoveCaret(Shift.Contains(ssCtrl) ? int(t.size()) : l.Rows[row].End(), ext); break;
    case VK_DELETE:
      if (ext) {
        CutToClipboard();
        break;
      }
      if (read_only_) break;
      if (SelLength() == 0 && caret_ < static_cast<int>(t.size())) {
        int end = NextChar(t, caret_);
        if (t[size_t(caret_)] == '\r' && end < static_cast<int>(t.size()) && t[size_t(end)] == '\n') ++end;
        // Selects the character after the caret, so that Replace removes it like any other
        // selection.
        anchor_ = end;
      }
      Replace("");
      break;
    case VK_INSERT:
      if (Shift.Contains(ssCtrl)) CopyToClipboard();
      else if (ext) PasteFromClipboard();
      else return;
      break;
    case 'A':
    case 'C':
    case 'X':
    case 'V':
      // Returning leaves Key as it is, so plain letters can still arrive in KeyPress; Ctrl with
      // Alt is AltGr on many keyboards and may type a character.
      if (!Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return;
      if (Key == 'A') SelectAll();
      else if (Key == 'C') CopyToClipboard();
      else if (Key == 'X') CutToClipboard();
      else PasteFromClipboard();
      break;
    default: return;
  }
  // Reached only by keys the switch has used up, including Delete in a read-only memo.
  Key = 0;
}

void TMemo::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == 0 || read_only_) return;
  const std::string& t = Text();
  if (Key == 8) {
    if (SelLength() == 0 && caret_ > 0) {
      int start = PrevChar(t, caret_);
      if (start > 0 && t[size_t(start)] == '\n' && t[size_t(start - 1)] == '\r') --start;
      // Backspace works like Delete, by selecting what goes; a CR LF pair goes whole.
      anchor_ = start;
    }
    Replace("");
  } else if (Key == 13) {
    // Key keeps its value here, as the memo has not used the Enter.
    if (!want_returns_) return;
    Replace("\r\n");
  } else if (widget::Typable(Key)) {
    Replace(std::string(1, Key));
  } else {
    return;
  }
  Key = 0;
}

// The text position under the client point (X, Y); rows above or below the view count too, so
// that a drag past the edge selects on and scrolls.
int TMemo::PosAt(const Layout& L, int X, int Y) {
  const int last = static_cast<int>(L.Rows.size()) - 1;
  const int dy = Y - L.Area.Top;
  // Division rounds toward zero, so points above the area need their own formula: with a line
  // height of 16, dy -1 gives -1 and dy -17 gives -2, where plain division would give 0 and -1.
  const int r = std::clamp(top_row_ + (dy < 0 ? -1 - (-dy - 1) / L.LineHeight : dy / L.LineHeight), 0, last);
  return NearestInRow(L.Canvas, Text(), L.Rows[size_t(r)], X - L.Area.Left + scroll_x_);
}

void TMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FocusOnPress(this);
  MoveCaret(PosAt(MakeLayout(), X, Y), Shift.Contains(ssShift));
}

void TMemo::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  // Only a drag that the memo has captured extends the selection.
  if (Shift.Contains(ssLeft) && MouseCapture()) MoveCaret(PosAt(MakeLayout(), X, Y), true);
}

bool TMemo::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  // Scrolls only if the inherited handling did not take the wheel; the notch is reported as
  // handled either way.
  if (!TCustomControl::DoMouseWheelDown(Shift, MousePos)) SetTopRow(top_row_ + kWheelRows);
  return true;
}

bool TMemo::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (!TCustomControl::DoMouseWheelUp(Shift, MousePos)) SetTopRow(top_row_ - kWheelRows);
  return true;
}

void TMemo::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    // Enter is claimed only when want_returns_ is set; otherwise a dialog can use it for its
    // default button.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (want_returns_ ? DLGC_WANTALLKEYS : 0);
    return;
  }
  TCustomControl::WndProc(Message);
}

void TMemo::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  PaintField(c, r, border_style_, Enabled() ? Color() : clBtnFace);
  const Layout l = MakeLayout();
  // Must follow MakeLayout, which assigns the font again and would undo the colour.
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  c->SetClipRect(l.Area);
  c->Brush()->SetStyle(bsClear);
  const std::string& t = Text();
  const int sel_a = SelStart(), sel_b = SelStart() + SelLength();
  const size_t caret_row = RowOf(l.Rows, caret_);
  for (size_t i = size_t(top_row_); i < l.Rows.size(); ++i) {
    const TMemoRow& row = l.Rows[i];
    const int y = l.Area.Top + static_cast<int>(i - size_t(top_row_)) * l.LineHeight;
    // Tests the pixel position rather than Visible, so a partly visible last row is drawn too, cut
    // by the clip rectangle.
    if (y >= l.Area.Bottom) break;
    const int w = c->TextWidth(row.Text);
    const int x = (alignment_ == taCenter         ? l.Area.Left + (l.Area.Width() - w) / 2
                   : alignment_ == taRightJustify ? l.Area.Right - w
                                                  : l.Area.Left) - scroll_x_;
    c->TextOut(x, y, row.Text);
    auto xat = [&](int Pos) { return x + c->TextWidth(t.substr(size_t(row.Start), size_t(Pos - row.Start))); };
    // Limits the selection to this row: 3 to 12 over a row at 6 to 10 gives 6 to 10.
    const int a = std::max(sel_a, row.Start), b = std::min(sel_b, row.End());
    if (a < b && Focused()) {
      theme::FillSolid(c, Rect(xat(a), y, xat(b), y + l.LineHeight), clHighlight);
      const TColor ink = c->Font()->Color();
      c->Font()->SetColor(clHighlightText);
      // Set again after the fill, so that the text does not paint its own background over the
      // highlight.
      c->Brush()->SetStyle(bsClear);
      c->TextOut(xat(a), y, t.substr(size_t(a), size_t(b - a)));
      c->Font()->SetColor(ink);
    } else if (i == caret_row && Focused() && SelLength() == 0) {
      Caret(c, xat(std::max(caret_, row.Start)), y, l.LineHeight);
      c->Brush()->SetStyle(bsClear);
    }
  }
  c->ResetClipRect();
  c->Brush()->SetStyle(bsSolid);
}

}  // namespace quor
