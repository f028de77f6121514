// The link label: what a click opens or starts, and the font swap while the mouse is over it.
#include "controls/Quor_UrlLab.h"

#include "base/Quor_stringl.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"

namespace quor {

namespace {

bool StartsWith(const std::string& S, const char* Prefix) { return S.rfind(Prefix, 0) == 0; }

}  // namespace

TUrlLab::TUrlLab(TComponent* AOwner)
    : TCustomLabel(AOwner), font_active_(std::make_unique<TFont>()),
      font_normal_(std::make_unique<TFont>()) {
  SetShowAccelChar(false);
  font_active_->Assign(Font());
  font_normal_->Assign(Font());
}

TUrlLab::~TUrlLab() = default;

void TUrlLab::Loaded() {
  TCustomLabel::Loaded();
  font_normal_->Assign(Font());
}

void TUrlLab::SetURL(const std::string& Value) {
  url_ = StripLTBlanks(Value);
  if (Visible()) Invalidate();
}

void TUrlLab::SetTaskParams(const std::string& Value) {
  task_params_ = StripLTBlanks(Value);
  if (Visible()) Invalidate();
}

void TUrlLab::SetFontActive(TFont* Value) {
  font_active_->Assign(Value);
  if (hot_) Font()->Assign(font_active_.get());
  if (Visible()) Invalidate();
}

// The font the label had before the mouse came is the one it gets back.
void TUrlLab::MouseEnter() {
  if (Enabled() && !hot_) {
    font_normal_->Assign(Font());
    Font()->Assign(font_active_.get());
    hot_ = true;
  }
  TCustomLabel::MouseEnter();
}

void TUrlLab::MouseLeave() {
  if (Enabled() && hot_) {
    Font()->Assign(font_normal_.get());
    hot_ = false;
  }
  TCustomLabel::MouseLeave();
}

void TUrlLab::Fail(const std::string& Text) const {
  throw EQuorURLLabError("Component \"" + Name() + "\": " + Text);
}

void TUrlLab::Click() {
  if (!url_.empty()) {
    const std::string lower = LowerCase(url_);
    if (StartsWith(lower, "http://") || StartsWith(lower, "https://")) {
      TScreen& screen = Screen();
      const TCursor saved = screen.Cursor();
      screen.SetCursor(crAppStart);
      Application().ProcessMessages();
      Application().Driver().OpenURL(url_);
      screen.SetCursor(saved);
    } else if (LowerCase(ExtractFileExt(url_)) != ".exe") {
      Fail("URL of URLLab is invalid");
    } else {
      // An argument vector for the program itself: no shell ever reads TaskParams.
      const int result = Application().Driver().StartProgram(url_, SplitParameters(task_params_));
      if (result <= 32 && result != -1)
        Fail("Cannot start executable (errnum=" + std::to_string(result) + ")");
    }
  }
  TCustomLabel::Click();
}

}  // namespace quor
