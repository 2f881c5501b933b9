// TComponent: an owner frees the components it owns, last created first; names are found
// ignoring case; components that asked for free notification hear of a component going away, so
// nobody keeps a reference to a freed one. Qt-free.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zrn {

class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return m_owner; }
  const std::string& Name() const { return m_name; }
  // False when another component of the same owner already has the name (ignoring case).
  bool SetName(std::string_view name);
  int ComponentCount() const { return static_cast<int>(m_components.size()); }
  TComponent* Component(int index) const { return m_components[static_cast<size_t>(index)]; }
  int ComponentIndex(const TComponent* c) const;
  TComponent* FindComponent(std::string_view name) const;

  // `other` hears through Notification when this component is freed (and the reverse).
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);
  // Moves the component to another owner (nullptr: no owner).
  void ChangeOwner(TComponent* owner);

  // A simple integer every component carries (TABLE keeps its sort column there).
  intptr_t Tag = 0;

 protected:
  virtual void Notification(TComponent* component, bool removing) { (void)component; (void)removing; }
  // Frees every owned component, last first (the destructor calls it).
  void DestroyComponents();

 private:
  void insert_owned(TComponent* c);
  void remove_owned(TComponent* c);

  TComponent* m_owner = nullptr;
  std::string m_name;
  std::vector<TComponent*> m_components;
  std::vector<TComponent*> m_notified;
};

// ASCII identifier: a letter or "_", then letters, digits or "_".
bool is_identifier(std::string_view name);
bool same_text_ignoring_case(std::string_view a, std::string_view b);

}  // namespace zrn
