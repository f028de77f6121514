// TObject, TPersistent and TComponent: ownership and notification bookkeeping.
#include "platform/core/Object.h"

#include <algorithm>
#include <cctype>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>

namespace quor {

// Maintains a tree of components in which an owner keeps raw pointers to the components it will
// delete, beside two-way links between components that want to hear of each other's end. The
// owner's list and the child's owner_ change together, and insert and remove notices travel down
// the tree. Destruction marks the subtree, informs linked components, deletes owned ones from last
// to first and then leaves the owner. Assignment is settled by asking the target first and the
// source second, and its errors use demangled class names.
std::string DemangledClassName(const std::type_info& Info) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(Info.name(), nullptr, nullptr, &status),
                                           std::free);
  std::string n = status == 0 && d ? std::string(d.get()) : std::string(Info.name());
  // Keep the class's own name: drop template arguments, then every namespace.
  if (auto lt = n.find('<'); lt != std::string::npos) n.erase(lt);
  // Searching for the last "::" works only once the arguments are gone: quor::TList<quor::TItem>
  // would otherwise yield "TItem>".
  if (auto sep = n.rfind("::"); sep != std::string::npos) n.erase(0, sep + 2);
  return n;
}

TObject::~TObject() = default;

// Reached when the target's class has no Assign of its own or passes the call up. If the source's
// AssignTo does not know the target either, the base AssignTo calls back into the target's
// AssignError, so the message names both classes.
void TPersistent::Assign(TPersistent* Source) {
  if (Source != nullptr) {
    Source->AssignTo(this);
    return;
  }
  AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  std::string src = Source ? Source->ClassName() : std::string("nil");
  throw EConvertError("Cannot assign a " + src + " to a " + ClassName());
}

bool IsValidIdent(const std::string& Ident) {
  if (Ident.empty()) return false;
  auto alpha = [](unsigned char c) { return std::isalpha(c) || c == '_'; };
  if (!alpha(static_cast<unsigned char>(Ident[0]))) return false;
  return std::all_of(Ident.begin(), Ident.end(), [&](char c) {
    return alpha(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
  });
}

namespace {
// The size test must come first, because std::equal reads b for the whole length of a.
bool SameTextAscii(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

// Derived parts are already destroyed when this body runs, so receivers of the notice can rely on
// no more than the TComponent part of the pointer.
TComponent::~TComponent() {
  Destroying();
  // Tell everyone who asked that this component goes away, then drop their links back to it.
  auto notifies = free_notifies_;
  // The loop walks a copy because the base Notification calls RemoveFreeNotification, which erases
  // from the lists on both sides.
  free_notifies_.clear();
  for (TComponent* c : notifies) {
    c->Notification(this, opRemove);
    // Erased here as well, in case an override of Notification did not call the base.
    auto& back = c->free_notifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
  }
  DestroyComponents();
  // Null when DestroyComponents is freeing this component; a component deleted directly still has
  // to leave its owner's list.
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return components_[static_cast<size_t>(Index)];
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  // Unnamed components all share the empty name, so it identifies none of them.
  if (AName.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameTextAscii(c->name_, AName)) return c;
  return nullptr;
}

int TComponent::ComponentIndex() const {
  if (owner_ == nullptr) return -1;
  auto& v = owner_->components_;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) {
  // A change of case alone, such as Edit1 to EDIT1, needs no search. Clearing a name also passes,
  // since FindComponent returns null for "".
  if (AComponent != nullptr && !SameTextAscii(CurName, NewName)) {
    TComponent* other = FindComponent(NewName);
    if (other != nullptr && other != AComponent)
      throw EComponentError("A component named " + NewName + " already exists");
  }
}

void TComponent::SetName(const std::string& NewName) {
  if (name_ == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("'" + NewName + "' is not a valid component name");
  // Both checks may throw, so they precede the assignment and a refused name leaves the old one in
  // place.
  if (owner_ != nullptr) owner_->ValidateRename(this, name_, NewName);
  name_ = NewName;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent->owner_ == this) return;
  // Checked before leaving the old owner, so a name clash throws with the component still where it
  // was. The empty CurName makes the name count as new here.
  if (!AComponent->name_.empty()) ValidateRename(AComponent, "", AComponent->name_);
  if (AComponent->owner_ != nullptr) AComponent->owner_->RemoveComponent(AComponent);
  InsertInto(AComponent);
  // Sent after linking, so the new component is in the list and hears of its own insertion too.
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent->owner_ != this) return;
  // Sent before unlinking, while Owner still answers and the component itself is among the
  // receivers.
  Notification(AComponent, opRemove);
  RemoveFrom(AComponent);
}

void TComponent::InsertInto(TComponent* AComponent) {
  components_.push_back(AComponent);
  AComponent->owner_ = this;
}

void TComponent::RemoveFrom(TComponent* AComponent) {
  components_.erase(std::remove(components_.begin(), components_.end(), AComponent), components_.end());
  AComponent->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
  // Last made, first freed; each destructor removes itself from the list.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    // With owner_ cleared first, the destructor skips RemoveComponent, and this owner sends no
    // opRemove for the component.
    RemoveFrom(c);
    delete c;
  }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent != nullptr) RemoveFreeNotification(AComponent);
  // Copy: a handler may free components of this owner.
  auto owned = components_;
  // Pointers in the copy may be stale by their turn, so one is called only if the live list still
  // holds it. The call recurses, carrying the notice through the subtree.
  for (TComponent* c : owned)
    if (std::find(components_.begin(), components_.end(), c) != components_.end())
      c->Notification(AComponent, Operation);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent == this) return;
  // Links are stored and dropped in pairs, so looking at one side is enough to avoid duplicates,
  // and whichever component dies first can reach the other.
  if (std::find(free_notifies_.begin(), free_notifies_.end(), AComponent) == free_notifies_.end()) {
    free_notifies_.push_back(AComponent);
    AComponent->free_notifies_.push_back(this);
  }
  state_.Include(csFreeNotification);
}

// AComponent must not be null, as its list is edited too; removing a link that does not exist
// changes nothing.
void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  auto drop = [](std::vector<TComponent*>& v, TComponent* c) {
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
  };
  drop(free_notifies_, AComponent);
  drop(AComponent->free_notifies_, this);
}

void TComponent::SetLoading(bool Value) {
  if (Value) state_.Include(csLoading); else state_.Exclude(csLoading);
}

void TComponent::SetDesigning(bool Value, bool IncludeSubComponents) {
  if (Value) state_.Include(csDesigning); else state_.Exclude(csDesigning);
  if (IncludeSubComponents)
    for (TComponent* c : components_) c->SetDesigning(Value, true);
}

void TComponent::Destroying() {
  // Ends the walk at a subtree already marked, as when an owner's destructor has marked its
  // components before deleting them.
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

}  // namespace quor
