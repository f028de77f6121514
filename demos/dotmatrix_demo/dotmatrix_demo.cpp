// The dot-matrix demo: a dot-matrix display and its control panel, shown by a right click.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::dotmatrix_demo::TFrmMain, quor::dotmatrix_demo::TFrmControl>(
      argc, argv, "dotmatrix_demo");
}
