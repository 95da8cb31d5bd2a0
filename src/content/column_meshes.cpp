#include "content/column_meshes.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "content/level_templates.h"
#include "platform/render/mesh_builders.h"

namespace Kelu {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

eng::MeshPtr PipeMesh() {
  // Light bands down the pipe so the descent reads even where no fruit is left.
  eng::MeshData data;
  const int bands = 6;
  for (int i = 0; i < bands; ++i) {
    const float h = 2.f / bands;
    const eng::Color c = i % 2 ? eng::rgba8(245, 240, 232) : eng::rgba8(228, 222, 214);
    data.append(eng::meshes::cylinder(0.5f, h, 24, i == 0 || i == bands - 1, c),
                glm::translate(glm::mat4(1.f), {0.f, -1.f + h * (static_cast<float>(i) + 0.5f), 0.f}));
  }
  return data.toMesh("Pipe");
}

eng::MeshPtr FinishPipeMesh() {
  eng::MeshData data;
  const int bands = 10;
  for (int i = 0; i < bands; ++i) {
    const float h = 2.f / bands;
    const eng::Color c = i % 2 ? eng::rgba8(255, 214, 64) : eng::rgba8(255, 255, 255);
    data.append(eng::meshes::cylinder(0.5f, h, 24, i == 0 || i == bands - 1, c),
                glm::translate(glm::mat4(1.f), {0.f, -1.f + h * (static_cast<float>(i) + 0.5f), 0.f}));
  }
  return data.toMesh("FinishPipe");
}

eng::MeshPtr InRingMesh() {
  eng::MeshData data = eng::meshes::tube(0.36f, 0.46f, 0.2f, 32, eng::colors::white);
  // Studs around the collar so it reads as a hazard.
  for (int i = 0; i < 12; ++i) {
    const float a = 2.f * kPi * static_cast<float>(i) / 12.f;
    data.append(eng::meshes::cone(0.045f, 0.08f, 6, eng::rgba8(230, 230, 230)),
                glm::translate(glm::mat4(1.f), {std::cos(a) * 0.46f, 0.f, std::sin(a) * 0.46f}) *
                    glm::rotate(glm::mat4(1.f), -a, {0.f, 1.f, 0.f}) *
                    glm::rotate(glm::mat4(1.f), -kPi / 2.f, {0.f, 0.f, 1.f}) *
                    glm::translate(glm::mat4(1.f), {0.f, 0.04f, 0.f}));
  }
  return data.toMesh("ObstacleInRing");
}

eng::MeshPtr OutRingMesh() {
  eng::MeshData data = eng::meshes::torus(1.08f, 0.05f, 40, 8, eng::colors::white);
  const float inner = kOutRingInnerRadius;
  for (int i = 0; i < 4; ++i) {
    const float a = kPi / 2.f * static_cast<float>(i);
    const glm::mat4 turn = glm::rotate(glm::mat4(1.f), -a, {0.f, 1.f, 0.f});
    data.append(eng::meshes::box({1.08f - inner, 0.12f, 0.12f}, eng::rgba8(235, 235, 235)),
                turn * glm::translate(glm::mat4(1.f), {(inner + 1.08f) / 2.f, 0.f, 0.f}));
    data.append(eng::meshes::cone(0.07f, 0.12f, 6, eng::rgba8(255, 255, 255)),
                turn * glm::translate(glm::mat4(1.f), {inner, 0.f, 0.f}) *
                    glm::rotate(glm::mat4(1.f), kPi / 2.f, {0.f, 0.f, 1.f}));
  }
  return data.toMesh("ObstacleOutRing");
}

eng::MeshPtr SlicerSkinMesh(const std::string& skinId) {
  // Skins get their own shapes from the content models; a plain blade ring stands in.
  eng::MeshData data = eng::meshes::tube(0.46f, 0.5f, 0.06f, 40, eng::colors::white);
  (void)skinId;
  return data.toMesh("Slicer " + skinId);
}

}  // namespace Kelu
