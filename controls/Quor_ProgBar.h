// The progress bar: a value between Min and Max as a bar growing in one of four directions in a
// framed track, solid or as a colour gradient, over an optional picture, with grid lines, a
// rotated value text and a timer that increments the value by itself. Stands on the toolkit's
// windowless control and timers and the base library's types and number texts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/Quor_quorbase.h"
#include "platform/ui/Controls.h"

namespace quor {

class EQuorProgBar : public EQuorError {
 public:
  using EQuorError::EQuorError;
};

enum TColorMapping : uint8_t { cgmCover, cgmStretch, cgmMove };

// Raised with the value text before it is drawn; the handler may change it.
using TBeforeShowValueEvent = std::function<void(TObject* Sender, std::string& Text)>;

class TProgBarTimerWindow;

class TProgBar : public TGraphicControl {
 public:
  static constexpr int ColorMapSize = 1024;

  explicit TProgBar(TComponent* AOwner);
  ~TProgBar() override;

  double Value() const { return value_; }
  void SetValue(double Value);
  double Min() const { return min_; }
  void SetMin(double Value);
  double Max() const { return max_; }
  void SetMax(double Value);
  TDirection Direction() const { return direction_; }
  void SetDirection(TDirection Value);

  bool ShowColorGradient() const { return show_color_gradient_; }
  void SetShowColorGradient(bool Value);
  TColorMapping ColorMapMode() const { return color_map_mode_; }
  void SetColorMapMode(TColorMapping Value);
  TColor ColorMin() const { return color_map_[0]; }
  void SetColorMin(TColor Value);
  TColor ColorMax() const { return color_map_[ColorMapSize - 1]; }
  void SetColorMax(TColor Value);
  // One entry of the colour map (0..1023; others are ignored), the rest unchanged.
  TColor ColorMap(int Index) const;
  void SetColorMap(int Index, TColor Value);

  TColor ColorBackGnd() const { return color_backgnd_; }
  void SetColorBackGnd(TColor Value);
  TColor ColorMargin() const { return color_margin_; }
  void SetColorMargin(TColor Value);
  TColor ColorGrid() const { return color_grid_; }
  void SetColorGrid(TColor Value);
  int GridDist() const { return grid_dist_; }
  void SetGridDist(int Value);
  int MarginLeft() const { return margin_left_; }
  void SetMarginLeft(int Value);
  int MarginRight() const { return margin_right_; }
  void SetMarginRight(int Value);
  int MarginTop() const { return margin_top_; }
  void SetMarginTop(int Value);
  int MarginBottom() const { return margin_bottom_; }
  void SetMarginBottom(int Value);
  TFrameStyle FrameStyleOuter() const { return frame_style_outer_; }
  void SetFrameStyleOuter(TFrameStyle Value);
  TFrameStyle FrameStyleInner() const { return frame_style_inner_; }
  void SetFrameStyleInner(TFrameStyle Value);
  TColorScheme ColorScheme() const { return color_scheme_; }
  void SetColorScheme(TColorScheme Value);
  // A name that loads becomes the track's picture; one that fails keeps the old name; an empty
  // name removes the picture.
  const std::string& BackGroundImg() const { return back_ground_img_; }
  void SetBackGroundImg(const std::string& Value);

  bool TextVisible() const { return text_visible_; }
  void SetTextVisible(bool Value);
  int TextPosX() const { return text_pos_x_; }
  void SetTextPosX(int Value);
  int TextPosY() const { return text_pos_y_; }
  void SetTextPosY(int Value);
  TAlignment TextAlignment() const { return text_alignment_; }
  void SetTextAlignment(TAlignment Value);
  int TextAngle() const { return text_angle_; }
  void SetTextAngle(int Value);
  // -1 exponential text with a two-digit exponent, -2 with the full exponent.
  int TextDecPlaces() const { return text_dec_places_; }
  void SetTextDecPlaces(int Value);
  // The value as the bar writes it, after OnShowValue.
  std::string ValueText();

  bool AutoInc() const { return auto_inc_; }
  void SetAutoInc(bool Value);
  double AutoIncStep() const { return auto_inc_step_; }
  void SetAutoIncStep(double Value);
  int StartInterval() const { return start_interval_; }
  void SetStartInterval(int Value);
  int RepeatInterval() const { return repeat_interval_; }
  void SetRepeatInterval(int Value);

  void Assign(TPersistent* Source) override;
  void AssignTo(TPersistent* Dest) override;

  TNotifyEvent OnAutoInc;
  TBeforeShowValueEvent OnShowValue;

 protected:
  void Paint() override;

 private:
  friend class TProgBarTimerWindow;
  void Tick();
  void RestartTimer(int Interval);
  void RequestPaint();
  void PaintTrack(TCanvas* C);
  void PaintBar(TCanvas* C);
  void PaintGrid(TCanvas* C, int BarLength);
  int Along(int D, int Back) const;
  void CrossLine(TCanvas* C, int At);
  void PaintFrame(TCanvas* C, TFrameStyle Style, int L, int T, int R, int B);
  void PaintValueText(TCanvas* C);
  double Fraction() const;
  TRect Track() const;
  bool Horizontal() const { return direction_ == dirLeftward || direction_ == dirRightward; }
  void SpreadColorMap();

  double value_ = 10, min_ = 0, max_ = 100;
  TDirection direction_ = dirRightward;
  bool show_color_gradient_ = false;
  TColorMapping color_map_mode_ = cgmStretch;
  std::array<TColor, ColorMapSize> color_map_{};
  TColor color_backgnd_ = clSilver, color_margin_ = clSilver, color_grid_ = clBlack;
  TColor color_dark_ = clGray, color_light_ = clWhite;
  int grid_dist_ = 0;
  int margin_left_ = 4, margin_right_ = 4, margin_top_ = 4, margin_bottom_ = 4;
  TFrameStyle frame_style_outer_ = fsRaised, frame_style_inner_ = fsLowered;
  TColorScheme color_scheme_ = csBWG;
  std::string back_ground_img_;
  std::unique_ptr<TBitmap> picture_;
  bool text_visible_ = true;
  int text_pos_x_ = 14, text_pos_y_ = 14;
  TAlignment text_alignment_ = taCenter;
  int text_angle_ = 0, text_dec_places_ = 0;
  bool auto_inc_ = false;
  double auto_inc_step_ = 1;
  int start_interval_ = 1500, repeat_interval_ = 700;
  bool first_tick_ = false;
  std::unique_ptr<TProgBarTimerWindow> timer_window_;
};

}  // namespace quor
