// The Smith chart: a chart of the reflection-coefficient plane whose plot area shows the unit
// disk with circles of constant resistance and arcs of constant reactance; data are drawn over
// it with the chart core's items (x = real part, y = imaginary part). Stands on the chart core.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "chart/Quor_rchart.h"

namespace quor {

class TSmithChart : public TCustomRChart {
 public:
  explicit TSmithChart(TComponent* AOwner);

  void Assign(TPersistent* Source) override;

  // Each repaints when changed, whatever AutoRedraw says.
  TColor GridColorLight() const { return grid_light_; }
  void SetGridColorLight(TColor Value);
  TColor GridColorDark() const { return grid_dark_; }
  void SetGridColorDark(TColor Value);
  TColor DiagramColor() const { return diagram_color_; }
  void SetDiagramColor(TColor Value);

  // Layer 1's window; setting a bound keeps equal units on both axes and repaints once.
  double RangeXLow() const { return ScalePropsX(1)->RangeLow(); }
  void SetRangeXLow(double Value);
  double RangeXHigh() const { return ScalePropsX(1)->RangeHigh(); }
  void SetRangeXHigh(double Value);
  double RangeYLow() const { return ScalePropsY(1)->RangeLow(); }
  void SetRangeYLow(double Value);
  double RangeYHigh() const { return ScalePropsY(1)->RangeHigh(); }

  // Whether rectangles, ellipses, arrows and pixel boxes added from now on are outlined only,
  // so that the diagram shows through them (their Transparent flag, the core's
  // FillTransparent); off, they are filled in FillColor over the diagram.
  bool TransparentItems() const { return FillTransparent(); }
  void SetTransparentItems(bool Value) { SetFillTransparent(Value); }

  using TCustomRChart::SetRange;
  void SetRange(double LowX, double LowY, double HighX, double HighY);
  // Keeps the widths of both ranges and puts the diagram's centre in the plot area's middle.
  void CenterDiagram();
  using TCustomRChart::CrossHair;
  TCrossHair* CrossHair() const { return TCustomRChart::CrossHair(1); }
  using TCustomRChart::DataToPixel;
  void DataToPixel(double X, double Y, int& PX, int& PY) const { DataToPixel(1, X, Y, PX, PY); }

  // Normalised resistance and reactance of the reflection coefficient x + iy; 1.7e38 at 1 + 0i.
  static double Resistance(double x, double y);
  static double Reactance(double x, double y);

  // Grid values and how many labels a diagram of a given pixel width shows (1..5).
  static constexpr int GridLines = 20;
  static double GridValue(int k);
  static int LabelDensity(int UnitCircleWidth);

  // Label texts of the grid: whole numbers without decimals, the others with one.
  static std::string GridLabel(double Value);

 protected:
  void AssignTo(TPersistent* Dest) override;
  void DrawChartArea(TCanvas* Canvas, int X, int Y) override;

 private:
  void SetRangeBound(int Which, double Value);
  // A data point in the canvas's pixels.
  TPoint At(double X, double Y) const;
  void DrawResistanceCircles(TCanvas* C) const;
  void DrawReactanceArcs(TCanvas* C, int Density);
  void ReserveAxisLabels(TCanvas* C, int Density);
  void DrawAxisLabels(TCanvas* C) const;
  void LabelOutward(TCanvas* C, TPoint P, double Value, bool Up);
  TRect LabelBox(TCanvas* C, TPoint P, const std::string& Text) const;
  // Takes the box unless it would touch a label already placed in this pass.
  bool Place(const TRect& Box);

  TColor grid_light_ = 0xDBDBDB;
  TColor grid_dark_ = 0xA7A7A7;
  TColor diagram_color_ = 0xF8E8E8;
  int shift_x_ = 0, shift_y_ = 0;  // from control pixels to the canvas being drawn
  // Labels placed in this pass, and the real-axis labels that found room.
  std::vector<TRect> label_boxes_;
  std::array<bool, GridLines> axis_label_on_{};
};

}  // namespace quor
