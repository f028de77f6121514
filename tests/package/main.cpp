// A program outside the suite's tree that uses the installed libraries: the component model of
// the platform and tables and hooks that live in the base library itself.
#include <cstdio>
#include <cstring>

#include "base/Quor_quorbase.h"
#include "base/Quor_univconst.h"

namespace {

int Steps = 0;
void CountStep(double) { ++Steps; }

}  // namespace

int main() {
  quor::TComponent owner(nullptr);
  auto* c = new quor::TComponent(&owner);
  c->SetName("Probe");

  // Symbols defined in quorcore_rt, not only inline in its headers.
  quor::MathFeedBackProc = &CountStep;
  const bool stopped = quor::MathProcStep();
  const char* month = quor::MonthLong[quor::lgGerman][3];
  const double ln10f = quor::uc_LnFactorial[10];

  std::printf("%s %d %s %.13g %d\n", owner.Components(0)->Name().c_str(), owner.ComponentCount(),
              month, ln10f, Steps);
  const bool ok = owner.ComponentCount() == 1 && !stopped && Steps == 1 &&
                  quor::ProcStat.load() == 1.0 && std::strcmp(month, "M\xC3\xA4rz") == 0 &&
                  ln10f == 15.1044125730755;
  return ok ? 0 : 1;
}
