// The gradient demo: the nine patterns of the gradient panel with their colours, number of
// steps and grid raster chosen on one dialog.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) { return quor::demo::Run<quor::shadefill::TFrmGrafFill>(argc, argv, "shadefill"); }
