/*
 * Drives one level from scene load to win or loss. start enters the init state, and from then on
 * update hands each frame to whichever state is current; states call back into UpdatePlay, Win,
 * Lose and the rest. Init gathers theme, fruit pool, score and speed from shared services before
 * the level is built. The touched flag links input to cutting: UpdateInput sets it, and layers
 * read it when the slicer reaches them. On a reload the pools move to ColumnStock, where the next
 * Init picks them up.
 */
#include "gameplay/gameplay.h"

#include <algorithm>
#include <cstdint>

#include "core/need.h"
#include "core/utils.h"
#include "data/config.h"
#include "data/profile.h"
#include "gameplay/asset_manager.h"
#include "gameplay/column_stock.h"
#include "gameplay/gradient_background.h"
#include "gameplay/level.h"
#include "gameplay/pipe.h"
#include "gameplay/slicer.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/tween/tweens.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "services/analytics.h"
#include "services/sound_manager.h"

namespace Kelu {
namespace {
// The pattern must contain "{0}", because replace throws when find returns npos. At level 7,
// "level_{0}_failed" becomes "level_7_failed"; without a profile the level counts as 1.
std::string LevelEvent(const char* pattern) {
  Profile* profile = KELU_NEED(Profile);
  std::string name = pattern;
  const std::string level = std::to_string(profile ? profile->Level() : 1);
  name.replace(name.find("{0}"), 3, level);
  return name;
}
void Log(const std::string& name) {
  if (Analytics* analytics = KELU_NEED(Analytics)) analytics->LogEvent(name);
}
}  // namespace

// The states are members and keep only a reference to this controller, so the raw pointers given
// to ChangeState stay valid as long as the controller does.
Gameplay::Gameplay() : initState(*this), playState(*this), pauseState(*this), winState(*this), loseState(*this) {}

Gameplay::~Gameplay() = default;

void Gameplay::awake() { instance_ = this; }

void Gameplay::start() { stateManager.ChangeState(&initState); }

void Gameplay::update() {
  if (GameState* state = stateManager.State()) state->Execute();
}

void Gameplay::onDestroy() {
  // Clears the pointer only while it still refers to this object, so a controller that has
  // registered since then is not wiped out.
  if (instance_.get() == this) instance_.reset();
}

void Gameplay::onTreeDestroying() {
  // Exists is asked before Instance, and nothing is stowed once the application is quitting.
  if (!ColumnStock::Exists() || eng::Runtime::current().quitRequested()) return;
  ColumnStock* stock = ColumnStock::Instance();
  if (level) level->Stow(*stock);
  stock->KeepFruit(std::move(fruitPool));
  // Puts a fresh pool in place of the moved-from one, so the member is again in a known state.
  fruitPool = ObjectPool<eng::Object>();
}

void Gameplay::Init() {
  // Each level starts with unused pictures released.
  eng::Sprite::unloadUnused();

  // The upward orientation rolls the camera half a turn and reverses gravity with it; physics
  // bodies and particles get the same vector so that they fall the same way.
  const bool up = Config::Instance() && Config::Instance()->OrientationUp;
  if (camera) {
    camera->transform().setLocalPosition(up ? glm::vec3(0.f, 36.5f, -65.f) : glm::vec3(0.f, 1.3f, -4.f));
    camera->transform().setLocalEulerAngles(up ? glm::vec3(30.f, 0.f, 180.f) : glm::vec3(20.f, 0.f, 0.f));
    camera->fieldOfView = up ? 4.f : 60.f;
  }
  const glm::vec3 gravity = up ? glm::vec3(0.f, 9.8f, 0.f) : glm::vec3(0.f, -9.8f, 0.f);
  if (eng::PhysicsWorld* physics = eng::PhysicsWorld::currentOrNull()) physics->setGravity(gravity);
  eng::ParticleSystem::setWorldGravity(gravity);

  AssetManager* assets = KELU_NEED(AssetManager);
  fruitAsset = assets->Fruit();
  // With no themes, or a null entry picked, the theme set earlier stays; if there was none,
  // materials and backdrop keep their colours.
  if (fruitAsset && !fruitAsset->themes.empty()) {
    const int pick = eng::Runtime::current().random().range(0, static_cast<int>(fruitAsset->themes.size()));
    if (const auto& t = fruitAsset->themes[static_cast<std::size_t>(pick)]) SetTheme(*t);
  }
  if (hasTheme) {
    if (const auto& m = assets->ObstacleMaterial()) m->setColor(theme.obstacleColor);
    if (const auto& m = assets->SlicerMaterial()) m->setColor(theme.slicerColor);
    if (background) background->SetGradient(theme.backgroundColor);
  }
  if (slicer) slicer->Init();
  if (ColumnStock* stock = ColumnStock::Instance()) {
    // A pool left from an earlier Init goes back to the stock before a new one is taken.
    if (fruitPool.Template()) stock->KeepFruit(std::move(fruitPool));
    fruitPool = stock->TakeFruit(fruitAsset ? fruitAsset->fruit : eng::Prefab(), 100);
  } else {
    fruitPool = ObjectPool<eng::Object>(fruitAsset ? fruitAsset->fruit : eng::Prefab(), 100);
  }
  // Has to follow the fruit asset and pool setup, since Layer::Init reads both.
  if (level) level->Init();

  Profile* profile = KELU_NEED(Profile);
  SetScore(profile ? profile->Score() : 0);
  if (comboText) comboText->gameObject().setActive(false);
  if (perfectText) perfectText->setActive(false);
  speed = Config::Instance() ? Config::Instance()->CameraSpeed : 1.5f;
  const int playerLevel = profile ? profile->Level() : 1;
  // Level 1 needs 30 layers, level 10 needs 48, and from level 36 on the count stays at 100. The
  // 64-bit product keeps a huge level from overflowing before the cap applies.
  layerInLevel = profile ? static_cast<int>(std::min<int64_t>(int64_t{playerLevel} * 2 + 28, 100)) : 30;
  // Comes after layerInLevel is set, because the gauge divides by it.
  SetLayerCount(0);
  if (levelText) levelText->setText("Level " + std::to_string(playerLevel));
  if (fruitBasket && fruitAsset) fruitBasket->setSprite(fruitAsset->basket);
  playing = false;
}

void Gameplay::Play() {
  // Drops a hold left from before, so cutting starts only with a new tap. Resume leaves the flag
  // alone.
  touched = false;
  stateManager.ChangeState(&playState);
}
void Gameplay::Pause() { stateManager.ChangeState(&pauseState); }
void Gameplay::Resume() { stateManager.ChangeState(&playState); }

void Gameplay::Win() {
  // The event is named before the state changes, so it carries the level number as it stood before
  // WinState::Enter ran.
  Log(LevelEvent("level_{0}_complete"));
  stateManager.ChangeState(&winState);
}

void Gameplay::Lose() {
  // The shake after a crash can make the slicer meet the pipe or an obstacle again: one crash,
  // one report.
  if (InLoseState()) return;
  Log(LevelEvent("level_{0}_failed"));
  stateManager.ChangeState(&loseState);
}

void Gameplay::Revive() {
  Log(LevelEvent("level_{0}_revive"));
  if (slicer) slicer->Revive();
  if (level) level->Revive();
  Play();
  // A crash into the finish pipe leaves the slicer inside it: alive again, it has reached it.
  if (level && level->CurrentPipe() && level->CurrentPipe()->isFinish) Win();
}

void Gameplay::UpdateInput() {
  // The flag keeps its value in frames with neither a tap nor a release, so Cut is called on every
  // update of a hold and Release on every update without one.
  if (Utils::NonUITapped())
    touched = true;
  else if (Utils::TouchReleased())
    touched = false;
  if (!slicer) return;
  if (touched)
    slicer->Cut();
  else
    slicer->Release();
}

void Gameplay::UpdateLevel() {
  if (cameraObject)
    cameraObject->transform().translate({0.f, -speed * eng::Runtime::current().time().deltaTime(), 0.f},
                                        eng::Space::Self);
  // Steps the level after the rig has moved, so it works with this frame's camera position. At
  // speed 1.5 a 0.02 s frame lowers the rig by 0.03.
  if (level) level->Step();
}

void Gameplay::SetScore(int value) {
  score = value;
  if (scoreText) scoreText->setText(std::to_string(value));
}

void Gameplay::SetLayerCount(int value) {
  layerCount = value;
  if (fillbasket) fillbasket->setFillAmount(static_cast<float>(value) / static_cast<float>(layerInLevel));
}

void Gameplay::Perfect(int x) {
  if (x == 0) {
    if (comboText) comboText->gameObject().setActive(false);
    return;
  }
  // Each further perfect in a row raises the pitch by 0.1, up to a limit: x = 1 plays at 1.0, x =
  // 3 at 1.2, and x = 6 or more at 1.5.
  const float pitch = 1.f + std::min(static_cast<float>(x - 1) * 0.1f, 0.5f);
  if (SoundManager* sound = KELU_NEED(SoundManager)) sound->PlaySFX("perfect", pitch);
  if (comboText) comboText->gameObject().setActive(false);
  if (perfectText) {
    perfectText->setActive(true);
    perfectText->transform().setLocalScale(glm::vec3(0.f));
  }
  if (slicer) slicer->Perfect();
  if (x > 1 && comboText) {
    comboText->gameObject().setActive(true);
    comboText->setText("x" + std::to_string(x));
  }
  if (perfectText) {
    // The banner is hidden about 1.2 s later, by which time a reload may have destroyed it, so the
    // callbacks hold a Ref and test it.
    eng::Ref<eng::Object> banner(perfectText);
    eng::Tweens::scale(perfectText->transform(), 1.f, 0.2f).onComplete([banner] {
      eng::Tweens::delayedCall(
          1.f,
          [banner] {
            if (banner) banner->setActive(false);
          },
          true);
    });
  }
}

}  // namespace Kelu
