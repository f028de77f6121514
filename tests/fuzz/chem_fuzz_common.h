// What every fuzz target of the structure readers checks on the table a reader leaves: counts
// within the limits, bonds only to atoms that exist, and a formula and texts that can be made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "chem/Quor_cform.h"
#include "chem/Quor_cstruct.h"
#include "platform/core/TextFile.h"
#include "tests/ScratchFile.h"

namespace quor::test {

inline void CheckTable(const TCTab& T) {
  const int n = T.NAtoms();
  if (n < 0 || n > MaxAtoms) __builtin_trap();
  for (int i = 1; i <= MaxAtoms; ++i) {
    const CTElem e = T.GetAtomEntries(i);
    if (i > n && e.AtNum != 0) __builtin_trap();
    for (int s = 1; s <= MaxConn; ++s) {
      const int p = T.GetConnTo(i, s);
      if (p < 0 || p > n) __builtin_trap();
    }
  }
  TFormulaRec f;
  if (T.CalcMolecularFormula(f) && (f.FLeng < 0 || f.FLeng > MaxFormulaParts)) __builtin_trap();
  if (T.CalcMissingH() < -MaxAtoms) __builtin_trap();
  (void)T.CalcChemMolWeight();
  (void)T.CASNr();
}

// Runs Reader on the bytes as an open text file.
template <typename Fn>
bool ReadAsTextFile(const TScratchFile& File, const uint8_t* Data, size_t Size, Fn&& Reader) {
  File.Write(Data, Size);
  TTextFile f;
  AssignFile(f, File.Name());
  Reset(f);
  const bool ok = Reader(f);
  CloseFile(f);
  return ok;
}

// A table written as a V2000 block reads back with the same elements and bonds.
inline void CheckMDLRoundTrip(const TCTab& T) {
  if (T.NAtoms() < 1) return;
  const std::string text = T.MDLCTabText();
  TMemoryStream s;
  s.Write(text.data(), static_cast<int64_t>(text.size()));
  s.SetPosition(0);
  TCTab back(nullptr);
  if (!back.ReadFromMDLCTabStream(&s) || back.NAtoms() != T.NAtoms()) __builtin_trap();
  for (int i = 1; i <= T.NAtoms(); ++i) {
    if (back.GetAtNum(i) != T.GetAtNum(i)) __builtin_trap();
    for (int k = 1; k <= T.NAtoms(); ++k)
      if ((back.CheckConnect(i, k) != 0) != (T.CheckConnect(i, k) != 0 || T.CheckConnect(k, i) != 0)) __builtin_trap();
  }
}

}  // namespace quor::test
