// The dot-matrix demo driven by its control panel: the place holders refreshed every half second
// on a fixed clock, the panel starting at the display's settings, every control of the panel,
// the right click that opens it, dragging the text, the font dialog, and both screenshots.
#include <memory>
#include <string>

#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/dotmatrix_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using dotmatrix_demo::TFrmControl;
using dotmatrix_demo::TFrmMain;

// 2026-12-31 18:00:00: three quarters of the day are gone.
const TDateTime kBase = EncodeDate(2026, 12, 31) + EncodeTime(18, 0, 0, 0);

class DotMatrixDemo : public DemoTest<TFrmMain> {
 protected:
  void CreateFurtherForms() override {
    P = std::make_unique<TFrmControl>(nullptr);
    start_ = H->Clock();
    P->Clock = [this] { return kBase + double(H->Clock() - start_) / MSecsPerDay; };
  }
  void TearDown() override {
    P.reset();
    DemoTest<TFrmMain>::TearDown();
  }
  TRasterLab* Lab() { return F->RLab1; }

  std::unique_ptr<TFrmControl> P;
  uint64_t start_ = 0;
};

TEST_F(DotMatrixDemo, ShowsTheExpandedTextFromTheStart) {
  EXPECT_EQ(Lab()->Text(), "75.0000% of the day is gone");
  EXPECT_EQ(Lab()->Font()->Name(), "Default");  // the built-in glyphs, whatever the form's font
  EXPECT_EQ(Lab()->GlyphSet().Height, 12);
  EXPECT_FALSE(P->Visible());
}

// Every half second the display takes the panel's text with the chosen place holder.
TEST_F(DotMatrixDemo, PlaceHoldersRefreshEveryHalfSecond) {
  struct Case {
    int Item;
    std::string Text;  // at the next tick, 500 ms after the last
  };
  const Case cases[] = {
      {2, "18:00:00% of the day is gone"},
      {3, "2026-Dec-31  18:00:01% of the day is gone"},
      {0, "<dat>% of the day is gone"},
      {1, "75.0023% of the day is gone"},  // 18:00:02 is 0.7500231 of the day
  };
  P->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    TControl* b = P->RGPlaceHolder->Buttons(c.Item);
    H->SimulateClick(b, 6, b->Height() / 2);  // no handler: the timer brings the change
    EXPECT_NE(Lab()->Text(), c.Text);
    H->AdvanceClock(499);
    EXPECT_NE(Lab()->Text(), c.Text);
    H->AdvanceClock(1);
    EXPECT_EQ(Lab()->Text(), c.Text);
  }
}

TEST_F(DotMatrixDemo, PanelStartsAtTheDisplaysSettings) {
  EXPECT_EQ(P->RGDotSize->ItemIndex() + 1, Lab()->DotSize());
  EXPECT_EQ(P->RGDotSpacing->ItemIndex(), Lab()->DotSpacing());
  EXPECT_EQ(P->RGScroll->ItemIndex(), int(Lab()->ScrollMode()));
  EXPECT_EQ(P->RGScrollSpeed->ItemIndex(), 3);  // "10" steps a second: 100 ms
  EXPECT_EQ(Lab()->ScrollInterval(), 100);
  EXPECT_EQ(P->RGScrollStep->ItemIndex(), 0);
  EXPECT_EQ(Lab()->ScrollIncrement(), 1);
  EXPECT_EQ(P->RGFrameStyle->ItemIndex(), int(Lab()->FrameStyle()));
  EXPECT_EQ(P->ComboBlockMode->ItemIndex(), int(Lab()->CharBlockMode()));
  EXPECT_EQ(P->CBoxProportional->Checked(), Lab()->Proportional());
  EXPECT_EQ(P->CSelDotFg->SelColor(), Lab()->ColorDotOn());
  EXPECT_EQ(P->CSelDotBg->SelColor(), Lab()->ColorDotOff());
  EXPECT_EQ(P->CSelBg->SelColor(), Lab()->ColorLabBakG());
}

TEST_F(DotMatrixDemo, RightClickOpensThePanel) {
  H->SimulateClick(Lab(), 100, 20, mbRight);
  Application().ProcessMessages();
  EXPECT_TRUE(P->Visible());
  EXPECT_EQ(F->BorderStyle(), bsSizeable);
  Click(P->BButCloseUI);
  EXPECT_FALSE(P->Visible());
}

TEST_F(DotMatrixDemo, RadioGroupsSetTheDisplay) {
  struct Case {
    TRadioGroup* TFrmControl::*Group;
    int Item;
    std::function<int(TRasterLab*)> Read;
    int Want;
  };
  const Case cases[] = {
      {&TFrmControl::RGDotSize, 4, [](TRasterLab* l) { return l->DotSize(); }, 5},
      {&TFrmControl::RGDotSpacing, 3, [](TRasterLab* l) { return l->DotSpacing(); }, 3},
      {&TFrmControl::RGScroll, 1, [](TRasterLab* l) { return int(l->ScrollMode()); }, rdsmLeft},
      {&TFrmControl::RGScroll, 4, [](TRasterLab* l) { return int(l->ScrollMode()); }, rdsmUp},
      {&TFrmControl::RGScrollSpeed, 0, [](TRasterLab* l) { return l->ScrollInterval(); }, 10},
      {&TFrmControl::RGScrollSpeed, 5, [](TRasterLab* l) { return l->ScrollInterval(); }, 500},
      {&TFrmControl::RGScrollStep, 5, [](TRasterLab* l) { return l->ScrollIncrement(); }, 24},
      {&TFrmControl::RGScrollStep, 3, [](TRasterLab* l) { return l->ScrollIncrement(); }, 5},
      {&TFrmControl::RGFrameStyle, 4, [](TRasterLab* l) { return int(l->FrameStyle()); }, fsEmbossed},
      {&TFrmControl::RGFrameStyle, 0, [](TRasterLab* l) { return int(l->FrameStyle()); }, fsNone},
  };
  P->Show();
  for (const Case& c : cases) {
    ClickItem(P.get()->*c.Group, c.Item);
    EXPECT_EQ(c.Read(Lab()), c.Want) << (P.get()->*c.Group)->Caption() << " " << c.Item;
  }
}

TEST_F(DotMatrixDemo, ScrollOffAndByMouse) {
  P->Show();
  H->AdvanceClock(1000);  // scrolling right
  EXPECT_GT(Lab()->ScrollX(), 0);
  ClickItem(P->RGScroll, 0);
  EXPECT_EQ(Lab()->ScrollMode(), rdsmOff);
  EXPECT_EQ(Lab()->ScrollX(), 0);
  EXPECT_EQ(Lab()->PosX(), 0);
  EXPECT_EQ(Lab()->PosY(), 0);
  ClickItem(P->RGScroll, 5);
  EXPECT_EQ(Lab()->ScrollMode(), rdsmOff);
  EXPECT_EQ(Lab()->Height(), 100);
  // Dragging with the left button moves the text with the mouse.
  Drag(Lab(), 10, 10, 200, 40);
  EXPECT_EQ(Lab()->PosX(), 200);
  EXPECT_EQ(Lab()->PosY(), 40);
  H->SimulateMouseMove(Lab(), 300, 60);  // no button: stays
  EXPECT_EQ(Lab()->PosX(), 200);
}

TEST_F(DotMatrixDemo, TextColoursProportionalAndBlocks) {
  P->Show();
  P->EdText->SetFocus();
  P->EdText->SetText("");
  H->SimulateText("Now <DAT>");
  EXPECT_EQ(Lab()->Text(), "Now 75.0000");  // "<dat>" found in any case
  Click(P->CBoxProportional);
  EXPECT_TRUE(Lab()->Proportional());
  P->ComboBlockMode->SetFocus();
  H->SimulateKey(VK_DOWN);
  EXPECT_EQ(Lab()->CharBlockMode(), rdbmRaster);
  for (TColSel* c : {P->CSelDotFg, P->CSelDotBg, P->CSelBg}) {
    c->SetFocus();
    H->SimulateKey(VK_DOWN);
  }
  EXPECT_EQ(Lab()->ColorDotOn(), P->CSelDotFg->SelColor());
  EXPECT_NE(Lab()->ColorDotOn(), clLime);
  EXPECT_EQ(Lab()->ColorDotOff(), P->CSelDotBg->SelColor());
  EXPECT_EQ(Lab()->ColorLabBakG(), P->CSelBg->SelColor());
  EXPECT_NE(Lab()->ColorLabBakG(), clBlack);
}

TEST_F(DotMatrixDemo, FontDialogAndDefaultFont) {
  P->Show();
  H->QueueAnswer(mrOk, "Liberation Mono;14;");
  Click(P->BButFont);
  EXPECT_EQ(Lab()->Font()->Name(), "Liberation Mono");
  EXPECT_NE(Lab()->GlyphSet().Height, 12);  // sampled from the chosen font
  H->QueueAnswer(mrCancel);
  Click(P->BButFont);
  EXPECT_EQ(Lab()->Font()->Name(), "Liberation Mono");
  Click(P->BButDefaultFont);
  EXPECT_EQ(Lab()->Font()->Name(), "default");
  EXPECT_EQ(Lab()->GlyphSet().Rows[65], DefaultRasterFont().Rows[65]);
}

TEST_F(DotMatrixDemo, Screenshots) {
  ExpectScreenshotMatches("dotmatrix_demo.png");
  P->Show();
  Application().ProcessMessages();
  P->UpdateNow();
  ExpectPictureMatches(*P->Surface(), "demos/data/dotmatrix_demo_panel.png");
}

}  // namespace
}  // namespace quor::test
