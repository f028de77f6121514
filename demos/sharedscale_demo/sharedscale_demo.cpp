// The shared chart data demo: three charts showing one signal, the lower two zoomed to the x
// ranges that the cross-hairs of the upper one mark.
#include "../common/DemoRun.h"
#include "ushared.h"

int main(int argc, char** argv) {
  return quor::demo::Run<quor::sharedscale_demo::TFrmShared>(argc, argv, "sharedscale_demo");
}
