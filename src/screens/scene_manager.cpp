/*
 * Carries out screen requests one at a time. Public calls mostly queue an action; update() starts
 * the next when none is running, and StartNext either finishes it at once or leaves it to a load
 * or an animation. A loaded or reused screen goes through ScreenReady, which places it and, unless
 * it is a preload, calls Init and AnimateIn; the screen's report then ends the request. The
 * registry finds screens by name, two lists hold the visible scenes and popups, and closed screens
 * are parked in the pool or destroyed. Canvas orders are recomputed in lateUpdate() after a
 * change.
 */
#include "screens/scene_manager.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/ad_service.h"
#include "platform/services/services.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sprite_factory.h"
#include "platform/ui/ui_image.h"
#include "screens/loading_shield.h"
#include "screens/popup.h"
#include "screens/scene.h"
#include "screens/scene_shield.h"
#include "services/ads.h"

namespace Kelu {
namespace {

eng::Scenes& engineScenes() { return eng::Runtime::current().scenes(); }

// The screen of an asset: on a root itself, else the first among its descendants, first root
// that has one.
SceneBase* FindScreen(const eng::Scene& asset) {
  for (int i = 0; i < asset.rootCount(); ++i)
    if (SceneBase* screen = asset.root(i)->getComponentInChildren<SceneBase>()) return screen;
  return nullptr;
}

void SetCanvasOrder(eng::Object& node, int order) {
  // Searches upwards because the node may sit below its canvas, as the splash image does.
  if (eng::Canvas* canvas = node.getComponentInParent<eng::Canvas>()) canvas->setSortOrder(order);
}

}  // namespace

// Compares runtime serials, so a manager that woke in an earlier runtime does not count for the
// current one.
bool SceneManager::Initialized() {
  eng::Runtime* rt = eng::Runtime::currentOrNull();
  return rt && m_InitializedRun == rt->serial();
}

// ---- Creation ---------------------------------------------------------------------------------

void SceneManager::awake() {
  m_InitializedRun = eng::Runtime::current().serial();
  // These handlers look the manager up when called instead of capturing this one, so they do
  // nothing once there is no instance.
  Ads::OnShowLoadingRequested = [](bool loadingAnimationEnabled, float opacity) {
    if (SceneManager* scenes = SceneManager::Instance()) scenes->ShowLoading(loadingAnimationEnabled, opacity);
  };
  Ads::OnHideLoadingRequested = [] {
    if (SceneManager* scenes = SceneManager::Instance()) scenes->HideLoading();
  };
  loadedHandler_ = engineScenes().onLoaded([this](eng::Scene& asset, eng::LoadSceneMode) { OnAssetLoaded(asset); });
  eng::Object& self = gameObject();
  // The containers must exist before AbsorbLoadedAssets, which moves screens into them.
  poolNode_ = eng::Object::create("pool", &self);
  sceneNode_ = eng::Object::create("scenes", &self);
  popupNode_ = eng::Object::create("popups", &self);
  visibleScenes_.reserve(4);
  visiblePopups_.reserve(4);
  actions_.reserve(4);
  scenes_.reserve(10);
  AbsorbLoadedAssets();
}

// Takes in screens whose assets were loaded before the manager woke. They bypass the queue, so
// they get neither Init nor AnimateIn here, just an id, a registry entry and a place in the
// visible lists.
void SceneManager::AbsorbLoadedAssets() {
  eng::Scenes& all = engineScenes();
  for (int i = 0; i < all.count(); ++i) {
    eng::Scene* asset = all.at(i);
    if (!asset->isLoaded() || asset == gameObject().scene()) continue;
    SceneBase* screen = FindScreen(*asset);
    if (!screen) continue;
    const std::string name = asset->name();
    // The first screen registered under a name wins; a later asset of that name is left as it is.
    if (Lookup(name)) continue;
    screen->setId(GetSceneID(name));
    screen->gameObject().setName(name);
    Register(name, screen);
    if (auto* scene = dynamic_cast<Scene*>(screen)) {
      visibleScenes_.emplace_back(scene);
      screen->gameObject().setParent(sceneNode_.get(), false);
    } else if (auto* popup = dynamic_cast<Popup*>(screen)) {
      visiblePopups_.emplace_back(popup);
      screen->gameObject().setParent(popupNode_.get(), false);
    }
    // Requested after the move, when the screen already hangs under a container of the manager and
    // no longer under its asset.
    all.unloadAsync(asset);
    if (SceneShield* shield = popupShield.get()) shield->gameObject().setSiblingIndex(sceneNode_->siblingIndex());
  }
  stackDirty_ = true;
}

void SceneManager::onDestroy() {
  // The handler captures this manager, so leaving it registered would let a later load call into a
  // destroyed object.
  if (loadedHandler_) engineScenes().removeLoadedHandler(loadedHandler_);
  loadedHandler_ = 0;
  Singleton<SceneManager>::onDestroy();
}

// ---- Requests ---------------------------------------------------------------------------------

void SceneManager::Enqueue(std::unique_ptr<Action> request) { actions_.push_back(std::move(request)); }

// Nothing opens during this call. Requests run in the order they were made, so a close followed by
// an open finishes closing first.
void SceneManager::OpenScene(SceneID sceneId, std::any data, SceneOpenType openType) {
  Enqueue(std::make_unique<SceneOpenAction>(sceneId, openType, std::move(data)));
}

void SceneManager::PreloadScene(SceneID sceneId) {
  Enqueue(std::make_unique<SceneAction>(ActionType::PreloadScene, sceneId));
}

// END as the id means the scene on top; StartNext resolves it when the request starts, not now.
void SceneManager::CloseScene() { CloseScene(SceneID::END); }

void SceneManager::CloseScene(SceneID sceneId) {
  Enqueue(std::make_unique<SceneAction>(ActionType::CloseScene, sceneId));
}

void SceneManager::CloseScenes() { Enqueue(std::make_unique<Action>(ActionType::CloseScenes)); }

void SceneManager::OpenPopup(SceneID sceneId, std::any data) {
  Enqueue(std::make_unique<PopupOpenAction>(sceneId, std::move(data)));
}

void SceneManager::ClosePopup() { Enqueue(std::make_unique<Action>(ActionType::ClosePopup)); }

void SceneManager::ClosePopups() { Enqueue(std::make_unique<Action>(ActionType::ClosePopups)); }

void SceneManager::ReloadScene(SceneID sceneId, std::any data) {
  Enqueue(std::make_unique<SceneReloadAction>(sceneId, std::move(data)));
}

void SceneManager::ReloadScenes() { Enqueue(std::make_unique<Action>(ActionType::ReloadScenes)); }

// Home is queued second, so it ends up behind Gameplay in the list of visible scenes, which makes
// it the top one that receives the back key.
void SceneManager::LoadMainScene() {
  OpenScene(SceneID::Gameplay, true, SceneOpenType::Additive);
  OpenScene(SceneID::Home, true, SceneOpenType::Additive);
}

// ---- Immediate --------------------------------------------------------------------------------

void SceneManager::ShowLoading(bool loadingAnimationEnabled, float opacity, eng::TweenCallback onComplete) {
  // Acts at once, past the queue. The callback is handed to the shield, so without a shield it is
  // not called.
  if (LoadingShield* shield = loadingShield.get())
    shield->Show(loadingAnimationEnabled, opacity, std::move(onComplete));
}

void SceneManager::HideLoading() {
  if (LoadingShield* shield = loadingShield.get()) shield->Hide();
}

void SceneManager::HideSplash() {
  eng::UiImage* splash = loadingScreen.get();
  if (!splash) return;
  eng::Object* container = splash->gameObject().parent();
  // Once the container has been switched off, further calls have nothing to do.
  if (!container || !container->activeSelf()) return;
  SceneShield::Fade(*splash, 0.f, SPLASH_FADE_DURATION).onComplete([node = eng::Ref<eng::Object>(container)] {
    if (eng::Object* o = node.get()) o->setActive(false);
  });
}

// Finds parked and preloaded screens as well as visible ones, so a result does not mean that the
// screen is showing.
SceneBase* SceneManager::GetLoadedScene(SceneID sceneId) const {
  auto it = scenes_.find(GetSceneName(sceneId));
  return it == scenes_.end() ? nullptr : it->second.get();
}

// ---- The frame step ---------------------------------------------------------------------------

void SceneManager::update() {
  const bool back = eng::Runtime::current().input().backPressed();
  // An ad or a store sheet drawn over everything takes the key first; the screens under it never
  // see it.
  eng::Services& services = eng::Runtime::current().services();
  if (back && !services.ads().takeBackKey() && !services.purchasing().takeBackKey()) {
    // While the popup stack has an entry, the scenes below do not get the key.
    if (!visiblePopups_.empty()) {
      if (Popup* top = visiblePopups_.back().get()) top->OnBackButtonPressed();
    } else if (!visibleScenes_.empty()) {
      if (Scene* top = visibleScenes_.back().get()) top->OnBackButtonPressed();
    }
  }
  // Our load finished without handing us a screen: the asset failed or holds none.
  if (pendingLoad_ && pendingLoad_->isDone) {
    // Read before the reset lets go of the load.
    const bool failed = pendingLoad_->failed;
    pendingLoad_.reset();
    if (action_) LoadFailed(pendingName_, failed ? "could not be loaded" : "holds no screen");
  }
  // At most one request starts per frame, and one that ends at once still leaves the next for a
  // later update.
  if (action_ || actions_.empty()) return;
  StartNext();
}

void SceneManager::lateUpdate() {
  // However many changes a frame brings, the orders are computed once, after the updates.
  if (stackDirty_) Restack();
}

void SceneManager::EndRequest() {
  if (!action_) return;
  // Kept instead of destroyed, because a screen that animates instantly ends the request from
  // inside ScreenReady or StartNext, which still hold references to it. It is released when the
  // next request ends.
  ended_ = std::move(action_);
  pendingLoad_.reset();
}

void SceneManager::StartNext() {
  // Taken out of the queue before any work is done, so requests made along the way line up behind
  // those already waiting. The caller has checked that the queue is not empty.
  action_ = std::move(actions_.front());
  actions_.erase(actions_.begin());
  stackDirty_ = true;
  Action& request = *action_;
  switch (request.type) {
    case ActionType::OpenScene:
    case ActionType::PreloadScene: LoadStep(static_cast<SceneAction&>(request).sceneId); break;
    case ActionType::CloseScene: {
      const SceneID id = static_cast<SceneAction&>(request).sceneId;
      Scene* scene = nullptr;
      if (id == SceneID::END) {
        if (!visibleScenes_.empty()) {
          scene = visibleScenes_.back().get();
          visibleScenes_.pop_back();
        }
      } else {
        scene = dynamic_cast<Scene*>(GetLoadedScene(id));
        // Leaves the list before its animation starts, so the back key already goes to the scene
        // beneath while this one animates out.
        if (scene) Remove(visibleScenes_, scene);
      }
      if (scene)
        scene->AnimateOut();
      else
        EndRequest();
      break;
    }
    case ActionType::CloseScenes:
      // Closing all scenes skips their AnimateOut; they are parked or destroyed on the spot.
      for (std::size_t i = 0; i < visibleScenes_.size(); ++i) Consume(visibleScenes_[i].get());
      visibleScenes_.clear();
      EndRequest();
      break;
    case ActionType::ReloadScene: ReloadStep(static_cast<SceneReloadAction&>(request)); break;
    case ActionType::ReloadScenes:
      // They come back one by one through the queue, each with a fresh Init and AnimateIn.
      for (std::size_t i = 0; i < visibleScenes_.size(); ++i) {
        Scene* scene = visibleScenes_[i].get();
        if (!scene) continue;
        // The id is read before Consume, which may destroy the scene. Queuing from the bottom up
        // restores the same stacking: A below B is requested as A, then B.
        OpenScene(scene->id(), {}, SceneOpenType::Additive);
        Consume(scene);
      }
      visibleScenes_.clear();
      EndRequest();
      break;
    case ActionType::OpenPopup: {
      const SceneID id = static_cast<PopupOpenAction&>(request).sceneId;
      SceneBase* screen = GetLoadedScene(id);
      // A popup that is already showing is left alone, without a new Init.
      if (screen && screen->gameObject().activeSelf()) {
        EndRequest();
      } else if (visiblePopups_.empty() || !visiblePopups_.back()) {
        // Needed just for the first popup; with another one on top, the shield is already up.
        if (SceneShield* shield = popupShield.get()) shield->Show(0.8f);
        LoadStep(id);
      } else {
        // The load follows once the popup on top has gone (OnSceneAnimatedOut).
        visiblePopups_.back()->AnimateOut();
      }
      break;
    }
    case ActionType::ClosePopup:
    case ActionType::ClosePopups: {
      if (visiblePopups_.empty()) {
        EndRequest();
        break;
      }
      Popup* top = visiblePopups_.back().get();
      // Popped before AnimateOut, because an instant animation reports back inside that call and
      // OnSceneAnimatedOut then takes the last entry as the popup to show again. With A below B, B
      // is popped and A returns.
      visiblePopups_.pop_back();
      if (top)
        top->AnimateOut();
      else
        EndRequest();
      // With the stack empty, the shield starts to go without waiting for a longer closing
      // animation to end.
      if (visiblePopups_.empty())
        if (SceneShield* shield = popupShield.get()) shield->Hide();
      break;
    }
  }
}

// ---- Loading ----------------------------------------------------------------------------------

void SceneManager::LoadStep(SceneID sceneId) {
  const std::string name = GetSceneName(sceneId);
  // A registered screen is reused without loading. If it is active there is nothing to open and
  // the request ends; if it is parked it goes straight to ScreenReady.
  if (SceneBase* screen = Lookup(name)) {
    if (screen->gameObject().activeSelf()) {
      EndRequest();
      return;
    }
    // Activated first, so that Init and AnimateIn run on an active screen; a preload switches it
    // off again.
    screen->gameObject().setActive(true);
    ScreenReady(screen);
    return;
  }
  eng::Scenes& all = engineScenes();
  if (!all.hasScene(name)) {
    LoadFailed(name, "is not a registered scene asset");
    return;
  }
  // OnAssetLoaded compares this name to tell the awaited load from others.
  pendingName_ = name;
  pendingLoad_ = all.loadAsync(name, eng::LoadSceneMode::Additive);
}

void SceneManager::LoadFailed(const std::string& name, const char* why) {
  eng::log::error("[SceneManager] Scene '" + name + "' " + why + "; request ended");
  if (action_ && action_->type == ActionType::OpenPopup) {
    // Put the popup stack back as it was: the shield goes if nothing is shown, a popup hidden for
    // the new one comes back.
    if (visiblePopups_.empty()) {
      if (SceneShield* shield = popupShield.get()) shield->Hide();
    } else if (Popup* top = visiblePopups_.back().get(); top && !top->gameObject().activeSelf()) {
      top->gameObject().setActive(true);
      top->AnimateIn();  // the request ends with its animation
      return;
    }
  }
  EndRequest();
}

// Hears of every asset the engine loads, including those the manager did not ask for, hence the
// checks before a screen is registered.
void SceneManager::OnAssetLoaded(eng::Scene& asset) {
  if (&asset == gameObject().scene()) return;
  SceneBase* screen = FindScreen(asset);
  if (!screen) return;  // not a screen asset: it stays loaded
  const std::string name = asset.name();
  if (Lookup(name)) {
    eng::log::warning("[SceneManager] Scene '" + name + "' is already registered; its new copy is left alone");
    return;
  }
  // Cleared before the screen is used, or update() would take the finished load for one that
  // brought no screen.
  if (pendingLoad_ && name == pendingName_) pendingLoad_.reset();
  screen->gameObject().setName(name);
  Register(name, screen);
  ScreenReady(screen);
  // Comes last, so that a screen placed by ScreenReady has already moved out of the asset.
  engineScenes().unloadAsync(&asset);
}

void SceneManager::ScreenReady(SceneBase* screen) {
  // With no request running, the screen is registered but neither placed nor opened.
  if (!action_) return;
  stackDirty_ = true;
  Action& request = *action_;
  eng::Object& node = screen->gameObject();
  // In this switch a return means the request was handled, while a break leads to the rejection of
  // a screen of the wrong kind at the end.
  switch (request.type) {
    case ActionType::OpenScene: {
      auto& open = static_cast<SceneOpenAction&>(request);
      auto* scene = dynamic_cast<Scene*>(screen);
      if (!scene) break;
      if (open.openType == SceneOpenType::Single) {
        // The old scenes close only now that the new one is ready, so they stay up during the
        // load.
        for (std::size_t i = 0; i < visibleScenes_.size(); ++i) CloseSceneNow(visibleScenes_[i].get());
        visibleScenes_.clear();
      }
      node.setParent(sceneNode_.get(), false);
      screen->setId(open.sceneId);
      visibleScenes_.emplace_back(scene);
      screen->Init(open.data);
      // Last in the sequence, because the default animation ends the request before this call
      // returns.
      screen->AnimateIn();
      return;
    }
    case ActionType::PreloadScene:
      // A preloaded screen is parked without Init; that comes when it is opened.
      node.setParent(poolNode_.get(), false);
      node.setActive(false);
      screen->setId(static_cast<SceneAction&>(request).sceneId);
      EndRequest();
      return;
    case ActionType::ReloadScene: {
      auto& reload = static_cast<SceneReloadAction&>(request);
      auto* scene = dynamic_cast<Scene*>(screen);
      if (!scene) break;
      node.setParent(sceneNode_.get(), false);
      screen->setId(reload.sceneId);
      // The index was the old node's place among its siblings and may not fit the list: 3 with two
      // visible scenes becomes 2, the end, and a negative one becomes 0.
      const auto index =
          static_cast<std::size_t>(std::clamp<int32_t>(reload.index, 0, static_cast<int32_t>(visibleScenes_.size())));
      visibleScenes_.insert(visibleScenes_.begin() + static_cast<std::ptrdiff_t>(index), eng::Ref<Scene>(scene));
      // Keep the node where the old one was, so that a later reload finds the same index again.
      node.setSiblingIndex(reload.index);
      screen->Init(reload.data);
      screen->AnimateIn();
      return;
    }
    case ActionType::OpenPopup: {
      auto& open = static_cast<PopupOpenAction&>(request);
      auto* popup = dynamic_cast<Popup*>(screen);
      if (!popup) break;
      node.setParent(popupNode_.get(), false);
      screen->setId(open.sceneId);
      Remove(visiblePopups_, popup);  // reopening a hidden popup moves it to the top
      visiblePopups_.emplace_back(popup);
      screen->Init(open.data);
      screen->AnimateIn();
      return;
    }
    default: return;
  }
  // A popup asked for as a scene or the other way round.
  Consume(screen);
  LoadFailed(node.name(), "holds a screen of the other kind");
}

void SceneManager::ReloadStep(SceneReloadAction& request) {
  const std::string name = GetSceneName(request.sceneId);
  SceneBase* screen = Lookup(name);
  // Only a screen that is showing can be reloaded; for a parked or unknown one the request ends.
  if (!screen || !screen->gameObject().activeSelf()) {
    EndRequest();
    return;
  }
  // A screen that survives closing is not rebuilt: it gets a fresh Init with the new data and no
  // animation.
  if (screen->AliveAfterClose()) {
    screen->Init(request.data);
    EndRequest();
    return;
  }
  // Must be read before the object is destroyed; ScreenReady uses it to put the new copy in the
  // same place.
  request.index = screen->gameObject().siblingIndex();
  Remove(visibleScenes_, screen);
  // The name has to be free before the load, or OnAssetLoaded would find it taken and leave the
  // new copy alone.
  Unregister(screen);
  eng::destroy(&screen->gameObject());
  eng::Scenes& all = engineScenes();
  if (!all.hasScene(name)) {
    LoadFailed(name, "is not a registered scene asset");
    return;
  }
  pendingName_ = name;
  pendingLoad_ = all.loadAsync(name, eng::LoadSceneMode::Additive);
}

// ---- Completion -------------------------------------------------------------------------------

void SceneManager::OnSceneAnimatedIn(SceneBase*) { EndRequest(); }

// Second half of the requests that wait for a closing animation. What follows depends on the
// running request, not on the screen, and a report with no request running is ignored.
void SceneManager::OnSceneAnimatedOut(SceneBase* screen) {
  if (!action_) return;
  stackDirty_ = true;
  switch (action_->type) {
    case ActionType::CloseScene:
      Consume(screen);
      EndRequest();
      break;
    case ActionType::OpenPopup: {
      // The popup that was on top stays in the stack, hidden under the new one.
      const SceneID id = static_cast<PopupOpenAction&>(*action_).sceneId;
      if (screen) screen->gameObject().setActive(false);
      // The new popup is loaded only after the old one has animated out.
      LoadStep(id);
      break;
    }
    case ActionType::ClosePopup:
      Consume(screen);
      if (!visiblePopups_.empty() && visiblePopups_.back()) {
        Popup* top = visiblePopups_.back().get();
        top->gameObject().setActive(true);
        top->AnimateIn();  // no Init: it was only hidden
      } else {
        EndRequest();
      }
      break;
    case ActionType::ClosePopups:
      Consume(screen);
      // The popups beneath are closed without an animation of their own; only the top one had
      // AnimateOut called.
      for (std::size_t i = 0; i < visiblePopups_.size(); ++i) Consume(visiblePopups_[i].get());
      visiblePopups_.clear();
      if (SceneShield* shield = popupShield.get()) shield->Hide();
      EndRequest();
      break;
    default: break;
  }
}

// ---- Registry and containers ------------------------------------------------------------------

void SceneManager::Consume(SceneBase* screen) {
  // Parks or destroys a closed screen but does not touch the visible lists; taking it out of those
  // is up to the caller.
  if (!screen) return;
  stackDirty_ = true;
  if (screen->AliveAfterClose()) {
    screen->gameObject().setActive(false);
    screen->gameObject().setParent(poolNode_.get(), false);
  } else {
    // Dropped from the registry first, so that the next request for this name loads a new copy.
    Unregister(screen);
    eng::destroy(&screen->gameObject());
  }
}

// Ends like Consume, but moves a parked screen to the pool before switching it off and leaves
// marking the stack as changed to ScreenReady.
void SceneManager::CloseSceneNow(SceneBase* screen) {
  if (!screen) return;
  if (screen->AliveAfterClose()) {
    screen->gameObject().setParent(poolNode_.get(), false);
    screen->gameObject().setActive(false);
  } else {
    Unregister(screen);
    eng::destroy(&screen->gameObject());
  }
}

void SceneManager::Register(const std::string& name, SceneBase* screen) {
  const eng::Canvas* canvas = screen->gameObject().getComponent<eng::Canvas>();
  // Saved now because Restack later overwrites the canvas's own value; reading it again would feed
  // a computed order back in.
  screen->authoredSortOrder_ = canvas ? canvas->sortOrder() : 0;
  scenes_[name] = screen;
}

void SceneManager::Unregister(const SceneBase* screen) {
  // Also clears entries whose screen no longer exists.
  std::erase_if(scenes_, [screen](const auto& entry) { return !entry.second || entry.second.get() == screen; });
}

SceneBase* SceneManager::Lookup(const std::string& name) {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second.get();
}

template <class T>
void SceneManager::Remove(std::vector<eng::Ref<T>>& list, const SceneBase* screen) {
  // Dead references go in the same pass, so the list may shrink by more than the given screen.
  std::erase_if(list, [screen](const eng::Ref<T>& r) { return !r || r.get() == screen; });
}

void SceneManager::Restack() {
  stackDirty_ = false;
  auto order = [](SceneBase* screen, int base, std::size_t index) {
    if (!screen) return;
    eng::Canvas* canvas = screen->gameObject().getComponent<eng::Canvas>();
    if (!canvas) return;
    const int authored = std::clamp(screen->authoredSortOrder_, 0, MAX_AUTHORED_ORDER);
    // Screens past the last slot share it instead of spilling into the range of the next authored
    // order.
    const int slot = static_cast<int>(std::min<std::size_t>(index, STACK_SLOTS - 1));
    // Authored order outweighs stack position: order 2 at index 1 gives base + 2 * STACK_SLOTS +
    // 1, and a screen of order 1 at the bottom still draws above any of order 0 in the same list.
    canvas->setSortOrder(base + authored * STACK_SLOTS + slot);
  };
  for (std::size_t i = 0; i < visibleScenes_.size(); ++i) order(visibleScenes_[i].get(), SCENE_ORDER, i);
  for (std::size_t i = 0; i < visiblePopups_.size(); ++i) order(visiblePopups_[i].get(), POPUP_ORDER, i);
  // The shields and the splash get fixed orders, independent of how many screens are open.
  if (SceneShield* shield = popupShield.get()) SetCanvasOrder(shield->gameObject(), POPUP_SHIELD_ORDER);
  if (LoadingShield* shield = loadingShield.get()) SetCanvasOrder(shield->gameObject(), LOADING_SHIELD_ORDER);
  if (eng::UiImage* splash = loadingScreen.get()) SetCanvasOrder(splash->gameObject(), SPLASH_ORDER);
}

// ---- Builders ---------------------------------------------------------------------------------

SceneManager* SceneManager::Create(eng::Object* parent, eng::UiImage* splash, SceneShield* shield,
                                   LoadingShield* loading) {
  eng::Object* node = eng::Object::create("SceneManager", parent);
  // Inactive until the references are in: the manager reads them when it wakes.
  node->setActive(false);
  auto* manager = node->addComponent<SceneManager>();
  // Handed over before activation, so they are in place when awake() absorbs screens and looks for
  // the popup shield.
  manager->loadingScreen = splash;
  manager->popupShield = shield;
  manager->loadingShield = loading;
  node->setActive(true);
  return manager;
}

SceneManager* SceneManager::CreateDefault(eng::Object* parent, std::shared_ptr<eng::Sprite> splash, bool loadingShown) {
  eng::Object* node = eng::Object::create("SceneManager", parent);
  node->setActive(false);

  // The image needs a parent of its own: HideSplash switches this container off after the fade,
  // and Restack finds the canvas on it.
  eng::Object* container = eng::Object::create("Splash", node);
  container->addComponent<eng::Canvas>();
  eng::Object* imageNode = eng::Object::create("LoadingScreen", container);
  eng::RectNode::of(*imageNode).stretch();
  auto* image = imageNode->addComponent<eng::UiImage>();
  // White leaves the picture's colours as they are; without a picture the solid sprite becomes a
  // black screen. The test has to come before the next line moves the pointer away.
  image->setColor(splash ? glm::vec4(1.f) : glm::vec4(0.f, 0.f, 0.f, 1.f));
  image->setSprite(splash ? std::move(splash) : eng::sprite_factory::solid());

  SceneShield* shield = SceneShield::Create(node);
  LoadingShield* loading = LoadingShield::Create(node, loadingShown);

  auto* manager = node->addComponent<SceneManager>();
  manager->loadingScreen = image;
  manager->popupShield = shield;
  manager->loadingShield = loading;
  node->setActive(true);
  // The spinner's turn is made when the shield wakes, which is only now.
  if (loadingShown) loading->rotateTween.restart(true);
  return manager;
}

}  // namespace Kelu
