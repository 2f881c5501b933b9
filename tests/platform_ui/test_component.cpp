// Ownership and free notification: an owner frees what it owns last first, names are found
// ignoring case and kept unique per owner, and a component hears when one it watches is freed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/component.h"

namespace zrn::test {
namespace {

class Recorder : public TComponent {
 public:
  Recorder(TComponent* owner, std::vector<std::string>* log, std::string tag)
      : TComponent(owner), m_log(log), m_tag(std::move(tag)) {}
  ~Recorder() override { m_log->push_back("free " + m_tag); }
  TComponent* watched = nullptr;

 protected:
  void Notification(TComponent* c, bool removing) override {
    if (removing && c == watched) {
      m_log->push_back(m_tag + " heard");
      watched = nullptr;
    }
  }

 private:
  std::vector<std::string>* m_log;
  std::string m_tag;
};

TEST(Component, OwnerFreesInReverseCreationOrder) {
  std::vector<std::string> log;
  auto* owner = new Recorder(nullptr, &log, "owner");
  new Recorder(owner, &log, "1");
  auto* second = new Recorder(owner, &log, "2");
  new Recorder(second, &log, "2.1");
  new Recorder(owner, &log, "3");
  EXPECT_EQ(owner->ComponentCount(), 3);
  delete owner;
  EXPECT_EQ(log, (std::vector<std::string>{"free owner", "free 3", "free 2", "free 2.1", "free 1"}));
}

TEST(Component, FreedComponentLeavesItsOwner) {
  std::vector<std::string> log;
  Recorder owner(nullptr, &log, "owner");
  auto* a = new Recorder(&owner, &log, "a");
  auto* b = new Recorder(&owner, &log, "b");
  delete a;
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Component(0), b);
  b->ChangeOwner(nullptr);
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_EQ(b->Owner(), nullptr);
  delete b;
}

// Notification goes both ways and stops once removed; freeing the watcher first leaves no
// dangling entry in the watched one.
TEST(Component, FreeNotification) {
  std::vector<std::string> log;
  Recorder watcher(nullptr, &log, "watcher");
  auto* target = new Recorder(nullptr, &log, "target");
  watcher.watched = target;
  watcher.FreeNotification(target);
  delete target;
  EXPECT_EQ(log, (std::vector<std::string>{"free target", "watcher heard"}));
  EXPECT_EQ(watcher.watched, nullptr);

  log.clear();
  auto* second = new Recorder(nullptr, &log, "second");
  watcher.watched = second;
  watcher.FreeNotification(second);
  watcher.RemoveFreeNotification(second);
  delete second;
  EXPECT_EQ(log, (std::vector<std::string>{"free second"})) << "notification.removed";

  log.clear();
  auto* early = new Recorder(nullptr, &log, "early");
  auto* late = new Recorder(nullptr, &log, "late");
  late->watched = early;
  early->FreeNotification(late);
  delete late;
  delete early;  // must not tell the freed watcher
  EXPECT_EQ(log, (std::vector<std::string>{"free late", "free early"}));
}

TEST(Component, NamesIgnoreCaseAndStayUnique) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  EXPECT_TRUE(a->SetName("Button1"));
  EXPECT_EQ(owner.FindComponent("BUTTON1"), a);
  EXPECT_FALSE(b->SetName("button1")) << "names.unique_ignoring_case";
  EXPECT_TRUE(a->SetName("BUTTON1")) << "names.own_name_in_other_case";
  EXPECT_EQ(a->Name(), "BUTTON1");
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  EXPECT_TRUE(is_identifier("_x1"));
  EXPECT_FALSE(is_identifier("1x"));
  EXPECT_FALSE(is_identifier("a-b"));
}

}  // namespace
}  // namespace zrn::test
