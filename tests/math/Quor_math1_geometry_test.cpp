// Tests of the plane-geometry helpers of Quor_math1: angles, orientation and intersection,
// distances, bounds and rectangle clamps, table interpolation and polynomials.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "math/Quor_math1.h"

namespace quor {
namespace {

// Calls each geometry routine with literal inputs and compares the result with an answer worked
// out by hand. Most tests loop over a local table and stream the row's input into the failure
// message, so a failing row can be found. Error cases go through one helper that checks both the
// exception type and its exact text. The tests share no mutable state and can run in any order.
constexpr double kPi = 3.14159265358979323846;

// Catches EQuorMath1Error alone, so an exception of another type escapes and fails the calling
// test. If f returns normally, ADD_FAILURE records that without ending the test, and the caller's
// later checks still run.
void ExpectMath1Error(const std::function<void()>& f, const std::string& Text) {
  try {
    f();
    ADD_FAILURE() << "no error, expected " << Text;
  } catch (const EQuorMath1Error& e) {
    EXPECT_EQ(std::string(e.what()), Text);
  }
}

// Angles run counter-clockwise from 0 up to below a full turn, so (1,-1) gives 7*pi/4 and not
// -pi/4. The zero vector has no direction; its result is pinned to 3*pi/2.
TEST(Math1Geometry, AngleToXAxis) {
  struct {
    double dx, dy, Expected;
  } const cases[] = {
      {0, 0, 3 * kPi / 2}, {-1, 0, kPi},          {1, -1, 7 * kPi / 4}, {1, 0, 0},
      {0, 2, kPi / 2},     {-1, 1, 3 * kPi / 4},  {-1, -1, 5 * kPi / 4}, {1, 1, kPi / 4},
  };
  for (const auto& c : cases) EXPECT_NEAR(AngleToXAxis(c.dx, c.dy), c.Expected, 1e-12) << c.dx << "," << c.dy;
}

// Whole turns are removed until the angle lies within half a turn of zero: 725 - 2*360 = 5 and 190
// - 360 = -170. Both ends stay as they are, so 180 and -180 are not merged.
TEST(Math1Geometry, CanonicalAngles) {
  struct {
    double In, Expected;
  } const rad[] = {
      {0, 0}, {kPi / 2, kPi / 2}, {1.5 * kPi, -0.5 * kPi}, {-1.5 * kPi, 0.5 * kPi},
      {5 * kPi / 2 + 8 * kPi, kPi / 2}, {-(5 * kPi / 2 + 8 * kPi), -kPi / 2},
  };
  for (const auto& c : rad) EXPECT_NEAR(CanonicalAngleRadians(c.In), c.Expected, 1e-9) << c.In;
  struct {
    double In, Expected;
  } const deg[] = {
      {190, -170}, {-190, 170}, {180, 180}, {-180, -180}, {725, 5}, {-725, -5}, {1080, 0}, {359, -1},
  };
  for (const auto& c : deg) EXPECT_NEAR(CanonicalAngleDegrees(c.In), c.Expected, 1e-9) << c.In;
}

TEST(Math1Geometry, OrientationAndIntersection) {
  const TPointDouble o{0, 0}, ex{1, 0}, ey{0, 1};
  EXPECT_EQ(CcwTriangle(o, ex, ey), 1);
  EXPECT_EQ(CcwTriangle(o, ey, ex), -1);
  EXPECT_EQ(CcwTriangle(o, ex, {2, 0}), 0);

  // Touching counts as intersecting. On a common line the orientation of every triple is 0, so
  // only the extents can separate the segments; in the vertical row the X extents coincide and Y
  // must decide.
  struct {
    TPointDouble p1, p2, p3, p4;
    bool Expected;
  } const cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},    // crossing
      {{0, 0}, {1, 1}, {1, 1}, {2, 0}, true},    // touching at an end
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false},   // parallel
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false},   // collinear but disjoint
      {{0, 0}, {2, 0}, {1, 0}, {3, 0}, true},    // collinear, overlapping
      {{0, 0}, {1, 0}, {1, 0}, {3, 0}, true},    // collinear, sharing an end
      {{0, 0}, {0, 1}, {0, 2}, {0, 3}, false},   // vertical, collinear but disjoint
      {{0, 0}, {1, 1}, {3, 3}, {2, 2}, false},   // diagonal, disjoint, reversed ends
      {{0, 0}, {3, 3}, {2, 2}, {1, 1}, true},    // diagonal, one inside the other
      {{0, 0}, {1, 1}, {3, 0}, {2, 5}, false},   // line of one crosses the other only
      {{0, 0}, {4, 0}, {2, 1}, {2, 3}, false},   // T short of the segment
  };
  for (const auto& c : cases)
    EXPECT_EQ(SegmentsIntersect(c.p1, c.p2, c.p3, c.p4), c.Expected)
        << c.p3.X << "," << c.p3.Y << " " << c.p4.X << "," << c.p4.Y;
}

TEST(Math1Geometry, Distances) {
  EXPECT_DOUBLE_EQ(EuclideanDistance({0, 0}, {3, 4}), 5);
  EXPECT_DOUBLE_EQ(EuclideanDistance(1, 1, 4, -3), 5);
  // The nearest point is the foot of the perpendicular if it falls between a and b, otherwise the
  // nearer end: for (13,4) that is (10,0), with offsets 3 and 4, hence 5. With a equal to b there
  // is no direction to project on, and the distance to that point is expected.
  struct {
    TPointDouble p, a, b;
    double Expected;
  } const seg[] = {
      {{5, 3}, {0, 0}, {10, 0}, 3},    // over the middle
      {{-3, 4}, {0, 0}, {10, 0}, 5},   // before a
      {{13, 4}, {0, 0}, {10, 0}, 5},   // beyond b
      {{3, 4}, {0, 0}, {0, 0}, 5},     // degenerate segment
  };
  for (const auto& c : seg) EXPECT_DOUBLE_EQ(DistanceToSegment(c.p, c.a, c.b), c.Expected);

  // Squares of such coordinates overflow or underflow; the distances themselves do not.
  for (const double k : {1e200, 1e-200}) {
    // Scaling all points by k scales each distance by k, so the table above serves again. For k =
    // 1e200 the square of 3e200 would be 9e400, far beyond the range of double.
    auto at = [k](TPointDouble q) { return TPointDouble{q.X * k, q.Y * k}; };
    EXPECT_DOUBLE_EQ(EuclideanDistance(at({0, 0}), at({3, 4})), 5 * k) << k;
    EXPECT_DOUBLE_EQ(EuclideanDistance(k, k, 4 * k, -3 * k), 5 * k) << k;
    for (const auto& c : seg)
      EXPECT_DOUBLE_EQ(DistanceToSegment(at(c.p), at(c.a), at(c.b)), c.Expected * k) << k;
  }

  const TRect r{0, 0, 10, 10};
  // Points inside or on the edge give 0; outside, the gaps in X and Y combine, so (13,14) has gaps
  // 3 and 4 and gives 5. The far-off case below has a gap of 4294967285, which is reported as
  // INT_MAX.
  struct {
    TPoint p;
    int Expected;
  } const rect[] = {
      {{0, 5}, 0}, {{15, 5}, 5}, {{13, 14}, 5}, {{5, -4}, 4}, {{5, 12}, 2},
      {{5, 5}, 0}, {{-3, -4}, 5}, {{-2, 5}, 2},
  };
  for (const auto& c : rect) EXPECT_EQ(DistFromRect(c.p, r), c.Expected) << c.p.X << "," << c.p.Y;
  // Far-off points must not overflow.
  EXPECT_EQ(DistFromRect({5, INT_MIN}, {0, INT_MAX - 10, 10, INT_MAX}), INT_MAX);
}

// Bounds may come in either order and are inclusive. The optional last argument widens both ends:
// with 0.5, the range 0 to 10 accepts 10.5 but rejects -0.6.
TEST(Math1Geometry, BoundsAndRectangles) {
  EXPECT_TRUE(WithinBounds(5, 10, 0));
  EXPECT_TRUE(WithinBounds(0, 0, 10));
  EXPECT_FALSE(WithinBounds(10.5, 0, 10));
  EXPECT_TRUE(WithinBounds(10.5, 10, 0, 0.5));
  EXPECT_FALSE(WithinBounds(-0.6, 10, 0, 0.5));

  EXPECT_DOUBLE_EQ(ConfineValue(-1.0, 5.0, 2.0), 2.0);
  EXPECT_DOUBLE_EQ(ConfineValue(9.0, 5.0, 2.0), 5.0);
  EXPECT_FLOAT_EQ(ConfineValue(3.0f, 2.0f, 5.0f), 3.0f);
  EXPECT_EQ(ConfineValue(7, 5, -5), 5);
  EXPECT_EQ(ConfineValue(-7, 5, -5), -5);

  const TRectDouble r{10, 5, 0, 0};  // Left > Right, Top > Bottom
  EXPECT_TRUE(WithinRect({10, 5}, r));
  EXPECT_FALSE(WithinRect({10.1, 5}, r));
  // The point is moved in place and the result tells whether it had to move. The second call
  // returns false because the corner (10,0) already counts as inside.
  TPointDouble p{12, -1};
  EXPECT_TRUE(ConfinePointToRect(p, r));
  EXPECT_DOUBLE_EQ(p.X, 10);
  EXPECT_DOUBLE_EQ(p.Y, 0);
  EXPECT_FALSE(ConfinePointToRect(p, r));
}

TEST(Math1Geometry, InterpolXYTable) {
  // Rows are x, y pairs with uneven spacing in x. Outside the table the line is extended, not
  // clamped: x = 4 gives 40 and x = -1 gives -10.
  const TDouble2DArray t{{0, 0}, {1, 10}, {3, 30}};
  struct {
    double x, Expected;
  } const cases[] = {{2, 20}, {-1, -10}, {0, 0}, {1, 10}, {3, 30}, {4, 40}, {0.5, 5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(InterpolXYTable(c.x, t), c.Expected) << c.x;
  EXPECT_TRUE(std::isnan(InterpolXYTable(NAN, t)));

  ExpectMath1Error([] { InterpolXYTable(1, {{0, 1}}); },
                   "InterpolXYTable: pivot array must contain at least 2 rows");
  // The row count is checked first.
  ExpectMath1Error([] { InterpolXYTable(1, {{0, 1, 2}}); },
                   "InterpolXYTable: pivot array must contain at least 2 rows");
  ExpectMath1Error([] { InterpolXYTable(1, {{0, 1, 2}, {1, 2, 3}}); },
                   "InterpolXYTable: pivot array must contain 2 columns");
  // A short row further down would be read past its end.
  ExpectMath1Error([] { InterpolXYTable(1, {{0, 1}, {1}}); },
                   "InterpolXYTable: pivot array must contain 2 columns");
}

TEST(Math1Geometry, InterpolTable) {
  const TDoubleArray d{0, 10, 20, 30, 40};
  const TIntArray i{0, 10, 20, 30, 40};
  // Entries are spread evenly from First to Last, so the position is (x - First) / (Last - First)
  // * 4. For 2.5 in 10 to 0 that is 0.75 * 4 = 3, hence 30; for 12.5 in 0 to 10 it is 5, one step
  // past the end, extrapolated to 50.
  struct {
    double x, First, Last, Expected;
  } const cases[] = {
      {2.5, 0, 10, 10}, {2.5, 10, 0, 30}, {0, 0, 10, 0},   {10, 0, 10, 40},
      {-2.5, 0, 10, -10}, {12.5, 0, 10, 50}, {3.75, 0, 10, 15}, {12.5, 10, 0, -10},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(InterpolTable(c.x, c.First, c.Last, d), c.Expected) << c.x;
    EXPECT_DOUBLE_EQ(InterpolTable(c.x, c.First, c.Last, i), c.Expected) << c.x;
  }
  EXPECT_TRUE(std::isnan(InterpolTable(NAN, 0, 10, d)));
  ExpectMath1Error([] { InterpolTable(1, 0, 1, TDoubleArray{5}); },
                   "InterpolTable: pivot array must contain at least 2 values");
  // Equal bounds would make the position a division by zero.
  ExpectMath1Error([] { InterpolTable(1, 2, 2, TIntArray{5, 6}); },
                   "InterpolTable: specified range of pivot array is zero");
}

TEST(Math1Geometry, Bilinear) {
  // z1 (0,0) = 1, z3 (1,0) = 3, z2 (0,1) = 2, z4 (1,1) = 8
  EXPECT_DOUBLE_EQ(InterpolZofXYRect(1, 2, 3, 8, 0, 0), 1);
  EXPECT_DOUBLE_EQ(InterpolZofXYRect(1, 2, 3, 8, 1, 0), 3);
  EXPECT_DOUBLE_EQ(InterpolZofXYRect(1, 2, 3, 8, 0, 1), 2);
  EXPECT_DOUBLE_EQ(InterpolZofXYRect(1, 2, 3, 8, 1, 1), 8);
  // At the centre all four corners weigh the same: (1 + 2 + 3 + 8) / 4 = 3.5.
  EXPECT_DOUBLE_EQ(InterpolZofXYRect(1, 2, 3, 8, 0.5, 0.5), 3.5);
}

TEST(Math1Geometry, Polynomials) {
  // Coefficients start with the constant term: 1 + 2*2 + 3*4 = 17. A lower order ignores the rest
  // of the array. The centred form takes the centre before x and evaluates at x - centre, here 3 -
  // 1 = 2.
  const TDoubleArray c{1, 2, 3};
  EXPECT_DOUBLE_EQ(Polynomial(c, 2, 2), 17);
  EXPECT_DOUBLE_EQ(Polynomial(c, 1, 2), 5);
  EXPECT_DOUBLE_EQ(Polynomial(c, 0, 2), 1);
  EXPECT_DOUBLE_EQ(CenteredPolynomial(c, 2, 1, 3), 17);
  EXPECT_DOUBLE_EQ(CenteredPolynomial(c, 2, 1, 1), 1);
  // The order must lie in 0 to size - 1, since order 3 would need a fourth coefficient. The
  // centred form reports the same text, without its own name.
  for (int order : {3, -1}) {
    ExpectMath1Error([&] { Polynomial(c, order, 2); }, "Polynomial: invalid order of polynomial");
    ExpectMath1Error([&] { CenteredPolynomial(c, order, 0, 2); },
                     "Polynomial: invalid order of polynomial");
  }
  ExpectMath1Error([] { Polynomial(TDoubleArray{}, 0, 2); }, "Polynomial: invalid order of polynomial");
}

}  // namespace
}  // namespace quor
