/*
 * Checks the camera's mapping between world, viewport and screen points, its clip range, its rays,
 * and how cameras are masked and chosen. Expected values are worked out by hand from simple poses,
 * mostly on a square screen, where a 90 degree view is as wide as it is high and reaches as far to
 * each side as it is deep. The screen size is shared static state, so the fixture sets it before
 * each test and puts the default back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

using namespace eng;

namespace {

// At 100 by 100 the aspect is 1, and a viewport fraction becomes a pixel position by multiplying
// by 100.
struct CameraTest : ::testing::Test {
  CameraTest() { Screen::setSize(100, 100); }
  ~CameraTest() override { Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
  Camera* makeCamera(glm::vec3 position, glm::vec3 euler) {
    Object* o = Object::create("Camera");
    o->transform().setPosition(position);
    o->transform().setEulerAngles(euler);
    return o->addComponent<Camera>();
  }
  Runtime rt;
};

void expectNear(glm::vec3 actual, glm::vec3 expected, const char* name) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << name;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << name;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << name;
}

}  // namespace

TEST_F(CameraTest, ProjectsKnownPointsToViewportAndScreen) {
  struct Case {
    const char* name;
    glm::vec3 cameraPosition, cameraEuler;
    bool orthographic;
    float fieldOfView;
    glm::vec3 world;
    glm::vec3 viewport;  // z: distance in front of the camera
  };
  // At 90 degrees the half height at depth 10 is 10 * tan(45) = 10, so y = 5 lands at 0.5 + 0.5 *
  // 5 / 10 = 0.75. In the orthographic case the half height is the size, 5, at any depth: x = 2.5
  // gives 0.75, and z is 20 + 5 = 25.
  const Case cases[] = {
      {"straight ahead", {0, 0, 0}, {0, 0, 0}, false, 90.f, {0, 0, 10}, {0.5f, 0.5f, 10.f}},
      {"right edge at 45 degrees", {0, 0, 0}, {0, 0, 0}, false, 90.f, {10, 0, 10}, {1.f, 0.5f, 10.f}},
      {"half way up", {0, 0, 0}, {0, 0, 0}, false, 90.f, {0, 5, 10}, {0.5f, 0.75f, 10.f}},
      {"left-handed: +x is right",
       {0, 0, 0},
       {0, 0, 0},
       false,
       60.f,
       {-1, 0, 5},
       {0.5f - 0.5f / (5.f * std::tan(glm::radians(30.f))), 0.5f, 5.f}},
      {"moved and turned to +x", {0, 0, -10}, {0, 90, 0}, false, 90.f, {5, 0, -10}, {0.5f, 0.5f, 5.f}},
      {"turned to +x: +z is left", {0, 0, 0}, {0, 90, 0}, false, 90.f, {4, 0, 4}, {0.f, 0.5f, 4.f}},
      {"looking down", {0, 10, 0}, {90, 0, 0}, false, 90.f, {0, 0, 0}, {0.5f, 0.5f, 10.f}},
      {"behind the camera has negative z", {0, 0, 0}, {0, 0, 0}, false, 90.f, {0, 0, -3}, {0.5f, 0.5f, -3.f}},
      {"orthographic ignores distance", {0, 0, -5}, {0, 0, 0}, true, 60.f, {2.5f, -2.5f, 20}, {0.75f, 0.25f, 25.f}},
  };
  for (const auto& c : cases) {
    Camera* cam = makeCamera(c.cameraPosition, c.cameraEuler);
    cam->orthographic = c.orthographic;
    cam->fieldOfView = c.fieldOfView;
    cam->orthographicSize = 5.f;
    expectNear(cam->worldToViewportPoint(c.world), c.viewport, c.name);
    // Only x and y scale to pixels; z stays a distance in world units.
    expectNear(cam->worldToScreenPoint(c.world), c.viewport * glm::vec3(100.f, 100.f, 1.f), c.name);
    // And back again.
    expectNear(cam->viewportToWorldPoint(c.viewport), c.world, c.name);
    destroy(&cam->gameObject());
    rt.frame(0.f);
  }
}

TEST_F(CameraTest, AspectFollowsTheScreenAndTheRect) {
  Screen::setSize(540, 960);
  Camera* cam = makeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_NEAR(cam->aspect(), 0.5625f, 1e-6f);
  // A point on the top edge of a portrait view: y / z = tan(fov / 2); x uses the aspect.
  const float t = std::tan(glm::radians(30.f));
  // At depth 10 the half height is 10 * t and the half width 10 * t * 0.5625, so these two points
  // sit exactly on the edges.
  expectNear(cam->worldToViewportPoint({0, 10 * t, 10}), {0.5f, 1.f, 10.f}, "top edge");
  expectNear(cam->worldToViewportPoint({10 * t * 0.5625f, 0, 10}), {1.f, 0.5f, 10.f}, "right edge");
  // Halving both sides of the rect keeps the aspect: 270 / 480 is still 0.5625. The centre is then
  // at 270 + 135 = 405 across and 240 up.
  cam->rect = {0.5f, 0.f, 0.5f, 0.5f};
  EXPECT_NEAR(cam->aspect(), 0.5625f, 1e-6f);
  EXPECT_EQ(cam->pixelRect(), glm::vec4(270, 0, 270, 480));
  expectNear(cam->worldToScreenPoint({0, 0, 10}), {405.f, 240.f, 10.f}, "centre of a sub-rect");
  // An aspect set by hand overrides the one from the screen until resetAspect.
  cam->setAspect(2.f);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
  cam->resetAspect();
  EXPECT_NEAR(cam->aspect(), 0.5625f, 1e-6f);
}

TEST_F(CameraTest, ClipPlanesMapToTheEndsOfClipSpace) {
  Camera* cam = makeCamera({0, 0, 0}, {0, 0, 0});
  cam->nearClipPlane = 0.5f;
  cam->farClipPlane = 50.f;
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    const glm::mat4 p = cam->projectionMatrix();
    // The points have positive z because this projection takes view space with +z forward.
    // Dividing by w below matters for the perspective pass, where w varies with depth.
    const glm::vec4 n = p * glm::vec4(0, 0, 0.5f, 1), f = p * glm::vec4(0, 0, 50.f, 1);
    EXPECT_NEAR(n.z / n.w, -1.f, 1e-5f) << ortho;
    EXPECT_NEAR(f.z / f.w, 1.f, 1e-4f) << ortho;
  }
}

TEST_F(CameraTest, ScreenPointRaysStartOnTheNearPlaneAndFollowTheView) {
  Camera* cam = makeCamera({1, 2, 3}, {0, 90, 0});
  const Ray centre = cam->screenPointToRay({50, 50});
  expectNear(centre.direction, {1, 0, 0}, "forward");
  expectNear(centre.origin, glm::vec3(1, 2, 3) + glm::vec3(cam->nearClipPlane, 0, 0), "origin");
  cam->fieldOfView = 90.f;
  // The top-centre pixel looks 45 degrees up.
  expectNear(cam->screenPointToRay({50, 100}).direction, glm::normalize(glm::vec3(1, 1, 0)), "up edge");
  // Pixel x = 100 is the right edge, 2 units aside at depth 2. Facing +x, right is -z, so the hit
  // is about (3, 2, 1).
  const glm::vec3 hit = cam->screenToWorldPoint({100, 50, 2});
  expectNear(cam->worldToScreenPoint(hit), {100, 50, 2}, "screen round trip");
}

TEST_F(CameraTest, CullingMaskSelectsLayersAndMainPrefersTheMarkedCamera) {
  Camera* a = makeCamera({0, 0, 0}, {0, 0, 0});
  a->cullingMask = (1u << 9) | (1u << 0);
  EXPECT_TRUE(a->drawsLayer(0));
  EXPECT_TRUE(a->drawsLayer(9));
  EXPECT_FALSE(a->drawsLayer(8));
  EXPECT_FALSE(a->drawsLayer(31));

  a->depth = 5.f;
  Camera* b = makeCamera({0, 0, 0}, {0, 0, 0});
  b->depth = -1.f;
  EXPECT_EQ(Camera::main(), b);  // lowest depth when none is marked
  a->isMain = true;
  EXPECT_EQ(Camera::main(), a);
  // Being marked as main doesn't help a disabled camera: it drops out of both the choice and the
  // count. An inactive object does the same to its camera below, leaving none.
  a->setEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  EXPECT_EQ(Camera::allCamerasCount(), 1);
  b->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}
