// The analog meter: one or two needles over a circular scale of 90 to 360 degrees, like a panel
// instrument, with a coloured threshold band, two limit lamps and events when the main value
// leaves or re-enters its normal range. Stands on the toolkit's windowless control and canvas
// and the base library's frame styles and colour schemes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/Quor_quorbase.h"
#include "platform/ui/Controls.h"

namespace quor {

enum TMeterLayout : uint8_t { mlCirc90, mlCirc120, mlCirc180, mlCirc270, mlCirc300, mlCirc360 };

// Raised once before the needles; a handler that draws its own sets NeedleDrawn.
using TBeforeDrawNeedleEvent = std::function<void(TObject* Sender, TCanvas* Canvas, bool& NeedleDrawn)>;
// Raised per tick label with the text (which may be changed or emptied) and the top-left
// corner the unchanged text would take.
using TmtBeforeDrawScaleLabelEvent = std::function<void(
    TObject* Sender, TCanvas* Canvas, std::string& CurrentTickLabel, int ChartX, int ChartY)>;
using TMeterRenderedEvent = std::function<void(TObject* Sender, TCanvas* Canvas)>;
using TMouseMoveInMeterEvent =
    std::function<void(TObject* Sender, bool WithinRange, TShiftState Shift, double MeterValue)>;

// Shape and colours of one needle. Starts all zero; the owning meter fills in its defaults.
class TNeedleLayout : public TPersistent {
 public:
  TColor ColorBody() const { return color_body_; }
  void SetColorBody(TColor Value);
  TColor ColorOutline() const { return color_outline_; }
  void SetColorOutline(TColor Value);
  int HeadSize() const { return head_size_; }
  void SetHeadSize(int Value);
  int Thickness() const { return thickness_; }
  void SetThickness(int Value);
  int PercentNeedleLength() const { return percent_length_; }
  void SetPercentNeedleLength(int Value);  // clamped into 0..100
  int HeadAngle() const { return head_angle_; }
  void SetHeadAngle(int Value);  // degrees, clamped into 0..180
  int HeadMidLeng() const { return head_mid_leng_; }
  void SetHeadMidLeng(int Value);
  int ShadowDx() const { return shadow_dx_; }
  void SetShadowDx(int Value);
  int ShadowDy() const { return shadow_dy_; }
  void SetShadowDy(int Value);
  TColor ShadowColor() const { return shadow_color_; }
  void SetShadowColor(TColor Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);

  // Copies every setting but OnChange, then raises OnChange once.
  void Assign(TPersistent* Source) override;

  TNotifyEvent OnChange;

 private:
  template <class T>
  void Change(T& Field, T Value);

  TColor color_body_ = 0, color_outline_ = 0;
  int head_size_ = 0, thickness_ = 0, percent_length_ = 0, head_angle_ = 0, head_mid_leng_ = 0;
  int shadow_dx_ = 0, shadow_dy_ = 0;
  TColor shadow_color_ = 0;
  bool visible_ = false;
};

class TMeter : public TGraphicControl {
 public:
  // The smallest value a logarithmic meter takes.
  static constexpr double MinLogValue = 1e-100;

  explicit TMeter(TComponent* AOwner);
  ~TMeter() override;

  void Loaded() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // --- anchor, background and caption
  int AnchorSize() const { return anchor_size_; }
  void SetAnchorSize(int Value);
  bool AnchorCovered() const { return anchor_covered_; }
  void SetAnchorCovered(bool Value);
  // A name of an existing file loads the picture (for the anchor, failures clear the name); a
  // missing file clears the name. A background that fails to load raises.
  const std::string& AnchorImage() const { return anchor_image_; }
  void SetAnchorImage(const std::string& Value);
  const std::string& BackGroundImg() const { return background_img_; }
  void SetBackGroundImg(const std::string& Value);
  TBkgFill BkgndFillMode() const { return bkgnd_fill_mode_; }
  void SetBkgndFillMode(TBkgFill Value);
  const std::string& Caption() const { return TControl::Caption(); }
  void SetCaption(const std::string& Value);
  TFont* FontCaption() const { return font_caption_.get(); }
  void SetFontCaption(TFont* Value);

  // --- colours and frame
  TColor ColorBakG() const { return color_bakg_; }
  void SetColorBakG(TColor Value);
  TColor ColorCover() const { return color_cover_; }
  void SetColorCover(TColor Value);
  TColor ColorScale() const { return color_scale_; }
  void SetColorScale(TColor Value);
  TColorScheme ColorScheme() const { return color_scheme_; }
  void SetColorScheme(TColorScheme Value);
  TColor ColorSclBkLow() const { return color_bk_low_; }
  void SetColorSclBkLow(TColor Value);
  TColor ColorSclBkNorm() const { return color_bk_norm_; }
  void SetColorSclBkNorm(TColor Value);
  TColor ColorSclBkHigh() const { return color_bk_high_; }
  void SetColorSclBkHigh(TColor Value);
  TFrameStyle FrameStyle() const { return frame_style_; }
  void SetFrameStyle(TFrameStyle Value);

  // --- limit watch
  bool LimWatchHighOn() const { return lim_high_on_; }
  void SetLimWatchHighOn(bool Value);
  bool LimWatchLowOn() const { return lim_low_on_; }
  void SetLimWatchLowOn(bool Value);
  TColor LimWatchActColor() const { return lim_act_color_; }
  void SetLimWatchActColor(TColor Value);
  TColor LimWatchPsvColor() const { return lim_psv_color_; }
  void SetLimWatchPsvColor(TColor Value);
  double ThresholdLow() const { return threshold_low_; }
  void SetThresholdLow(double Value);
  double ThresholdHigh() const { return threshold_high_; }
  void SetThresholdHigh(double Value);
  bool OverFlowActive() const { return overflow_active_; }
  bool UnderFlowActive() const { return underflow_active_; }

  // --- scale
  bool Logarithmic() const { return logarithmic_; }
  void SetLogarithmic(bool Value);
  double MeterMinValue() const { return min_value_; }
  void SetMeterMinValue(double Value);
  double MeterMaxValue() const { return max_value_; }
  void SetMeterMaxValue(double Value);
  int MeterDecPlaces() const { return dec_places_; }
  void SetMeterDecPlaces(int Value);  // clamped into 0..4
  int MeterNrTicks() const { return nr_ticks_; }
  void SetMeterNrTicks(int Value);  // clamped into 2..21
  TMeterLayout MeterLayout() const { return layout_; }
  void SetMeterLayout(TMeterLayout Value);
  bool MeterShortTicks() const { return short_ticks_; }
  void SetMeterShortTicks(bool Value);
  bool MeterScaleLine() const { return scale_line_; }
  void SetMeterScaleLine(bool Value);
  double ScaleBkWidth() const { return scale_bk_width_; }
  void SetScaleBkWidth(double Value);  // percent of the radius, clamped into 0..100
  bool ScaleBkVisible() const { return scale_bk_visible_; }
  void SetScaleBkVisible(bool Value);
  bool ScaleVisible() const { return scale_visible_; }
  void SetScaleVisible(bool Value);

  // --- needles and rims
  TNeedleLayout* NeedleLayout() const { return needle_.get(); }
  void SetNeedleLayout(TNeedleLayout* Value) { needle_->Assign(Value); }
  TNeedleLayout* NeedleLayoutSec() const { return needle_sec_.get(); }
  void SetNeedleLayoutSec(TNeedleLayout* Value) { needle_sec_->Assign(Value); }
  int RimBottom() const { return rim_bottom_; }
  void SetRimBottom(int Value);
  int RimTop() const { return rim_top_; }
  void SetRimTop(int Value);
  int RimSide() const { return rim_side_; }
  void SetRimSide(int Value);

  double Value() const { return value_; }
  void SetValue(double Value);
  double ValueSec() const { return value_sec_; }
  void SetValueSec(double Value);

  // --- geometry, kept up to date by the size, layout and rims
  int ScaleSpan() const { return scale_span_; }
  double ScaleRadius() const { return scale_radius_; }
  int AxisX() const { return axis_x_; }
  int AxisY() const { return axis_y_; }
  // Where V lies on the scale: 0 at the minimum, 1 at the maximum (logarithmic when the meter
  // and all three values allow it); 0 for an empty range.
  double ValueFraction(double V) const;
  // Degrees counter-clockwise from the positive x axis, y up.
  double ValueAngle(double V) const;
  // The pixel at that angle (degrees) and distance from the axis, rounded.
  TPoint PointAt(double AngleDeg, double Dist) const;
  // The needle's closed outline of seven points at the angle (radians).
  std::array<TPoint, 7> NeedlePolygon(const TNeedleLayout& Layout, double AngleRad) const;
  // The scale value in the pointer's direction from the axis; 0 outside the scale's span.
  double MouseToValue(int X, int Y, bool& WithinRange) const;

  // Draws the whole picture onto a canvas of the control's size (nothing when the radius is 0).
  void DrawMeter(TCanvas* C);

  TBeforeDrawNeedleEvent OnBeforeDrawNeedle;
  TmtBeforeDrawScaleLabelEvent OnBeforeDrawScaleLabel;
  TMeterRenderedEvent OnMeterRendered;
  TMouseMoveInMeterEvent OnMouseMoveInMeter;
  TNotifyEvent OnNormalRange;
  TNotifyEvent OnOverFlow;
  TNotifyEvent OnUnderFlow;

 protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void FontChanged() override { Redraw(); }

 private:
  bool Loading() const { return ComponentState().Contains(csLoading); }
  void Redraw() { Paint(); }
  void CalcGeometry();
  // Sets the limit states from a value, raising the matching event.
  void WatchLimits(double V);
  void LoadAnchor();
  template <class T>
  void ChangeAndRedraw(T& Field, T Value);

  // Drawing steps (Quor_Meter_draw.cpp).
  void DrawBackground(TCanvas* C);
  void DrawBand(TCanvas* C);
  void DrawScale(TCanvas* C);
  void DrawLinearTicks(TCanvas* C, double First, double Step, int Subdiv);
  void DrawDecadeTicks(TCanvas* C);
  void DrawTick(TCanvas* C, double V, int Length);
  void DrawLabel(TCanvas* C, double V, double InsetX, double InsetY);
  void DrawCaption(TCanvas* C);
  void DrawNeedles(TCanvas* C);
  void DrawNeedle(TCanvas* C, const TNeedleLayout& L, double V);
  void DrawCover(TCanvas* C);
  void DrawAnchor(TCanvas* C);
  void DrawLamps(TCanvas* C);
  void DrawOuterFrame(TCanvas* C);

  int anchor_size_ = 24;
  bool anchor_covered_ = true;
  std::string anchor_image_, background_img_;
  TBkgFill bkgnd_fill_mode_ = bfSimple;
  std::unique_ptr<TFont> font_caption_;
  TColor color_bakg_ = clWhite, color_cover_ = clBtnFace, color_scale_ = clNavy;
  TColorScheme color_scheme_ = csBWG;
  TColor color_shadow_ = clGray, color_highlight_ = clWhite;
  TColor color_bk_low_ = clLime, color_bk_norm_ = TColor(0x0080FF), color_bk_high_ = clRed;
  TFrameStyle frame_style_ = fsRaised;
  bool lim_high_on_ = true, lim_low_on_ = true;
  TColor lim_act_color_ = clRed, lim_psv_color_ = clGray;
  bool logarithmic_ = false;
  double threshold_low_ = 0, threshold_high_ = 1;
  double min_value_ = 0, max_value_ = 1;
  int dec_places_ = 1, nr_ticks_ = 3;
  TMeterLayout layout_ = mlCirc90;
  bool short_ticks_ = true, scale_line_ = true;
  std::unique_ptr<TNeedleLayout> needle_, needle_sec_;
  int rim_bottom_ = 10, rim_top_ = 8, rim_side_ = 10;
  double scale_bk_width_ = 0;
  bool scale_bk_visible_ = false, scale_visible_ = true;
  double value_ = 0, value_sec_ = 0;

  int scale_span_ = 90;
  double scale_radius_ = 0;
  int axis_x_ = 0, axis_y_ = 0;
  bool overflow_active_ = false, underflow_active_ = false;
  std::unique_ptr<TBitmap> background_bmp_, anchor_bmp_, anchor_mask_;
};

// The labelled tick step over Min..Max for about N intervals: 1, 2 or 5 times a power of ten
// with 5, 4 or 5 subdivisions, and the first multiple of it not below Min. Equal ends give
// step 0 and one subdivision.
void CalcTickStep(double Min, double Max, int N, double& First, double& Step, int& Subdiv);
// A tick label: fixed point with Decimals, "." as separator, no blanks.
std::string FormatMeterValue(double Value, int Decimals);

}  // namespace quor
