// The progress bar demo: five progress bars in different directions and styles driven by one
// scroll bar, with the look of the large one set by the controls below.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) { return quor::demo::Run<quor::progressbar_demo::TForm1>(argc, argv, "progressbar_demo"); }
