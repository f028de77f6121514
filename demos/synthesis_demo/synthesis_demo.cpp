// The Fourier synthesis demo: a periodic signal built from its mean value and seven harmonics
// by an inverse fast Fourier transform.
#include "../common/DemoRun.h"
#include "umainfrm.h"

int main(int argc, char** argv) { return quor::demo::Run<quor::synthesis_demo::TForm1>(argc, argv, "synthesis_demo"); }
