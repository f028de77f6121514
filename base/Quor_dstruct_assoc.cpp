// TAssocArray: keys and values in two parallel arrays, searched from the first entry. The arrays
// keep spare slots and grow by Granularity, so adding runs without a copy per entry.
#include <locale.h>

#include <algorithm>
#include <cstdlib>

#include "base/Quor_dstruct.h"

namespace quor {
namespace {

constexpr int kInitialSlots = 1024;
constexpr double kMaxMagnitude = 1.7E308;

std::string LowerAZ(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

char LowerAZ(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal after folding A..Z, without building folded copies.
bool SameAZ(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAZ(a[i]) != LowerAZ(b[i])) return false;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return c == '.' || c == ','; }
bool IsSign(char c) { return c == '+' || c == '-'; }
bool IsE(char c) { return c == 'E' || c == 'e'; }

// Text to double independent of the process locale.
double CStrToDouble(const std::string& s) {
  static locale_t CLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  return strtod_l(s.c_str(), nullptr, CLocale);
}

}  // namespace

double detail::ScanAssocNumber(const std::string& S) {
  const std::size_t n = S.size();
  // Past the end reads as a terminating character.
  auto At = [&](std::size_t i) { return i < n ? S[i] : '\0'; };
  std::size_t i = 0;
  while (At(i) == ' ') ++i;

  std::string Mantissa;
  if (IsSign(At(i))) Mantissa += S[i++];
  bool Body = false;
  bool Separator = false;
  while (IsDigit(At(i)) || IsSeparator(At(i))) {
    if (IsSeparator(At(i))) {
      if (Separator) return 0.0;
      Separator = true;
      Mantissa += '.';
    } else {
      Mantissa += S[i];
    }
    Body = true;
    ++i;
  }
  if (!Body) return 0.0;
  if (Mantissa.back() == '.') Mantissa += '0';

  // The exponent; an exponent letter or sign with nothing after it counts as no exponent.
  long Exponent = 0;
  if (IsE(At(i))) {
    ++i;
    const char c = At(i);
    if (IsSeparator(c) || c == ' ' || IsE(c)) return 0.0;
    bool Negative = false;
    if (IsSign(c)) {
      Negative = c == '-';
      ++i;
      const char d = At(i);
      if (IsSeparator(d) || d == ' ' || IsSign(d) || IsE(d)) return 0.0;
    }
    // Digits beyond a magnitude of 4200 are dropped; that is far beyond any double.
    while (IsDigit(At(i))) {
      if (Exponent <= 4200) Exponent = Exponent * 10 + (At(i) - '0');
      ++i;
    }
    if (Negative) Exponent = -Exponent;
  }

  double v = CStrToDouble(Mantissa + "e" + std::to_string(Exponent));
  return std::clamp(v, -kMaxMagnitude, kMaxMagnitude);
}

TAssocArray::TAssocArray(TComponent* AOwner) : TComponent(AOwner) {
  FDataArray.resize(kInitialSlots);
  FKeyArray.resize(kInitialSlots);
}

TAssocArray::~TAssocArray() = default;

void TAssocArray::SetGranularity(int Value) { FGranularity = std::max(Value, 1); }

std::string TAssocArray::Keys(int ix) const {
  if (ix < 1 || ix > FNEntries) return std::string();
  return FKeyArray[static_cast<std::size_t>(ix - 1)];
}

void TAssocArray::SetKeys(int ix, const std::string& Value) {
  if (ix < 1 || ix > FNEntries) return;
  FKeyArray[static_cast<std::size_t>(ix - 1)] = Value;
}

TVariant TAssocArray::Values(int ix) const {
  if (ix < 1 || ix > FNEntries) return TVariant(std::string());
  return FDataArray[static_cast<std::size_t>(ix - 1)];
}

void TAssocArray::SetValues(int ix, const TVariant& Value) {
  if (ix < 1 || ix > FNEntries) return;
  FDataArray[static_cast<std::size_t>(ix - 1)] = Value;
}

int TAssocArray::Find(const std::string& Key) const {
  for (int i = 0; i < FNEntries; ++i) {
    const std::string& Stored = FKeyArray[static_cast<std::size_t>(i)];
    if (FIgnoreCase ? SameAZ(Stored, Key) : Stored == Key) return i;
  }
  return -1;
}

void TAssocArray::Add(const std::string& Key, const TVariant& Value) {
  const std::string k = FIgnoreCase ? LowerAZ(Key) : Key;
  const int ix = Find(k);
  if (ix >= 0) {
    FDataArray[static_cast<std::size_t>(ix)] = Value;
    return;
  }
  if (static_cast<std::size_t>(FNEntries) >= FKeyArray.size()) {
    const std::size_t Slots =
        static_cast<std::size_t>(FNEntries) + static_cast<std::size_t>(FGranularity);
    FKeyArray.resize(Slots);
    FDataArray.resize(Slots);
  }
  FKeyArray[static_cast<std::size_t>(FNEntries)] = k;
  FDataArray[static_cast<std::size_t>(FNEntries)] = Value;
  ++FNEntries;
}

bool TAssocArray::Remove(const std::string& Key) {
  const int ix = Find(Key);
  if (ix < 0) return false;
  const std::size_t Last = static_cast<std::size_t>(FNEntries - 1);
  if (static_cast<std::size_t>(ix) != Last) {
    FKeyArray[static_cast<std::size_t>(ix)] = std::move(FKeyArray[Last]);
    FDataArray[static_cast<std::size_t>(ix)] = std::move(FDataArray[Last]);
  }
  FKeyArray[Last].clear();
  FDataArray[Last] = TVariant();
  --FNEntries;
  return true;
}

void TAssocArray::Clear() {
  FNEntries = 0;
  FKeyArray.assign(static_cast<std::size_t>(FGranularity), std::string());
  FDataArray.assign(static_cast<std::size_t>(FGranularity), TVariant());
}

TVariant TAssocArray::Resolve(const std::string& Key) const {
  const int ix = Find(Key);
  if (ix < 0) return TVariant::Null();
  return FDataArray[static_cast<std::size_t>(ix)];
}

std::string TAssocArray::ResolveAsString(const std::string& Key) const {
  const TVariant v = Resolve(Key);
  if (v.IsNull()) return std::string();
  return VarToStr(v);
}

double TAssocArray::ResolveAsNumber(const std::string& Key) const {
  const TVariant v = Resolve(Key);
  switch (v.VarType()) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varSingle:
    case varDouble:
    case varCurrency: return v.AsDouble();
    case varString:
    case varUString: return detail::ScanAssocNumber(v.AsString());
    default: return 0.0;
  }
}

}  // namespace quor
