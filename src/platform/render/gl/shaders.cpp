#include "platform/render/gl/shaders.h"

#include <vector>

namespace eng::gl {
namespace {

// Lighting is per vertex and the matrices come premultiplied per instance: the meshes are
// low-poly and the software rasteriser runs vertex shading on one thread. The normal matrix is
// the cofactor of the model matrix, which stays valid for mirrored and zero scales; its length
// does not matter since the normal is normalised.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec4 iMvp0;
layout(location = 5) in vec4 iMvp1;
layout(location = 6) in vec4 iMvp2;
layout(location = 7) in vec4 iMvp3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
uniform vec4 uMainColor;
#ifdef LIT
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
out vec4 vColor;
void main() {
  gl_Position = mat4(iMvp0, iMvp1, iMvp2, iMvp3) * vec4(aPosition, 1.0);
  vec4 c = aColor * uMainColor * iColor;
#ifdef LIT
  vec3 n = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  n *= inversesqrt(max(dot(n, n), 1e-30));
  c.rgb *= uAmbient + uLightColor * max(dot(n, uLightDir), 0.0);
#endif
  vColor = c;
}
)";

const char* kColorFragment = R"(
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* kBillboardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iPositionSize;
layout(location = 5) in vec4 iColor;
layout(location = 6) in float iRotation;
uniform mat4 uViewProj;
uniform vec4 uMainColor;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec4 vColor;
out vec2 vUv;
void main() {
  float c = cos(iRotation), s = sin(iRotation);
  vec2 p = vec2(c * aPosition.x - s * aPosition.y, s * aPosition.x + c * aPosition.y) * iPositionSize.w;
  vec3 world = iPositionSize.xyz + uCamRight * p.x + uCamUp * p.y;
  gl_Position = uViewProj * vec4(world, 1.0);
  vColor = iColor * uMainColor;
  vUv = aUv;
}
)";

const char* kBillboardFragment = R"(
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform int uRound;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uRound != 0) {
    float d = length(vUv - vec2(0.5)) * 2.0;
    c.a *= clamp((1.0 - d) * 3.0, 0.0, 1.0);
    if (c.a <= 0.0) discard;
  }
  fragColor = c;
}
)";

const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;
out highp vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPosition * uScale - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

// Pictures multiply their texels by the vertex colour; ALPHA reads a font's coverage instead.
// With GLYPHS, glyphs of the frame's font come with u moved past 2 and read the font on a unit
// of its own, so text and the pictures around it share draw calls; a triangle is all glyph or
// all picture. A software rasteriser runs both sides of every branch, even one on a uniform, so
// each kind of call has a program of its own and only calls that need it pay for the glyphs'.
const char* kUiFragment = R"(
precision mediump float;
in highp vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
#ifdef GLYPHS
uniform sampler2D uFont;
uniform int uAlphaOnly;
#endif
out vec4 fragColor;
void main() {
#if defined(GLYPHS)
  if (vUv.x >= 2.0) {
    fragColor = vec4(vColor.rgb, vColor.a * textureLod(uFont, vUv - vec2(4.0, 0.0), 0.0).r);
    return;
  }
  vec4 t = texture(uTexture, vUv);
  fragColor = uAlphaOnly != 0 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
#elif defined(ALPHA)
  fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
#else
  fragColor = vColor * texture(uTexture, vUv);
#endif
}
)";

// Quads of one colour (panels, dims, pictures whose texels are all alike): sampling a texture
// is about half of a software rasteriser's cost for an interface fragment.
const char* kUiPlainFragment = R"(
precision mediump float;
in highp vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

GLuint compile(GLenum type, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string("shader compile failed: ") + log.data();
  glDeleteShader(shader);
  return 0;
}

GLuint link(const std::string& defines, const char* vertex, const char* fragment, std::string& error) {
  const std::string header = "#version 300 es\n" + defines;
  const GLuint vs = compile(GL_VERTEX_SHADER, header + vertex, error);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, header + fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string("shader link failed: ") + log.data();
  glDeleteProgram(program);
  return 0;
}

bool buildMesh(MeshProgram& p, bool lit, std::string& error) {
  p.id = link(lit ? "#define LIT\n" : "", kMeshVertex, kColorFragment, error);
  if (!p.id) return false;
  p.mainColor = glGetUniformLocation(p.id, "uMainColor");
  p.lightDir = glGetUniformLocation(p.id, "uLightDir");
  p.lightColor = glGetUniformLocation(p.id, "uLightColor");
  p.ambient = glGetUniformLocation(p.id, "uAmbient");
  return true;
}

}  // namespace

bool buildPrograms(Programs& out, std::string& error) {
  if (!buildMesh(out.lit, true, error) || !buildMesh(out.unlit, false, error)) return false;
  BillboardProgram& b = out.billboard;
  b.id = link("", kBillboardVertex, kBillboardFragment, error);
  if (!b.id) return false;
  b.viewProj = glGetUniformLocation(b.id, "uViewProj");
  b.mainColor = glGetUniformLocation(b.id, "uMainColor");
  b.camRight = glGetUniformLocation(b.id, "uCamRight");
  b.camUp = glGetUniformLocation(b.id, "uCamUp");
  b.round = glGetUniformLocation(b.id, "uRound");
  for (UiProgram* u : {&out.ui, &out.uiAlpha, &out.uiGlyphs}) {
    const char* defines = u == &out.uiGlyphs ? "#define GLYPHS\n" : u == &out.uiAlpha ? "#define ALPHA\n" : "";
    u->id = link(defines, kUiVertex, kUiFragment, error);
    if (!u->id) return false;
    u->scale = glGetUniformLocation(u->id, "uScale");
    u->texture = glGetUniformLocation(u->id, "uTexture");
    u->alphaOnly = glGetUniformLocation(u->id, "uAlphaOnly");
    u->font = glGetUniformLocation(u->id, "uFont");
    if (u->font >= 0) {
      // The font is always on unit 1; set once, so warming the program up samples it there too.
      glUseProgram(u->id);
      glUniform1i(u->font, 1);
      glUseProgram(0);
    }
  }
  UiProgram& plain = out.uiPlain;
  plain.id = link("", kUiVertex, kUiPlainFragment, error);
  if (!plain.id) return false;
  plain.scale = glGetUniformLocation(plain.id, "uScale");
  // Every program is built: the compiler's own tables (several MB in a software driver, kept
  // for as long as the context otherwise) can go. A later compile would bring them back.
  glReleaseShaderCompiler();
  return true;
}

void destroyPrograms(Programs& programs) {
  for (GLuint id : {programs.lit.id, programs.unlit.id, programs.billboard.id, programs.ui.id, programs.uiAlpha.id,
                    programs.uiGlyphs.id, programs.uiPlain.id})
    if (id) glDeleteProgram(id);
  programs = {};
}

}  // namespace eng::gl
