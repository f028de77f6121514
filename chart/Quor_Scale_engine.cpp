// The axis engine of TScale: mapping values to pixels, and laying out and drawing linear,
// logarithmic and time-span axes with their ticks, numeric labels and caption.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/Quor_quorbase_draw.h"
#include "base/Quor_univconst.h"
#include "chart/Quor_Scale.h"
#include "math/Quor_math1.h"
#include "platform/core/MathRtl.h"
#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// Hard stop for every tick loop: no axis needs more, and far-off or tiny ranges whose steps are
// lost in the precision of the values must still end.
constexpr int kMaxLoop = 5000;
// Unit steps (MinTicks 0) are given up for a spacing of this many ticks beyond this count.
constexpr double kMaxUnitTicks = 500;
constexpr int kFallbackTicks = 10;

constexpr int kLongTickHoriz = 7, kLongTickVert = 6, kShortTick = 4;

bool IsHoriz(TScaleType T) { return T == sctXB || T == sctXT; }

std::string TwoDigits(int64_t V) {
  std::string s = std::to_string(V);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Label texts

int AutoDecPlaces(int DecPlaces, double RangeHigh, double RangeLow) {
  if (DecPlaces != -2 && DecPlaces != -3) return DecPlaces;
  const double r = std::fabs(RangeHigh - RangeLow);
  if (!(r < 1000000) || r <= 0.0001) return -1;
  if (r >= 100) return 0;
  return 2 - static_cast<int>(Round(std::log(r) / 2.5));
}

int AutoDecPlacesLog(int DecPlaces, double High, double Low) {
  if (DecPlaces != -2) return DecPlaces;
  const double r = High - Low;
  if (!(r < 1000000) || r <= 0.0001) return -1;
  if (Low >= 1) return 0;
  return 1 - static_cast<int>(Round(std::log(std::fabs(Low)) / uc_ln10));
}

std::string FormatTickValue(double Value, int Decimals) {
  if (Decimals >= 0) return StrF(Value, 0, Decimals);
  return strf(Value, 8, -2);
}

std::string TimeSpanText(double Seconds, bool WithMSec) {
  const std::string sign = Seconds >= 0 ? " " : "-";
  // Beyond this the milliseconds no longer fit in 64 bits; such spans are no clock readings.
  const double a = std::min(std::fabs(Seconds), 9.0e15);
  int64_t h, m, s, ms = 0;
  if (WithMSec) {
    // Round once over the whole span, so that 59.9996 s carries into the minute.
    const int64_t t = Round(static_cast<long double>(a) * 1000);
    ms = t % 1000;
    s = t / 1000 % 60;
    m = t / 60000 % 60;
    h = t / 3600000;
  } else {
    h = static_cast<int64_t>(a / 3600);
    m = static_cast<int64_t>((a - 3600.0 * h) / 60);
    s = static_cast<int64_t>(a - 3600.0 * h - 60.0 * m);
  }
  std::string r = sign + TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
  if (WithMSec) {
    char buf[8];
    std::snprintf(buf, sizeof buf, ".%03d", static_cast<int>(ms));
    r += buf;
  }
  return r;
}

std::string UserTickItem(const std::string& UserTickText, int k) {
  std::size_t start = 0;
  for (int i = 1; i < k; ++i) {
    const std::size_t bar = UserTickText.find('|', start);
    if (bar == std::string::npos) break;  // fewer items: the last one stays
    start = bar + 1;
  }
  const std::size_t end = UserTickText.find('|', start);
  return UserTickText.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string ApplyScaleInscript(const std::string& Inscript, const std::string& Label) {
  if (Label.empty()) return Label;
  const std::size_t amp = Inscript.find('&');
  if (amp == std::string::npos) return Inscript + Label;
  return Inscript.substr(0, amp) + Label + Inscript.substr(amp + 1);
}

// ---------------------------------------------------------------------------------------------
// Mapping

bool TScale::LogActive() const {
  return logarithmic_ && range_low_ > 0 && range_high_ > 0 && std::isfinite(range_low_) &&
         std::isfinite(range_high_);
}

void TScale::CalcScaleFactors() {
  if (Loading() || range_low_ == range_high_) return;
  const bool horiz = IsHoriz(scale_type_);
  const int span = horiz ? Width() - margin_left_ - margin_right_ - 1
                         : Height() - margin_top_ - margin_bottom_ - 1;
  double lo = range_low_, hi = range_high_;
  if (LogActive()) {
    lo = std::log(lo);
    hi = std::log(hi);
  }
  const double f = horiz ? span / (hi - lo) : span / (lo - hi);
  const double o = horiz ? margin_left_ - lo * f : margin_top_ - hi * f;
  // No room, or a span that the doubles cannot hold: every value maps to the middle.
  if (span <= 0 || !std::isfinite(f) || f == 0 || !std::isfinite(o)) {
    scale_factor_ = 0;
    scale_offset_ = (horiz ? Width() : Height()) / 2.0;
    return;
  }
  scale_factor_ = f;
  scale_offset_ = o;
}

int TScale::ValueToPixel(double Value) const {
  double p;
  if (LogActive()) {
    // Values without a logarithm go to the axis' low end, as the chart puts them: the left
    // or bottom edge of a forward axis, the right or top edge of a reversed one.
    if (Value <= 1e-100) {
      const bool forward = range_high_ >= range_low_;
      if (IsHoriz(scale_type_)) return forward ? 0 : Width();
      return forward ? Height() : 0;
    }
    p = scale_factor_ * std::log(Value) + scale_offset_;
  } else {
    p = scale_factor_ * Value + scale_offset_;
  }
  if (std::isnan(p)) return 0;
  return static_cast<int>(Round(std::clamp(p, -2147483647.0, 2147483647.0)));
}

double TScale::PixelToValue(int Pixel) const {
  if (scale_factor_ == 0) return range_low_;
  const double v = (Pixel - scale_offset_) / scale_factor_;
  return LogActive() ? std::exp(v) : v;
}

double TScale::GetTickPos(int Index) const {
  return Index >= 1 && Index <= num_ticks_ ? ticks_[static_cast<std::size_t>(Index - 1)] : 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing entry

void TScale::DrawHorizScale(TCanvas* Canvas, int Y) { DrawScale(Canvas, Y, true); }

void TScale::DrawVertScale(TCanvas* Canvas, int X) { DrawScale(Canvas, X, false); }

void TScale::DrawScale(TCanvas* Canvas, int Base, bool Horiz) {
  if (Canvas->Kind() == ckPrinter) SetCanvasFontSizeScaled(Canvas, Font()->Size());
  Canvas->Brush()->SetStyle(transparent_ ? bsClear : bsSolid);
  // The property's own clamp holds here too, so the two entries agree.
  if (Horiz && min_ticks_ != 0) min_ticks_ = std::clamp(min_ticks_, 2, 10);
  num_ticks_ = 0;
  TPass p;
  p.Canvas = Canvas;
  p.Horiz = Horiz;
  p.Base = Base;
  p.ZeroHeight = Canvas->TextHeight("0");
  if (label_type_ == ftDateTime) {
    DrawCalendarAxis(p);
  } else if (label_type_ != ftTime || !DrawTimeSpanAxis(p)) {
    if (LogActive())
      DrawLogAxis(p);
    else
      DrawLinearAxis(p);
  }
  DrawCaption(p);
}

// MinTicks 0 asks for unit steps; over a wide range they would be thousands of ticks.
int TScale::TicksForLayout() const {
  if (min_ticks_ == 0 && std::fabs(range_high_ - range_low_) > kMaxUnitTicks) return kFallbackTicks;
  return min_ticks_;
}

// ---------------------------------------------------------------------------------------------
// Tick primitives

TPoint TScale::TickBase(const TPass& P, double Value) const {
  const int v = ValueToPixel(Value);
  return P.Horiz ? Point(v, P.Base) : Point(P.Base, v);
}

void TScale::ListTick(double Value) {
  if (num_ticks_ < MaxTicks) ticks_[static_cast<std::size_t>(num_ticks_++)] = Value;
}

void TScale::DrawTickMark(const TPass& P, double Value, bool Long) {
  const TPoint b = TickBase(P, Value);
  const int len = !Long ? kShortTick : P.Horiz ? kLongTickHoriz : kLongTickVert;
  P.Canvas->MoveTo(b.X, b.Y);
  switch (scale_type_) {
    case sctXB: P.Canvas->LineTo(b.X, b.Y - len); break;
    case sctXT: P.Canvas->LineTo(b.X, b.Y + len); break;
    case sctYL: P.Canvas->LineTo(b.X + len, b.Y); break;
    case sctYR: P.Canvas->LineTo(b.X - len, b.Y); break;
  }
}

void TScale::TickDrawn(const TPass& P, double Value) {
  if (!OnScaleTickDrawn) return;
  const TPoint b = TickBase(P, Value);
  OnScaleTickDrawn(this, P.Canvas, scale_type_, Value, b.X, b.Y);
}

// Centred on the tick, but never left of column 2 nor past 2 pixels before the right edge.
int TScale::HorizLabelLeft(int TickX, int TextWidth) const {
  const int c = TextWidth / 2;
  return TickX + c < Width() - 2 ? TickX - std::min(TickX - 2, c) : Width() - 2 * c - 2;
}

void TScale::PlaceLabel(TPass& P, double Value, std::string Text, bool OwnHeight) {
  if (OnBeforeTickLabel) OnBeforeTickLabel(this, scale_type_, Value, Text);
  if (Text.empty()) return;
  const TSize ext = P.Canvas->TextExtent(Text);
  const TPoint b = TickBase(P, Value);
  if (P.Horiz) {
    const int y = scale_type_ == sctXT ? P.Base + 7 : P.Base - ext.cy - 7;
    P.Canvas->TextOut(HorizLabelLeft(b.X, ext.cx), y, Text);
  } else {
    const int h = OwnHeight ? ext.cy : P.ZeroHeight;
    const int x = scale_type_ == sctYL ? P.Base + 8 : P.Base - ext.cx - 8;
    P.Canvas->TextOut(x, b.Y - h / 2, Text);
  }
}

// Counts the label, then user texts replace it or the inscript wraps it.
std::string TScale::FinishNumLabel(TPass& P, std::string Text) {
  ++P.LabelCount;
  if (label_type_ == ftUserText) return UserTickItem(user_tick_text_, P.LabelCount);
  return ApplyScaleInscript(scale_inscript_, Text);
}

// ---------------------------------------------------------------------------------------------
// Label layout

namespace {

// More labels than this share of the axis' pixels cannot stand apart; no need to measure them.
constexpr int kPixelsPerLabel = 2;

// The next larger step of the 1-2-5 series, with its number of short intervals.
void NextStep125(long double& Dist, uint16_t& Inter) {
  const long double a = std::fabs(Dist);
  const long double m = a / std::pow(10.0L, std::floor(std::log10(a)));
  const long double f = m < 1.5L ? 2 : m < 3.5L ? 2.5L : 2;
  Dist *= f;
  Inter = m < 1.5L ? 4 : 5;
}

// The first tick of a step at or before Low, as the 1-2-5 rounding places it.
long double FirstTickOf(long double Low, long double Dist) {
  const long double dir = Dist > 0 ? 1 : -1;
  long double f = (std::trunc(Low / Dist) - 1) * Dist;
  for (int i = 0; i < 4 && 0.001L * std::fabs(Dist) < (Low - f) * dir; ++i) f += Dist;
  return f;
}

}  // namespace

// Horizontal labels touch when the next starts before a blank's width after the last ends;
// vertical ones when their rows are less than a text height apart.
bool TScale::LabelsTouch(const TPass& P, const std::vector<TLabelAt>& Labels) const {
  std::vector<std::pair<int, int>> boxes;  // start along the axis, extent
  for (const TLabelAt& l : Labels) {
    if (l.Text.empty()) continue;
    const int at = ValueToPixel(l.Value);
    if (P.Horiz) {
      const int w = P.Canvas->TextWidth(l.Text);
      boxes.emplace_back(HorizLabelLeft(at, w), w);
    } else {
      boxes.emplace_back(at - P.ZeroHeight / 2, P.ZeroHeight);
    }
  }
  std::sort(boxes.begin(), boxes.end());
  const int gap = P.Horiz ? std::max(2, P.Canvas->TextWidth(" ")) : 0;
  for (std::size_t i = 1; i < boxes.size(); ++i)
    if (boxes[i].first < boxes[i - 1].first + boxes[i - 1].second + gap) return true;
  return false;
}

std::string TScale::LinearLabelText(double& Value, int Decimals) const {
  const double range = range_high_ - range_low_;
  const bool zero = std::fabs(Value / range) < 1e-14;
  if (zero) Value = 0;  // never a tiny negative number or an exponent form
  std::string t;
  if (!zero)
    t = FormatTickValue(Value, Decimals);
  else if (std::fabs(range) <= 100000)
    t = FormatTickValue(0, Decimals);
  else
    t = Decimals != 0 ? "0.0" : "0";
  if (t.size() > 14) t.resize(14);
  if (dec_places_ == 0 && std::fabs(Value - std::nearbyint(Value)) > 1e-6) t.clear();
  return t;
}

// User texts belong to their tick numbers and keep the step they were written for.
void TScale::SpreadLinearTicks(const TPass& P, long double& First, long double& Dist,
                               uint16_t& Inter, int Decimals) const {
  if (label_type_ != ftNum) return;
  const long double dir = range_high_ > range_low_ ? 1 : -1;
  const int room = std::abs(ValueToPixel(range_high_) - ValueToPixel(range_low_)) + 1;
  for (int grow = 0; grow < 64; ++grow) {
    std::vector<TLabelAt> labels;
    bool crowded = false;
    for (int i = 0; i < kMaxLoop; ++i) {
      if (int(labels.size()) * kPixelsPerLabel > room) {
        crowded = true;
        break;
      }
      double v = static_cast<double>(First + i * Dist);
      std::string t = LinearLabelText(v, Decimals);
      labels.push_back({v, ApplyScaleInscript(scale_inscript_, t)});
      if (!(0.001L * std::fabs(Dist) >= (First + (i + 1) * Dist - range_high_) * dir)) break;
    }
    if (!crowded && (labels.size() < 2 || !LabelsTouch(P, labels))) return;
    NextStep125(Dist, Inter);
    if (!std::isfinite(Dist)) return;
    First = FirstTickOf(range_low_, Dist);
  }
}

// ---------------------------------------------------------------------------------------------
// Linear axis

void TScale::DrawLinearAxis(TPass& P) {
  if (!std::isfinite(range_high_ - range_low_)) return;
  long double first, dist;
  uint16_t inter;
  CalcScalePars(TicksForLayout(), range_low_, range_high_, first, dist, inter);
  if (dist == 0 || !std::isfinite(dist) || !std::isfinite(first)) return;
  const int d = AutoDecPlaces(dec_places_, range_high_, range_low_);
  SpreadLinearTicks(P, first, dist, inter, d);
  const long double dir = range_high_ > range_low_ ? 1 : -1;
  const long double m = dist / inter;
  if (short_ticks_) {
    for (int j = 0; j < kMaxLoop; ++j) {
      const double v = static_cast<double>((first - dist) + j * m);
      if (!(dir * range_low_ > dir * v)) {
        ListTick(v);
        DrawTickMark(P, v, false);
        TickDrawn(P, v);
      }
      if (!(0.001L * std::fabs(m) >= ((first - dist) + (j + 1) * m - range_high_) * dir)) break;
    }
  }
  for (int i = 0; i < kMaxLoop; ++i) {
    // The short ticks listed this position already.
    DrawLinearLongTick(P, static_cast<double>(first + i * dist), d, !short_ticks_);
    if (!(0.001L * std::fabs(dist) >= (first + (i + 1) * dist - range_high_) * dir)) break;
  }
}

void TScale::DrawLinearLongTick(TPass& P, double Value, int Decimals, bool List) {
  const std::string t = LinearLabelText(Value, Decimals);
  if (List) ListTick(Value);
  DrawTickMark(P, Value, true);
  if (!P.Horiz) TickDrawn(P, Value);
  if (label_type_ != ftNoFigs) PlaceLabel(P, Value, FinishNumLabel(P, t), false);
  if (P.Horiz) TickDrawn(P, Value);
}

// ---------------------------------------------------------------------------------------------
// Logarithmic axis

namespace {

// Whether decade exponent N is labelled when every Step-th decade, counted from exponent
// Phase, is.
bool OnDecadeStep(int N, int Step, int Phase) { return ((N - Phase) % Step + Step) % Step == 0; }

int NextDecadeStep(int Step) {
  const int m = Step / int(std::pow(10.0, std::floor(std::log10(double(Step)))));
  return m == 1 ? 2 * Step : m == 2 ? Step / 2 * 5 : 2 * Step;
}

}  // namespace

std::string TScale::LogLabelText(double Value, int Mantissa, double Decade, int Decimals) const {
  std::string t;
  if (dec_places_ == -3) {
    if (Mantissa == 1) t = std::to_string(Round(std::log(Decade) / uc_ln10));
  } else {
    t = FormatTickValue(Value, Decimals);
  }
  if (t.size() > 14) t.resize(14);
  if (dec_places_ == -2 && t.find('.') != std::string::npos &&
      t.find_first_of("eE") == std::string::npos) {
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  return t;
}

bool TScale::LogLabelsTouch(const TPass& P, int FirstExp, int DecadeStep, int Phase, bool Sub,
                            int Decimals) const {
  const double lo = std::min(range_low_, range_high_);
  const double hi = std::max(range_low_, range_high_);
  const int room = std::abs(ValueToPixel(range_high_) - ValueToPixel(range_low_)) + 1;
  std::vector<TLabelAt> labels;
  auto add = [&](double V, int Mantissa, double Decade) {
    if (!(lo < V / 0.999999999 && V * 0.999999999 < hi)) return;
    labels.push_back({V, ApplyScaleInscript(scale_inscript_,
                                            LogLabelText(V, Mantissa, Decade, Decimals))});
  };
  for (int k = 0; k < 650; ++k) {
    const double decade = std::pow(10.0, FirstExp + k);
    if (OnDecadeStep(FirstExp + k, DecadeStep, Phase)) add(decade, 1, decade);
    if (Sub) {
      add(2 * decade, 2, decade);
      add(5 * decade, 5, decade);
    }
    if (int(labels.size()) * kPixelsPerLabel > room) return true;
    if (hi < 0.999999999 * decade * 10) break;
  }
  return LabelsTouch(P, labels);
}

void TScale::DrawLogAxis(TPass& P) {
  const double decades = std::fabs(std::log(range_high_ / range_low_) / uc_ln10);
  if (decades < 1) {
    DrawLinearAxis(P);
    return;
  }
  const double lo = std::min(range_low_, range_high_);
  const double hi = std::max(range_low_, range_high_);
  const int d = AutoDecPlacesLog(dec_places_, hi, lo);
  const int e = IntNeg(std::log(lo * 0.999999999) / uc_ln10);
  bool sub = TicksForLayout() > decades + 0.5;
  // Crowded labels first lose the 2s and 5s, then whole decades: every other one, every
  // fifth, every tenth and so on. The labelled decades are the multiples of the step (1e-50,
  // 1e0, 1e50), or, where none of those lies on the axis, counted from its first decade.
  const int first = lo < std::pow(10.0, e) / 0.999999999 ? e : e + 1;
  const int last = static_cast<int>(std::floor(std::log10(hi) + 1e-9));
  auto phaseOf = [&](int Step) {
    const int m = static_cast<int>(std::floor(double(last) / Step)) * Step;
    return m >= first ? 0 : first;
  };
  int step = 1;
  if (label_type_ == ftNum) {
    if (sub && LogLabelsTouch(P, e, 1, 0, true, d)) sub = false;
    while (!sub && step < 1000 && LogLabelsTouch(P, e, step, phaseOf(step), false, d))
      step = NextDecadeStep(step);
  }
  const int phase = phaseOf(step);
  // Decades between labelled ones keep a short tick where there is room to see it.
  const bool decadeTicks = std::fabs(scale_factor_) * uc_ln10 >= 4;
  // Each decade from its own power of ten, so rounding does not pile up over many decades;
  // the double range spans fewer than 650 of them.
  for (int k = 0; k < 650; ++k) {
    const double decade = std::pow(10.0, e + k);
    if (OnDecadeStep(e + k, step, phase))
      DrawLogTick(P, decade, true, 1, decade, d);
    else if (decadeTicks)
      DrawLogTick(P, decade, false, 1, decade, d);
    if (sub)
      for (int i = 2; i <= 9; ++i) DrawLogTick(P, i * decade, i == 2 || i == 5, i, decade, d);
    if (hi < 0.999999999 * decade * 10) break;
  }
}

void TScale::DrawLogTick(TPass& P, double Value, bool Long, int Mantissa, double Decade,
                         int Decimals) {
  const double lo = std::min(range_low_, range_high_);
  const double hi = std::max(range_low_, range_high_);
  if (!(lo < Value / 0.999999999 && Value * 0.999999999 < hi)) return;
  if (!Long && !short_ticks_) return;
  ListTick(Value);
  DrawTickMark(P, Value, Long);
  if (!P.Horiz) TickDrawn(P, Value);
  if (Long && label_type_ != ftNoFigs)
    PlaceLabel(P, Value, FinishNumLabel(P, LogLabelText(Value, Mantissa, Decade, Decimals)),
               false);
  if (P.Horiz) TickDrawn(P, Value);
}

// ---------------------------------------------------------------------------------------------
// Time-span axis (values in seconds)

namespace {

struct TSpanStep {
  double Step;
  int Sub;
};

constexpr std::array<TSpanStep, 28> kSpanSteps{{
    {0.001, 5}, {0.002, 4}, {0.005, 5}, {0.01, 5}, {0.02, 4}, {0.05, 5}, {0.1, 5},
    {0.2, 4},   {0.5, 5},   {1, 5},     {2, 4},    {5, 5},    {10, 5},   {20, 4},
    {30, 6},    {60, 6},    {120, 6},   {180, 6},  {300, 5},  {600, 5},  {1200, 6},
    {1800, 6},  {3600, 6},  {7200, 4},  {14400, 4}, {21600, 6}, {43200, 6}, {86400, 6}}};

// 1-based index of the largest step not above S, 0 when there is none.
int SpanStepIndex(double S) {
  for (int i = 28; i >= 1; --i)
    if (kSpanSteps[static_cast<std::size_t>(i - 1)].Step <= S) return i;
  return 0;
}

// Where the ticks of step idx fall: the step S, the short step M, the first tick and how many
// short steps to walk, and the window widened outward by a hair at both ends.
struct TSpanLayout {
  double S, M, First;
  int Count;
  double LoW, HiW;
  bool In(double W) const { return LoW <= W && W <= HiW; }
  // A long tick is a short step that is nearly a whole step.
  bool Long(double W) const {
    const double q = W / S;
    return std::fabs(q - std::round(q)) < 0.01;  // which way halves go does not matter here
  }
};

TSpanLayout SpanLayout(double Low, double High, int Idx, bool Horiz, int MaxLoop) {
  const TSpanStep& st = kSpanSteps[static_cast<std::size_t>(Idx - 1)];
  TSpanLayout l;
  const double dir = High > Low ? 1 : -1;
  l.S = dir * st.Step;
  l.M = l.S / st.Sub;
  l.Count = static_cast<int>(std::min<double>(std::trunc((High - Low) / l.M) + 5, MaxLoop));
  const double n = Low / l.S / 0.999999999;
  l.First = (Horiz ? std::floor(n) : std::trunc(n)) * l.S;
  const double lo = std::min(Low, High), hi = std::max(Low, High);
  l.LoW = lo >= 0 ? lo * 0.999999999 : lo / 0.999999999;
  l.HiW = hi > 0 ? hi / 0.999999999 : hi * 0.999999999;
  return l;
}

}  // namespace

bool TScale::SpanLabelsTouch(const TPass& P, int Idx) const {
  const TSpanLayout l = SpanLayout(range_low_, range_high_, Idx, P.Horiz, kMaxLoop);
  const int room = std::abs(ValueToPixel(range_high_) - ValueToPixel(range_low_)) + 1;
  std::vector<TLabelAt> labels;
  for (int j = 0; j <= l.Count; ++j) {
    const double w = l.First + j * l.M;
    if (!l.Long(w) || !l.In(w)) continue;
    if (int(labels.size()) * kPixelsPerLabel > room) return true;
    labels.push_back({w, TimeSpanText(w, Idx <= 9)});
  }
  return LabelsTouch(P, labels);
}

bool TScale::DrawTimeSpanAxis(TPass& P) {
  const double range = range_high_ - range_low_;
  if (!std::isfinite(range)) return false;
  // MinTicks 0 takes the unit step of one second, as the linear axis takes a distance of 1.
  const int mt = TicksForLayout();
  const double s = mt == 0 ? 1 : std::fabs(range) / mt;
  int idx = SpanStepIndex(s);
  if (idx < 1 || idx > 27) return false;
  // Labels that would touch take the next larger step of the table.
  while (label_type_ != ftNoFigs && idx < 27 && SpanLabelsTouch(P, idx)) ++idx;
  const TSpanLayout l = SpanLayout(range_low_, range_high_, idx, P.Horiz, kMaxLoop);
  if (short_ticks_) {
    for (int j = 0; j <= l.Count; ++j) {
      const double w = l.First + j * l.M;
      if (!l.In(w)) continue;
      ListTick(w);
      DrawTickMark(P, w, false);
      TickDrawn(P, w);
    }
  }
  for (int j = 0; j <= l.Count; ++j) {
    const double w = l.First + j * l.M;
    if (!l.Long(w) || !l.In(w)) continue;
    if (!short_ticks_) ListTick(w);
    DrawTickMark(P, w, true);
    if (label_type_ != ftNoFigs) PlaceLabel(P, w, TimeSpanText(w, idx <= 9), false);
    TickDrawn(P, w);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Caption

void TScale::DrawCaption(TPass& P) {
  const std::string& cap = Caption();
  if (cap.empty()) return;
  const int w = P.Canvas->TextWidth(cap);
  // The anchor's place along the axis, between the margins of its own direction.
  auto along = [this](int Low, int Extent, int High) {
    switch (caption_anchor_) {
      case uaSclTopLft: return Low;
      case uaSclCenter: return Low + (Extent - Low - High) / 2;
      default: return Extent - High;
    }
  };
  int x, y;
  if (P.Horiz) {
    x = caption_pos_x_ + along(margin_left_, Width(), margin_right_);
    y = caption_pos_y_ + P.Base;
  } else {
    y = caption_pos_y_ + along(margin_top_, Height(), margin_bottom_);
    x = caption_pos_x_ + P.Base;
  }
  if (caption_alignment_ == taRightJustify) x -= w;
  if (caption_alignment_ == taCenter) x -= w / 2;
  P.Canvas->TextOut(x, y, cap);
}

}  // namespace quor
