// The progress bar: its colour map, the bar and grid by direction, its own frames, the rotated
// value text and the increment timer on a hidden window.
#include "controls/Quor_ProgBar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Quor_quorbase_draw.h"
#include "base/Quor_stringl.h"
#include "controls/internal/Quor_setters.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MathRtl.h"
#include "platform/ui/Application.h"

namespace quor {

using detail::ChangeField;

// The hidden window that receives timer 1 for the bar; it never shows.
class TProgBarTimerWindow : public TWinControl {
 public:
  // The window has no owner and is held by the bar's unique_ptr alone. The pointer back does not
  // own the bar; it stays valid because the window is destroyed as part of the bar.
  explicit TProgBarTimerWindow(TProgBar* Bar) : TWinControl(nullptr), bar_(Bar) {}

 protected:
  void WMTimer(TWMTimer& Message) override {
    // The number compared here must equal kTimerID, under which RestartTimer starts the timer;
    // otherwise the ticks would be dropped.
    if (Message.TimerID == 1) bar_->Tick();
  }

 private:
  TProgBar* bar_;
};

namespace {

constexpr uintptr_t kTimerID = 1;

// Blends each 8-bit channel on its own. The difference is signed, so a channel may fall as well as
// rise: from blue to red at step 512 of 1023, red is 128 and blue 127. Both colours must be plain
// RGB values, which is why the setters pass them through ColorToRGB.
TColor Interpolate(TColor A, TColor B, int I, int N) {
  auto channel = [&](int Shift) {
    const int a = int((A >> Shift) & 0xFF), b = int((B >> Shift) & 0xFF);
    return uint32_t(Round((long double)(a) + (long double)(b - a) * I / N)) << Shift;
  };
  return TColor(channel(0) | channel(8) | channel(16));
}

}  // namespace

TProgBar::TProgBar(TComponent* AOwner)
    : TGraphicControl(AOwner),
      picture_(std::make_unique<TBitmap>(10, 10)),
      timer_window_(std::make_unique<TProgBarTimerWindow>(this)) {
  // Both ends must be set before SpreadColorMap, which reads them to fill the entries between. The
  // bitmap exists from the initialiser list on, so later code uses picture_ without a null test.
  color_map_[0] = clBlue;
  color_map_[ColorMapSize - 1] = clRed;
  SpreadColorMap();
  SetBounds(0, 0, 300, 28);
}

// Defined after TProgBarTimerWindow, because deleting the window through its unique_ptr needs the
// complete type.
TProgBar::~TProgBar() = default;

// ---- value, range and look

void TProgBar::SetValue(double Value) {
  if (ChangeField(value_, Value)) RequestPaint();
}
void TProgBar::SetMin(double Value) {
  if (ChangeField(min_, Value)) RequestPaint();
}
void TProgBar::SetMax(double Value) {
  if (ChangeField(max_, Value)) RequestPaint();
}
void TProgBar::SetDirection(TDirection Value) {
  if (ChangeField(direction_, Value)) RequestPaint();
}
void TProgBar::SetShowColorGradient(bool Value) {
  if (ChangeField(show_color_gradient_, Value)) RequestPaint();
}
void TProgBar::SetColorMapMode(TColorMapping Value) {
  if (ChangeField(color_map_mode_, Value)) RequestPaint();
}

void TProgBar::SetColorMin(TColor Value) {
  color_map_[0] = ColorToRGB(Value);
  // A new end colour recomputes every inner entry, so single entries set through SetColorMap are
  // lost and have to be set again afterwards.
  SpreadColorMap();
  RequestPaint();
}

void TProgBar::SetColorMax(TColor Value) {
  color_map_[ColorMapSize - 1] = ColorToRGB(Value);
  SpreadColorMap();
  RequestPaint();
}

TColor TProgBar::ColorMap(int Index) const {
  // An index outside the map reads as black instead of failing.
  return Index >= 0 && Index < ColorMapSize ? color_map_[size_t(Index)] : clBlack;
}

void TProgBar::SetColorMap(int Index, TColor Value) {
  // An index outside the map is ignored. There is no repaint here, so a caller can fill many
  // entries without a redraw for each; they show at the next paint.
  if (Index >= 0 && Index < ColorMapSize) color_map_[size_t(Index)] = ColorToRGB(Value);
}

void TProgBar::SpreadColorMap() {
  // The loop leaves out the first and last entry, since they are the inputs of the interpolation.
  for (int i = 1; i < ColorMapSize - 1; ++i)
    color_map_[size_t(i)] =
        Interpolate(color_map_[0], color_map_[ColorMapSize - 1], i, ColorMapSize - 1);
}

void TProgBar::SetColorBackGnd(TColor Value) {
  if (ChangeField(color_backgnd_, Value)) RequestPaint();
}
void TProgBar::SetColorMargin(TColor Value) {
  if (ChangeField(color_margin_, Value)) RequestPaint();
}
void TProgBar::SetColorGrid(TColor Value) {
  if (ChangeField(color_grid_, Value)) RequestPaint();
}
void TProgBar::SetGridDist(int Value) {
  // Negative distances become 0. PaintBar draws a grid only from 2 up, so 0 and 1 both mean no
  // grid, and the grid loop cannot get a step of 0.
  if (ChangeField(grid_dist_, std::max(Value, 0))) RequestPaint();
}
void TProgBar::SetMarginLeft(int Value) {
  // Only the lower limit is applied here; margins that together exceed the control are resolved in
  // Track.
  if (ChangeField(margin_left_, std::max(Value, 0))) RequestPaint();
}
void TProgBar::SetMarginRight(int Value) {
  if (ChangeField(margin_right_, std::max(Value, 0))) RequestPaint();
}
void TProgBar::SetMarginTop(int Value) {
  if (ChangeField(margin_top_, std::max(Value, 0))) RequestPaint();
}
void TProgBar::SetMarginBottom(int Value) {
  if (ChangeField(margin_bottom_, std::max(Value, 0))) RequestPaint();
}
void TProgBar::SetFrameStyleOuter(TFrameStyle Value) {
  if (ChangeField(frame_style_outer_, Value)) RequestPaint();
}
void TProgBar::SetFrameStyleInner(TFrameStyle Value) {
  if (ChangeField(frame_style_inner_, Value)) RequestPaint();
}

void TProgBar::SetColorScheme(TColorScheme Value) {
  color_scheme_ = Value;
  color_dark_ = Value == csSystem ? clBtnShadow : clGray;
  color_light_ = Value == csSystem ? clBtnHighlight : clWhite;
  RequestPaint();
}

void TProgBar::SetBackGroundImg(const std::string& Value) {
  if (Value.empty()) {
    // Clearing the name is enough to remove the picture: PaintTrack tests the name, and the bitmap
    // may keep its old contents.
    back_ground_img_.clear();
  } else {
    try {
      picture_->LoadFromFile(Value);
      // The name is stored after the load, so a load that throws leaves the previous name in
      // force.
      back_ground_img_ = Value;
    } catch (const std::exception&) {
      // An unreadable picture keeps the track as it was.
    }
  }
  RequestPaint();
}

void TProgBar::SetTextVisible(bool Value) {
  if (ChangeField(text_visible_, Value)) RequestPaint();
}
void TProgBar::SetTextPosX(int Value) {
  // The inner max keeps the upper limit from falling below 0, because std::clamp requires its
  // bounds in order.
  if (ChangeField(text_pos_x_, std::clamp(Value, 0, std::max(Width(), 0)))) RequestPaint();
}
void TProgBar::SetTextPosY(int Value) {
  if (ChangeField(text_pos_y_, std::clamp(Value, 0, std::max(Height(), 0)))) RequestPaint();
}
void TProgBar::SetTextAlignment(TAlignment Value) {
  if (ChangeField(text_alignment_, Value)) RequestPaint();
}
void TProgBar::SetTextAngle(int Value) {
  if (ChangeField(text_angle_, std::clamp(Value, 0, 360))) RequestPaint();
}
void TProgBar::SetTextDecPlaces(int Value) {
  // The two negative values select exponent forms in ValueText; 0 to 10 are decimal places.
  if (ChangeField(text_dec_places_, std::clamp(Value, -2, 10))) RequestPaint();
}

// Drawn at once: the bar covers its whole rectangle, so no composition is needed.
void TProgBar::RequestPaint() { Paint(); }

// ---- timer

void TProgBar::SetAutoInc(bool Value) {
  // Stored before the timer is touched, because RestartTimer refuses to start while auto_inc_ is
  // false. In the designer the setting is kept but nothing runs.
  auto_inc_ = Value;
  if (ComponentState().Contains(csDesigning)) return;
  if (Value) {
    // Setting true again while the timer runs also begins anew with the start interval.
    first_tick_ = true;
    RestartTimer(start_interval_);
  } else {
    timer_window_->KillTimer(kTimerID);
  }
}

void TProgBar::SetAutoIncStep(double Value) {
  // A step of 0 would tick without moving the bar and is ignored; a negative step counts down.
  if (Value != 0) auto_inc_step_ = Value;
}

void TProgBar::SetStartInterval(int Value) {
  // Intervals below 10 are raised to 10. A running timer begins again with the new start interval;
  // with AutoInc off, RestartTimer just leaves it stopped.
  start_interval_ = std::max(Value, 10);
  if (ComponentState().Contains(csDesigning)) return;
  first_tick_ = true;
  RestartTimer(start_interval_);
}

void TProgBar::SetRepeatInterval(int Value) {
  repeat_interval_ = std::max(Value, 10);
  if (ComponentState().Contains(csDesigning)) return;
  // Marks the first tick as done, so a running timer goes straight to the new repeat interval
  // instead of waiting out the start interval again.
  first_tick_ = false;
  RestartTimer(repeat_interval_);
}

void TProgBar::RestartTimer(int Interval) {
  // The old timer is stopped before the checks, so returning early leaves no timer running.
  timer_window_->KillTimer(kTimerID);
  if (Interval <= 0 || !auto_inc_) return;
  if (!timer_window_->SetTimer(kTimerID, uint32_t(Interval)))
    throw EQuorProgBar("Component \"" + Name() + "\": no timer available");
}

// The first tick switches to the repeat interval; an exception goes to the application.
void TProgBar::Tick() {
  Application().GuardHandler(this, [this] {
    if (first_tick_) {
      // Cleared before the restart, so later ticks leave the timer alone and it keeps the repeat
      // interval.
      first_tick_ = false;
      RestartTimer(repeat_interval_);
    }
    // The value is not limited to Max: it counts on while Fraction keeps the bar full. Wrapping
    // round or stopping is left to OnAutoInc, which runs after the new value has been drawn.
    value_ += auto_inc_step_;
    RequestPaint();
    if (OnAutoInc) OnAutoInc(this);
  });
}

// ---- painting

// Margins wider than the control leave an empty track, never one with its corners swapped.
TRect TProgBar::Track() const {
  // With a width of 300 and margins of 200 and 150 the right edge would be 150; the max raises it
  // to 200, a track of width 0.
  return Rect(margin_left_, margin_top_, std::max(margin_left_, Width() - margin_right_),
              std::max(margin_top_, Height() - margin_bottom_));
}

// The filled share of the track, limited to 0..1 so that a value outside the range never draws
// past the track; an empty range counts as full once the value reaches it, NaN as empty.
double TProgBar::Fraction() const {
  // Handled first, since the division below would have a zero divisor.
  if (max_ == min_) return value_ >= max_ ? 1 : 0;
  // A reversed range works too: with Min 100 and Max 0, a value of 25 gives -75 / -100, which is
  // 0.75.
  const double f = (value_ - min_) / (max_ - min_);
  // std::clamp passes NaN through, and PaintBar would then round it to a pixel count, so it is
  // caught before.
  if (std::isnan(f)) return 0;
  return std::clamp(f, 0.0, 1.0);
}

void TProgBar::Paint() {
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  if (Width() <= 0 || Height() <= 0) return;
  TBitmap bmp(Width(), Height());
  TCanvas* c = bmp.Canvas();
  // The order sets what lies on top: the bar covers the track, the frames cover the bar's edges,
  // and the text comes last.
  PaintTrack(c);
  PaintBar(c);
  const TRect t = Track();
  PaintFrame(c, frame_style_inner_, t.Left, t.Top, t.Right, t.Bottom);
  PaintFrame(c, frame_style_outer_, 0, 0, Width(), Height());
  if (text_visible_) PaintValueText(c);
  Canvas()->SetCopyMode(cmSrcCopy);
  Canvas()->Draw(0, 0, &bmp);
}

void TProgBar::PaintTrack(TCanvas* C) {
  C->Brush()->SetColor(color_margin_);
  C->FillRect(Rect(0, 0, Width(), Height()));
  C->Brush()->SetColor(color_backgnd_);
  C->FillRect(Track());
  if (back_ground_img_.empty()) return;
  try {
    C->StretchDraw(Track(), picture_.get());
  } catch (const std::exception&) {
    // The brush still has the background colour from above, so this wipes a partly drawn picture
    // and leaves a plain track.
    C->FillRect(Track());
  }
}

void TProgBar::PaintBar(TCanvas* C) {
  const TRect t = Track();
  const int len = std::max(Horizontal() ? t.Width() : t.Height(), 0);
  // A track of 200 pixels at a fraction of 0.75 gives a bar of 150.
  const int bar = int(Round(len * Fraction()));
  TRect r = t;
  switch (direction_) {
    // Each direction moves one edge and keeps the other at the bar's start: on a track from 10 to
    // 210, a leftward bar of 50 covers 160 to 210.
    case dirRightward: r.Right = t.Left + bar; break;
    case dirLeftward: r.Left = t.Right - bar; break;
    case dirDownward: r.Bottom = t.Top + bar; break;
    case dirUpward: r.Top = t.Bottom - bar; break;
  }
  if (!show_color_gradient_) {
    // Without the gradient the bar has the first map colour, the one SetColorMin sets.
    C->Brush()->SetColor(color_map_[0]);
    C->FillRect(r);
  } else {
    for (int d = 0; d < bar; ++d) {
      long double k = Round((long double)d * 1023 / len);
      if (color_map_mode_ == cgmStretch) k = Round((long double)d * 1023 / bar);
      if (color_map_mode_ == cgmMove) k = k - Round((long double)(bar - 1) * 1023 / len) + 1023;
      C->Pen()->SetColor(color_map_[size_t(std::clamp<long double>(k, 0, 1023))]);
      CrossLine(C, Along(d, 1));
    }
  }
  if (grid_dist_ > 1) PaintGrid(C, bar);
}

// Grid lines from the bar's start, every GridDist pixels up to its end.
void TProgBar::PaintGrid(TCanvas* C, int BarLength) {
  C->Pen()->SetColor(color_grid_);
  // The upward grid starts one pixel inside the track and so ends one pixel earlier.
  const int last = direction_ == dirUpward ? BarLength - 1 : BarLength;
  // The end is included: a distance of 10 on a rightward bar of 30 draws lines at 0, 10, 20 and
  // 30. The upward grid stops at 29 and draws three.
  for (int d = 0; d <= last; d += grid_dist_)
    CrossLine(C, Along(d, direction_ == dirUpward ? 1 : 0));
}

// The coordinate along the track of line D from the bar's start; a bar that grows from the far
// end counts its lines back from there, Back pixels further in.
int TProgBar::Along(int D, int Back) const {
  const TRect t = Track();
  switch (direction_) {
    case dirRightward: return t.Left + D;
    case dirDownward: return t.Top + D;
    case dirLeftward: return t.Right - D - Back;
    default: return t.Bottom - D - Back;  // dirUpward
  }
}

// A line across the track at that coordinate along it.
void TProgBar::CrossLine(TCanvas* C, int At) {
  const TRect t = Track();
  if (Horizontal()) {
    C->MoveTo(At, t.Top);
    // LineTo leaves out its end point, so the exclusive edge of the track is the right target and
    // the line stays inside.
    C->LineTo(At, t.Bottom);
  } else {
    C->MoveTo(t.Left, At);
    C->LineTo(t.Right, At);
  }
}

// The bar's own bevels: black, dark and light; right and bottom are exclusive.
void TProgBar::PaintFrame(TCanvas* C, TFrameStyle Style, int L, int T, int R, int B) {
  if (Style == fsNone) return;
  auto outline = [C](TColor Colour, int L1, int T1, int R1, int B1) {
    C->Pen()->SetColor(Colour);
    DrawRectangle(C, L1, T1, R1, B1);
  };
  if (Style == fsSimple) {
    // The simple frame returns here and keeps all its corners; only the bevelled styles reach the
    // corner pixels at the end.
    outline(color_dark_, L, T, R - 1, B - 1);
    return;
  }
  if (Style == fsLowered || Style == fsRaised) {
    // The first colour draws the left and top inner edges, the second the bottom and right ones.
    // Swapping the two turns a sunken look into a raised one.
    const TColor first = Style == fsLowered ? clBlack : color_light_;
    const TColor second = Style == fsLowered ? color_light_ : clBlack;
    C->Pen()->SetColor(first);
    C->Polyline({Point(L + 1, B - 3), Point(L + 1, T + 1), Point(R - 1, T + 1)});
    C->Pen()->SetColor(second);
    C->Polyline({Point(L + 1, B - 1), Point(R - 1, B - 1), Point(R - 1, T)});
    outline(color_dark_, L, T, R - 1, B - 1);
  } else {
    const bool emb = Style == fsEmbossed;
    // Two outlines one pixel apart make a ridge or a groove, depending on which shade is drawn
    // last on the upper left.
    outline(emb ? color_dark_ : color_light_, L + 1, T + 1, R, B);
    outline(emb ? color_light_ : color_dark_, L, T, R - 1, B - 1);
  }
  // The lower left and upper right corners, where the light and dark edges meet, take the margin
  // colour.
  C->SetPixels(L, B - 1, color_margin_);
  C->SetPixels(R - 1, T, color_margin_);
}

std::string TProgBar::ValueText() {
  // -1 asks for the short exponent, -2 for the full one; strff takes them the other way round.
  const int dec = text_dec_places_ == -1 ? -2 : text_dec_places_ == -2 ? -1 : text_dec_places_;
  std::string s = strff(value_, 1, dec);
  // The handler runs at every paint with visible text, timer ticks included, and may replace the
  // text before it is measured.
  if (OnShowValue) OnShowValue(this, s);
  return s;
}

void TProgBar::PaintValueText(TCanvas* C) {
  C->SetFont(Font());
  // Orientation counts in tenths of a degree, so 90 becomes 900. It is set after the font, which
  // would otherwise replace it.
  C->Font()->SetOrientation(text_angle_ * 10);
  C->Brush()->SetStyle(bsClear);
  const std::string s = ValueText();
  const TSize ext = C->TextExtent(s);
  int w = ext.cx;
  // Half the text height: the position names the middle of the line, not its top.
  const int h = ext.cy / 2;
  const double a = text_angle_ * std::numbers::pi / 180;
  const double sa = std::sin(a), ca = std::cos(a);
  int x = text_pos_x_, y = text_pos_y_;
  if (text_alignment_ == taLeftJustify) {
    // Moves from the middle of the text's left edge to its upper left corner, where TextOut
    // starts. At 0 degrees only y changes, by -h; at 90 degrees, with the text running upward,
    // only x does.
    x -= int(Round(h * sa));
    y -= int(Round(h * ca));
  } else {
    // From here w is the distance from the anchor back to the text's start: half the width for
    // centring, otherwise the width rounded down to an even number, so 41 gives 40.
    w = text_alignment_ == taCenter ? w / 2 : w - w % 2;
    x += int(Round(-w * ca - h * sa));
    // Screen y grows downward, so stepping back along rising text adds to y: at 90 degrees a
    // centred text starts w below the anchor.
    y += int(Round(w * sa - h * ca));
  }
  C->TextOut(x, y, s);
}

// ---- assignment

void TProgBar::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TProgBar*>(Source);
  if (s == nullptr) {
    TGraphicControl::Assign(Source);
    return;
  }
  frame_style_outer_ = s->frame_style_outer_;
  frame_style_inner_ = s->frame_style_inner_;
  value_ = s->value_;
  min_ = s->min_;
  max_ = s->max_;
  color_margin_ = s->color_margin_;
  color_dark_ = s->color_dark_;
  color_light_ = s->color_light_;
  color_scheme_ = s->color_scheme_;
  direction_ = s->direction_;
  // Copies the whole map, including entries set one by one, which spreading the two end colours
  // again would not reproduce.
  color_map_ = s->color_map_;
  // The contents are copied into this bar's own bitmap, so neither bar depends on the other's
  // lifetime. The name copied further down is needed as well, since PaintTrack draws the picture
  // only when it is set.
  picture_->Assign(s->picture_.get());
  color_backgnd_ = s->color_backgnd_;
  show_color_gradient_ = s->show_color_gradient_;
  color_grid_ = s->color_grid_;
  grid_dist_ = s->grid_dist_;
  color_map_mode_ = s->color_map_mode_;
  margin_left_ = s->margin_left_;
  margin_right_ = s->margin_right_;
  margin_top_ = s->margin_top_;
  margin_bottom_ = s->margin_bottom_;
  back_ground_img_ = s->back_ground_img_;
  text_pos_x_ = s->text_pos_x_;
  text_pos_y_ = s->text_pos_y_;
  text_dec_places_ = s->text_dec_places_;
  text_angle_ = s->text_angle_;
  text_alignment_ = s->text_alignment_;
  OnShowValue = s->OnShowValue;
  text_visible_ = s->text_visible_;
  RequestPaint();
}

void TProgBar::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TProgBar*>(Dest))
    d->Assign(this);
  else
    TGraphicControl::AssignTo(Dest);
}

}  // namespace quor
