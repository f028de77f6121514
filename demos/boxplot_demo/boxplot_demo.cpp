// The box plot demo: box-and-whisker plots of the columns of a typed table, with a symbol
// dialog built on the mark selector.
#include "../common/DemoRun.h"
#include "mainfrm.h"
#include "symfrm.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::boxplot_demo::TForm1, quor::boxplot_demo::TFrmSySelect>(
      argc, argv, "boxplot_demo");
}
