// Small plane-geometry and numeric building blocks for charts and polygon code: orientation and
// intersection tests, distances, angle normalisation, range and rectangle tests and clamps,
// table interpolation and polynomial evaluation.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "math/Quor_math1.h"

namespace quor {

namespace {

// Stateless functions for charts and polygon code, with the shared arithmetic in the helpers of
// the unnamed namespace. Range and rectangle routines go through SortPair, so their bounds may
// arrive in either order. SegmentsIntersect rests on the sign from CcwTriangle, and
// DistanceToSegment on ProjectionOnto followed by EuclideanDistance. The interpolation and
// polynomial functions reject unusable tables or orders with EQuorMath1Error before they index
// anything.
constexpr long double Pi = 3.14159265358979323846264338327950288L;
constexpr long double TwoPi = 2 * Pi;

template <typename T>
void SortPair(T& lo, T& hi) {
  if (lo > hi) std::swap(lo, hi);
}

// The bounds are copies, so sorting them leaves the caller's rectangle or variables untouched. A
// NaN x fails both comparisons and comes back unchanged.
template <typename T>
T Confine(T x, T b1, T b2) {
  SortPair(b1, b2);
  if (x < b1) return b1;
  if (x > b2) return b2;
  return x;
}

// The fmod steps bring x into -full .. full, so a single shift by full is then enough. In degrees,
// 350 becomes -10, 540 becomes 180 and -540 becomes -180; both ends of the range can therefore
// occur.
long double Canonical(long double x, long double full, long double half) {
  if (x > full) x = std::fmod(x / full, 1.0L) * full;
  if (x < -full) x = -std::fmod(-x / full, 1.0L) * full;
  if (x > half) x -= full;
  if (x < -half) x += full;
  return x;
}

int ClampToInt(int64_t v) {
  if (v < INT_MIN) return INT_MIN;
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

int RoundedDistance(int64_t dx, int64_t dy) {
  const double d = std::nearbyint(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
  // The diagonal of two 32-bit spans can exceed the int range, so the limit is tested before the
  // cast, which would be undefined beyond it.
  return d >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(d);
}

// Where (px, py) projects onto the line along (dx, dy), as a multiple of (dx, dy); -1 for a
// zero direction. Both are scaled by a power of two near the direction's length first, so the
// squares neither overflow nor underflow, and the scaling itself is exact.
double ProjectionOnto(double px, double py, double dx, double dy) {
  const double big = std::max(std::fabs(dx), std::fabs(dy));
  if (big == 0) return -1;
  // An infinite or NaN length has no usable exponent, so it is left unscaled. Otherwise the larger
  // component ends up with magnitude in 1 .. 2 and the divisor below cannot be zero. For direction
  // (4, 0) and point (1, 0), e is 2 and the result 0.25 / 1 = 0.25.
  const int e = std::isfinite(big) ? std::ilogb(big) : 0;
  dx = std::scalbn(dx, -e), dy = std::scalbn(dy, -e);
  px = std::scalbn(px, -e), py = std::scalbn(py, -e);
  return (px * dx + py * dy) / (dx * dx + dy * dy);
}

template <typename T>
double InterpolEquidistant(double x, double FirstX, double LastX, std::span<const T> Table) {
  const size_t n = Table.size();
  if (n < 2) throw EQuorMath1Error("InterpolTable: pivot array must contain at least 2 values");
  if (FirstX == LastX) throw EQuorMath1Error("InterpolTable: specified range of pivot array is zero");
  const double last = static_cast<double>(n - 1);
  // Position in steps from the first value; a descending range works because both differences
  // change sign. With values 10, 20, 40 over 0 .. 4, x = 3 gives pos 1.5 and the result 20 + 0.5 *
  // 20 = 30.
  const double pos = (x - FirstX) / (LastX - FirstX) * last;
  // NaN would pass both end tests below and reach the cast to size_t, which is undefined for it.
  if (std::isnan(pos)) return std::numeric_limits<double>::quiet_NaN();
  auto at = [&](size_t i) { return static_cast<double>(Table[i]); };
  if (pos <= 0) return at(0) + pos * (at(1) - at(0));
  if (pos >= last) return at(n - 1) + (pos - last) * (at(n - 1) - at(n - 2));
  // Here 0 < pos < last, so i is at most n - 2 and i + 1 stays inside the table.
  const size_t i = static_cast<size_t>(pos);
  const double frac = pos - static_cast<double>(i);
  return at(i) + frac * (at(i + 1) - at(i));
}

}  // namespace

double AngleToXAxis(double dx, double dy) {
  long double a;
  if (dx != 0) {
    // atan covers only the right half-plane, so a negative dx adds Pi: (-1, -1) gives pi/4 + pi =
    // 5 pi/4. A negative result is lifted by a full turn below: (1, -1) gives 7 pi/4.
    a = std::atan(static_cast<long double>(dy) / dx);
    if (dx < 0) a += Pi;
  } else {
    a = dy > 0 ? Pi / 2 : 3 * Pi / 2;
  }
  if (a < 0) a += TwoPi;
  if (a > TwoPi) a -= TwoPi;
  return static_cast<double>(a);
}

double CanonicalAngleRadians(double angle) {
  return static_cast<double>(Canonical(angle, TwoPi, Pi));
}

double CanonicalAngleDegrees(double angle) {
  return static_cast<double>(Canonical(angle, 360.0L, 180.0L));
}

int CcwTriangle(TPointDouble p1, TPointDouble p2, TPointDouble p3) {
  // Cross product of the edges from p1, compared with exactly 0 without a tolerance, so rounding
  // decides for nearly collinear points.
  const double c = (p2.X - p1.X) * (p3.Y - p1.Y) - (p3.X - p1.X) * (p2.Y - p1.Y);
  return c > 0 ? 1 : c < 0 ? -1 : 0;
}

bool SegmentsIntersect(TPointDouble p1, TPointDouble p2, TPointDouble p3, TPointDouble p4) {
  const int a = CcwTriangle(p1, p2, p3) * CcwTriangle(p1, p2, p4);
  // A positive product puts p3 and p4 strictly on the same side of the line p1-p2.
  if (a > 0) return false;
  const int b = CcwTriangle(p3, p4, p1) * CcwTriangle(p3, p4, p2);
  // Segments sharing an end point also arrive here without being collinear; their projections
  // overlap at that point, so the answer is still true.
  if (a == 0 && b == 0) {
    // All four on one line: the orientation test cannot tell touching from disjoint, the
    // projections onto both axes can.
    return std::max(std::min(p1.X, p2.X), std::min(p3.X, p4.X)) <=
               std::min(std::max(p1.X, p2.X), std::max(p3.X, p4.X)) &&
           std::max(std::min(p1.Y, p2.Y), std::min(p3.Y, p4.Y)) <=
               std::min(std::max(p1.Y, p2.Y), std::max(p3.Y, p4.Y));
  }
  return b <= 0;
}

double DistanceToSegment(TPointDouble p, TPointDouble a, TPointDouble b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double t = ProjectionOnto(p.X - a.X, p.Y - a.Y, dx, dy);
  TPointDouble nearest = a;
  // t below 0, including the -1 for a segment of zero length, keeps the end a.
  if (t > 1)
    nearest = b;
  else if (t >= 0)
    nearest = {a.X + t * dx, a.Y + t * dy};
  return EuclideanDistance(p, nearest);
}

double EuclideanDistance(TPointDouble p1, TPointDouble p2) {
  return EuclideanDistance(p1.X, p1.Y, p2.X, p2.Y);
}

double EuclideanDistance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

int DistFromRect(TPoint p, TRect r) {
  // 64-bit differences: far-off points must not overflow.
  const int64_t x = p.X, y = p.Y;
  if (r.Left < x && x < r.Right) {
    if (y < r.Top) return ClampToInt(r.Top - y);
    if (y > r.Bottom) return ClampToInt(y - r.Bottom);
    return 0;
  }
  if (r.Top < y && y < r.Bottom) return ClampToInt(x <= r.Left ? r.Left - x : x - r.Right);
  // Neither coordinate lies strictly between its borders, so the nearest corner counts. For a
  // rectangle 0, 0, 10, 10 the point (13, 14) is 5 away, from corner (10, 10).
  int d = RoundedDistance(x - r.Left, y - r.Top);
  d = std::min(d, RoundedDistance(x - r.Right, y - r.Top));
  d = std::min(d, RoundedDistance(x - r.Left, y - r.Bottom));
  d = std::min(d, RoundedDistance(x - r.Right, y - r.Bottom));
  return d;
}

bool WithinBounds(double x, double Bound1, double Bound2) {
  SortPair(Bound1, Bound2);
  return Bound1 <= x && x <= Bound2;
}

bool WithinBounds(double x, double Bound1, double Bound2, double Tolerance) {
  SortPair(Bound1, Bound2);
  return Bound1 - Tolerance <= x && x <= Bound2 + Tolerance;
}

double ConfineValue(double x, double Bound1, double Bound2) { return Confine(x, Bound1, Bound2); }
float ConfineValue(float x, float Bound1, float Bound2) { return Confine(x, Bound1, Bound2); }
int ConfineValue(int x, int Bound1, int Bound2) { return Confine(x, Bound1, Bound2); }

bool WithinRect(TPointDouble p, const TRectDouble& r) {
  return WithinBounds(p.X, r.Left, r.Right) && WithinBounds(p.Y, r.Top, r.Bottom);
}

bool ConfinePointToRect(TPointDouble& p, const TRectDouble& r) {
  const TPointDouble old = p;
  p.X = Confine(p.X, r.Left, r.Right);
  p.Y = Confine(p.Y, r.Top, r.Bottom);
  return p.X != old.X || p.Y != old.Y;
}

double InterpolXYTable(double x, const TDouble2DArray& Table) {
  const size_t n = Table.size();
  if (n < 2) throw EQuorMath1Error("InterpolXYTable: pivot array must contain at least 2 rows");
  for (const auto& row : Table)
    if (row.size() != 2) throw EQuorMath1Error("InterpolXYTable: pivot array must contain 2 columns");
  auto line = [x](const TDoubleArray& a, const TDoubleArray& b) {
    return a[1] + (x - a[0]) * (b[1] - a[1]) / (b[0] - a[0]);
  };
  if (x < Table[0][0]) return line(Table[0], Table[1]);
  if (x > Table[n - 1][0]) return line(Table[n - 2], Table[n - 1]);
  // Answered directly so that two leading rows with equal abscissas do not lead to 0 / 0.
  if (x == Table[0][0]) return Table[0][1];
  // The first row at or above x is taken, so its abscissa is strictly greater than the one before
  // and the divisor is not zero. With rows (0, 10), (2, 20), (2, 30), x = 2 gives 20, the earlier
  // of the duplicates.
  for (size_t i = 1; i < n; ++i)
    if (x <= Table[i][0]) return line(Table[i - 1], Table[i]);
  // Only NaN finds no pivot.
  return std::numeric_limits<double>::quiet_NaN();
}

double InterpolTable(double x, double FirstX, double LastX, std::span<const double> Table) {
  return InterpolEquidistant(x, FirstX, LastX, Table);
}

double InterpolTable(double x, double FirstX, double LastX, std::span<const int> Table) {
  return InterpolEquidistant(x, FirstX, LastX, Table);
}

double InterpolZofXYRect(double z1, double z2, double z3, double z4, double u, double v) {
  // Interpolates along u on the edges v = 0 and v = 1, then between them along v. Neither
  // parameter is clamped, so values outside 0 .. 1 extrapolate.
  const double g1 = z1 + (z3 - z1) * u;
  const double g2 = z2 + (z4 - z2) * u;
  return g1 + (g2 - g1) * v;
}

double Polynomial(std::span<const double> Coeffs, int Order, double x) {
  return CenteredPolynomial(Coeffs, Order, 0, x);
}

double CenteredPolynomial(std::span<const double> Coeffs, int Order, double Center, double x) {
  // Order may be lower than the array allows, and the higher coefficients are then ignored; an
  // empty array is rejected for any Order.
  if (Order < 0 || static_cast<size_t>(Order) >= Coeffs.size())
    throw EQuorMath1Error("Polynomial: invalid order of polynomial");
  const double d = x - Center;
  // power holds d^i at the start of each pass. Coefficients 1, 2, 3 with Center 1 and x = 3 give d
  // = 2 and 1 + 4 + 12 = 17.
  double power = 1, sum = 0;
  for (int i = 0; i <= Order; ++i) {
    sum += Coeffs[static_cast<size_t>(i)] * power;
    power *= d;
  }
  return sum;
}

}  // namespace quor
