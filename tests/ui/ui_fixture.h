#pragma once
// Shared set-up for the user-interface tests: a runtime, the UI system on a 1080 x 1920 screen
// (one canvas unit per pixel), a texture store that only keeps sizes, and draw-list measurements.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <map>
#include <string>

#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/ui_system.h"

namespace uitest {

class FakeTextureStore : public eng::TextureStore {
 public:
  struct Entry {
    int width = 0, height = 0;
    bool alpha = false;
    int updates = 0;
  };
  eng::TextureId createRgba(int w, int h, const uint8_t*) override { return add(w, h, false); }
  eng::TextureId createAlpha(int w, int h, const uint8_t*) override { return add(w, h, true); }
  void updateAlpha(eng::TextureId id, int, int, const uint8_t*) override { ++textures.at(id).updates; }
  void updateAlphaRegion(eng::TextureId id, int, int, int, int, const uint8_t*) override { ++textures.at(id).updates; }
  void destroy(eng::TextureId id) override {
    textures.erase(id);
    ++destroyed;
  }
  glm::ivec2 size(eng::TextureId id) const override {
    auto it = textures.find(id);
    return it == textures.end() ? glm::ivec2(0) : glm::ivec2(it->second.width, it->second.height);
  }

  std::map<eng::TextureId, Entry> textures;
  int destroyed = 0;

 private:
  eng::TextureId add(int w, int h, bool alpha) {
    const eng::TextureId id = next_++;
    textures[id] = Entry{w, h, alpha, 0};
    return id;
  }
  eng::TextureId next_ = 1;
};

struct Box {
  glm::vec2 min{1e9f};
  glm::vec2 max{-1e9f};
  bool empty() const { return min.x > max.x; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  void add(glm::vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

// Total area of the triangles in [firstIndex, firstIndex + indexCount).
double triangleArea(const eng::UiDrawList& list, std::size_t first = 0, std::size_t count = SIZE_MAX);
Box vertexBox(const eng::UiDrawList& list, std::size_t first = 0, std::size_t count = SIZE_MAX);

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    ui.setScreenSize(1080, 1920);
    ui.setTextureStore(&store);
  }

  eng::Object* makeCanvas(const std::string& name = "canvas", int sortOrder = 0) {
    eng::Object* o = eng::Object::create(name);
    o->addComponent<eng::Canvas>()->setSortOrder(sortOrder);
    return o;
  }
  // A child with a fixed-size rectangle centred at `center` (canvas units from the parent's centre).
  eng::Object* makeNode(eng::Object* parent, const std::string& name, glm::vec2 center, glm::vec2 size) {
    eng::Object* o = eng::Object::create(name, parent);
    eng::RectNode::of(*o).place({0.5f, 0.5f}, center, size);
    return o;
  }
  // Runs frames at 60 Hz (input, update hooks, the UI's input step and its draw).
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) rt.frame(1.f / 60.f);
  }
  // A touch pressed and released at one point; returns after the frame that saw the release.
  void tap(glm::vec2 p, int finger = 0) {
    rt.input().touchDown(finger, p);
    frames();
    rt.input().touchUp(finger, p);
    frames();
  }
  // Screen point for a canvas position relative to the screen centre (1080 x 1920 screen).
  static glm::vec2 screen(glm::vec2 canvas) { return glm::vec2(540.f, 960.f) + canvas; }

  eng::Runtime rt;
  FakeTextureStore store;
  eng::UiSystem ui{rt};
};

}  // namespace uitest
