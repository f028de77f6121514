// Polygon geometry on vertex lists, the convex hull by an angular scan around the centroid,
// great-circle distances, the correlation of two bitmap areas and the parentheses check.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

#include "base/Quor_quorcolors.h"
#include "base/Quor_univconst.h"
#include "math/Quor_math1.h"
#include "math/Quor_math2.h"
#include "platform/graphics/Graphics.h"

namespace quor {

namespace {

// -1, 0 or 1: the factor one edge Q-R contributes to the crossing parity of the point.
int EdgeFactor(double x, double y, TPointDouble Q, TPointDouble R) {
  if (y == Q.Y && y == R.Y)
    return (std::min(Q.X, R.X) <= x && x <= std::max(Q.X, R.X)) ? 0 : 1;
  if (Q.Y > R.Y) std::swap(Q, R);
  if (x == Q.X && y == Q.Y) return 0;
  if (y <= Q.Y || y > R.Y) return 1;
  const double e = (Q.X - x) * (R.Y - y) - (Q.Y - y) * (R.X - x);
  return e > 0 ? -1 : (e < 0 ? 1 : 0);
}

// A point of the hull scan, centred on the centroid; index is its place in the input, which the
// result copies, since moving the centred point back would round its coordinates.
struct THullPoint {
  double angle, x, y, r2;
  size_t index;
};

// (b - a) x (c - a) > 0: a, b, c turn counter-clockwise.
bool LeftTurn(const THullPoint& a, const THullPoint& b, const THullPoint& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0;
}

// The angle of (dx, dy) against the x axis in 0..2 pi as AngleToXAxis gives it, (0, 0) at
// 3 pi / 2, in double precision: the hull needs only its order.
double AngleOf(double dx, double dy) {
  if (dx == 0 && dy == 0) return 1.5 * std::numbers::pi;
  const double a = std::atan2(dy, dx);
  return a < 0 ? a + 2 * std::numbers::pi : a;
}

// Order by angle, stable, in time linear in the number of points: a radix sort on the angle
// scaled to 32 bits. Angles closer than 2 pi / 2^32 may keep their input order; the thinning of
// near-equal angles that follows looks at them together anyway.
void SortByAngle(std::vector<THullPoint>& s) {
  const size_t n = s.size();
  const double scale = 4294967295.0 / (2 * std::numbers::pi);
  std::vector<uint64_t> a(n), b(n);  // key in the high half, position in the low half
  for (size_t i = 0; i < n; ++i) {
    // A NaN angle (from a NaN coordinate) sorts first, as key 0.
    const double x = s[i].angle * scale;
    const double k = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 4294967295.0);
    a[i] = static_cast<uint64_t>(k) << 32 | i;
  }
  constexpr int kBits = 11;
  std::vector<size_t> count(size_t{1} << kBits);
  for (int shift = 32; shift < 64; shift += kBits) {
    std::fill(count.begin(), count.end(), 0);
    for (uint64_t e : a) ++count[(e >> shift) & (count.size() - 1)];
    size_t sum = 0;
    for (auto& c : count) sum += std::exchange(c, sum);
    for (uint64_t e : a) b[count[(e >> shift) & (count.size() - 1)]++] = e;
    a.swap(b);
  }
  std::vector<THullPoint> sorted(n);
  for (size_t i = 0; i < n; ++i) sorted[i] = s[a[i] & 0xFFFFFFFFu];
  s.swap(sorted);
}

// The extremes one key at a time; with a NaN key the order is not total and minmax_element
// decides which of the points it keeps.
void ExtremesByMinMax(const TPDblArray& P, TPDblArray& e) {
  const auto key = [](int k, const TPointDouble& p) {
    switch (k) {
      case 0: return p.X;
      case 1: return p.Y;
      case 2: return p.X + p.Y;
      default: return p.X - p.Y;
    }
  };
  for (int k = 0; k < 4; ++k) {
    const auto [lo, hi] = std::minmax_element(
        P.begin(), P.end(), [&](const auto& a, const auto& b) { return key(k, a) < key(k, b); });
    e.push_back(*lo);
    e.push_back(*hi);
  }
}

// The extreme points in x, y, x + y and x - y, counter-clockwise and without repeats: every
// point strictly inside this polygon lies strictly inside the hull. One pass finds all eight:
// of equal keys the first is the minimum and the last the maximum, as minmax_element picks them.
TPDblArray ExtremePolygon(const TPDblArray& P) {
  const auto keys = [](const TPointDouble& p, double (&k)[4]) {
    k[0] = p.X;
    k[1] = p.Y;
    k[2] = p.X + p.Y;
    k[3] = p.X - p.Y;
  };
  double lo[4], hi[4];
  size_t ilo[4] = {0, 0, 0, 0}, ihi[4] = {0, 0, 0, 0};
  keys(P[0], lo);
  keys(P[0], hi);
  bool nan = std::isnan(lo[0]) || std::isnan(lo[1]) || std::isnan(lo[2]) || std::isnan(lo[3]);
  for (size_t i = 1; i < P.size(); ++i) {
    double k[4];
    keys(P[i], k);
    for (int j = 0; j < 4; ++j) {
      nan |= std::isnan(k[j]);
      if (k[j] < lo[j]) lo[j] = k[j], ilo[j] = i;
      if (!(k[j] < hi[j])) hi[j] = k[j], ihi[j] = i;
    }
  }
  TPDblArray e;
  if (nan) {
    ExtremesByMinMax(P, e);
  } else {
    for (int j = 0; j < 4; ++j) {
      e.push_back(P[ilo[j]]);
      e.push_back(P[ihi[j]]);
    }
  }
  double mx = 0, my = 0;
  for (const auto& p : e) {
    mx += p.X / 8;
    my += p.Y / 8;
  }
  std::sort(e.begin(), e.end(), [&](const auto& a, const auto& b) {
    return std::atan2(a.Y - my, a.X - mx) < std::atan2(b.Y - my, b.X - mx);
  });
  e.erase(std::unique(e.begin(), e.end(),
                      [](const auto& a, const auto& b) { return a.X == b.X && a.Y == b.Y; }),
          e.end());
  while (e.size() > 1 && e.front().X == e.back().X && e.front().Y == e.back().Y) e.pop_back();
  return e;
}

// The edges of a convex polygon of at most eight vertices, each from its predecessor, for a
// test of many points without a branch per edge.
struct TConvexEdges {
  int n = 0;
  double qx[8], qy[8], ex[8], ey[8];
  explicit TConvexEdges(const TPDblArray& Poly) {
    TPointDouble q = Poly.back();
    for (const auto& r : Poly) {
      qx[n] = q.X;
      qy[n] = q.Y;
      ex[n] = r.X - q.X;
      ey[n] = r.Y - q.Y;
      ++n;
      q = r;
    }
  }
  bool StrictlyInside(const TPointDouble& p) const {
    bool in = true;
    for (int k = 0; k < n; ++k) in &= ex[k] * (p.Y - qy[k]) - ey[k] * (p.X - qx[k]) > 0;
    return in;
  }
};

// The candidates centred on the centroid of all points, sorted by angle. Points strictly
// inside the polygon of extreme points cannot be hull vertices and are left out at once.
std::vector<THullPoint> SortedAroundCentroid(const TPDblArray& P, double& cx, double& cy) {
  cx = cy = 0;
  for (const auto& p : P) {
    cx += p.X;
    cy += p.Y;
  }
  cx /= static_cast<double>(P.size());
  cy /= static_cast<double>(P.size());
  TPDblArray inner = ExtremePolygon(P);
  // A polygon that does not turn counter-clockwise everywhere (collinear extremes) filters
  // nothing.
  if (inner.size() < 3 || PolygonArea(inner) <= 0) inner.clear();
  std::vector<THullPoint> s;
  const double twoPi = 2 * std::numbers::pi;
  const TConvexEdges edges(inner.empty() ? TPDblArray{{0, 0}} : inner);
  for (size_t i = 0; i < P.size(); ++i) {
    const TPointDouble& p = P[i];
    if (!inner.empty() && edges.StrictlyInside(p)) continue;
    const double dx = p.X - cx, dy = p.Y - cy;
    double a = AngleOf(dx, dy) + std::numbers::pi / 2;
    if (a > twoPi) a -= twoPi;
    s.push_back({a, dx, dy, dx * dx + dy * dy, i});
  }
  SortByAngle(s);
  return s;
}

// Of points whose angles differ by less than 1e-4 only the one farthest from the centroid
// stays a candidate.
void ExcludeNearEqualAngles(const std::vector<THullPoint>& s, std::vector<char>& excluded) {
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    if (excluded[i]) continue;
    for (size_t j = (i + 1) % n; j != i && std::fabs(s[i].angle - s[j].angle) < 1e-4;
         j = (j + 1) % n)
      excluded[s[i].r2 < s[j].r2 ? i : j] = 1;
  }
}

}  // namespace

bool PointIsInsidePolygon(double x, double y, const TPDblArray& Polygon) {
  if (Polygon.empty()) return false;
  int s = -1;
  TPointDouble Q = Polygon.back();
  for (const TPointDouble& R : Polygon) {
    s *= EdgeFactor(x, y, Q, R);
    if (s == 0) return false;
    Q = R;
  }
  return s == 1;
}

double PolygonArea(const TPDblArray& Polygon) {
  double a = 0;
  const size_t n = Polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const TPointDouble& p = Polygon[i];
    const TPointDouble& q = Polygon[(i + 1) % n];
    a += (p.X - q.X) * (p.Y + q.Y);
  }
  return a / 2;
}

double PolygonArea(const TPDblArray& Polygon, int& NumIntersects) {
  const size_t n = Polygon.size();
  NumIntersects = -static_cast<int>(n);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (SegmentsIntersect(Polygon[i], Polygon[(i + 1) % n], Polygon[j], Polygon[(j + 1) % n]))
        ++NumIntersects;
  return PolygonArea(Polygon);
}

void OuterRectOfPolygon(const TPDblArray& Polygon, double& MinX, double& MinY, double& MaxX,
                        double& MaxY) {
  MinX = MinY = MaxX = MaxY = 0;
  if (Polygon.empty()) return;
  MinX = MaxX = Polygon[0].X;
  MinY = MaxY = Polygon[0].Y;
  for (const auto& p : Polygon) {
    MinX = std::min(MinX, p.X);
    MaxX = std::max(MaxX, p.X);
    MinY = std::min(MinY, p.Y);
    MaxY = std::max(MaxY, p.Y);
  }
}

double DistanceToPolygon(TPointDouble Point, const TPDblArray& Polygon, bool Closed) {
  double d = static_cast<double>(uc_MaxDouble);
  const size_t n = Polygon.size();
  for (size_t i = 0; i + 1 < n; ++i)
    d = std::min(d, DistanceToSegment(Point, Polygon[i], Polygon[i + 1]));
  if (Closed && n > 0) d = std::min(d, DistanceToSegment(Point, Polygon[n - 1], Polygon[0]));
  return d;
}

bool PointIsInsideHull_demo(double x, double y, const TPDblArray& Hull) {
  if (Hull.empty()) return false;
  TPointDouble Q = Hull.back();
  for (const TPointDouble& R : Hull) {
    if (!((R.X - Q.X) * (y - Q.Y) - (R.Y - Q.Y) * (x - Q.X) > 0)) return false;
    Q = R;
  }
  return true;
}

namespace {

// After the angular sort and the thinning of near-equal angles, a stack scan starting at the
// point farthest from the centroid (always a hull vertex) drops every point that lies on the
// centroid's side of the line through its neighbours, or on it.
// The hull of Points, found on Scan (the same points, or scaled): its vertices are the points
// themselves, in the scan's order.
TPDblArray HullOf(const TPDblArray& Scan, const TPDblArray& Points) {
  double cx, cy;
  const std::vector<THullPoint> s = SortedAroundCentroid(Scan, cx, cy);
  const size_t m = s.size();
  std::vector<char> excluded(m, 0);
  ExcludeNearEqualAngles(s, excluded);
  std::vector<size_t> cand;
  for (size_t i = 0; i < m; ++i)
    if (!excluded[i]) cand.push_back(i);
  if (cand.size() >= 3) {
    const auto far = std::max_element(cand.begin(), cand.end(), [&](size_t a, size_t b) {
      return s[a].r2 < s[b].r2;
    });
    std::rotate(cand.begin(), far, cand.end());
    std::vector<size_t> stack;
    cand.push_back(cand.front());
    for (size_t k : cand) {
      while (stack.size() >= 2 && !LeftTurn(s[stack[stack.size() - 2]], s[stack.back()], s[k]))
        stack.pop_back();
      stack.push_back(k);
    }
    stack.pop_back();  // the start, met again
    std::fill(excluded.begin(), excluded.end(), 1);
    for (size_t k : stack) excluded[k] = 0;
  }
  // A centroid that is not finite (a NaN or infinite coordinate) leaves no hull to speak of: its
  // points come back as the scan saw them, NaN.
  const bool finite = std::isfinite(cx) && std::isfinite(cy);
  TPDblArray hull;
  for (size_t i = 0; i < m; ++i)
    if (!excluded[i])
      hull.push_back(finite ? Points[s[i].index] : TPointDouble{s[i].x + cx, s[i].y + cy});
  return hull;
}

}  // namespace

TPDblArray Convex2DHull(const TPDblArray& Points) {
  const size_t n = Points.size();
  if (n <= 3) return Points;
  // Coordinates so large (or small) that the squares and cross products leave the double range
  // are scanned scaled by a power of two.
  double big = 0;
  for (const auto& p : Points) big = std::max({big, std::fabs(p.X), std::fabs(p.Y)});
  if (std::isfinite(big) && big > 0 && std::abs(std::ilogb(big)) > 400) {
    const int e = std::ilogb(big);
    TPDblArray scaled(Points);
    for (auto& p : scaled) p = {std::ldexp(p.X, -e), std::ldexp(p.Y, -e)};
    return HullOf(scaled, Points);
  }
  return HullOf(Points, Points);
}

// The arc tangent form keeps its digits for near and for antipodal points alike, where the
// arc cosine of the scalar product loses them.
double SphereGreatCircleDist(double Radius, double Lat1, double Long1, double Lat2,
                             double Long2) {
  const double k = std::numbers::pi / 180;
  const double p1 = Lat1 * k, p2 = Lat2 * k, dl = (Long2 - Long1) * k;
  const double num = std::hypot(std::cos(p2) * std::sin(dl),
                                std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
  const double den = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl);
  return Radius * std::atan2(num, den);
}

double CalcImgCorrelation(const TBitmap* Img1, const TBitmap* Img2, TRect Area1, TRect Area2,
                          TImgCompareMode Mode) {
  if (Area1.Right - Area1.Left != Area2.Right - Area2.Left ||
      Area1.Bottom - Area1.Top != Area2.Bottom - Area2.Top)
    throw EQuorMath2Error("image ranges to compare are not of equal size");
  auto inside = [](const TBitmap* B, const TRect& R) {
    return R.Left >= 0 && R.Top >= 0 && R.Right < B->Width() && R.Bottom < B->Height();
  };
  if (!inside(Img1, Area1) || !inside(Img2, Area2))
    throw EQuorMath2Error("image ranges to compare lie outside the images");
  auto value = [Mode](uint32_t p) {
    const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF);
    const int b = static_cast<int>(p & 0xFF);
    double h, s, i;
    switch (Mode) {
      case icmRed: return static_cast<double>(r);
      case icmBlue: return static_cast<double>(b);
      case icmGreen: return static_cast<double>(g);
      case icmGrayValues: return static_cast<double>(RGBtoGray(r, g, b));
      default: break;
    }
    RGBtoHSI(r, g, b, h, s, i);
    return Mode == icmHue ? h : (Mode == icmLightness ? i : s);
  };
  TCurveFit fit(nullptr);
  const int dx = Area2.Left - Area1.Left, dy = Area2.Top - Area1.Top;
  for (int y = Area1.Top; y <= Area1.Bottom; ++y) {
    const uint32_t* row1 = Img1->ScanLine(y);
    const uint32_t* row2 = Img2->ScanLine(y + dy);
    for (int x = Area1.Left; x <= Area1.Right; ++x) fit.EnterStatValue(value(row1[x]), value(row2[x + dx]));
  }
  int n;
  double mx, my, sx, sy, md, sd, r;
  fit.CalcStatistics(n, mx, my, sx, sy, md, sd, r);
  return r;
}

int CheckParanthInExp(const std::string& Expression) {
  int depth = 0;
  for (size_t i = 0; i < Expression.size(); ++i) {
    if (Expression[i] == '(') ++depth;
    if (Expression[i] == ')' && --depth < 0) return -static_cast<int>(i + 1);
  }
  return depth;
}

}  // namespace quor
