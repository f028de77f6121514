// The contour plot: its settings and their limits, sampling a known function at the pivots,
// the colour surface and iso-level dots at known pixels, masks, the cached surface, the
// attached colour scale kept in step, and the plot painted on a headless form.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "chart/Quor_contour.h"
#include "tests/chart/ScaleFixture.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

// Palette entry k encodes k in its red and green bytes, so a pixel tells which entry it shows.
TColor EncodedEntry(int k) { return RGB(k & 0xFF, k >> 8, 0x40); }
int EntryOf(TColor C) { return GetBValue(C) == 0x40 ? GetRValue(C) + 256 * GetGValue(C) : -1; }

constexpr TColor kBackground = 0xFFFFFF;

// A 300 x 240 plot with margins 50, 10, 20, 20: the plot-area image is 241 x 201 pixels at
// (50, 20). Layer 1 spans 0..240 by 0..200, one unit a pixel, and 25 x 21 pivots lie 10 units
// apart, so pivot (i, j) is at x = 10 (i - 1), y = 10 (j - 1), image pixel (x, 200 - y).
class ContourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadless();
    P = std::make_unique<TContourPlot>(nullptr);
    P->SetMarginLeft(50);
    P->SetMarginRight(10);
    P->SetMarginTop(20);
    P->SetMarginBottom(20);
    P->SetBounds(0, 0, 300, 240);
    P->SetRange(0, 0, 240, 200);
    P->SetNumPivotsX(25);
    P->SetNumPivotsY(21);
    P->SetChartColor(kBackground);
  }

  // Palette of Size entries that encode their own index; IsoLow .. IsoHigh = 0 .. Size.
  void EncodePalette(int Size) {
    P->ColorArray()->SetSize(Size);
    for (int k = 1; k <= Size; ++k) P->ColorArray()->SetColorElem(k, EncodedEntry(k));
    P->SetIsoLow(0);
    P->SetIsoHigh(Size);
  }
  void Function(std::function<double(double, double)> F) {
    P->OnEstimateZVal = [F](TObject*, double x, double y, int, int, double& z, uint8_t&) {
      z = F(x, y);
    };
    P->Recalc();
  }
  void Render() { Picture = P->RenderToBitmap(false, false); }
  // A pixel of the plot-area image.
  TColor At(int X, int Y) const { return PixelToColor(Picture->ScanLine(20 + Y)[50 + X]); }
  int CountInColumn(int X, TColor C) const {
    int n = 0;
    for (int y = 1; y < 200; ++y) n += At(X, y) == C;
    return n;
  }
  int CountInRow(int Y, TColor C) const {
    int n = 0;
    for (int x = 1; x < 240; ++x) n += At(x, Y) == C;
    return n;
  }

  std::unique_ptr<TContourPlot> P;
  std::unique_ptr<TBitmap> Picture;
};

TEST(ContourPlot, NewPlotDefaults) {
  UseHeadless();
  TContourPlot p(nullptr);
  EXPECT_EQ(p.NumPivotsX(), 44);
  EXPECT_EQ(p.NumPivotsY(), 30);
  EXPECT_EQ(p.PivotResolution(), 220);
  EXPECT_EQ(p.PlotMode(), cpmColorSurface);
  EXPECT_EQ(p.ScaleX()->RangeLow(), -5.2);
  EXPECT_EQ(p.ScaleY()->RangeHigh(), 5.2);
  EXPECT_TRUE(p.ScaleX()->Visible());
  EXPECT_FALSE(p.ScalePropsX(2)->Visible());
  EXPECT_EQ(p.IsoLow(), -1.0);
  EXPECT_EQ(p.IsoHigh(), 1.0);
  EXPECT_EQ(p.IsoDist(), 0.1);
  EXPECT_TRUE(p.Enabled());
  EXPECT_FALSE(p.SurfaceValid());
  EXPECT_EQ(p.ColorArray()->Size(), 1000);
  EXPECT_EQ(p.MaskColors()->Size(), 255);
  EXPECT_EQ(p.MaskColors()->ColorElem(1), clBlack);
  EXPECT_EQ(p.MaskColors()->ColorElem(10), clRed);
  EXPECT_EQ(p.MaskColors()->ColorElem(16), clWhite);
  EXPECT_EQ(p.PivotValues()->NrOfColumns(), 44);
  EXPECT_EQ(p.PivotMasks()->NrOfRows(), 30);
}

// Grid sizes are limited; the resolution shares pivots by the plot area's shape (220 x 152).
TEST(ContourPlot, PivotCountsAreLimited) {
  UseHeadless();
  struct Case {
    int Resolution, WantX, WantY;
  } cases[] = {{5000, 1001, 692}, {3, 3, 2}, {100, 21, 15}};  // Round(100 / 5 * 152 / 220) + 1
  for (const Case& c : cases) {
    TContourPlot p(nullptr);
    p.SetPivotResolution(c.Resolution);
    EXPECT_EQ(p.NumPivotsX(), c.WantX) << c.Resolution;
    EXPECT_EQ(p.NumPivotsY(), c.WantY) << c.Resolution;
    EXPECT_EQ(p.PivotValues()->NrOfColumns(), c.WantX);
  }
  TContourPlot p(nullptr);
  p.SetNumPivotsX(1);
  EXPECT_EQ(p.NumPivotsX(), 2);
  p.SetNumPivotsY(5000);
  EXPECT_EQ(p.NumPivotsY(), 1000);
  p.PivotMasks()->SetByte(1, 1, 9);
  p.SetNumPivotsX(10);
  EXPECT_EQ(p.PivotMasks()->Byte(1, 1), 0);
}

// Each iso end pushes the other along; ends beyond a unit's precision still stay apart, and
// values without a place on the line are refused.
TEST(ContourPlot, IsoEndsKeepTheirOrder) {
  UseHeadless();
  TContourPlot p(nullptr);
  p.SetIsoLow(3);
  EXPECT_EQ(p.IsoHigh(), 4);
  p.SetIsoHigh(-2);
  EXPECT_EQ(p.IsoLow(), -3);
  p.SetIsoLow(1e20);
  EXPECT_GT(p.IsoHigh(), p.IsoLow());
  p.SetIsoHigh(-1e300);
  EXPECT_LT(p.IsoLow(), p.IsoHigh());
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    p.SetIsoLow(bad);
    p.SetIsoHigh(bad);
  }
  EXPECT_EQ(p.IsoHigh(), -1e300);
  EXPECT_TRUE(std::isfinite(p.IsoLow()));
}

TEST_F(ContourTest, SamplesTheFunctionAtThePivots) {
  Function([](double x, double y) { return x + 2 * y; });
  Render();
  const TMatrix& v = *P->PivotValues();
  EXPECT_EQ(v.Elem(1, 1), 0);
  EXPECT_EQ(v.Elem(25, 1), 240);
  EXPECT_EQ(v.Elem(3, 21), 20 + 400);
  EXPECT_EQ(P->ZValMin(), 0);
  EXPECT_EQ(P->ZValMax(), 640);
  EXPECT_TRUE(P->SurfaceValid());
}

// z = x + y is bilinear, so each sub-cell (2 x 2 pixels) shows the entry of the value at its
// lower-left data corner: a pixel inside one, at (X, Y), shows (X - 1) + (199 - Y) (the value
// 0 showing entry 1).
TEST_F(ContourTest, SurfaceColoursFollowAPlane) {
  EncodePalette(440);
  Function([](double x, double y) { return x + y; });
  Render();
  const TPoint probes[] = {{1, 199}, {15, 185}, {121, 101}, {233, 7}, {239, 1}};
  for (TPoint p : probes)
    EXPECT_EQ(EntryOf(At(p.X, p.Y)), std::max(1, (p.X - 1) + (199 - p.Y))) << p.X << "," << p.Y;
}

// A reversed x axis mirrors the surface instead of leaving it empty: the cells now run leftward
// from x = 240 at pixel 0, and the sub-cell at pixel X (odd) starts at x = 241 - X.
TEST_F(ContourTest, ReversedAxesMirrorTheSurface) {
  EncodePalette(440);
  P->SetRange(240, 0, 0, 200);
  ASSERT_EQ(P->ScaleX()->RangeLow(), 240);
  Function([](double x, double y) { return x + y; });
  Render();
  for (TPoint p : {TPoint{1, 199}, TPoint{121, 101}, TPoint{233, 7}})
    EXPECT_EQ(EntryOf(At(p.X, p.Y)), (241 - p.X) + (199 - p.Y)) << p.X << "," << p.Y;
}

TEST_F(ContourTest, SurfaceEndsTakeTheEndEntries) {
  EncodePalette(100);
  Function([](double x, double) { return x - 70; });  // -70 .. 170 over the range 0 .. 100
  Render();
  EXPECT_EQ(EntryOf(At(35, 100)), 1);
  EXPECT_EQ(EntryOf(At(225, 100)), 100);
}

// Without a handler every pivot is 0: the default palette's entry 500 everywhere, no dots.
TEST_F(ContourTest, NoHandlerGivesTheMiddleEntry) {
  Render();
  const TColor mid = P->ColorArray()->ColorElem(500);
  EXPECT_EQ(At(5, 5), mid);
  EXPECT_EQ(At(120, 100), mid);
  EXPECT_EQ(At(235, 195), mid);
  P->SetPlotMode(cpmDots);
  Render();
  EXPECT_EQ(At(120, 100), kBackground);
}

// One block per pivot, centred on it, clipped at the border of the plot area.
TEST_F(ContourTest, BlocksWithoutInterpolation) {
  EncodePalette(440);
  P->SetPlotMode(cpmColorSurfNoIp);
  Function([](double x, double y) { return x + y; });
  Render();
  EXPECT_EQ(EntryOf(At(52, 147)), 100);  // pivot (50, 50) covers 45..55 both ways
  EXPECT_EQ(EntryOf(At(1, 199)), 1);     // pivot (0, 0), entry 0 read as entry 1
  EXPECT_EQ(EntryOf(At(239, 1)), 440);   // pivot (240, 200), its block cut at the border
}

// The iso level 15 of z = x crosses every horizontal scan line (every 2 units) at x = 15; the
// level 30 lies on the pivots' column and the strict tests leave it out altogether.
TEST_F(ContourTest, IsoDotsOfAPlane) {
  P->ColorArray()->SetColorElem(1, clRed);
  P->SetPlotMode(cpmMonoDots);
  P->SetIsoLow(0);
  P->SetIsoHigh(240);
  P->SetIsoDist(15);
  Function([](double x, double) { return x; });
  Render();
  EXPECT_EQ(CountInColumn(15, clRed), 99);  // rows 2, 4, .. 198
  EXPECT_EQ(At(15, 100), clRed);
  EXPECT_EQ(At(15, 101), kBackground);
  EXPECT_EQ(CountInColumn(30, clRed), 0);
  EXPECT_EQ(CountInColumn(16, clRed), 0);
}

// The paraboloid z = x^2 + y^2 on a 1-unit grid of 10 pixels a unit: the level 12.25 meets
// the pivot line x = 0 where the chord from z(3) = 9 to z(4) = 16 reaches it, at
// y = 3 + 3.25 / 7 = 3.4643, and likewise on y = 0.
TEST(ContourIsoDots, ParaboloidCrossesThePivotLines) {
  UseHeadless();
  TContourPlot p(nullptr);
  p.SetMarginLeft(50);
  p.SetMarginRight(10);
  p.SetMarginTop(20);
  p.SetMarginBottom(20);
  p.SetBounds(0, 0, 300, 240);
  p.SetRange(-12, -10, 12, 10);
  p.SetNumPivotsX(25);
  p.SetNumPivotsY(21);
  p.SetPlotMode(cpmDots);
  p.SetIsoLow(12.25);
  p.SetIsoHigh(13.25);
  p.SetIsoDist(1);
  p.SetChartColor(clWhite);
  p.OnEstimateZVal = [](TObject*, double x, double y, int, int, double& z, uint8_t&) {
    z = x * x + y * y;
  };
  auto pic = p.RenderToBitmap(false, false);
  const TColor level = p.ColorArray()->ColorElem(1);
  // Control pixel of (X, Y): (50 + 10 (X + 12), 220 - 10 (Y + 10)), rounded.
  struct Dot {
    int X, Y;
  } dots[] = {{170, 85}, {170, 155}, {205, 120}, {135, 120}};  // y = +-3.4643, x = +-3.4643
  for (const Dot& d : dots)
    EXPECT_EQ(PixelToColor(pic->ScanLine(d.Y)[d.X]), level) << d.X << "," << d.Y;
  EXPECT_EQ(PixelToColor(pic->ScanLine(120)[170]), clWhite);  // the centre, z = 0
}

// More than 65535 levels: the level 15 is level number 100016 and still drawn.
TEST_F(ContourTest, ManyIsoLevelsAreAllDrawn) {
  P->ColorArray()->SetColorElem(1, clRed);
  P->SetPlotMode(cpmMonoDots);
  P->SetIsoLow(-100000);
  P->SetIsoHigh(100000);
  P->SetIsoDist(1);
  Function([](double x, double) { return x; });
  Render();
  EXPECT_EQ(CountInColumn(15, clRed), 99);
  EXPECT_EQ(CountInColumn(235, clRed), 99);
}

// A distance far below a pixel asks for 1e302 levels: the dots stay bounded by the pixels and
// cover each scan line.
TEST_F(ContourTest, TinyIsoDistanceStaysBounded) {
  P->ColorArray()->SetColorElem(1, clRed);
  P->SetPlotMode(cpmMonoDots);
  P->SetIsoLow(0);
  P->SetIsoHigh(240);
  P->SetIsoDist(1e-300);
  Function([](double x, double) { return x; });
  const auto t0 = std::chrono::steady_clock::now();
  Render();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  EXPECT_GE(CountInRow(102, clRed), 230);  // the scan line y = 98
  for (double dist : {0.0, -1.0, std::nan("")}) {
    P->SetIsoDist(dist);
    Render();
    EXPECT_EQ(CountInColumn(15, clRed), 0) << dist;
  }
}

// A NaN pivot has no colour: the cells around it show the background and the extremes skip it.
TEST_F(ContourTest, NaNPivotsLeaveTheBackground) {
  EncodePalette(440);
  Function([](double x, double y) {
    return x == 100 && y == 100 ? std::numeric_limits<double>::quiet_NaN() : x + y;
  });
  Render();
  EXPECT_EQ(At(95, 105), kBackground);  // cell (90..100, 90..100)
  EXPECT_EQ(At(105, 95), kBackground);  // cell (100..110, 100..110)
  EXPECT_EQ(EntryOf(At(85, 115)), 84 + 84);
  EXPECT_EQ(P->ZValMax(), 440);
  EXPECT_EQ(P->ZValMin(), 0);
  P->SetPlotMode(cpmDots);
  Render();
  P->SetPlotMode(cpmColorSurfNoIp);
  Render();
  EXPECT_EQ(At(100, 100), kBackground);
}

// Masked pivots are painted as blocks in their mask colour; a cell whose four corners are all
// masked is left to them. Masks persist through a sampling that does not ask for values.
TEST_F(ContourTest, MaskedPivotsShowTheirMaskColour) {
  EncodePalette(440);
  P->MaskColors()->SetColorElem(7, 0x123456);
  P->OnEstimateZVal = [](TObject*, double x, double y, int i, int j, double& z, uint8_t& m) {
    z = x + y;
    if (i >= 5 && i <= 6 && j >= 5 && j <= 6) m = 7;
  };
  Render();
  // Pivots (40, 40) .. (50, 50): blocks 35..55 in x, image rows 145..165.
  for (TPoint p : {TPoint{35, 165}, TPoint{45, 155}, TPoint{55, 145}})
    EXPECT_EQ(At(p.X, p.Y), TColor(0x123456)) << p.X << "," << p.Y;
  EXPECT_EQ(EntryOf(At(57, 155)), 56 + 44);  // just right of the blocks, sub-cell (56, 44)
  EXPECT_EQ(P->PivotMasks()->Byte(5, 5), 7);
  P->SetEnabled(false);
  P->Recalc();
  Render();
  EXPECT_EQ(P->PivotValues()->Elem(20, 20), 0.0);
  EXPECT_EQ(P->PivotMasks()->Byte(6, 6), 7);
  EXPECT_EQ(At(45, 155), TColor(0x123456));
}

// An application that reshapes the mask matrix gets it back in the grid's shape.
TEST_F(ContourTest, MasksOfAnotherShapeAreReshaped) {
  P->PivotMasks()->Resize(3, 3);
  P->PivotMasks()->SetByte(2, 2, 1);
  P->PivotValues()->Resize(1, 1);
  std::vector<uint8_t> seen;
  P->OnEstimateZVal = [&](TObject*, double, double, int i, int j, double& z, uint8_t& m) {
    if (j == 2) seen.push_back(m);
    if (i == 20 && j == 20) m = 2;
    z = 1;
  };
  P->Recalc();
  Render();
  ASSERT_EQ(P->PivotMasks()->NrOfColumns(), 25);
  ASSERT_EQ(P->PivotValues()->NrOfRows(), 21);
  EXPECT_EQ(seen[1], 1);  // the preset mask of pivot (2, 2) comes in
  EXPECT_EQ(P->PivotMasks()->Byte(20, 20), 2);
  EXPECT_EQ(P->PivotValues()->Elem(25, 21), 1);
}

// A one-cell grid over a window of no width: the chart widens it, every pivot is finite.
TEST_F(ContourTest, OneCellGridOverAnEmptyWindow) {
  P->SetNumPivotsX(1);
  P->SetNumPivotsY(1);
  P->SetRange(5, 5, 5, 5);
  std::vector<double> xs;
  P->OnEstimateZVal = [&](TObject*, double x, double y, int, int, double& z, uint8_t&) {
    xs.push_back(x);
    z = y;
  };
  Render();
  ASSERT_EQ(xs.size(), 4u);
  for (double x : xs) EXPECT_TRUE(std::isfinite(x));
  EXPECT_LT(xs[0], xs[2]);
}

// Margins wider than the control leave no plot area: the resolution still shares pivots and
// the plot renders.
TEST_F(ContourTest, PlotAreaWithoutExtent) {
  P->SetMarginLeft(400);
  P->SetPivotResolution(100);
  EXPECT_GE(P->NumPivotsX(), 2);
  EXPECT_LE(P->NumPivotsY(), 21);
  Function([](double x, double y) { return x * y; });
  Render();
  EXPECT_TRUE(P->SurfaceValid());
}

TEST_F(ContourTest, ProgressRunsToAHundred) {
  std::vector<int> seen;
  P->OnProgress = [&](TObject*, int Percent) { seen.push_back(Percent); };
  Render();
  ASSERT_EQ(seen.size(), 25u + 24u + 25u);
  EXPECT_EQ(seen.front(), 1);  // Round(30 / 25)
  EXPECT_EQ(seen[24], 30);
  EXPECT_EQ(seen[25 + 23], 30 + 48);  // Round(24 * 50 / 25)
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 100);
}

// The surface is sampled once and reused until something invalidates it.
TEST_F(ContourTest, CachedSurfaceIsReusedUntilInvalidated) {
  int calls = 0;
  P->OnEstimateZVal = [&](TObject*, double, double, int, int, double& z, uint8_t&) {
    ++calls;
    z = 0.5;
  };
  Render();
  EXPECT_EQ(calls, 25 * 21);
  Render();
  EXPECT_EQ(calls, 25 * 21);
  P->SetIsoLow(P->IsoLow());  // the same value changes nothing
  EXPECT_TRUE(P->SurfaceValid());
  // A zoom through the core, bypassing the plot's own SetRange, re-samples too.
  P->TCustomRChart::SetRange(1, 10, 10, 100, 100);
  Render();
  EXPECT_EQ(calls, 2 * 25 * 21);
  for (auto change : std::vector<std::function<void()>>{
           [&] { P->Recalc(); }, [&] { P->SetPlotMode(cpmDots); },
           [&] { P->SetIsoDist(0.2); }, [&] { P->ColorArray()->SetColorElem(3, clRed); },
           [&] { P->SetChartColor(clYellow); }, [&] { P->TextLabels(1)->SetCaption("x"); }}) {
    change();
    EXPECT_FALSE(P->SurfaceValid());
    Render();
  }
}

// The scale shows the plot's colours and iso range after each change, not before; the plot
// forgets a scale that goes away.
TEST_F(ContourTest, AttachedColorScaleKeepsInStep) {
  auto* scale = new TColorScale(nullptr);
  scale->ColorArray()->SetSize(10);
  P->SetAttachedColorScale(scale);
  EXPECT_NE(scale->ColorLow(), P->IsoLow());  // attaching copies nothing
  P->SetIsoLow(-4);
  EXPECT_EQ(scale->ColorLow(), -4);
  EXPECT_EQ(scale->ColorHigh(), 1);
  EXPECT_EQ(scale->ColorArray()->Size(), 10);
  EXPECT_EQ(scale->ColorArray()->ColorElem(10), P->ColorArray()->ColorElem(10));
  P->SetIsoHigh(8);
  EXPECT_EQ(scale->ColorHigh(), 8);
  scale->SetColorLow(-9);
  P->SetIsoLow(-4);  // unchanged: no update
  EXPECT_EQ(scale->ColorLow(), -9);
  P->ColorArray()->SetColorElem(2, 0x010203);
  EXPECT_EQ(scale->ColorArray()->ColorElem(2), TColor(0x010203));
  EXPECT_EQ(scale->ColorLow(), -4);
  delete scale;
  EXPECT_EQ(P->AttachedColorScale(), nullptr);
  P->SetIsoLow(-5);  // nothing left to update
}

TEST_F(ContourTest, AssignCopiesThePlot) {
  Function([](double x, double) { return x; });
  P->SetPlotMode(cpmDots);
  P->SetIsoDist(0.5);
  Render();
  TContourPlot copy(nullptr);
  copy.Assign(P.get());
  EXPECT_EQ(copy.PlotMode(), cpmDots);
  EXPECT_EQ(copy.IsoDist(), 0.5);
  EXPECT_EQ(copy.NumPivotsX(), 25);
  EXPECT_EQ(copy.PivotValues()->Elem(25, 1), 240);
  EXPECT_EQ(copy.ZValMax(), 240);
  EXPECT_TRUE(copy.OnEstimateZVal != nullptr);
  // The copy shows the same surface, not a valid flag without a picture behind it.
  copy.SetBounds(0, 0, 300, 240);
  auto shown = copy.RenderToBitmap(false, false);
  EXPECT_EQ(shown->ScanLine(120)[50 + 45], Picture->ScanLine(120)[50 + 45]);
}

// ---------------------------------------------------------------------------------------------
// On a form

class ContourOnForm : public UiTest {};

// Every paint raises OnDataRendered with the margins; the application's OnResize runs beside
// the plot's own resize handling, which re-samples.
TEST_F(ContourOnForm, PaintsEventsAndResizes) {
  Form->SetClientWidth(320);
  Form->SetClientHeight(260);
  auto* p = Make<TContourPlot>(Form.get(), Bounds(10, 10, 300, 240));
  int rendered = 0, resized = 0, samples = 0;
  p->OnDataRendered = [&](TObject*, TCanvas*, int Top, int Left) {
    ++rendered;
    EXPECT_EQ(Top, p->MarginTop());
    EXPECT_EQ(Left, p->MarginLeft());
  };
  p->OnResize = [&](TObject*) { ++resized; };
  p->OnEstimateZVal = [&](TObject*, double x, double y, int, int, double& z, uint8_t&) {
    ++samples;
    z = x * y / 20;
  };
  ShowForm();
  p->Repaint();
  const int afterShow = rendered;
  EXPECT_GT(afterShow, 0);
  EXPECT_TRUE(p->SurfaceValid());
  const int sampled = samples;
  p->Repaint();
  EXPECT_EQ(rendered, afterShow + 1);
  EXPECT_EQ(samples, sampled);
  p->SetBounds(10, 10, 280, 230);
  EXPECT_EQ(resized, 1);
  p->Repaint();
  EXPECT_GT(samples, sampled);
  // The surface's value 1 (entry 1000 of the rainbow) at the top right corner x = y = 5.2.
  EXPECT_EQ(PixelAt(p, 280 - 10 - 2, p->MarginTop() + 2), p->ColorArray()->ColorElem(1000));
}

TEST_F(ContourOnForm, MatchesItsReferencePicture) {
  Form->SetClientWidth(320);
  Form->SetClientHeight(260);
  auto* p = Make<TContourPlot>(Form.get(), Bounds(10, 10, 300, 240));
  p->SetCaption("z = sin x cos y");
  p->OnEstimateZVal = [](TObject*, double x, double y, int i, int j, double& z, uint8_t& m) {
    z = std::sin(x) * std::cos(y);
    m = (i > 30 && j > 20) ? 2 : 0;
  };
  p->SetPivotResolution(200);
  ShowForm();
  Form->UpdateNow();
  ExpectMatchesReference(*Form->Surface(), "contour_plot.png");
}

}  // namespace
}  // namespace quor::test

namespace quor::test {
namespace {

// FNV-1a over the plot-area image's pixels, row by row.
uint64_t PictureDigest(TBitmap& B) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      const uint32_t p = B.ScanLine(y)[x];
      for (int k = 0; k < 4; ++k) h = (h ^ ((p >> (8 * k)) & 0xFF)) * 0x100000001b3ull;
    }
  return h;
}

// A 60 x 60 grid of sin x cos y with NaN and masked pivots, in every mode, on plots where a
// sub-cell is smaller than a pixel and where it spans several, one with a reversed x axis. The
// digests were taken from the per-sub-cell rendering before it was made faster; any change of
// a single pixel changes them.
TEST(ContourPlot, RenderingKeepsEveryPixel) {
  UseHeadless();
  struct TCase {
    TContourPlotMode Mode;
    int Width, Height;
    bool Reversed;
    int Palette;  // entries of the rainbow; 8 makes many cells one colour
    uint64_t Digest;
  };
  const TCase cases[] = {
      {cpmColorSurface, 300, 240, false, 1000, 2334575995629375178ull},
      {cpmColorSurface, 900, 700, false, 1000, 14232038062562135118ull},
      {cpmColorSurface, 900, 700, true, 1000, 3361956892696156489ull},
      {cpmColorSurface, 300, 240, false, 8, 10564019942613416113ull},
      {cpmColorSurface, 900, 700, true, 8, 18037923368203661117ull},
      {cpmColorSurfNoIp, 300, 240, false, 1000, 16776031066041596460ull},
      {cpmColorSurfNoIp, 900, 700, true, 1000, 13038922590468310624ull},
      {cpmDots, 300, 240, false, 1000, 2098114364545775634ull},
      {cpmDots, 900, 700, true, 1000, 5857134032791009507ull},
      {cpmMonoDots, 900, 700, false, 1000, 100755045528651792ull},
  };
  for (const TCase& c : cases) {
    TContourPlot p(nullptr);
    p.SetBounds(0, 0, c.Width, c.Height);
    p.SetNumPivotsX(60);
    p.SetNumPivotsY(60);
    p.SetPlotMode(c.Mode);
    if (c.Palette != 1000) p.ColorArray()->SetSize(c.Palette);
    p.SetRange(c.Reversed ? 5.2 : -5.2, -5.2, c.Reversed ? -5.2 : 5.2, 5.2);
    p.OnEstimateZVal = [](TObject*, double x, double y, int i, int j, double& z, uint8_t& m) {
      z = (i == 7 && j > 3) ? std::nan("") : std::sin(x) * std::cos(y);
      if (i > 40 && i < 44 && j > 50) m = uint8_t(i - 39);
    };
    p.Recalc();
    auto picture = p.RenderToBitmap(false, false);
    EXPECT_EQ(PictureDigest(*picture), c.Digest)
        << "mode " << int(c.Mode) << ", " << c.Width << " x " << c.Height;
  }
}

}  // namespace
}  // namespace quor::test
