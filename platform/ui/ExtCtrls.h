// More widgets: panels with bevels, bevels, radio groups, splitters, images and shapes. Stands on
// the standard widgets (StdCtrls), pictures (Picture) and the shared look (Theme).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/StringList.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/StdCtrls.h"

namespace quor {

// ---------------------------------------------------------------------------------------------
// Panel: an outer bevel, BorderWidth pixels of its colour, an inner bevel, and its caption in
// the middle; children are aligned inside all of it.
class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* AOwner);

  TPanelBevel BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(TPanelBevel Value);
  TPanelBevel BevelInner() const { return bevel_inner_; }
  void SetBevelInner(TPanelBevel Value);
  int BevelWidth() const { return bevel_width_; }
  void SetBevelWidth(int Value);
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle Value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);

 protected:
  void Paint() override;
  void AdjustClientRect(TRect& Rect) const override;
  void TextChanged() override { Invalidate(); }

 private:
  TPanelBevel bevel_outer_ = bvRaised;
  TPanelBevel bevel_inner_ = bvNone;
  int bevel_width_ = 1;
  TBorderStyle border_style_ = bsNone;
  TAlignment alignment_ = taCenter;
};

class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
enum TBevelShape : uint8_t {
  bsBox,
  bsFrame,
  bsTopLine,
  bsBottomLine,
  bsLeftLine,
  bsRightLine,
  bsSpacer
};
enum TBevelStyle : uint8_t { bsLowered, bsRaised };

// A windowless etched box, frame or line.
class TBevel : public TGraphicControl {
 public:
  explicit TBevel(TComponent* AOwner);
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape Value);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle Value);

 protected:
  void Paint() override;

 private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

// ---------------------------------------------------------------------------------------------
// A group box of radio buttons, one per line of Items, laid out in Columns (filled column by
// column). The user's choice and setting ItemIndex in code both raise OnClick.
class TGroupButton;

class TCustomRadioGroup : public TCustomGroupBox {
 public:
  explicit TCustomRadioGroup(TComponent* AOwner);
  ~TCustomRadioGroup() override;

  TStrings* Items() const;
  void SetItems(TStrings* Value);
  // -1: none; values outside -1 .. Count-1 are brought into range.
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int Value);
  int Columns() const { return columns_; }
  void SetColumns(int Value);
  // The radio button of item Index (nullptr outside the items).
  TRadioButton* Buttons(int Index) const;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Loaded() override;

 protected:
  void FontChanged() override;
  void EnabledChanged() override;

 private:
  friend class TGroupButton;
  void ItemsChanged();
  void ArrangeButtons();
  void ButtonClicked(int Index);
  std::unique_ptr<TStringList> items_;
  std::vector<TRadioButton*> buttons_;
  int item_index_ = -1;
  int columns_ = 1;
  bool updating_ = false;
};

class TRadioGroup : public TCustomRadioGroup {
 public:
  explicit TRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
// Splitter: dragging it resizes the control aligned to the same side just before it, keeping
// MinSize for that control and for the room left over. OnMoved follows each drag.
class TSplitter : public TGraphicControl {
 public:
  explicit TSplitter(TComponent* AOwner);
  int MinSize() const { return min_size_; }
  void SetMinSize(int Value) { min_size_ = Value < 1 ? 1 : Value; }
  bool Beveled() const { return beveled_; }
  void SetBeveled(bool Value);
  // The control the splitter resizes (found on each drag).
  TControl* FindControl() const;

  TNotifyEvent OnMoved;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseEnter() override;

 private:
  bool Horizontal() const { return Align() == alLeft || Align() == alRight; }
  int min_size_ = 30;
  bool beveled_ = false;
  TControl* control_ = nullptr;
  int down_ = 0;        // pointer position in the parent when the drag began
  int start_size_ = 0;  // the control's size then
  int max_size_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Image: shows Picture at its size (Center puts it in the middle), or scaled to the control
// with Stretch (Proportional keeps the aspect). Canvas draws on the picture's bitmap, made the
// control's size when the picture is empty.
class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;

  TPicture* Picture() const { return picture_.get(); }
  void SetPicture(TPicture* Value);
  TCanvas* Canvas();
  bool Stretch() const { return stretch_; }
  void SetStretch(bool Value);
  bool Center() const { return center_; }
  void SetCenter(bool Value);
  bool Proportional() const { return proportional_; }
  void SetProportional(bool Value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool Value);
  // Where the picture is drawn, in client coordinates.
  TRect DestRect() const;

 protected:
  void Paint() override;

 private:
  void PictureChanged();
  std::unique_ptr<TPicture> picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool proportional_ = false;
  bool transparent_ = false;
  bool auto_size_ = false;
};

// ---------------------------------------------------------------------------------------------
enum TShapeType : uint8_t {
  stRectangle,
  stSquare,
  stRoundRect,
  stRoundSquare,
  stEllipse,
  stCircle
};

// A windowless figure outlined with Pen and filled with Brush; the square and circle kinds are
// centred in the control.
class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* AOwner);
  ~TShape() override;
  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType Value);
  TPen* Pen() const { return pen_.get(); }
  void SetPen(TPen* Value) { pen_->Assign(Value); }
  TBrush* Brush() const { return brush_.get(); }
  void SetBrush(TBrush* Value) { brush_->Assign(Value); }

 protected:
  void Paint() override;

 private:
  TShapeType shape_ = stRectangle;
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
};

}  // namespace quor
