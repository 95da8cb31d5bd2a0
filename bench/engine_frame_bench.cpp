// A steady-state engine frame of about 1,000 objects: a third spinning, a third tweening, a
// third with trigger volumes close enough to overlap their neighbours.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "alloc_counter.h"
#include "platform/host/common/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/tween/tweens.h"

namespace {

class Spinner : public eng::Component {
 public:
  void update() override {
    angle_ += 90.f * eng::Runtime::current().time().deltaTime();
    if (angle_ > 360.f) angle_ -= 360.f;
    transform().setLocalEulerAngles({0.f, angle_, 0.f});
  }

 private:
  float angle_ = 0.f;
};

void buildScene(int count) {
  eng::Object* root = eng::Object::create("column");
  const int third = count / 3;
  for (int i = 0; i < third; ++i) {
    eng::Object* o = eng::Object::create("spinner", root);
    o->transform().setLocalPosition({static_cast<float>(i % 10), static_cast<float>(i / 10), 0.f});
    o->addComponent<Spinner>();
  }
  for (int i = 0; i < third; ++i) {
    eng::Object* o = eng::Object::create("tweened", root);
    o->transform().setLocalPosition({0.f, static_cast<float>(i) * 0.1f, 5.f});
    eng::Tweens::localMoveX(o->transform(), 3.f, 1.f + static_cast<float>(i % 7) * 0.1f)
        .setLoops(-1, eng::LoopType::Yoyo);
  }
  for (int i = 0; i < count - 2 * third; ++i) {
    eng::Object* o = eng::Object::create("trigger", root);
    // A ring of fruit-sized volumes: each overlaps its two neighbours.
    const float a = static_cast<float>(i) * 0.2f;
    o->transform().setLocalPosition({std::cos(a) * 3.f, static_cast<float>(i / 30) * 0.4f, std::sin(a) * 3.f + 10.f});
    o->addComponent<eng::SphereCollider>(glm::vec3(0.f), 0.35f);
  }
}

void BM_EngineFrame1000(benchmark::State& state) {
  eng::Engine engine;
  buildScene(1000);
  for (int i = 0; i < 120; ++i) engine.frame(1.f / 60.f);  // warm up pools and pair lists
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.frame(1.f / 60.f);
    ++frames;
  }
  const double perFrame = static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = perFrame;
  state.counters["trigger_pairs"] = engine.physics().pairCount();
  std::printf("engine frame of 1000 objects: %.3f heap allocations per steady-state frame\n", perFrame);
}
BENCHMARK(BM_EngineFrame1000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

class Idle : public eng::Component {};

// Unloading a big scene: objects in rows under a few roots, each with two components, as a play
// field of fruit rings is built.
void BM_SceneUnload(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  eng::Engine engine;
  engine.runtime().scenes().registerScene("big", [count](eng::Scene&) {
    for (int r = 0; r < count / 100; ++r) {
      eng::Object* row = eng::Object::create("row");
      for (int i = 0; i < 100; ++i) {
        eng::Object* o = eng::Object::create("item", row);
        o->addComponent<Spinner>();
        o->addComponent<Idle>();
      }
    }
  });
  for (auto _ : state) {
    state.PauseTiming();
    eng::Scene* scene = engine.runtime().scenes().loadNow("big");
    engine.runtime().scenes().unloadAsync(scene);
    state.ResumeTiming();
    engine.frame(1.f / 60.f);
  }
}
BENCHMARK(BM_SceneUnload)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
