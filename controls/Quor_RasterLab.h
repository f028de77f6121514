// The dot-matrix label: a text shown as square dots, like a light-emitting dot display, from a
// built-in 7-column font or sampled from any font, scrolling in four directions by a timer.
// Stands on the toolkit's windowless control and timers and the base library's frame types.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/Quor_quorbase.h"
#include "platform/ui/Controls.h"

namespace quor {

class EQuorRasterLabError : public EQuorError {
 public:
  using EQuorError::EQuorError;
};

enum TRDScrollMode : uint8_t { rdsmOff, rdsmLeft, rdsmRight, rdsmDown, rdsmUp };
enum TRDBlockMode : uint8_t { rdbmOff, rdbmOn, rdbmRaster };

// The dots of every character code: bit k of Rows[code][row] lights column k.
struct TRDGlyphSet {
  int Width = 0;   // widest glyph in dot columns
  int Height = 0;  // glyph height in dot rows
  std::array<uint8_t, 256> Left{};
  std::array<uint8_t, 256> Right{};
  std::array<std::array<uint32_t, 32>, 256> Rows{};
};

// The built-in font "default": 12 rows, 7 columns, codes 32 to 255 (Windows-1252).
const TRDGlyphSet& DefaultRasterFont();

class TRasterLabTimerWindow;

class TRasterLab : public TGraphicControl {
 public:
  explicit TRasterLab(TComponent* AOwner);
  ~TRasterLab() override;

  // UTF-8; each character is looked up by its Windows-1252 code.
  const std::string& Text() const { return text_; }
  void SetText(const std::string& Value);
  int DotSize() const { return dot_size_; }
  void SetDotSize(int Value);  // 1..32
  int DotSpacing() const { return dot_spacing_; }
  void SetDotSpacing(int Value);  // 0..3
  int PosX() const { return pos_x_; }
  void SetPosX(int Value);
  int PosY() const { return pos_y_; }
  void SetPosY(int Value);
  bool Proportional() const { return proportional_; }
  void SetProportional(bool Value);
  TRDBlockMode CharBlockMode() const { return block_mode_; }
  void SetCharBlockMode(TRDBlockMode Value);
  bool AutoHeight() const { return auto_height_; }
  void SetAutoHeight(bool Value);
  bool AutoCenter() const { return auto_center_; }
  void SetAutoCenter(bool Value);
  TColor ColorDotOn() const { return color_dot_on_; }
  void SetColorDotOn(TColor Value);
  TColor ColorDotOff() const { return color_dot_off_; }
  void SetColorDotOff(TColor Value);
  TColor ColorLabBakG() const { return color_lab_bakg_; }
  void SetColorLabBakG(TColor Value);
  TFrameStyle FrameStyle() const { return frame_style_; }
  void SetFrameStyle(TFrameStyle Value);
  TColorScheme ColorScheme() const { return color_scheme_; }
  void SetColorScheme(TColorScheme Value);
  TRDScrollMode ScrollMode() const { return scroll_mode_; }
  void SetScrollMode(TRDScrollMode Value);
  int ScrollInterval() const { return scroll_interval_; }
  void SetScrollInterval(int Value);  // milliseconds, at least 10
  int ScrollIncrement() const { return scroll_increment_; }
  void SetScrollIncrement(int Value);  // pixels, 0 gives 1, negative values their magnitude
  bool ScrollLoop() const { return scroll_loop_; }
  void SetScrollLoop(bool Value);
  // Assigning the scroll event through the setter restarts the timer, as a stored form does.
  void SetOnScrollTimer(TNotifyEvent Value);

  const TRDGlyphSet& GlyphSet() const { return glyphs_; }
  // The width in pixels the text takes, by the glyph widths (what AutoCenter centres).
  int TextWidth() const;
  // The width of the text from the last drawing (what scrolling leaves the control by).
  int DrawnTextWidth() const { return drawn_width_; }
  int ScrollX() const { return scroll_x_; }
  int ScrollY() const { return scroll_y_; }
  // 0 for no frame, 1 for the single lines, 2 for the double ones.
  int FrameWidth() const;

  void Assign(TPersistent* Source) override;
  void AssignTo(TPersistent* Dest) override;

  TNotifyEvent OnScrollTimer;
  TNotifyEvent OnScrollLoopRestart;

 protected:
  void Paint() override;
  void FontChanged() override;

 private:
  friend class TRasterLabTimerWindow;
  void Tick();
  void ScrollStep();
  void RestartTimer();
  void RebuildGlyphs();
  void ApplyAutoSize();
  void SizeChanged();  // the dot geometry changed: AutoHeight, AutoCenter, repaint
  void RequestPaint();
  int Pitch() const { return dot_size_ + dot_spacing_; }
  void DrawChar(TCanvas* C, uint8_t Code, int X0, int Y0) const;
  int Advance(uint8_t Code) const;
  void PaintFrame(TCanvas* C, int W, int H) const;

  std::string text_ = "Text";
  std::string codes_;  // text_ in Windows-1252
  int dot_size_ = 3, dot_spacing_ = 1;
  int pos_x_ = 1, pos_y_ = 1;
  bool proportional_ = true;
  TRDBlockMode block_mode_ = rdbmOn;
  bool auto_height_ = false, auto_center_ = false;
  TColor color_dot_on_ = TColor(0x00FF00), color_dot_off_ = TColor(0x404040);
  TColor color_lab_bakg_ = clBlack;
  TColor color_dark_ = clGray, color_light_ = clWhite;
  TFrameStyle frame_style_ = fsLowered;
  TColorScheme color_scheme_ = csBWG;
  TRDScrollMode scroll_mode_ = rdsmOff;
  int scroll_interval_ = 100, scroll_increment_ = 1;
  bool scroll_loop_ = true;
  bool running_ = false;
  int scroll_x_ = 0, scroll_y_ = 0;
  int drawn_width_ = 0;
  TRDGlyphSet glyphs_;
  std::unique_ptr<TRasterLabTimerWindow> timer_window_;
};

}  // namespace quor
