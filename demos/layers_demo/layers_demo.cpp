// The chart layers demo: one chart, two layers with their own axes, and the choice of the
// layers the mouse pans or zooms.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) { return quor::demo::Run<quor::layers_demo::TForm1>(argc, argv, "layers_demo"); }
