// The scroll bar: arrows, track and thumb, the repeat timer while an arrow or the track is
// held, and the keys.
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Exceptions.h"
#include "platform/ui/internal/WidgetKit.h"

namespace quor {

using widget::DivRound;
using widget::FocusOnPress;
namespace {

// Lets the user move a position within a range by mouse, held button or key. Mouse, timer and key
// handlers translate input into scroll codes for DoScroll, which limits the new position, lets
// OnScroll adjust it and then sets it. The arrow, track and thumb rectangles are worked out afresh
// from range, page size and position, for painting and hit testing alike. From MouseDown until
// release, pressed_ names the held part and steers dragging, repeating and the pressed look.
constexpr uintptr_t kRepeatTimer = 1;
constexpr uint32_t kRepeatDelay = 400;
constexpr uint32_t kRepeatInterval = 100;
// Keeps a proportional thumb large enough to grab when the page is tiny against the range.
constexpr int kMinThumb = 8;

}  // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetColor(clBtnFace);
  SetParentColor(false);
  SetControlStyle(ControlStyle() - csDoubleClicks - csClickEvents);
  SetBounds(0, 0, 121, 17);
}

void TScrollBar::SetKind(TScrollBarKind Value) {
  // Needed for more than speed: setting the same kind again would otherwise swap the sides once
  // more.
  if (Value == kind_) return;
  kind_ = Value;
  // The bar turns: width and height swap, as the designer does.
  SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

int TScrollBar::MaxPosition() const {
  // The position is the start of the visible page, so it stops where the last page begins: with 0
  // to 99 and a page of 10 that is 90.
  return page_size_ > 0 ? std::max(min_, max_ - page_size_ + 1) : max_;
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  // A page may cover the whole range and no more: 0 to 9 takes a page of 10. The test precedes all
  // assignments, so a throw leaves the bar unchanged.
  if (AMax < AMin || (page_size_ > 0 && page_size_ - 1 > AMax - AMin))
    throw EInvalidOperation("Scrollbar property out of range");
  const bool range_changed = AMin != min_ || AMax != max_;
  min_ = AMin;
  max_ = AMax;
  // Must follow the new limits, which MaxPosition reads. A position outside them is pulled in, not
  // refused.
  APosition = std::clamp(APosition, min_, MaxPosition());
  if (range_changed) Invalidate();
  // A new range alone repaints but does not fire OnChange.
  if (APosition == position_) return;
  position_ = APosition;
  Invalidate();
  Change();
}

void TScrollBar::SetPageSize(int Value) {
  if (Value == page_size_) return;
  if (Value < 0 || Value - 1 > max_ - min_)
    throw EInvalidOperation("Scrollbar property out of range");
  page_size_ = Value;
  Invalidate();
  // A larger page lowers MaxPosition, so the position is limited again: in 0 to 99, position 95
  // with a new page of 10 moves to 90 and fires OnChange.
  SetParams(position_, min_, max_);
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

// ScrollPos is a reference, so the handler can replace the position DoScroll is about to set.
void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
  if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

// NewPos counts only for scPosition and scTrack; the other codes work from the current position or
// the limits.
void TScrollBar::DoScroll(TScrollCode Code, int NewPos) {
  int pos = position_;
  switch (Code) {
    case scLineUp: pos -= small_change_; break;
    case scLineDown: pos += small_change_; break;
    case scPageUp: pos -= large_change_; break;
    case scPageDown: pos += large_change_; break;
    case scPosition:
    case scTrack: pos = NewPos; break;
    case scTop: pos = min_; break;
    case scBottom: pos = MaxPosition(); break;
    case scEndScroll: break;
  }
  pos = std::clamp(pos, min_, MaxPosition());
  Scroll(Code, pos);
  SetPosition(pos);
}

int TScrollBar::ArrowLength() const {
  const int len = Length(), br = Breadth();
  // Arrows are square until two no longer fit, then they share the bar: at breadth 17, a length of
  // 20 gives 10 each.
  return len < 2 * br ? len / 2 : br;
}

int TScrollBar::ThumbLength() const {
  const int track = Length() - 2 * ArrowLength();
  int t = Breadth();
  // The thumb takes the page's share of the track: 87 pixels, a page of 10 and 100 values give
  // about 9. The 64-bit arithmetic keeps wide ranges from overflowing.
  if (page_size_ > 0)
    t = std::max(kMinThumb,
                 static_cast<int>(DivRound(int64_t(track) * page_size_, int64_t(max_) - min_ + 1)));
  // Zero means no thumb, because it does not fit or the bar is disabled; painting and hit testing
  // both rely on that.
  return t > track || !Enabled() ? 0 : t;
}

int TScrollBar::ThumbOffset() const {
  const int track = Length() - 2 * ArrowLength();
  const int span = MaxPosition() - min_;
  // With nowhere to move, the division below would be by zero.
  if (span <= 0) return 0;
  // With 70 pixels of room and a range of 0 to 100, position 50 puts the thumb 35 pixels along.
  return static_cast<int>(DivRound(int64_t(track - ThumbLength()) * (position_ - min_), span));
}

TRect TScrollBar::ArrowRect(bool Lower) const {
  const int a = ArrowLength();
  const int start = Lower ? 0 : Length() - a;
  return kind_ == sbHorizontal ? Bounds(start, 0, a, Height()) : Bounds(0, start, Width(), a);
}

TRect TScrollBar::TrackRect() const {
  const int a = ArrowLength();
  return kind_ == sbHorizontal ? Rect(a, 0, Width() - a, Height())
                               : Rect(0, a, Width(), Height() - a);
}

TRect TScrollBar::ThumbRect() const {
  const int t = ThumbLength();
  if (t == 0) return TRect{};
  const int start = ArrowLength() + ThumbOffset();
  return kind_ == sbHorizontal ? Bounds(start, 0, t, Height()) : Bounds(0, start, Width(), t);
}

TScrollBar::Part TScrollBar::PartAt(int X, int Y) const {
  const TPoint p = Point(X, Y);
  if (!PtInRect(ClientRect(), p)) return ptNone;
  if (PtInRect(ArrowRect(true), p)) return ptLowArrow;
  if (PtInRect(ArrowRect(false), p)) return ptHighArrow;
  const TRect thumb = ThumbRect();
  // Without a thumb the track has no two sides, so pressing it does nothing.
  if (IsRectEmpty(thumb)) return ptNone;
  if (PtInRect(thumb, p)) return ptThumb;
  return Along(X, Y) < Along(thumb.Left, thumb.Top) ? ptLowTrack : ptHighTrack;
}

bool TScrollBar::StepPressed() {
  // Off the held part nothing moves, but the press lasts, so stepping resumes when the pointer
  // comes back.
  if (!pressed_inside_) return true;
  const TRect thumb = ThumbRect();
  switch (pressed_) {
    case ptLowArrow: DoScroll(scLineUp, 0); return true;
    case ptHighArrow: DoScroll(scLineDown, 0); return true;
    case ptLowTrack:
      // Paging stops once the thumb reaches the pointer.
      if (IsRectEmpty(thumb) || mouse_along_ >= Along(thumb.Left, thumb.Top)) return false;
      DoScroll(scPageUp, 0);
      return true;
    case ptHighTrack:
      if (IsRectEmpty(thumb) || mouse_along_ < Along(thumb.Right, thumb.Bottom)) return false;
      DoScroll(scPageDown, 0);
      return true;
    default: return false;
  }
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // A second left press is ignored while one is still being tracked.
  if (Button != mbLeft || pressed_ != ptNone) return;
  FocusOnPress(this);
  pressed_ = PartAt(X, Y);
  pressed_inside_ = true;
  mouse_along_ = Along(X, Y);
  if (pressed_ == ptNone) return;
  Invalidate();
  if (pressed_ == ptThumb) {
    const TRect thumb = ThumbRect();
    // Remembers where the thumb was gripped, so it does not jump to the pointer on the first move.
    drag_offset_ = mouse_along_ - Along(thumb.Left, thumb.Top);
    return;
  }
  // The first step comes at once; the timer then waits the longer delay before repeating.
  StepPressed();
  repeating_ = false;
  SetTimer(kRepeatTimer, kRepeatDelay);
}

void TScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (pressed_ == ptNone) return;
  mouse_along_ = Along(X, Y);
  if (pressed_ == ptThumb) {
    // Reverses ThumbOffset: 35 pixels into 70 of room, with a range of 0 to 100, is position 50.
    const int track = Length() - 2 * ArrowLength();
    const int room = track - ThumbLength();
    const int offset =
        std::clamp(mouse_along_ - ArrowLength() - drag_offset_, 0, std::max(0, room));
    const int pos =
        room <= 0
            ? min_
            : min_ + static_cast<int>(DivRound(int64_t(offset) * (MaxPosition() - min_), room));
    // Small moves that round to the same position raise no scroll event.
    if (pos != position_) DoScroll(scTrack, pos);
    return;
  }
  // A track press counts as inside anywhere on the track, since the thumb moves under the pointer
  // while paging. An arrow needs the pointer on that arrow.
  const bool inside =
      PartAt(X, Y) == pressed_ ||
      ((pressed_ == ptLowTrack || pressed_ == ptHighTrack) && PtInRect(TrackRect(), Point(X, Y)));
  if (inside != pressed_inside_) {
    pressed_inside_ = inside;
    Invalidate();
  }
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && pressed_ != ptNone) {
    const Part was = pressed_;
    // Cleared before the scroll events, so the press is already over when handlers run.
    pressed_ = ptNone;
    KillTimer(kRepeatTimer);
    Invalidate();
    // A drag reports its final position once more before the closing scEndScroll.
    if (was == ptThumb) DoScroll(scPosition, position_);
    DoScroll(scEndScroll, position_);
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TScrollBar::WMTimer(TWMTimer& Message) {
  if (Message.TimerID != kRepeatTimer) return;
  // The press ended without a release reaching the bar (its form was hidden, say).
  if (pressed_ != ptNone && !MouseCapture()) {
    pressed_ = ptNone;
    Invalidate();
  }
  if (pressed_ == ptNone || pressed_ == ptThumb) {
    KillTimer(kRepeatTimer);
    return;
  }
  // The first tick after the delay switches the timer to the shorter interval.
  if (!repeating_) {
    repeating_ = true;
    SetTimer(kRepeatTimer, kRepeatInterval);
  }
  StepPressed();
}

void TScrollBar::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  TScrollCode code;
  switch (Key) {
    case VK_LEFT:
    case VK_UP: code = scLineUp; break;
    case VK_RIGHT:
    case VK_DOWN: code = scLineDown; break;
    case VK_PRIOR: code = scPageUp; break;
    case VK_NEXT: code = scPageDown; break;
    case VK_HOME: code = scTop; break;
    case VK_END: code = scBottom; break;
    default: return;
  }
  // Marks the key as used; keys not listed above leave through default with their code intact.
  Key = 0;
  DoScroll(code, 0);
  DoScroll(scEndScroll, position_);
}

void TScrollBar::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    // Claims the arrow keys, which would otherwise serve navigation instead of reaching KeyDown.
    Message.Result = DLGC_WANTARROWS;
    return;
  }
  TCustomControl::WndProc(Message);
}

void TScrollBar::Paint() {
  TCanvas* c = Canvas();
  const bool enabled = Enabled();
  for (bool lower : {true, false}) {
    TRect r = ArrowRect(lower);
    // Drawn pressed only while the pointer is over it, matching StepPressed, which does nothing
    // outside.
    const bool down = pressed_ == (lower ? ptLowArrow : ptHighArrow) && pressed_inside_;
    if (down) {
      theme::Frame3D(c, r, clBtnShadow, clBtnShadow);
      theme::FillSolid(c, r, clBtnFace);
      OffsetRect(r, 1, 1);
    } else {
      theme::ButtonFace(c, r, false);
    }
    const theme::TArrow dir = kind_ == sbHorizontal ? (lower ? theme::arLeft : theme::arRight)
                                                    : (lower ? theme::arUp : theme::arDown);
    // The arrow looks disabled once the position has reached its end of the range.
    theme::Arrow(c, r, dir, enabled && (lower ? position_ > min_ : position_ < MaxPosition()));
  }
  const TRect track = TrackRect();
  if (IsRectEmpty(track)) return;
  theme::FillDither(c, track, clBtnHighlight, clBtnFace);
  const TRect thumb = ThumbRect();
  if (pressed_inside_ && (pressed_ == ptLowTrack || pressed_ == ptHighTrack) &&
      !IsRectEmpty(thumb)) {
    // The part being paged is shown dark while held.
    TRect part = track;
    if (pressed_ == ptLowTrack) {
      if (kind_ == sbHorizontal)
        part.Right = thumb.Left;
      else
        part.Bottom = thumb.Top;
    } else {
      if (kind_ == sbHorizontal)
        part.Left = thumb.Right;
      else
        part.Top = thumb.Bottom;
    }
    theme::FillSolid(c, part, cl3DDkShadow);
  }
  if (!IsRectEmpty(thumb)) {
    TRect t = thumb;
    theme::ButtonFace(c, t, false);
  }
  // The focus mark sits inside the thumb, so a bar without one shows none.
  if (Focused() && !IsRectEmpty(thumb)) {
    TRect f = thumb;
    InflateRect(f, -3, -3);
    c->Brush()->SetColor(clBtnFace);
    c->DrawFocusRect(f);
  }
}

}  // namespace quor
