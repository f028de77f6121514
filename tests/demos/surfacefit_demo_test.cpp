// The scattered-data interpolation demo driven by its controls: the ranges and colour range of
// the built-in table, map cells and grid nodes against the neighbour estimate made here, the
// weightings, the colour files, automatic recalculation off, the resolution and neighbour
// fields at and below their range, all x equal, the z read-out under the mouse, an ASC file,
// the view bars and the plot's mouse events, and the screenshots of the three pages.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "math/Quor_math2.h"
#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"
#include "tests/TestSupport.h"
#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/surfacefit_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using surfacefit_demo::kBuiltInData;
using surfacefit_demo::kBuiltInRows;
using surfacefit_demo::TFrmDataVis;

// Lowest and highest value of the three table columns, in the order the aggregate initialiser
// below fills them: low then high, for x, y and z.
struct Extremes {
  double MinX, MaxX, MinY, MaxY, MinZ, MaxZ;
};

// Reads the table constant directly rather than asking the form, so the ranges the form reports
// are checked against a separate calculation. Each low starts at 1e300 and each high at -1e300, so
// the first row replaces all six.
Extremes BuiltInExtremes() {
  Extremes e{1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
  for (const auto& r : kBuiltInData) {
    e.MinX = std::min(e.MinX, r[0]);
    e.MaxX = std::max(e.MaxX, r[0]);
    e.MinY = std::min(e.MinY, r[1]);
    e.MaxY = std::max(e.MaxY, r[1]);
    e.MinZ = std::min(e.MinZ, r[2]);
    e.MaxZ = std::max(e.MaxZ, r[2]);
  }
  return e;
}

// Fixture whose helpers redo the form's calculation and read back what it drew. They use the live
// form, so after an edit that only hides the displays, a recalculation has to come first.
class SurfaceFitDemo : public DemoTest<TFrmDataVis> {
 protected:
  // The estimate at grid node (q, s) made here from the table as it stands: reference points
  // standardised by column, the query point by the same means and deviations.
  double Expected(int q, int s, TKnnWMode Mode, int K, double Smooth) {
    // Taken from the form's table rather than the constant, so the helper also holds after cells
    // are edited or a file is loaded.
    TDataTable* t = F->TEData->DataTable();
    const int n = t->NrOfRows();
    TMatrix d(nullptr);
    d.Resize(2, n);
    TVector z(nullptr), means(nullptr), sds(nullptr), query(nullptr);
    z.Resize(n);
    means.Resize(2);
    sds.Resize(2);
    query.Resize(2);
    for (int r = 1; r <= n; ++r) {
      d.SetVal(1, r, t->Elem(1, r));
      d.SetVal(2, r, t->Elem(2, r));
      z.SetVal(r, t->Elem(3, r));
    }
    // The points are rescaled in place, and the means and deviations are kept because the query
    // point has to go through the same transformation before distances to it mean anything.
    d.StandardizeColumns(&means, &sds);
    // A column of equal values has deviation 0. Dividing by 1 instead keeps the query finite and
    // leaves that coordinate merely centred.
    for (int i = 1; i <= 2; ++i)
      if (sds.Elem(i) == 0) sds.SetVal(i, 1);
    // The grid takes its limits from the map's scales, which include the margin around the data,
    // not from the bare extremes.
    const int R = F->Resolution();
    const double xl = F->RCCPlot->Scale1X()->RangeLow(), yl = F->RCCPlot->Scale1Y()->RangeLow();
    const double dx = (F->RCCPlot->Scale1X()->RangeHigh() - xl) / R;
    const double dy = (F->RCCPlot->Scale1Y()->RangeHigh() - yl) / R;
    // Nodes count from 1, so node R lies exactly on the high end of the scale and no node lies on
    // the low end. With limits 0 and 30 and R = 30, node 7 is at 7.
    query.SetVal(1, (xl + q * dx - means.Elem(1)) / sds.Elem(1));
    query.SetVal(2, (yl + s * dy - means.Elem(2)) / sds.Elem(2));
    double est = 0, md = 0;
    EstimateByKNN(&d, &z, K, Mode, Smooth, &query, est, md);
    return est;
  }
  // The map's rectangles come first in the item list, column by column: node (q, s) is item (q -
  // 1) * R + (s - 1). For R = 30, node (7, 23) is item 6 * 30 + 22 = 202.
  TChartItem MapItem(int Index) {
    TChartItem it;
    F->RCCPlot->GetItem(Index, it);
    return it;
  }
  // Tests each control's own flag, not whether its page is in front: both are true at the start,
  // when only the 3D page is active. The form clears both while the results are out of date.
  bool DisplaysShown() { return F->Plot3D1->Visible() && F->RCCPlot->Visible(); }
  // Pumps the message queue after the change, so that handling deferred by the field has run
  // before a test looks at the results.
  void SetText(TNumIO* N, const char* Text) {
    N->SetText(Text);
    Application().ProcessMessages();
  }
};

TEST_F(SurfaceFitDemo, StartRangesFromTheBuiltInTable) {
  const Extremes e = BuiltInExtremes();
  EXPECT_EQ(F->TEData->NrOfRows(), kBuiltInRows);
  EXPECT_EQ(F->PageControl1->ActivePage(), F->TS3D);
  EXPECT_FALSE(F->BButExecute->Enabled());
  EXPECT_TRUE(DisplaysShown());
  // The map's scales extend 2 % of the span beyond the data at either end, while the colour scale
  // and the 3D plot's x and y use the bare extremes.
  const double sx = e.MaxX - e.MinX, sy = e.MaxY - e.MinY;
  EXPECT_DOUBLE_EQ(F->RCCPlot->Scale1X()->RangeLow(), e.MinX - 0.02 * sx);
  EXPECT_DOUBLE_EQ(F->RCCPlot->Scale1X()->RangeHigh(), e.MaxX + 0.02 * sx);
  EXPECT_DOUBLE_EQ(F->RCCPlot->Scale1Y()->RangeLow(), e.MinY - 0.02 * sy);
  EXPECT_DOUBLE_EQ(F->RCCPlot->Scale1Y()->RangeHigh(), e.MaxY + 0.02 * sy);
  EXPECT_DOUBLE_EQ(F->RCColCode->Scale1X()->RangeLow(), e.MinZ);
  EXPECT_DOUBLE_EQ(F->RCColCode->Scale1X()->RangeHigh(), e.MaxZ);
  // The plot's x runs from maxX down to minX; z at scale 40 % around the middle.
  EXPECT_EQ(F->Plot3D1->RangeXLow(), e.MaxX);
  EXPECT_EQ(F->Plot3D1->RangeXHigh(), e.MinX);
  EXPECT_EQ(F->Plot3D1->RangeYLow(), e.MinY);
  // A scale of 40 % makes the data fill 40 % of the z axis, so the half range is divided by 0.4.
  // For z from 0 to 1 the centre is 0.5 and d is 1.25, giving an axis from -0.75 to 1.75.
  const double c = (e.MaxZ + e.MinZ) / 2, d = (e.MaxZ - e.MinZ) / 2 * 100 / 40;
  EXPECT_DOUBLE_EQ(F->Plot3D1->RangeZLow(), c - d);
  EXPECT_DOUBLE_EQ(F->Plot3D1->RangeZHigh(), c + d);
  EXPECT_EQ(F->Plot3D1->ColorScaleLow(), e.MinZ);
  EXPECT_EQ(F->Plot3D1->ColorScaleHigh(), e.MaxZ);
  // 30 x 30 rectangles and the 40 data points.
  EXPECT_EQ(F->RCCPlot->KindCount(ikRect), 900);
  EXPECT_EQ(F->RCCPlot->KindCount(ikMark), 40);
  EXPECT_EQ(F->NLXCoord->LeftText(), F->TEData->ColName(1));
}

TEST_F(SurfaceFitDemo, MapCellsAndGridMatchTheEstimate) {
  const int R = 30;
  ASSERT_EQ(F->Plot3D1->GridMat()->NrOfColumns(), R);
  // Opposite corners plus two nodes with q and s far apart, where swapped indices would give a
  // different cell.
  for (auto [q, s] : {std::pair{1, 1}, {7, 23}, {30, 30}, {16, 2}}) {
    const double z = Expected(q, s, kwmGauss, 5, 1.5);
    SCOPED_TRACE(std::to_string(q) + "," + std::to_string(s));
    // The plot's x axis is reversed, so grid columns run against q: with R = 30, q = 7 is column
    // 24. Rows follow s unchanged.
    EXPECT_DOUBLE_EQ(F->Plot3D1->GridMat()->Elem(R - q + 1, s), z);
    const TChartItem it = MapItem((q - 1) * R + (s - 1));
    ASSERT_EQ(it.Kind, ikRect);
    // The tag carries the estimate as whole thousandths, so 1.2346 is stored as 1235. The z
    // read-out is taken from this tag.
    EXPECT_EQ(it.Tag, std::lround(z * 1000));
    EXPECT_EQ(it.FillColor, F->ColorOfValue(z));
  }
}

TEST_F(SurfaceFitDemo, Weightings) {
  struct Case {
    int Item;
    TKnnWMode Mode;
    bool Smoothing;
  };
  // Gauss comes last so that every click changes the selection, and so the smoothing field is seen
  // to be enabled again after being disabled. The smoothing value is passed for all three modes.
  for (const Case& c : {Case{1, kwmAverage, false}, Case{2, kwmMedian, false}, Case{0, kwmGauss, true}}) {
    ClickItem(F->RGWeighting, c.Item);
    EXPECT_EQ(F->NIOSmooth->Enabled(), c.Smoothing) << c.Item;
    EXPECT_EQ(F->LblSmooth->Enabled(), c.Smoothing);
    EXPECT_DOUBLE_EQ(F->Plot3D1->GridMat()->Elem(30 - 12 + 1, 9), Expected(12, 9, c.Mode, 5, 1.5));
  }
}

TEST_F(SurfaceFitDemo, AutomaticRecalculationOffHidesTheDisplays) {
  Click(F->CBoxAutoCalc);
  ASSERT_FALSE(F->CBoxAutoCalc->Checked());
  // Remembered to show that the button only marks the results as out of date; the plot takes the
  // new colour when Execute is clicked.
  const TColor before = F->Plot3D1->ColorLow();
  Click(F->BButGrayColors);
  EXPECT_FALSE(F->Plot3D1->Visible());
  EXPECT_FALSE(F->RCCPlot->Visible());
  EXPECT_TRUE(F->BButExecute->Enabled());
  EXPECT_EQ(F->Plot3D1->ColorLow(), before);  // nothing recomputed yet
  Click(F->BButExecute);
  EXPECT_TRUE(DisplaysShown());
  EXPECT_FALSE(F->BButExecute->Enabled());
  EXPECT_EQ(F->Plot3D1->ColorLow(), clBlack);
  EXPECT_EQ(F->Plot3D1->ColorHigh(), clWhite);
  // Table edits hide them whatever the check box says.
  Click(F->CBoxAutoCalc);
  // The check box is on again here, yet a table edit still waits for Execute instead of
  // recalculating.
  F->TEData->SetElem(3, 1, 0.5);
  EXPECT_FALSE(DisplaysShown());
  EXPECT_TRUE(F->BButExecute->Enabled());
}

// The numeric field accepts 0 whatever its range; it counts as the low end, 1.
TEST_F(SurfaceFitDemo, ResolutionAndNeighboursAtTheirLowEnd) {
  // With one node, the grid and the map each shrink to a single cell, and its estimate must still
  // be a finite number.
  for (const char* text : {"1", "0"}) {
    SetText(F->NIOResol, text);
    EXPECT_EQ(F->Resolution(), 1) << text;
    EXPECT_EQ(F->Plot3D1->GridMat()->NrOfColumns(), 1);
    EXPECT_EQ(F->RCCPlot->KindCount(ikRect), 1);
    EXPECT_TRUE(std::isfinite(F->Plot3D1->GridMat()->Elem(1, 1)));
  }
  // The loop leaves the resolution field at 0, so a usable grid is restored before the neighbour
  // field is tried. Node q = 3 is then column 10 - 3 + 1 = 8.
  SetText(F->NIOResol, "10");
  SetText(F->NIONumNb, "0");
  EXPECT_EQ(F->Neighbours(), 1);
  EXPECT_DOUBLE_EQ(F->Plot3D1->GridMat()->Elem(10 - 3 + 1, 4), Expected(3, 4, kwmGauss, 1, 1.5));
}

TEST_F(SurfaceFitDemo, AllXEqualWidensTheRange) {
  // Minimum and maximum are both 5, which would give a zero step and a zero deviation. The form
  // moves each limit out by 0.1, to 4.9 and 5.1. Table edits hide the displays, so Execute is
  // needed to see it.
  for (int r = 1; r <= kBuiltInRows; ++r) F->TEData->SetElem(1, r, 5);
  EXPECT_FALSE(DisplaysShown());
  Click(F->BButExecute);
  EXPECT_DOUBLE_EQ(F->MinX, 4.9);
  EXPECT_DOUBLE_EQ(F->MaxX, 5.1);
  EXPECT_EQ(F->RCCPlot->KindCount(ikRect), 900);
  for (int i : {0, 450, 899}) EXPECT_TRUE(std::isfinite(MapItem(i).X)) << i;
}

// More than half the z values alike: the quartiles meet and the range is widened by 0.1.
TEST_F(SurfaceFitDemo, InterquartileRangeNeverEmpty) {
  // Painting is held back while the thirty cells change, and must be switched on again before the
  // results are used.
  F->TEData->SuppressPaint(true);
  for (int r = 1; r <= 30; ++r) F->TEData->SetElem(3, r, 1.25);
  F->TEData->SuppressPaint(false);
  // No Execute is needed after these edits: automatic recalculation is on, and choosing another
  // colour scale triggers it.
  ClickItem(F->RGColorScale, 1);
  EXPECT_DOUBLE_EQ(F->RCColCode->Scale1X()->RangeLow(), 1.15);
  EXPECT_DOUBLE_EQ(F->RCColCode->Scale1X()->RangeHigh(), 1.35);
  ClickItem(F->RGColorScale, 0);
  // Item 0 goes back to the full range, whose low end is the smaller of 1.25 and the values in the
  // untouched rows. Table rows count from 1, the array from 0, hence r - 1.
  double lo = 1.25;
  for (int r = 31; r <= kBuiltInRows; ++r) lo = std::min(lo, kBuiltInData[r - 1][2]);
  EXPECT_DOUBLE_EQ(F->RCColCode->Scale1X()->RangeLow(), lo);
}

TEST_F(SurfaceFitDemo, ColourFilesStoreAndLoad) {
  const ScopedTempFolder dir;
  // The answer is queued before the click because the dialog opens inside it. The name given ends
  // in .txt, but the file is written with the extension .cpc.
  H->QueueAnswer(mrOk, dir.Path("mine.txt"));
  Click(F->BButStoreColors);
  const std::string file = dir.Path("mine.cpc");
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream in(file);
  std::string l1, l2, l3;
  std::getline(in, l1);
  std::getline(in, l2);
  std::getline(in, l3);
  // Colours are stored as decimal text, one per line in the order low, middle, high: 0xFF8080 is
  // written as 16744576. Trimming drops a carriage return that getline may leave.
  EXPECT_EQ(Trim(l1), std::to_string(0xFF8080));
  EXPECT_EQ(Trim(l2), std::to_string(0x80FF80));
  EXPECT_EQ(Trim(l3), std::to_string(0x8080FF));
  {
    // The inner block closes the stream, so the new contents are on disk before the form reads
    // them. Red is the lowest byte of a colour: 255 is red, 65280 lime and 16711680 blue.
    std::ofstream out(file, std::ios::trunc);
    out << "255\r\n65280\r\n16711680\r\n";
  }
  H->QueueAnswer(mrOk, file);
  Click(F->BButLoadColors);
  EXPECT_EQ(F->CSLow->SelColor(), clRed);
  EXPECT_EQ(F->CSMid->SelColor(), clLime);
  EXPECT_EQ(F->CSHigh->SelColor(), clBlue);
  EXPECT_EQ(F->Plot3D1->ColorLow(), clRed);
}

TEST(SurfaceFitColourFile, Parse) {
  struct Case {
    const char* Text;
    bool Ok;
    TColor Low, Mid, High;
  };
  // Accepted are surrounding blanks, either line ending and a missing final one. Refused are too
  // few lines, text that is not a number, a negative value and one too large for a colour.
  const Case cases[] = {
      {"1\n2\n3\n", true, 1, 2, 3},
      {" 8421631 \r\n0\r\n16777215", true, 8421631, 0, 16777215},
      {"1\n2\n", false, 0, 0, 0},
      {"1\nx\n3\n", false, 0, 0, 0},
      {"-1\n2\n3\n", false, 0, 0, 0},
      {"99999999999999\n2\n3\n", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TColor l = 0, m = 0, h = 0;
    EXPECT_EQ(surfacefit_demo::ParseColorFile(c.Text, l, m, h), c.Ok) << c.Text;
    // The output colours are compared only on success; what a refused text leaves in them is not
    // laid down here.
    if (c.Ok) {
      EXPECT_EQ(l, c.Low);
      EXPECT_EQ(m, c.Mid);
      EXPECT_EQ(h, c.High);
    }
  }
}

TEST_F(SurfaceFitDemo, ZReadOutUnderTheMouse) {
  // The map's page has to be in front before the mouse is moved over its plot.
  F->PageControl1->SetActivePage(F->TSMap);
  Application().ProcessMessages();
  int px = 0, py = 0;
  F->RCCPlot->DataToPixel(1, 40, 50, px, py);
  H->SimulateMouseMove(F->RCCPlot, px, py);
  // Going through whole pixels loses some precision, so the coordinates are only required to be
  // within half a unit of the target.
  EXPECT_NEAR(F->NLXCoord->Value(), 40, 0.5);
  EXPECT_NEAR(F->NLYCoord->Value(), 50, 0.5);
  double dist = 0;
  // Searches from the coordinates shown, not from 40 and 50, so that rounding cannot pick a
  // neighbouring cell.
  const int i = F->RCCPlot->FindNearestItem(F->NLXCoord->Value(), F->NLYCoord->Value(), ikRect, 255, dist);
  ASSERT_GE(i, 0);
  EXPECT_DOUBLE_EQ(F->NLZCoord->Value(), MapItem(i).Tag / 1000.0);
  EXPECT_GT(F->NLZCoord->Value(), 0);
}

TEST_F(SurfaceFitDemo, AscFileLoaded) {
  TDataTable t(nullptr);
  t.Resize(3, 5);
  for (int r = 1; r <= 5; ++r) {
    t.SetElem(1, r, r);
    t.SetElem(2, r, 2 * r);
    t.SetElem(3, r, r * r);
  }
  const ScopedTempFolder dir;
  const std::string file = dir.Path("points.asc");
  ASSERT_EQ(t.ExportAsASC(file, 4), "");
  // Set while the built-in table is still loaded, so the count becomes larger than the number of
  // points only when the file arrives.
  SetText(F->NIONumNb, "8");
  // Leaves the data page in front, so the later check on the map page proves that loading switched
  // to it.
  F->PageControl1->SetActivePage(F->TSData);
  Application().ProcessMessages();
  H->QueueAnswer(mrOk, file);
  Click(F->BButLoadData);
  EXPECT_EQ(F->ODiag->FileName(), file);
  EXPECT_EQ(F->PageControl1->ActivePage(), F->TSMap);  // the recalculation shows the map
  EXPECT_EQ(F->TEData->NrOfRows(), 5);
  EXPECT_DOUBLE_EQ(F->MaxX, 5);
  EXPECT_DOUBLE_EQ(F->MaxZ, 25);
  EXPECT_EQ(F->RCCPlot->KindCount(ikMark), 5);
  // Eight neighbours asked of five points: all five are taken.
  EXPECT_DOUBLE_EQ(F->Plot3D1->GridMat()->Elem(30 - 4 + 1, 17), Expected(4, 17, kwmGauss, 5, 1.5));
}

TEST_F(SurfaceFitDemo, ViewBarsAndPlotMouse) {
  F->ScrBarAngleX->SetPosition(30);
  EXPECT_EQ(F->Plot3D1->ViewAngleX(), 30);
  EXPECT_EQ(F->NLabX->Value(), 30);
  F->ScrBarAngleZ->SetPosition(200);
  EXPECT_EQ(F->Plot3D1->ViewAngleZ(), 200);
  F->ScrBarMagnif->SetPosition(150);
  EXPECT_EQ(F->Plot3D1->Magnification(), 1.5);
  EXPECT_EQ(F->NLabMag->Value(), 1.5);
  // At 100 % the data fill the axis exactly, so its ends are the z extremes themselves.
  F->ScrBarSclZ->SetPosition(100);
  EXPECT_DOUBLE_EQ(F->Plot3D1->RangeZLow(), F->MinZ);
  EXPECT_DOUBLE_EQ(F->Plot3D1->RangeZHigh(), F->MaxZ);
  EXPECT_EQ(F->NLabZScale->Value(), 1);
  // A rotating drag reports the angles to the labels; the release sets the bars from them.
  F->Plot3D1->SetMouseAction(maRotate);
  const int w = F->Plot3D1->Width(), h = F->Plot3D1->Height();
  Drag(F->Plot3D1, w / 2, h / 2, w / 2 + 40, h / 2 + 20);
  EXPECT_EQ(F->NLabZ->Value(), F->Plot3D1->ViewAngleZ());
  // The bars hold whole degrees within their own limits, 0 to 360 and 0 to 90, so the dragged
  // angle is rounded and clamped before comparing. The labels keep the unrounded value.
  EXPECT_EQ(F->ScrBarAngleZ->Position(), std::clamp<long>(std::lround(F->NLabZ->Value()), 0, 360));
  EXPECT_EQ(F->ScrBarAngleX->Position(), std::clamp<long>(std::lround(F->NLabX->Value()), 0, 90));
  Click(F->SBReset);
  EXPECT_EQ(F->Plot3D1->ViewAngleX(), 75);
  EXPECT_EQ(F->Plot3D1->ViewAngleZ(), 160);
  // The pop-up menu chooses the plot's mouse action.
  EXPECT_EQ(F->Plot3D1->PopupMenu(), F->popMenPlot3D);
  F->popMenPlot3D->Items()->Items(2)->Click();
  EXPECT_EQ(F->Plot3D1->MouseAction(), maZoom);
}

TEST_F(SurfaceFitDemo, Screenshots) {
  // The form opens on the 3D page, so the first picture needs no page change.
  ExpectScreenshotMatches("surfacefit_demo_3d.png");
  F->PageControl1->SetActivePage(F->TSMap);
  ExpectScreenshotMatches("surfacefit_demo_map.png");
  F->PageControl1->SetActivePage(F->TSData);
  ExpectScreenshotMatches("surfacefit_demo_data.png");
}

}  // namespace
}  // namespace quor::test
