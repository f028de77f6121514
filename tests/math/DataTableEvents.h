// Records every event of a data table, in order, by a short name: the data table suites check
// which events an operation raises and in what order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "math/Quor_datatable.h"

namespace quor::test {

struct EventLog {
  std::vector<std::string> names;
  void Attach(TDataTable* t) {
    t->OnChange = [this](TObject*) { names.push_back("change"); };
    t->OnChangeSetup = [this](TObject*) { names.push_back("setup"); };
    t->OnChangeNames = [this](TObject*) { names.push_back("names"); };
    t->OnChangeAttrib = [this](TObject*) { names.push_back("attrib"); };
    t->OnChangeCellState = [this](TObject*) { names.push_back("cellstate"); };
    t->OnResize = [this](TObject*, int oc, int orr, int nc, int nr) {
      names.push_back("resize " + std::to_string(oc) + " " + std::to_string(orr) + " " +
                      std::to_string(nc) + " " + std::to_string(nr));
    };
  }
  int Count(const std::string& n) const {
    return static_cast<int>(std::count(names.begin(), names.end(), n));
  }
  // The last n events (all when fewer).
  std::vector<std::string> Tail(size_t n) const {
    return {names.end() - static_cast<std::ptrdiff_t>(std::min(n, names.size())), names.end()};
  }
};

}  // namespace quor::test
