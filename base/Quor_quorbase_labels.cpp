// Text labels with their XML fragment, date formats and cross-hairs of the base unit.
// The fragment reader takes its file as untrusted: a line, a tag, an element's content and the
// text between two elements each hold at most 1 MiB, so endless input such as /dev/zero ends
// in a failed read instead of in growing memory.
#include "base/Quor_quorbase_labels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Quor_streams.h"
#include "base/Quor_stringl.h"
#include "base/Quor_univconst.h"
#include "platform/graphics/Graphics.h"
#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// ---- number readers of the XML fragment ----------------------------------------------------

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Blanks, optional sign, digits; saturates instead of overflowing on absurdly long numbers.
int ReadDecimal(std::string_view S) {
  size_t i = 0;
  while (i < S.size() && S[i] == ' ') ++i;
  bool negative = false;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) negative = S[i++] == '-';
  // The running value is capped at 2^32 after each digit, so the next v * 10 + 9 stays far inside
  // 64 bits, while the cap itself still lies above INT_MAX. "99999999999" sticks at 4294967296 and
  // the closing clamp turns it into 2147483647, or into INT_MIN when a minus sign came first.
  int64_t v = 0;
  for (; i < S.size() && IsDigit(S[i]); ++i)
    v = std::min<int64_t>(v * 10 + (S[i] - '0'), INT64_C(1) << 32);
  if (negative) v = -v;
  return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// The -1 for any other character doubles as the stop condition of the digit loop in ReadHex.
int HexDigit(char C) {
  if (IsDigit(C)) return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// "$" is skipped only in the very first position; digits beyond 32 bits shift the high ones out.
TColor ReadHex(std::string_view S) {
  size_t i = 0;
  while (i < S.size() && S[i] == ' ') ++i;
  if (i == 0 && !S.empty() && S[0] == '$') i = 1;
  uint32_t v = 0;
  for (; i < S.size() && HexDigit(S[i]) >= 0; ++i)
    v = (v << 4) | static_cast<uint32_t>(HexDigit(S[i]));
  return static_cast<TColor>(v);
}

// Sign, digits, "." or ",", digits, exponent; stops at the first character that does not fit.
// Only the first 19 significant digits count, so long digit strings cannot overflow.
double ReadFloat(std::string_view S) {
  // Nineteen decimal digits stay below 2^64, so a long double with a 64-bit mantissa holds them
  // exactly.
  constexpr int kMaxDigits = 19;
  constexpr int kMaxExponent = 4200;
  size_t i = 0;
  while (i < S.size() && S[i] == ' ') ++i;
  bool negative = false;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) negative = S[i++] == '-';
  long double mantissa = 0;
  int digits = 0;
  int shift = 0;  // decimal exponent of the mantissa's last digit
  // Adds one digit to the mantissa. Leading zeros are not counted as digits, but behind the point
  // they still lower the shift: "0.05" gives mantissa 5 and shift -2. Once 19 digits are taken, a
  // further integer digit only raises the shift, which keeps the magnitude, and a further fraction
  // digit changes nothing.
  auto take = [&](char C, bool Fraction) {
    if (digits < kMaxDigits) {
      mantissa = mantissa * 10 + (C - '0');
      if (mantissa != 0) ++digits;
      if (Fraction) --shift;
    } else if (!Fraction) {
      ++shift;
    }
  };
  for (; i < S.size() && IsDigit(S[i]); ++i) take(S[i], false);
  if (i < S.size() && (S[i] == '.' || S[i] == ',')) {
    for (++i; i < S.size() && IsDigit(S[i]); ++i) take(S[i], true);
  }
  if (i < S.size() && (S[i] == 'E' || S[i] == 'e')) {
    ++i;
    bool expNegative = false;
    if (i < S.size() && (S[i] == '+' || S[i] == '-')) expNegative = S[i++] == '-';
    int exponent = 0;
    // Stops before the digit that would lift the exponent above the limit, so exponent cannot
    // overflow an int. "1E99999" is read as 1E999, which is still beyond a double and ends at the
    // clamp below.
    for (; i < S.size() && IsDigit(S[i]) && exponent * 10 + (S[i] - '0') <= kMaxExponent; ++i)
      exponent = exponent * 10 + (S[i] - '0');
    shift += expNegative ? -exponent : exponent;
  }
  // A zero mantissa skips the power, because zero times an infinite power would be NaN. The clamp
  // then works on the long double, before the cast, so that a huge input ends at the largest
  // double and not at infinity.
  long double v = mantissa == 0 ? 0.0L : mantissa * std::pow(10.0L, static_cast<long double>(shift));
  v = std::clamp(v, -uc_MaxDouble, uc_MaxDouble);
  return static_cast<double>(negative ? -v : v);
}

// Keeps the low 24 bits only, in TColor's own BBGGRR order, so pure red is written as 0000FF.
// Whatever the top byte holds is not stored, and ReadHex gives back a colour with that byte zero.
std::string Hex6(TColor C) { return IntToHex(static_cast<uint32_t>(C) & 0xFFFFFF, 6); }

// ---- reading the fragment ------------------------------------------------------------------

// Far beyond any line, tag or caption of a real fragment.
constexpr size_t kMaxFragmentText = size_t{1} << 20;

// The characters of an open text file, one at a time.
bool NextChar(TTextFile& F, char& C) {
  if (Eof(F)) return false;
  F.ReadChar(C);
  return true;
}

// Reads up to and including the next Stop; false when the file ends first or more than
// kMaxFragmentText characters come before it.
bool ReadUpTo(TTextFile& F, char Stop, std::string& Text) {
  // Text is cleared first and keeps the partial input on failure; ReadElement relies on this when
  // the file ends right behind the closing tag.
  Text.clear();
  // The size is tested before the next character is fetched, so nothing is consumed once the limit
  // is passed. Exactly kMaxFragmentText characters followed by Stop still succeed.
  for (char c; Text.size() <= kMaxFragmentText && NextChar(F, c);) {
    Text += c;
    if (c == Stop) return true;
  }
  return false;
}

// Decides whether a line opens a wanted fragment: it must hold both the root tag and the
// signature, in any case. LowerID has to arrive in lower case, since only the line is converted
// here; an empty one accepts the first fragment met.
bool IsFragmentHeader(const std::string& Line, const std::string& LowerID) {
  const std::string low = AnsiLowerCase(Line);
  if (low.find("<custtextlbl") == std::string::npos || low.find("quorsuite") == std::string::npos)
    return false;
  if (LowerID.empty()) return true;
  const size_t at = low.find("id=\"");
  if (at == std::string::npos) return false;
  const size_t from = at + 4;
  const size_t close = low.find('"', from);
  // Without a closing quote the id runs to the end of the line. Blanks around the id in the file
  // are ignored, those in LowerID are not.
  const size_t length = close == std::string::npos ? std::string::npos : close - from;
  return StripLTBlanks(low.substr(from, length)) == LowerID;
}

// One element: its lower-case name, its attribute text and, for a non-empty element, its
// content. False when the file ends within the element.
struct TElement {
  std::string Name;
  std::string Attributes;
  std::string Content;
};

// Works on the character stream without regard to line ends: it skips to the next "<", takes the
// tag up to ">", and for a tag that is not self-closing reads on to the ">" that ends the closing
// tag. Elements are therefore expected to be flat, with no child elements in the content.
bool ReadElement(TTextFile& F, TElement& E) {
  std::string skipped;
  if (!ReadUpTo(F, '<', skipped)) return false;
  std::string tag;
  if (!ReadUpTo(F, '>', tag)) return false;
  E = {};
  const size_t empty = tag.find("/>");
  const size_t blank = tag.find(' ');
  // A self-closing tag has its name before the first blank and its attributes between that blank
  // and the "/>". For "layer val=3 />" the blank is at 5 and the slash at 12, so six characters
  // from position 6 are taken and trimmed to "val=3". Only this form fills Attributes, so settings
  // kept in attributes must be written self-closing.
  if (empty != std::string::npos) {
    if (blank != std::string::npos && blank < empty) {
      E.Name = tag.substr(0, blank);
      E.Attributes = StripLTBlanks(tag.substr(blank + 1, empty - blank - 1));
    } else {
      E.Name = tag.substr(0, empty);
    }
  } else {
    tag.pop_back();  // the ">"
    E.Name = tag.substr(0, blank);
    std::string rest;
    // For "<caption>Hello</caption>" this reads "Hello</caption>", and the content is what
    // precedes the "</".
    const bool complete = ReadUpTo(F, '>', rest);
    E.Content = rest.substr(0, rest.find("</"));
    // The closing root tag passes through here like an opening one, so the reader looks for one
    // more ">" behind it. At the end of the file there is none, and that must not count as a
    // failure.
    if (!complete && E.Name != "/custtextlbl") return false;
  }
  // The reader compares names in lower case, so tags in the file may use any case.
  E.Name = AnsiLowerCase(E.Name);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TCustomTextLabel

TCustomTextLabel::TCustomTextLabel() : Font_(std::make_unique<TFont>()) {}

// Defined here and not in the header, where TFont is only declared: destroying the unique_ptr
// needs the complete type.
TCustomTextLabel::~TCustomTextLabel() = default;

void TCustomTextLabel::Changed() {
  if (OnChange) OnChange(this);
}

// Turns the call round, so that the copying code exists only once, in Assign of the destination.
// Other destination types are left to the base class.
void TCustomTextLabel::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TCustomTextLabel*>(Dest)) {
    d->Assign(this);
    return;
  }
  TPersistent::AssignTo(Dest);
}

// Copies all settings of another label without raising OnChange; a caller that needs a repaint has
// to call Changed itself.
void TCustomTextLabel::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TCustomTextLabel*>(Source);
  if (s == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  if (s == this) return;
  PosX_ = s->PosX_;
  PosY_ = s->PosY_;
  Layer_ = s->Layer_;
  XShadow_ = s->XShadow_;
  YShadow_ = s->YShadow_;
  ColorShadow_ = s->ColorShadow_;
  Alignment_ = s->Alignment_;
  VertAlign_ = s->VertAlign_;
  AttachDat_ = s->AttachDat_;
  ColorBkg_ = s->ColorBkg_;
  ColorBrd_ = s->ColorBrd_;
  TransPar_ = s->TransPar_;
  // Copies the font's settings, not the pointer, so each label goes on owning its own TFont.
  Font_->Assign(s->Font_.get());
  Caption_ = s->Caption_;
  Mode_ = s->Mode_;
  // The handler is copied as well: from here on the destination reports to the handler of the
  // source, and an owner that wants its own handler must set it again after the assignment.
  OnChange = s->OnChange;
  Visible_ = s->Visible_;
}

void TCustomTextLabel::SetTxtLblPosX(double Value) {
  PosX_ = Value;
  Changed();
}

void TCustomTextLabel::SetTxtLblPosY(double Value) {
  PosY_ = Value;
  Changed();
}

void TCustomTextLabel::SetTxtLblLayer(int Value) {
  if (Value < 1 || Value > 16) return;
  Layer_ = Value;
  Changed();
}

void TCustomTextLabel::SetTxtLblScreenPos(TTxtLblAttachMode Value) {
  AttachDat_ = Value;
  Changed();
}

void TCustomTextLabel::SetTxtLblAlignment(TAlignment Value) {
  Alignment_ = Value;
  Changed();
}

void TCustomTextLabel::SetTxtLblVertAlignment(TVerticalAlignment Value) {
  VertAlign_ = Value;
  Changed();
}

void TCustomTextLabel::SetTxtLblColorBkg(TColor Value) {
  ColorBkg_ = Value;
  Changed();
}

void TCustomTextLabel::SetTxtLblColorBrd(TColor Value) {
  ColorBrd_ = Value;
  Changed();
}

void TCustomTextLabel::SetTxtLblColorShadow(TColor Value) {
  ColorShadow_ = Value;
  Changed();
}

void TCustomTextLabel::SetTxtLblShadowDx(int Value) {
  XShadow_ = Value;
  Changed();
}

void TCustomTextLabel::SetTxtLblShadowDy(int Value) {
  YShadow_ = Value;
  Changed();
}

void TCustomTextLabel::SetTxtLblVisible(bool Value) {
  Visible_ = Value;
  Changed();
}

void TCustomTextLabel::SetTxtLblTranspar(bool Value) {
  TransPar_ = Value;
  Changed();
}

void TCustomTextLabel::SetTxtLblMode(TTxtLblMode Value) {
  Mode_ = Value;
  Changed();
}

void TCustomTextLabel::SetTxtLblFont(TFont* Value) {
  // Null leaves the font as it is, and the label's own font needs no copy. Both still notify, so
  // code that edited Font() in place can pass it back here to report the change.
  if (Value != nullptr && Value != Font_.get()) Font_->Assign(Value);
  Changed();
}

void TCustomTextLabel::SetTxtLblCaption(const std::string& Value) {
  std::string s = Value;
  // The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative, count
  // as a control character and be blanked. Tabs and carriage returns do become blanks, so "a\r\nb"
  // is stored as "a \nb".
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 && c != '\n') c = ' ';
  Caption_ = std::move(s);
  Changed();
}

void TCustomTextLabel::WriteToOpenXMLFile(TTextFile& OutFile, bool WriteHeader,
                                          const std::string& ID, int Indent) const {
  // At least one blank is put before each padded line, even for an indent of 0 or less.
  const std::string pad(static_cast<size_t>(std::clamp(Indent, 1, 255)), ' ');
  auto line = [&](const std::string& Text) { WriteLn(OutFile, pad + Text); };
  auto flag = [](bool B) { return std::string(B ? "1" : "0"); };

  if (WriteHeader) line("<?xml version=\"1.0\"?>");
  WriteLn(OutFile);
  // This line also shields the root tag when several fragments share a file. After a closing root
  // tag ReadElement consumes text up to the next ">", which is the end of this comment or of the
  // XML declaration; without either, it would swallow the next fragment's header.
  line("<!-- TCustomTextLabel / Quorkit -->");
  // Tag, signature and id must stay together on one line, because IsFragmentHeader judges single
  // lines.
  line("<custtextlbl sig=\"QuorSuite\" vers=\"1.0\" id=\"" + ID + "\">");
  line("  <posxy x=" + StrE(PosX_, 12) + " y=" + StrE(PosY_, 12) + " />");
  line("  <caption>" + Caption_ + "</caption>");
  line("  <colors brd=$" + Hex6(ColorBrd_) + " bg=$" + Hex6(ColorBkg_) + " shdw=$" +
       Hex6(ColorShadow_) + " />");
  line("  <shadowofs dx=" + IntToStr(XShadow_) + " dy=" + IntToStr(YShadow_) + " />");
  line("  <layer val=" + IntToStr(Layer_) + " />");
  line("  <transparent val=" + flag(TransPar_) + " />");
  line("  <visible val=" + flag(Visible_) + " />");
  // The enum values index the name tables directly, and the reader turns a name back into its
  // index, so the order of a table must match its enum.
  line(std::string("  <alignment horiz=") + xmlAlignment[Alignment_] +
       " vert=" + xmlVerticalAlignment[VertAlign_] + " />");
  line(std::string("  <attachmode val=") + xmlTxtLblAttachMode[AttachDat_] + " />");
  std::string styles;
  // Walks the style enum from bold to strike-out and joins the names of the styles that are set
  // with single blanks; a plain font gives an empty style text.
  for (uint8_t f = fsBold; f <= fsStrikeOut; ++f) {
    if (!Font_->Style().Contains(static_cast<TFontStyle>(f))) continue;
    if (!styles.empty()) styles += ' ';
    styles += xmlFontStyle[f];
  }
  line("  <font name=\"" + Font_->Name() + "\" size=" + IntToStr(Font_->Size()) + " color=$" +
       Hex6(Font_->Color()) + " style=\"" + styles + "\" />");
  line(std::string("  <style val=") + xmlTxtLblMode[Mode_] + " />");
  line("</custtextlbl>");
}

// Works in two stages on one file position: whole lines until a header matches, then elements
// character by character. Text that follows the header on its own line is consumed with it, so the
// first element has to start on a later line.
bool TCustomTextLabel::ReadFromOpenXMLFile(TTextFile& InFile, const std::string& ID) {
  const std::string lowerID = AnsiLowerCase(ID);
  for (;;) {
    if (Eof(InFile)) return false;
    std::string header;
    // Any result other than 1 ends the search, so an overlong line fails the read and is not
    // skipped.
    if (ReadBoundedLine(InFile, header, kMaxFragmentText) != 1) return false;
    if (IsFragmentHeader(header, lowerID)) break;
  }

  TElement e;
  // Elements without a branch below, such as the font, are read and passed over, and their
  // settings keep the values the label had before. Fields are stored directly and not through the
  // setters, which would notify once for each value.
  while (ReadElement(InFile, e)) {
    auto attr = [&](const char* Name) { return ScanForXMLAttrib(e.Attributes, Name); };
    if (e.Name == "posxy") {
      PosX_ = ReadFloat(attr("x"));
      PosY_ = ReadFloat(attr("y"));
    } else if (e.Name == "colors") {
      ColorBrd_ = ReadHex(attr("brd"));
      ColorBkg_ = ReadHex(attr("bg"));
      ColorShadow_ = ReadHex(attr("shdw"));
    } else if (e.Name == "shadowofs") {
      XShadow_ = ReadDecimal(attr("dx"));
      YShadow_ = ReadDecimal(attr("dy"));
    } else if (e.Name == "layer") {
      Layer_ = ReadDecimal(attr("val"));
    } else if (e.Name == "transparent") {
      // Only the number 1 means true; 0, 2 or text without leading digits gives false.
      TransPar_ = ReadDecimal(attr("val")) == 1;
    } else if (e.Name == "visible") {
      Visible_ = ReadDecimal(attr("val")) == 1;
    } else if (e.Name == "alignment") {
      // An unknown name yields a negative index and leaves the current alignment in place, so no
      // value outside the enum is stored.
      if (const int h = XmlNameToIndex(xmlAlignment, attr("horiz")); h >= 0)
        Alignment_ = static_cast<TAlignment>(h);
      if (const int v = XmlNameToIndex(xmlVerticalAlignment, attr("vert")); v >= 0)
        VertAlign_ = static_cast<TVerticalAlignment>(v);
    } else if (e.Name == "caption") {
      Caption_ = e.Content;
    } else if (e.Name == "/custtextlbl") {
      // Success is reported here alone, once the closing root tag has been seen.
      Changed();
      return true;
    }
  }
  // The file ended before the closing tag: keep what was read, and say so.
  Changed();
  return false;
}

// ---------------------------------------------------------------------------------------------
// TDTLabel

void TDTLabel::Changed() {
  if (OnChange) OnChange(this);
}

void TDTLabel::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TDTLabel*>(Dest)) {
    d->Assign(this);
    return;
  }
  TPersistent::AssignTo(Dest);
}

// Copies the format settings and the handler, and stays silent: no OnChange is raised for the new
// values.
void TDTLabel::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDTLabel*>(Source);
  if (s == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  TimeFormat_ = s->TimeFormat_;
  DateSeparator_ = s->DateSeparator_;
  TimeSeparator_ = s->TimeSeparator_;
  YearLength_ = s->YearLength_;
  MonthName_ = s->MonthName_;
  DateOrder_ = s->DateOrder_;
  DateForTime_ = s->DateForTime_;
  OnChange = s->OnChange;
}

void TDTLabel::SetDAteOrder(TDateOrder Value) {
  DateOrder_ = Value;
  Changed();
}

void TDTLabel::SetTimeFormat(TTimeFormat Value) {
  TimeFormat_ = Value;
  Changed();
}

void TDTLabel::SetDateSeparator(char Value) {
  // An unchanged value returns early and so spares the owner a needless repaint.
  if (Value == DateSeparator_) return;
  DateSeparator_ = Value;
  Changed();
}

void TDTLabel::SetTimeSeparator(char Value) {
  if (Value == TimeSeparator_) return;
  TimeSeparator_ = Value;
  Changed();
}

void TDTLabel::SetYearLength(TYearLength Value) {
  if (Value == YearLength_) return;
  YearLength_ = Value;
  Changed();
}

void TDTLabel::SetDateForTime(TDateForTime Value) {
  if (Value == DateForTime_) return;
  DateForTime_ = Value;
  Changed();
}

void TDTLabel::SetMonthName(bool Value) {
  if (Value == MonthName_) return;
  MonthName_ = Value;
  Changed();
}

// ---------------------------------------------------------------------------------------------
// TCrossHair

void TCrossHair::Changed() {
  if (OnChange) OnChange(this);
}

void TCrossHair::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TCrossHair*>(Dest)) {
    d->Assign(this);
    return;
  }
  TPersistent::AssignTo(Dest);
}

// As with the label, the handler is replaced together with the settings and no change is reported.
void TCrossHair::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TCrossHair*>(Source);
  if (s == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  PosX_ = s->PosX_;
  PosY_ = s->PosY_;
  Color_ = s->Color_;
  Mode_ = s->Mode_;
  LineType_ = s->LineType_;
  LineWid_ = s->LineWid_;
  Layer_ = s->Layer_;
  OnChange = s->OnChange;
}

void TCrossHair::SetCrossHPosX(double Value) {
  PosX_ = Value;
  Changed();
}

void TCrossHair::SetCrossHPosY(double Value) {
  PosY_ = Value;
  Changed();
}

void TCrossHair::SetCrossHColor(TColor Value) {
  Color_ = Value;
  Changed();
}

void TCrossHair::SetCrossHMode(TCrossHMode Value) {
  Mode_ = Value;
  Changed();
}

void TCrossHair::SetCrossHLineType(TPenStyle Value) {
  LineType_ = Value;
  Changed();
}

void TCrossHair::SetCrossHLineWid(int Value) {
  LineWid_ = Value;
  Changed();
}

void TCrossHair::SetCrossHLayer(int Value) {
  // Out-of-range layers are moved to the nearest limit, so 20 becomes 16, and they still notify;
  // the text label ignores such values instead. A new cross-hair starts at layer 0, which this
  // setter cannot bring back.
  Layer_ = std::clamp(Value, 1, 16);
  Changed();
}

void TCrossHair::SetPos(double X, double Y) {
  // Both coordinates change under one notification, so a handler does not see the new X with the
  // old Y, as it would after two separate setter calls.
  if (X == PosX_ && Y == PosY_) return;
  PosX_ = X;
  PosY_ = Y;
  Changed();
}

}  // namespace quor
