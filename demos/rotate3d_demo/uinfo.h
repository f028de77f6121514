// The scatter plot demo's read-out form: a small borderless window showing the x, y and z of
// the point picked in the plot.
#pragma once

#include "controls/Quor_NumLab.h"
#include "platform/ui/Forms.h"

namespace quor::rotate3d_demo {

class TFrmInfo : public TForm {
 public:
  explicit TFrmInfo(TComponent* AOwner);

  TNumLab* NLXCoord;
  TNumLab* NLYCoord;
  TNumLab* NLZCoord;

  void ShowCoordinates(double X, double Y, double Z);

 private:
  TNumLab* MakeLabel(int Top, const char* LeftText);
};

}  // namespace quor::rotate3d_demo
