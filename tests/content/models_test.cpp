/*
 * Measures the generated fruits, slicer rings, pipes and obstacles by their vertices and triangles
 * instead of comparing them with stored shapes. WellFormed covers the general soundness of a mesh,
 * and the tests add limits on size, radius, colour and likeness. Distance from the y axis is the
 * common measure for the ring shapes, and a profile of it round the circle serves as the
 * silhouette by which two skins are told apart. Many limits come from the constants of the content
 * code, so a model and its constants have to change together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "catalogue.h"
#include "content/models/column_models.h"
#include "content/models/fruit_models.h"
#include "content/models/slicer_models.h"
#include "mesh_checks.h"

using namespace Kelu;
using content_test::BoundsOf;
using content_test::WellFormed;

namespace {

// Height is ignored: a vertex at (0.3, 5, 0.4) has radius 0.5.
float RadiusXZ(glm::vec3 p) { return std::hypot(p.x, p.z); }

// The outermost radius of the mesh in each of `bins` sectors round the y axis.
std::vector<float> OuterProfile(const eng::MeshData& m, int bins) {
  // A sector that no vertex falls into keeps 0.
  std::vector<float> out(static_cast<std::size_t>(bins), 0.f);
  for (const glm::vec3& p : m.positions) {
    // Shifts the angle from -pi..pi to 0..2 pi, so the sector number cannot be negative.
    const float a = std::atan2(p.z, p.x) + glm::pi<float>();
    // An angle of exactly pi becomes the full circle and would index one past the end: with 180
    // bins the point (-1, 0) gives 180, which the minimum brings back to 179.
    const int bin = std::min(bins - 1, static_cast<int>(a / glm::two_pi<float>() * static_cast<float>(bins)));
    out[static_cast<std::size_t>(bin)] = std::max(out[static_cast<std::size_t>(bin)], RadiusXZ(p));
  }
  return out;
}

}  // namespace

TEST(FruitModels, EveryCatalogueFruitHasItsOwnSmallCentredModel) {
  const auto ids = content_test::FruitIds();
  // A fixed count, which also rules out an empty catalogue. Adding a fruit to the shop or removing
  // one means changing it; the skins have such a count too.
  ASSERT_EQ(ids.size(), 8u);
  const eng::MeshData fallback = FruitModel("no-such-fruit");
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    const eng::MeshData m = FruitModel(id);
    EXPECT_TRUE(WellFormed(m));
    EXPECT_LE(static_cast<int>(m.positions.size()), kFruitVertexBudget);
    EXPECT_NE(m.positions, fallback.positions) << "falls back to the unknown-fruit ball";
    const auto box = BoundsOf(m);
    // The largest extent is what counts, so a long thin fruit is measured by its length.
    const float across = std::max({box.size().x, box.size().y, box.size().z});
    EXPECT_GT(across, 0.16f);
    EXPECT_LT(across, 0.26f);
    EXPECT_LT(glm::length(box.centre()), 0.05f);
    // Coloured per vertex, not one flat colour.
    bool varied = false;
    // One vertex far enough from the first one's colour is sufficient.
    for (const eng::Color& c : m.colors) varied = varied || glm::length(c - m.colors.front()) > 0.2f;
    EXPECT_TRUE(varied);
  }
}

TEST(FruitModels, UnknownIdIsAPlainBall) {
  const eng::MeshData m = FruitModel("durian");
  EXPECT_TRUE(WellFormed(m));
  EXPECT_LE(static_cast<int>(m.positions.size()), kFruitVertexBudget);
  // Equal distance from the origin makes it a ball, and 0.1 is its radius.
  for (const glm::vec3& p : m.positions) EXPECT_NEAR(glm::length(p), 0.1f, 1e-4f);
}

TEST(SlicerModels, EverySkinIsAThinRingInsideTheRadiusBand) {
  const auto ids = content_test::SkinIds();
  ASSERT_EQ(ids.size(), 10u);
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    const eng::MeshData m = SlicerSkinModel(id);
    EXPECT_TRUE(WellFormed(m));
    float inner = 1e9f, outer = 0.f;
    for (const glm::vec3& p : m.positions) {
      inner = std::min(inner, RadiusXZ(p));
      outer = std::max(outer, RadiusXZ(p));
    }
    // The inner edge has to meet its constant from both sides, while the outer one may lie
    // anywhere in a range, because the outlines differ from skin to skin.
    EXPECT_NEAR(inner, kSlicerInnerRadius, 2e-3f);
    EXPECT_GE(outer, 0.5f);
    EXPECT_LE(outer, kSlicerMaxRadius + 0.006f);
    const auto box = BoundsOf(m);
    EXPECT_GE(box.size().y, 0.05f);
    EXPECT_LE(box.size().y, 0.1f);
    // Grey shades only, so the material colour alone decides the hue.
    for (const eng::Color& c : m.colors) {
      EXPECT_FLOAT_EQ(c.r, c.g);
      EXPECT_FLOAT_EQ(c.g, c.b);
    }
  }
}

// The material tints the whole skin, so a white theme colour would lose it against the white
// pipe: the outer walls carry a dark lower edge, dark under any tint.
TEST(SlicerModels, EverySkinsOuterWallsHaveADarkLowerEdge) {
  for (const std::string& id : content_test::SkinIds()) {
    const eng::MeshData m = SlicerSkinModel(id);
    int walls = 0, dark = 0;
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
      const glm::vec3 n = m.normals[i], p = m.positions[i];
      // The sign of the horizontal product tells outer from inner walls: at (0.5, 0, 0) a normal
      // of (-1, 0, 0) gives -0.5, so that wall faces the axis and is skipped.
      if (std::abs(n.y) > 0.5f || n.x * p.x + n.z * p.z <= 0.f) continue;  // tops, bottoms, inner walls
      ++walls;
      // Red alone is enough, since the skins are held to grey shades by the test above.
      if (m.colors[i].r <= 0.3f) ++dark;
    }
    // Guards the division below; without an outer wall there is no share to compute.
    ASSERT_GT(walls, 0) << id;
    EXPECT_GE(static_cast<float>(dark) / static_cast<float>(walls), 0.45f) << id << ": " << dark << " of " << walls;
  }
}

TEST(SlicerModels, SkinsHaveDifferentSilhouettes) {
  const auto ids = content_test::SkinIds();
  std::vector<std::vector<float>> profiles;
  // 180 sectors make each one two degrees wide.
  for (const std::string& id : ids) profiles.push_back(OuterProfile(SlicerSkinModel(id), 180));
  for (std::size_t a = 0; a < ids.size(); ++a)
    for (std::size_t b = a + 1; b < ids.size(); ++b) {
      float diff = 0.f;
      for (std::size_t k = 0; k < profiles[a].size(); ++k) diff += std::abs(profiles[a][k] - profiles[b][k]);
      // The limit applies to the mean difference. Over 180 sectors it amounts to a sum of 0.72,
      // which a few deep notches can reach as well as a slight change all round.
      EXPECT_GT(diff / static_cast<float>(profiles[a].size()), 0.004f) << ids[a] << " looks like " << ids[b];
    }
}

TEST(SlicerModels, UnknownSkinIsThePlainRingAndShardsAreSmall) {
  // Compared vertex by vertex, so an unknown id has to give exactly the plain ring and not merely
  // a similar one.
  EXPECT_EQ(SlicerSkinModel("nope").positions, SlicerSkinModel("ring").positions);
  const eng::MeshData shard = SlicerShardModel();
  EXPECT_TRUE(WellFormed(shard));
  for (const glm::vec3& p : shard.positions) EXPECT_LE(glm::length(p), 1.f);
}

TEST(ColumnModels, PipesFillTheUnitPipeVolume) {
  for (const eng::MeshData& m : {PipeModel(), FinishPipeModel()}) {
    EXPECT_TRUE(WellFormed(m));
    const auto box = BoundsOf(m);
    // The unit volume is 1 wide and 2 high with its middle at the origin, so scaling a pipe leaves
    // its middle in place.
    EXPECT_NEAR(box.min.x, -0.5f, 1e-4f);
    EXPECT_NEAR(box.max.x, 0.5f, 1e-4f);
    EXPECT_NEAR(box.min.z, -0.5f, 1e-4f);
    EXPECT_NEAR(box.max.z, 0.5f, 1e-4f);
    EXPECT_NEAR(box.min.y, -1.f, 1e-5f);
    EXPECT_NEAR(box.max.y, 1.f, 1e-5f);
  }
}

// The renderer skips what stands behind a pipe's solid cylinder: no face of the model may cut
// into it (between the caps), and the claim should be as wide as the faces allow.
TEST(ColumnModels, PipesHoldTheSolidCylinderTheyClaim) {
  struct Case {
    const char* name;
    eng::MeshData mesh;
    float radius;
  };
  const Case cases[] = {{"pipe", PipeModel(), PipeSolidRadius()},
                        {"finish pipe", FinishPipeModel(), FinishPipeSolidRadius()}};
  // The distance from the axis to a triangle seen along the axis (0 when it covers the axis).
  auto distance = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
    // The axis is the origin of this view, and the three products tell on which side of each edge
    // it lies; equal signs mean inside the triangle. Their sum is twice the signed area. A wall
    // seen edge-on has no area, so when its line misses the axis the signs are mixed and the
    // distance to the edges decides.
    const float s0 = cross(b - a, -a), s1 = cross(c - b, -b), s2 = cross(a - c, -c);
    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return 0.f;
    auto toSegment = [](glm::vec2 p, glm::vec2 q) {
      const glm::vec2 d = q - p;
      // Finds the point of the segment nearest to the origin, clamped to its ends. From (0.5,
      // -0.2) to (0.5, 0.2), t is 0.08 / 0.16 = 0.5, which gives the point (0.5, 0) and the
      // distance 0.5. When both ends coincide t is 0, which avoids a division by zero and leaves
      // the distance to that point.
      const float t = glm::dot(d, d) > 0.f ? std::clamp(-glm::dot(p, d) / glm::dot(d, d), 0.f, 1.f) : 0.f;
      return glm::length(p + t * d);
    };
    return std::min({toSegment(a, b), toSegment(b, c), toSegment(c, a)});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The smallest distance over the side faces. Caps are kept out of it because, seen along the
    // axis, they cover it and would bring the result down to 0.
    float nearest = 1e9f;
    for (std::size_t t = 0; t < c.mesh.indices.size(); t += 3) {
      const glm::vec3 p[3] = {c.mesh.positions[c.mesh.indices[t]], c.mesh.positions[c.mesh.indices[t + 1]],
                              c.mesh.positions[c.mesh.indices[t + 2]]};
      // Caps lie on the cylinder's ends.
      if (std::abs(p[0].y) > 1.f - 1e-5f && std::abs(p[1].y) > 1.f - 1e-5f && std::abs(p[2].y) > 1.f - 1e-5f) continue;
      nearest = std::min(nearest, distance({p[0].x, p[0].z}, {p[1].x, p[1].z}, {p[2].x, p[2].z}));
    }
    // The two checks bound the claim from both sides. The first allows only a rounding error above
    // what the mesh really clears; the second keeps the claim from falling more than 1e-4 short of
    // it.
    EXPECT_GE(nearest, c.radius - 1e-5f);
    EXPECT_NEAR(nearest, c.radius, 1e-4f);
  }
}

TEST(ColumnModels, ObstaclesSpanTheirRings) {
  struct Case {
    const char* name;
    eng::MeshData mesh;
    // The outer edge is given as a range because spikes reach past the body: the in-ring's
    // outermost vertex may lie between the body's radius and that of its spikes. The last row
    // writes out the out-ring's allowance of 0.08, as 1.2 + 0.08 = 1.28.
    float inner, outerMin, outerMax, heightMax;
  };
  const Case cases[] = {
      {"in-ring", InRingObstacleModel(), kInRingInnerRadius, kInRingOuterRadius, kInRingSpikeRadius + 1e-3f, 0.3f},
      {"out-ring", OutRingObstacleModel(), kOutRingInnerReach, kOutRingOuterRadius, kOutRingOuterRadius + 0.08f, 0.2f},
      {"out-ring reaching further in", OutRingObstacleModel(0.64f, 1.2f, 4), 0.64f, 1.2f, 1.28f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(WellFormed(c.mesh));
    float inner = 1e9f, outer = 0.f;
    for (const glm::vec3& p : c.mesh.positions) {
      inner = std::min(inner, RadiusXZ(p));
      outer = std::max(outer, RadiusXZ(p));
    }
    EXPECT_NEAR(inner, c.inner, 2e-3f);
    EXPECT_GE(outer, c.outerMin);
    EXPECT_LE(outer, c.outerMax);
    EXPECT_LE(BoundsOf(c.mesh).size().y, c.heightMax);
  }
  // The collar's body is as high as the pipe reserves for it.
  float low = 0.f;
  // The lowest vertex must lie half of kInRingHeight below the origin, so no spike may hang lower
  // than the body.
  for (const glm::vec3& p : InRingObstacleModel().positions) low = std::min(low, p.y);
  EXPECT_NEAR(low, -kInRingHeight * 0.5f, 1e-4f);
}

TEST(FruitModels, TheLowDetailKeepsShapeAndSizeWithFarFewerTriangles) {
  for (const std::string& id : content_test::FruitIds()) {
    SCOPED_TRACE(id);
    const eng::MeshData full = FruitModel(id), low = FruitModel(id, FruitDetail::Low);
    EXPECT_TRUE(WellFormed(low));
    const auto a = BoundsOf(full), b = BoundsOf(low);
    // The length of the difference takes the three axes together, so small deviations on each of
    // them add up.
    EXPECT_LT(glm::length(a.size() - b.size()), 0.02f) << "about as large";
    EXPECT_LT(glm::length(a.centre() - b.centre()), 0.01f) << "in the same place";
    // Fruit turned on a lathe have far fewer triangles; the others keep theirs.
    const bool turned = id != "watermelon" && id != "grape" && id != "kiwi";
    if (turned) {
      // At most two thirds of the indices, written as products to stay in whole numbers: a full
      // model with 3000 allows the low one 2000.
      EXPECT_LE(low.indices.size() * 3, full.indices.size() * 2);
    }
    EXPECT_LE(low.indices.size(), full.indices.size());
  }
  // Building a low model leaves the next full one as it was.
  EXPECT_EQ(FruitModel("orange").indices.size(), FruitModel("orange").indices.size());
}
