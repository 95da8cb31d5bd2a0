#pragma once
// The renderer's shader programs: lit and unlit meshes (instanced model matrix and colour),
// camera-facing particle quads, and the user-interface overlay.
#include <string>

#include "platform/render/gl/gl.h"

namespace eng::gl {

// Vertex attribute locations shared by the programs and the vertex arrays.
enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kColor = 2,
  kUv = 3,
  // Mesh instances: model-view-projection columns 4..7, normal matrix columns 8..10, colour 11.
  // Billboards: 4 position and size, 5 colour, 6 rotation.
  kInstance0 = 4,
  kInstanceNormal0 = 8,
  kInstanceColor = 11,
};

struct MeshProgram {
  GLuint id = 0;
  GLint mainColor = -1, lightDir = -1, lightColor = -1, ambient = -1;
};

struct BillboardProgram {
  GLuint id = 0;
  GLint viewProj = -1, mainColor = -1, camRight = -1, camUp = -1, round = -1;
};

struct UiProgram {
  GLuint id = 0;
  GLint scale = -1, texture = -1, alphaOnly = -1, font = -1;
};

struct Programs {
  MeshProgram lit;
  MeshProgram unlit;
  BillboardProgram billboard;
  UiProgram ui;        // pictures
  UiProgram uiAlpha;   // a font's coverage
  UiProgram uiGlyphs;  // pictures or coverage (alphaOnly), and the frame's font on unit 1 (u past 2)
  UiProgram uiPlain;   // vertex colour only
};

// Compiles and links every program; false with the driver's log in `error` when one fails.
bool buildPrograms(Programs& out, std::string& error);
void destroyPrograms(Programs& programs);

}  // namespace eng::gl
