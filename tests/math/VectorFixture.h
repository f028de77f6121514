// The fixture the vector and matrix tests share: an owner that frees the components, a counter
// of OnChange calls, components made from values and read back, and the message an error carries.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"

namespace quor::test {

using Cols = std::vector<std::vector<double>>;  // column by column, as the matrix stores them

// The elements of a vector in order.
template <class V>
auto ValuesOf(const V* v) {
  std::vector<std::decay_t<decltype(v->GetVal(1))>> r;
  for (int i = 1; i <= v->NrOfElem(); ++i) r.push_back(v->GetVal(i));
  return r;
}

inline Cols ColumnsOf(const TMatrix* m) {
  Cols cols(static_cast<size_t>(m->NrOfColumns()));
  for (int c = 1; c <= m->NrOfColumns(); ++c)
    for (int r = 1; r <= m->NrOfRows(); ++r)
      cols[static_cast<size_t>(c) - 1].push_back(m->GetVal(c, r));
  return cols;
}

// The message of the E that f raises, or "(nothing raised)".
template <class E, typename F>
std::string MessageOfError(F f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

class ComponentTest : public ::testing::Test {
 protected:
  // A vector of the fixture's owner holding values; its changes are counted from here on.
  template <class V, typename T>
  V* MakeVector(const std::vector<T>& values, const std::string& name) {
    auto* v = new V(&owner_);
    if (!name.empty()) v->SetName(name);
    v->Resize(static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) v->SetVal(static_cast<int>(i) + 1, values[i]);
    CountChanges(v);
    return v;
  }

  TMatrix* MakeMatrix(const Cols& cols, const std::string& name) {
    auto* m = new TMatrix(&owner_);
    if (!name.empty()) m->SetName(name);
    m->Resize(static_cast<int>(cols.size()), cols.empty() ? 0 : static_cast<int>(cols[0].size()));
    for (size_t c = 0; c < cols.size(); ++c)
      for (size_t r = 0; r < cols[c].size(); ++r)
        m->SetVal(static_cast<int>(c) + 1, static_cast<int>(r) + 1, cols[c][r]);
    CountChanges(m);
    return m;
  }

  // Counts c's OnChange calls in changes, starting again from 0.
  template <class C>
  void CountChanges(C* c) {
    c->OnChange = [this](TObject*) { ++changes; };
    changes = 0;
  }

  TComponent owner_{nullptr};
  int changes = 0;
};

}  // namespace quor::test
