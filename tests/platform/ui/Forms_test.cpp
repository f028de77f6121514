// Forms: mouse routing (click and double-click order, capture, enter and leave, the wheel,
// cursors), focus and Tab order, keys a handler changes or clears, modal forms, closing,
// screenshots.
#include "platform/ui/Forms.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/graphics/ImageCodecs.h"
#include "platform/ui/Dialogs.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

using Strings = std::vector<std::string>;

class FormsTest : public UiTest {};

TEST_F(FormsTest, ClickComesBetweenDownAndUpOnlyWhenReleasedInside) {
  ShowForm();
  TProbe* p = Probe(Form.get(), "", Rect(10, 10, 60, 60));
  TakeLog();
  H->SimulateClick(p, 5, 6);
  EXPECT_EQ(TakeLog(), (Strings{"enter", "move 5,6", "down 5,6", "click", "up 5,6"}));
  H->AdvanceClock(1000);
  H->SimulateMouseDown(p, mbLeft, 5, 6);
  H->SimulateMouseUp(p, mbLeft, 80, 6);  // released outside: captured, no click
  EXPECT_EQ(TakeLog(), (Strings{"down 5,6", "move 80,6", "up 80,6", "leave"}));
  H->AdvanceClock(1000);
  H->SimulateClick(p, 5, 6, mbRight);  // only the left button clicks
  EXPECT_EQ(TakeLog(), (Strings{"enter", "move 5,6", "down 5,6", "up 5,6"}));
}

TEST_F(FormsTest, DoubleClickOrderAndThresholds) {
  ShowForm();
  TProbe* p = Probe(Form.get(), "", Rect(10, 10, 60, 60));
  H->SimulateMouseMove(p, 20, 20);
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
    log.erase(std::remove_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("move", 0) == 0; }),
              log.end());
    EXPECT_EQ(log, c.Log) << "pause " << c.Pause << " dx " << c.Dx;
  }
  // A third quick press starts a new click, not another double click.
  H->AdvanceClock(1000);
  H->SimulateDblClick(p, 20, 20);
  TakeLog();
  H->SimulateClick(p, 20, 20);
  EXPECT_EQ(TakeLog(), (Strings{"down 20,20", "click", "up 20,20"}));
}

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
  EXPECT_EQ(TakeLog(), (Strings{"a:move 105,5", "a:up 105,5", "a:leave", "b:enter"}));
  H->SimulateMouseMove(a, 1, 1);
  EXPECT_EQ(TakeLog(), (Strings{"b:leave", "a:enter", "a:move 1,1"}));
}

TEST_F(FormsTest, WheelGoesUpTheParentsUntilHandled) {
  ShowForm();
  TProbe* outer = Probe(Form.get(), "", Rect(0, 0, 100, 100));
  TProbe* inner = Probe(outer, "", Rect(10, 10, 50, 50));
  std::vector<std::string> got;
  inner->OnMouseWheel = [&](TObject*, TShiftState, int D, TPoint, bool& Handled) {
    got.push_back("inner " + std::to_string(D));
  };
  outer->OnMouseWheel = [&](TObject*, TShiftState, int D, TPoint P, bool& Handled) {
    got.push_back("outer " + std::to_string(D));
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
  got.clear();
  H->SimulateMouseWheel(p, 120, 10, 10);
  EXPECT_EQ(got, "");
}

TEST_F(FormsTest, DisabledControlsTakeNoMouse) {
  ShowForm();
  TProbe* outer = Probe(Form.get(), "", Rect(0, 0, 100, 100));
  TProbe* inner = Probe(outer, "", Rect(10, 10, 50, 50));
  outer->SetEnabled(false);
  TakeLog();
  H->SimulateClick(inner, 5, 5);
  EXPECT_EQ(TakeLog(), (Strings{"enter"}));
}

TEST_F(FormsTest, CursorOfTheControlUnderTheMouseOrTheScreensOverride) {
  ShowForm();
  TProbe* p = Probe(Form.get(), "", Rect(0, 0, 50, 50));
  p->SetCursor(crHandPoint);
  H->SimulateMouseMove(Form.get(), 200, 100);
  H->ClearRecords();
  H->SimulateMouseMove(p, 5, 5);
  H->SimulateMouseMove(p, 6, 5);  // no change, no new record
  H->SimulateMouseMove(Form.get(), 200, 100);
  EXPECT_EQ(H->CursorChanges(), (std::vector<int>{crHandPoint, crDefault}));
  Screen().SetCursor(crHourGlass);
  Screen().SetCursor(crDefault);
  EXPECT_EQ(H->CursorChanges().back(), crDefault);
  EXPECT_EQ(H->CursorChanges()[H->CursorChanges().size() - 2], crHourGlass);
}

TEST_F(FormsTest, TabMovesTheFocusInTabOrderSkippingWhatCannotTakeIt) {
  TProbe* a = Probe(Form.get(), "a", Rect(0, 0, 20, 20));
  TProbe* panel = Probe(Form.get(), "p", Rect(0, 30, 100, 100));
  panel->SetTabStop(false);
  TProbe* b = Probe(panel, "b", Rect(0, 0, 20, 20));
  TProbe* c = Probe(panel, "c", Rect(30, 0, 50, 20));
  TProbe* d = Probe(Form.get(), "d", Rect(50, 0, 70, 20));
  TProbe* hidden = Probe(Form.get(), "h", Rect(80, 0, 90, 20));
  hidden->Hide();
  TProbe* off = Probe(Form.get(), "o", Rect(90, 0, 99, 20));
  off->SetEnabled(false);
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
  EXPECT_EQ(order, (std::vector<TWinControl*>{a, c, b, d, a}));
  TakeLog();
  H->SimulateKey(VK_TAB);  // into the panel: it is entered before its first child
  EXPECT_EQ(TakeLog(), (Strings{"a:keydown 9", "a:blur", "p:focus", "c:focus"}));
  H->SimulateKey(VK_TAB, {ssShift});
  EXPECT_EQ(TakeLog(), (Strings{"c:keydown 9", "c:blur", "p:blur", "a:focus"}));
  EXPECT_EQ(Form->ActiveControl(), a);
}

TEST_F(FormsTest, KeyHandlersMayChangeOrClearTheKey) {
  TProbe* a = Probe(Form.get(), "a", Rect(0, 0, 20, 20));
  Probe(Form.get(), "b", Rect(30, 0, 50, 20));  // a second control that must not see the key
  ShowForm();
  ASSERT_EQ(Form->ActiveControl(), a);
  struct Case {
    Word From, To;  // what a's OnKeyDown turns the key into
    Strings Log;
  } cases[] = {
      {'A', 'A', {"a:keydown 65", "a:keypress a"}},
      {'A', 'B', {"a:keydown 66", "a:keypress b"}},
      {'A', 0, {"a:keydown 0"}},  // cleared: no character is typed
      {VK_RETURN, VK_TAB, {"a:keydown 9", "a:blur", "b:focus"}},  // changed into navigation
  };
  for (const Case& c : cases) {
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
  Form->SetKeyPreview(true);
  Form->OnKeyDown = [&](TObject*, Word& Key, TShiftState) {
    form_keys.push_back(std::to_string(Key));
    if (Key == VK_F2) Key = 0;
  };
  Form->OnKeyPress = [&](TObject*, char& Key) { form_keys.push_back(std::string(1, Key)); };
  TakeLog();
  H->SimulateKey(VK_F2);
  H->SimulateKey('X', {ssShift});
  EXPECT_EQ(form_keys, (Strings{"113", "88", "X"}));
  EXPECT_EQ(TakeLog(), (Strings{"a:keydown 88", "a:keypress X"}));
  a->DlgCode = DLGC_WANTTAB;
  H->SimulateKey(VK_TAB);
  EXPECT_EQ(Form->ActiveControl(), a);
  EXPECT_EQ(TakeLog(), (Strings{"a:keydown 9", "a:keypress #9"}));
}

TEST_F(FormsTest, SetFocusRefusesHiddenOrDisabledControls) {
  TProbe* a = Probe(Form.get(), "", Rect(0, 0, 20, 20));
  ShowForm();
  a->SetEnabled(false);
  EXPECT_FALSE(a->CanFocus());
  EXPECT_THROW(a->SetFocus(), EInvalidOperation);
  a->SetEnabled(true);
  Form->Hide();
  EXPECT_FALSE(a->CanFocus());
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
  H->QueueAnswer(mrYes);
  EXPECT_EQ(dialog->ShowModal(), mrYes);
  EXPECT_EQ(dialog->ShowModal(), mrCancel);  // nothing queued
  dialog->Show();
  EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
}

TEST_F(FormsTest, ClosingAsksFirstAndTheMainFormEndsTheApplication) {
  ShowForm();
  bool may_close = false;
  Strings events;
  Form->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = may_close; };
  Form->OnClose = [&](TObject*, TCloseAction& A) { events.push_back("close"); };
  Form->OnHide = [&](TObject*) { events.push_back("hide"); };
  Form->Close();
  EXPECT_TRUE(Form->Visible());
  may_close = true;
  Form->Close();
  EXPECT_FALSE(Form->Visible());
  EXPECT_EQ(events, (Strings{"close", "hide"}));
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
  EXPECT_EQ(events, (Strings{"show", "activate", "deactivate"}));
}

TEST_F(FormsTest, PositionCentresOnTheScreen) {
  Form->SetPosition(poScreenCenter);
  ShowForm();
  EXPECT_EQ(Form->Left(), (Screen().Width() - Form->Width()) / 2);
  EXPECT_EQ(Form->Top(), (Screen().Height() - Form->Height()) / 2);
}

TEST_F(FormsTest, ScreenshotHoldsTheComposedClientArea) {
  ShowForm();
  Probe(Form.get(), "", Rect(10, 20, 30, 40), clRed);
  const std::string file = ::testing::TempDir() + "quor_form_shot.png";
  H->SaveScreenshot(Form.get(), file);
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const TImageData img = DecodePNG(bytes.data(), bytes.size());
  EXPECT_EQ(img.Width, 300);
  EXPECT_EQ(img.Height, 200);
  EXPECT_EQ(PixelToColor(img.Pixels[size_t(25) * 300 + 15]), clRed);
  EXPECT_EQ(PixelToColor(img.Pixels[0]), clWhite);
  std::remove(file.c_str());
}

}  // namespace
}  // namespace quor::test
