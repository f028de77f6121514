// Tests of the font dialog: the family list from Screen.Fonts, style, size and effects chosen by
// mouse, keys and typing, the size limits, queued answers, cancel, and its screenshot.
#include "platform/ui/FontDialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/internal/DialogKit.h"
#include "tests/ReferenceImage.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

constexpr int kRow = 16;

class FontDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    H->ClearDialogs();
    D.Font()->SetName("Arial");
    D.Font()->SetSize(10);
  }
  bool Run(const std::function<void()>& Steps) {
    H->QueueAction([&](TCustomForm* F) {
      form_ = F;
      Steps();
    });
    return D.Execute();
  }
  TControl* Named(const char* N) { return dynamic_cast<TControl*>(form_->FindComponent(N)); }
  TEdit* Edit(const char* N) { return dynamic_cast<TEdit*>(form_->FindComponent(N)); }
  void ClickRow(const char* List, int Row) { H->SimulateClick(Named(List), 10, 2 + Row * kRow + 5); }
  void Type(const char* Field, const std::string& Text) {
    Edit(Field)->SetFocus();
    Edit(Field)->SetText("");
    H->SimulateText(Text);
  }

  TFontDialog D{nullptr};
  TCustomForm* form_ = nullptr;
};

TEST_F(FontDialogTest, ListsTheInstalledFamiliesAndTakesTheClickedOne) {
  const std::vector<std::string>& fonts = Screen().Fonts();
  if (fonts.size() < 2) GTEST_SKIP() << "fewer than two font families installed";
  D.Font()->SetName(fonts[0]);  // the list opens at its top, so its rows are the first fonts
  std::vector<std::string> listed;
  ASSERT_TRUE(Run([&] {
    listed = dynamic_cast<dialog::TNameList*>(Named("FontList"))->Items();
    ClickRow("FontList", 1);
    ClickRow("StyleList", 2);  // Bold
    dynamic_cast<dialog::TNameList*>(Named("StyleList"))->SetFocus();
    H->SimulateKey(VK_DOWN);   // Bold Italic
    ClickRow("SizeList", 4);   // 12
    H->SimulateClick(Named("UnderlineCheck"), 5, 9);
    H->SimulateKey(VK_RETURN);
  }));
  EXPECT_EQ(listed, fonts);
  EXPECT_EQ(D.Font()->Name(), fonts[1]);
  EXPECT_EQ(D.Font()->Size(), 12);
  EXPECT_EQ(D.Font()->Style(), (TFontStyles{fsBold, fsItalic, fsUnderline}));
}

TEST_F(FontDialogTest, TypedNamesAndSizesAndTheirLimits) {
  D.SetMinFontSize(8);
  D.SetMaxFontSize(20);
  const std::vector<std::string>& fonts = Screen().Fonts();
  const std::string family = fonts.empty() ? "Nothing Installed" : fonts.front();
  ASSERT_TRUE(Run([&] {
    Type("FontNameEdit", LowerCase(family));  // the list's spelling wins
    Type("SizeEdit", "30");
    H->SimulateKey(VK_RETURN);  // refused: the form stays
    Type("SizeEdit", "17");     // not in the list, allowed
    H->SimulateKey(VK_RETURN);
  }));
  EXPECT_EQ(D.Font()->Name(), fonts.empty() ? LowerCase(family) : family);
  EXPECT_EQ(D.Font()->Size(), 17);
  ASSERT_EQ(H->Dialogs().size(), 3u);  // the dialog, its form, the warning
  EXPECT_EQ(H->Dialogs()[2].Text, "Size must be between 8 and 20.");
}

TEST_F(FontDialogTest, QueuedAnswersAndCancel) {
  struct Case {
    int Result;
    std::string Value;
    bool Ok;
    std::string Name;
    int Size;
    TFontStyles Style;
  };
  const Case cases[] = {
      {mrOk, "Not A Family;14;BS", true, "Not A Family", 14, {fsBold, fsStrikeOut}},
      {mrOk, "", true, "Not A Family", 14, {fsBold, fsStrikeOut}},  // OK alone keeps the font
      {mrOk, "Other;0;I", false, "Not A Family", 14, {fsBold, fsStrikeOut}},
      {mrCancel, "Other;9;I", false, "Not A Family", 14, {fsBold, fsStrikeOut}},
      {mrOk, "Other", true, "Other", 14, {fsBold, fsStrikeOut}},
  };
  for (const Case& c : cases) {
    H->QueueAnswer(c.Result, c.Value);
    EXPECT_EQ(D.Execute(), c.Ok) << c.Value;
    EXPECT_EQ(D.Font()->Name(), c.Name) << c.Value;
    EXPECT_EQ(D.Font()->Size(), c.Size) << c.Value;
    EXPECT_EQ(D.Font()->Style(), c.Style) << c.Value;
  }
  EXPECT_FALSE(Run([&] {
    Type("SizeEdit", "40");
    H->SimulateKey(VK_ESCAPE);
  }));
  EXPECT_EQ(D.Font()->Size(), 14);
}

// A font named by a substitute ("Tahoma", the toolkit's default) shows as the installed family
// that draws it, which the list holds and selects; OK gives the font as it was shown.
TEST_F(FontDialogTest, ASubstitutedNameShowsAsTheFamilyThatDrawsIt) {
  const std::vector<std::string>& fonts = Screen().Fonts();
  const std::string family = fontengine::ResolveFontFamily("Tahoma");
  ASSERT_FALSE(family.empty());
  if (std::find(fonts.begin(), fonts.end(), "Tahoma") != fonts.end()) GTEST_SKIP() << "Tahoma is installed";
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), family), fonts.end()) << family;
  D.Font()->SetName("Tahoma");
  std::string shown, selected;
  ASSERT_TRUE(Run([&] {
    shown = Edit("FontNameEdit")->Text();
    auto* list = dynamic_cast<dialog::TNameList*>(Named("FontList"));
    if (list->ItemIndex() >= 0) selected = list->Items()[size_t(list->ItemIndex())];
    H->SimulateKey(VK_RETURN);
  }));
  EXPECT_EQ(shown, family);
  EXPECT_EQ(selected, family);
  EXPECT_EQ(D.Font()->Name(), family);
}

TEST_F(FontDialogTest, ScreenshotMatchesTheReference) {
  D.Font()->SetName("DejaVu Sans");
  D.Font()->SetSize(14);
  D.Font()->SetStyle(TFontStyles{fsBold});
  const ScopedTempFolder shots("quor-fontdlg");
  Run([&] {
    // The installed families vary between machines; the picture shows a fixed list.
    dynamic_cast<dialog::TNameList*>(Named("FontList"))->SetItems({"DejaVu Sans", "DejaVu Serif", "Liberation Mono"});
    dynamic_cast<dialog::TNameList*>(Named("FontList"))->Show(0);
    H->SaveScreenshot(form_, shots.Path("font.png"));
  });
  ExpectFileMatchesReference(shots.Path("font.png"), "platform/ui/data/font_dialog.png");
}

}  // namespace
}  // namespace quor::test
