/*
 * Checks mesh builders, meshes, materials and mesh renderers as plain data, without drawing
 * anything. Builder output is measured geometrically: a table holds the expected counts of each
 * shape, and one loop tests winding, normals and closedness for its rows. The winding rule there,
 * that the cross product of a triangle's two edges points out of its front, is used again for
 * appended parts and recalculated normals. The other tests are about identity and sharing: ids,
 * versions, and which material a renderer hands out.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <utility>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

using namespace eng;

namespace {

struct Built {
  const char* name;
  MeshData data;
  std::size_t vertices;
  std::size_t triangles;
  bool closed;
};

// The counts follow from the segments. A cylinder of 12 has 2 * 12 side vertices and, for each
// cap, 12 on the rim plus a centre. Each icosphere subdivision turns one triangle into four, 20,
// 80, 320, and a closed ball has half as many vertices as triangles plus two: 80 / 2 + 2 = 42.
std::vector<Built> builtShapes() {
  return {
      {"quad", meshes::quad(), 4, 2, false},
      {"box", meshes::box({1, 2, 3}), 24, 12, true},
      {"cylinder", meshes::cylinder(0.5f, 1.f, 12), 24 + 2 * 13, 24 + 24, true},
      {"open cylinder", meshes::cylinder(0.5f, 1.f, 12, false), 24, 24, false},
      {"tube", meshes::tube(0.4f, 0.5f, 0.2f, 16), 4 * 32, 4 * 32, true},
      {"torus", meshes::torus(0.5f, 0.1f, 16, 6), 96, 192, true},
      {"icosahedron", meshes::icosphere(0.5f, 0), 12, 20, true},
      {"icosphere", meshes::icosphere(0.5f, 1), 42, 80, true},
      {"icosphere 2", meshes::icosphere(0.5f, 2), 162, 320, true},
      {"cone", meshes::cone(0.5f, 1.f, 8), 16 + 9, 16, true},
  };
}

}  // namespace

TEST(MeshBuilders, ShareVerticesAndFaceOutwardClockwise) {
  for (const Built& b : builtShapes()) {
    const MeshData& m = b.data;
    EXPECT_EQ(m.positions.size(), b.vertices) << b.name;
    EXPECT_EQ(m.indices.size(), b.triangles * 3) << b.name;
    ASSERT_EQ(m.normals.size(), m.positions.size()) << b.name;
    ASSERT_EQ(m.colors.size(), m.positions.size()) << b.name;
    // The mean of the vertices, not the centre of volume. For a convex solid it still lies inside,
    // which is all the sign test below needs; for the flat quad that test gives zero, which does
    // not count as inward.
    glm::vec3 centre(0.f);
    for (auto& p : m.positions) centre += p;
    centre /= static_cast<float>(m.positions.size());
    int inward = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const glm::vec3 a = m.positions[m.indices[i]], bb = m.positions[m.indices[i + 1]],
                      c = m.positions[m.indices[i + 2]];
      // Clockwise seen from the front: (b - a) x (c - a) points out of the front face.
      const glm::vec3 face = glm::cross(bb - a, c - a);
      ASSERT_GT(glm::length(face), 0.f) << b.name << " degenerate triangle " << i / 3;
      // Corners of smooth shapes have differing normals, so their sum stands for the triangle.
      // Only its sign against the face matters, hence no normalising.
      const glm::vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
      EXPECT_GT(glm::dot(face, n), 0.f) << b.name << " triangle " << i / 3;
      if (glm::dot(face, (a + bb + c) / 3.f - centre) < 0.f) ++inward;
    }
    // Convex shapes face away from their centre everywhere; the tube and torus face inward only
    // on their inner side.
    if (std::string(b.name) != "tube" && std::string(b.name) != "torus") {
      EXPECT_EQ(inward, 0) << b.name;
    }
    if (b.closed) {
      // Closed: every edge is used once in each direction (positions compared, seams aside).
      std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int> edges;
      auto key = [](glm::vec3 v) {
        // Seam vertices are stored twice and may differ in their last bits. Rounding to a
        // ten-thousandth gives both the same key, and as floats 0 and -0 compare equal too.
        return std::make_tuple(std::round(v.x * 1e4f), std::round(v.y * 1e4f), std::round(v.z * 1e4f));
      };
      for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
          const glm::vec3 p = m.positions[m.indices[i + e]], q = m.positions[m.indices[i + (e + 1) % 3]];
          // A neighbour walks the shared edge the other way, so its +1 and -1 cancel these. An
          // edge with one triangle, or two wound alike, keeps a balance other than zero.
          ++edges[{key(p), key(q)}];
          --edges[{key(q), key(p)}];
        }
      for (auto& [edge, balance] : edges) ASSERT_EQ(balance, 0) << b.name << " has an open edge";
    }
  }
}

TEST(MeshBuilders, SizesAndBounds) {
  const MeshPtr box = meshes::box({1, 2, 3}).toMesh("box");
  // Extents are half sizes, so the radius below is half the box's diagonal: sqrt(0.25 + 1 + 2.25),
  // about 1.871.
  EXPECT_EQ(box->bounds().extents, glm::vec3(0.5f, 1.f, 1.5f));
  EXPECT_EQ(box->bounds().center, glm::vec3(0.f));
  EXPECT_NEAR(box->boundingRadius(), glm::length(glm::vec3(0.5f, 1.f, 1.5f)), 1e-5f);
  for (const glm::vec3& p : meshes::icosphere(2.f, 2).positions) EXPECT_NEAR(glm::length(p), 2.f, 1e-4f);
  for (const glm::vec3& p : meshes::torus(1.f, 0.25f).positions) {
    // Distance from the y axis, which the torus goes round. Less the ring radius it gives the
    // offset within the tube: the point (1.25, 0, 0) is 0.25 out.
    const float ring = glm::length(glm::vec2(p.x, p.z));
    EXPECT_NEAR(glm::length(glm::vec2(ring - 1.f, p.y)), 0.25f, 1e-4f);
  }
  const MeshData quad = meshes::quad({2, 4});
  EXPECT_EQ(quad.positions[2], glm::vec3(1, 2, 0));
  EXPECT_EQ(quad.normals[0], glm::vec3(0, 0, -1));
}

TEST(MeshBuilders, AppendMovesPartsAndKeepsMirroredFacesInFront) {
  MeshData m;
  m.append(meshes::quad(), glm::translate(glm::mat4(1.f), glm::vec3(3, 0, 0)));
  // Two negative scales make a half turn, which keeps the winding. The single one below mirrors
  // and reverses it, so append has to swap the index order for that part or the face check fails.
  m.append(meshes::quad(), glm::scale(glm::mat4(1.f), glm::vec3(-1, 1, -1)));  // turned to face +z
  m.append(meshes::quad(), glm::scale(glm::mat4(1.f), glm::vec3(-1, 1, 1)));   // a mirror image
  ASSERT_EQ(m.positions.size(), 12u);
  EXPECT_EQ(m.positions[0], glm::vec3(2.5f, -0.5f, 0));
  EXPECT_EQ(m.normals[4], glm::vec3(0, 0, 1));
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::vec3 face = glm::cross(m.positions[m.indices[i + 1]] - m.positions[m.indices[i]],
                                      m.positions[m.indices[i + 2]] - m.positions[m.indices[i]]);
    EXPECT_GT(glm::dot(face, m.normals[m.indices[i]]), 0.f);
  }
  EXPECT_EQ(m.indices[6], 4u);  // the second part's indices are offset past the first
}

TEST(Mesh, ChangesBumpTheVersionAndCopiesAreNewMeshes) {
  Mesh mesh;
  const uint32_t v0 = mesh.version();
  meshes::cylinder().applyTo(mesh);
  EXPECT_GT(mesh.version(), v0);
  const uint32_t v1 = mesh.version();
  mesh.setAllColors(colors::red);
  EXPECT_GT(mesh.version(), v1);
  EXPECT_EQ(mesh.colors().back(), colors::red);
  const Mesh copy(mesh);
  EXPECT_NE(copy.id(), mesh.id());
  EXPECT_EQ(copy.positions(), mesh.positions());

  mesh.setSubMeshCount(2);
  mesh.setIndices({0, 1, 2}, 1);
  EXPECT_EQ(mesh.subMeshCount(), 2);
  EXPECT_EQ(mesh.indices(1).size(), 3u);
  // Asking for a sub-mesh beyond the count gives an empty list, not an error.
  EXPECT_TRUE(mesh.indices(5).empty());
}

TEST(Mesh, RecalculatedNormalsFollowTheWinding) {
  Mesh mesh;
  mesh.setPositions({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
  // Triangle 0, 2, 1 has edges (1, 1, 0) and (1, 0, 0), whose cross product is (0, 0, -1).
  mesh.setIndices({0, 2, 1, 0, 3, 2});
  mesh.recalculateNormals();
  for (const auto& n : mesh.normals()) EXPECT_EQ(n, glm::vec3(0, 0, -1));
}

TEST(Material, ACopyIsANewMaterialAndQueuesFollowTransparency) {
  const MaterialPtr a = Material::create(ShaderKind::Unlit, colors::red);
  const MaterialPtr b = a->clone();
  EXPECT_NE(a->id(), b->id());
  EXPECT_EQ(b->color(), colors::red);
  EXPECT_EQ(b->shader(), ShaderKind::Unlit);
  b->setColor(colors::blue);
  EXPECT_EQ(a->color(), colors::red);

  EXPECT_EQ(a->renderQueue(), render_queue::kGeometry);
  a->setTransparent(true);
  EXPECT_EQ(a->renderQueue(), render_queue::kTransparent);
  a->setRenderQueue(render_queue::kBackground);
  EXPECT_EQ(a->renderQueue(), render_queue::kBackground);
  // A queue set by hand wins over the transparency flag; -1 gives the choice back to the flag,
  // which is still on.
  a->setRenderQueue(-1);
  EXPECT_EQ(a->renderQueue(), render_queue::kTransparent);
}

TEST(MeshRenderer, SharedMaterialsAndAnOwnCopy) {
  Runtime rt;
  const MaterialPtr shared = Material::create(ShaderKind::Lit, colors::green);
  Object* o = Object::create("r");
  auto* r = o->addComponent<MeshRenderer>(meshes::box().toMesh(), shared);
  EXPECT_EQ(r->sharedMaterial(), shared);
  EXPECT_EQ(r->materialFor(3), shared);  // the last material covers further sub-meshes

  // The first call to material() gives the renderer a copy of its own; later calls return that
  // same copy, so recolouring it leaves the shared one alone.
  const MaterialPtr own = r->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(r->material(), own);  // made once
  own->setColor(colors::blue);
  EXPECT_EQ(shared->color(), colors::green);

  const MaterialPtr second = Material::create();
  // Setting the shared list also replaces the renderer's own copy, so slot 0 is the shared
  // material again.
  r->setSharedMaterials({shared, second});
  EXPECT_EQ(r->materialFor(1), second);
  EXPECT_EQ(r->materialFor(0), shared);
}
