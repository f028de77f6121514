// The rotatable scatter plot: settings, the item store and the rebuild of the display list.
#include "chart/Quor_Rot3D.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Quor_univconst.h"
#include "platform/core/MathRtl.h"

namespace quor {

namespace {

// Stores three-dimensional items and turns them into a display list of scaled integer coordinates.
// Adding or replacing an item changes the store alone; ShowItems then finds the centre and scale,
// fills the list and paints. Settings that enter the scaled coordinates, such as isometric
// scaling, run ShowItems again, while changes of angle or axis direction recompute the rotation
// matrix and paint from the existing list. These sixteen colours form the fixed start of the
// palette, and item colours not among them are added behind during a rebuild.
constexpr TColor kStandardColors[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                        0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                        0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// Scaled coordinates are saturated here: three products with matrix entries of at most 1000
// then stay inside 64 bits, and a point this far out is off every screen anyway.
constexpr double kMaxScaled = 1e15;

bool Finite(double V) { return std::isfinite(V); }

// Moves V to the centre, scales it and rounds to a whole number: 7.5 about a centre of 5 with
// factor 200 gives 500. A result that is no number becomes 0.
int64_t ScaleCoord(double V, double Centre, double Factor) {
  double s = (V - Centre) * Factor;
  if (!std::isfinite(s)) {
    // Only the extremes of the double range get here; the wider type keeps the sign.
    const long double w = (static_cast<long double>(V) - Centre) * Factor;
    if (std::isnan(w)) return 0;
    s = w > 0 ? double(kMaxScaled) : -double(kMaxScaled);
  }
  // Keeps the conversion to int64_t below defined, as larger doubles may not fit.
  s = std::clamp(s, -double(kMaxScaled), double(kMaxScaled));
  // Nearest, halves to even, as Round gives it; this runs once per coordinate of every item,
  // and s - floor(s) is exact for every double.
  double f = std::floor(s);
  // At exactly one half, f goes up only if it is odd: 2.5 stays 2, 3.5 becomes 4, and -2.5, with a
  // floor of -3, becomes -2.
  const double frac = s - f;
  if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0)) f += 1.0;
  return static_cast<int64_t>(f);
}

}  // namespace

TRot3D::TRot3D(TComponent* AOwner) : TCustomControl(AOwner) {
  std::copy(std::begin(kStandardColors), std::end(kStandardColors), palette_);
  // Must precede the centre, which is half the size now in force: 225 and 150.
  SetBounds(Left(), Top(), 450, 300);
  cent_x_ = Width() / 2;
  cent_y_ = Height() / 2;
  CalcCorners();
  CalcRotMat();
}

TRot3D::~TRot3D() = default;

// ---------------------------------------------------------------------------------------------
// Settings

void TRot3D::SetAllocSize(int Value) {
  if (Value >= 1 && Value <= 1000000) alloc_size_ = Value;
}

void TRot3D::SetCentX(int Value) {
  if (Value == cent_x_) return;
  // The inner max keeps the bounds in order for clamp even if the width were negative.
  cent_x_ = std::clamp(Value, 0, std::max(0, Width()));
  Paint();
}

void TRot3D::SetCentY(int Value) {
  if (Value == cent_y_) return;
  cent_y_ = std::clamp(Value, 0, std::max(0, Height()));
  Paint();
}

void TRot3D::SetColorFrame(TColor Value) {
  color_frame_ = Value;
  Paint();
}
void TRot3D::SetColorChart(TColor Value) {
  color_chart_ = Value;
  Paint();
}
void TRot3D::SetColorCubeFrame(TColor Value) {
  color_cube_frame_ = Value;
  Paint();
}
void TRot3D::SetColorCubeHidLin(TColor Value) {
  color_cube_hid_lin_ = Value;
  Paint();
}
void TRot3D::SetColorCubeFaceLow(TColor Value) {
  color_cube_face_low_ = Value;
  Paint();
}
void TRot3D::SetColorCubeFaceHigh(TColor Value) {
  color_cube_face_high_ = Value;
  Paint();
}
void TRot3D::SetTextFontStyle(TFontStyles Value) {
  text_font_style_ = Value;
  Paint();
}
void TRot3D::SetTextMarkSize(uint8_t Value) {
  text_mark_size_ = Value;
  Paint();
}

void TRot3D::SetColorScheme(TColorScheme Value) {
  if (Value == color_scheme_) return;
  color_scheme_ = Value;
  shade_dark_ = Value == csSystem ? clBtnShadow : TColor(0x808080);
  shade_light_ = Value == csSystem ? clBtnHighlight : TColor(0xFFFFFF);
  Paint();
}

void TRot3D::SetIsoMetric(bool Value) {
  if (Value == iso_metric_) return;
  iso_metric_ = Value;
  // The factors are built into the coordinates of the list, so painting alone would not show the
  // change.
  ShowItems();
}

void TRot3D::SetAutoOrigin(bool Value) {
  if (Value == auto_origin_) return;
  auto_origin_ = Value;
  // ShowItems writes the centre it found into origin_, so switching the automatic off keeps the
  // present centre.
  ShowItems();
}

void TRot3D::SetAutoScale(bool Value) {
  if (Value == auto_scale_) return;
  auto_scale_ = Value;
  // Likewise the last factors stay in scale_ and go on being used once the automatic is off.
  ShowItems();
}

void TRot3D::SetFrameStyle(TFrameStyle Value) {
  if (Value == frame_style_) return;
  frame_style_ = Value;
  Paint();
}

void TRot3D::SetMagnification(double Value) {
  if (!Finite(Value)) return;
  // Magnification is the inverse of the distance: 2 gives 2000, and the limits 0.1 and 5 give
  // 40000 and 800.
  SetViewDistance(static_cast<int>(Round(4000.0 / std::clamp(Value, 0.1, 5.0))));
  Paint();
}

void TRot3D::SetMouseRot3Axes(bool Value) {
  if (Value == mouse_rot_3axes_) return;
  mouse_rot_3axes_ = Value;
  CalcRotMat();
  Paint();
}

void TRot3D::SetBoundBoxStyle(TBoundingBox Value) {
  if (Value == bound_box_style_) return;
  bound_box_style_ = Value;
  Paint();
}

void TRot3D::SetBoundBoxSize(int Value) {
  if (Value == 2 * half_size_) return;
  // Half the size is stored, so an odd size loses one: 501 becomes 250, a box of 500.
  half_size_ = std::clamp(Value, 0, 4000) / 2;
  CalcCorners();
  Paint();
}

void TRot3D::SetAxDir(TAxDir Value) {
  if (Value == ax_dir_) return;
  ax_dir_ = Value;
  CalcRotMat();
  Paint();
}

void TRot3D::SetAxSize(int Value) {
  if (Value == ax_size_) return;
  ax_size_ = std::clamp(Value, 0, 4000);
  Paint();
}

void TRot3D::SetAxName(int Axis, const std::string& Value) {
  if (Value == ax_name_[Axis]) return;
  ax_name_[Axis] = Value;
  Paint();
}

void TRot3D::SetShowAxes(bool Value) {
  if (Value == show_axes_) return;
  show_axes_ = Value;
  Paint();
}

void TRot3D::SetViewAngle(int Axis, double Value) {
  if (!Finite(Value) || Value == angle_[Axis]) return;
  // Axis is used as an index without a test and must be 0 to 2. The reference angle moves along,
  // so that both start from the new value.
  angle_[Axis] = ref_angle_[Axis] = Value;
  CalcRotMat();
  Paint();
}

void TRot3D::SetViewAngles(double AngleX, double AngleY, double AngleZ) {
  // One bad angle refuses the three together, so the view is not changed in part.
  if (!Finite(AngleX) || !Finite(AngleY) || !Finite(AngleZ)) return;
  if (AngleX == angle_[0] && AngleY == angle_[1] && AngleZ == angle_[2]) return;
  angle_[0] = ref_angle_[0] = AngleX;
  angle_[1] = ref_angle_[1] = AngleY;
  angle_[2] = ref_angle_[2] = AngleZ;
  CalcRotMat();
  Paint();
}

void TRot3D::SetOrigin(int Axis, double Value) {
  if (!Finite(Value) || Value == origin_[Axis]) return;
  origin_[Axis] = Value;
  Paint();
}

void TRot3D::SetScaleFact(int Axis, double Value) {
  // Takes effect at the next ShowItems, and only with automatic scaling off; when isometric, the
  // factor of axis 0 serves the three axes.
  if (Finite(Value)) scale_[Axis] = Value;
}

void TRot3D::CalcRotMat() {
  if (mouse_rot_3axes_) {
    CalcRotMat3Axes();
  } else {
    CalcRotMat2Axes();
  }
}

void TRot3D::CalcCorners() {
  // The bits of k choose the signs: 4 for the first coordinate, 2 for the second, 1 for the third.
  // Corner 5 with a half size of 500 is (500, -500, 500).
  for (int k = 0; k < 8; ++k) {
    corner_[k][0] = (k & 4) ? half_size_ : -half_size_;
    corner_[k][1] = (k & 2) ? half_size_ : -half_size_;
    corner_[k][2] = (k & 1) ? half_size_ : -half_size_;
  }
}

// ---------------------------------------------------------------------------------------------
// The item store

void TRot3D::Append(const TRot3DItem& Item) {
  // The size of items_ is the room reserved and count_ the number in use; entries from count_ on
  // are blank and must not be read as items. Room grows by alloc_size_ at a time.
  if (count_ == items_.size()) items_.resize(items_.size() + size_t(alloc_size_));
  items_[count_++] = Item;
}

void TRot3D::PlaceMark(double X, double Y, double Z, uint8_t MarkType) {
  // Such a point is dropped silently; it would spoil the sums and extents in ShowItems for the
  // other items.
  if (!Finite(X) || !Finite(Y) || !Finite(Z)) return;
  TRot3DItem it;
  it.X = X;
  it.Y = Y;
  it.Z = Z;
  it.Color = data_color_;
  it.Tag = 0;
  it.Kind = 1;
  it.Style = MarkType;
  Append(it);
}

void TRot3D::ClearItems() {
  image_.Canvas()->Brush()->SetStyle(bsSolid);
  image_.Canvas()->Brush()->SetColor(color_chart_);
  image_.Canvas()->FillRect(Rect(0, 0, image_.Width(), image_.Height()));
  count_ = 0;
  // Swapping with an empty vector releases the memory, which clear() would keep.
  std::vector<TRot3DItem>().swap(items_);
}

bool TRot3D::GetItemRecord(int Index, TRot3DItem& Item) const {
  // The negative test comes first, since a negative index cast to size_t would be huge. Item is
  // left untouched on failure.
  if (Index < 0 || size_t(Index) >= count_) return false;
  Item = items_[size_t(Index)];
  return true;
}

bool TRot3D::SetItemRecord(int Index, const TRot3DItem& Item) {
  if (Index < 0 || size_t(Index) >= count_) return false;
  if (Item.Kind == 0 || Item.Kind == 5) return false;
  // The second point is tested for kinds that do not use it too, so a caller must fill it with
  // finite numbers.
  if (!Finite(Item.X) || !Finite(Item.Y) || !Finite(Item.Z) || !Finite(Item.X2) ||
      !Finite(Item.Y2) || !Finite(Item.Z2))
    return false;
  items_[size_t(Index)] = Item;
  return true;
}

// ---------------------------------------------------------------------------------------------
// The rebuild

// The last palette entry 0 .. FillMark equal to Color; a new colour takes the next free entry
// above 15, and once all are taken the last entry stands for every further colour.
int TRot3D::PaletteIndex(TColor Color, int& FillMark) {
  for (int i = FillMark; i >= 0; --i)
    if (palette_[i] == Color) return i;
  // Index 31 is the highest that fits the five palette bits of list_op_.
  if (FillMark < 31) {
    palette_[++FillMark] = Color;
    return FillMark;
  }
  return 31;
}

void TRot3D::ClearDisplayList() {
  for (int a = 0; a < 3; ++a) {
    list32_[a].clear();
    list64_[a].clear();
  }
  wide_ = false;
  list_item_.clear();
  list_op_.clear();
  list_mark_.clear();
  list_width_.clear();
  list_max_abs_ = 0;
}

TRot3DEntry TRot3D::DisplayEntry(int Entry) const {
  const size_t e = size_t(Entry);
  return {Coord(0, e), Coord(1, e),   Coord(2, e),   list_item_[e],
          list_op_[e], list_mark_[e], list_width_[e]};
}

void TRot3D::ShowItems() {
  // Long double sums and extents: doubles near the ends of their range would overflow.
  size_t len = 0;
  long double sum[3] = {0, 0, 0};
  long double lo[3], hi[3];
  // Reversed extremes, so the first item sets both bounds.
  std::fill(std::begin(lo), std::end(lo), uc_MaxDouble);
  std::fill(std::begin(hi), std::end(hi), -uc_MaxDouble);
  auto extend = [&](double X, double Y, double Z) {
    const double p[3] = {X, Y, Z};
    for (int a = 0; a < 3; ++a) {
      sum[a] += p[a];
      if (p[a] < lo[a]) lo[a] = p[a];
      if (p[a] > hi[a]) hi[a] = p[a];
    }
  };
  for (size_t i = 0; i < count_; ++i) {
    const TRot3DItem& it = items_[i];
    ++len;
    extend(it.X, it.Y, it.Z);
    if (it.Kind == 3) {
      // Kind 3 takes two entries in the list; len must match what the second pass writes.
      ++len;
      extend(it.X2, it.Y2, it.Z2);  // both ends count towards the centre
    }
  }
  if (len == 0) return;

  double centre[3];
  for (int a = 0; a < 3; ++a)
    centre[a] = static_cast<double>(sum[a] / static_cast<long double>(len));
  if (auto_origin_) {
    for (int a = 0; a < 3; ++a) origin_[a] = centre[a];
  } else {
    for (int a = 0; a < 3; ++a) centre[a] = origin_[a];
  }

  double factor[3];
  for (int a = 0; a < 3; ++a) {
    const double span = std::fabs(double(hi[a]) - double(lo[a]));
    if (std::isfinite(span)) {
      // Spreads the extent over 1000 units: a span of 10 gives a factor of 100. A span near zero
      // gets 1, which avoids the division.
      factor[a] = span > 1e-30 ? 1000.0 / span : 1.0;
    } else {
      // The difference overflowed as a double, although both ends are finite, so it is taken in
      // long double.
      factor[a] = static_cast<double>(1000.0L / (hi[a] - lo[a]));
    }
  }
  if (iso_metric_) {
    // The smallest factor belongs to the widest axis, so nothing exceeds 1000 units: spans of 10,
    // 20 and 50 give 100, 50 and 20, and 20 is used throughout.
    const double m = std::min({factor[0], factor[1], factor[2]});
    std::fill(std::begin(factor), std::end(factor), m);
  }
  if (!auto_scale_) {
    for (int a = 0; a < 3; ++a) factor[a] = iso_metric_ ? scale_[0] : scale_[a];
  }
  for (int a = 0; a < 3; ++a) scale_[a] = factor[a];

  // The extremes of each axis scale to the extremes of its coordinates, rounding being
  // monotonic: they tell which width the coordinates need.
  int64_t max_abs = 0;
  for (int a = 0; a < 3; ++a)
    for (long double v : {lo[a], hi[a]})
      max_abs = std::max(max_abs, std::abs(ScaleCoord(double(v), centre[a], factor[a])));
  try {
    ClearDisplayList();
    // Set after ClearDisplayList, which resets it. Beyond 2147483647 the 64-bit lists are used.
    wide_ = max_abs > INT32_MAX;
    for (int a = 0; a < 3; ++a) {
      if (wide_) {
        list64_[a].resize(len);
      } else {
        list32_[a].resize(len);
      }
    }
    list_item_.resize(len);
    list_op_.resize(len);
    list_mark_.resize(len);
    list_width_.resize(len);
  } catch (const std::bad_alloc&) {
    // Some lists may have grown before the failure; emptying them keeps their lengths equal.
    ClearDisplayList();
    throw EQuorRot3DError("Component \"" + Name() + "\": insufficient memory");
  }

  // Starts over behind the fixed colours, so entries added by the previous rebuild are
  // overwritten.
  int fill = 15;
  size_t e = 0;
  // Writes one entry and returns its index, through which the caller sets the mark or width that
  // starts as 0.
  auto put = [&](double X, double Y, double Z, size_t Item, int Palette, uint8_t Op) {
    const double p[3] = {X, Y, Z};
    for (int a = 0; a < 3; ++a) {
      const int64_t v = ScaleCoord(p[a], centre[a], factor[a]);
      if (wide_) {
        list64_[a][e] = v;
      } else {
        list32_[a][e] = int32_t(v);
      }
    }
    list_item_[e] = static_cast<int>(Item);
    // The operation sits in the upper three bits and the palette index in the lower five:
    // operation 2 with index 17 gives 64 + 17 = 81.
    list_op_[e] = uint8_t((Op << 5) | Palette);
    list_mark_[e] = 0;
    list_width_[e] = 0;
    return e++;
  };
  for (size_t i = 0; i < count_; ++i) {
    const TRot3DItem& it = items_[i];
    const int pal = PaletteIndex(it.Color, fill);
    switch (it.Kind) {
      case 1:
        list_mark_[put(it.X, it.Y, it.Z, i, pal, opMark)] = it.Style;
        break;
      case 2:
        list_width_[put(it.X, it.Y, it.Z, i, pal, opLineTo)] = it.Style;
        break;
      case 3:
        put(it.X, it.Y, it.Z, i, pal, opMoveTo);
        list_width_[put(it.X2, it.Y2, it.Z2, i, pal, opLineTo)] = it.Style;
        break;
      case 4:
        put(it.X, it.Y, it.Z, i, pal, opMoveTo);
        break;
      default:
        // Other kinds still take one entry, as the first pass counted one for them.
        put(it.X, it.Y, it.Z, i, pal, opNone);
        break;
    }
  }
  // Set at the end, as ClearDisplayList has put it to 0.
  list_max_abs_ = max_abs;
  Paint();
}

}  // namespace quor
