// TKohonen: a rectangular (optionally toroidal) self-organising map trained in epochs on a matrix
// of objects, which then maps new objects to their best-matching node. Stands on
// math/Quor_matrix.h (TMatrix, TMat3D) and math/Quor_vector.h.
#pragma once

#include <string>

#include "base/Quor_quorbase.h"
#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"
#include "platform/core/Object.h"

namespace quor {

class TKohonen : public TComponent {
 public:
  explicit TKohonen(TComponent* AOwner);
  ~TKohonen() override;

  const std::string& Comment() const { return FComment; }
  void SetComment(const std::string& Value) { FComment = Value; }
  bool Cyclic() const { return FCyclic; }
  void SetCyclic(bool Value) { FCyclic = Value; }
  double InitialAlpha() const { return FMaxAlpha; }
  void SetInitialAlpha(double Value) { FMaxAlpha = Value; }
  int InitialNeighbors() const { return FMaxNeighb; }
  void SetInitialNeighbors(int Value) { FMaxNeighb = Value; }
  int NrOfTrnSteps() const { return FMaxSteps; }
  void SetNrOfTrnSteps(int Value) { FMaxSteps = Value; }
  int NrOfInSens() const { return FNrInSens; }
  void SetNrOfInSens(int Value);  // <= 0 ignored; weights, data and vectors become zeros
  int SizeX() const { return FSizeX; }
  void SetSizeX(int Value);       // <= 0 ignored; the weights become zeros
  int SizeY() const { return FSizeY; }
  void SetSizeY(int Value);
  int NrOfTrnObj() const { return FNrTrnObj; }
  int CurrentEpoch() const { return FCurStep; }

  TMatrix* TrainData() const { return FDataMat; }
  // Copies the matrix (one object per row); a matrix without columns is ignored.
  void SetTrainData(const TMatrix* Value) { SetDataMat(Value); }
  void SetDataMat(const TMatrix* Value);
  // The weight in the units of the raw data.
  double Weights(int ix, int iy, int wi) const { return GetWeight(ix, iy, wi); }
  double GetWeight(int ix, int iy, int wi) const;
  const TVector* Means() const { return MeanVec; }
  const TVector* StdDevs() const { return StdDevVec; }

  void SetWeigtsToRandom();
  // A constant column (standard deviation 0) is centred, so that it too lives in the space that
  // Weights and ApplyIt assume.
  void StandardizeData();
  void Trainit();
  void ContinueTraining();
  void AbortTraining() { FAbort = true; }
  // Always sets BestIx and BestIy; when every node's distance is NaN they are (1, 1) and
  // Distance is NaN.
  void ApplyIt(const TVector* InData, int& BestIx, int& BestIy, double& Distance) const;
  void DoFeedback(int PercentDone);

  TOnPercentDoneEvent OnFeedback;

 private:
  void NewWeights();
  void NewVectors();
  void TrainObject(int Object, int Radius, double Alpha);
  double NodeDistance(int x, int y, int Object) const;
  void NeighbourRadii(int Radius, int& rx, int& ry) const;

  int FMaxNeighb = 2;
  std::string FComment;
  int FCurNeighb = 0;
  int FMaxSteps = 200;
  int FCurStep = 1;
  double FMaxAlpha = 1.0;
  double FCurAlpha = 0;
  TMat3D* FKohMat;
  int FSizeX = 1, FSizeY = 1;
  int FNrInSens = 1;
  int FNrTrnObj = 1;
  TVector* MeanVec;
  TVector* StdDevVec;
  bool FCyclic = false;
  bool FAbort = false;
  TMatrix* FDataMat;
};

}  // namespace quor
