// The chart's pictures: frame, shadow, background and area band, every item kind at its place,
// polylines, clipping, hidden layers and classes, duplicate marks, the grid, text labels,
// cross-hairs, monochrome copies, the clipboard and the printer.
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "platform/graphics/Clipboard.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Printer.h"
#include "tests/TestSupport.h"
#include "tests/chart/RChartFixture.h"

namespace quor::test {
namespace {

using RChartRender = RChartTest;

TEST_F(RChartRender, FramePlotAreaAndShadow) {
  C->SetCaption("Caption");
  Render();
  EXPECT_EQ(Picture->Width(), 300);
  EXPECT_EQ(Picture->Height(), 240);
  EXPECT_EQ(At(150, 120), clWhite);                 // plot area
  EXPECT_EQ(At(5, 5), ColorToRGB(clBtnFace));       // around it
  for (TPoint p : {Point(50, 20), Point(290, 20), Point(290, 220), Point(170, 20), Point(50, 100)})
    EXPECT_EQ(At(p.X, p.Y), clBlack) << p.X << "," << p.Y;  // the plot frame
  // The caption ends at the plot area's right edge, above it.
  const TRect ink = InkBox(Rect(150, 0, 300, 20));
  EXPECT_LE(ink.Right, 291);
  EXPECT_GE(ink.Right, 280);

  C->SetShadowWidth(40);
  EXPECT_EQ(C->ShadowWidth(), 32);
  C->SetShadowWidth(-5);
  EXPECT_EQ(C->ShadowWidth(), 0);
  C->SetShadowWidth(6);
  C->SetShadowColor(clNavy);
  C->SetShadowBakColor(clYellow);
  Render();
  EXPECT_EQ(At(297, 2), clYellow);  // the square above the right shadow
  EXPECT_EQ(At(2, 237), clYellow);  // and left of the bottom one
  EXPECT_EQ(At(297, 120), clNavy);
  EXPECT_EQ(At(150, 237), clNavy);
  EXPECT_EQ(At(294, 120), clBlack);  // the outline at W - S
}

struct KindCase {
  const char* Name;
  std::function<void(TCustomRChart&)> Add;
  TRect Red;  // the box of the pen colour, right and bottom exclusive
};

// Each item kind drawn alone in red (fills blue) lies where its data put it.
TEST_F(RChartRender, EveryItemKindAtItsPlace) {
  const KindCase cases[] = {
      {"mark", [](TCustomRChart& c) { c.AddMark(100, 100, 9); }, Rect(147, 117, 154, 124)},
      {"line", [](TCustomRChart& c) { c.AddLine(10, 10, 30, 10); }, Rect(60, 210, 80, 211)},
      {"rect", [](TCustomRChart& c) { c.AddRectangle(10, 10, 20, 20); }, Rect(60, 200, 71, 211)},
      {"rect of one point", [](TCustomRChart& c) { c.AddRectangle(5, 5, 5, 5); },
       Rect(55, 215, 56, 216)},
      {"ellipse", [](TCustomRChart& c) { c.AddEllipse(100, 100, 10, 5); },
       Rect(140, 115, 161, 126)},
      {"box", [](TCustomRChart& c) { c.AddBoxPix(100, 100, 3, 2); }, Rect(147, 118, 154, 123)},
      {"move and line-to", [](TCustomRChart& c) { c.AddMoveTo(10, 50); c.AddLineTo(40, 50); },
       Rect(60, 170, 90, 171)},
      {"relative pixels",
       [](TCustomRChart& c) {
         c.AddMoveTo(10, 50);
         c.AddMoveRelPix(5, -10);
         c.AddLineRelPix(20, 0);
       },
       Rect(65, 160, 86, 161)},
      {"arrow", [](TCustomRChart& c) { c.AddArrow(10, 100, 50, 100, 8); },
       Rect(60, 117, 101, 124)},
      {"vertical error bar", [](TCustomRChart& c) { c.AddErrorBar(100, 100, 10, 20, false, 0); },
       Rect(147, 100, 154, 131)},
      {"horizontal error bar", [](TCustomRChart& c) { c.AddErrorBar(100, 100, 10, 20, true, 0); },
       Rect(140, 117, 171, 124)},
  };
  C->SetDataColor(clRed);
  C->SetFillColor(clBlue);
  for (const KindCase& k : cases) {
    C->ClearItems();
    k.Add(*C);
    Render();
    const TRect b = Box(Rect(51, 21, 290, 220), clRed);
    EXPECT_EQ(b, k.Red) << k.Name << ": " << b.Left << "," << b.Top << "," << b.Right << ","
                        << b.Bottom;
  }
  // Filled kinds: the inside takes the fill colour, a transparent one stays white.
  C->ClearItems();
  C->AddRectangle(10, 10, 20, 20);
  C->SetFillTransparent(true);
  C->AddRectangle(110, 10, 120, 20);
  C->AddBar(30, 30, 40, 50, 0, clWhite, clGray);
  Render();
  EXPECT_EQ(At(65, 205), clBlue);
  EXPECT_EQ(At(165, 205), clWhite);
  EXPECT_EQ(Box(Rect(75, 160, 100, 200), clBlue), Rect(80, 170, 90, 190));  // the bar, all fill
}

// Consecutive line-to items become polylines of at most 200 points that share their joints.
TEST_F(RChartRender, LongPolylinesSplitWithoutGaps) {
  C->SetDataColor(clRed);
  C->AddMoveTo(0, 100);
  for (int i = 1; i <= 450; ++i) C->AddLineTo(i * 0.5, 100 + (i % 2));
  C->CopyToClipboardAsMetafile(false);
  TMetafile mf;
  mf.Assign(&Clipboard());
  std::vector<int> counts;
  for (const TEmfRecord& r : mf.Records())
    if (r.Type == emr::EMR_POLYLINE16 || r.Type == emr::EMR_POLYLINE) {
      uint32_t n = 0;
      std::memcpy(&n, r.Params.data() + 16, 4);
      counts.push_back(int(n));
    }
  EXPECT_EQ(counts, (std::vector<int>{200, 200, 53}));
  Render();
  for (int x = 51; x < 275; ++x)
    EXPECT_TRUE(At(x, 119) == clRed || At(x, 120) == clRed) << x;  // no gaps at the joints
}

TEST_F(RChartRender, MarksKeepToTheWindowAndEverythingToThePlotArea) {
  C->SetDataColor(clRed);
  C->AddLineTo(std::nan(""), 50);  // not a place: passed over
  C->AddMark(std::numeric_limits<double>::infinity(), 50, 9);
  C->AddMark(240, 100, 9);    // exactly on the window's high end: drawn (cut by the plot area)
  C->AddMark(240.5, 50, 9);   // beyond it: not
  C->AddLine(-100, 10, 400, 10);  // lines are not cut by the window, only by the plot area
  Render();
  EXPECT_EQ(Box(Rect(0, 0, 300, 200), clRed), Rect(287, 117, 290, 124));
  EXPECT_EQ(At(51, 210), clRed);
  EXPECT_EQ(At(289, 210), clRed);
  EXPECT_EQ(At(30, 210), ColorToRGB(clBtnFace));
}

// An item whose second point (or radius, offset or error) is no number has no place: it is
// skipped instead of being drawn to the edge of the plot.
TEST_F(RChartRender, ItemsWithANonFiniteEndAreSkipped) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const struct {
    const char* name;
    std::function<void(double)> add;
  } kinds[] = {
      {"line", [&](double v) { C->AddLine(100, 100, v, 50); }},
      {"line, y", [&](double v) { C->AddLine(100, 100, 50, v); }},
      {"rectangle", [&](double v) { C->AddRectangle(100, 100, v, 50); }},
      {"bar", [&](double v) { C->AddBar(100, 100, 50, v); }},
      {"ellipse", [&](double v) { C->AddEllipse(100, 100, v, 20); }},
      {"arrow", [&](double v) { C->AddArrow(100, 100, v, 50, 8); }},
      {"pixel box", [&](double v) { C->AddBoxPix(100, 100, v, 5); }},
      {"text offset", [&](double v) { C->AddTextOffs(100, 100, v, 0, 10, "x"); }},
  };
  C->SetDataColor(clRed);
  C->SetFillColor(clRed);
  for (const auto& k : kinds)
    for (double v : {nan, inf, -inf}) {
      SCOPED_TRACE(std::string(k.name) + " " + std::to_string(v));
      C->ClearItems();
      k.add(v);
      Render();
      EXPECT_EQ(Count(Rect(0, 0, 300, 240), clRed), 0);
    }
  // The same line with a finite end is drawn.
  C->ClearItems();
  C->AddLine(100, 100, 150, 50);
  Render();
  EXPECT_GT(Count(Rect(0, 0, 300, 240), clRed), 40);
}

// An error bar is shown when the bar itself meets the window: a vertical one needs its x inside,
// whatever its errors (which run along y only).
TEST_F(RChartRender, ErrorBarsMeetTheWindowAlongTheirOwnAxis) {
  C->SetDataColor(clRed);
  C->AddErrorBar(250, 100, 20, 20, false, 9);  // x beyond the window: not drawn
  C->AddErrorBar(100, 230, 40, 5, false, 9);   // reaches down into the window: drawn
  C->AddErrorBar(-30, 50, 5, 40, true, 9);     // reaches right into the window: drawn
  Render();
  EXPECT_EQ(Count(Rect(280, 21, 290, 220), clRed), 0);
  EXPECT_EQ(At(150, 21), clRed);
  EXPECT_EQ(At(51, 170), clRed);
}

TEST_F(RChartRender, HiddenLayersAndClassesAreNotDrawn) {
  C->SetDataColor(clRed);
  C->AddMark(20, 20, 9);
  C->SetClassDefault(4);
  C->AddMark(60, 20, 9);
  C->SetClassDefault(0);
  C->SetDataLayer(2);
  C->SetRange(2, 0, 0, 240, 200);
  C->AddMark(100, 20, 9);
  C->SetClassVisible(4, false);
  C->SetLayerVisible(2, false);
  Render();
  EXPECT_EQ(At(70, 200), clRed);
  EXPECT_EQ(At(110, 200), clWhite);
  EXPECT_EQ(At(150, 200), clWhite);
  C->SetClassVisible(4, true);
  C->SetLayerVisible(2, true);
  Render();
  EXPECT_EQ(At(110, 200), clRed);
  EXPECT_EQ(At(150, 200), clRed);
}

// Logarithmic and reversed axes place the same items elsewhere.
TEST_F(RChartRender, LogarithmicAndReversedAxes) {
  C->SetDataColor(clRed);
  C->AddMark(10, 10, 0);
  C->SetRange(1, 1, 0, 1000, 200);
  C->ScalePropsX(1)->SetLogarithmic(true);
  Render();
  EXPECT_EQ(At(130, 210), clRed);  // a third of the way across
  C->ScalePropsX(1)->SetLogarithmic(false);
  C->SetRange(1, 240, 200, 0, 0);
  Render();
  EXPECT_EQ(At(280, 30), clRed);  // both axes run backwards
}

TEST_F(RChartRender, DuplicateMarksDrawOnce) {
  C->SetDataColor(clRed);
  C->AddMark(100, 100, 0);
  C->AddMark(102, 100, 0);  // same type, 2 pixels on
  C->AddMark(50, 50, 0);
  C->AddMark(50, 50, 1);  // another type at the same point
  C->SetAvoidDuplicateMarks(true);
  C->SetMinDupMarkDist(2);
  Render();
  EXPECT_EQ(At(150, 120), clRed);
  EXPECT_EQ(At(152, 120), clWhite);
  EXPECT_EQ(Count(Rect(95, 165, 106, 176), clRed), 5);  // the plus of type 1 covers the dot
  C->SetAvoidDuplicateMarks(false);
  Render();
  EXPECT_EQ(At(152, 120), clRed);
}

TEST_F(RChartRender, GridLinesOnLinearAndLogarithmicAxes) {
  C->SetGridColor(clRed);
  C->SetGridStyle(gsVertLines);
  C->SetGridDx(-4);  // refused
  EXPECT_EQ(C->GridDx(), 0);
  C->SetGridDx(-3);
  EXPECT_EQ(C->GridDx(), -3);
  C->SetGridDx(-2);
  C->SetRange(1, 1, 0, 1000, 200);
  C->ScalePropsX(1)->SetLogarithmic(true);
  Render();
  std::vector<int> cols;
  for (int x = 51; x < 290; ++x)
    if (At(x, 100) == clRed) cols.push_back(x);
  std::vector<int> want;
  for (double v : {2, 5, 10, 20, 50, 100, 200, 500})
    want.push_back(int(std::nearbyint(50 + 240 * std::log10(v) / 3)));
  EXPECT_EQ(cols, want);

  C->ScalePropsX(1)->SetLogarithmic(false);
  C->SetRange(1, 0, 0, 240, 200);
  C->SetGridStyle(gsPoints);
  C->SetGridDx(1);
  C->SetGridDy(1);
  Render();
  // The first 1000 points are the columns x = 0..4 of 200 points each; the column x = 0 and the
  // row y = 0 lie under the plot frame.
  EXPECT_EQ(Count(Rect(0, 0, 300, 240), clRed), 1000 - 200 - 4);

  C->SetGridStyle(gsLines);
  C->SetGridDx(50);
  C->SetGridDy(100);
  Render();
  EXPECT_EQ(At(100, 50), clRed);   // x = 50
  EXPECT_EQ(At(70, 120), clRed);   // y = 100
  EXPECT_EQ(At(75, 50), clWhite);
}

TEST_F(RChartRender, TextLabelsAreAlignedAndBoxed) {
  const int n = C->AddTextLabel(100, 100, "one\ntwo", clRed, 0);
  TTextLabel* l = C->TextLabels(n);
  l->SetMode(tlBox);
  l->SetColorBorder(clBlue);
  l->SetColorBkg(clYellow);
  Render();
  const TRect bottom = Box(Rect(51, 21, 290, 220), clBlue);
  EXPECT_EQ(bottom.Bottom, 120 + 2);  // vaBottom: the box ends just above 2 pixels below the anchor
  EXPECT_EQ(At(150, 119), clYellow);
  l->SetVerticalAlignment(vaTop);
  Render();
  const TRect top = Box(Rect(51, 21, 290, 220), clBlue);
  EXPECT_EQ(top.Top, 120 - 2);  // moved down by both lines
  EXPECT_EQ(top.Height(), bottom.Height());
  const TRect ink = InkBox(Rect(top.Left + 1, top.Top + 1, top.Right - 1, top.Bottom - 1));
  EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 150, 3);  // centred on the anchor
  l->SetVisible(false);
  Render();
  EXPECT_EQ(Count(Rect(51, 21, 290, 220), clBlue), 0);
}

TEST_F(RChartRender, CrossHairsAndTheAreaBand) {
  TCrossHair* h = C->CrossHair(1);
  h->SetMode(chBoth);
  h->SetColor(clRed);
  h->SetPos(100, 100);
  C->CrossHair(2)->SetMode(chBox);
  C->CrossHair(2)->SetLayer(1);
  C->CrossHair(2)->SetColor(clBlue);
  C->CrossHair(2)->SetPos(20, 20);
  C->BackGroundImg()->SetAreaMode(bamVStripe);
  C->BackGroundImg()->SetAreaColor(clLime);
  C->BackGroundImg()->SetAreaLeft(200);
  C->BackGroundImg()->SetAreaRight(220);
  Render();
  EXPECT_EQ(At(150, 60), clRed);
  EXPECT_EQ(At(80, 120), clRed);
  EXPECT_EQ(At(51, 120), clRed);  // the lines keep off the frame
  EXPECT_EQ(At(289, 120), clRed);
  EXPECT_EQ(At(150, 20), clBlack);
  EXPECT_EQ(Box(Rect(51, 21, 290, 220), clBlue), Rect(66, 196, 75, 205));
  EXPECT_EQ(At(250, 100), clLime);
  EXPECT_EQ(At(269, 100), clLime);
  EXPECT_EQ(At(270, 100), clWhite);
}

TEST_F(RChartRender, MonochromeCopyLeavesTheColoursAsTheyWere) {
  C->SetDataColor(clRed);
  C->SetFillColor(clBlue);
  C->SetChartColor(clYellow);
  C->AddRectangle(10, 10, 20, 20);
  Render(true);
  EXPECT_EQ(At(60, 205), clBlack);
  EXPECT_EQ(At(65, 205), clSilver);
  EXPECT_EQ(At(150, 100), clWhite);
  EXPECT_EQ(C->ChartColor(), clYellow);
  EXPECT_EQ(C->ScalePropsX(2)->ColorScale(), clMaroon);
  Render();
  EXPECT_EQ(At(65, 205), clBlue);
  EXPECT_EQ(At(150, 100), clYellow);
}

TEST_F(RChartRender, RenderEventsGetTheMargins) {
  std::vector<std::string> log;
  auto ev = [&](const char* Name) {
    return [&log, Name](TObject*, TCanvas*, int Top, int Left) {
      log.push_back(std::string(Name) + " " + std::to_string(Top) + " " + std::to_string(Left));
    };
  };
  C->OnBeforeRenderData = ev("before");
  C->OnDataRendered = ev("after");
  C->OnScalesRendered = ev("scales");
  Render();
  EXPECT_EQ(log, (std::vector<std::string>{"scales 0 0", "before 20 50", "after 20 50"}));
}

TEST_F(RChartRender, ClipboardHoldsTheChartAsBitmapAndMetafile) {
  C->SetDataColor(clRed);
  C->AddMark(100, 100, 9);
  C->CopyToClipboard(false);
  ASSERT_TRUE(Clipboard().HasFormat(CF_BITMAP));
  TBitmap got;
  got.Assign(&Clipboard());
  ASSERT_EQ(got.Width(), 300);
  ASSERT_EQ(got.Height(), 240);
  EXPECT_EQ(PixelToColor(got.ScanLine(120)[150]), clRed);
  C->CopyToClipboardAsMetafile(false);
  ASSERT_TRUE(Clipboard().HasFormat(CF_ENHMETAFILE));
  TBitmap played;
  played.Assign(&Clipboard());
  ASSERT_EQ(played.Width(), 300);
  EXPECT_EQ(PixelToColor(played.ScanLine(120)[150]), clRed);
  EXPECT_EQ(PixelToColor(played.ScanLine(100)[100]), clWhite);
}

TEST_F(RChartRender, PrintedChartReachesThePdf) {
  ScopedTempFolder dir;
  C->SetDataColor(clRed);
  C->SetFillColor(clBlue);
  C->AddRectangle(10, 10, 100, 100);
  TPrinter& p = Printer();
  p.SetFileName(dir.Path("chart.pdf"));
  p.BeginDoc();
  C->PrintChart(300, 300);
  // 300 dpi: each screen pixel is 3.125 printer pixels.
  EXPECT_EQ(p.Canvas()->Pixels(300 + 100 * 3125 / 1000, 300 + 150 * 3125 / 1000), clBlue);
  EXPECT_EQ(p.Canvas()->Pixels(300 + 60 * 3125 / 1000 + 1, 300 + 210 * 3125 / 1000 - 1), clRed);
  p.EndDoc();
  p.SetFileName("");
  std::ifstream in(dir.Path("chart.pdf"), std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  EXPECT_GT(pdf.size(), 1000u);
}

TEST_F(RChartRender, BackgroundPictureAndAMissingOne) {
  ScopedTempFolder dir;
  TBitmap tile(10, 10);
  tile.Canvas()->Brush()->SetColor(clLime);
  tile.Canvas()->FillRect(Rect(0, 0, 10, 10));
  tile.Canvas()->SetPixels(0, 0, clRed);
  tile.SaveToFile(dir.Path("tile.bmp"));
  C->BackGroundImg()->SetIncludePath(true);
  C->BackGroundImg()->SetName(dir.Path("tile.bmp"));
  C->BackGroundImg()->SetFillMode(bfTile);
  Render();
  EXPECT_EQ(At(55, 25), clLime);
  EXPECT_EQ(At(70, 40), clRed);  // tile corners every 10 pixels
  C->BackGroundImg()->SetName(dir.Path("missing.bmp"));
  Render();
  EXPECT_EQ(C->BackGroundImg()->Name(), "");
  EXPECT_EQ(At(70, 40), clWhite);
}

}  // namespace
}  // namespace quor::test
