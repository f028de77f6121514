// Calendar axes of TScale: values are days since 1899-12-30, ticks fall on whole years, months,
// days, hours, minutes, seconds or hundredths, and labels follow the axis's DateFormat.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "chart/Quor_Scale.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/MathRtl.h"

namespace quor {

namespace {

constexpr double kEndTolerance = 1e-8;     // a tick this close past RangeHigh still counts
constexpr double kStepTolerance = 1e-9;    // relative slack when a step equals the tick spacing
constexpr double kFirstDay = -693593;      // 0001-01-01
constexpr double kLastValue = 3000000;
constexpr double kLastDay = 2958465;       // 9999-12-31: no calendar date lies beyond
constexpr int kMaxTicksPerPass = 5000;     // hard stop for any tick loop
constexpr double kMaxUnitTicks = 500;      // MinTicks 0 gives up unit steps beyond this

constexpr double kSecond = 1.0 / 86400;
// Trial passes grow the time a tick by this factor, at most this often (from a second to
// past a year takes about 95 steps).
constexpr double kGrowth = 1.2;
constexpr int kMaxGrowth = 120;

struct TCalDate {
  int Year = 0, Month = 0, Day = 0;
};

// The calendar day of a value: the day is the largest integer not above it.
TCalDate DateOf(double Value) {
  TCalDate d;
  DecodeDate(std::floor(Value), d.Year, d.Month, d.Day);
  return d;
}

// RangeLow's date for the start of year, month and day axes: the day part toward zero.
TCalDate StartDateOf(double Value) {
  TCalDate d;
  DecodeDate(std::trunc(Value), d.Year, d.Month, d.Day);
  return d;
}

std::string Pad(int64_t V, std::size_t Digits) {
  std::string s = std::to_string(V);
  return s.size() < Digits ? std::string(Digits - s.size(), '0') + s : s;
}

// Largest step (in Steps' unit) not above X; the first when none is.
int StepIndex(const int* Steps, int Count, double X) {
  for (int i = Count - 1; i >= 0; --i)
    if (Steps[i] <= X * (1 + kStepTolerance)) return i;
  return 0;
}

struct TTimeTable {
  std::array<int, 6> Steps;
  std::array<int, 6> Short;
};

constexpr TTimeTable kHourTable{{1, 2, 3, 6, 8, 12}, {1, 1, 1, 2, 2, 3}};
constexpr TTimeTable kMinSecTable{{1, 2, 5, 10, 20, 30}, {1, 1, 1, 2, 5, 10}};
constexpr TTimeTable kHundredthTable{{1, 2, 5, 10, 20, 50}, {1, 1, 1, 5, 10, 10}};
constexpr std::array<int, 6> kDaySteps{1, 2, 3, 7, 14, 28};
constexpr std::array<int, 5> kMonthSteps{1, 2, 3, 4, 6};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Texts

namespace {

std::string MonthPart(const TDTLabel& F, int Month) {
  if (F.MonthName()) return FormatSettings.ShortMonthNames[static_cast<std::size_t>(Month - 1)];
  return Pad(Month, 2);
}

std::string YearPart(const TDTLabel& F, int Year) {
  switch (F.YearLength()) {
    case ylYY: return Pad(Year % 100, 2);
    case ylYYYY: return Pad(Year, 4);
    default: return "";
  }
}

// Day, month and year in the date order; an empty year keeps its separator.
std::string FullDate(const TDTLabel& F, const TCalDate& D) {
  const std::string sep(1, F.DateSeparator());
  const std::string m = MonthPart(F, D.Month), y = YearPart(F, D.Year), dd = Pad(D.Day, 2);
  switch (F.DateOrder()) {
    case doMMDDYY: return m + sep + dd + sep + y;
    case doDDMMYY: return dd + sep + m + sep + y;
    default: return y + sep + m + sep + dd;
  }
}

}  // namespace

std::string TScale::DateLineText(double Value) const {
  const TDTLabel& f = *date_format_;
  const TCalDate d = DateOf(Value);
  if (f.YearLength() != ylNone) return FullDate(f, d);
  const std::string sep(1, f.DateSeparator());
  const std::string m = MonthPart(f, d.Month), dd = Pad(d.Day, 2);
  return f.DateOrder() == doDDMMYY ? dd + sep + m : m + sep + dd;
}

std::string TScale::TimeOfDayLabel(double Value, int UnitsPerDay) const {
  const double day = std::floor(Value);
  int64_t ms = Round(static_cast<long double>(Value - day) * 86400000.0L);
  if (ms >= 86400000) ms = 0;  // rounds up to the next midnight
  const int h = static_cast<int>(ms / 3600000), n = static_cast<int>(ms / 60000 % 60);
  const int s = static_cast<int>(ms / 1000 % 60), z = static_cast<int>(ms % 1000);
  const std::string sep(1, date_format_->TimeSeparator());
  // Milliseconds in three digits: with two, 50 ms would read like half a second.
  const std::string nn = Pad(n, 2), ss = Pad(s, 2), zz = Pad(z, 3);
  const bool secs = UnitsPerDay >= 86400, hundredths = UnitsPerDay > 86400;
  switch (date_format_->TimeFormat()) {
    case tfHHhMM: {
      std::string t = std::to_string(h) + "h";
      if (UnitsPerDay == 24) return t;
      t += nn;
      if (secs) t += sep + ss;
      if (hundredths) t += "." + zz;
      return t;
    }
    case tfAMPM: {
      const std::string ampm = h < 12 ? "am" : "pm";
      const std::string h12 = std::to_string(h % 12 == 0 ? 12 : h % 12);
      if (UnitsPerDay == 24) return h12 + ampm;
      std::string t = h12 + sep + nn;
      if (secs) t += "." + ss;
      if (hundredths) t += "." + zz;
      return t + ampm;
    }
    default: {
      std::string t = Pad(h, 2) + sep + nn;
      if (secs) t += sep + ss;
      if (hundredths) t += "." + zz;
      return t;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Choice of the axis kind

void TScale::DrawCalendarAxis(TPass& P) {
  const double range = range_high_ - range_low_;
  if (!(range_high_ >= range_low_) || !(range_low_ >= kFirstDay) || !(range_high_ <= kLastValue)) {
    DrawCalendarMessage(P, true);
    return;
  }
  // MinTicks 0 takes a day per tick, as the linear axis takes a distance of 1.
  double t = min_ticks_ == 0 ? 1 : range / min_ticks_;
  if (range / t > kMaxUnitTicks) t = range / 10;
  // Labels that would touch take a larger step: trial passes with ever more time a tick, up
  // to the next kind of axis (minutes to hours, days to months ...) where the table ends.
  if (label_type_ != ftNoFigs && std::isfinite(t) && t > 0) {
    const int room = std::abs(ValueToPixel(range_high_) - ValueToPixel(range_low_)) + 1;
    for (int grow = 0; grow < kMaxGrowth; ++grow) {
      std::vector<TLabelAt> labels;
      TPass trial = P;
      trial.Trial = &labels;
      DrawCalendarKind(trial, t);
      const bool crowded = int(labels.size()) * 2 > room;
      if (labels.size() < 2 || (!crowded && !LabelsTouch(P, labels)) || t > range) break;
      t *= kGrowth;
    }
  }
  DrawCalendarKind(P, t);
}

void TScale::DrawCalendarKind(TPass& P, double PerTick) {
  const double t = PerTick;
  const double minute = 60 * kSecond;
  const double hour = 0.041667;
  if (P.Horiz ? t <= 1.1574e-5 : t <= 0.01 * kSecond) {
    DrawCalendarMessage(P, false);
  } else if (!P.Horiz && t <= kSecond) {
    DrawTimeOfDayAxis(P, t, 8640000);
  } else if (P.Horiz ? t <= 6.9444e-4 : t <= minute) {
    DrawTimeOfDayAxis(P, t, 86400);
  } else if (t <= hour) {
    DrawTimeOfDayAxis(P, t, 1440);
  } else if (t <= 1) {
    DrawTimeOfDayAxis(P, t, 24);
  } else if (t <= 30) {
    DrawDayAxis(P, t);
  } else if (t > 366) {
    DrawYearAxis(P, t);
  } else {
    DrawMonthAxis(P, t);
  }
}

void TScale::DrawCalendarMessage(TPass& P, bool Invalid) {
  if (P.Trial != nullptr) return;
  const double mid = range_low_ / 2 + range_high_ / 2;
  const int p = std::isfinite(mid) ? ValueToPixel(mid) : 0;
  TCanvas* c = P.Canvas;
  if (P.Horiz) {
    const std::string t = Invalid ? "invalid DateTime scale" : "DateTime range is below 1 second";
    c->TextOut(p - c->TextWidth(t) / 2, P.Base + 7, t);
    return;
  }
  static const std::array<const char*, 3> invalid{"invalid", "DateTime", "scale"};
  static const std::array<const char*, 4> shortRange{"DateTime", "range is", "below 1", "second"};
  const int h = c->TextHeight("T");
  auto lines = [&](const auto& Words) {
    int top = p - h;
    for (const char* w : Words) {
      const int x = scale_type_ == sctYL ? P.Base + 2 : P.Base - 2 - c->TextWidth(w);
      c->TextOut(x, top, w);
      top += h;
    }
  };
  if (Invalid)
    lines(invalid);
  else
    lines(shortRange);
}

// A tick of a calendar axis: listed, drawn long with its label or short without.
void TScale::DrawCalendarTick(TPass& P, double Value, bool Long, const std::string& Label) {
  if (P.Trial != nullptr) {
    if (Long && !Label.empty()) P.Trial->push_back({Value, Label});
    return;
  }
  ListTick(Value);
  DrawTickMark(P, Value, Long);
  if (Long && label_type_ != ftNoFigs) PlaceLabel(P, Value, Label, true);
  TickDrawn(P, Value);
}

// ---------------------------------------------------------------------------------------------
// Years, months, days

void TScale::DrawYearAxis(TPass& P, double PerTick) {
  const TCalDate start = StartDateOf(range_low_);
  const double a = std::max(PerTick / 365.25, 1.0);
  const double L = std::log10(a);
  const double m = std::pow(10.0, L - std::trunc(L));
  const int f = m >= 5 ? 5 : m >= 2 ? 2 : 1;
  const int y = static_cast<int>(Round(std::trunc(std::pow(10.0, std::trunc(L))) * f));
  const int s = !short_ticks_ || y <= 1 ? y : static_cast<int>(Round(f == 5 ? y / 5.0 : y / 2.0));
  int year = ((start.Year - 1) / s + 1) * s;
  if (year == start.Year && !(start.Month == 1 && start.Day == 1)) year += s;
  for (int n = 0; n < kMaxTicksPerPass; ++n) {
    const bool last = year > 9999;
    const double tick = last ? kLastDay : EncodeDate(year, 1, 1);
    if (!(tick - range_high_ < kEndTolerance)) break;
    if (tick >= range_low_) {
      std::string label;
      if (date_format_->YearLength() == ylYY) label = Pad((last ? 9999 : year) % 100, 2);
      if (date_format_->YearLength() == ylYYYY) label = std::to_string(last ? 9999 : year);
      DrawCalendarTick(P, tick, !short_ticks_ || year % y == 0, label);
    }
    if (last) break;
    year += s;
  }
}

void TScale::DrawMonthAxis(TPass& P, double PerTick) {
  const TCalDate start = StartDateOf(range_low_);
  const int s = kMonthSteps[static_cast<std::size_t>(
      StepIndex(kMonthSteps.data(), int(kMonthSteps.size()), PerTick / 30.4375))];
  int year = start.Year, month = start.Month;
  auto advance = [&](int By) {
    month += By;
    while (month > 12) {
      month -= 12;
      ++year;
    }
  };
  // Without short ticks the first tick is the first month of a step at or after RangeLow;
  // a range that starts on such a month's first day keeps that tick.
  if (s > 1 && !short_ticks_)
    while (year <= 9999 && (month % s != 1 || EncodeDate(year, month, 1) < range_low_)) advance(1);
  const std::string sep(1, date_format_->DateSeparator());
  for (int n = 0; n < kMaxTicksPerPass && year <= 9999; ++n) {
    const double tick = EncodeDate(year, month, 1);
    if (!(tick - range_high_ < kEndTolerance)) break;
    if (tick >= range_low_) {
      const std::string M = MonthPart(*date_format_, month), Y = YearPart(*date_format_, year);
      const std::string label = date_format_->DateOrder() == doYYMMDD ? Y + sep + M : M + sep + Y;
      const bool isShort = short_ticks_ && s != 1 && month % s != 1;
      DrawCalendarTick(P, tick, !isShort, label);
    }
    advance(short_ticks_ ? 1 : s);
  }
}

void TScale::DrawDayAxis(TPass& P, double PerTick) {
  const TCalDate start = StartDateOf(range_low_);
  const int s = kDaySteps[static_cast<std::size_t>(
      StepIndex(kDaySteps.data(), int(kDaySteps.size()), PerTick))];
  const double J = EncodeDate(start.Year, 1, 1);
  const double first = J + s * std::trunc(std::trunc(range_low_ - J) / s);
  auto dayMod = [s](double Day) {
    const int64_t r = static_cast<int64_t>(Day) % s;
    return r < 0 ? r + s : r;
  };
  const int64_t phase = dayMod(first);
  const int spacing = s <= 7 ? 1 : 7;
  const int stride = short_ticks_ ? spacing : s;
  for (int n = 0; n < kMaxTicksPerPass; ++n) {
    const double tick = first + static_cast<double>(n) * stride;
    if (!(tick - range_high_ < kEndTolerance) || tick > kLastDay) break;
    if (tick < range_low_) continue;
    const bool isLong = !short_ticks_ || dayMod(tick) == phase;
    DrawCalendarTick(P, tick, isLong, FullDate(*date_format_, DateOf(tick)));
  }
}

// ---------------------------------------------------------------------------------------------
// Times of day

void TScale::DrawTimeOfDayAxis(TPass& P, double PerTick, int UnitsPerDay) {
  const TTimeTable& tab = UnitsPerDay == 24       ? kHourTable
                          : UnitsPerDay == 8640000 ? kHundredthTable
                                                   : kMinSecTable;
  const double u = UnitsPerDay;
  const int i = StepIndex(tab.Steps.data(), 6, PerTick * u);
  const int stepUnits = tab.Steps[static_cast<std::size_t>(i)];
  const double S = stepUnits / u, m = tab.Short[static_cast<std::size_t>(i)] / u;
  const double day = std::floor(range_low_);
  // Rounded up to a whole unit, with a hair of slack for values that sit on a unit already.
  const double r = std::ceil((range_low_ - day) * u - 1e-6);
  double first = day + std::ceil(r / stepUnits) * stepUnits / u;
  if (short_ticks_)
    while (first > range_low_) first -= m;
  const double stride = short_ticks_ ? m : S;
  bool datePending = true;  // the first labelled tick of the pass
  P.LastDateDay = -1;
  for (int n = 0; n < kMaxTicksPerPass; ++n) {
    const double tick = first + n * stride;
    if (!(tick - range_high_ < kEndTolerance) || tick > kLastDay + 1) break;
    if (tick < range_low_ - 1e-10) continue;
    const double q = tick / S;
    const bool isLong = !short_ticks_ || std::fabs(q - std::nearbyint(q)) < 0.1;
    if (P.Trial != nullptr) {
      if (isLong) P.Trial->push_back({tick, TimeOfDayLabel(tick, UnitsPerDay)});
      continue;
    }
    ListTick(tick);
    DrawTickMark(P, tick, isLong);
    if (isLong && label_type_ != ftNoFigs) {
      PlaceLabel(P, tick, TimeOfDayLabel(tick, UnitsPerDay), true);
      const int dom = DateOf(tick + 0.5 / 86400000).Day;
      bool dateLine = false;
      switch (date_format_->DateForTime()) {
        case dtOnePerChart: dateLine = datePending; break;
        case dtOnePerDay: dateLine = dom != P.LastDateDay; break;
        case dtAllTicks: dateLine = true; break;
        default: break;
      }
      datePending = false;
      if (dateLine) {
        P.LastDateDay = dom;
        PlaceDateLine(P, tick, DateLineText(tick + 0.5 / 86400000));
      }
    }
    TickDrawn(P, tick);
  }
}

// One text height further out than the time label (above it on vertical axes).
void TScale::PlaceDateLine(TPass& P, double Value, std::string Text) {
  if (OnBeforeTickLabel) OnBeforeTickLabel(this, scale_type_, Value, Text);
  if (Text.empty()) return;
  const TSize ext = P.Canvas->TextExtent(Text);
  const TPoint b = TickBase(P, Value);
  if (P.Horiz) {
    const int y = scale_type_ == sctXT ? P.Base + ext.cy + 7 : P.Base - 2 * ext.cy - 7;
    P.Canvas->TextOut(HorizLabelLeft(b.X, ext.cx), y, Text);
  } else {
    const int x = scale_type_ == sctYL ? P.Base + 8 : P.Base - ext.cx - 8;
    P.Canvas->TextOut(x, b.Y - 3 * (ext.cy / 2), Text);
  }
}

}  // namespace quor
