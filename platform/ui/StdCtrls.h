// The standard widgets: labels, push buttons, check boxes, radio buttons, group boxes, scroll
// bars, one-line and multi-line edits and combo boxes, in the classic 3-D look. Stands on the
// control model (Controls), the form's input routing (Forms) and the shared look (Theme).
// One source a widget: Label, Button, ButtonControl (check box, radio button), GroupBox,
// ScrollBar, Edit, Memo, ComboBox.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/StringList.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Theme.h"

namespace quor {

class TCustomForm;

// ---------------------------------------------------------------------------------------------
// A windowless caption. With AutoSize it takes the size of its text; an "&x" in the caption
// moves the focus to FocusControl when the form gets Alt+x.
class TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* AOwner);

  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool Value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool Value);
  // A transparent label shows its parent's pixels behind the text.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value);
  bool ShowAccelChar() const { return show_accel_char_; }
  void SetShowAccelChar(bool Value);
  TWinControl* FocusControl() const { return focus_control_; }
  void SetFocusControl(TWinControl* Value);

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void WndProc(TMessage& Message) override;
  void Loaded() override;

 protected:
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Fits the bounds to the caption when AutoSize is set.
  void AdjustBounds();

 private:
  theme::TCaptionFormat Format() const;
  bool auto_size_ = true;
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool word_wrap_ = false;
  bool transparent_ = false;
  bool show_accel_char_ = true;
  TWinControl* focus_control_ = nullptr;
  bool adjusting_ = false;
};

class TLabel : public TCustomLabel {
 public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
// Push button. Clicking sets the form's ModalResult to the button's; Enter clicks the default
// button (or the focused one), Escape the cancel button; Space clicks the focused button.
class TButton : public TCustomControl {
 public:
  explicit TButton(TComponent* AOwner);

  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult Value) { modal_result_ = Value; }
  bool Default() const { return default_; }
  void SetDefault(bool Value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool Value) { cancel_ = Value; }
  // Clicks the button as the user would (sets the form's ModalResult, raises OnClick).
  void Click() override;

  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;
  // The button is drawn pressed (mouse held over it or Space held).
  bool Pressed() const { return pressed_; }
  // Draws the caption (and whatever a derived button adds) inside the face.
  virtual void PaintContent(TRect Face);
  // The button answers Enter now: it is focused, or it is the default and no button is.
  bool ActiveDefault() const;

 private:
  void SetPressed(bool Value);
  TModalResult modal_result_ = mrNone;
  bool default_ = false;
  bool cancel_ = false;
  bool pressed_ = false;
  bool tracking_ = false;
  bool space_down_ = false;
};

// ---------------------------------------------------------------------------------------------
// Check box and radio button: a mark and a caption. Clicking, Space, or setting the state in
// code raise OnClick.
class TButtonControl : public TCustomControl {
 public:
  explicit TButtonControl(TComponent* AOwner);
  // Box left and caption right (taRightJustify, the default) or the other way round.
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool Value);
  void WndProc(TMessage& Message) override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void DoExit() override;
  // The user toggled the control (click or Space).
  virtual void UserToggle() = 0;
  // Caption area beside a mark of MarkWidth, and the mark's left edge.
  void PaintCaption(int MarkWidth, int& MarkLeft);
  bool Pressed() const { return pressed_; }

 private:
  TAlignment alignment_ = taRightJustify;
  bool word_wrap_ = false;
  bool pressed_ = false;
  bool tracking_ = false;
  bool space_down_ = false;
};

class TCheckBox : public TButtonControl {
 public:
  explicit TCheckBox(TComponent* AOwner);

  bool Checked() const { return state_ == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState Value);
  bool AllowGrayed() const { return allow_grayed_; }
  void SetAllowGrayed(bool Value) { allow_grayed_ = Value; }
  // The next state: unchecked, (grayed,) checked, unchecked.
  void Toggle();

 protected:
  void Paint() override;
  void UserToggle() override { Toggle(); }

 private:
  TCheckBoxState state_ = cbUnchecked;
  bool allow_grayed_ = false;
};

// Checking a radio button unchecks the other radio buttons of its parent. Only a checked radio
// button is a tab stop, as the group is one stop.
class TRadioButton : public TButtonControl {
 public:
  explicit TRadioButton(TComponent* AOwner);

  bool Checked() const { return checked_; }
  void SetChecked(bool Value);

 protected:
  void Paint() override;
  void UserToggle() override { SetChecked(true); }
  void KeyDown(Word& Key, TShiftState Shift) override;

 private:
  bool checked_ = false;
};

// ---------------------------------------------------------------------------------------------
// A frame with a caption on its top edge that holds other controls.
class TCustomGroupBox : public TCustomControl {
 public:
  explicit TCustomGroupBox(TComponent* AOwner);

 protected:
  void Paint() override;
  void AdjustClientRect(TRect& Rect) const override;
  void FontChanged() override;
  // Height of the caption line (the frame's top edge runs through its middle).
  int CaptionHeight() const;
};

class TGroupBox : public TCustomGroupBox {
 public:
  explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
enum TScrollCode : uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// Scroll bar: arrow buttons (SmallChange, repeating while held), the track (LargeChange,
// repeating towards the pointer), a thumb to drag (PageSize long when set) and the keyboard
// (arrows, Page Up/Down, Home, End). Every move goes through OnScroll, which may change the new
// position; Position then clamps and raises OnChange only when the value changed.
class TScrollBar : public TCustomControl {
 public:
  explicit TScrollBar(TComponent* AOwner);

  TScrollBarKind Kind() const { return kind_; }
  void SetKind(TScrollBarKind Value);
  int Min() const { return min_; }
  void SetMin(int Value) { SetParams(position_, Value, max_); }
  int Max() const { return max_; }
  void SetMax(int Value) { SetParams(position_, min_, Value); }
  int Position() const { return position_; }
  void SetPosition(int Value) { SetParams(Value, min_, max_); }
  // Raises EInvalidOperation when AMax < AMin or the page does not fit the range.
  void SetParams(int APosition, int AMin, int AMax);
  int SmallChange() const { return small_change_; }
  void SetSmallChange(int Value) { small_change_ = Value; }
  int LargeChange() const { return large_change_; }
  void SetLargeChange(int Value) { large_change_ = Value; }
  // Length of the visible page in range units; the thumb shows it and the highest position is
  // Max - PageSize + 1. 0: a square thumb and Max as the highest position.
  int PageSize() const { return page_size_; }
  void SetPageSize(int Value);

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

  void WndProc(TMessage& Message) override;

  // Geometry, in client coordinates (for tests and derived painting).
  TRect ArrowRect(bool Lower) const;
  TRect ThumbRect() const;
  TRect TrackRect() const;

 protected:
  void Paint() override;
  virtual void Change();
  virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void WMTimer(TWMTimer& Message) override;

 private:
  enum Part : uint8_t { ptNone, ptLowArrow, ptHighArrow, ptLowTrack, ptHighTrack, ptThumb };
  int MaxPosition() const;
  int Along(int X, int Y) const { return kind_ == sbHorizontal ? X : Y; }
  int Length() const { return kind_ == sbHorizontal ? Width() : Height(); }
  int Breadth() const { return kind_ == sbHorizontal ? Height() : Width(); }
  int ArrowLength() const;
  int ThumbLength() const;
  int ThumbOffset() const;  // from the track's start
  Part PartAt(int X, int Y) const;
  // One step of the held part; false when it has nothing more to do.
  bool StepPressed();
  void DoScroll(TScrollCode Code, int NewPos);

  TScrollBarKind kind_ = sbHorizontal;
  int min_ = 0, max_ = 100, position_ = 0;
  int small_change_ = 1, large_change_ = 1, page_size_ = 0;
  Part pressed_ = ptNone;
  bool pressed_inside_ = false;
  int drag_offset_ = 0;  // pointer position in the thumb when the drag began
  int mouse_along_ = 0;
  bool repeating_ = false;
};

// ---------------------------------------------------------------------------------------------
// One-line edit field: typing, Backspace/Delete, caret and selection with the arrows, Home and
// End (Shift extends), a mouse click places the caret. OnChange follows every change of Text.
class TCustomEdit : public TCustomControl {
 public:
  explicit TCustomEdit(TComponent* AOwner);

  int MaxLength() const { return max_length_; }
  void SetMaxLength(int Value) { max_length_ = Value < 0 ? 0 : Value; }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool Value) { read_only_ = Value; }
  char PasswordChar() const { return password_char_; }
  void SetPasswordChar(char Value);
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle Value);
  bool Modified() const { return modified_; }
  void SetModified(bool Value) { modified_ = Value; }
  bool AutoSelect() const { return auto_select_; }
  void SetAutoSelect(bool Value) { auto_select_ = Value; }
  // The height follows the font (one line and the border).
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool Value);
  // The selection is shown only while the field has the focus.
  bool HideSelection() const { return hide_selection_; }
  void SetHideSelection(bool Value);

  // Selection in bytes of Text, 0-based.
  int SelStart() const;
  void SetSelStart(int Value);
  int SelLength() const;
  void SetSelLength(int Value);
  std::string SelText() const;
  void SetSelText(const std::string& Value);
  void SelectAll();
  void ClearSelection() { SetSelText(""); }
  // Ctrl+A selects all; Ctrl+C, Ctrl+X and Ctrl+V (or Ctrl+Insert, Shift+Delete, Shift+Insert)
  // do the same as these.
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  TNotifyEvent OnChange;

  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void TextChanged() override;
  virtual void Change();
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void DoEnter() override;
  void FontChanged() override;
  // The text as shown (password characters instead of the text).
  std::string DisplayText() const;
  // The text area inside the border.
  TRect TextArea() const;
  int CaretAt(int X);  // byte position nearest to client X
  int scroll_x_ = 0;

 private:
  void MoveCaret(int Pos, bool Extend);
  void Replace(const std::string& S);
  void ScrollToCaret();
  void AdjustHeight();
  int max_length_ = 0;
  bool read_only_ = false;
  char password_char_ = 0;
  TBorderStyle border_style_ = bsSingle;
  bool modified_ = false;
  bool auto_select_ = true;
  bool auto_size_ = true;
  bool hide_selection_ = true;
  int caret_ = 0, anchor_ = 0;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
// Multi-line edit: Lines holds the text; Text is the lines joined with CR LF. Typing inserts at
// the caret, Enter breaks the line (unless WantReturns is off), arrows move the caret.
// Which scroll bars a memo shows; a wrapping memo never shows the horizontal one.
enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TCustomControl {
 public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;

  TStrings* Lines() const;
  void SetLines(TStrings* Value);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool Value) { read_only_ = Value; }
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool Value);
  bool WantReturns() const { return want_returns_; }
  void SetWantReturns(bool Value) { want_returns_ = Value; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle Value);
  TScrollStyle ScrollBars() const { return scroll_bars_; }
  void SetScrollBars(TScrollStyle Value);
  // The selection in bytes of Text; the caret is at its moving end. Setting SelStart puts the
  // caret there and empties the selection.
  int SelStart() const { return std::min(caret_, anchor_); }
  void SetSelStart(int Value);
  int SelLength() const { return std::abs(caret_ - anchor_); }
  void SetSelLength(int Value);
  std::string SelText() const;
  void SelectAll();
  // Ctrl+A selects all; Ctrl+C, Ctrl+X and Ctrl+V (or Ctrl+Insert, Shift+Delete, Shift+Insert)
  // copy, cut and paste.
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  // The first row shown (rows are lines, or pieces of them when wrapping).
  int TopRow() const { return top_row_; }
  void SetTopRow(int Value);
  int RowCount();
  int VisibleRowCount();

  TNotifyEvent OnChange;

  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void TextChanged() override;
  void Resize() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  virtual void Change();

 private:
  struct Layout;
  Layout MakeLayout();
  TRect TextArea() const;
  int PosAt(const Layout& L, int X, int Y);
  void MoveCaret(int Pos, bool Extend);
  void ScrollToCaret();
  void UpdateScrollBars();
  void PlaceScrollBars();
  bool ShowsBar(TScrollBarKind Kind) const;
  void LinesChanged();
  void Replace(const std::string& S);
  std::unique_ptr<TStringList> lines_;
  bool read_only_ = false;
  bool word_wrap_ = true;
  bool want_returns_ = true;
  TAlignment alignment_ = taLeftJustify;
  TBorderStyle border_style_ = bsSingle;
  int caret_ = 0, anchor_ = 0;
  int top_row_ = 0, scroll_x_ = 0;
  TScrollStyle scroll_bars_ = ssNone;
  TScrollBar* vbar_ = nullptr;  // children of the memo, shown as ScrollBars asks
  TScrollBar* hbar_ = nullptr;
  bool syncing_ = false;
};

// ---------------------------------------------------------------------------------------------
enum TComboBoxStyle : uint8_t {
  csDropDown,
  csSimple,
  csDropDownList,
  csOwnerDrawFixed,
  csOwnerDrawVariable
};

enum TOwnerDrawStateItem : uint8_t {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  odReserved1,
  odReserved2,
  odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;
using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;

// Combo box: a field and a list that drops down below it. The user's choice (from the list or
// with the arrow keys) raises OnClick and then OnSelect, or OnChange when there is no OnSelect;
// setting ItemIndex in code raises nothing. With csDropDown the field is editable and typing
// raises OnChange. The owner-drawn styles are lists whose items (and the field, with
// odComboBoxEdit) are drawn by DrawItem on Canvas.
class TCustomComboBox : public TCustomControl {
 public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle Value);
  TStrings* Items() const;
  void SetItems(TStrings* Value);
  // -1 when nothing is selected; out-of-range values select nothing.
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int Value);
  int DropDownCount() const { return drop_down_count_; }
  void SetDropDownCount(int Value) { drop_down_count_ = Value < 1 ? 1 : Value; }
  bool DroppedDown() const { return dropped_; }
  void SetDroppedDown(bool Value);
  // Height of one line of the list: the font's for the plain styles, set for the owner-drawn.
  int ItemHeight();
  void SetItemHeight(int Value);
  // The canvas DrawItem paints on: the open list's while it draws its items, else the field's.
  TCanvas* Canvas();

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;

  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void TextChanged() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoExit() override;
  virtual void Change();
  virtual void Select();
  // The list is about to open.
  virtual void DropDown();
  // Draws item Index in Rect of Canvas(): OnDrawItem, or the item's text.
  virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
  bool OwnerDrawn() const { return style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable; }

 private:
  friend class TComboDropList;
  void ItemsChanged();
  // The user picked Index (list, arrows).
  void UserSelect(int Index);
  std::unique_ptr<TStringList> items_;
  TComboBoxStyle style_ = csDropDown;
  int item_index_ = -1;
  int drop_down_count_ = 8;
  int item_height_ = 16;
  bool dropped_ = false;
  bool setting_text_ = false;
  TCanvas* draw_canvas_ = nullptr;  // the open list's canvas while it paints
};

class TComboBox : public TCustomComboBox {
 public:
  explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};

}  // namespace quor
