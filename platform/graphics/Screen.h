// The screen as the application sees it: its size and resolution, the installed font families,
// the cursor table (stock shapes and application slots) and the global cursor override. Stands
// on the font engine; the UI backend sets the size and listens to cursor changes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quor {

using TCursor = int16_t;

// Stock cursors are negative; positive indices are the application's own slots.
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crSize = crSizeAll;  // the old name of the four-way arrow

constexpr TCursor crLowStock = crSizeAll;  // range of the stock cursors
constexpr TCursor crHighStock = crDefault;

// A cursor shape. A stock one only names its stock cursor (the backend shows its own picture);
// an application's one carries classic AND and XOR masks, one byte a pixel, row 0 first:
// AND 1 XOR 0 leaves the screen, AND 0 paints black (XOR 0) or white (XOR 1), AND 1 XOR 1
// inverts.
struct TCursorShape {
  TCursor Stock = crDefault;  // crDefault for a drawn shape
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> AndMask;
  std::vector<uint8_t> XorMask;
  int HotSpotX = 0;
  int HotSpotY = 0;
};
using HCURSOR = std::shared_ptr<const TCursorShape>;

class TScreen {
 public:
  TScreen();
  TScreen(const TScreen&) = delete;
  TScreen& operator=(const TScreen&) = delete;

  // Installed font families, sorted; read from fontconfig once, on first use.
  const std::vector<std::string>& Fonts();
  // Reads the families again (after fonts were installed while running).
  void ResetFonts();

  int PixelsPerInch() const { return 96; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The backend tells the size of the display it runs on.
  void SetSize(int AWidth, int AHeight);
  void SetWidth(int Value) { SetSize(Value, height_); }
  void SetHeight(int Value) { SetSize(width_, Value); }

  // The shape for a cursor index: a stock one, an application slot, or the default cursor's
  // shape for an index nothing was stored under.
  HCURSOR Cursors(TCursor Index) const;
  // Stores an application cursor in a positive slot; nullptr empties the slot. Stock cursors
  // cannot be replaced.
  void SetCursors(TCursor Index, HCURSOR Handle);

  // Cursor pictures a program provides under a name (as resources are named; letters compare
  // without case), for components that load their cursors by name; nullptr removes one.
  void RegisterCursorResource(const std::string& Name, HCURSOR Handle);
  // The picture registered under Name, or nullptr.
  HCURSOR CursorResource(const std::string& Name) const;

  // The cursor that overrides every control's own (crDefault: none does).
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Value);

  // Called with the new value whenever Cursor changes; the UI backend shows or records it.
  std::function<void(TCursor)> OnCursorChanged;

 private:
  int width_ = 1920;
  int height_ = 1080;
  TCursor cursor_ = crDefault;
  bool fonts_read_ = false;
  std::vector<std::string> fonts_;
  std::vector<HCURSOR> stock_;  // index -Cursor
  std::map<TCursor, HCURSOR> custom_;
  std::map<std::string, HCURSOR> named_;  // upper-case names
};

// The one screen of the process, made on first use.
TScreen& Screen();

}  // namespace quor
