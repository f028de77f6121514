// The TRChart component: its defaults, the core's own defaults, the minimum size, the repaint
// rule, the standard layouts, copying, and the cursors it takes from the program.
#include <algorithm>

#include "platform/graphics/Screen.h"
#include "tests/chart/RChartFixture.h"

namespace quor::test {
namespace {

using RChartComponent = RChartTest;

TEST(RChartDefaults, ComponentAndCoreStartAsDocumented) {
  UseHeadless();
  TRChart c(nullptr);
  EXPECT_EQ(c.Width(), 280);
  EXPECT_EQ(c.Height(), 200);
  // The component applies the default layout; its values are the defaults.
  EXPECT_EQ(c.StandardLayout(), rcl_X1Bottom_Y1Left);
  EXPECT_EQ(c.MarginLeft(), 50);
  EXPECT_EQ(c.MarginRight(), 20);
  EXPECT_EQ(c.MarginTop(), 20);
  EXPECT_EQ(c.MarginBottom(), 40);
  EXPECT_EQ(c.CaptionPosY(), -16);
  EXPECT_EQ(c.CaptionAlignment(), taRightJustify);
  EXPECT_EQ(c.CaptionAnchorHoriz(), cahChartRight);
  EXPECT_EQ(c.AllocSize(), 1000);
  EXPECT_TRUE(c.AutoRedraw());
  EXPECT_TRUE(c.SuppressPaint());  // until the window exists
  EXPECT_EQ(c.MouseAction(), maNone);
  EXPECT_TRUE(c.MouseCursorFixed());
  EXPECT_EQ(c.FillColor(), 0xC0C0C0);
  EXPECT_EQ(c.WindColor(), clBtnFace);
  EXPECT_EQ(c.ShadowColor(), clGrayText);
  EXPECT_EQ(c.TextAlignment(), taCenter);
  EXPECT_EQ(c.GridStyle(), gsNone);
  EXPECT_EQ(c.DataLayer(), 1);
  EXPECT_TRUE(c.ScalePropsX(1)->Visible());
  EXPECT_TRUE(c.ScalePropsY(1)->Visible());
  EXPECT_FALSE(c.ScalePropsX(2)->Visible());
  EXPECT_EQ(c.ScalePropsX(2)->ColorScale(), clMaroon);
  EXPECT_EQ(c.ScalePropsY(16)->ColorScale(), clWhite);
  EXPECT_EQ(c.ScalePropsY(5)->ScalePos(), 100);
  EXPECT_EQ(c.AxisX(3)->Name(), "RC_FScale_X_3");
  EXPECT_EQ(c.AxisY(16)->Name(), "RC_FScale_Y_16");
  EXPECT_EQ(c.ScalePropsX(0), c.ScalePropsX(1));
  EXPECT_EQ(c.CrossHair(3)->Layer(), 3);
  EXPECT_EQ(c.CrossHair(3)->Mode(), chOff);
  EXPECT_EQ(c.TextLabels(30)->Mode(), tlOff);
  EXPECT_EQ(c.TextLabels(30)->ShadowDx(), 3);
  EXPECT_TRUE(c.MouseAffectsLayer(1));
  EXPECT_FALSE(c.MouseAffectsLayer(2));

  // The bare core keeps the margins that the plots built on it count on.
  TCustomRChart core(nullptr);
  EXPECT_EQ(core.MarginLeft(), 50);
  EXPECT_EQ(core.MarginRight(), 10);
  EXPECT_EQ(core.MarginTop(), 16);
  EXPECT_EQ(core.MarginBottom(), 32);
  EXPECT_EQ(core.CaptionPosY(), -15);
  EXPECT_EQ(core.ScalePropsX(2)->ScaleLocation(), slTop);  // even layers' x axes on top
  EXPECT_EQ(core.ScalePropsY(4)->ScaleLocation(), slRight);
  // The smallest size keeps 80 x 20 pixels of plot area.
  core.SetBounds(0, 0, 50, 10);
  EXPECT_EQ(core.Width(), 140);
  EXPECT_EQ(core.Height(), 68);
}

// Settings that change the look repaint at once; pen defaults of new items do not.
TEST_F(RChartComponent, LookSettingsRepaintPenDefaultsDoNot) {
  C->SetSuppressPaint(false);
  int paints = 0;
  C->OnScalesRendered = [&](TObject*, TCanvas*, int, int) { ++paints; };
  C->SetDataColor(clRed);
  C->SetFillColor(clRed);
  C->SetLineWidth(4);
  EXPECT_EQ(paints, 0);
  C->SetChartColor(clYellow);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(C->FullImage()->Canvas()->Pixels(150, 120), clYellow);
  C->SetAutoRedraw(false);
  C->SetChartColor(clWhite);
  EXPECT_EQ(paints, 1);
  C->SetAutoRedraw(true);
  C->SetMinDupMarkDist(0);
  EXPECT_EQ(C->MinDupMarkDist(), 1);
  C->SetMinDupMarkDist(5);
  EXPECT_EQ(C->MinDupMarkDist(), 3);
  EXPECT_EQ(paints, 2);  // only the change to 3 repainted
  // ShowItems adds new items to the shown plot area.
  C->AddMark(100, 100, 9);
  C->ShowItems();
  EXPECT_EQ(C->FullImage()->Canvas()->Pixels(150, 120), clRed);
}

TEST_F(RChartComponent, StandardLayoutsPlaceTheAxes) {
  C->SetBounds(0, 0, 400, 240);
  C->SetStandardLayout(rcl_X1Bottom_Y4Left);
  EXPECT_EQ(C->MarginLeft(), 200);
  EXPECT_EQ(C->MarginTop(), 24);
  for (int L = 1; L <= 4; ++L) {
    EXPECT_TRUE(C->ScalePropsY(L)->Visible()) << L;
    EXPECT_EQ(C->ScalePropsY(L)->ScalePos(), (L - 1) * 50) << L;
    EXPECT_EQ(C->ScalePropsY(L)->CaptionPosY(), -23) << L;
  }
  EXPECT_FALSE(C->ScalePropsX(2)->Visible());
  EXPECT_FALSE(C->ScalePropsY(5)->Visible());
  Render();
  // The base lines, each in its layer's colour, 0, 50, 100 and 150 pixels left of the plot area.
  const int mid = (24 + 240 - 40) / 2;
  EXPECT_EQ(At(150, mid), clMaroon);
  EXPECT_EQ(At(100, mid), clGreen);
  EXPECT_EQ(At(50, mid), clOlive);

  C->SetStandardLayout(rcl_X2Both_Y2Both);
  EXPECT_EQ(C->MarginTop(), 48);
  EXPECT_EQ(C->ScalePropsX(2)->ScaleLocation(), slTop);
  EXPECT_EQ(C->ScalePropsY(2)->ScaleLocation(), slRight);
  EXPECT_EQ(C->ScalePropsY(3)->CaptionPosY(), -23);
  EXPECT_EQ(C->ScalePropsY(3)->CaptionPosX(), 0);
  EXPECT_EQ(C->CaptionAnchorHoriz(), cahChartCenter);
  EXPECT_FALSE(C->ScalePropsY(3)->Visible());
}

TEST_F(RChartComponent, AssignCopiesSettingsAndAnOwnStore) {
  C->SetDataColor(clRed);
  C->AddMark(1, 2, 3);
  C->SetChartColor(clYellow);
  C->ScalePropsX(2)->SetCaption("time");
  C->CrossHair(1)->SetMode(chBoth);
  C->TextLabels(2)->SetCaption("note");
  TRChart d(nullptr);
  d.Assign(C.get());
  EXPECT_EQ(d.ChartColor(), clYellow);
  EXPECT_EQ(d.ItemCount(), 1);
  EXPECT_EQ(d.ScalePropsX(2)->Caption(), "time");
  EXPECT_EQ(d.CrossHair(1)->Mode(), chBoth);
  EXPECT_EQ(d.TextLabels(2)->Caption(), "note");
  EXPECT_EQ(d.Width(), 300);
  d.AddMark(4, 5, 6);  // the copy has its own store
  EXPECT_EQ(C->ItemCount(), 1);
  int px, py;
  d.DataToPixel(1, 10, 10, px, py);
  EXPECT_EQ(Point(px, py), Point(60, 210));
}

// The axis engines' notifications reach the chart's events with the chart as sender.
TEST_F(RChartComponent, AxisEventsComeFromTheChart) {
  std::vector<double> ticks;
  TObject* sender = nullptr;
  C->OnScaleTickDrawn = [&](TObject* S, TCanvas*, TScaleType T, double V, int, int) {
    sender = S;
    if (T == sctXT) ticks.push_back(V);
  };
  C->OnBeforeTickLabel = [&](TObject*, TScaleType T, double V, std::string& Text) {
    if (T == sctXT && V == 100) Text = "hundred";
  };
  Render();
  EXPECT_EQ(sender, C.get());
  EXPECT_NE(std::find(ticks.begin(), ticks.end(), 100.0), ticks.end());
  // The replaced label is drawn below its tick at x = 150.
  EXPECT_LT(InkBox(Rect(120, 222, 180, 240)).Left, 140);
}

// The program registers drawn cursors under their names; the chart fills its slots from them.
TEST(RChartCursors, NamedCursorsFillTheChartsSlots) {
  UseHeadless();
  auto shape = std::make_shared<TCursorShape>();
  shape->Width = shape->Height = 16;
  shape->AndMask.assign(256, 1);
  shape->XorMask.assign(256, 0);
  Screen().RegisterCursorResource("curzoomw", shape);  // names compare without case
  EXPECT_EQ(Screen().CursorResource("CURZOOMW"), shape);
  EXPECT_EQ(Screen().CursorResource("CURNONE"), nullptr);
  TRChart c(nullptr);
  EXPECT_EQ(Screen().Cursors(2), shape);
  Screen().RegisterCursorResource("CURZOOMW", nullptr);
  EXPECT_EQ(Screen().CursorResource("CURZOOMW"), nullptr);
  Screen().SetCursors(2, nullptr);
}

}  // namespace
}  // namespace quor::test
