// The structure drawing: the molecule of its own connection table as a 2-D diagram of bonds and
// atom labels in four display modes, fitted to the control or to any box of any canvas; the atom
// under the mouse, the ring or chain near a point, and a random search for a better layout.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/Quor_quorbase.h"
#include "chem/Quor_cstruct.h"
#include "platform/ui/Controls.h"

namespace quor {

enum TCGDispMode : uint8_t { dmSkeleton, dmHeteroOnly, dmAllAtoms, dmNumbers };

using TMoveOverStructEvent = std::function<void(TObject* Sender, int ClosestAtom, double Dist,
                                                TShiftState Shift, double rMousePosX, double rMousePosY)>;

class TChemGraph : public TGraphicControl {
 public:
  // Index of the clip boundaries.
  enum TDirection : uint8_t { diLeft, diTop, diRight, diBottom };

  explicit TChemGraph(TComponent* AOwner);
  ~TChemGraph() override;

  TCTab* Structure() const { return FStructure.get(); }

  TColor ColorBkg() const { return FColorBakG; }
  void SetColorBkg(TColor Value);
  TColor ColorStructure() const { return FMolColor; }
  void SetColorStructure(TColor Value);
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  TCGDispMode DisplayMode() const { return FDispMode; }
  void SetDisplayMode(TCGDispMode Value);
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  int MaxBondLeng() const { return FMaxBondLeng; }
  void SetMaxBondLeng(int Value);
  bool DrawUnscaled() const { return FDrawAsIs; }
  void SetDrawUnscaled(bool Value);
  bool SuppressPaint() const { return FSuppressPaint; }
  void SetSuppressPaint(bool Value);  // switching it off paints

  // Atom display data; indices outside 1..NAtoms are ignored and read 0.
  TColor GetAtColor(int AtIx) const;
  void SetAtColor(int AtIx, TColor Value);
  // 1 bold, 2 inverse, 4 italic.
  int GetVisAttrib(int AtIx) const;
  void SetVisAttrib(int AtIx, int Value);
  int GetClipBoundary(TDirection Ix) const { return FClipBounds[Ix]; }
  void SetClipBoundary(TDirection Ix, int ClipVal) { FClipBounds[Ix] = ClipVal; }

  // Screen position = coordinate * Scale + offset; remembered for the mouse.
  void DrawMolRaw(TCGDispMode DispMode, double Scale, double XOffset, double YOffset, bool Clip,
                  TCanvas* Canvas);
  void ShowMoleculeInABox(TCanvas* Canvas, TCGDispMode DispMode, int llx, int lly, int urx, int ury,
                          int MaxBondLeng);
  // x and y in structure coordinates.
  void FindRingNextToCursor(double x, double y, RingType& Ring) const;
  int FindChainNexttoCursor(double x, double y, AtListType& ChainAtoms) const;
  // Random search on x and y that keeps no worse layout; repaints once at the end. Returns the
  // final score.
  double OptimizeMolShape(double IdealDist);
  // The layout score the search raises: bonds near IdealDist, next neighbours near 1.732 times
  // it, other pairs far apart.
  static double ShapeScore(const TCTab& T, double IdealDist);
  // How far step i of N may move an atom, in units of IdealDist: from 1.1 down to 0.1.
  static double StepFactor(int Step, int Steps) { return (1.1 * Steps - Step) / Steps; }

  // The label of an atom: its symbol with the hydrogens and charge its bonds leave.
  std::string ConstructElemSymb(int AtIx) const;
  // Scale and offsets of the last drawing, and the font size the fit chose.
  const std::array<double, 3>& TransForm() const { return FTransForm; }
  int LastFontSize() const { return FLastFontSize; }
  // The picture of the last paint, and how many paints were made.
  TBitmap* Picture() const { return FPicture.get(); }
  int PaintCount() const { return FPaintCount; }

  TMoveOverStructEvent OnMoveOverStruct;

 protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void FontChanged() override;

 private:
  void StructureChanged(TObject* Sender);
  bool ShowsLabel(TCGDispMode Mode, int AtIx) const;
  std::string LabelText(TCGDispMode Mode, int AtIx) const;
  void DrawBond(TCanvas* C, TCGDispMode Mode, int A, int B, int Type, bool Clip, int FontSize);
  void DrawLabel(TCanvas* C, TCGDispMode Mode, int AtIx, bool Clip);
  // Scale, font size and offsets that fit the molecule into a box of W x H centred at (CX, CY).
  void FitToBox(double W, double H, double CX, double CY, int MaxBond, double& Scale, int& FontSize,
                double& OffX, double& OffY) const;

  TColor FColorBakG = clBtnFace;
  TColor FMolColor = 128;
  TColor FColBlackLine = clBlack;
  TColor FColGrayLine = 0x808080;
  TColor FColWhiteLine = clWhite;
  TColorScheme FColorScheme = csBWG;
  std::array<double, 3> FTransForm{1, 0, 0};
  int FMaxBondLeng = 30;
  TFrameStyle FFrameStyle = fsRaised;
  std::array<int, 4> FClipBounds{0, 0, 800, 600};
  TCGDispMode FDispMode = dmSkeleton;
  bool FSuppressPaint = false;
  bool FDrawAsIs = false;
  std::unique_ptr<TCTab> FStructure;
  std::unique_ptr<TBitmap> FPicture;
  int FPaintCount = 0;
  int FLastFontSize = 0;
};

}  // namespace quor
