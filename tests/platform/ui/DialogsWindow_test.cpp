// The common dialogs in real windows (SDL2 on an X display, Xvfb when there
// is none): each dialog's window shows the pixels its form composed, and a click on OK pushed
// through SDL's event queue ends it confirmed. Skipped where no display can be had.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "TestSupport.h"
#include "platform/backend/Headless.h"
#include "platform/backend/SdlBackend.h"
#include "platform/core/ScopeGuard.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Timer.h"
#include "tests/platform/ui/XvfbDisplay.h"

// SDL starts D-Bus for the desktop's services, and libdbus keeps a buffer for the life of the
// process; the leak checker of sanitizer builds is told so (a system library, not our code).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace quor::test {
namespace {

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
  XvfbDisplay display;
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

}  // namespace
}  // namespace quor::test
