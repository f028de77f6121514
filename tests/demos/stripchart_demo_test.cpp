// The Smith chart demo driven by its controls: the measured points and their labels, the zoom
// bar, dragging the cross-hair and its read-out, text labels added and items removed, the
// mouse actions, zoom 1:1, copying to the clipboard, and the screenshot.
#include <complex>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Clipboard.h"
#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/stripchart_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using stripchart_demo::TForm1;

class StripchartDemo : public DemoTest<TForm1> {
 protected:
  TChartItem Item(int Index) {
    TChartItem it;
    F->MySc->GetItem(Index, it);
    return it;
  }
  TPoint PixelOf(double X, double Y) {
    int px, py;
    F->MySc->DataToPixel(1, X, Y, px, py);
    return Point(px, py);
  }
  // Width of one pixel along x and along y, which equal units make the same.
  void ExpectEqualUnits() {
    TSmithChart* c = F->MySc;
    EXPECT_NEAR((c->RangeXHigh() - c->RangeXLow()) / (c->PlotWidth() + 1),
                (c->RangeYHigh() - c->RangeYLow()) / (c->PlotHeight() + 1), 1e-12);
  }
};

// Marks from m = 10^(dB/20) at the phase: python3 -c "import math; m=10**(dB/20);
// print(m*math.cos(rad), m*math.sin(rad))" for records 1, 14 and 27.
TEST_F(StripchartDemo, MeasuredPointsAndFrequencyTexts) {
  EXPECT_EQ(F->Caption(), "Application of TSmithChart");
  EXPECT_EQ(F->Width(), 720);
  EXPECT_EQ(F->Height(), 642);
  EXPECT_EQ(F->Constraints()->MinWidth(), 520);
  ASSERT_EQ(F->MySc->ItemCount(), 27 + 5);
  const struct {
    int Index;
    double X, Y;
  } marks[] = {{0, -0.5385159120801571, 0.0013961883409410077},
               {15, 0.3170986496823987, 0.10649269723846637},  // record 14, after two texts
               {31, -0.8179914209125183, -0.01766535092343261}};
  for (const auto& k : marks) {
    const TChartItem it = Item(k.Index);
    EXPECT_EQ(it.Kind, ikMark) << k.Index;
    EXPECT_EQ(it.MarkType, 24);
    EXPECT_EQ(it.Color, clRed);
    EXPECT_NEAR(it.X, k.X, 1e-12) << k.Index;
    EXPECT_NEAR(it.Y, k.Y, 1e-12) << k.Index;
  }
  // Every fifth record also gets its frequency in MHz, in maroon, at the mark's point.
  const char* texts[] = {" ----0.79MHz", " ----2.51MHz", " ----7.94MHz", " ----25.11MHz",
                         " ----177.80MHz"};
  for (int k = 0; k < 5; ++k) {
    const int i = 5 * (k + 1) + k;  // the record's mark, then its text
    const TChartItem mark = Item(i - 1), text = Item(i);
    EXPECT_EQ(text.Kind, ikText) << k;
    EXPECT_EQ(text.Text.Str(), texts[k]);
    EXPECT_EQ(text.Color, clMaroon);
    EXPECT_EQ(text.X, mark.X);
    EXPECT_EQ(text.Y, mark.Y);
  }
  EXPECT_EQ(F->MySc->PopupMenu(), F->PopMenSc);
  EXPECT_EQ(F->MySc->CrossHair()->Mode(), chBoth);
  EXPECT_EQ(F->NLabR->DisplayText(), "0.20");
  EXPECT_EQ(F->NLabImag->DisplayText(), "0.40");
  ExpectScreenshotMatches("stripchart_demo.png");
}

// The bar's position / 100 is the half width of x around the centre; y follows the plot's shape.
TEST_F(StripchartDemo, ZoomBarSetsTheHalfWidth) {
  TSmithChart* c = F->MySc;
  const double xc = (c->RangeXLow() + c->RangeXHigh()) / 2;
  const double yc = (c->RangeYLow() + c->RangeYHigh()) / 2;
  for (int pos : {20, 400, 100, 37}) {
    F->SBarZoom->SetPosition(pos);
    const double half = pos / 100.0;
    EXPECT_NEAR(c->RangeXLow(), xc - half, 1e-12) << pos;
    EXPECT_NEAR(c->RangeXHigh(), xc + half, 1e-12) << pos;
    EXPECT_NEAR((c->RangeYLow() + c->RangeYHigh()) / 2, yc, 1e-12) << pos;
    ExpectEqualUnits();
  }
}

// At zoom 400 the diagram is small and its real-axis labels 5 and 10 used to run together as
// "510": every label keeps its own box, parted from the next by blank columns.
TEST_F(StripchartDemo, LabelsOfTheZoomedOutDiagramNeverTouch) {
  F->SBarZoom->SetPosition(400);
  F->UpdateNow();
  TSmithChart* c = F->MySc;
  const TBitmap* img = c->FullImage();
  TCanvas* cv = F->Canvas();
  cv->SetFont(c->Font());
  const int h = cv->TextHeight("0"), widest = cv->TextWidth("0.5");
  // Dark pixels: the grid's labels, not the grey grid, the maroon texts or the red marks.
  auto ink = [&](int X, int Y) {
    const TColor p = PixelToColor(img->ScanLine(Y)[X]);
    return GetRValue(p) < 100 && GetGValue(p) < 100 && GetBValue(p) < 100;
  };
  int x0, y0, x1, y1;
  c->DataToPixel(-1.2, 0, x0, y0);
  c->DataToPixel(1.2, 0, x1, y1);
  std::vector<std::pair<int, int>> runs;  // first and last column of each label along the axis
  int blank = 2;
  for (int x = x0; x <= x1; ++x) {
    bool any = false;
    for (int y = y0 - h / 2; y <= y0 + h / 2 && !any; ++y) any = ink(x, y);
    if (!any) {
      ++blank;
      continue;
    }
    if (blank >= 2)
      runs.emplace_back(x, x);
    else
      runs.back().second = x;
    blank = 0;
  }
  ASSERT_GE(runs.size(), 4u);
  for (const auto& r : runs) EXPECT_LE(r.second - r.first + 1, widest) << r.first;
  int five, y;
  c->DataToPixel(2.0 / 3, 0, five, y);
  bool found = false;
  for (const auto& r : runs) found |= r.first - 1 <= five && five <= r.second + 1;
  EXPECT_TRUE(found);
  ExpectScreenshotMatches("stripchart_demo_zoom400.png");
}

// z = (1 + G) / (1 - G) of the cross-hair's position, worked out with std::complex.
TEST_F(StripchartDemo, DraggedCrossHairIsReadOut) {
  ClickItem(F->RGMouse, 3);
  ASSERT_EQ(F->MySc->MouseAction(), maDragCrossH);
  const TPoint from = PixelOf(-0.5, 0.5), to = PixelOf(0.3, -0.2);
  Drag(F->MySc, from.X, from.Y, to.X, to.Y);
  Application().ProcessMessages();
  const TCrossHair* ch = F->MySc->CrossHair();
  EXPECT_NEAR(ch->PosX(), 0.3, 0.02);
  EXPECT_NEAR(ch->PosY(), -0.2, 0.02);
  const std::complex<double> g(ch->PosX(), ch->PosY()), z = (1.0 + g) / (1.0 - g);
  EXPECT_DOUBLE_EQ(F->NLabX->Value(), ch->PosX());
  EXPECT_DOUBLE_EQ(F->NLabY->Value(), ch->PosY());
  EXPECT_NEAR(F->NLabR->Value(), z.real(), 1e-12);
  EXPECT_NEAR(F->NLabImag->Value(), z.imag(), 1e-12);
}

// (0.3, -0.2): python3 -c "g=complex(0.3,-0.2); print((1+g)/(1-g))" = 1.64150943 - 0.75471698j.
TEST_F(StripchartDemo, CrossHairReadOutTable) {
  const struct {
    double X, Y;
    const char *R, *Imag;
  } cases[] = {{0, 0, "1.00", "0.00"}, {-0.5, 0.5, "0.20", "0.40"}, {0.3, -0.2, "1.64", "-0.75"},
               {-1, 0, "0.00", "0.00"}};
  TCrossHair* ch = F->MySc->CrossHair();
  for (const auto& k : cases) {
    ch->SetPos(k.X, k.Y);
    F->MyScCrossHairMove(F->MySc, ch);
    EXPECT_EQ(F->NLabR->DisplayText(), k.R) << k.X << " " << k.Y;
    EXPECT_EQ(F->NLabImag->DisplayText(), k.Imag) << k.X << " " << k.Y;
  }
}

TEST_F(StripchartDemo, AddedLabelsAreBoxedAndStopAtThirty) {
  F->EdLabel->SetText("Port 2");
  Click(F->ButAddLabel);
  const TTextLabel* l = F->MySc->TextLabels(1);
  EXPECT_EQ(l->Caption(), "Port 2");
  EXPECT_EQ(l->Mode(), tlBox);
  EXPECT_EQ(l->ColorBkg(), clYellow);
  EXPECT_DOUBLE_EQ(l->PosX(), -0.5);
  // Past the thirtieth label the chart has none to give: the click does nothing.
  for (int i = 2; i <= 31; ++i) EXPECT_NO_THROW(Click(F->ButAddLabel)) << i;
  EXPECT_EQ(F->MySc->TextLabels(30)->Mode(), tlBox);
}

TEST_F(StripchartDemo, RemoveLastItemDropsOneAtATime) {
  Click(F->ButRemoveItem);
  ASSERT_EQ(F->MySc->ItemCount(), 31);
  EXPECT_EQ(Item(30).Kind, ikMark);  // record 26's mark is last now
  for (int i = 0; i < 31; ++i) Click(F->ButRemoveItem);
  EXPECT_EQ(F->MySc->ItemCount(), 0);
  EXPECT_NO_THROW(Click(F->ButRemoveItem));  // nothing left to remove
  EXPECT_EQ(F->MySc->ItemCount(), 0);
}

TEST_F(StripchartDemo, MouseActionItemsAndMenuHandlers) {
  const TMouseActMode actions[] = {maZoomWindPos, maPan, maDragLabel, maDragCrossH};
  for (int i : {0, 2, 3, 1}) {
    ClickItem(F->RGMouse, i);
    EXPECT_EQ(F->MySc->MouseAction(), actions[i]) << i;
  }
  const struct {
    void (TForm1::*Handler)(TObject*);
    TMouseActMode Action;
  } menu[] = {{&TForm1::Zoom1Click, maZoomDrag},
              {&TForm1::DragText1Click, maDragLabel},
              {&TForm1::DragCrosshair1Click, maDragCrossH},
              {&TForm1::Pan1Click, maPan}};
  for (const auto& k : menu) {
    (F.get()->*k.Handler)(nullptr);
    EXPECT_EQ(F->MySc->MouseAction(), k.Action);
  }
}

TEST_F(StripchartDemo, ZoomOneToOneAfterZooming) {
  F->SBarZoom->SetPosition(30);
  Click(F->ButZoom11);
  EXPECT_NEAR(F->MySc->RangeXLow(), -1.1, 1e-12);
  EXPECT_NEAR(F->MySc->RangeXHigh(), 1.1, 1e-12);
  EXPECT_NEAR(F->MySc->RangeYLow() + F->MySc->RangeYHigh(), 0, 1e-12);
  ExpectEqualUnits();
}

TEST_F(StripchartDemo, CopyToClipboardPutsAPicture) {
  Clipboard().Clear();
  ASSERT_FALSE(Clipboard().HasFormat(CF_BITMAP));
  F->CopyToClipboard1->Click();
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
}

}  // namespace
}  // namespace quor::test
