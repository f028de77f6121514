// The colour selector: its slot table and names, SelColor found and not found among the shown
// slots, a user colour chosen in the colour dialog by synthetic input, and the pixels of an
// item (bar, marker and its colour threshold).
#include "controls/Quor_ColSel.h"

#include <string>
#include <vector>

#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

class ColSelTest : public UiTest {
 protected:
  TColSel* Selector() {
    auto* s = Make<TColSel>(Form.get(), Bounds(10, 10, 145, 22));
    s->Loaded();
    return s;
  }
  // Pixel X, Y of list row I while the list is open (rows of 16 pixels below a 1-pixel frame).
  TColor RowPixel(TColSel* S, int I, int X, int Y) { return PixelAt(S, 1 + X, S->Height() + 1 + I * 16 + Y); }
  void Open(TColSel* S, int X) {
    H->SimulateMouseMove(S, X, S->Height() / 2);
    H->SimulateClick(S, X, S->Height() / 2);
    H->AdvanceClock(1000);
  }
};

TEST_F(ColSelTest, SlotsHoldTheNamedColoursThenBlack) {
  const std::vector<std::string> names = {
      "clBlack", "clMaroon", "clGreen", "clOlive", "clNavy", "clPurple", "clTeal", "clGray",
      "clSilver", "clRed", "clLime", "clYellow", "clBlue", "clFuchsia", "clAqua", "clWhite",
      "clMoneyGreen", "clSkyBlue", "clCream", "clMedGray", "clActiveBorder", "clActiveCaption",
      "clAppWorkSpace", "clBackground", "clBtnFace", "clBtnHighlight", "clBtnShadow",
      "clBtnText", "clCaptionText", "clDefault", "clGrayText", "clHighlight", "clHighlightText",
      "clInactiveBorder", "clInactiveCaption", "clInactiveCaptionText", "clInfoBk", "clInfoText",
      "clMenu", "clMenuText", "clNone", "clScrollBar", "cl3DDkShadow", "cl3DLight", "clWindow",
      "clWindowFrame", "clWindowText"};
  TColSel* s = Selector();
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(s->SlotName(int(i) + 1), names[i]);
  EXPECT_EQ(s->SlotColor(10), clRed);
  EXPECT_EQ(s->SlotColor(25), clBtnFace);
  EXPECT_EQ(s->SlotColor(48), clBlack);
  EXPECT_EQ(s->SlotName(255), "clBlack");
  EXPECT_EQ(s->Items()->Count(), 20);
  for (int bad : {0, 256, -1}) {
    s->SetNumColors(bad);
    EXPECT_EQ(s->NumColors(), 20);
  }
  s->SetNumColors(255);
  ASSERT_EQ(s->Items()->Count(), 255);
  EXPECT_EQ(s->Items()->Strings(46), "clWindowText");
  EXPECT_EQ(s->Items()->Strings(47), "clBlack");
  EXPECT_EQ(s->Items()->Strings(254), "clBlack");
  EXPECT_EQ(s->SelectedSlot(), 1);
}

TEST_F(ColSelTest, SelColorFindsTheFirstShownSlotOfThatRGBValue) {
  TColSel* s = Selector();
  std::vector<std::string> named;
  s->OnColorNameChange = [&](TObject*, std::string& N) {
    named.push_back(N);
    if (N == "clRed") N = "Signal red";
  };
  s->SetSelColor(clRed);
  EXPECT_EQ(s->SelectedSlot(), 10);
  EXPECT_EQ(s->ItemIndex(), 9);
  EXPECT_EQ(s->SlotName(10), "Signal red");
  EXPECT_EQ(s->Items()->Strings(9), "Signal red");
  // A system colour is compared by its RGB value: the inactive caption is grey here.
  ASSERT_EQ(ColorToRGB(clInactiveCaption), clGray);
  s->SetSelColor(clInactiveCaption);
  EXPECT_EQ(s->SelectedSlot(), 8);
  // Not among the shown slots: the selected slot takes the colour and its RGB name.
  s->SetSelColor(RGB(1, 2, 3));
  EXPECT_EQ(s->SelectedSlot(), 8);
  EXPECT_EQ(s->SelColor(), RGB(1, 2, 3));
  EXPECT_EQ(s->SlotName(8), "$00030201");
  EXPECT_EQ(s->SlotColor(34), clInactiveBorder);  // other slots keep theirs
  EXPECT_EQ(named, (std::vector<std::string>{"clRed", "clGray", "$00030201"}));
  // Money green lives in slot 17, beyond ten shown slots.
  s->SetNumColors(10);
  s->SetSelColor(clMoneyGreen);
  EXPECT_EQ(s->SelectedSlot(), 1);
  EXPECT_EQ(s->SlotColor(1), clMoneyGreen);
  EXPECT_EQ(s->SlotColor(17), clMoneyGreen);
  EXPECT_EQ(s->SlotName(1), "clMoneyGreen");
}

TEST_F(ColSelTest, ChoosingAnItemSelectsItsSlot) {
  TColSel* s = Selector();
  int changes = 0;
  s->OnChange = [&](TObject*) { ++changes; };
  ShowForm();
  Open(s, 80);
  H->SimulateKey(VK_DOWN);
  H->SimulateKey(VK_DOWN);
  H->SimulateKey(VK_RETURN);
  EXPECT_EQ(s->SelectedSlot(), 3);
  EXPECT_EQ(s->SelColor(), clGreen);
  EXPECT_EQ(changes, 1);
}

TEST_F(ColSelTest, UserSlotTakesTheColourDialogsChoice) {
  TColSel* s = Selector();
  s->SetSelColor(clNavy);
  ShowForm();
  // Not user-definable yet: the list opens without a dialog.
  Open(s, 10);
  H->SimulateKey(VK_ESCAPE);
  EXPECT_TRUE(H->Dialogs().empty());

  s->AllowUserColors();
  TColor preset = -1;
  H->QueueAction([&](TCustomForm* F) {
    auto* grid = dynamic_cast<TControl*>(F->FindComponent("BasicColors"));
    ASSERT_NE(grid, nullptr);
    H->SimulateClick(grid, 0 * 22 + 11, 1 * 20 + 10);  // the second row starts with pure red
    H->SimulateKey(VK_RETURN);
  });
  std::vector<std::string> named;
  s->OnColorNameChange = [&](TObject*, std::string& N) { named.push_back(N); };
  s->OnDropDown = [&](TObject*) { preset = s->SelColor(); };
  Open(s, 10);
  H->SimulateKey(VK_ESCAPE);
  EXPECT_EQ(H->PendingAnswers(), 0);
  EXPECT_EQ(s->SelectedSlot(), 5);
  EXPECT_EQ(s->SlotColor(5), clRed);
  EXPECT_EQ(s->SlotName(5), "clRed");
  EXPECT_EQ(named, std::vector<std::string>{"clRed"});
  EXPECT_EQ(preset, clRed);  // the dialog ran before the list's own drop-down handling

  // Over the name part the list opens without the dialog.
  const size_t dialogs = H->Dialogs().size();
  Open(s, 80);
  H->SimulateKey(VK_ESCAPE);
  EXPECT_EQ(H->Dialogs().size(), dialogs);
}

TEST_F(ColSelTest, ItemShowsBarMarkerAndName) {
  TColSel* s = Selector();
  s->SetNumColors(4);
  ShowForm();
  // Rows 0..3 show black, maroon, green and olive; make slot 2 light grey at the threshold.
  s->SetSelColor(clSilver);  // not shown: slot 1 becomes silver
  ASSERT_EQ(s->SlotColor(1), clSilver);
  Open(s, 80);
  // Bar: outline in black from x = 3, fill inside, from y = 2 to 13 of the 16-pixel row.
  EXPECT_EQ(RowPixel(s, 1, 3, 8), clBlack);
  EXPECT_EQ(RowPixel(s, 1, 20, 8), clMaroon);
  EXPECT_EQ(RowPixel(s, 1, 20, 1), clWindow == s->Color() ? ColorToRGB(clWindow) : s->Color());
  EXPECT_EQ(RowPixel(s, 1, 32, 8), clBlack);  // the right edge at ColorBarWidth + 2
  EXPECT_EQ(RowPixel(s, 1, 33, 8), ColorToRGB(s->Color()));
  EXPECT_EQ(RowPixel(s, 1, 5, 8), clMaroon);  // no marker on a fixed slot
  H->SimulateKey(VK_ESCAPE);

  s->AllowUserColors();
  Open(s, 80);
  EXPECT_EQ(RowPixel(s, 0, 5, 8), clBlack);   // silver is light: black marker
  EXPECT_EQ(RowPixel(s, 1, 5, 8), clWhite);   // maroon is dark: white marker
  EXPECT_EQ(RowPixel(s, 1, 8, 4), clWhite);   // the marker's top edge
  EXPECT_EQ(RowPixel(s, 1, 7, 8), clMaroon);  // hollow inside
  H->SimulateKey(VK_ESCAPE);

  // The threshold: a grey g gives sqrt(4 g^2) / 2 = g, black from 181 on.
  struct Case {
    uint8_t Grey;
    TColor Marker;
  };
  for (const Case c : {Case{180, clWhite}, Case{181, clBlack}}) {
    s->SetSelColor(RGB(c.Grey, c.Grey, c.Grey));
    Open(s, 80);
    EXPECT_EQ(RowPixel(s, 0, 5, 8), c.Marker) << int(c.Grey);
    H->SimulateKey(VK_ESCAPE);
  }

  // A bar of 11 pixels or less has no marker; width 0 leaves only the name.
  s->SetColorBarWidth(11);
  Open(s, 80);
  EXPECT_EQ(RowPixel(s, 1, 5, 8), clMaroon);
  H->SimulateKey(VK_ESCAPE);
  s->SetColorBarWidth(0);
  Open(s, 80);
  EXPECT_EQ(RowPixel(s, 1, 8, 8), ColorToRGB(s->Color()));
  H->SimulateKey(VK_ESCAPE);
}

// Disabled, the field's item shows a silver bar in a grey outline, no marker, and a grey name.
TEST_F(ColSelTest, DisabledItemIsGreyed) {
  TColSel* s = Selector();
  s->AllowUserColors();
  s->SetSelColor(clRed);
  s->SetEnabled(false);
  ShowForm();
  bool red = false, outline = false, silver = false;
  for (int y = 0; y < s->Height(); ++y)
    for (int x = 0; x < 40; ++x) {
      const TColor c = PixelAt(s, x, y);
      red = red || c == clRed;
      outline = outline || c == clGray;
      silver = silver || c == clSilver;
    }
  EXPECT_FALSE(red);
  EXPECT_TRUE(outline);
  EXPECT_TRUE(silver);
  s->SetEnabled(true);
  EXPECT_EQ(PixelBox(s, Rect(0, 0, 40, s->Height()), [](TColor C) { return C == clRed; }).Left, 7);
}

}  // namespace
}  // namespace quor::test
