// The application: the loop that runs until the main form closes, exceptions from handlers shown
// in a message box while the loop goes on, message boxes and their answers (queued, or the
// toolkit's own drawn box driven by keys and clicks), the --screenshot option, bell and shell.
#include "platform/ui/Application.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "TestSupport.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform/ui/Dialogs.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

using Strings = std::vector<std::string>;

// Application() is one object shared by the tests, so what a test changes on it would reach the
// next one. SetUp keeps the title and TearDown puts it back.
class ApplicationTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    title_ = Application().Title();
  }
  // Initializing with a program name alone drops a screenshot file that a test has set; otherwise
  // the next Run would write a picture and end early. The base tear-down comes last, once the
  // application is restored.
  void TearDown() override {
    const char* argv[] = {"app_test"};
    Application().Initialize(1, const_cast<char**>(argv));
    Application().SetTitle(title_);
    UiTest::TearDown();
  }
  using Steps = std::shared_ptr<std::vector<std::function<void()>>>;
  // Queues the steps so that each runs in its own turn of the loop, after the previous one.
  static void QueueSteps(std::vector<std::function<void()>> List) {
    // The list is moved to the heap because the queued closures run after this call has returned
    // and share it.
    QueueStep(std::make_shared<std::vector<std::function<void()>>>(std::move(List)), 0);
  }
  // Walks the list by way of the queue, not in a loop here. With three steps the indexes 0, 1 and
  // 2 are queued one after another, and the call with 3 ends the chain.
  static void QueueStep(const Steps& List, size_t Index) {
    if (Index >= List->size()) return;
    Application().QueueAsync([List, Index] {
      // The next step is queued when this one ends, also when it throws.
      struct Then {
        Steps List;
        size_t Next;
        // A destructor also runs while an exception unwinds, so a throwing step cannot cut off the
        // Close step that lets Run return. It must not throw itself, since destructors are
        // noexcept by default.
        ~Then() { QueueStep(List, Next); }
      } then{List, Index + 1};
      (*List)[Index]();
    });
  }

 private:
  std::string title_;
};

TEST_F(ApplicationTest, AnExceptionInAHandlerIsShownInAMessageBoxAndTheLoopGoesOn) {
  // The title is expected as the caption of the exception's box.
  Application().SetTitle("Probe");
  Application().SetMainForm(Form.get());
  TProbe* p = Probe(Form.get(), "", Rect(10, 10, 60, 60));
  int clicks = 0;
  p->OnClick = [&](TObject*) {
    // The count goes up before the throw, so a final 2 shows that the second click arrived after
    // the first had failed.
    if (++clicks == 1) throw EConvertError("'abc' is not a valid floating point value");
  };
  QueueSteps({
      [&] { H->SimulateClick(p, 5, 5); },
      [&] { H->SimulateClick(p, 30, 30); },  // far enough not to be a double click
      [&] { Form->Close(); },
  });
  Application().Run();
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(Application().Terminated());
  ASSERT_EQ(H->Dialogs().size(), 1u);
  EXPECT_EQ(H->Dialogs()[0].Kind, "MessageBox");
  EXPECT_EQ(H->Dialogs()[0].Caption, "Probe");
  // The thrown message has no full stop; the box adds one.
  EXPECT_EQ(H->Dialogs()[0].Text, "'abc' is not a valid floating point value.");
  EXPECT_EQ(H->Dialogs()[0].Buttons, (std::vector<int>{IDOK}));
  EXPECT_EQ(H->Dialogs()[0].Icon, MB_ICONSTOP);
}

TEST_F(ApplicationTest, HandleExceptionGoesToOnExceptionAndIgnoresAbort) {
  struct Case {
    // A function rather than a stored exception, since the cases throw unrelated types, even a
    // plain int, and each has to be thrown inside the try block below.
    std::function<void()> Throw;
    const char* Shown;  // the text of the box, or nullptr for none
  } cases[] = {
      {[] { throw EInvalidOperation("Stop."); }, "Stop."},  // already ends in a full stop
      {[] { throw std::runtime_error("plain error"); }, "plain error."},
      {[] { throw 42; }, "Unknown exception."},
      {[] { throw EAbort("silent"); }, nullptr},
  };
  for (const Case& c : cases) {
    // Empties the record so that the size checked below counts this case alone.
    H->ClearDialogs();
    try {
      c.Throw();
    } catch (...) {
      // The exception is not passed along, so this call has to stay inside the catch block, where
      // the current exception can still be reached.
      Application().HandleException(Form.get());
    }
    if (c.Shown == nullptr) {
      EXPECT_TRUE(H->Dialogs().empty());
    } else {
      ASSERT_EQ(H->Dialogs().size(), 1u);
      EXPECT_EQ(H->Dialogs()[0].Text, c.Shown);
    }
  }
  std::string seen;
  TObject* sender = nullptr;
  // A handler set here takes the place of the box and gets the raw message: "bad", without the
  // added full stop.
  Application().OnException = [&](TObject* S, Exception& E) {
    sender = S;
    seen = E.Message();
  };
  H->ClearDialogs();
  try {
    throw EConvertError("bad");
  } catch (...) {
    Application().HandleException(Form.get());
  }
  EXPECT_EQ(seen, "bad");
  EXPECT_EQ(sender, Form.get());
  EXPECT_TRUE(H->Dialogs().empty());
}

// A form whose OnCreate and OnShow fail, as a demo's handlers may (a missing file, bad data).
class TFailingForm : public TForm {
 public:
  // The handlers are set in the constructor so that they are in place when CreateForm raises
  // OnCreate.
  explicit TFailingForm(TComponent* Owner) : TForm(Owner) {
    OnCreate = [](TObject*) { throw EInOutError("File not found", 2); };
    OnShow = [](TObject*) { throw EConvertError("'' is not a valid integer value"); };
  }
};

TEST_F(ApplicationTest, FailingOnCreateAndOnShowAreShownAndTheFormStillRuns) {
  Form.reset();
  TFailingForm* main = nullptr;
  // The pointer's type chooses the class to create, and the new form comes back through the
  // reference. The failure in OnCreate must not keep it from being assigned.
  Application().CreateForm(main);
  std::unique_ptr<TFailingForm> owned(main);
  ASSERT_EQ(H->Dialogs().size(), 1u);
  EXPECT_EQ(H->Dialogs()[0].Text, "File not found.");
  bool ran = false;
  // Read in a turn of the loop, after OnShow has thrown, to prove that the form became visible all
  // the same.
  QueueSteps({[&] { ran = main->Visible(); }, [&] { main->Close(); }});
  Application().Run();
  EXPECT_TRUE(ran);
  ASSERT_EQ(H->Dialogs().size(), 2u);
  EXPECT_EQ(H->Dialogs()[1].Text, "'' is not a valid integer value.");
  // Clears the application's pointer before the unique_ptr frees the form at the end of the test.
  Application().SetMainForm(nullptr);
}

TEST_F(ApplicationTest, RunShowsTheMainFormAndEndsWhenItCloses) {
  TForm* main = nullptr;
  Form.reset();
  // CreateForm makes its form the main one only when there is none yet, so the slot is emptied
  // first.
  Application().SetMainForm(nullptr);
  // Declared before the owners of the forms and so destroyed after them, because the handlers of
  // the main form write to it.
  Strings events;
  Application().CreateForm(main);
  std::unique_ptr<TForm> owned(main);  // freed here rather than with the application
  EXPECT_EQ(Application().MainForm(), main);
  main->OnShow = [&](TObject*) { events.push_back("show"); };
  main->OnClose = [&](TObject*, TCloseAction&) { events.push_back("close"); };
  TForm* second = nullptr;
  Application().CreateForm(second);
  std::unique_ptr<TForm> owned2(second);
  EXPECT_EQ(Application().MainForm(), main);  // the first form stays the main one
  // Both steps are queued before Run, yet "show" has to come first: the form is shown before the
  // loop takes its first turn.
  QueueSteps({[&] { events.push_back("turn"); }, [&] { main->Close(); }});
  Application().Run();
  EXPECT_EQ(events, (Strings{"show", "turn", "close"}));
  EXPECT_TRUE(Application().Terminated());
  Application().SetMainForm(nullptr);
}

TEST_F(ApplicationTest, ScreenshotOptionWritesTheMainFormAndEndsTheRun) {
  const ScopedTempFolder dir("quor-app");
  const std::string file = dir.Path("shot.png");
  const char* argv[] = {"/usr/bin/some_demo", "--screenshot", file.c_str()};
  Application().Initialize(3, const_cast<char**>(argv));
  EXPECT_EQ(Application().ScreenshotFile(), file);
  Application().SetMainForm(Form.get());
  // Covers the pixel at (10, 10) but not the one at (100, 100), so the two colour checks tell the
  // control from the form's background.
  Probe(Form.get(), "", Rect(0, 0, 30, 30), clBlue);
  bool shown = false;
  Form->OnShow = [&](TObject*) { shown = true; };
  // No step closes the form here; the run has to end by itself once the picture is written.
  Application().Run();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Application().Terminated());
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  const TImageData img = DecodePNG(bytes.data(), bytes.size());
  EXPECT_EQ(img.Width, 300);
  EXPECT_EQ(img.Height, 200);
  // Pixels are stored row by row, so the index is y * width + x: 10 * 300 + 10 = 3010.
  EXPECT_EQ(PixelToColor(img.Pixels[size_t(10) * 300 + 10]), clBlue);
  EXPECT_EQ(PixelToColor(img.Pixels[size_t(100) * 300 + 100]), clWhite);
  // Both spellings of the option, and none.
  const char* eq[] = {"demo", "--screenshot=x.png"};
  Application().Initialize(2, const_cast<char**>(eq));
  EXPECT_EQ(Application().ScreenshotFile(), "x.png");
  const char* plain[] = {"demo", "--screenshot"};  // no file: ignored
  // Also shows that a new Initialize forgets the earlier "x.png", which TearDown relies on.
  Application().Initialize(2, const_cast<char**>(plain));
  EXPECT_EQ(Application().ScreenshotFile(), "");
}

// A screenshot that cannot be written says why on stderr and fails the run, where nobody would
// see a message box; the next run starts from a clean exit code.
TEST_F(ApplicationTest, AScreenshotThatCannotBeWrittenFailsTheRunWithAMessage) {
  const ScopedTempFolder dir("quor-app");
  // The parent folders do not exist, so opening the file fails with ENOENT, whose text is looked
  // for below.
  const std::string bad = dir.Path("no/such/folder/shot.png");
  const char* argv[] = {"/usr/bin/some_demo", "--screenshot", bad.c_str()};
  Application().Initialize(3, const_cast<char**>(argv));
  Application().SetMainForm(Form.get());
  testing::internal::CaptureStderr();
  Application().Run();
  // Ends the capture right after the run, so that later output reaches the real stderr again.
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Application().ExitCode(), 1);
  EXPECT_NE(err.find("some_demo"), std::string::npos) << err;
  EXPECT_NE(err.find(bad), std::string::npos) << err;
  // The text is asked from the C library, as its wording differs between systems.
  EXPECT_NE(err.find(std::strerror(ENOENT)), std::string::npos) << err;
  EXPECT_EQ(H->Dialogs().size(), 0u) << "no message box";

  const std::string good = dir.Path("shot.png");
  const char* again[] = {"/usr/bin/some_demo", "--screenshot", good.c_str()};
  Application().Initialize(3, const_cast<char**>(again));
  Application().SetMainForm(Form.get());
  Application().Run();
  EXPECT_EQ(Application().ExitCode(), 0);
  EXPECT_TRUE(std::ifstream(good).good());
  Application().SetMainForm(nullptr);
}

TEST_F(ApplicationTest, InitializeWithoutArgumentsReadsTheProcessCommandLine) {
  Application().Initialize();
  ASSERT_FALSE(Application().Arguments().empty());
  // Holds only while the test program keeps this name; renaming the binary means changing it here
  // too.
  EXPECT_NE(Application().ExeName().find("test_platform_ui"), std::string::npos);
  EXPECT_EQ(Application().ScreenshotFile(), "");
}

TEST_F(ApplicationTest, MessageBoxesGiveTheQueuedAnswerOrTheirDefault) {
  // The mtCustom and ShowMessage cases expect this title as their caption.
  Application().SetTitle("Demo");
  struct Case {
    std::function<int()> Show;
    int Queued;  // 0: nothing queued
    // With nothing queued this is the default button, which need not be the first: Abort, Retry,
    // Ignore gives Retry, and MB_DEFBUTTON2 on Yes and No gives No. An empty button set still gets
    // OK.
    int Result;
    const char* Kind;
    const char* Caption;
    std::vector<int> Buttons;
    uint32_t Icon = 0;
  } cases[] = {
      {[] { return MessageDlg("Save?", mtConfirmation, mbYesNoCancel); }, 0, mrYes, "MessageDlg",
       "Confirm", {mrYes, mrNo, mrCancel}, MB_ICONQUESTION},
      {[] { return MessageDlg("Save?", mtConfirmation, mbYesNoCancel); }, mrNo, mrNo, "MessageDlg",
       "Confirm", {mrYes, mrNo, mrCancel}, MB_ICONQUESTION},
      {[] { return MessageDlg("Careful", mtWarning, {mbOK, mbCancel}); }, mrCancel, mrCancel,
       "MessageDlg", "Warning", {mrOk, mrCancel}, MB_ICONWARNING},
      {[] { return MessageDlg("Failed", mtError, {}); }, 0, mrOk, "MessageDlg", "Error", {mrOk},
       MB_ICONERROR},
      {[] { return MessageDlg("Disk", mtError, mbAbortRetryIgnore); }, 0, mrRetry, "MessageDlg",
       "Error", {mrAbort, mrRetry, mrIgnore}, MB_ICONERROR},
      {[] { return MessageDlg("Hi", mtCustom, {mbOK}); }, 0, mrOk, "MessageDlg", "Demo", {mrOk}},
      {[] { return MessageBox("Go on?", "Question", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION); },
       0, IDNO, "MessageBox", "Question", {IDYES, IDNO}, MB_ICONQUESTION},
      {[] { return MessageBox("Retry?", "", MB_RETRYCANCEL); }, IDCANCEL, IDCANCEL, "MessageBox",
       "Error", {IDRETRY, IDCANCEL}},
      {[] { ShowMessage("Done"); return mrOk; }, 0, mrOk, "ShowMessage", "Demo", {mrOk}},
  };
  for (const Case& c : cases) {
    H->ClearDialogs();
    // Must precede Show, which does not return until the box has its answer.
    if (c.Queued != 0) H->QueueAnswer(c.Queued);
    EXPECT_EQ(c.Show(), c.Result) << c.Kind << " " << c.Caption;
    ASSERT_EQ(H->Dialogs().size(), 1u);
    EXPECT_EQ(H->Dialogs()[0].Kind, c.Kind);
    EXPECT_EQ(H->Dialogs()[0].Caption, c.Caption);
    EXPECT_EQ(H->Dialogs()[0].Buttons, c.Buttons);
    EXPECT_EQ(H->Dialogs()[0].Icon, c.Icon);
    // A leftover answer would be taken by the box of the next case.
    EXPECT_EQ(H->PendingAnswers(), 0);
  }
}

// A headless backend that leaves message boxes to the toolkit: they become real modal forms,
// and only the modal loop is answered (by the queued actions).
class TDrawnBoxes : public THeadlessDriver {
 public:
  // False means not answered here, so the toolkit builds its own box. That box then runs modally
  // and comes back as a "ShowModal" request, which the base class answers with the queued action.
  bool AnswerDialog(const TDialogRequest& Request, TDialogAnswer& Answer) override {
    if (Request.Kind != "ShowModal") return false;
    return THeadlessDriver::AnswerDialog(Request, Answer);
  }
};

class DrawnMessageBoxTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    auto d = std::make_unique<TDrawnBoxes>();
    // The raw pointer is taken before the move, which leaves d empty. The application owns the
    // driver from then on.
    H = d.get();
    Application().SetDriver(std::move(d));
  }
  // The base tear-down runs first, while the driver that H points to is still installed.
  void TearDown() override {
    ApplicationTest::TearDown();
    Application().SetDriver(std::make_unique<THeadlessDriver>());
  }
  // Looks at direct children only and compares the whole caption, ampersand included, so "&No"
  // matches and "No" does not. Gives nullptr when nothing matches.
  static TControl* ButtonCaptioned(TCustomForm* F, const std::string& Caption) {
    for (int i = 0; i < F->ControlCount(); ++i)
      if (F->Controls(i)->Caption() == Caption) return F->Controls(i);
    return nullptr;
  }
};

TEST_F(DrawnMessageBoxTest, KeysAndClicksAnswerTheToolkitsOwnBox) {
  ShowForm();
  struct Case {
    const char* Name;
    std::function<void(TCustomForm*)> User;
    int Result;
  } cases[] = {
      {"Enter takes the default", [](TCustomForm*) { Headless()->SimulateKey(VK_RETURN); }, mrYes},
      {"Escape cancels", [](TCustomForm*) { Headless()->SimulateKey(VK_ESCAPE); }, mrCancel},
      {"Tab then Enter", [](TCustomForm*) {
         // Tab moves the focus from Yes to No, and Enter then presses the focused button instead
         // of the default one.
         Headless()->SimulateKey(VK_TAB);
         Headless()->SimulateKey(VK_RETURN);
       }, mrNo},
      {"the accelerator of No", [](TCustomForm*) { Headless()->SimulateKey('N'); }, mrNo},
      {"a click on No", [](TCustomForm* F) { Headless()->SimulateClick(ButtonCaptioned(F, "&No"), 5, 5); },
       mrNo},
  };
  for (const Case& c : cases) {
    TCustomForm* box = nullptr;
    bool form_disabled = false;
    // Queued before MessageDlg, which blocks in its modal loop and runs the action there. The
    // state of the owner form has to be read inside, because it is enabled again by the time the
    // call returns.
    H->QueueAction([&](TCustomForm* F) {
      box = F;
      form_disabled = !Form->Enabled();
      EXPECT_EQ(F->Caption(), "Confirm");
      EXPECT_TRUE(F->Active());
      c.User(F);
    });
    EXPECT_EQ(MessageDlg("Save the changes?", mtConfirmation, mbYesNoCancel), c.Result) << c.Name;
    // Shows only that the action ran; the pointer is not followed once the box has closed.
    EXPECT_NE(box, nullptr);
    EXPECT_TRUE(form_disabled) << c.Name;
    EXPECT_TRUE(Form->Enabled());
    EXPECT_TRUE(Form->Active()) << "the owner form is active again after " << c.Name;
  }
}

TEST_F(DrawnMessageBoxTest, TheBoxShowsItsIconTextAndButtons) {
  ShowForm();
  int buttons = 0;
  int ink = 0, red = 0;
  H->QueueAction([&](TCustomForm* F) {
    // Icon and text are painted on the form itself, so the buttons are its only child controls.
    buttons = F->ControlCount();
    // Paints at once, so that the pixels read below are those of the finished box.
    F->UpdateNow();
    // In the upper part: the red stop sign at the left, dark text right of it.
    TBitmap* s = F->Surface();
    for (int y = 0; y < s->Height() / 2; ++y)
      for (int x = 0; x < s->Width(); ++x) {
        const TColor c = PixelToColor(s->ScanLine(y)[x]);
        // Adds 1 only for red left of x = 50; red further right counts neither as icon nor as ink.
        // Ink needs all three channels below 0x40, so black counts and mid grey does not.
        if (c == clRed) red += x < 50;
        else if (x >= 50 && GetRValue(c) < 0x40 && GetGValue(c) < 0x40 && GetBValue(c) < 0x40) ++ink;
      }
    Headless()->SimulateKey(VK_RETURN);
  });
  EXPECT_EQ(MessageBox("A rather long line of text for the box", "Note", MB_ABORTRETRYIGNORE | MB_ICONSTOP),
            IDABORT);
  EXPECT_EQ(buttons, 3);
  EXPECT_GT(red, 300);
  EXPECT_GT(ink, 20);
}

// The box is a dialog window (no minimise or maximise button), wide enough for its whole title
// in a bold caption font beside the close button, and its default button has the dark frame.
TEST_F(DrawnMessageBoxTest, TheBoxIsADialogThatShowsItsTitleAndItsDefaultButton) {
  ShowForm();
  // A long title over the short text "Hi", so that the width has to come from the title.
  Application().SetTitle("All widgets of the suite in one demo");
  // Both start at the opposite of what is expected, so the checks fail if the action never runs or
  // stops early.
  bool dialog = false, sizeable = true;
  int width = 0;
  H->QueueAction([&](TCustomForm* F) {
    const TWindowParams* p = H->WindowParams(F);
    // Leaves only the lambda when it fails; the test itself goes on.
    ASSERT_NE(p, nullptr);
    dialog = p->Dialog;
    sizeable = p->Sizeable;
    width = p->Width;
  });
  ShowMessage("Hi");
  EXPECT_TRUE(dialog);
  EXPECT_FALSE(sizeable);
  TCanvas bold;
  bold.Font()->Assign(Form->Font());
  bold.Font()->SetStyle(TFontStyles{fsBold});
  // A title 250 pixels wide in bold would need a box of at least 290.
  EXPECT_GE(width, bold.TextWidth(Application().Title()) + 40);

  // Yes is the default: framed dark all round; No has the plain raised edge.
  TColor yes_left = clNone, yes_bottom = clNone, no_left = clNone;
  H->QueueAction([&](TCustomForm* F) {
    F->UpdateNow();
    // Reads a pixel of the form's surface at a place given relative to the button. A negative Y
    // counts from the bottom: -1 on a button 25 high is row 24.
    auto edge = [F](const char* Caption, int X, int Y) {
      TControl* b = ButtonCaptioned(F, Caption);
      const TPoint o = b->SurfaceOrigin();
      return PixelToColor(F->Surface()->ScanLine(o.Y + (Y < 0 ? b->Height() + Y : Y))[o.X + X]);
    };
    yes_left = edge("&Yes", 0, 10);
    yes_bottom = edge("&Yes", 10, -1);
    no_left = edge("&No", 0, 10);
  });
  // Only opens the box for the action above; the answer does not matter here.
  MessageDlg("Save the changes?", mtConfirmation, mbYesNoCancel);
  EXPECT_EQ(yes_left, ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(yes_bottom, ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(no_left, ColorToRGB(clBtnHighlight));
}

TEST_F(ApplicationTest, BellAndShellRequestsAreRecordedHeadless) {
  Beep();
  Beep();
  EXPECT_EQ(H->Beeps(), 2);
  // As with the Windows call of this name, a result above 32 means success.
  EXPECT_GT(ShellExecute("http://example.org/x"), 32);
  EXPECT_GT(ShellExecute("/usr/bin/env", "A=1  B=2"), 32);
  EXPECT_EQ(ShellExecute(""), 2);
  // Program and arguments are joined by one space, and the double space inside the arguments is
  // kept. The call that returned 2 leaves no entry.
  EXPECT_EQ(H->ShellRequests(), (Strings{"http://example.org/x", "/usr/bin/env A=1  B=2"}));
}

}  // namespace
}  // namespace quor::test
