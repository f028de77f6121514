// The colour scale demo: a colour bar whose limits, margins, orientation, frames, colour
// extension and axis range follow the controls, and a sample box with the colour under the mouse.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) { return quor::demo::Run<quor::colorbar_demo::TForm1>(argc, argv, "colorbar_demo"); }
