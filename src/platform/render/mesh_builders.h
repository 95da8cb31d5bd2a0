#pragma once
// Small procedural meshes for game content. Builders return MeshData, which can be combined
// (append with a transform) before it becomes a Mesh. All are low-poly and share vertices where
// the surface is smooth, since the software rasteriser is bound by vertex work. Front faces are
// clockwise as seen from outside.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/mesh.h"

namespace eng {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<Color> colors;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;

  uint32_t addVertex(glm::vec3 position, glm::vec3 normal, Color color, glm::vec2 uv = glm::vec2(0.f));
  void addTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Appends `other` moved by `transform` (normals follow its rotation and scale).
  void append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.f));
  void setColor(Color color);
  // Turns every triangle whose face points against its vertex normals (so builders need not
  // track the winding by hand).
  void orientToNormals();

  void applyTo(Mesh& mesh) const;
  MeshPtr toMesh(std::string name = "Mesh") const;
};

namespace meshes {

// In the xy plane facing -z (towards a camera that looks along +z), centred on the origin.
MeshData quad(glm::vec2 size = glm::vec2(1.f), Color color = colors::white);
// Flat faces, centred on the origin.
MeshData box(glm::vec3 size = glm::vec3(1.f), Color color = colors::white);
// Along the y axis, centred on the origin, smooth sides and flat caps.
MeshData cylinder(float radius = 0.5f, float height = 1.f, int segments = 24, bool caps = true,
                  Color color = colors::white);
// A hollow cylinder (pipe segment, collar, washer) along the y axis, centred on the origin.
MeshData tube(float innerRadius, float outerRadius, float height, int segments = 32, Color color = colors::white);
// A ring about the y axis in the xz plane.
MeshData torus(float majorRadius = 0.5f, float minorRadius = 0.1f, int majorSegments = 32, int minorSegments = 10,
               Color color = colors::white);
// Subdivided icosahedron: 0 -> 20 faces, 1 -> 80, 2 -> 320.
MeshData icosphere(float radius = 0.5f, int subdivisions = 1, Color color = colors::white);
// Along the y axis: base at -height/2, tip at +height/2.
MeshData cone(float radius = 0.5f, float height = 1.f, int segments = 16, Color color = colors::white);

}  // namespace meshes
}  // namespace eng
