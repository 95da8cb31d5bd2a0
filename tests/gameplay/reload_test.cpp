// A reload of the gameplay scene builds the next level from the last level's pipes, layers,
// obstacles and fruit, and what comes back starts exactly as fresh copies would: the same column,
// the same colliders and components, no flight or spin left over, no crash remembered.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "gameplay/column_stock.h"
#include "gameplay/fruit_flight.h"
#include "gameplay/obstacle.h"
#include "platform/physics/colliders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "play_field.h"
#include "screens/scene_manager.h"

namespace {
using namespace testing_play;
using Kelu::Gameplay;
using Kelu::ObstacleType;
using Kelu::PipeData;

std::string Vec(glm::vec3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.4f %.4f %.4f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return text;
}

// What is shown and what the slicer can meet, one line per object: everything under the level
// that is active, its placement, its components and their settings.
void Describe(const eng::Object& o, const std::string& path, std::vector<std::string>& out) {
  if (!o.activeInHierarchy()) return;
  const eng::Transform& t = o.transform();
  std::string line = path + " " + o.name() + " layer " + std::to_string(o.layer()) + " at " + Vec(t.position()) +
                     " turned " + Vec(t.localEulerAngles()) + " scaled " + Vec(t.localScale());
  for (int i = 0; i < o.componentCount(); ++i) {
    eng::Component* c = o.componentAt(i);
    // A ring keeps its flight once it has burst; switched off, it does nothing until the next burst.
    if (dynamic_cast<Kelu::FruitFlight*>(c) && !c->enabled()) continue;
    line += std::string(" [") + typeid(*c).name() + (c->enabled() ? "" : " off");
    if (auto* cylinder = dynamic_cast<eng::CylinderCollider*>(c))
      line += " r " + std::to_string(cylinder->radius()) + " h " + std::to_string(cylinder->height());
    if (auto* layer = dynamic_cast<Kelu::Layer*>(c))
      line += " #" + std::to_string(layer->Index()) + " of " + std::to_string(layer->NumberObjectsPerRound()) +
              (layer->InColumn() ? " in column" : "");
    if (auto* pipe = dynamic_cast<Kelu::Pipe*>(c))
      line += " r " + std::to_string(pipe->Radius()) + " l " + std::to_string(pipe->Length()) + " obstacle " +
              std::to_string(static_cast<int>(pipe->ObstacleType()));
    if (auto* obstacle = dynamic_cast<Kelu::Obstacle*>(c)) line += obstacle->lose ? " lost" : "";
    if (auto* renderer = dynamic_cast<eng::MeshRenderer*>(c))
      for (const eng::MeshPtr& mesh : {renderer->sharedMesh(), renderer->lowDetailMesh()})
        line += " " + (mesh ? mesh->name() : std::string("no mesh"));
    line += "]";
  }
  out.push_back(line);
  for (int i = 0, shown = 0; i < o.childCount(); ++i)
    if (o.child(i)->activeInHierarchy()) Describe(*o.child(i), path + "/" + std::to_string(shown++), out);
}

struct ReloadRun : PlayField {
  explicit ReloadRun(uint64_t seed) : PlayField(seed) {}
  void TestBody() override {}

  Gameplay* g = nullptr;

  // The first level, then a reload as the game asks for it: the old play field goes at the end
  // of the frame, the new one is built in the next. A fresh build lets the kept copies go in
  // between.
  Gameplay* Begin(std::vector<PipeData> pipes) {
    Use(std::move(pipes));
    rt().scenes().loadAsync("Gameplay");
    return AwaitPlay({});
  }
  Gameplay* Reload(std::vector<PipeData> pipes, bool fresh) {
    Use(std::move(pipes));
    const eng::Ref<Gameplay> old(g);  // null once gone (the new one may take its address)
    Kelu::SceneManager::Instance()->ReloadScene(Kelu::SceneID::Gameplay);
    Frame();
    if (fresh) Kelu::ColumnStock::Instance()->Release();
    return AwaitPlay(old);
  }
  void Use(std::vector<PipeData> pipes) {
    auto p = std::make_shared<Kelu::PatternData>();
    p->pipes = std::move(pipes);
    auto list = std::make_shared<Kelu::PatternList>();
    list->patterns = {p};
    Kelu::AssetManager::Instance()->patterns = list;
  }
  Gameplay* AwaitPlay(const eng::Ref<Gameplay>& old) {
    auto playing = [&old] { return !old && Gameplay::Instance() && Gameplay::Instance()->InPlayState(); };
    for (int i = 0; i < 10 && !playing(); ++i) Frame();
    if (!playing()) return nullptr;
    g = Gameplay::Instance();
    g->SetPlaying(true);
    return g;
  }
  Kelu::Obstacle* FirstObstacle() {
    for (Kelu::Pipe* pipe : g->GetLevel()->Queue())
      for (int i = 0; i < pipe->gameObject().childCount(); ++i)
        if (auto* o = pipe->gameObject().child(i)->getComponent<Kelu::Obstacle>();
            o && o->gameObject().activeInHierarchy())
          return o;
    return nullptr;
  }
  // A tight slicer put into the first collar: the run ends.
  void Crash() {
    Kelu::Obstacle* collar = FirstObstacle();
    ASSERT_NE(collar, nullptr);
    g->Pause();
    eng::Transform& rig = g->cameraObject->transform();
    const float dy = collar->transform().position().y - g->GetSlicer()->transform().position().y;
    rig.setPosition(rig.position() + glm::vec3(0.f, dy, 0.f));
    g->GetSlicer()->transform().setLocalScale({0.5f, 1.3f, 0.5f});
    Frames(3);
    ASSERT_TRUE(g->InLoseState());
  }
  std::vector<std::string> Column() {
    std::vector<std::string> out;
    Describe(g->GetLevel()->gameObject(), "", out);
    out.push_back("score " + std::to_string(g->Score()) + " cut " + std::to_string(g->LayerCount()) +
                  (g->InLoseState() ? " lost" : "") + (g->InPlayState() ? " playing" : ""));
    return out;
  }
  // Every pipe, layer, obstacle and fruit object under the level, shown or pooled.
  std::set<int> Objects() { return Objects(g->GetLevel()->gameObject()); }
  static std::set<int> Objects(const eng::Object& root) {
    std::set<int> ids;
    auto walk = [&ids](const eng::Object& o, auto& self) -> void {
      for (int i = 0; i < o.childCount(); ++i) {
        ids.insert(o.child(i)->instanceId());
        self(*o.child(i), self);
      }
    };
    walk(root, walk);
    return ids;
  }
};

enum class Before { Cutting, Lost, Revived };

struct Figures {
  std::vector<std::string> atStart, afterPlay;
  std::set<int> firstLevel, secondLevel, kept;  // objects under the level, or waiting in the stock
  std::vector<int> pipes;                       // the new level's
};

// The first line where two descriptions part, for a failure message that shows it.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return "line " + std::to_string(i) + ":\n  reused: " + a[i] + "\n  fresh:  " + b[i];
  return a.size() == b.size() ? std::string("none")
                              : "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

// Each level's fruit kind as the shop's pick gives it.
Figures Play(uint64_t seed, Before before, const std::string& fruit, const std::string& nextFruit, bool fresh) {
  Figures f;
  ReloadRun run(seed);
  Kelu::Profile::Instance()->SetFruitName(fruit);
  const PipeData collar{0.45f, ObstacleType::InRing, true};
  const PipeData second = before == Before::Cutting ? Plain(0.45f) : collar;
  if (!run.Begin({Plain(0.5f), second, Plain(0.3f), Plain(0.6f)})) return f;
  run.Frames(40);
  run.Hold();
  run.Frames(150);  // cut fruit still flying and spinning
  if (before != Before::Cutting && !run.g->InLoseState()) run.Crash();
  if (before == Before::Revived) {
    run.g->Revive();
    run.Frames(60);
  }
  run.Release();
  f.firstLevel = run.Objects();
  Kelu::Profile::Instance()->SetFruitName(nextFruit);
  // The next level: cut while holding, until the tight slicer meets a collar.
  if (!run.Reload({Plain(0.4f), Plain(0.55f), collar, Plain(0.35f)}, fresh)) return f;
  f.atStart = run.Column();
  f.secondLevel = run.Objects();
  f.kept = ReloadRun::Objects(Kelu::ColumnStock::Instance()->Shelf());
  for (Kelu::Pipe* p : run.g->GetLevel()->Queue()) f.pipes.push_back(p->gameObject().instanceId());
  run.Frames(40);
  run.Hold();
  run.Frames(240);
  f.afterPlay = run.Column();
  return f;
}

TEST(Reload, TheNextLevelIsBuiltFromTheLastLevelsObjectsAsIfFresh) {
  struct Case {
    const char* name;
    Before before;
    const char* fruit;
    const char* nextFruit;
  };
  for (Case c : {Case{"fruit cut and flying", Before::Cutting, "apple", "apple"},
                 Case{"fruit cut and flying, another fruit next", Before::Cutting, "apple", "watermelon"},
                 Case{"a crash into a collar", Before::Lost, "kiwi", "grape"},
                 Case{"a crash and a revive", Before::Revived, "lemon", "lemon"}}) {
    for (uint64_t seed : {1u, 4u}) {
      SCOPED_TRACE(testing::Message() << "reloaded after " << c.name << ", seed " << seed);
      const Figures reused = Play(seed, c.before, c.fruit, c.nextFruit, false);
      const Figures fresh = Play(seed, c.before, c.fruit, c.nextFruit, true);
      ASSERT_FALSE(reused.atStart.empty());
      EXPECT_TRUE(reused.atStart == fresh.atStart) << FirstDifference(reused.atStart, fresh.atStart);
      EXPECT_TRUE(reused.afterPlay == fresh.afterPlay) << FirstDifference(reused.afterPlay, fresh.afterPlay);
      if (c.before != Before::Cutting) {
        EXPECT_NE(reused.afterPlay.back().find(" lost"), std::string::npos) << "the reused collar ends the run";
      }
      // The new level's pipes were the last level's, and nothing of the last level was thrown away.
      for (int id : reused.pipes) EXPECT_TRUE(reused.firstLevel.count(id)) << "pipe " << id << " built again";
      int lost = 0;
      for (int id : reused.firstLevel) lost += reused.secondLevel.count(id) || reused.kept.count(id) ? 0 : 1;
      EXPECT_EQ(lost, 0);
    }
  }
}

}  // namespace

namespace {

// The particle meshes of the slicer's and the win's effects are made once per run.
TEST(Reload, TheNextLevelsEffectsShareTheLastLevelsParticleMeshes) {
  ReloadRun run(1);
  ASSERT_NE(run.Begin({Plain(0.5f), Plain(0.4f), Plain(0.45f)}), nullptr);
  auto meshes = [&run] {
    return std::vector<eng::MeshPtr>{run.g->GetSlicer()->explodePSR->renderer.mesh,
                                     run.g->GetSlicer()->perfectEffect->renderer.mesh, run.g->winEffect->renderer.mesh};
  };
  const std::vector<eng::MeshPtr> first = meshes();
  ASSERT_NE(run.Reload({Plain(0.5f), Plain(0.4f), Plain(0.45f)}, false), nullptr);
  EXPECT_EQ(meshes(), first);
}

}  // namespace
