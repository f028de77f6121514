// Buttons with pictures: the bitmap button (a push button with a glyph, or one of the standard
// kinds with their caption, glyph and modal result) and the windowless speed button, which can
// stay down alone or as one of a group. Stands on the standard widgets and the shared look.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/StdCtrls.h"

namespace quor {

enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TBitBtnKind : uint8_t {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll
};
enum TButtonState : uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };

// Glyph and caption placement shared by the picture buttons. A glyph holds NumGlyphs pictures
// side by side: up, disabled, clicked, down; its bottom-left pixel is the transparent colour.
struct TGlyphLayout {
  TButtonLayout Layout = blGlyphLeft;
  int Margin = -1;  // -1: glyph and caption centred together
  int Spacing = 4;  // between glyph and caption
};

// The glyph and its placement, the same for the windowed and the windowless picture button.
template <class TBase>
class TGlyphButton : public TBase {
 public:
  explicit TGlyphButton(TComponent* AOwner);
  ~TGlyphButton() override;

  // The glyph (an empty bitmap when none); SetGlyph copies Value.
  TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(TBitmap* Value);
  // Pictures in the glyph, 1 to 4; a strip of square pictures sets it when assigned.
  int NumGlyphs() const { return num_glyphs_; }
  void SetNumGlyphs(int Value);
  TButtonLayout Layout() const { return layout_.Layout; }
  void SetLayout(TButtonLayout Value);
  int Margin() const { return layout_.Margin; }
  void SetMargin(int Value);
  int Spacing() const { return layout_.Spacing; }
  void SetSpacing(int Value);

 protected:
  // After SetGlyph took a new picture, before the repaint.
  virtual void GlyphAssigned() {}

  std::unique_ptr<TBitmap> glyph_;
  int num_glyphs_ = 1;
  TGlyphLayout layout_;
};

extern template class TGlyphButton<TButton>;
extern template class TGlyphButton<TGraphicControl>;

class TBitBtn : public TGlyphButton<TButton> {
 public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;

  // Assigning a glyph makes the kind custom.
  // A standard kind sets the caption, the glyph, ModalResult, and Default (OK, Yes) or Cancel
  // (Cancel, No); a Close button closes its form when clicked.
  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind Value);

  void Click() override;

 protected:
  void PaintContent(TRect Face) override;
  void GlyphAssigned() override;

 private:
  std::unique_ptr<TBitmap> kind_glyph_;  // the built-in picture of a standard kind
  TBitBtnKind kind_ = bkCustom;
};

// A windowless button. With GroupIndex 0 it springs back; otherwise a click puts it down and the
// other buttons of its group (same parent, same GroupIndex) up, and with AllowAllUp a click on a
// down button raises it. OnClick follows the change; setting Down in code raises nothing.
class TSpeedButton : public TGlyphButton<TGraphicControl> {
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  int GroupIndex() const { return group_index_; }
  void SetGroupIndex(int Value);
  bool Down() const { return down_; }
  void SetDown(bool Value);
  // Shared by the whole group.
  bool AllowAllUp() const { return allow_all_up_; }
  void SetAllowAllUp(bool Value);
  // A flat button shows its edge only while the mouse is over it (or while it is down).
  bool Flat() const { return flat_; }
  void SetFlat(bool Value);
  TButtonState State() const { return state_; }

  void Click() override;

 protected:
  void Paint() override;
  void TextChanged() override { Invalidate(); }
  void EnabledChanged() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  void UpdateExclusive();
  void SetState(TButtonState Value);
  int group_index_ = 0;
  bool down_ = false;
  bool allow_all_up_ = false;
  bool flat_ = false;
  bool mouse_in_ = false;
  bool dragging_ = false;
  TButtonState state_ = bsUp;
};

}  // namespace quor
