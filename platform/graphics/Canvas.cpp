// TCanvas: target binding, clipping, drawing tools and the line and shape operations. Shapes are
// turned into spans (outline and interior kept apart, so every pixel is painted once and XOR
// drawing twice restores the picture), then painted with the pen and brush inks.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/ScopeGuard.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/internal/Raster.h"

namespace quor {

using detail::Ink;
using detail::Span;
using detail::SpanList;

namespace detail {

Ink PenInk(const TCanvas& C) {
  Ink i;
  i.mode = C.Pen()->Mode();
  i.fg = ColorToPixel(C.Pen()->Color());
  return i;
}

Ink BrushInk(const TCanvas& C, TPenMode Mode) {
  Ink i;
  i.mode = Mode;
  const TBrush* b = C.Brush();
  i.fg = ColorToPixel(b->Color());
  i.bk = ColorToPixel(C.BkColor());
  i.opaque = C.BkMode() == bkOpaque;
  if (b->Bitmap()) {
    i.kind = Ink::kPattern;
    i.pattern = b->Bitmap()->Surface();
  } else if (b->Style() != bsSolid && b->Style() != bsClear) {
    i.kind = Ink::kHatch;
    i.hatch = b->Style();
  }
  return i;
}

}  // namespace detail

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

bool IsDashed(TPenStyle S) { return S >= psDash && S <= psDashDotDot; }

TClipBox Intersect(const TClipBox& A, const TClipBox& B) {
  TClipBox r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
             std::min(A.Bottom, B.Bottom)};
  if (r.Right <= r.Left || r.Bottom <= r.Top) r = TClipBox{};
  return r;
}

int ClampInt(int64_t V) {
  return static_cast<int>(std::clamp<int64_t>(V, INT32_MIN / 2, INT32_MAX / 2));
}

void Order(int& A, int& B) {
  if (A > B) std::swap(A, B);
}

// Rounds away from the symmetry centre on halves, so that shapes stay mirror-symmetric.
double RoundFrom(double V, double Centre) {
  return V >= Centre - 1e-9 ? std::floor(V + 0.5) : std::ceil(V - 0.5);
}

// Points of the elliptic arc about (CX, CY) from parameter T0 to T1 (counter-clockwise on the
// screen, y pointing down), a point about every pixel of arc length.
void AppendArc(double CX, double CY, double RX, double RY, double T0, double T1, bool Round,
               double SymX, double SymY, std::vector<double>& X, std::vector<double>& Y) {
  const double r = std::max(RX, RY);
  const int n = static_cast<int>(std::clamp(std::ceil((T1 - T0) * r), 4.0, 16384.0));
  for (int k = 0; k <= n; ++k) {
    const double t = T0 + (T1 - T0) * k / n;
    double x = CX + RX * std::cos(t), y = CY - RY * std::sin(t);
    if (Round) {
      x = RoundFrom(x, SymX);
      y = RoundFrom(y, SymY);
    }
    X.push_back(x);
    Y.push_back(y);
  }
}

// Parameter of the point where the ray from the centre towards (PX, PY) meets the ellipse.
double RayParameter(double CX, double CY, double RX, double RY, double PX, double PY) {
  const double theta = std::atan2(-(PY - CY), PX - CX);
  return std::atan2(RX * std::sin(theta), RY * std::cos(theta));
}

// Beyond this radius outlines are flattened into segments (each clipped analytically) instead of
// being traced pixel by pixel.
constexpr double kMaxTracedRadius = 16384;

// The shape pipeline's working memory, one set a thread, reused from call to call. Each vector
// has one role, so none is overwritten while another step still reads it.
struct ShapeScratch {
  std::vector<double> fx, fy;  // the interior polygon
  std::vector<int64_t> oxy;    // the outline of an elliptic or rounded shape
  std::vector<int64_t> chain;  // a traced ellipse
  std::vector<int64_t> quad;   // one quadrant while tracing
  std::vector<int64_t> path;   // a closed thin outline
  std::vector<int64_t> xy;     // the caller's points in device coordinates
  SpanList outline, fill;
};

ShapeScratch& Scratch() { return detail::ThreadScratch<ShapeScratch>(); }

// The outline pixels of the ellipse about (CX, CY) with radii RX, RY (pixel centres; the centre
// is a half-integer for an even size), as an 8-connected closed chain running counter-clockwise
// from the rightmost column. One quadrant is traced, choosing at each step the neighbour nearest
// the curve, and mirrored, so the outline is symmetric.
void EllipseChain(double CX, double CY, double RX, double RY, std::vector<int64_t>& XY) {
  XY.clear();
  const int64_t top = std::llround(CY - RY), right = std::llround(CX + RX);
  if (RX < 0.5 || RY < 0.5) {  // a line or a point
    XY = {std::llround(CX - RX), top, right, std::llround(CY + RY)};
    return;
  }
  const int64_t xs = int64_t(std::ceil(CX - 1e-9)), ye = int64_t(std::floor(CY + 1e-9));
  auto distance = [&](double px, double py) {
    const double u = (px - CX) / RX, v = (py - CY) / RY;
    const double gx = 2 * (px - CX) / (RX * RX), gy = 2 * (py - CY) / (RY * RY);
    return std::abs(u * u + v * v - 1) / std::max(1e-12, std::hypot(gx, gy));
  };
  std::vector<int64_t>& q = Scratch().quad;
  q.assign({xs, top});
  int64_t x = xs, y = top;
  while (x < right || y < ye) {
    // Where the curve is flatter than 45 degrees it moves right or diagonally, else down or
    // diagonally.
    const bool flat = RY * RY * (x - CX) < RX * RX * (CY - y);
    if (x >= right) ++y;
    else if (y >= ye) ++x;
    else if (flat) {
      if (distance(double(x + 1), double(y + 1)) < distance(double(x + 1), double(y))) ++y;
      ++x;
    } else {
      if (distance(double(x + 1), double(y + 1)) < distance(double(x), double(y + 1))) ++x;
      ++y;
    }
    q.push_back(x);
    q.push_back(y);
  }
  auto push = [&](int64_t px, int64_t py) {
    if (XY.size() >= 2 && XY[XY.size() - 2] == px && XY.back() == py) return;
    XY.push_back(px);
    XY.push_back(py);
  };
  const int64_t mx = std::llround(2 * CX), my = std::llround(2 * CY);  // mirror: x' = mx - x
  const size_t n = q.size() / 2;
  for (size_t i = n; i-- > 0;) push(q[2 * i], q[2 * i + 1]);            // right to top
  for (size_t i = 0; i < n; ++i) push(mx - q[2 * i], q[2 * i + 1]);      // top to left
  for (size_t i = n; i-- > 0;) push(mx - q[2 * i], my - q[2 * i + 1]);   // left to bottom
  for (size_t i = 0; i < n; ++i) push(q[2 * i], my - q[2 * i + 1]);      // bottom to right
  if (XY.size() >= 4 && XY[0] == XY[XY.size() - 2] && XY[1] == XY.back()) XY.resize(XY.size() - 2);
}

// The part of a closed ellipse chain from parameter T0 counter-clockwise over Sweep.
void ArcOfChain(const std::vector<int64_t>& Chain, double CX, double CY, double RX, double RY,
                double T0, double Sweep, std::vector<int64_t>& Out) {
  Out.clear();
  const size_t n = Chain.size() / 2;
  if (n == 0) return;
  std::vector<double> d(n);
  size_t first = n;
  for (size_t i = 0; i < n; ++i) {
    const double t = std::atan2(-(double(Chain[2 * i + 1]) - CY) / std::max(RY, 1e-9),
                                (double(Chain[2 * i]) - CX) / std::max(RX, 1e-9));
    d[i] = std::fmod(t - T0 + 4 * kTwoPi, kTwoPi);
    if (d[i] <= Sweep && (first == n || d[i] < d[first])) first = i;
  }
  if (first == n) return;
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (first + k) % n;
    if (d[i] > Sweep) break;
    Out.push_back(Chain[2 * i]);
    Out.push_back(Chain[2 * i + 1]);
  }
}

}  // namespace

// A closed or open outline (device pixel centres) and the interior polygon to fill, painted with
// the canvas's pen and brush.
struct TCanvas::Raster {
  static int PenWidth(const TCanvas& C) { return std::max(1, C.pen_->Width()); }
  static bool PenVisible(const TCanvas& C) { return C.pen_->Style() != psClear; }
  // Half the pen width that an inside-frame pen moves the outline inwards.
  static int InsideShift(const TCanvas& C) {
    return C.pen_->Style() == psInsideFrame && PenWidth(C) > 1 ? PenWidth(C) / 2 : 0;
  }

  static void Outline(const TCanvas& C, const std::vector<int64_t>& XY, bool Closed,
                      bool IncludeLast, SpanList& Out) {
    const int n = static_cast<int>(XY.size() / 2);
    if (n == 0) return;
    const int w = PenWidth(C);
    if (w > 1) {
      std::vector<double> x(n), y(n);
      for (int i = 0; i < n; ++i) {
        x[i] = double(XY[2 * i]);
        y[i] = double(XY[2 * i + 1]);
      }
      detail::StrokeWide(x.data(), y.data(), n, Closed, w, C.clip_, Out);
      detail::Normalize(Out);
      return;
    }
    const detail::Dashes d = detail::DashesFor(C.pen_->Style());
    int64_t pos = 0;
    for (int i = 1; i < n; ++i)
      detail::LineCollect(C.clip_, XY[2 * i - 2], XY[2 * i - 1], XY[2 * i], XY[2 * i + 1],
                          IncludeLast && !Closed && i == n - 1, d, pos, Out);
    if (Closed && n > 1)
      detail::LineCollect(C.clip_, XY[2 * n - 2], XY[2 * n - 1], XY[0], XY[1], false, d, pos, Out);
    if (Out.empty() && Closed)  // a shape shrunk to one point still shows it
      detail::LineCollect(C.clip_, XY[0], XY[1], XY[0], XY[1], true, d, pos, Out);
  }

  // A solid one-pixel outline straight onto the target.
  static void PaintThinOutline(TCanvas& C, const std::vector<int64_t>& XY, bool Closed,
                               bool IncludeLast) {
    std::vector<int64_t>& path = Scratch().path;
    path.assign(XY.begin(), XY.end());
    const size_t n = path.size() / 2;
    const uint32_t color = ColorToPixel(C.pen_->Color());
    if (Closed && n > 1) {
      path.push_back(XY[0]);
      path.push_back(XY[1]);
    }
    detail::PolylinePaint(C.target_, C.clip_, path.data(), int(path.size() / 2), C.pen_->Mode(),
                          color);
    bool point = Closed;  // a closed shape shrunk to one point still shows it, as in Outline
    for (size_t i = 1; point && i < n; ++i) point = XY[2 * i] == XY[0] && XY[2 * i + 1] == XY[1];
    if ((IncludeLast && !Closed) || n == 1 || point) {  // the end point, or the one point
      const int64_t x = path[path.size() - 2], y = path.back();
      const int64_t p[4] = {x, y, x + 1, y};
      detail::PolylinePaint(C.target_, C.clip_, p, 2, C.pen_->Mode(), color);
    }
  }

  // Paints a shape: Fill (centre-space polygon, may be empty) with the brush, then the outline
  // with the pen, the interior never under the outline.
  static void Shape(TCanvas& C, const std::vector<int64_t>& XY, bool Closed,
                    const std::vector<double>& FX, const std::vector<double>& FY,
                    bool IncludeLast = false) {
    if (!C.HasTarget()) return;
    ShapeScratch& scratch = Scratch();
    SpanList& outline = scratch.outline;
    SpanList& fill = scratch.fill;
    outline.clear();
    fill.clear();
    const TPenMode mode = C.pen_->Mode();
    const bool overwrites = mode == pmCopy || mode == pmBlack || mode == pmWhite || mode == pmNotCopy;
    if (overwrites && PenWidth(C) == 1 && !IsDashed(C.pen_->Style())) {
      // The pen replaces whatever lies under it, so the interior need not leave the outline out.
      if (C.brush_->Style() != bsClear && FX.size() >= 3) {
        detail::FillPolygon(FX.data(), FY.data(), int(FX.size()), C.clip_, fill);
        detail::PaintSpans(C.target_, fill, detail::BrushInk(C, mode), nullptr);
      }
      if (PenVisible(C) && !XY.empty()) PaintThinOutline(C, XY, Closed, IncludeLast);
      return;
    }
    if (PenVisible(C)) Outline(C, XY, Closed, IncludeLast, outline);
    if (C.brush_->Style() != bsClear && FX.size() >= 3) {
      detail::FillPolygon(FX.data(), FY.data(), int(FX.size()), C.clip_, fill);
      if (!outline.empty()) detail::Subtract(fill, outline);
      detail::PaintSpans(C.target_, fill, detail::BrushInk(C, C.pen_->Mode()), nullptr);
    }
    if (!outline.empty()) {
      Ink gap = detail::PenInk(C);
      gap.fg = ColorToPixel(C.bk_color_);
      const bool gaps = C.bk_mode_ == bkOpaque && IsDashed(C.pen_->Style()) && PenWidth(C) == 1;
      detail::PaintSpans(C.target_, outline, detail::PenInk(C), gaps ? &gap : nullptr);
    }
  }

  // An open outline alone (wide lines).
  static void Stroke(TCanvas& C, const std::vector<int64_t>& XY) {
    static const std::vector<double> none;
    Shape(C, XY, false, none, none);
  }

  // A one-pixel styled polyline, the pattern running on across its segments.
  static void DashedPolyline(TCanvas& C, const std::vector<int64_t>& XY) {
    const Ink pen = detail::PenInk(C);
    Ink gap = pen;
    gap.fg = ColorToPixel(C.bk_color_);
    const Ink* g = C.bk_mode_ == bkOpaque ? &gap : nullptr;
    const detail::Dashes d = detail::DashesFor(C.pen_->Style());
    int64_t pos = 0;
    for (size_t i = 2; i + 1 < XY.size(); i += 2)
      detail::LinePaint(C.target_, C.clip_, XY[i - 2], XY[i - 1], XY[i], XY[i + 1], false, pen, g,
                        d, pos);
  }

  static void ToDevice(const TCanvas& C, const TPoint* P, int N, std::vector<int64_t>& XY) {
    XY.resize(size_t(2) * N);
    for (int i = 0; i < N; ++i) {
      XY[2 * i] = int64_t(P[i].X) + C.origin_.X;
      XY[2 * i + 1] = int64_t(P[i].Y) + C.origin_.Y;
    }
  }

  // The interior polygon through the outline's points, into the scratch's fx, fy.
  static void FillFromOutline(const std::vector<int64_t>& XY) {
    ShapeScratch& scratch = Scratch();
    std::vector<double>& x = scratch.fx;
    std::vector<double>& y = scratch.fy;
    const size_t n = XY.size() / 2;
    x.resize(n);
    y.resize(n);
    for (size_t i = 0; i < n; ++i) {
      x[i] = double(XY[2 * i]);
      y[i] = double(XY[2 * i + 1]);
    }
  }

  // Rounded points without repeats, into the scratch's oxy.
  static void OutlineFromPoints(const std::vector<double>& X, const std::vector<double>& Y) {
    std::vector<int64_t>& out = Scratch().oxy;
    out.clear();
    for (size_t i = 0; i < X.size(); ++i) {
      const int64_t x = int64_t(X[i]), y = int64_t(Y[i]);
      if (out.size() >= 2 && out[out.size() - 2] == x && out.back() == y) continue;
      out.push_back(x);
      out.push_back(y);
    }
  }

  // Arc-based shapes. Kind 0 arc, 1 pie, 2 chord, 3 full ellipse.
  static void Elliptic(TCanvas& C, int Kind, int X1, int Y1, int X2, int Y2, int X3, int Y3,
                       int X4, int Y4) {
    Order(X1, X2);
    Order(Y1, Y2);
    if (!C.HasTarget() || X2 <= X1 || Y2 <= Y1) return;
    ShapeScratch& scratch = Scratch();
    std::vector<double>& fx = scratch.fx;
    std::vector<double>& fy = scratch.fy;
    std::vector<int64_t>& oxy = scratch.oxy;
    const double ox = C.origin_.X, oy = C.origin_.Y;
    const bool pen = PenVisible(C);
    const int s = InsideShift(C);
    // Outline geometry: pixel centres of the box's outer ring. Brush-only geometry: the box's
    // corners, so a brush-only shape covers the whole box.
    // In floating point: sums and differences of far coordinates overflow an int.
    const double l = X1, t = Y1, r = X2, b = Y2;
    const double cx = (l + r - 1) / 2 + ox, cy = (t + b - 1) / 2 + oy;
    const double rx = pen ? std::max(0.0, (r - l - 1) / 2 - s) : (r - l) / 2;
    const double ry = pen ? std::max(0.0, (b - t - 1) / 2 - s) : (b - t) / 2;
    double t0 = 0, t1 = kTwoPi;
    if (Kind != 3) {
      const double rcx = (l + r) / 2 + ox, rcy = (t + b) / 2 + oy;
      t0 = RayParameter(rcx, rcy, rx, ry, X3 + ox, Y3 + oy);
      t1 = RayParameter(rcx, rcy, rx, ry, X4 + ox, Y4 + oy);
      if (t1 <= t0 + 1e-12) t1 += kTwoPi;
    }
    if (pen && std::max(rx, ry) <= kMaxTracedRadius) {
      std::vector<int64_t>& chain = scratch.chain;
      EllipseChain(cx, cy, rx, ry, chain);
      if (Kind == 3) {
        oxy = chain;
      } else {
        ArcOfChain(chain, cx, cy, rx, ry, t0, t1 - t0, oxy);
        if (Kind == 1) {
          oxy.push_back(int64_t(RoundFrom(cx, cx)));
          oxy.push_back(int64_t(RoundFrom(cy, cy)));
        }
      }
    } else {
      std::vector<double> px, py;
      if (Kind == 1) {
        px.push_back(pen ? RoundFrom(cx, cx) : cx);
        py.push_back(pen ? RoundFrom(cy, cy) : cy);
      }
      AppendArc(cx, cy, rx, ry, t0, t1, pen, cx, cy, px, py);
      if (Kind == 3) {
        px.pop_back();
        py.pop_back();
      }
      if (pen) {
        OutlineFromPoints(px, py);
      } else {
        oxy.clear();
        fx = px;
        fy = py;
      }
    }
    if (Kind == 0) {
      fx.clear();
      fy.clear();
    } else if (pen) {
      FillFromOutline(oxy);
    }
    Shape(C, oxy, Kind != 0, fx, fy, Kind == 0);
  }
};

// ---- state

TCanvas::TCanvas(TCanvasKind AKind)
    : kind_(AKind),
      pen_(std::make_unique<TPen>()),
      brush_(std::make_unique<TBrush>()),
      font_(std::make_unique<TFont>()) {
  brush_->canvas_ = this;
  BrushChanged();
}

TCanvas::~TCanvas() = default;

void TCanvas::BrushChanged() {
  brush_plain_ = brush_->Style() == bsSolid && !brush_->Bitmap();
  // Charts set a new colour before each mark: plain RGB colours skip the call across the library.
  const TColor color = brush_->Color();
  const uint32_t c = static_cast<uint32_t>(color);
  brush_pixel_ = color < 0 ? ColorToPixel(color)
                           : ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  if (brush_plain_) {
    bk_mode_ = bkOpaque;
    bk_color_ = brush_->Color();
  } else {
    bk_mode_ = bkTransparent;
  }
}

void TCanvas::SetTarget(const TPixelSurface& Surface) {
  SetTarget(Surface, TPoint{0, 0}, TClipBox{0, 0, Surface.Width, Surface.Height});
}

void TCanvas::SetTarget(const TPixelSurface& Surface, TPoint AOrigin, const TClipBox& DeviceClip) {
  target_ = Surface.Bits ? Surface : TPixelSurface{};
  origin_ = AOrigin;
  device_clip_ = Intersect(DeviceClip, TClipBox{0, 0, target_.Width, target_.Height});
  UpdateClip();
}

void TCanvas::ClearTarget() {
  target_ = TPixelSurface{};
  device_clip_ = TClipBox{};
  UpdateClip();
}

void TCanvas::SetOrigin(TPoint Value) {
  origin_ = Value;
  UpdateClip();
}

void TCanvas::UpdateClip() {
  clip_ = device_clip_;
  if (has_user_clip_) {
    const TClipBox user{ClampInt(int64_t(user_clip_.Left) + origin_.X),
                        ClampInt(int64_t(user_clip_.Top) + origin_.Y),
                        ClampInt(int64_t(user_clip_.Right) + origin_.X),
                        ClampInt(int64_t(user_clip_.Bottom) + origin_.Y)};
    clip_ = Intersect(clip_, user);
  }
}

TRect TCanvas::ClipRect() const {
  if (!HasTarget()) return has_user_clip_ ? user_clip_ : TRect{};
  if (clip_.Right <= clip_.Left) return TRect{};
  return TRect{clip_.Left - origin_.X, clip_.Top - origin_.Y, clip_.Right - origin_.X,
               clip_.Bottom - origin_.Y};
}

void TCanvas::SetClipRect(const TRect& R) {
  has_user_clip_ = true;
  user_clip_ = R;
  UpdateClip();
}

void TCanvas::ResetClipRect() {
  has_user_clip_ = false;
  UpdateClip();
}

void TCanvas::SetPen(TPen* Value) { pen_->Assign(Value); }
void TCanvas::SetBrush(TBrush* Value) { brush_->Assign(Value); }
void TCanvas::SetFont(TFont* Value) { font_->Assign(Value); }

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

// ---- lines

void TCanvas::MoveTo(int X, int Y) {
  pen_pos_ = TPoint{X, Y};
  style_pos_ = 0;
}

void TCanvas::LineTo(int X, int Y) {
  Changing();
  if (HasTarget() && Raster::PenVisible(*this)) {
    const int64_t x0 = int64_t(pen_pos_.X) + origin_.X, y0 = int64_t(pen_pos_.Y) + origin_.Y;
    const int64_t x1 = int64_t(X) + origin_.X, y1 = int64_t(Y) + origin_.Y;
    if (Raster::PenWidth(*this) > 1) {
      std::vector<int64_t>& xy = Scratch().xy;
      xy = {x0, y0, x1, y1};
      Raster::Stroke(*this, xy);
    } else if (!IsDashed(pen_->Style())) {
      const int64_t xy[4] = {x0, y0, x1, y1};
      detail::PolylinePaint(target_, clip_, xy, 2, pen_->Mode(), ColorToPixel(pen_->Color()));
    } else {
      const Ink pen = detail::PenInk(*this);
      Ink gap = pen;
      gap.fg = ColorToPixel(bk_color_);
      const bool gaps = bk_mode_ == bkOpaque;
      int64_t pos = style_pos_;
      detail::LinePaint(target_, clip_, x0, y0, x1, y1, false, pen, gaps ? &gap : nullptr,
                        detail::DashesFor(pen_->Style()), pos);
      style_pos_ = static_cast<int>(pos % 24);  // 24 is a multiple of every pattern length
    }
  }
  pen_pos_ = TPoint{X, Y};
  Changed();
}

void TCanvas::Polyline(const TPoint* Points, int Count) {
  Changing();
  if (HasTarget() && Raster::PenVisible(*this) && Points && Count >= 2) {
    if (Raster::PenWidth(*this) == 1 && !IsDashed(pen_->Style())) {
      detail::PolylinePaint(target_, clip_, Points, Count, origin_, pen_->Mode(),
                            ColorToPixel(pen_->Color()));
    } else {
      std::vector<int64_t>& xy = Scratch().xy;
      Raster::ToDevice(*this, Points, Count, xy);
      if (Raster::PenWidth(*this) == 1) Raster::DashedPolyline(*this, xy);
      else Raster::Stroke(*this, xy);
    }
  }
  Changed();
}

void TCanvas::PolyBezier(const TPoint* Points, int Count) {
  if (!Points || Count < 4) return;
  std::vector<TPoint> flat{Points[0]};
  for (int i = 0; i + 3 < Count; i += 3) {
    const TPoint* p = Points + i;
    auto dist = [](TPoint A, TPoint B) {
      return std::hypot(double(B.X) - A.X, double(B.Y) - A.Y);
    };
    const double len = dist(p[0], p[1]) + dist(p[1], p[2]) + dist(p[2], p[3]);
    const int n = static_cast<int>(std::clamp(std::ceil(len / 2), 1.0, 4096.0));
    for (int k = 1; k <= n; ++k) {
      const double t = double(k) / n, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      const TPoint q{int(std::lround(a * p[0].X + b * p[1].X + c * p[2].X + d * p[3].X)),
                     int(std::lround(a * p[0].Y + b * p[1].Y + c * p[2].Y + d * p[3].Y))};
      if (!(q == flat.back()) || k == n) flat.push_back(q);
    }
  }
  Polyline(flat.data(), int(flat.size()));
}

// ---- shapes

void TCanvas::Polygon(const TPoint* Points, int Count) {
  Changing();
  if (HasTarget() && Points && Count >= 1) {
    ShapeScratch& scratch = Scratch();
    std::vector<int64_t>& xy = scratch.xy;
    Raster::ToDevice(*this, Points, Count, xy);
    Raster::FillFromOutline(xy);
    Raster::Shape(*this, xy, true, scratch.fx, scratch.fy);
  }
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  Order(X1, X2);
  Order(Y1, Y2);
  Changing();
  if (HasTarget() && X2 > X1 && Y2 > Y1) {
    const int64_t l = int64_t(X1) + origin_.X, t = int64_t(Y1) + origin_.Y;
    const int64_t r = int64_t(X2) + origin_.X, b = int64_t(Y2) + origin_.Y;
    const TPenStyle ps = pen_->Style();
    if (ps == psClear || (Raster::PenWidth(*this) == 1 && !IsDashed(ps))) {
      // The common case: spans straight from the box. Copied solid colours go straight to
      // memory; the flags come from the canvas, not from a freshly built ink, whose fields the
      // processor could only read back once the stores queued before them had landed.
      const bool pen = ps != psClear;
      const int inset = pen ? 1 : 0;
      const bool copy = pen_->Mode() == pmCopy;
      auto box = [&](int64_t L, int64_t T, int64_t R, int64_t B, bool Plain, uint32_t Color,
                     auto MakeInk) {
        const int64_t x0 = std::max<int64_t>(L, clip_.Left), x1 = std::min<int64_t>(R, clip_.Right);
        const int64_t y0 = std::max<int64_t>(T, clip_.Top), y1 = std::min<int64_t>(B, clip_.Bottom);
        if (x0 >= x1 || y0 >= y1) return;
        if (Plain) {
          detail::FillBox(target_, int(x0), int(y0), int(x1), int(y1), Color);
          return;
        }
        const Ink ink = MakeInk();
        for (int64_t y = y0; y < y1; ++y) detail::PaintSpan(target_, ink, int(y), int(x0), int(x1));
      };
      if (brush_->Style() != bsClear && r - l > 2 * inset && b - t > 2 * inset)
        box(l + inset, t + inset, r - inset, b - inset, copy && brush_plain_, brush_pixel_,
            [&] { return detail::BrushInk(*this, pen_->Mode()); });
      if (pen) {
        const uint32_t c = ColorToPixel(pen_->Color());
        auto ink = [&] { return detail::PenInk(*this); };
        box(l, t, r, t + 1, copy, c, ink);
        if (b - t > 1) box(l, b - 1, r, b, copy, c, ink);
        if (b - t > 2) {
          box(l, t + 1, l + 1, b - 1, copy, c, ink);
          if (r - l > 1) box(r - 1, t + 1, r, b - 1, copy, c, ink);
        }
      }
    } else {
      // A straight edge of a w-wide pen covers w/2 pixels before its centre line and (w-1)/2
      // after it; the round joins may reach one pixel further at the bottom and right of an
      // even width, so the frame is kept to the band its edges make.
      const int w = Raster::PenWidth(*this), before = w / 2, after = (w - 1) / 2;
      const bool inside = Raster::InsideShift(*this) > 0;
      const int64_t L = l + (inside ? before : 0), T = t + (inside ? before : 0);
      const int64_t R = std::max(L, r - 1 - (inside ? after : 0));
      const int64_t B = std::max(T, b - 1 - (inside ? after : 0));
      const TClipBox band = {int(std::clamp<int64_t>(L - before, clip_.Left, clip_.Right)),
                             int(std::clamp<int64_t>(T - before, clip_.Top, clip_.Bottom)),
                             int(std::clamp<int64_t>(R + after + 1, clip_.Left, clip_.Right)),
                             int(std::clamp<int64_t>(B + after + 1, clip_.Top, clip_.Bottom))};
      const TValueScope<TClipBox> keep(clip_, band);
      ShapeScratch& scratch = Scratch();
      scratch.xy = {L, T, R, T, R, B, L, B};
      Raster::FillFromOutline(scratch.xy);
      Raster::Shape(*this, scratch.xy, true, scratch.fx, scratch.fy);
    }
  }
  Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  Order(X1, X2);
  Order(Y1, Y2);
  Changing();
  if (HasTarget() && X2 > X1 && Y2 > Y1) {
    const bool pen = Raster::PenVisible(*this);
    ShapeScratch& scratch = Scratch();
    const int s = Raster::InsideShift(*this);
    const double ox = origin_.X, oy = origin_.Y;
    // In floating point: sums and differences of far coordinates overflow an int.
    const double x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
    const double ew = std::min(std::abs(double(X3)), x2 - x1);
    const double eh = std::min(std::abs(double(Y3)), y2 - y1);
    // As for ellipses: the outline runs through the outer ring's pixel centres, a brush-only
    // shape covers the box.
    const double L = pen ? x1 + s + ox : x1 - 0.5 + ox, R = pen ? x2 - 1 - s + ox : x2 - 0.5 + ox;
    const double T = pen ? y1 + s + oy : y1 - 0.5 + oy, B = pen ? y2 - 1 - s + oy : y2 - 0.5 + oy;
    const double a = pen ? std::max(0.0, (ew - 1) / 2.0) : ew / 2.0;
    const double b = pen ? std::max(0.0, (eh - 1) / 2.0) : eh / 2.0;
    if (pen && (a < 0.5 || b < 0.5)) {  // square corners
      scratch.oxy = {int64_t(L), int64_t(T), int64_t(R), int64_t(T),
                     int64_t(R), int64_t(B), int64_t(L), int64_t(B)};
      Raster::FillFromOutline(scratch.oxy);
    } else if (pen && a < kMaxTracedRadius && b < kMaxTracedRadius) {
      // The corner ellipse traced at the top-left corner, its right and lower halves moved out
      // to the other corners; the straight edges join the quarters.
      EllipseChain(L + a, T + b, a, b, scratch.oxy);
      const double dx = (R - L) - 2 * a, dy = (B - T) - 2 * b;
      for (size_t i = 0; i + 1 < scratch.oxy.size(); i += 2) {
        if (double(scratch.oxy[i]) > L + a + 1e-9) scratch.oxy[i] += int64_t(dx);
        if (double(scratch.oxy[i + 1]) > T + b + 1e-9) scratch.oxy[i + 1] += int64_t(dy);
      }
      Raster::FillFromOutline(scratch.oxy);
    } else {
      const double sx = (L + R) / 2, sy = (T + B) / 2;
      const double h = std::numbers::pi / 2;
      std::vector<double> px, py;
      AppendArc(R - a, T + b, a, b, 0, h, pen, sx, sy, px, py);
      AppendArc(L + a, T + b, a, b, h, 2 * h, pen, sx, sy, px, py);
      AppendArc(L + a, B - b, a, b, 2 * h, 3 * h, pen, sx, sy, px, py);
      AppendArc(R - a, B - b, a, b, 3 * h, 4 * h, pen, sx, sy, px, py);
      Raster::OutlineFromPoints(px, py);
      if (pen) {
        Raster::FillFromOutline(scratch.oxy);
      } else {
        scratch.fx = px;
        scratch.fy = py;
        scratch.oxy.clear();
      }
    }
    Raster::Shape(*this, scratch.oxy, true, scratch.fx, scratch.fy);
  }
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  Changing();
  Raster::Elliptic(*this, 3, X1, Y1, X2, Y2, 0, 0, 0, 0);
  Changed();
}

void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  Raster::Elliptic(*this, 0, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  Raster::Elliptic(*this, 1, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  Raster::Elliptic(*this, 2, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

// ---- rectangles with the brush alone

void TCanvas::FillRect(const TRect& R) {
  Changing();
  if (HasTarget()) {
    int l = R.Left, t = R.Top, r = R.Right, b = R.Bottom;
    Order(l, r);
    Order(t, b);
    const int64_t x0 = std::max<int64_t>(int64_t(l) + origin_.X, clip_.Left);
    const int64_t x1 = std::min<int64_t>(int64_t(r) + origin_.X, clip_.Right);
    const int64_t y0 = std::max<int64_t>(int64_t(t) + origin_.Y, clip_.Top);
    const int64_t y1 = std::min<int64_t>(int64_t(b) + origin_.Y, clip_.Bottom);
    if (x0 < x1 && y0 < y1) {
      if (brush_plain_) {
        detail::FillBox(target_, int(x0), int(y0), int(x1), int(y1), brush_pixel_);
      } else if (brush_->Style() != bsClear || brush_->Bitmap()) {
        const Ink ink = detail::BrushInk(*this, pmCopy);
        for (int64_t y = y0; y < y1; ++y) detail::PaintSpan(target_, ink, int(y), int(x0), int(x1));
      }
    }
  }
  Changed();
}

// Calls Fn(y, x0, x1) for the clipped spans of a one-pixel frame around R (device coordinates).
template <typename F>
static void ForFrame(const TClipBox& C, int64_t L, int64_t T, int64_t R, int64_t B, F&& Fn) {
  auto span = [&](int64_t y, int64_t x0, int64_t x1) {
    x0 = std::max<int64_t>(x0, C.Left);
    x1 = std::min<int64_t>(x1, C.Right);
    if (y >= C.Top && y < C.Bottom && x0 < x1) Fn(int(y), int(x0), int(x1));
  };
  if (R <= L || B <= T) return;
  span(T, L, R);
  if (B - T > 1) span(B - 1, L, R);
  for (int64_t y = std::max<int64_t>(T + 1, C.Top); y < std::min<int64_t>(B - 1, C.Bottom); ++y) {
    span(y, L, L + 1);
    if (R - L > 1) span(y, R - 1, R);
  }
}

void TCanvas::FrameRect(const TRect& R) {
  Changing();
  if (HasTarget()) {
    int l = R.Left, t = R.Top, r = R.Right, b = R.Bottom;
    Order(l, r);
    Order(t, b);
    const Ink ink = detail::BrushInk(*this, pmCopy);
    ForFrame(clip_, int64_t(l) + origin_.X, int64_t(t) + origin_.Y, int64_t(r) + origin_.X,
             int64_t(b) + origin_.Y,
             [&](int y, int x0, int x1) { detail::PaintSpan(target_, ink, y, x0, x1); });
  }
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& R) {
  Changing();
  if (HasTarget()) {
    ForFrame(clip_, int64_t(R.Left) + origin_.X, int64_t(R.Top) + origin_.Y,
             int64_t(R.Right) + origin_.X, int64_t(R.Bottom) + origin_.Y,
             [&](int y, int x0, int x1) {
               uint32_t* row = target_.Row(y);
               for (int x = x0; x < x1; ++x)
                 if (((x + y) & 1) == 0) row[x] ^= 0x00FFFFFF;
             });
  }
  Changed();
}

}  // namespace quor
