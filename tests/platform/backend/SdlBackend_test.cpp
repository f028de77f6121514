// The SDL2 window backend on a real X server: a small form in a window, clicks that arrive
// through SDL's event queue and through the X server itself, the window's pixels read back from
// the X server, and the clipboard's text shared with other programs. Without a display the test
// starts Xvfb on a free display; where neither exists it is skipped.
#include "platform/backend/SdlBackend.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/backend/Headless.h"
#include "platform/graphics/Clipboard.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "tests/platform/ui/XvfbDisplay.h"

// Xlib's types and macros only; its functions are looked up at run time, so the test needs no
// link to the X libraries and still runs (skipped) where they are missing.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

// SDL starts D-Bus for the desktop's services, and libdbus keeps a buffer for the life of the
// process; the leak checker of sanitizer builds is told so (a system library, not our code).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace quor::test {
namespace {

// A display for the whole run: the desktop's when DISPLAY is set, else an Xvfb of our own.
// Started by the first test that needs it, stopped when the run ends.
class XvfbEnvironment : public ::testing::Environment {
 public:
  static inline std::string SkipReason;

  void Ensure() {
    if (display_) return;
    display_ = std::make_unique<XvfbDisplay>();
    SkipReason = display_->SkipReason;
  }

  void TearDown() override { display_.reset(); }

 private:
  std::unique_ptr<XvfbDisplay> display_;
};

XvfbEnvironment* const g_xvfb =
    static_cast<XvfbEnvironment*>(::testing::AddGlobalTestEnvironment(new XvfbEnvironment));

// The few Xlib calls the test makes, looked up in the installed libraries.
struct XLib {
  void* x11 = nullptr;
  void* xtst = nullptr;
  Display* (*OpenDisplay)(const char*) = nullptr;
  int (*CloseDisplay)(Display*) = nullptr;
  XImage* (*GetImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
  int (*Sync)(Display*, int) = nullptr;
  int (*Flush)(Display*) = nullptr;
  Bool (*TranslateCoordinates)(Display*, Window, Window, int, int, int*, int*, Window*) = nullptr;
  int (*FakeMotion)(Display*, int, int, int, unsigned long) = nullptr;
  int (*FakeButton)(Display*, unsigned, Bool, unsigned long) = nullptr;
  int (*FakeKey)(Display*, unsigned, Bool, unsigned long) = nullptr;
  KeyCode (*KeysymToKeycode)(Display*, KeySym) = nullptr;
  // For the clipboard, which X keeps as selections its owner hands out on request.
  Atom (*InternAtom)(Display*, const char*, Bool) = nullptr;
  Window (*CreateSimpleWindow)(Display*, Window, int, int, unsigned, unsigned, unsigned,
                               unsigned long, unsigned long) = nullptr;
  int (*DestroyWindow)(Display*, Window) = nullptr;
  int (*SetSelectionOwner)(Display*, Atom, Window, Time) = nullptr;
  int (*ConvertSelection)(Display*, Atom, Atom, Atom, Window, Time) = nullptr;
  Bool (*CheckTypedWindowEvent)(Display*, Window, int, XEvent*) = nullptr;
  int (*GetWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                           unsigned long*, unsigned long*, unsigned char**) = nullptr;
  int (*Free)(void*) = nullptr;
  int (*ChangeProperty)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int) = nullptr;
  Status (*SendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
  int (*NextEvent)(Display*, XEvent*) = nullptr;
  int (*Pending)(Display*) = nullptr;
  Display* display = nullptr;

  template <typename F>
  void Find(F& Fn, void* Lib, const char* Name) {
    Fn = reinterpret_cast<F>(dlsym(Lib, Name));
  }

  XLib() {
    x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr) return;
    OpenDisplay = reinterpret_cast<decltype(OpenDisplay)>(dlsym(x11, "XOpenDisplay"));
    CloseDisplay = reinterpret_cast<decltype(CloseDisplay)>(dlsym(x11, "XCloseDisplay"));
    GetImage = reinterpret_cast<decltype(GetImage)>(dlsym(x11, "XGetImage"));
    Sync = reinterpret_cast<decltype(Sync)>(dlsym(x11, "XSync"));
    Flush = reinterpret_cast<decltype(Flush)>(dlsym(x11, "XFlush"));
    TranslateCoordinates =
        reinterpret_cast<decltype(TranslateCoordinates)>(dlsym(x11, "XTranslateCoordinates"));
    Find(InternAtom, x11, "XInternAtom");
    Find(CreateSimpleWindow, x11, "XCreateSimpleWindow");
    Find(DestroyWindow, x11, "XDestroyWindow");
    Find(SetSelectionOwner, x11, "XSetSelectionOwner");
    Find(ConvertSelection, x11, "XConvertSelection");
    Find(CheckTypedWindowEvent, x11, "XCheckTypedWindowEvent");
    Find(GetWindowProperty, x11, "XGetWindowProperty");
    Find(Free, x11, "XFree");
    Find(ChangeProperty, x11, "XChangeProperty");
    Find(SendEvent, x11, "XSendEvent");
    Find(NextEvent, x11, "XNextEvent");
    Find(Pending, x11, "XPending");
    Find(KeysymToKeycode, x11, "XKeysymToKeycode");
    using Handler = int (*)(Display*, XErrorEvent*);
    auto set_handler = reinterpret_cast<Handler (*)(Handler)>(dlsym(x11, "XSetErrorHandler"));
    if (OpenDisplay == nullptr || GetImage == nullptr || set_handler == nullptr) return;
    // A window that is not mapped yet makes XGetImage fail; that must not end the process.
    set_handler([](Display*, XErrorEvent*) { return 0; });
    display = OpenDisplay(nullptr);
    xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (xtst != nullptr) {
      FakeMotion = reinterpret_cast<decltype(FakeMotion)>(dlsym(xtst, "XTestFakeMotionEvent"));
      FakeButton = reinterpret_cast<decltype(FakeButton)>(dlsym(xtst, "XTestFakeButtonEvent"));
      Find(FakeKey, xtst, "XTestFakeKeyEvent");
    }
  }
  ~XLib() {
    if (display != nullptr) CloseDisplay(display);
    // The libraries stay loaded: Xlib keeps handlers that run at exit.
  }
  bool Ready() const { return display != nullptr; }
  bool CanFakeInput() const {
    return Ready() && FakeMotion != nullptr && FakeButton != nullptr && FakeKey != nullptr &&
           KeysymToKeycode != nullptr;
  }

  // Presses and releases the key of the keysym, to whichever window has the X focus.
  void Key(KeySym Sym) {
    const KeyCode code = KeysymToKeycode(display, Sym);
    FakeKey(display, code, True, 0);
    FakeKey(display, code, False, 0);
    Flush(display);
  }

  // The first atom of the window's property, or 0.
  Atom AtomProperty(Window W, const char* Name) {
    if (!CanUseSelections()) return 0;
    Atom type = 0, value = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (GetWindowProperty(display, W, InternAtom(display, Name, False), 0, 1, False, XA_ATOM, &type,
                          &format, &n, &after, &data) == Success && data != nullptr) {
      if (n > 0 && format == 32) value = *reinterpret_cast<Atom*>(data);
      Free(data);
    }
    return value;
  }

  // The colour (0xRRGGBB) the X server shows at (X, Y) of the window, or -1.
  long PixelAt(Window W, int X, int Y) {
    Sync(display, False);
    XImage* img = GetImage(display, W, X, Y, 1, 1, AllPlanes, ZPixmap);
    if (img == nullptr) return -1;
    const long p = static_cast<long>(XGetPixel(img, 0, 0) & 0xFFFFFF);
    XDestroyImage(img);
    return p;
  }

  bool CanUseSelections() const {
    return Ready() && InternAtom && CreateSimpleWindow && DestroyWindow && SetSelectionOwner &&
           ConvertSelection && CheckTypedWindowEvent && GetWindowProperty && Free &&
           ChangeProperty && SendEvent && NextEvent && Pending;
  }

  // The desktop clipboard's text as another program gets it: asks the owner for it and runs
  // Pump while waiting (the owner may be this process). "<none>" when nobody answered.
  std::string DesktopClipboard(const std::function<void()>& Pump) {
    const Atom clipboard = InternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = InternAtom(display, "UTF8_STRING", False);
    const Atom prop = InternAtom(display, "QUOR_TEST_PASTE", False);
    const Window w = CreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    ConvertSelection(display, clipboard, utf8, prop, w, CurrentTime);
    Flush(display);
    std::string text = "<none>";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
      Pump();
      XEvent e;
      if (CheckTypedWindowEvent(display, w, SelectionNotify, &e)) {
        if (e.xselection.property == None) break;
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (GetWindowProperty(display, w, prop, 0, 1 << 20, False, AnyPropertyType, &type, &format,
                              &n, &after, &data) == Success && data != nullptr) {
          text.assign(reinterpret_cast<const char*>(data), n);
          Free(data);
        }
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DestroyWindow(display, w);
    return text;
  }

  // Presses and releases the left button at (X, Y) of the window, as a user would.
  void Click(Window W, int X, int Y) {
    int sx = 0, sy = 0;
    Window child = 0;
    TranslateCoordinates(display, W, DefaultRootWindow(display), X, Y, &sx, &sy, &child);
    FakeMotion(display, -1, sx, sy, 0);
    FakeButton(display, 1, True, 0);
    FakeButton(display, 1, False, 0);
    Flush(display);
  }
};

// Another program that copied Text: it owns the desktop's clipboard and hands the text out from
// a thread with its own connection, as a separate process would.
class TOtherProgramCopy {
 public:
  TOtherProgramCopy(XLib& X, const std::string& Text) : x_(X), text_(Text) {
    d_ = x_.OpenDisplay(nullptr);
    if (d_ == nullptr) return;
    clipboard_ = x_.InternAtom(d_, "CLIPBOARD", False);
    utf8_ = x_.InternAtom(d_, "UTF8_STRING", False);
    targets_ = x_.InternAtom(d_, "TARGETS", False);
    w_ = x_.CreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
    x_.SetSelectionOwner(d_, clipboard_, w_, CurrentTime);
    x_.Sync(d_, False);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TOtherProgramCopy() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (d_ != nullptr) {
      x_.DestroyWindow(d_, w_);
      x_.CloseDisplay(d_);
    }
  }

 private:
  void Serve() {
    while (!stop_) {
      while (x_.Pending(d_) > 0) {
        XEvent e;
        x_.NextEvent(d_, &e);
        if (e.type == SelectionRequest) Answer(e.xselectionrequest);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  void Answer(const XSelectionRequestEvent& R) {
    XEvent n{};
    n.xselection.type = SelectionNotify;
    n.xselection.display = R.display;
    n.xselection.requestor = R.requestor;
    n.xselection.selection = R.selection;
    n.xselection.target = R.target;
    n.xselection.time = R.time;
    n.xselection.property = None;
    const Atom property = R.property != None ? R.property : R.target;
    if (R.target == utf8_ || R.target == XA_STRING) {
      x_.ChangeProperty(d_, R.requestor, property, R.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text_.data()),
                        static_cast<int>(text_.size()));
      n.xselection.property = property;
    } else if (R.target == targets_) {
      const Atom list[] = {targets_, utf8_, XA_STRING};
      x_.ChangeProperty(d_, R.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list), 3);
      n.xselection.property = property;
    }
    x_.SendEvent(d_, R.requestor, False, 0, &n);
    x_.Flush(d_);
  }

  XLib& x_;
  std::string text_;
  Display* d_ = nullptr;
  Window w_ = 0;
  Atom clipboard_ = 0, utf8_ = 0, targets_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A push button reduced to what the test looks at: it shows its colour and turns red when
// clicked.
class TSwatch : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Clicks = 0;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
  }
  void Click() override {
    ++Clicks;
    SetColor(clRed);
    TCustomControl::Click();
  }
};

constexpr long kWhite = 0xFFFFFF;
constexpr long kBlue = 0x0000FF;
constexpr long kRed = 0xFF0000;

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_xvfb->Ensure();
    if (!XvfbEnvironment::SkipReason.empty()) GTEST_SKIP() << XvfbEnvironment::SkipReason;
    // Xlib opens DISPLAY when made, so only once the display above exists.
    X11 = std::make_unique<XLib>();
    if (!TSdlDriver::Available())
      GTEST_SKIP() << "the window backend cannot open the display (a build without SDL2?)";
    auto driver = std::make_unique<TSdlDriver>();
    Sdl = driver.get();
    Application().SetDriver(std::move(driver));
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBorderStyle(bsSingle);
    Form->SetBounds(40, 40, 0, 0);
    Form->SetClientWidth(200);
    Form->SetClientHeight(120);
    Form->SetColor(clWhite);
    Form->SetCaption("Window backend");
    Button = new TSwatch(Form.get());
    Button->SetBounds(20, 30, 80, 40);
    Button->SetColor(clBlue);
    Button->SetParent(Form.get());
  }
  void TearDown() override {
    Form.reset();
    if (Sdl != nullptr) UseHeadless();  // closes SDL's windows before the next test
  }

  // Runs the loop until Done holds or five seconds passed.
  bool PumpUntil(const std::function<bool()>& Done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      Application().ProcessMessages();
      if (Done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Done();
  }

  void Pump(int Milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
    while (std::chrono::steady_clock::now() < end) {
      Application().ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // The pixel the X server shows, or SDL's copy of it where Xlib is missing.
  long ShownPixelOf(TCustomForm* F, int X, int Y) {
    if (X11->Ready()) return X11->PixelAt(Sdl->NativeWindow(F), X, Y);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!Sdl->ReadWindowPixels(F, pixels, w, h) || X >= w || Y >= h) return -1;
    return static_cast<long>(pixels[size_t(Y) * size_t(w) + size_t(X)] & 0xFFFFFF);
  }
  long ShownPixel(int X, int Y) { return ShownPixelOf(Form.get(), X, Y); }

  // Runs a small modal dialog over the form until a click from SDL's queue on its one button
  // ends it; While runs inside, once the dialog shows.
  void RunClickedDialog(const std::function<void(TCustomForm*)>& While) {
    TForm dialog(nullptr);
    dialog.SetBorderStyle(bsDialog);
    dialog.SetClientWidth(120);
    dialog.SetClientHeight(60);
    auto* ok = new TSwatch(&dialog);
    ok->SetBounds(10, 10, 100, 40);
    ok->SetColor(clBlue);
    ok->SetParent(&dialog);
    ok->OnClick = [&](TObject*) { dialog.SetModalResult(mrOk); };
    // Runs from the modal loop once the dialog's window is up.
    std::function<void()> click_when_shown = [&] {
      if (ShownPixelOf(&dialog, 20, 20) != kBlue) {
        Application().QueueAsync(click_when_shown);
        return;
      }
      While(&dialog);
      Sdl->PushMouseClick(&dialog, 20, 20);
    };
    Application().QueueAsync(click_when_shown);
    // Should the click never arrive, the dialog still ends, and the test fails instead of hanging.
    Application().SetTimer(&dialog, 1, 5000, [&] { dialog.SetModalResult(mrAbort); });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    Application().KillTimers(&dialog);
    EXPECT_EQ(dialog.Window(), nullptr);
    EXPECT_EQ(ok->Clicks, 1);
  }

  TSdlDriver* Sdl = nullptr;
  std::unique_ptr<TForm> Form;
  TSwatch* Button = nullptr;
  std::unique_ptr<XLib> X11;
};

TEST_F(SdlBackendTest, FormShowsInAWindowAndAClickFromSdlsQueueReachesTheButton) {
  Form->Show();
  EXPECT_FALSE(Application().Driver().IsHeadless());
  ASSERT_NE(Form->Window(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return ShownPixel(50, 50) == kBlue; }))
      << "the window shows " << std::hex << ShownPixel(50, 50);
  EXPECT_EQ(ShownPixel(5, 5), kWhite);
  EXPECT_EQ(ShownPixel(150, 100), kWhite);

  Sdl->PushMouseClick(Form.get(), 50, 50);
  ASSERT_TRUE(PumpUntil([&] { return Button->Clicks == 1; }));
  ASSERT_TRUE(PumpUntil([&] { return ShownPixel(50, 50) == kRed; }));
  EXPECT_EQ(ShownPixel(19, 50), kWhite);   // just left of the button
  EXPECT_EQ(ShownPixel(100, 50), kWhite);  // just right of it
  EXPECT_EQ(ShownPixel(99, 69), kRed);

  // A click beside the button does not reach it.
  Sdl->PushMouseClick(Form.get(), 150, 100);
  Pump(200);
  EXPECT_EQ(Button->Clicks, 1);
}

TEST_F(SdlBackendTest, AClickThroughTheXServerIsTranslatedToTheForm) {
  if (!X11->CanFakeInput()) GTEST_SKIP() << "the X test extension library (libXtst) is missing";
  Form->Show();
  ASSERT_TRUE(PumpUntil([&] { return ShownPixel(50, 50) == kBlue; }));
  X11->Click(Sdl->NativeWindow(Form.get()), 30, 40);
  ASSERT_TRUE(PumpUntil([&] { return Button->Clicks == 1; }));
  ASSERT_TRUE(PumpUntil([&] { return ShownPixel(30, 40) == kRed; }));
}

TEST_F(SdlBackendTest, HidingTheFormClosesItsWindowAndShowingMakesANewOne) {
  Form->Show();
  ASSERT_TRUE(PumpUntil([&] { return ShownPixel(50, 50) == kBlue; }));
  Form->Hide();
  EXPECT_EQ(Form->Window(), nullptr);
  EXPECT_EQ(Sdl->NativeWindow(Form.get()), 0u);
  Button->SetColor(clLime);
  Form->Show();
  ASSERT_TRUE(PumpUntil([&] { return ShownPixel(50, 50) == 0x00FF00; }));
}

TEST_F(SdlBackendTest, AModalFormRunsItsOwnLoopUntilAClickSetsItsResult) {
  Form->Show();
  ASSERT_TRUE(PumpUntil([&] { return ShownPixel(50, 50) == kBlue; }));
  bool main_enabled_inside = true;
  RunClickedDialog([&](TCustomForm*) { main_enabled_inside = Form->Enabled(); });
  EXPECT_FALSE(main_enabled_inside);
  EXPECT_TRUE(Form->Enabled());
}

// A dialog's window says so to the window manager; once it closed, the keys reach the form
// under it again, also with no window manager to hand the focus back.
TEST_F(SdlBackendTest, ADialogIsMarkedAsOneAndTheFormGetsTheKeysAfterIt) {
  if (!X11->CanFakeInput() || !X11->CanUseSelections()) GTEST_SKIP() << "Xlib or libXtst calls are missing";
  std::vector<Word> keys;
  Form->SetKeyPreview(true);
  Form->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { keys.push_back(Key); };
  Form->Show();
  ASSERT_TRUE(PumpUntil([&] { return ShownPixel(50, 50) == kBlue; }));
  const Atom dialog_type = X11->InternAtom(X11->display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  EXPECT_NE(X11->AtomProperty(Sdl->NativeWindow(Form.get()), "_NET_WM_WINDOW_TYPE"), dialog_type);
  Atom seen = 0;
  RunClickedDialog([&](TCustomForm* F) { seen = X11->AtomProperty(Sdl->NativeWindow(F), "_NET_WM_WINDOW_TYPE"); });
  EXPECT_EQ(seen, dialog_type);
  Pump(100);
  X11->Key(XK_A);
  EXPECT_TRUE(PumpUntil([&] { return !keys.empty(); }));
  EXPECT_EQ(keys, std::vector<Word>{'A'});
}

// A drag by the X server's own mouse: pressed on the swatch (dragged automatically), moved in
// steps onto a second control that accepts, released there.
TEST_F(SdlBackendTest, AMouseDragThroughTheXServerDropsOnAnotherControl) {
  if (!X11->CanFakeInput()) GTEST_SKIP() << "the X test extension library (libXtst) is missing";
  auto* target = new TSwatch(Form.get());
  target->SetBounds(120, 30, 60, 60);
  target->SetColor(clRed);
  target->SetParent(Form.get());
  Button->SetDragMode(dmAutomatic);
  std::vector<std::string> events;
  target->OnDragOver = [&](TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
    Accept = Source == Button;
  };
  target->OnDragDrop = [&](TObject*, TObject* Source, int X, int Y) {
    events.push_back("drop " + std::to_string(X) + "," + std::to_string(Y));
  };
  Button->OnEndDrag = [&](TObject*, TObject* Target, int, int) {
    events.push_back(Target == target ? "end on target" : "end elsewhere");
  };
  Form->Show();
  ASSERT_TRUE(PumpUntil([&] { return ShownPixel(50, 50) == kBlue; }));
  const Window w = Sdl->NativeWindow(Form.get());
  int sx = 0, sy = 0;
  Window child = 0;
  auto move_to = [&](int X, int Y) {
    X11->TranslateCoordinates(X11->display, w, DefaultRootWindow(X11->display), X, Y, &sx, &sy, &child);
    X11->FakeMotion(X11->display, -1, sx, sy, 0);
    X11->Flush(X11->display);
    Pump(30);
  };
  move_to(40, 50);
  X11->FakeButton(X11->display, 1, True, 0);
  X11->Flush(X11->display);
  Pump(30);
  for (int x = 50; x <= 150; x += 20) move_to(x, 55);
  X11->FakeButton(X11->display, 1, False, 0);
  X11->Flush(X11->display);
  ASSERT_TRUE(PumpUntil([&] { return events.size() >= 2; }));
  EXPECT_EQ(events, (std::vector<std::string>{"drop 30,25", "end on target"}));
  EXPECT_EQ(Button->Clicks, 0) << "a drag is no click";
  EXPECT_FALSE(Button->Dragging());
}

// A modal form is transient for the form it was opened from, so a window manager keeps it on
// top with a dialog's frame; when the form under it gets the focus anyway (as a click on it
// gives under a window manager), the modal form takes the keyboard back.
TEST_F(SdlBackendTest, AModalFormBelongsToItsOwnerAndKeepsTheKeyboard) {
  if (!X11->CanFakeInput() || !X11->CanUseSelections()) GTEST_SKIP() << "Xlib or libXtst calls are missing";
  using SetFocusFn = int (*)(Display*, Window, int, Time);
  auto set_focus = reinterpret_cast<SetFocusFn>(dlsym(X11->x11, "XSetInputFocus"));
  if (set_focus == nullptr) GTEST_SKIP() << "no XSetInputFocus";
  std::vector<Word> main_keys;
  Form->SetKeyPreview(true);
  Form->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { main_keys.push_back(Key); };
  Form->Show();
  ASSERT_TRUE(PumpUntil([&] { return ShownPixel(50, 50) == kBlue; }));
  const Window main = Sdl->NativeWindow(Form.get());
  Window owner = 0;
  std::vector<Word> dialog_keys;
  RunClickedDialog([&](TCustomForm* F) {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (X11->GetWindowProperty(X11->display, Sdl->NativeWindow(F), XA_WM_TRANSIENT_FOR, 0, 1, False,
                               XA_WINDOW, &type, &format, &n, &after, &data) == Success && data != nullptr) {
      if (n == 1 && format == 32) owner = *reinterpret_cast<Window*>(data);
      X11->Free(data);
    }
    F->SetKeyPreview(true);
    F->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { dialog_keys.push_back(Key); };
    set_focus(X11->display, main, RevertToParent, CurrentTime);
    X11->Sync(X11->display, False);
    Pump(150);
    X11->Key(XK_B);
    PumpUntil([&] { return !dialog_keys.empty() || !main_keys.empty(); });
  });
  EXPECT_EQ(owner, main);
  EXPECT_EQ(dialog_keys, std::vector<Word>{'B'});
  EXPECT_EQ(main_keys, std::vector<Word>{});
}

// Runs a program with the arguments and gives what it wrote on its output; "<failed>" when it
// could not start or did not end within five seconds.
std::string OutputOf(std::vector<std::string> Args) {
  int out[2];
  if (pipe(out) != 0) return "<failed>";
  std::vector<char*> argv;
  for (auto& a : Args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return "<failed>";
  }
  std::string text;
  char buf[4096];
  pollfd p{out[0], POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end && poll(&p, 1, 100) >= 0) {
    if (!(p.revents & (POLLIN | POLLHUP))) continue;
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, size_t(n));
  }
  close(out[0]);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return text;
}

bool HaveProgram(const std::string& Name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    const size_t colon = std::min(dirs.find(':', start), dirs.size());
    if (access((dirs.substr(start, colon - start) + "/" + Name).c_str(), X_OK) == 0) return true;
    start = colon + 1;
  }
  return false;
}

// Another program (xclip) pastes what this one copied: a picture as image/png with its pixels,
// text as text; each offers only the forms it has. Needs xclip, a test-only package.
TEST_F(SdlBackendTest, PicturesAndTextReachOtherProgramsThroughTheSelection) {
  if (!HaveProgram("xclip")) GTEST_SKIP() << "xclip is not installed";
  Form->Show();
  ASSERT_TRUE(PumpUntil([&] { return ShownPixel(50, 50) == kBlue; }));
  TBitmap picture;
  picture.SetSize(3, 2);
  const TColor colours[2][3] = {{clRed, clLime, clBlue}, {clWhite, clBlack, clYellow}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture.Canvas()->SetPixels(x, y, colours[y][x]);
  Clipboard().Assign(&picture);
  const std::string targets = OutputOf({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"});
  EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;
  EXPECT_EQ(targets.find("UTF8_STRING"), std::string::npos) << targets;
  const std::string png = OutputOf({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"});
  TBitmap pasted;
  ASSERT_NO_THROW(pasted.AssignImage(DecodePNG(reinterpret_cast<const uint8_t*>(png.data()), png.size())))
      << png.size() << " bytes";
  ASSERT_EQ(pasted.Width(), 3);
  ASSERT_EQ(pasted.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(pasted.Canvas()->Pixels(x, y), colours[y][x]) << x << "," << y;
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP)) << "the process keeps its own picture";

  Clipboard().SetAsText("copied text \xC3\xA4");
  EXPECT_EQ(OutputOf({"xclip", "-selection", "clipboard", "-o"}), "copied text \xC3\xA4");
  EXPECT_EQ(OutputOf({"xclip", "-selection", "clipboard", "-t", "STRING", "-o"}), "copied text \xE4");
  EXPECT_EQ(OutputOf({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}), "");
  EXPECT_EQ(Clipboard().AsText(), "copied text \xC3\xA4");
}

TEST_F(SdlBackendTest, TheClipboardsTextIsSharedWithTheDesktop) {
  if (!X11->CanUseSelections()) GTEST_SKIP() << "Xlib's selection calls are missing";
  Form->Show();
  ASSERT_TRUE(PumpUntil([&] { return ShownPixel(50, 50) == kBlue; }));
  // Copied here, pasted elsewhere.
  Clipboard().SetAsText("copied in quor: \xC3\xA4");
  EXPECT_EQ(X11->DesktopClipboard([] { Application().ProcessMessages(); }), "copied in quor: \xC3\xA4");
  {
    // Copied elsewhere, pasted here.
    TOtherProgramCopy other(*X11, "from another program");
    EXPECT_EQ(Clipboard().AsText(), "from another program");
    EXPECT_TRUE(Clipboard().HasFormat(CF_TEXT));
  }
  // A picture copied here stays in the process and clears the desktop's older text.
  TBitmap picture;
  picture.SetSize(4, 4);
  Clipboard().Assign(&picture);
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
  EXPECT_FALSE(Clipboard().HasFormat(CF_TEXT));
  const std::string pasted = X11->DesktopClipboard([] { Application().ProcessMessages(); });
  EXPECT_TRUE(pasted.empty() || pasted == "<none>") << pasted;
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
}

}  // namespace
}  // namespace quor::test

namespace quor::test {
namespace {

// A demo program built beside this test (build/demos/<name>), or "" when it was not built.
std::string BuiltDemo(const std::string& Name) {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const auto demo = exe.parent_path().parent_path() / "demos" / Name;
  return std::filesystem::exists(demo, ec) ? demo.string() : std::string();
}

// Top-level windows on the display now.
int TopLevelWindows(XLib& X) {
  using QueryTreeFn = Status (*)(Display*, Window, Window*, Window*, Window**, unsigned*);
  auto query = reinterpret_cast<QueryTreeFn>(dlsym(X.x11, "XQueryTree"));
  if (query == nullptr) return -1;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!query(X.display, DefaultRootWindow(X.display), &root, &parent, &children, &n)) return -1;
  if (children != nullptr) X.Free(children);
  return static_cast<int>(n);
}

// Ctrl+C in the terminal and kill end a program shown in a window as closing its main form
// does: it leaves by itself with exit code 0, not killed by the signal and not left running.
TEST(SdlBackendSignals, SigintAndSigtermEndADemoInAWindow) {
  g_xvfb->Ensure();
  if (!XvfbEnvironment::SkipReason.empty()) GTEST_SKIP() << XvfbEnvironment::SkipReason;
  const std::string demo = BuiltDemo("colorbar_demo");
  if (demo.empty()) GTEST_SKIP() << "the demos were not built";
  XLib x;
  if (!x.Ready()) GTEST_SKIP() << "no Xlib";
  for (const int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(sig));
    const int before = TopLevelWindows(x);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
      if (std::strncmp(*e, "QUOR_HEADLESS=", 14) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string prog = demo;
    char* argv[] = {prog.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // As from a terminal: both signals at their default, whatever this process inherited.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, demo.c_str(), &actions, &attr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ASSERT_EQ(rc, 0);
    // Its window is there and its loop runs: then the signal.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (TopLevelWindows(x) <= before && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, sig);
    int status = 0;
    pid_t got = 0;
    const auto stop_by = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((got = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < stop_by)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (got == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the demo did not end within 10 seconds of the signal";
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
  }
}

}  // namespace
}  // namespace quor::test
