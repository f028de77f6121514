// TCrossValidator: repeated random test sets, the owner's model built on the rest and applied to
// each test object, with the prediction error sums and classification counts per response.
#include <cmath>

#include "base/Quor_dstruct.h"
#include "math/Quor_statis.h"
#include "platform/core/MathRtl.h"
#include "platform/core/Random.h"

namespace quor {

namespace {

// Resets IsExecuting however Execute ends, also when an event handler raises.
struct TRunningFlag {
  bool& Flag;
  explicit TRunningFlag(bool& f) : Flag(f) { Flag = true; }
  ~TRunningFlag() { Flag = false; }
};

// Lists the 1-based row numbers whose bit equals State, in ascending order. Execute takes the test
// objects with true and the objects for the model with false.
TIntArray BitsWithState(const TBitFld& Bits, int N, bool State) {
  TIntArray rows;
  for (int r = 1; r <= N; ++r)
    if (Bits.Bit(r) == State) rows.push_back(r);
  return rows;
}

}  // namespace

TCrossValidator::TCrossValidator(TComponent* AOwner)
    : TComponent(AOwner),
      FPress(new TVector(this)),
      FTPCnt(new TVector(this)),
      FFPCnt(new TVector(this)),
      FTNCnt(new TVector(this)),
      FFNCnt(new TVector(this)) {}

TCrossValidator::~TCrossValidator() = default;

void TCrossValidator::FillResults(double Value) {
  for (TVector* v : {FPress, FTPCnt, FFPCnt, FTNCnt, FFNCnt}) v->Fill(Value);
}

// The sums and counts of a run are only ever added to, so they must start from 0 here, one element
// per column of YMat.
void TCrossValidator::ResizeResults(int n) {
  for (TVector* v : {FPress, FTPCnt, FFPCnt, FTNCnt, FFNCnt}) v->SetNrOfElem(n);
  FillResults(0);
}

void TCrossValidator::SetTestSize(int Value) {
  FTestSize = Value <= 0 ? 1 : Value;
  FillResults(-1);
}

// Every row is tested once in a complete run, so the squared errors are divided by all rows: a sum
// of 1 over 4 rows gives 0.5.
double TCrossValidator::GetRMSEP(int ix) const {
  const int rows = FXMat ? FXMat->NrOfRows() : 0;
  return rows > 0 ? std::sqrt(FPress->Elem(ix) / rows) : 0.0;
}

double TCrossValidator::GetTPRate(int ix) const {
  const double tp = FTPCnt->Elem(ix), fn = FFNCnt->Elem(ix);
  return tp + fn == 0 ? 0.0 : tp / (tp + fn);
}

// Without any negative observation the rate is 1, whereas GetTPRate gives 0 when there is no
// positive one.
double TCrossValidator::GetFPRate(int ix) const {
  const double fp = FFPCnt->Elem(ix), tn = FTNCnt->Elem(ix);
  return fp + tn == 0 ? 1.0 : fp / (fp + tn);
}

void TCrossValidator::DrawTestSet(TBitFld* Used, TBitFld* Test, int N) const {
  Test->Clear();
  // The last pass takes whatever is left, so 10 rows with a test size of 3 go in sets of 3, 3, 3
  // and 1. Beyond this branch more free rows remain than are drawn, which guarantees that the
  // search below ends.
  if (FTestSize >= N - Used->CountTrueBits()) {
    for (int r = 1; r <= N; ++r) {
      Test->SetBit(r, !Used->Bit(r));
      Used->SetBit(r, true);
    }
    return;
  }
  for (int i = 0; i < FTestSize; ++i) {
    // A row already used moves on to the next free one, wrapping from N to 1. Marking it at once
    // keeps it from being drawn twice.
    int r = quor::Random(N) + 1;
    while (Used->Bit(r)) r = r % N + 1;
    Used->SetBit(r, true);
    Test->SetBit(r, true);
  }
}

// Predicts every test object; the result tells whether OnCheckAbort asked to stop.
bool TCrossValidator::ApplyTestSet(const TIntArray& TestList, int N, int& Done) {
  const int nx = FXMat->NrOfColumns(), ny = FYMat->NrOfColumns();
  bool aborted = false;
  for (size_t t = 0; t < TestList.size() && !aborted; ++t) {
    const int p = TestList[t];
    ++Done;
    TDoubleArray predictors(static_cast<size_t>(nx)), response(static_cast<size_t>(ny), 0.0);
    for (int c = 1; c <= nx; ++c) predictors[c - 1] = FXMat->Elem(c, p);
    OnModelApplyRequest(this, static_cast<int>(Round(100.0 * Done / N)), predictors, response);
    response.resize(static_cast<size_t>(ny), 0.0);  // a short answer counts the rest as 0
    for (int c = 1; c <= ny; ++c) {
      const double y = FYMat->Elem(c, p), err = response[c - 1] - y;
      const bool hit = std::fabs(err) < 0.001;
      FPress->SetElem(c, FPress->Elem(c) + err * err);
      // An observed value of exactly 1 is the positive class, and a prediction hits when it is
      // within 0.001. So y = 1 with 0.9995 counts in FTPCnt, y = 0 with 0.2 in FFPCnt.
      TVector* count = y == 1 ? (hit ? FTPCnt : FFNCnt) : (hit ? FTNCnt : FFPCnt);
      count->SetElem(c, count->Elem(c) + 1);
    }
    if (OnCheckAbort) OnCheckAbort(this, aborted);
  }
  return aborted;
}

bool TCrossValidator::Execute() {
  if (!FXMat || !FYMat) throw EQuorStatisError("TCrossValidator.Execute: data matrix not assigned");
  if (FXMat->NrOfRows() != FYMat->NrOfRows())
    throw EQuorStatisError(
        "TCrossValidator.Execute: number of rows of XMat and YMat not equal");
  if (!OnModelApplyRequest)
    throw EQuorStatisError("TCrossValidator: OnModelApplyRequest event is not assigned");
  if (!OnModelCreateRequest)
    throw EQuorStatisError("TCrossValidator: OnModelCreateRequest event is not assigned");
  const int N = FXMat->NrOfRows();
  // The reduced size stays in FTestSize after the run; 10 rows allow at most 6 test objects.
  if (FTestSize > N / 2 + 1) FTestSize = N / 2 + 1;
  ResizeResults(FYMat->NrOfColumns());
  if (N < 1) return true;
  TBitFld used(nullptr), test(nullptr);
  used.SetSize(N);
  test.SetSize(N);
  int done = 0, failures = 0;
  bool aborted = false;
  TRunningFlag running(FIsRunning);
  do {
    DrawTestSet(&used, &test, N);
    // The model is built on all rows outside the current test set, including those tested in
    // earlier passes.
    const TIntArray objects = BitsWithState(test, N, false);
    bool success = false;
    OnModelCreateRequest(this, static_cast<int>(Round(100.0 * done / N)), objects, success);
    if (success) {
      failures = 0;
      aborted = ApplyTestSet(BitsWithState(test, N, true), N, done);
    } else {
      // After a failed build its rows become free again and are drawn anew, and done stays as it
      // was.
      for (int r = 1; r <= N; ++r)
        if (test.Bit(r)) used.SetBit(r, false);
      // A builder that keeps failing would make the passes repeat for ever.
      aborted = ++failures >= MaxFailedBuilds;
    }
  } while (used.CountTrueBits() < N && !aborted);
  // Sums of a partial run are discarded, as they do not cover all rows.
  if (aborted) FillResults(-1);
  return !aborted;
}

}  // namespace quor
