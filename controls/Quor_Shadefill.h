// The gradient panel: a windowless area filled with a stepped gradient between two colours in
// one of nine patterns, with an optional raster of grid lines and a frame. Stands on the
// toolkit's windowless control and the frame drawing of the base library.
#pragma once

#include <cstdint>
#include <memory>

#include "base/Quor_quorbase.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Controls.h"

namespace quor {

enum TGradType : uint8_t {
  gtHoriz,
  gtVert,
  gtMidBandHoriz,
  gtMidBandVert,
  gtEllipticFull,
  gtEllipticFit,
  gtRadial,
  gtDiagGrid,
  gtRect
};
enum TGridMode : uint8_t { gmNone, gmHoriz, gmVert, gmBoth };

class TShadefill : public TGraphicControl {
 public:
  explicit TShadefill(TComponent* AOwner);
  ~TShadefill() override;

  // The gradient runs from ColorFirst (top, left or centre) to ColorLast; flipping exchanges
  // which stored colour each of them shows.
  TColor ColorFirst() const { return flipped_ ? color_b_ : color_a_; }
  void SetColorFirst(TColor Value);
  TColor ColorLast() const { return flipped_ ? color_a_ : color_b_; }
  void SetColorLast(TColor Value);
  bool ColorFlipped() const { return flipped_; }
  void SetColorFlipped(bool Value);
  // Colour steps, 1 to 255.
  int NrColors() const { return nr_colors_; }
  void SetNrColors(int Value);
  TGradType FillType() const { return fill_type_; }
  void SetFillType(TGradType Value);
  TGridMode GridMode() const { return grid_mode_; }
  void SetGridMode(TGridMode Value);
  TColor GridColor() const { return grid_color_; }
  void SetGridColor(TColor Value);
  TFrameStyle FrameStyle() const { return frame_style_; }
  void SetFrameStyle(TFrameStyle Value);

  // Colour step K of N between ColorFirst and ColorLast; ColorFirst when N is 0.
  TColor StepColor(int K, int N) const;

  // Raised after every paint.
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;

 private:
  void DrawGradient(TCanvas* C, int W, int H);
  // Row Y of the bitmap from X1 up to X2 (exclusive), clipped to the bitmap.
  void FillRow(int Y, int X1, int X2, TColor Color);
  void DrawBands(int W, int H, bool Vertical, bool MidBand);
  void DrawEllipses(int W, int H, int RX, int RY, TColor Outside);
  void DrawRectangles(int W, int H);
  void DrawRadial(TCanvas* C, int W, int H);
  void DrawDiagGrid(int W, int H);
  void DrawRaster(int W, int H);

  TColor color_a_ = clMaroon;
  TColor color_b_ = clYellow;
  bool flipped_ = false;
  int nr_colors_ = 16;
  TGradType fill_type_ = gtHoriz;
  TGridMode grid_mode_ = gmNone;
  TColor grid_color_ = clNavy;
  TFrameStyle frame_style_ = fsNone;
  std::unique_ptr<TBitmap> buffer_;
};

}  // namespace quor
