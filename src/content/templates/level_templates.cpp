#include "content/templates/level_templates.h"

#include <nlohmann/json.hpp>

#include "content/models/column_models.h"
#include "content/models/slicer_models.h"
#include "content/models/fruit_models.h"
#include "core/layers.h"
#include "gameplay/fruit.h"
#include "gameplay/layer.h"
#include "gameplay/level_assets.h"
#include "gameplay/obstacle.h"
#include "gameplay/pipe.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/runtime.h"
#include "platform/ui/picture_size.h"
#include "platform/ui/sprite.h"
#include "content/icons/icons.h"
#include "content/effects/effects.h"
#include "platform/render/particle_system.h"

namespace Kelu {
namespace {

// Meshes are shared by every copy of a template (so renderers batch), made on first use.
struct SharedMeshes {
  eng::MeshPtr pipe, finish, inRing, outRing;
  eng::MaterialPtr column, fruit;
};
using SharedPtr = std::shared_ptr<SharedMeshes>;

eng::Object* AddModel(eng::Object& parent, const eng::MeshPtr& mesh, const eng::MaterialPtr& material,
                      const char* name = "model") {
  eng::Object* model = eng::Object::create(name, &parent);
  model->setLayer(parent.layer());
  model->addComponent<eng::MeshRenderer>(mesh, material);
  return model;
}

// A fruit's two models, made on first use: the low detail serves fruit that spans fewer pixels
// than this on screen (the column's far layers); above it its facets show on a lone fruit. The
// home screen's ring, dense and turning, hides them up to a larger size.
constexpr float kFruitLowDetailBelowPixels = 32.f;
constexpr float kDecorationLowDetailBelowPixels = 64.f;
struct FruitMeshes {
  eng::MeshPtr full, low;
};

eng::Object* AddFruitModel(eng::Object& root, const std::string& id, FruitMeshes& meshes, const SharedMeshes& m,
                           float lowBelowPixels) {
  if (!meshes.full) {
    meshes.full = FruitModel(id).toMesh("Fruit " + id);
    meshes.low = FruitModel(id, FruitDetail::Low).toMesh("Fruit " + id + " (low)");
  }
  eng::Object* model = AddModel(root, meshes.full, m.fruit);
  model->getComponent<eng::MeshRenderer>()->setLowDetailMesh(meshes.low, lowBelowPixels);
  return model;
}

void BuildPipe(eng::Object& root, bool finish, const SharedMeshes& m) {
  root.setLayer(Layers::Pipe);
  Pipe* pipe = root.addComponent<Pipe>();
  pipe->isFinish = finish;
  pipe->model = AddModel(root, finish ? m.finish : m.pipe, m.column);
  // The fruit on the far side of the ring stand behind the pipe: the renderer skips them.
  pipe->model->getComponent<eng::MeshRenderer>()->setOccluderCylinder(
      finish ? FinishPipeSolidRadius() : PipeSolidRadius(), 1.f);
  pipe->trigger = root.addComponent<eng::CylinderCollider>(glm::vec3(0.f), 0.5f, 2.f);
}

void BuildLayer(eng::Object& root) {
  root.setLayer(Layers::Layer);
  Layer* layer = root.addComponent<Layer>();
  // A thin disc through the ring: the slicer's disc crosses it on every pass, wide or tight.
  layer->trigger = root.addComponent<eng::CylinderCollider>(glm::vec3(0.f), 0.5f, 0.1f);
}

void BuildInRing(eng::Object& root, const SharedMeshes& m) {
  root.setLayer(Layers::Obstacle);
  root.transform().setLocalScale(glm::vec3(kInRingTemplateScale));
  Obstacle* obstacle = root.addComponent<Obstacle>();
  obstacle->ObstacleType = ObstacleType::InRing;
  eng::Object* model = AddModel(root, m.inRing, nullptr);
  obstacle->renderers.push_back(model->getComponent<eng::MeshRenderer>());
  // Outer diameter 1 at scale 1, as tall as the room the pipe gives it (0.2 times the scale).
  root.addComponent<eng::CylinderCollider>(glm::vec3(0.f), 0.5f, 0.2f);
}

void BuildOutRing(eng::Object& root, const SharedMeshes& m) {
  root.setLayer(Layers::Obstacle);
  Obstacle* obstacle = root.addComponent<Obstacle>();
  obstacle->ObstacleType = ObstacleType::OutRing;
  obstacle->speed = glm::vec3(0.f, 70.f, 0.f);
  eng::Object* model = AddModel(root, m.outRing, nullptr);
  obstacle->renderers.push_back(model->getComponent<eng::MeshRenderer>());
  // Four arms reaching in from the outer ring; only a released slicer is wide enough to meet them.
  const float inner = kOutRingInnerRadius, outer = 1.1f;
  const float mid = (inner + outer) / 2.f, len = outer - inner;
  const float thick = 0.16f;
  root.addComponent<eng::BoxCollider>(glm::vec3(mid, 0.f, 0.f), glm::vec3(len, thick, thick));
  root.addComponent<eng::BoxCollider>(glm::vec3(-mid, 0.f, 0.f), glm::vec3(len, thick, thick));
  root.addComponent<eng::BoxCollider>(glm::vec3(0.f, 0.f, mid), glm::vec3(thick, thick, len));
  root.addComponent<eng::BoxCollider>(glm::vec3(0.f, 0.f, -mid), glm::vec3(thick, thick, len));
}

// Pictures of the catalogue and the fruit kinds, at a size that stays crisp on a 1080-wide screen
// (smaller screens get them at the size they are shown). Asked for the first time (once per
// run), each starts painting beside the game and is drawn once it is done; the level build or
// screen that asked goes on at once.
void RegisterPictures(eng::Resources& resources, const nlohmann::json& shop) {
  auto add = [&resources](const std::string& path, int size, std::function<eng::Bitmap(int)> draw) {
    resources.registerAssetLoader<eng::Sprite>(path, [size, draw = std::move(draw)] {
      const int texels = eng::pictureTexels(size);
      return eng::Sprite::paintedAhead(texels, texels, [draw, texels] { return draw(texels); });
    });
  };
  for (const auto& item : shop.value("characterSkins", nlohmann::json::array())) {
    const std::string id = item.value("id", ""), image = item.value("image", "");
    if (!id.empty() && !image.empty()) add("Sprites/" + image, 256, [id](int s) { return SlicerIcon(id, s); });
  }
  for (const auto& item : shop.value("fruits", nlohmann::json::array())) {
    const std::string id = item.value("id", ""), image = item.value("image", "");
    if (id.empty()) continue;
    if (!image.empty()) add("Sprites/" + image, 256, [id](int s) { return FruitIcon(id, s); });
    add("Sprites/fruit_" + id, 256, [id](int s) { return FruitIcon(id, s); });
    add("Sprites/basket_" + id, 256, [id](int s) { return BasketIcon(id, s); });
  }
  add("Sprites/coin", 128, [](int s) { return CoinIcon(s); });
  add("Sprites/lock", 128, [](int s) { return LockIcon(s); });
  add("Sprites/video", 128, [](int s) { return VideoIcon(s); });
}

}  // namespace

void ConfigureLayerMatrix(eng::PhysicsWorld& physics) {
  for (int a = 0; a < 32; ++a)
    for (int b = a; b < 32; ++b) physics.setLayerCollision(a, b, false);
  physics.setLayerCollision(Layers::Slicer, Layers::Pipe, true);
  physics.setLayerCollision(Layers::Slicer, Layers::Layer, true);
  physics.setLayerCollision(Layers::Slicer, Layers::Obstacle, true);
}

void RegisterLevelTemplates(eng::Resources& resources) {
  // One set per runtime: meshes hold GPU buffers of the renderer that drew them.
  auto m = std::make_shared<SharedMeshes>();
  m->pipe = PipeModel().toMesh("Pipe");
  m->finish = FinishPipeModel().toMesh("FinishPipe");
  m->inRing = InRingObstacleModel().toMesh("ObstacleInRing");
  // The arms reach in exactly as far as the template's trigger boxes.
  m->outRing = OutRingObstacleModel(kOutRingInnerRadius, 1.15f, 4).toMesh("ObstacleOutRing");
  m->column = eng::Material::create(eng::ShaderKind::Lit, eng::colors::white);
  m->fruit = eng::Material::create(eng::ShaderKind::Lit, eng::colors::white);
  resources.registerPrefab("Pipe", [m](eng::Object& root) { BuildPipe(root, false, *m); });
  resources.registerPrefab("FinishPipe", [m](eng::Object& root) { BuildPipe(root, true, *m); });
  resources.registerPrefab("Layer", BuildLayer);
  resources.registerPrefab("ObstacleInRing", [m](eng::Object& root) { BuildInRing(root, *m); });
  resources.registerPrefab("ObstacleOutRing", [m](eng::Object& root) { BuildOutRing(root, *m); });
  resources.registerAsset<eng::Material>("Obstacle", eng::Material::create(eng::ShaderKind::Lit, eng::colors::white));
  resources.registerAsset<eng::Material>("slicer", eng::Material::create(eng::ShaderKind::Lit, eng::colors::white));

  const nlohmann::json* shop = resources.json("ShopData");
  if (!shop) return;
  RegisterPictures(resources, *shop);
  for (const auto& item : shop->value("characterSkins", nlohmann::json::array())) {
    const std::string id = item.value("id", "");
    if (id.empty()) continue;
    auto mesh = std::make_shared<eng::MeshPtr>();
    resources.registerPrefab("Slicers/" + id, [id, mesh](eng::Object& root) {
      if (!*mesh) *mesh = SlicerSkinModel(id).toMesh("Slicer " + id);
      root.addComponent<eng::MeshRenderer>(*mesh, nullptr);
    });
  }
  for (const auto& item : shop->value("fruits", nlohmann::json::array())) {
    const std::string id = item.value("id", "");
    if (id.empty()) continue;
    auto mesh = std::make_shared<FruitMeshes>();
    const std::string fruitPath = "FruitObjects/" + id;
    resources.registerPrefab(fruitPath, [id, mesh, m](eng::Object& root) {
      AddFruitModel(root, id, *mesh, *m, kFruitLowDetailBelowPixels);
    });
    // Decorations on the screens: drawn by the screens' own camera, so on the interface's layer.
    const std::string decorationPath = "FruitDecor/" + id;
    resources.registerPrefab(decorationPath, [id, mesh, m](eng::Object& root) {
      root.setLayer(Layers::UI);
      root.addComponent<Fruit>()->fruitObject =
          &AddFruitModel(root, id, *mesh, *m, kDecorationLowDetailBelowPixels)->transform();
    });
    resources.registerPrefab("LeafFx/" + id, [id](eng::Object& root) {
      root.transform().setLocalPosition({0.f, 0.f, -0.4f});
      SetupLeafSpray(*root.addComponent<eng::ParticleSystem>(), id);
    });
    resources.registerAssetLoader<FruitAsset>("Fruits/" + id, [id, fruitPath, decorationPath, &resources]() {
      auto asset = std::make_shared<FruitAsset>();
      asset->name = id;
      if (const nlohmann::json* record = resources.json("Fruits/" + id)) ReadFruitAsset(*record, *asset);
      asset->fruit = resources.prefab(fruitPath);
      asset->decoration = resources.prefab(decorationPath);
      asset->leafFx = resources.prefab("LeafFx/" + id);
      asset->sprite = resources.asset<eng::Sprite>("Sprites/fruit_" + id);
      asset->basket = resources.asset<eng::Sprite>("Sprites/basket_" + id);
      if (asset->themes.empty()) asset->themes.push_back(std::make_shared<Theme>());
      return asset;
    });
  }
}

}  // namespace Kelu
