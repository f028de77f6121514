// The analog meter's model: needle layouts, setter rules, geometry of the layouts, the mapping
// between values and angles, the limit watch, the pictures and the value under the mouse.
#include "controls/Quor_Meter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <system_error>

#include "controls/internal/Quor_setters.h"
#include "platform/core/MathRtl.h"

namespace quor {

using detail::ChangeField;

namespace {

// Holds the meter's state and turns values into needle positions and mouse positions back into
// values. CalcGeometry derives the axis, radius and span from size, layout and rims, and has to
// run before anything is redrawn after one of these changes. ValueFraction, ValueAngle and PointAt
// lead from a value to a screen point; MouseToValue goes the other way. While the component is
// loading, the range, value and threshold setters store what they get unchecked, since related
// properties may not have been read yet; Loaded then limits the main value and reads the pictures.
constexpr double kDeg = std::numbers::pi / 180;

bool FileExists(const std::string& Name) {
  // The error_code overload reports an unreadable path as false instead of throwing. A directory
  // does not count as a file.
  std::error_code ec;
  return !Name.empty() && std::filesystem::is_regular_file(Name, ec);
}

// Rounds a coordinate; far or undefined values are pinned so that the canvas clips them.
int RoundCoord(double V) {
  // The negated comparison is also true for NaN, which would otherwise reach the conversion to
  // int, where it has no defined result.
  if (!(V > -1e8)) return -100000000;
  if (V > 1e8) return 100000000;
  return int(Round(V));
}

}  // namespace

// ---- needle layout

template <class T>
void TNeedleLayout::Change(T& Field, T Value) {
  // The common path of the setters: OnChange is raised only when ChangeField reports a change, and
  // an unset handler is skipped.
  if (ChangeField(Field, Value) && OnChange) OnChange(this);
}

void TNeedleLayout::SetColorBody(TColor Value) { Change(color_body_, Value); }
void TNeedleLayout::SetColorOutline(TColor Value) { Change(color_outline_, Value); }
void TNeedleLayout::SetHeadSize(int Value) { Change(head_size_, Value); }
void TNeedleLayout::SetThickness(int Value) { Change(thickness_, Value); }
void TNeedleLayout::SetPercentNeedleLength(int Value) { Change(percent_length_, std::clamp(Value, 0, 100)); }
void TNeedleLayout::SetHeadAngle(int Value) { Change(head_angle_, std::clamp(Value, 0, 180)); }
void TNeedleLayout::SetHeadMidLeng(int Value) { Change(head_mid_leng_, Value); }
void TNeedleLayout::SetShadowDx(int Value) { Change(shadow_dx_, Value); }
void TNeedleLayout::SetShadowDy(int Value) { Change(shadow_dy_, Value); }
void TNeedleLayout::SetShadowColor(TColor Value) { Change(shadow_color_, Value); }
void TNeedleLayout::SetVisible(bool Value) { Change(visible_, Value); }

void TNeedleLayout::Assign(TPersistent* Source) {
  // A null or foreign source gives nullptr here and is left to the base class.
  auto* s = dynamic_cast<TNeedleLayout*>(Source);
  if (s == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // The fields are copied directly rather than through the setters, so the owner hears of one
  // change and not of eleven. OnChange itself is not copied; each layout keeps its own handler.
  color_body_ = s->color_body_;
  color_outline_ = s->color_outline_;
  head_size_ = s->head_size_;
  thickness_ = s->thickness_;
  percent_length_ = s->percent_length_;
  head_angle_ = s->head_angle_;
  head_mid_leng_ = s->head_mid_leng_;
  shadow_dx_ = s->shadow_dx_;
  shadow_dy_ = s->shadow_dy_;
  shadow_color_ = s->shadow_color_;
  visible_ = s->visible_;
  if (OnChange) OnChange(this);
}

// ---- meter: life cycle

TMeter::TMeter(TComponent* AOwner)
    : TGraphicControl(AOwner),
      font_caption_(std::make_unique<TFont>()),
      needle_(std::make_unique<TNeedleLayout>()),
      needle_sec_(std::make_unique<TNeedleLayout>()),
      background_bmp_(std::make_unique<TBitmap>(10, 10)),
      anchor_bmp_(std::make_unique<TBitmap>(10, 10)),
      anchor_mask_(std::make_unique<TBitmap>(10, 10)) {
  for (TNeedleLayout* n : {needle_.get(), needle_sec_.get()}) {
    n->SetColorBody(clSilver);
    n->SetColorOutline(clBlack);
    n->SetHeadSize(20);
    n->SetThickness(0);
    n->SetPercentNeedleLength(100);
    n->SetHeadAngle(30);
    n->SetHeadMidLeng(20);
    n->SetShadowColor(clGray);
    // Attached after the settings above, so they do not call Redraw on a meter still being built.
    // The captured pointer stays valid because the meter owns both layouts.
    n->OnChange = [this](TObject*) { Redraw(); };
  }
  needle_->SetVisible(true);
  font_caption_->Assign(Font());
  // Runs the SetBounds of this class, and with it CalcGeometry, so the geometry is set by the end
  // of construction.
  SetBounds(Left(), Top(), 297, 209);
}

TMeter::~TMeter() = default;

void TMeter::Loaded() {
  TGraphicControl::Loaded();
  // std::clamp would be undefined if loading stored a minimum above the maximum; this form then
  // gives the minimum.
  value_ = std::max(std::min(value_, max_value_), min_value_);
  if (!background_img_.empty()) {
    try {
      background_bmp_->LoadFromFile(background_img_);
    } catch (const std::exception&) {
      // A picture that cannot be read costs only its name; loading the component goes on.
      background_img_.clear();
    }
  }
  if (!anchor_image_.empty()) LoadAnchor();
  Redraw();
}

void TMeter::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Must follow the inherited call, because CalcGeometry reads the size back through Width and
  // Height.
  CalcGeometry();
}

void TMeter::CalcGeometry() {
  const int w = Width(), h = Height();
  // The height left for the scale: both rims and a margin of 8 at top and bottom are taken off.
  const int a = h - rim_bottom_ - rim_top_ - 16;
  const int half = w / 2;
  axis_x_ = half;
  // Indexed by the layout's value, so the order here must follow the enumeration. A layout past
  // mlCirc360 uses the span of mlCirc90 and the default branch below.
  static constexpr int kSpan[] = {90, 120, 180, 270, 300, 360};
  scale_span_ = kSpan[layout_ <= mlCirc360 ? layout_ : mlCirc90];
  switch (layout_) {
    case mlCirc120:
      // An arc of 120 degrees reaches sin 60° times the radius to each side, and 1.1547 is the
      // inverse of that: a free half width of 100 allows a radius of about 115. The 90 degree case
      // uses 1.414, the inverse of sin 45°. The smaller of the width and height limits wins.
      scale_radius_ = std::min<double>(a, (w / 2.0 - rim_side_ - 8) * 1.1547);
      break;
    case mlCirc180: scale_radius_ = std::min(half - rim_side_ - 8, a); break;
    // A span over 180 degrees also dips below the axis. At 270 degrees the arc takes 1 + cos 45° =
    // 1.7071 radii of height, at 300 degrees 1 + cos 30° = 1.866, and a full circle takes 2.
    case mlCirc270: scale_radius_ = std::min<double>(half - rim_side_ - 8, a / 1.7071); break;
    case mlCirc300: scale_radius_ = std::min<double>(half - rim_side_ - 8, a / 1.866); break;
    case mlCirc360: scale_radius_ = std::min<double>(half - rim_side_ - 8, a / 2.0); break;
    default: scale_radius_ = std::min<double>(a, (w / 2.0 - rim_side_ - 8) * 1.414); break;
  }
  // Up to 180 degrees nothing of the arc lies below the axis, so the axis sits just above the
  // bottom rim. Wider layouts hang from the top instead, one radius below the margin.
  if (layout_ <= mlCirc180 || layout_ > mlCirc360)
    axis_y_ = h - rim_bottom_ - 8;
  else
    axis_y_ = rim_top_ + 8 + RoundCoord(scale_radius_);
}

// ---- simple settings

template <class T>
void TMeter::ChangeAndRedraw(T& Field, T Value) {
  if (ChangeField(Field, Value)) Redraw();
}

void TMeter::SetAnchorSize(int Value) { ChangeAndRedraw(anchor_size_, Value); }
void TMeter::SetAnchorCovered(bool Value) { ChangeAndRedraw(anchor_covered_, Value); }
void TMeter::SetColorBakG(TColor Value) { ChangeAndRedraw(color_bakg_, Value); }
void TMeter::SetColorCover(TColor Value) { ChangeAndRedraw(color_cover_, Value); }
void TMeter::SetColorScale(TColor Value) { ChangeAndRedraw(color_scale_, Value); }
void TMeter::SetColorSclBkLow(TColor Value) { ChangeAndRedraw(color_bk_low_, Value); }
void TMeter::SetColorSclBkNorm(TColor Value) { ChangeAndRedraw(color_bk_norm_, Value); }
void TMeter::SetColorSclBkHigh(TColor Value) { ChangeAndRedraw(color_bk_high_, Value); }
void TMeter::SetFrameStyle(TFrameStyle Value) { ChangeAndRedraw(frame_style_, Value); }
void TMeter::SetLimWatchHighOn(bool Value) { ChangeAndRedraw(lim_high_on_, Value); }
void TMeter::SetLimWatchLowOn(bool Value) { ChangeAndRedraw(lim_low_on_, Value); }
void TMeter::SetLimWatchActColor(TColor Value) { ChangeAndRedraw(lim_act_color_, Value); }
void TMeter::SetLimWatchPsvColor(TColor Value) { ChangeAndRedraw(lim_psv_color_, Value); }
void TMeter::SetMeterShortTicks(bool Value) { ChangeAndRedraw(short_ticks_, Value); }
void TMeter::SetMeterScaleLine(bool Value) { ChangeAndRedraw(scale_line_, Value); }

void TMeter::SetColorScheme(TColorScheme Value) {
  if (!ChangeField(color_scheme_, Value)) return;
  // Only csSystem follows the system's button colours; other schemes get fixed gray and white.
  color_shadow_ = Value == csSystem ? clBtnShadow : clGray;
  color_highlight_ = Value == csSystem ? clBtnHighlight : clWhite;
  Redraw();
}

void TMeter::SetMeterDecPlaces(int Value) {
  if (Value == dec_places_) return;
  // Values out of range are pinned, not refused: 9 is stored as 4.
  dec_places_ = std::clamp(Value, 0, 4);
  Redraw();
}

void TMeter::SetMeterNrTicks(int Value) {
  if (Value == nr_ticks_) return;
  nr_ticks_ = std::clamp(Value, 2, 21);
  Redraw();
}

void TMeter::SetMeterLayout(TMeterLayout Value) {
  if (!ChangeField(layout_, Value)) return;
  // The radius and axis depend on the layout, so they are worked out before the redraw uses them.
  CalcGeometry();
  Redraw();
}

void TMeter::SetRimBottom(int Value) {
  // Like the other two rims, this one takes space from the scale, so the geometry is renewed
  // before the redraw.
  if (!ChangeField(rim_bottom_, Value)) return;
  CalcGeometry();
  Redraw();
}
void TMeter::SetRimTop(int Value) {
  if (!ChangeField(rim_top_, Value)) return;
  CalcGeometry();
  Redraw();
}
void TMeter::SetRimSide(int Value) {
  if (!ChangeField(rim_side_, Value)) return;
  CalcGeometry();
  Redraw();
}

void TMeter::SetBkgndFillMode(TBkgFill Value) {
  bkgnd_fill_mode_ = Value;
  Redraw();
}

void TMeter::SetCaption(const std::string& Value) {
  TControl::SetCaption(Value);
  Redraw();
}

void TMeter::SetFontCaption(TFont* Value) {
  font_caption_->Assign(Value);
  Redraw();
}

void TMeter::SetScaleBkWidth(double Value) {
  // NaN is caught first because std::clamp would pass it through: both of its comparisons are
  // false.
  scale_bk_width_ = std::isnan(Value) ? 0 : std::clamp(Value, 0.0, 100.0);
  Redraw();
}

void TMeter::SetScaleBkVisible(bool Value) {
  scale_bk_visible_ = Value;
  Redraw();
}

void TMeter::SetScaleVisible(bool Value) {
  scale_visible_ = Value;
  Redraw();
}

// ---- pictures

void TMeter::SetBackGroundImg(const std::string& Value) {
  background_img_ = Value;
  if (Loading()) return;  // Loaded reads it
  // A name that leads to no file is cleared, and an empty name is what Loaded takes as no picture.
  // The bitmap keeps its earlier content in that case.
  if (FileExists(Value))
    background_bmp_->LoadFromFile(Value);
  else
    background_img_.clear();
  Redraw();
}

void TMeter::SetAnchorImage(const std::string& Value) {
  anchor_image_ = Value;
  if (Loading()) return;
  if (FileExists(Value))
    LoadAnchor();
  else
    anchor_image_.clear();
  Redraw();
}

// The picture and its mask come from the same file; the mask is then made all black, so that
// AND with it clears the picture's rectangle and OR with the picture fills it.
void TMeter::LoadAnchor() {
  try {
    anchor_bmp_->LoadFromFile(anchor_image_);
    // Reading the file a second time gives the mask the same size as the picture; its pixels are
    // then overwritten.
    anchor_mask_->LoadFromFile(anchor_image_);
  } catch (const std::exception&) {
    anchor_image_.clear();
    return;
  }
  for (int y = 0; y < anchor_mask_->Height(); ++y)
    std::fill_n(anchor_mask_->ScanLine(y), anchor_mask_->Width(), 0u);
}

// ---- values and range

void TMeter::SetLogarithmic(bool Value) {
  if (Value == logarithmic_) return;
  if (Loading()) {
    // Stored unchecked while loading, because the limits it depends on may still be to come.
    logarithmic_ = Value;
    return;
  }
  // A logarithmic scale needs both limits above MinLogValue. Otherwise the request leaves the
  // scale linear.
  logarithmic_ = Value && min_value_ > MinLogValue && max_value_ > MinLogValue;
  Redraw();
}

void TMeter::SetMeterMinValue(double Value) {
  if (Loading()) {
    min_value_ = Value;
    return;
  }
  // NaN passes the first two tests, since its comparisons are false, so it has its own.
  if ((logarithmic_ && Value < MinLogValue) || Value == min_value_ || std::isnan(Value)) return;
  min_value_ = Value;
  // The range must not become empty: on a scale from 0 to 100, a minimum of 150 moves the maximum
  // to 151, and the values and thresholds below 150 are raised to 150. No limit event is raised
  // for this.
  if (!(max_value_ > min_value_)) max_value_ = min_value_ + 1;
  for (double* v : {&value_, &value_sec_, &threshold_low_, &threshold_high_})
    if (*v < min_value_) *v = min_value_;
  Redraw();
}

void TMeter::SetMeterMaxValue(double Value) {
  if (Loading()) {
    max_value_ = Value;
    return;
  }
  if ((logarithmic_ && Value < MinLogValue) || Value == max_value_ || std::isnan(Value)) return;
  max_value_ = Value;
  if (!(max_value_ > min_value_)) {
    min_value_ = max_value_ - 1;
    // Subtracting 1 can leave the logarithmic range: with a maximum of 1 the minimum would be 0,
    // so it becomes 0.1 instead.
    if (logarithmic_ && min_value_ <= 0) min_value_ = max_value_ / 10;
  }
  for (double* v : {&value_, &value_sec_, &threshold_low_, &threshold_high_})
    if (*v > max_value_) *v = max_value_;
  Redraw();
}

void TMeter::WatchLimits(double V) {
  // Both thresholds belong to the alarm side: a value equal to the high one overflows, one equal
  // to the low one underflows. If the two are equal, overflow wins because it is tested first.
  // This method only sets flags, so callers clear both beforehand; a flag is set before its event,
  // so the handler sees it.
  if (V >= threshold_high_) {
    overflow_active_ = true;
    if (OnOverFlow) OnOverFlow(this);
  } else if (V > threshold_low_) {
    if (OnNormalRange) OnNormalRange(this);
  } else {
    underflow_active_ = true;
    if (OnUnderFlow) OnUnderFlow(this);
  }
}

void TMeter::SetValue(double Value) {
  if (Loading()) {
    value_ = Value;
    return;
  }
  // Compared before limiting. On a scale ending at 100, writing 120 stores 100, and writing 120
  // again still differs from it, so the limit watch and its event run once more.
  if (Value == value_ || std::isnan(Value)) return;
  value_ = std::max(std::min(Value, max_value_), min_value_);
  // Both flags are cleared even when the needle is hidden, in which case nothing sets them again
  // here.
  overflow_active_ = underflow_active_ = false;
  if (needle_->Visible()) WatchLimits(value_);
  Redraw();
}

// A hidden secondary needle only keeps its value: the lamps stay as the main value lit them,
// and there is nothing new to draw.
void TMeter::SetValueSec(double Value) {
  if (Loading()) {
    value_sec_ = Value;
    return;
  }
  if (Value == value_sec_ || std::isnan(Value)) return;
  value_sec_ = std::max(std::min(Value, max_value_), min_value_);
  if (!needle_sec_->Visible()) return;
  // The flags are shared by both needles, so the value written last to a visible needle decides
  // them.
  overflow_active_ = underflow_active_ = false;
  WatchLimits(value_sec_);
  Redraw();
}

void TMeter::SetThresholdLow(double Value) {
  if (Loading()) {
    threshold_low_ = Value;
    return;
  }
  if ((logarithmic_ && Value < MinLogValue) || Value == threshold_low_ || std::isnan(Value)) return;
  threshold_low_ = std::max(std::min(Value, max_value_), min_value_);
  // Keeps low at or below high by taking the other along: with 20 and 80, a low threshold of 90
  // also lifts the high one to 90.
  if (threshold_low_ > threshold_high_) threshold_high_ = threshold_low_;
  underflow_active_ = false;
  // Only the main value is tested against the new threshold, and only the underflow flag changes.
  // Leaving the underflow range this way raises no OnNormalRange.
  if (!(value_ > threshold_low_)) {
    underflow_active_ = true;
    if (OnUnderFlow) OnUnderFlow(this);
  }
  Redraw();
}

void TMeter::SetThresholdHigh(double Value) {
  if (Loading()) {
    threshold_high_ = Value;
    return;
  }
  if ((logarithmic_ && Value < MinLogValue) || Value == threshold_high_ || std::isnan(Value)) return;
  threshold_high_ = std::max(std::min(Value, max_value_), min_value_);
  // The mirror of the low setter: with 20 and 80, a high threshold of 10 pulls the low one down to
  // 10.
  if (threshold_high_ < threshold_low_) threshold_low_ = threshold_high_;
  overflow_active_ = false;
  if (value_ >= threshold_high_) {
    overflow_active_ = true;
    if (OnOverFlow) OnOverFlow(this);
  }
  Redraw();
}

// ---- mapping

double TMeter::ValueFraction(double V) const {
  double f;
  // Logarithms need positive operands; with any other the linear formula is used. On a range from
  // 1 to 1000, 10 lies at one third logarithmically but at about 0.009 linearly. The result is not
  // limited, so a value outside the range gives a fraction below 0 or above 1.
  if (logarithmic_ && V > 0 && min_value_ > 0 && max_value_ > 0)
    f = (std::log(V) - std::log(min_value_)) / (std::log(max_value_) - std::log(min_value_));
  else
    f = (V - min_value_) / (max_value_ - min_value_);
  // An empty range (which loading can store) puts everything at the minimum.
  return std::isfinite(f) ? f : 0;
}

double TMeter::ValueAngle(double V) const {
  // Degrees counterclockwise from the right, with 90 straight up. A span of 270 puts the minimum
  // at 225, the middle at 90 and the maximum at -45.
  return scale_span_ / 2.0 + 90 - scale_span_ * ValueFraction(V);
}

TPoint TMeter::PointAt(double AngleDeg, double Dist) const {
  const double t = AngleDeg * kDeg;
  // The sine is subtracted because screen coordinates grow downwards.
  return Point(RoundCoord(axis_x_ + std::cos(t) * Dist), RoundCoord(axis_y_ - std::sin(t) * Dist));
}

std::array<TPoint, 7> TMeter::NeedlePolygon(const TNeedleLayout& L, double t) const {
  const double ru = scale_radius_ - 4;
  const double len = L.PercentNeedleLength() * ru * 0.01;
  // t is in radians, while PointAt takes degrees. The other head points are measured from this
  // already rounded tip.
  const TPoint tip = PointAt(t / kDeg, len);
  const double tx = tip.X, ty = tip.Y;
  const double h = L.HeadAngle() * kDeg, hs = L.HeadSize(), mid = L.HeadMidLeng();
  // Half the thickness, at right angles to the needle. With thickness 0 both offsets vanish and
  // the shaft shrinks to a line.
  const double e = std::sin(t) * L.Thickness() / 2, f = std::cos(t) * L.Thickness() / 2;
  const double ct = std::cos(t), st = std::sin(t);
  // The outline runs from one head corner over the tip to the other, down one side of the shaft to
  // the axis and back up the other side; changing the order would make it cross itself. For an
  // upright needle with its tip at (100, 20), head size 20 and head angle 30, the corners are
  // (105, 39) and (95, 39).
  return {Point(RoundCoord(tx - std::cos(t + h / 2) * hs), RoundCoord(ty + std::sin(t + h / 2) * hs)),
          tip,
          Point(RoundCoord(tx - std::cos(t - h / 2) * hs), RoundCoord(ty + std::sin(t - h / 2) * hs)),
          Point(RoundCoord(tx - e - ct * mid), RoundCoord(ty - f + st * mid)),
          Point(RoundCoord(axis_x_ - e), RoundCoord(axis_y_ - f)),
          Point(RoundCoord(axis_x_ + e), RoundCoord(axis_y_ + f)),
          Point(RoundCoord(tx + e - ct * mid), RoundCoord(ty + f + st * mid))};
}

// Directions are measured clockwise on the screen from straight down; on the axis, or straight
// above it, counts as straight up.
double TMeter::MouseToValue(int X, int Y, bool& WithinRange) const {
  const double dx = X - axis_x_, dy = Y - axis_y_;
  double g = 180;
  if (!(dx == 0 && dy <= 0)) {
    g = std::atan2(-dx, dy) / kDeg;
    if (g < 0) g += 360;
  }
  // The scale is centred on straight up, which is 180 in this measure: a span of 180 accepts 90 to
  // 270. Only the direction counts, not the distance from the axis.
  const double from = 180 - scale_span_ / 2.0;
  WithinRange = from <= g && g <= 180 + scale_span_ / 2.0;
  // This 0 is no reading; callers have to look at WithinRange first.
  if (!WithinRange) return 0;
  const double frac = (g - from) / scale_span_;
  // Inverts ValueFraction. Halfway along a range from 1 to 100 gives 10 on a logarithmic scale and
  // 50.5 on a linear one.
  if (logarithmic_ && min_value_ > 0 && max_value_ > 0)
    return std::exp(std::log(min_value_) + (std::log(max_value_) - std::log(min_value_)) * frac);
  return min_value_ + frac * (max_value_ - min_value_);
}

void TMeter::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  bool within = false;
  const double v = MouseToValue(X, Y, within);
  // Raised for moves off the scale too, with within false and a value of 0.
  if (OnMouseMoveInMeter) OnMouseMoveInMeter(this, within, Shift, v);
}

}  // namespace quor
