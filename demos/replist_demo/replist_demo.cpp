// The report list demo: generated customer records in a report list view, sorted, selected,
// coloured, edited row by row and saved to a list file.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::replist_demo::TForm1>(argc, argv, "replist_demo");
}
