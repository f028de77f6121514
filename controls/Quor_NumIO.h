// The numeric input field: a one-line edit that keeps only texts denoting a number in one of
// eight notations and inside a range, putting the last accepted text back when a change fails.
// Stands on the toolkit's edit control and the number texts of the base library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Quor_quorbase.h"
#include "platform/ui/StdCtrls.h"

namespace quor {

enum TInFormat : uint8_t { itExp, itFloat, itFixPoint, itInt, itHex, itOct, itBin, itDynamic };

// Reads Text as a number of notation Format with the decimal separators Sep allows. True when
// the whole text is a number (partial input such as "-", "." or "1e-" counts); Value is 0 for a
// text that is not. Integer notations refuse values beyond the signed 32-bit range; decimal
// ones are clamped to +-uc_MaxDouble.
bool ParseNumber(std::string_view Text, TInFormat Format, TDecPSep Sep, double& Value);

class TNumIO : public TCustomEdit {
 public:
  explicit TNumIO(TComponent* AOwner);

  TInFormat InputFormat() const { return input_format_; }
  void SetInputFormat(TInFormat Value);
  TDecPSep DecPlaceSep() const { return dec_place_sep_; }
  void SetDecPlaceSep(TDecPSep Value);
  // Decimals of itFixPoint, 1 to 8.
  int FixPointDecPlaces() const { return fix_point_dec_places_; }
  void SetFixPointDecPlaces(int Value);
  // Writing a bound past the other one swaps them, so RangeLow <= RangeHigh always holds.
  double RangeLow() const { return range_low_; }
  void SetRangeLow(double Value);
  double RangeHigh() const { return range_high_; }
  void SetRangeHigh(double Value);
  // Sound the bell when a text is refused.
  bool Beep() const { return beep_; }
  void SetBeep(bool Value) { beep_ = Value; }

  // The number the text denotes under the current notation; 0 for a text that is not one.
  double Value() const;
  // The text put back when a change is refused.
  const std::string& LastValidText() const { return last_valid_text_; }
  bool ParseNumber(std::string_view Text, double& Value) const;
  // Sets Text without validating it and without OnChange.
  void SetTextUnchecked(const std::string& Text);

  // From another TNumIO: notation, beep, range and separators (not the decimals, not the text).
  void Assign(TPersistent* Source) override;
  // The stored text was taken unchecked; from now on every change is validated.
  void Loaded() override;

 protected:
  void AssignTo(TPersistent* Dest) override;
  // Every change of the text is validated here; OnChange follows only for an accepted one.
  void Change() override;

 private:
  // FromEdit: the text itself changed (a refused change then rings the bell).
  void Validate(bool FromEdit);
  // The fixed-point rules; false when the text is refused outright.
  bool FixPointText(std::string& Text, int& Caret) const;
  void PutBack(int Caret, bool FromEdit);
  void Revalidate();
  bool InRange(double V) const { return V == 0 || (V >= range_low_ && V <= range_high_); }

  TInFormat input_format_ = itDynamic;
  int fix_point_dec_places_ = 2;
  std::string last_valid_text_;
  bool skip_next_change_ = false;
  bool beep_ = false;
  double range_low_ = 0;
  double range_high_ = 0;
  TDecPSep dec_place_sep_ = dsSystem;
};

}  // namespace quor
