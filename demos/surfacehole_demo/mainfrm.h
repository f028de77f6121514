// The hole demo's main form: a slowly turning surface in Plot3D1 from which the cell event
// leaves out a square block of 9 x 9 cells, so that the cube faces behind show through.
#pragma once

#include "chart/Quor_plot3d.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Timer.h"

namespace quor::surfacehole_demo {

// Whether cell (CellX, CellY) lies in the hole.
bool InHole(int CellX, int CellY);

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TPlot3D* Plot3D1;
  TTimer* Timer1;

  void FormCreate(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void Plot3D1BeforeRenderPolygon(TObject* Sender, TCanvas* Canvas, bool& Handled, int CellX,
                                  int CellY, TQuad quad, TColor& color);
};

}  // namespace quor::surfacehole_demo
