// The convex hull demo driven by its controls: the hull of each new set, its numbered corners,
// its area, the point-count bar from 3 to 100, new sets at every click, and the screenshot.
#include <cmath>
#include <string>

#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/hull_demo/frmmain.cpp"

namespace quor::test {
namespace {

using hull_demo::TForm1;

// Twice the signed area by the shoelace formula.
double Shoelace2(const TPDblArray& P) {
  double s = 0;
  for (size_t i = 0; i < P.size(); ++i) {
    const TPointDouble& a = P[i];
    const TPointDouble& b = P[(i + 1) % P.size()];
    s += a.X * b.Y - b.X * a.Y;
  }
  return s;
}

class HullDemo : public DemoTest<TForm1> {
 protected:
  void UseSeed(int32_t Seed) {
    F->SeedRandom = [Seed] { RandSeed = Seed; };
  }
  std::vector<TChartItem> ItemsOfKind(uint8_t Kind) {
    std::vector<TChartItem> r;
    TChartItem it;
    for (int i = 0; i < F->RChart1->ItemCount(); ++i) {
      F->RChart1->GetItem(i, it);
      if (it.Kind == Kind) r.push_back(it);
    }
    return r;
  }
  // The drawing matches the last set: a mark per point, the closed outline through the hull's
  // corners and their numbers 1 .. count at 8 percent beyond each corner from (5, 5).
  void ExpectDrawnSet() {
    const TPDblArray& h = F->Hull;
    ASSERT_GE(h.size(), 3u);
    EXPECT_EQ(ItemsOfKind(ikMark).size(), F->Points.size());
    const auto lines = ItemsOfKind(ikLineTo);
    ASSERT_EQ(lines.size(), h.size() + 1);
    EXPECT_EQ(lines.back().X, h[0].X);
    EXPECT_EQ(lines.back().Y, h[0].Y);
    EXPECT_EQ(lines[0].Color, clLime);
    const auto texts = ItemsOfKind(ikText);
    ASSERT_EQ(texts.size(), h.size());
    for (size_t k = 0; k < h.size(); ++k) {
      EXPECT_EQ(texts[k].Text.Str(), std::to_string(k + 1));
      EXPECT_NEAR(texts[k].X, 1.08 * h[k].X - 0.4, 1e-12);
      EXPECT_NEAR(texts[k].Y, 1.08 * h[k].Y - 0.4, 1e-12);
      EXPECT_EQ(texts[k].Color, clRed);
      EXPECT_EQ(texts[k].Size, 10);
    }
    EXPECT_NEAR(F->NLabArea->Value(), std::fabs(Shoelace2(h)) / 2, 1e-9);
    EXPECT_GE(F->NLabArea->Value(), 0);
  }
  // Every point lies inside or on the hull, and every corner is one of the points.
  void ExpectHullEnclosesThePoints() {
    const TPDblArray& h = F->Hull;
    const double orient = Shoelace2(h) > 0 ? 1 : -1;
    for (const TPointDouble& p : F->Points)
      for (size_t i = 0; i < h.size(); ++i) {
        const TPointDouble& a = h[i];
        const TPointDouble& b = h[(i + 1) % h.size()];
        const double cross = (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X);
        EXPECT_GE(orient * cross, -1e-9);
      }
    for (const TPointDouble& c : h) {
      bool found = false;
      for (const TPointDouble& p : F->Points) found = found || (p.X == c.X && p.Y == c.Y);
      EXPECT_TRUE(found);
    }
  }
};

TEST_F(HullDemo, StartsWithFifteenPointsAndTheirHull) {
  EXPECT_EQ(F->Caption(), "Calculating the convex hull and its area...");
  EXPECT_EQ(F->SBarNPoints->Position(), 15);
  EXPECT_EQ(F->NLabPoints->DisplayText(), "15");
  ASSERT_EQ(F->Points.size(), 15u);
  for (const TPointDouble& p : F->Points) {
    EXPECT_TRUE(p.X >= 0 && p.X < 10);
    EXPECT_TRUE(p.Y >= 0 && p.Y < 10);
  }
  ExpectDrawnSet();
  ExpectHullEnclosesThePoints();
}

// The bar sets the number of points from 3 to 100, shows it and makes a new set; every set's
// corners are numbered exactly 1 .. count.
TEST_F(HullDemo, PointCountBarMakesNewSets) {
  for (int n : {3, 4, 50, 100}) {
    F->SBarNPoints->SetPosition(n);
    EXPECT_EQ(F->NLabPoints->DisplayText(), std::to_string(n));
    EXPECT_EQ(F->Points.size(), size_t(n));
    ExpectDrawnSet();
    ExpectHullEnclosesThePoints();
  }
  // With the minimum the hull is the triangle of the three points.
  F->SBarNPoints->SetPosition(3);
  ASSERT_EQ(F->Hull.size(), 3u);
  const auto& p = F->Points;
  const double area = std::fabs((p[1].X - p[0].X) * (p[2].Y - p[0].Y) -
                                (p[2].X - p[0].X) * (p[1].Y - p[0].Y)) / 2;
  EXPECT_NEAR(F->NLabArea->Value(), area, 1e-9);
  // The bar's arrows step it within its limits.
  const TRect r = F->SBarNPoints->ArrowRect(true);
  H->SimulateClick(F->SBarNPoints, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  Application().ProcessMessages();
  EXPECT_EQ(F->SBarNPoints->Position(), 3);
}

// Each click seeds from the clock: two clicks with the same count give different sets.
TEST_F(HullDemo, EveryClickDrawsANewSet) {
  const TPDblArray first = F->Points;
  Click(F->ButNewPoints);
  ASSERT_EQ(F->Points.size(), first.size());
  bool differs = false;
  for (size_t i = 0; i < first.size(); ++i)
    differs = differs || first[i].X != F->Points[i].X || first[i].Y != F->Points[i].Y;
  EXPECT_TRUE(differs);
  ExpectDrawnSet();
}

// The area label is the hull's area for any set, never negative.
TEST_F(HullDemo, AreaIsNeverNegative) {
  for (int32_t seed : {1, 7, 12345, -99, 2026}) {
    UseSeed(seed);
    Click(F->ButNewPoints);
    EXPECT_GT(F->NLabArea->Value(), 0) << seed;
    EXPECT_NEAR(F->NLabArea->Value(), std::fabs(Shoelace2(F->Hull)) / 2, 1e-9) << seed;
  }
}

TEST_F(HullDemo, Screenshot) {
  UseSeed(2026);
  Click(F->ButNewPoints);
  ExpectScreenshotMatches("hull_demo.png");
}

}  // namespace
}  // namespace quor::test
