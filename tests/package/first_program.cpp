// The README's first program: a form with a button and a label, run by the application. With
// "--screenshot FILE" it renders the form headless, writes FILE and ends.
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

using namespace quor;

class TMainForm : public TForm {
 public:
  explicit TMainForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("First program");
    SetClientWidth(240);
    SetClientHeight(90);
    auto* label = new TLabel(this);
    label->SetParent(this);
    label->SetBounds(16, 16, 200, 20);
    label->SetCaption("Not clicked yet");
    auto* button = new TButton(this);
    button->SetParent(this);
    button->SetBounds(16, 48, 90, 25);
    button->SetCaption("&Click me");
    button->OnClick = [label](TObject*) { label->SetCaption("Clicked"); };
  }
};

int main(int argc, char** argv) {
  Application().Initialize(argc, argv);
  TMainForm* form = nullptr;
  Application().CreateForm(form);
  Application().Run();
  return 0;
}
