// The contour plot demo: four test functions shown as iso dots or a colour surface with a
// colour scale beside it.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::contour_demo::TForm1>(argc, argv, "contour_demo");
}
