// The contour plot's life cycle, settings and paint pipeline; the surface itself is sampled and
// rendered in Quor_contour_render.cpp.
#include <cmath>

#include "chart/Quor_contour.h"
#include "platform/core/MathRtl.h"
#include "platform/core/ScopeGuard.h"

namespace quor {

namespace {

constexpr int MinResolution = 10, MaxResolution = 5000;

// The smallest value above V that keeps one unit of distance where doubles still can.
double StepAbove(double V) { return V + 1 > V ? V + 1 : std::nextafter(V, HUGE_VAL); }
// Mirror of StepAbove. At 1e16 neighbouring doubles lie 2 apart, so V - 1 rounds back to V and
// nextafter supplies the step, giving 1e16 - 2.
double StepBelow(double V) { return V - 1 < V ? V - 1 : std::nextafter(V, -HUGE_VAL); }

}  // namespace

TContourPlot::TContourPlot(TComponent* AOwner) : TCustomRChart(AOwner) {
  // One pivot per five pixels: a plot area 500 wide gets 100. At least two are needed, as the
  // pivot spacing divides by the count less one.
  num_x_ = std::clamp((Width() - margin_left_ - margin_right_) / 5, 2, MaxContourPivots);
  num_y_ = std::clamp((Height() - margin_top_ - margin_bottom_) / 5, 2, MaxContourPivots);
  values_ = std::make_unique<TMatrix>(nullptr);
  masks_ = std::make_unique<TByteMatrix>(nullptr);
  values_->ResizeAndClear(num_x_, num_y_);
  masks_->Resize(num_x_, num_y_);
  masks_->Fill(0);
  mask_colors_ = std::make_unique<TColorArray>(nullptr);
  // One colour for each nonzero mask byte, 1 to 255; mask 0 marks an unmasked pivot and needs
  // none. The interpolation fills the whole array first, then the loop replaces the first 16
  // entries with distinct colours.
  mask_colors_->SetSize(255);
  mask_colors_->FillByInterpolation(0, {clBlack, clBlue, clLime, clRed, clYellow, clWhite});
  for (int i = 1; i <= 16; ++i) mask_colors_->SetColorElem(i, PredefinedColors[i - 1]);
  SetIsometric(false);
  color_array_ = std::make_unique<TColorArray>(nullptr);
  color_array_->OnChange = [this](TObject*) {
    UpdateColorScale();
    InvalidateAndPaint();
  };
  SetGridStyle(gsPoints);
  SetGridDx(0);
  SetGridDy(0);
  SetPanGridDx(1.0);
  SetPanGridDy(1.0);
  TCustomRChart::SetRange(1, -5.2, -5.2, 5.2, 5.2);
  for (int L = 1; L <= MaxChartLayers; ++L) {
    ScalePropsX(L)->SetVisible(L == 1);
    ScalePropsY(L)->SetVisible(L == 1);
  }
  // Labels are part of the cached surface picture, so a changed label has to invalidate it; a mere
  // repaint would show the old text.
  for (int i = 1; i <= MaxTextLabels; ++i)
    TextLabels(i)->OnChange = [this](TObject*) { InvalidateAndPaint(); };
  surface_.SetPixelFormat(pf32bit);
}

// Detaching withdraws the free notification, so the scale, which may outlive the plot, keeps no
// reference to it.
TContourPlot::~TContourPlot() { SetAttachedColorScale(nullptr); }

// The core allows painting once the window exists; the first paint samples.
void TContourPlot::CreateWnd() {
  TCustomRChart::CreateWnd();
  InvalidateSurface();
}

// ---------------------------------------------------------------------------------------------
// Settings

void TContourPlot::SetPlotMode(TContourPlotMode Value) {
  if (Value == plot_mode_) return;
  plot_mode_ = Value;
  InvalidateAndPaint();
}

// With the default ends -1 and 1, SetIsoLow(5) moves IsoHigh to 6, so that the span that colour
// and level calculations divide by stays above zero.
void TContourPlot::SetIsoLow(double Value) {
  if (Value == iso_low_ || !std::isfinite(Value)) return;
  iso_low_ = Value;
  if (!(iso_high_ > Value)) iso_high_ = StepAbove(Value);
  InvalidateSurface();
  UpdateColorScale();
  Paint();
}

void TContourPlot::SetIsoHigh(double Value) {
  if (Value == iso_high_ || !std::isfinite(Value)) return;
  iso_high_ = Value;
  // Pushes the other way: with IsoLow at -1, SetIsoHigh(-3) moves it to -4.
  if (!(Value > iso_low_)) iso_low_ = StepBelow(Value);
  InvalidateSurface();
  UpdateColorScale();
  Paint();
}

void TContourPlot::SetIsoDist(double Value) {
  if (Value == iso_dist_) return;
  iso_dist_ = Value;
  InvalidateAndPaint();
}

// An unchanged count is not filtered out: setting the same number again still clears the masks and
// samples anew.
void TContourPlot::SetNumPivotsX(int Value) {
  num_x_ = std::clamp(Value, 2, MaxContourPivots);
  RebuildMatrices();
}

void TContourPlot::SetNumPivotsY(int Value) {
  num_y_ = std::clamp(Value, 2, MaxContourPivots);
  RebuildMatrices();
}

int TContourPlot::PivotResolution() const { return 5 * std::max(num_x_, num_y_); }

// Value / 5 counts the cells along the longer side, and one more pivot closes the last cell. For a
// 400 x 200 plot area, 100 gives 21 pivots along x and Round(20 * 200 / 400) + 1 = 11 along y;
// PivotResolution then reads 105.
void TContourPlot::SetPivotResolution(int Value) {
  Value = std::clamp(Value, MinResolution, MaxResolution);
  // A plot area without extent shares the pivots as a square one would.
  const int a = std::max(1, Width() - margin_left_ - margin_right_);
  const int b = std::max(1, Height() - margin_top_ - margin_bottom_);
  const int longSide = Value / 5 + 1;
  if (a < b) {
    num_y_ = longSide;
    num_x_ = int(Round(Value / 5.0 * a / b)) + 1;
  } else {
    num_x_ = longSide;
    num_y_ = int(Round(Value / 5.0 * b / a)) + 1;
  }
  // A very flat plot area can round to no cells: at 1000 x 5 and Value 100 the short side gets
  // Round(0.1) + 1 = 1 pivot, too few for a spacing.
  num_x_ = std::max(num_x_, 2);
  num_y_ = std::max(num_y_, 2);
  RebuildMatrices();
}

// Call after the counts are set. Old masks are dropped because their indices would now stand for
// other places in the window.
void TContourPlot::RebuildMatrices() {
  values_->ResizeAndClear(num_x_, num_y_);
  masks_->Resize(num_x_, num_y_);
  masks_->Fill(0);
  InvalidateAndPaint();
}

// Leaves the cached surface valid, so the flag takes effect at the next sampling, for instance
// after Recalc.
void TContourPlot::SetEnabled(bool Value) {
  if (Value == estimate_enabled_) return;
  estimate_enabled_ = Value;
  Paint();
}

void TContourPlot::SetAttachedColorScale(TColorScale* Value) {
  if (Value == attached_scale_) return;
  // The old scale must be released before the pointer is overwritten, and the new one registered
  // so that Notification hears of its destruction.
  if (attached_scale_ != nullptr) attached_scale_->RemoveFreeNotification(this);
  attached_scale_ = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TContourPlot::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomRChart::Notification(AComponent, Operation);
  // Without this, UpdateColorScale would write to a destroyed scale.
  if (Operation == opRemove && AComponent == attached_scale_) attached_scale_ = nullptr;
}

void TContourPlot::UpdateColorScale() {
  if (attached_scale_ == nullptr) return;
  attached_scale_->ColorArray()->CopyFrom(color_array_.get(), 1, color_array_->Size(), 1);
  attached_scale_->SetColorLow(iso_low_);
  attached_scale_->SetColorHigh(iso_high_);
}

void TContourPlot::SetChartColor(TColor Value) {
  if (Value == ChartColor()) return;
  // Invalidated before the inherited setter, so that a repaint it starts already renders anew. The
  // cached picture contains the background, hence the need.
  InvalidateSurface();
  TCustomRChart::SetChartColor(Value);
}

void TContourPlot::SetChartFrameColor(TColor Value) {
  if (Value == ChartFrameColor()) return;
  InvalidateSurface();
  TCustomRChart::SetChartFrameColor(Value);
}

void TContourPlot::SetMarginLeft(int Value) {
  InvalidateSurface();
  TCustomRChart::SetMarginLeft(Value);
}

void TContourPlot::SetMarginRight(int Value) {
  InvalidateSurface();
  TCustomRChart::SetMarginRight(Value);
}

void TContourPlot::SetMarginTop(int Value) {
  InvalidateSurface();
  TCustomRChart::SetMarginTop(Value);
}

void TContourPlot::SetMarginBottom(int Value) {
  InvalidateSurface();
  TCustomRChart::SetMarginBottom(Value);
}

void TContourPlot::SetShadowWidth(int Value) {
  InvalidateSurface();
  TCustomRChart::SetShadowWidth(Value);
}

void TContourPlot::SetCrossHair(TCrossHair* Value) {
  TCrossHair* c = CrossHair();
  if (Value == nullptr || Value == c) return;
  // The plot keeps its own cross hair object and takes over only Value's settings; putting the
  // handler back keeps it connected whatever Assign does to OnChange.
  TNotifyEvent keep = c->OnChange;
  c->Assign(Value);
  c->OnChange = std::move(keep);
  RedrawIfAuto();
}

// ---------------------------------------------------------------------------------------------
// Invalidation

void TContourPlot::InvalidateSurface() { surface_valid_ = false; }

// The flag goes first, as Paint decides by it. If Paint returns early, the flag stays cleared and
// the next paint that gets through does the rendering.
void TContourPlot::InvalidateAndPaint() {
  InvalidateSurface();
  Paint();
}

// A changed function leaves the render key equal, so Paint could not notice it by itself.
void TContourPlot::Recalc() { InvalidateAndPaint(); }

void TContourPlot::SetRange(double LowX, double LowY, double HighX, double HighY) {
  InvalidateSurface();
  TCustomRChart::SetRange(1, LowX, LowY, HighX, HighY);
}

void TContourPlot::SetSuppressPaint(bool Value) {
  if (Value == SuppressPaint()) return;
  // Settings changed while painting was suppressed are picked up by a fresh rendering once it is
  // allowed again.
  if (!Value) InvalidateSurface();
  TCustomRChart::SetSuppressPaint(Value);
}

// Runs beside the application's OnResize, which the inherited Resize raises.
void TContourPlot::Resize() {
  InvalidateSurface();
  TCustomRChart::Resize();
}

// Holds neither the right and bottom margins nor the shadow width; changes of those rely on their
// setters calling InvalidateSurface.
TContourPlot::TRenderKey TContourPlot::CurrentKey() const {
  const TScaleProps* x = ScalePropsX(1);
  const TScaleProps* y = ScalePropsY(1);
  return {x->RangeLow(), x->RangeHigh(), y->RangeLow(), y->RangeHigh(), Width() - margin_left_,
          Height() - margin_top_};
}

// ---------------------------------------------------------------------------------------------
// Painting

void TContourPlot::Paint() {
  if ((!Visible() && !Designing()) || IsLoading() || SuppressPaint()) return;
  // Zooming, panning and resizing change the window however they came about.
  if (!(CurrentKey() == rendered_for_)) InvalidateSurface();
  DrawFrameAndScales(FullImage()->Canvas());
  // The background is needed only under a new rendering; a valid cached picture already includes
  // it.
  if (!surface_valid_) DrawChartArea(PlotImage()->Canvas(), 0, 0);
  DrawChartItems(PlotImage(), 0, 0, false, false);
  FullImage()->Canvas()->Draw(margin_left_, margin_top_, PlotImage());
  DrawOverlayAndShow(0, 0, Canvas(), FullImage());
}

void TContourPlot::DrawChartItems(TBitmap* Bitmap, int OffsetX, int OffsetY, bool,
                                  bool Monochrome) {
  TCanvas* C = Bitmap->Canvas();
  // Paint has made this check already; here it covers calls arriving by another route, which need
  // the background redrawn as well.
  if (surface_valid_ && !(CurrentKey() == rendered_for_)) {
    InvalidateSurface();
    DrawChartArea(C, OffsetX, OffsetY);
  }
  if (!surface_valid_ && values_) {
    // The order matters: rendering reads the sampled values and masks, and the core items must be
    // in the bitmap before it is cached. The valid flag comes last, so an exception from an
    // application handler leaves the surface to be rendered again.
    Sample();
    RenderSurface(Bitmap, OffsetX, OffsetY);
    DrawCoreItems(Bitmap, OffsetX, OffsetY, Monochrome);
    surface_.Assign(Bitmap);
    rendered_for_ = CurrentKey();
    surface_valid_ = true;
  } else if (surface_valid_) {
    C->Draw(0, 0, &surface_);
  }
  // Raised after the picture is cached, so what the application draws here never enters the cache
  // and is drawn afresh at each paint.
  if (OnDataRendered) OnDataRendered(this, C, margin_top_, margin_left_);
  const int W = Width() - margin_left_ - margin_right_ - shadow_width_;
  const int H = Height() - margin_top_ - margin_bottom_ - shadow_width_;
  // The pen is set up in full because the handler above may have left it in another state.
  C->Pen()->SetColor(ChartFrameColor());
  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetMode(pmCopy);
  C->MoveTo(0, 0);
  C->LineTo(W, 0);
  C->LineTo(W, H);
  C->LineTo(0, H);
  C->LineTo(0, 0);
}

// The core draws the text labels (and any items an application added) without its grid, which
// the surface covers, and without raising the render events, which come once per paint.
void TContourPlot::DrawCoreItems(TBitmap* Bitmap, int OffsetX, int OffsetY, bool Monochrome) {
  TValueScope<TRenderEvent> before(OnBeforeRenderData, nullptr);
  TValueScope<TRenderEvent> after(OnDataRendered, nullptr);
  // The qualified call is essential: the virtual one would come back through DrawChartItems to
  // this method without end.
  TCustomRChart::DrawChartItems(Bitmap, OffsetX, OffsetY, true, Monochrome);
}

// ---------------------------------------------------------------------------------------------
// Copies

void TContourPlot::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TContourPlot*>(Source);
  if (S == nullptr) {
    TCustomRChart::Assign(Source);
    return;
  }
  plot_mode_ = S->plot_mode_;
  values_->Assign(S->values_.get());
  masks_->Assign(S->masks_.get());
  num_x_ = S->num_x_;
  num_y_ = S->num_y_;
  iso_low_ = S->iso_low_;
  iso_high_ = S->iso_high_;
  iso_dist_ = S->iso_dist_;
  zval_max_ = S->zval_max_;
  zval_min_ = S->zval_min_;
  surface_valid_ = S->surface_valid_;
  OnEstimateZVal = S->OnEstimateZVal;
  OnProgress = S->OnProgress;
  // Both plots then share the scale, which neither owns, and each registers for its own
  // notification.
  SetAttachedColorScale(S->attached_scale_);
  TCustomRChart::Assign(Source);
  // The cached picture is this plot's own: a copied valid flag alone would show a stale one.
  if (surface_valid_ && S->surface_.Width() > 0) {
    surface_.Assign(&S->surface_);
    // The key travels with the picture: if this plot has another size or window, Paint finds the
    // keys unequal and renders anew.
    rendered_for_ = S->rendered_for_;
  } else {
    surface_valid_ = false;
  }
  Paint();
}

// Hands over to the target's Assign, so the choice of what is copied between contour plots stays
// in one place.
void TContourPlot::AssignTo(TPersistent* Dest) {
  if (auto* D = dynamic_cast<TContourPlot*>(Dest))
    D->Assign(this);
  else
    TCustomRChart::AssignTo(Dest);
}

}  // namespace quor
