// The colour calculator driven by its scroll bars and its Invert Color button; the expected
// colours come from Python's colorsys (hue, saturation and value, as this model is).
#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/hueconv_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using hueconv_demo::TFrmCCalc;

class HueconvDemo : public DemoTest<TFrmCCalc> {
 protected:
  std::string Shown() const {
    return F->LblRed->Caption() + "," + F->LblGreen->Caption() + "," + F->LblBlue->Caption() + " " +
           F->EdHTML->Text();
  }
  std::string Positions() const {
    return std::to_string(F->SBarHue->Position()) + "," + std::to_string(F->SBarSat->Position()) + "," +
           std::to_string(F->SBarIntens->Position());
  }
};

// colorsys.hsv_to_rgb(30/360, 0.5, 0.8) = (0.8, 0.6, 0.4): (204, 153, 102).
TEST_F(HueconvDemo, StartsWithHue30Saturation50Intensity80) {
  EXPECT_EQ(F->Caption(), "Color Calculator");
  EXPECT_EQ(F->ClientWidth(), 307);
  EXPECT_EQ(F->ClientHeight(), 547);
  EXPECT_EQ(Shown(), "204,153,102 #CC9966");
  EXPECT_EQ(F->LblHue->Caption() + " " + F->LblSat->Caption() + " " + F->LblIntens->Caption(), "30 50 80");
  EXPECT_EQ(F->PnlColor->Color(), RGB(204, 153, 102));
  EXPECT_EQ(F->PnlRed->Color(), RGB(204, 0, 0));
  EXPECT_EQ(F->PnlGreen->Color(), RGB(0, 153, 0));
  EXPECT_EQ(F->PnlBlue->Color(), RGB(0, 0, 102));
  EXPECT_TRUE(F->EdHTML->ReadOnly());
  ExpectScreenshotMatches("hueconv_demo.png");
}

TEST_F(HueconvDemo, EveryBarRecomputesTheColour) {
  struct Case {
    TScrollBar* TFrmCCalc::*Bar;
    int Position;
    std::string Expected;
  };
  // colorsys.hsv_to_rgb(120/360, 0.5, 0.8) = (0.4, 0.8, 0.4); then s = 1: (0, 0.8, 0);
  // then v = 1: (0, 1, 0).
  const Case cases[] = {
      {&TFrmCCalc::SBarHue, 120, "102,204,102 #66CC66"},
      {&TFrmCCalc::SBarSat, 100, "0,204,0 #00CC00"},
      {&TFrmCCalc::SBarIntens, 100, "0,255,0 #00FF00"},
      {&TFrmCCalc::SBarHue, 360, "255,0,0 #FF0000"},  // 360 degrees count as 0
  };
  for (const Case& c : cases) {
    (F.get()->*c.Bar)->SetPosition(c.Position);
    EXPECT_EQ(Shown(), c.Expected) << c.Position;
  }
}

TEST_F(HueconvDemo, InvertTurnsTheColourAround) {
  // 255 - (204, 153, 102) = (51, 102, 153); colorsys.rgb_to_hsv gives (210/360, 2/3, 0.6), so
  // the bars go to 210, 67 and 60, and colorsys.hsv_to_rgb(210/360, 0.67, 0.6) =
  // (50.49, 101.745, 153): (50, 102, 153).
  Click(F->ButInvert);
  EXPECT_EQ(Positions(), "210,67,60");
  EXPECT_EQ(Shown(), "50,102,153 #326699");
}

TEST_F(HueconvDemo, InvertingAGreyLeavesTheHueAtItsMinimum) {
  F->SBarSat->SetPosition(0);
  EXPECT_EQ(Shown(), "204,204,204 #CCCCCC");
  // colorsys.rgb_to_hsv(0.2, 0.2, 0.2) = (0, 0, 0.2): no hue (the routine says -1).
  Click(F->ButInvert);
  EXPECT_EQ(Positions(), "0,0,20");
  EXPECT_EQ(Shown(), "51,51,51 #333333");
}

}  // namespace
}  // namespace quor::test
