// The pattern matcher TGrep: a compiler from pattern text to a fixed token table and a
// backtracking matcher over it. Failed (position, token) pairs are remembered during a search,
// so nested repetitions cost polynomial rather than exponential time.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/Quor_stringl.h"
#include "platform/core/SafeSave.h"
#include "platform/core/TextFile.h"
#include "platform/core/Utf8.h"

namespace quor {

namespace {

// One character of the pattern: its code and the bytes that stand for it.
struct TPatChar {
  uint32_t Code;
  std::string Bytes;
};

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// "\#hh" becomes the character with code hh, unless its backslash is itself escaped.
std::string ExpandHexEscapes(const std::string& P) {
  std::string r;
  for (size_t i = 0; i < P.size();) {
    if (P[i] == '\\' && i + 1 < P.size() && P[i + 1] == '#') {
      if (i > 0 && P[i - 1] == '\\') {
        r += "\\#";
        i += 2;
        continue;
      }
      i += 2;
      int Code = 0;
      bool Reading = true;
      for (int k = 0; k < 2 && i < P.size(); ++k, ++i) {
        Reading = Reading && IsHexDigit(P[i]);
        if (Reading) Code = Code * 16 + HexValue(P[i]);
      }
      Utf8Append(r, static_cast<uint32_t>(Code));
    } else {
      r += P[i++];
    }
  }
  return r;
}

std::vector<TPatChar> SplitChars(const std::string& P) {
  std::vector<TPatChar> r;
  for (size_t i = 0; i < P.size();) {
    const size_t From = i;
    const int Code = Utf8DecodeNext(P, i);
    r.push_back({Code < 0 ? static_cast<unsigned char>(P[From]) : static_cast<uint32_t>(Code),
                 P.substr(From, i - From)});
  }
  return r;
}

// Lower-cases without moving byte positions: code point mapping when it keeps the length,
// ASCII letters only otherwise.
std::string LowerKeepingPositions(const std::string& S) {
  std::string r = AnsiLowerCase(S);
  if (r.size() != S.size()) r = LowerCase(S);
  return r;
}

// Indexed by the grepErr codes.
const char* const kErrorTexts[] = {
    "no errors",
    "reg.exp. must not start with $, *, ?, or +",
    "circumflex not allowed here",
    "no character allowed after end of line",
    "empty set",
    "circumflex has to be quoted in set",
    "mismatch of set brackets",
    "minus not allowed here",
    "mismatch of group brackets",
    "*, ?, + have to be applied to groups or sets only",
    "too many tokens (at most 64)",
    "literal text too long (at most 255 bytes)",
    "set member above code 255",
};
static_assert(std::size(kErrorTexts) == grepErrSetCode + 1);

// Reads the pattern's characters into a token table, one method per state of the reader.
// Tokens read before a fault stay in the table.
class TGrepCompiler {
 public:
  TGrepCompiler(TRegExp& Tokens, std::array<bool, MaxGrepTokens + 1>& Above, int& Count,
                std::vector<TPatChar> Chars)
      : Tokens_(Tokens), Above_(Above), Count_(Count), Chars_(std::move(Chars)) {}

  // The error code; grepErrNone when the whole pattern was read.
  int Run() {
    while (Pos_ < Chars_.size() && Err_ == grepErrNone) {
      const TRead r = Next();
      switch (State_) {
        case stStart: Start(r); break;
        case stAfterElement: AfterElement(r); break;
        case stSetStart: SetStart(r); break;
        case stInSet: InSet(r); break;
        case stAfterSet: AfterSet(r); break;
        case stInGroup: InGroup(r); break;
        case stAfterGroup: AfterGroup(r); break;
        case stEnd: Err_ = grepErrAfterEol; break;
      }
    }
    return Err_;
  }

 private:
  enum TState : uint8_t { stStart, stAfterElement, stSetStart, stInSet, stAfterSet, stInGroup,
                          stAfterGroup, stEnd };

  // One pattern character, or a backslash with the character it makes literal.
  struct TRead {
    bool Escaped;
    uint32_t Code;  // the character meant
    std::string Bytes;
    // Whether this is the metacharacter m itself, not escaped.
    bool Is(char m) const { return !Escaped && Code == static_cast<uint32_t>(m); }
  };

  TRead Next() {
    const TPatChar& c = Chars_[Pos_++];
    if (c.Code != '\\') return {false, c.Code, c.Bytes};
    // A backslash that ends the pattern stands for code 0.
    if (Pos_ == Chars_.size()) return {true, 0, std::string(1, '\0')};
    const TPatChar& x = Chars_[Pos_++];
    return {true, x.Code, x.Bytes};
  }

  static bool IsQuant(const TRead& r) { return r.Is('*') || r.Is('+') || r.Is('?'); }
  static TGrepTokenAct QuantAct(uint32_t c) {
    return c == '*' ? taMult0 : (c == '+' ? taMult1 : taOpti);
  }

  void Start(const TRead& r) {
    if (r.Escaped) {
      NewLiteral(r.Bytes);
    } else if (r.Is('$') || IsQuant(r)) {
      Err_ = grepErrBadStart;
    } else if (r.Is('^')) {
      NewToken(taBol);
      State_ = stAfterElement;
    } else if (!Structure(r)) {
      NewLiteral(r.Bytes);
    }
  }

  void AfterElement(const TRead& r) { Follow(r, true); }

  void AfterSet(const TRead& r) {
    if (r.Is('-'))
      Err_ = grepErrMinus;
    else
      Follow(r, false);
  }

  // Adjacent groups form one text.
  void AfterGroup(const TRead& r) {
    if (r.Is('('))
      State_ = stInGroup;
    else
      Follow(r, false);
  }

  // What the three "after" states share. Joins: a character continues the last literal text,
  // and a quantifier takes only its last character.
  void Follow(const TRead& r, bool Joins) {
    if (r.Escaped) {
      Literal(r.Bytes, Joins);
    } else if (r.Is('$')) {
      NewToken(taEol);
      State_ = stEnd;
    } else if (r.Is('^')) {
      Err_ = grepErrCircumflex;
    } else if (IsQuant(r)) {
      Quantify(QuantAct(r.Code), Joins);
      State_ = stAfterElement;
    } else if (!Structure(r)) {
      Literal(r.Bytes, Joins);
    }
  }

  // Brackets and "." act alike in every state outside sets and groups; false for others.
  bool Structure(const TRead& r) {
    if (r.Is(')')) {
      Err_ = grepErrGroupBrackets;
    } else if (r.Is(']')) {
      Err_ = grepErrSetBrackets;
    } else if (r.Is('(')) {
      NewGroup();
    } else if (r.Is('[')) {
      NewSet();
    } else if (r.Is('.')) {
      NewToken(taAnyByte);
      State_ = stAfterElement;
    } else {
      return false;
    }
    return true;
  }

  void SetStart(const TRead& r) {
    State_ = stInSet;
    NegateJustRead_ = false;
    if (r.Is(']')) {
      Err_ = grepErrEmptySet;
    } else if (r.Is('-')) {
      Err_ = grepErrMinus;
    } else if (r.Is('^')) {
      Negate_ = true;
      NegateJustRead_ = true;
    } else {
      AddMember(r.Code);
    }
  }

  void InSet(const TRead& r) {
    if (r.Is(']')) {
      CloseSet();
    } else if (r.Is('-')) {
      // A range right after "[^" has no lower end of its own.
      if (NegateJustRead_)
        Err_ = grepErrMinus;
      else if (Pos_ < Chars_.size())
        AddRange(Chars_[Pos_++].Code);
    } else if (r.Is('^')) {
      Err_ = grepErrCircumflexInSet;
    } else {
      AddMember(r.Code);
    }
    NegateJustRead_ = false;
  }

  void InGroup(const TRead& r) {
    if (r.Is(')'))
      State_ = stAfterGroup;
    else if (r.Is('^'))
      Err_ = grepErrCircumflex;
    else if (Group_ != nullptr)
      Append(*Group_, r.Bytes);
  }

  TGrepToken& Last() { return Tokens_[static_cast<size_t>(Count_)]; }

  bool NewToken(TGrepTokenAct Act) {
    if (Count_ >= MaxGrepTokens) {
      Err_ = grepErrTooManyTokens;
      return false;
    }
    ++Count_;
    TGrepToken& T = Last();
    T.Action = Act;
    T.NumChars = 0;
    if (Act == taSet) {
      T.NumChars = -1;
      T.Params.fill(' ');
      Above_[static_cast<size_t>(Count_)] = false;
    }
    return true;
  }

  void Append(TGrepToken& T, const std::string& Bytes) {
    if (T.NumChars + static_cast<int>(Bytes.size()) > 255) {
      Err_ = grepErrTextTooLong;
      return;
    }
    for (char b : Bytes) T.Params[static_cast<size_t>(++T.NumChars)] = b;
    LastCharLen_ = static_cast<int>(Bytes.size());
  }

  void NewLiteral(const std::string& Bytes) {
    if (NewToken(taNormal)) Append(Last(), Bytes);
    State_ = stAfterElement;
  }

  void Literal(const std::string& Bytes, bool Joins) {
    if (Joins && Count_ > 0 && Last().Action == taNormal) {
      Append(Last(), Bytes);
      State_ = stAfterElement;
    } else {
      NewLiteral(Bytes);
    }
  }

  void NewGroup() {
    if (NewToken(taNormal)) Group_ = &Last();
    State_ = stInGroup;
  }

  void NewSet() {
    if (NewToken(taSet)) {
      Negate_ = false;
      State_ = stSetStart;
    }
  }

  // The last member is remembered as the lower end of a following range.
  void AddMember(uint32_t Code) {
    if (Code > 255)
      Err_ = grepErrSetCode;
    else
      Last().Params[Code] = '*';
    Remembered_ = Code;
  }

  void AddRange(uint32_t To) {
    const uint32_t Lo = std::min(Remembered_, To), Hi = std::max(Remembered_, To);
    if (Hi > 255)
      Err_ = grepErrSetCode;
    else
      for (uint32_t k = Lo; k <= Hi; ++k) Last().Params[k] = '*';
    Remembered_ = To;
  }

  // Characters above code 255 belong to a negated set only.
  void CloseSet() {
    if (Negate_) {
      for (auto& e : Last().Params) e = e == '*' ? ' ' : '*';
      Above_[static_cast<size_t>(Count_)] = true;
    }
    State_ = stAfterSet;
  }

  // Turns the last token (or the last character of a literal) into quantifier Act.
  void Quantify(TGrepTokenAct Act, bool SplitLiteral) {
    if (Count_ == 0) {
      Err_ = grepErrQuantifier;
      return;
    }
    TGrepToken& T = Last();
    if (T.Action == taNormal && T.NumChars > 0 &&
        (T.NumChars == LastCharLen_ || !SplitLiteral)) {
      T.Action = Act;
    } else if (T.Action == taNormal && T.NumChars > LastCharLen_ && SplitLiteral) {
      const int Keep = T.NumChars - LastCharLen_;
      std::string Op(T.Params.begin() + Keep + 1, T.Params.begin() + T.NumChars + 1);
      T.NumChars = Keep;
      if (!NewToken(Act)) return;
      TGrepToken& Q = Last();
      for (char b : Op) Q.Params[static_cast<size_t>(++Q.NumChars)] = b;
    } else if (T.Action == taSet) {
      T.Action = Act;
      T.NumChars = -1;
    } else if (T.Action == taAnyByte) {
      T.Action = Act;
      T.NumChars = 0;
    } else {
      // Also an empty group: its operand would read as "any character".
      Err_ = grepErrQuantifier;
    }
  }

  TRegExp& Tokens_;
  std::array<bool, MaxGrepTokens + 1>& Above_;
  int& Count_;
  const std::vector<TPatChar> Chars_;
  size_t Pos_ = 0;
  TState State_ = stStart;
  int Err_ = grepErrNone;
  bool Negate_ = false;
  bool NegateJustRead_ = false;  // "[^" was the last thing read
  uint32_t Remembered_ = 'A';
  int LastCharLen_ = 0;  // bytes of the character last appended to a literal token
  TGrepToken* Group_ = nullptr;
};

}  // namespace

TGrep::TGrep(TComponent* AOwner) : TComponent(AOwner) {}

TGrep::~TGrep() = default;

std::string TGrep::ErrorText(int Code) {
  if (Code < 0 || Code >= static_cast<int>(std::size(kErrorTexts))) return {};
  return kErrorTexts[Code];
}

void TGrep::SetRegExp(const std::string& Value) {
  FRegExpStr = Value;
  CompileRegExp(Value);
  if (FError != grepErrNone && FStopOnError)
    throw EQuorStringlError("Component \"" + Name() +
                            "\": error in regular expression - " + ErrorText(FError));
}

void TGrep::SetIgnoreCase(bool Value) {
  FIgnoreCase = Value;
  CompileRegExp(FRegExpStr);
}

TGrepToken TGrep::GetRegExpToken(int regix) const {
  regix = std::clamp(regix, 1, std::max(FLengRegExp, 1));
  return FregExp[static_cast<size_t>(regix)];
}

int TGrep::CompileRegExp(const std::string& Pattern) {
  std::string P = Pattern;
  if (FIgnoreCase) P = AnsiLowerCase(P);
  P = ExpandHexEscapes(P);
  // Produced characters are compared against a lower-cased text as well.
  if (FIgnoreCase) P = AnsiLowerCase(P);

  FLengRegExp = 0;
  for (auto& Token : FregExp) {
    Token.NumChars = 0;
    Token.ValidFrom = 0;
  }
  FSetAbove255.fill(false);
  FError = TGrepCompiler(FregExp, FSetAbove255, FLengRegExp, SplitChars(P)).Run();
  return FError;
}

bool TGrep::Match(int p, int t) {
  const std::string& S = *FSrc;
  const int L = static_cast<int>(S.size());
  const size_t MemoIx = static_cast<size_t>(t - 1) * static_cast<size_t>(L + 2) +
                        static_cast<size_t>(p);
  if (FUseMemo && FFailed[MemoIx]) return false;

  TGrepToken& T = FregExp[static_cast<size_t>(t)];
  const bool Above = FSetAbove255[static_cast<size_t>(t)];
  // Byte length of the character at q (at least 1).
  const auto CharLen = [&](int q) {
    size_t Pos = static_cast<size_t>(q - 1);
    Utf8DecodeNext(S, Pos);
    return static_cast<int>(Pos) - (q - 1);
  };
  const auto SetHas = [&](int q) {
    size_t Pos = static_cast<size_t>(q - 1);
    const int Code = Utf8DecodeNext(S, Pos);
    const uint32_t c = Code < 0 ? static_cast<unsigned char>(S[static_cast<size_t>(q - 1)])
                                : static_cast<uint32_t>(Code);
    return c > 255 ? Above : T.Params[c] == '*';
  };
  const auto TextAt = [&](int q, int n) {
    if (q + n - 1 > L) return false;
    for (int k = 0; k < n; ++k)
      if (S[static_cast<size_t>(q - 1 + k)] != T.Params[static_cast<size_t>(k + 1)]) return false;
    return true;
  };
  // Whether the operand of a quantifier stands at q, and its length there.
  const auto Stands = [&](int q) {
    if (T.NumChars > 0) return TextAt(q, T.NumChars);
    if (q > L) return false;
    return T.NumChars == 0 || SetHas(q);
  };
  const auto Step = [&](int q) { return T.NumChars > 0 ? T.NumChars : CharLen(q); };

  bool Pass = false;
  switch (T.Action) {
    case taNormal: Pass = TextAt(p, T.NumChars); break;
    case taAnyByte: Pass = p <= L; break;
    case taSet: Pass = p <= L && SetHas(p); break;
    case taBol: Pass = p == 1; break;
    case taEol: Pass = p > L && t == FLengRegExp; break;
    case taMult0:
    case taOpti: Pass = true; break;
    case taMult1: Pass = Stands(p); break;
  }
  if (!Pass) {
    if (FUseMemo) FFailed[MemoIx] = true;
    return false;
  }
  T.ValidFrom = p;

  if (t == FLengRegExp) {
    int End = p;
    switch (T.Action) {
      case taNormal: End = p + T.NumChars - 1; break;
      case taAnyByte:
      case taSet: End = p + CharLen(p) - 1; break;
      case taBol: End = 1; break;
      case taEol: End = L; break;
      case taMult0:
      case taMult1:
        if (T.NumChars == 0) {
          End = L;
        } else {
          int q = p;
          while (Stands(q)) q += Step(q);
          End = q - 1;
        }
        break;
      case taOpti: End = Stands(p) ? p + Step(p) - 1 : p - 1; break;
    }
    FMatchEndPos = End;
    return true;
  }

  bool Found = false;
  switch (T.Action) {
    case taNormal: Found = Match(p + T.NumChars, t + 1); break;
    case taAnyByte:
    case taSet: Found = Match(p + CharLen(p), t + 1); break;
    case taBol: Found = Match(1, t + 1); break;
    case taEol: Found = true; break;
    case taMult0:
    case taMult1: {
      int q = T.Action == taMult0 ? p : p + Step(p);
      while (!(Found = Match(q, t + 1)) && Stands(q)) q += Step(q);
      break;
    }
    case taOpti:
      Found = Match(p, t + 1) || (Stands(p) && Match(p + Step(p), t + 1));
      break;
  }
  if (!Found && FUseMemo) FFailed[MemoIx] = true;
  return Found;
}

bool TGrep::MatchString(const std::string& Instring, int& MatchPos) {
  const int L = static_cast<int>(Instring.size());
  if (FLengRegExp == 1 && FregExp[1].Action == taMult0) {
    if (L > 0 && L < FSrcStartPos) {
      FMatchStartPos = FMatchEndPos = MatchPos = 0;
      return false;
    }
    FMatchStartPos = MatchPos = 1;
    FMatchEndPos = L;
    FregExp[1].ValidFrom = 1;
    return true;
  }
  FMatchStartPos = FMatchEndPos = MatchPos = 0;
  // Positions before the text start at its beginning; behind its end nothing can match.
  int k = std::max(FSrcStartPos, 1);
  if (FLengRegExp == 0 || k > L + 1) return false;

  const std::string S = FIgnoreCase ? LowerKeepingPositions(Instring) : Instring;
  FSrc = &S;
  // Only a repetition before the last token lets several paths reach the same place.
  FUseMemo = false;
  for (int t = 1; t < FLengRegExp; ++t)
    if (FregExp[static_cast<size_t>(t)].Action >= taMult0) FUseMemo = true;
  if (FUseMemo)
    FFailed.assign(static_cast<size_t>(FLengRegExp) * static_cast<size_t>(L + 2), false);

  bool Found = Match(k, 1);
  while (!Found && FregExp[1].Action != taBol && k < L) {
    // Whole characters, so that no match starts inside a multi-byte one.
    size_t Next = static_cast<size_t>(k - 1);
    Utf8DecodeNext(S, Next);
    k = static_cast<int>(Next) + 1;
    if (k > L) break;
    Found = Match(k, 1);
  }
  FSrc = nullptr;
  FFailed.clear();
  FFailed.shrink_to_fit();
  if (!Found) {
    FMatchEndPos = 0;
    return false;
  }
  MatchPos = FMatchStartPos = FregExp[1].ValidFrom;
  return true;
}

void TGrep::PrintRegExp(const std::string& FName) {
  static const char* const Labels[] = {" taNormal: ", "taAnyByte: ", "    taEol: ",
                                       "    taBol: ", "    taSet: ", "  taMult0: ",
                                       "  taMult1: ", "   taOpti: "};
  const auto Members = [this](int t) {
    std::string r;
    const TGrepToken& T = FregExp[static_cast<size_t>(t)];
    for (uint32_t c = 0; c < 256; ++c)
      if (T.Params[c] == '*') Utf8Append(r, c);
    return r;
  };
  const auto Text = [this](int t) {
    const TGrepToken& T = FregExp[static_cast<size_t>(t)];
    return std::string(T.Params.begin() + 1, T.Params.begin() + 1 + std::max(T.NumChars, 0));
  };
  std::string Out;
  for (int t = 1; t <= FLengRegExp; ++t) {
    const TGrepToken& T = FregExp[static_cast<size_t>(t)];
    std::string Line = Labels[T.Action];
    switch (T.Action) {
      case taNormal: Line += Text(t); break;
      case taSet: Line += Members(t); break;
      case taMult0:
      case taMult1:
      case taOpti:
        if (T.NumChars < 0)
          Line += "(set) " + Members(t);
        else if (T.NumChars > 0)
          Line += "(string) " + Text(t);
        else
          Line += "(anychar) ";
        break;
      default: break;
    }
    Out += Line + "\r\n";
  }
  Out += ErrorText(FError) + "\r\n";
  // Written whole or the old file kept; failures raise as the text-file functions' do.
  try {
    SaveFileSafely(FName, [&](TStream& S) {
      S.WriteBuffer(Out.data(), static_cast<int64_t>(Out.size()));
    });
  } catch (const EFCreateError& e) {
    throw EInOutError(e.Message(), ioAccessDenied);
  } catch (const EWriteError& e) {
    throw EInOutError(e.Message(), ioDiskWrite);
  }
}

}  // namespace quor
