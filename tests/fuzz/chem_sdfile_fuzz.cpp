// SD files: every record up to the end, each read leaving a table within its limits and data
// items that are the known identifiers only.
#include <algorithm>

#include "tests/fuzz/chem_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const quor::test::TScratchFile file("quor-sdfile-fuzz");
  quor::test::ReadAsTextFile(file, Data, Size, [&](quor::TTextFile& f) {
    quor::TCTab t(nullptr);
    while (!quor::Eof(f)) {
      quor::TPropArray props;
      t.ReadFromMDLSDFile(f, props);
      quor::test::CheckTable(t);
      for (const quor::TPropRec& p : props)
        if (!p.ID.empty() && std::find_if(quor::SDPropIDs.begin(), quor::SDPropIDs.end(),
                                          [&](const char* id) { return p.ID == id; }) == quor::SDPropIDs.end())
          __builtin_trap();
    }
    return true;
  });
  return 0;
}
