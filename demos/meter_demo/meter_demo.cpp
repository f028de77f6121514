// The meter demo: three analog meters, the first under control of the form's bars, colour
// selectors and switches, with a dialog that shapes its needles.
#include "../common/DemoRun.h"
#include "mainfrm.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::meter_demo::TForm2, quor::meter_demo::TFrmNeedLayout>(argc, argv, "meter_demo");
}
