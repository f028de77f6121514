// The surface plot's mouse: drags measured from the anchor taken before a button went down turn,
// shift and zoom the view, and every move reports the grid cell under the pointer from the
// screen positions of the last frame.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "chart/Quor_plot3d.h"

namespace quor {

namespace {

// A result above 360 loses a turn, then a negative one gains a turn.
double WrapAngle(double A) {
  if (A > 360) A -= 360;
  if (A < 0) A += 360;
  return A;
}

int SatInt(int64_t V) { return int(std::clamp<int64_t>(V, -INT_MAX, INT_MAX)); }

// Side of P against the edge S -> T: +1, -1, or 0 on the edge's line.
int Side(double Sx, double Sy, double Tx, double Ty, double Px, double Py) {
  const double c = (Tx - Sx) * (Py - Sy) - (Ty - Sy) * (Px - Sx);
  return (c > 0) - (c < 0);
}

}  // namespace

void TPlot3D::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  const bool left = Shift.Contains(ssLeft), right = Shift.Contains(ssRight);
  if (!left && !right)
    anchor_ = {X, Y, cent_x_, cent_y_, magnification_, view_angle_x_, view_angle_z_};
  else
    MouseViewChange(Shift, X, Y);
  if (OnMouseMoveOverPlot) {
    int cx = 0, cy = 0;
    const bool found = CellAt(X, Y, cx, cy);
    OnMouseMoveOverPlot(this, found, Shift, cx, cy);
  }
}

void TPlot3D::MouseViewChange(TShiftState Shift, int X, int Y) {
  const int w = Width(), h = Height();
  // Outside the control nothing changes; an empty control has no scale to measure by.
  if (X < 0 || X > w || Y < 0 || Y > h || w <= 0 || h <= 0) return;
  const bool left = Shift.Contains(ssLeft), right = Shift.Contains(ssRight);
  const double turnZ = double((int64_t(anchor_.X) - X) * 360) / w + anchor_.ViewAngleZ;
  const double turnX = double((int64_t(anchor_.Y) - Y) * 360) / h + anchor_.ViewAngleX;
  switch (mouse_action_) {
    case maRotate:
      if (left) MouseRotate(Shift, turnX, turnZ);
      break;
    case maRotXOnly:
      // Dragging down raises the angle here, the other way round from maRotate.
      if (left)
        MouseRotate(Shift, double((Y - int64_t(anchor_.Y)) * 360) / h + anchor_.ViewAngleX,
                    view_angle_z_);
      break;
    case maRotZOnly:
      if (left) MouseRotate(Shift, view_angle_x_, turnZ);
      break;
    case maZoom:
      if (left) MouseZoom(Shift, Y);
      break;
    case maRotAndZoom:
      if (left)
        MouseRotate(Shift, turnX, turnZ);
      else if (right)
        MouseZoom(Shift, Y);
      break;
    case maPan:
      if (!left) break;
      cent_x_ = SatInt(int64_t(anchor_.CentX) + X - anchor_.X);
      cent_y_ = SatInt(int64_t(anchor_.CentY) + Y - anchor_.Y);
      RaiseMouseAction(Shift);
      if (OnZoomPan) OnZoomPan(this);
      CalcRotMat();
      Paint();
      break;
    default:
      break;
  }
}

void TPlot3D::MouseRotate(TShiftState Shift, double AngleX, double AngleZ) {
  view_angle_x_ = WrapAngle(AngleX);
  view_angle_z_ = WrapAngle(AngleZ);
  RaiseMouseAction(Shift);
  CalcRotMat();
  Paint();
}

void TPlot3D::MouseZoom(TShiftState Shift, int Y) {
  double m = (MaxMagnification - MinMagnification) * (anchor_.Y - Y) / Height() / 2;
  if (anchor_.Magnification + m > MaxMagnification) m = MaxMagnification - anchor_.Magnification;
  if (anchor_.Magnification + m < MinMagnification) m = MinMagnification - anchor_.Magnification;
  magnification_ = anchor_.Magnification + m;
  RaiseMouseAction(Shift);
  if (OnZoomPan) OnZoomPan(this);
  CalcRotMat();
  Paint();
}

// The handler works on the plot's own values; only non-finite numbers it leaves are refused,
// as no frame could be drawn from them.
void TPlot3D::RaiseMouseAction(TShiftState Shift) {
  if (!OnMouseAction) return;
  double ax = view_angle_x_, az = view_angle_z_, mag = magnification_;
  OnMouseAction(this, cent_x_, cent_y_, ax, az, mag, Shift);
  if (std::isfinite(ax)) view_angle_x_ = ax;
  if (std::isfinite(az)) view_angle_z_ = az;
  if (std::isfinite(mag)) magnification_ = mag;
}

// ---------------------------------------------------------------------------------------------
// The cell under the pointer

bool TPlot3D::CellAt(int X, int Y, int& CellX, int& CellY) const {
  CellX = CellY = 0;
  const int nc = node_x_->NrOfColumns(), nr = node_x_->NrOfRows();
  if (nc < 2 || nr < 2 || node_ok_.size() != size_t(nc) * size_t(nr)) return false;
  const double px = X, py = Y;
  int best = -INT_MAX;
  bool found = false;
  for (int i = 1; i < nc; ++i) {
    const int* x0 = node_x_->Mat[size_t(i) - 1].data();
    const int* x1 = node_x_->Mat[size_t(i)].data();
    const int* y0 = node_y_->Mat[size_t(i) - 1].data();
    const int* y1 = node_y_->Mat[size_t(i)].data();
    for (int j = 1; j < nr; ++j) {
      // Nodes A = (i, j), B = (i, j+1), D = (i+1, j+1), E = (i+1, j).
      const int ax = x0[j - 1], bx = x0[j], dx = x1[j], ex = x1[j - 1];
      if (X < std::min(std::min(ax, bx), std::min(dx, ex)) ||
          X > std::max(std::max(ax, bx), std::max(dx, ex)))
        continue;
      const int ay = y0[j - 1], by = y0[j], dy = y1[j], ey = y1[j - 1];
      // A point inside the quad lies within its box; a cell collapsed to one point holds no
      // other point, although all its edge tests come out zero.
      if (Y < std::min(std::min(ay, by), std::min(dy, ey)) ||
          Y > std::max(std::max(ay, by), std::max(dy, ey)))
        continue;
      const size_t base = size_t(i - 1) * size_t(nr) + size_t(j - 1);
      if (!node_ok_[base] || !node_ok_[base + 1] || !node_ok_[base + size_t(nr)] ||
          !node_ok_[base + size_t(nr) + 1])
        continue;
      // Inside or on the cell: no two edges see the point on opposite sides. A point on an
      // edge so counts for quads running either way round on the screen.
      const int s[4] = {Side(ax, ay, bx, by, px, py), Side(bx, by, dx, dy, px, py),
                        Side(dx, dy, ex, ey, px, py), Side(ex, ey, ax, ay, px, py)};
      const bool pos = s[0] > 0 || s[1] > 0 || s[2] > 0 || s[3] > 0;
      const bool neg = s[0] < 0 || s[1] < 0 || s[2] < 0 || s[3] < 0;
      // The cell's own place in the drawing order. The number stored at its first node may
      // since have been overwritten by a neighbour drawn later, which would hand the shared
      // edge to the wrong cell whenever rows or columns are visited downward.
      const int v = drawn_rows_up_ ? j : nr - j, w = drawn_cols_up_ ? i : nc - i;
      const int order = w + (v - 1) * nc;
      if (!(pos && neg) && order > best) {
        best = order;
        CellX = i;
        CellY = j;
        found = true;
      }
    }
  }
  return found;
}

}  // namespace quor
