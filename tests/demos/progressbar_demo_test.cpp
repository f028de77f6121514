// The progress bar demo driven by its controls: the value bar moving all five bars, the
// " %" behind the large bar's value, its direction, gradient, colours, frames, margins and
// picture, and the colour maps of both special curtains.
#include <cmath>

#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/progressbar_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using progressbar_demo::TForm1;

const std::string kPicture = std::string(QUOR_SOURCE_DIR) + "/demos/progressbar_demo/bakgnd.bmp";

class ProgressbarDemo : public DemoTest<TForm1> {};

TEST_F(ProgressbarDemo, ShowsTheBarsAsSetUp) {
  EXPECT_EQ(F->Caption(), "Quor Progress Bar Demo");
  EXPECT_EQ(F->ClientWidth(), 532);
  EXPECT_EQ(F->ClientHeight(), 651);
  EXPECT_EQ(progressbar_demo::BackgroundPicture().substr(progressbar_demo::BackgroundPicture().size() - 10),
            "bakgnd.bmp");
  EXPECT_EQ(F->PBar1->Value(), 70);
  EXPECT_EQ(F->PBar1->ValueText(), "70 %");
  EXPECT_EQ(F->PBar4->Direction(), dirLeftward);  // turned round when the form shows
  EXPECT_EQ(F->PBar5->Direction(), dirRightward);
  for (TProgBar* b : {F->PBar2, F->PBar3, F->PBar4, F->PBar5}) EXPECT_EQ(b->Value(), 350);
  // The picture lies beside the program; this test is elsewhere, so it loads it from the source.
  F->PBar1->SetBackGroundImg(kPicture);
  EXPECT_EQ(F->PBar1->BackGroundImg(), kPicture);
  ExpectScreenshotMatches("progressbar_demo.png");
}

TEST_F(ProgressbarDemo, ValueBarMovesAllFiveBars) {
  F->ScrollBar1->SetPosition(200);
  EXPECT_EQ(F->PBar1->Value(), 40);
  for (TProgBar* b : {F->PBar2, F->PBar3, F->PBar4, F->PBar5}) EXPECT_EQ(b->Value(), 200);
  EXPECT_EQ(F->PBar1->ValueText(), "40 %");
  F->ScrollBar1->SetPosition(500);
  EXPECT_EQ(F->PBar1->Value(), 100);
  EXPECT_EQ(F->PBar1->ValueText(), "100 %");
}

TEST_F(ProgressbarDemo, ControlsSetTheLargeBar) {
  ClickItem(F->RGDirection, 0);
  EXPECT_EQ(F->PBar1->Direction(), dirUpward);
  ClickItem(F->RGGradMode, 0);
  EXPECT_EQ(F->PBar1->ColorMapMode(), cgmCover);
  ClickItem(F->RGOutFrame, 5);
  EXPECT_EQ(F->PBar1->FrameStyleOuter(), fsEngraved);
  ClickItem(F->RGInnerFrame, 1);
  EXPECT_EQ(F->PBar1->FrameStyleInner(), fsSimple);
  Click(F->CBoxGradient);
  EXPECT_FALSE(F->PBar1->ShowColorGradient());
  F->SBarTextAngle->SetPosition(90);
  EXPECT_EQ(F->PBar1->TextAngle(), 90);
  F->SBarMarginTop->SetPosition(5);
  F->SBarMarginBottom->SetPosition(6);
  F->SBarMarginLeft->SetPosition(7);
  F->SBarMarginRight->SetPosition(8);
  EXPECT_EQ(F->PBar1->MarginTop(), 5);
  EXPECT_EQ(F->PBar1->MarginBottom(), 6);
  EXPECT_EQ(F->PBar1->MarginLeft(), 7);
  EXPECT_EQ(F->PBar1->MarginRight(), 8);
  const struct {
    TColSel* Sel;
    std::function<TColor()> Read;
  } colours[] = {
      {F->ColSelMin, [&] { return F->PBar1->ColorMin(); }},
      {F->ColSelMax, [&] { return F->PBar1->ColorMax(); }},
      {F->CSelBakgnd, [&] { return F->PBar1->ColorBackGnd(); }},
  };
  for (const auto& c : colours) {
    c.Sel->SetFocus();
    H->SimulateKey(VK_HOME);
    H->SimulateKey(VK_DOWN);
    H->SimulateKey(VK_DOWN);  // green
    EXPECT_EQ(c.Read(), clGreen);
  }
}

TEST_F(ProgressbarDemo, PictureIsLoadedAndRemoved) {
  H->QueueAnswer(mrOk, kPicture);
  Click(F->BButLoadImage);
  EXPECT_EQ(F->PBar1->BackGroundImg(), kPicture);
  Click(F->BButNoImage);
  EXPECT_EQ(F->PBar1->BackGroundImg(), "");
  H->QueueAnswer(mrCancel);
  Click(F->BButLoadImage);
  EXPECT_EQ(F->PBar1->BackGroundImg(), "");
}

TEST_F(ProgressbarDemo, CurtainsFillTheColourMap) {
  struct Entry {
    int Index;
    TColor Color;
  };
  struct Case {
    TBitBtn* TForm1::*Button;
    std::vector<Entry> Entries;
  };
  // Curtain 1: (n mod 256, 64 + n mod 128, 143). Curtain 2: (128 + round(127 sin(n/60)),
  // 128 + round(127 cos(n/81)), 0), values from Python with round() halving to even.
  const Case cases[] = {
      {&TForm1::Button1, {{0, RGB(0, 64, 143)}, {300, RGB(44, 108, 143)}, {1022, RGB(254, 190, 143)}, {1023, clBlack}}},
      {&TForm1::BButSpecialCurtain2,
       {{0, RGB(128, 255, 0)}, {94, RGB(255, 179, 0)}, {500, RGB(241, 254, 0)}, {1022, RGB(5, 255, 0)}, {1023, clBlue}}},
  };
  for (const Case& c : cases) {
    ClickItem(F->RGGradMode, 0);
    Click(F->CBoxGradient);
    Click(F.get()->*c.Button);
    TProgBar* b = F->PBar1;
    for (const Entry& e : c.Entries) EXPECT_EQ(b->ColorMap(e.Index), e.Color) << e.Index;
    EXPECT_EQ(b->ColorMapMode(), cgmMove);
    EXPECT_EQ(F->RGGradMode->ItemIndex(), 2);
    EXPECT_TRUE(F->CBoxGradient->Checked());
    EXPECT_TRUE(b->ShowColorGradient());
    EXPECT_EQ(F->ColSelMin->SelColor(), b->ColorMap(0));
    EXPECT_EQ(F->ColSelMax->SelColor(), b->ColorMap(1023));
  }
  ExpectScreenshotMatches("progressbar_demo_curtain2.png");
}

}  // namespace
}  // namespace quor::test
