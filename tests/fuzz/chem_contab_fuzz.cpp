// The suite's CONTAB blocks: a read ends in a result, leaves no bond to an atom it did not read,
// and a table read whole writes and reads back the same.
#include "tests/fuzz/chem_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const quor::test::TScratchFile file("quor-contab-fuzz");
  quor::TCTab t(nullptr);
  const bool ok = quor::test::ReadAsTextFile(file, Data, Size, [&](quor::TTextFile& f) { return t.ReadFromClearTextFile(f); });
  quor::test::CheckTable(t);
  if (ok && t.NAtoms() > 0) {
    const std::string text = t.ClearText();
    quor::TCTab back(nullptr);
    quor::test::ReadAsTextFile(file, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                               [&](quor::TTextFile& f) { return back.ReadFromClearTextFile(f); });
    if ((back.CompareWith(&t) & ~quor::cwName) != 0) __builtin_trap();
  }
  quor::TCTab body(nullptr);
  quor::test::ReadAsTextFile(file, Data, Size, [&](quor::TTextFile& f) { return body.ReadConnTabBody(f); });
  quor::test::CheckTable(body);
  return 0;
}
