// The colour calculator: hue, saturation and intensity converted to red, green and blue, shown
// as a colour, its components and its web colour code, and inverted on request.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) { return quor::demo::Run<quor::hueconv_demo::TFrmCCalc>(argc, argv, "hueconv_demo"); }
