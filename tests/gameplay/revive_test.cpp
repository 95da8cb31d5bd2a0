// Crashes on entering a pipe, each followed by a watched video, played through the real frame
// loop: the shake after the crash, the revive and the rest of the level up to the finish.
#include <gtest/gtest.h>

#include <algorithm>

#include "play_field.h"
#include "services/analytics.h"

namespace {
using namespace testing_play;
using Kelu::Gameplay;
using Kelu::Pipe;

int Logged(const std::string& name) {
  const auto& events = Kelu::Analytics::Instance()->primaryEvents;
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
}

// Plays one level by hand: cuts wherever it can and widens in time for wider pipes, except that it
// holds into the first `crashes` of them; every crash is revived as a watched video does.
struct ReviveRun : PlayField {
  explicit ReviveRun(uint64_t seed) : PlayField(seed) {}
  void TestBody() override {}

  Gameplay* g = nullptr;
  int crashes = 0;
  bool holding = false;
  Pipe* widenFor = nullptr;  // released until the slicer is in this pipe

  int crashed = 0;
  bool lastCrashInFinish = false;
  float finishDepth = 0.f;  // how far below the slicer the finish pipe's top was when placed

  void Touch(bool down) {
    if (down == holding) return;
    if (down)
      Hold();
    else
      Release();
    holding = down;
  }

  static float Top(Pipe* p) { return p->transform().position().y + p->Length() / 2.f; }
  float SlicerY() { return g->GetSlicer()->transform().position().y; }

  // The active pipes of the column, the finish too.
  template <class F>
  Pipe* FindPipe(F better) {
    Pipe* found = nullptr;
    eng::Object& column = g->GetLevel()->gameObject();
    for (int i = 0; i < column.childCount(); ++i)
      if (auto* p = column.child(i)->getComponent<Pipe>(); p && p->gameObject().activeInHierarchy() && better(p, found))
        found = p;
    return found;
  }
  // The highest pipe whose top is below `y`.
  Pipe* NextPipe(float y) {
    return FindPipe([y](Pipe* p, Pipe* best) { return Top(p) < y && (!best || Top(p) > Top(best)); });
  }
  Pipe* Finish() {
    return FindPipe([](Pipe* p, Pipe*) { return p->isFinish; });
  }

  bool WantsHold() {
    Kelu::Level* level = g->GetLevel();
    if (!level->CurrentPipe()) return false;  // holding before the first pipe shrinks to nothing
    if (widenFor && widenFor != level->CurrentPipe()) return false;
    widenFor = nullptr;
    Kelu::Slicer* slicer = g->GetSlicer();
    Pipe* next = NextPipe(SlicerY());
    if (!next) return true;
    const float width = std::min(slicer->transform().localScale().x, slicer->D());
    const float distance = SlicerY() - Top(next);
    if (width < next->Radius() * 2.f + 0.05f - 1e-4f && distance < 0.5f && crashes == 0) {
      widenFor = next;
      return false;
    }
    return true;
  }

  // Whether the level is won within `seconds`.
  bool Play(float seconds) {
    int framesLost = 0;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.f); ++frame) {
      if (g->InWinState()) return true;
      if (g->InLoseState()) {
        Touch(false);
        if (framesLost++ == 0) {
          ++crashed;
          crashes = std::max(crashes - 1, 0);
          lastCrashInFinish = g->GetLevel()->CurrentPipe()->isFinish;
        }
        if (framesLost == 90) {  // the revive offer, 1.5 s after the crash
          g->Revive();
          framesLost = 0;
        }
      } else {
        Touch(WantsHold());
      }
      const bool finished = g->GetLevel()->Finished();
      Frame();
      if (!finished && g->GetLevel()->Finished()) finishDepth = SlicerY() - Top(Finish());
    }
    return g->InWinState();
  }
};

TEST(Revive, EntryCrashesInAnAlternatingColumnStillEndInAWin) {
  struct Case {
    int level;
    int crashes;
    bool lastInFinish;
  };
  // At level 2 the finish continues a wide pipe: holding on through it crashes into the finish.
  for (Case c : {Case{1, 1, false}, Case{1, 2, false}, Case{1, 3, false}, Case{2, 6, true}}) {
    for (uint64_t seed : {1u, 2u, 5u, 8u, 13u}) {
      SCOPED_TRACE(testing::Message() << "level " << c.level << ", crashes " << c.crashes << ", seed " << seed);
      ReviveRun run(seed);
      Kelu::Profile::Instance()->SetLevel(c.level);
      run.g = run.Start({Pattern({Plain(0.3f), Plain(0.6f)})});
      ASSERT_NE(run.g, nullptr);
      run.g->SetPlaying(true);
      run.crashes = c.crashes;
      EXPECT_TRUE(run.Play(90.f));
      EXPECT_EQ(run.crashed, c.crashes);
      EXPECT_EQ(run.lastCrashInFinish, c.lastInFinish);
      EXPECT_GT(run.finishDepth, 1.f);  // placed below the pipe after the slicer's
      const std::string level = std::to_string(c.level);
      EXPECT_EQ(Logged("level_" + level + "_failed"), run.crashed);
      EXPECT_EQ(Logged("level_" + level + "_revive"), run.crashed);
    }
  }
}

}  // namespace
