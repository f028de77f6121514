// The spectrum demo: a noisy test signal, its fast Fourier transform and seven kinds of
// spectrum, with a choice of weighting windows.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) { return quor::demo::Run<quor::spectrum_demo::TForm1>(argc, argv, "spectrum_demo"); }
