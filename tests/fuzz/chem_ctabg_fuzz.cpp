// The suite's CTABG blocks: a read ends in a result and leaves a table within its limits.
#include "tests/fuzz/chem_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const quor::test::TScratchFile file("quor-ctabg-fuzz");
  quor::TCTab t(nullptr);
  quor::test::ReadAsTextFile(file, Data, Size, [&](quor::TTextFile& f) { return t.ReadFromClearTextFileCTABG(f); });
  quor::test::CheckTable(t);
  return 0;
}
