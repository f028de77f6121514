// The grid driven with synthetic input: layout and hit testing, painting, selection, keyboard,
// scroll bars, and sizing and moving by mouse.
#include "platform/ui/Grids.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "tests/ReferenceImage.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

// A 8 x 20 grid of 40 x 20 cells (pitch 41 x 21 with the lines) on the whole 300 x 200 client
// area. Both bars show, so the cells get 284 x 184 pixels: 5 whole scrolling columns and 7 whole
// scrolling rows; the last top-left cell that still shows the last cell whole is (3, 13).
class GridTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Grid = Make<TDrawGrid>(Form.get(), Bounds(0, 0, 300, 200));
    Grid->SetColCount(8);
    Grid->SetRowCount(20);
    Grid->SetDefaultColWidth(40);
    Grid->SetDefaultRowHeight(20);
    Grid->OnTopLeftChanged = [this](TObject*) { ++TopLeftChanges; };
  }
  void Focus() {
    ShowForm();
    Grid->SetFocus();
  }
  TPoint Centre(int ACol, int ARow) const {
    const TRect r = Grid->CellRect(ACol, ARow);
    return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void ClickCell(int ACol, int ARow, TShiftState Shift = {}) {
    const TPoint p = Centre(ACol, ARow);
    H->SimulateClick(Grid, p.X, p.Y, mbLeft, Shift);
  }
  TScrollBar* Bar(TScrollBarKind Kind) const {
    for (int i = 0; i < Grid->ControlCount(); ++i)
      if (auto* b = dynamic_cast<TScrollBar*>(Grid->Controls(i)); b != nullptr && b->Kind() == Kind) return b;
    return nullptr;
  }
  TGridCoord Cur() const { return {Grid->Col(), Grid->Row()}; }

  TDrawGrid* Grid = nullptr;
  int TopLeftChanges = 0;
};

// ---- layout

TEST_F(GridTest, CellRectsFollowWidthsLinesAndScrolling) {
  EXPECT_EQ(Grid->CellRect(0, 0), Rect(0, 0, 40, 20));
  EXPECT_EQ(Grid->CellRect(1, 0), Rect(41, 0, 81, 20));
  EXPECT_EQ(Grid->CellRect(2, 3), Rect(82, 63, 122, 83));
  EXPECT_EQ(Grid->GridArea(), Rect(0, 0, 284, 184));
  Grid->SetColWidths(1, 10);
  EXPECT_EQ(Grid->CellRect(2, 0), Rect(52, 0, 92, 20));
  Grid->SetGridLineWidth(3);
  EXPECT_EQ(Grid->CellRect(2, 1), Rect(56, 23, 96, 43));
  Grid->SetGridLineWidth(1);
  // Scrolled out: an empty rectangle; the fixed column stays, the next one is LeftCol.
  Grid->SetLeftCol(2);
  EXPECT_EQ(Grid->CellRect(1, 0), Rect(0, 0, 0, 0));
  EXPECT_EQ(Grid->CellRect(2, 0), Rect(41, 0, 81, 20));
  // Far past the visible area, and outside the grid, there is no rectangle either.
  EXPECT_EQ(Grid->CellRect(2, 19), Rect(0, 0, 0, 0));
  EXPECT_EQ(Grid->CellRect(8, 0), Rect(0, 0, 0, 0));
  EXPECT_EQ(Grid->CellRect(-1, 0), Rect(0, 0, 0, 0));
}

TEST_F(GridTest, MouseToCellHitsCellsAndTheirLinesOnly) {
  struct Case {
    int X, Y, Col, Row;
  } cases[] = {
      {0, 0, 0, 0},    {40, 19, 0, 0},   {41, 20, 1, 0},  {41, 21, 1, 1},  {283, 183, 6, 8},
      {284, 10, -1, -1},  // on the vertical bar
      {10, 184, -1, -1},  // on the horizontal bar
      {-1, 5, -1, -1},
  };
  for (const Case& c : cases) {
    int col = 99, row = 99;
    Grid->MouseToCell(c.X, c.Y, col, row);
    EXPECT_EQ(col, c.Col) << c.X << "," << c.Y;
    EXPECT_EQ(row, c.Row) << c.X << "," << c.Y;
  }
  // Past the last column there is no cell even inside the area.
  Grid->SetColCount(3);
  EXPECT_EQ(Grid->MouseCoord(200, 10), (TGridCoord{-1, -1}));
}

TEST_F(GridTest, DefaultColWidthResetsEveryColumnAndRowHeightEveryRow) {
  Grid->SetColWidths(0, 80);
  Grid->SetColWidths(5, 7);
  Grid->SetRowHeights(2, 50);
  Grid->SetDefaultColWidth(30);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(Grid->ColWidths(c), 30) << c;
  EXPECT_EQ(Grid->RowHeights(2), 50);
  Grid->SetDefaultRowHeight(15);
  EXPECT_EQ(Grid->RowHeights(2), 15);
  // New columns take the default; bad indexes read 0 and are ignored; negative sizes are 0.
  Grid->SetColCount(10);
  EXPECT_EQ(Grid->ColWidths(9), 30);
  Grid->SetColWidths(10, 99);
  EXPECT_EQ(Grid->ColWidths(10), 0);
  EXPECT_EQ(Grid->ColWidths(-1), 0);
  Grid->SetColWidths(3, -5);
  EXPECT_EQ(Grid->ColWidths(3), 0);
  // Huge sizes and many fixed cells cannot overflow the layout's sums.
  Grid->SetColWidths(0, 2147483647);
  EXPECT_EQ(Grid->ColWidths(0), 1 << 20);
  EXPECT_EQ(Grid->CellRect(1, 1), Rect(0, 0, 0, 0));  // pushed out of the area
  Grid->SetDefaultRowHeight(2000000000);
  Grid->SetRowCount(100000);
  Grid->SetFixedRows(99999);
  EXPECT_EQ(Grid->CellRect(0, 0), Rect(0, 0, 1 << 20, 1 << 20));
  EXPECT_EQ(Grid->CellRect(0, 1), Rect(0, 0, 0, 0));
  EXPECT_EQ(Grid->MouseCoord(5, 5), (TGridCoord{0, 0}));
}

TEST_F(GridTest, CountsKeepAScrollingPartAndTheCurrentCellInside) {
  EXPECT_THROW(Grid->SetFixedCols(8), EInvalidGridOperation);
  EXPECT_THROW(Grid->SetFixedRows(-1), EInvalidGridOperation);
  Grid->SetFixedRows(2);
  EXPECT_EQ(Grid->Row(), 2);  // the current cell left the fixed part
  Grid->SetRowCount(2);       // the fixed rows give way
  EXPECT_EQ(Grid->FixedRows(), 1);
  EXPECT_EQ(Grid->Row(), 1);
  Grid->SetRowCount(20);
  Grid->SetCol(7);
  Grid->SetRow(19);
  Grid->SetColCount(4);
  Grid->SetRowCount(5);
  EXPECT_EQ(Cur(), (TGridCoord{3, 4}));
  EXPECT_EQ(Grid->TopRow(), 1);  // everything fits now
  Grid->SetFixedCols(0);
  Grid->SetCol(0);
  EXPECT_EQ(Grid->Col(), 0);
}

TEST_F(GridTest, VisibleCountsAndTheTopLeftLimits) {
  EXPECT_EQ(Grid->VisibleColCount(), 5);
  EXPECT_EQ(Grid->VisibleRowCount(), 7);
  Grid->SetTopRow(100);
  Grid->SetLeftCol(100);
  EXPECT_EQ(Grid->TopRow(), 13);
  EXPECT_EQ(Grid->LeftCol(), 3);
  EXPECT_EQ(TopLeftChanges, 2);
  Grid->SetTopRow(13);  // unchanged: no event
  Grid->SetTopRow(0);   // into the fixed part: clamped to the first scrolling row
  EXPECT_EQ(Grid->TopRow(), 1);
  EXPECT_EQ(TopLeftChanges, 3);
  // A row taller than the area still shows alone; the count stays at least 1.
  Grid->SetRowHeights(19, 500);
  EXPECT_EQ(Grid->VisibleRowCount(), 7);
  Grid->SetTopRow(19);
  EXPECT_EQ(Grid->TopRow(), 19);
  EXPECT_EQ(Grid->VisibleRowCount(), 1);
}

// ---- painting

TEST_F(GridTest, ClassicLookOfFixedAndScrollingCellsAndLines) {
  ShowForm();
  EXPECT_EQ(PixelAt(Grid, 20, 10), ColorToRGB(clBtnFace));       // fixed cell
  EXPECT_EQ(PixelAt(Grid, 0, 0), ColorToRGB(clBtnHighlight));    // its raised edge
  EXPECT_EQ(PixelAt(Grid, 39, 10), ColorToRGB(clBtnShadow));
  EXPECT_EQ(PixelAt(Grid, 40, 10), ColorToRGB(clBlack));         // line among fixed cells
  EXPECT_EQ(PixelAt(Grid, 81, 30), ColorToRGB(clSilver));        // line among scrolling cells
  EXPECT_EQ(PixelAt(Grid, 100, 41), ColorToRGB(clSilver));
  EXPECT_EQ(PixelAt(Grid, 100, 52), ColorToRGB(clWindow));       // plain cell
  Grid->SetFixedColor(clYellow);
  Grid->SetOptions(Grid->Options() - goVertLine - goFixedHorzLine);
  EXPECT_EQ(PixelAt(Grid, 20, 10), clYellow);
  EXPECT_EQ(PixelAt(Grid, 81, 30), ColorToRGB(clWindow));  // the room stays, without the line
  EXPECT_EQ(PixelAt(Grid, 60, 20), clYellow);
  EXPECT_EQ(PixelAt(Grid, 40, 10), ColorToRGB(clBlack));
  EXPECT_EQ(Grid->CellRect(1, 1), Rect(41, 21, 81, 41));
}

TEST_F(GridTest, SelectedCellsAreHighlightedButThePlainCurrentCellIsNot) {
  Grid->SetSelection({1, 1, 2, 2});
  ShowForm();
  EXPECT_EQ(PixelAt(Grid, Centre(2, 2).X, Centre(2, 2).Y), ColorToRGB(clHighlight));
  EXPECT_EQ(PixelAt(Grid, Centre(1, 1).X, Centre(1, 1).Y), ColorToRGB(clWindow));
  EXPECT_EQ(PixelAt(Grid, Centre(3, 3).X, Centre(3, 3).Y), ColorToRGB(clWindow));
  Grid->SetOptions(Grid->Options() + goDrawFocusSelected);
  EXPECT_EQ(PixelAt(Grid, Centre(1, 1).X, Centre(1, 1).Y), ColorToRGB(clHighlight));
}

TEST_F(GridTest, OnDrawCellGetsEveryShownCellWithItsState) {
  struct Drawn {
    int Col, Row;
    TRect R;
    TGridDrawState State;
  };
  std::vector<Drawn> drawn;
  Grid->OnDrawCell = [&](TObject*, int C, int R, TRect Rc, TGridDrawState S) { drawn.push_back({C, R, Rc, S}); };
  Grid->SetSelection({2, 2, 3, 3});
  Grid->SetTopRow(2);
  Focus();
  drawn.clear();
  Grid->Repaint();
  Form->UpdateNow();
  // Rows 0 and 2..9 (the last in part) times columns 0..6.
  ASSERT_EQ(drawn.size(), size_t(9 * 7));
  auto at = [&](int C, int R) {
    for (const Drawn& d : drawn)
      if (d.Col == C && d.Row == R) return d;
    ADD_FAILURE() << "cell " << C << "," << R << " not drawn";
    return Drawn{};
  };
  EXPECT_EQ(at(0, 0).State, TGridDrawState{gdFixed});
  EXPECT_EQ(at(2, 0).State, TGridDrawState{gdFixed});
  EXPECT_EQ(at(2, 2).State, TGridDrawState{gdFocused});
  EXPECT_EQ(at(3, 3).State, TGridDrawState{gdSelected});
  EXPECT_EQ(at(4, 4).State, TGridDrawState{});
  EXPECT_EQ(at(2, 2).R, Grid->CellRect(2, 2));
  EXPECT_EQ(at(2, 2).R, Rect(82, 21, 122, 41));
  for (const Drawn& d : drawn) EXPECT_NE(d.Row, 1) << "a scrolled-out row was drawn";
  // Without default drawing the handler paints alone on the grid's own colour.
  Grid->SetDefaultDrawing(false);
  EXPECT_EQ(PixelAt(Grid, 20, 10), ColorToRGB(clWindow));
}

// ---- selection

TEST_F(GridTest, ClicksShiftClicksAndDragsSelect) {
  Focus();
  ClickCell(2, 3);
  EXPECT_EQ(Cur(), (TGridCoord{2, 3}));
  EXPECT_EQ(Grid->Selection(), (TGridRect{2, 3, 2, 3}));
  ClickCell(4, 5, TShiftState{ssShift});
  EXPECT_EQ(Grid->Selection(), (TGridRect{2, 3, 4, 5}));
  EXPECT_EQ(Cur(), (TGridCoord{4, 5}));
  // Dragging from (3, 2) back up to (1, 1).
  const TPoint from = Centre(3, 2), to = Centre(1, 1);
  H->SimulateMouseDown(Grid, mbLeft, from.X, from.Y);
  H->SimulateMouseMove(Grid, to.X, to.Y);
  H->SimulateMouseUp(Grid, mbLeft, to.X, to.Y);
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 3, 2}));
  // A click on a fixed cell selects nothing.
  ClickCell(0, 4);
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 3, 2}));
  // Without range selection a shift-click moves the single cell.
  Grid->SetOptions(Grid->Options() - goRangeSelect);
  ClickCell(5, 6, TShiftState{ssShift});
  EXPECT_EQ(Grid->Selection(), (TGridRect{5, 6, 5, 6}));
}

TEST_F(GridTest, RowSelectSpansAllScrollingColumns) {
  Grid->SetOptions(Grid->Options() + goRowSelect);
  Focus();
  ClickCell(3, 2);
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 2, 7, 2}));
  H->SimulateKey(VK_DOWN, TShiftState{ssShift});
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 2, 7, 3}));
  // Left and right scroll instead of moving.
  H->SimulateKey(VK_RIGHT);
  EXPECT_EQ(Grid->LeftCol(), 2);
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 2, 7, 3}));
  ShowForm();
  EXPECT_EQ(PixelAt(Grid, Centre(3, 3).X, Centre(3, 3).Y), ColorToRGB(clHighlight));
}

TEST_F(GridTest, OnSelectCellVetoKeepsTheCurrentCell) {
  std::vector<std::string> asked;
  Grid->OnSelectCell = [&](TObject*, int C, int R, bool& Can) {
    asked.push_back(std::to_string(C) + "," + std::to_string(R));
    Can = R != 4;
  };
  int clicks = 0;
  Grid->OnClick = [&](TObject*) { ++clicks; };
  Focus();
  ClickCell(2, 3);
  H->SimulateKey(VK_DOWN);
  EXPECT_EQ(Cur(), (TGridCoord{2, 3}));
  ClickCell(5, 4);
  EXPECT_EQ(Cur(), (TGridCoord{2, 3}));
  EXPECT_EQ(Grid->Selection(), (TGridRect{2, 3, 2, 3}));
  ClickCell(5, 5);
  EXPECT_EQ(Cur(), (TGridCoord{5, 5}));
  EXPECT_EQ(asked, (std::vector<std::string>{"2,3", "2,4", "5,4", "5,5"}));
  EXPECT_EQ(clicks, 2);  // only the moves that happened
}

// ---- keyboard

TEST_F(GridTest, KeyboardNavigationScrollsTheCurrentCellIntoView) {
  Focus();
  struct Case {
    Word Key;
    TShiftState Shift;
    int Col, Row, LeftCol, TopRow;
  } cases[] = {
      {VK_RIGHT, {}, 2, 1, 1, 1},       {VK_DOWN, {}, 2, 2, 1, 1},
      {VK_END, {}, 7, 2, 3, 1},         {VK_HOME, {}, 1, 2, 1, 1},
      {VK_UP, {}, 1, 1, 1, 1},          {VK_UP, {}, 1, 1, 1, 1},  // stays below the fixed row
      {VK_LEFT, {}, 1, 1, 1, 1},        {VK_NEXT, {}, 1, 8, 1, 8},
      {VK_NEXT, {}, 1, 15, 1, 13},      {VK_PRIOR, {}, 1, 8, 1, 6},
      {VK_END, {ssCtrl}, 7, 19, 3, 13}, {VK_HOME, {ssCtrl}, 1, 1, 1, 1},
      {VK_DOWN, {}, 1, 2, 1, 1},        {VK_DOWN, {}, 1, 3, 1, 1},
  };
  for (const Case& c : cases) {
    H->SimulateKey(c.Key, c.Shift);
    EXPECT_EQ(Cur(), (TGridCoord{c.Col, c.Row})) << "key " << c.Key;
    EXPECT_EQ(Grid->LeftCol(), c.LeftCol) << "key " << c.Key;
    EXPECT_EQ(Grid->TopRow(), c.TopRow) << "key " << c.Key;
  }
  // Walking down row by row scrolls one row once the bottom is reached.
  for (int i = 0; i < 5; ++i) H->SimulateKey(VK_DOWN);
  EXPECT_EQ(Grid->Row(), 8);
  EXPECT_EQ(Grid->TopRow(), 2);
  H->SimulateKey(VK_RIGHT, TShiftState{ssShift});
  H->SimulateKey(VK_DOWN, TShiftState{ssShift});
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 8, 2, 9}));
}

TEST_F(GridTest, TabMovesOnlyWithGoTabsAndWrapsAtRowEnds) {
  auto* other = Make<TEdit>(Form.get(), Bounds(0, 0, 10, 10));
  other->SetTop(300);
  Focus();
  H->SimulateKey(VK_TAB);
  EXPECT_FALSE(Grid->Focused());  // the dialog keys take Tab
  Grid->SetFocus();
  Grid->SetOptions(Grid->Options() + goTabs);
  Grid->SetCol(7);
  H->SimulateKey(VK_TAB);
  EXPECT_EQ(Cur(), (TGridCoord{1, 2}));
  H->SimulateKey(VK_TAB, TShiftState{ssShift});
  EXPECT_EQ(Cur(), (TGridCoord{7, 1}));
  Grid->SetCol(1);
  Grid->SetRow(1);
  H->SimulateKey(VK_TAB, TShiftState{ssShift});  // the first cell has nowhere to go back to
  EXPECT_EQ(Cur(), (TGridCoord{1, 1}));
  EXPECT_TRUE(Grid->Focused());
}

// ---- scroll bars

TEST_F(GridTest, ScrollBarsShowOnlyWhenNeededAndFollowTheTopLeftCell) {
  ASSERT_NE(Bar(sbVertical), nullptr);
  EXPECT_TRUE(Bar(sbVertical)->Visible());
  EXPECT_TRUE(Bar(sbHorizontal)->Visible());
  Grid->SetTopRow(5);
  EXPECT_EQ(Bar(sbVertical)->Position(), 5);
  Grid->SetColCount(3);
  EXPECT_FALSE(Bar(sbHorizontal)->Visible());
  EXPECT_EQ(Grid->GridArea(), Rect(0, 0, 284, 200));
  Grid->SetScrollBars(ssNone);
  EXPECT_FALSE(Bar(sbVertical)->Visible());
  EXPECT_EQ(Grid->GridArea(), Rect(0, 0, 300, 200));
  EXPECT_EQ(Grid->TopRow(), 5);  // still scrolled, by keyboard and code only
}

TEST_F(GridTest, ScrollingByTheBarsArrowsAndThumb) {
  ShowForm();
  TScrollBar* v = Bar(sbVertical);
  const TRect down = v->ArrowRect(false);
  H->SimulateClick(v, down.Left + 5, down.Top + 5);
  EXPECT_EQ(Grid->TopRow(), 2);
  EXPECT_EQ(TopLeftChanges, 1);
  EXPECT_EQ(Cur(), (TGridCoord{1, 1}));  // scrolling leaves the current cell
  // Without thumb tracking the grid follows the thumb once it is let go.
  const TRect t = v->ThumbRect();
  const int room = v->TrackRect().Height() - t.Height();
  H->SimulateMouseDown(v, mbLeft, 8, t.Top + 2);
  H->SimulateMouseMove(v, 8, t.Top + 2 + room);
  EXPECT_EQ(Grid->TopRow(), 2);
  H->SimulateMouseUp(v, mbLeft, 8, t.Top + 2 + room);
  EXPECT_EQ(Grid->TopRow(), 13);
  Grid->SetOptions(Grid->Options() + goThumbTracking);
  const TRect t2 = v->ThumbRect();
  H->SimulateMouseDown(v, mbLeft, 8, t2.Top + 2);
  H->SimulateMouseMove(v, 8, t2.Top + 2 - room);
  EXPECT_EQ(Grid->TopRow(), 1);
  H->SimulateMouseUp(v, mbLeft, 8, t2.Top + 2 - room);
  TScrollBar* h = Bar(sbHorizontal);
  const TRect right = h->ArrowRect(false);
  H->SimulateClick(h, right.Left + 5, right.Top + 5);
  EXPECT_EQ(Grid->LeftCol(), 2);
}

TEST_F(GridTest, WheelScrollsByRows) {
  ShowForm();
  H->SimulateMouseWheel(Grid, -120 * 3, 50, 50);
  EXPECT_EQ(Grid->TopRow(), 4);
  H->SimulateMouseWheel(Grid, 120 * 10, 50, 50);
  EXPECT_EQ(Grid->TopRow(), 1);
}

TEST_F(GridTest, AMillionRowsScrollToTheEndAndBack) {
  Grid->SetRowCount(1000000);
  Focus();
  H->SimulateKey(VK_END, TShiftState{ssCtrl});
  EXPECT_EQ(Grid->Row(), 999999);
  EXPECT_EQ(Grid->TopRow(), 999999 - 6);
  EXPECT_EQ(Bar(sbVertical)->Position(), 999993);
  H->SimulateKey(VK_HOME, TShiftState{ssCtrl});
  EXPECT_EQ(Grid->TopRow(), 1);
  EXPECT_EQ(Grid->RowCount(), 1000000);
  Grid->SetRowCount(2000000000);  // bounded, not allocated
  EXPECT_LT(Grid->RowCount(), 2000000000);
}

// A 3-row, 2-column heading block with captions, a selected block and a focused cell.
TEST_F(GridTest, ScreenshotOfFixedRowsAndColumnsMatchesTheReference) {
  Grid->SetFixedCols(2);
  Grid->SetFixedRows(3);
  Grid->SetColWidths(0, 24);
  Grid->OnDrawCell = [this](TObject*, int C, int R, TRect Rc, TGridDrawState) {
    Grid->Canvas()->TextRect(Rc, Rc.Left + 2, Rc.Top + 3, std::to_string(C) + ":" + std::to_string(R));
  };
  Grid->SetSelection({3, 4, 4, 6});
  Focus();
  const ScopedTempFolder dir("quor-grid");
  const std::string shot = dir.Path("shot.png");
  H->SaveScreenshot(Form.get(), shot);
  ExpectFileMatchesReference(shot, "platform/ui/data/grid_fixed.png");
}

// ---- sizing by mouse

TEST_F(GridTest, DraggingAHeadingLineSizesTheColumnOrRow) {
  Grid->SetOptions(Grid->Options() + goColSizing + goRowSizing);
  ShowForm();
  H->SimulateMouseMove(Grid, 81, 10);
  EXPECT_EQ(Grid->Cursor(), crHSplit);
  H->SimulateMouseDown(Grid, mbLeft, 81, 10);  // the line right of column 1
  H->SimulateMouseMove(Grid, 101, 10);
  EXPECT_EQ(Grid->ColWidths(1), 60);
  H->SimulateMouseMove(Grid, 20, 10);  // past its left edge: hidden, not negative
  EXPECT_EQ(Grid->ColWidths(1), 0);
  H->SimulateMouseMove(Grid, 71, 10);
  H->SimulateMouseUp(Grid, mbLeft, 71, 10);
  EXPECT_EQ(Grid->ColWidths(1), 30);
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 1, 1}));  // sizing selected nothing
  // Row 2's bottom line, grabbed in the fixed column.
  H->SimulateMouseDown(Grid, mbLeft, 20, 62);
  H->SimulateMouseUp(Grid, mbLeft, 20, 72);
  EXPECT_EQ(Grid->RowHeights(2), 30);
  H->SimulateMouseMove(Grid, 100, 100);
  EXPECT_EQ(Grid->Cursor(), crDefault);
  // Without the option the line is only a line.
  Grid->SetOptions(Grid->Options() - goColSizing);
  H->SimulateMouseDown(Grid, mbLeft, 71, 10);
  H->SimulateMouseUp(Grid, mbLeft, 100, 10);
  EXPECT_EQ(Grid->ColWidths(1), 30);
}

// ---- moving by heading

TEST_F(GridTest, DraggingAHeadingMovesItsColumnOrRowWithTheCurrentCell) {
  std::vector<std::pair<int, int>> cols, rows;
  Grid->OnColumnMoved = [&cols](TObject*, int From, int To) { cols.emplace_back(From, To); };
  Grid->OnRowMoved = [&rows](TObject*, int From, int To) { rows.emplace_back(From, To); };
  Grid->SetColWidths(2, 50);
  ShowForm();
  ClickCell(2, 3);
  auto drag = [this](TGridCoord From, TGridCoord Via, TGridCoord To) {
    const TPoint a = Centre(From.X, From.Y), b = Centre(Via.X, Via.Y), c = Centre(To.X, To.Y);
    H->SimulateMouseDown(Grid, mbLeft, a.X, a.Y);
    H->SimulateMouseMove(Grid, b.X, b.Y);
    H->SimulateMouseMove(Grid, c.X, c.Y);
    H->SimulateMouseUp(Grid, mbLeft, c.X, c.Y);
  };
  // Without the options a heading drag moves nothing.
  drag({2, 0}, {3, 0}, {4, 0});
  drag({0, 5}, {0, 4}, {0, 2});
  EXPECT_TRUE(cols.empty());
  EXPECT_TRUE(rows.empty());

  Grid->SetOptions(Grid->Options() + goColMoving + goRowMoving);
  drag({2, 0}, {3, 0}, {4, 0});
  EXPECT_EQ(cols, (std::vector<std::pair<int, int>>{{2, 4}}));
  EXPECT_EQ(Grid->ColWidths(4), 50);  // the width travels with its column
  EXPECT_EQ(Grid->ColWidths(2), 40);
  EXPECT_EQ(Cur(), (TGridCoord{4, 3}));
  // Row 5 dropped on row 2: rows 2..4 shift down, so the current row 3 becomes 4.
  drag({0, 5}, {0, 4}, {0, 2});
  EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{5, 2}}));
  EXPECT_EQ(Cur(), (TGridCoord{4, 4}));
  EXPECT_EQ(Grid->Selection(), (TGridRect{4, 4, 4, 4}));

  // Released on its own heading, or over the fixed corner after passing no other column: no move.
  drag({3, 0}, {3, 0}, {3, 0});
  drag({3, 0}, {0, 0}, {0, 0});
  EXPECT_EQ(cols.size(), 1u);
  // A cell drag still selects, and a heading line still sizes rather than moves.
  Grid->SetOptions(Grid->Options() + goColSizing);
  const TRect r1 = Grid->CellRect(1, 0);
  H->SimulateMouseDown(Grid, mbLeft, r1.Right, 10);
  H->SimulateMouseUp(Grid, mbLeft, r1.Right + 20, 10);
  EXPECT_EQ(Grid->ColWidths(1), 60);
  EXPECT_EQ(cols.size(), 1u);
}

// ---- editing in place

class GridEditTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Grid->SetOptions(Grid->Options() + goEditing);
    Grid->OnGetEditText = [this](TObject*, int C, int R, std::string& V) { V = Data[{C, R}]; };
    Grid->OnSetEditText = [this](TObject*, int C, int R, const std::string& V) {
      Data[{C, R}] = V;
      Sets.push_back(V);
    };
    Data[{1, 1}] = "old";
    Focus();
  }
  std::string EditText() const { return Grid->InplaceEditor() ? Grid->InplaceEditor()->Text() : "-"; }
  std::map<std::pair<int, int>, std::string> Data;
  std::vector<std::string> Sets;
};

TEST_F(GridEditTest, TypingEditsTheCellAndEnterEndsTheEditing) {
  H->SimulateText("4");
  ASSERT_TRUE(Grid->EditorMode());
  EXPECT_EQ(Grid->InplaceEditor()->BoundsRect(), Grid->CellRect(1, 1));
  EXPECT_TRUE(Grid->InplaceEditor()->Focused());
  H->SimulateText("2");
  EXPECT_EQ(EditText(), "42");
  EXPECT_EQ(Sets, (std::vector<std::string>{"4", "42"}));  // every change reaches the cell
  H->SimulateKey(VK_RETURN);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_FALSE(Grid->InplaceEditor()->Visible());
  EXPECT_TRUE(Grid->Focused());
  EXPECT_EQ((Data[{1, 1}]), "42");
  // Enter opens it again with the cell's text.
  H->SimulateKey(VK_RETURN);
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_EQ(EditText(), "42");
}

TEST_F(GridEditTest, EscapePutsBackTheTextTheEditingStartedWith) {
  H->SimulateKey(VK_F2);
  ASSERT_TRUE(Grid->EditorMode());
  EXPECT_EQ(EditText(), "old");
  H->SimulateText("new");
  EXPECT_EQ((Data[{1, 1}]), "new");
  H->SimulateKey(VK_ESCAPE);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_EQ((Data[{1, 1}]), "old");
  EXPECT_TRUE(Grid->Focused());
}

TEST_F(GridEditTest, MovingEndsTheEditingAndClicksOpenItOnTheCurrentCell) {
  H->SimulateText("7");
  H->SimulateKey(VK_DOWN);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_EQ(Cur(), (TGridCoord{1, 2}));
  EXPECT_EQ((Data[{1, 1}]), "7");
  // The first click only selects; a click on the current cell edits it.
  ClickCell(3, 3);
  EXPECT_FALSE(Grid->EditorMode());
  ClickCell(3, 3);
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_EQ(Grid->InplaceEditor()->BoundsRect(), Grid->CellRect(3, 3));
  // Scrolled out of view the editor hides and comes back with its cell.
  Grid->SetTopRow(6);
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_FALSE(Grid->InplaceEditor()->Visible());
  Grid->SetTopRow(1);
  EXPECT_TRUE(Grid->InplaceEditor()->Visible());
  EXPECT_EQ(Grid->InplaceEditor()->BoundsRect(), Grid->CellRect(3, 3));
  // Taking goEditing away ends it.
  Grid->SetOptions(Grid->Options() - goEditing);
  EXPECT_FALSE(Grid->EditorMode());
  H->SimulateText("9");
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_EQ(Sets, (std::vector<std::string>{"7"}));
}

TEST_F(GridEditTest, AlwaysShowEditorFollowsTheCurrentCell) {
  Grid->SetOptions(Grid->Options() + goAlwaysShowEditor);
  Data[{2, 1}] = "right";
  H->SimulateKey(VK_F2);
  Grid->SetCol(2);
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_EQ(EditText(), "right");
}

// A draw grid whose column 2 picks from a list.
class TPickGrid : public TDrawGrid {
 public:
  using TDrawGrid::TDrawGrid;

 protected:
  TInplaceEdit* CreateEditor() override {
    auto* e = new TInplaceEditList(this, this);
    e->PickList()->Add("red");
    e->PickList()->Add("green");
    e->PickList()->Add("blue");
    return e;
  }
  TEditStyle GetEditStyle(int ACol, int) override {
    return ACol == 2 ? esPickList : ACol == 4 ? esEllipsis : esSimple;
  }
};

class GridPickTest : public GridEditTest {
 protected:
  void SetUp() override {
    GridEditTest::SetUp();
    Grid->SetParent(nullptr);
    auto* g = Make<TPickGrid>(Form.get(), Bounds(0, 0, 300, 200));
    g->SetColCount(8);
    g->SetRowCount(20);
    g->SetDefaultColWidth(60);
    g->SetOptions(g->Options() + goEditing);
    g->OnGetEditText = Grid->OnGetEditText;
    g->OnSetEditText = Grid->OnSetEditText;
    Grid = g;
    Data[{2, 1}] = "green";
    Focus();
    Grid->SetCol(2);
  }
  TInplaceEditList* List() const { return dynamic_cast<TInplaceEditList*>(Grid->InplaceEditor()); }
};

TEST_F(GridPickTest, ThePickListChoosesAnItemByMouseAndByKeys) {
  H->SimulateKey(VK_F2);
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(List()->EditStyle(), esPickList);
  const TRect button = List()->ButtonRect();
  EXPECT_EQ(button.Right, Grid->CellRect(2, 1).Width());
  H->SimulateClick(List(), button.Left + 4, 4);
  ASSERT_TRUE(List()->ListVisible());
  // The list hangs below the cell; its third line is "blue".
  List()->Canvas()->Font()->Assign(List()->Font());
  const int item_h = List()->Canvas()->TextHeight("Wg") + 2;  // a line of text and its margins
  const TRect cell = Grid->CellRect(2, 1);
  const TPoint p = Grid->ClientToScreen(Point(cell.Left + 10, cell.Bottom + 1 + 2 * item_h + item_h / 2));
  H->SimulateScreenClick(p.X, p.Y);
  EXPECT_FALSE(List()->ListVisible());
  EXPECT_EQ(List()->Text(), "blue");
  EXPECT_EQ((Data[{2, 1}]), "blue");
  // Alt+Down opens it on the present item; Up and Enter take the one above.
  H->SimulateKey(VK_DOWN, TShiftState{ssAlt});
  ASSERT_TRUE(List()->ListVisible());
  H->SimulateKey(VK_UP);
  H->SimulateKey(VK_RETURN);
  EXPECT_FALSE(List()->ListVisible());
  EXPECT_EQ((Data[{2, 1}]), "green");
  EXPECT_TRUE(Grid->EditorMode());
  // Escape in the list only closes it; a plain column gets no button.
  H->SimulateKey(VK_F4);
  H->SimulateKey(VK_ESCAPE);
  EXPECT_FALSE(List()->ListVisible());
  EXPECT_TRUE(Grid->EditorMode());
  H->SimulateKey(VK_RETURN);
  Grid->SetCol(3);
  H->SimulateKey(VK_F2);
  EXPECT_EQ(List()->EditStyle(), esSimple);
  EXPECT_TRUE(IsRectEmpty(List()->ButtonRect()));
  H->SimulateKey(VK_F4);
  EXPECT_FALSE(List()->ListVisible());
  // The ellipsis button asks the application instead of dropping the list.
  int asked = 0;
  List()->OnEditButtonClick = [&](TObject*) { ++asked; };
  H->SimulateKey(VK_RETURN);
  Grid->SetCol(4);
  H->SimulateKey(VK_F2);
  ASSERT_EQ(List()->EditStyle(), esEllipsis);
  H->SimulateClick(List(), List()->ButtonRect().Left + 4, 4);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(List()->ListVisible());
}

}  // namespace
}  // namespace quor::test
