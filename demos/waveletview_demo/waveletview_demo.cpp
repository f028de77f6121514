// The wavelet view demo: single Daubechies wavelets of a chosen order and coefficient.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) { return quor::demo::Run<quor::waveletview_demo::TForm1>(argc, argv, "waveletview_demo"); }
