// The straight line A*x + B*y + C = 0: construction, evaluation, intersections and clipping.
#include "math/Quor_lineseg.h"

#include <cmath>

namespace quor {

namespace {

// Every method works on the stored coefficients A, B and C, and the direction vector (B, -A) gives
// the line its orientation. The construction methods overwrite all three coefficients, while the
// setters for A and B change one and refuse to leave both zero, since the divisions elsewhere rely
// on that. Queries either divide by one coefficient, where a zero needs special handling, or
// combine two lines through determinants. Clipping evaluates the line at the four box edges and
// keeps up to two distinct hits.
constexpr double kPi = 3.14159265358979323846;
// The divisor that stands in for a zero coefficient when SubstituteInf is on.
constexpr double kTinyDivisor = 1e-100;

}  // namespace

TLineseg::TLineseg(TComponent* AOwner) : TComponent(AOwner) {}

TLineseg::~TLineseg() = default;

void TLineseg::SetParA(double Value) {
  // The check sees the other coefficient as it is now, so order matters: from A = 0, B = 1, a
  // vertical line needs A set before B becomes 0.
  if (Value == 0 && FParB == 0) throw EQuorLinesegError("parameter A and B must not both be zero");
  FParA = Value;
}

void TLineseg::SetParB(double Value) {
  if (Value == 0 && FParA == 0) throw EQuorLinesegError("parameter A and B must not both be zero");
  FParB = Value;
}

double TLineseg::Direction() const {
  double a;
  if (FParB != 0)
    a = std::atan(-FParA / FParB);
  else
    a = FParA <= 0 ? -kPi / 2 : kPi / 2;
  // atan only covers -pi/2 to pi/2, so lines pointing left or vertically are turned by half a
  // circle: A = 1, B = 0 gives pi/2 + pi = 3*pi/2, straight down.
  if (FParB <= 0) return a + kPi;
  if (FParA > 0) return a + 2 * kPi;
  return a + 0.0;  // turns -0 of a horizontal line into 0
}

double TLineseg::Slope() const {
  if (FParB == 0) throw EQuorLinesegError("slope is infinite");
  return -FParA / FParB;
}

double TLineseg::Intercept() const {
  if (FParB == 0)
    throw EQuorLinesegError("cannot calculate intercept (line is parallel to y axis)");
  return -FParC / FParB;
}

bool TLineseg::LineFrom2Points(double P1X, double P1Y, double P2X, double P2Y) {
  if (P1X == P2X && P1Y == P2Y) return false;
  // The direction runs from P1 to P2, so swapping the points flips all signs. (0, 1) and (2, 5)
  // give -4x + 2y - 2 = 0, which is y = 2x + 1.
  FParA = P1Y - P2Y;
  FParB = P2X - P1X;
  FParC = P1X * P2Y - P1Y * P2X;
  return true;
}

void TLineseg::LineFromSlopeIcpt(double k, double d) {
  FParA = k;
  FParB = -1;
  FParC = d;
}

void TLineseg::LineThroughPoint(double px, double py, double angle) {
  FParA = -std::sin(angle);
  FParB = std::cos(angle);
  FParC = -FParA * px - FParB * py;
}

void TLineseg::NormalLine(double px, double py, const TLineseg* Line) {
  if (Line == nullptr) return;
  const double a = -Line->FParB;  // read first: Line may be this line
  const double b = Line->FParA;
  FParA = a;
  FParB = b;
  FParC = -FParA * px - FParB * py;
}

void TLineseg::ParallelLine(double px, double py, const TLineseg* Line) {
  if (Line == nullptr) return;
  FParA = Line->FParA;
  FParB = Line->FParB;
  FParC = -FParA * px - FParB * py;
}

bool TLineseg::InterSection(const TLineseg* Line, double& x, double& y) const {
  if (Line == nullptr) return false;
  // Cramer's rule; the determinant is zero exactly when the computed normals are parallel, which
  // includes identical lines.
  const double det = FParA * Line->FParB - Line->FParA * FParB;
  if (det == 0) return false;
  x = (FParB * Line->FParC - Line->FParB * FParC) / det;
  y = (Line->FParA * FParC - FParA * Line->FParC) / det;
  return true;
}

double TLineseg::AngleBetweenLines(const TLineseg* Line) const {
  if (Line == nullptr) return 0;
  const double s = FParA * Line->FParA + FParB * Line->FParB;
  if (s == 0) return kPi / 2;
  return std::fabs(std::atan((FParA * Line->FParB - Line->FParA * FParB) / s));
}

double TLineseg::Distance(double px, double py) const {
  // The sign tells the side: positive to the left of the direction vector. For the x axis with B =
  // 1, the point (3, 2) gives 2 and (3, -2) gives -2.
  return (FParA * px + FParB * py + FParC) / std::sqrt(FParA * FParA + FParB * FParB);
}

void TLineseg::CalcKDForm(double& k, double& d) const {
  if (FParB == 0) throw EQuorLinesegError("cannot convert to k-d-form if ParB is zero");
  k = -FParA / FParB;
  d = -FParC / FParB;
}

double TLineseg::CalcX(double y) const {
  double divisor = FParA;
  if (divisor == 0) {
    if (!FSubstInf) throw EQuorLinesegError("cannot calculate x");
    divisor = kTinyDivisor;
  }
  return (-FParB * y - FParC) / divisor;
}

double TLineseg::CalcY(double x) const {
  double divisor = FParB;
  if (divisor == 0) {
    if (!FSubstInf) throw EQuorLinesegError("cannot calculate y");
    divisor = kTinyDivisor;
  }
  return (-FParA * x - FParC) / divisor;
}

bool TLineseg::ClipBox(double bllx, double blly, double burx, double bury, double& x1,
                       double& y1, double& x2, double& y2) {
  const bool savedSubst = FSubstInf;
  // Without substitution, CalcX or CalcY would raise for a line parallel to an edge. With it, y =
  // 2 evaluated at y = 0 gives x = 2e100, which the range tests reject.
  FSubstInf = true;
  struct Candidate {
    double x, y;
  };
  const double yLeft = CalcY(bllx);
  const double yRight = CalcY(burx);
  const double xBottom = CalcX(blly);
  const double xTop = CalcX(bury);
  FSubstInf = savedSubst;
  const Candidate candidates[] = {{bllx, yLeft}, {burx, yRight}, {xBottom, blly}, {xTop, bury}};
  const bool onBorder[] = {yLeft >= blly && yLeft <= bury, yRight >= blly && yRight <= bury,
                           xBottom >= bllx && xBottom <= burx, xTop >= bllx && xTop <= burx};

  // A line through a corner meets two edges there; that repeat must not hide the far point.
  int found = 0;
  bool repeated = false;
  x1 = y1 = x2 = y2 = 0;
  for (int i = 0; i < 4 && found < 2; ++i) {
    if (!onBorder[i]) continue;
    const Candidate& c = candidates[i];
    // For y = 2x in the unit box, the left and bottom edges both yield (0, 0); skipping the second
    // lets the top edge supply (0.5, 1).
    if (found == 1 && c.x == x1 && c.y == y1) {
      repeated = true;
      continue;
    }
    (found == 0 ? x1 : x2) = c.x;
    (found == 0 ? y1 : y2) = c.y;
    ++found;
  }
  if (found == 1 && repeated) {
    // The line only touches the box at a corner.
    x2 = x1;
    y2 = y1;
  }
  return found > 0;
}

}  // namespace quor
