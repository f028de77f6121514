// The scattered-data interpolation demo: scattered points from a table estimated on a grid by
// their nearest neighbours and shown as a colour map and a rotatable surface.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::surfacefit_demo::TFrmDataVis>(argc, argv, "surfacefit_demo");
}
