// The scatter plot demo's read-out form.
#include "uinfo.h"

namespace quor::rotate3d_demo {

// Builds a small window with three number read-outs, 26 pixels apart, that ShowCoordinates fills;
// the form that owns it decides when it is shown or hidden.
TFrmInfo::TFrmInfo(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsNone);
  SetBorderIcons({});
  SetColor(clWhite);
  SetClientWidth(118);
  SetClientHeight(86);
  NLXCoord = MakeLabel(6, "X:");
  NLYCoord = MakeLabel(32, "Y:");
  NLZCoord = MakeLabel(58, "Z:");
  // Controls made in code are not read from a form resource, so Loaded is called for them here.
  for (int i = 0; i < ComponentCount(); ++i) Components(i)->Loaded();
}

TNumLab* TFrmInfo::MakeLabel(int Top, const char* LeftText) {
  auto* n = new TNumLab(this);
  n->SetParent(this);
  n->SetBounds(6, Top, 106, 22);
  n->SetDisplayType(dtFixP);
  n->SetPrecision(2);
  n->SetLeftText(LeftText);
  n->SetLeftSpace(24);
  n->SetFrameStyle(fsLowered);
  n->SetColorScheme(csBWG);
  return n;
}

void TFrmInfo::ShowCoordinates(double X, double Y, double Z) {
  NLXCoord->SetValue(X);
  NLYCoord->SetValue(Y);
  NLZCoord->SetValue(Z);
}

}  // namespace quor::rotate3d_demo
