// The common dialogs in real windows (SDL2 on an X display, Xvfb when there
// is none): each dialog's window shows the pixels its form composed, and a click on OK pushed
// through SDL's event queue ends it confirmed. Skipped where no display can be had.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <functional>
#include <thread>
#include <memory>

#include "TestSupport.h"
#include "platform/backend/Headless.h"
#include "platform/backend/SdlBackend.h"
#include "platform/core/ScopeGuard.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"
#include "tests/platform/ui/XvfbDisplay.h"

// SDL starts D-Bus for the desktop's services, and libdbus keeps a buffer for the life of the
// process; the leak checker of sanitizer builds is told so (a system library, not our code).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace quor::test {
namespace {

// One display for the whole run: SDL keeps its connection once it started, so a second Xvfb
// after the first stopped would leave it talking to a server that is gone.
class DisplayEnvironment : public ::testing::Environment {
 public:
  XvfbDisplay& Get() {
    if (!display_) display_ = std::make_unique<XvfbDisplay>();
    return *display_;
  }
  void TearDown() override { display_.reset(); }

 private:
  std::unique_ptr<XvfbDisplay> display_;
};

DisplayEnvironment* const g_display =
    static_cast<DisplayEnvironment*>(::testing::AddGlobalTestEnvironment(new DisplayEnvironment));

// The modal form that is up, if any.
TCustomForm* ModalForm() {
  for (int i = 0; i < Application().FormCount(); ++i)
    if (Application().Forms(i)->Modal()) return Application().Forms(i);
  return nullptr;
}

// Whether the window shows exactly the form's composed surface.
bool WindowShowsSurface(TSdlDriver* Sdl, TCustomForm* F) {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  TBitmap* s = F->Surface();
  if (!Sdl->ReadWindowPixels(F, px, w, h) || w != s->Width() || h != s->Height()) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF) != (s->ScanLine(y)[x] & 0xFFFFFF)) return false;
  return true;
}

TEST(DialogsWindow, EachDialogShowsAndIsConfirmedInARealWindow) {
  XvfbDisplay& display = g_display->Get();
  if (!display.Ok()) GTEST_SKIP() << display.SkipReason;
  if (!TSdlDriver::Available()) GTEST_SKIP() << "the window backend cannot open the display";
  auto driver = std::make_unique<TSdlDriver>();
  TSdlDriver* sdl = driver.get();
  Application().SetDriver(std::move(driver));
  const TScopeExit back([] { UseHeadless(); });
  const ScopedTempFolder dir("quor-dlgwin");
  Printer().SetFileName(dir.Path("w.pdf"));
  const TScopeExit reset([] { Printer().SetFileName(""); });

  TSaveDialog save(nullptr);
  save.SetInitialDir(dir.Dir());
  save.SetFileName("x.txt");
  TOpenDialog open(nullptr);
  open.SetInitialDir(dir.Dir());
  open.SetFileName("y.txt");
  TColorDialog color(nullptr);
  TFontDialog font(nullptr);
  font.Font()->SetSize(10);
  TPrintDialog print(nullptr);
  TPrinterSetupDialog setup(nullptr);
  struct Case {
    const char* Name;
    TCommonDialog* Dialog;
  };
  for (const Case& c : {Case{"save", &save}, Case{"open", &open}, Case{"color", &color}, Case{"font", &font},
                        Case{"print", &print}, Case{"setup", &setup}}) {
    bool shown = false;
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(30);
    timer.OnTimer = [&](TObject*) {
      TCustomForm* f = ModalForm();
      if (f == nullptr) return;
      if (++ticks > 200) {  // about six seconds: give up rather than hang
        f->SetModalResult(mrCancel);
        return;
      }
      if (shown || !WindowShowsSurface(sdl, f)) return;
      shown = true;
      auto* ok = dynamic_cast<TControl*>(f->FindComponent("OKButton"));
      ASSERT_NE(ok, nullptr);
      const TPoint o = ok->SurfaceOrigin();
      sdl->PushMouseClick(f, o.X + ok->Width() / 2, o.Y + ok->Height() / 2);
    };
    EXPECT_TRUE(c.Dialog->Execute()) << c.Name;
    EXPECT_TRUE(shown) << c.Name << ": the window never showed the form's pixels";
  }
  EXPECT_EQ(save.FileName(), dir.Path("x.txt"));
  EXPECT_EQ(open.FileName(), dir.Path("y.txt"));
}

// Keys and clicks from the X server itself (the XTest extension), as a user gives them; the
// library is looked up at run time, so the test runs (skipped) where it is missing.
struct FakeInput {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
  void* (*open)(const char*) = nullptr;
  int (*close)(void*) = nullptr;
  int (*flush)(void*) = nullptr;
  unsigned char (*keycode)(void*, unsigned long) = nullptr;
  int (*key)(void*, unsigned, int, unsigned long) = nullptr;
  int (*motion)(void*, int, int, int, unsigned long) = nullptr;
  int (*button)(void*, unsigned, int, unsigned long) = nullptr;
  void* display = nullptr;
  template <class F>
  static void Find(F& Fn, void* Lib, const char* Name) {
    Fn = Lib != nullptr ? reinterpret_cast<F>(dlsym(Lib, Name)) : nullptr;
  }
  FakeInput() {
    Find(open, x11, "XOpenDisplay");
    Find(close, x11, "XCloseDisplay");
    Find(flush, x11, "XFlush");
    Find(keycode, x11, "XKeysymToKeycode");
    Find(key, xtst, "XTestFakeKeyEvent");
    Find(motion, xtst, "XTestFakeMotionEvent");
    Find(button, xtst, "XTestFakeButtonEvent");
    if (open && close && flush && keycode && key && motion && button) display = open(nullptr);
  }
  ~FakeInput() {
    if (display != nullptr) close(display);
  }
  void Key(unsigned long Sym) {
    const unsigned code = keycode(display, Sym);
    key(display, code, 1, 0);
    key(display, code, 0, 0);
    flush(display);
  }
  void Click(int ScreenX, int ScreenY) {
    motion(display, -1, ScreenX, ScreenY, 0);
    button(display, 1, 1, 0);
    button(display, 1, 0, 0);
    flush(display);
  }
};

// Font dialog and Escape, print dialog and Escape, then a button of the main form that opens
// the printer setup dialog, and Escape: all by the X server's own input, so that a window
// manager (run the test under one) sees what a user does. Each dialog's window goes away while
// events for it may still be on their way; none of them may reach a window that is gone.
TEST(DialogsWindow, DialogsClosedByEscapeOneAfterAnotherLeaveNoEventForAGoneWindow) {
  XvfbDisplay& display = g_display->Get();
  if (!display.Ok()) GTEST_SKIP() << display.SkipReason;
  if (!TSdlDriver::Available()) GTEST_SKIP() << "the window backend cannot open the display";
  FakeInput input;
  if (input.display == nullptr) GTEST_SKIP() << "Xlib or the XTest extension library is missing";
  auto driver = std::make_unique<TSdlDriver>();
  TSdlDriver* sdl = driver.get();
  Application().SetDriver(std::move(driver));
  const TScopeExit back([] { UseHeadless(); });

  TForm main(nullptr);
  main.SetPosition(poDesigned);
  main.SetBounds(60, 60, 0, 0);
  main.SetClientWidth(240);
  main.SetClientHeight(120);
  main.SetCaption("Dialogs by keys");
  auto* open_setup = new TButton(&main);
  open_setup->SetBounds(20, 20, 120, 30);
  open_setup->SetCaption("Setup");
  open_setup->SetParent(&main);
  TFontDialog font(nullptr);
  TPrintDialog print(nullptr);
  TPrinterSetupDialog setup(nullptr);
  bool setup_ran = false;
  open_setup->OnClick = [&](TObject*) {
    setup.Execute();
    setup_ran = true;
  };
  main.Show();
  // Escape for each modal form once its window shows what it composed.
  TCustomForm* escaped = nullptr;
  int ticks = 0;
  TTimer timer(nullptr);
  timer.SetInterval(30);
  timer.OnTimer = [&](TObject*) {
    TCustomForm* f = ModalForm();
    if (f == nullptr) return;
    if (++ticks > 300) {  // about nine seconds: give up rather than hang
      f->SetModalResult(mrAbort);
      return;
    }
    if (f == escaped || !WindowShowsSurface(sdl, f)) return;
    escaped = f;
    input.Key(0xff1b);  // XK_Escape
  };
  auto pump = [](int Ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
    while (std::chrono::steady_clock::now() < end) {
      Application().ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  pump(200);
  // The fault showed in about one run of twenty under a window manager: a few rounds each run.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    escaped = nullptr;
    EXPECT_FALSE(font.Execute());
    EXPECT_FALSE(print.Execute());
    escaped = nullptr;
    setup_ran = false;
    const TPoint at = open_setup->ClientToScreen(Point(60, 15));
    for (int i = 0; i < 200 && !setup_ran; ++i) {
      if (i % 50 == 0) input.Click(at.X, at.Y);
      pump(20);
    }
    EXPECT_TRUE(setup_ran);
    pump(100);  // late events for the closed windows arrive now
  }
  EXPECT_LE(ticks, 300) << "a dialog did not end by Escape";
}

}  // namespace
}  // namespace quor::test
