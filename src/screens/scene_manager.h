#pragma once
// The game's manager of screens. Each screen is a scene asset whose content carries one screen
// component (SceneBase). The manager loads the asset additively, takes the screen out of it into
// its own tree, unloads the emptied asset, and keeps the screen registered under its scene name:
// visible, parked in the pool (inactive, kept for reuse), or destroyed.
//
// Every request (open, close, preload, reload, popups) is queued and carried out strictly one at
// a time: a request is in progress from the frame it leaves the queue until the screen reports
// the end of its in- or out-animation. At most one request starts per frame.
//
// Tree (the manager's object in the app's first scene):
//   SceneManager
//     <splash container> <popup shield> <loading shield>   (editor references, set by Create)
//     pool     parked screens, inactive
//     scenes   visible full-screen scenes (the 3D gameplay scene among them)
//     popups   the popup stack; only the top one is active
//
// Drawing. Every screen, shield and the splash is its own root canvas, and the manager gives each
// canvas its sort order by container and stack position:
//   scenes         SCENE_ORDER  + authored * STACK_SLOTS + index in visibleScenes
//   popup shield   POPUP_SHIELD_ORDER
//   popups         POPUP_ORDER  + authored * STACK_SLOTS + index in visiblePopups
//   splash         SPLASH_ORDER
//   loading shield LOADING_SHIELD_ORDER
// where `authored` is the sort order a screen's canvas had when the manager took it in (clamped to
// 0..MAX_AUTHORED_ORDER), so an overlay authored higher (the coin HUD) stays above the scenes
// opened after it. The shield thus draws over every full-screen scene and under the shown popup,
// and takes the touches meant for what lies behind it. The gameplay scene draws in 3D under all
// canvases.
//
// A request for a scene asset that is not registered, fails to load or holds no screen is logged
// and ends, so the queue never waits on it.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/scene_id.h"
#include "core/singleton.h"
#include "platform/scene/entity.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "screens/scene_base.h"

namespace eng {
class UiImage;
class Object;
class Sprite;
}  // namespace eng

namespace Kelu {

class Scene;
class Popup;
class SceneShield;
class LoadingShield;

class SceneManager : public Singleton<SceneManager> {
 public:
  enum class ActionType : int32_t {
    OpenScene = 0,
    CloseScene = 1,
    CloseScenes = 2,
    PreloadScene = 3,
    ReloadScene = 4,
    ReloadScenes = 5,
    OpenPopup = 6,
    ClosePopup = 7,
    ClosePopups = 8,
  };

  // Queued requests; immutable once queued, except a reload's index.
  class Action {
   public:
    explicit Action(ActionType t) : type(t) {}
    virtual ~Action() = default;
    const ActionType type;
  };
  class SceneAction : public Action {
   public:
    SceneAction(ActionType t, SceneID id) : Action(t), sceneId(id) {}
    const SceneID sceneId;
  };
  class SceneOpenAction : public SceneAction {
   public:
    SceneOpenAction(SceneID id, SceneOpenType open, std::any d)
        : SceneAction(ActionType::OpenScene, id), openType(open), data(std::move(d)) {}
    const SceneOpenType openType;
    const std::any data;
  };
  class SceneReloadAction : public SceneAction {
   public:
    SceneReloadAction(SceneID id, std::any d) : SceneAction(ActionType::ReloadScene, id), data(std::move(d)) {}
    const std::any data;
    int32_t index = 0;  // filled while the request runs
  };
  class PopupOpenAction : public Action {
   public:
    PopupOpenAction(SceneID id, std::any d) : Action(ActionType::OpenPopup), sceneId(id), data(std::move(d)) {}
    const SceneID sceneId;
    const std::any data;
  };

  static constexpr int SCENE_ORDER = 0;
  static constexpr int POPUP_SHIELD_ORDER = 1000;
  static constexpr int POPUP_ORDER = 1001;
  static constexpr int SPLASH_ORDER = 2000;
  static constexpr int LOADING_SHIELD_ORDER = 3000;
  static constexpr int STACK_SLOTS = 16;
  static constexpr int MAX_AUTHORED_ORDER = 49;
  static constexpr float SPLASH_FADE_DURATION = 0.2f;

  // Editor references, set by Create or CreateDefault before the manager wakes; the first scene's
  // builder (BuildGameManagerScene, app/zandor_app.cpp) calls CreateDefault.
  eng::Ref<eng::UiImage> loadingScreen;  // the splash image; its parent is the splash container
  eng::Ref<SceneShield> popupShield;
  eng::Ref<LoadingShield> loadingShield;

  // True once the manager of this run was created.
  static bool Initialized();

  // ---- Requests (queued; none acts at once) -------------------------------------------------
  void OpenScene(SceneID sceneId, std::any data = {}, SceneOpenType openType = SceneOpenType::Additive);
  void PreloadScene(SceneID sceneId);
  // Closes the top scene.
  void CloseScene();
  // Closes a full-screen scene; a popup or an unknown screen is left alone.
  void CloseScene(SceneID sceneId);
  void CloseScenes();
  void OpenPopup(SceneID sceneId, std::any data = {});
  // Closes the top popup.
  void ClosePopup();
  void ClosePopups();
  void ReloadScene(SceneID sceneId, std::any data = {});
  void ReloadScenes();
  // The gameplay scene, then the home screen.
  void LoadMainScene();

  // ---- Immediate ----------------------------------------------------------------------------
  void ShowLoading(bool loadingAnimationEnabled = true, float opacity = 0.7f, eng::TweenCallback onComplete = nullptr);
  void HideLoading();
  void HideSplash();
  // The registered screen, visible or parked, or null.
  SceneBase* GetLoadedScene(SceneID sceneId) const;
  static std::string GetSceneName(SceneID id) { return SceneNames::GetSceneName(id); }
  static SceneID GetSceneID(const std::string& name) { return SceneNames::GetSceneID(name); }

  // ---- Completion protocol, called by screens -----------------------------------------------
  // The in-animation ended: the request in progress ends.
  void OnSceneAnimatedIn(SceneBase* scene);
  void OnSceneAnimatedOut(SceneBase* scene);

  // ---- State, for the game's tools and tests ------------------------------------------------
  const Action* CurrentAction() const { return action_.get(); }
  std::size_t QueuedCount() const { return actions_.size(); }
  const std::vector<eng::Ref<Scene>>& VisibleScenes() const { return visibleScenes_; }
  const std::vector<eng::Ref<Popup>>& VisiblePopups() const { return visiblePopups_; }
  eng::Object* SceneNode() const { return sceneNode_.get(); }
  eng::Object* PopupNode() const { return popupNode_.get(); }
  eng::Object* PoolNode() const { return poolNode_.get(); }

  // ---- Builders for the first scene ---------------------------------------------------------
  // A manager on a new object under `parent` (null: a root of the scene being built), handed its
  // references before it wakes.
  static SceneManager* Create(eng::Object* parent, eng::UiImage* loadingScreen, SceneShield* popupShield,
                              LoadingShield* loadingShield);
  // The same with default art as children of the manager: a full-screen splash (the sprite, or
  // plain black without one), the popup shield and the loading shield (shown at once if asked).
  static SceneManager* CreateDefault(eng::Object* parent = nullptr, std::shared_ptr<eng::Sprite> splash = nullptr,
                                     bool loadingShown = false);

  void awake() override;
  void update() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  void Enqueue(std::unique_ptr<Action> request);
  void StartNext();
  void EndRequest();
  void AbsorbLoadedAssets();
  void OnAssetLoaded(eng::Scene& asset);
  void LoadStep(SceneID sceneId);
  void LoadFailed(const std::string& name, const char* why);
  void ScreenReady(SceneBase* screen);
  void ReloadStep(SceneReloadAction& request);
  void Consume(SceneBase* screen);
  void CloseSceneNow(SceneBase* screen);
  void Register(const std::string& name, SceneBase* screen);
  void Unregister(const SceneBase* screen);
  SceneBase* Lookup(const std::string& name);
  void Restack();
  template <class T>
  static void Remove(std::vector<eng::Ref<T>>& list, const SceneBase* screen);

  eng::Ref<eng::Object> sceneNode_;
  eng::Ref<eng::Object> popupNode_;
  std::unique_ptr<Action> action_;
  eng::Ref<eng::Object> poolNode_;
  std::vector<eng::Ref<Scene>> visibleScenes_;
  std::vector<eng::Ref<Popup>> visiblePopups_;
  std::vector<std::unique_ptr<Action>> actions_;  // FIFO, oldest first
  std::unordered_map<std::string, eng::Ref<SceneBase>> scenes_;

  // A request that just ended stays alive until the next one ends, since it may end from inside
  // a call that still reads it (an Init or AnimateIn that reports at once).
  std::unique_ptr<Action> ended_;
  // The asset load this manager started and has not yet seen a screen from.
  std::shared_ptr<eng::SceneOperation> pendingLoad_;
  std::string pendingName_;
  const Action* pendingFor_ = nullptr;
  int loadedHandler_ = 0;
  bool stackDirty_ = true;

  static inline uint64_t m_InitializedRun = 0;
};

}  // namespace Kelu
