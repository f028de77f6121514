// Forms: mouse routing (click and double-click order, capture, enter and leave, the wheel,
// cursors), focus and Tab order, keys a handler changes or clears, modal forms, closing,
// screenshots; and a form holding every basic widget driven with synthetic input (Tab order,
// clicks, a scroll bar's thumb dragged, keys on focused controls), its screenshot compared with
// a stored reference within a tolerance.
#include "platform/ui/Forms.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "TestSupport.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "tests/ReferenceImage.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

using Strings = std::vector<std::string>;

// Adds nothing to UiTest; it gives the tests below their own suite name.
class FormsTest : public UiTest {};

// A click is raised on release, between the press and the up event, and needs the left button and
// a release inside the control. The three presses below check the full order, a release outside
// and the right button.
TEST_F(FormsTest, ClickComesBetweenDownAndUpOnlyWhenReleasedInside) {
  ShowForm();
  TProbe* p = Probe(Form.get(), "", Rect(10, 10, 60, 60));
  // TakeLog hands over the entries gathered since its last call, so a bare call drops what
  // creating and showing logged. Without it those entries would turn up in the comparison below.
  TakeLog();
  H->SimulateClick(p, 5, 6);
  EXPECT_EQ(TakeLog(), (Strings{"enter", "move 5,6", "down 5,6", "click", "up 5,6"}));
  // Puts the next press too late to pair with the one before; otherwise it would be logged as
  // down2, the second half of a double click.
  H->AdvanceClock(1000);
  H->SimulateMouseDown(p, mbLeft, 5, 6);
  // The probe is 50 pixels wide (60 - 10), so x = 80 lies outside it. The release first moves the
  // pointer there, which is why a move comes before the up, and the leave waits until the button
  // is released.
  H->SimulateMouseUp(p, mbLeft, 80, 6);  // released outside: captured, no click
  EXPECT_EQ(TakeLog(), (Strings{"down 5,6", "move 80,6", "up 80,6", "leave"}));
  H->AdvanceClock(1000);
  H->SimulateClick(p, 5, 6, mbRight);  // only the left button clicks
  EXPECT_EQ(TakeLog(), (Strings{"enter", "move 5,6", "down 5,6", "up 5,6"}));
}

TEST_F(FormsTest, DoubleClickOrderAndThresholds) {
  ShowForm();
  TProbe* p = Probe(Form.get(), "", Rect(10, 10, 60, 60));
  // Brings the pointer over the probe beforehand, so that its enter entry does not land in the
  // first case's log.
  H->SimulateMouseMove(p, 20, 20);
  // Both limits are inclusive: a pause of 500 and a distance of 2 still make a double click, while
  // 501 or 3 gives two separate clicks. In a double click, dblclick comes before the second press,
  // logged as down2, and the second release raises no click.
  struct Case {
    uint32_t Pause;  // between the two clicks
    int Dx;          // second click's distance
    Strings Log;
  } cases[] = {
      {0, 0, {"down 20,20", "click", "up 20,20", "dblclick", "down2 20,20", "up 20,20"}},
      {500, 2, {"down 20,20", "click", "up 20,20", "dblclick", "down2 22,20", "up 22,20"}},
      {501, 0, {"down 20,20", "click", "up 20,20", "down 20,20", "click", "up 20,20"}},
      {0, 3, {"down 20,20", "click", "up 20,20", "down 23,20", "click", "up 23,20"}},
  };
  for (const Case& c : cases) {
    H->AdvanceClock(1000);  // forget the previous case
    TakeLog();
    H->SimulateClick(p, 20, 20);
    H->AdvanceClock(c.Pause);
    H->SimulateClick(p, 20 + c.Dx, 20);
    Strings log = TakeLog();
    // Whether a click logs a move depends on where the pointer was left before, which is not the
    // matter here, so moves are dropped. rfind with start 0 matches only at the beginning of the
    // string.
    log.erase(std::remove_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("move", 0) == 0; }),
              log.end());
    EXPECT_EQ(log, c.Log) << "pause " << c.Pause << " dx " << c.Dx;
  }
  // A third quick press starts a new click, not another double click.
  H->AdvanceClock(1000);
  H->SimulateDblClick(p, 20, 20);
  TakeLog();
  // No time passes and the pointer stays put, so this press is within both limits. It counts as a
  // new click because the pair before it is already complete.
  H->SimulateClick(p, 20, 20);
  EXPECT_EQ(TakeLog(), (Strings{"down 20,20", "click", "up 20,20"}));
}

// While a button is held, the control that was pressed gets all moves and the release, in its own
// coordinates even when they lie outside it. Enter and leave are settled once the capture ends.
TEST_F(FormsTest, CaptureKeepsTheMouseWhileAButtonIsHeld) {
  ShowForm();
  TProbe* a = Probe(Form.get(), "a", Rect(0, 0, 50, 50));
  TProbe* b = Probe(Form.get(), "b", Rect(100, 0, 150, 50));
  H->SimulateMouseMove(a, 10, 10);
  H->SimulateMouseDown(a, mbLeft, 10, 10);
  EXPECT_TRUE(a->MouseCapture());
  TakeLog();
  H->SimulateMouseMove(b, 5, 5);  // over b, but a has the mouse
  H->SimulateMouseUp(b, mbLeft, 5, 5);
  EXPECT_FALSE(a->MouseCapture());
  // Point 5,5 in b is 105,5 in a, since b starts 100 pixels to the right and a sits at the form's
  // origin. b is entered only after a has had its up and its leave.
  EXPECT_EQ(TakeLog(), (Strings{"a:move 105,5", "a:up 105,5", "a:leave", "b:enter"}));
  H->SimulateMouseMove(a, 1, 1);
  EXPECT_EQ(TakeLog(), (Strings{"b:leave", "a:enter", "a:move 1,1"}));
}

TEST_F(FormsTest, WheelGoesUpTheParentsUntilHandled) {
  ShowForm();
  TProbe* outer = Probe(Form.get(), "", Rect(0, 0, 100, 100));
  TProbe* inner = Probe(outer, "", Rect(10, 10, 50, 50));
  std::vector<std::string> got;
  // Leaves Handled false, so the wheel goes on to the parent. The handler on outer sets it, and
  // that keeps the form from seeing the turn.
  inner->OnMouseWheel = [&](TObject*, TShiftState, int D, TPoint, bool& Handled) {
    got.push_back("inner " + std::to_string(D));
  };
  outer->OnMouseWheel = [&](TObject*, TShiftState, int D, TPoint P, bool& Handled) {
    got.push_back("outer " + std::to_string(D));
    // The handler gets the position in screen coordinates, not in those of the control whose
    // handler runs.
    EXPECT_EQ(P, inner->ClientToScreen(Point(5, 5)));
    Handled = true;
  };
  bool form_saw = false;
  Form->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) { form_saw = true; };
  H->SimulateMouseWheel(inner, -120, 5, 5);
  EXPECT_EQ(got, (Strings{"inner -120", "outer -120"}));
  EXPECT_FALSE(form_saw);
}

TEST_F(FormsTest, UnhandledWheelRaisesUpAndDownPerWholeNotch) {
  ShowForm();
  TProbe* p = Probe(Form.get(), "", Rect(0, 0, 100, 100));
  std::string got;
  p->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& Handled) { got += 'u'; Handled = true; };
  p->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& Handled) { got += 'd'; Handled = true; };
  struct Case {
    // A notch is 120, and what is left over carries into the next case, so the order of the rows
    // matters. 60 alone gives nothing, 60 more makes 120 and one "u"; then -30 and -90 add up to
    // -120 and one "d".
    int Delta;
    const char* Got;
  } cases[] = {
      {120, "u"}, {-240, "dd"}, {60, ""}, {60, "u"},  // half notches add up
      {-30, ""}, {-90, "d"},
  };
  for (const Case& c : cases) {
    got.clear();
    H->SimulateMouseWheel(p, c.Delta, 10, 10);
    EXPECT_EQ(got, c.Got) << c.Delta;
  }
  // A handled OnMouseWheel keeps the notch events away.
  p->OnMouseWheel = [](TObject*, TShiftState, int, TPoint, bool& Handled) { Handled = true; };
  // The delta is a whole notch again, which would give "u" if OnMouseWheel had not claimed it.
  got.clear();
  H->SimulateMouseWheel(p, 120, 10, 10);
  EXPECT_EQ(got, "");
}

TEST_F(FormsTest, DisabledControlsTakeNoMouse) {
  ShowForm();
  TProbe* outer = Probe(Form.get(), "", Rect(0, 0, 100, 100));
  TProbe* inner = Probe(outer, "", Rect(10, 10, 50, 50));
  // Disabling the parent is enough: inner itself stays enabled, yet gets no press.
  outer->SetEnabled(false);
  TakeLog();
  H->SimulateClick(inner, 5, 5);
  // Tracking of the pointer still runs and logs one enter, but no move, down, click or up follows.
  EXPECT_EQ(TakeLog(), (Strings{"enter"}));
}

TEST_F(FormsTest, HintShowsAfterThePauseBelowThePointerAndGoesAway) {
  ShowForm();
  TProbe* exit = Probe(Form.get(), "", Rect(10, 10, 60, 40));
  // The text before the bar goes into the hint window, the text after it to Application().Hint().
  exit->SetHint("Exit|Leaves the program");
  exit->SetShowHint(true);
  TProbe* quiet = Probe(Form.get(), "", Rect(100, 10, 150, 40));
  quiet->SetHint("not shown: ShowHint is off");
  TProbe* panel = Probe(Form.get(), "", Rect(10, 100, 200, 190));
  panel->SetHint("Panel");
  panel->SetShowHint(true);
  TProbe* inner = Probe(panel, "", Rect(10, 10, 50, 50));  // no hint of its own

  H->SimulateMouseMove(exit, 5, 5);
  EXPECT_EQ(Application().Hint(), "Leaves the program");  // the long part, at once
  // Stops one step short of the pause of 500, so that this advance and the next pin the moment of
  // showing exactly.
  H->AdvanceClock(499);
  EXPECT_TRUE(IsRectEmpty(Form->HintRect()));
  H->AdvanceClock(1);
  EXPECT_EQ(Form->HintText(), "Exit");
  // Kept as a copy, because HintRect is empty once the hint is hidden and the same pixels are
  // looked at again then.
  const TRect r = Form->HintRect();
  // The pointer is at 15,15 on the form, the control's corner 10,10 plus 5,5. The hint starts at
  // the pointer's x and 20 pixels below it: 15 + 20 = 35.
  EXPECT_EQ(r.Left, 15);
  EXPECT_EQ(r.Top, 35);
  // Right and Bottom lie one past the last pixel, so minus 2 is just inside the frame, where the
  // background shows. The corner checked next belongs to the frame, which has the text colour.
  EXPECT_EQ(PixelAt(Form.get(), r.Right - 2, r.Bottom - 2), ColorToRGB(clInfoBk));
  EXPECT_EQ(PixelAt(Form.get(), r.Left, r.Top), ColorToRGB(clInfoText));
  H->AdvanceClock(2500);  // the hide pause
  EXPECT_TRUE(IsRectEmpty(Form->HintRect()));
  // Hiding must also repaint what was underneath; the form's white ground is back where the hint
  // was.
  EXPECT_EQ(PixelAt(Form.get(), r.Right - 2, r.Bottom - 2), clWhite);

  struct Case {
    TControl* Control;
    // inner has no hint and takes its parent's, quiet has one but may not show it, and the form
    // has none set. Each wait of 600 is longer than the showing pause of 500.
    const char* Shown;  // after the pause; "" for none
  } cases[] = {{quiet, ""}, {inner, "Panel"}, {Form.get(), ""}};
  for (const Case& c : cases) {
    H->SimulateMouseMove(c.Control, 2, 2);
    H->AdvanceClock(600);
    EXPECT_EQ(Form->HintText(), c.Shown);
  }
  // A press hides the hint at once.
  H->SimulateMouseMove(exit, 6, 6);
  H->AdvanceClock(600);
  ASSERT_FALSE(IsRectEmpty(Form->HintRect()));
  // No clock advance follows, so the hint has to go away on the press itself and not through the
  // hide pause.
  H->SimulateMouseDown(exit, mbLeft, 6, 6);
  EXPECT_TRUE(IsRectEmpty(Form->HintRect()));
  H->SimulateMouseUp(exit, mbLeft, 6, 6);
}

TEST_F(FormsTest, CursorOfTheControlUnderTheMouseOrTheScreensOverride) {
  ShowForm();
  TProbe* p = Probe(Form.get(), "", Rect(0, 0, 50, 50));
  p->SetCursor(crHandPoint);
  H->SimulateMouseMove(Form.get(), 200, 100);
  // Comes after the pointer is on the form, so that the records start with the change to the hand.
  H->ClearRecords();
  H->SimulateMouseMove(p, 5, 5);
  H->SimulateMouseMove(p, 6, 5);  // no change, no new record
  H->SimulateMouseMove(Form.get(), 200, 100);
  EXPECT_EQ(H->CursorChanges(), (std::vector<int>{crHandPoint, crDefault}));
  // The override is applied without any mouse move. Setting crDefault lifts it, and the cursor is
  // again that of the control under the pointer, here the form.
  Screen().SetCursor(crHourGlass);
  Screen().SetCursor(crDefault);
  EXPECT_EQ(H->CursorChanges().back(), crDefault);
  EXPECT_EQ(H->CursorChanges()[H->CursorChanges().size() - 2], crHourGlass);
}

TEST_F(FormsTest, TabMovesTheFocusInTabOrderSkippingWhatCannotTakeIt) {
  TProbe* a = Probe(Form.get(), "a", Rect(0, 0, 20, 20));
  TProbe* panel = Probe(Form.get(), "p", Rect(0, 30, 100, 100));
  // The panel is no stop itself, but the children inside it still are.
  panel->SetTabStop(false);
  TProbe* b = Probe(panel, "b", Rect(0, 0, 20, 20));
  TProbe* c = Probe(panel, "c", Rect(30, 0, 50, 20));
  TProbe* d = Probe(Form.get(), "d", Rect(50, 0, 70, 20));
  TProbe* hidden = Probe(Form.get(), "h", Rect(80, 0, 90, 20));
  hidden->Hide();
  TProbe* off = Probe(Form.get(), "o", Rect(90, 0, 99, 20));
  off->SetEnabled(false);
  // Order 0 moves a control to the front among its siblings and pushes the others back. The form's
  // order becomes d, a, p, h, o and the panel's becomes c, b.
  d->SetTabOrder(0);  // d, a, panel(b, c), ...
  c->SetTabOrder(0);
  ShowForm();  // the first control in tab order takes the focus
  EXPECT_EQ(Form->ActiveControl(), d);
  EXPECT_TRUE(d->Focused());
  std::vector<TWinControl*> order;
  for (int i = 0; i < 5; ++i) {
    H->SimulateKey(VK_TAB);
    order.push_back(Form->ActiveControl());
  }
  // Starting from d, Tab visits a, goes into the panel for c and b, and wraps round to d and a.
  // The hidden control and the disabled one after the panel are passed over.
  EXPECT_EQ(order, (std::vector<TWinControl*>{a, c, b, d, a}));
  TakeLog();
  H->SimulateKey(VK_TAB);  // into the panel: it is entered before its first child
  EXPECT_EQ(TakeLog(), (Strings{"a:keydown 9", "a:blur", "p:focus", "c:focus"}));
  H->SimulateKey(VK_TAB, {ssShift});
  // Going back mirrors going in: the child loses the focus first, then the panel. The focused
  // control sees the Tab key down before the focus moves.
  EXPECT_EQ(TakeLog(), (Strings{"c:keydown 9", "c:blur", "p:blur", "a:focus"}));
  EXPECT_EQ(Form->ActiveControl(), a);
}

TEST_F(FormsTest, KeyHandlersMayChangeOrClearTheKey) {
  TProbe* a = Probe(Form.get(), "a", Rect(0, 0, 20, 20));
  Probe(Form.get(), "b", Rect(30, 0, 50, 20));  // a second control that must not see the key
  ShowForm();
  ASSERT_EQ(Form->ActiveControl(), a);
  struct Case {
    // The probe logs the key as the handler left it, so 'A' changed into 'B' appears as 66 and a
    // cleared key as 0. The character follows from the changed key too.
    Word From, To;  // what a's OnKeyDown turns the key into
    Strings Log;
  } cases[] = {
      {'A', 'A', {"a:keydown 65", "a:keypress a"}},
      {'A', 'B', {"a:keydown 66", "a:keypress b"}},
      {'A', 0, {"a:keydown 0"}},  // cleared: no character is typed
      {VK_RETURN, VK_TAB, {"a:keydown 9", "a:blur", "b:focus"}},  // changed into navigation
  };
  for (const Case& c : cases) {
    // The last row moves the focus to b; each case has to start from a, whatever the row before it
    // did.
    a->SetFocus();
    a->OnKeyDown = [&c](TObject*, Word& Key, TShiftState) {
      if (Key == c.From) Key = c.To;
    };
    TakeLog();
    H->SimulateKey(c.From);
    EXPECT_EQ(TakeLog(), c.Log) << c.From << " -> " << c.To;
  }
}

TEST_F(FormsTest, KeyPreviewAndControlsThatKeepTab) {
  TProbe* a = Probe(Form.get(), "a", Rect(0, 0, 20, 20));
  Probe(Form.get(), "b", Rect(30, 0, 50, 20));
  ShowForm();
  Strings form_keys;
  // With key preview on, the form's handlers run before those of the focused control. F2 is
  // cleared there, so no entry for it appears in a's log.
  Form->SetKeyPreview(true);
  Form->OnKeyDown = [&](TObject*, Word& Key, TShiftState) {
    form_keys.push_back(std::to_string(Key));
    if (Key == VK_F2) Key = 0;
  };
  Form->OnKeyPress = [&](TObject*, char& Key) { form_keys.push_back(std::string(1, Key)); };
  TakeLog();
  H->SimulateKey(VK_F2);
  H->SimulateKey('X', {ssShift});
  // 113 is VK_F2 and 88 is 'X', both from OnKeyDown; the last entry is the character from
  // OnKeyPress, a capital because Shift is held.
  EXPECT_EQ(form_keys, (Strings{"113", "88", "X"}));
  EXPECT_EQ(TakeLog(), (Strings{"a:keydown 88", "a:keypress X"}));
  // From here a asks for Tab itself. The key then no longer moves the focus and arrives as
  // character 9 instead.
  a->DlgCode = DLGC_WANTTAB;
  H->SimulateKey(VK_TAB);
  EXPECT_EQ(Form->ActiveControl(), a);
  EXPECT_EQ(TakeLog(), (Strings{"a:keydown 9", "a:keypress #9"}));
}

// Answers the dialog character of its "&x" caption and records dialog keys that reach it.
class TAccel : public TProbe {
 public:
  using TProbe::TProbe;
  // Holds "char x" for a matched accelerator and "key 13" for a dialog key, in order of arrival.
  // Tests clear it before each case.
  std::vector<std::string> Seen;

 protected:
  // A matching character is answered with Result 1 and goes no further, so the sender can tell
  // that it was taken. A dialog key is just noted and passed on to TProbe, so this class does not
  // claim it.
  void WndProc(TMessage& M) override {
    // The match ignores case: with the caption "E&xit" both 'x' and, with Alt held, 'X' are taken.
    if (M.Msg == CM_DIALOGCHAR && IsAccel(static_cast<Word>(M.WParam), Caption())) {
      Seen.push_back(std::string("char ") + char(M.WParam));
      M.Result = 1;
      return;
    }
    if (M.Msg == CM_DIALOGKEY) Seen.push_back("key " + std::to_string(M.WParam));
    TProbe::WndProc(M);
  }
};

TEST_F(FormsTest, AcceleratorsAndDialogKeysReachTheControls) {
  TProbe* focused = Probe(Form.get(), "f", Rect(0, 0, 20, 20));
  auto* accel = new TAccel(Form.get(), nullptr, "");
  accel->SetCaption("E&xit");
  accel->SetParent(Form.get());
  ShowForm();
  ASSERT_EQ(Form->ActiveControl(), focused);
  struct Case {
    Word Key;
    TShiftState Shift;
    // With code 0 a character is offered to the accelerators first and typed only when no control
    // takes it, as 'Y' shows. DLGC_WANTCHARS keeps plain characters for the focused control, but
    // with Alt held they still go to the accelerators and are not typed.
    intptr_t DlgCode;  // of the focused control
    Strings Accel;     // what the accelerator control saw
    Strings Focused;   // what the focused control saw
  } cases[] = {
      {'X', {}, 0, {"char x"}, {"f:keydown 88"}},  // the focused control takes no characters
      {'X', {}, DLGC_WANTCHARS, {}, {"f:keydown 88", "f:keypress x"}},
      {'X', {ssAlt}, DLGC_WANTCHARS, {"char X"}, {"f:keydown 88"}},
      {'Y', {}, 0, {}, {"f:keydown 89", "f:keypress y"}},  // no one's accelerator
      {VK_TAB, {ssCtrl}, 0, {"key 9"}, {"f:keydown 9"}},   // Ctrl+Tab is left to the controls
      {VK_RETURN, {}, 0, {"key 13"}, {"f:keydown 13", "f:keypress #13"}},
  };
  for (const Case& c : cases) {
    focused->DlgCode = c.DlgCode;
    accel->Seen.clear();
    TakeLog();
    H->SimulateKey(c.Key, c.Shift);
    EXPECT_EQ(accel->Seen, c.Accel) << c.Key;
    EXPECT_EQ(TakeLog(), c.Focused) << c.Key;
    // None of these keys may move the focus, not even Ctrl+Tab.
    EXPECT_EQ(Form->ActiveControl(), focused);
  }
}

// Which dialog keys a focused control keeps: all keys means Enter and Escape, not Tab.
TEST_F(FormsTest, DialogCodesDecideWhichKeysTheFocusedControlKeeps) {
  TProbe* a = Probe(Form.get(), "a", Rect(0, 0, 20, 20));
  TProbe* b = Probe(Form.get(), "b", Rect(30, 0, 50, 20));
  // Has no caption here and serves as a witness: an entry in Seen means that the key was sent
  // round the controls as a dialog key.
  auto* dialog = new TAccel(Form.get(), nullptr, "");
  dialog->SetParent(Form.get());
  // Leaves a and b as the only two stops, so Tab and Shift+Tab from a both end on b.
  dialog->SetTabStop(false);
  ShowForm();
  struct Case {
    intptr_t DlgCode;
    Word Key;
    TShiftState Shift;
    TWinControl* Focused;  // afterwards
    // Enter may be both: with code 0 or DLGC_WANTTAB it goes round as a dialog key and is typed as
    // well. DLGC_WANTALLKEYS keeps it from going round. Plain Tab is never reported as a dialog
    // key in these rows, Ctrl+Tab is.
    bool DialogKey;        // the key went round the controls as a dialog key
    bool Typed;            // the focused control got its character
  } cases[] = {
      {0, VK_TAB, {}, b, false, false},
      {0, VK_TAB, {ssShift}, b, false, false},  // from a, backwards round to b
      {DLGC_WANTALLKEYS, VK_TAB, {}, b, false, false},
      {DLGC_WANTALLKEYS, VK_TAB, {ssShift}, b, false, false},
      {DLGC_WANTALLKEYS, VK_RETURN, {}, a, false, true},
      {DLGC_WANTALLKEYS, VK_ESCAPE, {}, a, false, true},
      {DLGC_WANTTAB, VK_TAB, {}, a, false, true},
      {DLGC_WANTTAB, VK_RETURN, {}, a, true, true},
      {0, VK_RETURN, {}, a, true, true},
      {DLGC_WANTALLKEYS, VK_TAB, {ssCtrl}, a, true, false},
  };
  for (const Case& c : cases) {
    // Rows that tab away leave the focus on b, so it is brought back before the next code is
    // tried.
    a->SetFocus();
    a->DlgCode = c.DlgCode;
    dialog->Seen.clear();
    TakeLog();
    H->SimulateKey(c.Key, c.Shift);
    const std::string what = std::to_string(c.Key) + " code " + std::to_string(c.DlgCode);
    EXPECT_EQ(Form->ActiveControl(), c.Focused) << what;
    EXPECT_EQ(!dialog->Seen.empty(), c.DialogKey) << what;
    const Strings log = TakeLog();
    // The probe writes control characters as # and their number, so Enter is looked for as
    // "a:keypress #13". Counting also catches a character that is delivered twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:keypress #" + std::to_string(KeyToChar(c.Key, c.Shift))),
              c.Typed ? 1 : 0) << what;
  }
}

TEST_F(FormsTest, SetFocusRefusesHiddenOrDisabledControlsAndTheFocusLeavesThem) {
  TProbe* panel = Probe(Form.get(), "p", Rect(0, 0, 100, 100));
  TProbe* a = Probe(panel, "a", Rect(0, 0, 20, 20));
  ShowForm();
  a->SetFocus();
  TakeLog();
  panel->Hide();  // hiding a container takes the focus from the control inside
  EXPECT_EQ(Form->ActiveControl(), nullptr);
  EXPECT_EQ(TakeLog(), (Strings{"a:blur", "p:blur"}));
  EXPECT_FALSE(a->CanFocus());
  // Asking for the focus in vain raises an exception instead of being ignored, so callers that are
  // not sure should ask CanFocus first.
  EXPECT_THROW(a->SetFocus(), EInvalidOperation);
  panel->Show();
  a->SetFocus();
  // Disabling the focused control takes the focus away just as hiding its container did.
  a->SetEnabled(false);
  EXPECT_EQ(Form->ActiveControl(), nullptr);
  EXPECT_FALSE(a->CanFocus());
  EXPECT_THROW(a->SetFocus(), EInvalidOperation);
  // With a usable again and its panel shown, the hidden form alone makes CanFocus false: the test
  // covers the whole chain of parents.
  a->SetEnabled(true);
  Form->Hide();
  EXPECT_FALSE(a->CanFocus());
}

// A dialog built in code, as list row editors build theirs: its controls are found again by
// name and Tag, Enter in a field ends it through OnKeyPress (no default button), and freeing
// the built controls last to first leaves the others with their owner.
TEST_F(FormsTest, RunTimeDialogFindsItsControlsByNameAndTag) {
  ShowForm();
  // Owns the dialog from the stack, so the dialog and the button still left in it are freed when
  // the test ends, even if an ASSERT leaves early.
  TComponent owner(nullptr);
  auto* dialog = new TForm(&owner);
  dialog->SetBorderStyle(bsDialog);
  // Has no name, so the loop that frees the "runtime_t_" controls must pass it over; the counts of
  // 1 at the end refer to it.
  auto* keep = new TButton(dialog);
  keep->SetParent(dialog);
  // Copies the pointer to the dialog, so the handler stored in the edit does not depend on a local
  // variable.
  auto close_on_enter = [dialog](TObject*, char& Key) {
    if (Key == '\r') dialog->SetModalResult(mrOk);
  };
  auto* label = new TLabel(dialog);
  label->SetName("runtime_t_Label1");
  label->SetAutoSize(false);
  label->SetAlignment(taRightJustify);
  label->SetParent(dialog);
  auto* edit = new TEdit(dialog);
  edit->SetName("runtime_t_Edit1");
  edit->SetTag(1);
  edit->SetParent(dialog);
  edit->OnKeyPress = close_on_enter;
  auto* box = new TComboBox(dialog);
  box->SetName("runtime_t_CBox2");
  box->SetTag(2);
  box->SetStyle(csDropDownList);
  box->Items()->Add("alpha");
  box->Items()->Add("beta");
  box->SetParent(dialog);
  box->SetBounds(10, 40, 120, 24);
  // Queued before ShowModal, which does not return until the dialog has a result. The action runs
  // while the dialog is up, and its Enter reaches close_on_enter as '\r' and sets mrOk.
  H->QueueAction([&](TCustomForm*) {
    box->SetItemIndex(1);
    edit->SetFocus();
    H->SimulateText("typed");
    H->SimulateKey(VK_RETURN);
  });
  ASSERT_EQ(dialog->ShowModal(), mrOk);
  // Keyed by Tag, so each value is found by its number and not by its place in the component list.
  std::map<intptr_t, std::string> got;
  for (int i = 0; i < dialog->ComponentCount(); ++i) {
    TComponent* c = dialog->Components(i);
    // The name test leaves just the edit and the combo box, both of them TControl, which makes the
    // static_cast below valid. The label's name matches neither text.
    if (c->Name().find("runtime_t_Edit") != std::string::npos ||
        c->Name().find("runtime_t_CBox") != std::string::npos)
      got[c->Tag()] = static_cast<TControl*>(c)->Text();
  }
  EXPECT_EQ(got, (std::map<intptr_t, std::string>{{1, "typed"}, {2, "beta"}}));
  EXPECT_EQ(dialog->FindComponent("RUNTIME_T_CBOX2"), box);  // names ignore case
  // Deleting a component takes it out of the owner's list and moves later ones down. Walking from
  // the end leaves the indexes still to come valid: 3, 2 and 1 are freed and 0 is kept.
  for (int i = dialog->ComponentCount() - 1; i >= 0; --i)
    if (dialog->Components(i)->Name().find("runtime_t_") != std::string::npos) delete dialog->Components(i);
  EXPECT_EQ(dialog->ComponentCount(), 1);
  EXPECT_EQ(dialog->Components(0), keep);
  EXPECT_EQ(dialog->FindComponent("runtime_t_Edit1"), nullptr);
  // The freed controls must be gone from their parent's list as well, not just from their owner's.
  EXPECT_EQ(dialog->ControlCount(), 1);
}

TEST_F(FormsTest, ModalFormAnsweredFromTheQueue) {
  ShowForm();
  auto dialog = std::make_unique<TForm>(nullptr);
  dialog->SetCaption("Options");
  TProbe* ok = new TProbe(dialog.get(), nullptr, "");
  ok->SetBounds(10, 10, 60, 25);
  ok->SetParent(dialog.get());
  ok->OnClick = [&](TObject*) { dialog->SetModalResult(mrOk); };
  bool form_enabled_inside = true;
  // Runs inside ShowModal, so it can see that the other form is disabled and end the dialog by a
  // real click on the probe.
  H->QueueAction([&](TCustomForm* F) {
    form_enabled_inside = Form->Enabled();
    H->SimulateClick(ok, 5, 5);
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_FALSE(form_enabled_inside);  // the other forms wait while the dialog is up
  EXPECT_TRUE(Form->Enabled());
  EXPECT_FALSE(dialog->Visible());
  EXPECT_EQ(H->Dialogs().back().Kind, "ShowModal");
  EXPECT_EQ(H->Dialogs().back().Caption, "Options");
  // A queued answer ends the next ShowModal with that result and needs no input. The same form can
  // be shown modally again after it has closed.
  H->QueueAnswer(mrYes);
  EXPECT_EQ(dialog->ShowModal(), mrYes);
  EXPECT_EQ(dialog->ShowModal(), mrCancel);  // nothing queued
  dialog->Show();
  // A form that is already visible cannot be turned into a modal one.
  EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
}

TEST_F(FormsTest, ClosingAsksFirstAndTheMainFormEndsTheApplication) {
  ShowForm();
  bool may_close = false;
  Strings events;
  // Refers to may_close, so the same handler first refuses and then, once the flag is changed,
  // allows the closing.
  Form->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = may_close; };
  Form->OnClose = [&](TObject*, TCloseAction& A) { events.push_back("close"); };
  Form->OnHide = [&](TObject*) { events.push_back("hide"); };
  Form->Close();
  EXPECT_TRUE(Form->Visible());
  may_close = true;
  Form->Close();
  EXPECT_FALSE(Form->Visible());
  // The refused attempt has left nothing here, so OnClose does not run before OnCloseQuery agrees.
  // OnClose comes before the form is hidden.
  EXPECT_EQ(events, (Strings{"close", "hide"}));
  // Until now closing just hid the form; as the main form, its closing also ends the application.
  Application().SetMainForm(Form.get());
  ShowForm();
  Form->Close();
  EXPECT_TRUE(Application().Terminated());
}

TEST_F(FormsTest, ActivationAndShowEvents) {
  Strings events;
  Form->OnShow = [&](TObject*) { events.push_back("show"); };
  Form->OnActivate = [&](TObject*) { events.push_back("activate"); };
  Form->OnDeactivate = [&](TObject*) { events.push_back("deactivate"); };
  ShowForm();
  auto other = std::make_unique<TForm>(nullptr);
  other->Show();
  EXPECT_FALSE(Form->Active());
  EXPECT_TRUE(other->Active());
  other.reset();
  // OnShow comes before OnActivate. Freeing the other form, which was active, adds no second
  // "activate" for this one.
  EXPECT_EQ(events, (Strings{"show", "activate", "deactivate"}));
}

TEST_F(FormsTest, TheWindowFollowsTheFormAndKeepsItsConstraints) {
  Form->Constraints()->SetMinWidth(250);
  Form->Constraints()->SetMaxHeight(400);
  Form->SetCaption("Sized");
  ShowForm();
  // Points at the driver's live record: the checks below read later changes through it without
  // asking again. After Hide there is no record, so w must not be used from then on.
  const TWindowParams* w = H->WindowParams(Form.get());
  ASSERT_NE(w, nullptr);
  const TRect f = Form->FrameInsets();
  EXPECT_EQ(w->Caption, "Sized");
  EXPECT_EQ(w->Width, 300);
  EXPECT_EQ(w->Height, 200);
  // Constraints apply to the form's outer size while the window counts its client area, so the
  // frame is taken off on both sides.
  EXPECT_EQ(w->MinWidth, 250 - f.Left - f.Right);
  EXPECT_EQ(w->MaxHeight, 400 - f.Top - f.Bottom);
  int resizes = 0;
  Form->OnResize = [&](TObject*) { ++resizes; };
  // The user drags the window: the form follows, but not below its minimum; only then is the
  // window told the size back.
  struct Case {
    int W, H;              // what the window reports
    int ClientW, ClientH;  // what the form takes
    // In the first case the reported size is accepted and nothing is sent back, so the record
    // keeps 300. In the second the width of 100 is too small, and the window is told the least
    // client width.
    int ToldW;             // the window's width as the form last set it
  } cases[] = {{320, 180, 320, 180, 300}, {100, 150, 250 - f.Left - f.Right, 150, 250 - f.Left - f.Right}};
  for (const Case& c : cases) {
    Form->InputResize(c.W, c.H);
    EXPECT_EQ(Form->ClientWidth(), c.ClientW);
    EXPECT_EQ(Form->ClientHeight(), c.ClientH);
    EXPECT_EQ(w->Width, c.ToldW);
  }
  // The correction carries the height as well, so the record goes from 200 to the reported 150.
  EXPECT_EQ(w->Height, 150);
  // One event for each reported size; sending the corrected size back raises no further one.
  EXPECT_EQ(resizes, 2);
  Form->SetCaption("Renamed");
  EXPECT_EQ(w->Caption, "Renamed");
  Form->Hide();
  EXPECT_EQ(H->WindowParams(Form.get()), nullptr);
}

TEST_F(FormsTest, PositionPlacesTheFormWhenFirstShown) {
  // The main form is the reference for poMainFormCenter: a 200 x 100 form centred on it starts at
  // 200 + 400 / 2 = 400 and 100 + 300 / 2 = 250.
  Form->SetBounds(200, 100, 600, 400);
  Application().SetMainForm(Form.get());
  ShowForm();
  struct Case {
    TPosition Position;
    TPoint At;  // of a 200 x 100 form placed at (5, 7)
  } cases[] = {
      {poDesigned, Point(5, 7)},
      {poScreenCenter, Point((Screen().Width() - 200) / 2, (Screen().Height() - 100) / 2)},
      {poMainFormCenter, Point(200 + (600 - 200) / 2, 100 + (400 - 100) / 2)},
  };
  for (const Case& c : cases) {
    // A new form for each case, because the position is applied at the first showing only.
    TForm other(nullptr);
    other.SetBounds(5, 7, 200, 100);
    other.SetPosition(c.Position);
    other.Show();
    EXPECT_EQ(Point(other.Left(), other.Top()), c.At) << int(c.Position);
    // Only the first showing places it.
    other.Hide();
    other.SetBounds(9, 9, 200, 100);
    other.Show();
    EXPECT_EQ(Point(other.Left(), other.Top()), Point(9, 9));
  }
  // Application was handed a plain pointer to a form that the fixture's smart pointer owns, so it
  // is taken back here.
  Application().SetMainForm(nullptr);
}

TEST_F(FormsTest, TypedTextGoesToTheFocusedControlOneKeyPressPerByte) {
  Probe(Form.get(), "a", Rect(0, 0, 20, 20));
  ShowForm();
  TakeLog();
  H->SimulateText("x1 ");
  EXPECT_EQ(TakeLog(), (Strings{"a:keypress x", "a:keypress 1", "a:keypress  "}));
  H->SimulateText("\xC3\xA4");  // one character, two bytes
  // Two key presses for one character: a handler sees the bytes of a UTF-8 sequence one by one.
  EXPECT_EQ(TakeLog().size(), 2u);
}

// A main menu's bar sits above the client area: what is painted lower by the bar's height must
// be hit, drawn on and mapped to the screen lower by the same height.
TEST_F(FormsTest, MenuBarMovesTheWholeClientAreaDown) {
  AddMenuBar();
  TProbe* panel = Probe(Form.get(), "panel", Rect(20, 30, 120, 130), clBlue);
  TProbe* p = Probe(panel, "p", Rect(10, 10, 60, 50), clRed);
  ShowForm();
  Form->UpdateNow();
  // Where the red probe was painted, found from the pixels alone.
  TPoint painted{-1, -1};
  // Scans row by row, so the first red pixel is the probe's top left corner. The break leaves just
  // the inner loop; the test on painted.X stops the outer one.
  for (int y = 0; y < Form->Surface()->Height() && painted.X < 0; ++y)
    for (int x = 0; x < Form->Surface()->Width(); ++x)
      if (PixelToColor(Form->Surface()->ScanLine(y)[x]) == clRed) {
        painted = Point(x, y);
        break;
      }
  // The offsets of panel and probe add up to 20 + 10 = 30 across and 30 + 10 = 40 down, and the
  // bar's height comes on top of the latter.
  ASSERT_EQ(painted, Point(30, MenuBarHeightPx + 40));
  EXPECT_EQ(p->SurfaceOrigin(), painted);

  // Input as the window delivers it, in surface coordinates, near the probe's bottom edge.
  TakeLog();
  Form->InputMouseMove({}, painted.X + 5, painted.Y + 35);
  Form->InputMouseDown(mbLeft, {}, painted.X + 5, painted.Y + 35);
  Form->InputMouseUp(mbLeft, {}, painted.X + 5, painted.Y + 35);
  EXPECT_EQ(TakeLog(), (Strings{"p:enter", "p:move 5,35", "p:down 5,35", "p:click", "p:up 5,35"}));

  // Screen coordinates agree with the painted place both ways.
  const TPoint s = p->ClientToScreen(Point(5, 35));
  EXPECT_EQ(p->ScreenToClient(s), Point(5, 35));
  // Client coordinates do not count the bar: 30 + 5 = 35 and 40 + 35 = 75.
  EXPECT_EQ(Form->ScreenToClient(s), Point(35, 75));
  H->AdvanceClock(1000);
  H->SimulateScreenClick(s.X, s.Y);
  // The pointer is still over the probe from the input above, so there is no enter this time.
  EXPECT_EQ(TakeLog(), (Strings{"p:move 5,35", "p:down 5,35", "p:click", "p:up 5,35"}));

  // Drawing outside Paint lands on the painted place at once.
  p->Canvas()->Brush()->SetColor(clLime);
  p->Canvas()->FillRect(Rect(0, 0, 4, 4));
  EXPECT_EQ(PixelToColor(Form->Surface()->ScanLine(painted.Y)[painted.X]), clLime);
  // This is where the patch would land if the bar were left out. The panel starts below that row,
  // so the form's white ground must be untouched there.
  EXPECT_EQ(PixelToColor(Form->Surface()->ScanLine(painted.Y - MenuBarHeightPx)[painted.X]), clWhite);
  // And so does the repaint an Invalidate asks for.
  p->Invalidate();
  Form->UpdateNow();
  // What was drawn outside Paint does not last: the repaint covers the lime patch with the probe's
  // red.
  EXPECT_EQ(PixelToColor(Form->Surface()->ScanLine(painted.Y)[painted.X]), clRed);
}

TEST_F(FormsTest, ScreenshotHoldsTheComposedClientArea) {
  ShowForm();
  // Added after the form is shown and without an update, so taking the screenshot has to bring the
  // painting up to date itself.
  Probe(Form.get(), "", Rect(10, 20, 30, 40), clRed);
  const ScopedTempFolder dir("quor-forms");
  const std::string file = dir.Path("shot.png");
  H->SaveScreenshot(Form.get(), file);
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses round the first iterator are needed; without them the line would declare
  // a function and not a vector.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const TImageData img = DecodePNG(bytes.data(), bytes.size());
  EXPECT_EQ(img.Width, 300);
  EXPECT_EQ(img.Height, 200);
  // Pixels lie row after row, 300 to a row, so this is column 15 of row 25, inside the red probe.
  // The first pixel lies outside it.
  EXPECT_EQ(PixelToColor(img.Pixels[size_t(25) * 300 + 15]), clRed);
  EXPECT_EQ(PixelToColor(img.Pixels[0]), clWhite);
}

// ---- a form holding every basic widget, built the way the demo programs build theirs

class TWidgetForm : public TForm {
 public:
  // Creates the widgets in the order that Tab later follows among siblings, so moving a block
  // changes what TabOrderVisitsTheFocusableWidgets sees. Start states are chosen for the tests as
  // well: one button disabled, one radio button and one speed button chosen, one check box grayed.
  explicit TWidgetForm(TComponent* Owner) : TForm(Owner) {
    SetCaption("Widgets");
    // The outer size is left at zero because setting the client size next determines it, whatever
    // the frame takes.
    SetBounds(40, 40, 0, 0);
    SetClientWidth(640);
    SetClientHeight(400);
    SetColor(clBtnFace);

    TopPanel = Make<TPanel>(this, Bounds(0, 0, 640, 41), "PanelTop");
    TopPanel->SetAlign(alTop);
    Exit = Make<TButton>(TopPanel, Bounds(8, 8, 75, 25), "BButExit");
    Exit->SetCaption("Exit");
    Exit->OnClick = [this](TObject*) { Close(); };
    Recalc = Make<TBitBtn>(TopPanel, Bounds(90, 8, 110, 25), "BButExecute");
    Recalc->SetKind(bkOK);
    Recalc->SetCaption("Recalculation");
    Recalc->SetEnabled(false);
    AutoCalc = Make<TCheckBox>(TopPanel, Bounds(210, 12, 150, 17), "CBoxAutoCalc");
    AutoCalc->SetCaption("automatic recalculation");
    AutoCalc->SetChecked(true);
    // Attached after SetChecked, so setting the start state cannot add a note. The click test
    // compares the whole Events list, and a stray entry would fail it.
    AutoCalc->OnClick = [this](TObject*) {
      Note("autocalc " + std::to_string(AutoCalc->Checked()));
    };
    for (int i = 0; i < 2; ++i) {
      Speed[i] = Make<TSpeedButton>(TopPanel, Bounds(370 + 26 * i, 9, 23, 22),
                                    i == 0 ? "SBRotate" : "SBZoom");
      Speed[i]->SetCaption(i == 0 ? "R" : "Z");
      // A shared group makes the two buttons exclude each other: pressing one releases the other.
      Speed[i]->SetGroupIndex(99);
      // i is copied, since the loop variable is gone by the time the button is clicked.
      Speed[i]->OnClick = [this, i](TObject*) { Note("speed " + std::to_string(i)); };
    }
    Speed[0]->SetDown(true);

    Status = Make<TStatusBar>(this, Bounds(0, 380, 640, 20), "StatusBar1");
    Status->Panels()->Add()->SetWidth(120);
    Status->Panels()->Items(0)->SetText("Ready");
    Status->Panels()->Add();

    LeftPanel = Make<TPanel>(this, Bounds(0, 41, 210, 300), "PanelLeft");
    LeftPanel->SetAlign(alLeft);
    LeftPanel->SetBevelOuter(bvLowered);
    Colors = Make<TGroupBox>(LeftPanel, Bounds(6, 4, 198, 64), "GBColors");
    Colors->SetCaption("Colors");
    RbLow = Make<TRadioButton>(Colors, Bounds(10, 18, 80, 17), "RBLow");
    RbLow->SetCaption("&Low");
    RbLow->SetChecked(true);
    RbHigh = Make<TRadioButton>(Colors, Bounds(10, 38, 80, 17), "RBHigh");
    RbHigh->SetCaption("&High");
    Scale = Make<TRadioGroup>(LeftPanel, Bounds(6, 72, 198, 60), "RGColorScale");
    Scale->SetCaption("Color Coding");
    Scale->Items()->Add("Min/Max");
    Scale->Items()->Add("Interquartil Distance");
    Scale->SetItemIndex(0);
    Scale->OnClick = [this](TObject*) { Note("scale " + std::to_string(Scale->ItemIndex())); };
    ResolLabel = Make<TLabel>(LeftPanel, Bounds(8, 140, 60, 13), "LblResol");
    ResolLabel->SetCaption("&Resolution");
    Resol = Make<TEdit>(LeftPanel, Bounds(90, 136, 110, 21), "NIOResol");
    Resol->SetText("30");
    // Sends the label's accelerator, R, on to the edit, as a label cannot take the focus itself.
    ResolLabel->SetFocusControl(Resol);
    AngleLabel = Make<TLabel>(LeftPanel, Bounds(8, 164, 100, 13), "NLabZ");
    AngleZ = Make<TScrollBar>(LeftPanel, Bounds(8, 180, 192, 17), "ScrBarAngleZ");
    AngleZ->SetParams(160, 0, 360);
    // Attached after SetParams, so the start position does not run it; that is why the label gets
    // its first caption by hand.
    AngleZ->OnChange = [this](TObject*) {
      AngleLabel->SetCaption("Angle Z: " + std::to_string(AngleZ->Position()));
    };
    AngleLabel->SetCaption("Angle Z: 160");
    Track = Make<TTrackBar>(LeftPanel, Bounds(8, 202, 192, 40), "TrackSize");
    Track->SetMax(20);
    Track->SetPosition(5);
    Mode = Make<TComboBox>(LeftPanel, Bounds(8, 248, 192, 21), "CBoxMouseAct");
    Mode->SetStyle(csDropDownList);
    for (const char* s : {"maNone", "maPan", "maZoomWind"}) Mode->Items()->Add(s);
    Mode->SetItemIndex(1);

    Split = Make<TSplitter>(this, Bounds(210, 41, 4, 300), "Splitter1");
    Split->SetAlign(alLeft);

    Pages = Make<TPageControl>(this, Bounds(214, 41, 426, 339), "PageControl1");
    Pages->SetAlign(alClient);
    for (const char* name : {"Data Input", "Color Map", "3D Plot"}) {
      // Not built through Make, because a sheet joins its page control through SetPageControl and
      // is sized by it.
      auto* sheet = new TTabSheet(this);
      sheet->SetPageControl(Pages);
      sheet->SetCaption(name);
      Sheet.push_back(sheet);
    }
    Pages->OnChange = [this](TObject*) { Note("page " + Pages->ActivePage()->Caption()); };
    Memo = Make<TMemo>(Sheet[0], Bounds(8, 8, 200, 90), "Memo1");
    Memo->SetColor(clInfoBk);
    Memo->Lines()->Add("This sample application shows");
    Memo->Lines()->Add("how to use the widgets.");
    Image = Make<TImage>(Sheet[0], Bounds(220, 8, 120, 90), "Image1");
    Image->Canvas()->Brush()->SetColor(clSkyBlue);
    Image->Canvas()->FillRect(Rect(0, 0, 120, 90));
    // Keeps the text from filling its background, so the sky blue shows between the letters.
    Image->Canvas()->Brush()->SetStyle(bsClear);
    Image->Canvas()->TextOut(10, 10, "Image");
    Shape = Make<TShape>(Sheet[0], Bounds(8, 110, 80, 60), "Shape1");
    Shape->SetShape(stEllipse);
    Shape->Brush()->SetColor(clLime);
    Bevel = Make<TBevel>(Sheet[0], Bounds(100, 110, 120, 60), "Bevel1");
    Mesh = Make<TCheckBox>(Sheet[0], Bounds(230, 120, 120, 17), "CBoxMesh");
    Mesh->SetCaption("Visible Mesh");
    Mesh->SetAllowGrayed(true);
    Mesh->SetState(cbGrayed);
    EditHint = Make<TLabel>(Sheet[0], Bounds(8, 190, 300, 13), "Label5");
    // The doubled ampersand shows as a single one and marks no accelerator.
    EditHint->SetCaption("Double click to edit an entry && more");
    Pages->SetActivePageIndex(0);
    AfterConstruction();
  }

  template <class T>
  T* Make(TWinControl* Parent, TRect R, const std::string& Name) {
    // The form becomes the owner of each widget, whatever its Parent is. That is why the members
    // below are plain pointers that nothing here deletes.
    auto* c = new T(this);
    c->SetName(Name);
    c->SetParent(Parent);
    c->SetBoundsRect(R);
    return c;
  }
  void Note(const std::string& S) { Events.push_back(S); }

  TPanel *TopPanel, *LeftPanel;
  TButton* Exit;
  TBitBtn* Recalc;
  TCheckBox *AutoCalc, *Mesh;
  TSpeedButton* Speed[2];
  TStatusBar* Status;
  TGroupBox* Colors;
  TRadioButton *RbLow, *RbHigh;
  TRadioGroup* Scale;
  TLabel *ResolLabel, *AngleLabel, *EditHint;
  TEdit* Resol;
  TScrollBar* AngleZ;
  TTrackBar* Track;
  TComboBox* Mode;
  TSplitter* Split;
  TPageControl* Pages;
  std::vector<TTabSheet*> Sheet;
  TMemo* Memo;
  TImage* Image;
  TShape* Shape;
  TBevel* Bevel;
  // Notes in the order the handlers ran; it is not cleared, so a test sees all that happened since
  // the form was built.
  std::vector<std::string> Events;
};

class WidgetForm : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &UseHeadless();
    H->ClearRecords();
    // The flag belongs to the shared Application, so closing a main form in an earlier test would
    // otherwise still show here.
    Application().ResetTerminated();
    F = std::make_unique<TWidgetForm>(nullptr);
    F->Show();
    Application().ProcessMessages();
  }
  // The form goes first, then the messages are processed, so that what its closing leaves in the
  // queue is dealt with before the next test.
  void TearDown() override {
    F.reset();
    Application().ProcessMessages();
  }
  // An empty result means that the focused widget has no name, as with the radio group's own
  // buttons; "(none)" means that nothing has the focus.
  std::string Focus() {
    TWinControl* c = F->ActiveControl();
    return c ? c->Name() : "(none)";
  }
  THeadlessDriver* H = nullptr;
  std::unique_ptr<TWidgetForm> F;
};

TEST_F(WidgetForm, TabOrderVisitsTheFocusableWidgets) {
  // Disabled buttons, windowless widgets and unchecked radio buttons are no stops; the radio
  // group is reached through its chosen button.
  const std::vector<std::string> order = {
      "BButExit",  "CBoxAutoCalc", "RBLow",        "",      "NIOResol", "ScrBarAngleZ",
      "TrackSize", "CBoxMouseAct", "PageControl1", "Memo1", "CBoxMesh"};
  EXPECT_EQ(Focus(), "BButExit");
  std::vector<std::string> seen{Focus()};
  // Starts at 1 because showing the form has already put the focus on the first stop.
  for (size_t i = 1; i < order.size(); ++i) {
    H->SimulateKey(VK_TAB);
    seen.push_back(Focus());
    // The radio group's chosen button has no name of its own.
    if (i == 3) {
      EXPECT_EQ(F->ActiveControl(), F->Scale->Buttons(0));
    }
  }
  EXPECT_EQ(seen, order);
  H->SimulateKey(VK_TAB);
  EXPECT_EQ(Focus(), "BButExit");  // round again
  H->SimulateKey(VK_TAB, {ssShift});
  EXPECT_EQ(Focus(), "CBoxMesh");
  H->SimulateKey(VK_TAB, {ssShift});
  EXPECT_EQ(Focus(), "Memo1");  // the memo keeps Enter but not Tab
}

TEST_F(WidgetForm, ClicksAndKeysReachTheirHandlers) {
  H->SimulateClick(F->AutoCalc, 5, 8);
  EXPECT_FALSE(F->AutoCalc->Checked());
  H->SimulateClick(F->Speed[1], 5, 5);
  EXPECT_TRUE(F->Speed[1]->Down());
  EXPECT_FALSE(F->Speed[0]->Down());
  TRadioButton* iqr = F->Scale->Buttons(1);
  H->SimulateClick(iqr, 5, iqr->Height() / 2);
  EXPECT_EQ(F->Scale->ItemIndex(), 1);
  const TRect tab = F->Pages->TabRect(2);
  H->SimulateClick(F->Pages, tab.Left + 5, tab.Top + 5);
  EXPECT_EQ(F->Events,
            (std::vector<std::string>{"autocalc 0", "speed 1", "scale 1", "page 3D Plot"}));
  // The memo lies on the first page, which is hidden now that the third is active.
  EXPECT_FALSE(F->Memo->Showing());

  // The label's accelerator reaches the edit; typing replaces the selected text.
  F->Perform(CM_DIALOGCHAR, 'r');
  EXPECT_EQ(Focus(), "NIOResol");
  H->SimulateText("45");
  // The edit held "30"; a focus that did not select the text would leave the old digits in place.
  EXPECT_EQ(F->Resol->Text(), "45");

  // Dragging the scroll bar's thumb runs the handler that writes the label.
  TScrollBar* bar = F->AngleZ;
  const TRect thumb = bar->ThumbRect();
  // The thumb's whole travel. It starts part of the way along, at 160 of 360, so moving it left by
  // this much goes past the end and the position stops at 0.
  const int room = bar->TrackRect().Width() - thumb.Width();
  H->SimulateMouseDown(bar, mbLeft, thumb.Left + 3, 8);
  H->SimulateMouseMove(bar, thumb.Left + 3 - room, 8);
  H->SimulateMouseUp(bar, mbLeft, thumb.Left + 3 - room, 8);
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_EQ(F->AngleLabel->Caption(), "Angle Z: 0");
  EXPECT_EQ(Focus(), "ScrBarAngleZ");
  // Each arrow key moves the position by 1, from 0 to 2, and the drag has left the focus on the
  // bar to receive them.
  H->SimulateKey(VK_RIGHT);
  H->SimulateKey(VK_RIGHT);
  EXPECT_EQ(F->AngleLabel->Caption(), "Angle Z: 2");
  // In code: clamped, and OnChange only on a change.
  bar->SetPosition(1000);
  EXPECT_EQ(F->AngleLabel->Caption(), "Angle Z: 360");

  // The splitter widens the left panel; the page control takes what is left.
  const int pages_width = F->Pages->Width();
  H->SimulateMouseDown(F->Split, mbLeft, 1, 100);
  H->SimulateMouseMove(F->Split, 31, 100);
  // Coordinates are relative to the splitter, which has moved 30 pixels with the drag. So 1 is now
  // the same place on the form as 31 was before, and the panel stays at 210 + 30 = 240.
  H->SimulateMouseUp(F->Split, mbLeft, 1, 100);
  EXPECT_EQ(F->LeftPanel->Width(), 240);
  EXPECT_EQ(F->Pages->Width(), pages_width - 30);

  // Must stay last: the Exit handler closes the form, and no widget can be clicked after that.
  H->SimulateClick(F->Exit, 5, 5);
  EXPECT_FALSE(F->Visible());
}

TEST_F(WidgetForm, ScreenshotMatchesTheReference) {
  const ScopedTempFolder dir("quor-widget-form");
  const std::string shot = dir.Path("shot.png");
  // Taken before any input, so it shows the state that the constructor leaves. A change to a
  // widget's place, text or start state there shows up in this comparison.
  H->SaveScreenshot(F.get(), shot);
  ExpectFileMatchesReference(shot, "platform/ui/data/widget_form.png");
}

}  // namespace
}  // namespace quor::test
