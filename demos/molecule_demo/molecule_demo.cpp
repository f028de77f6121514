// The molecule viewer: a structure read from a molfile, drawn in four display modes.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::molecule_demo::TFrmShowChemStruc>(argc, argv, "molecule_demo");
}
