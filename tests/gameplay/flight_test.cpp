// The fruit of a cut ring fly outward and up, turn a little on the way, and come to rest; a ring
// taken back into the pool mid-flight lets go of its fruit.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "data/config.h"
#include "play_field.h"

namespace {
using namespace testing_play;
using Kelu::Layer;

struct FlightTest : PlayField {
  Layer* ring = nullptr;
  std::vector<glm::vec3> places;  // the fruit's places in the ring before the cut

  void SetUp() override {
    Kelu::Gameplay* g = Start({Pattern({Plain(0.5f), Plain(0.5f)})});
    ASSERT_NE(g, nullptr);
    ASSERT_FALSE(g->GetLevel()->VisibleLayers().empty());
    ring = g->GetLevel()->VisibleLayers().back();  // far from the top: it stays a while
    ASSERT_FALSE(ring->childs.empty());
    for (eng::Transform* fruit : ring->childs) places.push_back(fruit->localPosition());
  }
  glm::vec3 Landing(glm::vec3 p) const {
    const Kelu::Config& c = *Kelu::Config::Instance();
    return glm::vec3(p.x * c.ObjectFlyingSpeed, p.y * c.ObjectFlyingUpSpeed + 2.5f, p.z * c.ObjectFlyingSpeed);
  }
};

TEST_F(FlightTest, FruitFlyOutAndComeToRest) {
  ring->Break();
  Frames(30);  // half a second: on the way
  for (std::size_t i = 0; i < places.size(); ++i) {
    const glm::vec3 now = ring->childs[i]->localPosition();
    EXPECT_GT(glm::length(now - places[i]), 0.1f) << i;
    EXPECT_GT(glm::length(Landing(places[i]) - now), 0.1f) << i;
  }
  Frames(110);  // past the flight's end
  std::vector<glm::vec3> rest;
  std::vector<glm::quat> turns;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const glm::vec3 landing = Landing(places[i]);
    rest.push_back(ring->childs[i]->localPosition());
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(rest[i][k], landing[k], 1e-4f) << i;
    turns.push_back(ring->childs[i]->localRotation());
  }
  Frames(60);
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(ring->childs[i]->localPosition(), rest[i]) << i;
    EXPECT_EQ(ring->childs[i]->localRotation(), turns[i]) << i;
  }
}

TEST_F(FlightTest, FruitPutAwayMidFlightComeBackAsTheNextRingLaysThemOut) {
  ring->Break();
  Frames(6);
  ring->Despawn();
  ring->Init(0.5f);  // takes the same fruit back from the pool
  ASSERT_FALSE(ring->childs.empty());
  std::vector<glm::quat> turns;
  std::vector<glm::vec3> spots;
  for (eng::Transform* f : ring->childs) {
    turns.push_back(f->localRotation());
    spots.push_back(f->localPosition());
  }
  Frames(90);
  for (std::size_t i = 0; i < ring->childs.size(); ++i) {
    EXPECT_EQ(ring->childs[i]->localRotation(), turns[i]) << i;
    EXPECT_EQ(ring->childs[i]->localPosition(), spots[i]) << i;
  }
}

}  // namespace
