// The chart's per-axis settings (TScaleProps and its horizontal and vertical kinds), which the
// form stores with the chart and the chart hands to its TScale axis engines, and the settings of
// the plot area's background picture and coloured area band (TBakGndImg).
// Stands on the axis engine, the base labels and the platform's fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Quor_quorbase.h"
#include "base/Quor_quorbase_labels.h"
#include "chart/Quor_Scale.h"
#include "platform/core/Object.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Theme.h"

namespace quor {

enum TScaleLocationHoriz : uint8_t { slTop, slBottom };
enum TScaleLocationVert : uint8_t { slLeft, slRight };

enum TBGAreaMode : uint8_t {
  bamNone, bamLeft, bamRight, bamTop, bamBottom, bamVStripe, bamHStripe, bamRect, bamRectInv,
  bamVStripeInv, bamHStripeInv
};
inline constexpr TXmlNames<11> xmlBGAreaMode{
    "bamNone",    "bamLeft", "bamRight",   "bamTop",        "bamBottom",    "bamVStripe",
    "bamHStripe", "bamRect", "bamRectInv", "bamVStripeInv", "bamHStripeInv"};

// ---------------------------------------------------------------------------------------------
// Settings of one chart axis. Every setter raises OnChange unless its comment says otherwise.

class TScaleProps : public TPersistent {
 public:
  TScaleProps();
  ~TScaleProps() override;

  void Assign(TPersistent* Source) override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  int CaptionPosX() const { return caption_pos_x_; }
  void SetCaptionPosX(int Value);
  int CaptionPosY() const { return caption_pos_y_; }
  void SetCaptionPosY(int Value);
  TAlignment CaptionAlignment() const { return caption_alignment_; }
  void SetCaptionAlignment(TAlignment Value);
  TScaleUnitAnchor CaptionAnchor() const { return caption_anchor_; }
  void SetCaptionAnchor(TScaleUnitAnchor Value);
  TColor ColorScale() const { return color_scale_; }
  void SetColorScale(TColor Value);
  // Owned; the setter copies the given settings. Changes of its own settings notify too.
  TDTLabel* DateFormat() const { return date_format_.get(); }
  void SetDateFormat(TDTLabel* Value);
  int DecPlaces() const { return dec_places_; }
  void SetDecPlaces(int Value);  // clamped into -3..12
  bool Logarithmic() const { return logarithmic_; }
  // True is taken while loading, else only for ends >= 1e-100 on a non-calendar axis.
  void SetLogarithmic(bool Value);
  TFigType LabelType() const { return label_type_; }
  void SetLabelType(TFigType Value);
  // Owned; the setter copies the given font. Changes of the font notify too.
  TFont* Font() const { return font_.get(); }
  void SetFont(TFont* Value);
  int MinTicks() const { return min_ticks_; }
  void SetMinTicks(int Value);
  bool Loading() const { return loading_; }
  void SetLoading(bool Value) { loading_ = Value; }  // no notification: the chart's own state
  double RangeLow() const { return range_low_; }
  double RangeHigh() const { return range_high_; }
  // A window narrower than MinRange is widened from the end just set; NaN and infinities are
  // ignored without a notification.
  void SetRangeLow(double Value);
  void SetRangeHigh(double Value);
  bool ShortTicks() const { return short_ticks_; }
  void SetShortTicks(bool Value);
  const std::string& ScaleInscript() const { return scale_inscript_; }
  void SetScaleInscript(const std::string& Value);
  TScaleType ScaleType() const { return scale_type_; }
  void SetScaleType(TScaleType Value);
  // PosVert for vertical scale types, PosHoriz for horizontal ones.
  int ScalePos() const;
  void SetScalePos(int Value);
  int PosVert() const { return pos_vert_; }
  int PosHoriz() const { return pos_horiz_; }
  double MinRange() const { return min_range_; }
  // Values <= 1e-100 are ignored; notifies only when the window had to be widened.
  void SetMinRange(double Value);
  const std::string& UserTickText() const { return user_tick_text_; }
  void SetUserTickText(const std::string& Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* Dest) override;
  void Changed();

 private:
  void LinkOwned();

  std::string caption_;
  int caption_pos_x_ = 0, caption_pos_y_ = 0;
  TAlignment caption_alignment_ = taCenter;
  TScaleUnitAnchor caption_anchor_ = uaSclTopLft;
  TColor color_scale_ = clBlack;
  std::unique_ptr<TDTLabel> date_format_;
  int dec_places_ = -2;
  bool logarithmic_ = false;
  TFigType label_type_ = ftNum;
  std::unique_ptr<TFont> font_;
  int min_ticks_ = 3;
  bool loading_ = true;
  double range_low_ = 0, range_high_ = 1;
  bool short_ticks_ = true;
  std::string scale_inscript_;
  TScaleType scale_type_ = sctXT;
  int pos_vert_ = 0, pos_horiz_ = 0;
  double min_range_ = 1e-10;
  std::string user_tick_text_;
  bool visible_ = false;
};

class TScalePropsHoriz : public TScaleProps {
 public:
  TScaleLocationHoriz ScaleLocation() const { return location_; }
  // slTop draws the axis above the plot area (sctXB), slBottom below it (sctXT).
  void SetScaleLocation(TScaleLocationHoriz Value);
  void Assign(TPersistent* Source) override;

 private:
  TScaleLocationHoriz location_ = slBottom;
};

class TScalePropsVert : public TScaleProps {
 public:
  TScaleLocationVert ScaleLocation() const { return location_; }
  // slLeft draws the axis left of the plot area (sctYR), slRight right of it (sctYL).
  void SetScaleLocation(TScaleLocationVert Value);
  void Assign(TPersistent* Source) override;

 private:
  TScaleLocationVert location_ = slLeft;
};

// Where a chart's axes lie: its size, margins and shadow, which ApplyScaleProps turns into the
// engine's margins.
struct TChartAxisFrame {
  int Width = 0;
  int Height = 0;
  int MarginLeft = 0;
  int MarginRight = 0;
  int MarginTop = 0;
  int MarginBottom = 0;
  int ShadowWidth = 0;
};

// Hands the settings to an axis engine: scale type, the margin that places it ScalePos pixels
// outward from the plot area, window, visibility, caption, colour, labels, ticks, font and
// date format. Paints once at the end unless the engine's painting is suppressed.
void ApplyScaleProps(TScale* Axis, TScaleProps* Props, const TChartAxisFrame& Chart);

// ---------------------------------------------------------------------------------------------
// Background picture and area band of the plot area. Every setter raises OnChange.

class TBakGndImg : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;

  const std::string& Name() const { return name_; }
  // Without IncludePath only the file name part is kept.
  void SetName(const std::string& Value);
  bool IncludePath() const { return include_path_; }
  // Switching it off removes the path from the current Name.
  void SetIncludePath(bool Value);
  TBkgFill FillMode() const { return fill_mode_; }
  void SetFillMode(TBkgFill Value);
  TBGAreaMode AreaMode() const { return area_mode_; }
  void SetAreaMode(TBGAreaMode Value);
  TColor AreaColor() const { return area_color_; }
  void SetAreaColor(TColor Value);
  // Corners of the area band in data coordinates of the chart's DataLayer.
  double AreaLeft() const { return area_left_; }
  void SetAreaLeft(double Value);
  double AreaRight() const { return area_right_; }
  void SetAreaRight(double Value);
  double AreaTop() const { return area_top_; }
  void SetAreaTop(double Value);
  double AreaBottom() const { return area_bottom_; }
  void SetAreaBottom(double Value);

  TNotifyEvent OnChange;

 private:
  void Changed();

  std::string name_;
  bool include_path_ = false;
  TBkgFill fill_mode_ = bfStretch;
  TBGAreaMode area_mode_ = bamNone;
  TColor area_color_ = 0xDDDDDD;
  double area_left_ = -1, area_right_ = 1, area_top_ = 1, area_bottom_ = -1;
};

}  // namespace quor
