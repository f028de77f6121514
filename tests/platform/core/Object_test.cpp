/*
 * Exercises the object model, from class names and assignment to components that own, name and
 * notify one another. Probe supplies the evidence: its static count shows what a delete really
 * freed, and a log shared between probes fixes the order in which notices arrive. The count
 * outlives a single test, so the test that reads it resets it first.
 */
#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace quor;

namespace {

// Records what it is told and counts live instances, so ownership faults show.
struct Probe : TComponent {
  explicit Probe(TComponent* AOwner, std::vector<std::string>* Log = nullptr) : TComponent(AOwner), log(Log) { ++alive; }
  ~Probe() override { --alive; }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    // The base call comes first because in an owner it forwards the notice to the other
    // components, which therefore log before the owner does.
    TComponent::Notification(AComponent, Operation);
    if (log) log->push_back(Name() + (Operation == opInsert ? "+" : "-") + AComponent->Name());
  }
  static inline int alive = 0;
  // Borrowed and may be null; the vector must outlive the probe.
  std::vector<std::string>* log;
};

struct Colour : TPersistent {
  int value = 0;
  void Assign(TPersistent* Source) override {
    // A null Source fails the cast too, so it reaches the base class and raises like an unknown
    // type.
    if (auto* c = dynamic_cast<Colour*>(Source)) { value = c->value; return; }
    TPersistent::Assign(Source);
  }
};
struct Shape : TPersistent {};

}  // namespace

TEST(Object, ClassNameDropsNamespace) {
  Shape s;
  EXPECT_EQ(s.ClassName(), "Shape");
  EXPECT_EQ(EConvertError("x").ClassName(), "EConvertError");
}

TEST(Persistent, AssignCopiesKnownAndRejectsUnknownPairs) {
  Colour a, b;
  b.value = 7;
  a.Assign(&b);
  EXPECT_EQ(a.value, 7);
  Shape s;
  try {
    a.Assign(&s);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a Shape to a Colour");
  }
  EXPECT_THROW(a.Assign(nullptr), EConvertError);
}

TEST(Component, OwnerFreesWhatItOwns) {
  Probe::alive = 0;
  {
    Probe owner(nullptr);
    auto* a = new Probe(&owner);
    new Probe(a);
    new Probe(&owner);
    EXPECT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(Probe::alive, 4);
    // Its own child goes with it, taking the count from 4 to 2.
    delete a;  // removes itself from its owner
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(Probe::alive, 2);
  }
  EXPECT_EQ(Probe::alive, 0);
}

TEST(Component, NamesAreIdentifiersUniquePerOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Chart1");
  EXPECT_THROW(b->SetName("chart1"), EComponentError);
  EXPECT_THROW(b->SetName("1Chart"), EComponentError);
  b->SetName("Chart2");
  EXPECT_EQ(owner.FindComponent("CHART2"), b);
  EXPECT_EQ(owner.FindComponent("none"), nullptr);
  EXPECT_THROW(owner.Components(2), EListError);
}

TEST(Component, RemovalIsNotifiedToOwnerSiblingsAndFreeNotifiers) {
  std::vector<std::string> log;
  Probe owner(nullptr, &log);
  owner.SetName("Form");
  auto* a = new Probe(&owner, &log);
  a->SetName("A");
  auto* b = new Probe(&owner, &log);
  b->SetName("B");
  Probe outsider(nullptr, &log);
  outsider.SetName("X");
  // The outsider has no owner in common with b, so only this registration lets it hear of the
  // removal.
  b->FreeNotification(&outsider);
  log.clear();
  delete b;
  // Free notifiers hear first, then the owner, which passes the notice on to its other components.
  EXPECT_EQ(log, (std::vector<std::string>{"X-B", "A-B", "Form-B"}));
  log.clear();
  delete a;
  // No sibling is left and the outsider never registered with a, so the owner alone hears.
  EXPECT_EQ(log, (std::vector<std::string>{"Form-A"}));
}

TEST(Component, LoadingAndDesigningState) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  a->SetLoading(true);
  EXPECT_TRUE(a->ComponentState().Contains(csLoading));
  a->Loaded();
  EXPECT_FALSE(a->ComponentState().Contains(csLoading));
  // Set on the owner only, yet a component it already owns must show the flag.
  owner.SetDesigning(true);
  EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
}
