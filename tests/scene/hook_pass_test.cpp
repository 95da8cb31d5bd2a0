// What a change made during the update pass does to the rest of that frame: the pass runs every
// component that is switched on when its turn comes, in waking order.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

using namespace eng;

namespace {

using Lines = std::vector<std::string>;
// Shared by all components in this file, so each test clears it before the frames it measures.
Lines journal;

// Writes a line for each hook that runs, so the journal shows both which components ran and in
// what order.
class Actor : public Component {
 public:
  explicit Actor(std::string tag) : tag_(std::move(tag)) {}
  std::function<void()> onUpdate;  // runs once, in this component's next update
  void update() override {
    journal.push_back(tag_ + ".update");
    // The action is taken out before it is called, so it cannot run again in the following frame.
    if (auto act = std::exchange(onUpdate, {})) act();
  }
  void lateUpdate() override { journal.push_back(tag_ + ".late"); }
  void onApplicationQuit() override { journal.push_back(tag_ + ".quit"); }

 private:
  std::string tag_;
};

// No per-frame hooks of its own: it drops off the hook lists after its first frame.
class Quiet : public Component {};

// The three objects and their actors a, b and c, in the order they were created.
struct Cast {
  Object* object[3];
  Actor* actor[3];
};

struct PassCase {
  const char* name;
  // An index into the cast. With 0 the change happens while b and c are still to come, with 2
  // after a and b have had their turns.
  int actor;                          // whose update makes the change
  std::function<void(Cast&)> before;  // after the first frame, before the measured one
  std::function<void(Cast&)> change;
  Lines expected;  // the measured frame, "--", the frame after
};

// The position of the change against the pass decides the outcome. Switching a on during c's
// update is too late for a.update, but a.late still runs in that frame. The added d belongs to a's
// object, yet runs last because it woke last, and has no late update until the next frame.
const PassCase kPassCases[] = {
    {"switched off ahead of the pass is skipped",
     0,
     nullptr,
     [](Cast& k) { k.actor[1]->setEnabled(false); },
     {"a.update", "c.update", "a.late", "c.late", "--", "a.update", "c.update", "a.late", "c.late"}},
    {"switched off and on ahead of the pass still runs",
     0,
     nullptr,
     [](Cast& k) {
       // Off and on again before its turn costs the component neither its update nor its place in
       // the order.
       k.actor[2]->setEnabled(false);
       k.actor[2]->setEnabled(true);
     },
     {"a.update", "b.update", "c.update", "a.late", "b.late", "c.late", "--", "a.update", "b.update", "c.update",
      "a.late", "b.late", "c.late"}},
    {"switched on behind the pass waits for the late pass",
     2,
     [](Cast& k) { k.actor[0]->setEnabled(false); },
     [](Cast& k) { k.actor[0]->setEnabled(true); },
     {"b.update", "c.update", "a.late", "b.late", "c.late", "--", "a.update", "b.update", "c.update", "a.late",
      "b.late", "c.late"}},
    {"object activated ahead of the pass runs in it",
     0,
     [](Cast& k) { k.object[1]->setActive(false); },
     [](Cast& k) { k.object[1]->setActive(true); },
     {"a.update", "b.update", "c.update", "a.late", "b.late", "c.late", "--", "a.update", "b.update", "c.update",
      "a.late", "b.late", "c.late"}},
    {"object deactivated ahead of the pass is skipped",
     0,
     nullptr,
     [](Cast& k) { k.object[2]->setActive(false); },
     {"a.update", "b.update", "a.late", "b.late", "--", "a.update", "b.update", "a.late", "b.late"}},
    {"deactivated while its destroy is pending",
     0,
     nullptr,
     [](Cast& k) {
       // The destroy is deferred, so the component still exists when its object is deactivated. It
       // must drop out once, without disturbing a and b.
       destroy(k.actor[2]);
       k.object[2]->setActive(false);
     },
     {"a.update", "b.update", "a.late", "b.late", "--", "a.update", "b.update", "a.late", "b.late"}},
    {"added during the pass runs from the next frame",
     1,
     nullptr,
     [](Cast& k) { k.object[0]->addComponent<Actor>("d"); },
     {"a.update", "b.update", "c.update", "a.late", "b.late", "c.late", "--", "a.update", "b.update", "c.update",
      "d.update", "a.late", "b.late", "c.late", "d.late"}},
};

class HookPass : public ::testing::TestWithParam<PassCase> {};

// Plays one case in three frames: one to settle, the one in which the change happens and one to
// show what lasts.
TEST_P(HookPass, ChangesDuringTheUpdatePass) {
  const PassCase& p = GetParam();
  // Created before any object, and new for each case, so no components carry over.
  Runtime rt;
  journal.clear();
  Cast k{};
  const char* tags[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    k.object[i] = Object::create(tags[i]);
    // Gives the hook lists entries that leave after the first frame, so the order of the actors is
    // also tested across those removals.
    k.object[i]->addComponent<Quiet>();
    k.actor[i] = k.object[i]->addComponent<Actor>(tags[i]);
  }
  rt.frame(1.f / 60.f);
  if (p.before) p.before(k);
  // The capture by reference is sound because the action runs within the next frame, while p and k
  // are still in scope.
  k.actor[p.actor]->onUpdate = [&] { p.change(k); };
  journal.clear();
  rt.frame(1.f / 60.f);
  journal.push_back("--");
  rt.frame(1.f / 60.f);
  EXPECT_EQ(journal, p.expected);
}

// Test names may not contain spaces or punctuation, so each such character becomes an underscore.
INSTANTIATE_TEST_SUITE_P(Cases, HookPass, ::testing::ValuesIn(kPassCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// Components that come back take their old place in the order, even when others have left
// meanwhile.
TEST(HookOrder, WakingOrderSurvivesSwitchingOffAndOnAcrossFramesAndDestroys) {
  Runtime rt;
  std::vector<Actor*> actors;
  for (int i = 0; i < 6; ++i)
    actors.push_back(Object::create("o")->addComponent<Actor>(std::string(1, static_cast<char>('0' + i))));
  rt.frame(1.f / 60.f);
  for (int i : {1, 3, 5}) actors[static_cast<std::size_t>(i)]->setEnabled(false);
  rt.frame(1.f / 60.f);
  // 5 is switched on before 1, yet 1 must run first: waking order counts, not the order of
  // switching on.
  actors[5]->setEnabled(true);
  actors[1]->setEnabled(true);
  destroy(&actors[2]->gameObject());
  destroy(&actors[4]->gameObject());
  rt.frame(1.f / 60.f);
  journal.clear();
  rt.frame(1.f / 60.f);
  EXPECT_EQ(journal, (Lines{"0.update", "1.update", "5.update", "0.late", "1.late", "5.late"}));
  journal.clear();
  rt.quit();
  // 3 was never switched on again and gets no updates, but it is still told to quit; the destroyed
  // 2 and 4 are not.
  EXPECT_EQ(journal, (Lines{"0.quit", "1.quit", "3.quit", "5.quit"}));
}

}  // namespace

namespace {

class Starter : public Component {
 public:
  explicit Starter(std::string tag) : tag_(std::move(tag)) {}
  void start() override { journal.push_back(tag_ + ".start"); }

 private:
  std::string tag_;
};

// Removing objects at once, from the middle of those waiting to start, must not skip or reorder
// the others.
TEST(HookOrder, ComponentsGoneBeforeTheirFirstFrameNeverStartAndTheRestStartInOrder) {
  Runtime rt;
  journal.clear();
  std::vector<Object*> objects;
  for (const char* tag : {"a", "x", "b", "y", "c"}) {
    objects.push_back(Object::create(tag));
    objects.back()->addComponent<Starter>(tag);
  }
  // Takes y and then x out immediately, so neither has a start in the journal.
  rt.destroyObjectNow(objects[3]);  // as a scene unload does, before the frame's starts
  rt.destroyObjectNow(objects[1]);
  // A deferred destroy still lets c start in this frame.
  destroy(objects[4]);  // takes effect after the starts
  rt.frame(1.f / 60.f);
  EXPECT_EQ(journal, (Lines{"a.start", "b.start", "c.start"}));
}

}  // namespace
