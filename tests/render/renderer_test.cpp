#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "alloc_counter.h"
#include "gl_fixture.h"
#include "platform/render/particle_system.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

using namespace eng;
using render_test::GlScene;

namespace {

MaterialPtr unlit(Color c) { return Material::create(ShaderKind::Unlit, c); }

// An axis-aligned quad of the whole texture, in target pixels from lo to hi.
void addRect(UiDrawList& ui, glm::vec2 lo, glm::vec2 hi, Color c, TextureId t, bool alphaOnly) {
  ui.addQuad({{lo.x, lo.y}, {0, 1}, c}, {{hi.x, lo.y}, {1, 1}, c}, {{hi.x, hi.y}, {1, 0}, c}, {{lo.x, hi.y}, {0, 0}, c},
             t, alphaOnly);
}

}  // namespace

TEST_F(GlScene, ClearColourAndAnUnlitQuadInTheMiddle) {
  orthoCamera(Color(0.2f, 0.4f, 0.6f, 1.f));
  place(meshes::quad().toMesh(), unlit(colors::green), {0, 0, 0});
  const Image image = frame();
  ASSERT_EQ(image.width, kSize);
  ASSERT_EQ(image.height, kSize);
  EXPECT_PIXEL(image, 2, 2, 51, 102, 153, 1);
  EXPECT_PIXEL(image, 61, 61, 51, 102, 153, 1);
  EXPECT_PIXEL(image, 32, 32, 0, 255, 0, 1);
  // The quad spans the middle half of the view: 16..47.
  EXPECT_PIXEL(image, 17, 32, 0, 255, 0, 1);
  EXPECT_PIXEL(image, 14, 32, 51, 102, 153, 1);
  EXPECT_EQ(renderer().stats().drawCalls, 1);
  EXPECT_EQ(Renderer::currentOrNull(), &renderer());
}

TEST_F(GlScene, ReadPixelsReturnsRowsTopDown) {
  orthoCamera();
  place(meshes::quad({2.f, 1.f}).toMesh(), unlit(colors::red), {0, 0.5f, 0});  // the upper half
  const Image image = frame();
  EXPECT_EQ(image.pixel(32, 4), colors::red);     // top rows
  EXPECT_EQ(image.pixel(32, 60), colors::black);  // bottom rows
}

TEST_F(GlScene, VertexColoursTimesMainColour) {
  orthoCamera();
  MeshData quad = meshes::quad({2.f, 2.f});
  quad.colors = {colors::red, colors::red, colors::blue, colors::blue};  // bottom red, top blue
  place(quad.toMesh(), unlit(Color(1.f, 1.f, 0.5f, 1.f)), {0, 0, 0});
  const Image image = frame();
  EXPECT_PIXEL(image, 32, 0, 255, 0, 0, 6);
  EXPECT_PIXEL(image, 32, 63, 0, 0, 128, 6);
  EXPECT_PIXEL(image, 32, 32, 128, 0, 64, 6);
}

TEST_F(GlScene, LitFacesTakeAmbientPlusTheDirectionalLight) {
  orthoCamera();
  RenderSettings::setAmbientLight(Color(0.2f, 0.2f, 0.2f, 1.f));
  Object* sun = Object::create("Sun");
  auto* light = sun->addComponent<Light>();
  light->color = Color(1.f, 0.5f, 0.f, 1.f);
  const MeshPtr box = meshes::box().toMesh();
  const MaterialPtr white = Material::create(ShaderKind::Lit);
  place(box, white, {-0.5f, 0, 0}, glm::vec3(0.5f));
  // A non-uniformly scaled box: its front normal must still face the camera.
  place(box, white, {0.5f, 0, 0}, glm::vec3(0.25f, 0.5f, 3.f));

  struct Case {
    const char* name;
    glm::vec3 lightEuler;
    glm::ivec3 front;  // the face looking at the camera
  };
  const Case cases[] = {
      {"light along the view hits the front face", {0, 0, 0}, {255, 179, 51}},
      {"light from the side leaves only ambient", {0, 90, 0}, {51, 51, 51}},
      {"light from behind leaves only ambient", {0, 180, 0}, {51, 51, 51}},
      {"light at 60 degrees gives half", {0, 60, 0}, {179, 115, 51}},
  };
  for (const Case& c : cases) {
    sun->transform().setEulerAngles(c.lightEuler);
    const Image image = frame();
    EXPECT_PIXEL(image, 16, 32, c.front.x, c.front.y, c.front.z, 2);
    EXPECT_PIXEL(image, 48, 32, c.front.x, c.front.y, c.front.z, 2);
  }
  RenderSettings::setAmbientLight(Color(0.4f, 0.4f, 0.45f, 1.f));
}

TEST_F(GlScene, RecolouringASharedMaterialRecoloursAllItsUsers) {
  orthoCamera();
  const MeshPtr quad = meshes::quad({0.4f, 0.4f}).toMesh();
  const MaterialPtr shared = unlit(colors::red);
  const MaterialPtr copy = shared->clone();
  place(quad, shared, {-0.5f, 0.5f, 0});
  place(quad, shared, {0.5f, 0.5f, 0});
  place(quad, shared, {-0.5f, -0.5f, 0});
  place(quad, copy, {0.5f, -0.5f, 0});
  Image image = frame();
  for (auto [x, y] : {std::pair{16, 48}, {48, 48}, {16, 16}, {48, 16}}) EXPECT_PIXEL(image, x, y, 255, 0, 0, 1);

  shared->setColor(colors::blue);
  image = frame();
  for (auto [x, y] : {std::pair{16, 48}, {48, 48}, {16, 16}}) EXPECT_PIXEL(image, x, y, 0, 0, 255, 1);
  EXPECT_PIXEL(image, 48, 16, 255, 0, 0, 1);  // the copy is its own material
}

TEST_F(GlScene, RenderersSharingMeshAndMaterialDrawInOneInstancedCall) {
  orthoCamera();
  const MeshPtr quad = meshes::quad({0.2f, 0.2f}).toMesh();
  const MaterialPtr mat = unlit(colors::white);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) place(quad, mat, {-0.8f + 0.4f * i, -0.8f + 0.4f * j, 0});
  Image image = frame();
  EXPECT_EQ(renderer().stats().drawCalls, 1);
  EXPECT_EQ(renderer().stats().instances, 25);
  EXPECT_EQ(renderer().stats().meshRenderers, 25);
  EXPECT_EQ(renderer().stats().triangles, 25 * 2);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) EXPECT_PIXEL(image, 6 + 13 * i, 6 + 13 * j, 255, 255, 255, 1);

  // Another material or another mesh is another batch.
  place(quad, unlit(colors::red), {0.8f, 0.8f, 1});
  place(meshes::quad({0.1f, 0.1f}).toMesh(), mat, {0.8f, 0.8f, 1});
  frame();
  EXPECT_EQ(renderer().stats().drawCalls, 3);
  EXPECT_EQ(renderer().stats().instances, 27);
  EXPECT_EQ(renderer().stats().triangles, 27 * 2);
}

TEST_F(GlScene, ALowDetailMeshStandsInWhereTheMeshCoversFewPixels) {
  Camera* cam = orthoCamera();
  const MeshPtr fine = meshes::icosphere(0.5f, 2).toMesh(), coarse = meshes::icosphere(0.5f, 0).toMesh();
  const int64_t fineTriangles = static_cast<int64_t>(fine->indices(0).size() / 3);
  const int64_t coarseTriangles = static_cast<int64_t>(coarse->indices(0).size() / 3);
  ASSERT_GT(fineTriangles, coarseTriangles);
  // The view is 64 pixels tall over 2 units: a ball of diameter 1 at scale s spans 32 s pixels.
  struct Case {
    float scale;
    bool orthographic;
    int64_t triangles;
  };
  for (const Case& c : {Case{1.f, true, fineTriangles}, Case{0.5f, true, coarseTriangles},
                        Case{0.25f, true, coarseTriangles}, Case{1.f, false, coarseTriangles}}) {
    cam->orthographic = c.orthographic;
    cam->fieldOfView = 60.f;
    Object* o = place(fine, unlit(colors::white), {0, 0, c.orthographic ? 0.f : 40.f}, glm::vec3(c.scale));
    o->getComponent<MeshRenderer>()->setLowDetailMesh(coarse, 20.f);
    frame();
    EXPECT_EQ(renderer().stats().triangles, c.triangles)
        << "scale " << c.scale << (c.orthographic ? " orthographic" : " perspective, 50 units away");
    destroy(o);
    rt_.frame(0.02f);
  }
}

TEST_F(GlScene, HiddenRenderersDoNotDraw) {
  Camera* cam = orthoCamera();
  cam->cullingMask = ~(1u << 5);
  const MeshPtr quad = meshes::quad().toMesh();
  struct Case {
    const char* name;
    void (*hide)(Object& o);
  };
  const Case cases[] = {
      {"renderer disabled", [](Object& o) { o.getComponent<MeshRenderer>()->setEnabled(false); }},
      {"object inactive", [](Object& o) { o.setActive(false); }},
      {"parent inactive",
       [](Object& o) {
         Object* parent = Object::create("Parent");
         o.setParent(parent);
         parent->setActive(false);
       }},
      {"layer outside the camera's mask", [](Object& o) { o.setLayer(5); }},
      {"outside the view",
       [](Object& o) {
         o.transform().setPosition({5, 0, 0});
       }},
      {"behind the camera",
       [](Object& o) {
         o.transform().setPosition({0, 0, -20});
       }},
      {"no material", [](Object& o) { o.getComponent<MeshRenderer>()->setSharedMaterial(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = place(quad, unlit(colors::white), {0, 0, 0});
    Image image = frame();
    EXPECT_PIXEL(image, 32, 32, 255, 255, 255, 1);
    c.hide(*o);
    image = frame();
    EXPECT_EQ(renderer().stats().instances, 0);
    EXPECT_PIXEL(image, 32, 32, 0, 0, 0, 1);
    destroy(o->parent() ? o->parent() : o);
  }
}

TEST_F(GlScene, TransparentMaterialsBlendBackToFront) {
  orthoCamera();
  const MeshPtr quad = meshes::quad().toMesh();
  MaterialPtr nearBlue = unlit(Color(0, 0, 1, 0.5f));
  nearBlue->setTransparent(true);
  MaterialPtr farRed = unlit(Color(1, 0, 0, 0.5f));
  farRed->setTransparent(true);
  // Made near first: drawing in creation order would put red over blue.
  place(quad, nearBlue, {0, 0, 1});
  place(quad, farRed, {0, 0, 2});
  // An opaque quad behind both still shows through them.
  place(meshes::quad({2.f, 0.5f}).toMesh(), unlit(colors::green), {0, -0.75f, 5});
  const Image image = frame();
  EXPECT_PIXEL(image, 32, 40, 64, 0, 128, 3);  // blue over red over black
  EXPECT_PIXEL(image, 4, 4, 0, 255, 0, 1);
}

TEST_F(GlScene, CamerasDrawInDepthOrderWithTheirMasksAndRects) {
  // A background camera that only sees layer 9 and a full-view quad there, as the gradient
  // backdrop does; the main camera keeps its colour and draws everything else on top.
  backdropCamera();

  Camera* main = orthoCamera();
  main->clearFlags = CameraClear::DepthOnly;
  main->cullingMask = ~(1u << 9);
  place(meshes::quad({0.5f, 0.5f}).toMesh(), unlit(colors::white), {0, 0, 0});

  Camera* inset = orthoCamera(Color(1, 1, 0, 1));
  inset->depth = 1.f;
  inset->rect = {0.75f, 0.75f, 0.25f, 0.25f};
  inset->cullingMask = 0;

  const Image image = frame();
  EXPECT_EQ(renderer().stats().cameras, 3);
  EXPECT_PIXEL(image, 2, 1, 255, 0, 0, 8);    // backdrop bottom
  EXPECT_PIXEL(image, 2, 47, 64, 0, 191, 8);  // backdrop three quarters up
  EXPECT_PIXEL(image, 32, 32, 255, 255, 255, 1);
  EXPECT_PIXEL(image, 60, 60, 255, 255, 0, 1);  // the inset cleared its corner only
  EXPECT_PIXEL(image, 44, 60, 14, 0, 241, 8);
}

// The gradient backdrop's set-up: a main camera that clears only depth and leaves the backdrop's
// layer to its own camera, an opaque quad, and a half-transparent one over both the quad and the
// backdrop.
class GlBackdrop : public GlScene {
 protected:
  Camera* mainCameraWithQuads() {
    Camera* main = orthoCamera();
    main->clearFlags = CameraClear::DepthOnly;
    main->cullingMask = ~(1u << 9);
    place(meshes::quad({1.f, 1.f}).toMesh(), unlit(colors::white), {0, 0, 0});
    MaterialPtr glass = unlit(Color(1, 1, 0, 0.5f));
    glass->setTransparent(true);
    place(meshes::quad({1.f, 1.f}).toMesh(), glass, {-0.5f, 0.f, -1.f});
    return main;
  }
  // Channels that differ by more than one step.
  static int differing(const Image& a, const Image& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) n += std::abs(a.rgba[i] - b.rgba[i]) > 1;
    return n;
  }
};

TEST_F(GlBackdrop, ABackdropDrawnInsideTheMainCameraLooksAsWhenItDrawsFirst) {
  // Drawn at the far plane between the opaque and the transparent queues, the backdrop must give
  // the very picture it gives drawn first by its own camera.
  Camera* background = backdropCamera();
  Camera* main = mainCameraWithQuads();

  const Image first = frame();
  main->backdrop = background;
  const Image inside = frame();
  EXPECT_EQ(renderer().stats().cameras, 2);
  EXPECT_EQ(renderer().stats().drawCalls, 3);
  ASSERT_EQ(inside.rgba.size(), first.rgba.size());
  EXPECT_EQ(differing(first, inside), 0);
  EXPECT_PIXEL(inside, 2, 1, 255, 0, 0, 8);        // the backdrop
  EXPECT_PIXEL(inside, 40, 32, 255, 255, 255, 1);  // the opaque quad over it
  EXPECT_PIXEL(inside, 24, 32, 255, 255, 127, 2);  // the glass over the opaque quad
  EXPECT_PIXEL(inside, 8, 33, 191, 127, 64, 8);    // the glass over the backdrop, half way up
  // A backdrop that has left the scene no longer holds the camera back.
  destroy(&background->gameObject());
  frame();
  EXPECT_EQ(renderer().stats().cameras, 1);
}

// Drawn first, the backdrop needs no colour clear under it, but only when it paints every pixel;
// the picture is the one it gives drawn by its own camera either way.
TEST_F(GlBackdrop, ABackdropThatPaintsEveryPixelGoesFirstWithNoColourClearUnderIt) {
  Object* backdrop = nullptr;
  Camera* background = backdropCamera(&backdrop);
  Camera* main = mainCameraWithQuads();
  MaterialPtr untested = unlit(colors::green);
  untested->setDepthTest(false);
  Object* overAll = place(meshes::quad({0.25f, 0.25f}).toMesh(), untested, {0.5f, 0.5f, 5.f});
  struct Case {
    const char* name;
    float width;  // of the backdrop quad; the view is 2 wide
    bool untestedQuad;
    int colourClears;
  };
  const Case cases[] = {
      {"a backdrop over the whole view", 2.f, false, 0},
      {"a backdrop wider than the view", 2.5f, false, 0},
      {"a backdrop a pixel short", 2.f - 2.f / kSize, false, 1},
      {"under an opaque quad drawn without depth test", 2.f, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backdrop->transform().setLocalScale({c.width / 2.f, 1.f, 1.f});
    overAll->setActive(c.untestedQuad);
    main->backdrop = {};
    const Image own = frame();
    main->backdrop = background;
    const Image inside = frame();
    EXPECT_EQ(renderer().stats().cameras, 2);
    EXPECT_EQ(renderer().stats().colourClears, c.colourClears);
    ASSERT_EQ(inside.rgba.size(), own.rgba.size());
    EXPECT_EQ(differing(own, inside), 0);
  }
}

TEST_F(GlScene, APerspectiveCameraDrawsAPointWhereItProjectsIt) {
  Object* camObject = Object::create("Camera");
  camObject->transform().setPosition({0, 1.3f, -4});
  camObject->transform().setLocalEulerAngles({20, 0, 0});
  auto* cam = camObject->addComponent<Camera>();
  cam->fieldOfView = 60.f;
  cam->backgroundColor = colors::black;
  const glm::vec3 points[] = {{0.8f, 0.2f, 1.f}, {-1.f, -0.5f, 0.f}, {0.3f, 1.2f, 3.f}};
  for (const glm::vec3& p : points) place(meshes::icosphere(0.2f, 1).toMesh(), unlit(colors::white), p);
  const Image image = frame();
  for (const glm::vec3& p : points) {
    const glm::vec3 s = cam->worldToScreenPoint(p);
    ASSERT_GT(s.z, 0.f);
    ASSERT_TRUE(s.x >= 0 && s.x < kSize && s.y >= 0 && s.y < kSize) << "in view";
    EXPECT_PIXEL(image, static_cast<int>(s.x), static_cast<int>(s.y), 255, 255, 255, 1);
  }
}

TEST_F(GlScene, MsaaResolvesIntoTheImageThatIsRead) {
  orthoCamera();
  Object* o = place(meshes::quad().toMesh(), unlit(colors::white), {0, 0, 0});
  o->transform().setEulerAngles({0, 0, 30});
  auto partial = [](const Image& image) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) n += image.at(x, y)[0] > 10 && image.at(x, y)[0] < 245;
    return n;
  };
  EXPECT_EQ(partial(frame()), 0);
  renderer().setMsaaSamples(4);
  if (renderer().msaaSamples() < 2) GTEST_SKIP() << "no multisampling on this driver";
  const Image smooth = frame();
  EXPECT_GT(partial(smooth), 40);  // the edges are blended
  EXPECT_PIXEL(smooth, 32, 32, 255, 255, 255, 1);
  EXPECT_PIXEL(smooth, 1, 1, 0, 0, 0, 1);
}

TEST_F(GlScene, OverlayDrawsOverTheSceneBatchedPerTexture) {
  orthoCamera(colors::blue);
  place(meshes::quad({2.f, 2.f}).toMesh(), unlit(colors::green), {0, 0, 0});
  const uint8_t coverage[4] = {255, 255, 0, 0};
  const TextureId font = renderer().createAlpha(4, 1, coverage);
  const uint8_t redPixel[4] = {255, 0, 0, 255};
  const TextureId sprite = renderer().createRgba(1, 1, redPixel);
  EXPECT_EQ(renderer().size(font), glm::ivec2(4, 1));
  EXPECT_NE(font, sprite);

  UiDrawList ui;
  auto quad = [&](float x0, float y0, float x1, float y1, Color c, TextureId t, bool alphaOnly) {
    addRect(ui, {x0, y0}, {x1, y1}, c, t, alphaOnly);
  };
  quad(0, 0, 64, 16, Color(1, 1, 1, 0.5f), kWhiteTexture, false);  // half white over green
  quad(0, 16, 64, 32, Color(1, 1, 1, 1), font, true);              // coverage from the red channel
  quad(0, 32, 32, 48, Color(1, 1, 1, 1), sprite, false);
  renderer().setOverlay(&ui);
  const Image image = frame();
  // The white quad and the sprite share the interface atlas and do not overlap: one call.
  EXPECT_EQ(renderer().stats().uiBatches, 2);
  EXPECT_EQ(renderer().stats().drawCalls, 3);
  EXPECT_EQ(renderer().stats().triangles, 2 + 3 * 2);  // the scene's quad and the three UI quads
  EXPECT_PIXEL(image, 32, 8, 128, 255, 128, 2);
  EXPECT_PIXEL(image, 8, 24, 255, 255, 255, 2);  // covered
  EXPECT_PIXEL(image, 56, 24, 0, 255, 0, 2);     // not covered: the scene shows
  EXPECT_PIXEL(image, 16, 40, 255, 0, 0, 1);
  EXPECT_PIXEL(image, 48, 40, 0, 255, 0, 1);

  renderer().destroy(sprite);
  EXPECT_EQ(renderer().size(sprite), glm::ivec2(0, 0));
  renderer().setOverlay(nullptr);
  frame();
  EXPECT_EQ(renderer().stats().uiBatches, 0);
  EXPECT_EQ(renderer().stats().triangles, 2);  // counted afresh each frame
}

TEST_F(GlScene, OverlayPicturesShareAnAtlasAndKeepTheirEdgesAndOrder) {
  orthoCamera(colors::black);
  // Four 2x1 pictures in a row, each stretched over 16x32 pixels, each with its own colour on the
  // left texel and the next one's on the right; a label over the first two; and a picture of
  // one half-transparent colour above them, large enough (a sixteenth of the view) to be drawn
  // without its texture.
  const Color colours[4] = {colors::red, colors::green, colors::blue, Color(1, 1, 0, 1)};
  auto texel = [](uint8_t* p, Color c) {
    p[0] = static_cast<uint8_t>(c.r * 255);
    p[1] = static_cast<uint8_t>(c.g * 255);
    p[2] = static_cast<uint8_t>(c.b * 255);
    p[3] = static_cast<uint8_t>(c.a * 255);
  };
  TextureId pictures[4];
  for (int i = 0; i < 4; ++i) {
    uint8_t pixels[8];
    texel(pixels, colours[i]);
    texel(pixels + 4, colours[(i + 1) % 4]);
    pictures[i] = renderer().createRgba(2, 1, pixels);
    EXPECT_EQ(renderer().size(pictures[i]), glm::ivec2(2, 1));
  }
  uint8_t glass[4 * 4];
  for (int k = 0; k < 4; ++k) texel(glass + k * 4, Color(1, 1, 0, 128.f / 255.f));
  const TextureId plain = renderer().createRgba(2, 2, glass);
  const uint8_t coverage[1] = {255};
  const TextureId font = renderer().createAlpha(1, 1, coverage);

  UiDrawList ui;
  auto quad = [&](float x0, float y0, float x1, float y1, Color c, TextureId t, bool alphaOnly) {
    addRect(ui, {x0, y0}, {x1, y1}, c, t, alphaOnly);
  };
  for (int i = 0; i < 4; ++i) {
    const auto x = static_cast<float>(i * 16);
    quad(x, 0, x + 16, 32, colors::white, pictures[i], false);
  }
  quad(0, 40, 16, 56, colors::white, plain, false);
  quad(8, 8, 24, 16, Color(1, 1, 1, 1), font, true);
  renderer().setOverlay(&ui);
  const Image image = frame();
  EXPECT_EQ(renderer().stats().uiBatches, 3) << "the pictures, the plain one, the label";
  EXPECT_PIXEL(image, 12, 12, 255, 255, 255, 1);  // the label stays over the pictures it crosses
  EXPECT_PIXEL(image, 20, 12, 255, 255, 255, 1);
  EXPECT_PIXEL(image, 8, 48, 128, 128, 0, 1);
  auto expectColour = [&](const Image& im, int x, int y, Color c) {
    EXPECT_PIXEL(im, x, y, static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255), 1);
  };
  for (int i = 0; i < 4; ++i) {
    // The outermost pixels show the picture's own edge texels, not its neighbours in the atlas.
    expectColour(image, i * 16, 0, colours[i]);
    expectColour(image, i * 16 + 15, 31, colours[(i + 1) % 4]);
  }
  // A picture drawn after the label covers it.
  quad(20, 10, 28, 14, colors::white, pictures[2], false);
  const Image covered = frame();
  EXPECT_EQ(renderer().stats().uiBatches, 4);
  expectColour(covered, 20, 12, colours[2]);
  for (TextureId t : pictures) renderer().destroy(t);
  EXPECT_EQ(renderer().size(pictures[0]), glm::ivec2(0, 0));
  renderer().setOverlay(nullptr);
}

TEST_F(GlScene, TextThenDimsJoinThePicturesCallsOnlyOverTheBudget) {
  orthoCamera(colors::black);
  place(meshes::quad({2.f, 2.f}).toMesh(), unlit(colors::green), {0, 0, 0});
  const uint8_t redYellow[8] = {255, 0, 0, 255, 255, 255, 0, 255};  // not one colour: it keeps its texture
  const TextureId picture = renderer().createRgba(2, 1, redYellow);
  const uint8_t coverage[2] = {255, 0};  // a glyph over the left half of its quad
  const TextureId font = renderer().createAlpha(2, 1, coverage);
  UiDrawList ui;
  // Layers on one square, each covering the one before: P a picture, G a label's glyph, D a dim
  // (large enough to be drawn without a texture); with a dim beside the square.
  auto build = [&](const std::string& layers, bool dimBeside) {
    ui.clear();
    auto quad = [&](float x0, float x1, Color c, TextureId t, bool alphaOnly) {
      ui.addQuad({{x0, 0}, {0, 1}, c}, {{x1, 0}, {1, 1}, c}, {{x1, 32}, {1, 0}, c}, {{x0, 32}, {0, 0}, c}, t,
                 alphaOnly);
    };
    for (char layer : layers) {
      if (layer == 'P') quad(0, 32, colors::white, picture, false);
      if (layer == 'G') quad(0, 32, colors::blue, font, true);
      if (layer == 'D') quad(0, 32, Color(0, 0, 0, 0.5f), kWhiteTexture, false);
      if (dimBeside) quad(32, 64, Color(0, 0, 0, 0.5f), kWhiteTexture, false);
      dimBeside = false;
    }
  };
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string layers;
    bool dimBeside;
    int drawCalls;           // the scene's one included
    render_test::Rgba left;  // where the glyph covers
    render_test::Rgba besideDim;
  };
  const render_test::Rgba blue{0, 0, 255, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255}, dimGreen{0, 128, 0, 255};
  const std::vector<Case> cases = {
      // Within the budget every layer keeps its own call.
      {repeat("PG", 3), true, 1 + 6 + 1, blue, dimGreen},
      // Over it, the labels join the pictures' call; the dim keeps its own.
      {repeat("PG", 10), true, 1 + 1 + 1, blue, dimGreen},
      // Still over it, the dims join too.
      {repeat("PD", 10) + "P", false, 1 + 1, red, green},
  };
  renderer().setOverlay(&ui);
  for (const Case& c : cases) {
    build(c.layers, c.dimBeside);
    const Image image = frame();
    SCOPED_TRACE(c.layers);
    EXPECT_EQ(renderer().stats().drawCalls, c.drawCalls);
    EXPECT_PIXEL(image, 4, 16, c.left.r, c.left.g, c.left.b, 1);
    EXPECT_PIXEL(image, 28, 16, 255, 255, 0, 1);  // the picture's right half on top
    EXPECT_PIXEL(image, 48, 16, c.besideDim.r, c.besideDim.g, c.besideDim.b, 2);
    EXPECT_PIXEL(image, 48, 48, 0, 255, 0, 1);  // the scene outside
  }
  renderer().setOverlay(nullptr);
}

// What the overlay's fragments read decides their cost on a software rasteriser, so the frame
// counts the pixels of each kind: overlaps counted each time, what lies under a cover not at all.
TEST_F(GlScene, OverlayPixelsAreCountedByWhatTheirFragmentsRead) {
  orthoCamera(colors::black);
  const uint8_t redYellow[8] = {255, 0, 0, 255, 255, 255, 0, 255};
  const TextureId picture = renderer().createRgba(2, 1, redYellow);
  const uint8_t coverage[1] = {255};
  const TextureId font = renderer().createAlpha(1, 1, coverage);
  UiDrawList ui;
  auto quad = [&](float x0, float y0, float x1, float y1, Color c, TextureId t, bool alphaOnly) {
    addRect(ui, {x0, y0}, {x1, y1}, c, t, alphaOnly);
  };
  struct Case {
    const char* what;
    std::function<void()> build;
    int64_t plain, pictures, glyphs;
  };
  const Color dim(0, 0, 0, 0.5f);
  const std::vector<Case> cases = {
      {"a dim, a picture, a label",
       [&] {
         quad(0, 0, 64, 32, dim, kWhiteTexture, false);
         quad(0, 32, 16, 48, colors::white, picture, false);
         quad(16, 32, 48, 40, colors::white, font, true);
       },
       64 * 32, 16 * 16, 32 * 8},
      {"overlapping labels count each layer",
       [&] {
         for (int i = 0; i < 3; ++i) quad(0, 0, 10, 10, colors::white, font, true);
       },
       0, 0, 3 * 100},
      {"glyphs drawn in the pictures' calls still count as glyphs",
       [&] {
         for (int i = 0; i < 10; ++i) {
           quad(0, 0, 8, 8, colors::white, picture, false);
           quad(0, 0, 4, 4, colors::white, font, true);
         }
       },
       0, 10 * 64, 10 * 16},
      {"nothing under an opaque cover",
       [&] {
         quad(0, 0, 20, 20, colors::white, font, true);
         quad(0, 0, 64, 64, colors::white, kWhiteTexture, false);
         quad(0, 0, 8, 4, colors::white, picture, false);
       },
       64 * 64, 8 * 4, 0},
  };
  renderer().setOverlay(&ui);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.clear();
    c.build();
    frame();
    EXPECT_EQ(renderer().stats().uiPlainPixels, c.plain);
    EXPECT_EQ(renderer().stats().uiPicturePixels, c.pictures);
    EXPECT_EQ(renderer().stats().uiGlyphPixels, c.glyphs);
  }
  renderer().setOverlay(nullptr);
  renderer().destroy(picture);
  renderer().destroy(font);
}

// A large picture that is mostly clear (a crate's front round empty shelves) draws only the
// parts that hold its ink, and looks the same as when drawn whole.
TEST_F(GlScene, AMostlyClearLargePictureDrawsOnlyItsInk) {
  orthoCamera(colors::blue);
  constexpr int kSide = 320;  // above the atlas's largest: a texture of its own
  std::vector<uint8_t> pixels(kSide * kSide * 4, 0);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool bar = y < 40 || (y >= 150 && y < 170) || x >= 280;
      uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * kSide + x) * 4;
      if (bar) {
        p[0] = static_cast<uint8_t>(x * 255 / kSide);
        p[1] = static_cast<uint8_t>(y * 255 / kSide);
        p[2] = 40;
        p[3] = static_cast<uint8_t>(128 + (x + y) % 128);
      }
    }
  const TextureId picture = renderer().createRgba(kSide, kSide, pixels.data());
  UiDrawList ui;
  // Corners: bottom-left, bottom-right, top-right, top-left (v = 0 at the top row).
  const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  auto place = [&](const glm::vec2(&at)[4], bool asQuad) {
    ui.clear();
    UiVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {at[i], uv[i], Color(1, 1, 1, 0.9f)};
    if (asQuad) {
      ui.addQuad(v[0], v[1], v[2], v[3], picture);
    } else {
      // The same two triangles, wound from another corner: drawn whole.
      for (const UiVertex& x : v) ui.addVertex(x);
      ui.addTriangle(1, 2, 3, picture);
      ui.addTriangle(3, 0, 1, picture);
    }
  };
  struct Case {
    const char* what;
    glm::vec2 at[4];
  };
  const std::vector<Case> cases = {
      {"shrunk to the view", {{0, 0}, {64, 0}, {64, 64}, {0, 64}}},
      {"moved by a fraction and stretched", {{3.25f, -1.5f}, {61.5f, -1.5f}, {61.5f, 70.f}, {3.25f, 70.f}}},
      {"turned", {{32, -8}, {72, 32}, {32, 72}, {-8, 32}}},
  };
  renderer().setOverlay(&ui);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place(c.at, false);
    const Image whole = frame();
    const int64_t wholePixels = renderer().stats().uiPicturePixels;
    place(c.at, true);
    const Image trimmed = frame();
    EXPECT_LT(renderer().stats().uiPicturePixels, wholePixels * 3 / 4);
    ASSERT_EQ(whole.rgba.size(), trimmed.rgba.size());
    int differ = 0;
    for (std::size_t i = 0; i < whole.rgba.size(); ++i) differ += std::abs(whole.rgba[i] - trimmed.rgba[i]) > 1;
    EXPECT_EQ(differ, 0);
  }
  renderer().setOverlay(nullptr);
  renderer().destroy(picture);
}

// A dim under a large opaque picture (the level-complete screen's crate) is not drawn where
// the picture paints over it, and the screen looks the same.
TEST_F(GlScene, ADimIsNotDrawnUnderAnOpaquePictureOverIt) {
  orthoCamera(colors::blue);
  constexpr int kSide = 300;  // a texture of its own; opaque but for a clear rim 20 texels wide
  std::vector<uint8_t> pixels(kSide * kSide * 4, 0);
  for (int y = 20; y < kSide - 20; ++y)
    for (int x = 20; x < kSide - 20; ++x) {
      uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * kSide + x) * 4;
      p[0] = static_cast<uint8_t>(x * 255 / kSide);
      p[1] = static_cast<uint8_t>(y * 255 / kSide);
      p[2] = 90;
      p[3] = 255;
    }
  const TextureId crate = renderer().createRgba(kSide, kSide, pixels.data());
  struct Case {
    const char* what;
    Color dim;
    float crateAlpha;
    bool turned, crateFirst;
    bool cut;
  };
  const std::vector<Case> cases = {
      {"a dim under an opaque picture", Color(0, 0, 0, 0.6f), 1.f, false, false, true},
      {"the picture faded", Color(0, 0, 0, 0.6f), 0.99f, false, false, false},
      {"the picture turned", Color(0, 0, 0, 0.6f), 1.f, true, false, false},
      {"the picture under the dim", Color(0, 0, 0, 0.6f), 1.f, false, true, false},
      {"an opaque quad (it may be a cover)", Color(0, 0, 0, 1.f), 1.f, false, false, false},
  };
  UiDrawList ui;
  renderer().setOverlay(&ui);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto build = [&](bool dimAsQuad) {
      ui.clear();
      auto dim = [&] {
        const UiVertex v[4] = {
            {{0, 0}, {0, 1}, c.dim}, {{64, 0}, {1, 1}, c.dim}, {{64, 64}, {1, 0}, c.dim}, {{0, 64}, {0, 0}, c.dim}};
        if (dimAsQuad) {
          ui.addQuad(v[0], v[1], v[2], v[3], kWhiteTexture);
        } else {  // the same rectangle wound from another corner: drawn whole
          const auto first = static_cast<uint32_t>(ui.vertices.size());
          for (const UiVertex& x : v) ui.addVertex(x);
          ui.addTriangle(first + 1, first + 2, first + 3, kWhiteTexture);
          ui.addTriangle(first + 3, first, first + 1, kWhiteTexture);
        }
      };
      if (!c.crateFirst) dim();
      const Color tint(1, 1, 1, c.crateAlpha);
      const glm::vec2 upright[4] = {{4, 4}, {60, 4}, {60, 60}, {4, 60}},
                      turned[4] = {{32, 2}, {62, 32}, {32, 62}, {2, 32}};
      const glm::vec2* at = c.turned ? turned : upright;
      ui.addQuad({at[0], {0, 1}, tint}, {at[1], {1, 1}, tint}, {at[2], {1, 0}, tint}, {at[3], {0, 0}, tint}, crate);
      if (c.crateFirst) dim();
    };
    build(false);
    const Image whole = frame();
    const int64_t wholePixels = renderer().stats().uiPlainPixels;
    build(true);
    const Image drawn = frame();
    if (c.cut)
      EXPECT_LT(renderer().stats().uiPlainPixels, wholePixels - 40 * 40);  // the crate shows 56 of 64 pixels
    else
      EXPECT_EQ(renderer().stats().uiPlainPixels, wholePixels);
    int differ = 0;
    for (std::size_t i = 0; i < whole.rgba.size() && i < drawn.rgba.size(); ++i)
      differ += std::abs(whole.rgba[i] - drawn.rgba[i]) > 1;
    EXPECT_EQ(differ, 0);
  }
  renderer().setOverlay(nullptr);
  renderer().destroy(crate);
}

// The interface's pictures of a screen (a shop page of 256-texel icons and their badges) share
// one atlas page, so they take one draw call however many there are.
TEST_F(GlScene, AShopPageOfPicturesSharesOneAtlasPage) {
  orthoCamera(colors::black);
  std::vector<uint8_t> pixels(256 * 256 * 4, 255);
  pixels[0] = 0;  // not all alike, so each draws from its texture
  std::vector<TextureId> pictures;
  for (int i = 0; i < 12; ++i) pictures.push_back(renderer().createRgba(256, 256, pixels.data()));
  for (int i = 0; i < 12; ++i) pictures.push_back(renderer().createRgba(128, 128, pixels.data()));
  UiDrawList ui;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const auto x = static_cast<float>(i % 8) * 8.f, y = static_cast<float>(i / 8) * 8.f;
    const Color c = colors::white;
    ui.addQuad({{x, y}, {0, 1}, c}, {{x + 8, y}, {1, 1}, c}, {{x + 8, y + 8}, {1, 0}, c}, {{x, y + 8}, {0, 0}, c},
               pictures[i], false);
  }
  renderer().setOverlay(&ui);
  frame();
  EXPECT_EQ(renderer().stats().uiBatches, 1);
  for (TextureId t : pictures) renderer().destroy(t);
  renderer().setOverlay(nullptr);
}

TEST_F(GlScene, ParticlesDrawInstancedAsBillboardsOrMeshes) {
  orthoCamera();
  for (ParticleRenderMode mode : {ParticleRenderMode::Billboard, ParticleRenderMode::Mesh}) {
    Object* o = Object::create("Effect");
    auto* ps = o->addComponent<ParticleSystem>();
    ps->main.startSpeed = 0.f;
    ps->main.startSize = 0.5f;
    ps->main.startLifetime = 10.f;
    ps->shape.enabled = false;
    ps->emission.rateOverTime = 0.f;
    ps->emission.bursts.push_back({0.f, 20.f});
    ps->renderer.renderMode = mode;
    ps->renderer.mesh = meshes::box().toMesh();
    ps->renderer.material = unlit(colors::red);
    const Image image = frame();
    EXPECT_EQ(renderer().stats().particles, 20);
    EXPECT_EQ(renderer().stats().instances, 20);
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    EXPECT_PIXEL(image, 32, 32, 255, 0, 0, 1);
    EXPECT_PIXEL(image, 2, 2, 0, 0, 0, 1);
    destroy(o);
  }
}

TEST_F(GlScene, EditedMeshesAreUploadedAgainAndDroppedOnesReleased) {
  orthoCamera();
  MeshPtr mesh = meshes::quad({2.f, 2.f}, colors::red).toMesh();
  Object* o = place(mesh, unlit(colors::white), {0, 0, 0});
  EXPECT_PIXEL(frame(), 32, 32, 255, 0, 0, 1);
  mesh->setAllColors(colors::blue);
  EXPECT_PIXEL(frame(), 32, 32, 0, 0, 255, 1);
  // Replacing the mesh every frame (as a colour fade does) must not keep the old ones alive.
  for (int i = 0; i < 5; ++i) {
    o->getComponent<MeshRenderer>()->setSharedMesh(meshes::quad({2.f, 2.f}, colors::green).toMesh());
    mesh.reset();
    EXPECT_PIXEL(frame(), 32, 32, 0, 255, 0, 1);
  }
}

TEST_F(GlScene, SavePngWritesTheLastFrame) {
  orthoCamera(Color(0.2f, 0.4f, 0.6f, 1.f));
  place(meshes::quad().toMesh(), unlit(colors::red), {0, 0.5f, 0});
  frame();
  const auto path = std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(renderer().savePng(path.string()));
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, kSize);
  EXPECT_EQ(h, kSize);
  const unsigned char* top = pixels + (10 * w + 32) * 4;  // the file runs top-down as well
  EXPECT_EQ(top[0], 255);
  EXPECT_EQ(top[1], 0);
  const unsigned char* corner = pixels + ((h - 1) * w) * 4;
  EXPECT_EQ(corner[2], 153);
  stbi_image_free(pixels);
  std::filesystem::remove(path);
  EXPECT_FALSE(renderer().savePng("/nonexistent-dir/x.png"));
}

TEST_F(GlScene, SteadyFramesDoNotAllocate) {
  orthoCamera();
  Object* sun = Object::create("Sun");
  sun->addComponent<Light>();
  const MeshPtr ball = meshes::icosphere(0.05f, 1).toMesh();
  const MaterialPtr lit = Material::create(ShaderKind::Lit, colors::red);
  MaterialPtr glass = unlit(Color(1, 1, 1, 0.5f));
  glass->setTransparent(true);
  for (int i = 0; i < 100; ++i) {
    Object* o = place(ball, i % 3 ? lit : glass, {-0.9f + 0.018f * i, std::sin(i * 0.3f) * 0.8f, i * 0.01f});
    o->transform().setEulerAngles({0, i * 3.f, 0});
  }
  auto* ps = Object::create("Fx")->addComponent<ParticleSystem>();
  ps->emission.rateOverTime = 100.f;
  ps->main.startLifetime = 0.5f;
  UiDrawList ui;
  ui.addQuad({{0, 0}, {0, 0}, colors::white}, {{10, 0}, {1, 0}, colors::white}, {{10, 10}, {1, 1}, colors::white},
             {{0, 10}, {0, 1}, colors::white}, kWhiteTexture);
  renderer().setOverlay(&ui);
  for (int i = 0; i < 30; ++i) frame();
  test_alloc::Scope scope;
  for (int i = 0; i < 20; ++i) rt_.frame(0.02f);
  EXPECT_EQ(scope.allocations(), 0);
  EXPECT_GT(renderer().stats().particles, 20);
}

// An opaque quad over the whole view (a shop's sky, an ad's backdrop) hides the scene and the
// interface under it: those are not drawn at all, and what lies over the cover still is.
TEST_F(GlScene, AnOpaqueFullViewQuadHidesWhatLiesUnderIt) {
  orthoCamera(colors::blue);
  place(meshes::quad({2.f, 2.f}).toMesh(), unlit(colors::green), {0, 0, 0});
  const uint8_t gradient[8] = {255, 0, 0, 255, 0, 0, 255, 255};  // opaque, but not one colour
  const TextureId sky = renderer().createRgba(1, 2, gradient);
  const uint8_t holed[8] = {255, 0, 0, 255, 255, 0, 0, 0};  // one texel lets the scene through
  const TextureId window = renderer().createRgba(1, 2, holed);
  const uint8_t coverage[1] = {255};
  const TextureId font = renderer().createAlpha(1, 1, coverage);
  const float s = static_cast<float>(kSize);

  struct Case {
    const char* what;
    float x0, y0, x1, y1;  // the cover's quad
    float alpha;
    TextureId texture;
    bool diagonalSplit;  // false: two halves that overlap and leave a corner open
    int cameras;
  };
  const std::vector<Case> cases = {
      {"a plain cover", 0, 0, s, s, 1.f, kWhiteTexture, true, 0},
      {"a cover larger than the view", -8, -8, s + 8, s + 8, 1.f, kWhiteTexture, true, 0},
      {"an opaque picture", 0, 0, s, s, 1.f, sky, true, 0},
      {"a cover fading in", 0, 0, s, s, 0.99f, kWhiteTexture, true, 1},
      {"a cover a pixel short", 0, 0, s, s - 1, 1.f, kWhiteTexture, true, 1},
      {"a picture with a clear texel", 0, 0, s, s, 1.f, window, true, 1},
      {"coverage of the font", 0, 0, s, s, 1.f, font, true, 1},
      {"halves that leave a corner open", 0, 0, s, s, 1.f, kWhiteTexture, false, 1},
  };
  UiDrawList ui;
  renderer().setOverlay(&ui);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.clear();
    const Color tint(1, 1, 1, 0.5f);
    ui.addQuad({{0, 0}, {0, 1}, tint}, {{s, 0}, {1, 1}, tint}, {{s, s}, {1, 0}, tint}, {{0, s}, {0, 0}, tint},
               kWhiteTexture);  // under the cover
    const Color c0(1, 1, 1, c.alpha);
    const UiVertex bl{{c.x0, c.y0}, {0, 1}, c0}, br{{c.x1, c.y0}, {1, 1}, c0}, tr{{c.x1, c.y1}, {1, 0}, c0},
        tl{{c.x0, c.y1}, {0, 0}, c0};
    const bool alphaOnly = c.texture == font;
    if (c.diagonalSplit) {
      ui.addQuad(bl, br, tr, tl, c.texture, alphaOnly);
    } else {
      const uint32_t a = ui.addVertex(bl), b = ui.addVertex(br), t = ui.addVertex(tr), l = ui.addVertex(tl);
      ui.addTriangle(a, b, t, c.texture, alphaOnly);
      ui.addTriangle(b, t, l, c.texture, alphaOnly);
    }
    const Color black = colors::black;
    ui.addQuad({{0, 0}, {0, 1}, black}, {{8, 0}, {1, 1}, black}, {{8, 8}, {1, 0}, black}, {{0, 8}, {0, 0}, black},
               kWhiteTexture);  // over it
    const Image image = frame();
    EXPECT_EQ(renderer().stats().cameras, c.cameras);
    EXPECT_PIXEL(image, 4, 4, 0, 0, 0, 1);  // what lies over the cover still draws
    if (c.cameras == 0) {
      EXPECT_EQ(renderer().stats().triangles, 4) << "the cover and the quad over it";
      const render_test::Rgba cover =
          c.texture == sky ? render_test::Rgba{255, 0, 0, 255} : render_test::Rgba{255, 255, 255, 255};
      EXPECT_PIXEL(image, 32, 60, cover.r, cover.g, cover.b, 2);
    }
  }
  renderer().setOverlay(nullptr);
}

// Fruit in rings round an opaque pipe, seen as the play camera sees the column: those wholly
// behind the pipe are skipped, and the picture stays exactly what it is with all of them drawn.
TEST_F(GlScene, WhatAnOccluderCylinderHidesIsSkippedAndThePictureStaysTheSame) {
  Object* camObject = Object::create("Camera");
  camObject->transform().setPosition({0, 1.3f, -4});
  camObject->transform().setLocalEulerAngles({20, 0, 0});
  auto* cam = camObject->addComponent<Camera>();
  cam->fieldOfView = 45.f;
  cam->nearClipPlane = 0.1f;
  // The pipe: radius 0.45 and 3.5 long, its flats outside the radius it claims.
  const int segments = 32;
  const float solid = 0.5f * std::cos(glm::pi<float>() / segments);
  MaterialPtr pipeMaterial = unlit(colors::white);
  Object* pipe =
      place(meshes::cylinder(0.5f, 2.f, segments).toMesh(), pipeMaterial, {0, -1.2f, 0}, {0.9f, 1.75f, 0.9f});
  auto* pipeRenderer = pipe->getComponent<MeshRenderer>();
  const MeshPtr ball = meshes::icosphere(0.13f, 1).toMesh();
  MaterialPtr fruit = unlit(colors::red);
  const int perRing = 12;
  for (const float y : {-0.6f, -1.4f, -2.2f})
    for (int i = 0; i < perRing; ++i) {
      const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.3f) / perRing;
      place(ball, fruit, {0.45f * std::cos(a), y, 0.45f * std::sin(a)});
    }
  struct Case {
    const char* name;
    void (*set)(Object& pipe, Material& pipeMaterial, Material& fruit);
    bool skips;
  };
  const Case cases[] = {
      {"an opaque pipe", [](Object&, Material&, Material&) {}, true},
      {"a see-through pipe",
       [](Object&, Material& m, Material&) {
         m.setTransparent(true);
         m.setColor(Color(1, 1, 1, 0.5f));
       },
       false},
      {"fruit drawn over everything", [](Object&, Material&, Material& f) { f.setDepthTest(false); }, false},
      {"a pipe switched off",
       [](Object& p, Material&, Material&) { p.getComponent<MeshRenderer>()->setEnabled(false); }, false},
      {"a pipe the camera does not draw", [](Object& p, Material&, Material&) { p.setLayer(5); }, false},
  };
  cam->cullingMask = ~(1u << 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(*pipe, *pipeMaterial, *fruit);
    pipeRenderer->setOccluderCylinder(0.f, 0.f);
    const Image all = frame();
    const int64_t allTriangles = renderer().stats().triangles;
    EXPECT_EQ(renderer().stats().occluded, 0);
    pipeRenderer->setOccluderCylinder(solid, 1.f);
    const Image skipped = frame();
    if (c.skips) {
      EXPECT_GE(renderer().stats().occluded, perRing) << "about half of each ring is behind the pipe";
      EXPECT_LT(renderer().stats().occluded, 2 * perRing) << "those at the sides show";
      EXPECT_EQ(renderer().stats().triangles,
                allTriangles - renderer().stats().occluded * static_cast<int64_t>(ball->indices(0).size() / 3));
    } else {
      EXPECT_EQ(renderer().stats().occluded, 0);
    }
    ASSERT_EQ(all.rgba.size(), skipped.rgba.size());
    int differing = 0;
    for (std::size_t i = 0; i < all.rgba.size(); ++i) differing += all.rgba[i] != skipped.rgba[i];
    EXPECT_EQ(differing, 0);
    // Back as it was for the next case.
    pipe->setLayer(0);
    pipeRenderer->setEnabled(true);
    pipeMaterial->setTransparent(false);
    pipeMaterial->setColor(colors::white);
    fruit->setDepthTest(true);
  }
}
