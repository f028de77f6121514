// Bare V2000 connection tables, read one after another from a text file and from a stream until
// a read fails: each table stays within its limits, and the stream never moves backwards.
#include "tests/fuzz/chem_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const quor::test::TScratchFile file("quor-mdlctab-fuzz");
  quor::TCTab t(nullptr);
  quor::test::ReadAsTextFile(file, Data, Size, [&](quor::TTextFile& f) {
    for (int i = 0; i < 64 && !quor::Eof(f); ++i) {
      t.ReadFromMDLCTabFile(f);
      quor::test::CheckTable(t);
    }
    return true;
  });
  quor::TMemoryStream s;
  s.Write(Data, static_cast<int64_t>(Size));
  s.SetPosition(0);
  int64_t last = 0;
  for (int i = 0; i < 64 && s.Position() < s.Size(); ++i) {
    const bool ok = t.ReadFromMDLCTabStream(&s);
    quor::test::CheckTable(t);
    if (s.Position() < last) __builtin_trap();
    last = s.Position();
    if (!ok) break;
  }
  return 0;
}
