// Track bars, page controls with tab sheets, and status bars driven with synthetic input.
#include "platform/ui/ComCtrls.h"

#include "platform/ui/StdCtrls.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

class ComCtrlsTest : public UiTest {};

// ---- track bars

TEST_F(ComCtrlsTest, TrackBarPositionClampsAndRaisesOnChangeOnlyOnChange) {
  auto* t = Make<TTrackBar>(Form.get(), Bounds(10, 10, 150, 45));
  std::vector<int> seen;
  t->OnChange = [&](TObject*) { seen.push_back(t->Position()); };
  for (int v : {3, 3, 50, -2}) t->SetPosition(v);
  EXPECT_EQ(seen, (std::vector<int>{3, 10, 0}));
  // A minimum above the maximum is refused; a narrower range drags the position along.
  t->SetMin(20);
  EXPECT_EQ(t->Min(), 0);
  t->SetPosition(8);
  t->SetMax(5);
  EXPECT_EQ(t->Position(), 5);
}

TEST_F(ComCtrlsTest, TrackBarKeysDragAndPaging) {
  auto* t = Make<TTrackBar>(Form.get(), Bounds(10, 10, 150, 45));
  t->SetMax(20);
  t->SetPageSize(5);
  ShowForm();
  t->SetFocus();
  struct Case {
    Word Key;
    int Expect;
  } cases[] = {{VK_RIGHT, 1}, {VK_NEXT, 6}, {VK_UP, 5}, {VK_END, 20}, {VK_PRIOR, 15}, {VK_HOME, 0}};
  for (const Case& c : cases) {
    H->SimulateKey(c.Key);
    EXPECT_EQ(t->Position(), c.Expect) << c.Key;
  }
  // Drag the thumb to the value under the pointer.
  const TRect thumb = t->ThumbRect();
  H->SimulateMouseDown(t, mbLeft, thumb.Left + 5, thumb.Top + 5);
  H->SimulateMouseMove(t, t->ValueToPixel(12), thumb.Top + 5);
  H->SimulateMouseUp(t, mbLeft, t->ValueToPixel(12), thumb.Top + 5);
  EXPECT_EQ(t->Position(), 12);
  // A click on the channel pages towards it, and repeats while held, never past the pointer.
  const int x = t->ValueToPixel(2);
  H->SimulateMouseDown(t, mbLeft, x, thumb.Top + 5);
  EXPECT_EQ(t->Position(), 7);
  H->AdvanceClock(2000);
  H->SimulateMouseUp(t, mbLeft, x, thumb.Top + 5);
  EXPECT_EQ(t->Position(), 2);
}

// With ticks on one side the thumb points toward them; with ticks on both sides or none it is a
// plain raised block.
TEST_F(ComCtrlsTest, TrackBarThumbPointsTowardItsTicks) {
  ShowForm();
  struct Case {
    TTrackBarOrientation Orientation;
    TTickMark Marks;
    TTickStyle Style;
    bool Pointed;
  } cases[] = {{trHorizontal, tmBottomRight, tsAuto, true}, {trHorizontal, tmTopLeft, tsAuto, true},
               {trVertical, tmBottomRight, tsAuto, true},   {trVertical, tmTopLeft, tsAuto, true},
               {trHorizontal, tmBoth, tsAuto, false},        {trHorizontal, tmBottomRight, tsNone, false}};
  for (const Case& c : cases) {
    auto* t = Make<TTrackBar>(Form.get(), Bounds(10, 10, 150, 45));
    if (c.Orientation == trVertical) t->SetBounds(10, 10, 45, 150);
    t->SetOrientation(c.Orientation);
    t->SetTickMarks(c.Marks);
    t->SetTickStyle(c.Style);
    const TRect r = t->ThumbRect();
    const bool horizontal = c.Orientation == trHorizontal;
    const bool far = c.Marks == tmBottomRight;  // the tip is at the bottom (right) edge
    // The two corners on the ticks' side and the middle of that edge.
    const int edge = far ? (horizontal ? r.Bottom - 1 : r.Right - 1) : (horizontal ? r.Top : r.Left);
    const int mid = horizontal ? (r.Left + r.Right) / 2 : (r.Top + r.Bottom) / 2;
    auto px = [&](int Along, int Across) {
      return horizontal ? PixelAt(t, Along, Across) : PixelAt(t, Across, Along);
    };
    const int a0 = horizontal ? r.Left : r.Top, a1 = horizontal ? r.Right - 1 : r.Bottom - 1;
    const TColor face = ColorToRGB(clBtnFace);
    EXPECT_EQ(px(a0, edge) == face && px(a1, edge) == face, c.Pointed) << int(c.Orientation) << int(c.Marks);
    EXPECT_NE(px(mid, edge), face) << int(c.Orientation) << int(c.Marks);  // the tip, or the edge
    delete t;
  }
}

TEST_F(ComCtrlsTest, StatusBarTextKeepsRoomFromThePanelEdge) {
  ShowForm();
  auto* bar = Make<TStatusBar>(Form.get(), Rect(0, 180, 300, 200));
  bar->SetSimplePanel(true);
  bar->SetSimpleText("Wide");
  EXPECT_GE(PixelBox(bar, Rect(0, 0, 60, bar->Height()), IsInk).Left, 1 + 3);
  bar->SetSimplePanel(false);
  TStatusPanel* p = bar->Panels()->Add();
  p->SetText("Wide");
  p->SetWidth(80);
  p->SetBevel(pbLowered);
  const TRect r = bar->PanelRect(0);
  EXPECT_GE(PixelBox(bar, Rect(r.Left + 1, r.Top + 1, r.Left + 60, r.Bottom - 1), IsInk).Left, r.Left + 1 + 3);
}

// ---- page controls

class PageControlTest : public ComCtrlsTest {
 protected:
  void SetUp() override {
    ComCtrlsTest::SetUp();
    Pages = Make<TPageControl>(Form.get(), Bounds(10, 10, 280, 180));
    for (const char* name : {"Data Input", "Color Map", "3D Plot"}) {
      auto* s = new TTabSheet(Form.get());
      s->SetPageControl(Pages);
      s->SetCaption(name);
      Sheets.push_back(s);
    }
    Pages->OnChange = [this](TObject*) {
      Log.push_back("change " + Pages->ActivePage()->Caption());
    };
    Pages->OnChanging = [this](TObject*, bool& Allow) {
      Log.push_back("changing " + Pages->ActivePage()->Caption());
      Allow = AllowChange;
    };
  }
  void ClickTab(int Index) {
    const TRect r = Pages->TabRect(Index);
    H->SimulateClick(Pages, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  TPageControl* Pages = nullptr;
  std::vector<TTabSheet*> Sheets;
  bool AllowChange = true;
};

TEST_F(PageControlTest, OnlyTheActivePageShowsAndCodeRaisesNoEvents) {
  EXPECT_EQ(Pages->PageCount(), 3);
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);  // the first page becomes active
  Pages->SetActivePageIndex(2);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  EXPECT_TRUE(Sheets[2]->Visible());
  EXPECT_FALSE(Sheets[0]->Visible());
  EXPECT_TRUE(TakeLog().empty());
  // Pages fill the area below the tabs.
  EXPECT_EQ(Sheets[1]->BoundsRect(), Pages->DisplayRect());
  EXPECT_GT(Pages->DisplayRect().Top, Pages->TabHeight() - 3);
  Pages->SetBounds(10, 10, 200, 100);
  EXPECT_EQ(Sheets[2]->BoundsRect(), Pages->DisplayRect());
  EXPECT_EQ(Pages->DisplayRect().Right, 196);
}

TEST_F(PageControlTest, ClickingATabAsksThenChanges) {
  ShowForm();
  ClickTab(1);
  EXPECT_EQ(Pages->ActivePageIndex(), 1);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"changing Data Input", "change Color Map"}));
  AllowChange = false;
  ClickTab(2);
  EXPECT_EQ(Pages->ActivePageIndex(), 1);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"changing Color Map"}));
  // Clicking the active tab asks nothing.
  ClickTab(1);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PageControlTest, KeyboardTurnsPagesAndFocusLeavesAHiddenPage) {
  auto* edit = Make<TEdit>(Sheets[0], Bounds(5, 5, 100, 21));
  ShowForm();
  edit->SetFocus();
  ASSERT_TRUE(edit->Focused());
  // Ctrl+Tab from inside the page control.
  H->SimulateKey(VK_TAB, {ssCtrl});
  EXPECT_EQ(Pages->ActivePageIndex(), 1);
  EXPECT_TRUE(Pages->Focused());
  H->SimulateKey(VK_RIGHT);
  H->SimulateKey(VK_RIGHT);  // wraps round
  EXPECT_EQ(Pages->ActivePageIndex(), 0);
  H->SimulateKey(VK_TAB, {ssCtrl, ssShift});
  EXPECT_EQ(Pages->ActivePageIndex(), 2);
  EXPECT_EQ(TakeLog().size(), 8u);
  // A hidden tab is skipped; its page cannot stay active.
  Sheets[0]->SetTabVisible(false);
  EXPECT_EQ(Pages->TabIndex(), 1);
  Pages->SetActivePage(Sheets[1]);
  H->SimulateKey(VK_RIGHT);
  H->SimulateKey(VK_RIGHT);
  EXPECT_EQ(Pages->ActivePageIndex(), 1);
}

TEST_F(PageControlTest, DeletingPages) {
  Pages->SetActivePageIndex(1);
  delete Sheets[1];
  EXPECT_EQ(Pages->PageCount(), 2);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  Sheets[2]->SetPageIndex(0);
  EXPECT_EQ(Pages->Pages(0), Sheets[2]);
  EXPECT_THROW(Pages->Pages(5), EListError);
  // The control goes with its pages.
  delete Pages;
  Pages = nullptr;
}

TEST_F(PageControlTest, ActiveTabIsDrawnRaisedAboveTheFrame) {
  ShowForm();
  const TRect r0 = Pages->TabRect(0), r1 = Pages->TabRect(1);
  // The active tab covers the frame's top line below it; an inactive one sits on it.
  const int frame_y = Pages->TabHeight() - 2;
  EXPECT_EQ(ColorToRGB(PixelAt(Pages, (r0.Left + r0.Right) / 2, frame_y)), ColorToRGB(clBtnFace));
  EXPECT_EQ(ColorToRGB(PixelAt(Pages, (r1.Left + r1.Right) / 2, frame_y)),
            ColorToRGB(clBtnHighlight));
  EXPECT_EQ(ColorToRGB(PixelAt(Pages, (r1.Left + r1.Right) / 2, r1.Top)),
            ColorToRGB(clBtnHighlight));
}

// ---- status bars

TEST_F(ComCtrlsTest, StatusBarPanelsAndSimpleText) {
  auto* bar = new TStatusBar(Form.get());
  bar->SetParent(Form.get());
  EXPECT_EQ(bar->BoundsRect(), Rect(0, 181, 300, 200));
  TStatusPanel* a = bar->Panels()->Add();
  a->SetWidth(100);
  a->SetText("Ready");
  TStatusPanel* b = bar->Panels()->Add();
  b->SetText("x = 1.5");
  EXPECT_EQ(bar->PanelRect(0), Rect(0, 2, 98, 19));
  EXPECT_EQ(bar->PanelRect(1), Rect(100, 2, 300, 19));  // the last one takes the rest
  EXPECT_EQ(b->Index(), 1);
  ShowForm();
  auto inked = [&](TRect R) {
    int n = 0;
    for (int y = R.Top + 2; y < R.Bottom - 2; ++y)
      for (int x = R.Left + 2; x < R.Right - 20; ++x)
        n += ColorToRGB(PixelAt(bar, x, y)) != ColorToRGB(clBtnFace);
    return n;
  };
  EXPECT_GT(inked(bar->PanelRect(0)), 10);
  EXPECT_EQ(ColorToRGB(PixelAt(bar, 0, 2)), ColorToRGB(clBtnShadow));  // sunken edge
  b->SetText("");
  EXPECT_EQ(inked(bar->PanelRect(1)), 0);
  bar->SetSimplePanel(true);
  bar->SetSimpleText("Loading ...");
  EXPECT_GT(inked(bar->PanelRect(0)), 10);
  bar->Panels()->Delete(0);
  EXPECT_EQ(bar->Panels()->Count(), 1);
  EXPECT_THROW(bar->Panels()->Delete(3), EListError);
}

}  // namespace
}  // namespace quor::test
