// The gauge demo: a horizontal scale gauge driven by a scroll bar, with its look set by the
// form's lists and selectors, and a thermometer gauge showing the same value.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) { return quor::demo::Run<quor::gauge_demo::TForm1>(argc, argv, "gauge_demo"); }
