/*
 * Checks how routines started on a component run: the first stretch at once, later ones as frames
 * of 0.1 s pass, and an early end when the owner is deactivated or destroyed. The routines log
 * their steps, so the tests start one, run some frames, then look at the log or the runtime's
 * routine count.
 */
#include <gtest/gtest.h>

#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

using namespace eng;

namespace {

struct Runner : Component {
  std::vector<std::string> log;
  Routine counting() {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("frame");
    co_await WaitForSeconds{0.5f};
    log.push_back("half-second");
    co_await child();
    log.push_back("end");
  }
  Routine child() {
    log.push_back("child");
    co_await NextFrame{};
    log.push_back("child-done");
  }
  Routine realtime() {
    co_await WaitForSecondsRealtime{0.1f};
    log.push_back("real");
  }
};

struct RoutineTest : ::testing::Test {
  // Must stay the first member: members are built in declaration order, and the object below is
  // created in this runtime.
  Runtime rt;
  Object* o = Object::create();
  Runner* r = o->addComponent<Runner>();
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(0.1f);
  }
};

TEST_F(RoutineTest, RunsAtOnceThenWaitsFramesSecondsAndChildren) {
  r->startRoutine(r->counting());
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
  frames(1);
  EXPECT_EQ(r->log.back(), "frame");
  // The wait began in the first frame, so these four bring it to 0.4 s, still short of 0.5.
  frames(4);
  EXPECT_EQ(r->log.back(), "frame");
  frames(1);  // 0.5 s after the wait began
  EXPECT_EQ(r->log.back(), "child");
  frames(1);  // the parent carries on in the frame its child ends
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "frame", "half-second", "child", "child-done", "end"}));
  EXPECT_EQ(rt.routineCount(), 0);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedAndDoesNotResume) {
  r->startRoutine(r->counting());
  o->setActive(false);
  EXPECT_EQ(rt.routineCount(), 0);
  o->setActive(true);
  frames(10);
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(r->startRoutine(r->counting()), r->startRoutine(Routine{}) + 2);  // handles keep counting
}

TEST_F(RoutineTest, InactiveObjectCannotStartOneAndRealtimeIgnoresTimeScale) {
  o->setActive(false);
  // A refused start returns 0, so 0 is no valid handle.
  EXPECT_EQ(r->startRoutine(r->counting()), 0u);
  o->setActive(true);
  // Scaled time now stands still, yet the 0.1 s real-time wait ends within the two frames below.
  rt.time().setTimeScale(0.f);
  r->startRoutine(r->realtime());
  frames(1);
  frames(1);
  EXPECT_EQ(r->log, (std::vector<std::string>{"real"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsIt) {
  r->startRoutine(r->counting());
  destroy(o);
  frames(3);
  EXPECT_EQ(rt.routineCount(), 0);
}

}  // namespace
