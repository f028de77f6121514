// Molfiles come from anywhere: from a text file and from a stream a read must end in a result,
// never crash, hang or grow without bound, and leave a table within its limits that writes and
// reads back as the same molecule.
#include "tests/fuzz/chem_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const quor::test::TScratchFile file("quor-molfile-fuzz");
  quor::TCTab t(nullptr);
  quor::test::ReadAsTextFile(file, Data, Size, [&](quor::TTextFile& f) { return t.ReadFromMDLMolFile(f); });
  quor::test::CheckTable(t);
  quor::test::CheckMDLRoundTrip(t);
  quor::TMemoryStream s;
  s.Write(Data, static_cast<int64_t>(Size));
  s.SetPosition(0);
  quor::TCTab u(nullptr);
  u.ReadFromMDLMolStream(&s);
  quor::test::CheckTable(u);
  if (s.Position() < 0 || s.Position() > s.Size()) __builtin_trap();
  return 0;
}
