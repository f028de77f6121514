// The meter demo driven by its controls: the value bars moving all three meters and kept in
// step with the first meter's range, the colour selectors and the colour dialog, the frame
// buttons, the range and threshold bars, the layout group, the check boxes, the caption, the
// anchor size, both needle dialogs ended by OK and by Cancel, and the screenshots.
#include <functional>
#include <memory>

#include "tests/demos/DemoFixture.h"

// The form units are compiled into this test, as the program compiles them.
#include "../../demos/meter_demo/mainfrm.cpp"
#include "../../demos/meter_demo/needlefrm.cpp"

namespace quor::test {
namespace {

using meter_demo::TForm2;
using meter_demo::TFrmNeedLayout;

class MeterDemo : public DemoTest<TForm2> {
 protected:
  void CreateFurtherForms() override { D = std::make_unique<TFrmNeedLayout>(nullptr); }
  void TearDown() override {
    D.reset();
    DemoTest<TForm2>::TearDown();
  }
  // Picks the third colour of a selector's list (green) with the keyboard.
  void PickGreen(TColSel* Sel) {
    Sel->SetFocus();
    H->SimulateKey(VK_HOME);
    H->SimulateKey(VK_DOWN);
    H->SimulateKey(VK_DOWN);
  }
  std::unique_ptr<TFrmNeedLayout> D;
};

TEST_F(MeterDemo, ShowsTheMetersAsSetUp) {
  EXPECT_EQ(F->Caption(), "Sample Application for TMeter Component");
  EXPECT_EQ(F->ClientWidth(), 697);
  EXPECT_EQ(F->ClientHeight(), 512);
  TMeter* m = F->Meter1;
  EXPECT_EQ(m->BoundsRect(), Bounds(8, 56, 321, 249));
  EXPECT_EQ(m->MeterLayout(), mlCirc300);
  EXPECT_EQ(m->MeterMaxValue(), 15);
  EXPECT_EQ(m->ThresholdLow(), 10);
  EXPECT_EQ(m->ThresholdHigh(), 13);
  EXPECT_EQ(m->ValueSec(), 4);
  EXPECT_EQ(m->FontCaption()->Color(), clYellow);
  EXPECT_EQ(F->Meter2->MeterMinValue(), -2);
  EXPECT_EQ(F->Meter2->Value(), 0.8);
  EXPECT_EQ(F->Meter3->MeterLayout(), mlCirc120);
  // Shown: the secondary needle and its controls come alive.
  EXPECT_TRUE(m->NeedleLayoutSec()->Visible());
  EXPECT_TRUE(F->SBarValue2->Enabled());
  EXPECT_TRUE(F->LblSecNeedle->Enabled());
  EXPECT_TRUE(F->BButNeedle2Layout->Enabled());
  EXPECT_EQ(F->RGLayout->ItemIndex(), 4);
  EXPECT_TRUE(F->RBEmbossed->Checked());
  ExpectScreenshotMatches("meter_demo.png");
}

// Mended: the value bar reached -2 .. 15 and the High bar started at 20 against the meter's
// 0 .. 15; the bars now start where the meter stands and follow its range.
TEST_F(MeterDemo, BarsStayInStepWithTheRange) {
  EXPECT_EQ(110 - F->SBMaxVal->Position(), 15);
  EXPECT_EQ(-F->SBMinVal->Position(), 0);
  for (TScrollBar* b : {F->SBValue, F->SBarValue2}) {
    EXPECT_EQ(b->Min(), 0);
    EXPECT_EQ(b->Max(), 150);
  }
  EXPECT_EQ(F->SBarValue2->Position(), 40);
  F->SBValue->SetPosition(120);
  F->SBMaxVal->SetPosition(100);  // maximum 10: the value comes down with it
  EXPECT_EQ(F->Meter1->MeterMaxValue(), 10);
  EXPECT_EQ(F->Meter1->Value(), 10);
  EXPECT_EQ(F->SBValue->Max(), 100);
  EXPECT_EQ(F->SBValue->Position(), 100);
  EXPECT_EQ(F->Meter1->MeterDecPlaces(), 1);
  F->SBMinVal->SetPosition(30);  // minimum -30: 40 wide, whole-number labels
  EXPECT_EQ(F->Meter1->MeterMinValue(), -30);
  EXPECT_EQ(F->SBValue->Min(), -300);
  EXPECT_EQ(F->SBarValue2->Min(), -300);
  EXPECT_EQ(F->Meter1->MeterDecPlaces(), 0);
  F->SBValue->SetPosition(-250);
  EXPECT_EQ(F->Meter1->Value(), -25);
}

TEST_F(MeterDemo, ValueBarsMoveAllThreeMeters) {
  F->SBValue->SetPosition(125);
  EXPECT_EQ(F->Meter1->Value(), 12.5);
  EXPECT_EQ(F->Meter2->Value(), 10);  // each meter clamps into its own range
  EXPECT_EQ(F->Meter3->Value(), 8);
  EXPECT_EQ(F->NumLab1->Value(), 12.5);
  EXPECT_TRUE(F->Meter3->OverFlowActive());
  F->SBarValue2->SetPosition(33);
  for (TMeter* m : {F->Meter1, F->Meter2, F->Meter3}) EXPECT_EQ(m->ValueSec(), 3.3);
}

TEST_F(MeterDemo, ColourSelectorsAndDialogSetTheColours) {
  const struct {
    TColSel* TForm2::*Sel;
    std::function<TColor(TMeter*)> Read;
  } cases[] = {
      {&TForm2::CSMeterBkgnd, [](TMeter* m) { return m->ColorBakG(); }},
      {&TForm2::CSColorCover, [](TMeter* m) { return m->ColorCover(); }},
      {&TForm2::CSColorScale, [](TMeter* m) { return m->ColorScale(); }},
      {&TForm2::CSColorText, [](TMeter* m) { return m->Font()->Color(); }},
  };
  for (const auto& c : cases) {
    PickGreen(F.get()->*c.Sel);
    EXPECT_EQ(c.Read(F->Meter1), clGreen);
  }
  H->QueueAnswer(mrOk, "clPurple");
  Click(F->SBColBak);
  EXPECT_EQ(F->Meter1->ColorBakG(), clPurple);
  EXPECT_EQ(F->CSMeterBkgnd->SelColor(), clPurple);
  H->QueueAnswer(mrCancel);
  Click(F->SBColBak);
  EXPECT_EQ(F->Meter1->ColorBakG(), clPurple);
}

TEST_F(MeterDemo, FrameButtonsLayoutAndSwitches) {
  const struct {
    TRadioButton* TForm2::*Button;
    TFrameStyle Style;
  } frames[] = {{&TForm2::RBRaised, fsRaised},     {&TForm2::RBLowered, fsLowered},
                {&TForm2::RBEngraved, fsEngraved}, {&TForm2::RBSimple, fsSimple},
                {&TForm2::RBNone, fsNone},         {&TForm2::RBEmbossed, fsEmbossed}};
  for (const auto& f : frames) {
    Click(F.get()->*f.Button);
    EXPECT_EQ(F->Meter1->FrameStyle(), f.Style);
  }
  for (int i = 0; i < 6; ++i) {
    ClickItem(F->RGLayout, i);
    EXPECT_EQ(F->Meter1->MeterLayout(), TMeterLayout(i));
  }
  const struct {
    TCheckBox* TForm2::*Box;
    std::function<bool(TMeter*)> Read;
  } boxes[] = {
      {&TForm2::CBShortTicks, [](TMeter* m) { return m->MeterShortTicks(); }},
      {&TForm2::CBScaleLine, [](TMeter* m) { return m->MeterScaleLine(); }},
      {&TForm2::CBVisThresh, [](TMeter* m) { return m->ScaleBkVisible(); }},
      {&TForm2::CBLimHigh, [](TMeter* m) { return m->LimWatchHighOn(); }},
      {&TForm2::CBLimLow, [](TMeter* m) { return m->LimWatchLowOn(); }},
      {&TForm2::CBAnchorOn, [](TMeter* m) { return m->AnchorCovered(); }},
  };
  for (const auto& b : boxes) {
    TCheckBox* box = F.get()->*b.Box;
    const bool before = box->Checked();
    EXPECT_EQ(b.Read(F->Meter1), before);
    Click(box);
    EXPECT_EQ(b.Read(F->Meter1), !before) << box->Caption();
  }
}

TEST_F(MeterDemo, ThresholdsCaptionAndAnchor) {
  F->SBThreshLow->SetPosition(50);  // 0 + 15 x (100 - 50) / 100
  EXPECT_EQ(F->Meter1->ThresholdLow(), 7.5);
  F->SBThreshHigh->SetPosition(20);
  EXPECT_EQ(F->Meter1->ThresholdHigh(), 12);
  F->EdCaption->SetFocus();
  H->SimulateKey(VK_END);
  H->SimulateText(" mA");
  EXPECT_EQ(F->Meter1->Caption(), "Left mA");
  F->SBAnchorSize->SetPosition(10);
  EXPECT_EQ(F->Meter1->AnchorSize(), 10);
  ExpectScreenshotMatches("meter_demo_changed.png");
  Click(F->SBExit);
  EXPECT_FALSE(F->Visible());
}

struct DialogSeen {
  TColor PreviewBakG = clNone;
  int AnchorSize = -1, Thickness = -1, HeadAngle = -1, HeadSize = -1;
  TColor Body = clNone;
};

TEST_F(MeterDemo, NeedleDialogsEndedByOkAndCancel) {
  struct Case {
    TBitBtn* TForm2::*Opener;
    bool Main, Ok;
  };
  const Case cases[] = {
      {&TForm2::BButNeedleLayout, true, false},
      {&TForm2::BButNeedleLayout, true, true},
      {&TForm2::BButNeedle2Layout, false, false},
      {&TForm2::BButNeedle2Layout, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Main ? "main" : "secondary") + (c.Ok ? " OK" : " Cancel"));
    TNeedleLayout* n = c.Main ? F->Meter1->NeedleLayout() : F->Meter1->NeedleLayoutSec();
    const int thickness = n->Thickness(), head = n->HeadSize(), anchor = F->Meter1->AnchorSize();
    const TColor body = n->ColorBody();
    DialogSeen seen;
    H->QueueAction([&](TCustomForm* Form) {
      ASSERT_EQ(Form, D.get());
      TMeter* p = D->Meter1;
      seen = {p->ColorBakG(), p->AnchorSize(), D->SBThickness->Position(), D->SBNHeadAngle->Position(),
              D->SBNHeadSize->Position(), D->CSNeedleBody->SelColor()};
      D->SBThickness->SetPosition(thickness + 3);
      D->SBNHeadSize->SetPosition(head + 7);
      PickGreen(D->CSNeedleBody);
      p->SetAnchorSize(33);
      Click(c.Ok ? D->BButOK : D->BButCancel);
    });
    Click(F.get()->*c.Opener);
    // The dialog started from the needle and the meter.
    EXPECT_EQ(seen.PreviewBakG, F->Meter1->ColorBakG());
    EXPECT_EQ(seen.AnchorSize, c.Main ? anchor : 0);
    EXPECT_EQ(seen.Thickness, thickness);
    EXPECT_EQ(seen.HeadAngle, n->HeadAngle());
    EXPECT_EQ(seen.HeadSize, head);
    EXPECT_EQ(seen.Body, body);
    // OK carries the shape back (and for the main needle the anchor); Cancel nothing.
    EXPECT_EQ(n->Thickness(), c.Ok ? thickness + 3 : thickness);
    EXPECT_EQ(n->HeadSize(), c.Ok ? head + 7 : head);
    EXPECT_EQ(n->ColorBody(), c.Ok ? clGreen : body);
    EXPECT_EQ(F->Meter1->AnchorSize(), c.Ok && c.Main ? 33 : anchor);
  }
}

}  // namespace
}  // namespace quor::test
