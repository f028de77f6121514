// The gauge demo driven by its controls: the value bar moving both gauges, the index and
// background lists, the colour selectors, the margin bars, the frame lists, the fixed dial, the
// read-out's colour and value inside and outside the gauge's window, the thermometer's band,
// and the screenshots.
#include <functional>

#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/gauge_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using gauge_demo::TForm1;

class GaugeDemo : public DemoTest<TForm1> {
 protected:
  // Moves a drop-down list's selection by the keyboard, as the user does.
  void Step(TComboBox* Box, Word Key) {
    Box->SetFocus();
    H->SimulateKey(Key);
  }
  void PickGreen(TColSel* Sel) {
    Sel->SetFocus();
    H->SimulateKey(VK_HOME);
    H->SimulateKey(VK_DOWN);
    H->SimulateKey(VK_DOWN);
  }
};

TEST_F(GaugeDemo, ShowsTheGaugesAsSetUp) {
  EXPECT_EQ(F->Caption(), "Sample Gauges");
  EXPECT_EQ(F->Width(), 450);  // widened when shown
  TScaleGauge* g = F->SGauge1;
  EXPECT_EQ(g->Width(), 361);
  EXPECT_EQ(g->Height(), 121);
  EXPECT_EQ(g->Background(), gbVertMidBand);
  EXPECT_EQ(g->IndexMode(), gimThreadTriangle);
  EXPECT_FALSE(g->FixedDial());
  EXPECT_EQ(g->Min(), -25);
  EXPECT_EQ(g->Max(), 45);
  EXPECT_EQ(F->SGauge2->Orientation(), goVertical);
  EXPECT_TRUE(F->SGauge2->Visible());
  EXPECT_EQ(F->SGauge2->MarginLeft(), -11);
  EXPECT_EQ(F->CBoxIdxMode->ItemIndex(), 2);
  EXPECT_EQ(F->ComboBox1->ItemIndex(), 3);
  ExpectScreenshotMatches("gauge_demo.png");
}

TEST_F(GaugeDemo, ValueBarMovesBothGauges) {
  F->SBarValue->SetPosition(123);
  EXPECT_EQ(F->SGauge1->Value(), 12.3);
  EXPECT_EQ(F->SGauge2->Value(), 12.3);
  // The moving dial keeps the range's width around the value.
  EXPECT_DOUBLE_EQ(F->SGauge1->Scale()->RangeLow(), 12.3 - 35);
  F->SBarValue->SetPosition(-250);
  EXPECT_EQ(F->SGauge2->Value(), -25);
}

TEST_F(GaugeDemo, ListsSetIndexBackgroundAndFrames) {
  for (int i = 3; i <= 6; ++i) {
    Step(F->CBoxIdxMode, VK_DOWN);
    EXPECT_EQ(F->SGauge1->IndexMode(), TGaugeIndexMode(i));
  }
  Step(F->CBoxIdxMode, VK_HOME);
  EXPECT_EQ(F->SGauge1->IndexMode(), gimThread);
  const TGaugeBackground steps[] = {gbHorizMidBand, TGaugeBackground(5)};
  for (TGaugeBackground b : steps) {
    Step(F->ComboBox1, VK_DOWN);
    EXPECT_EQ(F->SGauge1->Background(), b);
  }
  Step(F->ComboBox1, VK_HOME);
  EXPECT_EQ(F->SGauge1->Background(), gbPlain);
  Step(F->CBoxFrStyleOuter, VK_DOWN);
  EXPECT_EQ(F->SGauge1->FrameStyleOuter(), fsEmbossed);
  Step(F->CBoxFrStyleInner, VK_UP);
  EXPECT_EQ(F->SGauge1->FrameStyleInner(), fsSimple);
}

// The sixth background item leaves the window as the last picture had it.
TEST_F(GaugeDemo, ImageBackgroundDrawsNone) {
  TScaleGauge* g = F->SGauge1;
  Step(F->ComboBox1, VK_DOWN);  // gbHorizMidBand
  const TColor before = g->Picture()->Canvas()->Pixels(100, 30);
  Step(F->ComboBox1, VK_DOWN);  // "gbImage"
  PickGreen(F->CSelBg1);
  EXPECT_EQ(g->ColorBg1(), clGreen);
  EXPECT_EQ(g->Picture()->Canvas()->Pixels(100, 30), before);
  Step(F->ComboBox1, VK_UP);  // a drawn background takes the new colour
  EXPECT_NE(g->Picture()->Canvas()->Pixels(100, 30), before);
}

TEST_F(GaugeDemo, ColourSelectorsMarginsAndDial) {
  const struct {
    TColSel* TForm1::*Sel;
    std::function<TColor(TScaleGauge*)> Read;
  } colours[] = {
      {&TForm1::CSelBg1, [](TScaleGauge* g) { return g->ColorBg1(); }},
      {&TForm1::CSelBg2, [](TScaleGauge* g) { return g->ColorBg2(); }},
      {&TForm1::CSelIdx1, [](TScaleGauge* g) { return g->ColorIndex1(); }},
      {&TForm1::CSelIdx2, [](TScaleGauge* g) { return g->ColorIndex2(); }},
      {&TForm1::CSelColorCover, [](TScaleGauge* g) { return g->ColorCover(); }},
  };
  for (const auto& c : colours) {
    PickGreen(F.get()->*c.Sel);
    EXPECT_EQ(c.Read(F->SGauge1), clGreen);
  }
  const struct {
    TScrollBar* TForm1::*Bar;
    int (TScaleGauge::*Get)() const;
    int Position, Stored;
  } margins[] = {
      {&TForm1::SBarMarginLeft, &TScaleGauge::MarginLeft, 50, 50},
      {&TForm1::SBarMarginRight, &TScaleGauge::MarginRight, 200, 200},
      {&TForm1::SBarMarginTop, &TScaleGauge::MarginTop, 30, 30},
      {&TForm1::SBarMarginBottom, &TScaleGauge::MarginBottom, 200, 71},  // 121 - 30 - 20
  };
  for (const auto& m : margins) {
    (F.get()->*m.Bar)->SetPosition(m.Position);
    EXPECT_EQ((F->SGauge1->*m.Get)(), m.Stored);
  }
  Click(F->CBoxScaleFixed);
  EXPECT_TRUE(F->SGauge1->FixedDial());
  EXPECT_EQ(F->SGauge1->Scale()->RangeLow(), -25);
  ExpectScreenshotMatches("gauge_demo_changed.png");
}

TEST_F(GaugeDemo, ReadOutColourInsideAndOutsideTheWindow) {
  TScaleGauge* g = F->SGauge1;
  F->SBarValue->SetPosition(100);  // the moving dial spans -25 .. 45 around 10
  struct Case {
    int X, Y;
    TColor Color;
  };
  const Case cases[] = {
      {150, 50, clLime},
      {150, 95, TColor(6324479)},  // the strip under the axis
      {5, 50, TColor(6324479)},    // the left margin
      {300, 30, clLime},
  };
  for (const Case& c : cases) {
    H->SimulateMouseMove(g, c.X, c.Y);
    EXPECT_EQ(F->NLabGaugeCoord->ColorLabBakG(), c.Color) << c.X << "," << c.Y;
    EXPECT_DOUBLE_EQ(F->NLabGaugeCoord->Value(), g->Scale()->PixelToValue(c.X));
  }
}

TEST_F(GaugeDemo, ThermometerBandAboveAndBelowZero) {
  TScaleGauge* t = F->SGauge2;
  // The index strip lies right of the axis: x = 49 - 11 .. 49 - 11 + 6.
  const struct {
    int Position;
    double Inside, Outside;
    TColor Color;
  } cases[] = {{-100, -5, 5, clBlue}, {200, 10, -5, clRed}};
  for (const auto& c : cases) {
    F->SBarValue->SetPosition(c.Position);
    EXPECT_EQ(t->Picture()->Canvas()->Pixels(40, t->Scale()->ValueToPixel(c.Inside)), c.Color);
    EXPECT_EQ(t->Picture()->Canvas()->Pixels(40, t->Scale()->ValueToPixel(c.Outside)), clSkyBlue);
  }
}

}  // namespace
}  // namespace quor::test
