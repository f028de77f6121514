// The box plot demo's symbol dialog.
#include "symfrm.h"

#include "../common/DemoControls.h"

namespace quor::boxplot_demo {

// Builds a modal symbol picker and enters it in the global FrmSySelect, through which the main
// form finds and reuses it. The buttons and a double click only set the modal result, which ends
// ShowModal. The chosen mark stays in MarkSel1, where the caller presets it before the call and
// reads it afterwards.
TFrmSySelect::TFrmSySelect(TComponent* AOwner) : TForm(AOwner) {
  FrmSySelect = this;
  SetCaption("Select a Symbol");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(261);
  SetClientHeight(234);
  SetScaled(false);
  Panel1 = demo::MakePanel(this, this, alTop, 32);
  auto button = [this](const char* Caption, int Left, TNotifyEvent OnClick) {
    auto* b = new TSpeedButton(this);
    b->SetParent(Panel1);
    b->SetBoundsRect(Bounds(Left, 4, 72, 24));
    b->SetCaption(Caption);
    b->OnClick = std::move(OnClick);
    return b;
  };
  SBOK = button("OK", 8, [this](TObject* S) { SBOKClick(S); });
  SBCancel = button("Cancel", 88, [this](TObject* S) { SBCancelClick(S); });
  MarkSel1 = new TMarkSel(this);
  MarkSel1->SetParent(this);
  MarkSel1->SetAlign(alClient);
  MarkSel1->OnMarkDblClick = [this](TObject* S, int X, int Y, int M) { MarkSel1MarkDblClick(S, X, Y, M); };
  demo::FinishForm(this);
}

TFrmSySelect::~TFrmSySelect() {
  // Clears the global only if it still names this dialog, so destroying an older one does not lose
  // a newer one.
  if (FrmSySelect == this) FrmSySelect = nullptr;
}

void TFrmSySelect::SBOKClick(TObject*) { SetModalResult(mrOk); }

void TFrmSySelect::SBCancelClick(TObject*) { SetModalResult(mrCancel); }

void TFrmSySelect::MarkSel1MarkDblClick(TObject*, int, int, int) { SetModalResult(mrOk); }

}  // namespace quor::boxplot_demo
