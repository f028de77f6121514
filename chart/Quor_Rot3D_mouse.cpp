// The rotatable scatter plot's mouse: the drag anchor, rotation, zoom and pan; and the search
// for the item nearest to a screen point.
#include <algorithm>
#include <cmath>

#include "base/Quor_univconst.h"
#include "chart/Quor_Rot3D.h"
#include "platform/core/MathRtl.h"

namespace quor {

namespace {
constexpr double kMagMin = 0.1, kMagMax = 5.0;
}

void TRot3D::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  const bool left = Shift.Contains(ssLeft), right = Shift.Contains(ssRight);
  if (!left && !right) {
    anchor_x_ = X;
    anchor_y_ = Y;
    anchor_cx_ = cent_x_;
    anchor_cy_ = cent_y_;
    anchor_mag_ = Magnification();
    std::copy(std::begin(angle_), std::end(angle_), std::begin(ref_angle_));
  }
  if (X < 0 || X > Width() || Y < 0 || Y > Height()) return;
  switch (mouse_action_) {
    case maRotate:
      if (!left) return;
      MouseRotate(X, Y);
      break;
    case maZoom:
      if (!left) return;
      MouseZoom(Y);
      break;
    case maPan:
      if (!left) return;
      cent_x_ = anchor_cx_ + X - anchor_x_;
      cent_y_ = anchor_cy_ + Y - anchor_y_;
      break;
    case maRotAndZoom:
      if (!left && !right) return;
      if (left) MouseRotate(X, Y);
      if (right) MouseZoom(Y);
      break;
    default:
      return;
  }
  Paint();
}

// The vertical term carries a whole turn at the anchor's row; angles are left unwrapped.
void TRot3D::MouseRotate(int X, int Y) {
  const double w = std::max(1, Width()), h = std::max(1, Height());
  const double horiz = (anchor_x_ - X) * 360.0 / w;
  const double vert = (h - anchor_y_ + Y) * 360.0 / h;
  if (mouse_rot_3axes_) {
    angle_[0] = horiz + ref_angle_[0];
    angle_[1] = vert + ref_angle_[1];
  } else {
    angle_[2] = horiz + ref_angle_[2];
    angle_[0] = vert + ref_angle_[0];
  }
  CalcRotMat();
}

void TRot3D::MouseZoom(int Y) {
  const double h = std::max(1, Height());
  double m = (kMagMax - kMagMin) * (anchor_y_ - Y) / h;
  if (anchor_mag_ + m > kMagMax) m = kMagMax - anchor_mag_;
  if (anchor_mag_ + m < kMagMin) m = kMagMin - anchor_mag_;
  SetViewDistance(static_cast<int>(Round(4000.0 / (anchor_mag_ + m))));
}

int TRot3D::NearestItem(int X, int Y, uint8_t Kind, double& Dist) const {
  double best = static_cast<double>(uc_MaxDouble);
  int found = -1;
  // The projection of ProjectPoint, with the matrix and the distance in locals so that the loop
  // keeps them in registers; 32-bit arithmetic while every numerator fits.
  const int m00 = rot_[0][0], m01 = rot_[0][1], m02 = rot_[0][2];
  const int m10 = rot_[1][0], m11 = rot_[1][1], m12 = rot_[1][2];
  const int d = view_dist_, cx = cent_x_, cy = cent_y_;
  const size_t n = list_item_.size();
  // xs, ys, zs: the stored coordinates; T: the type the projection is computed in.
  auto search = [&](const auto* xs, const auto* ys, const auto* zs, auto Zero) {
    using T = decltype(Zero);
    for (size_t e = 0; e < n; ++e) {
      const T x = T(xs[e]), y = T(ys[e]), z = T(zs[e]);
      const T px = (x * m00 + y * m01 + z * m02) / d + cx;
      const T py = (x * m10 + y * m11 + z * m12) / d + cy;
      const double dx = double(px) - X, dy = double(py) - Y;
      const double d2 = dx * dx + dy * dy;
      if (d2 >= best) continue;
      // An entry whose item was cleared keeps its place in the picture but has no kind.
      const int item = list_item_[e];
      const bool gone = size_t(item) >= count_;
      if (Kind != 5 && (gone || items_[size_t(item)].Kind != Kind)) continue;
      best = d2;
      found = gone ? -1 : item;
    }
  };
  if (wide_) {
    search(list64_[0].data(), list64_[1].data(), list64_[2].data(), int64_t(0));
  } else if (FastProjection()) {
    search(list32_[0].data(), list32_[1].data(), list32_[2].data(), int32_t(0));
  } else {
    search(list32_[0].data(), list32_[1].data(), list32_[2].data(), int64_t(0));
  }
  Dist = std::sqrt(best);
  return found;
}

}  // namespace quor
