// The pattern matcher TGrep: a compiler from pattern text to a fixed token table and a
// backtracking matcher over it. Failed (position, token) pairs are remembered during a search,
// so nested repetitions cost polynomial rather than exponential time.
#include <algorithm>

#include "base/Quor_stringl.h"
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

enum TState : uint8_t { stStart, stAfterElement, stSetStart, stInSet, stAfterSet, stInGroup,
                        stAfterGroup, stEnd };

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
  if (FError != 0 && FStopOnError)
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
  FError = 0;
  std::string P = Pattern;
  if (FIgnoreCase) P = AnsiLowerCase(P);
  P = ExpandHexEscapes(P);
  // Produced characters are compared against a lower-cased text as well.
  if (FIgnoreCase) P = AnsiLowerCase(P);
  const std::vector<TPatChar> Chars = SplitChars(P);

  FLengRegExp = 0;
  for (auto& Token : FregExp) {
    Token.NumChars = 0;
    Token.ValidFrom = 0;
  }
  FSetAbove255.fill(false);

  int& Err = FError;
  TState State = stStart;
  bool Negate = false;
  bool NegateJustRead = false;
  uint32_t Remembered = 'A';
  int LastCharLen = 0;  // bytes of the character last appended to a literal token
  TGrepToken* Group = nullptr;

  const auto Last = [&]() -> TGrepToken& { return FregExp[static_cast<size_t>(FLengRegExp)]; };
  const auto NewToken = [&](TGrepTokenAct Act) -> bool {
    if (FLengRegExp >= MaxGrepTokens) {
      Err = grepErrTooManyTokens;
      return false;
    }
    ++FLengRegExp;
    TGrepToken& T = Last();
    T.Action = Act;
    T.NumChars = 0;
    if (Act == taSet) {
      T.NumChars = -1;
      T.Params.fill(' ');
      FSetAbove255[static_cast<size_t>(FLengRegExp)] = false;
    }
    return true;
  };
  const auto Append = [&](TGrepToken& T, const std::string& Bytes) {
    if (T.NumChars + static_cast<int>(Bytes.size()) > 255) {
      Err = grepErrTextTooLong;
      return;
    }
    for (char b : Bytes) T.Params[static_cast<size_t>(++T.NumChars)] = b;
    LastCharLen = static_cast<int>(Bytes.size());
  };
  const auto NewLiteral = [&](const std::string& Bytes) {
    if (NewToken(taNormal)) Append(Last(), Bytes);
  };
  const auto AddMember = [&](uint32_t Code) {
    if (Code > 255)
      Err = grepErrSetCode;
    else
      Last().Params[Code] = '*';
  };
  const auto NewGroup = [&]() {
    if (NewToken(taNormal)) Group = &Last();
  };
  const auto NewSet = [&]() {
    if (NewToken(taSet)) {
      Negate = false;
      State = stSetStart;
    }
  };
  // Turns the last token (or the last character of a literal) into quantifier Act.
  const auto Quantify = [&](TGrepTokenAct Act, bool SplitLiteral) {
    if (FLengRegExp == 0) {
      Err = 9;
      return;
    }
    TGrepToken& T = Last();
    if (T.Action == taNormal && T.NumChars > 0 && (T.NumChars == LastCharLen || !SplitLiteral)) {
      T.Action = Act;
    } else if (T.Action == taNormal && T.NumChars > LastCharLen && SplitLiteral) {
      const int Keep = T.NumChars - LastCharLen;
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
      Err = 9;
    }
  };
  const auto IsQuant = [](uint32_t c) { return c == '*' || c == '+' || c == '?'; };
  const auto QuantAct = [](uint32_t c) {
    return c == '*' ? taMult0 : (c == '+' ? taMult1 : taOpti);
  };

  size_t i = 0;
  while (i < Chars.size() && Err == 0) {
    if (State == stEnd) {
      Err = 3;
      break;
    }
    const uint32_t c = Chars[i].Code;
    bool Escaped = false;
    std::string Bytes = Chars[i].Bytes;
    uint32_t Code = c;
    ++i;
    if (c == '\\') {
      Escaped = true;
      if (i < Chars.size()) {
        Code = Chars[i].Code;
        Bytes = Chars[i].Bytes;
        ++i;
      } else {
        Code = 0;
        Bytes = std::string(1, '\0');
      }
    }
    switch (State) {
      case stStart:
        if (Escaped) {
          NewLiteral(Bytes);
          State = stAfterElement;
        } else if (c == '$' || IsQuant(c)) {
          Err = 1;
        } else if (c == ')') {
          Err = 8;
        } else if (c == ']') {
          Err = 6;
        } else if (c == '(') {
          NewGroup();
          State = stInGroup;
        } else if (c == '.') {
          NewToken(taAnyByte);
          State = stAfterElement;
        } else if (c == '^') {
          NewToken(taBol);
          State = stAfterElement;
        } else if (c == '[') {
          NewSet();
        } else {
          NewLiteral(Bytes);
          State = stAfterElement;
        }
        break;
      case stAfterElement:
      case stAfterSet:
      case stAfterGroup:
        if (Escaped) {
          if (State == stAfterElement && FLengRegExp > 0 && Last().Action == taNormal)
            Append(Last(), Bytes);
          else
            NewLiteral(Bytes);
          State = stAfterElement;
        } else if (c == '$') {
          NewToken(taEol);
          State = stEnd;
        } else if (c == '(') {
          if (State != stAfterGroup) NewGroup();
          State = stInGroup;
        } else if (c == ')') {
          Err = 8;
        } else if (c == ']') {
          Err = 6;
        } else if (c == '^') {
          Err = 2;
        } else if (c == '-' && State == stAfterSet) {
          Err = 7;
        } else if (c == '.') {
          NewToken(taAnyByte);
          State = stAfterElement;
        } else if (c == '[') {
          NewSet();
        } else if (IsQuant(c)) {
          Quantify(QuantAct(c), State == stAfterElement);
          State = stAfterElement;
        } else {
          if (State == stAfterElement && FLengRegExp > 0 && Last().Action == taNormal)
            Append(Last(), Bytes);
          else
            NewLiteral(Bytes);
          State = stAfterElement;
        }
        break;
      case stSetStart:
        State = stInSet;
        NegateJustRead = false;
        if (!Escaped && c == ']') {
          Err = 4;
        } else if (!Escaped && c == '-') {
          Err = 7;
        } else if (!Escaped && c == '^') {
          Negate = true;
          NegateJustRead = true;
        } else {
          AddMember(Code);
          Remembered = Code;
        }
        break;
      case stInSet:
        if (!Escaped && c == ']') {
          if (Negate) {
            for (auto& e : Last().Params) e = e == '*' ? ' ' : '*';
            FSetAbove255[static_cast<size_t>(FLengRegExp)] = true;
          }
          State = stAfterSet;
        } else if (!Escaped && c == '-') {
          // A range right after "[^" has no lower end of its own.
          if (NegateJustRead) {
            Err = 7;
          } else if (i < Chars.size()) {
            const uint32_t y = Chars[i++].Code;
            const uint32_t Lo = std::min(Remembered, y), Hi = std::max(Remembered, y);
            if (Hi > 255)
              Err = grepErrSetCode;
            else
              for (uint32_t k = Lo; k <= Hi; ++k) Last().Params[k] = '*';
            Remembered = y;
          }
        } else if (!Escaped && c == '^') {
          Err = 5;
        } else {
          AddMember(Code);
          Remembered = Code;
        }
        NegateJustRead = false;
        break;
      case stInGroup:
        if (!Escaped && c == ')') {
          State = stAfterGroup;
        } else if (!Escaped && c == '^') {
          Err = 2;
        } else if (Group != nullptr) {
          Append(*Group, Bytes);
        }
        break;
      case stEnd:
        break;
    }
  }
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
  TTextFile F;
  AssignFile(F, FName);
  Rewrite(F);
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
    WriteLn(F, Line);
  }
  WriteLn(F, ErrorText(FError));
  CloseFile(F);
}

}  // namespace quor
