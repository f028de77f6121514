// The numeric label: formatting by notation, the overflow rules and the three-area painting.
#include "controls/Quor_NumLab.h"

#include <algorithm>
#include <cstdint>

#include "base/Quor_quorbase_draw.h"
#include "math/Quor_math1.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MathRtl.h"
#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// Stores a changed value; true when it changed.
template <class T>
bool Change(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

// The 32-bit pattern of the rounded value, as the radix routines take it; false for values
// outside -2^31..2^32-1 (NaN included).
bool Rounded32(double V, int& Pattern) {
  if (!(V >= -2147483648.0 && V <= 4294967295.0)) return false;
  Pattern = static_cast<int>(static_cast<uint32_t>(Round(V)));
  return true;
}

std::string LastChars(const std::string& S, size_t N) {
  return S.size() <= N ? S : S.substr(S.size() - N);
}

constexpr const char* kSampleText = "(8g]}\xC3\x9C\xC3\x84\xC2\xA7";  // "(8g]}ÜÄ§"

}  // namespace

TNumLab::TNumLab(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 160, 28); }

// ---- setters

void TNumLab::SetValue(double Value) {
  // Written as a bit comparison would miss NaN -> NaN; any NaN is the same shown value.
  if (value_ == Value || (IsNan(value_) && IsNan(Value))) return;
  value_ = Value;
  RequestPaint();
}

void TNumLab::SetDisplayType(TDisplay Value) { if (Change(display_type_, Value)) RequestPaint(); }

void TNumLab::SetPrecision(int Value) {
  if (Value < 0) return;
  if (Change(precision_, std::min(Value, 15))) RequestPaint();
}

void TNumLab::SetComma(bool Value) { if (Change(comma_, Value)) RequestPaint(); }
void TNumLab::SetForcePlusSign(bool Value) { if (Change(force_plus_sign_, Value)) RequestPaint(); }
void TNumLab::SetEmpty(bool Value) { if (Change(empty_, Value)) RequestPaint(); }
void TNumLab::SetDTFormat(const std::string& Value) { if (Change(dt_format_, Value)) RequestPaint(); }
void TNumLab::SetStateText(const std::string& Value) { if (Change(state_text_, Value)) RequestPaint(); }
void TNumLab::SetOverflowIndicator(const std::string& Value) {
  if (Change(overflow_indicator_, Value)) RequestPaint();
}
void TNumLab::SetLeftText(const std::string& Value) { if (Change(left_text_, Value)) RequestPaint(); }
void TNumLab::SetRightText(const std::string& Value) { if (Change(right_text_, Value)) RequestPaint(); }

void TNumLab::SetLeftSpace(int Value) {
  if (Value < 0) return;
  if (Change(left_space_, std::min(Value, Width()))) RequestPaint();
}

void TNumLab::SetLabelWidth(int Value) { if (Change(label_width_, std::max(Value, 0))) RequestPaint(); }
void TNumLab::SetAlignment(TAlignment Value) { if (Change(alignment_, Value)) RequestPaint(); }
void TNumLab::SetLeftTextAlignment(TAlignment Value) {
  if (Change(left_text_alignment_, Value)) RequestPaint();
}
void TNumLab::SetRightTextAlignment(TAlignment Value) {
  if (Change(right_text_alignment_, Value)) RequestPaint();
}
void TNumLab::SetFrameStyle(TFrameStyle Value) { if (Change(frame_style_, Value)) RequestPaint(); }

void TNumLab::SetColorScheme(TColorScheme Value) {
  color_scheme_ = Value;
  color_dark_ = Value == csSystem ? clBtnShadow : clGray;
  color_light_ = Value == csSystem ? clBtnHighlight : clWhite;
  RequestPaint();
}

void TNumLab::SetColorLabText(TColor Value) { if (Change(color_lab_text_, Value)) RequestPaint(); }
void TNumLab::SetColorLabBakG(TColor Value) { if (Change(color_lab_bakg_, Value)) RequestPaint(); }
void TNumLab::SetColorOutText(TColor Value) { if (Change(color_out_text_, Value)) RequestPaint(); }
void TNumLab::SetColorOutBakG(TColor Value) { if (Change(color_out_bakg_, Value)) RequestPaint(); }

void TNumLab::SetTransparent(bool Value) {
  if (!Change(transparent_, Value)) return;
  if (Value)
    Invalidate();
  else
    Paint();
}

void TNumLab::EnabledChanged() { Refresh(); }

// A transparent label combines with the pixels beneath it, so only the form's composition can
// draw it; an opaque one paints at once.
void TNumLab::RequestPaint() {
  if (transparent_)
    Invalidate();
  else
    Paint();
}

// ---- formatting

std::string TNumLab::FormatValue() const {
  const int p = precision_;
  const double v = value_;
  int pattern = 0;
  switch (display_type_) {
    case dtFloat: return Format("%*.*g", {1, p, v});
    case dtFixP: return Format("%*.*f", {1, p, v});
    case dtExp: return Format("%*.*e", {1, p, v});
    case dtHex: {
      if (!Rounded32(v, pattern)) return overflow_indicator_;
      const int digits = std::min(p, 8);
      return LastChars(Format("%*.*x", {1, digits, Round(v)}), size_t(digits));
    }
    case dtZeroInt:
      if (!(v >= -2147483648.0 && v <= 2147483647.0)) return overflow_indicator_;
      return Format("%*.*d", {1, p, Round(v)});
    case dtInt:
      // The nearest integer exists only inside the 64-bit range; NaN has none.
      if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) return overflow_indicator_;
      return Format("%*.*d", {1, 0, Round(v)});
    case dtDateTime:
      try {
        return FormatDateTime(dt_format_, v);
      } catch (const Exception&) {
        return overflow_indicator_;  // no calendar date for that value
      }
    case dtState: return state_text_;
    case dtBin:
      if (!Rounded32(v, pattern)) return overflow_indicator_;
      return LastChars(Bin(pattern, uint8_t(std::min(p, 32))), size_t(std::min(p, 32)));
    case dtOct:
      if (!Rounded32(v, pattern)) return overflow_indicator_;
      return LastChars(Octal(pattern, uint8_t(std::min(p, 12))), size_t(std::min(p, 12)));
    case dtDeg: case dtDegMin: case dtDegMinSec: {
      const TDegreeFormat f = display_type_ == dtDeg ? dfDeg : display_type_ == dtDegMin ? dfDegMin : dfDegMinSec;
      std::string s = DegreeToStr(v, f, p);
      return s.empty() ? overflow_indicator_ : s;
    }
    case dtEEng: case dtEEngNoDP: {
      std::string s = EEngStr(v, display_type_ == dtEEng ? p : -p);
      return s.empty() ? overflow_indicator_ : s;
    }
  }
  return overflow_indicator_;
}

// Separator, sign, the application's rewrite, then the width check against the box.
std::string TNumLab::FinalText(TCanvas* C) {
  std::string s = FormatValue();
  const bool plain = display_type_ == dtHex || display_type_ == dtDateTime ||
                     display_type_ == dtState || display_type_ == dtBin;
  if (!plain && s != overflow_indicator_) {
    std::replace(s.begin(), s.end(), comma_ ? '.' : ',', comma_ ? ',' : '.');
    if (force_plus_sign_ && value_ > 0) s.insert(s.begin(), '+');
  }
  if (OnBeforeDisplay) OnBeforeDisplay(this, s);
  if (display_type_ != dtState && C->TextWidth(s) > label_width_ - 6) return overflow_indicator_;
  return s;
}

std::string TNumLab::DisplayText() {
  if (empty_) return {};
  TBitmap probe(1, 1);
  probe.Canvas()->SetFont(Font());
  return FinalText(probe.Canvas());
}

// ---- painting

void TNumLab::Paint() {
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  if (Width() <= 0 || Height() <= 0) return;
  TBitmap bmp(Width(), Height());
  TCanvas* c = bmp.Canvas();
  c->SetFont(Font());
  const int y = (Height() - c->TextHeight(kSampleText)) / 2;
  c->Brush()->SetColor(transparent_ ? clWhite : color_out_bakg_);
  c->FillRect(Rect(0, 0, Width(), Height()));
  PaintOuterTexts(c, y);
  c->Pen()->SetColor(frame_style_ == fsNone ? color_lab_bakg_
                     : frame_style_ == fsEmbossed ? color_light_ : color_dark_);
  c->Brush()->SetColor(color_lab_bakg_);
  DrawFrame(c, frame_style_, left_space_ + 1, 0, left_space_ + label_width_, Height() - 2, clWhite,
            clSilver, clGray, clBlack, clBlack);
  if (!empty_) PaintNumber(c, y);
  CopyToCanvas(bmp);
}

void TNumLab::PaintOuterTexts(TCanvas* C, int Y) {
  const int wl = C->TextWidth(left_text_), wr = C->TextWidth(right_text_);
  const int boxEnd = left_space_ + label_width_;
  const int xl = left_text_alignment_ == taLeftJustify ? 7
                 : left_text_alignment_ == taRightJustify ? left_space_ - wl - 5
                                                          : (left_space_ - wl) / 2;
  const int xr = right_text_alignment_ == taLeftJustify ? boxEnd + 7
                 : right_text_alignment_ == taRightJustify ? Width() - wr - 6
                                                           : (Width() - boxEnd - wr) / 2 + boxEnd + 1;
  C->Brush()->SetStyle(bsClear);
  if (Enabled()) {
    C->Font()->SetColor(color_out_text_);
    C->TextOut(xl, Y, left_text_);
    C->TextOut(xr, Y, right_text_);
    return;
  }
  // Engraved: a white copy one pixel down and right under the shadow-coloured text.
  for (const auto& [dx, colour] : {std::pair{1, clWhite}, std::pair{0, clBtnShadow}}) {
    C->Font()->SetColor(colour);
    C->TextOut(xl + dx, Y + dx, left_text_);
    C->TextOut(xr + dx, Y + dx, right_text_);
  }
}

void TNumLab::PaintNumber(TCanvas* C, int Y) {
  C->Brush()->SetColor(color_lab_bakg_);
  const std::string s = FinalText(C);
  const int w = C->TextWidth(s);
  const int x = alignment_ == taLeftJustify ? left_space_ + 4
                : alignment_ == taRightJustify ? left_space_ + label_width_ - w - 2
                                               : left_space_ + (label_width_ - w) / 2 + 2;
  C->Font()->SetColor(Enabled() ? color_lab_text_ : clBtnShadow);
  C->TextRect(Rect(left_space_ + 3, 2, left_space_ + label_width_ - 1, Height() - 3), x, Y, s);
}

// Transparent: the box keeps an opaque base and the white rest of the bitmap, combined by AND,
// lets the parent's pixels through.
void TNumLab::CopyToCanvas(TBitmap& Bmp) {
  TCanvas* target = Canvas();
  if (!transparent_) {
    target->SetCopyMode(cmSrcCopy);
    target->Draw(0, 0, &Bmp);
    return;
  }
  target->Brush()->SetColor(color_lab_text_ == clBlack ? color_lab_bakg_ : clWhite);
  target->FillRect(Rect(left_space_ + 2, 2, left_space_ + label_width_, Height() - 2));
  target->SetCopyMode(cmSrcAnd);
  target->Draw(0, 0, &Bmp);
  target->SetCopyMode(cmSrcCopy);
}

// ---- mouse and assignment

void TNumLab::MouseMove(TShiftState Shift, int X, int Y) {
  mouse_area_ = X <= left_space_ ? 0 : X <= left_space_ + label_width_ ? 1 : 2;
  TGraphicControl::MouseMove(Shift, X, Y);
}

void TNumLab::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TNumLab*>(Source);
  if (s == nullptr) {
    TGraphicControl::Assign(Source);
    return;
  }
  left_space_ = s->left_space_;
  empty_ = s->empty_;
  label_width_ = s->label_width_;
  precision_ = s->precision_;
  left_text_ = s->left_text_;
  right_text_ = s->right_text_;
  frame_style_ = s->frame_style_;
  alignment_ = s->alignment_;
  right_text_alignment_ = s->right_text_alignment_;
  left_text_alignment_ = s->left_text_alignment_;
  overflow_indicator_ = s->overflow_indicator_;
  value_ = s->value_;
  state_text_ = s->state_text_;
  transparent_ = s->transparent_;
  color_lab_text_ = s->color_lab_text_;
  color_lab_bakg_ = s->color_lab_bakg_;
  color_out_text_ = s->color_out_text_;
  color_out_bakg_ = s->color_out_bakg_;
  color_dark_ = s->color_dark_;
  color_light_ = s->color_light_;
  color_scheme_ = s->color_scheme_;
  display_type_ = s->display_type_;
  RequestPaint();
}

void TNumLab::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TNumLab*>(Dest))
    d->Assign(this);
  else
    TGraphicControl::AssignTo(Dest);
}

}  // namespace quor
