// Frame cost of the play field's kind of scene on the software rasteriser: about 900 small
// low-poly meshes in rings around a column, the column itself, a gradient backdrop drawn by a
// background camera, one light, at 720 x 1280 through the offscreen GL ES context.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/egl/offscreen_context.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace {

using namespace eng;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kRings = 30;
constexpr int kPerRing = 30;
constexpr int kBackgroundLayer = 9;

// Builds into the current runtime, so one must exist. materialCount must be at least 1, since the
// fruit loop takes a remainder by the number of materials.
void buildScene(int materialCount) {
  // Backdrop: an unlit quad with a vertical two-colour gradient filling an orthographic view.
  Object* bgCam = Object::create("BackgroundCamera");
  auto* background = bgCam->addComponent<Camera>();
  background->orthographic = true;
  background->orthographicSize = 5.f;
  background->depth = -1.f;
  // Bit 9 alone (512). The main camera takes the complement of this mask, so the backdrop is drawn
  // by this camera only and the rest of the scene by the other.
  background->cullingMask = 1u << kBackgroundLayer;
  MeshData quad = meshes::quad();
  quad.colors = {rgba8(255, 120, 80), rgba8(255, 120, 80), rgba8(90, 40, 160), rgba8(90, 40, 160)};
  Object* backdrop = Object::create("GradientBackgroundObject", bgCam);
  backdrop->setLayer(kBackgroundLayer);
  backdrop->transform().setLocalPosition({0, 0, 100});
  // The orthographic size is half the view's height, so the quad is 2 * 5 = 10 units high; an
  // aspect of 720 / 1280 = 0.5625 makes it 5.625 wide.
  backdrop->transform().setLocalScale({2.f * 5.f * background->aspect(), 2.f * 5.f, 0.f});
  backdrop->addComponent<MeshRenderer>(quad.toMesh("Gradient"), Material::create(ShaderKind::Unlit));

  Object* camObject = Object::create("Camera");
  camObject->transform().setPosition({0, 1.3f, -4});
  camObject->transform().setEulerAngles({20, 0, 0});
  auto* cam = camObject->addComponent<Camera>();
  // Clearing depth alone keeps the gradient already drawn; a colour clear here would wipe it.
  cam->clearFlags = CameraClear::DepthOnly;
  cam->cullingMask = ~(1u << kBackgroundLayer);

  Object::create("Sun")->addComponent<Light>()->gameObject().transform().setEulerAngles({50, -30, 0});

  Object* column = Object::create("Column");
  column->transform().setLocalScale({1.f, 1.6f, 1.f});
  column->addComponent<MeshRenderer>(meshes::cylinder(0.5f, 4.f, 24).toMesh("Pipe"),
                                     Material::create(ShaderKind::Lit, rgba8(240, 240, 250)));

  // One mesh shared by the 900 fruit: with a single material too, they can go out as one instanced
  // batch.
  const MeshPtr fruit = meshes::icosphere(0.09f, 1).toMesh("Fruit");
  std::vector<MaterialPtr> materials;
  for (int i = 0; i < materialCount; ++i)
    materials.push_back(Material::create(ShaderKind::Lit, Color(0.9f, 0.2f + 0.6f * (i % 7) / 7.f, 0.2f, 1.f)));
  int n = 0;
  for (int ring = 0; ring < kRings; ++ring)
    for (int k = 0; k < kPerRing; ++k, ++n) {
      Object* holder = Object::create("Fruit", column);
      // Fruit stand 360 / 30 = 12 degrees apart, and odd rings are turned by 6, half a step, so
      // they sit over the gaps of their neighbours.
      holder->transform().setLocalEulerAngles({0, k * 360.f / kPerRing + (ring % 2) * 6.f, 0});
      holder->transform().setLocalPosition({0, 1.f - ring * 0.1f, 0});
      Object* model = Object::create("Model", holder);
      // The offset is along the holder's own x axis, so the holder's turn about y swings the fruit
      // round the column.
      model->transform().setLocalPosition({0.62f, 0, 0});
      model->transform().setLocalEulerAngles({0, 0, 15});
      // n runs on across the rings, from 0 to 899: 900 materials give each fruit its own, and one
      // material gives n % 1 = 0 for all.
      model->addComponent<MeshRenderer>(fruit, materials[static_cast<std::size_t>(n) % materials.size()]);
    }
}

// Args: MSAA samples, number of distinct fruit materials (1: one instanced batch; 900: one draw
// call per fruit, for comparison).
void BM_RenderPlayFieldFrame(benchmark::State& state) {
  std::string why;
  auto context = OffscreenContext::create(kWidth, kHeight, &why);
  if (!context) {
    state.SkipWithError(("no offscreen GL ES 3 context: " + why).c_str());
    return;
  }
  auto renderer = Renderer::create({context->framebuffer(), kWidth, kHeight}, {static_cast<int>(state.range(0))}, &why);
  if (!renderer) {
    state.SkipWithError(("renderer unavailable: " + why).c_str());
    return;
  }
  {
    // The runtime lives in an inner scope so that it and its objects are gone before the renderer
    // is reset, while the context, declared first, outlives both.
    Runtime runtime;
    runtime.addSystem(renderer.get());
    buildScene(static_cast<int>(state.range(1)));
    for (int i = 0; i < 3; ++i) runtime.frame(1.f / 60.f);  // uploads and first-use costs
    renderer->finish();

    for (auto _ : state) {
      runtime.frame(1.f / 60.f);
      // Finishing inside the timed loop charges each frame's queued drawing to that frame. The
      // finish before the loop does the same for the warm-up.
      renderer->finish();
    }
    const FrameStats& s = renderer->stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["culled"] = s.culled;
    // A rate counter divides by elapsed time, so 200 iterations in 4 seconds show as 50.
    // UseRealTime makes that wall-clock time, which also covers work done on other threads.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(renderer->description());
    runtime.removeSystem(renderer.get());
  }
  renderer.reset();
}
BENCHMARK(BM_RenderPlayFieldFrame)
    ->ArgNames({"msaa", "materials"})
    ->Args({0, 1})
    ->Args({4, 1})
    ->Args({0, 900})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
