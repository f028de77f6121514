// The filled polygon demo: a polygon drawn by the chart's render events below or above a curve.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::polygon_demo::TForm1>(argc, argv, "polygon_demo");
}
