// The chart's mouse on a headless form, by synthetic input: panning, limits, zoom windows and
// zoom dragging, rubber bands and selected rectangles (with their XOR figures removed), dragging
// cross-hairs and labels, double clicks, the rectangle query, the reported position and the
// cursor.
#include "chart/Quor_rchart.h"
#include "platform/graphics/Screen.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

// A shown form holding a 300 x 240 chart whose layer 1 maps x = 50 + X, y = 220 - Y.
class RChartMouse : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Form->SetClientWidth(320);
    Form->SetClientHeight(260);
    C = Make<TRChart>(Form.get(), Rect(0, 0, 300, 240));
    C->SetMarginLeft(50);
    C->SetMarginRight(10);
    C->SetMarginTop(20);
    C->SetMarginBottom(20);
    C->SetRange(0, 0, 0, 240, 200);
    ShowForm();
    C->OnZoomPan = [this](TObject*) { ++ZoomPans; };
  }
  void TearDown() override {
    Screen().SetCursor(crDefault);
    UiTest::TearDown();
  }
  void Drag(int X0, int Y0, int X1, int Y1, TMouseButton B = mbLeft) {
    const TShiftState held = B == mbLeft ? TShiftState{ssLeft} : TShiftState{ssRight};
    H->SimulateMouseMove(C, X0, Y0);
    H->SimulateMouseDown(C, B, X0, Y0);
    H->SimulateMouseMove(C, X0, Y0, held);
    H->SimulateMouseMove(C, (X0 + X1) / 2, (Y0 + Y1) / 2, held);
    H->SimulateMouseMove(C, X1, Y1, held);
    Surface = Snapshot();
    H->SimulateMouseUp(C, B, X1, Y1);
    H->AdvanceClock(1000);  // the next press is no double click
  }
  std::vector<uint32_t> Snapshot() {
    std::vector<uint32_t> s;
    const TPoint o = C->SurfaceOrigin();
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 300; ++x) s.push_back(Form->Surface()->ScanLine(o.Y + y)[o.X + x]);
    return s;
  }
  void ExpectWindow(int L, double XLo, double YLo, double XHi, double YHi) {
    EXPECT_DOUBLE_EQ(C->ScalePropsX(L)->RangeLow(), XLo) << "layer " << L;
    EXPECT_DOUBLE_EQ(C->ScalePropsY(L)->RangeLow(), YLo) << "layer " << L;
    EXPECT_DOUBLE_EQ(C->ScalePropsX(L)->RangeHigh(), XHi) << "layer " << L;
    EXPECT_DOUBLE_EQ(C->ScalePropsY(L)->RangeHigh(), YHi) << "layer " << L;
  }

  TRChart* C = nullptr;
  int ZoomPans = 0;
  std::vector<uint32_t> Surface;  // the chart's pixels just before the release
};

TEST_F(RChartMouse, PanMovesTheAffectedLayersOnly) {
  C->SetRange(1, 0, 0, 120, 100);  // half a unit per pixel
  C->JointLayers()->SetXControlledBy(3, 1);
  C->SetMouseAction(maPan);
  H->SimulateMouseDown(C, mbLeft, 150, 120);
  H->SimulateMouseMove(C, 150, 120, {ssLeft});  // the first movement records the start
  ExpectWindow(1, 0, 0, 120, 100);
  H->SimulateMouseMove(C, 160, 120, {ssLeft});
  ExpectWindow(1, -5, 0, 115, 100);  // right by 10 pixels: the data move right by 5
  H->SimulateMouseMove(C, 160, 140, {ssLeft});
  ExpectWindow(1, -5, 10, 115, 110);  // down by 20 pixels: the data move down by 10
  EXPECT_DOUBLE_EQ(C->ScalePropsX(3)->RangeLow(), -5);  // the joined layer follows
  ExpectWindow(2, 0, 0, 240, 200);                      // the unaffected layer stays
  H->SimulateMouseMove(C, 400, 400, {ssLeft});          // outside the plot area: ignored
  ExpectWindow(1, -5, 10, 115, 110);
  EXPECT_EQ(ZoomPans, 2);
  const int before = C->HistoryIndex();
  H->SimulateMouseUp(C, mbLeft, 160, 140);
  EXPECT_NE(C->HistoryIndex(), before);  // the release records the windows
  ASSERT_TRUE(C->ZoomHistoryBack());
  ExpectWindow(1, 0, 0, 120, 100);

  C->SetMouseAction(maPanHoriz);
  Drag(150, 120, 170, 150);
  ExpectWindow(1, -10, 0, 110, 100);
}

TEST_F(RChartMouse, PanningStopsAtTheLimitsKeepingTheWidth) {
  C->SetPanZoomLimits(-20, -1000, 300, 1000);
  EXPECT_EQ(C->LimitXLow(), -20);
  EXPECT_EQ(C->LimitYLow(), -1000);
  EXPECT_EQ(C->LimitXHigh(), 300);
  EXPECT_EQ(C->LimitYHigh(), 1000);
  C->SetMouseAction(maPan);
  Drag(100, 120, 200, 120);  // 100 pixels right: -100 .. 140 would pass the limit
  ExpectWindow(1, -20, 0, 220, 200);
  C->SetPanZoomLimits(0, 0, 0, 0);  // no limits
  Drag(100, 120, 200, 120);
  ExpectWindow(1, -120, 0, 120, 200);
  // Limits on x alone leave y free (a pair of zeros is no limit, not the window 0 .. 0).
  C->SetPanZoomLimits(-200, 0, 200, 0);
  Drag(100, 120, 100, 140);
  ExpectWindow(1, -120, 20, 120, 220);
}

TEST_F(RChartMouse, ZoomWindowsFollowTheDragDirection) {
  C->SetMouseAction(maZoomWindPos);
  Drag(100, 50, 200, 150);  // top left to bottom right
  ExpectWindow(1, 50, 70, 150, 170);  // both axes ascending
  C->SetRange(1, 0, 0, 240, 200);
  C->SetMouseAction(maZoomWind);
  Drag(100, 50, 200, 150);
  ExpectWindow(1, 50, 170, 150, 70);  // the y axis now runs downwards
  EXPECT_EQ(ZoomPans, 2);
  ASSERT_TRUE(C->ZoomHistoryBack());  // a zoom window goes into the history
  ExpectWindow(1, 0, 0, 240, 200);
}

TEST_F(RChartMouse, ZoomDragScalesAboutTheCentre) {
  C->SetMouseAction(maZoomDrag);
  Drag(100, 100, 130, 100);  // 30 of 300 pixels right: 0.9 of the width
  ExpectWindow(1, 12, 0, 228, 200);
}

// A band ends without trace whatever the button; a line band counts when its ends differ.
TEST_F(RChartMouse, RubberBandsAreReportedAndLeaveNoFigure) {
  std::vector<std::array<double, 5>> bands;
  C->OnRubberBand = [&](TObject*, int L, double x1, double y1, double x2, double y2) {
    bands.push_back({double(L), x1, y1, x2, y2});
  };
  C->SetMouseAffectsLayer(2, true);
  C->SetRange(2, 0, 0, 24, 20);
  C->SetMouseAction(maRubberBand);
  Form->UpdateNow();
  const std::vector<uint32_t> clean = Snapshot();
  Drag(100, 100, 200, 100);  // purely horizontal
  EXPECT_NE(Surface, clean);  // the XOR line was there while dragging
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0], (std::array<double, 5>{1, 50, 120, 150, 120}));
  EXPECT_EQ(bands[1], (std::array<double, 5>{2, 5, 12, 15, 12}));
  EXPECT_EQ(Snapshot(), clean);
  ExpectWindow(1, 0, 0, 240, 200);  // a rubber band zooms nothing

  bands.clear();
  for (TMouseButton b : {mbRight, mbMiddle}) {
    H->SimulateMouseDown(C, mbLeft, 100, 100);
    H->SimulateMouseMove(C, 150, 150, {ssLeft});
    H->SimulateMouseDown(C, b, 150, 150);
    H->SimulateMouseUp(C, b, 150, 150);  // another button ends the band
    EXPECT_EQ(Snapshot(), clean) << int(b);
    H->SimulateMouseUp(C, mbLeft, 150, 150);
    H->AdvanceClock(1000);
  }
  EXPECT_TRUE(bands.empty());
}

TEST_F(RChartMouse, BandEndsThatCancelChangeNothing) {
  C->SetMouseAction(maZoomWind);
  Form->UpdateNow();
  const std::vector<uint32_t> clean = Snapshot();
  Drag(100, 100, 200, 150, mbRight);  // a right drag starts no band
  Drag(100, 100, 200, 100);           // a rectangle without height
  ExpectWindow(1, 0, 0, 240, 200);
  EXPECT_EQ(Snapshot(), clean);
  EXPECT_EQ(ZoomPans, 0);
  H->SimulateMouseDown(C, mbLeft, 100, 100);
  H->SimulateMouseMove(C, 200, 150, {ssLeft});
  H->SimulateMouseDown(C, mbRight, 200, 150);
  H->SimulateMouseUp(C, mbRight, 200, 150);  // a right release during the drag
  ExpectWindow(1, 0, 0, 240, 200);
  EXPECT_EQ(Snapshot(), clean);
  H->SimulateMouseUp(C, mbLeft, 200, 150);
  ExpectWindow(1, 0, 0, 240, 200);
}

TEST_F(RChartMouse, SelectedRectanglesAreReportedInOrder) {
  std::vector<std::array<double, 4>> rects;
  C->OnSelectRect = [&](TObject*, int, double x1, double y1, double x2, double y2) {
    rects.push_back({x1, y1, x2, y2});
  };
  C->SetMouseAction(maSelectRect);
  Drag(200, 150, 100, 50);  // bottom right to top left
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (std::array<double, 4>{50, 70, 150, 170}));
  ExpectWindow(1, 0, 0, 240, 200);
}

TEST_F(RChartMouse, DoubleClickStartsNoBand) {
  int bands = 0;
  C->OnRubberBand = [&](TObject*, int, double, double, double, double) { ++bands; };
  C->SetMouseAction(maRubberBand);
  H->SimulateDblClick(C, 100, 100);
  EXPECT_EQ(bands, 0);
  H->SimulateMouseMove(C, 150, 150, {ssLeft});
  H->SimulateMouseUp(C, mbLeft, 150, 150);
  EXPECT_EQ(bands, 0);  // the press after the double click was swallowed
}

TEST_F(RChartMouse, DraggingCrossHairsAndLabels) {
  std::vector<TCrossHair*> moved;
  C->OnCrossHairMove = [&](TObject*, TCrossHair* W) { moved.push_back(W); };
  C->SetMouseAction(maDragCrossH);
  Drag(100, 100, 120, 110);  // all cross-hairs off: the first one moves
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved.back(), C->CrossHair(1));
  EXPECT_DOUBLE_EQ(C->CrossHair(1)->PosX(), 70);
  EXPECT_DOUBLE_EQ(C->CrossHair(1)->PosY(), 110);
  C->CrossHair(3)->SetLayer(1);
  C->CrossHair(3)->SetMode(chVert);
  C->CrossHair(3)->SetPos(200, 50);  // the vertical line at x = 250
  C->CrossHair(1)->SetMode(chHoriz);  // its line at y = 110
  Drag(245, 60, 240, 60);  // nearer to cross-hair 3's line than to 1's
  EXPECT_EQ(moved.back(), C->CrossHair(3));
  EXPECT_DOUBLE_EQ(C->CrossHair(3)->PosX(), 190);

  std::vector<TTextLabel*> labels;
  C->OnTextLabelMove = [&](TObject*, TTextLabel* W) { labels.push_back(W); };
  C->AddTextLabel(20, 20, "far", clBlack, 0);
  const int near = C->AddTextLabel(150, 150, "near", clBlack, 0);
  C->TextLabels(near)->SetAttachToData(tlamXOnly);
  C->TextLabels(near)->SetPosY(70);  // pixel y
  C->SetMouseAction(maDragLabel);
  Drag(205, 75, 215, 95);
  EXPECT_EQ(labels.back(), C->TextLabels(near));
  EXPECT_DOUBLE_EQ(C->TextLabels(near)->PosX(), 165);  // data x
  EXPECT_DOUBLE_EQ(C->TextLabels(near)->PosY(), 95);   // pixel y
}

TEST_F(RChartMouse, PositionIsReportedForEveryMovement) {
  std::vector<std::string> log;
  C->OnMouseMoveInChart = [&](TObject*, bool In, TShiftState, double X, double Y) {
    log.push_back(std::string(In ? "in " : "out ") + std::to_string(int(X)) + " " +
                  std::to_string(int(Y)));
  };
  H->SimulateMouseMove(C, 150, 120);
  H->SimulateMouseMove(C, 20, 120);
  EXPECT_EQ(log, (std::vector<std::string>{"in 100 100", "out -30 100"}));
  EXPECT_DOUBLE_EQ(C->MousePosX(), 100);  // kept from the last position inside
}

TEST_F(RChartMouse, CursorFollowsTheActionUnlessFixed) {
  C->SetMouseAction(maPan);
  H->SimulateMouseMove(C, 150, 120);
  EXPECT_EQ(Screen().Cursor(), crDefault);  // MouseCursorFixed
  C->SetMouseCursorFixed(false);
  const std::pair<TMouseActMode, TCursor> cases[] = {
      {maPan, 1}, {maZoomWind, 2}, {maZoomDrag, 3}, {maZoomWindPos, 4}, {maNone, crCross},
      {maRubberBand, crDefault}};
  for (const auto& [mode, cursor] : cases) {
    C->SetMouseAction(mode);
    H->SimulateMouseMove(C, 151, 121);
    H->SimulateMouseMove(C, 150, 120);
    EXPECT_EQ(Screen().Cursor(), cursor) << int(mode);
  }
  C->SetMouseAction(maPan);
  H->SimulateMouseMove(C, 10, 10);  // outside the plot area
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST_F(RChartMouse, RectangleQueryRecordsItsCorners) {
  C->StartRectQuery();
  EXPECT_EQ(C->QueryState(), 1);
  H->SimulateMouseDown(C, mbLeft, 100, 100);
  EXPECT_EQ(C->QueryState(), 2);
  H->SimulateMouseMove(C, 400, 180, {ssLeft});
  H->SimulateMouseUp(C, mbLeft, 180, 180);
  EXPECT_EQ(C->QueryState(), 3);
  EXPECT_EQ(C->QueryRect(), Rect(100, 100, 180, 180));
  C->StartRectQuery();
  H->AdvanceClock(1000);
  H->SimulateMouseDown(C, mbRight, 100, 100);  // a right press cancels
  EXPECT_EQ(C->QueryState(), 0);
}

}  // namespace
}  // namespace quor::test
