// The linear scale gauge: one value on a straight horizontal or vertical scale, in a window with
// a plain or gradient background, an index mark in one of seven styles, a caption and two
// frames; with a moving dial the scale slides under a fixed index. Stands on the toolkit's
// windowed control and the chart's axis control, which draws into the gauge's bitmap.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/Quor_quorbase.h"
#include "chart/Quor_Scale.h"
#include "platform/ui/Controls.h"

namespace quor {

enum TGaugeOrientation : uint8_t { goHorizontal, goVertical };
enum TGaugeBackground : uint8_t { gbPlain, gbVertGrad, gbHorizGrad, gbVertMidBand, gbHorizMidBand };
enum TGaugeIndexMode : uint8_t {
  gimThread, gimTriangle, gimThreadTriangle, gimThreadTwoTriangles, gimBand, gimDualColorBand, gimBar
};

using TMouseMoveInGaugeEvent =
    std::function<void(TObject* Sender, bool InGauge, TShiftState Shift, double rMousePos)>;

class TScaleGauge : public TCustomControl {
 public:
  explicit TScaleGauge(TComponent* AOwner);
  ~TScaleGauge() override;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // From another gauge: the frames, the value and the background colours with the scheme.
  void Assign(TPersistent* Source) override;

  TGaugeBackground Background() const { return background_; }
  void SetBackground(TGaugeBackground Value);
  const std::string& Caption() const { return TControl::Caption(); }
  void SetCaption(const std::string& Value);
  TColor CaptionColor() const { return caption_color_; }
  void SetCaptionColor(TColor Value);
  int CaptionPosX() const { return caption_pos_x_; }
  void SetCaptionPosX(int Value);
  int CaptionPosY() const { return caption_pos_y_; }
  void SetCaptionPosY(int Value);
  int CaptionSize() const { return caption_size_; }
  void SetCaptionSize(int Value);
  TFontStyles CaptionStyle() const { return caption_style_; }
  void SetCaptionStyle(TFontStyles Value);
  TColor ColorBg1() const { return color_bg1_; }
  void SetColorBg1(TColor Value);
  TColor ColorBg2() const { return color_bg2_; }
  void SetColorBg2(TColor Value);
  TColor ColorIndex1() const { return color_index1_; }
  void SetColorIndex1(TColor Value);
  TColor ColorIndex2() const { return color_index2_; }
  void SetColorIndex2(TColor Value);
  TColor ColorCover() const { return color_cover_; }
  void SetColorCover(TColor Value);
  TColor ColorScale() const { return color_scale_; }
  void SetColorScale(TColor Value);
  TColorScheme ColorScheme() const { return color_scheme_; }
  void SetColorScheme(TColorScheme Value);
  bool FixedDial() const { return fixed_dial_; }
  void SetFixedDial(bool Value);
  TFrameStyle FrameStyleOuter() const { return frame_outer_; }
  void SetFrameStyleOuter(TFrameStyle Value);
  TFrameStyle FrameStyleInner() const { return frame_inner_; }
  void SetFrameStyleInner(TFrameStyle Value);
  double GaugeZero() const { return gauge_zero_; }
  void SetGaugeZero(double Value);
  TGaugeIndexMode IndexMode() const { return index_mode_; }
  void SetIndexMode(TGaugeIndexMode Value);
  // Taken only while Min and Max are both above 0.
  bool Logarithmic() const { return logarithmic_; }
  void SetLogarithmic(bool Value);
  // Each margin is limited so that the window keeps at least 20 pixels.
  int MarginLeft() const { return margin_left_; }
  void SetMarginLeft(int Value);
  int MarginRight() const { return margin_right_; }
  void SetMarginRight(int Value);
  int MarginTop() const { return margin_top_; }
  void SetMarginTop(int Value);
  int MarginBottom() const { return margin_bottom_; }
  void SetMarginBottom(int Value);
  // Not checked against each other; a logarithmic gauge ignores values not above 0.
  double Min() const { return min_; }
  void SetMin(double Value);
  double Max() const { return max_; }
  void SetMax(double Value);
  int MinTicks() const { return min_ticks_; }
  void SetMinTicks(int Value);
  TGaugeOrientation Orientation() const { return orientation_; }
  void SetOrientation(TGaugeOrientation Value);
  bool ShortTicks() const { return short_ticks_; }
  void SetShortTicks(bool Value);
  // Clamped into the range, whichever way round Min and Max lie.
  double Value() const { return value_; }
  void SetValue(double Value);

  // The owned axis, for reading its mapping; the gauge sets it up at every redraw.
  TScale* Scale() const { return scale_; }
  // The picture of the last redraw.
  TBitmap* Picture() const { return bitmap_.get(); }
  // Where the index stands: the value's pixel along the axis, or the window's middle with a
  // moving dial.
  int IndexPosition() const;

  TMouseMoveInGaugeEvent OnMouseMoveInGauge;

 protected:
  void AssignTo(TPersistent* Dest) override;
  void Paint() override;
  void PaintBackground(TCanvas*) override {}  // the gauge paints every pixel itself
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void FontChanged() override { Redraw(); }

 private:
  bool Horizontal() const { return orientation_ == goHorizontal; }
  void Redraw() { Paint(); }
  void LayoutScale();
  void ApplyMargin(int& Field, int Value, int Limit);
  template <class T>
  void ChangeAndRedraw(T& Field, T Value);

  void DrawBackground(TCanvas* C);
  void DrawIndex(TCanvas* C, int P);
  void DrawTriangle(TCanvas* C, int P, int At, int Dir);
  void DrawBand(TCanvas* C, int P);
  void DrawDualBand(TCanvas* C, int P);
  void DrawBar(TCanvas* C, int P);
  void DrawThread(TCanvas* C, int P);
  void DrawCoverAndFrames(TCanvas* C);

  TGaugeBackground background_ = gbVertGrad;
  TColor caption_color_ = clBlack;
  int caption_pos_x_ = 10, caption_pos_y_ = 10, caption_size_ = 12;
  TFontStyles caption_style_{fsBold};
  TColor color_bg1_ = clGray, color_bg2_ = clWhite;
  TColor color_index1_ = clBlack, color_index2_ = clRed;
  TColor color_cover_ = clSilver, color_scale_ = clBlack;
  TColorScheme color_scheme_ = csBWG;
  TColor color_shadow_ = clGray, color_highlight_ = clWhite;
  bool fixed_dial_ = true;
  TFrameStyle frame_outer_ = fsRaised, frame_inner_ = fsLowered;
  double gauge_zero_ = 0;
  TGaugeIndexMode index_mode_ = gimTriangle;
  bool logarithmic_ = false;
  int margin_left_ = 20, margin_right_ = 10, margin_top_ = 10, margin_bottom_ = 20;
  double min_ = -10, max_ = 10;
  int min_ticks_ = 0;
  TGaugeOrientation orientation_ = goHorizontal;
  bool short_ticks_ = false;
  double value_ = 0;

  std::unique_ptr<TBitmap> bitmap_;
  TScale* scale_ = nullptr;  // owned
};

}  // namespace quor
