// Panels, bevels, radio groups, splitters, images and shapes: layout, pixels and events.
#include "platform/ui/ExtCtrls.h"

#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

// Builds on the form that UiTest supplies: the tests place controls on it, set properties or feed
// synthetic mouse and key input, then compare bounds, event logs or single pixels with values
// worked out by hand. Pixel tests show the form first; pure layout tests skip that. RadioGroupTest
// extends this fixture with a ready group and a log of its clicks.
class ExtCtrlsTest : public UiTest {
 protected:
  // Converting the pixel puts it in the same form as the expected side, where system colours such
  // as clBtnFace also go through ColorToRGB.
  TColor Rgb(TControl* C, int X, int Y) { return ColorToRGB(PixelAt(C, X, Y)); }
};

// ---- panels

TEST_F(ExtCtrlsTest, PanelBevelsAndBorderShrinkTheAreaChildrenFill) {
  struct Case {
    TPanelBevel Outer, Inner;
    int BevelWidth, BorderWidth;
    // Expected inset per side: BorderWidth plus BevelWidth for each bevel that is not bvNone.
    // Raised and lowered at width 2 give 2 + 2 + 0 = 4; bvSpace takes room too, so the last case
    // is 1 + 4 = 5.
    int Inset;
  } cases[] = {
      {bvNone, bvNone, 1, 0, 0},    {bvRaised, bvNone, 1, 0, 1}, {bvRaised, bvLowered, 2, 0, 4},
      {bvLowered, bvNone, 3, 2, 5}, {bvNone, bvSpace, 1, 4, 5},
  };
  for (const Case& c : cases) {
    auto* p = Make<TPanel>(Form.get(), Bounds(10, 10, 100, 60));
    p->SetBevelOuter(c.Outer);
    p->SetBevelInner(c.Inner);
    p->SetBevelWidth(c.BevelWidth);
    p->SetBorderWidth(c.BorderWidth);
    TProbe* child = Probe(p, "", Bounds(0, 0, 5, 5));
    // With alClient the 5x5 starting size no longer matters: the child's bounds become the area
    // the panel leaves free.
    child->SetAlign(alClient);
    EXPECT_EQ(child->BoundsRect(), Rect(c.Inset, c.Inset, 100 - c.Inset, 60 - c.Inset))
        << int(c.Outer) << "/" << int(c.Inner) << " w" << c.BevelWidth << " b" << c.BorderWidth;
    delete p;
  }
}

TEST_F(ExtCtrlsTest, PanelPaintsItsBevelsAndCaption) {
  auto* p = Make<TPanel>(Form.get(), Bounds(10, 10, 120, 40));
  p->SetBevelOuter(bvRaised);
  p->SetBevelInner(bvLowered);
  p->SetBevelWidth(2);
  ShowForm();
  // On this 120x40 panel the outer bevel covers columns 0-1 and 118-119, the inner one 2-3 and
  // 116-117. Raised means light at left and top, shadow at right and bottom; the lowered inner
  // bevel is the reverse.
  EXPECT_EQ(Rgb(p, 0, 0), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Rgb(p, 1, 20), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Rgb(p, 119, 39), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Rgb(p, 2, 20), ColorToRGB(clBtnShadow));  // inner, lowered
  EXPECT_EQ(Rgb(p, 116, 20), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Rgb(p, 60, 20), ColorToRGB(clBtnFace));
  // The caption is centred: ink in the middle, none near the sides.
  p->SetCaption("MMMM");
  // Both counters take pixels that differ from the face colour. The scanned ranges start beyond
  // the 4 pixels of bevel, so bevel lines cannot count as caption ink.
  int dark_mid = 0, dark_side = 0;
  for (int y = 5; y < 35; ++y) {
    for (int x = 45; x < 75; ++x) dark_mid += Rgb(p, x, y) != ColorToRGB(clBtnFace);
    for (int x = 6; x < 30; ++x) dark_side += Rgb(p, x, y) != ColorToRGB(clBtnFace);
  }
  EXPECT_GT(dark_mid, 20);
  EXPECT_EQ(dark_side, 0);
}

TEST_F(ExtCtrlsTest, BevelShapes) {
  // A spacer draws nothing, so its case expects the form's own colour at that point; the form is
  // given a known one here.
  Form->SetColor(clBtnFace);
  auto* b = Make<TBevel>(Form.get(), Bounds(10, 10, 40, 30));
  ShowForm();
  const TColor shadow = ColorToRGB(clBtnShadow), light = ColorToRGB(clBtnHighlight);
  // The bevel is 40x30, so (39,29) is its last pixel. Edge lines are two pixels thick: lowered
  // puts shadow first and light second, as at y 0 and 1 of bsTopLine, and raised swaps them, which
  // makes y 29 of a raised bsBottomLine shadow.
  struct Case {
    TBevelShape Shape;
    TBevelStyle Style;
    TPoint At;
    TColor Expect;
  } cases[] = {
      {bsBox, bsLowered, {0, 0}, shadow},
      {bsBox, bsLowered, {39, 29}, light},
      {bsBox, bsRaised, {0, 15}, light},
      {bsTopLine, bsLowered, {20, 0}, shadow},
      {bsTopLine, bsLowered, {20, 1}, light},
      {bsBottomLine, bsRaised, {20, 29}, shadow},
      {bsLeftLine, bsLowered, {1, 15}, light},
      {bsRightLine, bsLowered, {38, 15}, shadow},
      {bsFrame, bsLowered, {0, 0}, shadow},
      {bsFrame, bsLowered, {1, 1}, light},
      {bsSpacer, bsLowered, {0, 0}, ColorToRGB(clBtnFace)},
  };
  for (const Case& c : cases) {
    b->SetShape(c.Shape);
    b->SetStyle(c.Style);
    EXPECT_EQ(Rgb(b, c.At.X, c.At.Y), c.Expect)
        << int(c.Shape) << " at " << c.At.X << "," << c.At.Y;
  }
}

// ---- radio groups

class RadioGroupTest : public ExtCtrlsTest {
 protected:
  void SetUp() override {
    ExtCtrlsTest::SetUp();
    Group = Make<TRadioGroup>(Form.get(), Bounds(10, 10, 200, 120));
    Group->SetCaption("Weighting");
    for (const char* s : {"Gaussian", "Average", "Median"}) Group->Items()->Add(s);
    // Logs the index seen inside the handler, so the tests check both how often the event came and
    // that the new choice was already in place.
    Group->OnClick = [this](TObject*) { Clicks.push_back(Group->ItemIndex()); };
  }
  TRadioGroup* Group = nullptr;
  std::vector<int> Clicks;
};

TEST_F(RadioGroupTest, ItemIndexInCodeClampsAndRaisesOnClick) {
  EXPECT_EQ(Group->ItemIndex(), -1);
  Group->SetItemIndex(1);
  Group->SetItemIndex(1);
  Group->SetItemIndex(9);
  Group->SetItemIndex(-4);
  // Four calls, three events: repeating 1 is silent, 9 is clamped to the last item, 2, and -4
  // becomes -1, no choice.
  EXPECT_EQ(Clicks, (std::vector<int>{1, 2, -1}));
  Group->SetItemIndex(0);
  EXPECT_TRUE(Group->Buttons(0)->Checked());
  EXPECT_FALSE(Group->Buttons(1)->Checked());
  // The group is one tab stop, at its chosen button.
  Group->SetItemIndex(2);
  EXPECT_FALSE(Group->Buttons(0)->TabStop());
  EXPECT_TRUE(Group->Buttons(2)->TabStop());
  // Shrinking the items forgets a choice beyond them.
  Group->SetItemIndex(2);
  Group->Items()->Delete(2);
  EXPECT_EQ(Group->ItemIndex(), -1);
  // Asking for a button past the end gives nullptr rather than an exception.
  EXPECT_EQ(Group->Buttons(2), nullptr);
}

TEST_F(RadioGroupTest, ARestoredIndexMayComeBeforeItsItems) {
  auto* g = new TRadioGroup(Form.get());
  g->SetParent(Form.get());
  int clicks = 0;
  g->OnClick = [&](TObject*) { ++clicks; };
  // While loading, index 2 has to be kept although there are no items yet; clamping it at once, as
  // in normal use, would lose the choice. Loaded() then applies it without raising OnClick.
  g->SetLoading(true);
  g->SetItemIndex(2);
  for (const char* s : {"a", "b", "c"}) g->Items()->Add(s);
  g->Loaded();  // ends the loading
  EXPECT_EQ(g->ItemIndex(), 2);
  EXPECT_TRUE(g->Buttons(2)->Checked());
  EXPECT_TRUE(g->Buttons(2)->TabStop());
  EXPECT_EQ(clicks, 0);
}

TEST_F(RadioGroupTest, ClickingAButtonChoosesItsItem) {
  ShowForm();
  TRadioButton* median = Group->Buttons(2);
  ASSERT_NE(median, nullptr);
  EXPECT_EQ(median->Caption(), "Median");
  H->SimulateClick(median, 5, median->Height() / 2);
  EXPECT_EQ(Group->ItemIndex(), 2);
  H->SimulateClick(median, 5, median->Height() / 2);  // already chosen
  EXPECT_EQ(Clicks, (std::vector<int>{2}));
  // Arrows move the choice among the buttons.
  H->SimulateKey(VK_UP);
  EXPECT_EQ(Group->ItemIndex(), 1);
  EXPECT_EQ(Clicks, (std::vector<int>{2, 1}));
}

TEST_F(RadioGroupTest, ColumnsFillColumnByColumn) {
  Group->Items()->Add("Fourth");
  Group->Items()->Add("Fifth");
  Group->SetColumns(2);
  // Three in the first column, two in the second, at the same heights.
  const TRect b0 = Group->Buttons(0)->BoundsRect(), b3 = Group->Buttons(3)->BoundsRect();
  EXPECT_EQ(b0.Left, 8);
  // The column pitch is (200 - 10) / 2 = 95, which puts the second column at 103.
  EXPECT_EQ(b3.Left, 8 + (200 - 10) / 2);
  EXPECT_EQ(b3.Top, b0.Top);
  EXPECT_EQ(Group->Buttons(2)->Left(), 8);
  EXPECT_GT(Group->Buttons(2)->Top(), Group->Buttons(1)->Top());
  EXPECT_GT(b0.Top, 8);  // below the caption
  Group->SetEnabled(false);
  EXPECT_FALSE(Group->Buttons(4)->Enabled());
}

// ---- splitters

TEST_F(ExtCtrlsTest, SplitterDragResizesTheControlBeforeIt) {
  TProbe* left = Probe(Form.get(), "", Bounds(0, 0, 80, 10));
  left->SetAlign(alLeft);
  auto* split = Make<TSplitter>(Form.get(), Bounds(80, 0, 4, 10));
  // Both controls are alLeft; the starting Left of 80 places the splitter after the 80-wide probe,
  // which makes that probe the one it resizes.
  split->SetAlign(alLeft);
  TProbe* rest = Probe(Form.get(), "", Bounds(100, 0, 10, 10));
  rest->SetAlign(alClient);
  int moved = 0;
  split->OnMoved = [&](TObject*) { ++moved; };
  ShowForm();
  ASSERT_EQ(split->Left(), 80);
  EXPECT_EQ(split->FindControl(), left);
  H->SimulateMouseDown(split, mbLeft, 2, 50);
  // Mouse positions are relative to the splitter. Pressed at 2 and moved to 42, it travels 40
  // pixels: the left control goes from 80 to 120 and the rest starts at 120 + 4 = 124.
  H->SimulateMouseMove(split, 42, 50);
  EXPECT_EQ(left->Width(), 120);
  EXPECT_EQ(split->Left(), 120);
  EXPECT_EQ(rest->Left(), 124);
  // MinSize holds on both sides: the client area keeps 30 pixels, the left control 30.
  H->SimulateMouseMove(split, 400, 50);
  // The form's client width is 300; less the 4-pixel splitter and the 30 kept for the client
  // control, 266 remains.
  EXPECT_EQ(left->Width(), 300 - 4 - 30);
  H->SimulateMouseMove(split, -400, 50);
  EXPECT_EQ(left->Width(), 30);
  H->SimulateMouseUp(split, mbLeft, -400, 50);
  // Three moves in one drag raise OnMoved once.
  EXPECT_EQ(moved, 1);
}

TEST_F(ExtCtrlsTest, BottomSplitterGrowsItsControlUpwards) {
  TProbe* bottom = Probe(Form.get(), "", Bounds(0, 150, 10, 50));
  bottom->SetAlign(alBottom);
  auto* split = new TSplitter(Form.get());
  split->SetAlign(alBottom);
  split->SetParent(Form.get());
  split->SetBounds(0, 140, 10, 3);
  ShowForm();
  // The client height is 200, so the splitter sits at 200 - 50 - 3 = 147, directly above the
  // bottom control.
  ASSERT_EQ(split->Top(), 147);
  EXPECT_EQ(split->FindControl(), bottom);
  H->SimulateMouseDown(split, mbLeft, 50, 1);
  H->SimulateMouseMove(split, 50, -19);
  // The drag of -20 took the splitter from 147 to 127, so y 1 now is the same form position, 128,
  // as y -19 was before. Releasing at -19 would mean a further move upwards.
  H->SimulateMouseUp(split, mbLeft, 50, 1);  // the splitter moved up with the pointer
  EXPECT_EQ(bottom->Height(), 70);
  EXPECT_EQ(split->Cursor(), crVSplit);
}

// ---- images

TEST_F(ExtCtrlsTest, ImagePlacesItsPicture) {
  auto* img = Make<TImage>(Form.get(), Bounds(10, 10, 100, 60));
  TBitmap pic(40, 20);
  img->Picture()->SetGraphic(&pic);
  // For a 40x20 picture in a 100x60 control, centring gives offsets (100 - 40) / 2 = 30 and (60 -
  // 20) / 2 = 20. Proportional stretching uses the smaller of 100/40 and 60/20, so 2.5 and a size
  // of 100x50; centring that adds (60 - 50) / 2 = 5 at the top.
  struct Case {
    bool Stretch, Center, Proportional;
    TRect Expect;
  } cases[] = {
      {false, false, false, Rect(0, 0, 40, 20)}, {false, true, false, Rect(30, 20, 70, 40)},
      {true, false, false, Rect(0, 0, 100, 60)}, {true, false, true, Rect(0, 0, 100, 50)},
      {true, true, true, Rect(0, 5, 100, 55)},
  };
  for (const Case& c : cases) {
    img->SetStretch(c.Stretch);
    img->SetCenter(c.Center);
    img->SetProportional(c.Proportional);
    EXPECT_EQ(img->DestRect(), c.Expect) << c.Stretch << c.Center << c.Proportional;
  }
  // A picture larger than the control shrinks with Proportional alone.
  TBitmap big(200, 60);
  img->Picture()->SetGraphic(&big);
  img->SetStretch(false);
  img->SetCenter(false);
  // Proportional is still set from the last case, so 200x60 is halved to 100x30.
  EXPECT_EQ(img->DestRect(), Rect(0, 0, 100, 30));
  img->SetAutoSize(true);
  EXPECT_EQ(img->Width(), 200);
}

TEST_F(ExtCtrlsTest, ImageCanvasDrawsOnThePictureAndShows) {
  auto* img = Make<TImage>(Form.get(), Bounds(10, 10, 50, 40));
  ShowForm();
  // Asking an empty image for its canvas gives it a bitmap of the control's size, which is why the
  // picture is 50 wide on the next line.
  TCanvas* c = img->Canvas();
  EXPECT_EQ(img->Picture()->Width(), 50);
  c->Brush()->SetColor(clRed);
  c->FillRect(Rect(0, 0, 10, 10));
  // Lets the pending repaint run before the window's pixels are read.
  Application().ProcessMessages();
  EXPECT_EQ(PixelAt(img, 5, 5), clRed);
  EXPECT_EQ(PixelAt(img, 20, 20), clWhite);
  EXPECT_EQ(img->Picture()->Bitmap()->Canvas()->Pixels(5, 5), clRed);
  // Only a bitmap can be drawn on.
  TPngImage png;
  img->Picture()->SetGraphic(&png);
  EXPECT_THROW(img->Canvas(), EInvalidOperation);
}

// ---- shapes

TEST_F(ExtCtrlsTest, ShapeKindsFillWithTheBrushInsideThePen) {
  Form->SetColor(clWhite);
  auto* s = Make<TShape>(Form.get(), Bounds(10, 10, 60, 40));
  s->Brush()->SetColor(clYellow);
  s->Pen()->SetColor(clBlue);
  ShowForm();
  // The shape is 60x40, and the white form shows wherever it does not cover. Square and circle use
  // the smaller side, 40, centred from x = (60 - 40) / 2 = 10: (5,20) lies outside the square,
  // (10,0) on its outline, and (12,2) in the corner the circle leaves free.
  struct Case {
    TShapeType Type;
    TPoint At;
    TColor Expect;
  } cases[] = {
      {stRectangle, {0, 0}, clBlue},  {stRectangle, {30, 20}, clYellow},
      {stSquare, {5, 20}, clWhite},   {stSquare, {10, 0}, clBlue},
      {stEllipse, {1, 1}, clWhite},   {stEllipse, {30, 0}, clBlue},
      {stCircle, {30, 20}, clYellow}, {stCircle, {12, 2}, clWhite},
      {stRoundRect, {0, 0}, clWhite}, {stRoundRect, {30, 39}, clBlue},
  };
  for (const Case& c : cases) {
    s->SetShape(c.Type);
    EXPECT_EQ(PixelAt(s, c.At.X, c.At.Y), c.Expect)
        << int(c.Type) << " at " << c.At.X << "," << c.At.Y;
  }
  s->SetShape(stRectangle);
  s->Pen()->SetWidth(3);
  // A pen of width 3 lies wholly inside the bounds, covering columns 0 to 2, and the brush begins
  // at column 3.
  EXPECT_EQ(PixelAt(s, 2, 20), clBlue);
  EXPECT_EQ(PixelAt(s, 3, 20), clYellow);
}

}  // namespace
}  // namespace quor::test
