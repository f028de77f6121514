// The map's XML-like files: calibration data sets, landmarks and the symbol table. Writers and
// readers share one frame (root element with sig, vers and id, child elements one or two to a
// line); readers keep every line and tag bounded so that a damaged file cannot exhaust memory.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "geo/Quor_geomap.h"
#include "math/Quor_matrix.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SafeSave.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TextFile.h"

namespace quor {

// Turns calibration data, landmarks and symbols into tagged text and back. Writers build the whole
// text in memory through helpers that escape strings and format numbers without regard to locale,
// then hand it over in one piece. Readers wrap a file or stream in a TXmlLineSource, call FindRoot
// first to select the data set by id, then call NextTag until the closing tag or TagInvalid.
// Attribute text goes through TAttrs and the Scan helpers, which turn unreadable values into zero
// or a default, while a bad graticule line type or point count throws. Names and numbers are tied
// by array position, so the name tables must keep their order.
const std::array<const char*, 10> LMTypeNames = {"Plus",      "Square",  "Triangle", "Circle",
                                                 "ArrowFrom", "ArrowTo", "CrossBox", "Spade",
                                                 "Cross",     "User-Defined"};

namespace {

// The part of a line beyond this length is read and dropped, so the next line still starts at its
// proper place.
constexpr size_t MaxLineBytes = size_t(1) << 20;
// The limit applies to the unconsumed text in the buffer and is tested before a line is appended,
// so the buffer can pass it by one line.
constexpr size_t MaxTagBytes = size_t(16) << 20;
// The position of the last entry of TagNames. The readers stop their loops at this value, so an
// element missing from TagNames ends the reading of its data set.
constexpr int TagInvalid = 15;
// The positions are the numbers the readers test, such as 1 for "/geomap" or 7 for "landmark".
// Inserting or moving an entry means changing those tests too, and the names must be lower case
// because NextTag lowers what it reads.
const char* const TagNames[16] = {"geomap",    "/geomap",   "calline",     "corners",
                                  "resolution", "gmlandmarks", "/gmlandmarks", "landmark",
                                  "calquads",  "lmsymbols", "/lmsymbols",  "symbol",
                                  "utmzone",   "utmsouth",  "ellipsoid",   "invalidtag"};
// The position is the value cast to and from TCalibModel. The last entry, 6, is also what CalText
// writes for any model number above the range.
const char* const ModelNames[7] = {"parabolicip", "biquadraticpn", "conicconformal",
                                   "millercylindrical", "equirect", "utm", "undefined"};
// ReadLine ends a line at either character, so this pair gives the readers one extra empty line,
// which holds no tag and changes nothing.
constexpr const char* Eol = "\r\n";

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Control characters count as blanks along with the space. The result points into the caller's
// text, which has to outlive it.
std::string_view TrimView(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}

std::string Trim(const std::string& s) { return std::string(TrimView(s)); }

// The casts to unsigned char are needed because std::tolower is undefined for negative values,
// which bytes above 127 can be where char is signed.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Escaping lets quotes, "<" and "&" in captions, identifiers and font names survive; files
// without entities read as before.
std::string Escape(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s) {
    // Each input character is looked at once, so the "&" of an entity just added is not escaped
    // again: a<b becomes a&lt;b.
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&apos;"; break;
      default: r += c;
    }
  }
  return r;
}

// The caller has already excluded surrogates and values above 0x10FFFF. As an example, 0xE9 takes
// the second branch: 0xE9 >> 6 is 3, giving C3, and the low six bits 0x29 give A9.
void AppendUtf8(std::string& r, uint32_t cp) {
  if (cp < 0x80) {
    r += char(cp);
  } else if (cp < 0x800) {
    r += char(0xC0 | (cp >> 6));
    r += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    r += char(0xE0 | (cp >> 12));
    r += char(0x80 | ((cp >> 6) & 0x3F));
    r += char(0x80 | (cp & 0x3F));
  } else {
    r += char(0xF0 | (cp >> 18));
    r += char(0x80 | ((cp >> 12) & 0x3F));
    r += char(0x80 | ((cp >> 6) & 0x3F));
    r += char(0x80 | (cp & 0x3F));
  }
}

// Unknown or malformed entities stay as written.
std::string Unescape(const std::string& s) {
  if (s.find('&') == std::string::npos) return s;
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      r += s[i];
      continue;
    }
    const size_t semi = s.find(';', i);
    // An entity name may have up to nine characters, enough for "#x10FFFF". A semicolon further
    // away belongs to ordinary text, and the "&" is then copied as it is.
    if (semi == std::string::npos || semi - i > 10) {
      r += s[i];
      continue;
    }
    const std::string e = s.substr(i + 1, semi - i - 1);
    bool ok = true;
    if (e == "amp") r += '&';
    else if (e == "lt") r += '<';
    else if (e == "gt") r += '>';
    else if (e == "quot") r += '"';
    else if (e == "apos") r += '\'';
    else if (e.size() > 1 && e[0] == '#') {
      const bool hex = e[1] == 'x' || e[1] == 'X';
      const char* first = e.data() + (hex ? 2 : 1);
      const char* last = e.data() + e.size();
      uint32_t cp = 0;
      const auto res = std::from_chars(first, last, cp, hex ? 16 : 10);
      // The whole text after "#" or "#x" must be digits of the chosen base. Zero, surrogates and
      // values past the Unicode range are refused, so AppendUtf8 gets only code points it can
      // encode.
      ok = first != last && res.ec == std::errc() && res.ptr == last && cp > 0 && cp <= 0x10FFFF &&
           !(cp >= 0xD800 && cp <= 0xDFFF);
      if (ok) AppendUtf8(r, cp);
    } else {
      ok = false;
    }
    // On success the loop's own increment steps past the semicolon. On failure only the "&" is
    // copied and the characters after it pass through as plain text. Resolved text is not scanned
    // again, so "&amp;lt;" gives "&lt;".
    if (ok) i = semi;
    else r += s[i];
  }
  return r;
}

// At most n bytes, not splitting a UTF-8 sequence.
std::string Cut(const std::string& s, size_t n) {
  // Past this test s[n] exists and is the first byte to be dropped. If it is a continuation byte
  // the cut moves back to the start of that character: a two-byte letter cut at 1 leaves an empty
  // string.
  if (s.size() <= n) return s;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

// Shortest text that reads back to the same double, "." whatever the locale.
std::string FloatText(double x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

// The buffer holds the 309 integer digits of the largest double with sign, point and the few
// decimals used here. If a request does not fit, the shortest form is written instead.
std::string Fixed(double x, int decimals) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return FloatText(x);
  return std::string(buf, r.ptr);
}

// std::from_chars ignores the locale but refuses a leading plus sign, so that is skipped by hand.
// Text after the number is ignored, so "12.5m" gives 12.5; empty, unreadable or out-of-range text
// gives 0.
double ScanFloat(std::string_view s) {
  const std::string_view t = TrimView(s);
  const char* first = t.data();
  const char* last = t.data() + t.size();
  if (first != last && *first == '+') ++first;
  double v = 0;
  const auto r = std::from_chars(first, last, v);
  return r.ec == std::errc() ? v : 0;
}

// Reading through a double accepts fractions, which are cut toward zero: "3.9" gives 3 and "-3.9"
// gives -3. Infinities and NaN are turned to 0 and large values clamped first, because converting
// them straight to int is undefined.
int ScanInt(std::string_view s) {
  const double v = ScanFloat(s);
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// Fills the eight digits from the right, four bits at a time, so leading zeros stay: 0x00FF8000
// gives "00FF8000".
std::string HexText(TColor c) {
  static const char* digits = "0123456789ABCDEF";
  std::string r(8, '0');
  uint32_t v = static_cast<uint32_t>(c);
  for (int i = 7; i >= 0; --i, v >>= 4) r[size_t(i)] = digits[v & 15];
  return r;
}

// Stops at the first character that is not a hex digit and takes at most eight digits, so the
// shift never pushes a digit out. "1F" gives 31, and empty text gives 0.
TColor ScanHexColor(std::string_view s) {
  uint32_t v = 0;
  int n = 0;
  for (char c : TrimView(s)) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    if (++n > 8) break;
    v = (v << 4) | uint32_t(d);
  }
  return static_cast<TColor>(v);
}

// Accepts "true" in any case anywhere in the text, so what BoolText writes reads back. Adding 4 to
// i rather than subtracting it from the size keeps the unsigned arithmetic right for texts shorter
// than four characters.
bool ScanBool(std::string_view s) {
  for (size_t i = 0; i + 4 <= s.size(); ++i)
    if (EqualsIgnoringCase(s.substr(i, 4), "true")) return true;
  return false;
}
const char* BoolText(bool b) { return b ? "TRUE" : "FALSE"; }

// The position in LMTypeNames is the enumerator. A missing or unknown name falls back to lmCross.
TLandMarkElement ScanElement(std::string_view s) {
  const std::string_view l = TrimView(s);
  for (size_t i = 0; i < LMTypeNames.size(); ++i)
    if (EqualsIgnoringCase(l, LMTypeNames[i])) return static_cast<TLandMarkElement>(i);
  return lmCross;
}

// Gives fourteen digits: a four-digit year, then two digits each for month, day, hour, minute and
// second. Milliseconds are decoded but not written, so a time read back has lost them.
std::string DateText(TDateTime t) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  DecodeDate(t, y, mo, d);
  DecodeTime(t, h, mi, s, ms);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", y % 10000, mo, d, h, mi, s);
  return buf;
}

// Returns 0 when the text has fewer than fourteen characters, when one of the first fourteen is
// not a digit, or when the parts make no valid date or time. Characters after the fourteenth are
// ignored.
TDateTime ScanDate(std::string_view s) {
  const std::string_view t = TrimView(s);
  if (t.size() < 14) return 0;
  int v[6];
  const int len[6] = {4, 2, 2, 2, 2, 2};
  size_t p = 0;
  for (int i = 0; i < 6; ++i) {
    v[i] = 0;
    for (int k = 0; k < len[i]; ++k, ++p) {
      if (t[p] < '0' || t[p] > '9') return 0;
      v[i] = v[i] * 10 + (t[p] - '0');
    }
  }
  TDateTime d = 0, tm = 0;
  if (!TryEncodeDate(v[0], v[1], v[2], d) || !TryEncodeTime(v[3], v[4], v[5], 0, tm)) return 0;
  // For days before zero the time is subtracted, so that the fraction still belongs to its day:
  // day -2 with time 0.25 gives -2.25, whereas adding would give -1.75 and so fall in day -1.
  return d >= 0 ? d + tm : d - tm;
}

// The attributes of one tag split once: parsing stops at a malformed attribute, and the first of
// equal names wins.
class TAttrs {
 public:
  // Keeps views into the text it is given rather than copies, so that string must outlive the
  // object and stay unchanged meanwhile. Attributes collected before a malformed one remain
  // available.
  explicit TAttrs(std::string_view attrs) {
    size_t i = 0;
    const size_t n = attrs.size();
    while (i < n) {
      while (i < n && (static_cast<unsigned char>(attrs[i]) <= ' ' || attrs[i] == '/')) ++i;
      const size_t a = i;
      while (i < n && attrs[i] != '=' && static_cast<unsigned char>(attrs[i]) > ' ') ++i;
      const std::string_view key = attrs.substr(a, i - a);
      while (i < n && static_cast<unsigned char>(attrs[i]) <= ' ') ++i;
      if (i >= n || attrs[i] != '=') return;
      ++i;
      while (i < n && static_cast<unsigned char>(attrs[i]) <= ' ') ++i;
      if (i >= n || (attrs[i] != '"' && attrs[i] != '\'')) return;
      // The value ends at the same kind of quote that opened it, so the other kind may stand
      // inside.
      const char q = attrs[i++];
      const size_t e = attrs.find(q, i);
      if (e == std::string_view::npos) return;
      items_.push_back({key, attrs.substr(i, e - i)});
      i = e + 1;
    }
  }
  // The value with entities resolved; "" when missing.
  std::string Get(const char* Name) const {
    const std::string_view* v = Find(Name);
    return v ? Unescape(std::string(*v)) : std::string();
  }
  // The same without copying a value that holds no entity; Tmp keeps a resolved one.
  std::string_view View(const char* Name, std::string& Tmp) const {
    const std::string_view* v = Find(Name);
    if (v == nullptr) return {};
    if (v->find('&') == std::string_view::npos) return *v;
    // The next value with an entity overwrites Tmp, so the view returned here must be used before
    // another call with the same Tmp. Callers convert each value to a number at once for this
    // reason.
    Tmp = Unescape(std::string(*v));
    return Tmp;
  }

 private:
  struct TItem {
    std::string_view Key, Value;
  };
  const std::string_view* Find(const char* Name) const {
    const std::string_view name(Name);
    for (const TItem& it : items_)
      if (EqualsIgnoringCase(it.Key, name)) return &it.Value;
    return nullptr;
  }
  std::vector<TItem> items_;
};

// The value of an attribute (name compared ignoring case), entities resolved; "" when missing.
std::string Attr(const std::string& attrs, const char* name) { return TAttrs(attrs).Get(name); }

// Groups "[a,b,...]" of a content text, each split at its commas.
std::vector<std::vector<double>> Groups(const std::string& content) {
  std::vector<std::vector<double>> r;
  size_t i = 0;
  while ((i = content.find('[', i)) != std::string::npos) {
    const size_t e = content.find(']', i);
    // A group without a closing bracket is dropped and ends the scan, while the groups found
    // before it are kept.
    if (e == std::string::npos) break;
    std::vector<double> g;
    size_t a = i + 1;
    // The loop stores at least one value even for "[]", which gives a single 0. The readers rely
    // on this when they take element 0 of a group without testing its size.
    while (true) {
      const size_t c = content.find(',', a);
      // A comma past the closing bracket belongs to a later group, so the rest up to the bracket
      // is the last value. "[10,20] [5]" gives 10 and 20, then 5.
      if (c == std::string::npos || c > e) {
        g.push_back(ScanFloat(content.substr(a, e - a)));
        break;
      }
      g.push_back(ScanFloat(content.substr(a, c - a)));
      a = c + 1;
    }
    r.push_back(std::move(g));
    i = e + 1;
  }
  return r;
}

// Rounds to the nearest integer, by default to the even one for halves, so 2.5 gives 2. The clamp
// keeps the conversion to int defined and leaves room to add two coordinates without overflow; NaN
// and infinities give 0.
int PixelInt(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(std::nearbyint(v), -1e9, 1e9));
}

// The tag is left open, because CalText adds further attributes before closing it. FindRoot
// recognises a root by the signature written here, so it has to stay on the same line as the tag
// name.
std::string RootLine(const char* root, const std::string& DataID) {
  return std::string("<") + root + " sig=\"QuorSuite\" vers=\"1.0\" id=\"" + Escape(DataID) + "\"";
}

void WriteAll(TTextFile& F, const std::string& s) { F.WriteText(s.data(), s.size()); }

// The text is complete before this is called, so an error while building it occurs before the file
// is touched.
void SaveText(const std::string& FileName, const std::string& s) {
  SaveFileSafely(FileName, [&](TStream& S) { S.Write(s.data(), int64_t(s.size())); });
}

}  // namespace

// Lines of a text file or stream, each cut at MaxLineBytes, and the tags that follow a root.
class TXmlLineSource {
 public:
  virtual ~TXmlLineSource() = default;

  // Returns false only if no byte is left when it starts. An empty line returns true with an empty
  // string, so callers can tell it from the end of input.
  bool ReadLine(std::string& line) {
    line.clear();
    if (cur_ == end_ && !Refill(cur_, end_)) return false;
    while (true) {
      const size_t left = size_t(end_ - cur_);
      const char* eol = static_cast<const char*>(std::memchr(cur_, '\n', left));
      // The search for a carriage return stops at the line feed already found, so whichever comes
      // first ends the line.
      const char* cr = static_cast<const char*>(std::memchr(cur_, '\r', eol ? size_t(eol - cur_) : left));
      if (cr != nullptr) eol = cr;
      const size_t n = eol ? size_t(eol - cur_) : left;
      // Excess bytes are not stored, but the scan continues to the real line end. Otherwise the
      // remainder of an overlong line would come back as a line of its own.
      if (line.size() < MaxLineBytes) line.append(cur_, std::min(n, MaxLineBytes - line.size()));
      if (eol != nullptr) {
        cur_ = eol + 1;
        return true;
      }
      cur_ = end_;
      // Input that ends without a line break still delivers its last line; the next call then
      // returns false.
      if (!Refill(cur_, end_)) return true;
    }
  }

  // Finds the root line of tag Root whose id matches; its remaining text starts the tag buffer.
  bool FindRoot(const char* Root, const std::string& DataID, std::string& RootAttrs) {
    // Ids are compared without regard to case or surrounding blanks. An empty DataID matches the
    // first root of the right tag.
    const std::string want = Lower(Trim(DataID));
    const std::string open = std::string("<") + Root;
    std::string line;
    while (ReadLine(line)) {
      // Lowering works byte by byte and keeps the length, so positions found in low are valid in
      // line as well.
      const std::string low = Lower(line);
      size_t p = low.find(open);
      while (p != std::string::npos) {
        const size_t after = p + open.size();
        // The tag name must end here, at a blank, ">" or the line end; otherwise a longer tag name
        // starting with the same letters would match.
        const bool word = after >= low.size() || static_cast<unsigned char>(low[after]) <= ' ' ||
                          low[after] == '>';
        if (word && low.find("quorsuite", after) != std::string::npos) break;
        p = low.find(open, p + 1);
      }
      if (p == std::string::npos) continue;
      const size_t start = p + open.size();
      const size_t gt = line.find('>', start);
      RootAttrs = line.substr(start, gt == std::string::npos ? std::string::npos : gt - start);
      // A root with another id is passed over and the search goes on with the next line, so one
      // file can hold several data sets.
      if (!want.empty() && Lower(Trim(Attr(RootAttrs, "id"))) != want) continue;
      buf_ = gt == std::string::npos ? std::string() : line.substr(gt + 1);
      // ReadLine removes line ends. Putting one back keeps the last word of this line apart from
      // the first word of the next.
      buf_ += '\n';
      pos_ = 0;
      return true;
    }
    return false;
  }

  // The position of the next tag in TagNames; TagInvalid for an unknown tag or the end.
  int NextTag(std::string& Attrs, std::string& Content) {
    Attrs.clear();
    Content.clear();
    while (true) {
      size_t lt = buf_.find('<', pos_);
      while (lt == std::string::npos) {
        // Text between tags is thrown away before more is read, so a long stretch without a tag
        // does not pile up in the buffer.
        buf_.clear();
        pos_ = 0;
        if (!More()) return TagInvalid;
        lt = buf_.find('<');
      }
      pos_ = lt;
      // A comment is skipped as a whole up to its end mark, so tags written inside it are not
      // reported.
      if (buf_.compare(pos_, 4, "<!--") == 0) {
        const size_t e = Find("-->", pos_ + 4);
        if (e == std::string::npos) return TagInvalid;
        pos_ = e + 3;
        continue;
      }
      // The first ">" ends the tag, even one inside a quoted value. Escape writing it as an entity
      // is what keeps captions and ids from cutting a tag short.
      const size_t gt = Find(">", pos_);
      if (gt == std::string::npos) return TagInvalid;
      if (pos_ + 1 < buf_.size() && (buf_[pos_ + 1] == '?' || buf_[pos_ + 1] == '!')) {
        pos_ = gt + 1;
        continue;
      }
      size_t n = pos_ + 1;
      // The slash stays part of the name, so a closing tag such as "/geomap" is found in TagNames
      // like any other.
      if (n < gt && buf_[n] == '/') ++n;
      while (n < gt && static_cast<unsigned char>(buf_[n]) > ' ' && buf_[n] != '/') ++n;
      const std::string name = Lower(buf_.substr(pos_ + 1, n - pos_ - 1));
      const bool self = gt > pos_ && buf_[gt - 1] == '/';
      // The slash of a self-closing tag is kept out of the attributes. The test against n covers
      // "</>", where that slash is already part of the name and the length would otherwise wrap
      // below zero.
      Attrs = buf_.substr(n, (self && gt - 1 >= n ? gt - 1 : gt) - n);
      pos_ = gt + 1;
      int ix = TagInvalid;
      for (int i = 0; i < TagInvalid; ++i)
        if (name == TagNames[i]) ix = i;
      // Only a known opening tag has content to collect. Attrs is already a copy here, so Compact
      // may shift the buffer.
      if (ix == TagInvalid || self || name[0] == '/') return Compact(ix);
      // Everything up to the matching closing tag is returned as raw text, including tags nested
      // in it. If the closing tag never comes, the element counts as invalid and ends the reading.
      const size_t e = Find("</" + name, pos_);
      if (e == std::string::npos) return TagInvalid;
      Content = buf_.substr(pos_, e - pos_);
      const size_t egt = buf_.find('>', e);
      pos_ = egt == std::string::npos ? buf_.size() : egt + 1;
      return Compact(ix);
    }
  }

 protected:
  // The next bytes of input; false at the end.
  virtual bool Refill(const char*& Begin, const char*& End) = 0;

 private:
  // The first place at or after From where Needle stands (ignoring case), reading lines as
  // needed; npos at the end or past the tag bound.
  size_t Find(const std::string& Needle, size_t From) {
    size_t from = From;
    while (true) {
      // Needles start with a character that has no other case.
      for (size_t i = buf_.find(Needle[0], from); i != std::string::npos && i + Needle.size() <= buf_.size();
           i = buf_.find(Needle[0], i + 1)) {
        // Only the buffer's characters are lowered, so the needle itself must be in lower case, as
        // the names passed by NextTag are.
        size_t k = 1;
        while (k < Needle.size() &&
               std::tolower(static_cast<unsigned char>(buf_[i + k])) == Needle[k])
          ++k;
        if (k == Needle.size()) return i;
      }
      // After more input arrives, only the tail where a needle may straddle the join is searched
      // again. With "-->" and 100 bytes in the buffer the search resumes at 98, and it never goes
      // back before From.
      from = buf_.size() >= Needle.size() ? std::max(From, buf_.size() - Needle.size() + 1) : From;
      if (!More()) return std::string::npos;
    }
  }
  bool More() {
    // Only bytes from pos_ on count, so tags already consumed do not use up the limit.
    if (buf_.size() - pos_ > MaxTagBytes) return false;
    std::string line;
    if (!ReadLine(line)) return false;
    // Lines are only appended and pos_ is left alone, so positions that Find and NextTag hold stay
    // valid across this call.
    buf_ += line;
    buf_ += '\n';
    return true;
  }
  // Removes consumed text only after more than 64 KiB of it has gathered, so the remaining bytes
  // are not moved for every small tag. All positions shift, so it must be the last step of
  // NextTag; it hands ix through for that purpose.
  int Compact(int ix) {
    if (pos_ > 65536) {
      buf_.erase(0, pos_);
      pos_ = 0;
    }
    return ix;
  }

  std::string buf_;
  size_t pos_ = 0;
  // The part from cur_ to end_ is the unread rest of the block supplied by Refill. The memory
  // belongs to the derived class and must stay valid until the next Refill.
  const char* cur_ = nullptr;
  const char* end_ = nullptr;
};

namespace {

// An open text file is read a byte at a time, so that it is left just past the line the
// reader ended on, for the next reader of the same file.
class TTextFileSource : public TXmlLineSource {
 public:
  explicit TTextFileSource(TTextFile& F) : f_(F) {}

 protected:
  bool Refill(const char*& Begin, const char*& End) override {
    if (f_.Eof()) return false;
    f_.ReadChar(c_);
    // Blocks of one byte mean that ReadLine holds nothing past the character that ended the line,
    // so no input is lost when this source is destroyed.
    Begin = &c_;
    End = &c_ + 1;
    return true;
  }

 private:
  TTextFile& f_;
  char c_ = 0;
};

class TStreamSource : public TXmlLineSource {
 public:
  explicit TStreamSource(TStream* S) : s_(S) {}

 protected:
  bool Refill(const char*& Begin, const char*& End) override {
    // A null stream behaves like an empty one, so FindRoot simply fails.
    if (s_ == nullptr) return false;
    const int64_t n = s_->Read(buf_, sizeof buf_);
    if (n <= 0) return false;
    Begin = buf_;
    End = buf_ + n;
    return true;
  }

 private:
  TStream* s_;
  // The block is part of the object, so a source declared as a local variable takes 64 KiB of
  // stack.
  char buf_[65536];
};

// A file read by its name, in large blocks: nothing else reads it after us.
class TFileSource : public TStreamSource {
 public:
  // The base class is initialised first and takes the raw pointer while F still owns the stream.
  // Ownership then moves to f_, which leaves the stream object where it is, so the pointer stays
  // valid.
  explicit TFileSource(std::unique_ptr<TFileStream> F) : TStreamSource(F.get()), f_(std::move(F)) {}

 private:
  std::unique_ptr<TFileStream> f_;
};

// Opens a file by its name as given; nullptr when it cannot be opened.
std::unique_ptr<TFileSource> OpenSource(const std::string& FileName) {
  try {
    // Failures to open become a null result that callers test; other exceptions, such as running
    // out of memory, pass through.
    return std::make_unique<TFileSource>(std::make_unique<TFileStream>(FileName, fmOpenRead));
  } catch (const EStreamError&) {
    return nullptr;
  } catch (const EInOutError&) {
    return nullptr;
  }
}

// The default differs by caller: ParseCal falls back to cmBiquadraticPn, ReadCalData to
// cmUndefined.
TCalibModel ModelFromName(const std::string& name, TCalibModel dflt) {
  const std::string l = Lower(Trim(name));
  for (int i = 0; i < 7; ++i)
    if (l == ModelNames[i]) return static_cast<TCalibModel>(i);
  return dflt;
}

// The calibration elements after a root line, into Data. Prefix starts the error messages.
void ReadCalElements(TXmlLineSource& Src, TCalibData& Data, const std::string& Prefix) {
  std::string attrs, content;
  while (true) {
    const int tag = Src.NextTag(attrs, content);
    if (tag == 1 || tag == TagInvalid) break;
    switch (tag) {
      case 2: {  // calline
        const std::string type = Lower(Attr(attrs, "type"));
        if (type != "parallel" && type != "meridian")
          throw EQuorGeoMapError(Prefix + "invalid type of graticule line: type=\"" + type + "\"");
        const auto g = Groups(content);
        // A missing npoints reads as 0, so it is accepted only for a line without points. The
        // check runs before anything is stored for this line.
        if (ScanInt(Attr(attrs, "npoints")) != static_cast<int>(g.size()))
          throw EQuorGeoMapError(
              Prefix + "specified number of calibration points and actual number does not match");
        // This leaves the switch, not the loop, so the elements after a surplus line are still
        // read.
        if (Data.NumCalLines >= MaxCalLines) break;  // surplus lines are not stored
        TCalibLine& L = Data.CalLines[size_t(Data.NumCalLines++)];
        // The slot may hold a line from an earlier data set, so it is reset before its points are
        // counted up again.
        L = TCalibLine{};
        L.LineType = type == "parallel" ? gtlParallel : gtlMeridian;
        L.LineValue = ScanFloat(Attr(attrs, "value"));
        for (const auto& p : g) {
          // Points beyond the array are dropped. The npoints check above has already compared the
          // full number, so it is not affected.
          if (L.NumPoints >= MaxCalLinePoints) break;
          L.CalPoints[size_t(L.NumPoints++)] =
              TPoint{PixelInt(p[0]), p.size() > 1 ? PixelInt(p[1]) : 0};
        }
        break;
      }
      case 3: {  // corners
        const auto g = Groups(content);
        for (size_t i = 0; i < g.size() && i < 4; ++i)
          Data.Corners[i] = TCoords{g[i][0], g[i].size() > 1 ? g[i][1] : 0};
        break;
      }
      case 4: Data.Resolution = ScanFloat(content); break;
      case 8: {  // calquads
        const auto g = Groups(content);
        if (ScanInt(Attr(attrs, "npoints")) != static_cast<int>(g.size()))
          throw EQuorGeoMapError(
              Prefix + "specified number of calibration points and actual number does not match");
        // Quads start again from zero with each element, so a second one replaces the first,
        // whereas graticule lines accumulate.
        Data.NumCalQuads = 0;
        for (const auto& q : g) {
          if (Data.NumCalQuads >= MaxCalQuads) break;
          TCalQuad& Q = Data.CalQuads[size_t(Data.NumCalQuads++)];
          Q.Latitude = q[0];
          Q.Longitude = q.size() > 1 ? q[1] : 0;
          Q.MapX = q.size() > 2 ? PixelInt(q[2]) : 0;
          Q.MapY = q.size() > 3 ? PixelInt(q[3]) : 0;
        }
        break;
      }
      case 12: Data.UTMZone = ScanInt(content); break;
      // The whole content must be "true" here, in any case, which is stricter than ScanBool.
      case 13: Data.UTMSouth = Lower(Trim(content)) == "true"; break;
      case 14: {
        const std::string e = Lower(Trim(content));
        // An identifier that is not in the table leaves the ellipsoid as it was.
        for (size_t i = 0; i < GeoEllipsoidId.size(); ++i)
          if (e == Lower(GeoEllipsoidId[i])) Data.Ellipsoid = static_cast<TGeoEllipsoid>(i);
        break;
      }
      default: break;
    }
  }
}

// StreamForm writes the XML header, the resolution and the quads element even when they would
// otherwise be left out. Elements are written in a fixed order, but ReadCalElements accepts them
// in any order.
std::string CalText(const TCalibData& D, TCalibModel Model, const std::string& DataID,
                    bool WithHeader, bool StreamForm) {
  std::string s;
  if (WithHeader || StreamForm) s += std::string("<?xml version=\"1.0\"?>") + Eol;
  s += Eol;
  s += std::string("<!-- TGeoMap Calibration / Quor Component Suite -->") + Eol;
  s += RootLine("geomap", DataID) + " model=\"" + ModelNames[std::min<int>(Model, 6)] +
       "\" map=\"" + Escape(D.MapFName) + "\" caption=\"" + Escape(D.Caption) + "\">" + Eol;
  s += std::string("<corners>") + Eol;
  for (const TCoords& c : D.Corners)
    s += "[" + Fixed(c.Latit, 5) + "," + Fixed(c.Longit, 5) + "] ";
  s += Eol;
  s += std::string("</corners>") + Eol;
  if (D.Resolution > 0 || StreamForm)
    s += "<resolution>" + Fixed(D.Resolution, 3) + "</resolution>" + Eol;
  // Zones run 1..60: the last one is written too.
  if (D.UTMZone > 0 && D.UTMZone <= 60) {
    s += "<utmzone>" + std::to_string(D.UTMZone) + "</utmzone>" + Eol;
    s += std::string("<utmsouth>") + BoolText(D.UTMSouth) + "</utmsouth>" + Eol;
  }
  s += std::string("<ellipsoid>") +
       GeoEllipsoidId[std::min<size_t>(D.Ellipsoid, GeoEllipsoidId.size() - 1)] +
       "</ellipsoid>" + Eol;
  // Counts are clamped to the array sizes before they are used as loop bounds. The number written
  // as npoints is the clamped one, which is what the reader compares with the groups it finds.
  const int nl = std::clamp(D.NumCalLines, 0, MaxCalLines);
  for (int i = 0; i < nl; ++i) {
    const TCalibLine& L = D.CalLines[size_t(i)];
    const int np = std::clamp(L.NumPoints, 0, MaxCalLinePoints);
    s += std::string("<calline type=\"") +
         (L.LineType == gtlParallel ? "parallel" : "meridian") + "\" value=\"" +
         FloatText(L.LineValue) + "\" npoints=\"" + std::to_string(np) + "\">" + Eol;
    for (int k = 0; k < np; ++k)
      s += "[" + std::to_string(L.CalPoints[size_t(k)].X) + "," +
           std::to_string(L.CalPoints[size_t(k)].Y) + "] ";
    s += Eol;
    s += std::string("</calline>") + Eol;
  }
  const int nq = std::clamp(D.NumCalQuads, 0, MaxCalQuads);
  if (nq > 0 || StreamForm) {
    s += "<calquads npoints=\"" + std::to_string(nq) + "\">" + Eol;
    for (int k = 0; k < nq; ++k) {
      const TCalQuad& q = D.CalQuads[size_t(k)];
      s += "[" + Fixed(q.Latitude, 5) + "," + Fixed(q.Longitude, 5) + "," +
           std::to_string(q.MapX) + "," + std::to_string(q.MapY) + "] ";
    }
    s += Eol;
    s += std::string("</calquads>") + Eol;
  }
  s += std::string("</geomap>") + Eol;
  return s;
}

bool ParseCal(TXmlLineSource& Src, const std::string& DataID, TCalibData& Data,
              TCalibModel& Model) {
  std::string root;
  if (!Src.FindRoot("geomap", DataID, root)) return false;
  // An unknown model name keeps the biquadratic default.
  Model = ModelFromName(Attr(root, "model"), cmBiquadraticPn);
  Data.MapFName = Attr(root, "map");
  Data.Caption = Attr(root, "caption");
  // ReadCalElements appends lines, so the count must start at zero or lines from an earlier use of
  // Data would stay in front.
  Data.NumCalLines = 0;
  ReadCalElements(Src, Data, "ParseCalibData: ");
  return true;
}

// The directory part of a path, split at "/" or "\" (calibration files may name Windows paths).
std::string DirOf(const std::string& Path) {
  // The separator is kept, so a file name can be appended directly: "maps/a.xml" gives "maps/",
  // and a bare name gives an empty string.
  const size_t p = Path.find_last_of("/\\");
  return p == std::string::npos ? std::string() : Path.substr(0, p + 1);
}
std::string NameOf(const std::string& Path) {
  const size_t p = Path.find_last_of("/\\");
  return p == std::string::npos ? Path : Path.substr(p + 1);
}

bool ReadSymbols(TXmlLineSource& Src, const std::string& DataID, std::vector<TSymbol>& Out) {
  std::string root;
  if (!Src.FindRoot("lmsymbols", DataID, root)) return false;
  // The list is emptied only once the root has been found, so a failed search leaves it unchanged.
  Out.clear();
  Out.reserve(1000);
  std::string attrs, content;
  while (true) {
    const int tag = Src.NextTag(attrs, content);
    if (tag == 10 || tag == TagInvalid) break;
    if (tag != 11) continue;
    // The fields assigned below take the scanned value even when the attribute is missing, which
    // then means 0, false, an empty name or lmCross rather than the default record's value.
    TSymbol S = DefaultSymbolRecord();
    const TAttrs a(attrs);
    std::string t;
    // All calls share t, so each result has to be scanned before the next call.
    const auto v = [&](const char* Name) { return a.View(Name, t); };
    S.Category = ScanInt(v("category"));
    S.Name = Cut(a.Get("name"), 40);
    S.Properties.FGColor = ScanHexColor(v("colorfg"));
    S.Properties.BGColor = ScanHexColor(v("colorbg"));
    S.Properties.Size = ScanInt(v("size"));
    S.Properties.Transparent = ScanBool(v("transp"));
    S.Properties.Direction = ScanInt(v("dir"));
    S.Properties.Length = ScanInt(v("leng"));
    S.Properties.Kind = ScanElement(v("element"));
    // The capacity grows in steps of at least 1000 entries, so symbols are not moved for each one
    // added.
    if (Out.size() == Out.capacity()) Out.reserve(Out.size() + 1000);
    Out.push_back(std::move(S));
  }
  return true;
}

TLandMark LandMarkFromAttrs(const std::string& Attrs) {
  const TAttrs a(Attrs);
  std::string t;
  const auto v = [&](const char* Name) { return a.View(Name, t); };
  TLandMark L;
  L.Latitude = ScanFloat(v("lat"));
  L.Longitude = ScanFloat(v("long"));
  L.Altitude = ScanFloat(v("alti"));
  // The clamp comes before the narrowing, so 300 becomes 255 instead of wrapping to 44.
  L.ClassFlag = static_cast<uint8_t>(std::clamp(ScanInt(v("class")), 0, 255));
  L.Tag = ScanInt(v("usertag"));
  TSymbolProperties& P = L.SymbolProps;
  P.FGColor = ScanHexColor(v("colorfg"));
  P.BGColor = ScanHexColor(v("colorbg"));
  P.Size = ScanInt(v("size"));
  P.Transparent = ScanBool(v("transp"));
  P.Direction = ScanInt(v("dir"));
  P.Length = ScanInt(v("leng"));
  P.Kind = ScanElement(v("element"));
  L.Identifier = Cut(a.Get("id"), 15);
  L.Time = ScanDate(v("date"));
  TLMTextProperties& C = L.Caption;
  C.Text = Cut(a.Get("captext"), 80);
  C.Size = ScanInt(v("capsize"));
  C.FontName = a.Get("capfnm");
  C.FGColor = ScanHexColor(v("capfgcol"));
  C.BGColor = ScanHexColor(v("capbgcol"));
  C.Transparent = ScanBool(v("captransp"));
  C.Direction = ScanInt(v("capdir"));
  C.dx = ScanInt(v("capdx"));
  C.dy = ScanInt(v("capdy"));
  // Clamped to the positions 0 to 2 before the cast, so a damaged number cannot produce a value
  // outside that range.
  C.HAlignment = static_cast<TAlignment>(std::clamp(ScanInt(v("caphal")), 0, 2));
  C.VAlignment = static_cast<TLMVerticalAlignment>(std::clamp(ScanInt(v("capval")), 0, 2));
  const std::string fst = a.Get("capfst");
  C.FontStyles = TFontStyles{};
  // The order must match the one in LandMarksText, because the digits carry no names: "1010" means
  // bold and underline. A shorter text leaves the remaining styles off.
  const TFontStyle order[4] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
  for (size_t i = 0; i < 4 && i < fst.size(); ++i)
    if (fst[i] == '1') C.FontStyles.Include(order[i]);
  return L;
}

}  // namespace

// ---- calibration -----------------------------------------------------------------------------

void WriteRawCalDataToOpenXMLFile(TTextFile& F, bool WithHeader, const std::string& DataID,
                                  const TCalibData& Data, TCalibModel Model) {
  WriteAll(F, CalText(Data, Model, DataID, WithHeader, false));
}

bool ParseCalibData(const std::string& FileName, const std::string& DataID, TCalibData& Data,
                    TCalibModel& Model) {
  const auto src = OpenSource(FileName);
  return src && ParseCal(*src, DataID, Data, Model);
}

bool ParseCalibData(TMemoryStream* Stream, const std::string& DataID, TCalibData& Data,
                    TCalibModel& Model) {
  if (Stream == nullptr) return false;
  // Reading starts at the beginning wherever the stream was left, for example at its end after
  // writing.
  Stream->SetPosition(0);
  TStreamSource src(Stream);
  return ParseCal(src, DataID, Data, Model);
}

// CalText writes calib_ as it stands, so the recalculation and the current image name have to come
// first. This is why saving also changes the map's own calibration record.
std::string TGeoMap::CalDataText(const std::string& DataID, bool WithHeader, bool StreamForm) {
  CalcExtentsAndResolution();
  calib_.MapFName = map_img_file_;
  return CalText(calib_, calib_model_, DataID, WithHeader, StreamForm);
}

void TGeoMap::SaveCalDataAsXML(const std::string& FileName, const std::string& DataID) {
  SaveText(FileName, CalDataText(DataID, true, false));
}

void TGeoMap::SaveCalDataAsXML(TStream* Stream, const std::string& DataID) {
  if (Stream == nullptr) return;
  const std::string s = CalDataText(DataID, true, true);
  Stream->Write(s.data(), int64_t(s.size()));
}

void TGeoMap::WriteCalDataToOpenXMLFile(TTextFile& F, bool WithHeader,
                                        const std::string& DataID) {
  WriteAll(F, CalDataText(DataID, WithHeader, false));
}

bool TGeoMap::ReadCalData(TXmlLineSource& Src, const std::string& DataID,
                          const std::string& BaseDir) {
  std::string root;
  if (!Src.FindRoot("geomap", DataID, root)) return false;
  // Changes to the map begin only here, after the root was found, so an unknown id leaves the
  // current calibration in place.
  calib_model_ = ModelFromName(Attr(root, "model"), cmUndefined);
  calib_.MapFName = Attr(root, "map");
  calib_.Caption = Attr(root, "caption");
  // Must run before ReadCalElements, which adds its lines after those already counted.
  ClearCalibData();
  ReadCalElements(Src, calib_, ComponentText(""));
  const bool grat = RecalcGratMat();
  const std::string& img = calib_.MapFName;
  if (!img.empty()) {
    // Opened by the name as written; failing that, the image beside the calibration file.
    if (FileExists(img) || BaseDir.empty()) SetMapImgName(img);
    else SetMapImgName(BaseDir + NameOf(img));
  }
  // The parabolic model takes its state from the matrix result and an undefined model is never
  // marked as fitted at this point. This is set before FitModel runs.
  if (calib_model_ == cmParabolicIp) fitted_ = grat;
  else if (calib_model_ == cmUndefined) fitted_ = false;
  FitModel();
  RequestPaint();
  return true;
}

bool TGeoMap::ReadCalDataFromOpenXMLFile(TTextFile& F, const std::string& DataID) {
  TTextFileSource src(F);
  return ReadCalData(src, DataID, DirOf(F.FileName()));
}

bool TGeoMap::LoadCalDataFromXML(const std::string& FileName, const std::string& DataID) {
  const auto src = OpenSource(FileName);
  return src && ReadCalData(*src, DataID, DirOf(FileName));
}

void TGeoMap::SetCalibDataFile(const std::string& FileName) {
  if (FileExists(FileName)) {
    calib_data_file_ = FileName;
    // The empty id selects the first data set in the file.
    LoadCalDataFromXML(FileName, "");
  } else {
    map_img_file_.clear();
    map_img_width_ = 0;
    map_img_height_ = 0;
  }
  RequestPaint();
}

bool TGeoMap::LoadCalDataFromXML(TMemoryStream* Stream, const std::string& DataID) {
  if (Stream == nullptr) return false;
  Stream->SetPosition(0);
  TStreamSource src(Stream);
  // A stream has no directory, so the image is opened by its name exactly as written.
  return ReadCalData(src, DataID, "");
}

// ---- landmarks -------------------------------------------------------------------------------

std::string TGeoMap::LandMarksText(const std::string& DataID, bool WithHeader) const {
  std::string s;
  if (WithHeader) s += std::string("<?xml version=\"1.0\"?>") + Eol;
  s += Eol;
  s += std::string("<!-- TGeoMap Landmarks / Quor Component Suite -->") + Eol;
  s += RootLine("gmlandmarks", DataID) + ">" + Eol;
  for (int i = 0; i < num_lm_; ++i) {
    const TLandMark& L = lm_[size_t(i)];
    const TSymbolProperties& P = L.SymbolProps;
    const TLMTextProperties& C = L.Caption;
    std::string fst = "0000";
    const TFontStyle order[4] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
    for (size_t k = 0; k < 4; ++k)
      if (C.FontStyles.Contains(order[k])) fst[k] = '1';
    // Values are written as given, so free text such as identifiers, captions and font names must
    // pass through Escape first; numbers, hex colours and fixed names need no escaping.
    auto a = [&s](const char* name, const std::string& v) {
      s += ' ';
      s += name;
      s += "=\"";
      s += v;
      s += '"';
    };
    s += "<landmark";
    // The shortest exact form is used here, so positions read back to the same double, unlike the
    // calibration corners with their five decimals.
    a("lat", FloatText(L.Latitude));
    a("long", FloatText(L.Longitude));
    a("alti", FloatText(L.Altitude));
    a("class", std::to_string(L.ClassFlag));
    a("usertag", std::to_string(L.Tag));
    a("colorfg", HexText(P.FGColor));
    a("colorbg", HexText(P.BGColor));
    a("size", std::to_string(P.Size));
    a("transp", BoolText(P.Transparent));
    a("element", LMTypeNames[std::min<size_t>(P.Kind, LMTypeNames.size() - 1)]);
    a("dir", std::to_string(P.Direction));
    a("leng", std::to_string(P.Length));
    a("id", Escape(L.Identifier));
    a("date", DateText(L.Time));
    a("captext", Escape(C.Text));
    a("capsize", std::to_string(C.Size));
    a("capfnm", Escape(C.FontName));
    a("capfst", fst);
    a("capfgcol", HexText(C.FGColor));
    a("capbgcol", HexText(C.BGColor));
    a("captransp", BoolText(C.Transparent));
    a("capdir", std::to_string(C.Direction));
    a("capdx", std::to_string(C.dx));
    a("capdy", std::to_string(C.dy));
    a("caphal", std::to_string(int(C.HAlignment)));
    a("capval", std::to_string(int(C.VAlignment)));
    s += std::string(" />") + Eol;
  }
  s += std::string("</gmlandmarks>") + Eol;
  return s;
}

void TGeoMap::SaveLandmarks(const std::string& FileName, const std::string& DataID) {
  SaveText(FileName, LandMarksText(DataID, true));
}

void TGeoMap::WriteLandMarksToOpenXMLFile(TTextFile& F, bool WithHeader,
                                          const std::string& DataID) {
  WriteAll(F, LandMarksText(DataID, WithHeader));
}

bool TGeoMap::ReadLandMarks(TXmlLineSource& Src, const std::string& DataID) {
  std::string root;
  if (!Src.FindRoot("gmlandmarks", DataID, root)) return false;
  // The old landmarks are given up only after the root was found, so a failed search keeps them.
  num_lm_ = 0;
  ResetLandMarkCapacity();
  std::string attrs, content;
  while (true) {
    const int tag = Src.NextTag(attrs, content);
    if (tag == 6 || tag == TagInvalid) break;
    if (tag != 7) continue;
    // The room must be made before the next line indexes lm_ at the current count.
    EnsureLandMarkCapacity(num_lm_ + 1);
    lm_[size_t(num_lm_++)] = LandMarkFromAttrs(attrs);
  }
  RequestPaint();
  return true;
}

bool TGeoMap::LoadLandMarks(const std::string& FileName, const std::string& DataID) {
  const auto src = OpenSource(FileName);
  return src && ReadLandMarks(*src, DataID);
}

bool TGeoMap::ReadLandMarksFromOpenXMLFile(TTextFile& F, const std::string& DataID) {
  TTextFileSource src(F);
  return ReadLandMarks(src, DataID);
}

// ---- symbols ---------------------------------------------------------------------------------

void TSymbolRepository::StoreOnFile(const std::string& FileName, const std::string& DataID) {
  std::string s = std::string("<?xml version=\"1.0\"?>") + Eol + Eol +
                  "<!-- TGeoMap Landmark Repository / Quor Component Suite -->" + Eol +
                  RootLine("lmsymbols", DataID) + ">" + Eol;
  // ReadSymbols looks attributes up by name, so their order here is free, but their names must
  // match those it asks for.
  for (int i = 0; i < num_entries_; ++i) {
    const TSymbol& S = table_[size_t(i)];
    const TSymbolProperties& P = S.Properties;
    s += std::string("<symbol element=\"") +
         LMTypeNames[std::min<size_t>(P.Kind, LMTypeNames.size() - 1)] + "\" name=\"" +
         Escape(S.Name) + "\" category=\"" + std::to_string(S.Category) + "\" colorfg=\"" +
         HexText(P.FGColor) + "\" colorbg=\"" + HexText(P.BGColor) + "\" size=\"" +
         std::to_string(P.Size) + "\" transp=\"" + BoolText(P.Transparent) + "\" dir=\"" +
         std::to_string(P.Direction) + "\" leng=\"" + std::to_string(P.Length) + "\" />" + Eol;
  }
  s += std::string("</lmsymbols>") + Eol;
  SaveText(FileName, s);
}

bool TSymbolRepository::ReadFromOpenXMLFile(TTextFile& F, const std::string& DataID) {
  TTextFileSource src(F);
  // Symbols are collected in a separate list, so the table keeps its content if the data set is
  // not found or reading throws.
  std::vector<TSymbol> read;
  if (!ReadSymbols(src, DataID, read)) return false;
  num_entries_ = static_cast<int>(read.size());
  table_ = std::move(read);
  return true;
}

bool TSymbolRepository::LoadFromFile(const std::string& FileName, const std::string& DataID) {
  const auto src = OpenSource(FileName);
  std::vector<TSymbol> read;
  if (!src || !ReadSymbols(*src, DataID, read)) return false;
  // The count is taken before the list is moved, because the moved-from list no longer tells its
  // size.
  num_entries_ = static_cast<int>(read.size());
  table_ = std::move(read);
  return true;
}

}  // namespace quor
