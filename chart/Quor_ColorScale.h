// The colour scale control: a horizontal or vertical bar showing the colours of a TColorArray
// spread between two values, labelled by an embedded TScale axis, with a draggable cross-hair.
// Stands on the scale control, the base colour arrays, cross-hairs and frame painter.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/Quor_quorbase.h"
#include "base/Quor_quorbase_labels.h"
#include "base/Quor_quorcolors.h"
#include "chart/Quor_Scale.h"
#include "platform/ui/Controls.h"

namespace quor {

enum TColorScaleOrientation : uint8_t { csoHorizontal, csoVertical };

// InScale: the pointer lies on the bar; rMousePos: the axis value under it.
using TMouseMoveInColorScaleEvent =
    std::function<void(TObject* Sender, bool InScale, TShiftState Shift, double rMousePos)>;
// After the bar, axis and caption are drawn, before the cross-hair and the frame.
using TColorScaleRenderEvent = std::function<void(TObject* Sender, TCanvas* Canvas)>;

class TColorScale : public TCustomControl {
 public:
  explicit TColorScale(TComponent* AOwner);
  ~TColorScale() override;

  void Assign(TPersistent* Source) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // The bar's colours; every change repaints.
  TColorArray* ColorArray() const { return color_array_.get(); }
  // The colour shown for Value; values outside ColorLow..ColorHigh give the end colours and
  // NaN, which has no place on the bar, gives clNone.
  TColor ValueToColor(double Value) const;
  // The embedded axis, for its label settings (decimals, caption, logarithmic).
  TScale* Axis() const { return axis_; }

  // --- published settings; each repaints (Caption is the control's own text)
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
  TColor ColorSclBkgd() const { return color_scl_bkgd_; }
  void SetColorSclBkgd(TColor Value);
  TColor ColorOfScale() const { return color_of_scale_; }
  void SetColorOfScale(TColor Value);
  TColorScheme ColorScheme() const { return color_scheme_; }
  void SetColorScheme(TColorScheme Value);
  bool ExtendColors() const { return extend_colors_; }
  void SetExtendColors(bool Value);
  bool FramedColorScale() const { return framed_color_scale_; }
  void SetFramedColorScale(bool Value);
  TFrameStyle FrameStyle() const { return frame_style_; }
  void SetFrameStyle(TFrameStyle Value);
  // Owned; the setter copies the given settings.
  TCrossHair* CrossHair() const { return cross_hair_.get(); }
  void SetCrossHair(TCrossHair* Value);
  // The axis range as the axis accepted it (equal ends are moved apart, NaN is refused).
  double ScaleRangeLow() const { return scale_range_low_; }
  void SetScaleRangeLow(double Value);
  double ScaleRangeHigh() const { return scale_range_high_; }
  void SetScaleRangeHigh(double Value);
  // Values at the first and last colour; each pushes the other along to keep Low <= High.
  // NaN and infinities are refused.
  double ColorLow() const { return color_low_; }
  void SetColorLow(double Value);
  double ColorHigh() const { return color_high_; }
  void SetColorHigh(double Value);
  // Distances of the bar from the edges, each limited so that the bar keeps one pixel.
  int MarginTop() const { return margin_top_; }
  void SetMarginTop(int Value);
  int MarginBottom() const { return margin_bottom_; }
  void SetMarginBottom(int Value);
  int MarginLeft() const { return margin_left_; }
  void SetMarginLeft(int Value);
  int MarginRight() const { return margin_right_; }
  void SetMarginRight(int Value);
  TColorScaleOrientation Orientation() const { return orientation_; }
  void SetOrientation(TColorScaleOrientation Value);
  // Only maDragCrossH has an effect: the left button drags the cross-hair along the bar.
  TMouseActMode MouseAction() const { return mouse_action_; }
  void SetMouseAction(TMouseActMode Value) { mouse_action_ = Value; }

  // When set, nothing is painted (outside design time).
  bool SuppressPaint = false;

  TMouseMoveInColorScaleEvent OnMouseMoveInScale;
  TNotifyEvent OnCrossHairMove;
  TColorScaleRenderEvent OnDataRendered;

 protected:
  void AssignTo(TPersistent* Dest) override;
  void Paint() override;
  // Paint covers every pixel.
  void PaintBackground(TCanvas* Canvas) override {}
  void MouseMove(TShiftState Shift, int X, int Y) override;

 private:
  bool Horizontal() const { return orientation_ == csoHorizontal; }
  void LayoutAxis();
  void CopyAxisRange();
  void SetMargin(int& Margin, int Value, int Extent, int Opposite);
  // Entry of the colour array for a bar pixel at axis pixel P, or 0 where the bar shows the
  // background.
  int ColorIndexAt(int P, int PLow, int PHigh) const;
  void DrawBar(TCanvas* C);
  void DrawBarLine(TCanvas* C, int P, TColor Color);
  void DrawOutline(TCanvas* C);
  void DrawCaption(TCanvas* C);
  void DrawCrossHair(TCanvas* C);
  void DragCrossHair(TShiftState Shift, int X, int Y);

  TFrameStyle frame_style_ = fsLowered;
  TColor caption_color_ = clBlack;
  int caption_pos_x_ = 10, caption_pos_y_ = 10;
  int caption_size_ = 12;
  TFontStyles caption_style_{fsBold};
  double scale_range_low_ = -10, scale_range_high_ = 10;
  std::unique_ptr<TCrossHair> cross_hair_;
  bool extend_colors_ = false;
  bool drag_armed_ = false;
  int margin_top_ = 8, margin_bottom_ = 22, margin_left_ = 16, margin_right_ = 16;
  TMouseActMode mouse_action_ = maNone;
  bool framed_color_scale_ = true;
  double color_low_ = -10, color_high_ = 10;
  TColorScaleOrientation orientation_ = csoHorizontal;
  TColor color_scl_bkgd_ = clSilver;
  TColor color_of_scale_ = clBlack;
  TColor color_dark_ = clBlack, color_shadow_ = 0x808080, color_highlight_ = 0xFFFFFF;
  TColorScheme color_scheme_ = csBWG;
  TScale* axis_ = nullptr;  // owned through the component tree
  TBitmap image_;
  std::unique_ptr<TColorArray> color_array_;
};

}  // namespace quor
