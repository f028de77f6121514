// The rotatable scatter plot's frame: the integer rotation matrices, the projection, the cube
// faces and edges, the axes, the display list and the axis names, and Paint.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Quor_quorbase_draw.h"
#include "chart/Quor_Rot3D.h"
#include "platform/core/MathRtl.h"
#include "platform/graphics/Screen.h"

namespace quor {

namespace {

// Faces meeting at each corner, and each corner's neighbours, in drawing order.
constexpr int kCornerFaces[8][3] = {{5, 3, 2}, {0, 3, 5}, {1, 2, 5}, {0, 1, 5},
                                    {3, 4, 2}, {0, 3, 4}, {1, 2, 4}, {0, 4, 1}};
// Bits 4, 2 and 1 of a corner number select the positive side of X, Y and Z, so neighbours differ
// in one bit and opposite corners add up to 7. RenderFrame and DrawFaces decode signs from the
// same bits; renumbering corners means changing all of them together.
constexpr int kNeighbours[8][3] = {{1, 2, 4}, {0, 3, 5}, {0, 3, 6}, {1, 2, 7},
                                   {0, 5, 6}, {1, 4, 7}, {2, 4, 7}, {3, 5, 6}};
// Each row walks round its face, one edge per step, so the corners can go straight to Polygon.
// Face 0 runs 1, 5, 7, 3; swapping two adjacent entries would draw a crossed shape.
constexpr int kFaceCorners[6][4] = {{1, 5, 7, 3}, {2, 3, 7, 6}, {2, 6, 4, 0},
                                    {0, 4, 5, 1}, {4, 5, 7, 6}, {0, 1, 3, 2}};

// Marks are drawn at most this far out: beyond it they are off every bitmap, and the canvas
// takes ints.
constexpr int64_t kFar = 30000;

// Sines and cosines become whole thousandths: cos 110 degrees, -0.34202, is stored as -342.
int M(double Value) { return static_cast<int>(Round(1000.0 * Value)); }
double Rad(double Degrees) { return Degrees * std::numbers::pi / 180.0; }

int Channel(TColor C, int Shift) { return int((C >> Shift) & 0xFF); }

// Low + (High - Low) * U div 400 per channel, with signed differences.
TColor FaceColor(TColor Low, TColor High, int U) {
  TColor out = 0;
  for (int shift : {0, 8, 16}) {
    const int lo = Channel(Low, shift);
    // U must lie in 0 to 400 to stay between the two colours. A channel going from 192 to 238 with
    // U = 188 gives 192 + 46 * 188 / 400 = 213, the division truncating.
    const int ch = lo + (Channel(High, shift) - lo) * U / 400;
    out |= TColor(std::clamp(ch, 0, 255)) << shift;
  }
  return out;
}

// Cuts the segment A-B to the square |x|, |y| <= kFar (Liang-Barsky); false when nothing of it
// lies inside. The cut points lie on the true line, so the visible part keeps its direction.
bool ClipToFar(int64_t AX, int64_t AY, int64_t BX, int64_t BY, TPoint& A, TPoint& B) {
  const double x0 = double(AX), y0 = double(AY);
  const double dx = double(BX) - x0, dy = double(BY) - y0;
  double t0 = 0, t1 = 1;
  // One entry per side of the square: p is the speed towards that side along the segment, q the
  // distance from the start to it, negative when the start is already beyond it.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 + kFar, kFar - x0, y0 + kFar, kFar - y0};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side, so it is either wholly beyond it or not limited by
    // it. A zero-length segment passes here four times and is kept only if its point is inside.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    // Negative p means entering, which raises t0; positive p means leaving, which lowers t1. From
    // (0, 0) to (60000, 30000) the right side gives r = 0.5, so the end is cut to (30000, 15000).
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
    if (t0 > t1) return false;
  }
  auto at = [&](double t) {
    return Point(int(std::clamp(std::lround(x0 + t * dx), -kFar, kFar)),
                 int(std::clamp(std::lround(y0 + t * dy), -kFar, kFar)));
  };
  A = t0 == 0 ? at(0) : at(t0);
  B = t1 == 1 ? at(1) : at(t1);
  return true;
}

bool Inside(int64_t X, int64_t Y) { return X >= -kFar && X <= kFar && Y >= -kFar && Y <= kFar; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rotation

void TRot3D::CalcRotMat2Axes() {
  // Turns about Z first, then about X; the Y angle has no effect. The zero in the top row means
  // that the Z axis stays vertical on the screen at every angle.
  const double a = Rad(angle_[0]), c = Rad(angle_[2]);
  const int m[3][3] = {
      {M(std::cos(c)), M(-std::sin(c)), 0},
      {M(std::cos(a) * std::sin(c)), M(std::cos(a) * std::cos(c)), M(-std::sin(a))},
      {M(std::sin(a) * std::sin(c)), M(std::sin(a) * std::cos(c)), M(std::cos(a))}};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) rot_[r][k] = m[r][k];
  // Exchanging the X and Y columns mirrors the axis system without touching the stored
  // coordinates.
  if (ax_dir_ == adRightHanded)
    for (auto& row : rot_) std::swap(row[0], row[1]);
}

void TRot3D::CalcRotMat3Axes() {
  // Applies the X turn first, then Y, then Z. The order matters, since the same three angles in
  // another order give a different view.
  const double a = Rad(angle_[0]), b = Rad(angle_[1]), c = Rad(angle_[2]);
  const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b);
  const double sc = std::sin(c), cc = std::cos(c);
  const int m[3][3] = {{M(cb * cc), M(sa * sb * cc - ca * sc), M(ca * sb * cc + sa * sc)},
                       {M(cb * sc), M(sa * sb * sc + ca * cc), M(ca * sb * sc - sa * cc)},
                       {M(-sb), M(sa * cb), M(ca * cb)}};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) rot_[r][k] = m[r][k];
  if (ax_dir_ == adRightHanded)
    for (auto& row : rot_) std::swap(row[0], row[1]);
}

// Always takes the 32-bit division, so callers must pass small coordinates. The cube and axis
// limits of 4000, plus 50 for the names, keep the numerators in the low millions.
TPoint TRot3D::Project(int X, int Y, int Z) const {
  int64_t px = 0, py = 0;
  ProjectPoint(X, Y, Z, true, px, py);
  return Point(int(px), int(py));
}

// Uses the same projection as DrawEntries, so the result matches the drawn place except where
// drawing limits far points. Entry is not checked and must be inside the display list.
void TRot3D::ProjectEntry(int Entry, int64_t& X, int64_t& Y) const {
  const size_t e = size_t(Entry);
  ProjectPoint(Coord(0, e), Coord(1, e), Coord(2, e), FastProjection(), X, Y);
}

// ---------------------------------------------------------------------------------------------
// The frame

void TRot3D::DrawBackground(TCanvas* Canvas, int W, int H, bool BlackWhite) const {
  const TColor bkg = BlackWhite ? TColor(clWhite) : color_chart_;
  // Width and mode are set here because the cube and axis steps change only the pen colour and
  // rely on the rest.
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetMode(pmCopy);
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetColor(bkg);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(bkg);
  Canvas->Rectangle(0, 0, W, H);
}

void TRot3D::RenderFrame(TCanvas* Canvas, bool BlackWhite) {
  if (OnBeforeRenderData) OnBeforeRenderData(this, Canvas);
  int front = 0;
  if (bound_box_style_ != bbNone) {
    int best = 0;
    for (int k = 0; k < 8; ++k) {
      const int sx = (k & 4) ? 1 : -1, sy = (k & 2) ? 1 : -1, sz = (k & 1) ? 1 : -1;
      // Row 2 of the matrix gives depth, and the smallest value is nearest the viewer. For a
      // bottom row of -470, -814, -342, corner 7 wins with -1626. On a tie the lower corner number
      // stays.
      const int depth = sx * rot_[2][0] + sy * rot_[2][1] + sz * rot_[2][2];
      if (k == 0 || depth < best) {
        best = depth;
        front = k;
      }
    }
    DrawFaces(Canvas, front);
  }
  if (show_axes_) DrawAxes(Canvas);
  if (bound_box_style_ != bbNone) {
    // The three edges at the farthest corner are drawn before the items, so the items cover them;
    // the edges at the front corner follow after the items and lie over them.
    const int back = 7 - front;
    Canvas->Pen()->SetColor(color_cube_hid_lin_);
    for (int n : kNeighbours[back]) {
      const TPoint a = Project(corner_[back][0], corner_[back][1], corner_[back][2]);
      const TPoint b = Project(corner_[n][0], corner_[n][1], corner_[n][2]);
      Canvas->MoveTo(a.X, a.Y);
      Canvas->LineTo(b.X, b.Y);
    }
  }
  DrawEntries(Canvas, BlackWhite);
  // Line entries leave their own pen width behind, which would otherwise thicken the front edges.
  Canvas->Pen()->SetWidth(1);
  if (bound_box_style_ != bbNone) {
    Canvas->Pen()->SetColor(color_cube_frame_);
    for (int n : kNeighbours[front]) {
      const TPoint a = Project(corner_[front][0], corner_[front][1], corner_[front][2]);
      const TPoint b = Project(corner_[n][0], corner_[n][1], corner_[n][2]);
      Canvas->MoveTo(a.X, a.Y);
      Canvas->LineTo(b.X, b.Y);
    }
  }
  if (show_axes_) DrawAxisNames(Canvas);
  if (OnDataRendered) OnDataRendered(this, Canvas);
}

// The three faces at the front corner, shaded by how squarely they face the viewer.
void TRot3D::DrawFaces(TCanvas* Canvas, int Front) const {
  Canvas->Pen()->SetColor(color_cube_frame_);
  Canvas->Brush()->SetStyle(bound_box_style_ == bbFrame ? bsClear : bsSolid);
  for (int f : kCornerFaces[Front]) {
    TPoint pts[4];
    int sum = 0;
    for (int i = 0; i < 4; ++i) {
      const int k = kFaceCorners[f][i];
      pts[i] = Project(corner_[k][0], corner_[k][1], corner_[k][2]);
      const int sx = (k & 4) ? 1 : -1, sy = (k & 2) ? 1 : -1, sz = (k & 1) ? 1 : -1;
      sum += sx * rot_[2][0] + sy * rot_[2][1] + sz * rot_[2][2];
    }
    // Over the four corners the two in-plane axes cancel, leaving four times one matrix element.
    // The front corner makes each such sum zero or negative, so u runs from 0, edge-on, to 400,
    // facing the viewer: an element of -470 gives -1880 and u = 188.
    const int u = -sum / 10;
    Canvas->Brush()->SetColor(FaceColor(color_cube_face_low_, color_cube_face_high_, u));
    // Repeated after the colour is set, so that the face stays an outline whatever setting a
    // colour does to the brush style.
    if (bound_box_style_ == bbFrame) Canvas->Brush()->SetStyle(bsClear);
    Canvas->Polygon(pts, 4);
  }
}

// Each axis from the origin: the part inside the cube in the hidden-line colour.
void TRot3D::DrawAxes(TCanvas* Canvas) const {
  // With an axis of 700 and a half cube of 400 the colour changes at 400. An axis that ends inside
  // the cube makes the second stretch empty.
  const int inner = std::min(ax_size_, half_size_);
  for (int axis : {2, 1, 0}) {
    int p[3] = {0, 0, 0};
    p[axis] = inner;
    const TPoint a = Project(p[0], p[1], p[2]);
    p[axis] = ax_size_;
    const TPoint b = Project(p[0], p[1], p[2]);
    Canvas->Pen()->SetColor(color_cube_hid_lin_);
    // The origin projects exactly onto the centre point, so no projection is needed here.
    Canvas->MoveTo(cent_x_, cent_y_);
    Canvas->LineTo(a.X, a.Y);
    Canvas->Pen()->SetColor(color_cube_frame_);
    Canvas->LineTo(b.X, b.Y);
  }
}

// The canvas font for text of the frame: the control font's name with Style and Size points
// at the screen's resolution (the printer keeps its own through SetCanvasFontSizeScaled).
void TRot3D::SetFrameFont(TCanvas* Canvas, TFontStyles Style, int Size) const {
  TFont* f = Canvas->Font();
  f->SetName(Font()->Name());
  f->SetStyle(Style);
  SetCanvasFontSizeScaled(Canvas, Size);
}

void TRot3D::DrawEntries(TCanvas* Canvas, bool BlackWhite) {
  const size_t n = list_item_.size();
  Canvas->Brush()->SetStyle(bsSolid);
  if (n == 0) return;
  auto colour = [&](size_t e) { return BlackWhite ? TColor(clBlack) : palette_[list_op_[e] & 31]; };
  TColor current = colour(0);
  Canvas->Pen()->SetColor(current);
  const bool fast = FastProjection();
  // Kept apart from the canvas pen because a move to a far point never reaches the canvas, yet the
  // next line must still start from there.
  int64_t cur_x = Canvas->PenPos().X, cur_y = Canvas->PenPos().Y;  // the pen, unclipped
  for (size_t e = 0; e < n; ++e) {
    const int op = list_op_[e] >> 5;
    if (op == opNone) continue;
    const TColor c = colour(e);
    int64_t px = 0, py = 0;
    ProjectPoint(Coord(0, e), Coord(1, e), Coord(2, e), fast, px, py);
    switch (op) {
      case opMoveTo:
        cur_x = px;
        cur_y = py;
        if (Inside(px, py)) Canvas->MoveTo(int(px), int(py));
        break;
      case opLineTo: {
        if (c != current) {
          Canvas->Pen()->SetColor(c);
          current = c;
        }
        Canvas->Pen()->SetWidth(list_width_[e]);
        const TPoint pen = Canvas->PenPos();
        if (Inside(cur_x, cur_y) && Inside(px, py)) {
          if (pen.X != cur_x || pen.Y != cur_y) Canvas->MoveTo(int(cur_x), int(cur_y));
          Canvas->LineTo(int(px), int(py));
        } else {
          TPoint a, b;
          // The tracked position below takes the true end, not the cut one, so a following line
          // keeps its direction as well.
          if (ClipToFar(cur_x, cur_y, px, py, a, b)) {
            Canvas->MoveTo(a.X, a.Y);
            Canvas->LineTo(b.X, b.Y);
          }
        }
        cur_x = px;
        cur_y = py;
        break;
      }
      default: {  // mark
        if (c != current) {
          Canvas->Pen()->SetColor(c);
          Canvas->Brush()->SetColor(c);
          current = c;
        }
        const int x = int(std::clamp(px, -kFar, kFar)), y = int(std::clamp(py, -kFar, kFar));
        const uint8_t mark = list_mark_[e];
        if (mark < 52) {
          DrawMarkOnCanvas(Canvas, mark, x, y);
          DrawLabel(Canvas, int(e), x, y);
        } else {
          // Set again for each character mark, since a label handler is given the canvas font and
          // may have changed it.
          SetFrameFont(Canvas, text_font_style_, text_mark_size_);
          DrawMarkOnCanvas(Canvas, mark, x, y);
        }
        // Symbols move the pen; a following line starts where the symbol left it.
        cur_x = Canvas->PenPos().X;
        cur_y = Canvas->PenPos().Y;
        break;
      }
    }
  }
}

void TRot3D::DrawLabel(TCanvas* Canvas, int Entry, int X, int Y) {
  if (!OnLblRequest) return;
  std::string text;
  int dx = 0, dy = 0;
  TAlignment h = taCenter;
  TVerticalAlignment v = vaBottom;
  OnLblRequest(this, Entry, text, dx, dy, h, v, Canvas->Font());
  if (text.empty()) return;
  Canvas->Brush()->SetStyle(bsClear);
  // Measured after the handler has run, because the font it chose decides the size. With the
  // defaults a text of 40 by 16 starts 20 left of and 8 above the point, which centres it on the
  // mark.
  const TSize ext = Canvas->TextExtent(text);
  if (h == taRightJustify) dx -= ext.cx;
  if (h == taCenter) dx -= ext.cx / 2;
  if (v == vaBottom) dy -= ext.cy / 2;
  if (v == vaCenter) dy -= ext.cy;
  Canvas->TextOut(X + dx, Y + dy, text);
}

void TRot3D::DrawAxisNames(TCanvas* Canvas) const {
  SetFrameFont(Canvas, Font()->Style(), Font()->Size());
  Canvas->Font()->SetColor(Font()->Color());
  Canvas->Brush()->SetStyle(bsClear);
  for (int axis : {2, 1, 0}) {
    int p[3] = {0, 0, 0};
    // The gap of 50 is in display units, so it shrinks and grows with zoom: at view distance 5000
    // it is at most 10 pixels.
    p[axis] = ax_size_ + 50;
    const TPoint at = Project(p[0], p[1], p[2]);
    const TSize ext = Canvas->TextExtent(ax_name_[axis]);
    Canvas->TextOut(at.X - ext.cx / 2, at.Y - ext.cy / 2, ax_name_[axis]);
  }
}

void TRot3D::DrawOuterFrame(TCanvas* Canvas, int Right, int Bottom, TColor Frame) const {
  DrawFrame(Canvas, frame_style_, 0, 0, Right, Bottom, clWhite, 0xC0C0C0, 0x808080, clBlack, Frame);
}

// Builds the whole frame off screen and copies it once, which avoids flicker and leaves the
// picture available through Image. RenderFrame does not clear, so the background must come first;
// the outer frame comes last to cover data reaching the border.
void TRot3D::Paint() {
  image_.SetSize(std::max(0, Width()), std::max(0, Height()));
  TCanvas* c = image_.Canvas();
  DrawBackground(c, image_.Width(), image_.Height(), false);
  RenderFrame(c, false);
  DrawOuterFrame(c, Width() - 1, Height() - 1, color_frame_);
  Canvas()->Draw(0, 0, &image_);
}

}  // namespace quor
