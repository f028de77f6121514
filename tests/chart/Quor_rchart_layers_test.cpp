// The chart's layers: data-to-pixel scaling on linear, reversed and logarithmic axes, ranges and
// their widening, joins, the zoom history, the automatic ranges and isometric windows.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/chart/RChartFixture.h"

namespace quor::test {
namespace {

using RChartLayers = RChartTest;

TPoint Px(TCustomRChart& C, int Layer, double X, double Y) {
  int px, py;
  C.DataToPixel(Layer, X, Y, px, py);
  return Point(px, py);
}

void ExpectWindow(TCustomRChart& C, int L, double XLo, double YLo, double XHi, double YHi) {
  EXPECT_DOUBLE_EQ(C.ScalePropsX(L)->RangeLow(), XLo) << "layer " << L;
  EXPECT_DOUBLE_EQ(C.ScalePropsY(L)->RangeLow(), YLo) << "layer " << L;
  EXPECT_DOUBLE_EQ(C.ScalePropsX(L)->RangeHigh(), XHi) << "layer " << L;
  EXPECT_DOUBLE_EQ(C.ScalePropsY(L)->RangeHigh(), YHi) << "layer " << L;
}

// The fixture maps x = 50 + X, y = 220 - Y on layer 1.
TEST_F(RChartLayers, DataMapsToThePlotAreaOnEveryKindOfAxis) {
  EXPECT_EQ(Px(*C, 1, 0, 0), Point(50, 220));
  EXPECT_EQ(Px(*C, 1, 240, 200), Point(290, 20));
  EXPECT_EQ(Px(*C, 1, 0.5, 1.5), Point(50, 218));  // 50.5 and 218.5 round to even
  EXPECT_EQ(Px(*C, 1, 1e300, -1e300), Point(2147483647, 2147483647));
  EXPECT_EQ(Px(*C, 0, 10, 10), Point(60, 210));  // layer 0 is taken as layer 1
  double x, y;
  C->PixelToData(1, 170, 120, x, y);
  EXPECT_DOUBLE_EQ(x, 120);
  EXPECT_DOUBLE_EQ(y, 100);

  C->SetRange(2, 240, 200, 0, 0);  // both axes of layer 2 reversed
  EXPECT_EQ(Px(*C, 2, 0, 0), Point(290, 20));

  C->SetRange(3, 1, 1, 1000, 100);
  C->ScalePropsX(3)->SetLogarithmic(true);
  C->ScalePropsY(3)->SetLogarithmic(true);
  EXPECT_EQ(Px(*C, 3, 10, 10), Point(130, 120));  // a third of the width, half the height
  EXPECT_EQ(Px(*C, 3, 1000, 100), Point(290, 20));
  // At or below 1e-100 a logarithmic axis gives its low edge instead of failing.
  EXPECT_EQ(Px(*C, 3, 0, -5), Point(0, 240));
  C->PixelToData(3, 130, 120, x, y);
  EXPECT_NEAR(x, 10, 1e-12);
  EXPECT_NEAR(y, 10, 1e-12);
  C->SetRange(3, 1000, 100, 1, 1);  // reversed logarithmic axes
  EXPECT_EQ(Px(*C, 3, 1e-101, 1e-101), Point(300, 0));
}

TEST_F(RChartLayers, SetRangeWidensEmptyWindowsAndLayerZeroSetsAll) {
  C->SetRange(0, -5, -6, 5, 6);
  for (int L = 1; L <= 16; ++L) ExpectWindow(*C, L, -5, -6, 5, 6);
  C->ScalePropsX(2)->SetMinRange(1);
  // A linear window of no width spreads by its value's size, at zero by half of MinRange.
  C->SetRange(2, 7, 0, 7, 0);
  ExpectWindow(*C, 2, 0, -5e-11, 14, 5e-11);
  C->SetRange(4, 10, 10, 20, 20);
  C->ScalePropsX(4)->SetLogarithmic(true);
  C->SetRange(4, 10, 10, 10, 20);  // a logarithmic one 1.1-fold
  EXPECT_DOUBLE_EQ(C->ScalePropsX(4)->RangeLow(), 10 / 1.1);
  EXPECT_DOUBLE_EQ(C->ScalePropsX(4)->RangeHigh(), 11);
  C->SetRange(5, std::nan(""), 0, 1, 1);  // ignored
  ExpectWindow(*C, 5, -5, -6, 5, 6);
}

// Ends that meet spread by their own magnitude, so that the point lands in the middle of the
// plot and the axes label their ticks with distinct texts at any size: half of MinRange would
// be lost to rounding from 1e6 on and leave the window as it was.
TEST_F(RChartLayers, ZeroWidthWindowsSpreadByTheirMagnitude) {
  std::vector<std::string> xs, ys;
  C->OnBeforeTickLabel = [&](TObject*, TScaleType T, double, std::string& Text) {
    (T == sctXT || T == sctXB ? xs : ys).push_back(Text);
  };
  for (double v : {1e-7, 1.0, 1e6, 1e7, -1e300}) {
    SCOPED_TRACE(v);
    C->SetRange(1, v, v, v, v);
    ExpectWindow(*C, 1, v - std::fabs(v), v - std::fabs(v), v + std::fabs(v), v + std::fabs(v));
    EXPECT_EQ(Px(*C, 1, v, v), Point(170, 120));
    xs.clear();
    ys.clear();
    C->RenderToBitmap(false, false);
    // Exponents beyond two digits have no text in the short exponent form.
    if (std::fabs(v) > 1e99) continue;
    for (const auto* labels : {&xs, &ys}) {
      EXPECT_GE(labels->size(), 2u);
      EXPECT_EQ(std::set<std::string>(labels->begin(), labels->end()).size(), labels->size());
    }
  }
  // The same through the settings: ends set equal at 1e7 no longer meet.
  C->SetRange(1, 0, 0, 240, 200);
  C->ScalePropsX(1)->SetRangeHigh(1e7);
  C->ScalePropsX(1)->SetRangeLow(1e7);
  EXPECT_EQ(Px(*C, 1, 1e7, 0).X, 50);
  EXPECT_EQ(Px(*C, 1, 2e7, 0).X, 290);
}

// Values without a logarithm go to the low end of a logarithmic axis, in the chart's items and
// in the axis engine alike, whichever way the axis runs.
TEST_F(RChartLayers, LogarithmicAxesPlaceValuesBelowZeroAlike) {
  C->SetRange(1, 1, 1, 1000, 100);
  C->ScalePropsX(1)->SetLogarithmic(true);
  C->ScalePropsY(1)->SetLogarithmic(true);
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    if (reversed) C->SetRange(1, 1000, 100, 1, 1);
    const TPoint p = Px(*C, 1, -5, 0);
    EXPECT_EQ(p, reversed ? Point(300, 0) : Point(0, 240));
    EXPECT_EQ(C->AxisX(1)->ValueToPixel(-5), p.X);
    EXPECT_EQ(C->AxisY(1)->ValueToPixel(0), p.Y);
    // Both map the same positive value to the same pixel, too.
    EXPECT_NEAR(C->AxisY(1)->ValueToPixel(10), Px(*C, 1, 10, 10).Y, 1);
  }
}

TEST_F(RChartLayers, ChangedScaleSettingsRescale) {
  C->ScalePropsX(1)->SetRangeHigh(480);
  EXPECT_EQ(Px(*C, 1, 480, 0), Point(290, 220));
  EXPECT_DOUBLE_EQ(double(C->KX(1)), 0.5);
}

TEST_F(RChartLayers, JoinsAreCheckedAndFollowed) {
  TJointLayers* j = C->JointLayers();
  struct Case {
    int Pre, PreD, N, D;
    const char* Message;
  };
  const Case cases[] = {
      {3, 2, 2, 1, "Layer 2 is joined by other layers (3)"},
      {4, 1, 2, 4, "Destination layer 4 is already joined"},
      {0, 0, 2, 17, "Destination layer 17 is out of range"},
      {0, 0, 2, 0, "Destination layer 0 is out of range"},
  };
  for (const Case& k : cases) {
    for (int L = 1; L <= 16; ++L) j->SetXControlledBy(L, L);
    if (k.Pre) j->SetXControlledBy(k.Pre, k.PreD);
    try {
      j->SetXControlledBy(k.N, k.D);
      ADD_FAILURE() << k.Message;
    } catch (const EQuorRChartError& e) {
      EXPECT_STREQ(e.what(), k.Message);
    }
    EXPECT_EQ(j->XControlledBy(k.N), k.N);
  }
  for (int L = 1; L <= 16; ++L) j->SetXControlledBy(L, L);
  j->SetL05xControlledBy(1);  // the published names reach the same table
  j->SetXControlledBy(6, 1);
  EXPECT_EQ(j->L05xControlledBy(), 1);
  try {
    j->SetYControlledBy(1, 2);  // the y family has its own table: allowed
  } catch (...) {
    ADD_FAILURE();
  }
  j->SetYControlledBy(1, 1);
  try {
    j->SetXControlledBy(1, 2);
    ADD_FAILURE();
  } catch (const EQuorRChartError& e) {
    EXPECT_STREQ(e.what(), "Layer 1 is joined by other layers (5, 6)");
  }

  int changes = 0;
  j->OnChange = [&](TObject*) { ++changes; };
  C->SetRange(2, 0, 0, 10, 10);
  j->SetXControlledBy(2, 1);  // takes layer 1's x window at once
  EXPECT_EQ(changes, 1);
  ExpectWindow(*C, 2, 0, 0, 240, 10);
  C->SetRange(2, 3, 3, 4, 4);  // the joined x stays
  ExpectWindow(*C, 2, 0, 3, 240, 4);
  C->SetRange(1, -1, -2, 1, 2);  // the controller moves its followers
  ExpectWindow(*C, 2, -1, 3, 1, 4);
  ExpectWindow(*C, 5, -1, C->ScalePropsY(5)->RangeLow(), 1, C->ScalePropsY(5)->RangeHigh());
  j->SetXControlledBy(2, 2);  // released silently
  EXPECT_EQ(changes, 1);
  C->SetRange(1, 0, 0, 1, 1);
  EXPECT_DOUBLE_EQ(C->ScalePropsX(2)->RangeLow(), -1);
}

TEST_F(RChartLayers, ZoomHistoryStepsBackAndForthAndWraps) {
  C->ResetZoomHistory();
  EXPECT_EQ(C->HistoryIndex(), 2);
  EXPECT_FALSE(C->ZoomHistoryBack());  // only the current windows are recorded
  C->SetRange(1, 0, 0, 10, 10);
  C->SetRange(1, 0, 0, 20, 20);
  C->SetRange(1, 0, 0, 30, 30);
  ASSERT_TRUE(C->ZoomHistoryBack());
  ExpectWindow(*C, 1, 0, 0, 20, 20);
  ASSERT_TRUE(C->ZoomHistoryBack());
  ExpectWindow(*C, 1, 0, 0, 10, 10);
  ASSERT_TRUE(C->ZoomHistoryForward());
  ExpectWindow(*C, 1, 0, 0, 20, 20);
  C->SetRange(1, 0, 0, 50, 50);  // a new window ends the way forward
  EXPECT_FALSE(C->ZoomHistoryForward());
  ASSERT_TRUE(C->ZoomHistoryBack());
  ExpectWindow(*C, 1, 0, 0, 20, 20);

  C->ResetZoomHistory();  // slot 1
  for (int i = 1; i <= 16; ++i) C->SetRange(1, 0, 0, i, i);
  EXPECT_EQ(C->HistoryIndex(), 2);  // the 17th recording went into slot 1
  int back = 0;
  while (C->ZoomHistoryBack()) ++back;
  EXPECT_EQ(back, 15);  // 16 windows remain: 1 .. 16
  ExpectWindow(*C, 1, 0, 0, 1, 1);
}

TEST_F(RChartLayers, AutoRangeFitsTheItemsWithMargins) {
  C->AddMark(0, 0, 1);
  C->AddMark(10, 100, 1);
  C->AutoRange(1, 15);
  ExpectWindow(*C, 1, -1.5, -15, 11.5, 115);

  // The minimum span grows narrow extents about their centre, also below zero.
  C->ClearItems();
  C->AddMark(-101, 100, 1);
  C->AddMark(-100, 101, 1);
  C->AutoRange(1, 10, 0);
  ExpectWindow(*C, 1, -105.525, 95.475, -95.475, 105.525);

  C->AutoRange(2, 0);  // no items: -1 .. 1
  ExpectWindow(*C, 2, -1, -1, 1, 1);

  // A logarithmic axis takes the margin in logarithmic space.
  C->SetDataLayer(3);
  C->AddMark(1, 5, 1);
  C->AddMark(100, 6, 1);
  C->SetRange(3, 1, 1, 100, 10);
  C->ScalePropsX(3)->SetLogarithmic(true);
  C->AutoRange(3, 50);
  EXPECT_NEAR(C->ScalePropsX(3)->RangeLow(), 0.1, 1e-12);
  EXPECT_NEAR(C->ScalePropsX(3)->RangeHigh(), 1000, 1e-9);

  // Items that reach out: ellipses by their radii, lines by both ends; pixel items do not count.
  C->SetDataLayer(4);
  C->AddEllipse(0, 0, 3, 2);
  C->AddLine(1, 1, 5, 1);
  C->AddBoxPix(100, 100, 3, 3);
  C->AutoRange(4, 0);
  ExpectWindow(*C, 4, -3, -2, 5, 2);

  // Identical points spread by one, or by their own size where one is lost in their precision.
  C->SetDataLayer(5);
  C->AddMark(7, 1e17, 1);
  C->AutoRange(5, 0);
  ExpectWindow(*C, 5, 6, 0, 8, 2e17);
}

// With layer 0 every layer is fitted; a visible layer that follows another widens its
// controller's extent, and both get the controller's window.
TEST_F(RChartLayers, AutoRangeOfAllLayersHonoursJoins) {
  C->AddMark(0, 0, 1);
  C->AddMark(10, 10, 1);
  C->SetDataLayer(2);
  C->AddMark(5, 50, 1);
  C->JointLayers()->SetYControlledBy(2, 1);
  C->AutoRange(0, 10);
  ExpectWindow(*C, 1, -1, -5, 11, 55);
  ExpectWindow(*C, 2, 3.8, -5, 6.2, 55);  // its own x: equal bounds widened by 1, then the margin
  C->SetLayerVisible(2, false);  // a hidden follower no longer counts
  C->AutoRangeY(0, 0);
  ExpectWindow(*C, 1, -1, 0, 11, 10);
}

TEST_F(RChartLayers, IsometricWindowsKeepTheDataPerPixelRatio) {
  C->SetIsometric(true);
  // half = 240 * 201 / 241 / 2 about the centre 100
  const double half = 240.0 * 201 / 241 / 2;
  EXPECT_DOUBLE_EQ(C->ScalePropsY(1)->RangeLow(), 100 - half);
  EXPECT_DOUBLE_EQ(C->ScalePropsY(1)->RangeHigh(), 100 + half);
  C->SetBounds(0, 0, 540, 240);  // twice the plot width: y spans half as much per pixel
  const double half2 = 240.0 * 201 / 481 / 2;
  EXPECT_DOUBLE_EQ(C->ScalePropsY(1)->RangeHigh() - C->ScalePropsY(1)->RangeLow(), 2 * half2);
  C->SetIsometric(false);
  C->SetRange(1, 0, 0, 10, 1000);
  ExpectWindow(*C, 1, 0, 0, 10, 1000);
}

}  // namespace
}  // namespace quor::test
