// The hole demo: a turning surface with a block of cells left out by the cell-drawing event.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::surfacehole_demo::TForm1>(argc, argv, "surfacehole_demo");
}
