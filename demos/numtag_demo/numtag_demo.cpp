// The numeric label demo: one large numeric label tried in every display type, frame style,
// alignment, colour and size, with four small labels echoing the size settings.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) { return quor::demo::Run<quor::numtag_demo::TFrmNumLab>(argc, argv, "numtag_demo"); }
