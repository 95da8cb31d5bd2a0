#pragma once
// The controller of one level: builds it when the init state asks, turns touches into the
// slicer's hold and release, moves the camera down, keeps score and cut count, shows the perfect
// banner and combo, and owns the level's state machine.
#include <memory>
#include <string>

#include "core/object_pool.h"
#include "gameplay/game_states.h"
#include "gameplay/level_assets.h"
#include "platform/scene/component.h"

namespace eng {
class Camera;
class Object;
class ParticleSystem;
class Text;
class UiImage;
}  // namespace eng

namespace Kelu {

class GradientBackground;
class Level;
class Slicer;

class Gameplay : public eng::Component {
 public:
  Gameplay();
  ~Gameplay() override;

  // The live controller while the gameplay scene is loaded.
  static Gameplay* Instance() { return instance_.get(); }

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  // A reload: the level's pools go to the stock for the next level.
  void onTreeDestroying() override;

  void Init();
  void Play();
  void Pause();
  void Resume();
  void Win();
  void Lose();
  void Revive();
  void UpdateInput();
  void UpdateLevel();
  void UpdatePlay() {
    UpdateInput();
    UpdateLevel();
  }
  void ReleaseTouch() { touched = false; }
  void Perfect(int x);

  int Score() const { return score; }
  void SetScore(int value);
  int LayerCount() const { return layerCount; }
  void SetLayerCount(int value);
  int LayerInLevel() const { return layerInLevel; }
  bool Playing() const { return playing; }
  void SetPlaying(bool value) { playing = value; }
  bool Touched() const { return touched; }
  float Speed() const { return speed; }
  void SetSpeed(float value) { speed = value; }
  const std::shared_ptr<Kelu::FruitAsset>& FruitAsset() const { return fruitAsset; }
  const Kelu::Theme* Theme() const { return hasTheme ? &theme : nullptr; }
  void SetTheme(const Kelu::Theme& t) {
    theme = t;
    hasTheme = true;
  }
  ObjectPool<eng::Object>& FruitPool() { return fruitPool; }
  Slicer* GetSlicer() const { return slicer; }
  Level* GetLevel() const { return level; }
  eng::Camera* GetCamera() const { return camera; }
  void SetCamera(eng::Camera* c) { camera = c; }
  GradientBackground* Background() const { return background; }
  GameStateManager& StateManager() { return stateManager; }
  GameState* CurrentState() const { return stateManager.State(); }
  bool InPlayState() const { return stateManager.State() == &playState; }
  bool InWinState() const { return stateManager.State() == &winState; }
  bool InLoseState() const { return stateManager.State() == &loseState; }
  bool InPauseState() const { return stateManager.State() == &pauseState; }

  // Set by the scene.
  Slicer* slicer = nullptr;
  Level* level = nullptr;
  eng::Object* cameraObject = nullptr;
  eng::Camera* camera = nullptr;
  eng::Text* scoreText = nullptr;
  eng::Object* perfectText = nullptr;
  eng::Text* comboText = nullptr;
  GradientBackground* background = nullptr;
  eng::ParticleSystem* winEffect = nullptr;
  eng::UiImage* fruitBasket = nullptr;
  eng::UiImage* fillbasket = nullptr;
  eng::Text* levelText = nullptr;

 private:
  static inline eng::Ref<Gameplay> instance_;

  bool playing = false;
  int score = 0;
  int layerCount = 0;
  ObjectPool<eng::Object> fruitPool;
  int layerInLevel = 30;
  GameStateManager stateManager;
  InitState initState;
  PlayState playState;
  PauseState pauseState;
  WinState winState;
  LoseState loseState;
  std::shared_ptr<Kelu::FruitAsset> fruitAsset;
  Kelu::Theme theme;
  bool hasTheme = false;
  bool touched = false;
  float speed = 1.8f;
};

}  // namespace Kelu
