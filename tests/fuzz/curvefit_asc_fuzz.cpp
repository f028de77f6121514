// Curve-fit ASC files come from anywhere: an import must end in one of its result codes (or the
// column-count error), never crash, hang or allocate beyond what the file holds, and either
// replace the pairs whole or leave the object as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "math/Quor_math2.h"
#include "platform/core/Exceptions.h"
#include "tests/ScratchFile.h"

namespace {

const quor::test::TScratchFile& Input() {
  static const quor::test::TScratchFile file("quor-cfasc-fuzz");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Input().Write(Data, Size);
  quor::TComponent owner(nullptr);
  auto* cf = new quor::TCurveFit(&owner);
  cf->EnterStatValue(1, 2);
  int code = 0;
  try {
    code = cf->ImportASC(Input().Name());
  } catch (const quor::EQuorMath2Error&) {
    code = 1;
  }
  if (code < -7 || code > 1) __builtin_trap();
  const int n = cf->NumData();
  if (code != 0 && (n != 1 || cf->GetDataX(1) != 1)) __builtin_trap();
  if (code == 0 && static_cast<size_t>(n) > Size) __builtin_trap();
  double p = 0;
  if (n < 300) cf->KendallsTau(p);
  if (code == 0) {
    // What was read writes and reads again to the same count.
    const std::string again = Input().Name() + ".out";
    if (!cf->ExportAsASC(again, "", 17).empty()) __builtin_trap();
    auto* back = new quor::TCurveFit(&owner);
    const int code2 = back->ImportASC(again);
    std::remove(again.c_str());
    if (code2 != 0 || back->NumData() != n) __builtin_trap();
  }
  return 0;
}
