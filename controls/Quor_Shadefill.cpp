// The gradient panel: the colour steps, the nine patterns drawn off-screen, the grid raster
// and the frame.
#include "controls/Quor_Shadefill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/Quor_quorbase_draw.h"
#include "platform/core/MathRtl.h"

namespace quor {

namespace {

constexpr double kPi = 3.14159265358979323846;

void PenAndBrush(TCanvas* C, TColor Color) {
  C->Pen()->SetColor(Color);
  C->Brush()->SetColor(Color);
}

}  // namespace

TShadefill::TShadefill(TComponent* AOwner)
    : TGraphicControl(AOwner), buffer_(std::make_unique<TBitmap>()) {
  SetBounds(0, 0, 121, 121);
}

TShadefill::~TShadefill() = default;

void TShadefill::SetColorFirst(TColor Value) {
  (flipped_ ? color_b_ : color_a_) = Value;
  Invalidate();
}

void TShadefill::SetColorLast(TColor Value) {
  (flipped_ ? color_a_ : color_b_) = Value;
  Invalidate();
}

void TShadefill::SetColorFlipped(bool Value) {
  flipped_ = Value;
  Invalidate();
}

void TShadefill::SetNrColors(int Value) {
  nr_colors_ = std::clamp(Value, 1, 255);
  Invalidate();
}

void TShadefill::SetFillType(TGradType Value) {
  if (Value == fill_type_) return;
  fill_type_ = Value;
  Invalidate();
}

void TShadefill::SetGridMode(TGridMode Value) {
  grid_mode_ = Value;
  Invalidate();
}

void TShadefill::SetGridColor(TColor Value) {
  grid_color_ = Value;
  Invalidate();
}

void TShadefill::SetFrameStyle(TFrameStyle Value) {
  frame_style_ = Value;
  Invalidate();
}

TColor TShadefill::StepColor(int K, int N) const {
  const TColor first = ColorToRGB(ColorFirst());
  if (N == 0) return first;  // a single step has nowhere to go
  const TColor last = ColorToRGB(ColorLast());
  const auto channel = [&](int Shift) {
    const int f = (first >> Shift) & 0xFF, l = (last >> Shift) & 0xFF;
    return (f + MulDiv(K, l - f, N)) & 0xFF;
  };
  return static_cast<TColor>(channel(0) | (channel(8) << 8) | (channel(16) << 16));
}

void TShadefill::Paint() {
  const int w = Width(), h = Height();
  if (w > 0 && h > 0) {
    buffer_->SetSize(w, h);
    TCanvas* c = buffer_->Canvas();
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    c->Pen()->SetMode(pmCopy);
    c->Brush()->SetStyle(bsSolid);
    DrawGradient(c, w, h);
    DrawRaster(w, h);
    DrawFrame(c, frame_style_, 0, 0, w - 1, h - 1, clWhite, clSilver, clGray, clBlack, clBlack);
    Canvas()->Draw(0, 0, buffer_.get());
  }
  if (OnPaint) OnPaint(this);
}

// The patterns write the bitmap's rows directly, each pixel once, so a repaint costs time in
// proportion to the area whatever the number of steps; the picture is the one the canvas
// would draw with the shapes from the largest to the smallest.
void TShadefill::DrawGradient(TCanvas* C, int W, int H) {
  const int cx = W / 2, cy = H / 2;
  switch (fill_type_) {
    case gtHoriz: DrawBands(W, H, false, false); break;
    case gtVert: DrawBands(W, H, true, false); break;
    case gtMidBandHoriz: DrawBands(W, H, false, true); break;
    case gtMidBandVert: DrawBands(W, H, true, true); break;
    case gtEllipticFull:
      DrawEllipses(W, H, static_cast<int>(Round(cx * std::sqrt(2.0))) + 1,
                   static_cast<int>(Round(cy * std::sqrt(2.0))) + 1, StepColor(nr_colors_ - 1, nr_colors_));
      break;
    case gtEllipticFit: DrawEllipses(W, H, cx, cy, ColorToRGB(ColorLast())); break;
    case gtRadial: DrawRadial(C, W, H); break;
    case gtDiagGrid: DrawDiagGrid(W, H); break;
    case gtRect: DrawRectangles(W, H); break;
  }
}

void TShadefill::FillRow(int Y, int X1, int X2, TColor Color) {
  const int lo = std::max(X1, 0), hi = std::min(X2, buffer_->Width());
  if (lo >= hi) return;
  uint32_t* row = buffer_->ScanLine(Y);
  std::fill(row + lo, row + hi, ColorToPixel(Color));
}

void TShadefill::DrawBands(int W, int H, bool Vertical, bool MidBand) {
  const int n = nr_colors_;
  const int half = n / 2;
  const int extent = Vertical ? W : H;
  // The colour of every column (vertical bands) or row (horizontal ones).
  std::vector<uint32_t> line(static_cast<size_t>(extent), ColorToPixel(StepColor(0, 0)));
  for (int k = 0; k < n; ++k) {
    TColor color;
    if (MidBand)
      color = StepColor(k <= half ? k : n - k - 1, half);
    else
      color = n < 2 ? StepColor(0, 0) : StepColor(k, n);
    const int a = std::max(MulDiv(k, extent, n), 0), b = std::min(MulDiv(k + 1, extent, n), extent);
    for (int i = a; i < b; ++i) line[size_t(i)] = ColorToPixel(color);
  }
  for (int y = 0; y < H; ++y) {
    uint32_t* row = buffer_->ScanLine(y);
    if (Vertical)
      std::copy(line.begin(), line.end(), row);
    else
      std::fill(row, row + W, line[size_t(y)]);
  }
}

// Nested ellipses about the centre with half-axes MulDiv(k, RX, N - 1) by MulDiv(k, RY, N - 1):
// each covers the pixels whose centres lie inside it, and a pixel shows the smallest one
// covering it. Outside the largest the area shows Outside.
void TShadefill::DrawEllipses(int W, int H, int RX, int RY, TColor Outside) {
  const int n = nr_colors_;
  if (n < 2) {  // one step: nothing to nest
    for (int y = 0; y < H; ++y) FillRow(y, 0, W, ColorFirst());
    return;
  }
  const double cx = W / 2, cy = H / 2;
  std::vector<double> ax(static_cast<size_t>(n)), by(static_cast<size_t>(n));
  std::vector<uint32_t> colors(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    ax[size_t(k)] = MulDiv(k, RX, n - 1);
    by[size_t(k)] = MulDiv(k, RY, n - 1);
    colors[size_t(k)] = ColorToPixel(StepColor(k, n));
  }
  const uint32_t outside = ColorToPixel(Outside);
  std::vector<int> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
  for (int y = 0; y < H; ++y) {
    uint32_t* row = buffer_->ScanLine(y);
    const auto fill = [&](int X1, int X2, uint32_t Pixel) {
      const int lo = std::max(X1, 0), hi = std::min(X2, W);
      if (lo < hi) std::fill(row + lo, row + hi, Pixel);
    };
    // Spans of the ellipses on this row, from the largest inwards until one misses the row.
    int inner = n;
    for (int k = n - 1; k > 0; --k) {
      const double a = ax[size_t(k)], b = by[size_t(k)];
      if (a <= 0 || b <= 0) break;
      const double d = (y + 0.5 - cy) / b;
      if (d * d > 1) break;
      const double half = a * std::sqrt(1 - d * d);
      const int l = static_cast<int>(std::ceil(cx - half - 0.5));
      const int r = static_cast<int>(std::floor(cx + half - 0.5));
      if (l > r) break;
      left[size_t(k)] = l;
      right[size_t(k)] = r;
      inner = k;
    }
    if (inner == n) {
      fill(0, W, outside);
      continue;
    }
    fill(0, left[size_t(n - 1)], outside);
    fill(right[size_t(n - 1)] + 1, W, outside);
    // Each ring once: from an ellipse's edge to the edge of the next smaller one.
    for (int k = n - 1; k >= inner; --k) {
      const uint32_t color = colors[size_t(k)];
      if (k == inner) {
        fill(left[size_t(k)], right[size_t(k)] + 1, color);
      } else {
        fill(left[size_t(k)], left[size_t(k - 1)], color);
        fill(right[size_t(k - 1)] + 1, right[size_t(k)] + 1, color);
      }
    }
  }
}

// Nested rectangles from (cx - X, cy - Y) to (cx + X, cy + Y) inclusive: a pixel shows the
// smallest that holds both its column and its row.
void TShadefill::DrawRectangles(int W, int H) {
  const int n = nr_colors_;
  if (n < 2) {
    for (int y = 0; y < H; ++y) FillRow(y, 0, W, ColorFirst());
    return;
  }
  const int cx = W / 2, cy = H / 2;
  // The smallest step whose rectangle reaches a distance from the centre (n: none does).
  const auto steps = [n](int Extent, int Centre) {
    std::vector<int> k(static_cast<size_t>(Extent), n);
    for (int s = n - 1; s >= 0; --s) {
      const int reach = MulDiv(s, Centre, n - 1);
      for (int i = std::max(0, Centre - reach); i <= std::min(Extent - 1, Centre + reach); ++i)
        k[size_t(i)] = s;
    }
    return k;
  };
  const std::vector<int> kx = steps(W, cx), ky = steps(H, cy);
  std::vector<uint32_t> colors(static_cast<size_t>(n) + 1);
  for (int s = 0; s < n; ++s) colors[size_t(s)] = ColorToPixel(StepColor(s, n));
  colors[size_t(n)] = colors[size_t(n - 1)];
  for (int y = 0; y < H; ++y) {
    uint32_t* row = buffer_->ScanLine(y);
    for (int x = 0; x < W; ++x) row[x] = colors[size_t(std::max(kx[size_t(x)], ky[size_t(y)]))];
  }
}

void TShadefill::DrawRadial(TCanvas* C, int W, int H) {
  const int n = nr_colors_;
  const int cx = W / 2, cy = H / 2;
  const double r = static_cast<double>(Round(std::sqrt(double(W) * W + double(H) * H) * 0.5));
  const auto at = [&](double A, int Sign) {
    return Point(cx + Sign * static_cast<int>(Round(r * std::sin(A))),
                 cy + static_cast<int>(Round(r * std::cos(A))));
  };
  for (int k = 0; k < n; ++k) {
    const double a = kPi * k / n, b = kPi * (k + 1) / n;
    PenAndBrush(C, StepColor(k, n));
    C->Polygon({Point(cx, cy), at(a, 1), at(b, 1)});
    C->Polygon({Point(cx, cy), at(a, -1), at(b, -1)});
  }
}

// Halves in the two colours, crossed by rows and then columns of every step; a small area
// keeps the lines that fit.
void TShadefill::DrawDiagGrid(int W, int H) {
  const uint32_t first = ColorToPixel(ColorFirst()), last = ColorToPixel(ColorLast());
  std::vector<uint32_t> rows(static_cast<size_t>(H));
  for (int y = 0; y < H; ++y) rows[size_t(y)] = y < H / 2 ? first : last;
  const int q = H / 4, v = W / 2;
  const auto row = [&](int Y, TColor C) {
    if (Y >= 0 && Y < H) rows[size_t(Y)] = ColorToPixel(C);
  };
  for (int k = 0; k <= q; ++k) row(2 * k, StepColor(k, q));
  for (int k = 0; k <= q; ++k) row(2 * k + 2 * q - 1, StepColor(k, q));
  std::vector<uint32_t> columns(static_cast<size_t>(W));
  std::vector<bool> drawn(static_cast<size_t>(W), false);
  for (int k = 0; k <= v && 2 * k < W; ++k) {
    columns[size_t(2 * k)] = ColorToPixel(StepColor(k, v));
    drawn[size_t(2 * k)] = true;
  }
  for (int y = 0; y < H; ++y) {
    uint32_t* line = buffer_->ScanLine(y);
    for (int x = 0; x < W; ++x) line[x] = drawn[size_t(x)] ? columns[size_t(x)] : rows[size_t(y)];
  }
}

void TShadefill::DrawRaster(int W, int H) {
  const uint32_t grid = ColorToPixel(grid_color_);
  const bool columns = grid_mode_ == gmVert || grid_mode_ == gmBoth;
  const bool rows = grid_mode_ == gmHoriz || grid_mode_ == gmBoth;
  if (!columns && !rows) return;
  for (int y = 0; y < H; ++y) {
    uint32_t* line = buffer_->ScanLine(y);
    if (rows && y % 2 == 0) {
      std::fill(line, line + W, grid);
    } else if (columns) {
      for (int x = 0; x < W; x += 2) line[x] = grid;
    }
  }
}

}  // namespace quor
