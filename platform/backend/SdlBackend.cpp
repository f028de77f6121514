// The SDL2 window backend: windows with software surfaces (they work on any X server, Xvfb
// included), event translation to the forms' input, clipboard, cursors and the shell.
#include "platform/backend/SdlBackend.h"

#include <dlfcn.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <type_traits>
#include <thread>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Clipboard.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

#if defined(QUOR_HAVE_SDL2)
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif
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

#if defined(SDL_VIDEO_DRIVER_X11)

// The desktop's clipboard as this process offers it: a connection of its own to the X server
// and a hidden window that owns the CLIPBOARD selection, served by a thread, so that a picture
// goes out as image/png and text as text, and another program gets them even while the loop is
// busy. SDL's own clipboard carries text only. Xlib is looked up in the library SDL loaded.
class TX11Selection {
 public:
  TX11Selection() {
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr || !Find(x11)) return;
    d_ = open_(nullptr);
    if (d_ == nullptr) return;
    w_ = create_window_(d_, root_(d_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = atom_(d_, "CLIPBOARD", False);
    targets_ = atom_(d_, "TARGETS", False);
    timestamp_ = atom_(d_, "TIMESTAMP", False);
    png_ = atom_(d_, "image/png", False);
    utf8_ = atom_(d_, "UTF8_STRING", False);
    text_atom_ = atom_(d_, "TEXT", False);
    plain_utf8_ = atom_(d_, "text/plain;charset=utf-8", False);
    plain_ = atom_(d_, "text/plain", False);
    const long units = extended_max_(d_) > 0 ? extended_max_(d_) : max_request_(d_);
    max_bytes_ = size_t(std::max(0L, units - 64)) * 4;
    flush_(d_);
    // A program that asked and closed its window before the answer is no reason to end this
    // one: errors on this connection are dropped, the others go where they went before.
    g_display = d_;
    // Installed once however many drivers come and go; what was there before stays next.
    const auto previous = set_handler_(&DropOwnErrors);
    if (previous != &DropOwnErrors) g_previous = previous;
    wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TX11Selection() {
    if (thread_.joinable()) {
      stop_ = true;
      Wake();
      thread_.join();
    }
    if (d_ != nullptr) {
      destroy_window_(d_, w_);
      close_(d_);
      g_display = nullptr;
    }
    if (wake_fd_ >= 0) ::close(wake_fd_);
  }
  bool Ok() const { return thread_.joinable(); }
  // Whether the selection is still ours, asked of the server on another connection (SDL's): a
  // program that took it a moment ago may not have been heard of yet.
  bool StillOwned(void* OtherDisplay) const {
    if (!owned_) return false;
    return OtherDisplay == nullptr || get_owner_(static_cast<Display*>(OtherDisplay), clipboard_) == w_;
  }

  // Takes the desktop's clipboard with these contents; false when the X server did not give it.
  bool Claim(std::string Text, bool HasText, std::vector<uint8_t> Png) {
    std::unique_lock<std::mutex> lock(m_);
    text_ = std::move(Text);
    has_text_ = HasText;
    png_data_ = std::move(Png);
    const uint64_t seq = ++asked_;
    lock.unlock();
    Wake();
    lock.lock();
    cv_.wait_for(lock, std::chrono::seconds(2), [&] { return done_ >= seq; });
    return owned_;
  }

 private:
  static int DropOwnErrors(Display* D, XErrorEvent* E) {
    if (D == g_display) return 0;
    return g_previous != nullptr ? g_previous(D, E) : 0;
  }

  bool Find(void* X) {
    auto get = [X](auto& Fn, const char* Name) {
      Fn = reinterpret_cast<std::remove_reference_t<decltype(Fn)>>(dlsym(X, Name));
      return Fn != nullptr;
    };
    return get(open_, "XOpenDisplay") && get(close_, "XCloseDisplay") && get(root_, "XDefaultRootWindow") &&
           get(create_window_, "XCreateSimpleWindow") && get(destroy_window_, "XDestroyWindow") &&
           get(atom_, "XInternAtom") && get(set_owner_, "XSetSelectionOwner") &&
           get(get_owner_, "XGetSelectionOwner") && get(change_property_, "XChangeProperty") &&
           get(send_event_, "XSendEvent") && get(flush_, "XFlush") && get(pending_, "XPending") &&
           get(next_event_, "XNextEvent") && get(connection_, "XConnectionNumber") &&
           get(set_handler_, "XSetErrorHandler") && get(max_request_, "XMaxRequestSize") &&
           get(extended_max_, "XExtendedMaxRequestSize");
  }

  void Wake() {
    const uint64_t one = 1;
    if (wake_fd_ >= 0) [[maybe_unused]] const ssize_t w = ::write(wake_fd_, &one, sizeof one);
  }

  void Serve() {
    while (!stop_) {
      while (pending_(d_) > 0) {
        XEvent e;
        next_event_(d_, &e);
        if (e.type == SelectionRequest) Answer(e.xselectionrequest);
        else if (e.type == SelectionClear && e.xselectionclear.selection == clipboard_) owned_ = false;
      }
      uint64_t asked = 0;
      {
        std::lock_guard<std::mutex> lock(m_);
        asked = asked_;
      }
      if (asked != done_) {
        set_owner_(d_, clipboard_, w_, CurrentTime);
        owned_ = get_owner_(d_, clipboard_) == w_;
        {
          std::lock_guard<std::mutex> lock(m_);
          done_ = asked;
        }
        cv_.notify_all();
        continue;
      }
      pollfd fds[2] = {{connection_(d_), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
      if (::poll(fds, 2, 500) > 0 && (fds[1].revents & POLLIN)) {
        uint64_t n = 0;
        [[maybe_unused]] const ssize_t r = ::read(wake_fd_, &n, sizeof n);
      }
    }
  }

  void Put(const XSelectionRequestEvent& R, Atom Property, Atom Type, int Format, const void* Data, size_t N) {
    change_property_(d_, R.requestor, Property, Type, Format, PropModeReplace,
                     static_cast<const unsigned char*>(Data), int(N));
  }

  // The requested form of the contents into the requestor's property, then the notice that
  // says whether it is there (property None: refused).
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
    std::string text;
    bool has_text = false;
    std::vector<uint8_t> png;
    {
      std::lock_guard<std::mutex> lock(m_);
      text = text_;
      has_text = has_text_;
      png = png_data_;
    }
    // Larger than one request can carry (an incremental transfer is not offered): refused.
    const bool has_png = !png.empty() && png.size() <= max_bytes_;
    bool answered = true;
    if (R.selection != clipboard_ || !owned_) {
      answered = false;
    } else if (R.target == targets_) {
      std::vector<Atom> list{targets_, timestamp_};
      if (has_png) list.push_back(png_);
      if (has_text)
        for (const Atom a : {utf8_, plain_utf8_, text_atom_, Atom(XA_STRING), plain_}) list.push_back(a);
      Put(R, property, XA_ATOM, 32, list.data(), list.size());
    } else if (R.target == timestamp_) {
      const long t = CurrentTime;
      Put(R, property, XA_INTEGER, 32, &t, 1);
    } else if (R.target == png_ && has_png) {
      Put(R, property, png_, 8, png.data(), png.size());
    } else if (has_text && (R.target == utf8_ || R.target == plain_utf8_ || R.target == text_atom_)) {
      Put(R, property, utf8_, 8, text.data(), text.size());
    } else if (has_text && (R.target == XA_STRING || R.target == plain_)) {
      const std::string latin = Latin1(text);
      Put(R, property, XA_STRING, 8, latin.data(), latin.size());
    } else {
      answered = false;
    }
    if (answered) n.xselection.property = property;
    send_event_(d_, R.requestor, False, 0, &n);
    flush_(d_);
  }

  // STRING is Latin-1: characters beyond it become "?".
  static std::string Latin1(const std::string& Utf8) {
    std::string out;
    for (size_t i = 0; i < Utf8.size();) {
      const auto c = static_cast<unsigned char>(Utf8[i]);
      if (c < 0x80) {
        out += char(c);
        ++i;
      } else if ((c & 0xE0) == 0xC0 && i + 1 < Utf8.size()) {
        const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(Utf8[i + 1]) & 0x3Fu);
        out += cp < 0x100 ? char(cp) : '?';
        i += 2;
      } else {
        out += '?';
        ++i;
        while (i < Utf8.size() && (static_cast<unsigned char>(Utf8[i]) & 0xC0) == 0x80) ++i;
      }
    }
    return out;
  }

  static inline Display* g_display = nullptr;
  static inline int (*g_previous)(Display*, XErrorEvent*) = nullptr;

  Display* (*open_)(const char*) = nullptr;
  int (*close_)(Display*) = nullptr;
  Window (*root_)(Display*) = nullptr;
  Window (*create_window_)(Display*, Window, int, int, unsigned, unsigned, unsigned, unsigned long,
                           unsigned long) = nullptr;
  int (*destroy_window_)(Display*, Window) = nullptr;
  Atom (*atom_)(Display*, const char*, Bool) = nullptr;
  int (*set_owner_)(Display*, Atom, Window, Time) = nullptr;
  Window (*get_owner_)(Display*, Atom) = nullptr;
  int (*change_property_)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int) = nullptr;
  Status (*send_event_)(Display*, Window, Bool, long, XEvent*) = nullptr;
  int (*flush_)(Display*) = nullptr;
  int (*pending_)(Display*) = nullptr;
  int (*next_event_)(Display*, XEvent*) = nullptr;
  int (*connection_)(Display*) = nullptr;
  int (*(*set_handler_)(int (*)(Display*, XErrorEvent*)))(Display*, XErrorEvent*) = nullptr;
  long (*max_request_)(Display*) = nullptr;
  long (*extended_max_)(Display*) = nullptr;

  Display* d_ = nullptr;
  Window w_ = 0;
  Atom clipboard_ = 0, targets_ = 0, timestamp_ = 0, png_ = 0, utf8_ = 0, text_atom_ = 0,
       plain_utf8_ = 0, plain_ = 0;
  size_t max_bytes_ = 0;
  int wake_fd_ = -1;
  std::mutex m_;
  std::condition_variable cv_;
  std::string text_;
  bool has_text_ = false;
  std::vector<uint8_t> png_data_;
  uint64_t asked_ = 0, done_ = 0;  // claims asked for and made
  std::atomic<bool> owned_{false}, stop_{false};
  std::thread thread_;
};

#else

// Without X, the clipboard carries text through SDL only.
class TX11Selection {
 public:
  bool Ok() const { return false; }
  bool StillOwned(void*) const { return false; }
  bool Claim(std::string, bool, std::vector<uint8_t>) { return false; }
};

#endif

// The desktop's clipboard behind the process's clipboard. What this process copies goes out
// through its own selection owner (pictures as image/png, text as text), or through SDL's text
// clipboard where there is none. A desktop text that differs from the one last exchanged was
// put there by another program and replaces what the process held.
class TSdlClipboardLink : public TClipboardHost {
 public:
  // Display gives SDL's X connection (nullptr while no window is open).
  void Start(std::function<void*()> Display) {
    display_ = std::move(Display);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && SDL_strcmp(driver, "x11") == 0) selection_ = std::make_unique<TX11Selection>();
  }
  void ContentsChanged(TClipboard& C) override {
    const bool has_text = C.HasFormat(CF_TEXT);
    const std::string text = has_text ? C.AsText() : std::string();
    std::vector<uint8_t> png;
    if (C.HasFormat(CF_PICTURE)) {
      TBitmap picture;
      picture.Assign(&C);
      png = EncodePNG(picture.ToImage());
    }
    synced_ = text;
    if (selection_ && selection_->Ok() && (has_text || !png.empty()) &&
        selection_->Claim(text, has_text, std::move(png)))
      return;
    // Cleared, or no owner of our own: SDL's text, empty for a picture so that an older text
    // does not come back in its place.
    SDL_SetClipboardText(synced_.c_str());
    SDL_PumpEvents();  // sends the claim on the selection now, so another program can paste at once
  }
  void Refresh(TClipboard& C) override {
    // Ours: nothing new (and SDL, asked, would read an older answer for a picture).
    if (selection_ && selection_->StillOwned(display_ ? display_() : nullptr)) return;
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
  std::unique_ptr<TX11Selection> selection_;
  std::function<void*()> display_;
};

struct TSdlDriver::Impl {
  TSdlClipboardLink clipboard;
  std::map<uint32_t, TSdlWindow*> windows;  // by SDL window id
  uint32_t wake_event = 0;
  int wake_fd = -1;         // an eventfd that Wake writes, so a wait ends at once
  int (*connection_number)(void*) = nullptr;  // Xlib's, looked up in the library SDL loaded
  void WaitForInput(int TimeoutMs);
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
    // A modal form belongs to the window it was opened from (WM_TRANSIENT_FOR): the window
    // manager keeps it above that one and gives it a dialog's frame.
    if (P.Modal)
      if (TSdlWindow* owner = OwnerWindow()) SDL_SetWindowModalFor(window_, owner->window_);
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
  // The window of the form that is active as this one opens (the one it was opened from), or
  // else of the main form.
  TSdlWindow* OwnerWindow() const {
    for (TCustomForm* f : {Application().ActiveForm(), Application().MainForm()}) {
      if (f == nullptr || f == sink_) continue;
      for (auto& [id, w] : impl_->windows)
        if (w != this && w->sink_ == f) return w;
    }
    return nullptr;
  }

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
    case SDL_QUIT:
      // SIGINT or SIGTERM (SDL turns both into this event): the program ends as when the user
      // closes its main form, its OnCloseQuery and OnClose included.
      if (TCustomForm* main = Application().MainForm()) main->Close();
      else Application().Terminate();
      return;
    default: return;
  }
}

bool TSdlDriver::Available() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // The last window closing is no request to quit: only the main form's closing ends a program.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  return true;
}

TSdlDriver::TSdlDriver() : impl_(std::make_unique<Impl>()) {
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_Init(SDL_INIT_VIDEO) != 0)
    throw EOSError(std::string("Cannot start the window system: ") + SDL_GetError());
  impl_->wake_event = SDL_RegisterEvents(1);
  impl_->wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
    impl_->connection_number = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XConnectionNumber"));
    dlclose(x11);  // SDL keeps the library loaded
  }
  // A click that activates a window also reaches the control under it, as users expect.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The surface goes to the window as it is; a GL texture in between only costs start-up time
  // (a software GL takes a quarter of a second to start on a server without a GPU).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_StartTextInput();
  impl_->clipboard.Start([impl = impl_.get()]() -> void* {
    for (auto& [id, w] : impl->windows)
      if (void* d = w->NativeDisplay()) return d;
    return nullptr;
  });
  Clipboard().SetHost(&impl_->clipboard);
}

TSdlDriver::~TSdlDriver() {
  if (Clipboard().Host() == &impl_->clipboard) Clipboard().SetHost(nullptr);
  if (impl_->wake_fd >= 0) ::close(impl_->wake_fd);
  if (impl_->cursor != nullptr) SDL_FreeCursor(impl_->cursor);
  SDL_StopTextInput();
}

std::unique_ptr<TWindowDriver> TSdlDriver::CreateWindow(TWindowSink* Sink, const TWindowParams& Params) {
  return std::make_unique<TSdlWindow>(impl_.get(), Sink, Params);
}

// The loop waits here, not in SDL_WaitEventTimeout: while SDL waits it sends its wake-up
// message for events pushed meanwhile to one of the windows, through a second X connection,
// and when that window (a dialog being closed) is gone by the time the server reads the
// message, Xlib ends the program with BadWindow on X_SendEvent.
bool TSdlDriver::PumpEvents(int TimeoutMs) {
  SDL_Event e;
  auto take = [&e] {
    SDL_PumpEvents();
    return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
  };
  bool got = take();
  if (!got && TimeoutMs > 0) {
    impl_->WaitForInput(TimeoutMs);
    got = take();
  }
  if (!got) return false;
  if (e.type != impl_->wake_event) impl_->Dispatch(e);
  return true;
}

// Sleeps until the X server has something for SDL, Wake is called, or the time is up. Without
// an X connection (another video system) the wait is in short steps.
void TSdlDriver::Impl::WaitForInput(int TimeoutMs) {
  int x_fd = -1;
  if (connection_number != nullptr)
    for (auto& [id, w] : windows)
      if (void* d = w->NativeDisplay()) {
        x_fd = connection_number(d);
        break;
      }
  pollfd fds[2];
  int n = 0;
  if (x_fd >= 0) fds[n++] = pollfd{x_fd, POLLIN, 0};
  if (wake_fd >= 0) fds[n++] = pollfd{wake_fd, POLLIN, 0};
  const int step = x_fd >= 0 ? TimeoutMs : std::min(TimeoutMs, 5);
  if (::poll(fds, nfds_t(n), step) > 0 && wake_fd >= 0 && (fds[n - 1].revents & POLLIN)) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t r = ::read(wake_fd, &count, sizeof count);
  }
}

void TSdlDriver::Wake() {
  SDL_Event e{};
  e.type = impl_->wake_event;
  SDL_PushEvent(&e);
  if (impl_->wake_fd >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t w = ::write(impl_->wake_fd, &one, sizeof one);
  }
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
