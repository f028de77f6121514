// The gradient panel: band edges and colours of every pattern at known pixels (worked out by
// hand with MulDiv rounding halves away from zero), flipping, the grid raster, the limits of
// the step count and the areas too small to divide.
#include "controls/Quor_Shadefill.h"

#include <vector>

#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

// From black to (100, 50, 200): with 3 steps MulDiv gives (33, 17, 67) and (67, 33, 133).
constexpr TColor kLast = RGB(100, 50, 200);
constexpr TColor kC13 = RGB(33, 17, 67);
constexpr TColor kC23 = RGB(67, 33, 133);

struct PixelProbe {
  int X, Y;
  TColor Color;
};

struct PatternCase {
  TGradType Type;
  int Steps;
  std::vector<PixelProbe> Probes;
};

class ShadefillTest : public UiTest {
 protected:
  TShadefill* Panel(int W = 30, int H = 20) {
    auto* p = Make<TShadefill>(Form.get(), Bounds(10, 10, W, H));
    p->SetColorFirst(clBlack);
    p->SetColorLast(kLast);
    ShowForm();
    return p;
  }
  void ExpectProbes(TShadefill* P, const std::vector<PixelProbe>& Probes, int Type) {
    for (const PixelProbe& p : Probes)
      EXPECT_EQ(PixelAt(P, p.X, p.Y), p.Color) << "pattern " << Type << " at " << p.X << "," << p.Y;
  }
};

TEST_F(ShadefillTest, EveryPatternAtKnownPixels) {
  // 30 x 20 pixels, centre (15, 10).
  const std::vector<PatternCase> cases = {
      // Bands at MulDiv(k, 20, 3) = 0, 7, 13, 20; the last one stops a step short of kLast.
      {gtHoriz, 3, {{5, 0, clBlack}, {5, 6, clBlack}, {5, 7, kC13}, {29, 12, kC13}, {5, 13, kC23}, {5, 19, kC23}}},
      {gtVert, 3, {{0, 5, clBlack}, {9, 5, clBlack}, {10, 5, kC13}, {19, 19, kC13}, {20, 5, kC23}, {29, 5, kC23}}},
      // Half of 3 steps is 1: first, last, first.
      {gtMidBandHoriz, 3, {{5, 6, clBlack}, {5, 7, kLast}, {5, 12, kLast}, {5, 13, clBlack}}},
      {gtMidBandVert, 3, {{9, 5, clBlack}, {10, 5, kLast}, {19, 5, kLast}, {20, 5, clBlack}}},
      // Radii round(15 sqrt 2) + 1 = 22 and round(10 sqrt 2) + 1 = 15; step 1 spans
      // MulDiv(1, 22, 2) = 11 by MulDiv(1, 15, 2) = 8: x 4..25, y 2..17.
      {gtEllipticFull, 3, {{0, 0, kC23}, {29, 19, kC23}, {3, 10, kC23}, {4, 10, kC13}, {15, 10, kC13}, {25, 10, kC13}, {26, 10, kC23}, {15, 1, kC23}, {15, 2, kC13}}},
      // Radii 15 and 10: step 2 fills the area's ellipse, step 1 spans 8 by 5: x 7..22.
      {gtEllipticFit, 3, {{0, 0, kLast}, {29, 0, kLast}, {0, 10, kC23}, {6, 10, kC23}, {7, 10, kC13}, {22, 10, kC13}, {23, 10, kC23}}},
      // r = round(sqrt(30^2 + 20^2) / 2) = 18; two steps: the lower half first, the upper half
      // MulDiv(1, D, 2) = (50, 25, 100).
      {gtRadial, 2, {{15, 15, clBlack}, {25, 12, clBlack}, {5, 12, clBlack}, {15, 3, RGB(50, 25, 100)}, {25, 7, RGB(50, 25, 100)}, {5, 7, RGB(50, 25, 100)}}},
      // q = 5: rows 0, 2, .. 10 and 9, 11, .. 19 in c(k, 5); columns 0, 2, .. in c(k, 15).
      {gtDiagGrid, 16, {{1, 3, clBlack}, {1, 4, RGB(40, 20, 80)}, {1, 12, kLast}, {1, 11, RGB(20, 10, 40)}, {1, 19, kLast}, {4, 5, RGB(13, 7, 27)}, {0, 15, clBlack}}},
      // Step 1 covers 7..23 by 5..15, step 0 the centre pixel.
      {gtRect, 3, {{15, 10, clBlack}, {14, 10, kC13}, {16, 10, kC13}, {7, 5, kC13}, {6, 5, kC23}, {23, 15, kC13}, {24, 15, kC23}, {7, 4, kC23}, {0, 0, kC23}}},
  };
  TShadefill* p = Panel();
  int paints = 0;
  p->OnPaint = [&](TObject*) { ++paints; };
  for (const PatternCase& c : cases) {
    p->SetFillType(c.Type);
    p->SetNrColors(c.Steps);
    ExpectProbes(p, c.Probes, c.Type);
  }
  EXPECT_GE(paints, int(cases.size()));
}

// One step has nothing to divide: every pattern shows ColorFirst, never a wrapped channel.
TEST_F(ShadefillTest, OneStepFillsWithColorFirst) {
  TShadefill* p = Panel();
  p->SetColorFirst(RGB(10, 200, 30));
  p->SetNrColors(0);
  EXPECT_EQ(p->NrColors(), 1);
  for (TGradType t : {gtHoriz, gtVert, gtMidBandHoriz, gtMidBandVert, gtEllipticFull, gtEllipticFit, gtRadial, gtRect}) {
    p->SetFillType(t);
    ExpectProbes(p, {{0, 0, RGB(10, 200, 30)}, {15, 10, RGB(10, 200, 30)}, {29, 19, RGB(10, 200, 30)}}, t);
  }
  p->SetNrColors(300);
  EXPECT_EQ(p->NrColors(), 255);
}

// With many steps most ellipses reach beyond the area; what shows is still symmetric about
// the centre, from the first colour's end in the middle to the last step at the corners.
TEST_F(ShadefillTest, ManyStepsReachingBeyondTheArea) {
  TShadefill* p = Panel(40, 30);
  p->SetNrColors(255);
  p->SetFillType(gtEllipticFull);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{5, 3}, std::pair{19, 2}, std::pair{1, 14}})
    EXPECT_EQ(PixelAt(p, x, y), PixelAt(p, 39 - x, 29 - y)) << x << "," << y;
  EXPECT_LT(GetRValue(PixelAt(p, 20, 15)), GetRValue(PixelAt(p, 0, 0)));
}

// Below a height of 4 the diagonal grid has no rows to step through; it draws what fits.
TEST_F(ShadefillTest, DiagGridOnASmallArea) {
  TShadefill* p = Panel(1, 3);
  p->SetFillType(gtDiagGrid);
  ExpectProbes(p, {{0, 0, clBlack}, {0, 1, clBlack}, {0, 2, clBlack}}, gtDiagGrid);  // column 0
  p->SetBounds(10, 10, 3, 3);
  ExpectProbes(p, {{1, 0, clBlack}, {1, 1, kLast}, {1, 2, kLast}}, gtDiagGrid);
}

TEST_F(ShadefillTest, FlippingExchangesFirstAndLast) {
  TShadefill* p = Panel();
  p->SetNrColors(3);
  p->SetColorFlipped(true);
  EXPECT_EQ(p->ColorFirst(), kLast);
  EXPECT_EQ(p->ColorLast(), clBlack);
  // From kLast down: MulDiv(1, -100, 3) = -33 and so on.
  ExpectProbes(p, {{5, 0, kLast}, {5, 7, RGB(67, 33, 133)}, {5, 13, RGB(33, 17, 67)}}, gtHoriz);
  p->SetColorFirst(clRed);  // stored into the other slot while flipped
  p->SetColorFlipped(false);
  EXPECT_EQ(p->ColorFirst(), clBlack);
  EXPECT_EQ(p->ColorLast(), clRed);
}

TEST_F(ShadefillTest, GridRasterAndFrame) {
  TShadefill* p = Panel();
  p->SetNrColors(1);
  p->SetGridColor(clLime);
  p->SetGridMode(gmBoth);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      ASSERT_EQ(PixelAt(p, x, y), x % 2 == 0 || y % 2 == 0 ? clLime : clBlack) << x << "," << y;
  p->SetGridMode(gmVert);
  ExpectProbes(p, {{2, 1, clLime}, {1, 2, clBlack}}, gtHoriz);
  p->SetGridMode(gmHoriz);
  ExpectProbes(p, {{2, 1, clBlack}, {1, 2, clLime}}, gtHoriz);
  p->SetGridMode(gmNone);
  // Two bevels in white, black, silver and grey round the edge, the gradient inside.
  p->SetFrameStyle(fsLowered);
  ExpectProbes(p, {{0, 0, clWhite}, {5, 0, clWhite}, {29, 5, clBlack}, {5, 19, clBlack}, {1, 5, clSilver},
                   {28, 5, clGray}, {10, 10, clBlack}}, gtHoriz);
}

}  // namespace
}  // namespace quor::test
