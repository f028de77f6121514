// The base of the common dialogs (file, colour, font, print): a component whose Execute shows a
// modal form of our own. The backend may answer first (headless: a queued result and value, or
// a queued action that then works the shown form by synthetic input).
#pragma once

#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace quor {

class TCustomForm;

// The extended error codes a dialog reports through LastError.
inline constexpr int FNERR_INVALIDFILENAME = 0x3002;

class TCommonDialog : public TComponent {
 public:
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
  // True when the user confirmed the dialog, false when it was cancelled or could not be shown.
  virtual bool Execute() = 0;
  // Why the last Execute could not show the dialog; 0 when it could.
  int LastError() const { return last_error_; }

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 protected:
  // Offers Form to the backend as a Kind request (Text its proposal); an answer it gives with
  // OK goes to Apply, which tells whether the value was taken. Otherwise the form runs modally
  // and its OK result counts. OnShow and OnClose are raised around it.
  bool RunDialog(TCustomForm& Form, const std::string& Kind, const std::string& Text,
                 const std::function<bool(const std::string& Value)>& Apply);

  int last_error_ = 0;
};

}  // namespace quor
