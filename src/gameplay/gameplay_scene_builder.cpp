#include "gameplay/gameplay_scene_builder.h"

#include "content/effects/effects.h"
#include "content/icons/icons.h"
#include "content/ui_kit.h"
#include "core/layers.h"
#include "gameplay/gameplay.h"
#include "gameplay/gameplay_scene.h"
#include "gameplay/gradient_background.h"
#include "gameplay/hold_hint.h"
#include "gameplay/level.h"
#include "gameplay/slicer.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_factory.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace Kelu {
namespace {

constexpr uint32_t kWorldMask = ~static_cast<uint32_t>(Layers::BackgroundMask | Layers::UIMask);

// The labels over the play field sit on the light pipe as often as on the backdrop: a dark rim
// and a drop below keep them readable on both, in every theme.
constexpr glm::vec4 kPlayRim{0.2f, 0.08f, 0.26f, 0.9f};
constexpr glm::vec4 kPlayDrop{0.1f, 0.02f, 0.14f, 0.45f};

// Painted once per run: a level build only places it.
std::shared_ptr<eng::Sprite> GaugeRing() {
  return eng::Sprite::cached("Generated/hud-ring", [] { return eng::sprite_factory::ring(256, 22.f, glm::vec4(1.f)); });
}

std::shared_ptr<eng::Sprite> HandSprite() {
  eng::Resources& resources = eng::Runtime::current().resources();
  const std::string path = "Generated/hand";
  if (!resources.asset<eng::Sprite>(path))
    resources.registerAsset<eng::Sprite>(path, eng::Sprite::paintedAhead(256, 256, [] { return HandIcon(256); }));
  return resources.asset<eng::Sprite>(path);
}

eng::Text* PlayLabel(eng::Object* parent, const std::string& name, const std::string& text, float size, glm::vec4 color,
                     glm::vec2 anchor, glm::vec2 position, glm::vec2 box) {
  eng::Text* label = ui::MakeText(parent, name, text, size, color, anchor, position, box);
  label->setOutline(size * 0.06f, kPlayRim);
  label->setShadow({0.f, -size * 0.11f}, kPlayDrop);
  return label;
}

void BuildHud(eng::Object* root, Gameplay& g) {
  eng::Canvas* canvas = ui::MakeCanvas(root, "Hud", 0);
  eng::Object* hud = &canvas->gameObject();
  g.levelText = PlayLabel(hud, "Level", "Level 1", 54.f, ui::kWhite, ui::kTop, {0.f, -150.f}, {600.f, 80.f});
  g.scoreText = PlayLabel(hud, "Score", "0", 120.f, ui::kWhite, ui::kTop, {0.f, -260.f}, {700.f, 150.f});

  // The basket gauge: the level's basket inside a ring that fills clockwise as layers are cut.
  eng::Object* gauge = ui::MakeNode(hud, "Basket", ui::kTopRight, {-130.f, -190.f}, {190.f, 190.f});
  ui::MakeImage(gauge, "Back", ui::Disc(), glm::vec4(0.f, 0.f, 0.f, 0.22f), ui::kCenter, {0.f, 0.f}, {190.f, 190.f});
  ui::MakeImage(gauge, "Track", GaugeRing(), glm::vec4(1.f, 1.f, 1.f, 0.3f), ui::kCenter, {0.f, 0.f}, {190.f, 190.f});
  g.fillbasket = ui::MakeImage(gauge, "Fill", GaugeRing(), ui::kGold, ui::kCenter, {0.f, 0.f}, {190.f, 190.f});
  g.fillbasket->setType(eng::ImageType::Filled);
  g.fillbasket->setFillMethod(eng::FillMethod::Radial360);
  g.fillbasket->setFillAmount(0.f);
  g.fruitBasket = ui::MakeImage(gauge, "Picture", nullptr, glm::vec4(1.f), ui::kCenter, {0.f, 4.f}, {120.f, 120.f});
  g.fruitBasket->setPreserveAspect(true);

  eng::Text* perfect =
      PlayLabel(hud, "Perfect", "PERFECT!", 110.f, ui::kGold, ui::kCenter, {0.f, 380.f}, {900.f, 160.f});
  g.perfectText = &perfect->gameObject();
  g.comboText = PlayLabel(hud, "Combo", "x2", 90.f, ui::kWhite, ui::kCenter, {0.f, 250.f}, {400.f, 130.f});
  g.perfectText->setActive(false);
  g.comboText->gameObject().setActive(false);

  // The first level's hint to hold, below the ring where the thumb rests. Nothing in it takes
  // touches: a press on it is a press on the play field.
  eng::Object* hintNode = ui::MakeNode(hud, "HoldHint", ui::kBottom, {0.f, 500.f}, {900.f, 400.f});
  auto* hint = hintNode->addComponent<HoldHint>();
  eng::Object* visual = ui::MakeNode(hintNode, "Visual", ui::kCenter, {0.f, 0.f}, {900.f, 400.f});
  ui::MakeImage(visual, "Hand", HandSprite(), ui::kWhite, ui::kCenter, {0.f, 80.f}, {220.f, 220.f})
      ->setRaycastTarget(false);
  PlayLabel(visual, "Label", "HOLD TO CUT", 84.f, ui::kWhite, ui::kCenter, {0.f, -110.f}, {900.f, 130.f});
  visual->setActive(false);
  hint->visual = visual;
}

}  // namespace

void BuildGameplayScene(eng::Scene&) {
  eng::Object* root = eng::Object::create("Gameplay");
  root->addComponent<GameplayScene>();
  Gameplay* g = root->addComponent<Gameplay>();

  eng::Object* light = eng::Object::create("Light", root);
  light->transform().setLocalEulerAngles({50.f, -30.f, 0.f});
  light->addComponent<eng::Light>()->intensity = 0.9f;
  eng::RenderSettings::setAmbientLight({0.55f, 0.55f, 0.6f, 1.f});

  // The backdrop: its own orthographic camera, far from the column, seeing only the quad.
  eng::Object* bgCameraObject = eng::Object::create("BackgroundCamera", root);
  bgCameraObject->transform().setLocalPosition({0.f, 0.f, -5000.f});
  auto* bgCamera = bgCameraObject->addComponent<eng::Camera>();
  bgCamera->orthographic = true;
  bgCamera->orthographicSize = 5.f;
  bgCamera->depth = -10.f;
  bgCamera->clearFlags = eng::CameraClear::SolidColor;
  bgCamera->backgroundColor = eng::colors::black;
  bgCamera->cullingMask = static_cast<uint32_t>(Layers::BackgroundMask);
  auto* background = bgCameraObject->addComponent<GradientBackground>();
  background->camera = bgCamera;
  g->background = background;

  eng::Object* levelObject = eng::Object::create("Level", root);
  g->level = levelObject->addComponent<Level>();

  eng::Object* rig = eng::Object::create("CameraRig", root);
  rig->transform().setLocalPosition({0.f, 3.6f, 0.f});
  g->cameraObject = rig;
  eng::Object* cameraObject = eng::Object::create("Camera", rig);
  auto* camera = cameraObject->addComponent<eng::Camera>();
  camera->clearFlags = eng::CameraClear::DepthOnly;
  camera->cullingMask = kWorldMask;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 200.f;
  camera->isMain = true;
  // The backdrop is drawn after the column, only where the column left the screen empty.
  camera->backdrop = bgCamera;
  g->camera = camera;

  eng::Object* slicerObject = eng::Object::create("Slicer", rig);
  slicerObject->setLayer(Layers::Slicer);
  Slicer* slicer = slicerObject->addComponent<Slicer>();
  // A thin solid disc as wide as the ring: it meets every layer it passes, and its width follows
  // the slicer's scale.
  slicerObject->addComponent<eng::CylinderCollider>(glm::vec3(0.f), 0.5f, 0.04f);
  slicer->model = eng::Object::create("model", slicerObject);
  eng::Object* explode = eng::Object::create("explode", slicerObject);
  auto* shards = explode->addComponent<eng::ParticleSystem>();
  SetupSlicerExplosion(*shards, eng::colors::white);
  SetupExplosionSparks(*eng::Object::create("Sparks", explode)->addComponent<eng::ParticleSystem>(),
                       {1.f, 0.85f, 0.4f, 1.f});
  slicer->explodePSR = shards;
  explode->setActive(false);
  slicer->explode = explode;
  auto* perfect = eng::Object::create("Perfect", slicerObject)->addComponent<eng::ParticleSystem>();
  SetupPerfectBurst(*perfect, {1.f, 0.92f, 0.45f, 1.f});
  slicer->perfectEffect = perfect;
  g->slicer = slicer;

  eng::Object* winObject = eng::Object::create("WinEffect", rig);
  winObject->transform().setLocalPosition({0.f, -0.5f, 0.f});
  auto* win = winObject->addComponent<eng::ParticleSystem>();
  SetupWinConfetti(*win);
  win->main.playOnAwake = false;  // the win state starts it
  win->stop(true, true);
  g->winEffect = win;

  BuildHud(root, *g);
}

}  // namespace Kelu
