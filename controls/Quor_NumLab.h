// The numeric label: one number in a framed box, a caption to its left and a unit text to its
// right, in one of fifteen notations, with an overflow text and a last-moment rewrite of the
// text. Stands on the toolkit's windowless control and the number texts of the math library.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Quor_quorbase.h"
#include "platform/ui/Controls.h"

namespace quor {

enum TDisplay : uint8_t {
  dtFloat,
  dtFixP,
  dtExp,
  dtHex,
  dtZeroInt,
  dtInt,
  dtDateTime,
  dtState,
  dtBin,
  dtOct,
  dtDeg,
  dtDegMin,
  dtDegMinSec,
  dtEEng,
  dtEEngNoDP
};

// Called with the formatted text just before it is measured and drawn; the handler may change it.
using TBeforeDisplayEvent = std::function<void(TObject* Sender, std::string& Text)>;

class TNumLab : public TGraphicControl {
 public:
  explicit TNumLab(TComponent* AOwner);

  double Value() const { return value_; }
  void SetValue(double Value);
  TDisplay DisplayType() const { return display_type_; }
  void SetDisplayType(TDisplay Value);
  // Decimals, significant digits or digit count by notation; 0 lets the hexadecimal, binary
  // and octal types show the digits the value needs.
  int Precision() const { return precision_; }
  void SetPrecision(int Value);
  bool Comma() const { return comma_; }
  void SetComma(bool Value);
  bool ForcePlusSign() const { return force_plus_sign_; }
  void SetForcePlusSign(bool Value);
  bool Empty() const { return empty_; }
  void SetEmpty(bool Value);
  const std::string& DTFormat() const { return dt_format_; }
  void SetDTFormat(const std::string& Value);
  const std::string& StateText() const { return state_text_; }
  void SetStateText(const std::string& Value);
  const std::string& OverflowIndicator() const { return overflow_indicator_; }
  void SetOverflowIndicator(const std::string& Value);
  const std::string& LeftText() const { return left_text_; }
  void SetLeftText(const std::string& Value);
  const std::string& RightText() const { return right_text_; }
  void SetRightText(const std::string& Value);
  int LeftSpace() const { return left_space_; }
  void SetLeftSpace(int Value);
  int LabelWidth() const { return label_width_; }
  void SetLabelWidth(int Value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TAlignment LeftTextAlignment() const { return left_text_alignment_; }
  void SetLeftTextAlignment(TAlignment Value);
  TAlignment RightTextAlignment() const { return right_text_alignment_; }
  void SetRightTextAlignment(TAlignment Value);
  TFrameStyle FrameStyle() const { return frame_style_; }
  void SetFrameStyle(TFrameStyle Value);
  TColorScheme ColorScheme() const { return color_scheme_; }
  void SetColorScheme(TColorScheme Value);
  TColor ColorLabText() const { return color_lab_text_; }
  void SetColorLabText(TColor Value);
  TColor ColorLabBakG() const { return color_lab_bakg_; }
  void SetColorLabBakG(TColor Value);
  TColor ColorOutText() const { return color_out_text_; }
  void SetColorOutText(TColor Value);
  TColor ColorOutBakG() const { return color_out_bakg_; }
  void SetColorOutBakG(TColor Value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value);

  // Where the mouse last moved: 0 left text, 1 number box, 2 right text.
  int MouseArea() const { return mouse_area_; }

  // The text the box shows: formatted, rewritten by OnBeforeDisplay and replaced by the
  // overflow text when it does not fit. Empty when Empty is set (the event is not raised then).
  std::string DisplayText();

  void Assign(TPersistent* Source) override;
  void AssignTo(TPersistent* Dest) override;

  TBeforeDisplayEvent OnBeforeDisplay;

 protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void EnabledChanged() override;

 private:
  std::string FormatValue() const;
  std::string FinalText(TCanvas* C);
  void PaintOuterTexts(TCanvas* C, int Y);
  void PaintNumber(TCanvas* C, int Y);
  void CopyToCanvas(TBitmap& Bmp);
  void RequestPaint();

  double value_ = 0;
  TDisplay display_type_ = dtFixP;
  int precision_ = 2;
  bool comma_ = false;
  bool force_plus_sign_ = false;
  bool empty_ = false;
  std::string dt_format_ = "mmm-dd, yyyy";
  std::string state_text_ = "undefined";
  std::string overflow_indicator_ = "*********";
  std::string left_text_;
  std::string right_text_;
  int left_space_ = 35;
  int label_width_ = 80;
  TAlignment alignment_ = taCenter;
  TAlignment left_text_alignment_ = taRightJustify;
  TAlignment right_text_alignment_ = taLeftJustify;
  TFrameStyle frame_style_ = fsLowered;
  TColorScheme color_scheme_ = csBWG;
  TColor color_dark_ = clGray;
  TColor color_light_ = clWhite;
  TColor color_lab_text_ = clBlack;
  TColor color_lab_bakg_ = clBtnFace;
  TColor color_out_text_ = clBlack;
  TColor color_out_bakg_ = clBtnFace;
  bool transparent_ = false;
  int mouse_area_ = 0;
};

}  // namespace quor
