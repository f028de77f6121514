// The convex hull demo: random points, their convex hull with numbered corners and its area.
#include "../common/DemoRun.h"
#include "frmmain.h"

int main(int argc, char** argv) { return quor::demo::Run<quor::hull_demo::TForm1>(argc, argv, "hull_demo"); }
