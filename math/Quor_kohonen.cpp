// TKohonen: training in epochs with a neighbourhood and a learning rate that shrink
// quadratically, on a plain or a toroidal map, and the best-matching node of new objects.
#include "math/Quor_kohonen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Quor_univconst.h"
#include "platform/core/MathRtl.h"
#include "platform/core/Random.h"

namespace quor {

TKohonen::TKohonen(TComponent* AOwner)
    : TComponent(AOwner),
      FKohMat(new TMat3D(this)),
      MeanVec(new TVector(this)),
      StdDevVec(new TVector(this)),
      FDataMat(new TMatrix(this)) {
  FDataMat->ResizeAndClear(1, 1);
  NewWeights();
  NewVectors();
  SetWeigtsToRandom();
}

TKohonen::~TKohonen() = default;

void TKohonen::NewWeights() {
  FKohMat->Resize(FSizeX, FSizeY, FNrInSens);
  FKohMat->Fill(0);
}

void TKohonen::NewVectors() {
  for (TVector* v : {MeanVec, StdDevVec}) {
    v->SetNrOfElem(FNrInSens);
    v->Fill(0);
  }
}

void TKohonen::SetNrOfInSens(int Value) {
  if (Value <= 0) return;
  FNrInSens = Value;
  NewWeights();
  FDataMat->Resize(FNrInSens, FNrTrnObj);
  FDataMat->Fill(0);
  NewVectors();
}

void TKohonen::SetSizeX(int Value) {
  if (Value <= 0) return;
  FSizeX = Value;
  NewWeights();
}

void TKohonen::SetSizeY(int Value) {
  if (Value <= 0) return;
  FSizeY = Value;
  NewWeights();
}

void TKohonen::SetDataMat(const TMatrix* Value) {
  if (!Value || Value->NrOfColumns() < 1) return;
  FNrInSens = Value->NrOfColumns();
  FNrTrnObj = Value->NrOfRows();
  auto* copy = new TMatrix(this);
  copy->Assign(const_cast<TMatrix*>(Value));
  delete FDataMat;
  FDataMat = copy;
  NewWeights();
  NewVectors();
}

double TKohonen::GetWeight(int ix, int iy, int wi) const {
  const double w = FKohMat->Elem(ix, iy, wi), sd = StdDevVec->Elem(wi);
  return (sd != 0 ? w * sd : w) + MeanVec->Elem(wi);
}

void TKohonen::SetWeigtsToRandom() {
  for (int x = 1; x <= FSizeX; ++x)
    for (int y = 1; y <= FSizeY; ++y)
      for (int z = 1; z <= FNrInSens; ++z) FKohMat->SetElem(x, y, z, (Random() - 0.5) * 0.2);
}

void TKohonen::StandardizeData() {
  FDataMat->StandardizeColumns(MeanVec, StdDevVec);
  // A constant column keeps its values there; centre it, since Weights and ApplyIt add and
  // subtract the mean of every column.
  for (int z = 1; z <= FNrInSens; ++z) {
    if (StdDevVec->Elem(z) != 0) continue;
    const double mean = MeanVec->Elem(z);
    for (int o = 1; o <= FNrTrnObj; ++o) FDataMat->SetElem(z, o, FDataMat->Elem(z, o) - mean);
  }
}

void TKohonen::DoFeedback(int PercentDone) {
  if (OnFeedback) OnFeedback(this, PercentDone);
}

void TKohonen::Trainit() {
  FCurStep = 1;
  SetWeigtsToRandom();
  ContinueTraining();
}

void TKohonen::ContinueTraining() {
  FAbort = false;
  if (FMaxSteps <= 0) return;  // no schedule to follow
  do {
    const double q = double(FMaxSteps - FCurStep) / FMaxSteps;
    FCurNeighb = static_cast<int>(Round(q * q * (double(FMaxNeighb) - 1) + 1));
    FCurAlpha = q * q * FMaxAlpha;
    for (int o = 1; o <= FNrTrnObj; ++o) TrainObject(o, FCurNeighb, FCurAlpha);
    DoFeedback(static_cast<int>(Round(100.0 * FCurStep / FMaxSteps)));
    ++FCurStep;
  } while (!FAbort && FCurStep < FMaxSteps);
  FAbort = false;
}

double TKohonen::NodeDistance(int x, int y, int Object) const {
  double d = 0;
  for (int z = 1; z <= FNrInSens; ++z) {
    const double diff = FKohMat->Elem(x, y, z) - FDataMat->Elem(z, Object);
    d += diff * diff;
  }
  return d;
}

void TKohonen::NeighbourRadii(int Radius, int& rx, int& ry) const {
  rx = ry = Radius;
  if (FCyclic) {
    // On a torus a wider square would visit nodes twice.
    rx = Radius < FSizeX / 2 ? Radius : FSizeX / 2 - 1;
    ry = Radius < FSizeY / 2 ? Radius : FSizeY / 2 - 1;
  }
  // A square wider than the map visits no more nodes (and bx + rx must not overflow).
  rx = std::clamp(rx, 0, FSizeX);
  ry = std::clamp(ry, 0, FSizeY);
}

void TKohonen::TrainObject(int Object, int Radius, double Alpha) {
  int bx = 1, by = 1;
  double dmin = NodeDistance(1, 1, Object);
  for (int x = 1; x <= FSizeX; ++x)
    for (int y = 1; y <= FSizeY; ++y) {
      const double d = NodeDistance(x, y, Object);
      if (d < dmin) dmin = d, bx = x, by = y;
    }
  int rx, ry;
  NeighbourRadii(Radius, rx, ry);
  const auto wrap = [this](int c, int size) {
    if (!FCyclic) return c;
    return c <= 0 ? c + size : (c > size ? c - size : c);
  };
  // A plain map clips the square to its nodes.
  const int x0 = FCyclic ? bx - rx : std::max(bx - rx, 1);
  const int x1 = FCyclic ? bx + rx : std::min(bx + rx, FSizeX);
  const int y0 = FCyclic ? by - ry : std::max(by - ry, 1);
  const int y1 = FCyclic ? by + ry : std::min(by + ry, FSizeY);
  for (int i = x0; i <= x1; ++i) {
    const int x = wrap(i, FSizeX);
    if (x < 1 || x > FSizeX) continue;
    for (int j = y0; j <= y1; ++j) {
      const int y = wrap(j, FSizeY);
      if (y < 1 || y > FSizeY) continue;
      const double h = Alpha / (1 + std::sqrt(std::max(NodeDistance(x, y, Object) - dmin, 0.0)));
      for (int z = 1; z <= FNrInSens; ++z) {
        const double w = FKohMat->Elem(x, y, z);
        FKohMat->SetElem(x, y, z, w + (FDataMat->Elem(z, Object) - w) * h);
      }
    }
  }
}

void TKohonen::ApplyIt(const TVector* InData, int& BestIx, int& BestIy, double& Distance) const {
  Distance = static_cast<double>(uc_MaxDouble);
  // A node whose distance is NaN never wins; when only such nodes are there, the first node is
  // reported with a NaN distance rather than leaving the caller's variables unset.
  BestIx = BestIy = 1;
  bool found = false, nan = false;
  TDoubleArray s(static_cast<size_t>(FNrInSens));
  for (int z = 1; z <= FNrInSens; ++z) {
    const double sd = StdDevVec->Elem(z), c = InData->Elem(z) - MeanVec->Elem(z);
    s[z - 1] = sd != 0 ? c / sd : c;
  }
  for (int x = 1; x <= FSizeX; ++x)
    for (int y = 1; y <= FSizeY; ++y) {
      double D = 0;
      for (int z = 1; z <= FNrInSens; ++z) {
        const double diff = FKohMat->Elem(x, y, z) - s[z - 1];
        D += diff * diff;
      }
      if (D < Distance) Distance = D, BestIx = x, BestIy = y, found = true;
      nan = nan || std::isnan(D);
    }
  if (!found && nan) Distance = std::numeric_limits<double>::quiet_NaN();
}

}  // namespace quor
