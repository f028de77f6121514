// Speed buttons (grouping, AllowAllUp, Down in code, flat look) and bitmap buttons (kinds,
// glyphs, modal results).
#include "platform/ui/Buttons.h"

#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

class ButtonsTest : public UiTest {
 protected:
  TSpeedButton* Speed(TRect R, int Group, const std::string& Name) {
    auto* b = new TSpeedButton(Form.get());
    b->SetParent(Form.get());
    b->SetBoundsRect(R);
    b->SetGroupIndex(Group);
    b->OnClick = [this, Name, b](TObject*) { Log.push_back(Name + (b->Down() ? " down" : " up")); };
    return b;
  }
  // A 16 x 16 glyph: a black square on a fuchsia (transparent) background.
  static std::unique_ptr<TBitmap> SquareGlyph() {
    auto g = std::make_unique<TBitmap>(16, 16);
    g->Canvas()->Brush()->SetColor(clFuchsia);
    g->Canvas()->FillRect(Rect(0, 0, 16, 16));
    g->Canvas()->Brush()->SetColor(clBlack);
    g->Canvas()->FillRect(Rect(4, 4, 12, 12));
    return g;
  }
};

TEST_F(ButtonsTest, SpeedButtonGroupsKeepOneDown) {
  TSpeedButton* a = Speed(Bounds(10, 10, 23, 22), 1, "a");
  TSpeedButton* b = Speed(Bounds(40, 10, 23, 22), 1, "b");
  TSpeedButton* other = Speed(Bounds(70, 10, 23, 22), 2, "other");
  TSpeedButton* plain = Speed(Bounds(100, 10, 23, 22), 0, "plain");
  other->SetDown(true);
  ShowForm();
  H->SimulateClick(a, 5, 5);
  H->SimulateClick(b, 5, 5);
  H->SimulateClick(b, 5, 5);  // without AllowAllUp a down button stays down, but still clicks
  H->SimulateClick(plain, 5, 5);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a down", "b down", "b down", "plain up"}));
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(b->Down());
  EXPECT_TRUE(other->Down());  // another group
  EXPECT_FALSE(plain->Down());
  // AllowAllUp is the group's: set on one, it holds for all.
  a->SetAllowAllUp(true);
  EXPECT_TRUE(b->AllowAllUp());
  H->SimulateClick(b, 5, 5);
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"b up"}));
  // Released off the button: no change and no click.
  H->SimulateMouseDown(a, mbLeft, 5, 5);
  H->SimulateMouseMove(a, 200, 100);
  H->SimulateMouseUp(a, mbLeft, 200, 100);
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ButtonsTest, SettingDownInCodeRaisesNothing) {
  TSpeedButton* a = Speed(Bounds(10, 10, 23, 22), 99, "a");
  TSpeedButton* b = Speed(Bounds(40, 10, 23, 22), 99, "b");
  TSpeedButton* plain = Speed(Bounds(70, 10, 23, 22), 0, "plain");
  a->SetDown(true);
  b->SetDown(true);
  EXPECT_FALSE(a->Down());
  b->SetDown(false);  // refused: the group must keep one down
  EXPECT_TRUE(b->Down());
  plain->SetDown(true);  // a button outside any group never stays down
  EXPECT_FALSE(plain->Down());
  EXPECT_TRUE(TakeLog().empty());
  // Leaving the group lets a down button go up.
  b->SetGroupIndex(0);
  EXPECT_FALSE(b->Down());
}

TEST_F(ButtonsTest, SpeedButtonLook) {
  Form->SetColor(clBtnFace);
  TSpeedButton* b = Speed(Bounds(10, 10, 30, 26), 5, "b");
  b->SetAllowAllUp(true);
  b->SetGlyph(SquareGlyph().get());
  ShowForm();
  const TColor hl = ColorToRGB(clBtnHighlight), dk = ColorToRGB(cl3DDkShadow);
  EXPECT_EQ(ColorToRGB(PixelAt(b, 0, 0)), hl);
  // The glyph sits in the middle; its fuchsia background is transparent.
  EXPECT_EQ(PixelAt(b, 15, 13), clBlack);
  EXPECT_EQ(ColorToRGB(PixelAt(b, 8, 13)), ColorToRGB(clBtnFace));
  b->SetDown(true);
  EXPECT_EQ(ColorToRGB(PixelAt(b, 0, 0)), dk);
  EXPECT_EQ(PixelAt(b, 16, 14), clBlack);  // pressed content moves by one pixel
  // Disabled: the glyph is embossed in grey.
  b->SetDown(false);
  b->SetEnabled(false);
  EXPECT_EQ(ColorToRGB(PixelAt(b, 15, 13)), ColorToRGB(clBtnShadow));
  // A flat button shows its edge only under the mouse.
  b->SetEnabled(true);
  b->SetFlat(true);
  EXPECT_EQ(ColorToRGB(PixelAt(b, 0, 0)), ColorToRGB(clBtnFace));
  H->SimulateMouseMove(b, 5, 5);
  EXPECT_EQ(ColorToRGB(PixelAt(b, 0, 0)), hl);
  H->SimulateMouseMove(b, 200, 100);
  EXPECT_EQ(ColorToRGB(PixelAt(b, 0, 0)), ColorToRGB(clBtnFace));
}

TEST_F(ButtonsTest, GlyphStripSetsNumGlyphs) {
  auto* b = new TSpeedButton(Form.get());
  TBitmap strip(64, 16);
  b->SetGlyph(&strip);
  EXPECT_EQ(b->NumGlyphs(), 4);
  TBitmap odd(20, 16);
  b->SetNumGlyphs(1);
  b->SetGlyph(&odd);
  EXPECT_EQ(b->NumGlyphs(), 1);
  delete b;
}

TEST_F(ButtonsTest, BitBtnKindsSetCaptionResultAndDefaults) {
  struct Case {
    TBitBtnKind Kind;
    const char* Caption;
    TModalResult Result;
    bool Default, Cancel;
  } cases[] = {
      {bkOK, "OK", mrOk, true, false},
      {bkCancel, "Cancel", mrCancel, false, true},
      {bkYes, "&Yes", mrYes, true, false},
      {bkNo, "&No", mrNo, false, true},
      {bkAbort, "Abort", mrAbort, false, false},
      {bkRetry, "&Retry", mrRetry, false, false},
      {bkIgnore, "&Ignore", mrIgnore, false, false},
      {bkAll, "&All", mrAll, false, false},
      {bkHelp, "&Help", mrNone, false, false},
      {bkClose, "&Close", mrNone, false, false},
  };
  for (const Case& c : cases) {
    auto* b = new TBitBtn(Form.get());
    b->SetKind(c.Kind);
    EXPECT_EQ(b->Caption(), c.Caption);
    EXPECT_EQ(b->ModalResult(), c.Result) << c.Caption;
    EXPECT_EQ(b->Default(), c.Default) << c.Caption;
    EXPECT_EQ(b->Cancel(), c.Cancel) << c.Caption;
    EXPECT_EQ(b->Kind(), c.Kind);
    delete b;
  }
  // An own glyph makes the kind custom and keeps the rest.
  auto* b = new TBitBtn(Form.get());
  b->SetKind(bkOK);
  b->SetGlyph(SquareGlyph().get());
  EXPECT_EQ(b->Kind(), bkCustom);
  EXPECT_EQ(b->ModalResult(), mrOk);
  delete b;
}

TEST_F(ButtonsTest, BitBtnInAModalDialogEndsIt) {
  TForm dialog(nullptr);
  dialog.SetClientWidth(200);
  dialog.SetClientHeight(80);
  auto* ok = new TBitBtn(&dialog);
  ok->SetParent(&dialog);
  ok->SetBounds(10, 40, 75, 25);
  ok->SetKind(bkOK);
  auto* cancel = new TBitBtn(&dialog);
  cancel->SetParent(&dialog);
  cancel->SetBounds(100, 40, 75, 25);
  cancel->SetKind(bkCancel);
  ShowForm();
  H->QueueAction([ok](TCustomForm*) { Headless()->SimulateClick(ok, 10, 10); });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  H->QueueAction([](TCustomForm*) { Headless()->SimulateKey(VK_ESCAPE); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  H->QueueAction([](TCustomForm*) { Headless()->SimulateKey(VK_RETURN); });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
}

TEST_F(ButtonsTest, BitBtnDrawsItsKindGlyph) {
  auto* b = new TBitBtn(Form.get());
  b->SetParent(Form.get());
  b->SetBounds(10, 10, 90, 30);
  b->SetKind(bkCancel);
  ShowForm();
  int red = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) red += PixelAt(b, x, y) == clRed;
  EXPECT_GT(red, 10);
  b->SetKind(bkCustom);
  red = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) red += PixelAt(b, x, y) == clRed;
  EXPECT_EQ(red, 0);
}

TEST_F(ButtonsTest, CloseKindClosesItsForm) {
  TForm other(nullptr);
  auto* close = new TBitBtn(&other);
  close->SetParent(&other);
  close->SetKind(bkClose);
  int clicks = 0;
  close->OnClick = [&](TObject*) { ++clicks; };
  other.Show();
  Application().ProcessMessages();
  H->SimulateClick(close, 5, 5);
  EXPECT_FALSE(other.Visible());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace quor::test
