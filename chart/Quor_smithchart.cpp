// The Smith chart's settings and its diagram: the unit disk, the resistance circles, the
// reactance arcs and their value labels, drawn as the plot area's background on every paint.
#include "chart/Quor_smithchart.h"

#include <algorithm>
#include <cmath>

#include "base/Quor_stringl.h"
#include "platform/core/MathRtl.h"
#include "platform/graphics/Printer.h"

namespace quor {

namespace {

// One list serves both as resistances and as reactances. The tables below are matched to it by
// index, so a change here needs the same change in each of them. The values are not in ascending
// order: 5.0 comes last.
constexpr double kValue[TSmithChart::GridLines] = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6,
                                                   0.7, 0.8, 0.9, 1.0, 1.2, 1.5, 2.0,
                                                   2.5, 3.0, 4.0, 7.0, 10.0, 5.0};
// Half-angle of the gap each resistance circle leaves towards (1, 0), in radians.
constexpr double kGap[TSmithChart::GridLines] = {3.142, 0.829, 0.578, 0.957, 1.019, 0.42,  1.14,
                                                 0.801, 1.248, 1.296, 0.395, 0.834, 0.921, 1.073,
                                                 0.673, 1.036, 0.92,  1.35,  3.142, 3.142};
// Where each reactance arc stops short of (1, 0): the real-axis point its end ray aims at.
constexpr double kCut[TSmithChart::GridLines] = {0.0,   0.2,  0.33,  0.498, 0.18, 0.819, 0.15,
                                                 0.133, 0.48, 0.084, 1.0,   0.45, 0.645, 0.625,
                                                 0.81,  0.558, 0.669, 0.7,  1.0,  0.95};
// The smallest label density at which each value is labelled.
constexpr int kLabelLevel[TSmithChart::GridLines] = {1, 3, 1, 3, 3, 1, 5, 2, 5, 5,
                                                     1, 3, 2, 1, 4, 3, 4, 4, 1, 1};
// True selects the dark grid colour, false the light one.
constexpr bool kMajor[TSmithChart::GridLines] = {true,  false, true,  false, false, true,  false,
                                                 false, false, false, true,  false, false, true,
                                                 false, false, false, false, true,  true};

// Returned at the point (1, 0), where both conversion formulas would divide by zero.
constexpr double kInfinite = 1.7e38;
constexpr int kLabelDistance = 10;

}  // namespace

TSmithChart::TSmithChart(TComponent* AOwner) : TCustomRChart(AOwner) {
  SetGridStyle(gsPoints);
  SetGridDx(0);
  SetGridDy(0);
  SetPanGridDx(1.0);
  SetPanGridDy(1.0);
  for (int L = 1; L <= MaxChartLayers; ++L) {
    ScalePropsX(L)->SetVisible(false);
    ScalePropsY(L)->SetVisible(false);
  }
  // The unit circle spans -1 to 1, so this window leaves a border of 0.2 around it for the labels
  // outside the circle.
  TCustomRChart::SetRange(1, -1.2, -1.2, 1.2, 1.2);
  SetIsometric(true);
}

// ---------------------------------------------------------------------------------------------
// Settings

void TSmithChart::SetGridColorLight(TColor Value) {
  if (Value == grid_light_) return;
  grid_light_ = Value;
  Paint();
}

void TSmithChart::SetGridColorDark(TColor Value) {
  if (Value == grid_dark_) return;
  grid_dark_ = Value;
  Paint();
}

void TSmithChart::SetDiagramColor(TColor Value) {
  if (Value == diagram_color_) return;
  diagram_color_ = Value;
  Paint();
}

void TSmithChart::SetRangeXLow(double Value) { SetRangeBound(0, Value); }
void TSmithChart::SetRangeXHigh(double Value) { SetRangeBound(1, Value); }
void TSmithChart::SetRangeYLow(double Value) { SetRangeBound(2, Value); }

// The isometric adjustment runs with painting held, so that the chart repaints once.
void TSmithChart::SetRangeBound(int Which, double Value) {
  // The former state is remembered so that a hold taken by the caller survives. If there was none,
  // the release at the end does the single repaint.
  const bool held = SuppressPaint();
  SetSuppressPaint(true);
  if (Which == 0) ScalePropsX(1)->SetRangeLow(Value);
  if (Which == 1) ScalePropsX(1)->SetRangeHigh(Value);
  if (Which == 2) ScalePropsY(1)->SetRangeLow(Value);
  // Requested again after each changed bound, since a new range on one axis alone would turn the
  // circles into ellipses.
  SetIsometric(true);
  if (!held) SetSuppressPaint(false);
}

void TSmithChart::SetRange(double LowX, double LowY, double HighX, double HighY) {
  TCustomRChart::SetRange(1, LowX, LowY, HighX, HighY);
}

// Moves the origin to the middle and keeps the window's width and height: 0 to 2 becomes -1 to 1.
void TSmithChart::CenterDiagram() {
  const double wx = RangeXHigh() - RangeXLow(), wy = RangeYHigh() - RangeYLow();
  TCustomRChart::SetRange(1, -wx / 2, -wy / 2, wx / 2, wy / 2);
}

// The value of the resistance circle through a point of the diagram, equal to (1 - x² - y²) / ((x
// - 1)² + y²). The centre (0, 0) gives -1 + 2 = 1 and the left end (-1, 0) gives -1 + 4 / 4 = 0.
// Points outside the unit circle come out negative.
double TSmithChart::Resistance(double x, double y) {
  const double d = (x - 1) * (x - 1) + y * y;
  return d == 0 ? kInfinite : -1 - 2 * (x - 1) / d;
}

// The value of the reactance arc through a point, positive above the real axis and negative below:
// (0, 1) gives 2 / 2 = 1 and (0, -1) gives -1.
double TSmithChart::Reactance(double x, double y) {
  const double d = (x - 1) * (x - 1) + y * y;
  return d == 0 ? kInfinite : 2 * y / d;
}

// An index outside the table is pulled to its nearest end: -1 gives 0.0 and 25 gives 5.0.
double TSmithChart::GridValue(int k) { return kValue[std::clamp(k, 0, GridLines - 1)]; }

// Starts at 1 and gains one for each limit exceeded, which gives 1 to 5, the range used in
// kLabelLevel. A width of 600 passes 300 and 500 and gives 3; exactly 300 still gives 1.
int TSmithChart::LabelDensity(int UnitCircleWidth) {
  int d = 1;
  for (int limit : {300, 500, 750, 900}) d += UnitCircleWidth > limit;
  return d;
}

std::string TSmithChart::GridLabel(double Value) {
  // The absolute value makes this work for the negative reactances below the axis as well; the
  // tolerance absorbs rounding in the fraction.
  const bool whole = std::fabs(Frac(Value)) <= 0.01;
  return strff(Value, 1, whole ? 0 : 1);
}

// ---------------------------------------------------------------------------------------------
// The diagram

TPoint TSmithChart::At(double X, double Y) const {
  int px, py;
  DataToPixel(1, X, Y, px, py);
  // The sum is formed in 64 bits, since a point far outside the window can have a pixel value near
  // the limit of int, and adding the shift first would overflow.
  return Point(int(std::clamp<int64_t>(int64_t(px) + shift_x_, -30000, 30000)),
               int(std::clamp<int64_t>(int64_t(py) + shift_y_, -30000, 30000)));
}

void TSmithChart::DrawChartArea(TCanvas* C, int X, int Y) {
  TCustomRChart::DrawChartArea(C, X, Y);
  // DataToPixel answers in the full image's coordinates, and the shift moves them to the target.
  // For the plot image, with X = 0 and a margin of 50, it is -50; for a metafile drawn at the
  // margin it is 0. It must be set before the first call of At.
  shift_x_ = X - MarginLeft();
  shift_y_ = Y - MarginTop();
  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetMode(pmCopy);
  C->Pen()->SetWidth(1);
  C->Pen()->SetColor(grid_dark_);
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(diagram_color_);
  C->SetFont(Font());
  if (C->Kind() == ckPrinter) {
    C->Font()->SetPixelsPerInch(96);
    C->Font()->SetSize(Font()->Size());
    C->Font()->SetPixelsPerInch(GetDeviceCaps(C, LOGPIXELSY));
  }
  const TPoint a = At(-1, -1), b = At(1, 1);
  // The filled disk comes first because it would cover lines drawn earlier. The real axis follows
  // as a straight line, which is why the reactance arcs can leave out the value 0.
  C->Ellipse(a.X, a.Y, b.X, b.Y);
  C->MoveTo(At(-1, 0).X, At(-1, 0).Y);
  C->LineTo(At(1, 0).X, At(1, 0).Y);
  const int density = LabelDensity(At(1, 0).X - At(-1, 0).X);
  C->Brush()->SetStyle(bsClear);
  // Boxes of the previous paint would turn labels away from places that are free now.
  label_boxes_.clear();
  // The real-axis labels reserve their places before the arcs put theirs, but are written last, so
  // that no grid line runs through them.
  ReserveAxisLabels(C, density);
  DrawResistanceCircles(C);
  DrawReactanceArcs(C, density);
  DrawAxisLabels(C);
}

void TSmithChart::DrawResistanceCircles(TCanvas* C) const {
  for (int k = 0; k < GridLines; ++k) {
    // The circle for r has its centre at r / (r + 1) on the real axis and the radius 1 / (r + 1),
    // so it passes through (1, 0). For r = 1 both are 0.5; r = 0 is the unit circle itself.
    const double r = kValue[k], c = r / (r + 1), rho = 1 / (r + 1), phi = kGap[k];
    C->Pen()->SetColor(kMajor[k] ? grid_dark_ : grid_light_);
    const TPoint a = At(c - rho, -rho), b = At(c + rho, rho);
    // The arc runs from the ray at +phi round the far side to the one at -phi and leaves the gap
    // around (1, 0), where the circles would crowd together. A half-angle of 3.142, about pi,
    // brings both rays together on the far side and yields the whole circle.
    const TPoint s = At(c + std::cos(phi), std::sin(phi)), e = At(c + std::cos(phi), -std::sin(phi));
    C->Arc(a.X, a.Y, b.X, b.Y, s.X, s.Y, e.X, e.Y);
  }
}

// Each reactance value has an arc above the real axis and its mirror below, from the unit
// circle to the cut point's ray.
void TSmithChart::DrawReactanceArcs(TCanvas* C, int Density) {
  // Starts at 1 because the first value is 0, for which the radius 1 / x does not exist.
  for (int k = 1; k < GridLines; ++k) {
    const double x = kValue[k], rho = 1 / x, t = kCut[k];
    // The point where the reactance circle, with centre (1, rho) and radius rho, crosses the unit
    // circle. For x = 0.5, rho is 2 and the point is (-0.6, 0.8); for x = 1 it is (0, 1).
    const double px = (1 - rho * rho) / (1 + rho * rho), py = 2 * rho / (1 + rho * rho);
    C->Pen()->SetColor(kMajor[k] ? grid_dark_ : grid_light_);
    const bool labelled = kLabelLevel[k] <= Density;
    TPoint a = At(1 - rho, 0), b = At(1 + rho, 2 * rho), p = At(px, py), cut = At(t, 0);
    C->Arc(a.X, a.Y, b.X, b.Y, p.X, p.Y, cut.X, cut.Y);
    if (labelled) LabelOutward(C, p, x, true);
    a = At(1 - rho, -2 * rho);
    b = At(1 + rho, 0);
    p = At(px, -py);
    // Arcs are drawn in one direction of rotation, so the mirrored arc has its start and end
    // points exchanged; with the order used above, the rest of the circle would be drawn.
    C->Arc(a.X, a.Y, b.X, b.Y, cut.X, cut.Y, p.X, p.Y);
    if (labelled) LabelOutward(C, p, -x, false);
  }
}

// The real-axis labels claim their places first, in ascending value, so that on a small
// diagram 5 keeps its place and 10 gives way rather than the two running together.
void TSmithChart::ReserveAxisLabels(TCanvas* C, int Density) {
  std::array<int, GridLines> order{};
  for (int k = 0; k < GridLines; ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [](int a, int b) { return kValue[a] < kValue[b]; });
  // Values skipped for their density must not keep the flag of an earlier, larger diagram.
  axis_label_on_.fill(false);
  for (int k : order) {
    if (kLabelLevel[k] > Density) continue;
    const double r = kValue[k];
    // On the real axis resistance r lies at (r - 1) / (r + 1), so 3 is at 0.5. The flag records
    // whether the label got its place, and DrawAxisLabels goes by it.
    axis_label_on_[k] = Place(LabelBox(C, At((r - 1) / (r + 1), 0), GridLabel(r)));
  }
}

void TSmithChart::DrawAxisLabels(TCanvas* C) const {
  // The solid brush in the diagram's colour clears the grid behind the digits.
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(diagram_color_);
  for (int k = 0; k < GridLines; ++k) {
    if (!axis_label_on_[k]) continue;
    const double r = kValue[k];
    const std::string t = GridLabel(r);
    // The same box as the one reserved, worked out again; the font and the shift must therefore
    // not change between the two steps.
    const TRect b = LabelBox(C, At((r - 1) / (r + 1), 0), t);
    C->TextOut(b.Left, b.Top, t);
  }
}

// The label sits 10 pixels beyond P, away from the diagram's centre.
void TSmithChart::LabelOutward(TCanvas* C, TPoint P, double Value, bool Up) {
  const TPoint o = At(0, 0);
  const double ddx = P.X - o.X, ddy = P.Y - o.Y, len = std::hypot(ddx, ddy);
  TPoint q = P;
  // Straight above or below the centre the label moves vertically, which also avoids dividing by a
  // zero length. Otherwise the distance follows the ray: an offset of 30 and -40 has length 50 and
  // moves the label by 6 and -8.
  if (P.X == o.X || len == 0)
    q.Y += Up ? -kLabelDistance : kLabelDistance;
  else
    q = Point(P.X + int(Round(kLabelDistance * ddx / len)), P.Y + int(Round(kLabelDistance * ddy / len)));
  const std::string t = GridLabel(Value);
  const TRect b = LabelBox(C, q, t);
  // A label whose place is taken is dropped; its arc has been drawn already.
  if (Place(b)) C->TextOut(b.Left, b.Top, t);
}

// The text's extent centred on P (half width and height toward zero).
TRect TSmithChart::LabelBox(TCanvas* C, TPoint P, const std::string& Text) const {
  const TSize e = C->TextExtent(Text);
  // A text of 15 by 12 pixels centred on (100, 50) gets the box from (93, 44) to (108, 56).
  const int l = P.X - e.cx / 2, t = P.Y - e.cy / 2;
  return Rect(l, t, l + e.cx, t + e.cy);
}

// Boxes that overlap or lie within a pixel of each other touch.
bool TSmithChart::Place(const TRect& Box) {
  // The earlier box wins. After one that ends at x 50, a box at the same height must start at 52
  // or later; below one that ends at y 50, a start at 51 is enough. An accepted box is recorded,
  // so a call with true also reserves the place.
  for (const TRect& o : label_boxes_)
    if (Box.Left < o.Right + 2 && o.Left < Box.Right + 2 && Box.Top < o.Bottom + 1 &&
        o.Top < Box.Bottom + 1)
      return false;
  label_boxes_.push_back(Box);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Copies

void TSmithChart::Assign(TPersistent* Source) {
  TCustomRChart::Assign(Source);
  if (auto* S = dynamic_cast<TSmithChart*>(Source)) {
    // The colours are copied directly instead of through their setters, each of which could
    // repaint, and one Paint follows. From another kind of chart just the base settings are taken.
    grid_light_ = S->grid_light_;
    grid_dark_ = S->grid_dark_;
    diagram_color_ = S->diagram_color_;
    Paint();
  }
}

void TSmithChart::AssignTo(TPersistent* Dest) {
  if (auto* D = dynamic_cast<TSmithChart*>(Dest))
    D->Assign(this);
  else
    TCustomRChart::AssignTo(Dest);
}

}  // namespace quor
