// The date and time picker and its drop-down month calendar (an overlay of the form, as the
// combo box's list is). Fields step within their ranges and wrap; a day that a month or year
// change leaves beyond the month's end becomes its last day.
#include "platform/ui/DateTimePicker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FormatSettings.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Theme.h"

namespace quor {

namespace {

// Width in pixels of the drop-down button. Paint and MouseDown both use it, so the drawn button
// and its click zone change together.
constexpr int kButton = 17;
constexpr int kCellW = 24, kCellH = 16, kHeader = 20, kTodayH = 18;

// Case matters here: M is months and m minutes, H is the 24-hour clock and h the 12-hour one.
bool IsFieldLetter(char C) { return std::string_view("dMyhHmst").find(C) != std::string_view::npos; }

// A date value taken apart. Edits split the value, replace some parts and go back through Join, so
// the untouched parts survive.
struct TParts {
  int Y, Mo, D, H, Mi, S, Ms;
};

TParts Split(TDateTime V) {
  TParts p{};
  DecodeDate(V, p.Y, p.Mo, p.D);
  DecodeTime(V, p.H, p.Mi, p.S, p.Ms);
  return p;
}

// The day and the time of day joined with the sign convention of the date type: before day 0
// the time counts away from zero too.
TDateTime Join(const TParts& P) {
  // The day is cut to the month's length before encoding: 31 January with the month set to 2 in a
  // common year becomes 28 February.
  const TDateTime d = EncodeDate(P.Y, P.Mo, std::min(P.D, DaysInMonth(P.Y, P.Mo)));
  const TDateTime t = EncodeTime(P.H, P.Mi, P.S, P.Ms);
  // Day -1 at 06:00 is -1.25; adding the quarter day would give -0.75, which reads as 18:00 on day
  // 0.
  return d < 0 ? d - t : d + t;
}

// The remainder of a negative number is negative in C++, so the range's size is added and the
// remainder taken again. Wrap(0, 1, 12): -1 % 12 is -1, plus 12 is 11, 11 % 12 is 11, plus Lo
// gives 12.
int Wrap(int V, int Lo, int Hi) { return Lo + ((V - Lo) % (Hi - Lo + 1) + (Hi - Lo + 1)) % (Hi - Lo + 1); }

std::string Pad2(int V) { return (V < 10 ? "0" : "") + IntToStr(V); }

// The text of one run of a format letter.
std::string FieldText(char L, int W, const TParts& P, TDateTime V) {
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int h12 = P.H % 12 == 0 ? 12 : P.H % 12;
  const std::string& ampm = P.H < 12 ? FormatSettings.TimeAMString : FormatSettings.TimePMString;
  switch (L) {
    case 'd':
      // DayOfWeek counts from 1 for Sunday and the name tables from 0. The weekday comes from V
      // because TParts does not hold it.
      if (W >= 4) return FormatSettings.LongDayNames[DayOfWeek(V) - 1];
      if (W == 3) return FormatSettings.ShortDayNames[DayOfWeek(V) - 1];
      return W == 2 ? Pad2(P.D) : IntToStr(P.D);
    case 'M':
      if (W >= 4) return FormatSettings.LongMonthNames[P.Mo - 1];
      if (W == 3) return FormatSettings.ShortMonthNames[P.Mo - 1];
      return W == 2 ? Pad2(P.Mo) : IntToStr(P.Mo);
    // Three or more letters give the whole year; two give 05 for 2005 and one gives 5.
    case 'y': return W >= 3 ? IntToStr(P.Y) : W == 2 ? Pad2(P.Y % 100) : IntToStr(P.Y % 10);
    case 'h': return W >= 2 ? Pad2(h12) : IntToStr(h12);
    case 'H': return W >= 2 ? Pad2(P.H) : IntToStr(P.H);
    case 'm': return W >= 2 ? Pad2(P.Mi) : IntToStr(P.Mi);
    case 's': return W >= 2 ? Pad2(P.S) : IntToStr(P.S);
    case 't': return W >= 2 ? ampm : ampm.substr(0, 1);
    default: return "";
  }
}

// Letter runs and literal text of a format; '' inside quotes is a quote.
template <class F>
void ParseFormat(const std::string& Format, F Emit) {
  // The loop header has no increment: each branch must move i past what it consumed, or the loop
  // would not end.
  for (size_t i = 0; i < Format.size();) {
    const char c = Format[i];
    if (c == '\'') {
      std::string lit;
      for (++i; i < Format.size(); ++i) {
        if (Format[i] != '\'') lit += Format[i];
        else if (i + 1 < Format.size() && Format[i + 1] == '\'') lit += Format[++i];
        else break;
      }
      // Steps over the closing quote. A quote that is never closed takes the rest of the format as
      // literal text, and i then lies past the end, which stops the loop.
      ++i;
      Emit(char(0), 0, lit);
    } else if (IsFieldLetter(c)) {
      size_t j = i;
      while (j < Format.size() && Format[j] == c) ++j;
      // Calls Emit with the letter and the run's length; literal text comes with letter 0 and
      // width 0 instead, which is how receivers tell the two apart.
      Emit(c, static_cast<int>(j - i), std::string());
      i = j;
    } else {
      Emit(char(0), 0, std::string(1, c));
      ++i;
    }
  }
}

// A date or time pattern of FormatSettings in the picker's letters: months are "M", minutes
// "m" (written "n" there), and an AM/PM marker makes the hours 12-hour ones.
std::string FromSettings(const std::string& Pattern, bool Time) {
  std::string out;
  // Looked up before the loop, since the hours usually stand ahead of the marker that decides
  // their letter. "h:nn:ss AM/PM" becomes "h:mm:ss tt", while "hh:nn" without a marker becomes
  // "HH:mm".
  const bool twelve = LowerCase(Pattern).find("am/pm") != std::string::npos;
  for (size_t i = 0; i < Pattern.size(); ++i) {
    const char c = Pattern[i];
    if (Time && LowerCase(Pattern.substr(i, 5)) == "am/pm") {
      out += "tt";
      // The marker has five characters; the loop's own increment skips the fifth.
      i += 4;
    } else if (Time && (c == 'h' || c == 'H')) {
      out += twelve ? 'h' : 'H';
    } else if (Time && (c == 'n' || c == 'N')) {
      out += 'm';
    } else if (!Time && (c == 'm' || c == 'M')) {
      out += 'M';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Uses the same parser and FieldText as the picker's Layout, so equal formats give equal text.
std::string FormatPickerDateTime(const std::string& Format, TDateTime Value) {
  const TParts p = Split(Value);
  std::string out;
  ParseFormat(Format, [&](char L, int W, const std::string& Lit) { out += L != 0 ? FieldText(L, W, p, Value) : Lit; });
  return out;
}

// ---- the drop-down month calendar --------------------------------------------------------------

class TPickerCalendar : public TFormOverlay {
 public:
  TPickerCalendar(TCustomForm* Form, TDateTimePicker* Picker)
      : form_(Form), picker_(Picker), shown_(Picker->Date()) {
    const TPoint o = Picker->SurfaceOrigin();
    // The seven rows are the weekday names and six weeks: 172 pixels wide and 20 + 112 + 4 + 18 =
    // 154 high.
    const int w = 7 * kCellW + 4, h = kHeader + 7 * kCellH + 4 + kTodayH;
    int top = o.Y + Picker->Height();
    // Opens above the picker only when it would run off the bottom and there is room above;
    // otherwise it stays below.
    if (top + h > Form->Surface()->Height() && o.Y - h >= 0) top = o.Y - h;
    // The outer max wins on a surface narrower than the calendar, which then starts at the left
    // edge.
    const int left = std::max(0, std::min(o.X, Form->Surface()->Width() - w));
    // Qualified because the member Bounds() hides the free function of that name.
    bounds_ = quor::Bounds(left, top, w, h);
  }
  TRect Bounds() const override { return bounds_; }
  void Paint(TCanvas* C) override {
    TRect r = bounds_;
    theme::Frame3D(C, r, cl3DDkShadow, cl3DDkShadow);
    theme::FillSolid(C, r, clWindow);
    const TParts p = Split(shown_);
    const TRect head = quor::Bounds(r.Left, r.Top, r.Width(), kHeader);
    theme::FillSolid(C, head, clBtnFace);
    theme::Arrow(C, quor::Bounds(head.Left, head.Top, kHeader, kHeader), theme::arLeft, true);
    theme::Arrow(C, quor::Bounds(head.Right - kHeader, head.Top, kHeader, kHeader), theme::arRight, true);
    C->Font()->Assign(picker_->Font());
    C->Brush()->SetStyle(bsClear);
    const std::string title = FormatSettings.LongMonthNames[p.Mo - 1] + " " + IntToStr(p.Y);
    C->Font()->SetStyle(TFontStyles{fsBold});
    C->TextOut(head.Left + (head.Width() - C->TextWidth(title)) / 2, head.Top + 3, title);
    C->Font()->SetStyle(TFontStyles{});
    for (int k = 0; k < 7; ++k) {
      const std::string day = FormatSettings.ShortDayNames[k].substr(0, 2);
      C->TextOut(r.Left + k * kCellW + (kCellW - C->TextWidth(day)) / 2, r.Top + kHeader + 1, day);
    }
    const TDateTime first = FirstCell();
    for (int i = 0; i < 42; ++i) {
      const TDateTime day = first + i;
      const TParts d = Split(day);
      const TRect cell = Cell(i);
      const bool sel = day == std::trunc(shown_);
      if (sel) theme::FillSolid(C, cell, clHighlight);
      C->Brush()->SetStyle(bsClear);
      // The 42 cells spill into the neighbouring months, whose days are greyed but can still be
      // picked.
      C->Font()->SetColor(sel ? clHighlightText : d.Mo == p.Mo ? clWindowText : clGrayText);
      const std::string t = IntToStr(d.D);
      C->TextOut(cell.Left + (kCellW - C->TextWidth(t)) / 2, cell.Top + 1, t);
    }
    C->Font()->SetColor(clWindowText);
    const TRect today = TodayLine();
    C->Pen()->SetColor(clGrayText);
    C->MoveTo(today.Left + 4, today.Top);
    C->LineTo(today.Right - 4, today.Top);
    C->Font()->SetStyle(TFontStyles{fsBold});
    C->TextOut(today.Left + 6, today.Top + 2, TodayText());
    C->Font()->SetStyle(TFontStyles{});
    C->Brush()->SetStyle(bsSolid);
  }
  void MouseDown(TMouseButton Button, int X, int Y) override {
    // Tested before the button, so a press of any mouse button outside closes the calendar.
    if (!PtInRect(bounds_, Point(X, Y))) {
      form_->CloseOverlay();  // deletes this
      return;
    }
    if (Button != mbLeft) return;
    // The square at each end of the header turns the month; the title between them ignores clicks.
    if (Y < bounds_.Top + kHeader) {
      if (X < bounds_.Left + kHeader) Move(IncMonth(shown_, -1));
      else if (X >= bounds_.Right - kHeader) Move(IncMonth(shown_, 1));
      return;
    }
    // Must return right after Choose, which deletes this object. Clicks on the weekday names match
    // no cell and do nothing.
    for (int i = 0; i < 42; ++i)
      if (PtInRect(Cell(i), Point(X, Y))) return Choose(FirstCell() + i);
    if (PtInRect(TodayLine(), Point(X, Y))) Choose(picker_->Clamp(picker_->Today()));
  }
  void MouseMove(int, int) override {}
  void MouseUp(TMouseButton, int, int) override {}
  void KeyDown(Word Key) override {
    switch (Key) {
      case VK_LEFT: Move(shown_ - 1); break;
      case VK_RIGHT: Move(shown_ + 1); break;
      case VK_UP: Move(shown_ - 7); break;
      case VK_DOWN: Move(shown_ + 7); break;
      case VK_PRIOR: Move(IncMonth(shown_, -1)); break;
      case VK_NEXT: Move(IncMonth(shown_, 1)); break;
      case VK_RETURN: Choose(std::trunc(shown_)); break;
      // Closing without Choose leaves the picker's value as it was, however far the selection had
      // moved.
      case VK_ESCAPE:
      case VK_F4: form_->CloseOverlay(); break;
      default: break;
    }
  }
  // The only place that clears dropped_, so closing has to come through here for the picker to
  // know its calendar is gone.
  void Cancel() override {
    picker_->dropped_ = false;
    picker_->Invalidate();
    if (picker_->OnCloseUp) picker_->OnCloseUp(picker_);
  }

 private:
  // The Sunday on or before the first of the shown month.
  TDateTime FirstCell() const {
    const TParts p = Split(shown_);
    const TDateTime first = EncodeDate(p.Y, p.Mo, 1);
    // A first on a Wednesday (4) goes back three days, on a Sunday (1) none. At most 6 days come
    // before the first, and 6 + 31 = 37 fits the 42 cells.
    return first - (DayOfWeek(first) - 1);
  }
  // Below the six weeks: a line naming today, which a click picks.
  TRect TodayLine() const {
    return quor::Bounds(bounds_.Left + 2, bounds_.Top + kHeader + 7 * kCellH + 2, 7 * kCellW, kTodayH);
  }
  std::string TodayText() const { return "Today: " + DateToStr(picker_->Today()); }
  // Shared by painting and hit testing. Cell 9 is column 2 of the second week: 2 + 48 = 50 from
  // the left, 20 + 16 + 2 + 16 = 54 from the top.
  TRect Cell(int I) const {
    return quor::Bounds(bounds_.Left + 2 + I % 7 * kCellW, bounds_.Top + kHeader + kCellH + 2 + I / 7 * kCellH,
                        kCellW, kCellH);
  }
  // Moves only the calendar's selection, held within the picker's limits; the picker's value
  // changes in Choose.
  void Move(TDateTime Day) {
    shown_ = std::trunc(picker_->Clamp(Day));
    form_->InvalidateSurface(bounds_);
  }
  void Choose(TDateTime Day) {
    // Both pointers are copied out first because the members die with this object. Closing before
    // SetDate also means OnChange runs with the calendar already gone.
    TDateTimePicker* picker = picker_;
    TCustomForm* form = form_;
    form->CloseOverlay();  // deletes this
    picker->SetDate(Day);
  }

  TCustomForm* form_;
  TDateTimePicker* picker_;
  // The selected day, without a time; its month is the one on view.
  TDateTime shown_;
  TRect bounds_;
};

// ---- the picker ---------------------------------------------------------------------------------

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TCustomControl(AOwner), value_(Now()) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(Left(), Top(), 186, 21);
  // The constructor sets value_ directly rather than through SetDateTime, so the fields have to be
  // built here.
  Layout();
}

TDateTimePicker::~TDateTimePicker() {
  // The calendar holds a plain pointer to the picker, so it must not outlive it.
  if (dropped_)
    if (TCustomForm* f = GetParentForm(this)) {
      OnCloseUp = nullptr;  // no handler runs on a picker going away
      f->CloseOverlay();
    }
}

// Truncation goes toward zero, which suits the sign convention: -1.25 is day -1, where rounding
// down would give -2.
TDateTime TDateTimePicker::Date() const { return std::trunc(value_); }

// The qualified name reaches the clock's date; a plain Date() would be the picker's own value.
TDateTime TDateTimePicker::Today() const { return std::trunc(today_ != 0 ? today_ : quor::Date()); }

TDateTime TDateTimePicker::Time() const { return std::fabs(value_ - std::trunc(value_)); }

// Compares days and shifts by whole days, so any time on the last day is allowed: with a maximum
// of 100, 100.75 stays and 101.5 becomes 100.5. A limit of 0 is skipped.
TDateTime TDateTimePicker::Clamp(TDateTime Value) const {
  const TDateTime day = std::trunc(Value);
  if (min_date_ != 0 && day < std::trunc(min_date_)) return Value + (std::trunc(min_date_) - day);
  if (max_date_ != 0 && day > std::trunc(max_date_)) return Value - (day - std::trunc(max_date_));
  return Value;
}

void TDateTimePicker::SetDateTime(TDateTime Value) {
  // Days of the years 1 to 9999 only; anything else (NaN among it) leaves the value.
  if (!(Value > -693594.0 && Value < 2958466.0)) return;
  Value = Clamp(Value);
  // Keeps OnChange quiet when nothing changes, also when a limit is set that the value already
  // meets.
  if (Value == value_) return;
  value_ = Value;
  Layout();
  Invalidate();
  // Comes last, so a handler sees the new value with its fields already laid out.
  if (OnChange) OnChange(this);
}

void TDateTimePicker::SetDate(TDateTime Value) {
  TParts p = Split(value_);
  const TParts d = Split(std::trunc(Value));
  // Only the day's parts are replaced; Join then gives the kept time the sign that the new day
  // needs.
  p.Y = d.Y, p.Mo = d.Mo, p.D = d.D;
  SetDateTime(Join(p));
}

void TDateTimePicker::SetTime(TDateTime Value) {
  TParts p = Split(value_);
  const TParts t = Split(Value);
  p.H = t.H, p.Mi = t.Mi, p.S = t.S, p.Ms = t.Ms;
  SetDateTime(Join(p));
}

void TDateTimePicker::Relayout(bool FirstField) {
  // Another kind or format can have different fields, so the old index would point at an unrelated
  // one.
  if (FirstField) field_ = 0;
  Layout();
  Invalidate();
}

void TDateTimePicker::SetKind(TDateTimeKind Value) {
  kind_ = Value;
  Relayout(true);
}

void TDateTimePicker::SetDateFormat(TDTDateFormat Value) {
  date_format_ = Value;
  Relayout(false);
}

void TDateTimePicker::SetDateMode(TDTDateMode Value) {
  date_mode_ = Value;
  // The mode affects the button but not the fields, so repainting is enough.
  Invalidate();
}

void TDateTimePicker::SetFormat(const std::string& Value) {
  format_ = Value;
  Relayout(true);
}

void TDateTimePicker::SetMinDate(TDateTime Value) {
  min_date_ = Value;
  // Runs the current value through the clamp again; if the new limit moves it, OnChange is raised.
  SetDateTime(value_);
}

void TDateTimePicker::SetMaxDate(TDateTime Value) {
  max_date_ = Value;
  SetDateTime(value_);
}

void TDateTimePicker::SetDroppedDown(bool Value) {
  if (Value == dropped_ || !HasButton()) return;
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr || !Showing()) return;
  if (!Value) {
    form->CloseOverlay();
    return;
  }
  // Runs before the calendar is built, because the calendar copies the picker's date when
  // constructed and so shows what the handler set.
  if (OnDropDown) OnDropDown(this);
  form->SetOverlay(std::make_unique<TPickerCalendar>(form, this));
  dropped_ = true;
  Invalidate();
}

std::string TDateTimePicker::EffectiveFormat() const {
  // An explicit format overrides both the kind and the date format.
  if (!format_.empty()) return format_;
  if (kind_ == dtkTime) return FromSettings(FormatSettings.LongTimeFormat, true);
  return FromSettings(date_format_ == dfLong ? FormatSettings.LongDateFormat : FormatSettings.ShortDateFormat, false);
}

// Rebuilds the texts and pixel spans that Paint and MouseDown rely on, so it must run after a
// change of value or format. It empties fields_, so references into it do not survive a call.
void TDateTimePicker::Layout() {
  fields_.clear();
  const TParts p = Split(value_);
  // Measures on a canvas of its own, as layout also happens outside painting, for instance in the
  // constructor.
  TCanvas measure;
  measure.Font()->Assign(Font());
  int x = 4;
  std::string text;
  ParseFormat(EffectiveFormat(), [&](char L, int W, const std::string& Lit) {
    TField f{L, W, L != 0 ? FieldText(L, W, p, value_) : Lit};
    f.Left = x;
    x += measure.TextWidth(f.Text);
    f.Right = x;
    text += f.Text;
    fields_.push_back(std::move(f));
  });
  // Keeps the index valid when the format loses fields. With no editable field it is 0, so callers
  // check for an empty list before indexing.
  field_ = std::clamp(field_, 0, std::max(0, static_cast<int>(Editable().size()) - 1));
  SetText(text);
}

// Weekday names are shown, not edited.
std::vector<int> TDateTimePicker::Editable() const {
  // Holds positions in fields_, while field_ is a position in this list. "ddd dd.MM.yyyy" gives
  // seven fields and the list 2, 4, 6, so field_ 1 is the month.
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(fields_.size()); ++i)
    if (fields_[i].Letter != 0 && !(fields_[i].Letter == 'd' && fields_[i].Width >= 3)) out.push_back(i);
  return out;
}

void TDateTimePicker::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  theme::SunkenEdge(c, r);
  theme::FillSolid(c, r, Enabled() ? clWindow : clBtnFace);
  c->Font()->Assign(Font());
  const std::vector<int> editable = Editable();
  // -1 matches no field, so nothing is highlighted without focus.
  const int focused = Focused() && !editable.empty() ? editable[field_] : -1;
  const int ty = (Height() - c->TextHeight("Ag")) / 2;
  for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
    const TField& f = fields_[i];
    if (i == focused) theme::FillSolid(c, Rect(f.Left, r.Top + 1, f.Right, r.Bottom - 1), clHighlight);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(i == focused ? clHighlightText : Enabled() ? clWindowText : clGrayText);
    c->TextOut(f.Left, ty, f.Text);
  }
  c->Brush()->SetStyle(bsSolid);
  if (HasButton()) {
    TRect b = Rect(r.Right - kButton, r.Top, r.Right, r.Bottom);
    theme::ButtonFace(c, b, dropped_);
    theme::Arrow(c, b, theme::arDown, Enabled());
  }
}

void TDateTimePicker::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  if (HasButton() && X >= Width() - kButton - 2) {
    SetDroppedDown(!dropped_);
    return;
  }
  const std::vector<int> editable = Editable();
  // Takes the first editable field that ends right of the click, so a click on a separator picks
  // the field after it; past the last one, the last is taken.
  for (int k = 0; k < static_cast<int>(editable.size()); ++k)
    if (X < fields_[editable[k]].Right || k + 1 == static_cast<int>(editable.size())) {
      field_ = k;
      typed_ = -1;
      Invalidate();
      return;
    }
}

// Apart from the year, values are expected in range already; a day too large for the month is cut
// by Join.
void TDateTimePicker::SetPart(char Letter, int Value) {
  TParts p = Split(value_);
  switch (Letter) {
    case 'd': p.D = Value; break;
    case 'M': p.Mo = Value; break;
    case 'y': p.Y = std::clamp(Value, 1, 9999); break;
    case 'h':
    case 'H': p.H = Value; break;
    case 'm': p.Mi = Value; break;
    case 's': p.S = Value; break;
    default: return;
  }
  SetDateTime(Join(p));
}

// F may refer into fields_, which SetPart rebuilds, so it is read only before that call.
void TDateTimePicker::Step(const TField& F, int Delta) {
  const TParts p = Split(value_);
  switch (F.Letter) {
    // Wraps inside the month without carrying: a step up from 31 January gives 1 January.
    case 'd': SetPart('d', Wrap(p.D + Delta, 1, DaysInMonth(p.Y, p.Mo))); break;
    case 'M': SetPart('M', Wrap(p.Mo + Delta, 1, 12)); break;
    // Years do not wrap; SetPart holds them at 1 and 9999.
    case 'y': SetPart('y', p.Y + Delta); break;
    case 'h':
    // Both hour letters step through 24 hours, so going up from 11 to 12 also turns AM into PM.
    case 'H': SetPart('H', Wrap(p.H + Delta, 0, 23)); break;
    case 'm': SetPart('m', Wrap(p.Mi + Delta, 0, 59)); break;
    case 's': SetPart('s', Wrap(p.S + Delta, 0, 59)); break;
    // Either direction flips the half of the day: 9 becomes 21 and 21 becomes 9.
    case 't': SetPart('H', (p.H + 12) % 24); break;
    default: break;
  }
}

// Digits build the field's number; the field is done (and the next one focused) when no
// further digit could keep it in range.
void TDateTimePicker::TypeDigit(int Digit) {
  const std::vector<int> editable = Editable();
  if (editable.empty()) return;
  // A copy, since SetPart below rebuilds fields_.
  const TField f = fields_[editable[field_]];
  const TParts p = Split(value_);
  // These defaults serve minutes and seconds.
  int hi = 59, digits = 2;
  switch (f.Letter) {
    case 'd': hi = DaysInMonth(p.Y, p.Mo); break;
    case 'M': hi = 12; break;
    case 'h': hi = 12; break;
    case 'H': hi = 23; break;
    case 'y': hi = f.Width >= 3 ? 9999 : 99, digits = f.Width >= 3 ? 4 : 2; break;
    case 't': return;
    default: break;
  }
  int v = typed_ < 0 ? Digit : typed_ * 10 + Digit;
  // A number out of range starts over with the new digit: in the month field, 1 then 5 makes 15,
  // which becomes 5.
  if (v > hi) v = Digit;
  typed_ = v;
  typed_count_ = typed_ == Digit ? 1 : typed_count_ + 1;
  // A 4 as the day ends the field at once, as 40 exceeds any month; a 3 waits in a 31-day month
  // but not in February.
  const bool done = typed_count_ >= digits || v * 10 > hi;
  if (f.Letter == 'y') {
    // The year is stored only once complete, so typing 2024 does not pass through the years 2, 20
    // and 202. Two-digit years below 50 fall in the 2000s: 24 is 2024 and 75 is 1975.
    if (done) SetPart('y', f.Width >= 3 ? std::max(v, 1) : (v < 50 ? 2000 + v : 1900 + v));
  } else if (f.Letter == 'h') {
    // Keeps the current half of the day: 12 gives hour 0 in the morning and 12 in the afternoon.
    if (v >= 1) SetPart('H', v % 12 + (p.H >= 12 ? 12 : 0));
  } else if (v >= 1 || (f.Letter != 'd' && f.Letter != 'M')) {
    // A 0 is not stored as a day or month but stays in typed_ for the next digit; hours, minutes
    // and seconds accept it.
    SetPart(f.Letter, v);
  }
  if (done) {
    typed_ = -1;
    field_ = std::min(field_ + 1, static_cast<int>(editable.size()) - 1);
    Invalidate();
  }
}

void TDateTimePicker::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const std::vector<int> editable = Editable();
  // Has to precede the switch, where Down without Alt steps the field.
  if (Key == VK_F4 || (Key == VK_DOWN && Shift.Contains(ssAlt))) {
    SetDroppedDown(!dropped_);
    Key = 0;
    return;
  }
  if (editable.empty()) return;
  const TField& f = fields_[editable[field_]];
  switch (Key) {
    case VK_LEFT: field_ = std::max(0, field_ - 1); break;
    case VK_RIGHT: field_ = std::min(static_cast<int>(editable.size()) - 1, field_ + 1); break;
    case VK_UP: Step(f, 1); break;
    case VK_DOWN: Step(f, -1); break;
    case VK_HOME: field_ = 0; break;
    case VK_END: field_ = static_cast<int>(editable.size()) - 1; break;
    // Other keys leave typed_ alone. The key-down of a digit passes here before its KeyPress, and
    // a reset would break numbers of several digits.
    default: return;
  }
  typed_ = -1;
  Key = 0;
  Invalidate();
}

void TDateTimePicker::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  const std::vector<int> editable = Editable();
  if (Key == 0 || editable.empty()) return;
  if (Key >= '0' && Key <= '9') {
    TypeDigit(Key - '0');
  } else if (fields_[editable[field_]].Letter == 't') {
    // The first letter of the other half's marker switches to it; the letter of the current half
    // changes nothing.
    const char k = UpCase(Key);
    const bool pm = Split(value_).H >= 12;
    if ((k == UpCase(FormatSettings.TimeAMString[0]) && pm) || (k == UpCase(FormatSettings.TimePMString[0]) && !pm))
      Step(fields_[editable[field_]], 1);
  } else if (Key == FormatSettings.DateSeparator || Key == FormatSettings.TimeSeparator) {
    field_ = std::min(field_ + 1, static_cast<int>(editable.size()) - 1);  // typed separators move on
    typed_ = -1;
    Invalidate();
  }
  // With an editable field present, characters are used up here even when they had no effect.
  Key = 0;
}

void TDateTimePicker::DoEnter() {
  typed_ = -1;
  Invalidate();
  TCustomControl::DoEnter();
}

void TDateTimePicker::DoExit() {
  typed_ = -1;
  // The calendar does not stay open once the picker loses focus.
  SetDroppedDown(false);
  Invalidate();
  TCustomControl::DoExit();
}

void TDateTimePicker::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    // Asks for arrow keys and characters, which dialog-style navigation could otherwise take
    // before KeyDown and KeyPress see them.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    return;
  }
  TCustomControl::WndProc(Message);
}

}  // namespace quor
