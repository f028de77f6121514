// Tests of TLineseg: construction, the read-only views, intersections and angles, evaluation
// with and without substitution of a zero divisor, and clipping to a box.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "math/Quor_lineseg.h"

namespace quor {
namespace {

// Checks TLineseg, which holds a line as A*x + B*y + C = 0, against cases small enough to solve by
// hand. Most tests build lines from their three parameters and compare exactly where the
// arithmetic is exact, or within 1e-12 where angles and roots come in. Failing calls are checked
// twice over: for their result or message, and for leaving the line or the caller's variables as
// they were.
constexpr double kPi = 3.14159265358979323846;

// Runs f and compares the text of the error in full. A missing error is recorded without ending
// the test, while an exception of another type is not caught here and fails the test.
void ExpectLinesegError(const std::function<void()>& f, const std::string& Text) {
  try {
    f();
    ADD_FAILURE() << "no error, expected " << Text;
  } catch (const EQuorLinesegError& e) {
    EXPECT_EQ(std::string(e.what()), Text);
  }
}

// A must be set before B. A new line has A = 0 and B = 1, so setting B = 0 first would be refused,
// whereas A = 1 followed by B = 0 gives a vertical line. Passing 0 for both throws.
std::unique_ptr<TLineseg> MakeLine(double A, double B, double C) {
  auto l = std::make_unique<TLineseg>(nullptr);
  l->SetParA(A);
  l->SetParB(B);
  l->SetParC(C);
  return l;
}

TEST(Lineseg, StartsAsXAxis) {
  TLineseg l(nullptr);
  EXPECT_EQ(l.ParA(), 0);
  EXPECT_EQ(l.ParB(), 1);
  EXPECT_EQ(l.ParC(), 0);
  EXPECT_FALSE(l.SubstituteInf());
  EXPECT_EQ(l.Direction(), 0);
}

TEST(Lineseg, FromTwoPoints) {
  TLineseg l(nullptr);
  ASSERT_TRUE(l.LineFrom2Points(0, 0, 2, 2));
  // The parameters are the coordinate differences, not normalised: A = -(2 - 0) and B = 2 - 0.
  EXPECT_EQ(l.ParA(), -2);
  EXPECT_EQ(l.ParB(), 2);
  EXPECT_EQ(l.ParC(), 0);
  EXPECT_DOUBLE_EQ(l.Slope(), 1);
  EXPECT_EQ(l.Intercept(), 0);
  EXPECT_DOUBLE_EQ(l.Direction(), kPi / 4);

  // Identical points leave the line alone.
  EXPECT_FALSE(l.LineFrom2Points(3, 4, 3, 4));
  EXPECT_EQ(l.ParA(), -2);
  EXPECT_EQ(l.ParB(), 2);
}

TEST(Lineseg, BuildingOperations) {
  TLineseg l(nullptr);
  l.LineFromSlopeIcpt(2, 3);  // y = 2x + 3
  // y = 2x + 3 is kept as 2x - y + 3 = 0, hence B = -1.
  EXPECT_EQ(l.ParA(), 2);
  EXPECT_EQ(l.ParB(), -1);
  EXPECT_EQ(l.ParC(), 3);
  EXPECT_DOUBLE_EQ(l.CalcY(1), 5);
  double k = 0, d = 0;
  l.CalcKDForm(k, d);
  EXPECT_DOUBLE_EQ(k, 2);
  EXPECT_DOUBLE_EQ(d, 3);

  // The cosine of the rounded pi/2 is not exactly 0, so the line is vertical only within a
  // tolerance. The sign of the distance depends on the line's orientation, which is why its
  // magnitude is compared.
  l.LineThroughPoint(1, 2, kPi / 2);  // vertical through (1, 2)
  EXPECT_NEAR(l.Distance(1, 7), 0, 1e-12);
  EXPECT_NEAR(std::fabs(l.Distance(4, 2)), 3, 1e-12);
  EXPECT_NEAR(l.Direction(), kPi / 2, 1e-12);

  // Normal to y = 2x + 3 through (0, 0): y = -x/2; parallel through (0, 1): y = 2x + 1.
  auto base = MakeLine(2, -1, 3);
  l.NormalLine(0, 0, base.get());
  EXPECT_DOUBLE_EQ(l.Slope(), -0.5);
  EXPECT_EQ(l.Intercept(), 0);
  EXPECT_DOUBLE_EQ(base->AngleBetweenLines(&l), kPi / 2);
  l.ParallelLine(0, 1, base.get());
  EXPECT_DOUBLE_EQ(l.Slope(), 2);
  EXPECT_DOUBLE_EQ(l.Intercept(), 1);

  // A line may be built from itself.
  base->NormalLine(0, 0, base.get());
  // The normal of (2, -1) is (1, 2): the old B negated, then the old A. Writing the new A before
  // reading the old one would give (1, 1).
  EXPECT_EQ(base->ParA(), 1);
  EXPECT_EQ(base->ParB(), 2);
}

TEST(Lineseg, DirectionCoversFullTurn) {
  // The direction is that of the vector (B, -A), from 0 up to a full turn. Negating both
  // parameters keeps the points but turns the line round: (-1, 1) gives pi/4 and (1, -1) gives 5
  // pi/4.
  struct {
    double A, B, Expected;
  } const cases[] = {
      {0, 1, 0},               {-1, 1, kPi / 4},         {-1, 0, kPi / 2},
      {0, -1, kPi},            {1, -1, 5 * kPi / 4},     {1, 0, 3 * kPi / 2},
      {1, 1, 7 * kPi / 4},
  };
  for (const auto& c : cases) {
    auto l = MakeLine(c.A, c.B, 0);
    EXPECT_NEAR(l->Direction(), c.Expected, 1e-12) << c.A << ", " << c.B;
  }
}

TEST(Lineseg, SignedDistance) {
  // The value is divided by the length of (3, 4), which is 5: the origin gives -5/5 = -1 and the
  // point (3, 4) gives (9 + 16 - 5)/5 = 4. The sign tells the side.
  auto l = MakeLine(3, 4, -5);  // 3x + 4y = 5
  EXPECT_DOUBLE_EQ(l->Distance(0, 0), -1);
  EXPECT_DOUBLE_EQ(l->Distance(3, 4), 4);
}

TEST(Lineseg, InterSection) {
  TLineseg xAxis(nullptr);
  auto yAxis = MakeLine(1, 0, 0);
  double x = 9, y = 9;
  ASSERT_TRUE(xAxis.InterSection(yAxis.get(), x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  auto a = MakeLine(-1, 1, 0);  // y = x
  auto b = MakeLine(1, 1, -4);  // y = 4 - x
  ASSERT_TRUE(a->InterSection(b.get(), x, y));
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_DOUBLE_EQ(y, 2);

  // Parallel lines keep x and y.
  auto c = MakeLine(-2, 2, 5);
  x = 7;
  y = 8;
  EXPECT_FALSE(a->InterSection(c.get(), x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_FALSE(a->InterSection(nullptr, x, y));
}

TEST(Lineseg, AngleBetweenLines) {
  TLineseg xAxis(nullptr);
  auto yAxis = MakeLine(1, 0, 0);
  auto diag = MakeLine(-1, 1, 0);
  auto anti = MakeLine(1, 1, 0);
  EXPECT_DOUBLE_EQ(xAxis.AngleBetweenLines(yAxis.get()), kPi / 2);
  EXPECT_DOUBLE_EQ(diag->AngleBetweenLines(anti.get()), kPi / 2);
  EXPECT_DOUBLE_EQ(xAxis.AngleBetweenLines(diag.get()), kPi / 4);
  // The directions differ by 7 pi/4, which has to be folded back to the smaller angle, pi/4.
  EXPECT_DOUBLE_EQ(xAxis.AngleBetweenLines(anti.get()), kPi / 4);  // never above pi/2
  EXPECT_EQ(diag->AngleBetweenLines(diag.get()), 0);
}

TEST(Lineseg, ErrorsKeepTheLine) {
  TLineseg l(nullptr);
  ExpectLinesegError([&] { l.SetParB(0); }, "parameter A and B must not both be zero");
  EXPECT_EQ(l.ParB(), 1);
  ExpectLinesegError([&] { l.CalcX(1); }, "cannot calculate x");

  // The order matters again: B may become 0 only once A is not. From here on the line is vertical,
  // so the calls that divide by B fail.
  l.SetParA(1);
  l.SetParB(0);  // allowed now that A is not zero
  ExpectLinesegError([&] { l.SetParA(0); }, "parameter A and B must not both be zero");
  EXPECT_EQ(l.ParA(), 1);
  ExpectLinesegError([&] { l.CalcY(1); }, "cannot calculate y");
  ExpectLinesegError([&] { (void)l.Slope(); }, "slope is infinite");
  ExpectLinesegError([&] { (void)l.Intercept(); },
                     "cannot calculate intercept (line is parallel to y axis)");
  double k = 5, d = 6;
  ExpectLinesegError([&] { l.CalcKDForm(k, d); }, "cannot convert to k-d-form if ParB is zero");
  EXPECT_EQ(k, 5);
  EXPECT_EQ(l.ParA(), 1);
  EXPECT_EQ(l.ParB(), 0);

  // The platform exception, not the suite's root class.
  static_assert(std::is_base_of_v<Exception, EQuorLinesegError>);
}

TEST(Lineseg, SubstituteInfReplacesZeroDivisor) {
  auto l = MakeLine(1, 0, -2);  // x = 2
  l->SetSubstituteInf(true);
  // y would be 2/0; a tiny divisor takes the place of B, so the result is huge but finite or
  // infinite. CalcX divides by A = 1 and is not affected.
  EXPECT_GT(std::fabs(l->CalcY(0)), 1e99);
  EXPECT_DOUBLE_EQ(l->CalcX(5), 2);
}

TEST(Lineseg, ClipBox) {
  // Expected points run from left to right, and upwards on a vertical line. A miss sets all four
  // coordinates to 0, and a line touching one corner returns that corner twice.
  struct Case {
    const char* Name;
    double A, B, C;
    double bllx, blly, burx, bury;
    bool Hit;
    double x1, y1, x2, y2;
  } const cases[] = {
      {"y = x/2", 0.5, -1, 0, 0, 0, 2, 1, true, 0, 0, 2, 1},
      {"x axis misses", 0, 1, 0, 0, 1, 1, 2, false, 0, 0, 0, 0},
      {"horizontal y = 1.5", 0, 1, -1.5, 0, 1, 4, 2, true, 0, 1.5, 4, 1.5},
      {"vertical x = 0.5", 1, 0, -0.5, 0, 0, 1, 1, true, 0.5, 0, 0.5, 1},
      {"diagonal through corners", -1, 1, 0, 0, 0, 1, 1, true, 0, 0, 1, 1},
      // Enters at the corner (0, 0), where it meets two edges, and leaves through the top.
      {"corner then top", -2, 1, 0, 0, 0, 1, 1, true, 0, 0, 0.5, 1},
      {"touches one corner", 1, 1, 0, 0, 0, 1, 1, true, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto l = MakeLine(c.A, c.B, c.C);
    // Starting from 9, which no case expects, shows that the coordinates are written even on a
    // miss.
    double x1 = 9, y1 = 9, x2 = 9, y2 = 9;
    EXPECT_EQ(l->ClipBox(c.bllx, c.blly, c.burx, c.bury, x1, y1, x2, y2), c.Hit) << c.Name;
    EXPECT_NEAR(x1, c.x1, 1e-12) << c.Name;
    EXPECT_NEAR(y1, c.y1, 1e-12) << c.Name;
    EXPECT_NEAR(x2, c.x2, 1e-12) << c.Name;
    EXPECT_NEAR(y2, c.y2, 1e-12) << c.Name;
    EXPECT_FALSE(l->SubstituteInf()) << c.Name;
  }

  // The caller's setting comes back after clipping.
  auto l = MakeLine(1, 0, -0.5);
  // Together with the check for false in the loop, this shows that the setting is restored and not
  // merely reset to one fixed value.
  l->SetSubstituteInf(true);
  double x1, y1, x2, y2;
  EXPECT_TRUE(l->ClipBox(0, 0, 1, 1, x1, y1, x2, y2));
  EXPECT_TRUE(l->SubstituteInf());
}

TEST(Lineseg, OwnerFreesIt) {
  TComponent owner(nullptr);
  // Never deleted here: passing the owner to the constructor registers the line with it, as the
  // count of 1 shows.
  auto* l = new TLineseg(&owner);
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(l->Owner(), &owner);
}

}  // namespace
}  // namespace quor
