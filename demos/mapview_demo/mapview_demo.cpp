// The map viewer demo: a map image calibrated with control points, the position under the mouse,
// zooming and landmarks. A map image or calibrated map named on the command line is opened at
// start; without one, a sample map is drawn for the open dialog to offer.
#include "../common/DemoRun.h"
#include "graticule.h"
#include "mainfrm.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::mapview_demo::TFrmMap, quor::mapview_demo::TFrmGratPoint>(argc, argv,
                                                                                       "mapview_demo");
}
