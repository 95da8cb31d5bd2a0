#pragma once
// The top-view outline of every slicer skin: bands (annuli) and flat polygons in the xz plane at
// scale 1. The 3D skins extrude these and the shop pictures draw them, so both always match.
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace Kelu {

struct SlicerPart {
  enum class Kind { Band, Polygon };
  Kind kind = Kind::Band;
  float inner = 0.f, outer = 0.f;  // Band radii
  std::vector<glm::vec2> polygon;  // Polygon outline, (x, z)
  float shade = 1.f;               // 1 white, lower is a darker accent
  float thickness = 1.f;           // of the skin's height, centred on y = 0
  float lift = 0.f;                // extra height on top (accents sitting on the surface)
  float dome = 0.f;                // a faceted point on the top, in units
};

struct SlicerShape {
  float height = 0.07f;           // full thickness in y
  std::vector<SlicerPart> parts;  // back to front: later parts sit over earlier ones
};

inline constexpr float kSlicerInnerRadius = 0.46f;
inline constexpr float kSlicerMaxRadius = 0.64f;

inline constexpr std::string_view kSlicerSkinIds[] = {"ring",     "saw",  "crescent", "star",   "gear",
                                                      "shuriken", "twin", "diamond",  "flower", "trident"};

// The outline of a catalogue skin id; the plain ring for an unknown id.
SlicerShape SlicerOutline(std::string_view skinId);

}  // namespace Kelu
