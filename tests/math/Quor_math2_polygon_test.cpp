// Polygons, the convex hull against scipy, great-circle distances against the haversine
// formula, image correlation and the parentheses check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/Quor_univconst.h"
#include "math/Quor_math2.h"
#include "platform/graphics/Graphics.h"

namespace quor {
namespace {

const TPDblArray kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST(Quor_math2_polygon, SquareAreaInsideAndIntersections) {
  EXPECT_EQ(PolygonArea(kSquare), 1);
  EXPECT_EQ(PolygonArea(TPDblArray(kSquare.rbegin(), kSquare.rend())), -1);
  struct {
    double x, y;
    bool inside;
  } points[] = {{0.5, 0.5, true}, {1, 0.5, false}, {0, 0, false}, {0.5, 1, false},
                {1.5, 0.5, false}, {0.5, -0.1, false}, {0.999, 0.001, true}};
  for (const auto& p : points) {
    EXPECT_EQ(PointIsInsidePolygon(p.x, p.y, kSquare), p.inside) << p.x << " " << p.y;
    EXPECT_EQ(PointIsInsideHull_demo(p.x, p.y, kSquare), p.inside) << p.x << " " << p.y;
  }
  EXPECT_FALSE(PointIsInsidePolygon(0, 0, {}));
  EXPECT_FALSE(PointIsInsideHull_demo(0, 0, {}));
  int k = 9;
  PolygonArea(kSquare, k);
  EXPECT_EQ(k, 0);
  PolygonArea({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, k);
  EXPECT_EQ(k, 1);
  // Two edges on one line that do not meet: no crossing.
  PolygonArea({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 0}, {3, 0}, {3, 2}, {0, 2}}, k);
  EXPECT_EQ(k, 0);
  // A U whose concave part sits on the ray through the point.
  const TPDblArray u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  EXPECT_TRUE(PointIsInsidePolygon(0.5, 2, u));
  EXPECT_FALSE(PointIsInsidePolygon(1.5, 2, u));
  EXPECT_TRUE(PointIsInsidePolygon(2.5, 2, u));
}

TEST(Quor_math2_polygon, BoundsAndDistance) {
  double x0, y0, x1, y1;
  OuterRectOfPolygon({{3, -1}, {-2, 4}, {0, 7}}, x0, y0, x1, y1);
  EXPECT_EQ(x0, -2);
  EXPECT_EQ(y0, -1);
  EXPECT_EQ(x1, 3);
  EXPECT_EQ(y1, 7);
  EXPECT_DOUBLE_EQ(DistanceToPolygon({0.5, 3}, kSquare, true), 2);
  EXPECT_DOUBLE_EQ(DistanceToPolygon({-1, 0.5}, kSquare, true), 1);
  // Open: the edge from the last vertex to the first is left out.
  EXPECT_DOUBLE_EQ(DistanceToPolygon({-1, 0.5}, kSquare, false), std::sqrt(1.25));
  EXPECT_EQ(DistanceToPolygon({0, 0}, {{1, 1}}, false), static_cast<double>(uc_MaxDouble));
  EXPECT_EQ(DistanceToPolygon({0, 0}, {}, true), static_cast<double>(uc_MaxDouble));
}

TEST(Quor_math2_polygon, ConvexHullWithCollinearAndDuplicatePoints) {
  // scipy.spatial.ConvexHull(P).vertices -> (0,0), (3,-1), (4,0), (5,2.5), (4,4), (0,4)
  const TPDblArray pts = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 0},   {4, 2},  {4, 4},
                          {1, 1}, {2, 3}, {0, 0}, {5, 2.5}, {1, 4}, {3, -1}, {0, 2}};
  const TPDblArray ref = {{0, 0}, {3, -1}, {4, 0}, {5, 2.5}, {4, 4}, {0, 4}};
  TPDblArray h = Convex2DHull(pts);
  ASSERT_EQ(h.size(), ref.size());
  // Same cycle, counter-clockwise: rotate ours to start where scipy's does.
  auto start = std::find_if(h.begin(), h.end(), [](auto p) { return p.X == 0 && p.Y == 0; });
  ASSERT_NE(start, h.end());
  std::rotate(h.begin(), start, h.end());
  for (size_t i = 0; i < ref.size(); ++i) {
    EXPECT_DOUBLE_EQ(h[i].X, ref[i].X) << i;
    EXPECT_DOUBLE_EQ(h[i].Y, ref[i].Y) << i;
  }
  EXPECT_GT(PolygonArea(h), 0);

  TPDblArray sq = kSquare;
  sq.push_back({0.5, 0.5});
  h = Convex2DHull(sq);
  ASSERT_EQ(h.size(), 4u);
  EXPECT_DOUBLE_EQ(PolygonArea(h), 1);
  EXPECT_EQ(Convex2DHull({{1, 2}, {3, 4}}).size(), 2u);
  // Degenerate sets end and give what is left.
  EXPECT_LE(Convex2DHull(TPDblArray(10, {2, 2})).size(), 1u);
  EXPECT_LE(Convex2DHull({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}).size(), 2u);
}

// Coordinates near the ends of the double range: the same hull as at unit scale (scipy's
// vertices of the set above), scaled exactly, instead of a cross product that overflowed.
TEST(Quor_math2_polygon, ConvexHullOfHugeAndTinyCoordinates) {
  const TPDblArray pts = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 0},   {4, 2},  {4, 4},
                          {1, 1}, {2, 3}, {0, 0}, {5, 2.5}, {1, 4}, {3, -1}, {0, 2}};
  const TPDblArray unit = Convex2DHull(pts);
  ASSERT_EQ(unit.size(), 6u);
  for (int e : {1021, 900, -1000}) {
    TPDblArray scaled = pts;
    for (auto& p : scaled) p = {std::ldexp(p.X, e - 3), std::ldexp(p.Y, e - 3)};
    const TPDblArray h = Convex2DHull(scaled);
    ASSERT_EQ(h.size(), unit.size()) << e;
    for (size_t i = 0; i < h.size(); ++i) {
      EXPECT_EQ(h[i].X, std::ldexp(unit[i].X, e - 3)) << e << " " << i;
      EXPECT_EQ(h[i].Y, std::ldexp(unit[i].Y, e - 3)) << e << " " << i;
    }
  }
  const double big = 1.5e308;
  TPDblArray corners = {{-big, -big}, {big, -big}, {big, big}, {-big, big}, {0, 0}, {1e307, -2e307}};
  EXPECT_EQ(Convex2DHull(corners).size(), 4u);
}

TEST(Quor_math2_polygon, ConvexHullEnclosesRandomPointsAndTurnsLeft) {
  // Many points fall inside the polygon of the extreme points and are dropped early; the
  // hull must still hold every point and turn left at each vertex.
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0;
  };
  for (int shape = 0; shape < 2; ++shape) {
    TPDblArray pts;
    while (pts.size() < 5000) {
      const double x = 2 * next() - 1, y = 2 * next() - 1;
      if (shape == 0 || x * x + y * y <= 1) pts.push_back({x, y});
    }
    const TPDblArray h = Convex2DHull(pts);
    ASSERT_GE(h.size(), 3u);
    // Every vertex is one of the points, bit for bit (their centroid is not exact).
    std::vector<std::pair<double, double>> sorted;
    for (const auto& p : pts) sorted.emplace_back(p.X, p.Y);
    std::sort(sorted.begin(), sorted.end());
    for (const auto& v : h)
      EXPECT_TRUE(std::binary_search(sorted.begin(), sorted.end(), std::make_pair(v.X, v.Y)))
          << v.X << " " << v.Y;
    for (size_t i = 0; i < h.size(); ++i) {
      const TPointDouble a = h[i], b = h[(i + 1) % h.size()], c = h[(i + 2) % h.size()];
      EXPECT_GT((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X), 0) << i;
      for (const auto& p : pts)
        ASSERT_GE((b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X), -1e-15) << i;
    }
  }
}

// The filter of interior points (one pass over the extremes, every edge tested at once) must
// leave the hull exactly as the scan over all points gives it: the vertices below were
// recorded from the plain form of the filter (one minmax pass per key, an early exit per edge),
// and are the input points themselves, not rounded on their way to the centroid and back.
// The grid ties every extreme key between several points; a NaN coordinate leaves the keys
// without a total order.
TEST(Quor_math2_polygon, ConvexHullVerticesBitForBit) {
  TPDblArray scatter;
  uint32_t s = 12345;
  auto u = [&] {
    s = s * 1103515245u + 12345u;
    return ((s >> 8) & 0xFFFF) / 65536.0 * 2 - 1;
  };
  for (int i = 0; i < 40; ++i) {
    const double x = u(), y = u();
    scatter.push_back({x, y});
  }
  TPDblArray grid;
  for (int k = 0; k < 2; ++k)
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 4; ++y) grid.push_back({double(x), double(y)});
  grid.push_back({2, 5});
  grid.push_back({-1, 1.5});
  TPDblArray withNaN = scatter;
  withNaN[3].X = std::nan("");
  withNaN[0].Y = std::nan("");
  const struct {
    const char* name;
    TPDblArray points, hull;
  } cases[] = {
      {"scatter",
       scatter,
       {{0.71942138671875, -0.967559814453125},
        {0.99560546875, -0.950469970703125},
        {0.9979248046875, -0.8046875},
        {0.706756591796875, 0.790618896484375},
        {0.640289306640625, 0.863525390625},
        {-0.5806884765625, 0.978424072265625},
        {-0.926666259765625, -0.03118896484375},
        {-0.98114013671875, -0.265167236328125},
        {-0.768798828125, -0.97943115234375}}},
      {"grid", grid, {{4, 0}, {4, 3}, {2, 5}, {0, 3}, {-1, 1.5}, {0, 0}}},
  };
  for (const auto& c : cases) {
    const TPDblArray h = Convex2DHull(c.points);
    ASSERT_EQ(h.size(), c.hull.size()) << c.name;
    for (size_t i = 0; i < h.size(); ++i) {
      EXPECT_EQ(h[i].X, c.hull[i].X) << c.name << " " << i;
      EXPECT_EQ(h[i].Y, c.hull[i].Y) << c.name << " " << i;
    }
  }
  const TPDblArray h = Convex2DHull(withNaN);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_TRUE(std::isnan(h[0].X) && std::isnan(h[0].Y));
}

TEST(Quor_math2_polygon, GreatCircleDistances) {
  // 2 r arcsin(sqrt(sin^2(dphi/2) + cos phi1 cos phi2 sin^2(dlambda/2))) in numpy, r = 6371 km
  struct {
    double lat1, lon1, lat2, lon2, km;
  } cities[] = {
      {48.8566, 2.3522, 40.7128, -74.0060, 5837.24090382584},      // Paris - New York
      {51.5074, -0.1278, -33.8688, 151.2093, 16993.933459795907},  // London - Sydney
      {35.6762, 139.6503, -22.9068, -43.1729, 18569.249317329768}, // Tokyo - Rio
      {0, 0, 0, 1e-5, 1.1119492664455874e-3},                      // about a metre
  };
  for (const auto& c : cities)
    EXPECT_NEAR(SphereGreatCircleDist(6371000, c.lat1, c.lon1, c.lat2, c.lon2), c.km * 1000,
                1e-9 * c.km * 1000);
  // A quarter of the equator is 10018754 m on the radius 6378137 m (pi / 2 * r); the radius
  // 6378000 m gives 10018539 m.
  EXPECT_NEAR(SphereGreatCircleDist(6378137, 0, 0, 0, 90), 10018754.171394622, 1e-6);
  EXPECT_NEAR(SphereGreatCircleDist(6378000, 0, 0, 0, 90), 10018538.972297851, 1e-6);
  EXPECT_EQ(SphereGreatCircleDist(6378000, 12, 34, 12, 34), 0);
  EXPECT_NEAR(SphereGreatCircleDist(1, 0, 0, 0, 180), M_PI, 1e-15);
}

TEST(Quor_math2_polygon, ImageCorrelation) {
  TBitmap a(8, 6), b(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint32_t v = static_cast<uint32_t>((x * 30 + y * 7) % 256);
      a.ScanLine(y)[x] = v << 16 | (255 - v) << 8 | (v / 2);
      b.ScanLine(y)[x] = (255 - v) << 16;
    }
  const TRect area{1, 1, 5, 4};
  for (TImgCompareMode m : {icmRed, icmGreen, icmBlue, icmGrayValues, icmLightness})
    EXPECT_NEAR(CalcImgCorrelation(&a, &a, area, area, m), 1, 1e-12) << int(m);
  EXPECT_NEAR(CalcImgCorrelation(&a, &b, area, area, icmRed), -1, 1e-12);
  auto text = [&](TRect r1, TRect r2) {
    try {
      CalcImgCorrelation(&a, &b, r1, r2, icmRed);
    } catch (const EQuorMath2Error& e) {
      return e.Message();
    }
    return std::string("no error");
  };
  EXPECT_EQ(text(area, {0, 0, 5, 3}), "image ranges to compare are not of equal size");
  // Equal width, area 2 lower: it would reach below the second image.
  EXPECT_EQ(text(area, {1, 0, 5, 5}), "image ranges to compare are not of equal size");
  EXPECT_EQ(text(area, {1, 3, 5, 6}), "image ranges to compare lie outside the images");
}

TEST(Quor_math2_polygon, ParenthesesCheck) {
  struct {
    const char* text;
    int result;
  } cases[] = {{"(a+b)", 0}, {"((a)", 1}, {"a)+(b", -2}, {"", 0}, {"(()))(", -5}};
  for (const auto& c : cases) EXPECT_EQ(CheckParanthInExp(c.text), c.result) << c.text;
}

}  // namespace
}  // namespace quor
