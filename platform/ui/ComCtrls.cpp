// Track bars, page controls with tab sheets, and status bars.
#include "platform/ui/ComCtrls.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/internal/WidgetKit.h"

namespace quor {

using widget::DivRound;
using widget::FocusOnPress;

namespace {

// The thumb is 11 long so that half of it, 5, leaves equal parts on both sides of the value's
// pixel. With the channel starting at 8, a margin of 13 puts the thumb's near edge at 13 - 5 = 8
// for the lowest value, flush with the channel's end.
constexpr int kThumbLength = 11;  // along the channel
constexpr int kThumbBreadth = 20;
constexpr int kChannelMargin = 13;  // from each end to the first and last value
constexpr uintptr_t kPageTimer = 1;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TTrackBar

TTrackBar::TTrackBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetColor(clBtnFace);
  SetParentColor(false);
  SetControlStyle(ControlStyle() - csClickEvents - csDoubleClicks);
  SetBounds(0, 0, 150, 45);
}

// Width and height trade places along with the axis, so a 150 x 45 bar becomes 45 x 150 and keeps
// its length along the channel.
void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
  if (Value == orientation_) return;
  orientation_ = Value;
  SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

// A minimum above the current maximum is ignored, which keeps min_ <= max_ for the clamps in
// SetPosition and PixelToValue.
void TTrackBar::SetMin(int Value) {
  if (Value > max_ || Value == min_) return;
  min_ = Value;
  Invalidate();
  // min_ is already updated here because SetPosition clamps against it. Raising the minimum from 0
  // to 4 with the position at 2 moves the position to 4 and raises OnChange.
  if (position_ < min_) SetPosition(min_);
}

void TTrackBar::SetMax(int Value) {
  if (Value < min_ || Value == max_) return;
  max_ = Value;
  Invalidate();
  if (position_ > max_) SetPosition(max_);
}

// Mouse, keys, timer and range changes all move the thumb through here, so the clamp and the test
// for a real change hold for each of them. A key press at either end of the range therefore raises
// no OnChange.
void TTrackBar::SetPosition(int Value) {
  Value = std::clamp(Value, min_, max_);
  if (Value == position_) return;
  position_ = Value;
  Invalidate();
  Changed();
}

void TTrackBar::SetFrequency(int Value) {
  if (Value == frequency_) return;
  frequency_ = Value;
  Invalidate();
}

void TTrackBar::SetTickMarks(TTickMark Value) {
  if (Value == tick_marks_) return;
  tick_marks_ = Value;
  Invalidate();
}

void TTrackBar::SetTickStyle(TTickStyle Value) {
  if (Value == tick_style_) return;
  tick_style_ = Value;
  Invalidate();
}

// Values at or outside the ends are dropped, since Paint marks both ends itself, and a value
// already in the list is not added again.
void TTrackBar::SetTick(int Value) {
  if (Value <= min_ || Value >= max_) return;
  if (std::find(ticks_.begin(), ticks_.end(), Value) == ticks_.end()) ticks_.push_back(Value);
  Invalidate();
}

void TTrackBar::ClearTicks() {
  ticks_.clear();
  Invalidate();
}

void TTrackBar::Changed() {
  if (OnChange) OnChange(this);
}

int TTrackBar::ValueToPixel(int Value) const {
  const int len = Horizontal() ? Width() : Height();
  const int span = std::max(0, len - 2 * kChannelMargin);
  // An empty range would divide by zero below; its single value sits at the start of the channel.
  if (max_ == min_) return kChannelMargin;
  // Min lies at kChannelMargin and Max the same distance from the far end. For 0 .. 10 on a bar
  // 150 long the span is 150 - 26 = 124, so value 5 lands at 13 + 62 = 75.
  return kChannelMargin +
         static_cast<int>(DivRound(int64_t(span) * (Value - min_), int64_t(max_) - min_));
}

// The inverse of ValueToPixel: pixel 75 on a bar 150 long with range 0 .. 10 gives 62 * 10 / 124 =
// 5. Pixels beyond either end clamp to Min or Max, so a drag may leave the control. A bar too
// short to have a span yields Min instead of dividing by zero.
int TTrackBar::PixelToValue(int Pixel) const {
  const int len = Horizontal() ? Width() : Height();
  const int span = len - 2 * kChannelMargin;
  if (span <= 0) return min_;
  const int64_t v = min_ + DivRound(int64_t(Pixel - kChannelMargin) * (int64_t(max_) - min_), span);
  return static_cast<int>(std::clamp<int64_t>(v, min_, max_));
}

// With marks above (or left of) the channel everything moves down to make room for them.
TRect TTrackBar::ChannelRect() const {
  // The 6 pixels are the reach of an end tick above the thumb in Paint. ThumbRect must use the
  // same shift, or thumb and channel drift apart.
  const int shift = tick_marks_ != tmBottomRight && tick_style_ != tsNone ? 6 : 0;
  const int len = Horizontal() ? Width() : Height();
  // The channel is 4 thick and centred on the thumb: without a shift it covers 10 .. 14 while the
  // thumb covers 2 .. 22, both with their middle at 12.
  const int a = 8, b = len - 8, c = 2 + shift + kThumbBreadth / 2 - 2;
  return Horizontal() ? Rect(a, c, b, c + 4) : Rect(c, a, c + 4, b);
}

TRect TTrackBar::ThumbRect() const {
  const int shift = tick_marks_ != tmBottomRight && tick_style_ != tsNone ? 6 : 0;
  const int p = ValueToPixel(position_) - kThumbLength / 2;
  return Horizontal() ? Bounds(p, 2 + shift, kThumbLength, kThumbBreadth)
                      : Bounds(2 + shift, p, kThumbBreadth, kThumbLength);
}

// Moves one page towards Pixel but never past the value under it, so repeated calls settle there
// instead of swinging around it. With range 0 .. 10, page size 2 and a bar 150 long, a press at
// pixel 75 takes the position from 0 to 2, 4 and then 5. Once Pixel lies within half a thumb of
// the position nothing moves.
void TTrackBar::PageTowards(int Pixel) {
  const int here = ValueToPixel(position_);
  if (Pixel < here - kThumbLength / 2)
    SetPosition(std::max(position_ - page_size_, PixelToValue(Pixel)));
  else if (Pixel > here + kThumbLength / 2)
    SetPosition(std::min(position_ + page_size_, PixelToValue(Pixel)));
}

void TTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FocusOnPress(this);
  // The timer has no pointer position of its own, so the last one is kept here and in MouseMove
  // for WMTimer to page towards.
  mouse_along_ = Along(X, Y);
  const TRect thumb = ThumbRect();
  if (PtInRect(thumb, Point(X, Y))) {
    dragging_ = true;
    // The distance between the grab point and the value's pixel. MouseMove subtracts it, so the
    // thumb does not jump to centre itself under the pointer when a drag begins.
    drag_offset_ = mouse_along_ - ValueToPixel(position_);
    return;
  }
  // A press outside the thumb pages once at once, then repeats from the timer: the first repeat
  // waits 400 ms, and WMTimer sets the later ones to 100 ms.
  paging_ = true;
  PageTowards(mouse_along_);
  SetTimer(kPageTimer, 400);
}

// While paging, only mouse_along_ changes here; the next timer tick follows the pointer, even to
// the other side of the thumb.
void TTrackBar::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  mouse_along_ = Along(X, Y);
  if (dragging_) SetPosition(PixelToValue(mouse_along_ - drag_offset_));
}

void TTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    dragging_ = false;
    paging_ = false;
    KillTimer(kPageTimer);
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TTrackBar::WMTimer(TWMTimer& Message) {
  if (Message.TimerID != kPageTimer) return;
  // Without the capture no MouseUp may arrive, and the bar would go on paging or dragging with no
  // button held.
  if (!MouseCapture()) paging_ = dragging_ = false;  // the release never came
  if (!paging_) {
    KillTimer(kPageTimer);
    return;
  }
  SetTimer(kPageTimer, 100);
  PageTowards(mouse_along_);
}

// The inherited handler runs first and receives Key by reference, so the switch acts on whatever
// value it leaves. Keys used here are set to 0 to mark them as handled; others pass on unchanged.
// Up lowers the value and Down raises it on a vertical bar too, as Min is at the top.
void TTrackBar::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  switch (Key) {
    case VK_LEFT:
    case VK_UP: SetPosition(position_ - line_size_); break;
    case VK_RIGHT:
    case VK_DOWN: SetPosition(position_ + line_size_); break;
    case VK_PRIOR: SetPosition(position_ - page_size_); break;
    case VK_NEXT: SetPosition(position_ + page_size_); break;
    case VK_HOME: SetPosition(min_); break;
    case VK_END: SetPosition(max_); break;
    default: return;
  }
  Key = 0;
}

// Asks for the arrow keys, which dialog handling would otherwise use to move the focus to another
// control.
void TTrackBar::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS;
    return;
  }
  TCustomControl::WndProc(Message);
}

namespace {

// A thumb with ticks on one side only points toward them: a block ending in a tip half its
// length deep. Outline points are made for a thumb pointing down (along x, breadth y) and
// mapped onto the real one: mirrored for Up (or Left), the axes swapped for a vertical bar.
void PaintPointedThumb(TCanvas* C, const TRect& R, bool Horizontal, bool TowardsEnd) {
  // For the usual 11 x 20 thumb, half is 5 and shoulder 20 - 1 - 5 = 14: the sides run straight to
  // 14 and the tip is at (5, 19).
  const int len = Horizontal ? R.Width() : R.Height(), breadth = Horizontal ? R.Height() : R.Width();
  const int half = len / 2, shoulder = breadth - 1 - half;
  auto at = [&](int X, int Y) {
    if (!TowardsEnd) Y = breadth - 1 - Y;
    return Horizontal ? Point(R.Left + X, R.Top + Y) : Point(R.Left + Y, R.Top + X);
  };
  const TPoint outline[] = {at(0, 0), at(len - 1, 0), at(len - 1, shoulder), at(half, breadth - 1),
                            at(0, shoulder)};
  C->Pen()->SetColor(clBtnFace);
  C->Brush()->SetColor(clBtnFace);
  C->Polygon(outline, 5);
  auto line = [&](std::initializer_list<TPoint> P, TColor Color) {
    C->Pen()->SetColor(Color);
    C->Polyline(P.begin(), int(P.size()));
    C->SetPixels(P.end()[-1].X, P.end()[-1].Y, Color);  // the polyline leaves out its last point
  };
  // Light on the side facing the top-left, dark on the other; the far side of the tip is in
  // shadow as the right and bottom edges of a raised face are.
  const bool lit_first = TowardsEnd;
  // The order of the four lines matters, because they share corners and the later one wins. With
  // the tip pointing down, the second line turns the top right corner dark again, and the third
  // lights the tip that the second had left dark.
  line({at(0, shoulder), at(0, 0), at(len - 1, 0)}, lit_first ? clBtnHighlight : cl3DDkShadow);
  line({at(len - 1, 0), at(len - 1, shoulder), at(half, breadth - 1)}, cl3DDkShadow);
  line({at(1, shoulder), at(half, breadth - 1)}, lit_first ? clBtnHighlight : cl3DDkShadow);
  line({at(len - 2, 1), at(len - 2, shoulder), at(half, breadth - 2)}, clBtnShadow);
}

}  // namespace

void TTrackBar::Paint() {
  TCanvas* c = Canvas();
  TRect ch = ChannelRect();
  theme::SunkenEdge(c, ch);
  theme::FillSolid(c, ch, clWindow);
  if (tick_style_ != tsNone) {
    // The ends come first and are marked in both styles that draw ticks. With range 0 .. 10 and
    // frequency 3 the automatic marks add 3, 6 and 9.
    std::vector<int> at{min_, max_};
    if (tick_style_ == tsAuto && frequency_ > 0)
      for (int64_t v = int64_t(min_) + frequency_; v < max_; v += frequency_)
        at.push_back(static_cast<int>(v));
    else
      at.insert(at.end(), ticks_.begin(), ticks_.end());
    const TRect thumb = ThumbRect();
    c->Pen()->SetColor(clBtnText);
    for (int v : at) {
      const int p = ValueToPixel(v);
      const bool end = v == min_ || v == max_;
      auto tick = [&](int From, int To) {
        if (Horizontal()) {
          c->MoveTo(p, From);
          c->LineTo(p, To);
        } else {
          c->MoveTo(From, p);
          c->LineTo(To, p);
        }
      };
      const int near_edge = Horizontal() ? thumb.Top : thumb.Left;
      const int far_edge = Horizontal() ? thumb.Bottom : thumb.Right;
      // Ticks leave a gap of two pixels to the thumb. LineTo stops short of its end point, so
      // marks at Min and Max are 4 pixels long and the ones between are 3.
      if (tick_marks_ != tmTopLeft) tick(far_edge + 2, far_edge + (end ? 6 : 5));
      if (tick_marks_ != tmBottomRight) tick(near_edge - (end ? 6 : 5), near_edge - 2);
    }
  }
  TRect t = ThumbRect();
  if (tick_style_ != tsNone && tick_marks_ != tmBoth)
    PaintPointedThumb(c, t, Horizontal(), tick_marks_ == tmBottomRight);
  else
    theme::ButtonFace(c, t, false);
  if (Focused()) {
    TRect f = ClientRect();
    c->Brush()->SetColor(Color());
    c->DrawFocusRect(f);
  }
}

// ---------------------------------------------------------------------------------------------
// TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(ControlStyle() + csAcceptsControls);
  // A sheet starts hidden; the page control shows it when it becomes the active page.
  SetVisible(false);
}

TTabSheet::~TTabSheet() {
  // The page control holds a plain pointer to the sheet, which has to leave the list before the
  // sheet is gone.
  if (page_control_ != nullptr) page_control_->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value) { SetParent(Value); }

// Parent and page list change together here, whichever of SetParent and SetPageControl is called.
// The old page control lets go first, which clears page_control_ and so lets the insertion below
// happen. Setting the same page control again does neither, so a sheet is not listed twice. A
// parent that is no page control just leaves the sheet on none.
void TTabSheet::SetParent(TWinControl* AParent) {
  auto* pc = dynamic_cast<TPageControl*>(AParent);
  if (page_control_ != nullptr && page_control_ != pc) page_control_->RemovePage(this);
  TCustomControl::SetParent(AParent);
  if (pc != nullptr && page_control_ != pc) pc->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (page_control_ == nullptr) return -1;
  const auto& v = page_control_->pages_;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void TTabSheet::SetPageIndex(int Value) {
  if (page_control_ == nullptr) return;
  auto& v = page_control_->pages_;
  // The sheet is taken out before the clamp, so Value counts places in the remaining list. With
  // pages A, B, C, moving A to 2 gives B, C, A; 99 gives the same. The active page is held by
  // pointer and does not change.
  v.erase(std::find(v.begin(), v.end(), this));
  Value = std::clamp(Value, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + Value, this);
  page_control_->Invalidate();
}

void TTabSheet::SetTabVisible(bool Value) {
  if (Value == tab_visible_) return;
  tab_visible_ = Value;
  if (page_control_ == nullptr) return;
  // tab_visible_ is already false, so the search passes over this sheet. When no other tab is
  // visible it returns null and the control is left without an active page.
  if (!Value && page_control_->active_ == this)
    page_control_->SetActivePage(page_control_->FindNextPage(this, true, true));
  page_control_->Invalidate();
}

// Hidden tabs before this one are not counted: with three pages and the middle tab hidden, the
// third has PageIndex 2 but TabIndex 1.
int TTabSheet::TabIndex() const {
  if (page_control_ == nullptr || !tab_visible_) return -1;
  const std::vector<TTabSheet*> tabs = page_control_->VisibleTabs();
  return static_cast<int>(std::find(tabs.begin(), tabs.end(), this) - tabs.begin());
}

void TTabSheet::TextChanged() {
  if (page_control_ != nullptr) page_control_->Invalidate();
}

void TTabSheet::VisibleChanged() {
  TCustomControl::VisibleChanged();
  if (Visible()) {
    if (OnShow) OnShow(this);
  } else if (OnHide) {
    OnHide(this);
  }
}

// ---------------------------------------------------------------------------------------------
// TPageControl

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetColor(clBtnFace);
  SetParentColor(false);
  SetControlStyle(ControlStyle() + csAcceptsControls - csDoubleClicks);
  SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
  // Sheets may outlive the page control; with their link cleared, their destructors do not call
  // back into it.
  for (TTabSheet* p : pages_) p->page_control_ = nullptr;
  pages_.clear();
  active_ = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return pages_[static_cast<size_t>(Index)];
}

// The sheet's link is set before activation, because SetActivePage refuses a sheet belonging
// elsewhere. The first sheet with a visible tab becomes active without OnChange; later ones are
// hidden.
void TPageControl::InsertPage(TTabSheet* Page) {
  pages_.push_back(Page);
  Page->page_control_ = this;
  PlacePage(Page);
  if (active_ == nullptr && Page->TabVisible())
    SetActivePage(Page);
  else
    Page->SetVisible(Page == active_);
  Invalidate();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  const auto it = std::find(pages_.begin(), pages_.end(), Page);
  if (it == pages_.end()) return;
  // The successor is looked up while Page is still in the list, since the search starts from its
  // place. If no other tab is visible the search comes round to Page itself, hence the test before
  // activating it.
  TTabSheet* next = active_ == Page ? FindNextPage(Page, true, true) : active_;
  pages_.erase(it);
  Page->page_control_ = nullptr;
  if (active_ == Page) {
    // Cleared first so that SetActivePage sees no old page and does not move focus from, or hide,
    // the sheet that is leaving.
    active_ = nullptr;
    if (next != Page) SetActivePage(next);
  }
  Invalidate();
}

void TPageControl::PlacePage(TTabSheet* Page) { Page->SetBoundsRect(DisplayRect()); }

void TPageControl::AlignControls(TControl* AControl, TRect& Rect) {
  for (TTabSheet* p : pages_) PlacePage(p);
  TCustomControl::AlignControls(AControl, Rect);
}

// The tab height follows the font, and with it the area left for the pages.
void TPageControl::FontChanged() {
  TCustomControl::FontChanged();
  Realign();
}

std::vector<TTabSheet*> TPageControl::VisibleTabs() const {
  std::vector<TTabSheet*> v;
  for (TTabSheet* p : pages_)
    if (p->TabVisible()) v.push_back(p);
  return v;
}

int TPageControl::ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

// An index out of range leaves no page active, whereas SetTabIndex ignores one.
void TPageControl::SetActivePageIndex(int Value) {
  SetActivePage(Value >= 0 && Value < PageCount() ? pages_[static_cast<size_t>(Value)] : nullptr);
}

void TPageControl::SetTabIndex(int Value) {
  const std::vector<TTabSheet*> tabs = VisibleTabs();
  if (Value >= 0 && Value < static_cast<int>(tabs.size()))
    SetActivePage(tabs[static_cast<size_t>(Value)]);
}

// The new page shows before the old one hides; a focus inside the old page moves to the
// page control.
void TPageControl::SetActivePage(TTabSheet* Value) {
  if (Value != nullptr && Value->page_control_ != this) return;
  if (Value == active_) return;
  TTabSheet* old = active_;
  // Set before either page changes visibility, so OnShow and OnHide handlers already find the new
  // page in ActivePage.
  active_ = Value;
  if (Value != nullptr) {
    PlacePage(Value);
    Value->SetVisible(true);
    Value->BringToFront();
  }
  if (old != nullptr) {
    TCustomForm* form = GetParentForm(this);
    // The focus has to leave the old page before it is hidden. If the page control cannot take it,
    // the form is left with no focused control.
    if (form != nullptr && old->ContainsControl(form->ActiveControl())) {
      if (CanFocus())
        SetFocus();
      else
        form->FocusControl(nullptr);
    }
    old->SetVisible(false);
  }
  Invalidate();
}

// Walks round the list from CurPage and wraps at the ends. CurPage is tried last, so it is
// returned when it is the only match: from page 2 of three, going forward tries 0, 1, 2. Null
// means an empty list or no visible tab.
TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward,
                                      bool CheckTabVisible) const {
  const int n = PageCount();
  if (n == 0) return nullptr;
  int start = static_cast<int>(std::find(pages_.begin(), pages_.end(), CurPage) - pages_.begin());
  // An unknown or null CurPage starts one step outside the list, so the first page tried is 0
  // going forward and the last one going back.
  if (start == n) start = GoForward ? n - 1 : 0;
  int i = start;
  for (int k = 0; k < n; ++k) {
    i = GoForward ? (i + 1) % n : (i + n - 1) % n;
    TTabSheet* p = pages_[static_cast<size_t>(i)];
    if (!CheckTabVisible || p->TabVisible()) return p;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
  TTabSheet* p = FindNextPage(active_, GoForward, CheckTabVisible);
  if (p != nullptr && p != active_) UserSelect(p);
}

bool TPageControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TPageControl::Change() {
  if (OnChange) OnChange(this);
}

// Clicks, arrows and Ctrl+Tab end up here. OnChanging is asked while the old page is still active,
// and a refusal leaves everything as it was; OnChange comes after the switch. Choosing the active
// page again raises neither.
void TPageControl::UserSelect(TTabSheet* Page) {
  if (Page == active_ || !CanChange()) return;
  SetActivePage(Page);
  Change();
}

int TPageControl::TabHeight() {
  TCanvas* c = Canvas();
  // Measuring uses the canvas's own font, which painting may have left different from the
  // control's.
  c->Font()->Assign(Font());
  return c->TextHeight("Wg") + 6;
}

// Each tab is as wide as its caption without the hotkey mark plus 12, and starts where the one
// before ends. Captions 40 and 30 wide give 2 .. 54 and 54 .. 96. The loop needs no end condition
// because the index was checked above.
TRect TPageControl::TabRect(int TabIndex) {
  const std::vector<TTabSheet*> tabs = VisibleTabs();
  if (TabIndex < 0 || TabIndex >= static_cast<int>(tabs.size())) return TRect{};
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  const int h = TabHeight();
  int x = 2;
  for (int i = 0;; ++i) {
    const int w = c->TextWidth(StripHotkey(tabs[static_cast<size_t>(i)]->Caption())) + 12;
    if (i == TabIndex) return Rect(x, 2, x + w, h);
    x += w;
  }
}

// With a tab height of 19, a 289 x 193 control gives 4, 21, 285, 189: four pixels in from the
// sides and bottom but only two below the tabs. A control too small for that yields an empty
// rectangle, not an inverted one.
TRect TPageControl::DisplayRect() {
  TRect r = Rect(0, TabHeight(), Width(), Height());
  InflateRect(r, -4, -4);
  r.Top -= 2;
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const std::vector<TTabSheet*> tabs = VisibleTabs();
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    TRect r = TabRect(i);
    // The active tab is drawn from row 0 though TabRect starts at 2, so the top two rows must take
    // clicks as well.
    r.Top = 0;
    if (!PtInRect(r, Point(X, Y))) continue;
    // The focus is taken even when the click falls on the active tab, for which UserSelect does
    // nothing.
    FocusOnPress(this);
    UserSelect(tabs[static_cast<size_t>(i)]);
    return;
  }
}

void TPageControl::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == VK_LEFT || Key == VK_RIGHT) {
    SelectNextPage(Key == VK_RIGHT);
    Key = 0;
  }
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages wherever the focus is inside the control.
void TPageControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS;
    return;
  }
  if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_TAB) {
    const TShiftState shift = TShiftState::FromMask(static_cast<uint64_t>(Message.LParam));
    TCustomForm* form = GetParentForm(this);
    // The focus test keeps the key from turning pages in another page control on the same form.
    // Tab without Ctrl goes on to the inherited handling.
    if (shift.Contains(ssCtrl) && form != nullptr && ContainsControl(form->ActiveControl())) {
      SelectNextPage(!shift.Contains(ssShift));
      Message.Result = 1;
      return;
    }
  }
  TCustomControl::WndProc(Message);
}

void TPageControl::Paint() {
  TCanvas* c = Canvas();
  const int h = TabHeight();
  TRect frame = Rect(0, h - 2, Width(), Height());
  theme::RaisedEdge(c, frame);
  c->Font()->Assign(Font());
  const std::vector<TTabSheet*> tabs = VisibleTabs();
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    TRect r = TabRect(i);
    const bool active = tabs[static_cast<size_t>(i)] == active_;
    // The active tab stands out two pixels and covers the frame's top edge below it.
    if (active) r = Rect(r.Left - 2, 0, r.Right + 2, h);
    // Inactive tabs stop two pixels short and leave the frame's top edge visible; the active one
    // is filled down to h and hides it.
    theme::FillSolid(c, Rect(r.Left, r.Top, r.Right, r.Bottom - (active ? 0 : 2)), Color());
    c->Pen()->SetColor(clBtnHighlight);
    c->MoveTo(r.Left, r.Bottom - (active ? 1 : 2));
    c->LineTo(r.Left, r.Top + 2);
    c->LineTo(r.Left + 2, r.Top);
    c->LineTo(r.Right - 2, r.Top);
    c->Pen()->SetColor(cl3DDkShadow);
    c->MoveTo(r.Right - 2, r.Top + 1);
    c->LineTo(r.Right - 1, r.Top + 2);
    c->LineTo(r.Right - 1, r.Bottom - (active ? 1 : 2));
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(r.Right - 2, r.Top + 2);
    c->LineTo(r.Right - 2, r.Bottom - (active ? 1 : 2));
    theme::TCaptionFormat f;
    f.Alignment = taCenter;
    f.Layout = tlCenter;
    TRect text = Rect(r.Left, r.Top + (active ? 0 : 1), r.Right, r.Bottom - 2);
    theme::DrawCaption(c, text, tabs[static_cast<size_t>(i)]->Caption(), f, Enabled());
    if (active && Focused()) {
      TRect fr = text;
      InflateRect(fr, -3, -1);
      c->Brush()->SetColor(Color());
      c->DrawFocusRect(fr);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// TStatusPanel, TStatusPanels

void TStatusPanel::Changed() { owner_->Invalidate(); }

void TStatusPanel::SetText(const std::string& Value) {
  if (Value == text_) return;
  text_ = Value;
  Changed();
}

void TStatusPanel::SetWidth(int Value) {
  if (Value == width_) return;
  width_ = Value;
  Changed();
}

void TStatusPanel::SetAlignment(TAlignment Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  Changed();
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
  if (Value == bevel_) return;
  bevel_ = Value;
  Changed();
}

// The panel stores no index, so it is searched for each time and stays right after panels before
// it are deleted.
int TStatusPanel::Index() const {
  const TStatusPanels* list = owner_->Panels();
  for (int i = 0; i < list->Count(); ++i)
    if (list->Items(i) == this) return i;
  return -1;
}

TStatusPanel* TStatusPanels::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return items_[static_cast<size_t>(Index)].get();
}

// The list owns the panel. Each is allocated separately, so the returned pointer stays valid while
// the list grows, until Delete or Clear destroys the panel.
TStatusPanel* TStatusPanels::Add() {
  items_.push_back(std::make_unique<TStatusPanel>(owner_));
  owner_->Invalidate();
  return items_.back().get();
}

void TStatusPanels::Delete(int Index) {
  // Called only for its EListError; erasing at an index out of range would be undefined behaviour.
  Items(Index);  // range check
  items_.erase(items_.begin() + Index);
  owner_->Invalidate();
}

void TStatusPanels::Clear() {
  items_.clear();
  owner_->Invalidate();
}

// ---------------------------------------------------------------------------------------------
// TStatusBar

TStatusBar::TStatusBar(TComponent* AOwner)
    : TCustomControl(AOwner), panels_(std::make_unique<TStatusPanels>(this)) {
  SetColor(clBtnFace);
  SetParentColor(false);
  SetControlStyle(ControlStyle() + csAcceptsControls);
  SetBounds(0, 0, 200, 19);
  SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool Value) {
  if (Value == simple_panel_) return;
  simple_panel_ = Value;
  Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& Value) {
  if (Value == simple_text_) return;
  simple_text_ = Value;
  // Text that is not on show needs no repaint; SetSimplePanel repaints when it comes into view.
  if (simple_panel_) Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value) {
  if (Value == size_grip_) return;
  size_grip_ = Value;
  Invalidate();
}

// Three panels of width 50 in a bar 200 wide give 0 .. 48, 50 .. 98 and 100 .. 200: two pixels
// separate neighbours, and the last one ignores its own width. An unknown index gives an empty
// rectangle. With SimplePanel set, Index plays no part.
TRect TStatusBar::PanelRect(int Index) const {
  if (simple_panel_) return Rect(0, 2, Width(), Height());
  int x = 0;
  for (int i = 0; i < panels_->Count(); ++i) {
    const int w = panels_->Items(i)->Width();
    const bool last = i == panels_->Count() - 1;
    if (i == Index) return Rect(x, 2, last ? Width() : std::min(Width(), x + w - 2), Height());
    x += w;
  }
  return TRect{};
}

void TStatusBar::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  auto panel = [&](TRect r, const std::string& text, TAlignment align, TStatusPanelBevel bevel) {
    // Panels that start beyond the right edge of a narrow bar come out empty or inverted and are
    // skipped.
    if (r.Right <= r.Left) return;
    if (bevel == pbLowered)
      theme::Frame3D(c, r, clBtnShadow, clBtnHighlight);
    else if (bevel == pbRaised)
      theme::Frame3D(c, r, clBtnHighlight, clBtnShadow);
    else
      InflateRect(r, -1, -1);
    InflateRect(r, -theme::TextMargin, 0);
    // Long text is cut off at its own panel. The clip is lifted again afterwards, as it would also
    // cut the next panel and the grip.
    c->SetClipRect(r);
    theme::TCaptionFormat f;
    f.Alignment = align;
    f.Layout = tlCenter;
    // An ampersand in a panel's text is shown as it is, not taken as a hotkey mark.
    f.ShowAccelChar = false;
    theme::DrawCaption(c, r, text, f, true);
    c->ResetClipRect();
  };
  if (simple_panel_) {
    panel(PanelRect(0), simple_text_, taLeftJustify, pbNone);
  } else {
    for (int i = 0; i < panels_->Count(); ++i) {
      const TStatusPanel* p = panels_->Items(i);
      panel(PanelRect(i), p->Text(), p->Alignment(), p->Bevel());
    }
  }
  if (!size_grip_) return;
  // The grip: three pairs of diagonal lines in the bottom-right corner.
  const int w = Width(), h = Height();
  for (int i = 0; i < 3; ++i) {
    // The distances from the corner are 3, 7 and 11; each step draws one light line with two dark
    // ones beside it, towards the corner.
    const int d = 4 * i + 3;
    c->Pen()->SetColor(clBtnHighlight);
    c->MoveTo(w - d - 1, h);
    c->LineTo(w, h - d - 2);
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(w - d, h);
    c->LineTo(w, h - d - 1);
    c->MoveTo(w - d + 1, h);
    c->LineTo(w, h - d);
  }
}

}  // namespace quor
