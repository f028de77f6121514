// The date and time picker: a sunken field that shows a date or a time in fields (day, month,
// year, hour, ...) which the arrow keys step and digits type, and for dates a button that drops
// a month calendar. Format uses the picker's own letters: d dd ddd dddd, M MM MMM MMMM, y yy
// yyyy, h hh (12 hours), H HH (24 hours), m mm, s ss, t tt, and 'quoted text'.
#pragma once

#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/ui/Controls.h"

namespace quor {

enum TDateTimeKind : uint8_t { dtkDate, dtkTime };
enum TDTDateFormat : uint8_t { dfShort, dfLong };
enum TDTDateMode : uint8_t { dmComboBox, dmUpDown };

// Value in the picker's format letters (above); letters outside them stand for themselves.
std::string FormatPickerDateTime(const std::string& Format, TDateTime Value);

class TDateTimePicker : public TCustomControl {
 public:
  explicit TDateTimePicker(TComponent* AOwner);
  ~TDateTimePicker() override;

  TDateTime DateTime() const { return value_; }
  // Clamped to MinDate .. MaxDate; raises OnChange when the value changes.
  void SetDateTime(TDateTime Value);
  // The day, the time of day kept; and the time, the day kept.
  TDateTime Date() const;
  void SetDate(TDateTime Value);
  TDateTime Time() const;
  void SetTime(TDateTime Value);
  TDateTimeKind Kind() const { return kind_; }
  void SetKind(TDateTimeKind Value);
  TDTDateFormat DateFormat() const { return date_format_; }
  void SetDateFormat(TDTDateFormat Value);
  TDTDateMode DateMode() const { return date_mode_; }
  void SetDateMode(TDTDateMode Value);
  // Empty: the kind's pattern from FormatSettings (short or long date, long time).
  const std::string& Format() const { return format_; }
  void SetFormat(const std::string& Value);
  // The earliest and latest days the user may choose; 0 means no limit.
  TDateTime MinDate() const { return min_date_; }
  void SetMinDate(TDateTime Value);
  TDateTime MaxDate() const { return max_date_; }
  void SetMaxDate(TDateTime Value);
  // Whether the month calendar is down (dates in dmComboBox mode only).
  bool DroppedDown() const { return dropped_; }
  void SetDroppedDown(bool Value);
  // The field the keys work on, counted among the format's fields from 0.
  int FieldIndex() const { return field_; }
  // The day the calendar's "Today:" line shows and picks: the clock's date unless one was set
  // (0 goes back to the clock).
  TDateTime Today() const;
  void SetToday(TDateTime Value) { today_ = Value; }

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoEnter() override;
  void DoExit() override;
  void WndProc(TMessage& Message) override;

 private:
  friend class TPickerCalendar;
  struct TField {
    char Letter = 0;    // 0 for literal text
    int Width = 0;      // letters in the run
    std::string Text;   // as shown
    int Left = 0, Right = 0;
  };
  std::string EffectiveFormat() const;
  void Layout();
  // Lays the fields out again after a setting changed, from the first field when it asks.
  void Relayout(bool FirstField);
  // Steps the field by Delta within its range (wrapping) or sets it to a typed number.
  void Step(const TField& F, int Delta);
  void SetPart(char Letter, int Value);
  void TypeDigit(int Digit);
  std::vector<int> Editable() const;
  bool HasButton() const { return kind_ == dtkDate && date_mode_ == dmComboBox; }
  TDateTime Clamp(TDateTime Value) const;

  TDateTime value_;
  TDateTimeKind kind_ = dtkDate;
  TDTDateFormat date_format_ = dfShort;
  TDTDateMode date_mode_ = dmComboBox;
  std::string format_;
  TDateTime min_date_ = 0, max_date_ = 0;
  TDateTime today_ = 0;
  bool dropped_ = false;
  std::vector<TField> fields_;
  int field_ = 0;        // among the editable fields
  int typed_ = -1;       // digits typed into the field so far, -1 none
  int typed_count_ = 0;
};

}  // namespace quor
