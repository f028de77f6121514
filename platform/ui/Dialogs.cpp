// Message boxes. The request goes to the backend first (headless answers from its queue); a
// window backend gets a small modal dialog form with the text and a row of push buttons, the
// default one framed.
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/StdCtrls.h"

namespace quor {

namespace {

struct TButtonDef {
  std::string Caption;
  int Result;
};

// The icon left of the text: a red stop sign, a yellow warning triangle, a blue information or
// question disc, each 32 pixels square.
void PaintIcon(TCanvas* C, uint32_t Icon, int X, int Y) {
  C->Pen()->SetMode(pmCopy);
  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetWidth(1);
  C->Brush()->SetStyle(bsSolid);
  TFont sign;
  sign.SetName("Arial");
  sign.SetStyle(TFontStyles{fsBold});
  sign.SetHeight(-22);
  auto centred = [&](const std::string& Text, TColor Color) {
    C->Font()->Assign(&sign);
    C->Font()->SetColor(Color);
    C->Brush()->SetStyle(bsClear);
    C->TextOut(X + (32 - C->TextWidth(Text)) / 2, Y + (32 - C->TextHeight(Text)) / 2 + 1, Text);
    C->Brush()->SetStyle(bsSolid);
  };
  switch (Icon) {
    case MB_ICONHAND:
      C->Pen()->SetColor(clMaroon);
      C->Brush()->SetColor(clRed);
      C->Ellipse(X, Y, X + 32, Y + 32);
      C->Pen()->SetColor(clWhite);
      C->Pen()->SetWidth(3);
      C->MoveTo(X + 10, Y + 10);
      C->LineTo(X + 22, Y + 22);
      C->MoveTo(X + 22, Y + 10);
      C->LineTo(X + 10, Y + 22);
      C->Pen()->SetWidth(1);
      break;
    case MB_ICONEXCLAMATION:
      C->Pen()->SetColor(clBlack);
      C->Brush()->SetColor(clYellow);
      C->Polygon({Point(X + 16, Y + 1), Point(X + 31, Y + 30), Point(X + 1, Y + 30)});
      centred("!", clBlack);
      break;
    case MB_ICONQUESTION:
    case MB_ICONASTERISK:
      C->Pen()->SetColor(clNavy);
      C->Brush()->SetColor(clBlue);
      C->Ellipse(X, Y, X + 32, Y + 32);
      centred(Icon == MB_ICONQUESTION ? "?" : "i", clWhite);
      break;
    default: break;
  }
}

class TMessageForm : public TForm {
 public:
  TMessageForm(const std::string& Caption, const std::string& Text,
               const std::vector<TButtonDef>& Buttons, int DefaultResult, int CancelResult,
               uint32_t Icon)
      : TForm(nullptr), text_(Text), default_(DefaultResult), cancel_(CancelResult), icon_(Icon) {
    SetBorderStyle(bsDialog);
    SetPosition(poMainFormCenter);
    SetCaption(Caption);
    SetKeyPreview(true);
    TCanvas measure;
    measure.Font()->Assign(Font());
    text_rect_ = Rect(0, 0, 400, 0);
    measure.TextRect(text_rect_, text_, TTextFormat{tfCalcRect, tfWordBreak});
    const int indent = icon_ != 0 ? 32 + 12 : 0;  // the icon and its gap
    const int bw = 75, bh = 25, gap = 6;
    const int row = static_cast<int>(Buttons.size()) * (bw + gap) - gap;
    const int cw = std::max({indent + text_rect_.Width() + 24, row + 24, 160, TitleWidth(Caption)});
    const int th = std::max(text_rect_.Height(), icon_ != 0 ? 32 : 0);
    const int ch = th + 16 + 16 + bh + 12;
    SetClientWidth(cw);
    SetClientHeight(ch);
    OffsetRect(text_rect_, 12 + indent, 16 + (th - text_rect_.Height()) / 2);
    int x = (cw - row) / 2;
    for (const TButtonDef& b : Buttons) {
      auto* btn = new TButton(this);
      btn->SetCaption(b.Caption);
      btn->SetModalResult(b.Result);
      btn->SetDefault(b.Result == default_);
      btn->SetBounds(x, ch - bh - 12, bw, bh);
      btn->SetParent(this);
      if (b.Result == default_) SetActiveControl(btn);
      x += bw + gap;
    }
  }

  // Room for the whole title in the window manager's bold caption font, beside its close
  // button and margins.
  int TitleWidth(const std::string& Title) {
    TCanvas measure;
    measure.Font()->Assign(Font());
    measure.Font()->SetStyle(TFontStyles{fsBold});
    measure.Font()->SetSize(Font()->Size() + 2);
    return measure.TextWidth(Title) + 72;
  }

 protected:
  void Paint() {
    TCanvas* c = Canvas();
    PaintIcon(c, icon_, 12, 16);
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsClear);
    TRect r = text_rect_;
    c->TextRect(r, text_, TTextFormat{tfWordBreak});
    c->Brush()->SetStyle(bsSolid);
  }
  void PaintControl() override { Paint(); }
  void KeyDown(Word& Key, TShiftState Shift) override {
    TForm::KeyDown(Key, Shift);
    if (Key == VK_ESCAPE && cancel_ != 0) {
      SetModalResult(cancel_);
      Key = 0;
    } else if (Key == VK_RETURN) {
      auto* b = dynamic_cast<TButton*>(ActiveControl());
      SetModalResult(b != nullptr ? b->ModalResult() : default_);
      Key = 0;
    }
  }

 private:
  std::string text_;
  TRect text_rect_;
  int default_;
  int cancel_;
  uint32_t icon_;
};

int RunBox(const std::string& Kind, const std::string& Caption, const std::string& Text,
           const std::vector<TButtonDef>& Buttons, int DefaultResult, int CancelResult,
           uint32_t Icon) {
  TDialogRequest req;
  req.Kind = Kind;
  req.Icon = Icon;
  req.Caption = Caption;
  req.Text = Text;
  for (const TButtonDef& b : Buttons) req.Buttons.push_back(b.Result);
  req.DefaultResult = DefaultResult;
  TDialogAnswer answer;
  TApplication& app = Application();
  if (app.Driver().AnswerDialog(req, answer)) return answer.Result != 0 ? answer.Result : DefaultResult;
  TMessageForm form(Caption, Text, Buttons, DefaultResult, CancelResult, Icon);
  const int r = form.ShowModal();
  return r == mrNone ? (CancelResult != 0 ? CancelResult : DefaultResult) : r;
}

}  // namespace

const char* MsgDlgButtonCaption(TMsgDlgBtn Button) {
  static const char* const kCaptions[] = {"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry",
                                          "&Ignore", "&All", "N&o to All", "Yes to &All", "&Help"};
  return kCaptions[Button];
}

int MsgDlgButtonResult(TMsgDlgBtn Button) {
  static const int kResults[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry,
                                 mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone};
  return kResults[Button];
}

void ShowMessage(const std::string& Msg) {
  RunBox("ShowMessage", Application().Title(), Msg, {{"OK", mrOk}}, mrOk, mrOk, 0);
}

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
  static const char* const kCaptions[] = {"Warning", "Error", "Information", "Confirm", ""};
  std::string caption = kCaptions[DlgType];
  if (DlgType == mtCustom) caption = Application().Title();
  std::vector<TButtonDef> defs;
  for (int b = mbYes; b <= mbHelp; ++b) {
    const auto btn = static_cast<TMsgDlgBtn>(b);
    if (Buttons.Contains(btn)) defs.push_back({MsgDlgButtonCaption(btn), MsgDlgButtonResult(btn)});
  }
  if (defs.empty()) defs.push_back({"OK", mrOk});
  // OK, Yes or Retry is the default when offered; Cancel, or else No, answers Escape.
  int def = defs.front().Result;
  if (Buttons.Contains(mbOK)) def = mrOk;
  else if (Buttons.Contains(mbYes)) def = mrYes;
  else if (Buttons.Contains(mbRetry)) def = mrRetry;
  int cancel = Buttons.Contains(mbCancel) ? mrCancel : Buttons.Contains(mbNo) ? mrNo : 0;
  if (defs.size() == 1) cancel = defs.front().Result;
  static const uint32_t kIcons[] = {MB_ICONEXCLAMATION, MB_ICONHAND, MB_ICONASTERISK,
                                    MB_ICONQUESTION, 0};
  return RunBox("MessageDlg", caption, Msg, defs, def, cancel, kIcons[DlgType]);
}

int MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags) {
  std::vector<TButtonDef> defs;
  switch (Flags & 0x0F) {
    case MB_OKCANCEL: defs = {{"OK", IDOK}, {"Cancel", IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE: defs = {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}}; break;
    case MB_YESNOCANCEL: defs = {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}}; break;
    case MB_YESNO: defs = {{"&Yes", IDYES}, {"&No", IDNO}}; break;
    case MB_RETRYCANCEL: defs = {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}}; break;
    default: defs = {{"OK", IDOK}}; break;
  }
  const size_t def_index = std::min<size_t>((Flags >> 8) & 0x0F, defs.size() - 1);
  int cancel = 0;
  for (const TButtonDef& s : defs)
    if (s.Result == IDCANCEL) cancel = IDCANCEL;
  if (defs.size() == 1) cancel = defs.front().Result;
  return RunBox("MessageBox", Caption.empty() ? std::string("Error") : Caption, Text, defs,
                defs[def_index].Result, cancel, Flags & 0xF0);
}

}  // namespace quor
