// The standard widgets driven with synthetic input: labels, push buttons, check boxes, radio
// buttons, group boxes, scroll bars, edits, memos and combo boxes.
#include "platform/ui/StdCtrls.h"

#include "platform/graphics/Clipboard.h"

#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

class StdCtrlsTest : public UiTest {
 protected:
  // Counts OnClick of any control.
  template <class T>
  void CountClicks(T* C, int& N) {
    C->OnClick = [&N](TObject*) { ++N; };
  }
};

// ---- labels

TEST_F(StdCtrlsTest, LabelAutoSizeFollowsCaptionAndKeepsRightEdgeWhenRightAligned) {
  auto* l = Make<TLabel>(Form.get(), Bounds(10, 10, 65, 13));
  l->SetCaption("A somewhat longer caption");
  const int wide = l->Width();
  EXPECT_GT(wide, 65);
  EXPECT_GT(l->Height(), 8);
  l->SetCaption("Short");
  EXPECT_LT(l->Width(), wide);
  // "&&" shows one "&", a single "&" nothing: both captions are as wide.
  l->SetCaption("Fish && Chips");
  const int with_amp = l->Width();
  l->SetShowAccelChar(false);
  l->SetCaption("Fish & Chips");
  EXPECT_EQ(l->Width(), with_amp);
  l->SetShowAccelChar(true);
  l->SetCaption("Fish &Chips");
  EXPECT_LT(l->Width(), with_amp);

  auto* r = Make<TLabel>(Form.get(), Bounds(100, 40, 100, 13));
  r->SetAlignment(taRightJustify);
  r->SetCaption("right");
  EXPECT_EQ(r->Left() + r->Width(), 200);

  auto* fixed = Make<TLabel>(Form.get(), Bounds(10, 60, 50, 30));
  fixed->SetAutoSize(false);
  fixed->SetCaption("A caption far longer than fifty pixels");
  EXPECT_EQ(fixed->BoundsRect(), Bounds(10, 60, 50, 30));
}

TEST_F(StdCtrlsTest, AlignedLabelKeepsTheStretchedSide) {
  auto* top = Make<TLabel>(Form.get(), Bounds(0, 0, 10, 13));
  top->SetAlign(alTop);
  top->SetCaption("Caption");
  EXPECT_EQ(top->Width(), 300);
  EXPECT_LT(top->Height(), 30);
  auto* left = Make<TLabel>(Form.get(), Bounds(0, 0, 10, 13));
  left->SetAlign(alLeft);
  left->SetCaption("Caption");
  EXPECT_EQ(left->Height(), 200 - top->Height());
  EXPECT_LT(left->Width(), 100);
}

TEST_F(StdCtrlsTest, LabelWordWrapKeepsWidthAndGrowsHeight) {
  auto* l = Make<TLabel>(Form.get(), Bounds(10, 10, 60, 13));
  l->SetWordWrap(true);
  l->SetCaption("one two three four five six");
  EXPECT_EQ(l->Width(), 60);
  EXPECT_GE(l->Height(), 3 * 13);
}

TEST_F(StdCtrlsTest, LabelPaintsItsBackgroundUnlessTransparent) {
  Form->SetColor(clWhite);
  auto* l = Make<TLabel>(Form.get(), Bounds(10, 10, 80, 20));
  l->SetAutoSize(false);
  l->SetCaption("x");
  l->SetColor(clYellow);
  ShowForm();
  EXPECT_EQ(PixelAt(l, 70, 15), clYellow);
  l->SetTransparent(true);
  EXPECT_EQ(PixelAt(l, 70, 15), clWhite);
}

TEST_F(StdCtrlsTest, LabelAcceleratorFocusesItsControl) {
  auto* first = Make<TEdit>(Form.get(), Bounds(10, 40, 100, 21));
  auto* edit = Make<TEdit>(Form.get(), Bounds(10, 70, 100, 21));
  auto* l = Make<TLabel>(Form.get(), Bounds(10, 10, 60, 13));
  l->SetCaption("&Name");
  l->SetFocusControl(edit);
  ShowForm();
  ASSERT_EQ(Form->ActiveControl(), first);
  EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'x'), 0);
  EXPECT_EQ(Form->ActiveControl(), first);
  EXPECT_NE(Form->Perform(CM_DIALOGCHAR, 'n'), 0);
  EXPECT_EQ(Form->ActiveControl(), edit);
  // "&&" marks no accelerator.
  l->SetCaption("&&Name");
  first->SetFocus();
  EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'N'), 0);
  // The label forgets a control that goes away.
  delete edit;
  EXPECT_EQ(l->FocusControl(), nullptr);
}

// Typed keys, not Perform: Alt+letter always reaches the accelerators; the plain letter does
// only while the focused control takes no characters (an edit keeps it).
TEST_F(StdCtrlsTest, AcceleratorsTypedOnTheKeyboard) {
  auto* l = Make<TLabel>(Form.get(), Bounds(10, 10, 60, 13));
  l->SetCaption("&Name");
  auto* edit = Make<TEdit>(Form.get(), Bounds(80, 10, 100, 21));
  l->SetFocusControl(edit);
  auto* ok = Make<TButton>(Form.get(), Bounds(10, 40, 75, 25));
  ok->SetCaption("&OK");
  auto* check = Make<TCheckBox>(Form.get(), Bounds(10, 80, 100, 17));
  check->SetCaption("&Check");
  int clicks = 0;
  CountClicks(ok, clicks);
  ShowForm();
  struct Case {
    TWinControl* Focus;
    Word Key;
    TShiftState Shift;
    TWinControl* Focused;  // afterwards
    int Clicks;            // of OK, in all
    bool Checked;
    const char* EditText;
  } cases[] = {
      {ok, 'N', {ssAlt}, edit, 0, false, ""},
      {edit, 'O', {ssAlt}, edit, 1, false, ""},
      {edit, 'O', {}, edit, 1, false, "o"},  // the edit wants the character
      {edit, 'C', {ssAlt}, check, 1, true, "o"},
      {check, 'O', {}, check, 2, true, "o"},
      {ok, 'C', {}, check, 2, false, "o"},
      {check, 'N', {}, edit, 2, false, "o"},
      {ok, 'Q', {ssAlt}, ok, 2, false, "o"},  // no one's accelerator
  };
  for (const Case& c : cases) {
    c.Focus->SetFocus();
    H->SimulateKey(c.Key, c.Shift);
    const std::string what = std::string(1, char(c.Key)) + (c.Shift.Contains(ssAlt) ? " alt" : "");
    EXPECT_EQ(Form->ActiveControl(), c.Focused) << what;
    EXPECT_EQ(clicks, c.Clicks) << what;
    EXPECT_EQ(check->Checked(), c.Checked) << what;
    EXPECT_EQ(edit->Text(), c.EditText) << what;
  }
  // Typed text goes the same way, one character at a time.
  ok->SetFocus();
  H->SimulateText("co");
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(clicks, 3);
  // A disabled control's accelerator does nothing.
  ok->SetEnabled(false);
  check->SetFocus();
  H->SimulateKey('O', {ssAlt});
  EXPECT_EQ(clicks, 3);
}

// ---- push buttons

TEST_F(StdCtrlsTest, ButtonClickSetsModalResultAndRaisesOnClick) {
  auto* b = Make<TButton>(Form.get(), Bounds(10, 10, 75, 25));
  b->SetModalResult(mrYes);
  int clicks = 0;
  CountClicks(b, clicks);
  ShowForm();
  H->SimulateClick(b, 5, 5);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Form->ModalResult(), mrYes);
  EXPECT_TRUE(b->Focused());
  // Pressed, dragged off and released outside: no click.
  H->SimulateMouseDown(b, mbLeft, 5, 5);
  H->SimulateMouseMove(b, 200, 100);
  H->SimulateMouseUp(b, mbLeft, 200, 100);
  EXPECT_EQ(clicks, 1);
  // Two quick clicks are two clicks, not a double click.
  H->SimulateClick(b, 5, 5);
  H->SimulateClick(b, 5, 5);
  EXPECT_EQ(clicks, 3);
  // Its accelerator clicks it.
  b->SetCaption("E&xit");
  EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'e'), 0);
  EXPECT_NE(Form->Perform(CM_DIALOGCHAR, 'x'), 0);
  EXPECT_EQ(clicks, 4);
}

TEST_F(StdCtrlsTest, EnterAndEscapeClickTheDefaultAndCancelButtons) {
  auto* edit = Make<TEdit>(Form.get(), Bounds(10, 10, 100, 21));
  auto* ok = Make<TButton>(Form.get(), Bounds(10, 40, 75, 25));
  auto* cancel = Make<TButton>(Form.get(), Bounds(90, 40, 75, 25));
  auto* other = Make<TButton>(Form.get(), Bounds(170, 40, 75, 25));
  ok->SetDefault(true);
  cancel->SetCancel(true);
  std::vector<std::string> log;
  ok->OnClick = [&](TObject*) { log.push_back("ok"); };
  cancel->OnClick = [&](TObject*) { log.push_back("cancel"); };
  other->OnClick = [&](TObject*) { log.push_back("other"); };
  ShowForm();
  ASSERT_EQ(Form->ActiveControl(), edit);
  H->SimulateKey(VK_RETURN);
  H->SimulateKey(VK_ESCAPE);
  // A focused button answers Enter itself; the default button does not, and loses its frame.
  EXPECT_EQ(ColorToRGB(PixelAt(ok, 0, 0)), ColorToRGB(cl3DDkShadow));
  other->SetFocus();
  EXPECT_EQ(ColorToRGB(PixelAt(ok, 0, 0)), ColorToRGB(clBtnHighlight));
  H->SimulateKey(VK_RETURN);
  // Space clicks the focused button on release.
  H->SimulateKeyDown(VK_SPACE);
  EXPECT_EQ(log.size(), 3u);
  H->SimulateKeyUp(VK_SPACE);
  EXPECT_EQ(log, (std::vector<std::string>{"ok", "cancel", "other", "other"}));
  // A disabled default button ignores Enter.
  edit->SetFocus();
  ok->SetEnabled(false);
  H->SimulateKey(VK_RETURN);
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(StdCtrlsTest, ButtonLooksPressedWhileHeld) {
  auto* b = Make<TButton>(Form.get(), Bounds(10, 10, 75, 25));
  ShowForm();
  // The top-left corner is the raised edge's highlight, and dark while pressed.
  const TColor up = PixelAt(b, 1, 1);
  H->SimulateMouseDown(b, mbLeft, 10, 10);
  const TColor down = PixelAt(b, 1, 1);
  H->SimulateMouseUp(b, mbLeft, 10, 10);
  EXPECT_EQ(ColorToRGB(up), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(ColorToRGB(down), ColorToRGB(clBtnShadow));
}

// ---- check boxes and radio buttons

TEST_F(StdCtrlsTest, CheckBoxTogglesOnClickAndSpaceAndRaisesOnClickFromCode) {
  auto* cb = Make<TCheckBox>(Form.get(), Bounds(10, 10, 120, 17));
  cb->SetCaption("Check");
  std::vector<bool> seen;
  cb->OnClick = [&](TObject*) { seen.push_back(cb->Checked()); };
  ShowForm();
  H->SimulateClick(cb, 5, 8);
  H->SimulateClick(cb, 60, 8);
  H->SimulateKey(VK_SPACE);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  // In code: a change raises OnClick, setting the same value does not.
  cb->SetChecked(false);
  cb->SetChecked(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
  // Released outside: no toggle.
  H->SimulateMouseDown(cb, mbLeft, 5, 8);
  H->SimulateMouseUp(cb, mbLeft, 5, 80);
  EXPECT_FALSE(cb->Checked());
}

TEST_F(StdCtrlsTest, CheckBoxCyclesThroughGrayedWhenAllowed) {
  struct Case {
    bool AllowGrayed;
    TCheckBoxState After[3];
  } cases[] = {
      {false, {cbChecked, cbUnchecked, cbChecked}},
      {true, {cbGrayed, cbChecked, cbUnchecked}},
  };
  for (const Case& c : cases) {
    auto* cb = Make<TCheckBox>(Form.get(), Bounds(10, 10, 120, 17));
    cb->SetAllowGrayed(c.AllowGrayed);
    for (TCheckBoxState want : c.After) {
      cb->Toggle();
      EXPECT_EQ(cb->State(), want) << c.AllowGrayed;
    }
    delete cb;
  }
}

// Text keeps room from the frame it sits in, and a focus rectangle from the caption it marks.
TEST_F(StdCtrlsTest, TextKeepsRoomFromFramesAndFocusRectangles) {
  Form->SetColor(clBtnFace);
  ShowForm();
  auto* edit = Make<TEdit>(Form.get(), Bounds(10, 10, 120, 21));
  edit->SetText("Wide");
  auto* combo = Make<TComboBox>(Form.get(), Bounds(10, 40, 120, 21));
  combo->SetText("Wide");
  for (TControl* c : {static_cast<TControl*>(edit), static_cast<TControl*>(combo)}) {
    // Inside the two-pixel sunken edge, three pixels of field before the first glyph.
    const TRect ink = PixelBox(c, Rect(2, 2, 60, c->Height() - 2), IsInk);
    EXPECT_GE(ink.Left, 2 + 3) << c->ClassName();
  }
  for (TControl* c : {static_cast<TControl*>(Make<TCheckBox>(Form.get(), Bounds(10, 70, 120, 17))),
                      static_cast<TControl*>(Make<TRadioButton>(Form.get(), Bounds(10, 100, 120, 17)))}) {
    c->SetCaption("Wjg Mark");
    static_cast<TWinControl*>(c)->SetFocus();
    const TColor face = ColorToRGB(clBtnFace);
    const TColor dotted = face ^ 0xFFFFFF;  // a focus rectangle inverts every other pixel
    const TRect area = Rect(theme::MarkSize + 1, 0, c->Width(), c->Height());
    const TRect frame = PixelBox(c, area, [&](TColor P) { return P == dotted; });
    const TRect ink = PixelBox(c, area, [&](TColor P) { return P != dotted && IsInk(P); });
    EXPECT_GE(ink.Left - frame.Left, 2) << c->ClassName();
    EXPECT_GE(frame.Right - ink.Right, 2) << c->ClassName();
    EXPECT_GE(frame.Bottom - ink.Bottom, 2) << c->ClassName();
  }
}

TEST_F(StdCtrlsTest, CheckBoxMarkShowsTheState) {
  auto* cb = Make<TCheckBox>(Form.get(), Bounds(10, 10, 120, 17));
  ShowForm();
  // A pixel of the tick in the middle of the box.
  const int y = (17 - 13) / 2;
  EXPECT_EQ(ColorToRGB(PixelAt(cb, 6, y + 8)), ColorToRGB(clWindow));
  cb->SetChecked(true);
  EXPECT_EQ(ColorToRGB(PixelAt(cb, 6, y + 8)), ColorToRGB(clWindowText));
  cb->SetAllowGrayed(true);
  cb->SetState(cbGrayed);
  EXPECT_EQ(ColorToRGB(PixelAt(cb, 6, y + 8)), ColorToRGB(clBtnShadow));
}

TEST_F(StdCtrlsTest, RadioButtonsOfOneParentExcludeEachOther) {
  auto* group = Make<TGroupBox>(Form.get(), Bounds(10, 10, 150, 100));
  auto* a = Make<TRadioButton>(group, Bounds(8, 20, 100, 17));
  auto* b = Make<TRadioButton>(group, Bounds(8, 40, 100, 17));
  auto* elsewhere = Make<TRadioButton>(Form.get(), Bounds(170, 20, 100, 17));
  elsewhere->SetChecked(true);
  int clicks_a = 0, clicks_b = 0;
  CountClicks(a, clicks_a);
  CountClicks(b, clicks_b);
  ShowForm();
  H->SimulateClick(a, 5, 8);
  EXPECT_TRUE(a->Checked());
  H->SimulateClick(b, 5, 8);
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(elsewhere->Checked());
  // Clicking a checked button changes nothing and raises nothing.
  H->SimulateClick(b, 5, 8);
  EXPECT_EQ(clicks_a, 1);
  EXPECT_EQ(clicks_b, 1);
  // Only the checked one is a tab stop; the arrows move the check.
  EXPECT_FALSE(a->TabStop());
  EXPECT_TRUE(b->TabStop());
  b->SetFocus();
  H->SimulateKey(VK_UP);
  EXPECT_TRUE(a->Checked());
  EXPECT_TRUE(a->Focused());
}

TEST_F(StdCtrlsTest, GroupBoxAlignsChildrenBelowItsCaption) {
  auto* g = Make<TGroupBox>(Form.get(), Bounds(10, 10, 150, 100));
  g->SetCaption("Group");
  TProbe* inner = Probe(g, "", Bounds(0, 0, 10, 10));
  inner->SetAlign(alClient);
  EXPECT_GT(inner->Top(), 10);
  EXPECT_GT(inner->Left(), 0);
  EXPECT_LT(inner->Left() + inner->Width(), 150);
  EXPECT_LT(inner->Top() + inner->Height(), 100);
}

// ---- scroll bars

class ScrollBarTest : public StdCtrlsTest {
 protected:
  void SetUp() override {
    StdCtrlsTest::SetUp();
    Bar = Make<TScrollBar>(Form.get(), Bounds(10, 10, 200, 17));
    Bar->OnChange = [this](TObject*) { Changes.push_back(Bar->Position()); };
    Bar->OnScroll = [this](TObject*, TScrollCode Code, int& Pos) {
      Scrolls.push_back(std::to_string(int(Code)) + ":" + std::to_string(Pos));
    };
  }
  TScrollBar* Bar = nullptr;
  std::vector<int> Changes;
  std::vector<std::string> Scrolls;
};

TEST_F(ScrollBarTest, PositionInCodeClampsAndRaisesOnChangeOnlyOnChange) {
  struct Case {
    int Set;
    int Expect;
  } cases[] = {{50, 50}, {50, 50}, {150, 100}, {-5, 0}, {0, 0}, {100, 100}};
  std::vector<int> want;
  int last = 0;
  for (const Case& c : cases) {
    Bar->SetPosition(c.Set);
    EXPECT_EQ(Bar->Position(), c.Expect) << c.Set;
    if (c.Expect != last) want.push_back(c.Expect);
    last = c.Expect;
  }
  EXPECT_EQ(Changes, want);
  EXPECT_TRUE(Scrolls.empty());  // only user scrolling raises OnScroll
  // Narrowing the range drags the position along.
  Bar->SetMax(40);
  EXPECT_EQ(Bar->Position(), 40);
  EXPECT_EQ(Changes.back(), 40);
}

TEST_F(ScrollBarTest, BadRangesRaise) {
  EXPECT_THROW(Bar->SetParams(0, 10, 5), EInvalidOperation);
  EXPECT_THROW(Bar->SetPageSize(200), EInvalidOperation);
  EXPECT_EQ(Bar->Min(), 0);
  EXPECT_EQ(Bar->Max(), 100);
  Bar->SetParams(5, 5, 5);  // an empty range is allowed
  EXPECT_EQ(Bar->Position(), 5);
}

TEST_F(ScrollBarTest, PageSizeLimitsTheHighestPositionAndSizesTheThumb) {
  const int square = Bar->ThumbRect().Width();
  EXPECT_EQ(square, 17);
  Bar->SetPageSize(51);  // half the range of 101 values
  const int track = Bar->TrackRect().Width();
  EXPECT_NEAR(Bar->ThumbRect().Width(), track / 2, 1);
  Bar->SetPosition(100);
  EXPECT_EQ(Bar->Position(), 50);
  EXPECT_EQ(Bar->ThumbRect().Right, Bar->TrackRect().Right);
}

TEST_F(ScrollBarTest, ArrowsStepAndRepeatWhileHeld) {
  Bar->SetSmallChange(2);
  ShowForm();
  const TRect right = Bar->ArrowRect(false);
  H->SimulateMouseDown(Bar, mbLeft, right.Left + 5, 8);
  EXPECT_EQ(Bar->Position(), 2);
  H->AdvanceClock(399);
  EXPECT_EQ(Bar->Position(), 2);
  H->AdvanceClock(1);    // the first repeat after the delay
  H->AdvanceClock(300);  // then every 100 ms
  EXPECT_EQ(Bar->Position(), 10);
  // Off the arrow the repeat pauses.
  H->SimulateMouseMove(Bar, 100, 8);
  H->AdvanceClock(300);
  EXPECT_EQ(Bar->Position(), 10);
  H->SimulateMouseUp(Bar, mbLeft, 100, 8);
  H->AdvanceClock(500);
  EXPECT_EQ(Bar->Position(), 10);
  EXPECT_EQ(Scrolls.back(), std::to_string(int(scEndScroll)) + ":10");
  const TRect left = Bar->ArrowRect(true);
  H->SimulateClick(Bar, left.Left + 5, 8);
  EXPECT_EQ(Bar->Position(), 8);
  // A press whose release never comes (the form went away meanwhile) stops repeating.
  H->SimulateMouseDown(Bar, mbLeft, right.Left + 5, 8);
  Form->Hide();
  H->AdvanceClock(2000);
  EXPECT_EQ(Bar->Position(), 10);
}

TEST_F(ScrollBarTest, TrackPagesTowardsThePointerAndStopsUnderIt) {
  Bar->SetLargeChange(10);
  ShowForm();
  H->SimulateMouseDown(Bar, mbLeft, 150, 8);
  EXPECT_EQ(Bar->Position(), 10);
  H->AdvanceClock(5000);
  H->SimulateMouseUp(Bar, mbLeft, 150, 8);
  // The thumb has reached the pointer: it covers x = 150 (or stopped just before it).
  const TRect t = Bar->ThumbRect();
  EXPECT_LE(t.Left, 150);
  EXPECT_GE(t.Right + 10, 150);
  EXPECT_LT(Bar->Position(), 100);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
  ShowForm();
  const TRect t = Bar->ThumbRect();
  const int grab = t.Left + 4;
  const int room = Bar->TrackRect().Width() - t.Width();
  H->SimulateMouseDown(Bar, mbLeft, grab, 8);
  H->SimulateMouseMove(Bar, grab + room / 2, 8);
  EXPECT_EQ(Bar->Position(), 50);
  // Far beyond the end clamps to the end; the pointer's distance from the bar does not matter.
  H->SimulateMouseMove(Bar, grab + 5 * room, 40);
  EXPECT_EQ(Bar->Position(), 100);
  H->SimulateMouseMove(Bar, grab + room / 4, 8);
  H->SimulateMouseUp(Bar, mbLeft, grab + room / 4, 8);
  EXPECT_EQ(Bar->Position(), 25);
  EXPECT_EQ(Changes, (std::vector<int>{50, 100, 25}));
  const std::string track = std::to_string(int(scTrack)) + ":";
  EXPECT_EQ(Scrolls, (std::vector<std::string>{track + "50", track + "100", track + "25",
                                               std::to_string(int(scPosition)) + ":25",
                                               std::to_string(int(scEndScroll)) + ":25"}));
}

TEST_F(ScrollBarTest, OnScrollMayChangeTheNewPosition) {
  Bar->OnScroll = [](TObject*, TScrollCode, int& Pos) { Pos = Pos / 10 * 10; };
  ShowForm();
  Bar->SetFocus();
  for (int i = 0; i < 3; ++i) H->SimulateKey(VK_RIGHT);
  EXPECT_EQ(Bar->Position(), 0);  // each step of 1 is rounded back down
  H->SimulateKey(VK_END);
  EXPECT_EQ(Bar->Position(), 100);
}

TEST_F(ScrollBarTest, KeyboardOnTheFocusedBar) {
  Bar->SetLargeChange(25);
  auto* vertical = Make<TScrollBar>(Form.get(), Bounds(250, 10, 17, 150));
  vertical->SetKind(sbVertical);
  EXPECT_EQ(vertical->Width(), 150);  // the bar turned: width and height swapped
  vertical->SetBounds(250, 10, 17, 150);
  ShowForm();
  Bar->SetFocus();
  struct Case {
    Word Key;
    int Expect;
  } cases[] = {{VK_RIGHT, 1}, {VK_DOWN, 2},  {VK_NEXT, 27}, {VK_LEFT, 26},
               {VK_PRIOR, 1}, {VK_END, 100}, {VK_HOME, 0},  {VK_UP, 0}};
  for (const Case& c : cases) {
    H->SimulateKey(c.Key);
    EXPECT_EQ(Bar->Position(), c.Expect) << c.Key;
  }
  // Arrows stay with the bar; Tab moves on.
  H->SimulateKey(VK_TAB);
  EXPECT_TRUE(vertical->Focused());
  H->SimulateKey(VK_DOWN);
  EXPECT_EQ(vertical->Position(), 1);
  const TRect low = vertical->ArrowRect(true);
  EXPECT_EQ(low, Rect(0, 0, 17, 17));
  // A vertical thumb drags along the height.
  const TRect t = vertical->ThumbRect();
  const int room = vertical->TrackRect().Height() - t.Height();
  H->SimulateMouseDown(vertical, mbLeft, 8, t.Top + 2);
  H->SimulateMouseMove(vertical, 8, t.Top + 2 + room);
  H->SimulateMouseUp(vertical, mbLeft, 8, t.Top + 2 + room);
  EXPECT_EQ(vertical->Position(), 100);
}

// ---- edits

TEST_F(StdCtrlsTest, EditTypingCaretAndSelection) {
  auto* e = Make<TEdit>(Form.get(), Bounds(10, 10, 150, 21));
  std::vector<std::string> changes;
  e->OnChange = [&](TObject*) { changes.push_back(e->Text()); };
  ShowForm();
  ASSERT_TRUE(e->Focused());
  H->SimulateText("helo");
  H->SimulateKey(VK_LEFT);
  H->SimulateText("l");
  EXPECT_EQ(e->Text(), "hello");
  H->SimulateKey(VK_HOME);
  H->SimulateKey(VK_RIGHT, {ssShift});
  H->SimulateKey(VK_RIGHT, {ssShift});
  EXPECT_EQ(e->SelText(), "he");
  H->SimulateText("J");
  EXPECT_EQ(e->Text(), "Jllo");
  H->SimulateKey(VK_END);
  H->SimulateKey(VK_BACK);
  H->SimulateKey(VK_HOME);
  H->SimulateKey(VK_DELETE);
  EXPECT_EQ(e->Text(), "ll");
  EXPECT_TRUE(e->Modified());
  EXPECT_EQ(changes.size(), 8u);
  // Setting Text in code raises OnChange too.
  e->SetText("abc");
  EXPECT_EQ(changes.back(), "abc");
}

TEST_F(StdCtrlsTest, EditLimitsReadOnlyAndMultiByteText) {
  auto* e = Make<TEdit>(Form.get(), Bounds(10, 10, 150, 21));
  e->SetMaxLength(3);
  ShowForm();
  H->SimulateText("abcdef");
  EXPECT_EQ(e->Text(), "abc");
  e->SetText("");
  // "é" arrives as two bytes and counts as one character; Backspace removes it whole.
  H->SimulateText("\xC3\xA9x");
  EXPECT_EQ(e->Text(), "\xC3\xA9x");
  H->SimulateKey(VK_LEFT);
  H->SimulateKey(VK_BACK);
  EXPECT_EQ(e->Text(), "x");
  e->SetReadOnly(true);
  H->SimulateText("z");
  H->SimulateKey(VK_BACK);
  EXPECT_EQ(e->Text(), "x");
}

TEST_F(StdCtrlsTest, EditSelectsAllOnTabAndClickPlacesTheCaret) {
  auto* a = Make<TEdit>(Form.get(), Bounds(10, 10, 150, 21));
  auto* b = Make<TEdit>(Form.get(), Bounds(10, 40, 150, 21));
  b->SetText("some text");
  ShowForm();
  ASSERT_TRUE(a->Focused());
  H->SimulateKey(VK_TAB);
  EXPECT_EQ(b->SelText(), "some text");
  H->SimulateClick(b, 2, 10);
  EXPECT_EQ(b->SelLength(), 0);
  EXPECT_EQ(b->SelStart(), 0);
  H->SimulateClick(b, 148, 10);
  EXPECT_EQ(b->SelStart(), 9);
  b->SetPasswordChar('*');
  H->SimulateText("!");
  EXPECT_EQ(b->Text(), "some text!");
}

TEST_F(StdCtrlsTest, EditHeightFollowsTheFontAndSelectionShowsWhenAsked) {
  auto* a = Make<TEdit>(Form.get(), Bounds(10, 10, 150, 21));
  auto* b = Make<TEdit>(Form.get(), Bounds(10, 60, 150, 21));
  const int h = b->Height();
  b->Font()->SetSize(16);
  EXPECT_GT(b->Height(), h + 5);
  b->SetAutoSize(false);
  b->SetHeight(h);
  b->Font()->SetSize(8);
  EXPECT_EQ(b->Height(), h);
  b->SetText("        ");  // blanks: the selection shows no ink over its colour
  b->SelectAll();
  ShowForm();
  ASSERT_TRUE(a->Focused());
  const TPoint inside = Point(6, b->Height() / 2);
  EXPECT_NE(ColorToRGB(PixelAt(b, inside.X, inside.Y)), ColorToRGB(clHighlight));
  b->SetHideSelection(false);
  EXPECT_EQ(ColorToRGB(PixelAt(b, inside.X, inside.Y)), ColorToRGB(clHighlight));
}

TEST_F(StdCtrlsTest, MemoLinesAndTextStayInStep) {
  auto* m = Make<TMemo>(Form.get(), Bounds(10, 10, 200, 100));
  int changes = 0;
  m->OnChange = [&](TObject*) { ++changes; };
  m->Lines()->Add("first");
  m->Lines()->Add("second");
  EXPECT_EQ(m->Text(), "first\r\nsecond");
  m->SetText("a\r\nb\nc");
  ASSERT_EQ(m->Lines()->Count(), 3);
  EXPECT_EQ(m->Lines()->Strings(2), "c");
  ShowForm();
  m->SetFocus();
  m->SetSelStart(1);          // after "a"
  H->SimulateKey(VK_RETURN);  // a memo keeps Enter
  H->SimulateText("z");
  EXPECT_EQ(m->Text(), "a\r\nz\r\nb\nc");
  H->SimulateKey(VK_BACK);
  H->SimulateKey(VK_BACK);  // the line break goes as one
  EXPECT_EQ(m->Text(), "a\r\nb\nc");
  H->SimulateKey(VK_DOWN);
  H->SimulateKey(VK_END);
  H->SimulateText("!");
  EXPECT_EQ(m->Lines()->Strings(1), "b!");
  EXPECT_GT(changes, 5);
}

// A memo longer than its view keeps the caret in sight, scrolls three rows a wheel notch, and
// shows a scroll bar of its own that follows and moves the view.
TEST_F(StdCtrlsTest, MemoScrollsToTheCaretByTheWheelAndByItsScrollBar) {
  auto* m = Make<TMemo>(Form.get(), Bounds(10, 10, 200, 100));
  for (int i = 0; i < 30; ++i) m->Lines()->Add("line " + std::to_string(i));
  ShowForm();
  m->SetFocus();
  const int rows = m->VisibleRowCount();
  ASSERT_GT(rows, 2);
  ASSERT_LT(rows, 30);
  EXPECT_EQ(m->TopRow(), 0);
  H->SimulateKey(VK_END, {ssCtrl});
  EXPECT_EQ(m->TopRow(), 30 - rows);  // the last line shows at the bottom
  for (int i = 0; i < rows; ++i) H->SimulateKey(VK_UP);
  EXPECT_EQ(m->TopRow(), 29 - rows);  // one row above the view: it scrolls by one
  H->SimulateMouseWheel(m, 120, 50, 50);
  EXPECT_EQ(m->TopRow(), 26 - rows);
  H->SimulateMouseWheel(m, -240, 50, 50);
  EXPECT_EQ(m->TopRow(), 30 - rows);  // not past the end

  TScrollBar* bar = nullptr;
  for (int i = 0; i < m->ControlCount(); ++i)
    if (auto* b = dynamic_cast<TScrollBar*>(m->Controls(i)); b && b->Kind() == sbVertical) bar = b;
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->Visible());
  m->SetScrollBars(ssVertical);
  ASSERT_TRUE(bar->Visible());
  EXPECT_EQ(bar->BoundsRect(), Rect(200 - 2 - 16, 2, 200 - 2, 100 - 2));
  EXPECT_EQ(ColorToRGB(PixelAt(m, 200 - 2 - 8, 100 - 6)), ColorToRGB(clBtnFace));  // its down arrow
  EXPECT_EQ(bar->Position(), m->TopRow());
  H->SimulateClick(bar, 8, 8);  // the up arrow
  EXPECT_EQ(m->TopRow(), 29 - rows);
  m->SetTopRow(0);
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_EQ(m->Focused(), true);  // the bar takes no focus
}

// The mouse selects by dragging (past the bottom it scrolls on), Shift and the arrows widen the
// selection, the selection shows in the highlight colour and typing replaces it.
TEST_F(StdCtrlsTest, MemoSelectsByMouseAndShiftAndTypingReplacesTheSelection) {
  auto* m = Make<TMemo>(Form.get(), Bounds(10, 10, 200, 100));
  m->SetText("alpha beta\r\ngamma");
  ShowForm();
  TCanvas measure;
  measure.Font()->Assign(m->Font());
  const int lh = measure.TextHeight("Wg"), row0 = 3 + lh / 2, row1 = row0 + lh;
  H->SimulateMouseDown(m, mbLeft, 2, row0);
  H->SimulateMouseMove(m, 190, row1);
  H->SimulateMouseUp(m, mbLeft, 190, row1);
  EXPECT_EQ(m->SelStart(), 0);
  EXPECT_EQ(m->SelText(), "alpha beta\r\ngamma");
  const TPoint in_a = Point(5 + measure.TextWidth("a") / 2, 3);  // above the glyph, in its cell
  EXPECT_EQ(ColorToRGB(PixelAt(m, in_a.X, in_a.Y)), ColorToRGB(clHighlight));
  // Shift+Left from the end takes two characters; a shift-click widens to the click.
  H->SimulateKey(VK_END, {ssCtrl});
  H->SimulateKey(VK_LEFT, {ssShift});
  H->SimulateKey(VK_LEFT, {ssShift});
  EXPECT_EQ(m->SelText(), "ma");
  H->SimulateText("ut");
  EXPECT_EQ(m->Text(), "alpha beta\r\ngamut");
  H->SimulateClick(m, 5 + measure.TextWidth("alpha") + 1, row0, mbLeft, {ssShift});
  EXPECT_EQ(m->SelText(), " beta\r\ngamut");
  H->SimulateKey(VK_BACK);
  EXPECT_EQ(m->Text(), "alpha");
  // A drag below the view scrolls it and selects on.
  for (int i = 0; i < 20; ++i) m->Lines()->Add("more " + std::to_string(i));
  m->SetSelStart(0);
  H->SimulateMouseDown(m, mbLeft, 2, row0);
  H->SimulateMouseMove(m, 50, 100 + 4 * lh);
  H->SimulateMouseUp(m, mbLeft, 50, 100 + 4 * lh);
  EXPECT_GT(m->TopRow(), 0);
  EXPECT_EQ(m->SelStart(), 0);
  EXPECT_GT(m->SelLength(), 0);
}

// A memo keeps Enter and Escape, but Tab and Shift+Tab move the focus on.
TEST_F(StdCtrlsTest, TabLeavesAMemoThatKeepsEnter) {
  auto* before = Make<TEdit>(Form.get(), Bounds(10, 10, 100, 21));
  auto* m = Make<TMemo>(Form.get(), Bounds(10, 40, 200, 100));
  auto* after = Make<TEdit>(Form.get(), Bounds(10, 150, 100, 21));
  auto* ok = Make<TButton>(Form.get(), Bounds(120, 150, 75, 25));
  ok->SetDefault(true);
  int clicks = 0;
  CountClicks(ok, clicks);
  ShowForm();
  m->SetFocus();
  H->SimulateKey(VK_RETURN);
  EXPECT_EQ(m->Text(), "\r\n");
  EXPECT_EQ(clicks, 0);  // the default button did not take it
  H->SimulateKey(VK_TAB);
  EXPECT_EQ(Form->ActiveControl(), after);
  m->SetFocus();
  H->SimulateKey(VK_TAB, {ssShift});
  EXPECT_EQ(Form->ActiveControl(), before);
  EXPECT_EQ(m->Text(), "\r\n");
  // Without WantReturns Enter goes to the default button.
  m->SetWantReturns(false);
  m->SetFocus();
  H->SimulateKey(VK_RETURN);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(m->Text(), "\r\n");
}

// ---- combo boxes

class ComboTest : public StdCtrlsTest {
 protected:
  void SetUp() override {
    StdCtrlsTest::SetUp();
    Combo = Make<TComboBox>(Form.get(), Bounds(10, 10, 120, 21));
    for (const char* s : {"red", "green", "blue"}) Combo->Items()->Add(s);
    Combo->OnChange = [this](TObject*) { Log.push_back("change " + Combo->Text()); };
    Combo->OnClick = [this](TObject*) { Log.push_back("click"); };
  }
  TComboBox* Combo = nullptr;
};

TEST_F(ComboTest, ItemIndexInCodeRaisesNothing) {
  Combo->SetItemIndex(1);
  EXPECT_EQ(Combo->Text(), "green");
  Combo->SetItemIndex(7);
  EXPECT_EQ(Combo->ItemIndex(), -1);
  EXPECT_EQ(Combo->Text(), "");
  EXPECT_TRUE(TakeLog().empty());
  Combo->SetItemIndex(2);
  Combo->Items()->Delete(2);  // the selected line went away
  EXPECT_EQ(Combo->ItemIndex(), -1);
}

TEST_F(ComboTest, ChoosingFromTheDroppedListRaisesClickThenChange) {
  Combo->SetStyle(csDropDownList);
  ShowForm();
  H->SimulateClick(Combo, 50, 10);
  ASSERT_TRUE(Combo->DroppedDown());
  // The list lies below the field; the third line is "blue".
  const int h = Combo->ItemHeight();
  const TPoint p = Combo->ClientToScreen(Point(20, 21 + 1 + 2 * h + h / 2));
  H->SimulateScreenClick(p.X, p.Y);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"click", "change blue"}));
  // With OnSelect set, it takes the place of OnChange.
  int selects = 0;
  Combo->OnSelect = [&](TObject*) { ++selects; };
  H->SimulateKey(VK_UP);
  EXPECT_EQ(Combo->ItemIndex(), 1);
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"click"}));
  // At the first line Up changes nothing.
  H->SimulateKey(VK_UP);
  H->SimulateKey(VK_UP);
  EXPECT_EQ(selects, 2);
}

TEST_F(ComboTest, DroppedListAnswersKeysAndClosesOnAClickOutside) {
  ShowForm();
  Combo->SetDroppedDown(true);
  H->SimulateKey(VK_DOWN);
  H->SimulateKey(VK_DOWN);
  H->SimulateKey(VK_RETURN);
  EXPECT_EQ(Combo->ItemIndex(), 1);
  Combo->SetDroppedDown(true);
  const TPoint far = Form->ClientToScreen(Point(290, 190));
  H->SimulateScreenClick(far.X, far.Y);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 1);
  // The editable style takes typing.
  TakeLog();
  H->SimulateText("x");
  EXPECT_EQ(Combo->Text(), "greenx");
  EXPECT_EQ(Combo->ItemIndex(), -1);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"change greenx"}));
}

TEST_F(StdCtrlsTest, EditClipboardKeys) {
  auto* e = Make<TEdit>(Form.get(), Bounds(10, 10, 150, 21));
  e->SetText("alpha beta");
  ShowForm();
  e->SetSelStart(0);
  e->SetSelLength(5);
  H->SimulateKey('C', {ssCtrl});
  EXPECT_EQ(Clipboard().AsText(), "alpha");
  H->SimulateKey(VK_END);
  H->SimulateKey('V', {ssCtrl});
  EXPECT_EQ(e->Text(), "alpha betaalpha");
  e->SelectAll();
  H->SimulateKey('X', {ssCtrl});
  EXPECT_EQ(e->Text(), "");
  EXPECT_EQ(Clipboard().AsText(), "alpha betaalpha");
  // A one-line field takes the first line only; a password field gives nothing away.
  Clipboard().SetAsText("one\r\ntwo");
  H->SimulateKey(VK_INSERT, {ssShift});
  EXPECT_EQ(e->Text(), "one");
  e->SetPasswordChar('*');
  e->SelectAll();
  H->SimulateKey('C', {ssCtrl});
  EXPECT_EQ(Clipboard().AsText(), "one\r\ntwo");
}

// The desktop's select-all and clipboard keys in both kinds of edit: Ctrl+A selects without
// typing, Ctrl+C copies, Ctrl+X cuts, Ctrl+V pastes (the memo keeps the pasted lines, with its
// own line ends), and a read-only one copies but never changes.
TEST_F(StdCtrlsTest, SelectAllAndClipboardKeysInEditsAndMemos) {
  auto* edit = Make<TEdit>(Form.get(), Bounds(10, 10, 150, 21));
  auto* memo = Make<TMemo>(Form.get(), Bounds(10, 40, 150, 80));
  ShowForm();
  struct Case {
    TWinControl* Control;
    std::string Pasted, Expected;
  };
  for (const Case& c : {Case{edit, "x\ny", "x"}, Case{memo, "x\ny", "x\r\ny"}}) {
    SCOPED_TRACE(c.Control == edit ? "edit" : "memo");
    c.Control->SetText("one\r\ntwo");
    c.Control->SetFocus();
    H->SimulateKey('A', {ssCtrl});
    EXPECT_EQ(c.Control->Text(), "one\r\ntwo");  // nothing typed
    H->SimulateKey('C', {ssCtrl});
    EXPECT_EQ(Clipboard().AsText(), "one\r\ntwo");
    H->SimulateKey('X', {ssCtrl});
    EXPECT_EQ(c.Control->Text(), "");
    Clipboard().SetAsText(c.Pasted);
    H->SimulateKey('V', {ssCtrl});
    EXPECT_EQ(c.Control->Text(), c.Expected);
  }
  memo->SetText("kept");
  memo->SetReadOnly(true);
  H->SimulateKey('A', {ssCtrl});
  H->SimulateKey('C', {ssCtrl});
  H->SimulateKey('X', {ssCtrl});
  EXPECT_EQ(memo->Text(), "kept");
  EXPECT_EQ(Clipboard().AsText(), "kept");
  H->SimulateKey('V', {ssCtrl});
  EXPECT_EQ(memo->Text(), "kept");
}

// A field that keeps only digits by putting its last good text back from Change, as the
// numeric fields built on the edit do.
class TDigitsEdit : public TCustomEdit {
 public:
  using TCustomEdit::TCustomEdit;
  std::string Last;
  int Accepted = 0;

 protected:
  void Change() override {
    if (Text().find_first_not_of("0123456789") != std::string::npos) {
      const int caret = std::max(0, SelStart() - 1);
      SetText(Last);  // comes back here with a good text
      SetSelStart(caret);
      return;
    }
    Last = Text();
    ++Accepted;
    TCustomEdit::Change();
  }
};

TEST_F(StdCtrlsTest, EditChangeMayPutTheTextBack) {
  auto* e = Make<TDigitsEdit>(Form.get(), Bounds(10, 10, 150, 21));
  int changes = 0;
  e->OnChange = [&](TObject*) { ++changes; };
  ShowForm();
  H->SimulateText("12x3");
  EXPECT_EQ(e->Text(), "123");
  EXPECT_EQ(e->SelStart(), 3);
  EXPECT_EQ(changes, 4);  // 1, 12, 12 again after the refusal, 123
  e->SetText("9a");
  EXPECT_EQ(e->Text(), "123");
}

// An owner-drawn list draws each visible item, and the field with odComboBoxEdit.
class TDrawnCombo : public TCustomComboBox {
 public:
  explicit TDrawnCombo(TComponent* Owner) : TCustomComboBox(Owner) {
    SetStyle(csOwnerDrawFixed);
    SetItemHeight(18);
  }
  std::vector<std::string> Drawn;

 protected:
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override {
    Drawn.push_back(std::to_string(Index) + (State.Contains(odComboBoxEdit) ? "e" : "") +
                    (State.Contains(odSelected) ? "s" : ""));
    Canvas()->Brush()->SetColor(Index == 0 ? clRed : clBlue);
    Canvas()->FillRect(Rect);
  }
};

TEST_F(ComboTest, OwnerDrawnItemsAreDrawnByTheControl) {
  auto* c = Make<TDrawnCombo>(Form.get(), Bounds(150, 10, 100, 22));
  c->Items()->Add("a");
  c->Items()->Add("b");
  c->SetItemIndex(0);
  ShowForm();
  EXPECT_EQ(c->ItemHeight(), 18);
  EXPECT_EQ(PixelAt(c, 20, 10), clRed);
  c->Drawn.clear();
  c->SetDroppedDown(true);
  Form->UpdateNow();
  EXPECT_EQ(c->Drawn, (std::vector<std::string>{"0e", "0s", "1"}));  // the field, then the list
  // The list lies below the field: the second item's row shows blue.
  const TPoint o = c->SurfaceOrigin();
  EXPECT_EQ(PixelToColor(Form->Surface()->ScanLine(o.Y + 22 + 1 + 18 + 9)[o.X + 20]), clBlue);
  H->SimulateKey(VK_DOWN);
  H->SimulateKey(VK_RETURN);
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_EQ(PixelAt(c, 20, 10), clBlue);
}

// A list longer than DropDownCount has a scroll bar beside its rows, and the wheel scrolls it
// three lines a notch; the row under the mouse then is a later item.
TEST_F(ComboTest, ALongDroppedListScrollsByItsBarAndTheWheel) {
  Combo->Items()->Clear();
  for (int i = 0; i < 20; ++i) Combo->Items()->Add("item " + std::to_string(i));
  Combo->SetDropDownCount(8);
  ShowForm();
  const int h = Combo->ItemHeight();
  // Client point of the list's first row, and the form's scroll bar while it is open.
  const TPoint first = Combo->ClientToScreen(Point(20, 21 + 1 + h / 2));
  auto bar = [&]() -> TScrollBar* {
    for (int i = 0; i < Form->ControlCount(); ++i)
      if (auto* b = dynamic_cast<TScrollBar*>(Form->Controls(i))) return b;
    return nullptr;
  };
  auto choose_first_row = [&] {
    H->SimulateScreenClick(first.X, first.Y);
    return Combo->ItemIndex();
  };
  Combo->SetDroppedDown(true);
  TScrollBar* b = bar();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Kind(), sbVertical);
  EXPECT_EQ(b->Height(), 8 * h);
  EXPECT_EQ(b->BoundsRect().Right, Combo->Left() + Combo->Width() - 1);
  // The down arrow scrolls one line; the click stays with the bar and the list stays open.
  const TPoint arrow = b->ClientToScreen(Point(8, b->Height() - 4));
  H->SimulateScreenClick(arrow.X, arrow.Y);
  ASSERT_TRUE(Combo->DroppedDown());
  EXPECT_EQ(choose_first_row(), 1);
  EXPECT_EQ(bar(), nullptr);  // gone with the list

  struct Case {
    int Notches;
    int First;
  } cases[] = {{-1, 3}, {-2, 6}, {-9, 12}, {1, 0}};  // 12: the last page starts there
  for (const Case& c : cases) {
    Combo->SetItemIndex(-1);
    Combo->SetDroppedDown(true);
    const TPoint at = Form->ScreenToClient(first);
    H->SimulateMouseWheel(Form.get(), 120 * c.Notches, at.X, at.Y);
    EXPECT_EQ(choose_first_row(), c.First) << c.Notches;
  }
  // Dragging the thumb to the bottom shows the last page.
  Combo->SetDroppedDown(true);
  b = bar();
  const TRect thumb = b->ThumbRect();
  const TPoint grab = b->ClientToScreen(Point(8, thumb.Top + 3));
  const TPoint drop = b->ClientToScreen(Point(8, b->Height() + 40));
  H->SimulateMouseDown(Form.get(), mbLeft, Form->ScreenToClient(grab).X, Form->ScreenToClient(grab).Y);
  H->SimulateMouseMove(Form.get(), Form->ScreenToClient(drop).X, Form->ScreenToClient(drop).Y);
  H->SimulateMouseUp(Form.get(), mbLeft, Form->ScreenToClient(drop).X, Form->ScreenToClient(drop).Y);
  EXPECT_EQ(choose_first_row(), 12);
}

// Below a menu bar the list still opens right under the field as painted.
TEST_F(ComboTest, DroppedListSitsUnderTheFieldOnAFormWithAMenu) {
  AddMenuBar();
  auto* c = Make<TDrawnCombo>(Form.get(), Bounds(150, 10, 100, 22));
  c->Items()->Add("a");
  c->Items()->Add("b");
  ShowForm();
  c->SetDroppedDown(true);
  Form->UpdateNow();
  const int list_top = MenuBarHeightPx + 10 + 22;
  EXPECT_EQ(PixelToColor(Form->Surface()->ScanLine(list_top + 1 + 9)[170]), clRed);
  EXPECT_EQ(PixelToColor(Form->Surface()->ScanLine(list_top + 1 + 18 + 9)[170]), clBlue);
  // A click on the second row as painted chooses it.
  const TPoint s = Form->ClientToScreen(Point(170, 10 + 22 + 1 + 18 + 9));
  H->SimulateScreenClick(s.X, s.Y);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_EQ(c->ItemIndex(), 1);
}

}  // namespace
}  // namespace quor::test
