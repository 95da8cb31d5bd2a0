/*
 * Pins down the order in which component lifecycle hooks fire as objects are created, switched on
 * and off, destroyed and moved to another parent. Recorder components append tagged lines to one
 * shared journal; the tests change objects and run frames by hand, then compare the lines with the
 * expected sequence. Reading the journal also empties it, so an expectation covers just the hooks
 * since the previous read, and a read whose result is ignored throws away set-up lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

using namespace eng;

namespace {

// One list for all recorders, so the order between different objects can be checked as well as the
// order within one.
std::vector<std::string> journal;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void awake() override { journal.push_back(tag_ + ".awake"); }
  void onEnable() override { journal.push_back(tag_ + ".enable"); }
  void start() override { journal.push_back(tag_ + ".start"); }
  void update() override { journal.push_back(tag_ + ".update"); }
  void lateUpdate() override { journal.push_back(tag_ + ".late"); }
  void onDisable() override { journal.push_back(tag_ + ".disable"); }
  void onDestroy() override { journal.push_back(tag_ + ".destroy"); }

 private:
  std::string tag_;
};

struct HooksTest : ::testing::Test {
  // The journal outlives each test, so lines an earlier one left unread must go before this one
  // starts.
  HooksTest() { journal.clear(); }
  Runtime rt;
  void frame() { rt.frame(1.f / 60.f); }
  std::vector<std::string> take() { return std::exchange(journal, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(HooksTest, CreateRunsAwakeEnableThenStartBeforeFirstUpdate) {
  Object* o = Object::create("a");
  o->addComponent<Recorder>("a");
  // Awake and enable have already run when addComponent returns. Start waits for the next frame
  // and runs there once, ahead of that frame's update.
  EXPECT_EQ(take(), (Lines{"a.awake", "a.enable"}));
  frame();
  EXPECT_EQ(take(), (Lines{"a.start", "a.update", "a.late"}));
  frame();
  EXPECT_EQ(take(), (Lines{"a.update", "a.late"}));
}

TEST_F(HooksTest, ComponentOnInactiveObjectWakesOnlyWhenFirstActivated) {
  Object* o = Object::create("a");
  o->setActive(false);
  o->addComponent<Recorder>("a");
  frame();
  EXPECT_TRUE(take().empty());
  o->setActive(true);
  EXPECT_EQ(take(), (Lines{"a.awake", "a.enable"}));
  o->setActive(false);
  o->setActive(true);
  EXPECT_EQ(take(), (Lines{"a.disable", "a.enable"}));  // awake never repeats
  // Start is still owed after the object went off and on again, because no frame has passed while
  // it was active.
  frame();
  EXPECT_EQ(take(), (Lines{"a.start", "a.update", "a.late"}));
}

TEST_F(HooksTest, DeactivatingParentDisablesChildrenAndSkipsUpdates) {
  Object* parent = Object::create("p");
  Object* child = Object::create("c", parent);
  parent->addComponent<Recorder>("p");
  child->addComponent<Recorder>("c");
  frame();
  take();
  parent->setActive(false);
  // The hooks run inside the setActive call, parent first. The child's own flag stays set; only
  // the state it derives from its ancestors changes.
  EXPECT_EQ(take(), (Lines{"p.disable", "c.disable"}));
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  frame();
  EXPECT_TRUE(take().empty());
  // The child is already off through its parent, so this adds no second disable. With its own flag
  // now cleared it also stays off when the parent returns, which leaves p.enable alone.
  child->setActive(false);
  parent->setActive(true);
  EXPECT_EQ(take(), (Lines{"p.enable"}));
}

TEST_F(HooksTest, DestroyTakesEffectAtEndOfFrameAndNullsHandles) {
  Object* o = Object::create("a");
  auto* rec = o->addComponent<Recorder>("a");
  Ref<Object> objRef(o);
  Ref<Recorder> compRef(rec);
  frame();
  take();
  destroy(o);
  EXPECT_TRUE(objRef);  // still there until the frame ends
  // The frame that carries out the destroy first gives the object its update and late update.
  // Afterwards both handles equal null, although the raw pointers o and rec still hold their old
  // addresses and must not be used.
  frame();
  EXPECT_EQ(take(), (Lines{"a.update", "a.late", "a.disable", "a.destroy"}));
  EXPECT_TRUE(objRef == nullptr);
  EXPECT_TRUE(compRef == nullptr);
}

TEST_F(HooksTest, DestroyDuringFrameStillRunsThatFramesLaterHooks) {
  Object* o = Object::create("a");
  o->addComponent<Recorder>("a");
  frame();
  take();

  class Killer : public Component {
   public:
    Object* victim = nullptr;
    void update() override { destroy(victim); }
  };
  // Updates run in creation order and the killer is made after its victim, so a.update has already
  // run when destroy is called. It is a.late that shows the victim living on for the rest of the
  // frame.
  Object* k = Object::create("k");
  k->addComponent<Killer>()->victim = o;
  frame();  // the victim keeps running until the frame ends
  EXPECT_EQ(take(), (Lines{"a.update", "a.late", "a.disable", "a.destroy"}));
  EXPECT_EQ(k->scene()->rootCount(), 1);
}

TEST_F(HooksTest, InactiveObjectDestroyedWithoutAwakeGetsNoHooks) {
  Object* o = Object::create("a");
  o->setActive(false);
  o->addComponent<Recorder>("a");
  // Awake never ran, so disable and destroy have nothing to pair with and are both left out.
  destroy(o);
  frame();
  EXPECT_TRUE(take().empty());
}

TEST_F(HooksTest, DisabledComponentStartsOnlyWhenEnabled) {
  Object* o = Object::create("a");
  o->setActive(false);
  auto* rec = o->addComponent<Recorder>("a");
  // Awake depends on the object being active, enable and start also on this flag. Clearing it
  // before the activation separates them, so the activation gives a.awake alone.
  rec->setEnabled(false);
  o->setActive(true);
  EXPECT_EQ(take(), (Lines{"a.awake"}));
  frame();
  EXPECT_TRUE(take().empty());
  rec->setEnabled(true);
  frame();
  EXPECT_EQ(take(), (Lines{"a.enable", "a.start", "a.update", "a.late"}));
}

TEST_F(HooksTest, UpdatesRunInCreationOrder) {
  // Created against alphabetical order, so sorting by name would fail here. The expected lines
  // also show that a frame goes phase by phase: both starts, both updates, then both late updates.
  Object* b = Object::create("b");
  Object* a = Object::create("a");
  b->addComponent<Recorder>("b");
  a->addComponent<Recorder>("a");
  take();
  frame();
  EXPECT_EQ(take(), (Lines{"b.start", "a.start", "b.update", "a.update", "b.late", "a.late"}));
}

TEST_F(HooksTest, RuntimeShutdownDestroysEverything) {
  Object* o = Object::create("a");
  o->addComponent<Recorder>("a");
  take();
  rt.scenes().destroyAll();
  EXPECT_EQ(take(), (Lines{"a.disable", "a.destroy"}));
}

}  // namespace

// What the destroyed object's own components move out of its tree, before the tree is torn
// down, lives on and hears nothing of the destroy.
class Rescuer : public Recorder {
 public:
  using Recorder::Recorder;
  // The disable is recorded while keep still hangs under the root. The false argument keeps its
  // local values instead of its world pose. Both pointers have to be set before the destroy is
  // carried out.
  void onTreeDestroying() override {
    journal.push_back("root.treeDestroying");
    keep->setActive(false);
    keep->setParent(shelf, false);
  }
  Object* keep = nullptr;
  Object* shelf = nullptr;
};

TEST_F(HooksTest, ObjectsMovedOutOfADestroyedTreeByItsRootSurvive) {
  Object* shelf = Object::create("shelf");
  Object* root = Object::create("root");
  auto* rescuer = root->addComponent<Rescuer>("root");
  Object* kept = Object::create("kept", root);
  kept->addComponent<Recorder>("kept");
  Object* gone = Object::create("gone", root);
  gone->addComponent<Recorder>("gone");
  rescuer->keep = kept;
  rescuer->shelf = shelf;
  frame();
  take();
  Ref<Object> keptRef(kept), goneRef(gone);
  destroy(root);
  frame();
  Lines destroyHooks;
  // The frame still updates these objects before the destroy, so those lines are dropped and the
  // teardown order is compared alone.
  for (const std::string& line : take())
    if (line.find(".update") == std::string::npos && line.find(".late") == std::string::npos)
      destroyHooks.push_back(line);
  // kept.disable comes from the rescuer's own setActive call, not from the teardown. The remaining
  // disables cover the whole tree, root first, before the first destroy hook runs.
  EXPECT_EQ(destroyHooks, (Lines{"root.treeDestroying", "kept.disable", "root.disable", "gone.disable", "root.destroy",
                                 "gone.destroy"}));
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(goneRef);
  EXPECT_EQ(kept->parent(), shelf);
}
