// Binary values, lines, numbers and XML-like tags on streams and text files.
// Scanners read through a small look-ahead buffer and give back what they did not use, so a
// routine moves the stream exactly past the bytes it consumed.
#include "base/Quor_streams.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cstring>
#include <span>

#include "base/Quor_stringl.h"
#include "base/Quor_univconst.h"
#include "platform/core/Codepage.h"
#include "platform/core/Extended.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf8.h"

namespace quor {

namespace {

// Bytes of a stream one at a time; unused bytes are given back on destruction, and the small
// block keeps the seek back short.
class TStreamBytes : public TStreamByteReader {
 public:
  explicit TStreamBytes(TStream* Stream) : TStreamByteReader(Stream, true, 256) {}
};

// Lower case of a Windows-1252 byte, for searches that ignore case.
uint8_t FoldCp1252(uint8_t B) {
  static const std::array<uint8_t, 256> kTable = [] {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const uint32_t cp = Cp1252ToCodePoint(static_cast<uint8_t>(b));
      const int lower = CodePointToCp1252(CodePointToLower(cp));
      t[static_cast<size_t>(b)] = static_cast<uint8_t>(lower >= 0 ? lower : b);
    }
    return t;
  }();
  return kTable[B];
}

uint8_t FoldAscii(uint8_t B) { return B >= 'A' && B <= 'Z' ? static_cast<uint8_t>(B + 32) : B; }

// S in Windows-1252; false when S holds a character the code page lacks (or invalid UTF-8),
// which no byte of a stream can then match.
bool ToCp1252Exactly(std::string_view S, std::string& Out) {
  Out.clear();
  size_t pos = 0;
  while (pos < S.size()) {
    const int cp = Utf8DecodeNext(S, pos);
    const int b = cp < 0 ? -1 : CodePointToCp1252(static_cast<uint32_t>(cp));
    if (b < 0) return false;
    Out += static_cast<char>(b);
  }
  return true;
}

std::string FoldBytes(std::string_view S) {
  std::string r(S);
  for (char& c : r) c = static_cast<char>(FoldCp1252(static_cast<uint8_t>(c)));
  return r;
}

// Reads N bytes, zero-filling what the stream does not deliver. False on a short read.
template <size_t N>
bool ReadBytes(TStream* Stream, std::array<uint8_t, N>& B) {
  const int64_t n = std::max<int64_t>(0, Stream->Read(B.data(), static_cast<int64_t>(N)));
  for (size_t i = static_cast<size_t>(std::min<int64_t>(n, N)); i < N; ++i) B[i] = 0;
  return n >= static_cast<int64_t>(N);
}

template <size_t N>
uint64_t LittleEndian(const std::array<uint8_t, N>& B) {
  uint64_t v = 0;
  for (size_t i = 0; i < N; ++i) v |= static_cast<uint64_t>(B[i]) << (8 * i);
  return v;
}

}  // namespace

// ---- binary values --------------------------------------------------------------------------

void WriteStringStream(TStream* Stream, const std::string& S) {
  const std::string bytes = Utf8ToCp1252(S);
  constexpr size_t kChunk = 4096;
  for (size_t at = 0; at < bytes.size(); at += kChunk)
    Stream->WriteBuffer(bytes.data() + at,
                        static_cast<int64_t>(std::min(kChunk, bytes.size() - at)));
}

void WriteLnStream(TStream* Stream, const std::string& S) {
  WriteStringStream(Stream, S);
  Stream->WriteBuffer("\r\n", 2);
}

void WriteExtendedToStream(TStream* Stream, long double X) {
  uint8_t b[10];
  EncodeExtended(X, b);
  Stream->WriteBuffer(b, 10);
}

void WriteLongintToStream(TStream* Stream, int N) {
  const auto u = static_cast<uint32_t>(N);
  const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                        static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
  Stream->WriteBuffer(b, 4);
}

long double ReadExtendedFromStream(TStream* Stream, bool& Failed) {
  std::array<uint8_t, 10> b;
  Failed = !ReadBytes(Stream, b);
  return DecodeExtended(b.data());
}

double ReadDoubleFromStream(TStream* Stream, bool& Failed) {
  std::array<uint8_t, 8> b;
  Failed = !ReadBytes(Stream, b);
  return std::bit_cast<double>(LittleEndian(b));
}

float ReadSingleFromStream(TStream* Stream, bool& Failed) {
  std::array<uint8_t, 4> b;
  Failed = !ReadBytes(Stream, b);
  return std::bit_cast<float>(static_cast<uint32_t>(LittleEndian(b)));
}

int ReadLongintFromStream(TStream* Stream, bool& Failed) {
  std::array<uint8_t, 4> b;
  Failed = !ReadBytes(Stream, b);
  return static_cast<int>(static_cast<uint32_t>(LittleEndian(b)));
}

// ---- lines and texts ------------------------------------------------------------------------

std::string ReadLnStream(TStream* Stream, bool& AtEnd, int LineEndMode) {
  AtEnd = false;
  TStreamBytes in(Stream);
  std::string line;
  int prev = -1;
  uint8_t b = 0;
  for (;;) {
    if (!in.Next(b)) {
      AtEnd = true;
      break;
    }
    if (b >= 32 || b == 9) {
      line += static_cast<char>(b);
    } else {
      bool ends = false;
      switch (LineEndMode) {
        case 0: ends = b == 10; break;
        case 1: ends = b == 13; break;
        case 2: ends = b == 10 || b == 13; break;
        case 3: ends = b == 13 && prev == 10; break;
        case 4: ends = b == 10 && prev == 13; break;
        default: break;
      }
      if (ends) break;
    }
    prev = b;
  }
  return Cp1252ToUtf8(line);
}

int ReadBoundedLine(TTextFile& F, std::string& Line, size_t MaxLength) {
  Line.clear();
  if (F.Eof()) return 0;
  while (!F.Eoln()) {
    if (Line.size() == MaxLength) return -1;
    char c = 0;
    F.ReadChar(c);
    Line += c;
  }
  F.ReadLine(nullptr);  // only the line end is left
  return 1;
}

std::string StreamAsString(TStream* Stream) {
  const int64_t left = Stream->Size() - Stream->Position();
  if (left <= 0) return {};
  std::string bytes(static_cast<size_t>(left), '\0');
  const int64_t n = Stream->Read(bytes.data(), left);
  bytes.resize(static_cast<size_t>(std::clamp<int64_t>(n, 0, left)));
  return Cp1252ToUtf8(bytes);
}

bool FindInStream(TStream* Stream, uint8_t B) {
  TStreamBytes in(Stream);
  uint8_t b = 0;
  while (in.Next(b))
    if (b == B) return true;
  return false;
}

std::string ReadStreamUntil(TStream* Stream, const std::string& SearchText, int& Status) {
  Status = -1;
  std::string target;
  if (!ToCp1252Exactly(SearchText, target)) target.clear();  // cannot occur: never found
  target = FoldBytes(target);
  std::string text;
  std::string folded;
  TStreamBytes in(Stream);
  for (uint8_t b = 0; in.Next(b);) {
    text += static_cast<char>(b);
    folded += static_cast<char>(FoldCp1252(b));
    if (!target.empty() && folded.ends_with(target)) {
      Status = 0;
      break;
    }
  }
  return Cp1252ToUtf8(text);
}

int CountLinesInStream(TStream* Stream) {
  const int64_t start = Stream->Position();
  int64_t lines = 0;
  {
    TStreamByteReader in(Stream, false, 65536);
    for (std::span<const uint8_t> a = in.Ahead(); !a.empty(); in.Skip(a.size()), a = in.Ahead())
      lines += std::count(a.begin(), a.end(), '\n');
  }
  Stream->SetPosition(start);
  return static_cast<int>(std::min<int64_t>(lines, INT_MAX));
}

// ---- numbers --------------------------------------------------------------------------------

int ScanStreamDecimal(TStream* Stream) {
  TStreamBytes in(Stream);
  uint8_t b = 0;
  bool have = in.Next(b);
  while (have && (b == ' ' || b == 13 || b == 10)) have = in.Next(b);
  bool negative = false;
  if (have && (b == '-' || b == '+')) {
    negative = b == '-';
    have = in.Next(b);
  }
  // The byte that ends the digits is consumed with them.
  uint32_t value = 0;
  while (have && b >= '0' && b <= '9') {
    value = value * 10u + static_cast<uint32_t>(b - '0');
    have = in.Next(b);
  }
  return static_cast<int>(negative ? 0u - value : value);
}

namespace {

enum TNumClass : uint8_t { ncSep, ncDigit, ncSign, ncExp, ncBlank, ncOther };

constexpr int kEnd = 0;
constexpr int kFail = -1;

// Next state after a character class; states 1..8 as in the scanner's description.
int NextNumState(int State, TNumClass C, bool AllowExponent) {
  const int exponent = AllowExponent ? 6 : kEnd;
  switch (State) {
    case 1: {
      constexpr int t[] = {4, 3, 2, kFail, 1, kFail};
      return t[C];
    }
    case 2: {
      constexpr int t[] = {4, 3, kFail, kFail, kFail, kFail};
      return t[C];
    }
    case 3: {
      const int t[] = {4, 3, kEnd, exponent, kEnd, kEnd};
      return t[C];
    }
    case 4: {
      const int t[] = {kFail, 5, kEnd, exponent, kEnd, kEnd};
      return t[C];
    }
    case 5: {
      const int t[] = {kFail, 5, kEnd, exponent, kEnd, kEnd};
      return t[C];
    }
    case 6: {
      constexpr int t[] = {kFail, 8, 7, kFail, kFail, kFail};
      return t[C];
    }
    case 7: {
      constexpr int t[] = {kFail, 8, kFail, kFail, kFail, kFail};
      return t[C];
    }
    default: {
      constexpr int t[] = {kEnd, 8, kEnd, kEnd, kEnd, kEnd};
      return t[C];
    }
  }
}

// The value of a scanned number text: digits, at most one ".", an optional "E" with sign and
// digits. Out of range reads as the clamped bound or as zero; a text with no digits as 0.
double NumberTextValue(std::string Text) {
  bool negative = false;
  if (!Text.empty() && (Text[0] == '+' || Text[0] == '-')) {
    negative = Text[0] == '-';
    Text.erase(0, 1);
  }
  double v = 0;
  const auto r = std::from_chars(Text.data(), Text.data() + Text.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow when the first significant digit stands above the units after the exponent.
    const size_t e = Text.find('E');
    const std::string_view mantissa = std::string_view(Text).substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    long long magnitude = static_cast<long long>(point) - static_cast<long long>(first);
    if (first > point) ++magnitude;
    long long exp10 = 0;
    if (e != std::string::npos && e + 1 < Text.size()) {
      const char* digits = Text.data() + e + 1 + (Text[e + 1] == '+' ? 1 : 0);
      std::from_chars(digits, Text.data() + Text.size(), exp10);
    }
    v = magnitude + exp10 > 0 ? static_cast<double>(uc_MaxDouble) : 0.0;
  } else if (r.ec != std::errc() || r.ptr != Text.data() + Text.size()) {
    v = 0;
  }
  v = std::min(v, static_cast<double>(uc_MaxDouble));
  return negative ? -v : v;
}

}  // namespace

double ScanStreamFPNum(TStream* Stream, bool AllowExponent, int DecSepMode) {
  TStreamBytes in(Stream);
  std::string text;
  int state = 1;
  int exponent = 0;  // magnitude of the exponent read so far, saturated
  for (;;) {
    uint8_t b = 0;
    char c = in.Next(b) ? static_cast<char>(b) : 'Z';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    const bool sep = (c == '.' && (DecSepMode == 1 || DecSepMode == 3)) ||
                     (c == ',' && (DecSepMode == 2 || DecSepMode == 3));
    TNumClass cls = ncOther;
    if (sep) cls = ncSep;
    else if (c >= '0' && c <= '9') cls = ncDigit;
    else if (c == '+' || c == '-') cls = ncSign;
    else if (c == 'E') cls = ncExp;
    else if (c == ' ' || c == 9 || c == 13 || c == 10) cls = ncBlank;
    const int next = NextNumState(state, cls, AllowExponent);
    if (next == kFail) return 0;
    if (next == kEnd) break;
    if (static_cast<uint8_t>(c) > 32 && exponent <= 4200) text += sep ? '.' : c;
    if (next == 8 && cls == ncDigit) exponent = std::min(exponent * 10 + (c - '0'), 1000000);
    state = next;
  }
  if (!text.empty() && text.back() == '.') text += '0';
  return NumberTextValue(text);
}

// ---- XML-like tags --------------------------------------------------------------------------

std::string ScanForXMLAttrib(const std::string& AttrText, const std::string& AttrName) {
  const std::string wanted = AnsiLowerCase(AttrName);
  const std::string& t = AttrText;
  const size_t n = t.size();
  // Only the blank separates: a tab or line end belongs to the name or value it stands in.
  auto blank = [](char c) { return c == ' '; };
  size_t i = 0;
  while (i < n) {
    std::string name;
    std::string value;
    bool assigned = false;
    while (i < n) {
      const char c = t[i++];
      if (c == '=') {
        assigned = true;
        break;
      }
      if (c == '"') return {};
      name += c;
    }
    if (assigned) {
      while (i < n && blank(t[i])) ++i;
      if (i < n && t[i] == '"') {
        const size_t close = t.find('"', i + 1);
        const size_t stop = close == std::string::npos ? n : close;
        value = t.substr(i + 1, stop - i - 1);
        i = close == std::string::npos ? n : close + 1;
      } else if (i < n && t[i] == '=') {
        return {};
      } else {
        while (i < n) {
          const char c = t[i++];
          if (blank(c) || c == '"') break;
          if (c == '=') return {};
          value += c;
        }
      }
    }
    if (AnsiLowerCase(StripLTBlanks(name)) == wanted) return value;
  }
  return {};
}

namespace {

struct TStreamTagSource {
  TStreamBytes Bytes;
  bool Next(uint8_t& B) { return Bytes.Next(B); }
  bool ReadThrough(char Delim, std::string& Out) {
    uint8_t b = 0;
    bool any = false;
    while (Bytes.Next(b)) {
      any = true;
      Out += static_cast<char>(b);
      if (b == static_cast<uint8_t>(Delim)) break;
    }
    return any;
  }
  static uint8_t Fold(uint8_t B) { return FoldCp1252(B); }
  static std::string Text(const std::string& Raw) { return Cp1252ToUtf8(Raw); }
};

// Text files hold UTF-8 as stored: only ASCII letters fold, so multi-byte characters stay whole.
struct TTextFileTagSource {
  TTextFile& File;
  bool ReadThrough(char Delim, std::string& Out) {
    return File.ReadThrough(Delim, Out, std::string::npos);
  }
  static uint8_t Fold(uint8_t B) { return FoldAscii(B); }
  static std::string Text(const std::string& Raw) { return Raw; }
};


// Whether the tail of Text, folded, is Closing (already folded).
template <typename Source>
bool EndsWithFolded(const std::string& Text, const std::string& Closing) {
  if (Text.size() < Closing.size()) return false;
  const size_t at = Text.size() - Closing.size();
  for (size_t k = 0; k < Closing.size(); ++k)
    if (static_cast<char>(Source::Fold(static_cast<uint8_t>(Text[at + k]))) != Closing[k]) return false;
  return true;
}

// ASCII-only names fold alike under both lower-casings: compare those without building copies.
bool SameTagName(const std::string& Key, const std::string& Name) {
  auto Ascii = [](const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
  };
  if (!Ascii(Key) || !Ascii(Name)) return AnsiLowerCase(Key) == AnsiLowerCase(Name);
  if (Key.size() != Name.size()) return false;
  for (size_t k = 0; k < Key.size(); ++k)
    if (FoldAscii(static_cast<uint8_t>(Key[k])) != FoldAscii(static_cast<uint8_t>(Name[k]))) return false;
  return true;
}

template <typename Source>
int ReadNextTag(Source& In, const TStrArray& TagList, std::string& Attributes,
                std::string& Content) {
  Attributes.clear();
  Content.clear();
  std::string tag, skipped;
  do {
    tag.clear();
    bool opened = false;
    for (;;) {
      skipped.clear();
      if (!In.ReadThrough('<', skipped)) break;
      if (skipped.back() == '<') {
        opened = true;
        break;
      }
    }
    if (opened) In.ReadThrough('>', tag);
  } while (!tag.empty() && tag[0] == '!');

  const size_t blank = std::min(tag.find(' '), tag.size());
  const bool hasEnd = !tag.empty() && tag.back() == '>';
  size_t close = hasEnd ? tag.size() - 1 : tag.size();  // where the attributes stop
  bool empty = false;
  if (const size_t slash = tag.find("/>"); slash != std::string::npos) {
    close = slash;
    empty = true;
  } else if (!tag.empty() && tag[0] == '?') {
    // A processing instruction has no closing tag: reading content would take the whole rest.
    if (close >= 1 && tag[close - 1] == '?') --close;
    empty = true;
  }
  std::string name = tag.substr(0, std::min(blank, close));
  if (blank < close)
    Attributes = StripLTBlanks(In.Text(tag.substr(blank + 1, close - blank - 1)));
  for (char& c : name) c = static_cast<char>(Source::Fold(static_cast<uint8_t>(c)));

  if (!empty && !name.empty() && name[0] != '/') {
    const std::string closing = "</" + name + ">";
    std::string content;
    // Each piece ends at a '>' (or the end of the input), the only place a closing tag ends.
    while (In.ReadThrough('>', content))
      if (content.back() == '>' && EndsWithFolded<Source>(content, closing)) {
        content.resize(content.size() - closing.size());
        break;
      }
    Content = In.Text(content);
  }

  if (TagList.empty()) return -1;
  const std::string key = In.Text(name);
  for (size_t i = 0; i < TagList.size(); ++i)
    if (SameTagName(key, TagList[i])) return static_cast<int>(i);
  return static_cast<int>(TagList.size()) - 1;
}

}  // namespace

int ReadNextTagInStream(TStream* Stream, const TStrArray& TagList, std::string& Attributes,
                        std::string& Content) {
  TStreamTagSource in{TStreamBytes(Stream)};
  return ReadNextTag(in, TagList, Attributes, Content);
}

int ReadNextTagInTextFile(TTextFile& F, const TStrArray& TagList, std::string& Attributes,
                          std::string& Content) {
  TTextFileTagSource in{F};
  return ReadNextTag(in, TagList, Attributes, Content);
}

}  // namespace quor
