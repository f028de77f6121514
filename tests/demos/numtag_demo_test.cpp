// The numeric label demo driven by its controls: the value bar, every display type with the
// angle types setting the precision bar, the date format edit, frames, alignments, colours,
// the plus sign and the four size bars with their read-outs.
#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/numtag_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using numtag_demo::TFrmNumLab;

// Adds nothing to the base fixture. GoogleTest builds a new fixture object for each test, so no
// test may count on bar positions or a display type set by another.
class NumtagDemo : public DemoTest<TFrmNumLab> {};

// The label starts as its bars say: value (750 - 500) * 3.2817 and label width 100.
TEST_F(NumtagDemo, LabelBarsAndReadOutsAgreeAtStart) {
  TNumLab* l = F->NumLab1;
  EXPECT_EQ(F->ClientWidth(), 454);
  EXPECT_EQ(F->ClientHeight(), 522);
  // Position 750 gives 250 * 3.2817 = 820.425; with precision 4 the label pads this to "820.4250",
  // as checked below.
  EXPECT_DOUBLE_EQ(l->Value(), 250 * 3.2817);
  EXPECT_EQ(l->StateText(), "any 750 text");
  // From here the label is compared with the bars rather than with literals, so a bar's start
  // position may change as long as the label and its read-out change with it.
  EXPECT_EQ(l->LabelWidth(), F->ScrollBar2->Position());
  EXPECT_EQ(F->NLabLabelWidth->Value(), l->LabelWidth());
  EXPECT_EQ(l->LeftSpace(), F->SBLeftSpace->Position());
  EXPECT_EQ(F->NLabLeftSpace->Value(), l->LeftSpace());
  EXPECT_EQ(l->Width(), F->SBWidth->Position());
  EXPECT_EQ(F->NLabWidth->Value(), l->Width());
  EXPECT_EQ(l->Precision(), F->SBPrecis->Position());
  EXPECT_EQ(F->NLabPreci->Value(), l->Precision());
  EXPECT_EQ(l->DisplayText(), "820.4250");
  EXPECT_EQ(F->ColSel1->SelColor(), clBlue);
  EXPECT_EQ(F->ColSel2->SelColor(), clSilver);
  EXPECT_EQ(F->ColSel3->SelColor(), clYellow);
  EXPECT_EQ(F->ColSel4->SelColor(), clBlack);
  ExpectScreenshotMatches("numtag_demo.png");
}

TEST_F(NumtagDemo, ValueBarSetsValueAndStateText) {
  F->ScrollBar1->SetPosition(400);
  // A position under 500 gives a negative value: (400 - 500) * 3.2817 = -328.17, while the state
  // text carries the raw position.
  EXPECT_DOUBLE_EQ(F->NumLab1->Value(), -100 * 3.2817);
  EXPECT_EQ(F->NumLab1->StateText(), "any 400 text");
}

TEST_F(NumtagDemo, EveryDisplayType) {
  struct Case {
    int Button;
    TDisplay Type;
    int Precision;  // after the click: the angle types set the precision bar
  };
  // The order of the rows matters, because one form goes through them all and the precision
  // carries over. It stays at 4 until dtDegMin sets 2 and dtDegMinSec sets 0; dtFixP comes last
  // and still shows that 0, so as the first row it would have to expect 4.
  const Case cases[] = {
      {1, dtFloat, 4}, {2, dtInt, 4}, {3, dtZeroInt, 4}, {4, dtExp, 4}, {5, dtBin, 4},
      {6, dtOct, 4}, {7, dtHex, 4}, {8, dtState, 4}, {9, dtDateTime, 4}, {10, dtDeg, 4},
      {11, dtDegMin, 2}, {12, dtDegMinSec, 0}, {0, dtFixP, 0},
  };
  for (const Case& c : cases) {
    Click(F->RBDisplay[c.Button]);
    EXPECT_EQ(F->NumLab1->DisplayType(), c.Type) << c.Button;
    // Checked for each row, so the row after dtDateTime also proves that the edit is disabled
    // again.
    EXPECT_EQ(F->EdDateTime->Enabled(), c.Type == dtDateTime) << c.Button;
    EXPECT_EQ(F->SBPrecis->Position(), c.Precision) << c.Button;
    EXPECT_EQ(F->NumLab1->Precision(), c.Precision) << c.Button;
    EXPECT_EQ(F->NLabPreci->Value(), c.Precision) << c.Button;
  }
  // The loop ends on dtFixP, so the state type is chosen again to see its text; the value bar has
  // not moved from 750.
  Click(F->RBDisplay[8]);
  EXPECT_EQ(F->NumLab1->DisplayText(), "any 750 text");
}

TEST_F(NumtagDemo, DateFormatEditKeepsTheFormat) {
  // The date type comes first because the edit is enabled only while it is chosen.
  Click(F->RBDisplay[9]);
  EXPECT_EQ(F->NumLab1->DTFormat(), "mmm-dd, yyyy");
  F->EdDateTime->SetFocus();
  // With everything selected, the typed text replaces the old format instead of being added to it.
  F->EdDateTime->SelectAll();
  H->SimulateText("yyyy");
  EXPECT_EQ(F->NumLab1->DTFormat(), "yyyy");
  F->ScrollBar1->SetPosition(500);  // value 0: 1899-12-30
  EXPECT_EQ(F->NumLab1->DisplayText(), "1899");
}

TEST_F(NumtagDemo, FramesAlignmentsColoursAndPlusSign) {
  // Listed in the order of the radio buttons, since the index i picks both the button and the
  // expected style.
  const TFrameStyle frames[] = {fsRaised, fsLowered, fsEmbossed, fsEngraved, fsSimple, fsNone};
  for (int i = 0; i < 6; ++i) {
    Click(F->RBFrame[i]);
    EXPECT_EQ(F->NumLab1->FrameStyle(), frames[i]);
  }
  ClickItem(F->RGLeftAlign, 1);
  EXPECT_EQ(F->NumLab1->LeftTextAlignment(), taLeftJustify);
  ClickItem(F->RGNumAlign, 2);
  EXPECT_EQ(F->NumLab1->Alignment(), taRightJustify);
  ClickItem(F->RGRightAlign, 0);
  EXPECT_EQ(F->NumLab1->RightTextAlignment(), taCenter);
  const struct {
    TColSel* Sel;
    // A function rather than a stored colour, so that the label is read after the keys have
    // changed it.
    std::function<TColor()> Read;
  } colours[] = {
      {F->ColSel1, [&] { return F->NumLab1->ColorLabText(); }},
      {F->ColSel2, [&] { return F->NumLab1->ColorLabBakG(); }},
      {F->ColSel3, [&] { return F->NumLab1->ColorOutText(); }},
      {F->ColSel4, [&] { return F->NumLab1->ColorOutBakG(); }},
  };
  for (const auto& c : colours) {
    c.Sel->SetFocus();
    // Home goes to the first entry whatever colour the selector starts on, so one Down reaches
    // maroon in all four. None of them starts on maroon, so a selector without effect would fail.
    H->SimulateKey(VK_HOME);
    H->SimulateKey(VK_DOWN);  // maroon
    EXPECT_EQ(c.Read(), clMaroon);
  }
  Click(F->CBForcePlusSign);
  EXPECT_TRUE(F->NumLab1->ForcePlusSign());
  // The value is still the 820.425 of the start; only the sign in front is new.
  EXPECT_EQ(F->NumLab1->DisplayText(), "+820.4250");
}

TEST_F(NumtagDemo, SizeBarsAndTheirReadOuts) {
  F->SBPrecis->SetPosition(7);
  EXPECT_EQ(F->NumLab1->Precision(), 7);
  EXPECT_EQ(F->NLabPreci->Value(), 7);
  F->SBWidth->SetPosition(200);
  EXPECT_EQ(F->NumLab1->Width(), 200);
  EXPECT_EQ(F->NLabWidth->Value(), 200);
  F->SBLeftSpace->SetPosition(60);
  EXPECT_EQ(F->NumLab1->LeftSpace(), 60);
  EXPECT_EQ(F->NLabLeftSpace->Value(), 60);
  // This bar sets the label width, though its name does not say so.
  F->ScrollBar2->SetPosition(130);
  EXPECT_EQ(F->NumLab1->LabelWidth(), 130);
  EXPECT_EQ(F->NLabLabelWidth->Value(), 130);
}

TEST_F(NumtagDemo, ExitClosesTheForm) {
  Click(F->BButExit);
  // The form is read after it has closed, so closing must hide it without destroying the object.
  EXPECT_FALSE(F->Visible());
}

}  // namespace
}  // namespace quor::test
