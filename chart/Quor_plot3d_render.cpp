// One frame of the surface plot: the cube's back faces and hidden edges, the grid cells in the
// back-to-front order the two view angles give (a painter's algorithm, no depth sort), the
// cube's front edges and the three labelled axes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Quor_quorbase_draw.h"
#include "base/Quor_stringl.h"
#include "chart/Quor_plot3d.h"
#include "math/Quor_math1.h"

namespace quor {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfCube = 150;

// Faces by their corners in drawing order; corner k has x from bit 2, y from bit 1, z from
// bit 0 (set: +150).
constexpr int kFaceCorners[6][4] = {{1, 5, 7, 3}, {2, 3, 7, 6}, {2, 6, 4, 0},
                                    {0, 4, 5, 1}, {4, 5, 7, 6}, {0, 1, 3, 2}};
constexpr int kCornerFaces[8][3] = {{5, 3, 2}, {0, 3, 5}, {1, 2, 5}, {0, 1, 5},
                                    {3, 4, 2}, {0, 3, 4}, {1, 2, 4}, {0, 4, 1}};
constexpr int kCornerNeighbours[8][3] = {{1, 2, 4}, {0, 3, 5}, {0, 3, 6}, {1, 2, 7},
                                         {0, 5, 6}, {1, 4, 7}, {2, 4, 7}, {3, 5, 6}};

// At most this many ticks on an axis, whatever the range's precision makes of the step.
constexpr int kMaxTicks = 1000;

double CornerSign(int K, int Bit) { return (K >> Bit) & 1 ? 1.0 : -1.0; }

// Halves to even, limited to the integer range: the canvas clips what lies outside. Adding and
// taking away 1.5 * 2^52 rounds in the default rounding mode, halves to even, without a call.
int ScreenRound(double V) {
  constexpr double lim = std::numeric_limits<int>::max();
  constexpr double magic = 6755399441055744.0;
  if (!(V > -lim)) return V != V ? 0 : -std::numeric_limits<int>::max();
  if (V > lim) return std::numeric_limits<int>::max();
  return static_cast<int>((V + magic) - magic);  // strict floating point keeps both steps
}

// Screen arithmetic next to a corner far outside is done in 64 bits and limited afterwards.
int Sat(int64_t V) {
  return int(
      std::clamp<int64_t>(V, -std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
}

// A row of the rotation matrix times F; zero entries are skipped so that an overflowed
// coordinate they multiply does not turn the sum into NaN.
double Dot(const std::array<double, 3>& R, double Fx, double Fy, double Fz) {
  double s = 0;
  if (R[0] != 0) s += R[0] * Fx;
  if (R[1] != 0) s += R[1] * Fy;
  if (R[2] != 0) s += R[2] * Fz;
  return s;
}

uint8_t Channel(TColor C, int Shift) { return uint8_t((C >> Shift) & 0xFF); }

// Channels of A to B at T (0 .. 1), rounded halves to even as ScreenRound does.
TColor Blend(TColor A, TColor B, double T) {
  constexpr double magic = 6755399441055744.0;
  TColor r = 0;
  for (int sh : {0, 8, 16}) {
    const double a = Channel(A, sh), b = Channel(B, sh);
    r |= TColor(std::clamp(int((a + (b - a) * T + magic) - magic), 0, 255)) << sh;
  }
  return r;
}

}  // namespace

// What one frame computes of the cube.
struct TPlot3D::TFrame {
  double Depth[8];
  TPoint Corner[8];
  int Back = 0, Front = 7;
};

double TPlot3D::CornerDepth(int K) const {
  const auto& r = rot_[2];
  return r[0] * CornerSign(K, 2) + r[1] * CornerSign(K, 1) + r[2] * CornerSign(K, 0);
}

TPoint TPlot3D::ProjectCorner(int K) const {
  const double fx = scale_fact_[0] * kHalfCube * CornerSign(K, 2);
  const double fy = scale_fact_[1] * kHalfCube * CornerSign(K, 1);
  const double fz = scale_fact_[2] * kHalfCube * CornerSign(K, 0);
  return Point(ScreenRound(Dot(rot_[0], fx, fy, fz) * magnification_ + cent_x_),
               ScreenRound(Dot(rot_[1], fx, fy, fz) * magnification_ + cent_y_));
}

void TPlot3D::DrawPlot(TCanvas* C) {
  TFrame F;
  for (int k = 0; k < 8; ++k) {
    F.Depth[k] = CornerDepth(k);
    F.Corner[k] = ProjectCorner(k);
    if (F.Depth[k] < F.Depth[F.Back]) F.Back = k;
  }
  F.Front = 7 - F.Back;
  const bool box = bound_box_style_ != bbNone;
  if (box) {
    DrawCubeFaces(C, F);
    C->Pen()->SetColor(color_cube_hid_lin_);
    for (int n : kCornerNeighbours[F.Back]) {
      C->MoveTo(F.Corner[F.Back].X, F.Corner[F.Back].Y);
      C->LineTo(F.Corner[n].X, F.Corner[n].Y);
    }
  }
  DrawSurface(C);
  if (box) {
    C->Pen()->SetColor(color_cube_frame_);
    for (int n : kCornerNeighbours[F.Front]) {
      C->MoveTo(F.Corner[F.Front].X, F.Corner[F.Front].Y);
      C->LineTo(F.Corner[n].X, F.Corner[n].Y);
    }
  }
  DrawAxes(C, F);
  if (OnDataRendered) OnDataRendered(this, C);
}

// The three faces at the front corner, shaded by how squarely they face the viewer: edge-on
// gives ColorCubeFaceLow, head-on ColorCubeFaceHigh.
void TPlot3D::DrawCubeFaces(TCanvas* C, const TFrame& F) {
  C->Pen()->SetColor(color_cube_frame_);
  for (int face : kCornerFaces[F.Front]) {
    TPoint p[4];
    double s = 0;
    for (int q = 0; q < 4; ++q) {
      const int k = kFaceCorners[face][q];
      p[q] = F.Corner[k];
      s += F.Depth[k];
    }
    const int u = std::clamp(ScreenRound(50 * s), 0, 200);
    TColor col = 0;
    for (int sh : {0, 8, 16}) {
      const int lo = Channel(color_cube_face_low_, sh), hi = Channel(color_cube_face_high_, sh);
      col |= TColor(lo + (hi - lo) * u / 200) << sh;
    }
    C->Brush()->SetColor(col);
    C->Brush()->SetStyle(bound_box_style_ == bbFrame ? bsClear : bsSolid);
    C->Polygon(p, 4);
  }
}

// ---------------------------------------------------------------------------------------------
// Surface

// Screen positions of every node. A node whose value is no number, or whose position is no
// number after overflow, is marked, and its cells are left out. The grid is walked in tiles so
// that both the column-wise matrices and the row-wise copy are written within the cache.
void TPlot3D::ProjectNodes() {
  const int nc = grid_mat_->NrOfColumns(), nr = grid_mat_->NrOfRows();
  const size_t count = size_t(nc) * size_t(nr);
  if (node_x_->NrOfColumns() != nc || node_x_->NrOfRows() != nr || node_ok_.size() != count) {
    node_x_->Resize(nc, nr);
    node_y_->Resize(nc, nr);
    node_order_->Resize(nc, nr);
    node_ok_.assign(count, 0);
  }
  if (row_nodes_.size() != count) {
    row_nodes_.assign(count, TNodeCopy{});
    row_orders_.assign(count, 0);
  }
  const double kx = nc <= 1 ? 1.0 : 300.0 / (nc - 1), ky = nr <= 1 ? 1.0 : 300.0 / (nr - 1);
  const double m = magnification_;
  constexpr int tile = 64;
  for (int i0 = 1; i0 <= nc; i0 += tile)
    for (int j0 = 1; j0 <= nr; j0 += tile)
      for (int i = i0; i <= std::min(nc, i0 + tile - 1); ++i) {
        const double fx = scale_fact_[0] * ((i - nc / 2.0 - 0.5) * kx);
        const double* col = grid_mat_->Mat[size_t(i) - 1].data();
        int* px = node_x_->Mat[size_t(i) - 1].data();
        int* py = node_y_->Mat[size_t(i) - 1].data();
        uint8_t* ok = node_ok_.data() + size_t(i - 1) * size_t(nr);
        for (int j = j0; j <= std::min(nr, j0 + tile - 1); ++j) {
          const double v = col[j - 1];
          const double fy = scale_fact_[1] * ((j - nr / 2.0 - 0.5) * ky);
          const double fz = scale_fact_[2] * (z_fact_ * v + z_off_);
          const double sx = Dot(rot_[0], fx, fy, fz) * m + cent_x_;
          const double sy = Dot(rot_[1], fx, fy, fz) * m + cent_y_;
          const bool good = std::isfinite(sx) && std::isfinite(sy);
          const int X = good ? ScreenRound(sx) : 0, Y = good ? ScreenRound(sy) : 0;
          ok[j - 1] = good;
          px[j - 1] = X;
          py[j - 1] = Y;
          row_nodes_[size_t(j - 1) * size_t(nc) + size_t(i - 1)] = {good ? v : NAN, X, Y};
        }
      }
}

void TPlot3D::DrawSurface(TCanvas* C) {
  ProjectNodes();
  const int nc = grid_mat_->NrOfColumns(), nr = grid_mat_->NrOfRows();
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(color_high_);
  C->Pen()->SetColor(color_mesh_);
  const bool flipped = view_angle_x_ > 180;
  const bool rowsUp = flipped != (view_angle_z_ < 90 || view_angle_z_ > 270);
  const bool colsUp = flipped == (view_angle_z_ > 180);
  drawn_rows_up_ = rowsUp;
  drawn_cols_up_ = colsUp;
  for (int v = 1; v <= nr - 1; ++v) {
    const int j = rowsUp ? v : nr - v;
    for (int w = 1; w <= nc - 1; ++w) DrawCell(C, colsUp ? w : nc - w, j, v, w);
  }
  StoreOrders();
}

// The gathered order numbers into their column-wise matrix, tile by tile.
void TPlot3D::StoreOrders() {
  const int nc = grid_mat_->NrOfColumns(), nr = grid_mat_->NrOfRows();
  if (nc < 2 || nr < 2) return;
  constexpr int tile = 64;
  for (int i0 = 0; i0 < nc; i0 += tile)
    for (int j0 = 0; j0 < nr; j0 += tile)
      for (int i = i0; i < std::min(nc, i0 + tile); ++i) {
        int* dst = node_order_->Mat[size_t(i)].data();
        for (int j = j0; j < std::min(nr, j0 + tile); ++j)
          dst[j] = row_orders_[size_t(j) * size_t(nc) + size_t(i)];
      }
}

void TPlot3D::DrawCell(TCanvas* C, int I, int J, int V, int W) {
  const size_t nc = size_t(grid_mat_->NrOfColumns());
  // Nodes P0 = (I, J), P1 = (I+1, J), P2 = (I+1, J+1), P3 = (I, J+1), row by row.
  const size_t k0 = (size_t(J) - 1) * nc + size_t(I) - 1;
  const size_t k[4] = {k0, k0 + 1, k0 + nc + 1, k0 + nc};
  const int c = int(nc);
  const int order[4] = {W + (V - 1) * c, W + (V - 1) * c + 1, W + V * c + 1, W + V * c};
  TQuad quad;
  bool drawable = true;
  double vmax = -HUGE_VAL, vsum = 0;
  for (int q = 0; q < 4; ++q) {
    const TNodeCopy& n = row_nodes_[k[q]];
    row_orders_[k[q]] = order[q];
    quad[size_t(q)] = Point(n.X, n.Y);
    drawable = drawable && std::isfinite(n.Value);
    vmax = std::max(vmax, n.Value);
    vsum += n.Value;
  }
  if (!drawable) return;
  TColor color = CellColor(color_code_avg_ ? vsum / 4 : vmax);
  bool handled = false;
  if (OnBeforeRenderPolygon) OnBeforeRenderPolygon(this, C, handled, I, J, quad, color);
  if (handled) return;
  C->Brush()->SetColor(color);
  if (!mesh_visible_) C->Pen()->SetColor(color);
  const TPoint* p = quad.data();
  auto line = [C](TPoint a, TPoint b) {
    C->MoveTo(a.X, a.Y);
    C->LineTo(b.X, b.Y);
  };
  if (mesh_kind_ == mkMesh) {
    C->Polygon(p, 4);
    return;
  }
  C->Pen()->SetColor(color);
  C->Polygon(p, 4);
  C->Pen()->SetColor(color_mesh_);
  switch (mesh_kind_) {
    case mkWaterfallHorz:
      line(p[0], p[3]);
      line(p[2], p[1]);
      break;
    case mkWaterfallVert:
      line(p[0], p[1]);
      line(p[2], p[3]);
      break;
    case mkWaterfallDiag:
      line(p[0], p[2]);
      break;
    case mkGrid:
      for (int q : {0, 1, 3, 2}) C->SetPixels(p[q].X, p[q].Y, color_mesh_);
      break;
    default:
      break;
  }
}

TColor TPlot3D::CellColor(double Value) const {
  const double lo = color_scale_low_, hi = color_scale_high_;
  const double t = (std::clamp(Value, lo, hi) - lo) / (hi - lo);
  switch (color_coding_mode_) {
    case ccmThreeColors:
      return t < 0.5 ? Blend(color_low_, color_mid_, 2 * t)
                     : Blend(color_mid_, color_high_, 2 * (t - 0.5));
    case ccmColorArray:
      return color_array_->GetColorElem(ScreenRound(t * color_array_->Size()));
    default:
      return Blend(color_low_, color_high_, t);
  }
}

// ---------------------------------------------------------------------------------------------
// Axes

void TPlot3D::DrawAxes(TCanvas* C, const TFrame& F) {
  const int a = F.Front ^ 1;
  if (visible_coords_[0]) {
    const int b = a ^ 4, start = (a & 4) ? b : a;
    DrawAxis(C, p3skX, F.Corner[start], F.Corner[start ^ 4], range_low_[0], range_high_[0]);
  }
  if (visible_coords_[1]) {
    const int b = a ^ 2, start = (a & 2) ? b : a;
    DrawAxis(C, p3skY, F.Corner[start], F.Corner[start ^ 2], range_low_[1], range_high_[1]);
  }
  if (visible_coords_[2]) {
    int r = 0;
    double best = -HUGE_VAL;
    for (int k = 0; k < 8; ++k) {
      const auto& r1 = rot_[0];
      const double v =
          r1[0] * CornerSign(k, 2) + r1[1] * CornerSign(k, 1) + r1[2] * CornerSign(k, 0);
      if (v > best) {
        best = v;
        r = k;
      }
    }
    DrawAxis(C, p3skZ, F.Corner[r], F.Corner[r ^ 1], range_low_[2], range_high_[2]);
  }
}

void TPlot3D::DrawAxis(TCanvas* C, TP3ScaleKind Kind, TPoint P1, TPoint P2, double Low,
                       double High) {
  const size_t ax = size_t(Kind);
  SetCanvasFontSizeScaled(C, 8);
  C->Pen()->SetColor(color_coords_[ax]);
  C->Font()->SetColor(color_coords_[ax]);
  C->Brush()->SetStyle(bsClear);
  const double d = std::fabs(High - Low);
  int m = dec_place_[ax];
  if (m == -2) {
    if (d >= 1e6 || d <= 1e-4)
      m = -1;
    else if (d >= 100)
      m = 0;
    else
      m = 2 - ScreenRound(std::log(d) / 2.5);
  }
  long double first = 0, step = 0;
  uint16_t subticks = 0;
  CalcScalePars(min_tick_[ax], Low, High, first, step, subticks);
  const int h = C->TextHeight("0");
  const double vx = view_angle_x_, vz = view_angle_z_;
  const bool down = vx <= 90 || (vx > 180 && vx <= 270);
  const double s = vx > 180 ? -1 : 1;
  const double sinc = std::sin(vz * kPi / 180), cosc = std::cos(vz * kPi / 180);
  const double K = High > Low ? 1 : -1;
  const double f = double(first), st = double(step);
  for (int k = 0; k < kMaxTicks; ++k) {
    const double u = f + k * st;
    const double p = (u - Low) / (High - Low);
    const int tx = Sat(int64_t(P1.X) + ScreenRound((P2.X - double(P1.X)) * p));
    const int ty = Sat(int64_t(P1.Y) + ScreenRound((P2.Y - double(P1.Y)) * p));
    int64_t ex = tx, ey = ty, dy = 0;
    if (Kind == p3skZ) {
      ex = int64_t(tx) + 8;
      dy = -(h / 2);
    } else if (down) {
      ey = int64_t(ty) + 8;
    } else {
      ey = int64_t(ty) - 8;
      dy = -h;
    }
    C->MoveTo(tx, ty);
    C->LineTo(Sat(ex), Sat(ey));
    std::string text;
    if (std::fabs(u / (High - Low)) < 1e-14)
      text = d <= 100000 ? strff(0, 1, m) : (m != 0 ? "0.0" : "0");
    else
      text = strff(u, 1, m);
    if (text.size() > 14) text.resize(14);
    if (OnBeforeDrawScaleLabel) OnBeforeDrawScaleLabel(this, C, Kind, text, tx, ty);
    const int half = C->TextWidth(text) / 2;
    int64_t x = ex + 3;
    if (Kind == p3skX) {
      const int o = ScreenRound(s * ScreenRound(sinc * half));
      x = (vz <= 90 || vz > 270) ? ex - half - o : ex - half + o;
    } else if (Kind == p3skY) {
      const int o = ScreenRound(s * ScreenRound(cosc * half));
      x = vz <= 180 ? ex - half + o : ex - half - o;
    }
    C->TextOut(Sat(x), Sat(ey + dy), text);
    // A zero or lost step would never reach the far end.
    if (!(st != 0) || !std::isfinite(st)) break;
    if (!(K * 0.001 * st >= K * (f + (k + 1) * st - High))) break;
  }
  DrawAxisCaption(C, Kind, P1, P2);
}

void TPlot3D::DrawAxisCaption(TCanvas* C, TP3ScaleKind Kind, TPoint P1, TPoint P2) {
  const double dx = double(P1.X) - P2.X, dy = double(P1.Y) - P2.Y;
  const double L = std::sqrt(dx * dx + dy * dy);
  if (L == 0) return;
  const double vx = view_angle_x_, vz = view_angle_z_;
  const double w = ((vx > 90 && vx <= 180) || vx > 270) ? 1 : -1;
  const int64_t mx = (int64_t(P1.X) + P2.X) / 2, my = (int64_t(P1.Y) + P2.Y) / 2;
  const std::string& text = caption_[size_t(Kind)];
  if (Kind == p3skZ) {
    C->TextOut(Sat(int64_t(P1.X) + lab_dist_[2]), Sat(my - 8), text);
    return;
  }
  const double g = w * lab_dist_[size_t(Kind)] / L;
  const int64_t ox = ScreenRound((double(P2.Y) - P1.Y) * g);
  const int64_t oy = ScreenRound((double(P2.X) - P1.X) * g);
  const bool firstForm = Kind == p3skX ? (vz <= 90 || vz > 270) : vz > 180;
  const int64_t cx = firstForm ? mx + ox : mx - ox;
  const int64_t cy = firstForm ? my - oy : my + oy;
  C->TextOut(Sat(cx - C->TextWidth(text) / 2), Sat(cy - C->TextHeight(text) / 2), text);
}

}  // namespace quor
