// Pieces the common dialogs' forms share: a dialog form that places named controls and labels,
// and a plain list of names with one selected.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::dialog {

// A fixed-size dialog box centred on the main form. Controls are named so that tests and
// handlers find them through FindComponent.
class TDialogForm : public TForm {
 public:
  TDialogForm(const std::string& Caption, int ClientWidth, int ClientHeight);

 protected:
  template <class T>
  T* Place(T* Control, const std::string& Name, TRect R) {
    Control->SetName(Name);
    Control->SetBoundsRect(R);
    Control->SetParent(this);
    return Control;
  }
  TLabel* MakeLabel(const std::string& Caption, int X, int Y);
  // An OK (default) and a Cancel button at R and at R moved by (DX, DY); returns OK.
  TButton* MakeOkCancel(TRect R, int DX, int DY, const std::string& OkCaption = "OK");
};

// A sunken white list of names, one selected; the keys (arrows, Page Up/Down, Home, End), a
// click and the wheel move it. Choosing raises OnSelect, a double click on a name OnDblClick.
class TNameList : public TCustomControl {
 public:
  explicit TNameList(TComponent* AOwner);
  void SetItems(std::vector<std::string> Items);
  const std::vector<std::string>& Items() const { return items_; }
  int ItemIndex() const { return index_; }
  // Selects the item (clamped) and raises OnSelect.
  void Choose(int Index);
  // Selects the item and scrolls it into view without raising anything; -1 selects none.
  void Show(int Index);
  // The first item equal to Text ignoring case, else the first that starts so; -1 when none.
  int Find(const std::string& Text) const;
  TNotifyEvent OnSelect;

 protected:
  static constexpr int kRow = 16;
  int Rows() const;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

 private:
  std::vector<std::string> items_;
  int index_ = -1;
  int top_ = 0;
};

}  // namespace quor::dialog
