// The axis engine and the stand-alone axis control: TScale maps data values to pixels and draws
// ticks, labels and a caption for linear, logarithmic, time-span and calendar axes, on its own
// surface or, for charts and colour bars that embed it, onto an external canvas.
// Stands on the platform's controls and canvas, the base labels and frames, and 1-2-5 rounding.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Quor_quorbase.h"
#include "base/Quor_quorbase_labels.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Theme.h"

namespace quor {

// Where the caption is anchored along the axis.
enum TScaleUnitAnchor : uint8_t { uaSclTopLft, uaSclCenter, uaSclBotRgt };
inline constexpr TXmlNames<3> xmlScaleUnitAnchor{"uaSclTopLft", "uaSclCenter", "uaSclBotRgt"};

// After a tick is drawn; ChartX, ChartY is the tick's base point on the base line.
using TScaleTickDrawnEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, TScaleType ScaleType,
                       double CurrentTickPos, int ChartX, int ChartY)>;
// Before a tick label is measured and drawn; the handler may replace the text.
using TBeforeTickLabelEvent = std::function<void(TObject* Sender, TScaleType ScaleType,
                                                 double CurrentTickPos, std::string& TickLabel)>;
using TScaleRenderedEvent = std::function<void(TObject* Sender, TCanvas* Canvas)>;

// ---------------------------------------------------------------------------------------------
// Label texts (free, so that other axis drawers share them)

// Decimals of automatic labels (DecPlaces -2 or -3) for the range; other values pass through.
int AutoDecPlaces(int DecPlaces, double RangeHigh, double RangeLow);
// The same for logarithmic axes; -3 passes through (decade exponents).
int AutoDecPlacesLog(int DecPlaces, double High, double Low);
// d >= 0: fixed point with d decimals, no leading blanks; d = -1: " 1.0E+06" (a blank or "-",
// two significant digits, a two-digit exponent; eight "*" when the exponent needs more).
std::string FormatTickValue(double Value, int Decimals);
// " 01:02:05.500" for 3725.5 s: sign (blank or "-"), hours, minutes, seconds, and with
// WithMSec the milliseconds. Rounding to milliseconds carries into the seconds.
std::string TimeSpanText(double Seconds, bool WithMSec);
// Item k (1-based) of a "|"-separated list; the last item when there are fewer.
std::string UserTickItem(const std::string& UserTickText, int k);
// Wraps a label into an inscript at its "&" (or puts the inscript in front); empty stays empty.
std::string ApplyScaleInscript(const std::string& Inscript, const std::string& Label);

// The date format axes start with: 24-hour times, "-" and ":", four-digit years, month names,
// a date line per day, day before month.
void SetDefaultAxisDateFormat(TDTLabel* Format);

// ---------------------------------------------------------------------------------------------

class TScale : public TCustomControl {
 public:
  static constexpr int MaxTicks = 250;  // capacity of the tick list

  explicit TScale(TComponent* AOwner);
  ~TScale() override;

  void Assign(TPersistent* Source) override;
  void Loaded() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // --- published settings; every setter ends with a repaint request
  int CaptionPosX() const { return caption_pos_x_; }
  void SetCaptionPosX(int Value);
  int CaptionPosY() const { return caption_pos_y_; }
  void SetCaptionPosY(int Value);
  TAlignment CaptionAlignment() const { return caption_alignment_; }
  void SetCaptionAlignment(TAlignment Value);
  TScaleUnitAnchor CaptionAnchor() const { return caption_anchor_; }
  void SetCaptionAnchor(TScaleUnitAnchor Value);
  TColor ColorBackGnd() const { return color_backgnd_; }
  void SetColorBackGnd(TColor Value);
  TColor ColorScale() const { return color_scale_; }
  void SetColorScale(TColor Value);
  TColorScheme ColorScheme() const { return color_scheme_; }
  void SetColorScheme(TColorScheme Value);
  // Owned; the setter copies the given settings.
  TDTLabel* DateFormat() const { return date_format_.get(); }
  void SetDateFormat(TDTLabel* Value);
  int DecPlaces() const { return dec_places_; }
  void SetDecPlaces(int Value);  // clamped into -3..12
  TFrameStyle FrameStyle() const { return frame_style_; }
  void SetFrameStyle(TFrameStyle Value);
  TFigType LabelType() const { return label_type_; }
  void SetLabelType(TFigType Value);
  bool Logarithmic() const { return logarithmic_; }
  // True is taken while loading, else only for positive ends on a non-calendar axis.
  void SetLogarithmic(bool Value);
  int MarginTop() const { return margin_top_; }
  void SetMarginTop(int Value);
  int MarginBottom() const { return margin_bottom_; }
  void SetMarginBottom(int Value);
  int MarginLeft() const { return margin_left_; }
  void SetMarginLeft(int Value);
  int MarginRight() const { return margin_right_; }
  void SetMarginRight(int Value);
  int MinTicks() const { return min_ticks_; }
  void SetMinTicks(int Value);  // nonzero values clamped into 2..10
  int NumTicks() const { return num_ticks_; }
  double RangeLow() const { return range_low_; }
  double RangeHigh() const { return range_high_; }
  // Equal ends keep a forward range one unit wide (as wide as the value where a unit is lost
  // in its precision); NaN and infinities are ignored.
  void SetRangeLow(double Value);
  void SetRangeHigh(double Value);
  const std::string& ScaleInscript() const { return scale_inscript_; }
  void SetScaleInscript(const std::string& Value);
  TScaleType ScaleType() const { return scale_type_; }
  void SetScaleType(TScaleType Value);
  bool ShortTicks() const { return short_ticks_; }
  void SetShortTicks(bool Value);
  bool ShowBaseLine() const { return show_base_line_; }
  void SetShowBaseLine(bool Value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value);
  const std::string& UserTickText() const { return user_tick_text_; }
  void SetUserTickText(const std::string& Value);

  // --- the engine
  double ScaleFactor() const { return scale_factor_; }
  double ScaleOffset() const { return scale_offset_; }
  void CalcScaleFactors();
  int ValueToPixel(double Value) const;
  double PixelToValue(int Pixel) const;
  // Both ends at once; equal ends become Low .. Low + 1, as for the single ends.
  void SetRange(double Low, double High);
  // The Index-th tick (1-based) of the last drawing pass; 0 outside 1..NumTicks.
  double GetTickPos(int Index) const;
  // Numeric, time and calendar labels never touch: where they would, the axis takes the next
  // larger step (every other decade and so on on a logarithmic axis). User texts keep theirs.
  void DrawHorizScale(TCanvas* Canvas, int Y);
  void DrawVertScale(TCanvas* Canvas, int X);
  // Whether the logarithmic mapping is in force: the flag is set and both ends are positive.
  bool LogActive() const;

  // --- embedding
  // Later paints go to Canvas at (X, Y) instead of the control's surface (nullptr: own surface).
  void SetExternalCanvas(TCanvas* Canvas, int X, int Y);
  TCanvas* ExternalCanvas() const { return ext_canvas_; }
  int ExternalX() const { return ext_x_; }
  int ExternalY() const { return ext_y_; }
  bool SuppressPaint() const { return suppress_paint_; }
  void SetSuppressPaint(bool Value);  // switching it off repaints
  // Paints once even while SuppressPaint is set.
  void ForcePaint();
  bool Embedded() const { return embedded_; }
  void SetEmbedded(bool Value);
  bool Loading() const { return loading_ || ComponentState().Contains(csLoading); }

  TScaleTickDrawnEvent OnScaleTickDrawn;
  TBeforeTickLabelEvent OnBeforeTickLabel;
  TScaleRenderedEvent OnBeforeScaleRendered;
  TScaleRenderedEvent OnAfterScaleRendered;

 protected:
  void AssignTo(TPersistent* Dest) override;
  void CreateWnd() override;
  void Paint() override;
  // The scale paints every pixel itself, or none when transparent.
  void PaintBackground(TCanvas* Canvas) override {}
  void FontChanged() override { RequestPaint(); }
  void TextChanged() override { RequestPaint(); }

 private:
  // A label as it would be drawn, for the layout.
  struct TLabelAt {
    double Value;
    std::string Text;
  };
  // One drawing pass: the canvas, the base line and what the pass has counted.
  struct TPass {
    TCanvas* Canvas = nullptr;
    bool Horiz = true;
    int Base = 0;          // row of a horizontal, column of a vertical base line
    int LabelCount = 0;    // labelled ticks so far
    int ZeroHeight = 0;    // height of "0", centres numeric labels on vertical axes
    int LastDateDay = -1;  // day of month of the last date line drawn
    // A trial pass of a calendar axis collects its labels here and draws nothing.
    std::vector<TLabelAt>* Trial = nullptr;
  };

  void RequestPaint();
  void CopyDateFormat(TDTLabel* Value);
  void PaintAxis(TCanvas* Canvas, int OffsetX, int OffsetY);
  void DrawScale(TCanvas* Canvas, int Base, bool Horiz);
  int TicksForLayout() const;

  // Tick primitives shared by the numeric and calendar axes.
  TPoint TickBase(const TPass& P, double Value) const;
  void ListTick(double Value);
  void DrawTickMark(const TPass& P, double Value, bool Long);
  void TickDrawn(const TPass& P, double Value);
  // Raises OnBeforeTickLabel, then measures and draws the text at the tick; OwnHeight centres
  // vertical labels on their own height (calendar axes) instead of that of "0".
  void PlaceLabel(TPass& P, double Value, std::string Text, bool OwnHeight);
  void PlaceDateLine(TPass& P, double Value, std::string Text);
  int HorizLabelLeft(int TickX, int TextWidth) const;
  std::string FinishNumLabel(TPass& P, std::string Text);

  // Label layout: whether labels at these values would touch on this axis, and a numeric label
  // as it would be drawn (without the label event).
  bool LabelsTouch(const TPass& P, const std::vector<TLabelAt>& Labels) const;
  // The text of a linear long tick; Value becomes exactly 0 when it is a rounding error off it.
  std::string LinearLabelText(double& Value, int Decimals) const;
  std::string LogLabelText(double Value, int Mantissa, double Decade, int Decimals) const;
  // Steps that leave the labels touching grow to the next larger 1-2-5 step.
  void SpreadLinearTicks(const TPass& P, long double& First, long double& Dist, uint16_t& Inter,
                         int Decimals) const;
  bool LogLabelsTouch(const TPass& P, int FirstExp, int DecadeStep, int Phase, bool Sub,
                      int Decimals) const;
  bool SpanLabelsTouch(const TPass& P, int Idx) const;

  void DrawLinearAxis(TPass& P);
  void DrawLinearLongTick(TPass& P, double Value, int Decimals, bool List);
  void DrawLogAxis(TPass& P);
  void DrawLogTick(TPass& P, double Value, bool Long, int Mantissa, double Decade, int Decimals);
  bool DrawTimeSpanAxis(TPass& P);
  void DrawCaption(TPass& P);

  // Calendar axes (Quor_Scale_calendar.cpp).
  void DrawCalendarAxis(TPass& P);
  // The axis of the kind that PerTick days a tick asks for.
  void DrawCalendarKind(TPass& P, double PerTick);
  void DrawCalendarMessage(TPass& P, bool Invalid);
  void DrawYearAxis(TPass& P, double PerTick);
  void DrawMonthAxis(TPass& P, double PerTick);
  void DrawDayAxis(TPass& P, double PerTick);
  void DrawTimeOfDayAxis(TPass& P, double PerTick, int UnitsPerDay);
  void DrawCalendarTick(TPass& P, double Value, bool Long, const std::string& Label);
  std::string TimeOfDayLabel(double Value, int UnitsPerDay) const;
  std::string DateLineText(double Value) const;

  int caption_pos_x_ = 4, caption_pos_y_ = 4;
  TAlignment caption_alignment_ = taCenter;
  TScaleUnitAnchor caption_anchor_ = uaSclTopLft;
  TColor color_backgnd_ = clBtnFace;
  TColor color_scale_ = clBlack;
  TColorScheme color_scheme_ = csBWG;
  TColor color_dark_ = clBlack;
  TColor color_shadow_ = 0x808080;
  TColor color_highlight_ = 0xFFFFFF;
  std::unique_ptr<TDTLabel> date_format_;
  int dec_places_ = -2;
  TFrameStyle frame_style_ = fsLowered;
  TFigType label_type_ = ftNum;
  bool logarithmic_ = false;
  int margin_top_ = 20, margin_bottom_ = 20, margin_left_ = 20, margin_right_ = 20;
  int min_ticks_ = 3;
  double range_low_ = 0, range_high_ = 100;
  std::string scale_inscript_;
  TScaleType scale_type_ = sctXB;
  bool short_ticks_ = true;
  bool show_base_line_ = true;
  bool transparent_ = false;
  std::string user_tick_text_;

  double scale_factor_ = 1, scale_offset_ = 0;
  std::array<double, MaxTicks> ticks_{};
  int num_ticks_ = 0;
  TCanvas* ext_canvas_ = nullptr;
  int ext_x_ = 0, ext_y_ = 0;
  bool suppress_paint_ = true;
  bool embedded_ = false;
  bool loading_ = true;
};

}  // namespace quor
