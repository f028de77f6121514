// The process's screen: size, resolution, font families and the cursor table.
#include "platform/graphics/Screen.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/FontEngine.h"

namespace quor {

// Holds the state behind Screen(): display size, a lazily read font list, cursor shapes and the
// current cursor override. Cursor lookups by index go to the fixed stock list or the application's
// map, while named pictures have a map of their own.
TScreen::TScreen() {
  // Counts down from 0 so that the shape of cursor C lands at position -C, including numbers
  // without a constant.
  for (TCursor C = crHighStock; C >= crLowStock; --C) {
    auto Shape = std::make_shared<TCursorShape>();
    Shape->Stock = C;
    stock_.push_back(std::move(Shape));
  }
}

const std::vector<std::string>& TScreen::Fonts() {
  if (!fonts_read_) {
    fonts_ = fontengine::InstalledFamilies();
    fonts_read_ = true;
  }
  return fonts_;
}

void TScreen::ResetFonts() {
  // The next Fonts() call refills the same vector, so references handed out earlier see the
  // change.
  fonts_read_ = false;
  fonts_.clear();
}

void TScreen::SetSize(int AWidth, int AHeight) {
  if (AWidth <= 0 || AHeight <= 0)
    throw EInvalidOperation("Screen size must be positive, not " + std::to_string(AWidth) + " x " +
                            std::to_string(AHeight));
  width_ = AWidth;
  height_ = AHeight;
}

HCURSOR TScreen::Cursors(TCursor Index) const {
  if (Index <= crHighStock && Index >= crLowStock) return stock_[size_t(-Index)];
  auto It = custom_.find(Index);
  // An empty slot or an index below the stock range yields the default shape.
  return It != custom_.end() ? It->second : stock_[0];
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle) {
  if (Index <= crHighStock)
    throw EInvalidOperation("Cursor " + std::to_string(Index) + " is a stock cursor");
  if (Handle)
    custom_[Index] = std::move(Handle);
  else
    custom_.erase(Index);
}

namespace {
std::string CursorKey(const std::string& Name) {
  // Folds ASCII letters only; other bytes must match exactly.
  std::string k = Name;
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return k;
}
}  // namespace

void TScreen::RegisterCursorResource(const std::string& Name, HCURSOR Handle) {
  if (Handle)
    named_[CursorKey(Name)] = std::move(Handle);
  else
    named_.erase(CursorKey(Name));
}

HCURSOR TScreen::CursorResource(const std::string& Name) const {
  auto It = named_.find(CursorKey(Name));
  return It != named_.end() ? It->second : nullptr;
}

void TScreen::SetCursor(TCursor Value) {
  if (Value == cursor_) return;
  // Stored before the callback, so a listener reading Cursor() sees the new value.
  cursor_ = Value;
  if (OnCursorChanged) OnCursorChanged(Value);
}

TScreen& Screen() {
  static TScreen S;
  return S;
}

}  // namespace quor
