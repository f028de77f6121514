// A program outside the suite's tree that uses the installed libraries.
#include <cstdio>
#include "platform/core/Object.h"

int main() {
  quor::TComponent owner(nullptr);
  auto* c = new quor::TComponent(&owner);
  c->SetName("Probe");
  std::printf("%s %d\n", owner.Components(0)->Name().c_str(), owner.ComponentCount());
  return owner.ComponentCount() == 1 ? 0 : 1;
}
