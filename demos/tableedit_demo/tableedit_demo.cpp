// The table editor demo: the numeric table editor on its own, with random filling, ASC import
// and export, the attribute row and column, automatic column widths and a matrix of the form's.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::tableedit_demo::TForm1>(argc, argv, "tableedit_demo");
}
