// The gradient demo driven by its controls: every pattern of the radio group, the colour
// selectors and their toggle, the typed number of steps, the grid mode and colour, and Exit.
#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/shadefill/mainfrm.cpp"

namespace quor::test {
namespace {

using shadefill::TFrmGrafFill;

class ShadefillDemo : public DemoTest<TFrmGrafFill> {
 protected:
  // Replaces the field's text by typing S over it.
  void TypeSteps(const std::string& S) {
    F->NIONumColors->SetFocus();
    F->NIONumColors->SelectAll();
    H->SimulateText(S);
    Application().ProcessMessages();
  }
  // Picks item Index of a drop-down list by keys, as the user would.
  void Choose(TCustomComboBox* Box, int Index) {
    Box->SetFocus();
    H->SimulateKey(VK_HOME);
    for (int i = 0; i < Index; ++i) H->SimulateKey(VK_DOWN);
    Application().ProcessMessages();
  }
};

TEST_F(ShadefillDemo, ShowsThePanelsAsSetUp) {
  EXPECT_EQ(F->Caption(), "Gradient Fill Example");
  EXPECT_EQ(F->ClientWidth(), 543);
  EXPECT_EQ(F->ClientHeight(), 400);
  TShadefill* g = F->GFQuad;
  EXPECT_EQ(g->Width(), 337);
  EXPECT_EQ(g->Height(), 273);
  EXPECT_EQ(g->ColorFirst(), clYellow);
  EXPECT_EQ(g->ColorLast(), clFuchsia);
  EXPECT_EQ(g->NrColors(), 32);
  EXPECT_EQ(g->FillType(), gtHoriz);
  // The strip is flipped: what it shows first is the colour stored last.
  EXPECT_TRUE(F->Shadefill3->ColorFlipped());
  EXPECT_EQ(F->Shadefill3->ColorFirst(), 8676936);
  EXPECT_EQ(F->Shadefill3->NrColors(), 64);
  EXPECT_EQ(F->ColSel1->SelColor(), clYellow);
  EXPECT_EQ(F->ColSel2->SelColor(), clFuchsia);
  EXPECT_EQ(F->CselGrid->SelColor(), clTeal);
  EXPECT_EQ(F->CBoxGridMode->ItemIndex(), 0);
  EXPECT_EQ(F->NIONumColors->Text(), "32");
  ExpectScreenshotMatches("shadefill.png");
}

TEST_F(ShadefillDemo, EveryGradientItemSetsItsPattern) {
  for (int i = 8; i >= 0; --i) {
    ClickItem(F->RGSelect, i);
    EXPECT_EQ(F->GFQuad->FillType(), TGradType(i)) << i;
  }
  ClickItem(F->RGSelect, 6);
  Choose(F->CBoxGridMode, 3);
  EXPECT_EQ(F->GFQuad->GridMode(), gmBoth);
  Choose(F->CselGrid, 15);  // white
  EXPECT_EQ(F->GFQuad->GridColor(), clWhite);
  ExpectScreenshotMatches("shadefill_radial_grid.png");
}

TEST_F(ShadefillDemo, EllipsesWithManySteps) {
  ClickItem(F->RGSelect, 4);
  TypeSteps("255");
  EXPECT_EQ(F->GFQuad->NrColors(), 255);
  ExpectScreenshotMatches("shadefill_elliptic.png");
}

TEST_F(ShadefillDemo, ToggleFlipsThePanelAndSwapsTheSelectors) {
  Click(F->SBToggleColors);
  EXPECT_TRUE(F->GFQuad->ColorFlipped());
  EXPECT_EQ(F->GFQuad->ColorFirst(), clFuchsia);
  EXPECT_EQ(F->ColSel1->SelColor(), clFuchsia);
  EXPECT_EQ(F->ColSel2->SelColor(), clYellow);
  // A selector's new colour still lands where its name says, flipped or not.
  Choose(F->ColSel1, 12);  // blue
  EXPECT_EQ(F->GFQuad->ColorFirst(), clBlue);
  Click(F->SBToggleColors);
  EXPECT_FALSE(F->GFQuad->ColorFlipped());
  EXPECT_EQ(F->GFQuad->ColorLast(), clBlue);
  EXPECT_EQ(F->ColSel2->SelColor(), clBlue);
}

TEST_F(ShadefillDemo, TypedStepsAreKeptWithinTheirLimits) {
  TypeSteps("7");
  EXPECT_EQ(F->GFQuad->NrColors(), 7);
  TypeSteps("256");  // the field takes up to 256, the panel at most 255
  EXPECT_EQ(F->NIONumColors->Text(), "256");
  EXPECT_EQ(F->GFQuad->NrColors(), 255);
  TypeSteps("300");  // beyond the field's range: the last digit is refused
  EXPECT_EQ(F->NIONumColors->Text(), "30");
  EXPECT_EQ(F->GFQuad->NrColors(), 30);
  TypeSteps("-5");   // a negative count gives the one step the panel allows
  EXPECT_EQ(F->GFQuad->NrColors(), 1);
  TypeSteps("x");
  EXPECT_EQ(F->NIONumColors->Text(), "-5");
  // 300 steps set directly are limited as well.
  F->GFQuad->SetNrColors(300);
  EXPECT_EQ(F->GFQuad->NrColors(), 255);
}

TEST_F(ShadefillDemo, LinkOpensItsAddress) {
  Click(F->LblLink);
  EXPECT_EQ(H->ShellRequests(), std::vector<std::string>{"http://www.example.org/quor"});
}

TEST_F(ShadefillDemo, ExitClosesTheForm) {
  Click(F->BButExit);
  EXPECT_FALSE(F->Visible());
}

}  // namespace
}  // namespace quor::test
