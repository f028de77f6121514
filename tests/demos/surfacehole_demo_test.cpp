// The hole demo on the virtual clock: its surface and colours, one degree per timer tick
// wrapping from 0 to 359, the 9 x 9 hole through which the cube shows, and its screenshot.
#include <cmath>
#include <set>
#include <utility>

#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/surfacehole_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using surfacehole_demo::TForm1;

using SurfaceHoleDemo = DemoTest<TForm1>;

TEST_F(SurfaceHoleDemo, SurfaceAndColours) {
  const TMatrix* g = F->Plot3D1->GridMat();
  ASSERT_EQ(g->NrOfColumns(), 30);
  ASSERT_EQ(g->NrOfRows(), 30);
  for (int i = 1; i <= 30; ++i)
    for (int j = 1; j <= 30; ++j) ASSERT_EQ(g->GetVal(i, j), std::sin(0.01 * i * j));
  EXPECT_EQ(F->Plot3D1->ColorLow(), TColor(0xFF00FF));
  EXPECT_EQ(F->Plot3D1->ColorHigh(), TColor(0xFF0000));
  EXPECT_EQ(F->Plot3D1->ColorScaleHigh(), 1);
  EXPECT_FALSE(F->Plot3D1->VisibleXCoords());
  EXPECT_EQ(F->ClientWidth(), 663);
  EXPECT_EQ(F->Caption(), "Demo shows how to create a hole in the surface");
}

TEST_F(SurfaceHoleDemo, TurnsOneDegreePerTick) {
  EXPECT_EQ(F->Plot3D1->ViewAngleZ(), 15);
  H->AdvanceClock(100);
  EXPECT_EQ(F->Plot3D1->ViewAngleZ(), 14);
  H->AdvanceClock(14 * 100);
  EXPECT_EQ(F->Plot3D1->ViewAngleZ(), 0);
  H->AdvanceClock(100);
  EXPECT_EQ(F->Plot3D1->ViewAngleZ(), 359);
  H->AdvanceClock(100);
  EXPECT_EQ(F->Plot3D1->ViewAngleZ(), 358);
}

// Cells 6 .. 14 both ways are left out; cells 5 and 15 are drawn. At the hole's middle the cube
// face (grey) shows instead of the purple to blue surface.
TEST_F(SurfaceHoleDemo, HoleOfNineByNineCells) {
  std::set<std::pair<int, int>> skipped, drawn;
  auto own = F->Plot3D1->OnBeforeRenderPolygon;
  F->Plot3D1->OnBeforeRenderPolygon = [&](TObject* S, TCanvas* C, bool& H, int X, int Y,
                                          TQuad Q, TColor& Col) {
    own(S, C, H, X, Y, Q, Col);
    (H ? skipped : drawn).insert({X, Y});
  };
  F->Plot3D1->Repaint();
  EXPECT_EQ(skipped.size(), 81u);
  EXPECT_EQ(drawn.size(), 29u * 29u - 81u);
  for (int k = 6; k <= 14; ++k) {
    EXPECT_TRUE(skipped.count({k, 10})) << k;
    EXPECT_TRUE(skipped.count({10, k})) << k;
  }
  for (auto cell : {std::pair{5, 10}, std::pair{15, 10}, std::pair{10, 5}, std::pair{10, 15},
                    std::pair{5, 5}, std::pair{15, 15}})
    EXPECT_TRUE(drawn.count(cell)) << cell.first << "," << cell.second;

  // The hole's middle, at the centre of nodes 10 and 11 (as the last frame placed them).
  const TIntMatrix* x = F->Plot3D1->NodeScreenX();
  const TIntMatrix* y = F->Plot3D1->NodeScreenY();
  const int mx = (x->GetVal(10, 10) + x->GetVal(11, 11)) / 2;
  const int my = (y->GetVal(10, 10) + y->GetVal(11, 11)) / 2;
  F->UpdateNow();
  const TPoint o = F->Plot3D1->SurfaceOrigin();
  const TColor c = PixelToColor(F->Surface()->ScanLine(o.Y + my)[o.X + mx]);
  EXPECT_EQ(GetRValue(c), GetGValue(c)) << std::hex << c;
  EXPECT_GE(GetRValue(c), 0xC0) << std::hex << c;
}

TEST_F(SurfaceHoleDemo, Screenshot) { ExpectScreenshotMatches("surfacehole_demo.png"); }

}  // namespace
}  // namespace quor::test
