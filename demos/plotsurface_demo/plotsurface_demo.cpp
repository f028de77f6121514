// The surface plot demo: a computed surface that the mouse and the side panel turn, colour and
// frame, with a cell cursor following the mouse.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::plotsurface_demo::TForm1>(argc, argv, "plotsurface_demo");
}
