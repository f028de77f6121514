// TVariant's kinds, its classic conversions between them and the free Var... queries.
// A conversion that cannot be made names both kinds in its message, as the classic one does.
#include "platform/core/Variant.h"

#include <cmath>
#include <limits>

#include "platform/core/SysUtils.h"

namespace quor {

// Holds one value in a std::variant and converts it on request. The index of the active
// alternative picks the entry in the kind table and the case in the conversion switches, so the
// order of the alternatives in v_ must match them all. Integer reads meet in ToInteger, which uses
// AsDouble for reals and dates, and VarAsType builds its results from the As... methods. Those
// methods report failure through ConvertError, which does not return; that is why their Null cases
// need no break.
TVariant TVariant::Null() {
  TVariant v;
  v.v_ = NullValue{};
  return v;
}

TVariant TVariant::FromDate(TDateTime Value) {
  TVariant v;
  v.v_ = DateValue{Value};
  return v;
}

TVarType TVariant::VarType() const {
  // One entry for each alternative of v_, in the same order; a new alternative needs its entry
  // here and a look at each switch on index().
  static constexpr TVarType kTypes[] = {varEmpty,   varNull,  varBoolean, varSmallint, varInteger,
                                        varInt64,   varDouble, varDate,   varString};
  return kTypes[v_.index()];
}

void TVariant::ConvertError(TVarType To) const {
  throw EVariantError("Could not convert variant of type (" + VarTypeAsText(VarType()) +
                      ") into type (" + VarTypeAsText(To) + ")");
}

std::string TVariant::AsString() const {
  switch (v_.index()) {
    case 0: return std::string();
    case 1: ConvertError(varString);
    case 2: return std::get<bool>(v_) ? "True" : "False";
    case 3: return IntToStr(std::get<int16_t>(v_));
    case 4: return IntToStr(std::get<int32_t>(v_));
    case 5: return IntToStr(std::get<int64_t>(v_));
    case 6: return FloatToStr(std::get<double>(v_));
    case 7: return DateTimeToStr(std::get<DateValue>(v_).value);
    default: return std::get<std::string>(v_);
  }
}

double TVariant::AsDouble() const {
  switch (v_.index()) {
    case 0: return 0;
    case 1: ConvertError(varDouble);
    case 2: return std::get<bool>(v_) ? -1 : 0;
    case 3: return std::get<int16_t>(v_);
    case 4: return std::get<int32_t>(v_);
    // Above 2^53 a double cannot hold every integer: 9007199254740993 becomes 9007199254740992.
    // Integer reads and integer comparisons therefore stay out of this method.
    case 5: return static_cast<double>(std::get<int64_t>(v_));
    case 6: return std::get<double>(v_);
    case 7: return std::get<DateValue>(v_).value;
    default: {
      double d;
      if (!TryStrToFloat(std::get<std::string>(v_), d)) ConvertError(varDouble);
      return d;
    }
  }
}

// Brings the value to 64 bits first and tests it against Lo and Hi at the end, so the callers
// differ only in bounds and in To, which serves the error message.
int64_t TVariant::ToInteger(TVarType To, int64_t Lo, int64_t Hi) const {
  int64_t r = 0;
  switch (v_.index()) {
    case 0: return 0;
    case 1: ConvertError(To);
    case 2: return std::get<bool>(v_) ? -1 : 0;
    case 3: r = std::get<int16_t>(v_); break;
    case 4: r = std::get<int32_t>(v_); break;
    case 5: r = std::get<int64_t>(v_); break;
    default: {
      double d = 0;
      if (const auto* s = std::get_if<std::string>(&v_)) {
        // Whole numbers in text are tried as integers first, which keeps digits a double would
        // lose. Other numeric text goes through the real path, where 2.5 gives 2 and 3.5 gives 4.
        if (TryStrToInt64(*s, r)) break;
        if (!TryStrToFloat(*s, d)) ConvertError(To);
      } else {
        d = AsDouble();
      }
      d = std::nearbyint(d);  // halves to even
      // The limits are -2^63, which fits, and 2^63, which does not. Casting a real outside them is
      // undefined, so the test must precede the cast; written as a negation, it also refuses NaN.
      if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)) ConvertError(To);
      r = static_cast<int64_t>(d);
      break;
    }
  }
  if (r < Lo || r > Hi) ConvertError(To);
  return r;
}

int TVariant::AsInteger() const {
  return static_cast<int>(ToInteger(varInteger, std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max()));
}

int64_t TVariant::AsInt64() const {
  return ToInteger(varInt64, std::numeric_limits<int64_t>::min(),
                   std::numeric_limits<int64_t>::max());
}

bool TVariant::AsBoolean() const {
  switch (v_.index()) {
    case 0: return false;
    case 1: ConvertError(varBoolean);
    case 2: return std::get<bool>(v_);
    case 8: {
      const std::string& s = std::get<std::string>(v_);
      // The two words are matched first, without regard to case or outer blanks; other text must
      // read as a number, so "2" is true and "0" is false.
      if (SameText(Trim(s), "True")) return true;
      if (SameText(Trim(s), "False")) return false;
      double d;
      if (!TryStrToFloat(s, d)) ConvertError(varBoolean);
      return d != 0;
    }
    default: return AsDouble() != 0;
  }
}

TDateTime TVariant::AsDate() const {
  switch (v_.index()) {
    case 1: ConvertError(varDate);
    case 8: {
      const std::string& s = std::get<std::string>(v_);
      TDateTime d;
      // A date reading wins; text that is only a number is taken as the date's numeric value.
      if (TryStrToDateTime(s, d) || TryStrToFloat(s, d)) return d;
      ConvertError(varDate);
    }
    default: return AsDouble();
  }
}

bool TVariant::operator==(const TVariant& Other) const {
  // Booleans are left out of the comparison by value, so True does not equal the integer -1
  // although it converts to it.
  const bool num = VarIsNumeric(*this) && !std::holds_alternative<bool>(v_);
  const bool onum = VarIsNumeric(Other) && !std::holds_alternative<bool>(Other.v_);
  if (num && onum) {
    // One real is enough to compare as doubles; two integers compare as int64, where no digit is
    // lost.
    if (VarIsFloat(*this) || VarIsFloat(Other)) return AsDouble() == Other.AsDouble();
    return AsInt64() == Other.AsInt64();
  }
  // The kinds must match here before the values count, so a date never equals a real holding the
  // same number.
  return v_ == Other.v_;
}

TVariant Null() { return TVariant::Null(); }
TVariant Unassigned() { return TVariant(); }

TVarType VarType(const TVariant& V) { return V.VarType(); }
bool VarIsEmpty(const TVariant& V) { return V.IsEmpty(); }
bool VarIsNull(const TVariant& V) { return V.IsNull(); }

bool VarIsOrdinal(const TVariant& V) {
  switch (V.VarType()) {
    case varSmallint: case varInteger: case varInt64: case varBoolean: return true;
    default: return false;
  }
}

bool VarIsFloat(const TVariant& V) { return V.VarType() == varDouble; }
bool VarIsNumeric(const TVariant& V) { return VarIsOrdinal(V) || VarIsFloat(V); }
bool VarIsStr(const TVariant& V) { return V.VarType() == varString; }

std::string VarToStr(const TVariant& V) { return V.IsNull() ? std::string() : V.AsString(); }

std::string VarToStrDef(const TVariant& V, const std::string& Default) {
  // Default stands in for Null only; an empty variant still gives "".
  return V.IsNull() ? Default : V.AsString();
}

TVariant VarAsType(const TVariant& V, TVarType AVarType) {
  // Bits above the low twelve are dropped before the choice: 0x2003 is handled as 0x0003,
  // varInteger. The error message below shows the type unmasked.
  switch (AVarType & varTypeMask) {
    case varEmpty: return TVariant();
    case varNull: return Null();
    case varSmallint: {
      const int i = V.AsInteger();
      // 40000 passes AsInteger and is stopped here, before the cast could turn it into -25536.
      // 3000000000 already fails inside AsInteger, whose message names Integer instead.
      if (i < -32768 || i > 32767)
        throw EVariantError("Could not convert variant of type (" + VarTypeAsText(V.VarType()) +
                            ") into type (Smallint)");
      return TVariant(static_cast<int16_t>(i));
    }
    case varInteger: return TVariant(V.AsInteger());
    case varInt64: return TVariant(V.AsInt64());
    // There is no separate kind for single or currency, so the result reports varDouble for all
    // three.
    case varSingle: case varDouble: case varCurrency: return TVariant(V.AsDouble());
    case varDate: return TVariant::FromDate(V.AsDate());
    case varBoolean: return TVariant(V.AsBoolean());
    case varOleStr: case varString: case varUString: return TVariant(V.AsString());
    default:
      throw EVariantError("Could not convert variant of type (" + VarTypeAsText(V.VarType()) +
                          ") into type (" + VarTypeAsText(AVarType) + ")");
  }
}

std::string VarTypeAsText(TVarType AVarType) {
  switch (AVarType) {
    case varEmpty: return "Empty";
    case varNull: return "Null";
    case varSmallint: return "Smallint";
    case varInteger: return "Integer";
    case varSingle: return "Single";
    case varDouble: return "Double";
    case varCurrency: return "Currency";
    case varDate: return "Date";
    case varOleStr: return "OleStr";
    case varError: return "Error";
    case varBoolean: return "Boolean";
    case varVariant: return "Variant";
    case varShortInt: return "ShortInt";
    case varByte: return "Byte";
    case varWord: return "Word";
    case varLongWord: return "LongWord";
    case varInt64: return "Int64";
    case varUInt64: return "UInt64";
    case varString: return "String";
    case varUString: return "UnicodeString";
    default: return "$" + IntToHex(AVarType, 4);
  }
}

}  // namespace quor
