// The chart's axis settings and background-picture settings, and how axis settings reach an
// axis engine.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "chart/Quor_rchart.h"
#include "platform/core/FileUtils.h"

namespace quor {

// ---------------------------------------------------------------------------------------------
// TScaleProps

TScaleProps::TScaleProps()
    : date_format_(std::make_unique<TDTLabel>()), font_(std::make_unique<TFont>()) {
  SetDefaultAxisDateFormat(date_format_.get());
  LinkOwned();
}

TScaleProps::~TScaleProps() = default;

// The handlers capture this object, so they must be set anew after anything that may have copied
// another object's handlers into the date format or the font.
void TScaleProps::LinkOwned() {
  date_format_->OnChange = [this](TObject*) { Changed(); };
  font_->OnChange = [this](TObject*) { Changed(); };
}

void TScaleProps::Changed() {
  if (OnChange) OnChange(this);
}

// None of these setters compares with the old value first, so setting the same value again
// notifies as well. The field is stored before the notification, so a handler reads the new value.
void TScaleProps::SetCaption(const std::string& Value) { caption_ = Value; Changed(); }
void TScaleProps::SetCaptionPosX(int Value) { caption_pos_x_ = Value; Changed(); }
void TScaleProps::SetCaptionPosY(int Value) { caption_pos_y_ = Value; Changed(); }
void TScaleProps::SetCaptionAlignment(TAlignment Value) { caption_alignment_ = Value; Changed(); }
void TScaleProps::SetCaptionAnchor(TScaleUnitAnchor Value) { caption_anchor_ = Value; Changed(); }
void TScaleProps::SetColorScale(TColor Value) { color_scale_ = Value; Changed(); }
void TScaleProps::SetMinTicks(int Value) { min_ticks_ = Value; Changed(); }
void TScaleProps::SetShortTicks(bool Value) { short_ticks_ = Value; Changed(); }
void TScaleProps::SetScaleInscript(const std::string& Value) { scale_inscript_ = Value; Changed(); }
void TScaleProps::SetUserTickText(const std::string& Value) { user_tick_text_ = Value; Changed(); }
void TScaleProps::SetVisible(bool Value) { visible_ = Value; Changed(); }
void TScaleProps::SetScaleType(TScaleType Value) { scale_type_ = Value; Changed(); }
// Out-of-range values are pulled to the nearest limit, not refused: 15 becomes 12 and -5 becomes
// -3.
void TScaleProps::SetDecPlaces(int Value) { dec_places_ = std::clamp(Value, -3, 12); Changed(); }

// The copies would notify once per setting; one notification at the end is enough.
void TScaleProps::SetDateFormat(TDTLabel* Value) {
  date_format_->Assign(Value);
  // Without this the date format could keep the handler that came with Value, and later changes
  // would be reported to the wrong object.
  LinkOwned();
  Changed();
}

void TScaleProps::SetFont(TFont* Value) {
  font_->OnChange = nullptr;
  font_->Assign(Value);
  LinkOwned();
  Changed();
}

// Switching on is ignored when either end of the window is below 1e-100 or the labels are dates: a
// window of 0 to 10 stays linear, 0.1 to 10 becomes logarithmic. While loading_ is set the test is
// skipped, as the window may not have its final values yet. The notification is sent even when the
// request is ignored.
void TScaleProps::SetLogarithmic(bool Value) {
  if (!Value || loading_ ||
      (range_low_ >= 1e-100 && range_high_ >= 1e-100 && label_type_ != ftDateTime))
    logarithmic_ = Value;
  Changed();
}

// Two label types change other settings too: dates switch the logarithm off, and ftTime sets four
// decimals. A caller who wants other decimals must set them after the label type.
void TScaleProps::SetLabelType(TFigType Value) {
  label_type_ = Value;
  if (Value == ftDateTime) logarithmic_ = false;
  if (Value == ftTime) dec_places_ = 4;
  Changed();
}

// Two positions are stored, one for vertical and one for horizontal types, and the scale type
// selects which is read. SetScalePos selects in the same way, so after a change between the two
// kinds of type the other stored value applies.
int TScaleProps::ScalePos() const {
  return scale_type_ == sctYL || scale_type_ == sctYR ? pos_vert_ : pos_horiz_;
}

void TScaleProps::SetScalePos(int Value) {
  if (scale_type_ == sctYL || scale_type_ == sctYR)
    pos_vert_ = Value;
  else
    pos_horiz_ = Value;
  Changed();
}

void TScaleProps::SetMinRange(double Value) {
  // Written as a negated comparison so that NaN is refused along with zero, negative and tiny
  // values.
  if (!(Value > 1e-100) || !std::isfinite(Value)) return;
  min_range_ = Value;
  // A window that is already wide enough stays as it is, and no notification is sent. Otherwise it
  // grows evenly about its centre: 4 to 5 with a minimum of 3 becomes 3 to 6.
  if (std::fabs(range_high_ - range_low_) >= Value) return;
  const double c = (range_low_ + range_high_) / 2;
  range_low_ = c - Value / 2;
  range_high_ = c + Value / 2;
  Changed();
}

namespace {

// The far end of a window whose ends met at Value, Dir +1 above it and -1 below: MinRange
// would be lost in the precision of a large value and too narrow to label, so the window takes
// Value's own magnitude (a factor of two on a logarithmic axis); at zero MinRange remains.
double FarEnd(double Value, double MinRange, bool Log, int Dir) {
  if (Log && Value > 0) {
    const double r = Dir > 0 ? Value * 2 : Value / 2;
    // When doubling overflows or halving falls below 1e-100, the window opens in the other
    // direction instead.
    return std::isfinite(r) && r >= 1e-100 ? r : (Dir > 0 ? Value / 2 : Value * 2);
  }
  // For Value 50 and a MinRange of 0.001 the width is 50, so upwards the far end is 100. For Value
  // 0 the width is 0.001.
  const double w = std::max(MinRange, std::fabs(Value));
  const double r = std::clamp(Value + Dir * w, -DBL_MAX, DBL_MAX);
  return r != Value ? r : Value - Dir * w;  // no room beyond the doubles: the other way
}

}  // namespace

// When the new low end comes closer to the high end than the minimum, the high end gives way: with
// a window of 0 to 10 and a minimum of 1, a low of 9.5 gives 9.5 to 10.5, and a low of 10 gives 10
// to 20 by FarEnd. A low of 20 is far enough from 10 and is stored, which leaves a reversed
// window.
void TScaleProps::SetRangeLow(double Value) {
  if (!std::isfinite(Value)) return;
  if (std::fabs(range_high_ - Value) < min_range_) {
    range_high_ = range_high_ == Value ? FarEnd(Value, min_range_, logarithmic_, 1)
                                       : Value + min_range_;
    range_low_ = Value;
  } else if (!(logarithmic_ && Value < 1e-100)) {
    range_low_ = Value;
  }
  Changed();
}

// The mirror of SetRangeLow, with the low end giving way: a window of 0 to 10 with a minimum of 1
// becomes -0.5 to 0.5 for a high of 0.5, and -1 to 0 for a high of 0.
void TScaleProps::SetRangeHigh(double Value) {
  if (!std::isfinite(Value)) return;
  if (std::fabs(range_low_ - Value) < min_range_) {
    range_low_ = range_low_ == Value ? FarEnd(Value, min_range_, logarithmic_, -1)
                                     : Value - min_range_;
    range_high_ = Value;
  } else if (!(logarithmic_ && Value < 1e-100)) {
    range_high_ = Value;
  }
  Changed();
}

void TScaleProps::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TScaleProps*>(Source);
  if (s == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // Fields are copied directly rather than through the setters, so nothing is checked against a
  // half-copied state and no notification is sent; the caller has to make the result visible.
  caption_ = s->caption_;
  caption_pos_x_ = s->caption_pos_x_;
  caption_pos_y_ = s->caption_pos_y_;
  caption_alignment_ = s->caption_alignment_;
  caption_anchor_ = s->caption_anchor_;
  color_scale_ = s->color_scale_;
  // The source's handler is taken over too, so a caller that relies on its own must set it again
  // afterwards.
  OnChange = s->OnChange;
  // Their own Assign would take the source's handlers or notify; the links stay this object's.
  font_->OnChange = nullptr;
  date_format_->Assign(s->date_format_.get());
  font_->Assign(s->font_.get());
  LinkOwned();
  dec_places_ = s->dec_places_;
  logarithmic_ = s->logarithmic_;
  label_type_ = s->label_type_;
  min_ticks_ = s->min_ticks_;
  loading_ = s->loading_;
  range_low_ = s->range_low_;
  range_high_ = s->range_high_;
  short_ticks_ = s->short_ticks_;
  scale_inscript_ = s->scale_inscript_;
  scale_type_ = s->scale_type_;
  pos_vert_ = s->pos_vert_;
  pos_horiz_ = s->pos_horiz_;
  min_range_ = s->min_range_;
  user_tick_text_ = s->user_tick_text_;
  visible_ = s->visible_;
}

// Copying in this direction is handed to the target's Assign, so the list of copied fields is kept
// in one place.
void TScaleProps::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TScaleProps*>(Dest)) {
    d->Assign(this);
    return;
  }
  TPersistent::AssignTo(Dest);
}

void TScalePropsHoriz::SetScaleLocation(TScaleLocationHoriz Value) {
  // Stored first, because SetScaleType notifies and a handler should find both values in
  // agreement. An axis at the top gets type sctXB since its line lies at the bottom of its own
  // area, on the chart's upper edge; PlaceAxis sets the margin to match.
  location_ = Value;
  SetScaleType(Value == slTop ? sctXB : sctXT);
}

void TScalePropsHoriz::Assign(TPersistent* Source) {
  // The base copies the common settings, scale type included. From a source that is not a
  // TScalePropsHoriz, location_ keeps its old value.
  TScaleProps::Assign(Source);
  if (auto* s = dynamic_cast<TScalePropsHoriz*>(Source)) location_ = s->location_;
}

void TScalePropsVert::SetScaleLocation(TScaleLocationVert Value) {
  location_ = Value;
  // Opposite names are intended here too: an axis left of the chart has its line at the right of
  // its own area.
  SetScaleType(Value == slLeft ? sctYR : sctYL);
}

void TScalePropsVert::Assign(TPersistent* Source) {
  TScaleProps::Assign(Source);
  if (auto* s = dynamic_cast<TScalePropsVert*>(Source)) location_ = s->location_;
}

// ---------------------------------------------------------------------------------------------
// Handing the settings to an engine

namespace {

// The margin on the side of the axis line places that line on the plot's edge. With a height of
// 300, a top margin of 20 and position 0, sctXB gets a bottom margin of 279; with a bottom margin
// of 30 and a shadow of 10, sctXT gets a top margin of 260. A positive position moves the line
// away from the plot on all four sides.
void PlaceAxis(TScale* Axis, TScaleProps* Props, const TChartAxisFrame& C) {
  const int pos = Props->ScalePos();
  Axis->SetScaleType(Props->ScaleType());
  switch (Props->ScaleType()) {
    case sctXB: Axis->SetMarginBottom(pos + C.Height - C.MarginTop - 1); break;
    case sctXT: Axis->SetMarginTop(pos + C.Height - C.MarginBottom - C.ShadowWidth); break;
    case sctYL: Axis->SetMarginLeft(pos + C.Width - C.MarginRight - C.ShadowWidth); break;
    case sctYR: Axis->SetMarginRight(pos + C.Width - C.MarginLeft - 1); break;
  }
}

}  // namespace

void ApplyScaleProps(TScale* Axis, TScaleProps* Props, const TChartAxisFrame& Chart) {
  // Painting is held while the settings go in one by one, and released at the end only if it was
  // not held before, so a caller's own hold stays in force.
  const bool suppressed = Axis->SuppressPaint();
  Axis->SetSuppressPaint(true);
  PlaceAxis(Axis, Props, Chart);
  // The window first: a logarithmic flag is only taken on a positive window, and the label
  // type may set the decimals that follow it.
  Axis->SetRange(Props->RangeLow(), Props->RangeHigh());
  Axis->SetVisible(Props->Visible());
  Axis->SetCaption(Props->Caption());
  Axis->SetCaptionPosX(Props->CaptionPosX());
  Axis->SetCaptionPosY(Props->CaptionPosY());
  Axis->SetCaptionAlignment(Props->CaptionAlignment());
  Axis->SetCaptionAnchor(Props->CaptionAnchor());
  Axis->SetColorScale(Props->ColorScale());
  Axis->SetLabelType(Props->LabelType());
  Axis->SetDecPlaces(Props->DecPlaces());
  Axis->SetLogarithmic(Props->Logarithmic());
  Axis->SetShortTicks(Props->ShortTicks());
  Axis->SetMinTicks(Props->MinTicks());
  Axis->SetScaleInscript(Props->ScaleInscript());
  Axis->SetUserTickText(Props->UserTickText());
  Axis->SetFont(Props->Font());
  Axis->Font()->SetColor(Props->Font()->Color());
  Axis->SetDateFormat(Props->DateFormat());
  if (!suppressed) Axis->SetSuppressPaint(false);
}

// ---------------------------------------------------------------------------------------------
// TBakGndImg

void TBakGndImg::Changed() {
  if (OnChange) OnChange(this);
}

// Without include_path_ just the file name is kept: pics/back.bmp is stored as back.bmp.
void TBakGndImg::SetName(const std::string& Value) {
  name_ = include_path_ ? Value : ExtractFileName(Value);
  Changed();
}

// Switching off strips the folder from the stored name for good; switching on again does not bring
// it back, so the name must be set anew.
void TBakGndImg::SetIncludePath(bool Value) {
  include_path_ = Value;
  if (!Value) name_ = ExtractFileName(name_);
  Changed();
}

void TBakGndImg::SetFillMode(TBkgFill Value) { fill_mode_ = Value; Changed(); }
void TBakGndImg::SetAreaMode(TBGAreaMode Value) { area_mode_ = Value; Changed(); }
void TBakGndImg::SetAreaColor(TColor Value) { area_color_ = Value; Changed(); }
// The four edges are data coordinates, converted to pixels on each paint, so the band moves with
// the axes when their range changes.
void TBakGndImg::SetAreaLeft(double Value) { area_left_ = Value; Changed(); }
void TBakGndImg::SetAreaRight(double Value) { area_right_ = Value; Changed(); }
void TBakGndImg::SetAreaTop(double Value) { area_top_ = Value; Changed(); }
void TBakGndImg::SetAreaBottom(double Value) { area_bottom_ = Value; Changed(); }

void TBakGndImg::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TBakGndImg*>(Source);
  if (s == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // The name is copied as stored, and nothing is announced. The source's handler comes along, as
  // in TScaleProps::Assign.
  name_ = s->name_;
  OnChange = s->OnChange;
  include_path_ = s->include_path_;
  fill_mode_ = s->fill_mode_;
  area_mode_ = s->area_mode_;
  area_color_ = s->area_color_;
  area_left_ = s->area_left_;
  area_right_ = s->area_right_;
  area_top_ = s->area_top_;
  area_bottom_ = s->area_bottom_;
}

}  // namespace quor
