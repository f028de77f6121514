// Message boxes: ShowMessage, MessageDlg with its types and buttons, and the message box of the
// system API. Headless, the backend answers them from queued responses; with a window backend
// they are modal forms drawn by the toolkit. Including this header gives the common dialogs too
// (file, colour, font, print).
#pragma once

#include <string>

#include "platform/core/Set.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PrintDialogs.h"

namespace quor {

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : uint8_t {
  mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline const TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// A box with the application's title and an OK button.
void ShowMessage(const std::string& Msg);
// A box captioned by its type ("Warning", "Error", "Information", "Confirm"); returns the chosen
// button's result (mrYes, mrOk, ...). Escape gives mrCancel when Cancel is offered.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx = 0);
// The system message box: Flags hold the MB_ button set, icon and default button; returns IDOK...
int MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags = MB_OK);

// The caption of a button ("&Yes", "OK", ...) and the result it gives.
const char* MsgDlgButtonCaption(TMsgDlgBtn Button);
int MsgDlgButtonResult(TMsgDlgBtn Button);

}  // namespace quor
