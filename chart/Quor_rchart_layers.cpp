// The chart's layers: the data-to-pixel scaling of every layer, the range steps through which
// every window change passes (widening, joined, plain), joins, limits, the zoom history and the
// automatic ranges fitted to the items.
#include <algorithm>
#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "chart/Quor_rchart.h"

namespace quor {

TScalePropsHoriz* TCustomRChart::ScalePropsX(int Layer) const {
  return props_x_[Layer >= 1 && Layer <= MaxChartLayers ? Layer : 1].get();
}

TScalePropsVert* TCustomRChart::ScalePropsY(int Layer) const {
  return props_y_[Layer >= 1 && Layer <= MaxChartLayers ? Layer : 1].get();
}

TScale* TCustomRChart::AxisX(int Layer) const { return axis_x_[ClampLayer(Layer)]; }
TScale* TCustomRChart::AxisY(int Layer) const { return axis_y_[ClampLayer(Layer)]; }

// ---------------------------------------------------------------------------------------------
// Scaling

// Low maps to the first pixel edge, high to the second: left to right for x, bottom to top
// for y.
void TCustomRChart::ScaleAxis(bool Horiz, int L) {
  const TScaleProps* p = Horiz ? static_cast<TScaleProps*>(props_x_[L].get()) : props_y_[L].get();
  long double lo = p->RangeLow(), hi = p->RangeHigh();
  const int span = Horiz ? PlotWidth() : PlotHeight();
  const long double e0 = Horiz ? margin_left_ : Height() - margin_bottom_ - shadow_width_;
  const long double e1 = Horiz ? Width() - margin_right_ - shadow_width_ : margin_top_;
  long double& k = Horiz ? kx_[L] : ky_[L];
  long double& d = Horiz ? dx_[L] : dy_[L];
  if (p->Logarithmic()) {
    if (lo <= 0 || hi <= 0) throw EQuorRChartError("Logarithmic axis must not be negative.");
    lo = std::log(lo);
    hi = std::log(hi);
  }
  if (span <= 0 || hi == lo) {
    k = 0;
    d = (Horiz ? Width() : Height()) / 2;
    return;
  }
  k = (e1 - e0) / (hi - lo);
  d = (e0 * hi - e1 * lo) / (hi - lo);
}

void TCustomRChart::RecalcScaling() {
  if (IsLoading()) return;
  for (int L = 1; L <= MaxChartLayers; ++L) {
    ScaleAxis(true, L);
    ScaleAxis(false, L);
  }
}

namespace {

// Nearest pixel, halves to even (the default rounding mode), within the 32-bit range; NaN lies
// far outside. Rounding through double keeps this a single instruction.
int PixelRound(long double V) {
  if (!(V > -2147483647.0L)) return -2147483647;
  if (!(V < 2147483647.0L)) return 2147483647;
#if defined(__SSE2__)
  return _mm_cvtsd_si32(_mm_set_sd(double(V)));
#else
  return int(std::lrint(double(V)));
#endif
}

}  // namespace

void TCustomRChart::DataToPixel(int Layer, double X, double Y, int& PX, int& PY) const {
  const int L = ClampLayer(Layer);
  const TScaleProps* px = props_x_[L].get();
  const TScaleProps* py = props_y_[L].get();
  if (px->Logarithmic())
    PX = X <= 1e-100 ? (px->RangeHigh() >= px->RangeLow() ? 0 : Width())
                     : PixelRound(kx_[L] * std::log((long double)X) + dx_[L]);
  else
    PX = PixelRound(kx_[L] * X + dx_[L]);
  if (py->Logarithmic())
    PY = Y <= 1e-100 ? (py->RangeHigh() >= py->RangeLow() ? Height() : 0)
                     : PixelRound(ky_[L] * std::log((long double)Y) + dy_[L]);
  else
    PY = PixelRound(ky_[L] * Y + dy_[L]);
}

// A layer without a span (factor 0) reads as its window's low end.
void TCustomRChart::PixelToData(int Layer, int PX, int PY, double& X, double& Y) const {
  const int L = ClampLayer(Layer);
  const TScaleProps* px = props_x_[L].get();
  const TScaleProps* py = props_y_[L].get();
  if (kx_[L] == 0)
    X = px->RangeLow();
  else
    X = double(px->Logarithmic() ? std::exp((PX - dx_[L]) / kx_[L]) : (PX - dx_[L]) / kx_[L]);
  if (ky_[L] == 0)
    Y = py->RangeLow();
  else
    Y = double(py->Logarithmic() ? std::exp((PY - dy_[L]) / ky_[L]) : (PY - dy_[L]) / ky_[L]);
}

// ---------------------------------------------------------------------------------------------
// Range steps

void TCustomRChart::RecentreIsometric(double XLow, double XHigh, double& YLow,
                                      double& YHigh) const {
  const double half = (XHigh - XLow) * (PlotHeight() + 1) / (PlotWidth() + 1) * aspect_y_ /
                      aspect_x_ / 2;
  const double c = (YLow + YHigh) / 2;
  YHigh = c + half;
  YLow = c - half;
}

void TCustomRChart::RecentreLayer(int L) {
  TScalePropsVert* py = props_y_[L].get();
  double lo = py->RangeLow(), hi = py->RangeHigh();
  RecentreIsometric(props_x_[L]->RangeLow(), props_x_[L]->RangeHigh(), lo, hi);
  ++quiet_props_;
  py->SetRangeHigh(hi);
  py->SetRangeLow(lo);
  --quiet_props_;
  ApplyLayerScales(L);
}

void TCustomRChart::SetRange(int Layer, double XLow, double YLow, double XHigh, double YHigh) {
  if (!std::isfinite(XLow) || !std::isfinite(YLow) || !std::isfinite(XHigh) ||
      !std::isfinite(YHigh) || Layer < 0 || Layer > MaxChartLayers)
    return;
  const int first = Layer == 0 ? 1 : Layer, last = Layer == 0 ? MaxChartLayers : Layer;
  for (int L = first; L <= last; ++L) WideningRangeStep(L, XLow, YLow, XHigh, YHigh, true, false);
  if (!IsLoading()) RedrawIfAuto();
}

void TCustomRChart::WideningRangeStep(int L, double XLow, double YLow, double XHigh,
                                      double YHigh, bool History, bool Limits) {
  // Half of MinRange would be lost in the precision of a large value, and too narrow to label
  // at any but the smallest: a linear window spreads by the value's own magnitude to either
  // side (0 .. 2v), as identical points spread by one around 1; at zero MinRange remains.
  auto widen = [](const TScaleProps* p, double& lo, double& hi) {
    if (lo != hi) return;
    if (p->Logarithmic()) {
      hi *= 1.1;
      lo /= 1.1;
    } else {
      const double h = std::max(p->MinRange() / 2, std::fabs(lo));
      hi = std::min(hi + h, DBL_MAX);
      lo = std::max(lo - h, -DBL_MAX);
    }
  };
  widen(props_x_[L].get(), XLow, XHigh);
  widen(props_y_[L].get(), YLow, YHigh);
  if (isometric_) RecentreIsometric(XLow, XHigh, YLow, YHigh);
  JoinedRangeStep(L, XLow, YLow, XHigh, YHigh, History, Limits);
}

void TCustomRChart::JoinedRangeStep(int L, double XLow, double YLow, double XHigh,
                                    double YHigh, bool History, bool Limits) {
  const bool saved = suppress_paint_;
  suppress_paint_ = true;
  if (joints_->XControlledBy(L) != L) {
    XLow = props_x_[L]->RangeLow();
    XHigh = props_x_[L]->RangeHigh();
  }
  if (joints_->YControlledBy(L) != L) {
    YLow = props_y_[L]->RangeLow();
    YHigh = props_y_[L]->RangeHigh();
  }
  PlainRangeStep(L, XLow, YLow, XHigh, YHigh, History, Limits);
  // Followers record only when the step does: a pan, which records at its end, must not fill
  // the history with every intermediate window.
  for (int K = 1; K <= MaxChartLayers; ++K) {
    if (K == L) continue;
    const int cx = joints_->XControlledBy(K), cy = joints_->YControlledBy(K);
    if (cx != L && cy != L) continue;
    PlainRangeStep(K, props_x_[cx]->RangeLow(), props_y_[cy]->RangeLow(),
                   props_x_[cx]->RangeHigh(), props_y_[cy]->RangeHigh(), History, false);
  }
  SetSuppressPaint(saved);
}

namespace {

// Clamps a window into [Lo, Hi]; Keep shifts instead, so the window keeps its width.
void ClampToLimits(double& Low, double& High, long double Lo, long double Hi, bool Keep) {
  const double span = High - Low;
  if (Low < Lo) { Low = double(Lo); if (Keep) High = double(Lo) + span; }
  if (Low > Hi) { Low = double(Hi); if (Keep) High = double(Hi) + span; }
  if (High < Lo) { High = double(Lo); if (Keep) Low = double(Lo) - span; }
  if (High > Hi) { High = double(Hi); if (Keep) Low = double(Hi) - span; }
}

// Writes a window into the settings; false when it is refused or nothing changed.
bool TakeWindow(TScaleProps* P, double Low, double High) {
  if (!(std::fabs(Low - High) >= P->MinRange())) return false;
  const double oldLo = P->RangeLow(), oldHi = P->RangeHigh();
  if (P->Logarithmic()) {
    if (Low >= 1e-100) P->SetRangeLow(Low);
    if (High >= 1e-100) P->SetRangeHigh(High);
  } else {
    P->SetRangeLow(Low);
    P->SetRangeHigh(High);
  }
  return P->RangeLow() != oldLo || P->RangeHigh() != oldHi;
}

}  // namespace

void TCustomRChart::PlainRangeStep(int L, double XLow, double YLow, double XHigh, double YHigh,
                                   bool History, bool Limits) {
  // A pair of zero limits leaves its axis free: limits set for x alone must not squeeze the y
  // window into 0 .. 0.
  if (Limits) {
    const TMouseActMode m = mouse_action_;
    if (limit_x_low_ != 0 || limit_x_high_ != 0)
      ClampToLimits(XLow, XHigh, limit_x_low_, limit_x_high_, m == maPan || m == maPanHoriz);
    if (limit_y_low_ != 0 || limit_y_high_ != 0)
      ClampToLimits(YLow, YHigh, limit_y_low_, limit_y_high_, m == maPan || m == maPanVert);
  }
  ++quiet_props_;
  const bool cx = TakeWindow(props_x_[L].get(), XLow, XHigh);
  const bool cy = TakeWindow(props_y_[L].get(), YLow, YHigh);
  --quiet_props_;
  ApplyLayerScales(L);
  if (History && (cx || cy)) RecordHistory();
  RecalcScaling();
}

void TCustomRChart::FollowJoin(int N, int D, bool X) {
  const int xs = X ? D : N, ys = X ? N : D;
  PlainRangeStep(N, props_x_[xs]->RangeLow(), props_y_[ys]->RangeLow(),
                 props_x_[xs]->RangeHigh(), props_y_[ys]->RangeHigh(), false, false);
}

void TCustomRChart::ScalePropsChanged() {
  if (quiet_props_ > 0) return;
  const bool saved = suppress_paint_;
  suppress_paint_ = true;
  ApplyAllScales();
  for (int L = 1; L <= MaxChartLayers; ++L)
    JoinedRangeStep(L, props_x_[L]->RangeLow(), props_y_[L]->RangeLow(),
                    props_x_[L]->RangeHigh(), props_y_[L]->RangeHigh(), false, false);
  suppress_paint_ = saved;
  Paint();
}

void TCustomRChart::SetPanZoomLimits(double XLow, double YLow, double XHigh, double YHigh) {
  limit_x_low_ = XLow;
  limit_y_low_ = YLow;
  limit_x_high_ = XHigh;
  limit_y_high_ = YHigh;
}

// ---------------------------------------------------------------------------------------------
// Zoom history: a ring of 16 slots; the slot before HistoryIndex holds the current windows.

namespace {
int PrevSlot(int S) { return S == 1 ? HistoryDepth : S - 1; }
int NextSlot(int S) { return S == HistoryDepth ? 1 : S + 1; }
}  // namespace

void TCustomRChart::RecordHistory() {
  if (IsLoading()) return;
  auto& slot = history_[history_index_];
  for (int L = 1; L <= MaxChartLayers; ++L)
    slot[L] = {props_x_[L]->RangeLow(), props_y_[L]->RangeHigh(), props_x_[L]->RangeHigh(),
               props_y_[L]->RangeLow()};
  history_index_ = NextSlot(history_index_);
  history_behind_ = std::min(history_behind_ + 1, HistoryDepth);
  history_ahead_ = 0;
}

void TCustomRChart::ResetZoomHistory() {
  for (auto& slot : history_)
    for (auto& w : slot) w.fill(0);
  history_index_ = 1;
  history_behind_ = 0;
  history_ahead_ = 0;
  RecordHistory();
}

void TCustomRChart::ApplyHistorySlot(int Slot) {
  const bool saved = suppress_paint_;
  suppress_paint_ = true;
  for (int L = 1; L <= MaxChartLayers; ++L) {
    const auto& w = history_[Slot][L];
    PlainRangeStep(L, w[0], w[3], w[2], w[1], false, false);
  }
  suppress_paint_ = saved;
  RedrawIfAuto();
}

bool TCustomRChart::ZoomHistoryBack() {
  if (history_behind_ < 2) return false;
  history_index_ = PrevSlot(history_index_);
  --history_behind_;
  ++history_ahead_;
  ApplyHistorySlot(PrevSlot(history_index_));
  return true;
}

bool TCustomRChart::ZoomHistoryForward() {
  if (history_ahead_ < 1) return false;
  history_index_ = NextSlot(history_index_);
  ++history_behind_;
  --history_ahead_;
  ApplyHistorySlot(PrevSlot(history_index_));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Automatic ranges

TCustomRChart::TExtent TCustomRChart::LayerExtent(int L) const {
  TExtent e;
  auto take = [&e](double X, double Y) {
    if (!std::isfinite(X) || !std::isfinite(Y)) return;
    if (!e.Any) {
      e = {X, X, Y, Y, true};
      return;
    }
    e.XLo = std::min(e.XLo, X);
    e.XHi = std::max(e.XHi, X);
    e.YLo = std::min(e.YLo, Y);
    e.YHi = std::max(e.YHi, Y);
  };
  const TChartItem* d = Items();
  for (int i = 0; i < item_count_; ++i) {
    const TChartItem& it = d[i];
    if (it.Layer != L) continue;
    switch (it.Kind) {
      case ikMoveRelPix: case ikLineRelPix: case ikBoxPix: break;
      case ikLine: case ikRect: case ikBar: case ikBar3D: case ikArrow:
        take(it.X, it.Y);
        take(it.X2, it.Y2);
        break;
      case ikEllipse:
        take(it.X - it.X2, it.Y - it.Y2);
        take(it.X + it.X2, it.Y + it.Y2);
        break;
      default: take(it.X, it.Y);
    }
  }
  return e;
}

namespace {

// The margin, m of the span on each side (in logarithmic space on a logarithmic axis).
void AddMargin(double& Lo, double& Hi, bool Log, double M) {
  if (!Log) {
    const double w = Hi - Lo;
    Lo -= M * w;
    Hi += M * w;
    return;
  }
  const double r = Lo <= 0 ? Hi : Hi / Lo;
  Hi *= std::pow(r, M);
  Lo *= std::pow(r, -M);
}

// A span narrower than the given share of the centre's size grows to it, about the centre.
void AddMinSpan(double& Lo, double& Hi, double Percent) {
  const double c = (Lo + Hi) / 2;
  const double s = Percent / 100 * std::fabs(c);
  if (s > std::fabs(Hi - Lo)) {
    Lo = c - s / 2;
    Hi = c + s / 2;
  }
}

// Identical points spread by one; where one is lost in their precision (from 2^53 on), by
// their own magnitude, so that the ends still part.
void UnEqual(double& Lo, double& Hi) {
  if (Lo != Hi) return;
  const double d = Lo - 1 == Lo ? std::fabs(Lo) : 1;
  Lo = std::max(Lo - d, -DBL_MAX);
  Hi = std::min(Hi + d, DBL_MAX);
}

}  // namespace

void TCustomRChart::FinishExtent(TExtent& E, int L, double MinSpanPercent,
                                 double MarginPercent) const {
  if (MarginPercent > 0) {
    AddMargin(E.XLo, E.XHi, props_x_[L]->Logarithmic(), MarginPercent / 100);
    AddMargin(E.YLo, E.YHi, props_y_[L]->Logarithmic(), MarginPercent / 100);
  }
  AddMinSpan(E.XLo, E.XHi, MinSpanPercent);
  AddMinSpan(E.YLo, E.YHi, MinSpanPercent);
}

void TCustomRChart::AutoRange(int Layer, double MinSpanPercent, double MarginPercent) {
  if (Layer < 0 || Layer > MaxChartLayers) return;
  if (Layer > 0) {
    TExtent e = LayerExtent(Layer);
    FinishExtent(e, Layer, MinSpanPercent, MarginPercent);
    UnEqual(e.XLo, e.XHi);
    UnEqual(e.YLo, e.YHi);
    if (isometric_) RecentreIsometric(e.XLo, e.XHi, e.YLo, e.YHi);
    JoinedRangeStep(Layer, e.XLo, e.YLo, e.XHi, e.YHi, true, false);
  } else {
    const auto ext = JoinedExtents(true, MinSpanPercent, MarginPercent);
    const bool saved = suppress_paint_;
    suppress_paint_ = true;
    for (int L = 1; L <= MaxChartLayers; ++L) {
      const TExtent& ex = ext[joints_->XControlledBy(L)];
      const TExtent& ey = ext[joints_->YControlledBy(L)];
      PlainRangeStep(L, ex.XLo, ey.YLo, ex.XHi, ey.YHi, false, true);
    }
    suppress_paint_ = saved;
  }
  RedrawIfAuto();
}

void TCustomRChart::AutoRangeY(int Layer, double MinSpanPercent, double MarginPercent) {
  if (Layer < 0 || Layer > MaxChartLayers) return;
  if (Layer > 0) {
    isometric_ = false;
    TExtent e = LayerExtent(Layer);
    FinishExtent(e, Layer, MinSpanPercent, MarginPercent);
    UnEqual(e.YLo, e.YHi);
    JoinedRangeStep(Layer, props_x_[Layer]->RangeLow(), e.YLo, props_x_[Layer]->RangeHigh(),
                    e.YHi, true, false);
  } else {
    const auto ext = JoinedExtents(false, MinSpanPercent, MarginPercent);
    const bool saved = suppress_paint_;
    suppress_paint_ = true;
    for (int L = 1; L <= MaxChartLayers; ++L) {
      const TExtent& ey = ext[joints_->YControlledBy(L)];
      PlainRangeStep(L, props_x_[L]->RangeLow(), ey.YLo, props_x_[L]->RangeHigh(), ey.YHi,
                     false, true);
    }
    suppress_paint_ = saved;
  }
  RedrawIfAuto();
}

// Extents of all layers, each controller's widened by the visible layers that follow it, with
// equal bounds pulled apart, the margin and the minimum span.
std::array<TCustomRChart::TExtent, MaxChartLayers + 1> TCustomRChart::JoinedExtents(
    bool WithX, double MinSpanPercent, double MarginPercent) const {
  std::array<TExtent, MaxChartLayers + 1> own, ext;
  for (int L = 1; L <= MaxChartLayers; ++L) own[L] = ext[L] = LayerExtent(L);
  // Per axis: whether the controller's extent holds anything yet.
  std::array<bool, MaxChartLayers + 1> hasX{}, hasY{};
  for (int L = 1; L <= MaxChartLayers; ++L) hasX[L] = hasY[L] = own[L].Any;
  auto unite = [&](int C, int F, bool X) {
    if (!own[F].Any) return;
    bool& has = X ? hasX[C] : hasY[C];
    double& lo = X ? ext[C].XLo : ext[C].YLo;
    double& hi = X ? ext[C].XHi : ext[C].YHi;
    const double flo = X ? own[F].XLo : own[F].YLo, fhi = X ? own[F].XHi : own[F].YHi;
    lo = has ? std::min(lo, flo) : flo;
    hi = has ? std::max(hi, fhi) : fhi;
    has = true;
    ext[C].Any = true;
  };
  for (int L = 1; L <= MaxChartLayers; ++L) {
    if (!layer_visible_[L]) continue;
    const int cx = joints_->XControlledBy(L), cy = joints_->YControlledBy(L);
    if (WithX && cx != L) unite(cx, L, true);
    if (cy != L) unite(cy, L, false);
  }
  for (int L = 1; L <= MaxChartLayers; ++L) {
    TExtent& e = ext[L];
    UnEqual(e.XLo, e.XHi);
    UnEqual(e.YLo, e.YHi);
    FinishExtent(e, L, MinSpanPercent, MarginPercent);
  }
  return ext;
}

}  // namespace quor
