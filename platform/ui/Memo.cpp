// The memo: text of several lines kept in step with its Lines list, rows wrapped at the width
// or not, and caret movement by row.
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/ScopeGuard.h"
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

struct TMemoRow {
  int Start;  // byte offset in the memo's text
  std::string Text;
};

// The visual rows of Text: lines split at line ends and, when wrapping, between words.
std::vector<TMemoRow> MemoRows(TCanvas* C, const std::string& Text, bool Wrap, int Width) {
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

size_t RowOf(const std::vector<TMemoRow>& Rows, int Pos) {
  size_t r = 0;
  for (size_t i = 0; i < Rows.size(); ++i)
    if (Rows[i].Start <= Pos) r = i;
  return r;
}

}  // namespace

TMemo::TMemo(TComponent* AOwner) : TCustomControl(AOwner), lines_(std::make_unique<TStringList>()) {
  SetTabStop(true);
  SetBounds(0, 0, 185, 89);
  SetColor(clWindow);
  SetParentColor(false);
  SetCursor(crIBeam);
  SetControlStyle(ControlStyle() - csClickEvents);
  lines_->OnChange = [this](TObject*) { LinesChanged(); };
}

TMemo::~TMemo() { lines_->OnChange = nullptr; }

TStrings* TMemo::Lines() const { return lines_.get(); }

void TMemo::SetLines(TStrings* Value) { lines_->Assign(Value); }

void TMemo::SetWordWrap(bool Value) {
  if (Value == word_wrap_) return;
  word_wrap_ = Value;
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
  Invalidate();
}

void TMemo::SetSelStart(int Value) {
  caret_ = std::clamp(Value, 0, static_cast<int>(Text().size()));
  Invalidate();
}

void TMemo::LinesChanged() {
  if (syncing_) return;
  std::string joined;
  for (int i = 0; i < lines_->Count(); ++i) {
    if (i > 0) joined += "\r\n";
    joined += lines_->Strings(i);
  }
  const TFlagScope syncing(syncing_);
  SetText(joined);
}

void TMemo::TextChanged() {
  caret_ = std::min(caret_, static_cast<int>(Text().size()));
  if (!syncing_) {
    const TFlagScope syncing(syncing_);
    lines_->BeginUpdate();
    lines_->Clear();
    const std::string& t = Text();
    size_t start = 0;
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
  Invalidate();
  Change();
}

void TMemo::Change() {
  if (OnChange) OnChange(this);
}

void TMemo::Insert(const std::string& S) {
  const std::string& t = Text();
  std::string next =
      t.substr(0, static_cast<size_t>(caret_)) + S + t.substr(static_cast<size_t>(caret_));
  caret_ += static_cast<int>(S.size());
  SetText(next);
}

void TMemo::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const std::string& t = Text();
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  TRect area = ClientRect();
  InflateRect(area, -3, -3);
  const std::vector<TMemoRow> rows = MemoRows(c, t, word_wrap_, area.Width());
  const size_t row = RowOf(rows, caret_);
  auto row_end = [&](size_t r) { return rows[r].Start + static_cast<int>(rows[r].Text.size()); };
  // Keeps the caret's pixel column when it moves to another row.
  auto to_row = [&](size_t r) {
    const int x = c->TextWidth(t.substr(static_cast<size_t>(rows[row].Start),
                                        static_cast<size_t>(caret_ - rows[row].Start)));
    int best = rows[r].Start, best_d = x;
    for (int i = NextChar(t, rows[r].Start); i <= row_end(r); i = NextChar(t, i)) {
      const int d = std::abs(c->TextWidth(t.substr(static_cast<size_t>(rows[r].Start),
                                                   static_cast<size_t>(i - rows[r].Start))) -
                             x);
      if (d < best_d) best = i, best_d = d;
      if (i >= static_cast<int>(t.size())) break;
    }
    caret_ = best;
  };
  switch (Key) {
    case VK_LEFT:
      caret_ = PrevChar(t, caret_);
      if (caret_ > 0 && t[static_cast<size_t>(caret_)] == '\n' &&
          t[static_cast<size_t>(caret_ - 1)] == '\r')
        --caret_;
      break;
    case VK_RIGHT:
      if (caret_ < static_cast<int>(t.size()) && t[static_cast<size_t>(caret_)] == '\r') ++caret_;
      caret_ = NextChar(t, caret_);
      break;
    case VK_UP:
      if (row > 0) to_row(row - 1);
      break;
    case VK_DOWN:
      if (row + 1 < rows.size()) to_row(row + 1);
      break;
    case VK_HOME: caret_ = rows[row].Start; break;
    case VK_END: caret_ = row_end(row); break;
    case VK_DELETE:
      if (!read_only_ && caret_ < static_cast<int>(t.size())) {
        int end = NextChar(t, caret_);
        if (t[static_cast<size_t>(caret_)] == '\r' && end < static_cast<int>(t.size()) &&
            t[static_cast<size_t>(end)] == '\n')
          ++end;
        SetText(t.substr(0, static_cast<size_t>(caret_)) + t.substr(static_cast<size_t>(end)));
      }
      break;
    default: return;
  }
  Key = 0;
  Invalidate();
}

void TMemo::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == 0 || read_only_) return;
  const std::string& t = Text();
  if (Key == 8) {
    if (caret_ == 0) return;
    int start = PrevChar(t, caret_);
    if (start > 0 && t[static_cast<size_t>(start)] == '\n' &&
        t[static_cast<size_t>(start - 1)] == '\r')
      --start;
    const std::string next =
        t.substr(0, static_cast<size_t>(start)) + t.substr(static_cast<size_t>(caret_));
    caret_ = start;
    SetText(next);
  } else if (Key == 13) {
    if (!want_returns_) return;
    Insert("\r\n");
  } else if (Typable(Key)) {
    Insert(std::string(1, Key));
  } else {
    return;
  }
  Key = 0;
}

void TMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FocusOnPress(this);
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  TRect area = ClientRect();
  InflateRect(area, -3, -3);
  const std::string& t = Text();
  const std::vector<TMemoRow> rows = MemoRows(c, t, word_wrap_, area.Width());
  const int lh = c->TextHeight("Wg");
  const size_t r = static_cast<size_t>(
      std::clamp((Y - area.Top) / std::max(1, lh), 0, static_cast<int>(rows.size()) - 1));
  int best = rows[r].Start, best_d = std::abs(X - area.Left);
  const int end = rows[r].Start + static_cast<int>(rows[r].Text.size());
  for (int i = NextChar(t, rows[r].Start); i <= end && rows[r].Start < end; i = NextChar(t, i)) {
    const int d = std::abs(area.Left +
                           c->TextWidth(t.substr(static_cast<size_t>(rows[r].Start),
                                                 static_cast<size_t>(i - rows[r].Start))) -
                           X);
    if (d < best_d) best = i, best_d = d;
    if (i >= end) break;
  }
  caret_ = best;
  Invalidate();
}

void TMemo::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (want_returns_ ? DLGC_WANTALLKEYS : 0);
    return;
  }
  TCustomControl::WndProc(Message);
}

void TMemo::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  PaintField(c, r, border_style_, Enabled() ? Color() : clBtnFace);
  TRect area = ClientRect();
  InflateRect(area, -3, -3);
  c->Font()->Assign(Font());
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  c->SetClipRect(area);
  const std::vector<TMemoRow> rows = MemoRows(c, Text(), word_wrap_, area.Width());
  const int lh = c->TextHeight("Wg");
  c->Brush()->SetStyle(bsClear);
  const size_t caret_row = RowOf(rows, caret_);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int y = area.Top + static_cast<int>(i) * lh;
    if (y >= area.Bottom) break;
    const int w = c->TextWidth(rows[i].Text);
    const int x = alignment_ == taCenter         ? area.Left + (area.Width() - w) / 2
                  : alignment_ == taRightJustify ? area.Right - w
                                                 : area.Left;
    c->TextOut(x, y, rows[i].Text);
    if (i == caret_row && Focused()) {
      const std::string before =
          Text().substr(static_cast<size_t>(rows[i].Start),
                        static_cast<size_t>(std::max(0, caret_ - rows[i].Start)));
      Caret(c, x + c->TextWidth(before), y, lh);
      c->Brush()->SetStyle(bsClear);
    }
  }
  c->ResetClipRect();
  c->Brush()->SetStyle(bsSolid);
}

}  // namespace quor
