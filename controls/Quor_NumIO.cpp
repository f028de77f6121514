// The numeric input field: the three scanners behind ParseNumber, the validation of every
// change with the fixed-point rules, and the range setters.
#include "controls/Quor_NumIO.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "base/Quor_stringl.h"
#include "base/Quor_univconst.h"
#include "platform/core/FormatSettings.h"
#include "platform/ui/Application.h"

namespace quor {

namespace {

constexpr double kMaxValue = static_cast<double>(uc_MaxDouble);
// Exponent digits are kept only while the exponent stays at or below this.
constexpr int kMaxExponent = 4200;
constexpr int64_t kInt32Max = 2147483647;

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Decimal text to double without the process locale. The accumulator has the shape
// [+-]digits[.digits][e[+-]digits] (the exponent possibly unfinished).
double DecimalValue(const char* B, const char* E) {
  const char* start = B;
  if (B != E && *B == '+') ++B;  // from_chars takes no plus sign
  double v = 0;
  const auto r = std::from_chars(B, E, v);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the double range either way: strtod in the C locale tells overflow from underflow.
    static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    v = strtod_l(std::string(start, E).c_str(), nullptr, c_locale);
  } else if (r.ec != std::errc()) {
    v = 0;
  }
  return std::clamp(v, -kMaxValue, kMaxValue);
}

enum TCharClass : uint8_t { ccSep, ccBlank, ccSign, ccDigit, ccE, ccOther };
// States 1 to 8 of the decimal scanner, then its two stops.
enum TScanState : uint8_t { s1, s2, s3, s4, s5, s6, s7, s8, ssError, ssEnd };

constexpr TScanState E_ = ssError, N_ = ssEnd;
// By state and character class; with the exponent not allowed, an "E" ends the number.
constexpr TScanState kWithExp[8][6] = {
    {s4, s1, s2, s3, E_, E_}, {s4, E_, E_, s3, E_, E_}, {s4, N_, N_, s3, s6, N_},
    {E_, N_, N_, s5, s6, N_}, {E_, N_, N_, s5, s6, N_}, {E_, E_, s7, s8, E_, N_},
    {E_, E_, E_, s8, E_, N_}, {N_, N_, N_, s8, N_, N_}};
constexpr TScanState kNoExp[8][6] = {
    {s4, s1, s2, s3, E_, E_}, {s4, E_, E_, s3, E_, E_}, {s4, N_, N_, s3, N_, N_},
    {E_, N_, N_, s5, N_, N_}, {E_, N_, N_, s5, N_, N_}, {E_, E_, s7, s8, E_, N_},
    {E_, E_, E_, s8, E_, N_}, {N_, N_, N_, s8, N_, N_}};

struct TSeparators {
  bool Dot = false, Comma = false;
};

// Character classes for each choice of separators (point, comma), indexed by the byte; the
// sentinel 0 counts as "other".
struct TClassTable {
  TCharClass Of[256];
};

constexpr TClassTable MakeClassTable(bool Dot, bool Comma) {
  TClassTable t{};
  for (int c = 0; c < 256; ++c) {
    TCharClass k = ccOther;
    if (c >= '0' && c <= '9') k = ccDigit;
    else if ((c == '.' && Dot) || (c == ',' && Comma)) k = ccSep;
    else if (c == ' ') k = ccBlank;
    else if (c == '+' || c == '-') k = ccSign;
    else if (c == 'e' || c == 'E') k = ccE;
    t.Of[c] = k;
  }
  return t;
}

constexpr TClassTable kClasses[2][2] = {
    {MakeClassTable(false, false), MakeClassTable(false, true)},
    {MakeClassTable(true, false), MakeClassTable(true, true)}};

// The decimal scanner: true when it read the whole text. What it accepts is a prefix of the
// text, so the number is read in place; only commas need a copy that writes them as points.
bool ScanDecimal(std::string_view T, TSeparators Seps, bool ExpAllowed, double& Value) {
  const auto& table = ExpAllowed ? kWithExp : kNoExp;
  const TCharClass* classes = kClasses[Seps.Dot][Seps.Comma].Of;
  size_t keep = 0, pos = 0;  // keep: the accepted prefix (exponent digits beyond the cap left out)
  int exponent = 0;
  bool comma = false;
  TScanState s = s1, next = s1;
  for (;;) {
    // Reading past the end gives a sentinel that counts as "other".
    const char ch = pos < T.size() ? T[pos] : '\0';
    ++pos;
    next = table[s][classes[static_cast<unsigned char>(ch)]];
    if (next == ssError || next == ssEnd) break;
    if (next == s8) {
      exponent = std::min(exponent * 10 + (ch - '0'), kMaxExponent + 1);
      if (exponent <= kMaxExponent) keep = pos;
    } else {
      keep = pos;
      comma = comma || ch == ',';
    }
    s = next;
  }
  --pos;  // back onto the character that ended the scan
  if (next == ssError) {
    Value = 0;
  } else if (!comma) {
    Value = DecimalValue(T.data(), T.data() + keep);
  } else {
    std::string acc(T.substr(0, keep));
    std::replace(acc.begin(), acc.end(), ',', '.');
    Value = DecimalValue(acc.data(), acc.data() + acc.size());
  }
  return pos == T.size();
}

bool ScanInteger(std::string_view T, double& Value) {
  size_t i = T.find_first_not_of(' ');
  if (i == std::string_view::npos) i = T.size();
  bool negative = false;
  if (i < T.size() && (T[i] == '-' || T[i] == '+')) negative = T[i++] == '-';
  int64_t v = 0;
  for (; i < T.size() && IsDigit(T[i]); ++i) {
    v = v * 10 + (T[i] - '0');
    if (v > kInt32Max + 1) return Value = 0, false;
  }
  if (!negative && v > kInt32Max) return Value = 0, false;
  Value = static_cast<double>(negative ? -v : v);
  return i == T.size();
}

int DigitValue(char C) {
  if (IsDigit(C)) return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return 99;
}

bool ScanDigits(std::string_view T, int Base, double& Value) {
  size_t i = T.find_first_not_of(' ');
  if (i == std::string_view::npos) i = T.size();
  if (Base == 16 && i == 0 && !T.empty() && T[0] == '$') ++i;
  int64_t v = 0;
  for (; i < T.size(); ++i) {
    const int d = DigitValue(T[i]);
    if (d >= Base) break;
    v = v * Base + d;
    if (v > kInt32Max) return Value = 0, false;
  }
  Value = static_cast<double>(v);
  return i == T.size();
}

TSeparators Separators(TDecPSep Sep, TInFormat Format) {
  // The fixed-point text is always written with a point, so that notation reads one too.
  const bool fix = Format == itFixPoint;
  switch (Sep) {
    case dsDot: return {true, false};
    case dsComma: return {fix, true};
    case dsBoth: return {true, true};
    default:
      if (FormatSettings.DecimalSeparator == ',') return {fix, true};
      return {true, false};
  }
}

// Case does not matter: the scanners take "e", "E" and hexadecimal digits of either case.
bool Scan(std::string_view Text, TInFormat Format, TDecPSep Sep, double& Value) {
  Value = 0;
  if (Text.empty()) return false;
  const size_t first = Text.find_first_not_of(' ');
  if (first == std::string_view::npos) return true;  // only blanks: 0
  std::string_view v = Text.substr(first);
  if (v.find(' ') != std::string_view::npos) return false;
  if (Format == itDynamic) {
    Format = v[0] == '$' ? itHex : v[0] == '%' ? itBin : v[0] == '&' ? itOct : itExp;
  }
  switch (Format) {
    case itExp: {
      // An exponent still being typed ("1e", "1e-") counts as the number before it: the first
      // "e" of the text is its last character or followed by one sign only.
      size_t e = v.size() - 1;
      if (e > 0 && (v[e] == '+' || v[e] == '-')) --e;
      if ((v[e] == 'e' || v[e] == 'E') &&
          v.substr(0, e).find_first_of("eE") == std::string_view::npos)
        v = v.substr(0, e);
      return ScanDecimal(v, Separators(Sep, Format), true, Value);
    }
    case itFloat:
    case itFixPoint: return ScanDecimal(v, Separators(Sep, Format), false, Value);
    case itInt: return ScanInteger(v, Value);
    case itHex:
      if (v[0] == '$') v.remove_prefix(1);
      return ScanDigits(v, 16, Value);
    case itOct:
      if (v[0] == '&') v.remove_prefix(1);
      return ScanDigits(v, 8, Value);
    case itBin:
      if (v[0] == '%') v.remove_prefix(1);
      return ScanDigits(v, 2, Value);
    default: return false;
  }
}

}  // namespace

bool ParseNumber(std::string_view Text, TInFormat Format, TDecPSep Sep, double& Value) {
  const bool ok = Scan(Text, Format, Sep, Value);
  if (!ok) Value = 0;  // a scanner that stopped early may hold the number before the stop
  return ok;
}

// ---- the control

TNumIO::TNumIO(TComponent* AOwner) : TCustomEdit(AOwner) {
  // The text stored with a form comes after the other properties and is taken as it stands.
  skip_next_change_ = true;
  if (AOwner != nullptr && AOwner->ComponentState().Contains(csDesigning)) {
    range_low_ = -kMaxValue;
    range_high_ = kMaxValue;
  }
}

void TNumIO::Loaded() {
  TCustomEdit::Loaded();
  skip_next_change_ = false;
  // A stored text that is a number in range is what a refused edit goes back to.
  double v = 0;
  if (last_valid_text_.empty() && ParseNumber(Text(), v) && InRange(v)) last_valid_text_ = Text();
}

bool TNumIO::ParseNumber(std::string_view Text, double& Value) const {
  return quor::ParseNumber(Text, input_format_, dec_place_sep_, Value);
}

double TNumIO::Value() const {
  double v = 0;
  return ParseNumber(Text(), v) ? v : 0;
}

void TNumIO::SetTextUnchecked(const std::string& Text) {
  // Only a real change sends the notification that clears the switch.
  if (Text == this->Text()) return;
  skip_next_change_ = true;
  SetText(Text);
  skip_next_change_ = false;
}

void TNumIO::Revalidate() {
  last_valid_text_.clear();
  Validate(false);
}

void TNumIO::SetInputFormat(TInFormat Value) {
  if (Value == input_format_) return;
  input_format_ = Value;
  Revalidate();
}

void TNumIO::SetDecPlaceSep(TDecPSep Value) {
  if (Value == dec_place_sep_) return;
  dec_place_sep_ = Value;
  Revalidate();
}

void TNumIO::SetFixPointDecPlaces(int Value) { fix_point_dec_places_ = std::clamp(Value, 1, 8); }

void TNumIO::SetRangeLow(double Value) {
  if (Value >= range_high_) {
    range_low_ = range_high_;
    range_high_ = Value;
  } else {
    range_low_ = Value;
  }
  Revalidate();
}

void TNumIO::SetRangeHigh(double Value) {
  if (Value > range_low_) {
    range_high_ = Value;
  } else {
    range_high_ = range_low_;
    range_low_ = Value;
  }
  Revalidate();
}

void TNumIO::Assign(TPersistent* Source) {
  if (auto* n = dynamic_cast<TNumIO*>(Source)) {
    input_format_ = n->input_format_;
    beep_ = n->beep_;
    range_low_ = n->range_low_;
    range_high_ = n->range_high_;
    dec_place_sep_ = n->dec_place_sep_;
    return;
  }
  TCustomEdit::Assign(Source);
}

void TNumIO::AssignTo(TPersistent* Dest) {
  if (auto* n = dynamic_cast<TNumIO*>(Dest)) {
    n->Assign(this);
    return;
  }
  TCustomEdit::AssignTo(Dest);
}

void TNumIO::Change() {
  if (skip_next_change_) {
    skip_next_change_ = false;
    return;
  }
  Validate(true);
}

// The fixed-point shape: one point, at most FixPointDecPlaces decimals behind it (more are
// cut). A text without a point is refused once an accepted text had one.
bool TNumIO::FixPointText(std::string& Text, int& Caret) const {
  const size_t p = Text.find('.');
  const size_t lp = last_valid_text_.find('.');
  if (p == std::string::npos) {
    if (lp == std::string::npos) return true;  // the first digits of an empty field
    Caret = lp > 0 ? static_cast<int>(lp) : 1;  // before the point, or behind a leading one
    return false;
  }
  if (Text.find('.', p + 1) != std::string::npos) {
    Caret = lp == std::string::npos ? SelStart() : static_cast<int>(lp) + 1;
    return false;
  }
  const size_t keep = p + 1 + static_cast<size_t>(fix_point_dec_places_);
  if (Text.size() > keep) Text.resize(keep);
  return true;
}

void TNumIO::PutBack(int Caret, bool FromEdit) {
  SetTextUnchecked(last_valid_text_);
  SetSelStart(Caret);
  Repaint();
  if (FromEdit && beep_) quor::Beep();
}

void TNumIO::Validate(bool FromEdit) {
  if (ComponentState().Contains(csDesigning)) return;
  const int caret = SelStart();
  std::string text = Text();
  if (input_format_ == itFixPoint) {
    int at = caret;
    if (!FixPointText(text, at)) {
      PutBack(at, FromEdit);
      return;
    }
  }
  double v = 0;
  if (!ParseNumber(text, v) || !InRange(v)) {
    PutBack(std::max(0, caret - 1), FromEdit);
    return;
  }
  if (input_format_ == itFixPoint) text = strff(v, 1, fix_point_dec_places_);
  // What a later refusal puts back is the text as the field shows it.
  last_valid_text_ = text;
  SetTextUnchecked(text);
  SetSelStart(caret);
  TCustomEdit::Change();
}

}  // namespace quor
