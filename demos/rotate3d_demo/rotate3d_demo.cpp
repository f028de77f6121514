// The rotatable scatter plot demo: two random point clouds to turn, zoom and pan, with the
// cube, axes and coordinate system to change, auto rotation, exports, printing and a read-out
// of a clicked point.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::rotate3d_demo::TForm1>(argc, argv, "rotate3d_demo");
}
