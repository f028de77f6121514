// The surface plot's model: owned objects, the settings with their limits, the grid-change
// handler, the view operations and the paint pipeline around one frame.
#include "chart/Quor_plot3d.h"

#include <algorithm>
#include <cmath>

#include "base/Quor_quorbase_draw.h"
#include "platform/core/MathRtl.h"

namespace quor {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Angles are kept in 0..360; 360 itself stays, -360 becomes 360.
double NormalizeAngle(double V) {
  // Frac keeps the sign of its argument, so the negative branch adds a full turn: 450 gives 0.25 *
  // 360 = 90, and -90 gives -90 + 360 = 270.
  if (V > 360) return Frac(V / 360) * 360;
  if (V < 0) return Frac(V / 360) * 360 + 360;
  return V;
}

}  // namespace

// suppress_paint_ starts out true, so nothing called here can draw a half-built plot. It is
// cleared directly, since SetSuppressPaint would also paint; the closing GridChanged then does
// what it skips while the flag is set.
TPlot3D::TPlot3D(TComponent* AOwner)
    : TCustomControl(AOwner),
      color_array_(std::make_unique<TColorArray>(nullptr)),
      grid_mat_(std::make_unique<TMatrix>(nullptr)),
      node_x_(std::make_unique<TIntMatrix>(nullptr)),
      node_y_(std::make_unique<TIntMatrix>(nullptr)),
      node_order_(std::make_unique<TIntMatrix>(nullptr)) {
  grid_mat_->Resize(0, 0);
  grid_mat_->OnChange = [this](TObject*) { GridChanged(); };
  SetControlStyle(ControlStyle() + csOpaque);
  SetBounds(Left(), Top(), 650, 500);
  CenterControl();
  CalcRotMat();
  CalcZMapping();
  suppress_paint_ = false;
  GridChanged();
}

// The owned objects go in a fixed order: colours, image, grid, then the node matrices.
TPlot3D::~TPlot3D() {
  color_array_.reset();
  bitmap_.SetSize(0, 0);
  // The handler captures this and reaches the node matrices, so it is detached before the grid
  // goes.
  grid_mat_->OnChange = nullptr;
  grid_mat_.reset();
  node_x_.reset();
  node_y_.reset();
  node_order_.reset();
}

// ---------------------------------------------------------------------------------------------
// Settings

void TPlot3D::StoreColor(TColor& Field, TColor Value) {
  Field = Value;
  Paint();
}

// Always forces a repaint even for an unchanged value; the setters for the visible coordinates use
// it.
void TPlot3D::SetFlag(bool& Field, bool Value, bool Always) {
  if (Field == Value && !Always) return;
  Field = Value;
  Paint();
}

void TPlot3D::SetAxisCaption(int Axis, const std::string& Value) {
  if (caption_[size_t(Axis)] == Value) return;
  caption_[size_t(Axis)] = Value;
  Paint();
}

void TPlot3D::SetDecPlace(int Axis, int Value) {
  // Out-of-range values are pulled to the nearest limit, not refused: 15 becomes 12.
  dec_place_[size_t(Axis)] = std::clamp(Value, -2, 12);
  Paint();
}

void TPlot3D::SetLabDist(int Axis, int Value) {
  if (lab_dist_[size_t(Axis)] == Value) return;
  lab_dist_[size_t(Axis)] = Value;
  Paint();
}

void TPlot3D::SetMinTick(int Axis, int Value) {
  if (min_tick_[size_t(Axis)] == Value) return;
  min_tick_[size_t(Axis)] = std::clamp(Value, 2, 20);
  Paint();
}

// An end equal to the other one moves a unit away from it; where a unit is lost in the
// value's precision, by the next representable number instead, so the range never collapses.
void TPlot3D::SetRangeEnd(int Axis, bool High, double Value) {
  if (!std::isfinite(Value)) return;
  const size_t a = size_t(Axis);
  const double other = High ? range_low_[a] : range_high_[a];
  if (Value == other) {
    Value = High ? Value + 1 : Value - 1;
    // At 1e17 neighbouring doubles lie 16 apart, so adding 1 gives the same number back and
    // nextafter has to step instead.
    if (Value == other)
      Value = std::nextafter(other, High ? HUGE_VAL : -HUGE_VAL);
  }
  (High ? range_high_ : range_low_)[a] = Value;
  // Only the Z ends matter to the mapping, but it is cheap enough to redo for any axis. It must
  // precede Paint, so that the frame uses the new range.
  CalcZMapping();
  Paint();
}

void TPlot3D::SetScaleFact(int Axis, double Value) {
  if (!std::isfinite(Value)) return;
  scale_fact_[size_t(Axis)] = Value;
  Paint();
}

void TPlot3D::SetAutoCenter(bool Value) {
  if (auto_center_ == Value) return;
  auto_center_ = Value;
  if (Value) CenterControl();
}

void TPlot3D::SetBoundBoxStyle(TBoundingBox Value) {
  if (bound_box_style_ == Value) return;
  bound_box_style_ = Value;
  Paint();
}

void TPlot3D::SetCentX(int Value) {
  // With automatic centring on, the passed value is ignored and the centre goes back to the middle
  // of the control.
  if (auto_center_) {
    CenterControl();
    return;
  }
  if (cent_x_ == Value) return;
  // The centre may leave the control by at most one width on either side: -650 to 1300 for a width
  // of 650.
  cent_x_ = std::clamp(Value, -Width(), 2 * Width());
  Paint();
}

void TPlot3D::SetCentY(int Value) {
  if (auto_center_) {
    CenterControl();
    return;
  }
  if (cent_y_ == Value) return;
  cent_y_ = std::clamp(Value, -Height(), 2 * Height());
  Paint();
}

void TPlot3D::SetColorScaleHigh(double Value) {
  // High stays strictly above low, so the order of calls matters: to go from 0..100 to 200..300,
  // set the high end first, because a low of 200 is refused while high is still 100.
  if (!std::isfinite(Value) || !(Value > color_scale_low_)) return;
  color_scale_high_ = Value;
  Paint();
}

void TPlot3D::SetColorScaleLow(double Value) {
  if (!std::isfinite(Value) || !(Value < color_scale_high_)) return;
  color_scale_low_ = Value;
  Paint();
}

void TPlot3D::SetColorCodingMode(TColorCodingMode Value) {
  if (color_coding_mode_ == Value) return;
  color_coding_mode_ = Value;
  Paint();
}

void TPlot3D::SetColorScheme(TColorScheme Value) {
  if (color_scheme_ == Value) return;
  color_scheme_ = Value;
  // The two shades follow from the scheme: csBWG takes fixed greys, every other scheme the
  // system's button colours.
  shade_dark_ = Value == csBWG ? TColor(0x808080) : clBtnShadow;
  shade_light_ = Value == csBWG ? TColor(0xFFFFFF) : clBtnHighlight;
  Paint();
}

void TPlot3D::SetFrameStyle(TFrameStyle Value) {
  if (frame_style_ == Value) return;
  frame_style_ = Value;
  Paint();
}

void TPlot3D::SetMeshKind(TMeshKind Value) {
  if (mesh_kind_ == Value) return;
  mesh_kind_ = Value;
  Paint();
}

void TPlot3D::SetMagnification(double Value) {
  if (!std::isfinite(Value)) return;
  magnification_ = std::clamp(Value, MinMagnification, MaxMagnification);
  Paint();
}

void TPlot3D::SetViewAngleX(double Value) {
  if (!std::isfinite(Value) || Value == view_angle_x_) return;
  view_angle_x_ = NormalizeAngle(Value);
  CalcRotMat();
  Paint();
}

void TPlot3D::SetViewAngleZ(double Value) {
  if (!std::isfinite(Value) || Value == view_angle_z_) return;
  view_angle_z_ = NormalizeAngle(Value);
  CalcRotMat();
  Paint();
}

// ---------------------------------------------------------------------------------------------
// Operations

void TPlot3D::SetSuppressPaint(bool Value) {
  if (suppress_paint_ == Value) return;
  suppress_paint_ = Value;
  if (Value) return;
  // The flag is already cleared here, as GridChanged returns at once while it is set. It runs
  // before Paint so that the node matrices fit the grid when the frame is drawn.
  GridChanged();
  Paint();
}

void TPlot3D::SetRange(double XLow, double XHigh, double YLow, double YHigh, double ZLow,
                       double ZHigh) {
  const double v[6] = {XLow, XHigh, YLow, YHigh, ZLow, ZHigh};
  // One non-finite end rejects the whole call, leaving all six ends as they were.
  if (!std::all_of(v, v + 6, [](double x) { return std::isfinite(x); })) return;
  for (size_t a = 0; a < 3; ++a) {
    double lo = v[2 * a], hi = v[2 * a + 1];
    // Equal ends open evenly around the value: 5 and 5 become 4.5 and 5.5.
    if (lo == hi) {
      lo -= 0.5;
      hi += 0.5;
      // Too large a value to move by a half: step to the neighbouring numbers instead.
      if (lo == hi) {
        lo = std::nextafter(lo, -HUGE_VAL);
        hi = std::nextafter(hi, HUGE_VAL);
      }
    }
    range_low_[a] = lo;
    range_high_[a] = hi;
  }
  CalcZMapping();
  Paint();
}

// Writes the fields directly, so a single repaint covers everything, and the centre is reset even
// with automatic centring off. Ranges, colours and grid are left alone.
void TPlot3D::ResetView() {
  cent_x_ = Width() / 2;
  cent_y_ = Height() / 2;
  scale_fact_ = {1, 1, 1};
  view_angle_x_ = 66;
  view_angle_z_ = 135;
  magnification_ = 1;
  CalcRotMat();
  Paint();
}

// ---------------------------------------------------------------------------------------------
// State kept up to date

void TPlot3D::CenterControl() {
  cent_x_ = Width() / 2;
  cent_y_ = Height() / 2;
}

void TPlot3D::Resize() {
  if (auto_center_) CenterControl();
  TCustomControl::Resize();
}

// Takes in a change of the grid's content or size without drawing; the caller repaints when the
// filling is done. While painting is suppressed not even the extremes are marked stale, so DataMin
// and DataMax may return the earlier ones.
void TPlot3D::GridChanged() {
  if (suppress_paint_) return;
  // The extremes wait until asked for: a grid filled element by element raises this handler
  // for every element.
  data_range_stale_ = true;
  const int nc = grid_mat_->NrOfColumns(), nr = grid_mat_->NrOfRows();
  // Only a new size costs an allocation: filling the grid cell by cell stays cheap.
  if (node_x_->NrOfColumns() != nc || node_x_->NrOfRows() != nr) {
    node_x_->Resize(nc, nr);
    node_y_->Resize(nc, nr);
    node_order_->Resize(nc, nr);
    node_ok_.assign(size_t(nc) * size_t(nr), 0);
  }
}

double TPlot3D::DataMin() const {
  // Called for its side effect: it refreshes both cached extremes.
  DataMax();
  return data_min_;
}

double TPlot3D::DataMax() const {
  if (data_range_stale_) {
    const int nc = grid_mat_->NrOfColumns(), nr = grid_mat_->NrOfRows();
    if (nc > 0 && nr > 0) {
      // Matrix indices start at 1 and both corners are included. An empty grid has no extremes and
      // reports 0 for both.
      grid_mat_->MinMax(1, 1, nc, nr, data_min_, data_max_);
    } else {
      data_min_ = data_max_ = 0;
    }
    data_range_stale_ = false;
  }
  return data_max_;
}

// Maps the Z range linearly onto -150..150. For 0..10 the factor is 30 and the offset -150, so 10
// lands on 150. A low end above the high end gives a negative factor, which flips the axis. The
// division relies on the range setters never leaving the two ends equal.
void TPlot3D::CalcZMapping() {
  z_fact_ = 300 / (range_high_[2] - range_low_[2]);
  z_off_ = -150 - range_low_[2] * z_fact_;
}

void TPlot3D::CalcRotMat() {
  const double a = view_angle_x_ * kPi / 180, c = view_angle_z_ * kPi / 180;
  const double sa = std::sin(a), ca = std::cos(a), sc = std::sin(c), cc = std::cos(c);
  // The product of two rotations: first about the Z axis by view_angle_z_, then about the X axis
  // by view_angle_x_.
  rot_ = {{{cc, -sc, 0}, {ca * sc, ca * cc, -sa}, {sa * sc, sa * cc, ca}}};
  for (auto& row : rot_)
    for (double& e : row)
      if (std::fabs(e) < 1e-6) e = 0;
}

// ---------------------------------------------------------------------------------------------
// Painting

void TPlot3D::Paint() {
  // Setters can call Paint freely, because a suppressed or invisible plot returns here before any
  // work.
  if (suppress_paint_ || !Visible()) return;
  const int w = Width(), h = Height();
  bitmap_.SetSize(std::max(w, 1), std::max(h, 1));
  TCanvas* C = bitmap_.Canvas();
  // The bitmap's canvas lives on between frames, so pen and brush are set afresh instead of
  // trusting what the last frame left.
  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetMode(pmCopy);
  C->Pen()->SetWidth(1);
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(color_bak_gnd_);
  C->Pen()->SetColor(color_bak_gnd_);
  C->FillRect(Rect(0, 0, w, h));
  if (ComponentState().Contains(csDesigning)) {
    const TColor bg = ColorToRGB(color_bak_gnd_);
    const int r = GetRValue(bg), g = GetGValue(bg), b = GetBValue(bg);
    // Dark text on light backgrounds, white on dark: white sums to 195075 and gets black text, mid
    // grey 0x808080 to 49152 and gets white.
    C->Font()->SetColor(r * r + g * g + b * b > 50000 ? clBlack : clWhite);
    C->Brush()->SetStyle(bsClear);
    C->TextOut(10, 10, "Plot3D");
  } else {
    DrawPlot(C);
  }
  // Drawn last, so the frame lies over whatever the plot put at the edges.
  DrawFrame(C, frame_style_, 0, 0, w - 1, h - 1, clWhite, 0xC0C0C0, 0x808080, clBlack,
            color_frame_);
  // The off-screen image is finished even when the control is not showing, so Image() still holds
  // the new frame.
  if (Showing()) Canvas()->Draw(0, 0, &bitmap_);
}

}  // namespace quor
