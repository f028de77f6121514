// TFeatureMatrix: typed features of objects, values held as texts, and its line-oriented file.
#include <algorithm>
#include <cmath>
#include <map>
#include <new>

#include "base/Quor_dstruct.h"
#include "base/Quor_streams.h"
#include "base/Quor_stringl.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SafeSave.h"
#include "platform/core/SysUtils.h"

namespace quor {
namespace {

// Shared by NextLine and CheckSavable, so that Save refuses a line the reader would reject.
constexpr std::size_t kMaxLine = 65536;
// Sizes a file may ask for: far beyond honest feature matrices, small enough that a short file
// cannot make the reader take much memory.
constexpr int64_t kMaxValues = int64_t{1} << 22;  // features * objects
// Needed beside kMaxValues: with 0 objects the product is 0, whatever the number of features.
constexpr int kMaxFileFeatures = 1 << 16;
// Lines outside the sections (skipped ones and unknown "#" lines) a file may hold in all: an
// endless input that never starts a section ends there.
constexpr int64_t kMaxSkippedBytes = int64_t{1} << 20;
// Larger than kMaxValues, so a matrix may exist in memory and still be refused by Save: 3000
// features by 2000 objects fit here but not in a file.
constexpr int64_t kMaxCells = int64_t{1} << 28;   // features * objects in memory
constexpr int kMaxExponent = 4200;
// Indexed by TFeatKind when writing and cast back from the index when reading, so the order must
// follow the enum values.
constexpr std::array<const char*, 5> kKindNames{"fkUndefined", "fkInteger", "fkDouble",
                                                 "fkString", "fkTriState"};

// The first n characters (code points) of UTF-8 text.
std::string LeadingChars(const std::string& s, std::size_t n) {
  // Each round takes one lead byte and then its continuation bytes, so a cut never splits a
  // character. A two-byte letter with n = 1 gives i = 2; a text shorter than n comes back whole.
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (static_cast<uint8_t>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Folds only A to Z, so key and name comparison does not depend on the locale, and bytes of
// multi-byte characters stay as they are.
char LowerAZ(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameAZ(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAZ(x) == LowerAZ(y); });
}

// Numbers are stored and written with a point whatever the default settings say, so that texts
// mean the same on every machine.
const TFormatSettings& PointSettings() {
  static const TFormatSettings fs = [] {
    TFormatSettings f;
    f.DecimalSeparator = '.';
    return f;
  }();
  return fs;
}

// A sign and decimal digits whose value fits 64 bits.
bool IntegerText(const std::string& s, int64_t& v) {
  std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  // Catches the empty text and a lone sign. The digit check below runs before the conversion, so
  // TryStrToInt64 sees nothing but a sign and digits and is left to judge the range.
  if (i == s.size()) return false;
  for (std::size_t k = i; k < s.size(); ++k)
    if (!IsDigit(s[k])) return false;
  return TryStrToInt64(s, v);
}

bool IsIntegerText(const std::string& s) {
  int64_t v;
  return IntegerText(s, v);
}

bool Int32Text(const std::string& s, int& v) {
  int64_t w = 0;
  if (!IntegerText(s, w) || w < INT32_MIN || w > INT32_MAX) return false;
  v = static_cast<int>(w);
  return true;
}

// Length of the number at the start of s (after blanks): sign, digits with at most one point,
// an exponent of at most 4200 in magnitude; 0 when s does not start with one.
std::size_t NumberLength(const std::string& s) {
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  bool Digits = false, Point = false;
  for (; i < s.size() && (IsDigit(s[i]) || s[i] == '.'); ++i) {
    if (s[i] == '.') {
      if (Point) return 0;
      Point = true;
    } else {
      Digits = true;
    }
  }
  // A sign or a point alone is no number.
  if (!Digits) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    std::size_t k = i + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    int Exponent = 0;
    const std::size_t First = k;
    for (; k < s.size() && IsDigit(s[k]); ++k) {
      Exponent = Exponent * 10 + (s[k] - '0');
      // Tested after every digit, so Exponent cannot overflow int however long the digit run is.
      if (Exponent > kMaxExponent) return 0;
    }
    // An exponent mark without digits is not part of the number: "12e" gives 2, which IsFloatText
    // then refuses because the text has 3 characters, while "-2.5e3" gives 6.
    if (k > First) i = k;
  }
  return i;
}

// One finite number and nothing after it: "1,5" is refused, not read as 1.
bool IsFloatText(const std::string& s) {
  // The empty text needs its own test, as its length 0 equals the 0 that NumberLength returns for
  // it. The finite check covers exponents within the limit but too large for a double, such as
  // 1e4000.
  if (NumberLength(s) != s.size() || s.empty()) return false;
  double v = 0;
  return TryStrToFloat(s, v, PointSettings()) && std::isfinite(v);
}

bool IsTriStateText(const std::string& s) {
  return s.empty() || SameAZ(s, "true") || SameAZ(s, "false");
}

// First blank-separated token of s from Pos on, moving Pos behind it.
std::string NextToken(const std::string& s, std::size_t& Pos) {
  // When only blanks are left, Pos moves to the end and the token is empty; ReadInt turns that
  // into a format error, so missing numbers need no separate check. From "3 fplFeatName Width" the
  // first call takes "3" and leaves Pos at 1.
  Pos = std::min(s.find_first_not_of(' ', Pos), s.size());
  const std::size_t End = std::min(s.find(' ', Pos), s.size());
  std::string t = s.substr(Pos, End - Pos);
  Pos = End;
  return t;
}

std::string Rest(const std::string& s, std::size_t Pos) {
  return Pos < s.size() ? StripLTBlanks(s.substr(Pos)) : std::string();
}

// Definitions made by the reader start with an empty name.
TFeatProps EmptyFeatProps() {
  TFeatProps p;
  p.FeatName.clear();
  return p;
}

// Thrown by the parsing helpers and turned into a result code by LoadFromOpenFile. It does not
// derive from std::exception, so it needs a handler of its own.
struct TFormatError {};

int ReadInt(const std::string& Token) {
  int v = 0;
  if (!Int32Text(Token, v)) throw TFormatError{};
  return v;
}

}  // namespace

void ClearFeatProps(TFeatProps& FeatProps) { FeatProps = TFeatProps{}; }

TFeatureMatrix::TFeatureMatrix(TComponent* AOwner) : TComponent(AOwner) {}

TFeatureMatrix::~TFeatureMatrix() = default;

void TFeatureMatrix::Changed() {
  if (OnChange) OnChange(this);
}

// Must not return: the fkUndefined case of CheckValue and the end of GetFeatValTriState rely on
// the throw. Tail follows the closing quote directly, so it brings its own colon.
void TFeatureMatrix::Fail(const std::string& Tail) const {
  throw EQuorDStructError("Component \"" + Name() + "\"" + Tail);
}

// Features are the outer index and objects the inner one, both counted from 1. There is no range
// check; callers test Inside first or loop within FNFeats and FNObjs.
const std::string& TFeatureMatrix::Value(int fix, int obj) const {
  return FFeatVals[static_cast<std::size_t>(fix - 1)][static_cast<std::size_t>(obj - 1)];
}

std::string& TFeatureMatrix::Value(int fix, int obj) {
  return FFeatVals[static_cast<std::size_t>(fix - 1)][static_cast<std::size_t>(obj - 1)];
}

void TFeatureMatrix::Assign(TPersistent* Source) {
  if (auto* Src = dynamic_cast<TFeatureMatrix*>(Source)) {
    if (Src == this) return;
    FFeatProps = Src->FFeatProps;
    FFeatVals = Src->FFeatVals;
    FNFeats = Src->FNFeats;
    FNObjs = Src->FNObjs;
    // The change handler comes along with the data and replaces the one set here.
    OnChange = Src->OnChange;
    return;
  }
  TComponent::Assign(Source);
}

void TFeatureMatrix::AssignTo(TPersistent* Dest) {
  if (auto* D = dynamic_cast<TFeatureMatrix*>(Dest)) {
    D->Assign(this);
    return;
  }
  TComponent::AssignTo(Dest);
}

// ---- definitions and size -------------------------------------------------------------------

void TFeatureMatrix::SetNFeatures(int Value) { Resize(Value, FNObjs); }
// The result of Resize is dropped: a size it refuses leaves the matrix unchanged without a report.
void TFeatureMatrix::SetNObjects(int Value) { Resize(FNFeats, Value); }

TFeatProps TFeatureMatrix::FeatProps(int fix) const {
  return InsideFeat(fix) ? FFeatProps[static_cast<std::size_t>(fix - 1)] : TFeatProps{};
}

// Name and comment are cut to the lengths ApplyDefinition also uses. Values already stored are
// neither converted nor checked when the kind changes: "abc" in a feature turned into fkInteger
// makes GetFeatValInt throw.
void TFeatureMatrix::SetFeatProps(int fix, const TFeatProps& Value) {
  if (!InsideFeat(fix)) return;
  TFeatProps& p = FFeatProps[static_cast<std::size_t>(fix - 1)];
  p = Value;
  p.FeatName = LeadingChars(p.FeatName, 20);
  p.Comment = LeadingChars(p.Comment, 60);
  Changed();
}

bool TFeatureMatrix::Resize(int NFeats, int NObjs) {
  NFeats = std::max(NFeats, 0);
  NObjs = std::max(NObjs, 0);
  // Each factor counts as at least 1, so that 0 features with a huge number of objects is refused
  // too: 0 by 300000000 counts as 300000000, above the limit. The 64-bit product cannot overflow.
  if (int64_t{std::max(NFeats, 1)} * std::max(NObjs, 1) > kMaxCells) return false;
  try {
    // Everything that allocates works on copies; the moves come last, so running out of memory
    // returns false with the old matrix intact.
    std::vector<TFeatProps> Props = FFeatProps;
    Props.resize(static_cast<std::size_t>(NFeats));
    std::vector<TStrArray> Vals = FFeatVals;
    Vals.resize(static_cast<std::size_t>(NFeats));
    for (auto& v : Vals) v.resize(static_cast<std::size_t>(NObjs));
    FFeatProps = std::move(Props);
    FFeatVals = std::move(Vals);
  } catch (const std::bad_alloc&) {
    return false;
  }
  FNFeats = NFeats;
  FNObjs = NObjs;
  Changed();
  return true;
}

void TFeatureMatrix::Clear() {
  FFeatProps.clear();
  FFeatVals.clear();
  FNFeats = 0;
  FNObjs = 0;
  Changed();
}

// fix must be in range. "0" passes the check of both numeric kinds, and the empty text is the
// undefined state of a tri-state feature.
std::string TFeatureMatrix::DefaultValue(int fix) const {
  const TFeatKind k = FFeatProps[static_cast<std::size_t>(fix - 1)].FeatKind;
  return k == fkInteger || k == fkDouble ? "0" : "";
}

void TFeatureMatrix::ResetToDefault() {
  for (int obj = 1; obj <= FNObjs; ++obj) {
    for (int f = 1; f <= FNFeats; ++f) Value(f, obj) = DefaultValue(f);
    Changed();
  }
}

// Sets the values back to their defaults and keeps the object, while RemoveObject takes it out and
// moves the later ones down.
void TFeatureMatrix::ClearObject(int obj) {
  if (obj < 1 || obj > FNObjs) return;
  for (int f = 1; f <= FNFeats; ++f) Value(f, obj) = DefaultValue(f);
  Changed();
}

void TFeatureMatrix::ClearFeature(int feat) {
  if (!InsideFeat(feat)) return;
  for (int obj = 1; obj <= FNObjs; ++obj) Value(feat, obj) = DefaultValue(feat);
  Changed();
}

// The new object takes number obj and the later ones move up by one. Since obj must exist already,
// nothing can be appended this way: with 3 objects, 4 is ignored.
void TFeatureMatrix::InsertObject(int obj) {
  if (obj < 1 || obj > FNObjs) return;
  for (int f = 1; f <= FNFeats; ++f) {
    TStrArray& v = FFeatVals[static_cast<std::size_t>(f - 1)];
    // Each feature's list must gain exactly one entry, or FNObjs would no longer fit all of them.
    v.insert(v.begin() + (obj - 1), DefaultValue(f));
  }
  ++FNObjs;
  Changed();
}

void TFeatureMatrix::RemoveObject(int obj) {
  if (obj < 1 || obj > FNObjs) return;
  for (auto& v : FFeatVals) v.erase(v.begin() + (obj - 1));
  --FNObjs;
  Changed();
}

// Later features move up by one, so feature numbers held by callers shift. The new feature starts
// with default properties and an empty text for each object; both vectors must grow at the same
// position.
void TFeatureMatrix::InsertFeature(int feat) {
  if (!InsideFeat(feat)) return;
  FFeatProps.insert(FFeatProps.begin() + (feat - 1), TFeatProps{});
  FFeatVals.insert(FFeatVals.begin() + (feat - 1), TStrArray(static_cast<std::size_t>(FNObjs)));
  ++FNFeats;
  Changed();
}

void TFeatureMatrix::CopyObject(int Source, int Target) {
  if (Source < 1 || Source > FNObjs || Target < 1 || Target > FNObjs) return;
  for (int f = 1; f <= FNFeats; ++f) Value(f, Target) = Value(f, Source);
  Changed();
}

// Ignores the case of A to Z. With equal names the lowest feature number wins; -1 means not found.
int TFeatureMatrix::FindFeatName(const std::string& Name) const {
  for (int f = 1; f <= FNFeats; ++f)
    if (SameAZ(FFeatProps[static_cast<std::size_t>(f - 1)].FeatName, Name)) return f;
  return -1;
}

// Num is the FeatNum property, which is independent of the position this returns.
int TFeatureMatrix::FindFeatNum(int Num) const {
  for (int f = 1; f <= FNFeats; ++f)
    if (FFeatProps[static_cast<std::size_t>(f - 1)].FeatNum == Num) return f;
  return -1;
}

// ---- values ---------------------------------------------------------------------------------

void TFeatureMatrix::CheckValue(int fix, const std::string& s) const {
  // fix must be in range. The setters call this before they store, so a refused text leaves the
  // old value in place.
  const std::string Bad = ": feature value \"" + s + "\"";
  switch (FFeatProps[static_cast<std::size_t>(fix - 1)].FeatKind) {
    case fkUndefined: Fail(": feature " + std::to_string(fix) + " is undefined");
    case fkInteger:
      if (!IsIntegerText(s)) Fail(Bad + " is not a valid integer number");
      break;
    case fkDouble:
      if (!IsFloatText(s)) Fail(Bad + " is not a valid floating point number");
      break;
    case fkTriState:
      if (!IsTriStateText(s)) Fail(Bad + " is not a valid tri-state value");
      break;
    case fkString: break;
  }
}

// A position outside gives an empty string, but an undefined feature throws, even though its text
// may exist.
std::string TFeatureMatrix::GetFeatValStr(int fix, int obj) const {
  if (!Inside(fix, obj)) return std::string();
  if (FFeatProps[static_cast<std::size_t>(fix - 1)].FeatKind == fkUndefined)
    Fail(": feature " + std::to_string(fix) + " is undefined");
  return Value(fix, obj);
}

// Goes by the text and not by the kind, so a string feature holding "42" gives 42. An empty text
// is no integer and throws.
int64_t TFeatureMatrix::GetFeatValInt(int fix, int obj) const {
  if (!Inside(fix, obj)) return 0;
  int64_t v = 0;
  if (!IntegerText(Value(fix, obj), v)) Fail(": feature is not an integer");
  return v;
}

double TFeatureMatrix::GetFeatValDouble(int fix, int obj) const {
  if (!Inside(fix, obj)) return 0.0;
  const std::string& s = Value(fix, obj);
  // Only asks that the text begins with a number, which is less strict than IsFloatText: for "1,5"
  // the length is 1 and the test passes.
  if (NumberLength(s) == 0) Fail(": feature is not a floating point number");
  return StrToFloat(s, PointSettings());
}

TTriState TFeatureMatrix::GetFeatValTriState(int fix, int obj) const {
  if (!Inside(fix, obj)) return tsUndefined;
  const std::string& s = Value(fix, obj);
  // Empty means undefined and not an error, matching what SetFeatValTriState stores for that
  // state.
  if (s.empty()) return tsUndefined;
  if (SameAZ(s, "true")) return tsTrue;
  if (SameAZ(s, "false")) return tsFalse;
  Fail(": feature is not a tri-state value");
}

void TFeatureMatrix::SetFeatValStr(int fix, int obj, const std::string& s) {
  if (!Inside(fix, obj)) return;
  CheckValue(fix, s);
  Value(fix, obj) = s;
  Changed();
}

void TFeatureMatrix::SetFeatValint(int fix, int obj, int64_t v) {
  if (!Inside(fix, obj)) return;
  const TFeatKind k = FFeatProps[static_cast<std::size_t>(fix - 1)].FeatKind;
  // A double feature accepts integers because their digits are also valid floating point text.
  if (k != fkInteger && k != fkDouble && k != fkString) Fail(": feature is not of numeric or string type");
  Value(fix, obj) = std::to_string(v);
  Changed();
}

void TFeatureMatrix::SetFeatValDouble(int fix, int obj, double x) {
  if (!Inside(fix, obj)) return;
  const TFeatKind k = FFeatProps[static_cast<std::size_t>(fix - 1)].FeatKind;
  if (k != fkDouble && k != fkString) Fail(": feature is not a floating point or string type");
  const std::string s = FloatToStr(x, PointSettings());
  // Refuses a NaN or an infinity, whose text does not read back as a finite number. A string
  // feature takes the text unchecked.
  if (k == fkDouble) CheckValue(fix, s);
  Value(fix, obj) = s;
  Changed();
}

void TFeatureMatrix::SetFeatValTriState(int fix, int obj, TTriState t) {
  if (!Inside(fix, obj)) return;
  const TFeatKind k = FFeatProps[static_cast<std::size_t>(fix - 1)].FeatKind;
  if (k != fkTriState && k != fkString) Fail(": feature is not a tri-state or string type");
  Value(fix, obj) = t == tsFalse ? "false" : t == tsTrue ? "true" : "";
  Changed();
}

bool TFeatureMatrix::Fill(int fix, const std::string& FeatVal) {
  if (!InsideFeat(fix)) return false;
  // One check covers all objects, so either every value is replaced or none.
  CheckValue(fix, FeatVal);
  for (auto& v : FFeatVals[static_cast<std::size_t>(fix - 1)]) v = FeatVal;
  Changed();
  return true;
}

// Stricter than SetFeatValint, which also accepts double and string features. The text version
// does the storing and the single notification.
bool TFeatureMatrix::Fill(int fix, int64_t FeatVal) {
  if (!InsideFeat(fix)) return false;
  if (FFeatProps[static_cast<std::size_t>(fix - 1)].FeatKind != fkInteger)
    Fail(": feature " + std::to_string(fix) + " is not an integer number");
  return Fill(fix, std::to_string(FeatVal));
}

bool TFeatureMatrix::Fill(int fix, double FeatVal) {
  if (!InsideFeat(fix)) return false;
  if (FFeatProps[static_cast<std::size_t>(fix - 1)].FeatKind != fkDouble)
    Fail(": feature " + std::to_string(fix) + " is not floating point number");
  return Fill(fix, FloatToStr(FeatVal, PointSettings()));
}

bool TFeatureMatrix::Fill(int fix, TTriState FeatVal) {
  if (!InsideFeat(fix)) return false;
  if (FFeatProps[static_cast<std::size_t>(fix - 1)].FeatKind != fkTriState)
    Fail(": feature " + std::to_string(fix) + " is not a tri-state value");
  return Fill(fix, std::string(FeatVal == tsFalse ? "false" : FeatVal == tsTrue ? "true" : ""));
}

// ---- file -----------------------------------------------------------------------------------

void TFeatureMatrix::WriteFile(const std::function<void(const std::string&)>& Out) const {
  // Every line goes out with its CR LF in a single call; CheckSavable counts on that when it cuts
  // two characters off.
  auto Line = [&Out](const std::string& s) { Out(s + "\r\n"); };
  Line("#featdef " + std::to_string(FNFeats) + " 1");
  for (int f = 1; f <= FNFeats; ++f) {
    const TFeatProps& p = FFeatProps[static_cast<std::size_t>(f - 1)];
    const std::string i = std::to_string(f) + " ";
    Line(i + "fplFeatNum " + std::to_string(p.FeatNum));
    Line(i + "fplFeatName " + p.FeatName);
    // The kind is written by name, so the file does not depend on the numeric enum values.
    Line(i + "fplFeatKind " + kKindNames[p.FeatKind]);
    Line(i + "fplComment " + p.Comment);
    Line(i + "fplPresets " + p.PresetValues);
    Line(i + "fplSorted " + (p.Sorted ? "TRUE" : "FALSE"));
  }
  Line("#featvals " + std::to_string(FNFeats) + " " + std::to_string(FNObjs));
  // Empty values get no line. The reader starts from a cleared matrix, where a value without a
  // line stays empty, so nothing is lost.
  for (int o = 1; o <= FNObjs; ++o)
    for (int f = 1; f <= FNFeats; ++f)
      if (!Value(f, o).empty()) Line(std::to_string(f) + " " + std::to_string(o) + " " + Value(f, o));
  Line("#featend");
}

// Whether the reader would give the matrix back: its counts within the reader's limits, no line
// beyond the line limit and no text broken by a line end. 0, or a negative code with Message.
int TFeatureMatrix::CheckSavable(std::string& Message) const {
  const std::string Who = "Component \"" + Name() + "\": ";
  if (FNFeats > kMaxFileFeatures) {
    Message = Who + std::to_string(FNFeats) + " features, a file holds at most " +
              std::to_string(kMaxFileFeatures);
    return -1;
  }
  // The product is formed in 64 bits, as it can exceed int. This runs before the trial write,
  // which would walk through every value.
  if (int64_t{FNFeats} * FNObjs > kMaxValues) {
    Message = Who + std::to_string(int64_t{FNFeats} * FNObjs) +
              " values (features times objects), a file holds at most " +
              std::to_string(kMaxValues);
    return -2;
  }
  int Code = 0;
  // A trial run of the real writer, so the check sees exactly the lines a save would produce.
  // WriteFile cannot be stopped midway, so the lines after the first failure are just passed over
  // and the message describes that first one.
  WriteFile([&](const std::string& Line) {
    if (Code != 0) return;
    const std::string Text = Line.substr(0, Line.size() - 2);  // without its CR LF
    if (Text.find_first_of("\r\n") != std::string::npos) {
      Message = Who + "a text holds a line end: " + LeadingChars(Text, 40);
      Code = -4;
    } else if (Text.size() > kMaxLine) {
      Message = Who + "a line of " + std::to_string(Text.size()) + " bytes, a file holds at most " +
                std::to_string(kMaxLine) + ": " + LeadingChars(Text, 40);
      Code = -3;
    }
  });
  return Code;
}

// Nothing is opened until the check has passed, so a refused matrix leaves an existing file alone.
// Message becomes empty on success.
int TFeatureMatrix::Save(const std::string& FName, std::string* Message) const {
  std::string Why;
  const int Code = CheckSavable(Why);
  if (Message != nullptr) *Message = Why;
  if (Code != 0) return Code;
  SaveFileSafely(FName, [this](TStream& S) {
    WriteFile([&S](const std::string& t) { S.WriteBuffer(t.data(), static_cast<int64_t>(t.size())); });
  });
  return 0;
}

int TFeatureMatrix::SaveToOpenFile(TTextFile& F, std::string* Message) const {
  std::string Why;
  const int Code = CheckSavable(Why);
  if (Message != nullptr) *Message = Why;
  if (Code != 0) return Code;
  WriteFile([&F](const std::string& t) { F.WriteText(t.data(), t.size()); });
  return 0;
}

namespace {

// The next line; a line beyond the limit or a failed read is a format error.
bool NextLine(TTextFile& F, std::string& Line) {
  const int Got = ReadBoundedLine(F, Line, kMaxLine);
  if (Got < 0) throw TFormatError{};
  return Got == 1;
}

// Counts a line the reader passes over against its budget.
void SkipLine(int64_t& Skipped, const std::string& Line) {
  // The extra 1 stands for the line end; without it an endless run of empty lines would never use
  // up the budget.
  Skipped += static_cast<int64_t>(Line.size()) + 1;
  if (Skipped > kMaxSkippedBytes) throw TFormatError{};
}

void ApplyDefinition(TFeatProps& p, const std::string& Key, const std::string& Val) {
  if (SameAZ(Key, "fplFeatNum")) {
    p.FeatNum = ReadInt(Val);
  } else if (SameAZ(Key, "fplFeatName")) {
    // Cut first, then strip, as every read of the line strips: a cut ending on a blank would
    // otherwise read back one character shorter.
    p.FeatName = StripLTBlanks(LeadingChars(Val, 20));
  } else if (SameAZ(Key, "fplFeatKind")) {
    // A kind name that matches none of the table leaves the feature undefined rather than failing
    // the load.
    p.FeatKind = fkUndefined;
    for (std::size_t k = 0; k < kKindNames.size(); ++k)
      if (SameAZ(Val, kKindNames[k])) p.FeatKind = static_cast<TFeatKind>(k);
  } else if (SameAZ(Key, "fplComment")) {
    p.Comment = StripLTBlanks(LeadingChars(Val, 60));
  } else if (SameAZ(Key, "fplPresets")) {
    p.PresetValues = Val;
  } else if (SameAZ(Key, "fplSorted")) {
    p.Sorted = SameAZ(Val, "true");
  }
}

}  // namespace

// The definitions are gathered first and applied once all 6 n lines are there, so a count that
// the file does not back up allocates nothing.
int TFeatureMatrix::ReadDefinitions(TTextFile& F, const std::string& Numbers) {
  std::size_t Pos = 0;
  const int n = ReadInt(NextToken(Numbers, Pos));
  const int Version = ReadInt(NextToken(Numbers, Pos));
  // Another version leaves the matrix alone and reads no further here; the caller's loop then
  // meets the definition lines as ordinary lines to skip.
  if (Version != 1) return -1;
  if (n < 0 || n > kMaxFileFeatures) throw TFormatError{};
  std::map<int, TFeatProps> Defs;
  std::string Line;
  // Six is the number of lines WriteFile puts out per feature. A new property line there has to
  // change this count too, or the reader would stop in the middle of the definitions.
  for (int64_t k = 0; k < int64_t{6} * n; ++k) {
    if (!NextLine(F, Line)) throw TFormatError{};
    std::size_t p = 0;
    const int i = ReadInt(NextToken(Line, p));
    const std::string KeyVal = Rest(Line, p);
    const std::size_t Blank = std::min(KeyVal.find(' '), KeyVal.size());
    // A feature number out of range is ignored, but its line still counts among the 6 n. This test
    // also keeps the index i - 1 below within bounds.
    if (i < 1 || i > n) continue;
    const auto It = Defs.try_emplace(i, EmptyFeatProps()).first;
    ApplyDefinition(It->second, KeyVal.substr(0, Blank), Rest(KeyVal, Blank));
  }
  Clear();
  if (!Resize(n, 0)) throw TFormatError{};
  // Resize fills in default properties; they are replaced so that a feature no line mentions also
  // ends up with an empty name.
  std::fill(FFeatProps.begin(), FFeatProps.end(), EmptyFeatProps());
  for (auto& [i, Props] : Defs) FFeatProps[static_cast<std::size_t>(i - 1)] = std::move(Props);
  return 0;
}

int TFeatureMatrix::ReadValues(TTextFile& F, const std::string& Numbers, int64_t& Skipped) {
  std::size_t Pos = 0;
  const int nf = ReadInt(NextToken(Numbers, Pos));
  const int no = ReadInt(NextToken(Numbers, Pos));
  if (nf < 0 || no < 0 || nf > kMaxFileFeatures || int64_t{nf} * no > kMaxValues)
    throw TFormatError{};
  // Taken before Resize, so that only the features this section adds get empty definitions and
  // those from the definitions section keep theirs. A smaller count cuts features off.
  const int OldFeats = FNFeats;
  if (!Resize(nf, no)) throw TFormatError{};
  for (int f = OldFeats + 1; f <= nf; ++f) FFeatProps[static_cast<std::size_t>(f - 1)] = EmptyFeatProps();
  std::string Line;
  // A file written here holds at most one line per value; lines beyond them come out of the
  // budget of skipped lines.
  for (int64_t Lines = 1; NextLine(F, Line); ++Lines) {
    // An empty or "#" line ends the section and is consumed with it, so after "#featend" a file
    // shared with other data stands at the line behind.
    if (StripLTBlanks(Line).empty() || Line[0] == '#') break;
    // With 2 features and 3 objects the first 6 lines are free and the seventh starts to use the
    // budget.
    if (Lines > int64_t{nf} * no) SkipLine(Skipped, Line);
    std::size_t p = 0;
    const int f = ReadInt(NextToken(Line, p));
    const int o = ReadInt(NextToken(Line, p));
    // Stored without a check against the kind; a text that does not fit shows up only when a typed
    // getter reads it. Positions outside the matrix are ignored, and a repeated one overwrites.
    if (Inside(f, o)) Value(f, o) = Rest(Line, p);
  }
  return 0;
}

// Returns 0 once a section was read, -1 when none was found and -2 on a format or other error. The
// matrix is cleared first and may be left partly filled on an error; Load avoids that for its
// caller by reading into a separate matrix.
int TFeatureMatrix::LoadFromOpenFile(TTextFile& F) {
  Clear();
  int Result = -1;
  try {
    std::string Line;
    bool Done = false;
    int64_t Skipped = 0;
    while (!Done && NextLine(F, Line)) {
      // The empty test must come first, as it guards the access to the first character.
      if (Line.empty() || Line[0] != '#') {
        SkipLine(Skipped, Line);
        continue;
      }
      const std::size_t Blank = std::min(Line.find(' '), Line.size());
      const std::string Key = Line.substr(1, Blank - 1);
      const std::string Numbers = Rest(Line, Blank);
      if (SameAZ(Key, "featdef")) {
        if (ReadDefinitions(F, Numbers) == 0) Result = 0;
      } else if (SameAZ(Key, "featvals")) {
        Result = ReadValues(F, Numbers, Skipped);
        // The values section ends the scan, so definitions have to come before it; whatever
        // follows is left unread for the caller.
        Done = true;
      } else {
        SkipLine(Skipped, Line);
      }
    }
  } catch (const TFormatError&) {
    Result = -2;
  } catch (const std::exception&) {
    Result = -2;
  }
  Changed();
  return Result;
}

// Read into a matrix of its own: only a complete file replaces the caller's data.
int TFeatureMatrix::Load(const std::string& FName) {
  // Result codes differ from those of LoadFromOpenFile: -1 is a missing file, -2 a file without a
  // usable section, -3 a format or read error.
  if (!FileExists(FName)) return -1;
  TFeatureMatrix Read(nullptr);
  int Result = -2;
  try {
    TTextFile f;
    AssignFile(f, FName);
    Reset(f);
    Result = Read.LoadFromOpenFile(f);
    CloseFile(f);
  } catch (const std::exception&) {
    return -3;
  }
  if (Result != 0) return Result == -1 ? -2 : -3;
  // OnChange is not taken over, so the caller's handler stays and is called once, after values and
  // sizes agree again.
  FFeatProps = std::move(Read.FFeatProps);
  FFeatVals = std::move(Read.FFeatVals);
  FNFeats = Read.FNFeats;
  FNObjs = Read.FNObjs;
  Changed();
  return 0;
}

}  // namespace quor
