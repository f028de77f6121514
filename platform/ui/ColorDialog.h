// The colour dialog: 48 basic colours, 16 custom ones, a preview and red, green and blue fields;
// "Add to Custom Colors" keeps the colour in CustomColors ("ColorA=BBGGRR" ... "ColorP=...").
// Headless, a queued value names the colour ("clRed", "$0000FF").
#pragma once

#include <memory>

#include "platform/core/StringList.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/ui/CommonDialog.h"

namespace quor {

class TColorDialog : public TCommonDialog {
 public:
  explicit TColorDialog(TComponent* AOwner);
  ~TColorDialog() override;

  TColor Color() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }
  // Lines "ColorA=BBGGRR" (hexadecimal) for the 16 custom slots A ... P; others are ignored.
  TStrings* CustomColors() const { return custom_.get(); }
  void SetCustomColors(TStrings* Value) { custom_->Assign(Value); }

  bool Execute() override;

 private:
  TColor color_ = clBlack;
  std::unique_ptr<TStringList> custom_;
};

}  // namespace quor
