// The SDL2 window backend: windows with software surfaces (they work on any X server, Xvfb
// included), event translation to the forms' input, clipboard, cursors and the shell.
#include "platform/backend/SdlBackend.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Clipboard.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/Forms.h"

#if defined(QUOR_HAVE_SDL2)
#include <SDL.h>
#include <SDL_syswm.h>
#endif

extern char** environ;

namespace quor {

// Starts xdg-open with the URL as its only argument and does not wait for the desktop.
static void SpawnOpen(const std::string& URL) {
  pid_t pid = 0;
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(URL.c_str()), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) {
    std::thread([pid] {
      int status = 0;
      waitpid(pid, &status, 0);
    }).detach();
  }
}

#if defined(QUOR_HAVE_SDL2)

namespace {

Word TranslateKey(SDL_Keycode K) {
  if (K >= SDLK_a && K <= SDLK_z) return static_cast<Word>('A' + (K - SDLK_a));
  if (K >= SDLK_0 && K <= SDLK_9) return static_cast<Word>('0' + (K - SDLK_0));
  if (K >= SDLK_F1 && K <= SDLK_F12) return static_cast<Word>(VK_F1 + (K - SDLK_F1));
  if (K >= SDLK_KP_1 && K <= SDLK_KP_9) return static_cast<Word>(VK_NUMPAD1 + (K - SDLK_KP_1));
  switch (K) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
  }
}

TShiftState ModState(SDL_Keymod M) {
  TShiftState s;
  if (M & KMOD_SHIFT) s += ssShift;
  if (M & KMOD_CTRL) s += ssCtrl;
  if (M & KMOD_ALT) s += ssAlt;
  return s;
}

SDL_SystemCursor SystemCursor(int C) {
  switch (C) {
    case crCross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case crIBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case crSizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case crSizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case crSizeNS: case crVSplit: return SDL_SYSTEM_CURSOR_SIZENS;
    case crSizeWE: case crHSplit: return SDL_SYSTEM_CURSOR_SIZEWE;
    case crSizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case crHourGlass: case crSQLWait: return SDL_SYSTEM_CURSOR_WAIT;
    case crAppStart: return SDL_SYSTEM_CURSOR_WAITARROW;
    case crNo: case crNoDrop: return SDL_SYSTEM_CURSOR_NO;
    case crHandPoint: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

}  // namespace

class TSdlWindow;

// The desktop's clipboard text behind the process's clipboard. A desktop text that differs from
// the one last exchanged was put there by another program and replaces what the process held.
class TSdlClipboardLink : public TClipboardHost {
 public:
  // A picture stays in the process; the desktop's text is cleared, so that an older text does
  // not come back in its place.
  void ContentsChanged(TClipboard& C) override {
    synced_ = C.HasFormat(CF_TEXT) ? C.AsText() : std::string();
    SDL_SetClipboardText(synced_.c_str());
    SDL_PumpEvents();  // sends the claim on the selection now, so another program can paste at once
  }
  void Refresh(TClipboard& C) override {
    if (!SDL_HasClipboardText()) return;
    char* t = SDL_GetClipboardText();
    const std::string text = t != nullptr ? t : "";
    SDL_free(t);
    if (text == synced_) return;
    synced_ = text;
    C.SetAsText(text);
  }

 private:
  std::string synced_;
};

struct TSdlDriver::Impl {
  TSdlClipboardLink clipboard;
  std::map<uint32_t, TSdlWindow*> windows;  // by SDL window id
  uint32_t wake_event = 0;
  SDL_Cursor* cursor = nullptr;
  bool drop_text = false;  // the last key was used; its text must not type
  int mouse_x = 0, mouse_y = 0;
  void Dispatch(const SDL_Event& E);
};

class TSdlWindow : public TWindowDriver {
 public:
  TSdlWindow(TSdlDriver::Impl* Impl, TWindowSink* Sink, const TWindowParams& P)
      : impl_(Impl), sink_(Sink) {
    uint32_t flags = SDL_WINDOW_SHOWN;
    if (P.Sizeable) flags |= SDL_WINDOW_RESIZABLE;
    if (P.Borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (P.StayOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    // Read as the window is made: a dialog's window manager shows only the close button.
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, P.Dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
    const int x = P.DefaultPosition ? int(SDL_WINDOWPOS_UNDEFINED) : P.Left;
    const int y = P.DefaultPosition ? int(SDL_WINDOWPOS_UNDEFINED) : P.Top;
    window_ = SDL_CreateWindow(P.Caption.c_str(), x, y, std::max(1, P.Width), std::max(1, P.Height),
                               flags);
    if (window_ == nullptr) throw EOSError(std::string("Cannot create a window: ") + SDL_GetError());
    id_ = SDL_GetWindowID(window_);
    impl_->windows[id_] = this;
    if (P.MinWidth > 0 || P.MinHeight > 0)
      SDL_SetWindowMinimumSize(window_, std::max(1, P.MinWidth), std::max(1, P.MinHeight));
    if (P.MaxWidth > 0 || P.MaxHeight > 0)
      SDL_SetWindowMaximumSize(window_, P.MaxWidth > 0 ? P.MaxWidth : 16384,
                               P.MaxHeight > 0 ? P.MaxHeight : 16384);
  }
  ~TSdlWindow() override {
    impl_->windows.erase(id_);
    SDL_DestroyWindow(window_);
  }
  void SetCaption(const std::string& Caption) override { SDL_SetWindowTitle(window_, Caption.c_str()); }
  void SetBounds(int Left, int Top, int Width, int Height) override {
    SDL_SetWindowPosition(window_, Left, Top);
    SDL_SetWindowSize(window_, std::max(1, Width), std::max(1, Height));
  }
  void Present(const TPixelSurface& S, const TClipBox& Dirty) override {
    SDL_Surface* dst = SDL_GetWindowSurface(window_);
    if (dst == nullptr) return;
    const int w = std::min(S.Width, dst->w), h = std::min(S.Height, dst->h);
    if (w <= 0 || h <= 0) return;
    const int x0 = std::max(0, Dirty.Left), y0 = std::max(0, Dirty.Top);
    const int x1 = std::min(w, Dirty.Right), y1 = std::min(h, Dirty.Bottom);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_LockSurface(dst);
    auto* base = static_cast<uint8_t*>(dst->pixels);
    SDL_ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_RGB888, S.Row(y0) + x0, S.Stride * 4,
                      dst->format->format, base + y0 * dst->pitch + x0 * dst->format->BytesPerPixel,
                      dst->pitch);
    SDL_UnlockSurface(dst);
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_UpdateWindowSurfaceRects(window_, &r, 1);
  }
  // Raising takes the keyboard focus as well; a window manager would give it, without one
  // the keys went nowhere once a dialog on top had closed.
  void Raise() override {
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
  }

  bool ReadPixels(std::vector<uint32_t>& Out, int& W, int& H) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s == nullptr) return false;
    W = s->w;
    H = s->h;
    Out.assign(size_t(W) * size_t(H), 0);
    SDL_LockSurface(s);
    SDL_ConvertPixels(W, H, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGB888,
                      Out.data(), W * 4);
    SDL_UnlockSurface(s);
    return true;
  }

  // The X connection SDL opened for the window, or nullptr.
  void* NativeDisplay() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info)) return nullptr;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return info.info.x11.display;
#endif
    return nullptr;
  }

  unsigned long Native() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return static_cast<unsigned long>(info.info.x11.window);
#endif
    return 0;
  }

  TWindowSink* Sink() const { return sink_; }
  uint32_t Id() const { return id_; }

 private:
  TSdlDriver::Impl* impl_;
  TWindowSink* sink_;
  SDL_Window* window_ = nullptr;
  uint32_t id_ = 0;
};

void TSdlDriver::Impl::Dispatch(const SDL_Event& E) {
  auto sink_of = [this](uint32_t id) -> TWindowSink* {
    auto it = windows.find(id);
    return it == windows.end() ? nullptr : it->second->Sink();
  };
  auto button = [](uint8_t b) {
    return b == SDL_BUTTON_RIGHT ? mbRight : b == SDL_BUTTON_MIDDLE ? mbMiddle : mbLeft;
  };
  const TShiftState mods = ModState(SDL_GetModState());
  switch (E.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      TWindowSink* s = sink_of(E.button.windowID);
      if (s == nullptr) return;
      mouse_x = E.button.x;
      mouse_y = E.button.y;
      if (E.type == SDL_MOUSEBUTTONDOWN) s->InputMouseDown(button(E.button.button), mods, E.button.x, E.button.y);
      else s->InputMouseUp(button(E.button.button), mods, E.button.x, E.button.y);
      return;
    }
    case SDL_MOUSEMOTION:
      if (TWindowSink* s = sink_of(E.motion.windowID)) {
        mouse_x = E.motion.x;
        mouse_y = E.motion.y;
        s->InputMouseMove(mods, E.motion.x, E.motion.y);
      }
      return;
    case SDL_MOUSEWHEEL:
      if (TWindowSink* s = sink_of(E.wheel.windowID)) {
        int dy = E.wheel.y;
        if (E.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
        s->InputMouseWheel(mods, dy * 120, mouse_x, mouse_y);
      }
      return;
    case SDL_KEYDOWN:
      if (TWindowSink* s = sink_of(E.key.windowID)) {
        const Word key = TranslateKey(E.key.keysym.sym);
        if (key == 0) return;
        const Word left = s->InputKeyDown(key, mods);
        // Alt with a key is a command (an accelerator), never typing.
        drop_text = left == 0 || (mods.Contains(ssAlt) && !mods.Contains(ssCtrl));
        // Keys without text events type their control characters here.
        if (left == VK_RETURN || left == VK_ESCAPE || left == VK_BACK || left == VK_TAB) {
          if (sink_of(E.key.windowID) == s) s->InputText(std::string(1, KeyToChar(left, TShiftState{})));
        }
      }
      return;
    case SDL_KEYUP:
      if (TWindowSink* s = sink_of(E.key.windowID)) {
        const Word key = TranslateKey(E.key.keysym.sym);
        if (key != 0) s->InputKeyUp(key, mods);
      }
      return;
    case SDL_TEXTINPUT:
      if (drop_text) {
        drop_text = false;
        return;
      }
      if (TWindowSink* s = sink_of(E.text.windowID)) s->InputText(E.text.text);
      return;
    case SDL_WINDOWEVENT: {
      TWindowSink* s = sink_of(E.window.windowID);
      if (s == nullptr) return;
      switch (E.window.event) {
        case SDL_WINDOWEVENT_CLOSE: s->InputCloseRequest(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: s->InputResize(E.window.data1, E.window.data2); break;
        case SDL_WINDOWEVENT_MOVED: s->InputMoved(E.window.data1, E.window.data2); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: s->InputActivate(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: s->InputActivate(false); break;
        case SDL_WINDOWEVENT_LEAVE: s->InputMouseLeave(); break;
        case SDL_WINDOWEVENT_EXPOSED: {
          // The window lost its pixels; the form draws them again at the end of the turn.
          if (auto* f = dynamic_cast<TCustomForm*>(s)) f->InvalidateAll();
          break;
        }
        default: break;
      }
      return;
    }
    default: return;
  }
}

bool TSdlDriver::Available() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  return true;
}

TSdlDriver::TSdlDriver() : impl_(std::make_unique<Impl>()) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_Init(SDL_INIT_VIDEO) != 0)
    throw EOSError(std::string("Cannot start the window system: ") + SDL_GetError());
  impl_->wake_event = SDL_RegisterEvents(1);
  // A click that activates a window also reaches the control under it, as users expect.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The surface goes to the window as it is; a GL texture in between only costs start-up time
  // (a software GL takes a quarter of a second to start on a server without a GPU).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_StartTextInput();
  Clipboard().SetHost(&impl_->clipboard);
}

TSdlDriver::~TSdlDriver() {
  if (Clipboard().Host() == &impl_->clipboard) Clipboard().SetHost(nullptr);
  if (impl_->cursor != nullptr) SDL_FreeCursor(impl_->cursor);
  SDL_StopTextInput();
}

std::unique_ptr<TWindowDriver> TSdlDriver::CreateWindow(TWindowSink* Sink, const TWindowParams& Params) {
  return std::make_unique<TSdlWindow>(impl_.get(), Sink, Params);
}

bool TSdlDriver::PumpEvents(int TimeoutMs) {
  SDL_Event e;
  const int got = TimeoutMs > 0 ? SDL_WaitEventTimeout(&e, TimeoutMs) : SDL_PollEvent(&e);
  if (!got) return false;
  if (e.type != impl_->wake_event) impl_->Dispatch(e);
  return true;
}

void TSdlDriver::Wake() {
  SDL_Event e{};
  e.type = impl_->wake_event;
  SDL_PushEvent(&e);
}

uint64_t TSdlDriver::Now() const { return SDL_GetTicks64(); }

// SDL has no bell; X11's is called through the library SDL itself loaded.
void TSdlDriver::Beep() {
  void* display = nullptr;
  for (auto& [id, w] : impl_->windows)
    if ((display = w->NativeDisplay()) != nullptr) break;
  if (display == nullptr) return;
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  auto bell = reinterpret_cast<int (*)(void*, int)>(dlsym(x11, "XBell"));
  auto flush = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XFlush"));
  if (bell != nullptr && flush != nullptr) {
    bell(display, 0);
    flush(display);
  }
  dlclose(x11);
}

void TSdlDriver::OpenURL(const std::string& URL) { SpawnOpen(URL); }

// An application's cursor from its AND and XOR masks; SDL's bits say: data 1 mask 1 black,
// data 0 mask 1 white, data 0 mask 0 transparent, data 1 mask 0 inverted.
static SDL_Cursor* DrawnCursor(const TCursorShape& S) {
  const size_t n = size_t(S.Width) * size_t(S.Height);
  if (S.Width <= 0 || S.Height <= 0 || S.AndMask.size() < n || S.XorMask.size() < n) return nullptr;
  const int row = (S.Width + 7) / 8;
  std::vector<Uint8> data(size_t(row) * size_t(S.Height)), mask(data.size());
  for (int y = 0; y < S.Height; ++y)
    for (int x = 0; x < S.Width; ++x) {
      const size_t i = size_t(y) * size_t(S.Width) + size_t(x);
      const bool keep = S.AndMask[i] != 0, flip = S.XorMask[i] != 0;
      const Uint8 bit = static_cast<Uint8>(0x80 >> (x % 8));
      const size_t b = size_t(y) * size_t(row) + size_t(x / 8);
      if (keep == flip) data[b] |= bit;  // black or inverted
      if (!keep) mask[b] |= bit;         // black or white
    }
  return SDL_CreateCursor(data.data(), mask.data(), row * 8, S.Height, S.HotSpotX, S.HotSpotY);
}

void TSdlDriver::CursorChanged(int Cursor) {
  SDL_Cursor* c = nullptr;
  if (Cursor > 0) {
    HCURSOR shape = Screen().Cursors(static_cast<TCursor>(Cursor));
    if (shape && shape->Stock == crDefault) c = DrawnCursor(*shape);
    else if (shape) Cursor = shape->Stock;
  }
  if (c == nullptr) c = SDL_CreateSystemCursor(SystemCursor(Cursor));
  if (c == nullptr) return;
  SDL_SetCursor(c);
  if (impl_->cursor != nullptr) SDL_FreeCursor(impl_->cursor);
  impl_->cursor = c;
  SDL_ShowCursor(Cursor == crNone ? SDL_DISABLE : SDL_ENABLE);
}

std::string TSdlDriver::ClipboardText() {
  char* t = SDL_GetClipboardText();
  std::string s = t != nullptr ? t : "";
  SDL_free(t);
  return s;
}

void TSdlDriver::SetClipboardText(const std::string& Text) { SDL_SetClipboardText(Text.c_str()); }

int TSdlDriver::ScreenWidth() const {
  SDL_DisplayMode m;
  return SDL_GetDesktopDisplayMode(0, &m) == 0 ? m.w : 1920;
}

int TSdlDriver::ScreenHeight() const {
  SDL_DisplayMode m;
  return SDL_GetDesktopDisplayMode(0, &m) == 0 ? m.h : 1080;
}

void TSdlDriver::CursorPos(int& X, int& Y) const { SDL_GetGlobalMouseState(&X, &Y); }

void TSdlDriver::PushMouseClick(TCustomForm* Form, int X, int Y, TMouseButton Button) {
  for (auto& [id, w] : impl_->windows) {
    if (w->Sink() != Form) continue;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = Button == mbRight ? SDL_BUTTON_RIGHT : Button == mbMiddle ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = X;
    e.button.y = Y;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    return;
  }
}

bool TSdlDriver::ReadWindowPixels(TCustomForm* Form, std::vector<uint32_t>& Pixels, int& Width, int& Height) {
  for (auto& [id, w] : impl_->windows)
    if (w->Sink() == Form) return w->ReadPixels(Pixels, Width, Height);
  return false;
}

unsigned long TSdlDriver::NativeWindow(TCustomForm* Form) const {
  for (auto& [id, w] : impl_->windows)
    if (w->Sink() == Form) return w->Native();
  return 0;
}

#else  // no SDL in this build

struct TSdlDriver::Impl {};

bool TSdlDriver::Available() { return false; }
TSdlDriver::TSdlDriver() { throw EOSError("This build has no window backend"); }
TSdlDriver::~TSdlDriver() = default;
std::unique_ptr<TWindowDriver> TSdlDriver::CreateWindow(TWindowSink*, const TWindowParams&) { return nullptr; }
bool TSdlDriver::PumpEvents(int) { return false; }
void TSdlDriver::Wake() {}
uint64_t TSdlDriver::Now() const { return 0; }
void TSdlDriver::Beep() {}
void TSdlDriver::OpenURL(const std::string& URL) { SpawnOpen(URL); }
void TSdlDriver::CursorChanged(int) {}
std::string TSdlDriver::ClipboardText() { return TDriver::ClipboardText(); }
void TSdlDriver::SetClipboardText(const std::string& Text) { TDriver::SetClipboardText(Text); }
int TSdlDriver::ScreenWidth() const { return 1920; }
int TSdlDriver::ScreenHeight() const { return 1080; }
void TSdlDriver::CursorPos(int& X, int& Y) const { X = Y = 0; }
void TSdlDriver::PushMouseClick(TCustomForm*, int, int, TMouseButton) {}
bool TSdlDriver::ReadWindowPixels(TCustomForm*, std::vector<uint32_t>&, int&, int&) { return false; }
unsigned long TSdlDriver::NativeWindow(TCustomForm*) const { return 0; }

#endif

}  // namespace quor
