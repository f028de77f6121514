// The window backend on SDL2: one window per shown form, the form's surface copied to the window
// after each repaint, SDL's events translated to the toolkit's input (SIGINT and SIGTERM close
// the main form), the desktop's clipboard (pictures as PNG, text), system cursors, and xdg-open
// for documents and URLs. Built without SDL it is absent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Driver.h"

namespace quor {

class TCustomForm;

class TSdlDriver : public TDriver {
 public:
  // Whether this build has SDL and its video subsystem starts on the current display.
  static bool Available();
  // Raises EOSError when SDL cannot start.
  TSdlDriver();
  ~TSdlDriver() override;

  const char* Name() const override { return "sdl2"; }
  bool IsHeadless() const override { return false; }
  std::unique_ptr<TWindowDriver> CreateWindow(TWindowSink* Sink, const TWindowParams& Params) override;
  bool PumpEvents(int TimeoutMs) override;
  void Wake() override;
  uint64_t Now() const override;
  bool AnswerDialog(const TDialogRequest& Request, TDialogAnswer& Answer) override { return false; }
  void Beep() override;
  void OpenURL(const std::string& URL) override;
  void CursorChanged(int Cursor) override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& Text) override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  void CursorPos(int& X, int& Y) const override;

  // --- for tests of the backend itself
  // Puts a press and a release of Button at (X, Y) of the form's window into SDL's event queue.
  void PushMouseClick(TCustomForm* Form, int X, int Y, TMouseButton Button = mbLeft);
  // The pixels the form's window shows now (0x00RRGGBB, row 0 first).
  bool ReadWindowPixels(TCustomForm* Form, std::vector<uint32_t>& Pixels, int& Width, int& Height);
  // The X11 window that shows the form (0 when it has none or SDL runs on another system).
  unsigned long NativeWindow(TCustomForm* Form) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace quor
