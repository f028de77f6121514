// The box-and-whisker plot: statistics per column, the figures as chart items and the column
// labels styled from the template.
#include "controls/Quor_boxplot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Quor_stringl.h"
#include "math/Quor_math1.h"
#include "platform/graphics/Graphics.h"

namespace quor {

// ---------------------------------------------------------------------------------------------
// Label template

TBoxPlotLabel::TBoxPlotLabel() {
  SetColorBkg(0xC0C0C0);
  SetColorBorder(clBlack);
  SetColorShadow(0x808080);
  Font()->SetColor(clBlack);
  SetShadowDx(3);
  SetShadowDy(2);
  SetTransparent(false);
}

void TBoxPlotLabel::Assign(TPersistent* Source) {
  // position_ is written directly, so this step raises no Changed() of its own. A Source of
  // another class leaves it as it is, and the base class handles the rest.
  if (auto* s = dynamic_cast<TBoxPlotLabel*>(Source)) position_ = s->position_;
  TCustomTextLabel::Assign(Source);
}

void TBoxPlotLabel::SetPosition(int Value) {
  if (Value == position_) return;
  position_ = Value;
  Changed();
}

// ---------------------------------------------------------------------------------------------
// Construction and data

TBoxPlot::TBoxPlot(TComponent* AOwner) : TCustomRChart(AOwner) {
  table_ = new TDataTable(nullptr);
  table_->Resize(1, 100);
  for (int r = 1; r <= 100; ++r) table_->SetElem(1, r, GRandom());
  // One zero record stands for the sample column until the first update computes real figures.
  stats_.resize(1);
  labels_ = std::make_unique<TBoxPlotLabel>();
  // Every change of the template leads to a full update. While update_lock_ is still set, as it is
  // during construction, that call returns at once.
  labels_->OnChange = [this](TObject*) { UpdatePlot(); };
  BindTable();
  Scale1X()->SetVisible(false);
  Scale1Y()->SetVisible(true);
  // Arguments are layer, low x, low y, high x, high y. The categories run 0 .. 2, so the single
  // column at 1 sits in the middle.
  TCustomRChart::SetRange(1, 0, -1, 2, 1);
  SetMarginBottom(24);
  SetCaption("BoxPlot");
  for (int i = 1; i <= MaxTextLabels; ++i) {
    TTextLabel* l = TextLabels(i);
    PlaceLabel(i);
    l->SetCaption(ProcessHexChars(table_->ColName(i)));
    l->SetColorBkg(labels_->ColorBkg());
    l->SetColorBorder(labels_->ColorBorder());
    l->SetColorShadow(labels_->ColorShadow());
    l->SetVisible(labels_->Visible());
    l->SetTransparent(labels_->Transparent());
  }
}

// An external table outlives the plot, so its OnChange must be handed back here; otherwise the
// next change would call into a destroyed object.
TBoxPlot::~TBoxPlot() { ReleaseTable(); }

// A table handed in may already serve another component (a table editor repaints through
// its OnChange): the plot's update runs after that handler, which comes back on release.
void TBoxPlot::BindTable() {
  prior_change_ = std::move(table_->OnChange);
  // The handler captures this and reads prior_change_ at the time of the call, so the member must
  // stay filled for as long as the table is bound.
  table_->OnChange = [this](TObject* Sender) {
    if (prior_change_) prior_change_(Sender);
    UpdatePlot();
  };
}

void TBoxPlot::ReleaseTable() {
  if (external_) {
    // The plot's own handler is overwritten by the one the table came with; RemoveFreeNotification
    // then undoes the registration made in AssignDataTable.
    table_->OnChange = std::move(prior_change_);
    table_->RemoveFreeNotification(this);
  } else {
    delete table_;
  }
  prior_change_ = nullptr;
  table_ = nullptr;
}

void TBoxPlot::AssignDataTable(TDataTable* Table) {
  // Without this test, passing the plot's own table would delete it in ReleaseTable and then bind
  // the dead pointer.
  if (Table == table_) return;
  // Must run while external_ still describes the old table, because that flag decides between
  // handing back and deleting.
  ReleaseTable();
  external_ = Table != nullptr;
  if (Table != nullptr) {
    table_ = Table;
    // Registers the plot so that Notification hears of the table's destruction while it is still
    // bound.
    table_->FreeNotification(this);
  } else {
    // Back to an own table with nothing in it to draw.
    table_ = new TDataTable(nullptr);
    table_->SetIsEmpty(1, 1, true);
  }
  BindTable();
  UpdatePlot();
}

void TBoxPlot::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomRChart::Notification(AComponent, Operation);
  if (Operation == opRemove && external_ && AComponent == table_) {
    // The table is going away: forget it without touching it.
    prior_change_ = nullptr;
    table_ = new TDataTable(nullptr);
    table_->SetIsEmpty(1, 1, true);
    // The replacement belongs to the plot. With the flag left true, ReleaseTable would not delete
    // it.
    external_ = false;
    BindTable();
    UpdatePlot();
  }
}

TBoxPlotStats TBoxPlot::Statistics(int Column) const {
  // Column is 1-based while stats_ starts at 0, hence the shift below. Before an update the vector
  // may also be shorter than the table is wide.
  if (Column < 1 || Column > static_cast<int>(stats_.size())) return {};
  return stats_[Column - 1];
}

void TBoxPlot::ComputeStatistics() {
  const int cols = table_->NrOfColumns(), rows = table_->NrOfRows();
  stats_.assign(cols, TBoxPlotStats{});
  std::vector<double> x;
  x.reserve(rows);
  for (int c = 1; c <= cols; ++c) {
    const TMScaleType t = table_->MScaleType(c);
    // Quartiles and means need a numeric scale. Columns of other scale types keep the zero record
    // with Count 0, which AutoRange and Rebuild both pass over.
    if (t != stInterval && t != stRatio) continue;
    x.clear();
    double sum = 0, lo = 0, hi = 0;
    for (int r = 1; r <= rows; ++r)
      if (table_->IsNumber(c, r)) {
        const double v = table_->Elem(c, r);
        // The first number replaces the starting 0 instead of being compared with it: for -5 and
        // -2 the maximum is -2, not 0.
        lo = x.empty() ? v : std::min(lo, v);
        hi = x.empty() ? v : std::max(hi, v);
        x.push_back(v);
        sum += v;
      }
    const size_t n = x.size();
    if (n == 0) continue;
    // One rule for quartiles and percentiles alike: position (n + 1) f among the sorted values,
    // so that the 10/90 percentiles never fall inside the quartile box. Only the order
    // statistics next to those positions are selected, not the whole column sorted.
    const double fractions[5] = {0.1, 0.25, 0.5, 0.75, 0.9};
    size_t lowRank[5], highRank[5];
    double weight[5];
    std::vector<size_t> ranks;
    for (int k = 0; k < 5; ++k) {
      // For the values 1, 2, 3, 4 the lower quartile lies at 5 * 0.25 = 1.25: rank 1, weight 0.25,
      // so 1 + (2 - 1) * 0.25 = 1.25. The 10% position 0.5 lies before the first value and gives
      // 1; the 90% position 4.5 lies past the last and gives 4.
      const double p = static_cast<double>(n + 1) * fractions[k];
      const size_t i = static_cast<size_t>(p);
      weight[k] = p - static_cast<double>(i);
      if (i == 0) {
        lowRank[k] = highRank[k] = 0;
      } else if (i >= n) {
        lowRank[k] = highRank[k] = n - 1;
      } else {
        lowRank[k] = i - 1;
        highRank[k] = i;
      }
      ranks.push_back(lowRank[k]);
      ranks.push_back(highRank[k]);
    }
    // The ranks must be ascending and distinct, since the selection below moves its start past
    // each rank it has settled and could not return to an equal one.
    std::sort(ranks.begin(), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
    // Ascending selections: each leaves everything after its rank no smaller, so the next one
    // only searches what lies behind it.
    auto from = x.begin();
    for (size_t r : ranks) {
      std::nth_element(from, x.begin() + static_cast<std::ptrdiff_t>(r), x.end());
      from = x.begin() + static_cast<std::ptrdiff_t>(r) + 1;
    }
    auto at = [&](int k) {
      // Valid only after the selection loop, when x holds its sorted value at each of these ranks;
      // elsewhere x remains unsorted. Equal ranks need no interpolation.
      const double a = x[lowRank[k]], b = x[highRank[k]];
      return lowRank[k] == highRank[k] ? a : a + (b - a) * weight[k];
    };
    TBoxPlotStats& s = stats_[c - 1];
    s.Count = static_cast<int>(n);
    s.Minimum = lo;
    s.Maximum = hi;
    s.Perc10 = at(0);
    s.Q1 = at(1);
    s.Median = at(2);
    s.Q3 = at(3);
    s.Perc90 = at(4);
    s.Mean = sum / static_cast<double>(n);
  }
}

void TBoxPlot::AutoRange(double MarginPercent) {
  // Reads the table afresh, even while updates are suppressed, so the range fits the present
  // contents and not the last drawn ones.
  ComputeStatistics();
  bool any = false;
  double lo = 0, hi = 0;
  for (const TBoxPlotStats& s : stats_) {
    if (s.Count == 0) continue;
    lo = any ? std::min(lo, s.Minimum) : s.Minimum;
    hi = any ? std::max(hi, s.Maximum) : s.Maximum;
    any = true;
  }
  if (!any) return;
  // Values from 10 to 30 with a margin of 5 give d = 1 and the range 9 .. 31; three columns give
  // the categories 0 .. 4. If all values are equal, d is 0 and the value range has no extent.
  const double d = std::abs(hi - lo) * MarginPercent / 100;
  const double cats = static_cast<double>(stats_.size()) + 1;
  // The value axis is y in vertical orientation and x in horizontal orientation.
  if (orientation_ == bpltVertical)
    TCustomRChart::SetRange(1, 0, lo - d, cats, hi + d);
  else
    TCustomRChart::SetRange(1, lo - d, 0, hi + d, cats);
}

void TBoxPlot::SetSuppressUpdate(bool Value) {
  if (Value == update_lock_) return;
  // Has to change before UpdatePlot is called, which returns at once while the lock is set.
  update_lock_ = Value;
  if (!Value) {
    UpdatePlot();
    SetSuppressPaint(false);
  }
}

void TBoxPlot::UpdatePlot() {
  if (update_lock_) return;
  // The previous state is restored at the end, not simply cleared. Rebuild does the same inside
  // this call, so painting stays held until the outermost caller lets go.
  const bool held = SuppressPaint();
  SetSuppressPaint(true);
  ComputeStatistics();
  for (int i = 1; i <= MaxTextLabels; ++i)
    TextLabels(i)->SetCaption(ProcessHexChars(table_->ColName(i)));
  Rebuild();
  SetSuppressPaint(held);
}

// ---------------------------------------------------------------------------------------------
// Look

void TBoxPlot::SetSymbol(uint8_t& Field, int Value) {
  // Tested before the cast to uint8_t, where 260 would wrap round to the valid number 4.
  if (Value < 0 || Value > 51) return;
  SetLook(Field, static_cast<uint8_t>(Value));
}

void TBoxPlot::SetBoxWidth(double Value) {
  // A NaN would pass through the clamp and, being unequal to itself, would make SetLook rebuild on
  // every call.
  if (std::isnan(Value)) return;
  SetLook(box_width_, std::clamp(Value, 0.0, 1.0));
}

void TBoxPlot::SetLabels(TBoxPlotLabel* Value) {
  if (Value == nullptr || Value == labels_.get()) return;
  labels_->Assign(Value);
  Rebuild();
}

void TBoxPlot::SetOrientation(TBoxPlotOrientation Value) {
  if (Value == orientation_) return;
  const bool lock = update_lock_;
  // Blocks Paint while orientation, ranges and labels do not yet agree with each other.
  update_lock_ = true;
  orientation_ = Value;
  const TScalePropsHoriz* px = Scale1X();
  const TScalePropsVert* py = Scale1Y();
  // The two axes swap their ranges: x 0 .. 4 and y 9 .. 31 become x 9 .. 31 and y 0 .. 4, so the
  // visible section of the data survives the turn.
  TCustomRChart::SetRange(1, py->RangeLow(), px->RangeLow(), py->RangeHigh(), px->RangeHigh());
  ApplyOrientationLayout();
  Rebuild();
  update_lock_ = lock;
  // Draws once with everything in place. If the caller had updates suppressed, the restored lock
  // makes this return without drawing.
  Paint();
}

void TBoxPlot::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomRChart::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (labels_ == nullptr) return;  // still being constructed
  const bool held = SuppressPaint();
  SetSuppressPaint(true);
  // Labels on the far edges are placed from Height() or Width(), so they have to be set again
  // after each change of size.
  ApplyOrientationLayout();
  SetSuppressPaint(held);
}

void TBoxPlot::ApplyOrientationLayout() {
  const bool vertical = orientation_ == bpltVertical;
  Scale1X()->SetVisible(!vertical);
  Scale1Y()->SetVisible(vertical);
  for (int i = 1; i <= MaxTextLabels; ++i) PlaceLabel(i);
}

void TBoxPlot::PlaceLabel(int I) {
  TTextLabel* l = TextLabels(I);
  const int pos = labels_->Position();
  if (orientation_ == bpltVertical) {
    l->SetAttachToData(tlamXOnly);
    l->SetPosX(I);
    l->SetAlignment(taCenter);
    if (pos < 0) {
      l->SetPosY(MarginTop() + std::abs(pos));
      l->SetVerticalAlignment(vaTop);
    } else {
      // With a height of 300, a bottom margin of 24 and Position 8 the label's lower edge is put
      // at 268, just above the margin.
      l->SetPosY(Height() - pos - MarginBottom());
      l->SetVerticalAlignment(vaBottom);
    }
  } else {
    l->SetAttachToData(tlamYOnly);
    l->SetPosY(I);
    l->SetVerticalAlignment(vaCenter);
    if (pos < 0) {
      l->SetPosX(MarginLeft() + std::abs(pos));
      l->SetAlignment(taLeftJustify);
    } else {
      l->SetPosX(Width() - pos - MarginRight());
      l->SetAlignment(taRightJustify);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Figures

void TBoxPlot::Rebuild() {
  const bool held = SuppressPaint();
  SetSuppressPaint(true);
  // Figures are built anew each time from stats_, not from the table, so a changed colour or
  // symbol needs no new statistics.
  ClearItems();
  const bool vertical = orientation_ == bpltVertical;
  switch (grid_style_) {
    case bpgsNone: TCustomRChart::SetGridStyle(gsNone); break;
    // Grid lines cross the value axis only, which is y in vertical orientation and x in
    // horizontal.
    case bpgsLines: TCustomRChart::SetGridStyle(vertical ? gsHorizLines : gsVertLines); break;
    case bpgsDotLines: TCustomRChart::SetGridStyle(vertical ? gsHorizDotLines : gsVertDotLines); break;
  }
  const int cols = static_cast<int>(stats_.size());
  for (int c = 1; c <= cols; ++c)
    if (stats_[c - 1].Count > 0) DrawFigure(c, stats_[c - 1]);
  const int labelled = std::min(cols, MaxTextLabels);
  for (int i = 1; i <= MaxTextLabels; ++i) {
    TTextLabel* l = TextLabels(i);
    PlaceLabel(i);
    if (i > labelled) {
      // Figures are drawn for all columns, but captions end at MaxTextLabels. Labels without a
      // column are hidden, among them those left from a wider table.
      l->SetVisible(false);
      continue;
    }
    l->SetVisible(labels_->Visible());
    l->SetTransparent(labels_->Transparent());
    l->SetShadowDx(labels_->ShadowDx());
    l->SetShadowDy(labels_->ShadowDy());
    l->SetMode(labels_->Mode());
    l->SetFont(labels_->Font());
    l->SetColorBkg(labels_->ColorBkg());
    l->SetColorBorder(labels_->ColorBorder());
    l->SetColorShadow(labels_->ColorShadow());
  }
  SetSuppressPaint(held);
}

void TBoxPlot::DrawFigure(int Column, const TBoxPlotStats& S) {
  // Local copies: whatever the handler changes applies to this figure alone and leaves the plot's
  // own colours untouched.
  TColor lines = color_lines_, body = color_body_, minmax = color_minmax_, perc = color_90_,
         mean = color_mean_, median = color_median_;
  if (OnBeforeBoxDraw) OnBeforeBoxDraw(this, Column, lines, body, minmax, perc, mean, median);
  const bool vertical = orientation_ == bpltVertical;
  const double p = Column, w = box_width_;
  // (category, value) to chart coordinates.
  auto line = [&](double P1, double V1, double P2, double V2) {
    if (vertical) AddLine(P1, V1, P2, V2);
    else AddLine(V1, P1, V2, P2);
  };
  auto mark = [&](double V, uint8_t Sym) {
    if (vertical) AddMark(p, V, Sym);
    else AddMark(V, p, Sym);
  };
  auto across = [&](double V, double Half, uint8_t Sym) {
    // Half is the half length of the line and matters only for symbol 0; any other number puts a
    // single mark at the centre.
    if (Sym == 0) line(p - Half, V, p + Half, V);
    else mark(V, Sym);
  };

  SetFillTransparent(false);
  SetDataColor(minmax);
  // The whiskers start at the box edges and run outwards, so no line passes through the box.
  line(p, S.Q1, p, S.Minimum);
  line(p, S.Q3, p, S.Maximum);
  if (show_minmax_) {
    mark(S.Minimum, sym_min_);
    mark(S.Maximum, sym_max_);
  }
  SetDataColor(lines);
  SetFillColor(body);
  // Column 3 with a box width of 0.5 spans 2.75 .. 3.25 on the category axis.
  if (vertical) AddRectangle(p - w / 2, S.Q1, p + w / 2, S.Q3);
  else AddRectangle(S.Q1, p - w / 2, S.Q3, p + w / 2);
  if (show_90_) {
    SetDataColor(perc);
    // A quarter of the width to each side makes these lines half as long as the box is wide, which
    // tells them from median and mean.
    across(S.Perc10, w / 4, sym_90_);
    across(S.Perc90, w / 4, sym_90_);
  }
  if (show_median_) {
    SetDataColor(median);
    across(S.Median, w / 2, sym_median_);
  }
  if (show_mean_) {
    SetDataColor(mean);
    across(S.Mean, w / 2, sym_mean_);
  }
}

// ---------------------------------------------------------------------------------------------
// Window and painting

void TBoxPlot::CreateWnd() {
  TCustomRChart::CreateWnd();
  // Ends the suppression that update_lock_ starts with: the first statistics and figures of the
  // table are made here. If the lock is already off, this does nothing.
  SetSuppressUpdate(false);
}

void TBoxPlot::Paint() {
  if (update_lock_) return;
  TCustomRChart::Paint();
}

}  // namespace quor
