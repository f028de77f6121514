// Frames of the surface plot checked against a projection computed apart from the code: cube
// corners, faces and shading, the painter's order and its order numbers, ticks and labels, the
// colour codings, mesh kinds, holes, reversed ranges, non-finite grid values, huge scale
// factors, and reference pictures of a few views.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "chart/Quor_plot3d.h"
#include "platform/backend/Headless.h"
#include "tests/ReferenceImage.h"

namespace quor::test {
namespace {

class Plot3DRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadless();
    P = std::make_unique<TPlot3D>(nullptr);
  }
  TColor At(int X, int Y) const { return PixelToColor(P->Image().ScanLine(Y)[X]); }
  // A grid of Nc x Nr nodes, all Value, filled without a frame per element.
  void Fill(int Nc, int Nr, double Value) {
    P->SetSuppressPaint(true);
    P->GridMat()->Resize(Nc, Nr);
    P->GridMat()->Fill(Value);
    P->SetSuppressPaint(false);
  }
  // Just the cube: no axes.
  void NoAxes() {
    P->SetVisibleXCoords(false);
    P->SetVisibleYCoords(false);
    P->SetVisibleZCoords(false);
  }
  // The centre of cell (I, J) as drawn.
  TPoint CellCentre(int I, int J) const {
    const TIntMatrix* x = P->NodeScreenX();
    const TIntMatrix* y = P->NodeScreenY();
    return Point(
        (x->GetVal(I, J) + x->GetVal(I + 1, J) + x->GetVal(I + 1, J + 1) + x->GetVal(I, J + 1)) / 4,
        (y->GetVal(I, J) + y->GetVal(I + 1, J) + y->GetVal(I + 1, J + 1) + y->GetVal(I, J + 1)) /
            4);
  }
  std::unique_ptr<TPlot3D> P;
};

// Reference projection (numpy, once): R from the angles with entries below 1e-6 zeroed, corner
// k = 150 * (+-1, +-1, +-1) by bits 2, 1, 0; screen = rint(R1 . F + 325), rint(R2 . F + 250).
// At 60/15 the corners are 0 (219,288) 1 (219,28) 2 (141,433) 3 (141,173) 4 (509,327)
// 5 (509,67) 6 (431,472) 7 (431,212); depths R3 . s give back corner 0 and front corner 7.
// Faces at corner 7: 0 (depth sum 2.000, u 100), 4 (0.897, u 45), 1 (3.346, u 167); with
// 0xC0C0C0 .. 0xFEEEEE per channel lo + (hi - lo) * u div 200.
TEST_F(Plot3DRenderTest, DefaultViewCubeFacesAndEdges) {
  NoAxes();
  P->Repaint();
  const struct {
    const char* Face;
    TPoint Inside;
    TColor Want;
  } faces[] = {
      {"0 (top)", Point(325, 120), 0xDFD7D7},
      {"4 (x = +150)", Point(470, 270), 0xCDCACA},
      {"1 (y = +150)", Point(286, 322), 0xF3E6E6},
  };
  for (const auto& f : faces) EXPECT_EQ(At(f.Inside.X, f.Inside.Y), f.Want) << f.Face;
  // Hidden edges leave the back corner 0: 0 -> 1 is the vertical x = 219 from y 288 up to 28.
  EXPECT_EQ(At(219, 200), TColor(0xB0B0B0));
  EXPECT_EQ(At(219, 100), TColor(0xB0B0B0));
  // Front edges leave corner 7: 7 -> 6 is the vertical x = 431 from y 212 down to 472.
  EXPECT_EQ(At(431, 300), TColor(0x404040));
  // Outside the silhouette: background, and the frame's outer dark line at the right edge.
  EXPECT_EQ(At(40, 40), clWhite);
  EXPECT_EQ(At(649, 200), clBlack);
}

// Each label comes with the tick point it belongs to; from the projection above, the x axis
// runs from corner 2 to corner 6, the y axis from 4 to 6 and the z axis from 4 to 5, each with
// the ticks -1, -0.5, 0, 0.5, 1 of three requested ticks over -1 .. 1.
TEST_F(Plot3DRenderTest, DefaultViewAxesTicksAndLabels) {
  std::vector<std::tuple<TP3ScaleKind, std::string, int, int>> labels;
  P->OnBeforeDrawScaleLabel = [&](TObject*, TCanvas*, TP3ScaleKind K, std::string& T, int X,
                                  int Y) { labels.emplace_back(K, T, X, Y); };
  P->Repaint();
  const std::vector<std::tuple<TP3ScaleKind, std::string, int, int>> want = {
      {p3skX, "-1.0", 141, 433}, {p3skX, "-0.5", 213, 443},  {p3skX, "0.0", 286, 453},
      {p3skX, "0.5", 359, 462},  {p3skX, "1.0", 431, 472},   {p3skY, "-1.0", 509, 327},
      {p3skY, "-0.5", 489, 363}, {p3skY, "0.0", 470, 399},   {p3skY, "0.5", 451, 436},
      {p3skY, "1.0", 431, 472},  {p3skZ, "-1.00", 509, 327}, {p3skZ, "-0.50", 509, 262},
      {p3skZ, "0.00", 509, 197}, {p3skZ, "0.50", 509, 132},  {p3skZ, "1.00", 509, 67}};
  EXPECT_EQ(labels, want);
  // x and y ticks point down 8 pixels at this view, z ticks right; the mark leaves out its end.
  EXPECT_EQ(At(286, 455), clRed);
  EXPECT_EQ(At(286, 460), clRed);
  EXPECT_EQ(At(470, 404), clBlue);
  EXPECT_EQ(At(513, 197), clBlack);
}

TEST_F(Plot3DRenderTest, LabelHandlerRewritesTheText) {
  P->SetVisibleYCoords(false);
  P->SetVisibleZCoords(false);
  P->SetBoundBoxStyle(bbNone);
  P->SetCaptionX("");
  auto inked = [&] {
    int n = 0;
    for (int y = 430; y < 495; ++y)
      for (int x = 100; x < 480; ++x) n += At(x, y) != clWhite;
    return n;
  };
  P->Repaint();
  const int before = inked();
  P->OnBeforeDrawScaleLabel = [](TObject*, TCanvas*, TP3ScaleKind, std::string& T, int, int) {
    T = "";
  };
  P->Repaint();
  // Nothing but the five tick marks of 8 pixels remains below the x axis.
  EXPECT_EQ(inked(), 5 * 8);
  EXPECT_GT(before, 5 * 8 + 40);
}

// At ViewAngleX 90 exactly the x axis runs along y = 400 and its ticks point down; just past 90
// the front corner becomes 6, the axis runs along y = 100 and the ticks point up.
TEST_F(Plot3DRenderTest, TickDirectionTurnsPastNinetyDegrees) {
  P->SetBoundBoxStyle(bbNone);
  P->SetVisibleYCoords(false);
  P->SetVisibleZCoords(false);
  P->SetViewAngleX(90);
  EXPECT_EQ(At(286, 404), clRed);
  EXPECT_EQ(At(286, 396), clWhite);
  P->SetViewAngleX(90.0001);
  EXPECT_EQ(At(286, 96), clRed);
  EXPECT_EQ(At(286, 104), clWhite);
}

// Order numbers by hand from the visiting rule (C = 4 columns, N = 3 rows): rows up when
// (VX > 180) xor (VZ < 90 or VZ > 270), columns up when (VX > 180) = (VZ > 180); node numbers
// w + (v-1)C, +1, w + vC + 1, w + vC for cell visit (v, w), later writes winning.
TEST_F(Plot3DRenderTest, PaintersOrderAndOrderNumbers) {
  using Cells = std::vector<std::pair<int, int>>;
  using Orders = std::vector<std::vector<int>>;  // [row j][column i]
  const struct {
    double AngleZ;
    Cells Visits;
    Orders Order;
  } cases[] = {
      {15,
       {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}},
       {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}},
      {135,
       {{1, 2}, {2, 2}, {3, 2}, {1, 1}, {2, 1}, {3, 1}},
       {{5, 6, 7, 8}, {9, 10, 11, 12}, {5, 6, 7, 8}}},
      {200,
       {{3, 2}, {2, 2}, {1, 2}, {3, 1}, {2, 1}, {1, 1}},
       {{7, 8, 7, 6}, {11, 12, 11, 10}, {7, 8, 7, 6}}},
      {300,
       {{3, 1}, {2, 1}, {1, 1}, {3, 2}, {2, 2}, {1, 2}},
       {{3, 4, 3, 2}, {7, 8, 7, 6}, {11, 12, 11, 10}}},
  };
  Fill(4, 3, 0);
  Cells visits;
  P->OnBeforeRenderPolygon = [&](TObject*, TCanvas*, bool&, int I, int J, TQuad, TColor&) {
    visits.emplace_back(I, J);
  };
  for (const auto& c : cases) {
    P->SetViewAngleZ(c.AngleZ);
    visits.clear();
    P->Repaint();
    EXPECT_EQ(visits, c.Visits) << c.AngleZ;
    Orders got(3, std::vector<int>(4));
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) got[size_t(j - 1)][size_t(i - 1)] = P->NodeOrder()->GetVal(i, j);
    EXPECT_EQ(got, c.Order) << c.AngleZ;
  }
  // The upside-down views (VX > 180) turn the row order round.
  P->SetViewAngleX(200);
  P->SetViewAngleZ(15);
  visits.clear();
  P->Repaint();
  EXPECT_EQ(visits.front(), std::make_pair(3, 2));
}

// Node positions of the 4 x 3 grid at 60/15 (numpy, once): x(i) = (i - 2.5) * 100,
// y(j) = (j - 2) * 150, z = 150 v: node (1,1) at v 0 -> (219, 158), (4,3) -> (431, 342),
// (2,2) at v 0.5 -> (277, 179). The quad handed to the cell event is P0 (i,j), P1 (i+1,j),
// P2 (i+1,j+1), P3 (i,j+1).
TEST_F(Plot3DRenderTest, NodePositionsAndQuads) {
  Fill(4, 3, 0);
  TQuad first{};
  P->OnBeforeRenderPolygon = [&](TObject*, TCanvas*, bool&, int I, int J, TQuad Q, TColor&) {
    if (I == 1 && J == 1) first = Q;
  };
  P->GridMat()->SetVal(2, 2, 0.5);
  P->Repaint();
  EXPECT_EQ(P->NodeScreenX()->GetVal(1, 1), 219);
  EXPECT_EQ(P->NodeScreenY()->GetVal(1, 1), 158);
  EXPECT_EQ(P->NodeScreenX()->GetVal(4, 3), 431);
  EXPECT_EQ(P->NodeScreenY()->GetVal(4, 3), 342);
  EXPECT_EQ(P->NodeScreenX()->GetVal(2, 2), 277);
  EXPECT_EQ(P->NodeScreenY()->GetVal(2, 2), 179);
  EXPECT_EQ(first[0], Point(219, 158));
  EXPECT_EQ(first[2], Point(277, 179));
  EXPECT_EQ(first[1], Point(P->NodeScreenX()->GetVal(2, 1), P->NodeScreenY()->GetVal(2, 1)));
  EXPECT_EQ(first[3], Point(P->NodeScreenX()->GetVal(1, 2), P->NodeScreenY()->GetVal(1, 2)));
}

// One flat cell seen from above (angles 0/0): the cell colour shows at its centre. Channels by
// hand: t = (v - 0) / 100; ColorLow black to ColorHigh 0x00FFFF at t = 0.25 gives rint(63.75)
// = 64 in red and green; three colours black / blue / yellow: t 0.25 is black -> blue at 0.5
// (rint(127.5) = 128 blue), t 0.75 is blue -> yellow at 0.5 (128 each); a table of red, lime,
// blue, yellow takes entry rint(t * 4).
TEST_F(Plot3DRenderTest, ColourCodings) {
  P->SetViewAngleX(0);
  P->SetViewAngleZ(0);
  P->SetBoundBoxStyle(bbNone);
  NoAxes();
  P->SetRange(-1, 1, -1, 1, 0, 100);
  P->ColorArray()->SetSize(4);
  const TColor table[] = {clRed, clLime, clBlue, clYellow};
  for (int k = 0; k < 4; ++k) P->ColorArray()->SetColorElem(k + 1, table[k]);
  const struct {
    TColorCodingMode Mode;
    double Value;
    TColor Want;
  } cases[] = {
      {ccmTwoColors, 25, 0x004040},   {ccmTwoColors, 100, 0x00FFFF},
      {ccmTwoColors, -50, clBlack},   {ccmThreeColors, 25, 0x800000},
      {ccmThreeColors, 75, 0x808080}, {ccmThreeColors, 50, 0xFF0000},
      {ccmColorArray, 60, clLime},    {ccmColorArray, -10, clRed},
      {ccmColorArray, 90, clYellow},  {ccmColorArray, 1000, clYellow},
  };
  for (const auto& c : cases) {
    P->SetColorCodingMode(c.Mode);
    Fill(2, 2, c.Value);
    EXPECT_EQ(At(325, 250), c.Want) << int(c.Mode) << " at " << c.Value;
  }
  // The cell value is the maximum of its nodes, or their mean.
  P->SetColorCodingMode(ccmTwoColors);
  Fill(2, 2, 0);
  P->GridMat()->SetVal(2, 2, 100);
  P->Repaint();
  EXPECT_EQ(At(325, 250), TColor(0x00FFFF));
  P->SetColorCodeAvg(true);
  EXPECT_EQ(At(325, 250), TColor(0x004040));
}

// From above, the one cell spans (175, 100) .. (475, 400): P0 (175,100), P1 (475,100),
// P2 (475,400), P3 (175,400). Mesh colour shows where each kind draws its lines.
TEST_F(Plot3DRenderTest, MeshKinds) {
  P->SetViewAngleX(0);
  P->SetViewAngleZ(0);
  P->SetBoundBoxStyle(bbNone);
  NoAxes();
  P->SetColorMesh(clRed);
  Fill(2, 2, 0);  // colour ColorLow, black
  const TPoint top{325, 100}, left{175, 250}, diagonal{250, 175}, node{175, 100};
  const struct {
    TMeshKind Kind;
    TColor Top, Left, Diagonal, Node;
  } cases[] = {
      {mkMesh, clRed, clRed, clBlack, clRed},
      {mkWaterfallHorz, clBlack, clRed, clBlack, clRed},
      {mkWaterfallVert, clRed, clBlack, clBlack, clRed},
      {mkWaterfallDiag, clBlack, clBlack, clRed, clRed},
      {mkGrid, clBlack, clBlack, clBlack, clRed},
  };
  for (const auto& c : cases) {
    P->SetMeshKind(c.Kind);
    EXPECT_EQ(At(top.X, top.Y), c.Top) << int(c.Kind);
    EXPECT_EQ(At(left.X, left.Y), c.Left) << int(c.Kind);
    EXPECT_EQ(At(diagonal.X, diagonal.Y), c.Diagonal) << int(c.Kind);
    EXPECT_EQ(At(node.X, node.Y), c.Node) << int(c.Kind);
  }
  // A hidden mesh matters for mkMesh only.
  P->SetMeshKind(mkMesh);
  P->SetMeshVisible(false);
  EXPECT_EQ(At(top.X, top.Y), clBlack);
}

// A handler that takes over some cells leaves holes through which the cube faces show.
TEST_F(Plot3DRenderTest, HandledCellsLeaveHoles) {
  NoAxes();
  Fill(3, 3, 0);
  P->SetColorLow(clLime);
  P->SetColorHigh(clLime);
  P->OnBeforeRenderPolygon = [](TObject*, TCanvas*, bool& Handled, int I, int J, TQuad,
                                TColor& Color) {
    if (I == 1 && J == 1) Handled = true;
    if (I == 2 && J == 2) Color = clFuchsia;
  };
  P->Repaint();
  const TPoint hole = CellCentre(1, 1), recoloured = CellCentre(2, 2), plain = CellCentre(2, 1);
  const TColor face = At(hole.X, hole.Y);
  EXPECT_NE(face, clLime);
  EXPECT_EQ(GetRValue(face), GetGValue(face));  // a grey-blue cube face
  EXPECT_EQ(At(recoloured.X, recoloured.Y), clFuchsia);
  EXPECT_EQ(At(plain.X, plain.Y), clLime);
}

// Turned round, the z axis counts down from its start and the surface hangs upside down.
TEST_F(Plot3DRenderTest, ReversedZRange) {
  std::vector<std::string> z;
  P->OnBeforeDrawScaleLabel = [&](TObject*, TCanvas*, TP3ScaleKind K, std::string& T, int, int) {
    if (K == p3skZ) z.push_back(T);
  };
  Fill(2, 2, 1);
  const int topY = P->NodeScreenY()->GetVal(1, 1);
  z.clear();
  P->SetRange(-1, 1, -1, 1, 1, -1);
  EXPECT_EQ(z, (std::vector<std::string>{"1.00", "0.50", "0.00", "-0.50", "-1.00"}));
  // Value 1 now maps to z = -150: 0.866 * 300 pixels further down at 60 degrees.
  EXPECT_EQ(P->NodeScreenY()->GetVal(1, 1) - topY, 260);
}

// Head-on (angles 0/0) the top face fills the square in ColorCubeFaceHigh. Edge-on, to the
// shading's resolution, at ViewAngleX 0.05 degrees: the y = +150 face has the depth sum
// 4 sin(0.05 deg) = 0.0035, so u = rint(0.17) = 0 and it gets ColorCubeFaceLow. The z scale
// factor widens the face on screen without changing how squarely it faces the viewer.
TEST_F(Plot3DRenderTest, FacesHeadOnAndEdgeOn) {
  NoAxes();
  P->SetColorCubeFaceLow(0x102030);
  P->SetColorCubeFaceHigh(0xF0E0D0);
  P->SetViewAngleX(0);
  P->SetViewAngleZ(0);
  EXPECT_EQ(At(325, 250), TColor(0xF0E0D0));
  EXPECT_EQ(At(200, 380), TColor(0xF0E0D0));
  P->SetScaleFactZ(1000);
  P->SetViewAngleX(0.05);
  // The y = +150 face now reaches from y 400 - 131 to 400 + 131 around the bottom edge.
  EXPECT_EQ(At(325, 480), TColor(0x102030));
}

TEST_F(Plot3DRenderTest, GridsWithoutCells) {
  int cells = 0;
  P->OnBeforeRenderPolygon = [&](TObject*, TCanvas*, bool&, int, int, TQuad, TColor&) { ++cells; };
  for (auto [nc, nr] : {std::pair{1, 1}, std::pair{1, 5}, std::pair{5, 1}, std::pair{0, 0}}) {
    Fill(nc, nr, 0.5);
    P->Repaint();
  }
  EXPECT_EQ(cells, 0);
  // The cube is still there.
  EXPECT_EQ(At(325, 120), TColor(0xDFD7D7));
}

// A node that is no number leaves out the cells around it, and only those.
TEST_F(Plot3DRenderTest, NonFiniteNodesLeaveTheirCellsOut) {
  std::vector<std::pair<int, int>> cells;
  P->OnBeforeRenderPolygon = [&](TObject*, TCanvas*, bool&, int I, int J, TQuad, TColor&) {
    cells.emplace_back(I, J);
  };
  Fill(4, 3, 0);
  P->SetSuppressPaint(true);
  P->GridMat()->SetVal(1, 1, std::numeric_limits<double>::quiet_NaN());
  P->GridMat()->SetVal(4, 3, std::numeric_limits<double>::infinity());
  cells.clear();
  P->SetSuppressPaint(false);
  EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {1, 2}, {2, 2}}));
}

// Positions far beyond the integer range are limited to it, not wrapped; the canvas clips.
TEST_F(Plot3DRenderTest, HugeScaleFactorsStayInRange) {
  Fill(3, 3, 0);
  P->SetScaleFactX(1e12);
  const TIntMatrix* x = P->NodeScreenX();
  EXPECT_EQ(x->GetVal(1, 1), -INT_MAX);
  EXPECT_EQ(x->GetVal(1, 3), -INT_MAX);
  EXPECT_EQ(x->GetVal(3, 1), INT_MAX);
  EXPECT_EQ(x->GetVal(2, 2), 325);  // the centre node stays put
  // Overflow to infinity in one coordinate, multiplied by a zero matrix entry elsewhere.
  P->SetScaleFactY(1e300);
  P->SetScaleFactZ(1e300);
  P->SetViewAngleZ(0);
  EXPECT_EQ(x->GetVal(2, 2), 325);
  int cx = 0, cy = 0;
  P->CellAt(325, 250, cx, cy);  // no overflow in the edge tests either
}

// Decimals -2 choose by the span d: exponent notation from 1e6 or up to 1e-4, none from 100,
// else 2 - rint(ln d / 2.5). A zero tick reads strff(0) up to a span of 100000, beyond it
// "0.0" or, without decimals, "0". Labels by hand from the 1-2-5 ticks of three.
TEST_F(Plot3DRenderTest, AutomaticDecimalsAndZeroLabels) {
  std::vector<std::string> z;
  P->OnBeforeDrawScaleLabel = [&](TObject*, TCanvas*, TP3ScaleKind K, std::string& T, int, int) {
    if (K == p3skZ) z.push_back(T);
  };
  const struct {
    int Decimals;
    double Low, High;
    std::vector<std::string> First;  // the first labels; of exponent texts their first three
  } cases[] = {
      {-2, 0, 2, {"0.00", "0.50"}},  // ln 2 / 2.5 = 0.28: 2 decimals
      {-2, 0, 20, {"0.0", "5.0"}},   // ln 20 / 2.5 = 1.20: 1 decimal
      {-2, 0, 500, {"0", "100"}},    // from 100: none
      {-2, -1e6, 1e6, {"-1.0000000E+06", "-5.0000000E+05", "0.0"}},
      {0, -1e6, 1e6, {"-1000000", "-500000", "0"}},
      {3, -5e4, 5e4, {"-40000.000", "-20000.000", "0.000"}},
      {3, -1e5, 1e5, {"-100000.000", "-50000.000", "0.0"}},
  };
  for (const auto& c : cases) {
    P->SetDecPlaceZ(c.Decimals);
    z.clear();
    P->SetRange(-1, 1, -1, 1, c.Low, c.High);
    ASSERT_GE(z.size(), c.First.size()) << c.Low << " .. " << c.High;
    const bool exponent = c.Decimals == -2 && c.High >= 1e6;
    for (size_t k = 0; k < c.First.size(); ++k)
      EXPECT_EQ(exponent ? z[k].substr(0, 3) : z[k],
                exponent ? c.First[k].substr(0, 3) : c.First[k])
          << c.Low << " .. " << c.High << " label " << k;
  }
}

// Ends so large that a unit is lost in their precision still give a finite run of ticks.
TEST_F(Plot3DRenderTest, TicksOfRangesAtTheEdgeOfPrecision) {
  int labels = 0;
  P->OnBeforeDrawScaleLabel = [&](TObject*, TCanvas*, TP3ScaleKind, std::string&, int, int) {
    ++labels;
  };
  P->SetRange(1e17, 1e17, -1e300, 1e300, 1e300, 1e300);
  EXPECT_LT(P->RangeXLow(), P->RangeXHigh());
  EXPECT_LT(P->RangeZLow(), P->RangeZHigh());
  EXPECT_GT(labels, 3);
  EXPECT_LE(labels, 3 * 1000);
}

class Plot3DPictureTest : public Plot3DRenderTest {
 protected:
  // A 30 x 30 bump with a ridge, in -1 .. 1.
  void Surface() {
    P->SetSuppressPaint(true);
    P->GridMat()->Resize(30, 30);
    for (int i = 1; i <= 30; ++i)
      for (int j = 1; j <= 30; ++j) {
        const double x = (i - 15.5) / 10, y = (j - 15.5) / 10;
        P->GridMat()->SetVal(i, j, std::exp(-(x * x + y * y)) - 0.3 * std::sin(2 * x));
      }
    P->SetColorScaleLow(-0.5);
    P->SetColorScaleHigh(1);
    P->SetSuppressPaint(false);
  }
};

TEST_F(Plot3DPictureTest, DefaultView) {
  Surface();
  ExpectPictureMatches(const_cast<TBitmap&>(P->Image()), "chart/data/plot3d_default.png");
}

TEST_F(Plot3DPictureTest, ThreeColoursFromBehind) {
  Surface();
  P->SetColorCodingMode(ccmThreeColors);
  P->SetMeshKind(mkWaterfallDiag);
  P->SetDecPlaceZ(-2);
  P->SetCaptionZ("height");
  P->ResetView();
  ExpectPictureMatches(const_cast<TBitmap&>(P->Image()), "chart/data/plot3d_behind.png");
}

TEST_F(Plot3DPictureTest, WireFrameFromBelow) {
  Surface();
  P->SetBoundBoxStyle(bbFrame);
  P->SetFrameStyle(fsEmbossed);
  P->SetMeshVisible(false);
  P->SetViewAngleX(250);
  P->SetViewAngleZ(300);
  P->SetMagnification(0.8);
  ExpectPictureMatches(const_cast<TBitmap&>(P->Image()), "chart/data/plot3d_below.png");
}

}  // namespace
}  // namespace quor::test
