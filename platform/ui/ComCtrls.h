// The common controls: track bars, page controls with their tab sheets, and status bars. Stands
// on the control model and the shared look (Theme).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Theme.h"

namespace quor {

// ---------------------------------------------------------------------------------------------
enum TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
enum TTickMark : uint8_t { tmBottomRight, tmTopLeft, tmBoth };
enum TTickStyle : uint8_t { tsNone, tsAuto, tsManual };

// Track bar: a slider over Min .. Max. Dragging the thumb, clicking the channel (PageSize
// towards the pointer) and the keys (arrows LineSize, Page Up/Down PageSize, Home, End) move it;
// Position clamps and raises OnChange only when the value changed.
class TTrackBar : public TCustomControl {
 public:
  explicit TTrackBar(TComponent* AOwner);

  TTrackBarOrientation Orientation() const { return orientation_; }
  void SetOrientation(TTrackBarOrientation Value);
  int Min() const { return min_; }
  void SetMin(int Value);
  int Max() const { return max_; }
  void SetMax(int Value);
  int Position() const { return position_; }
  void SetPosition(int Value);
  int Frequency() const { return frequency_; }
  void SetFrequency(int Value);
  int LineSize() const { return line_size_; }
  void SetLineSize(int Value) { line_size_ = Value; }
  int PageSize() const { return page_size_; }
  void SetPageSize(int Value) { page_size_ = Value; }
  TTickMark TickMarks() const { return tick_marks_; }
  void SetTickMarks(TTickMark Value);
  TTickStyle TickStyle() const { return tick_style_; }
  void SetTickStyle(TTickStyle Value);
  // Marks at chosen values (with tsManual; the ends are always marked).
  void SetTick(int Value);
  void ClearTicks();

  TNotifyEvent OnChange;

  void WndProc(TMessage& Message) override;

  // Geometry in client coordinates.
  TRect ChannelRect() const;
  TRect ThumbRect() const;
  // Client coordinate along the channel of a value.
  int ValueToPixel(int Value) const;

 protected:
  void Paint() override;
  virtual void Changed();
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void WMTimer(TWMTimer& Message) override;

 private:
  bool Horizontal() const { return orientation_ == trHorizontal; }
  int Along(int X, int Y) const { return Horizontal() ? X : Y; }
  int PixelToValue(int Pixel) const;
  void PageTowards(int Pixel);
  TTrackBarOrientation orientation_ = trHorizontal;
  int min_ = 0, max_ = 10, position_ = 0;
  int frequency_ = 1, line_size_ = 1, page_size_ = 2;
  TTickMark tick_marks_ = tmBottomRight;
  TTickStyle tick_style_ = tsAuto;
  std::vector<int> ticks_;
  bool dragging_ = false;
  bool paging_ = false;
  int drag_offset_ = 0;
  int mouse_along_ = 0;
};

// ---------------------------------------------------------------------------------------------
class TPageControl;

// One page of a page control: shown while it is the active page.
class TTabSheet : public TCustomControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return page_control_; }
  void SetPageControl(TPageControl* Value);
  // Place among the pages (-1 when on none).
  int PageIndex() const;
  void SetPageIndex(int Value);
  bool TabVisible() const { return tab_visible_; }
  void SetTabVisible(bool Value);
  // Index among the visible tabs (-1 when its tab is hidden).
  int TabIndex() const;

  void SetParent(TWinControl* AParent) override;

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

 protected:
  void TextChanged() override;
  void VisibleChanged() override;

 private:
  friend class TPageControl;
  TPageControl* page_control_ = nullptr;
  bool tab_visible_ = true;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

// Tabs along the top; clicking a tab (or Ctrl+Tab, or the arrows while focused) asks OnChanging
// and then shows that page and raises OnChange. Setting ActivePage in code raises neither.
class TPageControl : public TCustomControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int Index) const;
  TTabSheet* ActivePage() const { return active_; }
  void SetActivePage(TTabSheet* Value);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Value);
  // The active page's index among the visible tabs.
  int TabIndex() const { return active_ ? active_->TabIndex() : -1; }
  void SetTabIndex(int Value);
  TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
  void SelectNextPage(bool GoForward, bool CheckTabVisible = true);

  // The tab strip and each visible tab, in client coordinates.
  int TabHeight();
  TRect TabRect(int TabIndex);
  // The area the pages fill.
  TRect DisplayRect();

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void FontChanged() override;
  virtual bool CanChange();
  virtual void Change();

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void PlacePage(TTabSheet* Page);
  // Shows Page as the user chose it: OnChanging may refuse, OnChange follows.
  void UserSelect(TTabSheet* Page);
  std::vector<TTabSheet*> VisibleTabs() const;
  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
enum TStatusPanelBevel : uint8_t { pbNone, pbLowered, pbRaised };

class TStatusBar;

class TStatusPanel {
 public:
  explicit TStatusPanel(TStatusBar* Owner) : owner_(Owner) {}
  const std::string& Text() const { return text_; }
  void SetText(const std::string& Value);
  int Width() const { return width_; }
  void SetWidth(int Value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TStatusPanelBevel Bevel() const { return bevel_; }
  void SetBevel(TStatusPanelBevel Value);
  int Index() const;

 private:
  void Changed();
  TStatusBar* owner_;
  std::string text_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
  TStatusPanelBevel bevel_ = pbLowered;
};

class TStatusPanels {
 public:
  explicit TStatusPanels(TStatusBar* Owner) : owner_(Owner) {}
  int Count() const { return static_cast<int>(items_.size()); }
  TStatusPanel* Items(int Index) const;
  TStatusPanel* Add();
  void Delete(int Index);
  void Clear();

 private:
  friend class TStatusPanel;
  TStatusBar* owner_;
  std::vector<std::unique_ptr<TStatusPanel>> items_;
};

// Status bar: aligned to the bottom, a row of sunken panels (the last one takes the rest of the
// width), or one SimpleText across when SimplePanel is set.
class TStatusBar : public TCustomControl {
 public:
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;

  TStatusPanels* Panels() const { return panels_.get(); }
  bool SimplePanel() const { return simple_panel_; }
  void SetSimplePanel(bool Value);
  const std::string& SimpleText() const { return simple_text_; }
  void SetSimpleText(const std::string& Value);
  bool SizeGrip() const { return size_grip_; }
  void SetSizeGrip(bool Value);
  // A panel's rectangle in client coordinates.
  TRect PanelRect(int Index) const;

 protected:
  void Paint() override;

 private:
  friend class TStatusPanel;
  std::unique_ptr<TStatusPanels> panels_;
  bool simple_panel_ = false;
  std::string simple_text_;
  bool size_grip_ = true;
};

}  // namespace quor
