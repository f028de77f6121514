// How a common dialog meets the backend: a queued answer stands for the user, else the form.
#include "platform/ui/CommonDialog.h"

#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

namespace quor {

bool TCommonDialog::RunDialog(TCustomForm& Form, const std::string& Kind, const std::string& Text,
                              const std::function<bool(const std::string& Value)>& Apply) {
  if (OnShow) OnShow(this);
  TDialogRequest req;
  req.Kind = Kind;
  req.Caption = Form.Caption();
  req.Text = Text;
  req.Buttons = {mrOk, mrCancel};
  req.DefaultResult = mrCancel;
  req.Form = &Form;
  TDialogAnswer answer;
  bool ok = false;
  if (Application().Driver().AnswerDialog(req, answer)) ok = answer.Result == mrOk && Apply(answer.Value);
  else ok = Form.ShowModal() == mrOk;
  if (OnClose) OnClose(this);
  return ok;
}

}  // namespace quor
