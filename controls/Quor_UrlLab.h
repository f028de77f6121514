// The link label: a caption that opens a web address or starts a program when clicked, shown
// in its active font while the mouse is over it. Stands on the toolkit's label and the
// platform's URL opener and program start (never a shell).
#pragma once

#include <memory>
#include <string>

#include "base/Quor_quorbase.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/StdCtrls.h"

namespace quor {

class EQuorURLLabError : public EQuorError {
 public:
  using EQuorError::EQuorError;
};

class TUrlLab : public TCustomLabel {
 public:
  explicit TUrlLab(TComponent* AOwner);
  ~TUrlLab() override;

  // A web address (http or https) or the path of a program ending in ".exe"; blanks at both
  // ends are dropped.
  const std::string& URL() const { return url_; }
  void SetURL(const std::string& Value);
  // The program's arguments: split at blanks, double quotes grouping; no other character is
  // special.
  const std::string& TaskParams() const { return task_params_; }
  void SetTaskParams(const std::string& Value);
  // The font shown while the mouse is over the label (a copy is kept).
  TFont* FontActive() const { return font_active_.get(); }
  void SetFontActive(TFont* Value);

  // Opens the address or starts the program, then OnClick; EQuorURLLabError when URL is
  // neither or the program cannot start.
  void Click() override;
  void Loaded() override;

 protected:
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  [[noreturn]] void Fail(const std::string& Text) const;
  std::string url_;
  std::string task_params_;
  std::unique_ptr<TFont> font_active_;
  std::unique_ptr<TFont> font_normal_;
  bool hot_ = false;
};

}  // namespace quor
