// The convex hull demo's main form: random points in a chart, their convex hull drawn with
// numbered corners, and the hull's area in a numeric label; a button and a scroll bar for the
// number of points make new sets.
#pragma once

#include <functional>

#include "base/Quor_quorbase.h"
#include "chart/Quor_rchart.h"
#include "controls/Quor_NumLab.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::hull_demo {

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TRChart* RChart1;
  TPanel* Panel1;
  TButton* ButNewPoints;
  TNumLab* NLabPoints;
  TScrollBar* SBarNPoints;
  TNumLab* NLabArea;

  // The last set of points and its hull's corners, in the routine's order.
  TPDblArray Points;
  TPDblArray Hull;
  // Seeds the random generator before each new set; from the clock unless replaced.
  std::function<void()> SeedRandom;

  void FormShow(TObject* Sender);
  void ButNewPointsClick(TObject* Sender);
  void SBarNPointsChange(TObject* Sender);

 private:
  void CreateControls();
  void SetUpChart();
  void MakeNewPoints();
  void DrawHull();
};

}  // namespace quor::hull_demo
