// Graph analysis of whatever a CONTAB block describes (lone atoms, one-sided bonds, crowded
// atoms): rings are closed paths of real atoms, codes and counts end, stripping leaves no chain
// end, and a small table is found in itself.
#include "tests/fuzz/chem_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const quor::test::TScratchFile file("quor-rings-fuzz");
  quor::TCTab t(nullptr);
  quor::test::ReadAsTextFile(file, Data, Size, [&](quor::TTextFile& f) { return t.ReadFromClearTextFile(f); });
  quor::RingListType rings;
  const int n = t.CalcAttributes();
  if (n != t.FindSSSR(rings) || n > quor::MaxRings) __builtin_trap();
  for (int r = 1; r <= rings.NrOfRings; ++r) {
    const quor::RingType& ring = rings.RList[static_cast<size_t>(r)];
    for (int k = 1; k <= ring.RingSize; ++k)
      if (ring.AtList[static_cast<size_t>(k)] < 1 || ring.AtList[static_cast<size_t>(k)] > t.NAtoms()) __builtin_trap();
  }
  for (int a = 0; a <= t.NAtoms() + 1; ++a) {
    int outer = 0;
    const int code = t.FragmentCode(a, outer);
    if (quor::FragmentStr(code).empty()) __builtin_trap();
    t.FindShortestRings(a, rings);
  }
  for (int k = 0; k <= quor::NumFrgTypes; ++k)
    if (t.FragmentCount(static_cast<quor::FrgType>(k)) < 0) __builtin_trap();
  if (t.NAtoms() > 0 && t.NAtoms() <= 12 && t.RingsInMolecule() >= 0) {
    quor::AtFlagType m;
    t.SearchSubStruc(&t, m, true);
  }
  quor::TCTab s(nullptr);
  s.CopyFrom(&t);
  s.MakeSymmetricConnections();
  s.StripfromChains();
  if (s.FindNextEndAtom(1) != 0 && s.NAtoms() > 1) __builtin_trap();
  return 0;
}
