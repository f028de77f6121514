// Menus: TMenuItem trees, the main menu a form shows as its menu bar and pop-up menus opened at
// screen coordinates. An open menu is drawn by the form as an overlay with the classic look and
// takes the mouse and the keys (Up, Down, Right, Left, Enter, Escape) while it is up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Messages.h"

namespace quor {

class TMenu;
class TCustomForm;

using TShortCut = Word;
// Key in the low byte, scShift/scCtrl/scAlt above.
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(Word Key, TShiftState Shift);
// The text a menu shows for a shortcut ("Ctrl+N", "Shift+Ctrl+S", "Alt+F4"); empty for none.
std::string ShortCutToText(TShortCut Value);

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  // "&" marks the accelerator ("&&" is a literal "&"); "-" makes a separator.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value) { caption_ = Value; }
  bool IsLine() const { return caption_ == "-"; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value) { enabled_ = Value; }
  bool Visible() const { return visible_; }
  void SetVisible(bool Value) { visible_ = Value; }
  // Checking a radio item unchecks the other radio items of its group among its siblings.
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  bool RadioItem() const { return radio_item_; }
  void SetRadioItem(bool Value) { radio_item_ = Value; }
  uint8_t GroupIndex() const { return group_index_; }
  void SetGroupIndex(uint8_t Value) { group_index_ = Value; }
  bool AutoCheck() const { return auto_check_; }
  void SetAutoCheck(bool Value) { auto_check_ = Value; }
  TShortCut ShortCut() const { return shortcut_; }
  void SetShortCut(TShortCut Value) { shortcut_ = Value; }
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& Value) { hint_ = Value; }
  // The item keeps its own copy; nullptr removes it.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value);
  bool HasBitmap() const { return bitmap_ != nullptr && !bitmap_->Empty(); }

  // --- sub-items
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int Index) const;
  TMenuItem* operator[](int Index) const { return Items(Index); }
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);
  void Delete(int Index);  // removes and frees
  void Clear();            // frees every sub-item
  int IndexOf(const TMenuItem* Item) const;
  int MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }
  TMenuItem* Parent() const { return parent_; }
  TMenu* GetParentMenu() const;
  TMenuItem* Find(const std::string& ACaption) const;  // ignores "&"

  // Runs the item as if chosen: AutoCheck toggles, then OnClick.
  virtual void Click();
  TNotifyEvent OnClick;

 private:
  friend class TMenu;
  std::string caption_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  bool radio_item_ = false;
  bool auto_check_ = false;
  uint8_t group_index_ = 0;
  TShortCut shortcut_ = 0;
  std::string hint_;
  std::unique_ptr<TBitmap> bitmap_;
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;  // set on the root item only
};

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  // The root item; the menu's entries are its sub-items.
  TMenuItem* Items() const { return items_.get(); }
  // The item whose ShortCut matches, searched depth first among visible, enabled items.
  TMenuItem* FindItemByShortCut(TShortCut Value) const;
  bool IsShortCut(Word Key, TShiftState Shift);

 private:
  std::unique_ptr<TMenuItem> items_;
};

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
};

enum TPopupAlignment : uint8_t { paLeft, paRight, paCenter };

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
  // Opens the menu with its top-left corner at the screen point (X, Y). It returns at once; the
  // chosen item's OnClick runs later from the loop.
  virtual void Popup(int X, int Y);
  TComponent* PopupComponent() const { return popup_component_; }
  void SetPopupComponent(TComponent* Value) { popup_component_ = Value; }
  bool AutoPopup() const { return auto_popup_; }
  void SetAutoPopup(bool Value) { auto_popup_ = Value; }
  TPopupAlignment Alignment() const { return alignment_; }
  void SetAlignment(TPopupAlignment Value) { alignment_ = Value; }

  TNotifyEvent OnPopup;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TComponent* popup_component_ = nullptr;
  bool auto_popup_ = true;
  TPopupAlignment alignment_ = paLeft;
};

// Opens Items' sub-items as a menu on Form at the surface point (X, Y); used by pop-up menus and
// the menu bar. SelectFirst highlights the first item, as when the keyboard opened the menu.
void OpenMenu(TCustomForm* Form, TMenuItem* Items, int X, int Y, bool SelectFirst = false);
// The open menu's items, innermost level last (empty when no menu is open).
bool MenuIsOpen();
// Screen rectangle of Item in the open menu (empty when it is not shown).
TRect MenuItemScreenRect(const TMenuItem* Item);
// The text of a caption without its accelerator marks ("&File" -> "File").
std::string StripHotkey(const std::string& Caption);
// The accelerator of a caption: the character after its single "&", upper-cased ("E&xit" -> "X"),
// or an empty text.
std::string GetHotkey(const std::string& Caption);
// Draws a caption at (X, Y) in the canvas font, underlining the accelerator character.
void DrawMenuText(TCanvas* Canvas, int X, int Y, const std::string& Caption);

// Sizes of the classic menu look, shared by the menu bar and the pop-ups.
constexpr int MenuItemHeight = 19;
constexpr int MenuSeparatorHeight = 9;
constexpr int MenuBarHeightPx = 19;

}  // namespace quor
