// The mark selector: the cell layout, the nearest-mark hit test with its ties, the highlight
// following a synthetic pointer, clicks and double clicks, the clamps and the disabled look.
#include "controls/Quor_MarkSel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ReferenceImage.h"
#include "tests/TestSupport.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

struct Hit {
  int X, Y, Mark;
};

class MarkSelTest : public UiTest {
 protected:
  // The default 236 x 178 control at (10, 10): cells of 29 x 29 pixels, centres 14 + 29 k.
  TMarkSel* Make(int W = 236, int H = 178) {
    auto* m = UiTest::Make<TMarkSel>(Form.get(), Bounds(10, 10, W, H));
    m->OnMarkClick = [this](TObject*, int X, int Y, int Mark) {
      Events.push_back("click " + std::to_string(X) + "," + std::to_string(Y) + " " +
                       std::to_string(Mark));
    };
    m->OnMarkDblClick = [this](TObject*, int X, int Y, int Mark) {
      Events.push_back("dbl " + std::to_string(X) + "," + std::to_string(Y) + " " +
                       std::to_string(Mark));
    };
    ShowForm();
    return m;
  }
  std::vector<std::string> Events;
};

TEST_F(MarkSelTest, Defaults) {
  TMarkSel* m = Make();
  EXPECT_EQ(m->Width(), 236);
  EXPECT_EQ(m->Height(), 178);
  EXPECT_EQ(m->NrOfColumns(), 8);
  EXPECT_EQ(m->NrOfRows(), 6);
  EXPECT_EQ(m->Selected(), -1);
  EXPECT_EQ(m->HighlightedMark(), 0);
  EXPECT_EQ(m->CellWidth(), 29);
  EXPECT_EQ(m->CellHeight(), 29);
}

// Marks 48 to 51 lie in a seventh row below the control (kept as laid out).
TEST_F(MarkSelTest, LayoutOfTheCells) {
  TMarkSel* m = Make();
  const std::vector<Hit> centres = {
      {14, 14, 0}, {217, 14, 7}, {14, 43, 8}, {217, 159, 47}, {14, 188, 48}, {101, 188, 51}};
  for (const Hit& c : centres) {
    EXPECT_EQ(m->MarkCentre(c.Mark).X, c.X) << c.Mark;
    EXPECT_EQ(m->MarkCentre(c.Mark).Y, c.Y) << c.Mark;
  }
}

TEST_F(MarkSelTest, NearestMarkWithTiesToTheLowerNumber) {
  TMarkSel* m = Make(8 * 30 + 4, 6 * 30 + 4);  // cells of 30: centres 15 + 30 k
  const std::vector<Hit> hits = {
      {15, 15, 0},  {44, 16, 1},  {30, 15, 0},  // midway between 0 and 1
      {45, 30, 1},                              // midway between 1 and 9
      {30, 45, 8},                              // midway between 8 and 9
      {30, 30, 0},                              // four centres alike
      {31, 31, 9},  {0, 0, 0},    {243, 0, 7},
  };
  for (const Hit& h : hits) EXPECT_EQ(m->MarkAt(h.X, h.Y), h.Mark) << h.X << "," << h.Y;
}

TEST_F(MarkSelTest, BottomPixelsReachTheHiddenRow) {
  TMarkSel* m = Make();
  // Row 6 has its centres at y 159, row 7 at 188: from y 174 on the hidden row is nearer.
  const std::vector<Hit> hits = {{14, 173, 40}, {14, 174, 48}, {101, 177, 51}, {217, 177, 47}};
  for (const Hit& h : hits) EXPECT_EQ(m->MarkAt(h.X, h.Y), h.Mark) << h.X << "," << h.Y;
}

TEST_F(MarkSelTest, HighlightFollowsThePointer) {
  TMarkSel* m = Make();
  const TColor face = ColorToRGB(clBtnFace);
  // Highlight of mark 9 (centre 43, 43): from (33, 33) up to (58, 58).
  EXPECT_EQ(PixelAt(m, 34, 34), face);
  H->SimulateMouseMove(m, 45, 40);
  EXPECT_EQ(m->HighlightedMark(), 9);
  EXPECT_EQ(PixelAt(m, 34, 34), clRed);
  EXPECT_EQ(PixelAt(m, 57, 57), clRed);
  EXPECT_EQ(PixelAt(m, 59, 59), face);
  H->SimulateMouseMove(m, 75, 40);
  EXPECT_EQ(m->HighlightedMark(), 10);
  EXPECT_EQ(PixelAt(m, 34, 34), face);
  EXPECT_EQ(PixelAt(m, 63, 34), clRed);
  EXPECT_TRUE(Events.empty());
}

TEST_F(MarkSelTest, ClickSelectsTheNearestMark) {
  TMarkSel* m = Make(8 * 30 + 4, 6 * 30 + 4);
  H->SimulateClick(m, 30, 15);  // midway between 0 and 1
  EXPECT_EQ(m->Selected(), 0);
  H->SimulateClick(m, 46, 44);
  EXPECT_EQ(m->Selected(), 9);
  EXPECT_EQ(Events, (std::vector<std::string>{"click 30,15 0", "click 46,44 9"}));
  // Away from it, mark 9 (centre 45, 45) shows the selection: a navy outline from (33, 33) to
  // (62, 62) filled white.
  H->SimulateMouseMove(m, 200, 150);
  EXPECT_EQ(PixelAt(m, 33, 40), clNavy);
  EXPECT_EQ(PixelAt(m, 62, 40), clNavy);
  EXPECT_EQ(PixelAt(m, 35, 36), clWhite);
  EXPECT_EQ(PixelAt(m, 32, 40), ColorToRGB(clBtnFace));
}

TEST_F(MarkSelTest, DoubleClickReportsTheMark) {
  TMarkSel* m = Make();
  H->SimulateDblClick(m, 101, 72);  // mark 19: centre (101, 72)
  EXPECT_EQ(m->Selected(), 19);
  ASSERT_FALSE(Events.empty());
  EXPECT_NE(std::find(Events.begin(), Events.end(), "dbl 101,72 19"), Events.end());
}

TEST_F(MarkSelTest, ReleaseWithoutPositionIsIgnored) {
  TMarkSel* m = Make();
  H->SimulateMouseDown(m, mbLeft, 43, 43);
  H->SimulateMouseUp(m, mbLeft, -1, -1);
  EXPECT_EQ(m->Selected(), -1);
  EXPECT_TRUE(Events.empty());
}

TEST_F(MarkSelTest, SettersIgnoreValuesOutOfRange) {
  TMarkSel* m = Make();
  struct Case {
    void (TMarkSel::*Set)(int);
    int (TMarkSel::*Get)() const;
    int Value, Stored;
  };
  const std::vector<Case> cases = {
      {&TMarkSel::SetNrOfColumns, &TMarkSel::NrOfColumns, 0, 8},
      {&TMarkSel::SetNrOfColumns, &TMarkSel::NrOfColumns, 52, 8},
      {&TMarkSel::SetNrOfColumns, &TMarkSel::NrOfColumns, 51, 51},
      {&TMarkSel::SetNrOfRows, &TMarkSel::NrOfRows, 0, 6},
      {&TMarkSel::SetNrOfRows, &TMarkSel::NrOfRows, 52, 6},
      {&TMarkSel::SetNrOfRows, &TMarkSel::NrOfRows, 1, 1},
      {&TMarkSel::SetSelected, &TMarkSel::Selected, 52, -1},
      {&TMarkSel::SetSelected, &TMarkSel::Selected, 51, 51},
      {&TMarkSel::SetSelected, &TMarkSel::Selected, -2, 51},
      {&TMarkSel::SetSelected, &TMarkSel::Selected, -1, -1},
  };
  for (const Case& c : cases) {
    (m->*c.Set)(c.Value);
    EXPECT_EQ((m->*c.Get)(), c.Stored) << c.Value;
  }
}

TEST_F(MarkSelTest, DisabledColours) {
  TMarkSel* m = Make();
  m->SetSelected(9);
  m->SetEnabled(false);
  // Background silver, the selected cell (centre 43, 43) outlined grey from (32, 32) and
  // filled 0xDEDEDE; mark 0's cross in grey.
  EXPECT_EQ(PixelAt(m, 120, 120), clSilver);
  EXPECT_EQ(PixelAt(m, 32, 40), clGray);
  EXPECT_EQ(PixelAt(m, 34, 36), TColor(0xDEDEDE));
  EXPECT_EQ(PixelAt(m, 8, 8), clGray);
  m->SetEnabled(true);
  EXPECT_EQ(PixelAt(m, 120, 120), ColorToRGB(clBtnFace));
  EXPECT_EQ(PixelAt(m, 32, 40), clNavy);
  EXPECT_EQ(PixelAt(m, 34, 36), clWhite);
  EXPECT_EQ(PixelAt(m, 8, 8), clBlack);
}

TEST_F(MarkSelTest, ZeroAsCross) {
  TMarkSel* m = Make();
  // The cross runs from (4, 4) to (30, 30) and from (4, 29) to (30, 3).
  EXPECT_EQ(PixelAt(m, 6, 6), clBlack);
  EXPECT_EQ(PixelAt(m, 6, 27), clBlack);
  m->SetShowZeroAsCross(false);
  EXPECT_EQ(PixelAt(m, 6, 6), ColorToRGB(clBtnFace));
}

TEST_F(MarkSelTest, Picture) {
  TMarkSel* m = Make();
  m->SetSelected(12);
  H->SimulateMouseMove(m, 130, 100);  // highlights mark 28
  const ScopedTempFolder dir;
  const std::string shot = dir.Path("marksel.png");
  H->SaveScreenshot(Form.get(), shot);
  ExpectFileMatchesReference(shot, "controls/data/marksel.png");
}

}  // namespace
}  // namespace quor::test
