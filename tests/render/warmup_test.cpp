// The renderer draws with every state combination its frames can use in its first frames, so
// that a driver building a program variant per combination does so before play begins.
#include <vector>

#include "gl_fixture.h"
#include "platform/render/gl/warmup.h"
#include "platform/render/particle_system.h"

using namespace eng;
using render_test::GlScene;

namespace {

struct Look {
  ShaderKind shader;
  bool transparent;
  bool depthTest;
};

MaterialPtr material(const Look& look) {
  MaterialPtr m = Material::create(look.shader, colors::white);
  m->setTransparent(look.transparent);
  m->setDepthTest(look.depthTest);
  return m;
}

void burst(ParticleRenderMode mode, const Look& look) {
  auto* ps = Object::create("Effect")->addComponent<ParticleSystem>();
  ps->main.startSpeed = 0.f;
  ps->main.startLifetime = 10.f;
  ps->shape.enabled = false;
  ps->emission.rateOverTime = 0.f;
  ps->emission.bursts.push_back({0.f, 3.f});
  ps->renderer.renderMode = mode;
  ps->renderer.mesh = meshes::box().toMesh();
  ps->renderer.material = material(look);
}

}  // namespace

TEST_F(GlScene, AfterTheFirstFramesNoDrawUsesAStateCombinationForTheFirstTime) {
  Camera* main = orthoCamera();
  for (int i = 0; i < gl::DrawStates::kRoom; ++i) frame();  // an empty scene: only the warm-up

  // Meshes, billboards and mesh particles of every look a material can have.
  const std::vector<Look> looks = {{ShaderKind::Lit, false, true},    {ShaderKind::Lit, true, true},
                                   {ShaderKind::Lit, false, false},   {ShaderKind::Lit, true, false},
                                   {ShaderKind::Unlit, false, true},  {ShaderKind::Unlit, true, true},
                                   {ShaderKind::Unlit, false, false}, {ShaderKind::Unlit, true, false}};
  float x = -0.9f;
  for (const Look& look : looks) {
    place(meshes::quad({0.1f, 0.1f}).toMesh(), material(look), {x, 0.f, 0.f});
    burst(ParticleRenderMode::Billboard, look);
    burst(ParticleRenderMode::Mesh, look);
    x += 0.2f;
  }
  // The overlay's kinds: an atlas picture, a picture of its own, coverage, plain colour.
  const uint8_t red[4] = {255, 0, 0, 255};
  const std::vector<uint8_t> wide(300 * 4, 255);
  const TextureId small = renderer().createRgba(1, 1, red);
  const TextureId large = renderer().createRgba(300, 1, wide.data());
  const TextureId coverage = renderer().createAlpha(1, 1, red);
  UiDrawList ui;
  auto quad = [&ui](float y, TextureId t, bool alphaOnly) {
    const Color c = colors::white;
    ui.addQuad({{0, y}, {0, 1}, c}, {{64, y}, {1, 1}, c}, {{64, y + 8}, {1, 0}, c}, {{0, y + 8}, {0, 0}, c}, t,
               alphaOnly);
  };
  quad(0, small, false);
  quad(10, large, false);
  quad(20, coverage, true);
  quad(30, kWhiteTexture, false);
  const Color dim(0, 0, 0, 0.5f);
  ui.addQuad({{0, 0}, {0, 1}, dim}, {{64, 0}, {1, 1}, dim}, {{64, 64}, {1, 0}, dim}, {{0, 64}, {0, 0}, dim},
             kWhiteTexture, false);  // a full-screen dim: plain colour
  renderer().setOverlay(&ui);

  frame();
  EXPECT_GT(renderer().stats().drawCalls, 20);
  EXPECT_EQ(renderer().stats().newStates, 0);
  renderer().setOverlay(nullptr);

  // A backdrop drawn inside the camera's pass: first where it covers the view, else at the far
  // plane.
  main->cullingMask = ~(1u << 9);
  Object* backdrop = nullptr;
  main->backdrop = backdropCamera(&backdrop);
  for (const float width : {1.f, 0.5f}) {
    backdrop->transform().setLocalScale({width, 1.f, 1.f});
    frame();
    EXPECT_EQ(renderer().stats().colourClears, width < 1.f ? 1 : 0);
    EXPECT_EQ(renderer().stats().newStates, 0) << "backdrop " << width << " of the view wide";
  }
}
