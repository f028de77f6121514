// The report list's row editor: column formats taken apart, a modal dialog with one labelled
// control per column built from them, and the values written back on OK.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/Quor_filesys.h"
#include "base/Quor_stringl.h"
#include "controls/Quor_NumIO.h"
#include "controls/Quor_replist.h"
#include "math/Quor_math1.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/StdCtrls.h"

namespace quor {

namespace {

// Marks the controls made here, so that the loops after ShowModal can tell them from whatever else
// lies on a caller's form. The write-back tests spell the prefix out again in their literals, so a
// change here must be repeated there.
constexpr const char* kPrefix = "runtime_rlre_";

// Skips blanks, then reads digits. The result is 0 when no digit follows, also for a minus sign.
// Reading stops once v reaches 100000, so the largest result is 999999 and "1234567" gives 123456;
// nothing can overflow.
int ReadInt(const std::string& s, size_t Pos) {
  while (Pos < s.size() && s[Pos] == ' ') ++Pos;
  long v = 0;
  while (Pos < s.size() && s[Pos] >= '0' && s[Pos] <= '9' && v < 100000) v = v * 10 + (s[Pos++] - '0');
  return static_cast<int>(v);
}

// The number behind Key (any case) in s, or -1 when Key is not there.
int NumberAfter(const std::string& s, const std::string& Key) {
  // Only s is lowered, so Key must be passed in lower case. A key without digits behind it gives
  // 0, which callers can tell from the -1 of a missing key.
  const size_t p = AnsiLowerCase(s).find(Key);
  return p == std::string::npos ? -1 : ReadInt(s, p + Key.size());
}

// Counts UTF-8 characters rather than bytes: continuation bytes (10xxxxxx) go with their lead
// byte, so the cut never splits a character. A shorter text comes back whole.
std::string CutChars(const std::string& s, int n) {
  size_t p = 0;
  for (int k = 0; k < n && p < s.size(); ++k) {
    ++p;
    while (p < s.size() && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) ++p;
  }
  return s.substr(0, p);
}

}  // namespace

TRLColumnFormat ParseRLColumnFormat(const std::string& Format) {
  TRLColumnFormat f;
  if (Format.empty() || Format[0] != '[') {
    f.Rest = Format;
    return f;
  }
  const size_t close = Format.find(']');
  // An unclosed bracket makes the entire format plain default text.
  if (close == std::string::npos) {
    f.Rest = Format;
    return f;
  }
  std::string type = Format.substr(1, close - 1);
  // The mark has to go before the type letter is read, as that letter is taken from position 0.
  if (!type.empty() && type[0] == '#') {
    f.ReadOnly = true;
    type.erase(0, 1);
  }
  if (!type.empty()) {
    // The cast matters because std::tolower is undefined for negative char values.
    f.Type = static_cast<char>(std::tolower(static_cast<unsigned char>(type[0])));
    if (f.Type == 'd') f.DisplayFormat = type.substr(1);
    if ((f.Type == 'c' || f.Type == 'l') && type.size() > 1 && type[1] == ':')
      f.DropDownCount = ReadInt(type, 2);
  }
  size_t restAt = close + 1;
  if (restAt < Format.size() && Format[restAt] == '[') {
    const size_t close2 = Format.find(']', restAt);
    if (close2 != std::string::npos) {
      // In "[s][120]x" the second bracket is at 3, so reading starts at 4 and gives 120, and the
      // rest starts at 8.
      f.Width = ReadInt(Format, restAt + 1);
      restAt = close2 + 1;
    } else {
      // restAt stays on the unclosed bracket, so that text ends up in the rest.
      f.Width = 0;
    }
  } else {
    f.Width = 0;
  }
  // Catches the 0 set above as well as "[0]" and a width without digits.
  if (f.Width < 1) f.Width = 200;
  f.Rest = Format.substr(std::min(restAt, Format.size()));
  return f;
}

std::string RLDefaultText(const TRLColumnFormat& F, int Row) {
  switch (F.Type) {
    case 'e': case 'f': case 'h': case 'i': {
      const int n = NumberAfter(F.Rest, "rix");
      if (n < 0) return F.Rest;
      if (F.Type == 'h') {
        // Going through uint32_t gives a negative row its 32-bit pattern, so the string has 8
        // digits for any int.
        const std::string hex = IntToHex(static_cast<int64_t>(static_cast<uint32_t>(Row)), 8);
        // Keeps the last 1 to 8 digits: "rix4" turns row 26, 0000001A, into 001A.
        const int k = std::clamp(n, 1, 8);
        return hex.substr(hex.size() - static_cast<size_t>(k));
      }
      if (F.Type == 'i') {
        // Widened before std::abs because the smallest int has no positive counterpart in an int.
        std::string digits = std::to_string(std::abs(static_cast<long long>(Row)));
        const size_t k = static_cast<size_t>(std::max(n, 1));
        // With "rix3" row 7 becomes 007, while row 1234 loses its leading digit and becomes 234.
        if (digits.size() < k) digits.insert(0, k - digits.size(), '0');
        digits = digits.substr(digits.size() - k);
        return (Row < 0 ? "-" : "") + digits;
      }
      return strff(Row, 1, std::min(n, 30));
    }
    case 's': {
      const int n = NumberAfter(F.Rest, "$pwd$");
      // Drawn from the system's cryptographic source, not from the repeatable generator.
      return n < 0 ? F.Rest : InventPassword(n);
    }
    default: return F.Rest;
  }
}

int TReportListView::EditRow(int Row, int PosX, int PosY) {
  return EditRowOnForm(Row, nullptr, PosX, PosY, "Editing Row " + std::to_string(Row), "OK", "Cancel");
}

// Builds the controls, runs the form modally, writes the values back on OK only, and removes the
// controls after either outcome.
int TReportListView::EditRowOnForm(int Row, TCustomForm* Form, int PosX, int PosY,
                                   const std::string& Caption, const std::string& OKText,
                                   const std::string& CancelText) {
  const bool created = Form == nullptr;
  // Frees the created dialog on return or on an exception. For a caller's form it stays empty, so
  // that form is never deleted here.
  std::unique_ptr<TForm> own;
  if (created) {
    own = std::make_unique<TForm>(this);
    own->SetBorderStyle(bsDialog);
    own->SetPosition(poDesigned);
    own->SetLeft(PosX);
    own->SetTop(PosY);
    Form = own.get();
  }
  // In the created dialog the rows start at 45, below the buttons, which end at 33.
  const int dx = created ? 0 : PosX, dy = created ? 45 : PosY;
  const int n = NrOfColumns();
  int L = 0;
  for (int k = 1; k <= n; ++k) L = std::max(L, Form->Canvas()->TextWidth(ColumnName(k)));
  L += 8;
  int widest = 0;
  auto enterCloses = [Form](TObject*, char& Key) {
    if (Key == '\r') Form->SetModalResult(mrOk);
  };
  auto readOnlyLook = [](TControl* C) {
    C->SetEnabled(false);
    C->SetColor(TColor(0xE0E0E0));
    C->Font()->SetColor(clGray);
  };
  for (int k = 1; k <= n; ++k) {
    const int y = (k - 1) * 25 + dy, x = dx;
    std::string format = ColumnFormat(k);
    // The handler works on a copy, so it can adapt the format to this row without altering the
    // stored one.
    if (OnRequestEditFormat) OnRequestEditFormat(this, k, Row, format);
    const TRLColumnFormat f = ParseRLColumnFormat(format);
    auto* label = new TLabel(Form);
    label->SetName(kPrefix + std::string("Label") + std::to_string(k));
    label->SetParent(Form);
    label->SetAutoSize(false);
    label->SetAlignment(taRightJustify);
    label->SetBounds(x + 8, y + 3, L, 17);
    label->SetCaption(CutChars(ColumnName(k), 50) + ":");
    const std::string cell = Elem(k, Row);
    // Only the numeric and plain edit controls use this default; lists and dates read the cell
    // themselves, because their rest means something else.
    const std::string text = cell.empty() ? RLDefaultText(f, Row) : cell;
    TWinControl* ctl = nullptr;
    switch (f.Type) {
      case 'c': case 'l': {
        auto* cb = new TComboBox(Form);
        cb->SetName(kPrefix + std::string("CBox") + std::to_string(k));
        cb->SetParent(Form);
        cb->SetStyle(f.Type == 'c' ? csDropDown : csDropDownList);
        if (f.DropDownCount > 0) cb->SetDropDownCount(f.DropDownCount);
        size_t b = 0;
        // "a||b" yields an empty entry in the middle, but a trailing "|" adds none, as the loop
        // ends when b reaches the end.
        while (b < f.Rest.size()) {
          const size_t e = f.Rest.find('|', b);
          cb->Items()->Add(f.Rest.substr(b, e == std::string::npos ? std::string::npos : e - b));
          if (e == std::string::npos) break;
          b = e + 1;
        }
        if (f.Type == 'c') cb->SetText(cell);
        else cb->SetItemIndex(cb->Items()->IndexOf(cell));
        ctl = cb;
        break;
      }
      case 'd': {
        auto* dp = new TDateTimePicker(Form);
        dp->SetName(kPrefix + std::string("DtPick") + std::to_string(k));
        dp->SetParent(Form);
        dp->SetFormat(f.DisplayFormat);
        const std::string src = cell.empty() ? f.Rest : cell;
        TDateTime d = 0;
        if (!src.empty()) {
          int err = 0;
          // A text that names no calendar day leaves the picker at day 0 instead of failing.
          try {
            d = ScanDateTime(src, f.DisplayFormat, lgEnglish, err);
          } catch (const EConvertError&) {
            d = 0;
          }
          if (err != 0) d = 0;
        }
        dp->SetDateTime(d);
        ctl = dp;
        break;
      }
      case 'e': case 'f': case 'h': case 'i': {
        auto* num = new TNumIO(Form);
        num->SetName(kPrefix + std::string("NumIO") + std::to_string(k));
        num->SetParent(Form);
        num->SetRangeLow(-1.7e308);
        num->SetRangeHigh(1.7e308);
        num->SetInputFormat(f.Type == 'e' ? itDynamic : f.Type == 'f' ? itFloat : f.Type == 'h' ? itHex : itInt);
        num->SetTextUnchecked(text);
        ctl = num;
        break;
      }
      case 's': {
        auto* ed = new TEdit(Form);
        ed->SetName(kPrefix + std::string("Edit") + std::to_string(k));
        ed->SetParent(Form);
        if (ColumnPassword(k)) ed->SetPasswordChar('*');
        ed->SetText(text);
        ctl = ed;
        break;
      }
      default: break;
    }
    // An unknown type letter leaves a label without a control, and its cell is untouched on OK.
    if (!ctl) continue;
    // The label ends at x + 8 + L, so the control starts 4 pixels to its right.
    ctl->SetBounds(x + L + 12, y, f.Width, ctl->Height());
    // The write-back finds the column number here.
    ctl->SetTag(k);
    widest = std::max(widest, f.Width);
    // A read-only control is still written back on OK: "[#s]abc" on an empty cell stores "abc".
    if (f.ReadOnly) readOnlyLook(ctl);
    else ctl->OnKeyPress = enterCloses;
  }
  const int M = widest + L;
  if (created) {
    Form->SetClientWidth(M + 28);
    Form->SetClientHeight(45 + n * 25 + 38);
    auto* cancel = new TButton(Form);
    cancel->SetParent(Form);
    // The right edge, M - 69 + 81 = M + 12, lines up with that of the widest control.
    cancel->SetBounds(M - 69, 4, 81, 29);
    cancel->SetCaption(CancelText);
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    auto* ok = new TButton(Form);
    ok->SetParent(Form);
    ok->SetBounds(M - 154, 4, 81, 29);
    ok->SetCaption(OKText);
    ok->SetModalResult(mrOk);
  } else {
    // A caller's form is only ever enlarged and gets no buttons.
    if (Form->ClientWidth() < M + 28) Form->SetClientWidth(M + 28);
    if (Form->ClientHeight() < n * 25 + 38) Form->SetClientHeight(n * 25 + 38);
  }
  Form->SetCaption(Caption);
  FEditForm = Form;
  const int result = Form->ShowModal();
  FEditForm = nullptr;
  if (result == mrOk) {
    const bool was = FSuppressPaint;
    FSuppressPaint = true;
    for (int i = 0; i < Form->ComponentCount(); ++i) {
      TComponent* c = Form->Components(i);
      const std::string& nm = c->Name();
      // Labels pass this test but match none of the names below, so they write nothing.
      if (nm.find(kPrefix) == std::string::npos) continue;
      const int col = static_cast<int>(c->Tag());
      if (auto* dp = dynamic_cast<TDateTimePicker*>(c)) {
        SetElem(col, Row, FormatPickerDateTime(dp->Format(), dp->DateTime()));
      } else if (nm.find("runtime_rlre_Edit") != std::string::npos ||
                 nm.find("runtime_rlre_NumIO") != std::string::npos ||
                 nm.find("runtime_rlre_CBox") != std::string::npos) {
        SetElem(col, Row, static_cast<TControl*>(c)->Text());
      }
    }
    SetSuppressPaint(was);
    Invalidate();
  }
  // Runs backwards because deleting a component takes it out of the form's list and moves the
  // later ones down. A caller's form would otherwise keep these controls for the next call.
  for (int i = Form->ComponentCount() - 1; i >= 0; --i) {
    TComponent* c = Form->Components(i);
    if (c->Name().find(kPrefix) != std::string::npos) delete c;
  }
  return result;
}

}  // namespace quor
