#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/render/cylinder_shadow.h"
#include "platform/render/frustum.h"
#include "platform/render/gl/framebuffers.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/gpu_meshes.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/gl/textures.h"
#include "platform/render/gl/ui_atlas.h"
#include "platform/render/gl/warmup.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/picture_trim.h"
#include "platform/render/render_world.h"
#include "platform/render/screen.h"
#include "platform/render/view_cover.h"
#include "platform/render/ui_batch_order.h"
#include "platform/scene/object.h"

namespace eng {
namespace {

enum class ItemKind : uint8_t { MeshInstance, Billboards, MeshParticles };

// How a backdrop camera's meshes are drawn inside another camera's pass: at the far plane after
// the opaque queues (only where those drew nothing), or first, without depth, when they paint
// every pixel anyway: no colour clear under them then, and no depth test on a full view.
enum class Backdrop : uint8_t { None, AtFarPlane, First };

struct DrawItem {
  int queue = 0;
  float depth = 0.f;  // view-space distance, for back-to-front queues
  ItemKind kind = ItemKind::MeshInstance;
  const Material* material = nullptr;
  const Mesh* mesh = nullptr;
  int subMesh = 0;
  const glm::mat4* model = nullptr;
  const ParticleSystem* particles = nullptr;
};

struct Batch {
  ItemKind kind = ItemKind::MeshInstance;
  const Material* material = nullptr;
  const gl::GpuMesh* gpu = nullptr;
  int subMesh = 0;
  std::size_t byteOffset = 0;
  int instances = 0;
  int queue = 0;
  bool round = false;
  bool backdrop = false;  // a backdrop camera's mesh
};

// Ids of pictures in the interface atlas; the others come from gl::Textures.
constexpr TextureId kAtlasBit = 0x80000000u;
// Overlay draw keys are a GL texture name times two plus one for alpha-only textures; GL never
// names a texture 0, so key 0 marks quads of plain vertex colour.
constexpr uint32_t kPlainKey = 0;

// Glyphs of the frame's font: their key until they take their neighbours', and how far their
// u moves so the shader tells them from pictures (atlas coordinates stay within 0..1).
constexpr uint32_t kGlyphKey = UINT32_MAX;
// Draw calls a frame should stay within (3D and overlay together).
constexpr int kDrawCallBudget = 15;
constexpr float kGlyphU = 4.f;

// Plain quads get a call of their own once they cover this share of the target (a dim, a panel).
constexpr float kPlainFromShare = 1.f / 16.f;

// Pixels the batch's triangles cover, overlaps counted each time.
// The pixels of triangle (i0, i1, i2) of `vertices`; 0 for indices past them.
float triangleArea(const std::vector<UiVertex>& vertices, uint32_t i0, uint32_t i1, uint32_t i2) {
  if (std::max({i0, i1, i2}) >= vertices.size()) return 0.f;
  const glm::vec2 a = vertices[i0].position, e1 = vertices[i1].position - a, e2 = vertices[i2].position - a;
  return std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
}

float coveredPixels(const UiDrawList& list, const UiBatch& b) {
  float area = 0.f;
  for (uint32_t k = b.firstIndex; k + 2 < b.firstIndex + b.indexCount && k + 2 < list.indices.size(); k += 3)
    area += triangleArea(list.vertices, list.indices[k], list.indices[k + 1], list.indices[k + 2]);
  return area;
}

// Whether triangles (a, b, c) and (d, e, f) of opaque vertices form an axis-aligned rectangle that
// holds the whole target: two halves of it that share a diagonal.
bool coversTarget(const UiDrawList& list, const uint32_t* t, float width, float height) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 6; ++i) {
    if (t[i] >= list.vertices.size()) return false;
    const UiVertex& v = list.vertices[t[i]];
    // Corners at or beyond the target's edges only (rejects most triangles at the first vertex).
    if ((v.position.x > 0.f && v.position.x < width) || (v.position.y > 0.f && v.position.y < height)) return false;
    if (v.color.a < 1.f || v.uv.x < 0.f || v.uv.x > 1.f || v.uv.y < 0.f || v.uv.y > 1.f) return false;
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  if (x0 > 0.f || y0 > 0.f || x1 < width || y1 < height) return false;
  auto corner = [&](uint32_t i) {
    const glm::vec2 p = list.vertices[i].position;
    return (p.x == x0 || p.x == x1) && (p.y == y0 || p.y == y1);
  };
  for (int i = 0; i < 6; ++i)
    if (!corner(t[i])) return false;
  auto distinct = [](const uint32_t* tri, const UiDrawList& l) {
    const glm::vec2 a = l.vertices[tri[0]].position, b = l.vertices[tri[1]].position, c = l.vertices[tri[2]].position;
    return a != b && b != c && a != c;
  };
  if (!distinct(t, list) || !distinct(t + 3, list)) return false;
  // The corner each triangle leaves out: opposite ones, else the halves overlap and leave a gap.
  auto missing = [&](const uint32_t* tri) {
    bool seen[4] = {};
    for (int i = 0; i < 3; ++i) {
      const glm::vec2 p = list.vertices[tri[i]].position;
      seen[(p.x == x1 ? 1 : 0) + (p.y == y1 ? 2 : 0)] = true;
    }
    for (int i = 0; i < 4; ++i)
      if (!seen[i]) return i;
    return -1;
  };
  const int m0 = missing(t), m1 = missing(t + 3);
  return m0 >= 0 && m1 >= 0 && m0 + m1 == 3;
}

bool sortedQueue(int queue) { return queue >= render_queue::kFirstSorted; }

bool drawsBefore(const DrawItem& a, const DrawItem& b) {
  if (a.queue != b.queue) return a.queue < b.queue;
  if (sortedQueue(a.queue) && a.depth != b.depth) return a.depth > b.depth;
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.material->shader() != b.material->shader()) return a.material->shader() < b.material->shader();
  if (a.material->id() != b.material->id()) return a.material->id() < b.material->id();
  const uint64_t am = a.mesh ? a.mesh->id() : 0, bm = b.mesh ? b.mesh->id() : 0;
  if (am != bm) return am < bm;
  if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
  // Within a batch, near first: hidden fragments then fail the depth test before shading.
  if (a.depth != b.depth) return a.depth < b.depth;
  // Equal keys: keep a stable order between frames (the set's slots are not ordered).
  if (a.particles && b.particles) return a.particles->instanceId() < b.particles->instanceId();
  return false;
}

// One mesh instance: model-view-projection, the normal matrix (cofactors of the model's 3x3,
// signed so mirrored models keep outward normals) and a colour.
void appendInstance(std::vector<float>& out, const glm::mat4& viewProj, const glm::mat4& model, const Color& color) {
  const glm::mat4 mvp = viewProj * model;
  const float* f = glm::value_ptr(mvp);
  out.insert(out.end(), f, f + 16);
  const glm::vec3 a(model[0]), b(model[1]), c(model[2]);
  glm::vec3 n0 = glm::cross(b, c), n1 = glm::cross(c, a), n2 = glm::cross(a, b);
  if (glm::dot(a, n0) < 0.f) {
    n0 = -n0;
    n1 = -n1;
    n2 = -n2;
  }
  out.insert(out.end(), {n0.x, n0.y, n0.z, n1.x, n1.y, n1.z, n2.x, n2.y, n2.z, color.r, color.g, color.b, color.a});
}

float maxAxisScale(const glm::mat4& m) {
  const float sx = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
  const float sy = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
  const float sz = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
  return std::sqrt(std::max({sx, sy, sz}));
}

// GL state changes cost a driver round trip each; only send the ones that change something.
struct StateCache {
  int blend = -1, depthTest = -1, depthWrite = -1, cull = -1;
  GLuint program = ~0u, vao = ~0u;

  void setBlend(bool on) {
    if (blend == static_cast<int>(on)) return;
    blend = on;
    on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
  }
  void setDepth(bool test, bool write) {
    if (depthTest != static_cast<int>(test)) {
      depthTest = test;
      test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    }
    if (depthWrite != static_cast<int>(write)) {
      depthWrite = write;
      glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
  }
  void setCull(CullMode mode) {
    if (cull == static_cast<int>(mode)) return;
    if (mode == CullMode::Off) {
      glDisable(GL_CULL_FACE);
    } else {
      if (cull < 0 || cull == static_cast<int>(CullMode::Off)) glEnable(GL_CULL_FACE);
      glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    cull = static_cast<int>(mode);
  }
  void useProgram(GLuint id) {
    if (program == id) return;
    program = id;
    glUseProgram(id);
  }
  void bindVertexArray(GLuint id) {
    if (vao == id) return;
    vao = id;
    glBindVertexArray(id);
  }
};

}  // namespace

struct Renderer::Impl {
  RenderTarget target;
  int requestedSamples = 0;
  int maxSamples = 0;
  bool ok = false;
  std::string error;
  const UiDrawList* overlay = nullptr;
  // What the frame draws of it: the overlay itself, or `trimmedOverlay` when it holds mostly
  // clear pictures, drawn as the rectangles that hold their ink.
  const UiDrawList* frameOverlay = nullptr;
  UiDrawList trimmedOverlay;
  std::vector<PictureTrim> trims;  // by the id of a picture with a texture of its own
  // Screen rectangles, whole pixels, that an opaque picture of batch `batch` paints over.
  struct Hole {
    glm::vec2 lo, hi;
    uint32_t batch;
  };
  static constexpr std::size_t kMostHoles = 8;
  static constexpr float kLeastHole = 16.f;  // pixels a side
  std::vector<Hole> holes;
  FrameStats stats;

  gl::Programs programs;
  gl::GpuMeshes meshes;
  std::unique_ptr<gl::Textures> textures;
  std::unique_ptr<gl::UiAtlas> atlas;
  int whiteEntry = -1;  // the white texture's place in the atlas, for untextured quads
  gl::Framebuffer msaa;
  gl::Framebuffer resolve;  // between the multisampled buffer and the window
  GLuint instanceBuffer = 0;
  std::size_t instanceBufferSize = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  StateCache state;
  MaterialPtr defaultParticleMaterial;

  // Every state combination the frames can draw with, warmed up one a frame from the first; and
  // the ones drawn with so far, warm-ups included.
  std::vector<gl::DrawState> warmups;
  std::size_t nextWarmup = 0;
  gl::DrawStates drawnStates;
  gl::WarmupInputs warmupInputs;
  std::unique_ptr<Mesh> warmupMesh;

  // Per-frame scratch, kept between frames so a steady frame allocates nothing.
  std::vector<Camera*> cameras;
  std::vector<const Camera*> backdrops;  // cameras drawn inside another's pass this frame
  std::vector<DrawItem> items;
  std::vector<SolidCylinder> cylinders;  // the occluders the camera draws
  std::vector<CylinderShadow> shadows;
  std::vector<Batch> batches;
  std::vector<float> instanceData;
  std::vector<uint64_t> releasedMeshes;
  std::vector<uint8_t> rowScratch;
  std::vector<UiVertex> uiVertices;
  std::vector<uint8_t> uiMapped;
  std::vector<uint32_t> uiKeys;
  UiBatchOrder uiOrder;
  // The overlay's index from which it alone decides every pixel, when it holds an opaque quad
  // over the whole target (a shop's sky, an ad's backdrop): nothing under that is drawn.
  bool overlayCovers = false;
  uint32_t coverFrom = 0;
  bool frameDrawn = false;

  bool softwareRasteriser = false;

  int effectiveSamples() const {
    const int wanted = requestedSamples < 0 ? (softwareRasteriser ? 0 : 4) : requestedSamples;
    return wanted > 1 ? std::min(wanted, maxSamples) : 0;
  }
  GLuint drawFramebuffer() const { return effectiveSamples() > 1 && msaa.valid() ? msaa.id() : target.framebuffer; }
  GLuint readFramebuffer() const {
    return effectiveSamples() > 1 && target.framebuffer == 0 && resolve.valid() ? resolve.id() : target.framebuffer;
  }

  void init();
  void shutdown();
  gl::DrawState batchState(ItemKind kind, ShaderKind shader, bool transparent, bool depthTest,
                           Backdrop backdrop = Backdrop::None) const;
  gl::DrawState overlayState(uint32_t key, bool withGlyphs = false) const;
  void listWarmups();
  void warmUpNext();
  void drawingWith(const gl::DrawState& s) {
    if (drawnStates.add(s)) ++stats.newStates;
  }
  void drawCamera(const Camera& camera);
  void collect(const Camera& camera, const glm::mat4& view, const glm::mat4& viewProj);
  void castShadows(const Camera& camera, const Frustum& frustum);
  bool inShadow(glm::vec3 centre, float radius) const;
  // A backdrop's batches go after those already built, meshes only.
  void buildBatches(const glm::mat4& viewProj, bool backdrop = false);
  const Camera* backdropOf(const Camera& camera) const;
  bool backdropGoesFirst(const Camera& behind, const glm::mat4& behindViewProj) const;
  void drawBatches(const Camera& camera, const glm::mat4& viewProj, Backdrop backdrop);
  bool trimmable(const UiBatch& b) const;
  bool holdsOpaque(const UiBatch& b) const;
  bool uniformPicture(const UiBatch& b) const;
  bool trimQuad(const UiDrawList& list, const uint32_t* t, const PictureTrim& trim);
  void findHoles(const UiDrawList& list);
  bool cutHole(const UiDrawList& list, const uint32_t* t, uint32_t batch);
  const UiDrawList* trimOverlay(const UiDrawList& list);
  void findCover();
  bool atlasPictureIs(const UiBatch& b, bool uniform) const;
  bool opaqueTexture(const UiBatch& b) const;
  void drawOverlay();
  void joinGlyphsToPictures(const UiDrawList& list, GLuint font, bool plainToo);
  bool holdsGlyphs(const UiDraw& draw) const;
  void countPixels(const UiDraw& draw);
  void finishFrame();
  void uploadInstances();
};

void Renderer::Impl::init() {
  if (!buildPrograms(programs, error)) {
    log::error("Renderer: " + error);
    return;
  }
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
    const std::string renderer = name;
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
      if (renderer.find(soft) != std::string::npos) softwareRasteriser = true;
  }
  textures = std::make_unique<gl::Textures>();
  atlas = std::make_unique<gl::UiAtlas>(gl::UiAtlas::pageHeightFor(target.width));
  const uint8_t white[4] = {255, 255, 255, 255};
  whiteEntry = atlas->add(1, 1, white);
  glGenBuffers(1, &instanceBuffer);
  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glGenBuffers(1, &uiIbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  defaultParticleMaterial = Material::create(ShaderKind::Unlit);
  defaultParticleMaterial->setTransparent(true);
  items.reserve(1024);
  cylinders.reserve(64);
  shadows.reserve(64);
  backdrops.reserve(8);
  batches.reserve(256);
  holes.reserve(kMostHoles);
  instanceData.reserve(1024 * 29);
  detail::listenForReleasedMeshes(true);
  listWarmups();
  ok = true;
}

// How a batch draws, from its kind and its material: the one place the 3D draws' state is chosen.
gl::DrawState Renderer::Impl::batchState(ItemKind kind, ShaderKind shader, bool transparent, bool depthTest,
                                         Backdrop backdrop) const {
  gl::DrawState s;
  const bool billboards = kind == ItemKind::Billboards;
  s.program = billboards ? programs.billboard.id : shader == ShaderKind::Lit ? programs.lit.id : programs.unlit.id;
  s.vertices = billboards ? gl::VertexKind::Billboard : gl::VertexKind::Mesh;
  s.blend = transparent;
  // A backdrop at the far plane is tested against what the camera drew (depth 1 passes only where
  // it drew nothing); one drawn first is not tested. Neither touches the depth. (Without a depth
  // test GL writes no depth either.)
  s.depthTest = backdrop == Backdrop::First ? false : depthTest || backdrop == Backdrop::AtFarPlane;
  s.depthWrite = s.depthTest && !transparent && backdrop == Backdrop::None;
  return s;
}

// How an overlay draw with this key draws.
gl::DrawState Renderer::Impl::overlayState(uint32_t key, bool withGlyphs) const {
  gl::DrawState s;
  s.program = key == kPlainKey ? programs.uiPlain.id
              : withGlyphs     ? programs.uiGlyphs.id
              : (key & 1u)     ? programs.uiAlpha.id
                               : programs.ui.id;
  s.vertices = gl::VertexKind::Ui;
  s.texture = key == kPlainKey ? gl::TextureKind::None : (key & 1u) ? gl::TextureKind::Alpha : gl::TextureKind::Rgba;
  s.blend = true;
  return s;
}

void Renderer::Impl::listWarmups() {
  // The overlay first: the loading screen draws it from the first frame on.
  for (uint32_t key : {2u, 3u, kPlainKey}) warmups.push_back(overlayState(key));
  for (ItemKind kind : {ItemKind::MeshInstance, ItemKind::Billboards, ItemKind::MeshParticles})
    for (ShaderKind shader : {ShaderKind::Lit, ShaderKind::Unlit})
      for (bool transparent : {false, true})
        for (bool depthTest : {true, false})
          for (Backdrop backdrop : {Backdrop::None, Backdrop::AtFarPlane, Backdrop::First}) {
            const gl::DrawState s = batchState(kind, shader, transparent, depthTest, backdrop);
            if (std::find(warmups.begin(), warmups.end(), s) == warmups.end()) warmups.push_back(s);
          }
  // Frames over the draw-call budget draw text with the pictures around it.
  for (uint32_t key : {2u, 3u}) warmups.push_back(overlayState(key, true));

  // What the warm-up draws bind: arrays of each vertex layout, a zero instance, and textures of
  // each kind the frames bind, made the way the frames' own are.
  warmupMesh = std::make_unique<Mesh>("Warm-up");
  warmupMesh->setPositions({glm::vec3(0.f), glm::vec3(0.f), glm::vec3(0.f)});
  warmupMesh->setIndices({0, 1, 2});
  const gl::GpuMesh* mesh = meshes.get(*warmupMesh);
  const gl::GpuMesh& quad = meshes.billboardQuad();
  gl::WarmupInputs& in = warmupInputs;
  in.meshVao = mesh ? mesh->vao : 0;
  in.meshIndexType = mesh ? mesh->indexType : GL_UNSIGNED_SHORT;
  in.billboardVao = quad.vao;
  in.billboardIndexType = quad.indexType;
  in.uiVao = uiVao;
  in.uiVbo = uiVbo;
  in.uiVertexBytes = static_cast<GLsizei>(sizeof(UiVertex));
  glGenBuffers(1, &in.instances);
  glBindBuffer(GL_ARRAY_BUFFER, in.instances);
  const float zeros[gl::kModelInstanceStride / sizeof(float)] = {};
  glBufferData(GL_ARRAY_BUFFER, sizeof zeros, zeros, GL_STATIC_DRAW);
  const uint8_t white[4] = {255, 255, 255, 255};
  in.rgba = {atlas->texture(whiteEntry), textures->name(textures->create(1, 1, white, false))};
  in.alpha = textures->name(textures->create(1, 1, white, true));
}

void Renderer::Impl::warmUpNext() {
  if (nextWarmup >= warmups.size()) return;
  const gl::DrawState& s = warmups[nextWarmup++];
  gl::warmUp(s, warmupInputs);
  drawnStates.add(s);
  state = {};  // the warm-up left its own state behind
}

void Renderer::Impl::shutdown() {
  if (!ok) return;
  detail::listenForReleasedMeshes(false);
  meshes.releaseAll();
  textures.reset();
  atlas.reset();
  msaa.release();
  resolve.release();
  glDeleteBuffers(1, &instanceBuffer);
  glDeleteBuffers(1, &warmupInputs.instances);
  glDeleteVertexArrays(1, &uiVao);
  glDeleteBuffers(1, &uiVbo);
  glDeleteBuffers(1, &uiIbo);
  gl::destroyPrograms(programs);
  ok = false;
}

namespace {

// Whether every sub-mesh draws opaque and into the depth buffer, so what lies behind it fails
// the depth test.
bool drawsSolid(const MeshRenderer& r, const Mesh& mesh) {
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const Material* m = r.materialFor(s).get();
    if (!m || m->transparent() || !m->depthTest() || sortedQueue(m->renderQueue())) return false;
  }
  return mesh.subMeshCount() > 0;
}

}  // namespace

// The shadows of the occluders this camera draws, for the renderers behind them.
void Renderer::Impl::castShadows(const Camera& camera, const Frustum& frustum) {
  cylinders.clear();
  shadows.clear();
  const auto& world = detail::renderWorld();
  if (camera.orthographic || world.occluders.size() == 0) return;
  for (const MeshRenderer* r : world.occluders.items()) {
    const Object& object = r->gameObject();
    if (!camera.drawsLayer(object.layer())) continue;
    const Mesh* mesh = r->sharedMesh().get();
    if (!mesh || mesh->vertexCount() == 0 || !drawsSolid(*r, *mesh)) continue;
    const glm::mat4& model = object.transform().localToWorldMatrix();
    const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh->bounds().center, 1.f));
    if (!frustum.intersectsSphere(centre, mesh->boundingRadius() * maxAxisScale(model))) continue;
    const glm::vec3 x(model[0]), y(model[1]), z(model[2]);
    const float lx = glm::length(x), ly = glm::length(y), lz = glm::length(z);
    if (!(lx > 0.f && ly > 0.f && lz > 0.f)) continue;
    // Sheared, the cross-section is no circle round the axis.
    if (std::abs(glm::dot(x, y)) > 1e-4f * lx * ly || std::abs(glm::dot(z, y)) > 1e-4f * lz * ly) continue;
    const float halfHeight = r->occluderHalfHeight() * ly;
    cylinders.push_back(
        SolidCylinder{glm::vec3(model[3]), y / ly, r->occluderRadius() * std::min(lx, lz), -halfHeight, halfHeight});
  }
  joinStackedCylinders(cylinders);
  const Transform& eye = camera.transform();
  for (const SolidCylinder& c : cylinders) {
    CylinderShadow shadow(c, eye.position(), eye.forward(), camera.nearClipPlane);
    if (shadow.valid()) shadows.push_back(shadow);
  }
}

bool Renderer::Impl::inShadow(glm::vec3 centre, float radius) const {
  for (const CylinderShadow& s : shadows)
    if (s.hides(centre, radius)) return true;
  return false;
}

void Renderer::Impl::collect(const Camera& camera, const glm::mat4& view, const glm::mat4& viewProj) {
  items.clear();
  const float pixelsPerUnitAtDepth1 = camera.projectionMatrix()[1][1] * camera.pixelRect().w * 0.5f;
  const Frustum frustum(viewProj);
  castShadows(camera, frustum);
  const auto& world = detail::renderWorld();
  for (const MeshRenderer* r : world.renderers.items()) {
    const Object& object = r->gameObject();
    if (!camera.drawsLayer(object.layer())) continue;
    const Mesh* mesh = r->sharedMesh().get();
    if (!mesh || mesh->vertexCount() == 0) continue;
    const glm::mat4& model = object.transform().localToWorldMatrix();
    const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh->bounds().center, 1.f));
    if (!frustum.intersectsSphere(centre, mesh->boundingRadius() * maxAxisScale(model))) {
      ++stats.culled;
      continue;
    }
    const float depth = (view * glm::vec4(centre, 1.f)).z;
    if (const Mesh* low = r->lowDetailMesh().get(); low && low->vertexCount() > 0) {
      // Diameter on screen in pixels: the projection's y scale over the view depth (none when
      // orthographic) times half the viewport's height.
      const float radius = mesh->boundingRadius() * maxAxisScale(model);
      const float perDepth = camera.orthographic ? 1.f : std::max(depth, 1e-4f);
      if (2.f * radius * pixelsPerUnitAtDepth1 / perDepth < r->lowDetailBelowPixels()) mesh = low;
    }
    // Behind an occluder: what tests depth would only fail it.
    bool hidden = false;
    if (!shadows.empty() && r->occluderRadius() <= 0.f) {
      const glm::vec3 at =
          mesh == r->sharedMesh().get() ? centre : glm::vec3(model * glm::vec4(mesh->bounds().center, 1.f));
      hidden = inShadow(at, mesh->boundingRadius() * maxAxisScale(model));
    }
    bool skipped = false, drawn = false;
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      const Material* material = r->materialFor(s).get();
      if (!material || mesh->indices(s).empty()) continue;
      if (hidden && material->depthTest()) {
        skipped = true;
        continue;
      }
      items.push_back(
          DrawItem{material->renderQueue(), depth, ItemKind::MeshInstance, material, mesh, s, &model, nullptr});
      drawn = true;
    }
    if (skipped && !drawn) ++stats.occluded;
  }
  for (const ParticleSystem* ps : world.particleSystems.items()) {
    if (ps->particleCount() == 0 || !ps->renderer.enabled) continue;
    const Object& object = ps->gameObject();
    if (!camera.drawsLayer(object.layer())) continue;
    const Material* material = ps->renderer.material ? ps->renderer.material.get() : defaultParticleMaterial.get();
    const bool asMeshes = ps->renderer.renderMode == ParticleRenderMode::Mesh && ps->renderer.mesh &&
                          ps->renderer.mesh->vertexCount() > 0;
    const float depth = (view * glm::vec4(object.transform().position(), 1.f)).z;
    items.push_back(DrawItem{material->renderQueue(), depth, asMeshes ? ItemKind::MeshParticles : ItemKind::Billboards,
                             material, asMeshes ? ps->renderer.mesh.get() : nullptr, 0, nullptr, ps});
  }
  std::sort(items.begin(), items.end(), drawsBefore);
}

void Renderer::Impl::buildBatches(const glm::mat4& viewProj, bool backdrop) {
  if (!backdrop) {
    batches.clear();
    instanceData.clear();
  }
  for (std::size_t i = 0; i < items.size();) {
    const DrawItem& first = items[i];
    if (backdrop && first.kind != ItemKind::MeshInstance) {
      ++i;
      continue;
    }
    Batch batch;
    batch.queue = first.queue;
    batch.backdrop = backdrop;
    batch.kind = first.kind;
    batch.material = first.material;
    batch.subMesh = first.subMesh;
    batch.byteOffset = instanceData.size() * sizeof(float);
    if (first.kind == ItemKind::MeshInstance) {
      batch.gpu = meshes.get(*first.mesh);
      std::size_t j = i;
      for (; j < items.size(); ++j) {
        const DrawItem& it = items[j];
        if (it.kind != ItemKind::MeshInstance || it.material != first.material || it.mesh != first.mesh ||
            it.subMesh != first.subMesh || it.queue != first.queue)
          break;
        appendInstance(instanceData, viewProj, *it.model, colors::white);
      }
      batch.instances = static_cast<int>(j - i);
      stats.meshRenderers += batch.instances;
      i = j;
    } else {
      const ParticleSystem& ps = *first.particles;
      const bool local = ps.main.simulationSpace == SimulationSpace::Local;
      const glm::mat4& toWorld = ps.transform().localToWorldMatrix();
      if (first.kind == ItemKind::Billboards) {
        batch.gpu = &meshes.billboardQuad();
        batch.round = ps.renderer.roundBillboards;
        const float scale = local ? maxAxisScale(toWorld) : 1.f;
        for (const Particle& p : ps.particles()) {
          const glm::vec3 pos = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.f)) : p.position;
          instanceData.insert(instanceData.end(), {pos.x, pos.y, pos.z, p.size * scale, p.color.r, p.color.g, p.color.b,
                                                   p.color.a, glm::radians(p.rotation)});
        }
      } else {
        batch.gpu = meshes.get(*first.mesh);
        for (const Particle& p : ps.particles()) {
          glm::mat4 m = glm::translate(glm::mat4(1.f), p.position) *
                        glm::mat4_cast(glm::angleAxis(glm::radians(p.rotation), p.axis));
          m = glm::scale(m, glm::vec3(p.size));
          if (local) m = toWorld * m;
          appendInstance(instanceData, viewProj, m, p.color);
        }
      }
      batch.instances = ps.particleCount();
      stats.particles += batch.instances;
      ++i;
    }
    if (batch.gpu && batch.instances > 0) batches.push_back(batch);
  }
}

void Renderer::Impl::uploadInstances() {
  const std::size_t bytes = instanceData.size() * sizeof(float);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  if (bytes > instanceBufferSize) {
    instanceBufferSize = std::max(bytes, instanceBufferSize * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBufferSize), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBufferSize), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData.data());
}

void Renderer::Impl::drawBatches(const Camera& camera, const glm::mat4& viewProj, Backdrop backdrop) {
  if (batches.empty()) return;
  uploadInstances();

  const Light* light = Light::main();
  const glm::vec3 toLight = light ? -light->transform().forward() : glm::vec3(0.f, 1.f, 0.f);
  const glm::vec3 lightColor = light ? glm::vec3(light->color) * light->intensity : glm::vec3(0.f);
  const glm::vec3 ambient = glm::vec3(RenderSettings::ambientLight());
  const glm::quat camRotation = camera.transform().rotation();
  const glm::vec3 camRight = camRotation * glm::vec3(1.f, 0.f, 0.f);
  const glm::vec3 camUp = camRotation * glm::vec3(0.f, 1.f, 0.f);
  bool litReady = false, unlitReady = false, billboardReady = false;
  bool atFarPlane = false;

  for (const Batch& b : batches) {
    if (backdrop == Backdrop::AtFarPlane && b.backdrop != atFarPlane) {
      atFarPlane = b.backdrop;
      glDepthRangef(atFarPlane ? 1.f : 0.f, 1.f);
    }
    const Material& m = *b.material;
    const Color color = m.color();
    const gl::DrawState drawn =
        batchState(b.kind, m.shader(), m.transparent(), m.depthTest(), b.backdrop ? backdrop : Backdrop::None);
    drawingWith(drawn);
    if (b.kind == ItemKind::Billboards) {
      const gl::BillboardProgram& p = programs.billboard;
      state.useProgram(drawn.program);
      if (!billboardReady) {
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(p.camRight, 1, glm::value_ptr(camRight));
        glUniform3fv(p.camUp, 1, glm::value_ptr(camUp));
        billboardReady = true;
      }
      glUniform4fv(p.mainColor, 1, glm::value_ptr(color));
      glUniform1i(p.round, b.round ? 1 : 0);
      state.setCull(CullMode::Off);
    } else {
      const bool lit = m.shader() == ShaderKind::Lit;
      const gl::MeshProgram& p = lit ? programs.lit : programs.unlit;
      state.useProgram(drawn.program);
      bool& ready = lit ? litReady : unlitReady;
      if (!ready) {
        if (lit) {
          glUniform3fv(p.lightDir, 1, glm::value_ptr(toLight));
          glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
          glUniform3fv(p.ambient, 1, glm::value_ptr(ambient));
        }
        ready = true;
      }
      glUniform4fv(p.mainColor, 1, glm::value_ptr(color));
      state.setCull(m.cull());
    }
    state.setBlend(drawn.blend);
    state.setDepth(drawn.depthTest, drawn.depthWrite);
    state.bindVertexArray(b.gpu->vao);
    pointInstanceAttributes(
        b.kind == ItemKind::Billboards ? gl::InstanceLayout::Billboard : gl::InstanceLayout::ModelAndColor,
        instanceBuffer, b.byteOffset);
    const auto sub = static_cast<std::size_t>(b.kind == ItemKind::MeshInstance ? b.subMesh : 0);
    if (sub >= b.gpu->subMeshes.size()) continue;
    const gl::GpuMesh::Range range = b.gpu->subMeshes[sub];
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.count), b.gpu->indexType,
                            reinterpret_cast<const void*>(static_cast<std::size_t>(range.first) * b.gpu->indexSize()),
                            b.instances);
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(range.count / 3) * b.instances;
    stats.instances += b.instances;
  }
  if (atFarPlane) glDepthRangef(0.f, 1.f);
}

const Camera* Renderer::Impl::backdropOf(const Camera& camera) const {
  const Camera* behind = camera.backdrop.get();
  if (!behind || behind == &camera || behind->pixelRect() != camera.pixelRect()) return nullptr;
  return std::find(cameras.begin(), cameras.end(), behind) != cameras.end() ? behind : nullptr;
}

// Whether the backdrop's meshes paint every pixel under what the camera draws, so they can go
// first without a colour clear: one of them an opaque quad over the whole view.
bool Renderer::Impl::backdropGoesFirst(const Camera& behind, const glm::mat4& behindViewProj) const {
  const glm::vec4 r = behind.pixelRect();
  const int w = static_cast<int>(std::lround(r.z)), h = static_cast<int>(std::lround(r.w));
  for (const DrawItem& it : items) {
    if (it.kind != ItemKind::MeshInstance || it.material->transparent() || sortedQueue(it.queue)) continue;
    if (meshCoversView(*it.mesh, behindViewProj * *it.model, w, h)) return true;
  }
  return false;
}

void Renderer::Impl::drawCamera(const Camera& camera) {
  const glm::vec4 r = camera.pixelRect();
  const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
  const int w = static_cast<int>(std::lround(r.z)), h = static_cast<int>(std::lround(r.w));
  if (w <= 0 || h <= 0) return;
  ++stats.cameras;
  glViewport(x, y, w, h);
  const Camera* behind = backdropOf(camera);
  const glm::mat4 view = camera.worldToCameraMatrix();
  const glm::mat4 viewProj = camera.projectionMatrix() * view;
  collect(camera, view, viewProj);
  buildBatches(viewProj);
  Backdrop backdrop = Backdrop::None;
  if (behind) {
    ++stats.cameras;
    const std::size_t built = batches.size();
    const auto transparent = std::find_if(batches.begin(), batches.end(),
                                          [](const Batch& b) { return b.queue >= render_queue::kFirstSorted; });
    const std::size_t split = static_cast<std::size_t>(transparent - batches.begin());
    const glm::mat4 behindView = behind->worldToCameraMatrix();
    const glm::mat4 behindViewProj = behind->projectionMatrix() * behindView;
    collect(*behind, behindView, behindViewProj);
    backdrop = backdropGoesFirst(*behind, behindViewProj) ? Backdrop::First : Backdrop::AtFarPlane;
    buildBatches(behindViewProj, true);
    // First, or after the opaque queues and before the transparent ones.
    const std::size_t at = backdrop == Backdrop::First ? 0 : split;
    std::rotate(batches.begin() + static_cast<std::ptrdiff_t>(at), batches.begin() + static_cast<std::ptrdiff_t>(built),
                batches.end());
  }
  const Camera& clearing = behind && behind->clearFlags == CameraClear::SolidColor ? *behind : camera;
  if (clearing.clearFlags != CameraClear::Nothing) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    state.setDepth(state.depthTest == 1, true);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (clearing.clearFlags == CameraClear::SolidColor && backdrop != Backdrop::First) {
      const Color c = clearing.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      bits |= GL_COLOR_BUFFER_BIT;
      ++stats.colourClears;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
  }
  drawBatches(camera, viewProj, backdrop);
}

// Whether the batch's atlas picture is opaque (or uniform, with `uniform`): white and unknown ids
// (which draw white) are both; glyphs and pictures of their own are not looked into.
bool Renderer::Impl::atlasPictureIs(const UiBatch& b, bool uniform) const {
  if (b.alphaOnlyTexture) return false;
  if (b.texture == kWhiteTexture) return true;
  if (!(b.texture & kAtlasBit)) return false;
  const int entry = static_cast<int>(b.texture & ~kAtlasBit);
  return !atlas->live(entry) || (uniform ? atlas->uniform(entry) : atlas->opaque(entry));
}

bool Renderer::Impl::opaqueTexture(const UiBatch& b) const { return atlasPictureIs(b, false); }

namespace {

// Triangles (a, b, c) and (a, c, d) of one colour over a rectangle of the picture, mapped
// affinely: screen position p = a + mu * (u - a.u) + mv * (v - a.v).
struct QuadMap {
  const UiVertex* a = nullptr;
  glm::vec2 lo{0.f}, hi{0.f};  // texture coordinates
  glm::vec2 mu{0.f}, mv{0.f};
  glm::vec2 at(glm::vec2 uv) const { return a->position + mu * (uv.x - a->uv.x) + mv * (uv.y - a->uv.y); }
};

bool mapQuad(const UiDrawList& list, const uint32_t* t, QuadMap& m) {
  if (t[3] != t[0] || t[4] != t[2]) return false;
  for (int i = 0; i < 6; ++i)
    if (t[i] >= list.vertices.size()) return false;
  const UiVertex &a = list.vertices[t[0]], &b = list.vertices[t[1]], &c = list.vertices[t[2]], &d = list.vertices[t[5]];
  if (a.color != b.color || a.color != c.color || a.color != d.color) return false;
  m.a = &a;
  m.lo = glm::min(glm::min(a.uv, b.uv), glm::min(c.uv, d.uv));
  m.hi = glm::max(glm::max(a.uv, b.uv), glm::max(c.uv, d.uv));
  if (m.lo.x < 0.f || m.lo.y < 0.f || m.hi.x > 1.f || m.hi.y > 1.f || !(m.lo.x < m.hi.x) || !(m.lo.y < m.hi.y))
    return false;
  for (const UiVertex* v : {&a, &b, &c, &d})
    if ((v->uv.x != m.lo.x && v->uv.x != m.hi.x) || (v->uv.y != m.lo.y && v->uv.y != m.hi.y)) return false;
  const glm::vec2 du1 = b.uv - a.uv, du2 = c.uv - a.uv;
  const float det = du1.x * du2.y - du1.y * du2.x;
  if (std::abs(det) < 1e-12f) return false;
  const glm::vec2 dp1 = b.position - a.position, dp2 = c.position - a.position;
  m.mu = (dp1 * du2.y - dp2 * du1.y) / det;
  m.mv = (dp2 * du1.x - dp1 * du2.x) / det;
  const glm::vec2 offD = m.at(d.uv) - d.position;
  return std::abs(offD.x) <= 0.01f && std::abs(offD.y) <= 0.01f;  // else not a parallelogram
}

void pushQuad(UiDrawList& out, const glm::vec2 (&p)[4], const glm::vec2 (&uv)[4], glm::vec4 color) {
  const auto first = static_cast<uint32_t>(out.vertices.size());
  for (int i = 0; i < 4; ++i) out.vertices.push_back(UiVertex{p[i], uv[i], color});
  for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(first + k);
}

}  // namespace

bool Renderer::Impl::trimmable(const UiBatch& b) const {
  return !b.alphaOnlyTexture && !(b.texture & kAtlasBit) && b.texture < trims.size() && trims[b.texture].trimmed;
}

bool Renderer::Impl::holdsOpaque(const UiBatch& b) const {
  if (b.alphaOnlyTexture || (b.texture & kAtlasBit) || b.texture >= trims.size()) return false;
  const glm::vec4& o = trims[b.texture].opaque;
  return o.x < o.z && o.y < o.w;
}

// Drawn as the parts of the rectangle the picture's ink lies in.
bool Renderer::Impl::trimQuad(const UiDrawList& list, const uint32_t* t, const PictureTrim& trim) {
  QuadMap m;
  if (!mapQuad(list, t, m)) return false;
  for (const glm::vec4& r : trim.rects) {
    const glm::vec2 r0 = glm::max(glm::vec2(r.x, r.y), m.lo), r1 = glm::min(glm::vec2(r.z, r.w), m.hi);
    if (!(r0.x < r1.x) || !(r0.y < r1.y)) continue;
    const glm::vec2 uv[4] = {r0, {r1.x, r0.y}, r1, {r0.x, r1.y}};
    const glm::vec2 p[4] = {m.at(uv[0]), m.at(uv[1]), m.at(uv[2]), m.at(uv[3])};
    pushQuad(trimmedOverlay, p, uv, m.a->color);
  }
  return true;
}

// Whole pixels that opaque pictures, upright and not see-through, paint over whatever lies
// under them.
void Renderer::Impl::findHoles(const UiDrawList& list) {
  holes.clear();
  const auto indexCount = static_cast<uint32_t>(list.indices.size());
  for (uint32_t i = 0; i < list.batches.size() && holes.size() < kMostHoles; ++i) {
    const UiBatch& b = list.batches[i];
    if (!holdsOpaque(b)) continue;
    const glm::vec4& o = trims[b.texture].opaque;
    const uint32_t end = std::min(b.firstIndex + b.indexCount, indexCount);
    for (uint32_t k = b.firstIndex; k + 6 <= end && holes.size() < kMostHoles; k += 6) {
      QuadMap m;
      if (!mapQuad(list, list.indices.data() + k, m) || m.a->color.a < 1.f) continue;
      if (std::abs(m.mu.y) > 1e-4f * std::abs(m.mu.x) || std::abs(m.mv.x) > 1e-4f * std::abs(m.mv.y)) continue;
      const glm::vec2 r0 = glm::max(glm::vec2(o.x, o.y), m.lo), r1 = glm::min(glm::vec2(o.z, o.w), m.hi);
      if (!(r0.x < r1.x) || !(r0.y < r1.y)) continue;
      const glm::vec2 p0 = m.at(r0), p1 = m.at(r1);
      const glm::vec2 lo = glm::ceil(glm::min(p0, p1)), hi = glm::floor(glm::max(p0, p1));
      if (hi.x - lo.x >= kLeastHole && hi.y - lo.y >= kLeastHole) holes.push_back({lo, hi, i});
    }
  }
}

// A see-through quad of one colour (a dim) under a hole is drawn round it.
bool Renderer::Impl::cutHole(const UiDrawList& list, const uint32_t* t, uint32_t batch) {
  if (t[3] != t[0] || t[4] != t[2]) return false;
  for (int i = 0; i < 6; ++i)
    if (t[i] >= list.vertices.size()) return false;
  const UiVertex* v[4] = {&list.vertices[t[0]], &list.vertices[t[1]], &list.vertices[t[2]], &list.vertices[t[5]]};
  const glm::vec4 color = v[0]->color;
  if (color.a >= 1.f) return false;  // an opaque one may be a cover
  glm::vec2 lo(1e30f), hi(-1e30f), uv(0.f);
  for (const UiVertex* x : v) {
    if (x->color != color) return false;
    lo = glm::min(lo, x->position);
    hi = glm::max(hi, x->position);
    uv += x->uv * 0.25f;
  }
  for (const UiVertex* x : v)
    if ((x->position.x != lo.x && x->position.x != hi.x) || (x->position.y != lo.y && x->position.y != hi.y))
      return false;
  if (v[0]->position == v[1]->position || v[0]->position == v[2]->position || v[1]->position == v[2]->position)
    return false;
  for (const Hole& h : holes) {
    if (h.batch <= batch) continue;
    const glm::vec2 h0 = glm::max(h.lo, lo), h1 = glm::min(h.hi, hi);
    if (h1.x - h0.x < kLeastHole || h1.y - h0.y < kLeastHole) continue;
    // Below, above, left and right of the hole; the picture is alike everywhere, so every
    // corner reads it at the quad's middle.
    const glm::vec2 bands[4][2] = {
        {lo, {hi.x, h0.y}}, {{lo.x, h1.y}, hi}, {{lo.x, h0.y}, {h0.x, h1.y}}, {{h1.x, h0.y}, {hi.x, h1.y}}};
    const glm::vec2 uvs[4] = {uv, uv, uv, uv};
    for (const auto& band : bands) {
      if (!(band[0].x < band[1].x) || !(band[0].y < band[1].y)) continue;
      const glm::vec2 p[4] = {band[0], {band[1].x, band[0].y}, band[1], {band[0].x, band[1].y}};
      pushQuad(trimmedOverlay, p, uvs, color);
    }
    return true;
  }
  return false;
}

bool Renderer::Impl::uniformPicture(const UiBatch& b) const { return atlasPictureIs(b, true); }

const UiDrawList* Renderer::Impl::trimOverlay(const UiDrawList& list) {
  if (std::none_of(list.batches.begin(), list.batches.end(),
                   [&](const UiBatch& b) { return trimmable(b) || holdsOpaque(b); }))
    return &list;
  findHoles(list);
  // Batches stay one for one with the overlay's; only a trimmed picture's or a dim's triangles change.
  UiDrawList& out = trimmedOverlay;
  out.vertices.assign(list.vertices.begin(), list.vertices.end());
  out.indices.clear();
  out.batches.clear();
  const auto indexCount = static_cast<uint32_t>(list.indices.size());
  for (uint32_t i = 0; i < list.batches.size(); ++i) {
    const UiBatch& b = list.batches[i];
    UiBatch kept = b;
    kept.firstIndex = static_cast<uint32_t>(out.indices.size());
    const uint32_t end = std::min(b.firstIndex + b.indexCount, indexCount);
    const bool trim = trimmable(b), cut = !holes.empty() && uniformPicture(b);
    for (uint32_t k = b.firstIndex; k < end;) {
      if (k + 6 <= end && ((trim && trimQuad(list, list.indices.data() + k, trims[b.texture])) ||
                           (cut && cutHole(list, list.indices.data() + k, i)))) {
        k += 6;
        continue;
      }
      const uint32_t next = std::min(k + 3, end);
      out.indices.insert(out.indices.end(), list.indices.begin() + k, list.indices.begin() + next);
      k = next;
    }
    kept.indexCount = static_cast<uint32_t>(out.indices.size()) - kept.firstIndex;
    out.batches.push_back(kept);
  }
  return &out;
}

void Renderer::Impl::findCover() {
  overlayCovers = false;
  coverFrom = 0;
  if (!frameOverlay) return;
  const UiDrawList& list = *frameOverlay;
  const auto w = static_cast<float>(target.width), h = static_cast<float>(target.height);
  // The last cover wins: look from the top of the canvas order down.
  for (auto b = list.batches.rbegin(); b != list.batches.rend(); ++b) {
    if (!opaqueTexture(*b) || b->indexCount < 6) continue;
    const uint32_t end = std::min<uint32_t>(b->firstIndex + b->indexCount, static_cast<uint32_t>(list.indices.size()));
    for (uint32_t k = end >= 6 ? end - 6 : 0; k >= b->firstIndex && k + 6 <= end; k -= 3) {
      if (coversTarget(list, list.indices.data() + k, w, h)) {
        overlayCovers = true;
        coverFrom = k;
        return;
      }
      if (k < b->firstIndex + 3) break;
    }
  }
}

void Renderer::Impl::drawOverlay() {
  if (!frameOverlay || frameOverlay->batches.empty() || frameOverlay->vertices.empty()) return;
  const UiDrawList& list = *frameOverlay;
  // Pictures in the atlas: their texture coordinates move into the page, and batches of one
  // page share draw calls where the canvas order allows.
  uiVertices.assign(list.vertices.begin(), list.vertices.end());
  uiMapped.assign(uiVertices.size(), 0);
  uiKeys.clear();
  const float plainFrom = kPlainFromShare * static_cast<float>(target.width) * static_cast<float>(target.height);
  // The frame's font: the first one drawn.
  GLuint font = 0;
  for (const UiBatch& b : list.batches)
    if (b.alphaOnlyTexture) {
      font = textures->name(b.texture);
      break;
    }
  for (const UiBatch& b : list.batches) {
    if (b.firstIndex + b.indexCount <= coverFrom) {
      uiKeys.push_back(kPlainKey);  // under the cover: not drawn
      continue;
    }
    int entry = -1;
    if (!b.alphaOnlyTexture) {
      if (b.texture & kAtlasBit) entry = static_cast<int>(b.texture & ~kAtlasBit);
      // Unknown ids draw white, as gl::Textures does.
      if (b.texture == kWhiteTexture || ((b.texture & kAtlasBit) && !atlas->live(entry))) entry = whiteEntry;
    }
    if (entry < 0 || !atlas->live(entry)) {
      uiKeys.push_back(textures->name(b.texture) * 2u + (b.alphaOnlyTexture ? 1u : 0u));
      continue;
    }
    // A large picture of one colour needs no texture: its colour goes into the vertices. Small
    // ones stay with the page's other pictures, where they cost no call of their own.
    const bool plain = atlas->uniform(entry) && coveredPixels(list, b) >= plainFrom;
    uiKeys.push_back(plain ? kPlainKey : atlas->texture(entry) * 2u);
    const glm::vec4 to = atlas->uvTransform(entry), texel = atlas->uniformColor(entry);
    for (uint32_t k = b.firstIndex; k < b.firstIndex + b.indexCount && k < list.indices.size(); ++k) {
      const uint32_t v = list.indices[k];
      if (v >= uiVertices.size() || uiMapped[v]) continue;
      uiMapped[v] = 1;
      uiVertices[v].uv = glm::vec2(to.x, to.y) + uiVertices[v].uv * glm::vec2(to.z, to.w);
      if (plain) uiVertices[v].color *= texel;
    }
  }
  uiOrder.build(list, uiKeys, coverFrom);
  // Text between pictures costs two calls per layer. Over the frame's budget, the font is read
  // on a unit of its own and its glyphs join the calls of the pictures around them, and if that
  // is not enough, the plain quads too; not below it, since a software rasteriser pays for the
  // extra texture reads.
  auto overBudget = [&] { return stats.drawCalls + static_cast<int>(uiOrder.draws().size()) > kDrawCallBudget; };
  const bool over = overBudget();
  const bool joinGlyphs = font != 0 && over;
  if (joinGlyphs) joinGlyphsToPictures(list, font, false);
  if (over && overBudget()) joinGlyphsToPictures(list, font, true);
  const std::vector<uint32_t>& indices = uiOrder.indices();
  if (indices.empty()) return;

  glViewport(0, 0, target.width, target.height);
  state.setBlend(true);
  state.setDepth(false, false);
  state.setCull(CullMode::Off);
  const float sx = 2.f / static_cast<float>(std::max(target.width, 1));
  const float sy = 2.f / static_cast<float>(std::max(target.height, 1));
  state.useProgram(programs.uiPlain.id);
  glUniform2f(programs.uiPlain.scale, sx, sy);
  for (const gl::UiProgram* p : {&programs.ui, &programs.uiAlpha}) {
    state.useProgram(p->id);
    glUniform2f(p->scale, sx, sy);
    glUniform1i(p->texture, 0);
  }
  if (joinGlyphs) {
    state.useProgram(programs.uiGlyphs.id);
    glUniform2f(programs.uiGlyphs.scale, sx, sy);
    glUniform1i(programs.uiGlyphs.texture, 0);
    glUniform1i(programs.uiGlyphs.font, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, font);
  }
  state.bindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)), uiVertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  int alphaOnly = -1;  // of the program that reads glyphs beside pictures
  for (const UiDraw& draw : uiOrder.draws()) {
    // Only calls that hold glyphs pay for the second texture.
    const int withGlyphs = joinGlyphs && draw.key != kPlainKey && holdsGlyphs(draw) ? 1 : 0;
    const gl::DrawState drawn = overlayState(draw.key, withGlyphs != 0);
    drawingWith(drawn);
    state.useProgram(drawn.program);
    if (draw.key != kPlainKey) {
      glBindTexture(GL_TEXTURE_2D, draw.key / 2u);
      if (withGlyphs && alphaOnly != static_cast<int>(draw.key & 1u)) {
        alphaOnly = static_cast<int>(draw.key & 1u);
        glUniform1i(programs.uiGlyphs.alphaOnly, alphaOnly);
      }
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(draw.firstIndex) * sizeof(uint32_t)));
    countPixels(draw);
    ++stats.drawCalls;
    stats.triangles += draw.indexCount / 3;
    ++stats.uiBatches;
  }
}

void Renderer::Impl::countPixels(const UiDraw& draw) {
  const std::vector<uint32_t>& indices = uiOrder.indices();
  const bool plain = draw.key == kPlainKey, font = (draw.key & 1u) != 0;
  float plainArea = 0.f, pictureArea = 0.f, glyphArea = 0.f;
  for (uint32_t k = draw.firstIndex; k + 2 < draw.firstIndex + draw.indexCount && k + 2 < indices.size(); k += 3) {
    const uint32_t i0 = indices[k];
    if (i0 >= uiVertices.size()) continue;
    const float area = triangleArea(uiVertices, i0, indices[k + 1], indices[k + 2]);
    if (plain)
      plainArea += area;
    else if (font || uiVertices[i0].uv.x >= kGlyphU * 0.5f)
      glyphArea += area;
    else
      pictureArea += area;
  }
  stats.uiPlainPixels += std::lround(plainArea);
  stats.uiPicturePixels += std::lround(pictureArea);
  stats.uiGlyphPixels += std::lround(glyphArea);
}

bool Renderer::Impl::holdsGlyphs(const UiDraw& draw) const {
  const std::vector<uint32_t>& indices = uiOrder.indices();
  for (uint32_t k = draw.firstIndex; k < draw.firstIndex + draw.indexCount && k < indices.size(); k += 3)
    if (indices[k] < uiVertices.size() && uiVertices[indices[k]].uv.x >= kGlyphU * 0.5f) return true;
  return false;
}

void Renderer::Impl::joinGlyphsToPictures(const UiDrawList& list, GLuint font, bool plainToo) {
  // With plainToo, quads of one colour read the white texel of its page instead (their colour
  // is already in the vertices), so a dim between two layers of that page no longer splits them.
  const glm::vec4 white = atlas->uvTransform(whiteEntry);
  const glm::vec2 whiteUv = glm::vec2(white.x, white.y) + 0.5f * glm::vec2(white.z, white.w);
  for (std::size_t i = 0; i < list.batches.size(); ++i) {
    const UiBatch& b = list.batches[i];
    const bool glyphs = font != 0 && b.alphaOnlyTexture && textures->name(b.texture) == font;
    if (!glyphs && (!plainToo || uiKeys[i] != kPlainKey)) continue;
    uiKeys[i] = glyphs ? kGlyphKey : atlas->texture(whiteEntry) * 2u;
    for (uint32_t k = b.firstIndex; k < b.firstIndex + b.indexCount && k < list.indices.size(); ++k) {
      const uint32_t v = list.indices[k];
      if (v >= uiVertices.size()) continue;
      if (!glyphs) {
        uiVertices[v].uv = whiteUv;
      } else if (!uiMapped[v]) {
        uiMapped[v] = 1;
        uiVertices[v].uv.x += kGlyphU;
      }
    }
  }
  // Glyphs take the key of the picture before them (else the one after): any textured call
  // draws them. Text with no picture anywhere draws with the font on both units.
  uint32_t around = kGlyphKey;
  for (uint32_t& key : uiKeys) {
    if (key == kGlyphKey)
      key = around;
    else if (key != kPlainKey)
      around = key;
  }
  around = font * 2u + 1u;
  for (auto it = uiKeys.rbegin(); it != uiKeys.rend(); ++it) {
    if (*it == kGlyphKey)
      *it = around;
    else if (*it != kPlainKey)
      around = *it;
  }
  uiOrder.build(list, uiKeys, coverFrom);
}

void Renderer::Impl::finishFrame() {
  if (drawFramebuffer() == target.framebuffer) return;
  // Resolve the multisampled image; the window takes it through a single-sample buffer, since a
  // multisample blit needs identical formats on both sides.
  const GLuint resolveInto = target.framebuffer != 0 ? target.framebuffer : resolve.id();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveInto);
  glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  if (resolveInto != target.framebuffer) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveInto);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
}

namespace {
const Renderer* currentRenderer = nullptr;
}  // namespace

Renderer::Renderer(RenderTarget target, RendererOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->requestedSamples = options.msaaSamples;
  impl_->target = target;  // the atlas's pages are sized to the screen
  impl_->init();
  setTarget(target);
  currentRenderer = this;
}

Renderer::~Renderer() {
  if (currentRenderer == this) currentRenderer = nullptr;
  impl_->shutdown();
}

const Renderer* Renderer::currentOrNull() { return currentRenderer; }

std::unique_ptr<Renderer> Renderer::create(RenderTarget target, RendererOptions options, std::string* whyNot) {
  auto r = std::make_unique<Renderer>(target, options);
  if (r->ok()) return r;
  if (whyNot) *whyNot = r->error();
  return nullptr;
}

bool Renderer::ok() const { return impl_->ok; }
const std::string& Renderer::error() const { return impl_->error; }

std::string Renderer::description() const {
  const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return s ? s : "";
}

void Renderer::setTarget(RenderTarget target) {
  impl_->target = target;
  Screen::setSize(target.width, target.height);
}

const RenderTarget& Renderer::target() const { return impl_->target; }
void Renderer::setMsaaSamples(int samples) { impl_->requestedSamples = samples; }
int Renderer::msaaSamples() const { return impl_->effectiveSamples(); }
void Renderer::setOverlay(const UiDrawList* overlay) { impl_->overlay = overlay; }
const FrameStats& Renderer::stats() const { return impl_->stats; }
void Renderer::finish() {
  if (impl_->ok) glFinish();
}

void Renderer::render() {
  Impl& d = *impl_;
  d.stats = {};
  if (!d.ok || d.target.width <= 0 || d.target.height <= 0) return;

  detail::takeReleasedMeshes(d.releasedMeshes);
  for (uint64_t id : d.releasedMeshes) d.meshes.release(id);

  const int samples = d.effectiveSamples();
  if (samples > 1) {
    if (!d.msaa.ensure(d.target.width, d.target.height, samples, true)) {
      log::warning("Renderer: multisampling unavailable, drawing without it");
      d.requestedSamples = 0;
    } else if (d.target.framebuffer == 0) {
      d.resolve.ensure(d.target.width, d.target.height, 0, false);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, d.drawFramebuffer());
  Screen::setSize(d.target.width, d.target.height);

  // Known state at the start of every frame: others (the host, tests) may have touched GL.
  d.state = {};
  glFrontFace(GL_CW);  // left-handed content: clockwise triangles face the viewer
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);
  d.warmUpNext();

  d.cameras.clear();
  d.frameOverlay = d.overlay ? d.trimOverlay(*d.overlay) : nullptr;
  d.findCover();
  // Under a full cover the cameras would draw only what the cover paints over.
  if (!d.overlayCovers)
    for (Camera* c : detail::renderWorld().cameras.items()) d.cameras.push_back(c);
  std::sort(d.cameras.begin(), d.cameras.end(), [](const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->enableOrder() < b->enableOrder();
  });
  if (d.cameras.empty()) {
    glViewport(0, 0, d.target.width, d.target.height);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    d.state.setDepth(false, true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ++d.stats.colourClears;
  }
  d.backdrops.clear();
  for (const Camera* c : d.cameras)
    if (const Camera* behind = d.backdropOf(*c)) d.backdrops.push_back(behind);
  for (const Camera* c : d.cameras)
    if (std::find(d.backdrops.begin(), d.backdrops.end(), c) == d.backdrops.end()) d.drawCamera(*c);
  d.drawOverlay();
  d.state.bindVertexArray(0);
  d.finishFrame();
  d.frameDrawn = true;
}

bool Renderer::readPixels(Image& out) {
  Impl& d = *impl_;
  if (!d.ok || !d.frameDrawn || d.target.width <= 0 || d.target.height <= 0) return false;
  const int w = d.target.width, h = d.target.height;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.readFramebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.target.framebuffer);
  // GL rows run bottom-up; images run top-down.
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  d.rowScratch.resize(row);
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = out.rgba.data() + static_cast<std::size_t>(y) * row;
    uint8_t* b = out.rgba.data() + static_cast<std::size_t>(h - 1 - y) * row;
    std::memcpy(d.rowScratch.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, d.rowScratch.data(), row);
  }
  return glGetError() == GL_NO_ERROR;
}

Image Renderer::readPixels() {
  Image image;
  if (!readPixels(image)) image = {};
  return image;
}

bool Renderer::savePng(const std::string& path) {
  Image image;
  if (!readPixels(image)) {
    log::error("Renderer: no frame to save to " + path);
    return false;
  }
  return image.savePng(path);
}

TextureId Renderer::createRgba(int width, int height, const uint8_t* pixels) {
  if (!impl_->textures) return kWhiteTexture;
  const int entry = impl_->atlas->add(width, height, pixels);
  if (entry >= 0) return kAtlasBit | static_cast<TextureId>(entry);
  const TextureId id = impl_->textures->create(width, height, pixels, false);
  std::vector<PictureTrim>& trims = impl_->trims;
  if (trims.size() <= id) trims.resize(id + 1);
  trims[id] = PictureTrim::of(width, height, pixels);
  return id;
}
TextureId Renderer::createAlpha(int width, int height, const uint8_t* pixels) {
  return impl_->textures ? impl_->textures->create(width, height, pixels, true) : kWhiteTexture;
}
void Renderer::updateAlpha(TextureId id, int width, int height, const uint8_t* pixels) {
  if (impl_->textures) impl_->textures->update(id, width, height, pixels);
}
void Renderer::updateAlphaRegion(TextureId id, int x, int y, int width, int height, const uint8_t* texels) {
  if (impl_->textures) impl_->textures->updateRegion(id, x, y, width, height, texels);
}
void Renderer::destroy(TextureId id) {
  if (!impl_->textures) return;
  if (id & kAtlasBit)
    impl_->atlas->remove(static_cast<int>(id & ~kAtlasBit));
  else
    impl_->textures->destroy(id);
  if (!(id & kAtlasBit) && id < impl_->trims.size()) impl_->trims[id] = {};
}
glm::ivec2 Renderer::size(TextureId id) const {
  if (!impl_->textures) return glm::ivec2(0);
  if (id & kAtlasBit) return impl_->atlas->size(static_cast<int>(id & ~kAtlasBit));
  return impl_->textures->size(id);
}

}  // namespace eng
