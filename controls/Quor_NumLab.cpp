// The numeric label: formatting by notation, the overflow rules and the three-area painting.
#include "controls/Quor_NumLab.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "base/Quor_quorbase_draw.h"
#include "controls/internal/Quor_setters.h"
#include "math/Quor_math1.h"
#include "platform/core/DateTime.h"
#include "platform/core/MathRtl.h"
#include "platform/core/SysUtils.h"

namespace quor {

using detail::ChangeField;

namespace {

// The 32-bit pattern of the rounded value, as the radix routines take it; false for values
// outside -2^31..2^32-1 (NaN included).
bool Rounded32(double V, int& Pattern) {
  // The range test is negated as a whole because every ordered comparison with NaN is false; this
  // way NaN takes the rejecting branch instead of reaching Round.
  if (!(V >= -2147483648.0 && V <= 4294967295.0)) return false;
  // Going through uint32_t keeps the low 32 bits, so a negative number and its unsigned twin share
  // one pattern: -1 and 4294967295 both become FFFFFFFF.
  Pattern = static_cast<int>(static_cast<uint32_t>(Round(V)));
  return true;
}

std::string LastChars(const std::string& S, size_t N) {
  return S.size() <= N ? S : S.substr(S.size() - N);
}

constexpr double kFirstDay = -693593.0;      // 0001-01-01 as days since 1899-12-30
// Exclusive bound: 2958465 is the last valid day, and a time of day on it, such as 2958465.75,
// must still pass the test in FormatValue.
constexpr double kDayAfterLast = 2958466.0;  // 10000-01-01

// Measured for its height and not drawn. Paint derives the common row of captions and number from
// it, so the row does not depend on their contents.
constexpr const char* kSampleText = "(8g]}\xC3\x9C\xC3\x84\xC2\xA7";  // "(8g]}ÜÄ§"

// The digits a radix text needs: leading zeros go, one digit always stays.
std::string OwnDigits(const std::string& S) {
  // "00001234" becomes "1234" and "0000" becomes "0"; an empty text stays empty, which the size
  // test below guarantees without an underflow of size() - 1.
  const size_t first = S.find_first_not_of('0');
  return first == std::string::npos ? S.substr(S.empty() ? 0 : S.size() - 1) : S.substr(first);
}

// The last min(P, Max) digits of a radix text, or with P 0 (no digit count asked for) the
// digits the value needs; cutting to no digits at all would leave an empty box.
std::string RadixDigits(const std::string& Full, int P, int Max) {
  if (P == 0) return OwnDigits(Full);
  return LastChars(Full, size_t(std::min(P, Max)));
}

// The integer notations: the rounded value where it has a text in that notation, else nothing.
std::optional<std::string> IntegerText(TDisplay Type, double V, int P) {
  int pattern = 0;
  switch (Type) {
    case dtHex: {
      // For hexadecimal only the range verdict of Rounded32 counts; the text is made from the
      // rounded value itself, not from the pattern.
      if (!Rounded32(V, pattern)) return std::nullopt;
      const int digits = P == 0 ? 8 : std::min(P, 8);
      // The precision of %x is a minimum and shortens nothing, so the text is cut to its low
      // digits here. 4660 is hexadecimal 1234: P 2 shows "34", while P 0 pads it to "00001234" and
      // then strips it back to "1234".
      return RadixDigits(LastChars(Format("%*.*x", {1, digits, Round(V)}), size_t(digits)), P, 8);
    }
    case dtZeroInt:
      if (!(V >= -2147483648.0 && V <= 2147483647.0)) return std::nullopt;
      // The precision pads with leading zeros without cutting: 5 with P 3 reads "005", and 12345
      // keeps its five digits.
      return Format("%*.*d", {1, P, Round(V)});
    case dtInt:
      // The nearest integer exists only inside the 64-bit range; NaN has none.
      if (!(V >= -9223372036854775808.0 && V < 9223372036854775808.0)) return std::nullopt;
      // The precision is fixed at 0, so the Precision property has no effect on this notation,
      // unlike dtZeroInt.
      return Format("%*.*d", {1, 0, Round(V)});
    case dtBin:
      if (!Rounded32(V, pattern)) return std::nullopt;
      // With P 0 all 32 places are requested, so no set bit is lost before the leading zeros are
      // stripped; 5 then reads "101".
      return RadixDigits(Bin(pattern, uint8_t(P == 0 ? 32 : std::min(P, 32))), P, 32);
    default:  // dtOct
      if (!Rounded32(V, pattern)) return std::nullopt;
      // Twelve octal digits hold 36 bits, enough for any 32-bit pattern, which needs at most
      // eleven.
      return RadixDigits(Octal(pattern, uint8_t(P == 0 ? 12 : std::min(P, 12))), P, 12);
  }
}

// Angles and engineering texts; empty for values they cannot write.
std::string AngleOrEngText(TDisplay Type, double V, int P) {
  // The empty result is a signal, not a text: FormatValue turns it into the overflow indicator.
  if (!std::isfinite(V)) return {};
  switch (Type) {
    case dtDeg: return DegreeToStr(V, dfDeg, P);
    case dtDegMin: return DegreeToStr(V, dfDegMin, P);
    case dtDegMinSec: return DegreeToStr(V, dfDegMinSec, P);
    case dtEEng: return EEngStr(V, P);
    default: return EEngStr(V, -P);  // dtEEngNoDP: the prefix stands for the point
  }
}

}  // namespace

// With the default left space of 35 and box width of 80, a width of 160 leaves 45 pixels for the
// right text.
TNumLab::TNumLab(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 160, 28); }

// ---- setters

void TNumLab::SetValue(double Value) {
  // NaN never equals itself; a NaN over a NaN changes nothing shown.
  if (value_ == Value || (IsNan(value_) && IsNan(Value))) return;
  value_ = Value;
  RequestPaint();
}

void TNumLab::SetDisplayType(TDisplay Value) {
  // The setters repaint only when ChangeField reports a change. For an opaque label that repaint
  // happens inside the setter call, so OnBeforeDisplay can run before the setter returns.
  if (ChangeField(display_type_, Value)) RequestPaint();
}

void TNumLab::SetPrecision(int Value) {
  // A negative count is ignored and keeps the old precision, while a large one is capped: 20 is
  // stored as 15. FormatValue therefore works with 0 to 15.
  if (Value < 0) return;
  if (ChangeField(precision_, std::min(Value, 15))) RequestPaint();
}

void TNumLab::SetComma(bool Value) {
  if (ChangeField(comma_, Value)) RequestPaint();
}
void TNumLab::SetForcePlusSign(bool Value) {
  if (ChangeField(force_plus_sign_, Value)) RequestPaint();
}
void TNumLab::SetEmpty(bool Value) {
  if (ChangeField(empty_, Value)) RequestPaint();
}
void TNumLab::SetDTFormat(const std::string& Value) {
  if (ChangeField(dt_format_, Value)) RequestPaint();
}
void TNumLab::SetStateText(const std::string& Value) {
  if (ChangeField(state_text_, Value)) RequestPaint();
}
void TNumLab::SetOverflowIndicator(const std::string& Value) {
  if (ChangeField(overflow_indicator_, Value)) RequestPaint();
}
void TNumLab::SetLeftText(const std::string& Value) {
  if (ChangeField(left_text_, Value)) RequestPaint();
}
void TNumLab::SetRightText(const std::string& Value) {
  if (ChangeField(right_text_, Value)) RequestPaint();
}

void TNumLab::SetLeftSpace(int Value) {
  if (Value < 0) return;
  // The limit is the width at the time of this call; a later resize does not adjust the stored
  // value.
  if (ChangeField(left_space_, std::min(Value, Width()))) RequestPaint();
}

void TNumLab::SetLabelWidth(int Value) {
  if (ChangeField(label_width_, std::max(Value, 0))) RequestPaint();
}
void TNumLab::SetAlignment(TAlignment Value) {
  if (ChangeField(alignment_, Value)) RequestPaint();
}
void TNumLab::SetLeftTextAlignment(TAlignment Value) {
  if (ChangeField(left_text_alignment_, Value)) RequestPaint();
}
void TNumLab::SetRightTextAlignment(TAlignment Value) {
  if (ChangeField(right_text_alignment_, Value)) RequestPaint();
}
void TNumLab::SetFrameStyle(TFrameStyle Value) {
  if (ChangeField(frame_style_, Value)) RequestPaint();
}

void TNumLab::SetColorScheme(TColorScheme Value) {
  color_scheme_ = Value;
  // The two frame shades are derived from the scheme here and merely read by Paint, so a new
  // scheme has to set both before the repaint.
  color_dark_ = Value == csSystem ? clBtnShadow : clGray;
  color_light_ = Value == csSystem ? clBtnHighlight : clWhite;
  RequestPaint();
}

void TNumLab::SetColorLabText(TColor Value) {
  if (ChangeField(color_lab_text_, Value)) RequestPaint();
}
void TNumLab::SetColorLabBakG(TColor Value) {
  if (ChangeField(color_lab_bakg_, Value)) RequestPaint();
}
void TNumLab::SetColorOutText(TColor Value) {
  if (ChangeField(color_out_text_, Value)) RequestPaint();
}
void TNumLab::SetColorOutBakG(TColor Value) {
  if (ChangeField(color_out_bakg_, Value)) RequestPaint();
}

void TNumLab::SetTransparent(bool Value) {
  if (!ChangeField(transparent_, Value)) return;
  if (Value)
    Invalidate();
  else
    Paint();
}

// The enabled state selects the number's colour and the engraved look of the captions, so a change
// of it needs a redraw.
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
  switch (display_type_) {
    case dtFloat: return Format("%*.*g", {1, p, v});
    case dtFixP: return Format("%*.*f", {1, p, v});
    case dtExp: return Format("%*.*e", {1, p, v});
    case dtHex:
    case dtZeroInt:
    case dtInt:
    case dtBin:
    // A value without a text in the notation shows the indicator: 3000000000 fits dtInt but is
    // beyond the signed 32-bit limit of dtZeroInt.
    case dtOct: return IntegerText(display_type_, v, p).value_or(overflow_indicator_);
    case dtDateTime:
      // Calendar dates run from 0001-01-01 to 9999-12-31.
      if (!(v >= kFirstDay && v < kDayAfterLast)) return overflow_indicator_;
      return FormatDateTime(dt_format_, v);
    case dtState: return state_text_;
    default: {
      std::string s = AngleOrEngText(display_type_, v, p);
      return s.empty() ? overflow_indicator_ : s;
    }
  }
}

// Separator, sign, the application's rewrite, then the width check against the box.
std::string TNumLab::FinalText(TCanvas* C) {
  std::string s = FormatValue();
  const bool plain = display_type_ == dtHex || display_type_ == dtDateTime ||
                     display_type_ == dtState || display_type_ == dtBin;
  // Dates, state texts and radix digits may contain points or commas of their own or need none, so
  // they skip this step. The indicator is skipped too, or its characters could be altered and a
  // plus put before it.
  if (!plain && s != overflow_indicator_) {
    // The swap runs in both directions, so the separator follows Comma whichever of the two the
    // formatting routine wrote: 3.14 reads "3,14" with Comma set.
    std::replace(s.begin(), s.end(), comma_ ? '.' : ',', comma_ ? ',' : '.');
    if (force_plus_sign_ && value_ > 0) s.insert(s.begin(), '+');
  }
  // The handler comes before the width check, so a text it lengthens is measured as well, and one
  // it shortens may fit again.
  if (OnBeforeDisplay) OnBeforeDisplay(this, s);
  // Six pixels are kept for frame and padding: a box of 80 accepts texts up to 74 wide. State
  // texts are exempt and rely on the clipping rectangle in PaintNumber; the indicator itself is
  // not measured.
  if (display_type_ != dtState && C->TextWidth(s) > label_width_ - 6) return overflow_indicator_;
  return s;
}

std::string TNumLab::DisplayText() {
  if (empty_) return {};
  // Measuring needs only a canvas with the label's font, so one pixel is enough and the text can
  // be asked for without painting.
  TBitmap probe(1, 1);
  probe.Canvas()->SetFont(Font());
  return FinalText(probe.Canvas());
}

// ---- painting

void TNumLab::Paint() {
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  if (Width() <= 0 || Height() <= 0) return;
  // Everything is composed in a bitmap and copied in one step, so no half-drawn state appears on
  // the screen.
  TBitmap bmp(Width(), Height());
  TCanvas* c = bmp.Canvas();
  c->SetFont(Font());
  const int y = (Height() - c->TextHeight(kSampleText)) / 2;
  // White is the neutral value for the AND copy in CopyToCanvas: where the bitmap stays white, the
  // parent's pixels come through unchanged.
  c->Brush()->SetColor(transparent_ ? clWhite : color_out_bakg_);
  c->FillRect(Rect(0, 0, Width(), Height()));
  // The captions come before the box, so the box lies on top where a long caption reaches into it.
  PaintOuterTexts(c, y);
  // Without a frame the pen takes the box colour, so a line drawn with it does not stand out.
  c->Pen()->SetColor(frame_style_ == fsNone       ? color_lab_bakg_
                     : frame_style_ == fsEmbossed ? color_light_
                                                  : color_dark_);
  c->Brush()->SetColor(color_lab_bakg_);
  DrawFrame(c, frame_style_, left_space_ + 1, 0, left_space_ + label_width_, Height() - 2, clWhite,
            clSilver, clGray, clBlack, clBlack);
  if (!empty_) PaintNumber(c, y);
  CopyToCanvas(bmp);
}

void TNumLab::PaintOuterTexts(TCanvas* C, int Y) {
  const int wl = C->TextWidth(left_text_), wr = C->TextWidth(right_text_);
  const int boxEnd = left_space_ + label_width_;
  // With a left space of 35 and a text 20 wide, right alignment starts at 10 and centring at 7. A
  // text wider than its space gives a negative start and is cut at the control's edge.
  const int xl = left_text_alignment_ == taLeftJustify    ? 7
                 : left_text_alignment_ == taRightJustify ? left_space_ - wl - 5
                                                          : (left_space_ - wl) / 2;
  const int xr = right_text_alignment_ == taLeftJustify ? boxEnd + 7
                 : right_text_alignment_ == taRightJustify
                     ? Width() - wr - 6
                     : (Width() - boxEnd - wr) / 2 + boxEnd + 1;
  // The clear brush keeps the background behind the glyphs, and in the engraved case stops the
  // second pass from erasing the first.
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
  // FinalText measures on the canvas that draws the text, so the font set by Paint must already be
  // in place.
  const std::string s = FinalText(C);
  const int w = C->TextWidth(s);
  // For a box from 35 with width 80 and a text 30 wide, x is 39, 83 or 62 for left, right and
  // centre.
  const int x = alignment_ == taLeftJustify    ? left_space_ + 4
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
  // AND with black text gives black on any base, so the box colour can lie beneath it. Other text
  // colours would be altered by that base; over white they keep their value.
  target->Brush()->SetColor(color_lab_text_ == clBlack ? color_lab_bakg_ : clWhite);
  target->FillRect(Rect(left_space_ + 2, 2, left_space_ + label_width_, Height() - 2));
  target->SetCopyMode(cmSrcAnd);
  target->Draw(0, 0, &Bmp);
  // The copy mode belongs to the control's canvas and outlasts this call, so it is set back for
  // later drawing.
  target->SetCopyMode(cmSrcCopy);
}

// ---- mouse and assignment

void TNumLab::MouseMove(TShiftState Shift, int X, int Y) {
  // Both borders belong to the area on their left: with the defaults X 35 gives 0, 36 to 115 give
  // 1 and 116 gives 2. The area is set before the inherited call, so code run from there sees the
  // new one.
  mouse_area_ = X <= left_space_ ? 0 : X <= left_space_ + label_width_ ? 1 : 2;
  TGraphicControl::MouseMove(Shift, X, Y);
}

void TNumLab::Assign(TPersistent* Source) {
  // The cast also yields null for a null source, which then goes to the base class like any
  // foreign type.
  auto* s = dynamic_cast<TNumLab*>(Source);
  if (s == nullptr) {
    TGraphicControl::Assign(Source);
    return;
  }
  // Fields are written directly instead of through the setters, so the label repaints once at the
  // end and not with a half-copied state.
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
  // Copying to another label reuses Assign, which keeps the list of copied fields in one place.
  if (auto* d = dynamic_cast<TNumLab*>(Dest))
    d->Assign(this);
  else
    TGraphicControl::AssignTo(Dest);
}

}  // namespace quor
