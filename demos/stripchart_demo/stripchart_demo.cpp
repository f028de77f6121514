// The Smith chart demo: a measured reflection coefficient with text labels, a cross-hair read
// out as reflection coefficient and impedance, zooming and panning.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::stripchart_demo::TForm1>(argc, argv, "stripchart_demo");
}
