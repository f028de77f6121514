// TVariant: a value of one of a few plain kinds (empty, null, boolean, integers, real, date,
// string) that converts itself to text and numbers the classic way. Stands on DateTime.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"

namespace quor {

using TVarType = uint16_t;

inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;
inline constexpr TVarType varInteger = 0x0003;
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varOleStr = 0x0008;
inline constexpr TVarType varError = 0x000A;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varVariant = 0x000C;
inline constexpr TVarType varShortInt = 0x0010;
inline constexpr TVarType varByte = 0x0011;
inline constexpr TVarType varWord = 0x0012;
inline constexpr TVarType varLongWord = 0x0013;
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varUInt64 = 0x0015;
inline constexpr TVarType varString = 0x0100;
inline constexpr TVarType varUString = 0x0102;
inline constexpr TVarType varTypeMask = 0x0FFF;

// Conversions that cannot be made raise EVariantError
// "Could not convert variant of type (<from>) into type (<to>)".
class TVariant {
 public:
  TVariant() = default;
  TVariant(bool Value) : v_(Value) {}
  TVariant(double Value) : v_(Value) {}
  TVariant(std::string Value) : v_(std::move(Value)) {}
  TVariant(const char* Value) : v_(std::string(Value ? Value : "")) {}
  // Integers keep their width class: 16-bit as Smallint, up to 32-bit as Integer, wider as Int64.
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  TVariant(T Value) {
    if constexpr (std::same_as<T, char>)
      v_ = std::string(1, Value);
    else if constexpr (sizeof(T) <= 2 && std::is_signed_v<T>)
      v_ = static_cast<int16_t>(Value);
    else if constexpr (sizeof(T) < 4 || (sizeof(T) == 4 && std::is_signed_v<T>))
      v_ = static_cast<int32_t>(Value);
    else
      v_ = static_cast<int64_t>(Value);
  }

  static TVariant Null();
  static TVariant FromDate(TDateTime Value);

  TVarType VarType() const;
  bool IsEmpty() const { return VarType() == varEmpty; }
  bool IsNull() const { return VarType() == varNull; }

  // Empty gives "", 0 and false; Null converts to nothing (raises); booleans are -1 and 0 as
  // numbers and "True"/"False" as text; strings read as numbers by the FormatSettings rules,
  // and reals become integers by rounding halves to even.
  std::string AsString() const;
  double AsDouble() const;
  int AsInteger() const;
  int64_t AsInt64() const;
  bool AsBoolean() const;
  TDateTime AsDate() const;

  // Equal when both are empty, both null, or the same kind with the same value; numbers of
  // different kinds compare by value.
  bool operator==(const TVariant& Other) const;

 private:
  struct NullValue {
    bool operator==(const NullValue&) const = default;
  };
  struct DateValue {
    TDateTime value;
    bool operator==(const DateValue&) const = default;
  };
  [[noreturn]] void ConvertError(TVarType To) const;
  int64_t ToInteger(TVarType To, int64_t Lo, int64_t Hi) const;

  std::variant<std::monostate, NullValue, bool, int16_t, int32_t, int64_t, double, DateValue,
               std::string>
      v_;
};

TVariant Null();
TVariant Unassigned();

TVarType VarType(const TVariant& V);
bool VarIsEmpty(const TVariant& V);
bool VarIsNull(const TVariant& V);
// Ordinal: integers and booleans. Float: reals (not dates). Numeric: either.
bool VarIsNumeric(const TVariant& V);
bool VarIsOrdinal(const TVariant& V);
bool VarIsFloat(const TVariant& V);
bool VarIsStr(const TVariant& V);
// Text of the value; "" for empty and null.
std::string VarToStr(const TVariant& V);
std::string VarToStrDef(const TVariant& V, const std::string& Default);
// The value converted to the kind VarType (varEmpty, varNull, varSmallint, varInteger,
// varDouble, varDate, varString, varBoolean, varInt64).
TVariant VarAsType(const TVariant& V, TVarType AVarType);
// "Empty", "Null", "Integer", "Double", "String", ...
std::string VarTypeAsText(TVarType AVarType);

}  // namespace quor
