// Formula texts typed by anyone: parsing with and without brackets keeps at most 20 parts of
// real elements with counts of 1 to 255, and the plain text form parses back to the same parts
// where it holds all they say (usual isotopes and deuterium; the form with mass numbers omits
// counts of 1, so "12C 89Y" would read as C89 and is not parsed back).
#include <string>

#include "chem/Quor_CData.h"
#include "chem/Quor_cform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  quor::TMolForm f(nullptr);
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0)
      f.ScanMolFormula(text);
    else
      f.ReadFromString(text);
    if (f.NumAtoms() < 0 || f.NumAtoms() > quor::MaxFormulaParts) __builtin_trap();
    for (int i = 1; i <= f.NumAtoms(); ++i)
      if (f.AtNum(i) < 1 || f.AtNum(i) > quor::MaxAtomicNumber || f.AtCnt(i) < 1) __builtin_trap();
    bool plain = true;
    for (int i = 1; i <= f.NumAtoms(); ++i)
      plain &= f.AtWgt(i) == quor::IntAtWeight(f.AtNum(i)) || (f.AtNum(i) == 1 && f.AtWgt(i) == 2);
    quor::TMolForm back(nullptr);
    back.ScanMolFormula(f.AsString(0));
    if (plain && f.NumAtoms() > 0 && back.CompareTo(&f) != 0) __builtin_trap();
    (void)f.ExactMolWgt();
    (void)f.NominalMolWgt();
  }
  return 0;
}
