// Small makers for the controls the demo forms place: each is owned by the form, put on its
// parent at the given place, and captioned.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quor::demo {

inline TPanel* MakePanel(TComponent* Owner, TWinControl* Parent, TAlign Align, int Size) {
  auto* p = new TPanel(Owner);
  p->SetParent(Parent);
  p->SetAlign(Align);
  if (Align == alTop || Align == alBottom) p->SetHeight(Size);
  return p;
}

inline TBitBtn* MakeButton(TComponent* Owner, TWinControl* Parent, const std::string& Caption,
                           TRect R, TNotifyEvent OnClick) {
  auto* b = new TBitBtn(Owner);
  b->SetParent(Parent);
  b->SetBoundsRect(R);
  b->SetCaption(Caption);
  b->OnClick = std::move(OnClick);
  return b;
}

// A scroll bar over Min..Max at Position.
inline TScrollBar* MakeScrollBar(TComponent* Owner, TWinControl* Parent, TRect R, int Min, int Max,
                                 int Position, TNotifyEvent OnChange) {
  auto* b = new TScrollBar(Owner);
  b->SetParent(Parent);
  b->SetBoundsRect(R);
  b->SetParams(Position, Min, Max);
  b->OnChange = std::move(OnChange);
  return b;
}

// A check box, checked or not, set before its handler is attached.
inline TCheckBox* MakeCheckBox(TComponent* Owner, TWinControl* Parent, const std::string& Caption,
                               TRect R, bool Checked, TNotifyEvent OnClick) {
  auto* c = new TCheckBox(Owner);
  c->SetParent(Parent);
  c->SetBoundsRect(R);
  c->SetCaption(Caption);
  c->SetChecked(Checked);
  c->OnClick = std::move(OnClick);
  return c;
}

// A radio group with its first item selected.
inline TRadioGroup* MakeRadioGroup(TComponent* Owner, TWinControl* Parent,
                                   const std::string& Caption, TRect R,
                                   std::initializer_list<const char*> Items, int Columns,
                                   TNotifyEvent OnClick) {
  auto* g = new TRadioGroup(Owner);
  g->SetParent(Parent);
  g->SetBoundsRect(R);
  g->SetCaption(Caption);
  g->SetColumns(Columns);
  for (const char* item : Items) g->Items()->Add(item);
  g->SetItemIndex(0);
  g->OnClick = std::move(OnClick);
  return g;
}

// The form's font and the restoring step of a form built in code: every component is Loaded.
inline void FinishForm(TForm* Form) {
  Form->Font()->SetName("MS Sans Serif");
  Form->Font()->SetHeight(-13);
  for (int i = 0; i < Form->ComponentCount(); ++i) Form->Components(i)->Loaded();
}

}  // namespace quor::demo
