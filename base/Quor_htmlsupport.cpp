// HTML producer and the web text routines. Positions are byte positions in UTF-8 text; the
// markup characters are ASCII, so a tag never starts inside a multi-byte character.
#include "base/Quor_htmlsupport.h"

#include <algorithm>
#include <array>

#include "base/Quor_streams.h"
#include "base/Quor_stringl.h"
#include "platform/core/Codepage.h"
#include "platform/core/SafeSave.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TextFile.h"
#include "platform/core/Utf8.h"

namespace quor {

namespace {

constexpr size_t kMaxTemplateBytes = size_t{256} << 20;
// Longer than any entity HTMLEntityToAnsi knows ("&#x10FFFF;", "&frac34;"), so the search for
// the ";" stays short on text full of "&".
constexpr size_t kMaxEntityLength = 12;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Characters URLEncode writes as "%XX".
constexpr std::array<bool, 256> MakeReservedTable() {
  std::array<bool, 256> t{};
  for (char c : std::string_view("!*'();:@&=+$,/?%#[] ")) t[static_cast<uint8_t>(c)] = true;
  return t;
}
constexpr std::array<bool, 256> kReserved = MakeReservedTable();

}  // namespace

// ---------------------------------------------------------------------------------------------
// Producer

THtmlProducer::THtmlProducer(TComponent* AOwner) : TComponent(AOwner) {}

THtmlProducer::~THtmlProducer() = default;

std::string THtmlProducer::Convert() {
  std::string Result;
  Result.reserve(FTemplate.size());
  FSPos = 0;
  while (FSPos < FTemplate.size()) {
    const size_t Lt = FTemplate.find('<', FSPos);
    if (Lt == std::string::npos) {
      Result.append(FTemplate, FSPos, std::string::npos);
      break;
    }
    Result.append(FTemplate, FSPos, Lt - FSPos);
    FSPos = Lt;
    if (Lt + 1 < FTemplate.size() && FTemplate[Lt + 1] == '#') {
      Result += ConvertTag();
    } else {
      Result += '<';
      ++FSPos;
    }
  }
  FConvertedHTML = std::move(Result);
  return FConvertedHTML;
}

std::string THtmlProducer::ConvertTag() {
  const size_t Start = FSPos;
  const size_t Gt = FTemplate.find('>', Start + 2);
  const size_t End = Gt == std::string::npos ? FTemplate.size() : Gt + 1;
  const size_t InnerEnd = Gt == std::string::npos ? FTemplate.size() : Gt;
  FSPos = End;

  const auto Inner = FTemplate.begin() + static_cast<std::ptrdiff_t>(Start + 2);
  const size_t Blank = static_cast<size_t>(
      std::find(Inner, FTemplate.begin() + static_cast<std::ptrdiff_t>(InnerEnd), ' ') -
      FTemplate.begin());
  const bool HasParams = Blank < InnerEnd;
  const size_t NameEnd = HasParams ? Blank : InnerEnd;
  const std::string Name = AnsiLowerCase(FTemplate.substr(Start + 2, NameEnd - Start - 2));
  const std::string Params =
      HasParams ? StripLTBlanks(FTemplate.substr(Blank + 1, InnerEnd - Blank - 1)) : std::string();
  std::string Replacement = FTemplate.substr(Start, End - Start);
  if (OnHTMLTag) OnHTMLTag(this, Name, Params, Replacement);
  return Replacement;
}

void THtmlProducer::ReadTemplateFromFile(const std::string& FName) {
  TTextFile f;
  AssignFile(f, FName);
  Reset(f);
  // Read straight into the template, and the cap checked per byte: a separate line buffer
  // would hold a second copy of an endless line.
  std::string Text;
  while (!Eof(f)) {
    while (!f.Eoln()) {
      if (Text.size() >= kMaxTemplateBytes) {
        CloseFile(f);
        throw EInOutError("ReadTemplateFromFile: template larger than 256 MiB", ioReadBeyondEnd);
      }
      // Grown by hand so the last step stops at the cap instead of doubling past it.
      if (Text.size() == Text.capacity())
        Text.reserve(std::min(kMaxTemplateBytes, std::max<size_t>(4096, 2 * Text.capacity())));
      char c = 0;
      f.ReadChar(c);
      Text += c;
    }
    f.ReadLine(nullptr);  // only the line end is left
    Text += "\r\n";
  }
  CloseFile(f);
  FTemplate = std::move(Text);
}

void THtmlProducer::ReadTemplateFromStream(TStream* InStream) {
  InStream->SetPosition(0);
  FTemplate = StreamAsString(InStream);
}

void THtmlProducer::WriteConvertedHTMLToFile(const std::string& FName) const {
  SaveFileSafely(FName, [this](TStream& S) {
    S.WriteBuffer(FConvertedHTML.data(), static_cast<int64_t>(FConvertedHTML.size()));
  });
}

TStream* THtmlProducer::ConvertedHTMLAsStream() {
  FStrStream = std::make_unique<TStringStream>(FConvertedHTML);
  FStrStream->SetPosition(0);
  return FStrStream.get();
}

// ---------------------------------------------------------------------------------------------
// URLs

std::string URLEncode(const std::string& s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t n = s.size();
  for (char c : s) n += kReserved[static_cast<uint8_t>(c)] ? 2 : 0;
  std::string r(n, '\0');
  char* o = r.data();
  for (char c : s) {
    const auto b = static_cast<uint8_t>(c);
    if (kReserved[b]) {
      o[0] = '%';
      o[1] = kHex[b >> 4];
      o[2] = kHex[b & 15];
      o += 3;
    } else {
      *o++ = c;
    }
  }
  return r;
}

namespace {

// One pass over s; each "%XX" becomes its byte. Bytes from 128 on that came from escapes are
// reported through HighEscapes, since they still need the UTF-8 check.
std::string DecodeBytes(const std::string& s, bool& HighEscapes) {
  std::string r(s.size(), '\0');
  char* o = r.data();
  const std::size_t n = s.size();
  uint8_t High = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = s[i];
    if (c == '%' && i + 2 < n) {
      const int h = HexValue(s[i + 1]);
      const int l = h >= 0 ? HexValue(s[i + 2]) : -1;
      if (l >= 0) {
        const auto b = static_cast<uint8_t>(h * 16 + l);
        High |= b;
        *o++ = static_cast<char>(b);
        i += 2;
        continue;
      }
    }
    *o++ = c;
  }
  r.resize(static_cast<std::size_t>(o - r.data()));
  HighEscapes = (High & 0x80) != 0;
  return r;
}

// Escaped bytes of one run go in as UTF-8 when they form it, else as Windows-1252 characters.
void AppendEscapedRun(std::string& Out, std::string& Run) {
  if (Run.empty()) return;
  if (IsValidUtf8(Run))
    Out += Run;
  else
    Out += Cp1252ToUtf8(Run);
  Run.clear();
}

// The decoding of text with escaped bytes from 128 on, run by run.
std::string DecodeRuns(const std::string& s) {
  std::string r, Run;
  r.reserve(s.size());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int h = s[i] == '%' && i + 2 < n ? HexValue(s[i + 1]) : -1;
    const int l = h >= 0 ? HexValue(s[i + 2]) : -1;
    if (l < 0) {
      AppendEscapedRun(r, Run);
      r += s[i];
      continue;
    }
    const char b = static_cast<char>(h * 16 + l);
    if (static_cast<uint8_t>(b) < 128 && Run.empty())
      r += b;
    else
      Run += b;
    i += 2;
  }
  AppendEscapedRun(r, Run);
  return r;
}

}  // namespace

std::string URLDecode(const std::string& s) {
  bool HighEscapes = false;
  std::string r = DecodeBytes(s, HighEscapes);
  return HighEscapes ? DecodeRuns(s) : r;
}

std::string ExtractHTTPPath(const std::string& URL) {
  std::string r = URL;
  const size_t Scheme = LowerCase(URL).find("http://");
  if (Scheme != std::string::npos) r.erase(0, Scheme + 7);
  const size_t Slash = r.rfind('/');
  if (Slash != std::string::npos) r.erase(Slash + 1);
  return r;
}

// ---------------------------------------------------------------------------------------------
// Words and entities

int CountWordsHTML(const std::string& s, bool IgnoreNumbers, bool& InTag) {
  int Words = 0;
  int RunLength = 0;  // in characters
  bool RunStartsWithDigit = false;
  size_t i = 0;
  while (i < s.size()) {
    const int cp = Utf8DecodeNext(s, i);
    if (cp == '<') InTag = true;
    if (cp == '>') InTag = false;
    if (InTag) continue;
    if (cp >= 0 && cp < 256 && WordSeps.Contains(static_cast<uint8_t>(cp))) {
      if (RunLength >= 2 && !(IgnoreNumbers && RunStartsWithDigit)) ++Words;
      RunLength = 0;
      continue;
    }
    if (RunLength == 0) RunStartsWithDigit = cp >= '0' && cp <= '9';
    ++RunLength;
  }
  return Words;
}

std::string MakeStringHTMLCompatible(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const size_t At = i;
    int cp = Utf8DecodeNext(s, i);
    if (cp < 0) cp = static_cast<int>(Cp1252ToCodePoint(static_cast<uint8_t>(s[At])));
    switch (cp) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&#39;"; break;
      default:
        if (cp >= 128)
          r += "&#" + std::to_string(cp) + ";";
        else
          r += static_cast<char>(cp);
    }
  }
  return r;
}

namespace {

// Digits of Base from Text[From] up to the final ";": only digits, at least one, a value from
// 1 to U+10FFFF that is no surrogate; else 0.
char32_t NumericReference(const std::string& Text, size_t From, int Base) {
  if (Text.back() != ';' || From + 1 >= Text.size()) return 0;
  uint32_t v = 0;
  for (size_t i = From; i + 1 < Text.size(); ++i) {
    const int d = HexValue(Text[i]);
    if (d < 0 || d >= Base) return 0;
    v = v * static_cast<uint32_t>(Base) + static_cast<uint32_t>(d);
    if (v > 0x10FFFF) return 0;
  }
  if (v == 0 || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  return v;
}

}  // namespace

char32_t HTMLEntityToAnsi(const std::string& Entity) {
  if (Entity.size() < 4) return 0;
  if (Entity[1] == '#') {
    if (Entity[2] == 'x') return NumericReference(Entity, 3, 16);
    return NumericReference(Entity, 2, 10);
  }
  if (Entity == "&quot;") return '"';
  if (Entity == "&nbsp;") return ' ';
  if (Entity == "&amp;") return '&';
  if (Entity == "&lt;") return '<';
  if (Entity == "&gt;") return '>';
  for (int c = HTMLLat1Entities.Low(); c <= HTMLLat1Entities.High(); ++c)
    if (Entity == HTMLLat1Entities[c]) return static_cast<char32_t>(c);
  return 0;
}

std::string ResolveHTMLEntities(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const size_t Amp = s.find('&', i);
    if (Amp == std::string::npos) {
      r.append(s, i, std::string::npos);
      break;
    }
    r.append(s, i, Amp - i);
    const size_t Semi = s.substr(Amp, kMaxEntityLength).find(';');
    const char32_t c =
        Semi != std::string::npos ? HTMLEntityToAnsi(s.substr(Amp, Semi + 1)) : 0;
    if (c != 0) {
      Utf8Append(r, c);
      i = Amp + Semi + 1;
    } else {
      r += '&';
      i = Amp + 1;
    }
  }
  return r;
}

}  // namespace quor
