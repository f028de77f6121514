// The one-line edit: caret and selection by code point, the clipboard keys, the password
// character and the scrolling of a text longer than the field.
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/graphics/Clipboard.h"
#include "platform/ui/internal/StdCtrlsKit.h"
#include "platform/ui/internal/WidgetKit.h"

namespace quor {

using widget::Caret;
using widget::FocusOnPress;
using widget::NextChar;
using widget::PaintField;
using widget::PrevChar;
using widget::Typable;
namespace {

int CodePoints(const std::string& S) {
  int n = 0;
  for (unsigned char c : S) n += (c & 0xC0) != 0x80;
  return n;
}

// The first Count code points of S.
std::string FirstCodePoints(const std::string& S, int Count) {
  int i = 0;
  while (Count-- > 0 && i < static_cast<int>(S.size())) i = NextChar(S, i);
  return S.substr(0, static_cast<size_t>(i));
}

}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 121, 21);
  SetColor(clWindow);
  SetParentColor(false);
  SetCursor(crIBeam);
  SetControlStyle(ControlStyle() - csClickEvents);
}

void TCustomEdit::SetPasswordChar(char Value) {
  if (Value == password_char_) return;
  password_char_ = Value;
  Invalidate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  if (Value == border_style_) return;
  border_style_ = Value;
  AdjustHeight();
  Invalidate();
}

void TCustomEdit::SetAutoSize(bool Value) {
  if (Value == auto_size_) return;
  auto_size_ = Value;
  AdjustHeight();
}

void TCustomEdit::SetHideSelection(bool Value) {
  if (Value == hide_selection_) return;
  hide_selection_ = Value;
  Invalidate();
}

void TCustomEdit::FontChanged() {
  TCustomControl::FontChanged();
  AdjustHeight();
}

void TCustomEdit::AdjustHeight() {
  if (!auto_size_ || ComponentState().Contains(csLoading)) return;
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  SetHeight(c->TextHeight("Wg") + (border_style_ != bsNone ? 8 : 2));
}

int TCustomEdit::SelStart() const { return std::min(caret_, anchor_); }
int TCustomEdit::SelLength() const { return std::abs(caret_ - anchor_); }

std::string TCustomEdit::SelText() const {
  return Text().substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

void TCustomEdit::SetSelStart(int Value) {
  const int n = static_cast<int>(Text().size());
  caret_ = anchor_ = std::clamp(Value, 0, n);
  ScrollToCaret();
  Invalidate();
}

void TCustomEdit::SetSelLength(int Value) {
  const int n = static_cast<int>(Text().size());
  anchor_ = SelStart();
  caret_ = std::clamp(anchor_ + std::max(0, Value), 0, n);
  Invalidate();
}

void TCustomEdit::SelectAll() {
  anchor_ = 0;
  caret_ = static_cast<int>(Text().size());
  Invalidate();
}

void TCustomEdit::SetSelText(const std::string& Value) { Replace(Value); }

void TCustomEdit::CopyToClipboard() {
  // A password is never copied out.
  if (SelLength() > 0 && password_char_ == 0) Clipboard().SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
  if (read_only_ || password_char_ != 0) return;
  CopyToClipboard();
  Replace("");
}

// A one-line field takes the clipboard's text up to its first line end.
void TCustomEdit::PasteFromClipboard() {
  if (read_only_) return;
  std::string t = Clipboard().AsText();
  t = t.substr(0, t.find_first_of("\r\n"));
  Replace(t);
}

// Puts S in place of the selection; MaxLength cuts what does not fit.
void TCustomEdit::Replace(const std::string& S) {
  const std::string& t = Text();
  const int a = SelStart(), len = SelLength();
  std::string ins = S;
  if (max_length_ > 0) {
    const int room =
        max_length_ -
        (CodePoints(t) - CodePoints(t.substr(static_cast<size_t>(a), static_cast<size_t>(len))));
    ins = FirstCodePoints(ins, std::max(0, room));
  }
  if (ins.empty() && len == 0) return;
  std::string next =
      t.substr(0, static_cast<size_t>(a)) + ins + t.substr(static_cast<size_t>(a + len));
  caret_ = anchor_ = a + static_cast<int>(ins.size());
  modified_ = true;
  SetText(next);
  ScrollToCaret();
}

void TCustomEdit::TextChanged() {
  const int n = static_cast<int>(Text().size());
  caret_ = std::min(caret_, n);
  anchor_ = std::min(anchor_, n);
  Invalidate();
  Change();
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

std::string TCustomEdit::DisplayText() const {
  if (password_char_ == 0) return Text();
  return std::string(static_cast<size_t>(CodePoints(Text())), password_char_);
}

TRect TCustomEdit::TextArea() const {
  TRect r = ClientRect();
  const int border = border_style_ != bsNone ? 2 : 0;
  InflateRect(r, -(border + theme::TextMargin), -(border + 1));
  return r;
}

int TCustomEdit::CaretAt(int X) {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  const std::string& t = Text();
  const int target = X - TextArea().Left + scroll_x_;
  int best = 0, best_d = std::abs(target);
  for (int i = NextChar(t, 0), prev = 0; prev < static_cast<int>(t.size());
       prev = i, i = NextChar(t, i)) {
    const std::string shown =
        password_char_
            ? std::string(static_cast<size_t>(CodePoints(t.substr(0, static_cast<size_t>(i)))),
                          password_char_)
            : t.substr(0, static_cast<size_t>(i));
    const int d = std::abs(c->TextWidth(shown) - target);
    if (d < best_d) best = i, best_d = d;
  }
  return best;
}

void TCustomEdit::ScrollToCaret() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  const std::string& t = Text();
  const std::string before = t.substr(0, static_cast<size_t>(caret_));
  const int x = c->TextWidth(
      password_char_ ? std::string(static_cast<size_t>(CodePoints(before)), password_char_)
                     : before);
  const int w = TextArea().Width();
  if (x - scroll_x_ > w - 2) scroll_x_ = x - w + 2;
  if (x < scroll_x_) scroll_x_ = x;
  scroll_x_ = std::max(0, scroll_x_);
}

void TCustomEdit::MoveCaret(int Pos, bool Extend) {
  caret_ = std::clamp(Pos, 0, static_cast<int>(Text().size()));
  if (!Extend) anchor_ = caret_;
  ScrollToCaret();
  Invalidate();
}

void TCustomEdit::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const bool ext = Shift.Contains(ssShift);
  const std::string& t = Text();
  switch (Key) {
    case VK_LEFT: MoveCaret(!ext && SelLength() > 0 ? SelStart() : PrevChar(t, caret_), ext); break;
    case VK_RIGHT:
      MoveCaret(!ext && SelLength() > 0 ? SelStart() + SelLength() : NextChar(t, caret_), ext);
      break;
    case VK_HOME: MoveCaret(0, ext); break;
    case VK_END: MoveCaret(static_cast<int>(t.size()), ext); break;
    case VK_DELETE:
      if (ext) {
        CutToClipboard();
        break;
      }
      if (read_only_) break;
      if (SelLength() == 0) caret_ = NextChar(t, caret_);
      Replace("");
      break;
    case VK_INSERT:
      if (Shift.Contains(ssCtrl))
        CopyToClipboard();
      else if (ext)
        PasteFromClipboard();
      else
        return;
      break;
    case 'A':
    case 'C':
    case 'X':
    case 'V':
      if (!Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return;
      if (Key == 'A')
        SelectAll();
      else if (Key == 'C')
        CopyToClipboard();
      else if (Key == 'X')
        CutToClipboard();
      else
        PasteFromClipboard();
      break;
    default: return;
  }
  Key = 0;
}

void TCustomEdit::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == 0 || read_only_) return;
  if (Key == 8) {
    if (SelLength() == 0) anchor_ = PrevChar(Text(), caret_);
    Replace("");
  } else if (Typable(Key)) {
    Replace(std::string(1, Key));
  } else {
    return;
  }
  Key = 0;
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FocusOnPress(this);
  MoveCaret(CaretAt(X), Shift.Contains(ssShift));
  if (Shift.Contains(ssDouble)) SelectAll();
}

void TCustomEdit::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (Shift.Contains(ssLeft) && MouseCapture()) MoveCaret(CaretAt(X), true);
}

void TCustomEdit::DoEnter() {
  if (auto_select_) SelectAll();
  TCustomControl::DoEnter();
}

void TCustomEdit::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    return;
  }
  TCustomControl::WndProc(Message);
}

void TCustomEdit::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  PaintField(c, r, border_style_, Enabled() ? Color() : clBtnFace);
  const TRect area = TextArea();
  c->Font()->Assign(Font());
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  c->SetClipRect(area);
  const int th = c->TextHeight("Wg");
  const int x0 = area.Left - scroll_x_, y0 = area.Top + (area.Height() - th) / 2;
  const std::string shown = DisplayText();
  c->Brush()->SetStyle(bsClear);
  c->TextOut(x0, y0, shown);
  auto xat = [&](int pos) {
    const std::string before = Text().substr(0, static_cast<size_t>(pos));
    return x0 + c->TextWidth(password_char_ ? std::string(static_cast<size_t>(CodePoints(before)),
                                                          password_char_)
                                            : before);
  };
  const bool focused = Focused();
  if (SelLength() > 0 && (focused || !hide_selection_)) {
    const int a = xat(SelStart()), b = xat(SelStart() + SelLength());
    theme::FillSolid(c, Rect(a, y0, b, y0 + th), clHighlight);
    const std::string sel =
        password_char_ ? std::string(static_cast<size_t>(CodePoints(SelText())), password_char_)
                       : SelText();
    c->Font()->SetColor(clHighlightText);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(a, y0, sel);
  } else if (focused) {
    Caret(c, xat(caret_), y0, th);
  }
  c->ResetClipRect();
  c->Brush()->SetStyle(bsSolid);
}

}  // namespace quor
