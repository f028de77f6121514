// The object model every class of the suite stands on: TObject, TPersistent (Assign) and
// TComponent (ownership, names, loading state, removal notices). Stands on the standard library.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Set.h"

namespace quor {

// Class name without namespaces or template noise ("TVector" for quor::TVector).
std::string DemangledClassName(const std::type_info& Info);

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  std::string ClassName() const { return DemangledClassName(typeid(*this)); }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TPersistent : public TObject {
 public:
  // Copies Source into this object. Classes that know Source override Assign; otherwise Source
  // is asked to copy itself into this one (AssignTo), and an unknown pair raises EConvertError.
  virtual void Assign(TPersistent* Source);

 protected:
  virtual void AssignTo(TPersistent* Dest);
  [[noreturn]] void AssignError(TPersistent* Source);
};

enum TComponentStateItem : uint8_t {
  csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating,
  csFixups, csFreeNotification, csInline, csDesignInstance
};
using TComponentState = TSet<TComponentStateItem>;

enum TOperation : uint8_t { opInsert, opRemove };

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // A name is empty or an identifier, unique among the components of one owner (case-insensitive).
  virtual void SetName(const std::string& NewName);

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int Index) const;
  TComponent* FindComponent(const std::string& AName) const;
  int ComponentIndex() const;

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();

  const TComponentState& ComponentState() const { return state_; }
  // Stand-ins for the form reader: a form built in code marks its components as loading,
  // sets their properties, then calls Loaded on each.
  void SetLoading(bool Value);
  void SetDesigning(bool Value, bool IncludeSubComponents = true);
  void Destroying();
  virtual void Loaded();

  // Asks AComponent to tell this one when it goes away, though neither owns the other.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  intptr_t Tag() const { return tag_; }
  void SetTag(intptr_t Value) { tag_ = Value; }

 protected:
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                              const std::string& NewName);
  TComponentState state_;

 private:
  void InsertInto(TComponent* AComponent);
  void RemoveFrom(TComponent* AComponent);

  TComponent* owner_ = nullptr;
  std::string name_;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> free_notifies_;
  intptr_t tag_ = 0;
};

// True for a valid Pascal-style identifier: a letter or underscore, then letters, digits, underscores.
bool IsValidIdent(const std::string& Ident);

}  // namespace quor
