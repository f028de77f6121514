// The font dialog: the installed families (Screen.Fonts, read through fontconfig), the styles,
// sizes, underline and strike-out, and a sample drawn in the choice. Headless, a queued value
// "Family" or "Family;Size;Styles" (letters B, I, U, S) sets the font.
#pragma once

#include <memory>

#include "platform/graphics/Graphics.h"
#include "platform/ui/CommonDialog.h"

namespace quor {

class TFontDialog : public TCommonDialog {
 public:
  explicit TFontDialog(TComponent* AOwner);
  ~TFontDialog() override;

  // The proposed and chosen font; a cancelled dialog leaves it as it was.
  TFont* Font() const { return font_.get(); }
  void SetFont(TFont* Value) { font_->Assign(Value); }
  // The range of sizes the user may type, in points; 0 for no limit.
  int MinFontSize() const { return min_size_; }
  void SetMinFontSize(int Value) { min_size_ = Value; }
  int MaxFontSize() const { return max_size_; }
  void SetMaxFontSize(int Value) { max_size_ = Value; }

  bool Execute() override;

 private:
  std::unique_ptr<TFont> font_;
  int min_size_ = 0, max_size_ = 0;
};

}  // namespace quor
