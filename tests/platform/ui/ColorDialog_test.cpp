// Tests of the colour dialog: swatches picked by mouse and keys, typed red, green and blue,
// custom colours kept in CustomColors, queued answers, cancel, and its screenshot.
#include "platform/ui/ColorDialog.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/ui/StdCtrls.h"
#include "tests/ReferenceImage.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

class ColorDialogTest : public UiTest {
 protected:
  // Runs the dialog with Steps working its form.
  bool Run(const std::function<void(TCustomForm*)>& Steps) {
    H->QueueAction([&](TCustomForm* F) {
      form_ = F;
      Steps(F);
    });
    return D.Execute();
  }
  TControl* Named(const char* N) { return dynamic_cast<TControl*>(form_->FindComponent(N)); }
  TEdit* Edit(const char* N) { return dynamic_cast<TEdit*>(form_->FindComponent(N)); }
  // A click in the middle of swatch I of a grid (22 x 20 cells, 8 across).
  void ClickSwatch(const char* Grid, int I) { H->SimulateClick(Named(Grid), I % 8 * 22 + 11, I / 8 * 20 + 10); }

  TColorDialog D{nullptr};
  TCustomForm* form_ = nullptr;
};

TEST_F(ColorDialogTest, SwatchesKeysAndFieldsChooseTheColour) {
  struct Case {
    std::function<void()> Steps;
    TColor Expected;
  };
  const Case cases[] = {
      {[&] { ClickSwatch("BasicColors", 8); }, 0x0000FF},  // row 2 starts with pure red
      {[&] {
         ClickSwatch("BasicColors", 8);
         H->SimulateKey(VK_DOWN);   // the swatch below: 0x404080
         H->SimulateKey(VK_RIGHT);  // and right of it: 0x4080FF
       },
       0x4080FF},
      {[&] {
         Edit("GreenEdit")->SetFocus();
         Edit("GreenEdit")->SetText("");
         H->SimulateText("128");
         Edit("BlueEdit")->SetText("300");  // clamped to 255
       },
       RGB(0, 128, 255)},
  };
  for (const Case& c : cases) {
    D.SetColor(clBlack);
    ASSERT_TRUE(Run([&](TCustomForm*) {
      c.Steps();
      H->SimulateKey(VK_RETURN);
    }));
    EXPECT_EQ(D.Color(), c.Expected);
  }
}

TEST_F(ColorDialogTest, FieldsShowTheStartColourAndPickedSwatches) {
  D.SetColor(clBtnFace);  // a system colour starts as its RGB value
  std::vector<std::string> seen;
  EXPECT_TRUE(Run([&](TCustomForm*) {
    seen.push_back(Edit("RedEdit")->Text() + "," + Edit("GreenEdit")->Text() + "," + Edit("BlueEdit")->Text());
    ClickSwatch("BasicColors", 3);  // 0x80FF00: red 0, green 255, blue 128
    seen.push_back(Edit("RedEdit")->Text() + "," + Edit("GreenEdit")->Text() + "," + Edit("BlueEdit")->Text());
    H->SimulateKey(VK_RETURN);
  }));
  const TColor face = ColorToRGB(clBtnFace);
  EXPECT_EQ(seen[0], std::to_string(GetRValue(face)) + "," + std::to_string(GetGValue(face)) + "," +
                         std::to_string(GetBValue(face)));
  EXPECT_EQ(seen[1], "0,255,128");
}

TEST_F(ColorDialogTest, CustomColorsAreKeptOnlyWhenConfirmed) {
  D.CustomColors()->Add("ColorA=00FF00");
  D.CustomColors()->Add("ColorB=zzz");  // unreadable: shown white
  TColor slotB = clNone;
  ASSERT_TRUE(Run([&](TCustomForm*) {
    ClickSwatch("CustomColors", 1);
    slotB = dynamic_cast<TEdit*>(form_->FindComponent("RedEdit"))->Text() == "255" ? clWhite : clNone;
    ClickSwatch("BasicColors", 8);   // red
    ClickSwatch("CustomColors", 2);  // picks slot C (white)
    ClickSwatch("BasicColors", 8);
    H->SimulateClick(Named("AddCustomButton"), 5, 5);  // into the picked slot C
    ClickSwatch("CustomColors", 0);  // and back to A's green
    H->SimulateKey(VK_RETURN);
  }));
  EXPECT_EQ(slotB, clWhite);
  EXPECT_EQ(D.Color(), 0x00FF00);
  EXPECT_EQ(D.CustomColors()->Values("ColorC"), "0000FF");
  EXPECT_EQ(D.CustomColors()->Values("ColorA"), "00FF00");

  EXPECT_FALSE(Run([&](TCustomForm*) {
    ClickSwatch("BasicColors", 0);
    H->SimulateClick(Named("AddCustomButton"), 5, 5);
    H->SimulateKey(VK_ESCAPE);
  }));
  EXPECT_EQ(D.Color(), 0x00FF00);
  EXPECT_EQ(D.CustomColors()->Values("ColorD"), "");
}

TEST_F(ColorDialogTest, QueuedAnswers) {
  struct Case {
    int Result;
    std::string Value;
    bool Ok;
    TColor Expected;
  };
  const Case cases[] = {
      {mrOk, "clRed", true, clRed},
      {mrOk, "$00123456", true, 0x123456},
      {mrOk, "", true, 0x123456},  // OK without a value keeps the colour
      {mrOk, "no colour", false, 0x123456},
      {mrCancel, "clBlue", false, 0x123456},
  };
  for (const Case& c : cases) {
    H->QueueAnswer(c.Result, c.Value);
    EXPECT_EQ(D.Execute(), c.Ok) << c.Value;
    EXPECT_EQ(D.Color(), c.Expected) << c.Value;
  }
  EXPECT_EQ(H->Dialogs().back().Kind, "ColorDialog");
}

TEST_F(ColorDialogTest, ScreenshotMatchesTheReference) {
  D.SetColor(0x4080FF);
  D.CustomColors()->Add("ColorA=808000");
  const ScopedTempFolder shots("quor-colordlg");
  Run([&](TCustomForm* F) { H->SaveScreenshot(F, shots.Path("color.png")); });
  ExpectFileMatchesReference(shots.Path("color.png"), "platform/ui/data/color_dialog.png");
}

}  // namespace
}  // namespace quor::test
