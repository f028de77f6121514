// The molecular formula: up to 20 parts of element, mass number and count, read from text with
// or without brackets, written as text, weighed, compared, searched for a given mass, and drawn
// as a label with superscript mass numbers and subscript counts. TFormulaRec is also the formula
// the connection table computes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/graphics/Graphics.h"
#include "platform/ui/Controls.h"

namespace quor {

inline constexpr int MaxFormulaParts = 20;

// Part i (1..FLeng) is held at index i - 1. Mass numbers take 16 bits: several elements have
// isotopes above 255.
struct TFormulaRec {
  int FLeng = 0;
  std::array<uint8_t, MaxFormulaParts> AtNum{};
  std::array<uint16_t, MaxFormulaParts> AtWgt{};
  std::array<uint8_t, MaxFormulaParts> AtCnt{};
};

enum TIsotVisib : uint8_t { ivNone, ivSpecial, ivAlways };

class TMolForm : public TGraphicControl {
 public:
  explicit TMolForm(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TColor ColorBkg() const { return FColorBkg; }
  void SetColorBkg(TColor Value);
  TColor ColorTxt() const { return FColorTxt; }
  void SetColorTxt(TColor Value);
  TIsotVisib IsotopeVis() const { return FIsotVis; }
  void SetIsotopeVis(TIsotVisib Value);
  bool ShowAsText() const { return FShowAsText; }
  void SetShowAsText(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool UseDeuterium() const { return FUseDeuterium; }
  void SetUseDeuterium(bool Value);
  // Reading gives AsString(1); writing keeps the text and parses it with brackets.
  std::string MolFormula() const { return AsString(1); }
  void SetMolFormula(const std::string& Text);
  // The text as last set.
  const std::string& FormulaText() const { return FFormulStr; }

  int NumAtoms() const { return FBFLeng; }
  void SetNumAtoms(int Value);
  int GetAtNum(int Idx) const;
  int GetAtWgt(int Idx) const;
  int GetAtCnt(int Idx) const;
  int AtNum(int Idx) const { return GetAtNum(Idx); }
  int AtWgt(int Idx) const { return GetAtWgt(Idx); }
  int AtCnt(int Idx) const { return GetAtCnt(Idx); }
  void SetAtNum(int Idx, int Value);
  void SetAtWgt(int Idx, int Value);
  void SetAtCnt(int Idx, int Value);
  // The parts as a formula record.
  TFormulaRec Formula() const;

  // With brackets: "C H3 (C H2)2 C H3". Parsing stops at the first part that fails, keeping the
  // parts read so far; a part whose count would exceed 255 fails.
  void ScanMolFormula(const std::string& MForm);
  // Without brackets; parts are appended until one fails.
  void ReadFromString(const std::string& InString);
  // One part from the 1-based Index: element number, mass number and count. Index is left on
  // the character that ended the part.
  static bool ScanNextFormPart(const std::string& InString, int& Index, int& AtNr, int& AtWt,
                               int& AtCnt);

  // Fmt 1: mass number, symbol, count ("12C6 1H6 "); otherwise symbol and count ("C6 H6 ").
  std::string AsString(int Fmt) const;
  double ChemMolWgt() const;
  double ExactMolWgt() const;
  int NominalMolWgt() const;
  // -2 when either is empty, 0 equal, 2 when this one is contained in the other, 1 when it
  // contains the other, -1 otherwise.
  int CompareTo(const TMolForm* OtherFormula) const;

  void Clear();
  void ShowIt();

  // Formula search: candidates take the elements and mass numbers of HighF and every count
  // between the two bounds. Each call goes on from where the last one stopped.
  bool InitFindFormula(double Mass, double Tol, const TFormulaRec& LowF, const TFormulaRec& HighF);
  bool FindFormulaNominalMass(bool CheckPlausibility);
  bool FindFormulaExactMass(bool CheckPlausibility);

  // Composes the picture and puts it on Target at (0, 0), as Paint does on the control.
  void DrawOn(TCanvas* Target);

  void Assign(TPersistent* Source) override;
  void AssignTo(TPersistent* Dest) override;

 protected:
  void Paint() override;

 private:
  bool AppendPart(int AtNr, int AtWt, int Count);
  bool FindFormula(bool Exact, bool CheckPlausibility);
  void RequestPaint();

  TAlignment FAlignment = taCenter;
  TColor FColorBkg = clBtnFace;
  TColor FColorTxt = clBlack;
  int FBFLeng = 0;
  std::array<int, MaxFormulaParts> FPermutCnt{};
  double FMassBForm = 0;
  double FTolBForm = 0.05;
  bool FUseDeuterium = true;
  bool FShowAsText = false;
  bool FTransparent = false;
  std::string FFormulStr;
  std::array<uint8_t, MaxFormulaParts> FAtNum{};
  std::array<uint16_t, MaxFormulaParts> FAtWgt{};
  std::array<uint8_t, MaxFormulaParts> FAtCnt{};
  TIsotVisib FIsotVis = ivSpecial;
  TFormulaRec FLowBForm;
  TFormulaRec FHighBForm;
  bool FSearchDone = true;
};

}  // namespace quor
