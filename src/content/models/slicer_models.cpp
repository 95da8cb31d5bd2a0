#include "content/models/slicer_models.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/render/mesh_kit.h"

namespace Kelu {
namespace kit = eng::meshkit;
namespace {
constexpr float kLowerEdge = 0.25f;

eng::Color Grey(float shade) { return {shade, shade, shade, 1.f}; }

// The side walls darken toward their lower edge: a dark rim under every blade, so a skin tinted
// white still stands out from the white pipe behind it.
void DarkenLowerEdges(eng::MeshData& m, float y0, float y1, eng::Color edge) {
  const float middle = (y0 + y1) * 0.5f;
  for (std::size_t i = 0; i < m.positions.size(); ++i)
    if (std::abs(m.normals[i].y) < 0.5f && m.positions[i].y < middle) m.colors[i] = edge;
}
}  // namespace

eng::MeshData SlicerSkinModel(std::string_view skinId) {
  const SlicerShape shape = SlicerOutline(skinId);
  eng::MeshData m;
  for (const SlicerPart& part : shape.parts) {
    const float half = shape.height * 0.5f * part.thickness;
    const float y0 = -half, y1 = half + part.lift;
    // Tops catch the light; sides and undersides are a step darker so edges read.
    const eng::Color top = Grey(part.shade), side = Grey(part.shade * 0.7f), bottom = Grey(part.shade * 0.7f);
    eng::MeshData piece = part.kind == SlicerPart::Kind::Band
                              ? kit::Band(part.inner, part.outer, y0, y1, 72, top, side, bottom)
                              : kit::ExtrudePolygon(part.polygon, y0, y1, top, side, bottom, part.dome);
    DarkenLowerEdges(piece, y0, y1, Grey(part.shade * kLowerEdge));
    m.append(piece);
  }
  return m;
}

eng::MeshData SlicerShardModel() {
  // A triangular wedge, slightly skewed so tumbling pieces flash different faces.
  const std::vector<glm::vec2> outline = {{-0.5f, -0.35f}, {0.5f, -0.2f}, {-0.1f, 0.5f}};
  return kit::ExtrudePolygon(outline, -0.15f, 0.15f, Grey(1.f), Grey(0.75f), Grey(0.6f), 0.12f);
}

}  // namespace Kelu
