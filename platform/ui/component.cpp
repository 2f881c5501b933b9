/*
 * Ownership is stored twice, as a back pointer in the component and an entry in its owner's list,
 * and free notification is a pair of entries, one in each partner's list. The methods here change
 * both sides together, so neither keeps a pointer to a freed component. Destruction tells the
 * notification partners, deletes the owned components, then tells and leaves the owner.
 */
#include "platform/ui/component.h"

#include <algorithm>

namespace zrn {

namespace {
// ASCII letters alone fold, so 'b' (98) becomes 'B' (66) while the bytes of a UTF-8 sequence pass
// unchanged.
char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
}  // namespace

bool same_text_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool is_identifier(std::string_view name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->insert_owned(this);
}

TComponent::~TComponent() {
  // Tell everyone who holds a reference first, then free what we own, then leave our owner.
  std::vector<TComponent*> notified;
  // Swapped out first, so a Notification that adds or removes partners cannot disturb the vector
  // being walked.
  notified.swap(m_notified);
  for (TComponent* c : notified) {
    auto& back = c->m_notified;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    // Derived destructors have already run, so a listener may compare the pointer but must not use
    // it as its former type.
    c->Notification(this, true);
  }
  DestroyComponents();
  if (m_owner) {
    m_owner->Notification(this, true);
    m_owner->remove_owned(this);
  }
}

void TComponent::DestroyComponents() {
  // Reads the list afresh each round, because a delete shortens it.
  while (!m_components.empty()) {
    TComponent* last = m_components.back();
    delete last;  // its destructor removes it from m_components
  }
}

void TComponent::insert_owned(TComponent* c) {
  c->m_owner = this;
  m_components.push_back(c);
}

void TComponent::remove_owned(TComponent* c) {
  auto it = std::find(m_components.begin(), m_components.end(), c);
  if (it != m_components.end()) m_components.erase(it);
  c->m_owner = nullptr;
}

void TComponent::ChangeOwner(TComponent* owner) {
  if (owner == m_owner) return;
  if (m_owner) m_owner->remove_owned(this);
  if (owner) owner->insert_owned(this);
}

bool TComponent::SetName(std::string_view name) {
  // A change of case alone, such as "ok" to "OK", needs no search for duplicates.
  if (same_text_ignoring_case(name, m_name) && name.size() == m_name.size()) {
    m_name.assign(name);
    return true;
  }
  if (m_owner && !name.empty()) {
    TComponent* other = m_owner->FindComponent(name);
    if (other && other != this) return false;
  }
  m_name.assign(name);
  return true;
}

int TComponent::ComponentIndex(const TComponent* c) const {
  for (size_t i = 0; i < m_components.size(); ++i)
    if (m_components[i] == c) return static_cast<int>(i);
  return -1;
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  // Unnamed components are not findable, which lets an owner hold several of them.
  if (name.empty()) return nullptr;
  for (TComponent* c : m_components)
    if (same_text_ignoring_case(c->m_name, name)) return c;
  return nullptr;
}

void TComponent::FreeNotification(TComponent* other) {
  if (!other || other == this) return;
  // Repeated calls add no second entry, so one RemoveFreeNotification undoes them all.
  if (std::find(m_notified.begin(), m_notified.end(), other) == m_notified.end())
    m_notified.push_back(other);
  if (std::find(other->m_notified.begin(), other->m_notified.end(), this) ==
      other->m_notified.end())
    other->m_notified.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  m_notified.erase(std::remove(m_notified.begin(), m_notified.end(), other), m_notified.end());
  if (other)
    other->m_notified.erase(std::remove(other->m_notified.begin(), other->m_notified.end(), this),
                            other->m_notified.end());
}

}  // namespace zrn
