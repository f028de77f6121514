// Small molecules built by hand for the connection-table tests.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "chem/Quor_cstruct.h"
#include "platform/core/TextFile.h"

namespace quor::test {

struct AtomSpec {
  int AtNum;
  int Charge = 0;
  float X = 0, Y = 0, Z = 0;
  int Flag = 0;
  int Weight = 0;
};

using BondSpec = std::tuple<int, int, int>;  // atom, atom, type

// A table with the atoms in order and each bond entered on both sides.
inline std::unique_ptr<TCTab> MakeTable(std::initializer_list<AtomSpec> Atoms,
                                        std::initializer_list<BondSpec> Bonds = {}) {
  auto t = std::make_unique<TCTab>(nullptr);
  for (const AtomSpec& a : Atoms) {
    CTElem e;
    e.AtNum = static_cast<uint8_t>(a.AtNum);
    e.Charge = static_cast<int8_t>(a.Charge);
    e.Coords = {a.X, a.Y, a.Z};
    e.AtFlag = static_cast<uint8_t>(a.Flag);
    e.AtWeight = static_cast<uint16_t>(a.Weight);
    t->AddAtom(e);
  }
  for (const auto& [a, b, type] : Bonds) t->MakeConnection(a, b, type);
  return t;
}

// The partners of an atom, slot by slot.
inline std::vector<int> Partners(const TCTab& T, int AtIx) {
  std::vector<int> p;
  for (int s = 1; s <= MaxConn && T.GetConnTo(AtIx, s) != 0; ++s) p.push_back(T.GetConnTo(AtIx, s));
  return p;
}

// Every record of an SD file, in file order, up to the first that does not read.
inline std::vector<std::unique_ptr<TCTab>> LoadSDRecords(const std::string& Path) {
  std::vector<std::unique_ptr<TCTab>> all;
  TTextFile f;
  AssignFile(f, Path);
  Reset(f);
  while (!Eof(f)) {
    auto t = std::make_unique<TCTab>(nullptr);
    TPropArray props;
    if (!t->ReadFromMDLSDFile(f, props)) break;
    all.push_back(std::move(t));
  }
  CloseFile(f);
  return all;
}

}  // namespace quor::test
