// The colour selector: a drop-down list of 255 colour slots, each item drawn as a colour bar
// and the colour's name; user-definable slots take a colour from the colour dialog. Stands on
// the toolkit's owner-drawn combo box and colour dialog.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/graphics/GraphicsTypes.h"
#include "platform/ui/StdCtrls.h"

namespace quor {

// Raised when a slot gets a colour; the handler may change the name the slot keeps.
using TOnColorNameChangeEvent = std::function<void(TObject* Sender, std::string& ColorName)>;

class TColSel : public TCustomComboBox {
 public:
  static constexpr int MaxSlots = 255;
  // Slots 1 to PredefinedSlots start with the platform's named colours, the rest black.
  static constexpr int PredefinedSlots = 47;

  explicit TColSel(TComponent* AOwner);

  // Items shown, slots 1 to NumColors (1 to 255; other writes are ignored). A write selects
  // slot 1 and rebuilds the list.
  int NumColors() const { return num_colors_; }
  void SetNumColors(int Value);
  int ColorBarWidth() const { return color_bar_width_; }
  void SetColorBarWidth(int Value);
  // The colour of the selected slot. Writing looks for the first of the shown slots with the
  // same RGB value and selects it; without one the selected slot takes the colour.
  TColor SelColor() const { return slots_[selected_slot_ - 1].Color; }
  void SetSelColor(TColor Value);
  // The selected slot, 1-based.
  int SelectedSlot() const { return selected_slot_; }
  // Every item becomes user-definable: a press on its colour bar opens the colour dialog.
  void AllowUserColors();
  bool UserDefinable(int Item) const;

  // Slot Slot (1 to 255); black and "clBlack" outside.
  TColor SlotColor(int Slot) const;
  std::string SlotName(int Slot) const;

  TOnColorNameChangeEvent OnColorNameChange;

  void Loaded() override;

 protected:
  void Click() override;
  void DropDown() override;
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

 private:
  struct TSlot {
    TColor Color = clBlack;
    std::string Name = "clBlack";
  };
  void RebuildList();
  // Gives slot Slot colour C with the name of its RGB value, as the handler leaves it.
  void PutColor(int Slot, TColor C);
  void NameChanged(int Slot, std::string Name);

  std::array<TSlot, MaxSlots> slots_;
  std::array<bool, MaxSlots> user_definable_{};
  int num_colors_ = 20;
  int color_bar_width_ = 30;
  int selected_slot_ = 1;
  bool mouse_on_bar_ = false;
};

}  // namespace quor
