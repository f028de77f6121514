// The straight-line demo: three lines, their intersections and control points dragged by the
// mouse.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) { return quor::demo::Run<quor::lineseg::TForm1>(argc, argv, "lineseg"); }
