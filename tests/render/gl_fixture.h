#pragma once
// A small offscreen scene for pixel tests: a runtime, a GL ES context without a display and
// the renderer drawing into it. Tests skip (with the reason) where no context can be made.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/host/egl/offscreen_context.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace render_test {

using namespace eng;

struct Rgba {
  int r, g, b, a;
};

inline Rgba rgbaAt(const Image& image, int x, int yFromBottom) {
  const uint8_t* p = image.atBottomLeft(x, yFromBottom);
  return {p[0], p[1], p[2], p[3]};
}

// Expects the pixel (from the bottom left) to be `expected` within `tolerance` per channel.
#define EXPECT_PIXEL(image, x, y, R, G, B, tolerance)                     \
  do {                                                                    \
    const ::render_test::Rgba px_ = ::render_test::rgbaAt(image, x, y);   \
    EXPECT_NEAR(px_.r, R, tolerance) << "red at " << (x) << "," << (y);   \
    EXPECT_NEAR(px_.g, G, tolerance) << "green at " << (x) << "," << (y); \
    EXPECT_NEAR(px_.b, B, tolerance) << "blue at " << (x) << "," << (y);  \
  } while (0)

class GlScene : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override { open(0); }
  void open(int msaaSamples) {
    if (renderer_) rt_.removeSystem(renderer_.get());
    renderer_.reset();
    std::string why;
    context_ = OffscreenContext::create(kSize, kSize, &why);
    if (!context_) GTEST_SKIP() << "No offscreen GL ES 3 context: " << why;
    renderer_ = Renderer::create({context_->framebuffer(), kSize, kSize}, {msaaSamples}, &why);
    ASSERT_NE(renderer_, nullptr) << why;
    rt_.addSystem(renderer_.get());
  }
  void TearDown() override {
    if (renderer_) rt_.removeSystem(renderer_.get());
    renderer_.reset();
    context_.reset();
    Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  // An orthographic camera looking along +z from z = -10 whose view spans -1..1 on both axes.
  Camera* orthoCamera(Color clear = colors::black) {
    Object* o = Object::create("Camera");
    o->transform().setPosition({0, 0, -10});
    auto* cam = o->addComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1.f;
    cam->backgroundColor = clear;
    return cam;
  }
  // The gradient backdrop's set-up: a camera drawn first (green clear) that sees only layer 9,
  // with a full-view quad there, red at the bottom and blue at the top.
  // The quad's object goes to `quad` when given.
  Camera* backdropCamera(Object** quad = nullptr) {
    Camera* background = orthoCamera(colors::green);
    background->depth = -1.f;
    background->cullingMask = 1u << 9;
    MeshData backdrop = meshes::quad({2.f, 2.f});
    backdrop.colors = {colors::red, colors::red, colors::blue, colors::blue};
    Object* o = place(backdrop.toMesh(), Material::create(ShaderKind::Unlit, colors::white), {0, 0, 100});
    o->setLayer(9);
    if (quad) *quad = o;
    return background;
  }
  Object* place(const MeshPtr& mesh, const MaterialPtr& material, glm::vec3 position,
                glm::vec3 scale = glm::vec3(1.f)) {
    Object* o = Object::create("Thing");
    o->transform().setPosition(position);
    o->transform().setLocalScale(scale);
    o->addComponent<MeshRenderer>(mesh, material);
    return o;
  }
  Image frame() {
    rt_.frame(0.02f);
    return renderer_->readPixels();
  }
  Renderer& renderer() { return *renderer_; }

  Runtime rt_;
  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace render_test
