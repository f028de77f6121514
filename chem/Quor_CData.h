// Element data of the chemistry library: symbols, names, masses, weights, radii and electron
// configurations of the elements 1 to 103, the place of each in the periodic table, CAS registry
// numbers and a compact packing of chemical names. Constant tables and free functions only.
#pragma once

#include <cstdint>
#include <string>

namespace quor {

inline constexpr int MaxAtomicNumber = 103;

// Atomic numbers outside 1..MaxAtomicNumber give "" or 0 everywhere below.
std::string CElemSymb(int AtNum);
// Lower-case English name.
std::string CElemName(int AtNum);
// Exact, case-sensitive match ("Cl", not "CL"); 0 when unknown.
int AtomicNumber(const std::string& Symbol);
// Mass number of the most abundant (or, for unstable elements, the usual) isotope.
int IntAtWeight(int AtNum);
// Monoisotopic mass of that isotope.
double ExactAtWeight(int AtNum);
// Average atomic weight on the carbon-12 scale of the 1961 table; 0 for elements without a
// stable isotope composition.
double ChemAtWeight(int AtNum);
// Van der Waals radius in Angstrom, known for some elements up to iodine; 0 otherwise.
double VDWRadius(int AtNum);
// s and p electrons outside the noble-gas core of the short configuration.
uint8_t NumOuterElectrons(int AtNum);
// Ground-state configuration in noble-gas notation, e.g. "[Ar] 3d5 4s1".
std::string ShortElectronConfig(int AtNum);
// The same with the core written out, e.g. "1s2 2s2 2p6 3s2 3p6 3d5 4s1".
std::string FullElectronConfig(int AtNum);
// Zero-based column 0..17 and row 0..8 in the periodic table (lanthanides in row 7, actinides
// in row 8); both 0 for unknown atomic numbers.
void PerSysCoord(int AtNum, int& Column, int& Row);

// CAS registry numbers as integers: the digits without the dashes, the last one the check
// digit. Held in 64 bits since registry numbers have outgrown 32.
bool CheckCASNr(int64_t Number);
// "7732-18-5"; at least four digits, padded with zeros in front. "" for negative numbers.
std::string FormatCASNr(int64_t Number);
// True for "digits-dd-d" (blanks around allowed) with a valid check digit; Number is set only
// when the text has that form.
bool ConvertStrToCASNr(const std::string& Text, int64_t& Number);

// Packs a chemical name by replacing frequent lower-case fragments by single bytes 128..255.
// The name is lower-cased (A-Z only) first. Bytes of 128 and above in the name (UTF-8) and the
// byte 127 are kept, each behind an escape byte 127, so that DeCompressChemName gives back
// exactly the lower-cased name for every input.
std::string CompressChemName(const std::string& Name);
std::string DeCompressChemName(const std::string& Packed);

}  // namespace quor
