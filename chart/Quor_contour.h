// The contour plot: a chart that samples z = f(x, y) from the application on a grid of pivots
// over layer 1's window and shows it as iso-level dots or a colour surface, cached between
// paints. Stands on the chart core, the colour arrays, TMatrix, TByteMatrix and TColorScale.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/Quor_dstruct.h"
#include "base/Quor_quorcolors.h"
#include "chart/Quor_ColorScale.h"
#include "chart/Quor_rchart.h"
#include "math/Quor_matrix.h"

namespace quor {

enum TContourPlotMode : uint8_t { cpmDots, cpmMonoDots, cpmColorSurface, cpmColorSurfNoIp };

// z and Mask come in as 0.0 and the pivot's present mask; the handler may change both.
using TEstimateZValEvent = std::function<void(TObject* Sender, double x, double y, int pivx,
                                              int pivy, double& z, uint8_t& Mask)>;
using TOnPercentDoneEvent = std::function<void(TObject* Sender, int PercentDone)>;

constexpr int MaxContourPivots = 1000;

class TContourPlot : public TCustomRChart {
 public:
  explicit TContourPlot(TComponent* AOwner);
  ~TContourPlot() override;

  void Assign(TPersistent* Source) override;

  TContourPlotMode PlotMode() const { return plot_mode_; }
  void SetPlotMode(TContourPlotMode Value);
  // Each end pushes the other along to keep IsoLow < IsoHigh; NaN and infinities are refused.
  double IsoLow() const { return iso_low_; }
  void SetIsoLow(double Value);
  double IsoHigh() const { return iso_high_; }
  void SetIsoHigh(double Value);
  // Zero, negative or NaN gives no iso levels.
  double IsoDist() const { return iso_dist_; }
  void SetIsoDist(double Value);
  // Each limited to 2..1000; changing either clears all masks.
  int NumPivotsX() const { return num_x_; }
  void SetNumPivotsX(int Value);
  int NumPivotsY() const { return num_y_; }
  void SetNumPivotsY(int Value);
  // 5 * the larger pivot count; setting it (10..5000) shares the pivots by the plot's shape.
  int PivotResolution() const;
  void SetPivotResolution(int Value);
  // When false no values are asked for: pivots read 0.0. The control itself stays enabled.
  bool Enabled() const { return estimate_enabled_; }
  void SetEnabled(bool Value) override;
  // Not owned: the plot forgets it when it is destroyed.
  TColorScale* AttachedColorScale() const { return attached_scale_; }
  void SetAttachedColorScale(TColorScale* Value);

  void SetChartColor(TColor Value);
  void SetChartFrameColor(TColor Value);
  void SetMarginLeft(int Value);
  void SetMarginRight(int Value);
  void SetMarginTop(int Value);
  void SetMarginBottom(int Value);
  void SetShadowWidth(int Value);

  TScalePropsHoriz* ScaleX() const { return ScalePropsX(1); }
  TScalePropsVert* ScaleY() const { return ScalePropsY(1); }
  using TCustomRChart::CrossHair;
  TCrossHair* CrossHair() const { return TCustomRChart::CrossHair(1); }
  void SetCrossHair(TCrossHair* Value);

  // The function behind OnEstimateZVal changed: sample again at the next paint.
  void Recalc();
  using TCustomRChart::SetRange;
  void SetRange(double LowX, double LowY, double HighX, double HighY);
  void SetSuppressPaint(bool Value) override;

  // Owned palettes; a change of ColorArray re-renders and updates the attached colour scale.
  TColorArray* ColorArray() const { return color_array_.get(); }
  TColorArray* MaskColors() const { return mask_colors_.get(); }
  // The pivots' values (column = pivot along x) and masks of the last sampling. An application
  // may preset masks; a matrix of another shape is brought to the grid's at the next sampling.
  TMatrix* PivotValues() const { return values_.get(); }
  TByteMatrix* PivotMasks() const { return masks_.get(); }
  double ZValMax() const { return zval_max_; }
  double ZValMin() const { return zval_min_; }
  bool SurfaceValid() const { return surface_valid_; }

  TEstimateZValEvent OnEstimateZVal;
  TOnPercentDoneEvent OnProgress;

 protected:
  void AssignTo(TPersistent* Dest) override;
  void CreateWnd() override;
  void Paint() override;
  void Resize() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DrawChartItems(TBitmap* Bitmap, int OffsetX, int OffsetY, bool NoGrid,
                      bool Monochrome) override;

 private:
  // What a cached surface was rendered for: layer 1's window and the plot area.
  struct TRenderKey {
    double XLow = 0, XHigh = 0, YLow = 0, YHigh = 0;
    int Width = -1, Height = -1;
    bool operator==(const TRenderKey&) const = default;
  };
  TRenderKey CurrentKey() const;
  void InvalidateSurface();
  void InvalidateAndPaint();
  void RebuildMatrices();
  void UpdateColorScale();

  // Sampling and rendering (Quor_contour_render.cpp).
  struct TSurfaceWriter;
  void Progress(int Percent);
  void Sample();
  void RenderSurface(TBitmap* Bitmap, int OffsetX, int OffsetY);
  void RenderCell(TSurfaceWriter& W, int I, int J);
  void RenderIsoDots(TSurfaceWriter& W, int I, int J);
  void RenderMasks(TBitmap* Bitmap, int OffsetX, int OffsetY);
  // Labels and any items of the core, drawn into the cached surface.
  void DrawCoreItems(TBitmap* Bitmap, int OffsetX, int OffsetY, bool Monochrome);

  TContourPlotMode plot_mode_ = cpmColorSurface;
  std::unique_ptr<TMatrix> values_;
  std::unique_ptr<TByteMatrix> masks_;
  int num_x_ = 2, num_y_ = 2;
  double iso_low_ = -1.0, iso_high_ = 1.0, iso_dist_ = 0.1;
  double zval_max_ = -1.7e308, zval_min_ = 1.7e308;
  bool estimate_enabled_ = true;
  bool surface_valid_ = false;
  TRenderKey rendered_for_;
  TBitmap surface_;  // the plot-area image as last rendered
  TColorScale* attached_scale_ = nullptr;
  std::unique_ptr<TColorArray> color_array_;
  std::unique_ptr<TColorArray> mask_colors_;
};

}  // namespace quor
