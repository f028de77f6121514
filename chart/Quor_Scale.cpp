// The scale control: its settings, painting onto its own surface or an external canvas, copying
// and lifetime. The axis engine itself is in Quor_Scale_engine.cpp and Quor_Scale_calendar.cpp.
#include "chart/Quor_Scale.h"

#include <algorithm>
#include <cmath>

#include "base/Quor_quorbase_draw.h"

namespace quor {

void SetDefaultAxisDateFormat(TDTLabel* Format) {
  Format->SetTimeFormat(tfHHMMSS);
  Format->SetDateSeparator('-');
  Format->SetTimeSeparator(':');
  Format->SetYearLength(ylYYYY);
  Format->SetMonthName(true);
  Format->SetDateForTime(dtOnePerDay);
  Format->SetDateOrder(doDDMMYY);
}

// Until CreateWnd runs, suppress_paint_ keeps its initial true, so settings made in code before
// the window exists are stored without painting.
TScale::TScale(TComponent* AOwner)
    : TCustomControl(AOwner), date_format_(std::make_unique<TDTLabel>()) {
  // A scale made while its owner is restored waits for Loaded; one made in code is live at once.
  loading_ = AOwner != nullptr && AOwner->ComponentState().Contains(csLoading);
  SetDefaultAxisDateFormat(date_format_.get());
  // Hooked up after the defaults are set, so filling in the format cannot reach RequestPaint from
  // a half-built control. From here on, a change the label reports repaints the axis.
  date_format_->OnChange = [this](TObject*) { RequestPaint(); };
  // The base version is called directly because TScale::SetBounds would also request a paint; the
  // factors follow in the next statement.
  TCustomControl::SetBounds(Left(), Top(), 400, 400);
  CalcScaleFactors();
}

TScale::~TScale() = default;

void TScale::CreateWnd() {
  TCustomControl::CreateWnd();
  // Lifts the initial suppression whatever was set before, since there is now a surface to draw
  // on.
  suppress_paint_ = false;
}

void TScale::Loaded() {
  TCustomControl::Loaded();
  // Paint returns at once while Loading() holds, so the flag must fall before the repaint request
  // below.
  loading_ = false;
  CalcScaleFactors();
  RequestPaint();
}

void TScale::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  CalcScaleFactors();
  RequestPaint();
}

// ---------------------------------------------------------------------------------------------
// Settings

void TScale::SetCaptionPosX(int Value) { caption_pos_x_ = Value; RequestPaint(); }
// This group of setters does not touch the value-to-pixel mapping, hence no CalcScaleFactors.
// Setting an unchanged value still repaints.
void TScale::SetCaptionPosY(int Value) { caption_pos_y_ = Value; RequestPaint(); }
void TScale::SetCaptionAlignment(TAlignment Value) { caption_alignment_ = Value; RequestPaint(); }
void TScale::SetCaptionAnchor(TScaleUnitAnchor Value) { caption_anchor_ = Value; RequestPaint(); }
void TScale::SetScaleInscript(const std::string& Value) { scale_inscript_ = Value; RequestPaint(); }
void TScale::SetShowBaseLine(bool Value) { show_base_line_ = Value; RequestPaint(); }
void TScale::SetTransparent(bool Value) { transparent_ = Value; RequestPaint(); }
void TScale::SetUserTickText(const std::string& Value) { user_tick_text_ = Value; RequestPaint(); }

void TScale::SetColorBackGnd(TColor Value) {
  if (Value == color_backgnd_) return;
  color_backgnd_ = Value;
  RequestPaint();
}

void TScale::SetColorScale(TColor Value) {
  if (Value == color_scale_) return;
  color_scale_ = Value;
  RequestPaint();
}

void TScale::SetColorScheme(TColorScheme Value) {
  if (Value == color_scheme_) return;
  color_scheme_ = Value;
  // csBWG uses fixed grey and white; another scheme follows the system's button colours. Both
  // values are used for the frame that Paint draws, not for the axis.
  color_shadow_ = Value == csBWG ? 0x808080 : clBtnShadow;
  color_highlight_ = Value == csBWG ? 0xFFFFFF : clBtnHighlight;
  RequestPaint();
}

void TScale::SetDateFormat(TDTLabel* Value) {
  CopyDateFormat(Value);
  RequestPaint();
}

// The settings only: the label's own handler keeps repainting this control.
void TScale::CopyDateFormat(TDTLabel* Value) {
  // Held aside so that whatever Assign does to OnChange is undone afterwards. A handler taken over
  // from another scale's label would repaint that other scale.
  TNotifyEvent keep = std::move(date_format_->OnChange);
  date_format_->Assign(Value);
  date_format_->OnChange = std::move(keep);
}

void TScale::SetDecPlaces(int Value) {
  // -3 and -2 choose automatic decimals, -1 the exponent form, 0 to 12 a fixed count. So 20 is
  // stored as 12 and -7 as -3.
  dec_places_ = std::clamp(Value, -3, 12);
  CalcScaleFactors();
  RequestPaint();
}

void TScale::SetFrameStyle(TFrameStyle Value) {
  if (Value == frame_style_) return;
  frame_style_ = Value;
  RequestPaint();
}

void TScale::SetLabelType(TFigType Value) {
  label_type_ = Value;
  if (Value == ftDateTime) {
    logarithmic_ = false;
    CalcScaleFactors();
  }
  // Replaces an earlier DecPlaces, even when the type was ftTime already; a caller who wants
  // another count sets it after the label type.
  if (Value == ftTime) dec_places_ = 4;
  RequestPaint();
}

void TScale::SetLogarithmic(bool Value) {
  // A refused request keeps the previous flag: with the default range 0..100, true is ignored
  // because 0 is below 1e-100. While loading, the ends may not have been read yet, so the flag is
  // taken as it comes and LogActive tests the ends later.
  if (!Value || Loading() ||
      (range_low_ >= 1e-100 && range_high_ >= 1e-100 && label_type_ != ftDateTime))
    logarithmic_ = Value;
  CalcScaleFactors();
  RequestPaint();
}

// Negative margins become 0. The margins bound the stretch the axis occupies, so the mapping is
// recalculated before painting.
void TScale::SetMarginTop(int Value) { margin_top_ = std::max(Value, 0); CalcScaleFactors(); RequestPaint(); }
void TScale::SetMarginBottom(int Value) { margin_bottom_ = std::max(Value, 0); CalcScaleFactors(); RequestPaint(); }
void TScale::SetMarginLeft(int Value) { margin_left_ = std::max(Value, 0); CalcScaleFactors(); RequestPaint(); }
void TScale::SetMarginRight(int Value) { margin_right_ = std::max(Value, 0); CalcScaleFactors(); RequestPaint(); }

void TScale::SetMinTicks(int Value) {
  // 0 is kept as a value of its own; 1 and negative values become 2.
  min_ticks_ = Value == 0 ? 0 : std::clamp(Value, 2, 10);
  RequestPaint();
}

namespace {

// One unit beyond V in direction Dir; where a unit is lost in V's precision, V's own magnitude,
// and where that leaves the doubles, the window grows the other way instead.
double UnitAway(double V, int Dir) {
  // 100 gives 101 upwards. At 1e17 adding 1 changes nothing, so the result is 2e17. At 1.7e308
  // doubling overflows, and the last line returns 0.
  const double r = V + Dir;
  if (r != V) return r;
  const double m = V + Dir * std::fabs(V);
  return std::isfinite(m) ? m : V - Dir * std::fabs(V);
}

}  // namespace

// Equal ends would leave no span to map: the other end moves one unit away, so that the axis
// still runs forward (an equal RangeHigh moves RangeLow below it, not above).
void TScale::SetRangeLow(double Value) {
  if (!std::isfinite(Value)) return;
  range_low_ = Value;
  // Only equality is repaired. A low end above the high one is stored as given, so 150 on 0..100
  // leaves a range of 150..100.
  if (range_low_ == range_high_) range_high_ = UnitAway(range_low_, 1);
  CalcScaleFactors();
  RequestPaint();
}

void TScale::SetRangeHigh(double Value) {
  if (!std::isfinite(Value)) return;
  range_high_ = Value;
  // Setting 0 on the range 0..100 yields -1..0.
  if (range_low_ == range_high_) range_low_ = UnitAway(range_high_, -1);
  CalcScaleFactors();
  RequestPaint();
}

void TScale::SetRange(double Low, double High) {
  // One bad end rejects the pair, leaving the old range whole. Storing both before painting also
  // avoids an intermediate axis: moving 0..100 to 200..300 end by end would first paint 200..100.
  if (!std::isfinite(Low) || !std::isfinite(High)) return;
  range_low_ = Low;
  range_high_ = Low == High ? UnitAway(Low, 1) : High;
  CalcScaleFactors();
  RequestPaint();
}

void TScale::SetScaleType(TScaleType Value) {
  if (Value == scale_type_) return;
  scale_type_ = Value;
  CalcScaleFactors();
  RequestPaint();
}

void TScale::SetShortTicks(bool Value) {
  if (Value == short_ticks_) return;
  short_ticks_ = Value;
  RequestPaint();
}

// ---------------------------------------------------------------------------------------------
// Embedding and painting

void TScale::SetExternalCanvas(TCanvas* Canvas, int X, int Y) {
  // The pointer is borrowed, never freed here, so the canvas must outlive later paints or be
  // replaced by nullptr first. Nothing is repainted by this call.
  ext_canvas_ = Canvas;
  ext_x_ = X;
  ext_y_ = Y;
}

void TScale::SetSuppressPaint(bool Value) {
  suppress_paint_ = Value;
  if (!Value) RequestPaint();
}

void TScale::ForcePaint() {
  const bool saved = suppress_paint_;
  suppress_paint_ = false;
  // Calls Paint directly, because Invalidate would leave the drawing until after the flag is
  // restored. Loading and visibility can still prevent it.
  Paint();
  suppress_paint_ = saved;
}

void TScale::SetEmbedded(bool Value) {
  embedded_ = Value;
  RequestPaint();
}

// A transparent control shows what lies under it, so the platform must compose it; everything
// else paints at once.
void TScale::RequestPaint() {
  if (!transparent_ || embedded_)
    Paint();
  else
    Invalidate();
}

void TScale::Paint() {
  const bool designing = ComponentState().Contains(csDesigning);
  // An invisible control is still drawn in the designer, unless it is embedded. Returning here
  // also means that neither render event is raised.
  if (Loading() || suppress_paint_ || (!Visible() && !(designing && !embedded_))) return;
  TCanvas* target = ext_canvas_ != nullptr ? ext_canvas_ : Canvas();
  const int ox = ext_canvas_ != nullptr ? ext_x_ : 0;
  const int oy = ext_canvas_ != nullptr ? ext_y_ : 0;
  target->SetFont(Font());
  if (OnBeforeScaleRendered) OnBeforeScaleRendered(this, target);
  // Draws straight onto the target, without background or frame, so the offsets go into PaintAxis.
  if (transparent_) {
    target->Pen()->SetColor(color_scale_);
    PaintAxis(target, ox, oy);
    if (OnAfterScaleRendered) OnAfterScaleRendered(this, target);
    return;
  }
  // The opaque picture is composed off screen and copied in one step, which avoids flicker; the
  // minimum of 1 keeps the bitmap valid for an empty control. OnAfterScaleRendered therefore gets
  // a canvas whose origin is the control's corner, and the copy covers what OnBeforeScaleRendered
  // drew in that area.
  TBitmap bmp(std::max(Width(), 1), std::max(Height(), 1));
  TCanvas* c = bmp.Canvas();
  c->SetFont(Font());
  c->Pen()->SetColor(color_backgnd_);
  c->Brush()->SetColor(color_backgnd_);
  c->FillRect(Rect(0, 0, bmp.Width(), bmp.Height()));
  c->Pen()->SetColor(color_scale_);
  PaintAxis(c, 0, 0);
  if (OnAfterScaleRendered) OnAfterScaleRendered(this, c);
  // Drawn after the event, so the frame lies over anything the handler put at the edge.
  DrawFrame(c, frame_style_, 0, 0, Width() - 1, Height() - 1, color_highlight_, 0xC0C0C0,
            color_shadow_, color_dark_, color_dark_);
  target->Draw(ox, oy, &bmp);
}

// The base line and the axis; offsets move the base line across the axis only.
void TScale::PaintAxis(TCanvas* C, int OffsetX, int OffsetY) {
  const bool horiz = scale_type_ == sctXB || scale_type_ == sctXT;
  int base = 0;
  // With a height of 400 and margins of 20, the base row is 379 for sctXB and 20 for sctXT, so the
  // margin's 20 rows stay free on either side.
  switch (scale_type_) {
    case sctXB: base = OffsetY + Height() - margin_bottom_ - 1; break;
    case sctXT: base = OffsetY + margin_top_; break;
    case sctYL: base = OffsetX + margin_left_; break;
    case sctYR: base = OffsetX + Width() - margin_right_ - 1; break;
  }
  if (show_base_line_) {
    // Both ends belong to the line; LineTo leaves out its last point.
    if (horiz) {
      C->MoveTo(margin_left_, base);
      C->LineTo(Width() - margin_right_, base);
    } else {
      C->MoveTo(base, margin_top_);
      C->LineTo(base, Height() - margin_bottom_);
    }
  }
  if (horiz)
    DrawHorizScale(C, base);
  else
    DrawVertScale(C, base);
}

// ---------------------------------------------------------------------------------------------
// Copying

void TScale::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TScale*>(Source);
  if (s == nullptr) {
    TCustomControl::Assign(Source);
    return;
  }
  // Fields are copied directly because the setters would repaint half-copied states and test
  // values against settings not yet taken over, as SetLogarithmic does with the range.
  frame_style_ = s->frame_style_;
  color_backgnd_ = s->color_backgnd_;
  color_scale_ = s->color_scale_;
  color_dark_ = s->color_dark_;
  color_shadow_ = s->color_shadow_;
  color_highlight_ = s->color_highlight_;
  color_scheme_ = s->color_scheme_;
  OnScaleTickDrawn = s->OnScaleTickDrawn;
  OnBeforeTickLabel = s->OnBeforeTickLabel;
  logarithmic_ = s->logarithmic_;
  scale_factor_ = s->scale_factor_;
  scale_offset_ = s->scale_offset_;
  range_low_ = s->range_low_;
  range_high_ = s->range_high_;
  short_ticks_ = s->short_ticks_;
  num_ticks_ = s->num_ticks_;
  min_ticks_ = s->min_ticks_;
  dec_places_ = s->dec_places_;
  show_base_line_ = s->show_base_line_;
  transparent_ = s->transparent_;
  label_type_ = s->label_type_;
  CopyDateFormat(s->date_format_.get());
  margin_top_ = s->margin_top_;
  margin_bottom_ = s->margin_bottom_;
  margin_left_ = s->margin_left_;
  margin_right_ = s->margin_right_;
  caption_pos_x_ = s->caption_pos_x_;
  caption_pos_y_ = s->caption_pos_y_;
  user_tick_text_ = s->user_tick_text_;
  scale_inscript_ = s->scale_inscript_;
  ticks_ = s->ticks_;
  const bool suppressed = suppress_paint_;
  suppress_paint_ = true;  // the caption setter repaints
  SetCaption(s->Caption());
  suppress_paint_ = suppressed;
  caption_anchor_ = s->caption_anchor_;
  caption_alignment_ = s->caption_alignment_;
  // Both scales now share the source's external canvas and position.
  SetExternalCanvas(s->ext_canvas_, s->ext_x_, s->ext_y_);
  scale_type_ = s->scale_type_;
  // Taken over last, so that the single repaint below obeys the source's suppression.
  suppress_paint_ = s->suppress_paint_;
  RequestPaint();
}

void TScale::AssignTo(TPersistent* Dest) {
  // Hands the work to the destination's Assign, which keeps the field list in one place.
  if (auto* d = dynamic_cast<TScale*>(Dest)) {
    d->Assign(this);
    return;
  }
  TCustomControl::AssignTo(Dest);
}

}  // namespace quor
