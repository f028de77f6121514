// The box-and-whisker plot: a chart that draws one figure per column of a data table -- a box
// between the quartiles, whiskers to the extremes, optional median, mean and 10/90 percentile
// marks -- and labels each figure with its column's name. Stands on the chart core and the
// data table.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Quor_quorbase_labels.h"
#include "chart/Quor_rchart.h"
#include "math/Quor_datatable.h"

namespace quor {

enum TBoxPlotOrientation : uint8_t { bpltHorizontal, bpltVertical };
enum TBoxPlotGridStyle : uint8_t { bpgsNone, bpgsLines, bpgsDotLines };

// Lets the application colour figure Column (1-based) before it is drawn.
using TBeforeBoxDrawEvent =
    std::function<void(TObject* Sender, int Column, TColor& ColorLines, TColor& ColorBody,
                       TColor& ColorMinMax, TColor& Color90Perc, TColor& ColorMean,
                       TColor& ColorMedian)>;

// The template the column labels take their look from; Position is their distance in pixels
// from the control's edge (negative: the opposite edge).
class TBoxPlotLabel : public TCustomTextLabel {
 public:
  TBoxPlotLabel();
  void Assign(TPersistent* Source) override;

  int Position() const { return position_; }
  void SetPosition(int Value);

 private:
  int position_ = 8;
};

// What the plot draws for one column. Count is the number of numeric cells; a column without
// any keeps zeros and draws nothing.
struct TBoxPlotStats {
  int Count = 0;
  double Minimum = 0, Maximum = 0;
  double Q1 = 0, Median = 0, Q3 = 0;
  double Perc10 = 0, Perc90 = 0;
  double Mean = 0;
};

class TBoxPlot : public TCustomRChart {
 public:
  explicit TBoxPlot(TComponent* AOwner);
  ~TBoxPlot() override;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // --- data
  TDataTable* DataTable() const { return table_; }
  bool ExternalTable() const { return external_; }
  // Shows Table from now on without owning it (nullptr returns to an own, empty table); its
  // OnChange updates the plot after the handler it had, which it gets back on release.
  void AssignDataTable(TDataTable* Table);
  // The statistics of the last update, column 1-based; outside the table a zero record.
  TBoxPlotStats Statistics(int Column) const;
  // Recomputes the statistics and sets layer 1's range to the categories 0 .. columns + 1 and
  // the data range widened by MarginPercent of its span on each side. Only columns holding
  // numbers count; with none the ranges stay.
  using TCustomRChart::AutoRange;
  void AutoRange(double MarginPercent);

  // While set, the plot is neither rebuilt from its table nor painted; clearing it updates.
  bool SuppressUpdate() const { return update_lock_; }
  void SetSuppressUpdate(bool Value);
  // Statistics, labels and figures from the table's present contents.
  void UpdatePlot();

  // --- look; each setter rebuilds and repaints when the value changes
  TColor ColorBody() const { return color_body_; }
  void SetColorBody(TColor Value) { SetLook(color_body_, Value); }
  TColor ColorLines() const { return color_lines_; }
  void SetColorLines(TColor Value) { SetLook(color_lines_, Value); }
  TColor ColorMedian() const { return color_median_; }
  void SetColorMedian(TColor Value) { SetLook(color_median_, Value); }
  TColor ColorMean() const { return color_mean_; }
  void SetColorMean(TColor Value) { SetLook(color_mean_, Value); }
  TColor Color90Perc() const { return color_90_; }
  void SetColor90Perc(TColor Value) { SetLook(color_90_, Value); }
  TColor ColorMinMax() const { return color_minmax_; }
  void SetColorMinMax(TColor Value) { SetLook(color_minmax_, Value); }
  bool Show90Perc() const { return show_90_; }
  void SetShow90Perc(bool Value) { SetLook(show_90_, Value); }
  bool ShowMean() const { return show_mean_; }
  void SetShowMean(bool Value) { SetLook(show_mean_, Value); }
  bool ShowMedian() const { return show_median_; }
  void SetShowMedian(bool Value) { SetLook(show_median_, Value); }
  bool ShowMinMax() const { return show_minmax_; }
  void SetShowMinMax(bool Value) { SetLook(show_minmax_, Value); }
  // Mark numbers 0..51 (0: a line where one is offered); larger values are ignored.
  uint8_t SymbolMin() const { return sym_min_; }
  void SetSymbolMin(int Value) { SetSymbol(sym_min_, Value); }
  uint8_t SymbolMax() const { return sym_max_; }
  void SetSymbolMax(int Value) { SetSymbol(sym_max_, Value); }
  uint8_t SymbolMean() const { return sym_mean_; }
  void SetSymbolMean(int Value) { SetSymbol(sym_mean_, Value); }
  uint8_t SymbolMedian() const { return sym_median_; }
  void SetSymbolMedian(int Value) { SetSymbol(sym_median_, Value); }
  uint8_t Symbol90Perc() const { return sym_90_; }
  void SetSymbol90Perc(int Value) { SetSymbol(sym_90_, Value); }
  // Box width in data units of the category axis, clamped into 0..1.
  double BoxWidth() const { return box_width_; }
  void SetBoxWidth(double Value);
  TBoxPlotGridStyle GridStyle() const { return grid_style_; }
  void SetGridStyle(TBoxPlotGridStyle Value) { SetLook(grid_style_, Value); }
  TBoxPlotOrientation Orientation() const { return orientation_; }
  void SetOrientation(TBoxPlotOrientation Value);
  // The template of the column labels (owned); the setter copies Value's look.
  TBoxPlotLabel* Labels() const { return labels_.get(); }
  void SetLabels(TBoxPlotLabel* Value);

  TScalePropsHoriz* Scale1X() const { return ScalePropsX(1); }
  TScalePropsVert* Scale1Y() const { return ScalePropsY(1); }
  TCrossHair* CrossHair1() const { return CrossHair(1); }

  TBeforeBoxDrawEvent OnBeforeBoxDraw;

 protected:
  void Paint() override;
  void CreateWnd() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  template <class T>
  void SetLook(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Rebuild();
  }
  void SetSymbol(uint8_t& Field, int Value);
  void BindTable();
  void ReleaseTable();
  void ComputeStatistics();
  void Rebuild();
  void DrawFigure(int Column, const TBoxPlotStats& S);
  // Places label I (1..30) after the orientation and the template's Position.
  void PlaceLabel(int I);
  void ApplyOrientationLayout();

  TDataTable* table_ = nullptr;
  bool external_ = false;
  TNotifyEvent prior_change_;  // the external table's own OnChange
  bool update_lock_ = true;
  std::vector<TBoxPlotStats> stats_;  // index 0 is column 1
  std::unique_ptr<TBoxPlotLabel> labels_;

  TColor color_body_ = 0xE9E9E9, color_lines_ = clBlack, color_median_ = clBlack;
  TColor color_mean_ = 0xFF0000, color_90_ = 0xFF0000, color_minmax_ = clBlack;
  bool show_90_ = false, show_mean_ = true, show_median_ = true, show_minmax_ = true;
  uint8_t sym_min_ = 26, sym_max_ = 26, sym_mean_ = 5, sym_median_ = 0, sym_90_ = 0;
  double box_width_ = 0.5;
  TBoxPlotGridStyle grid_style_ = bpgsNone;
  TBoxPlotOrientation orientation_ = bpltVertical;
};

}  // namespace quor
