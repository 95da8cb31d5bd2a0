/*
 * Keeps the coin panel in step with a class-wide wish and its number in step with the profile. The
 * static calls only record the wish in State(); update() compares it with what the panel shows and
 * starts a slide when they differ. Balance and profile events lead to Refresh(), which writes the
 * number and its shadow. awake() publishes the live HUD and its coin node for the static getters.
 */
#include "screens/coin_hud/ui_global.h"

#include <cstdint>
#include <string>

#include "core/event_manager.h"
#include "core/need.h"
#include "data/profile.h"
#include "platform/scene/runtime.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text.h"
#include "screens/scene_manager.h"

namespace Kelu {
namespace {

// Class-wide fields. They belong to one run of the engine, so a new runtime (a new test, a
// restarted app) starts from the initial wish again.
struct ClassState {
  uint64_t run = 0;
  bool initialized = false;
  bool showCoinInfo = true;
  eng::Ref<UIGlobal> instance;
  eng::Ref<eng::RectNode> coinRT;
};

ClassState& State() {
  static ClassState state;
  const eng::Runtime* rt = eng::Runtime::currentOrNull();
  // A new serial resets the flags and both references, so a hide wished in one run does not carry
  // into the next. Without a runtime the last state stays as it is.
  if (rt && state.run != rt->serial()) {
    state = ClassState{};
    state.run = rt->serial();
  }
  return state;
}

}  // namespace

void UIGlobal::CheckInit() {
  ClassState& state = State();
  if (state.initialized) return;
  // Set before the open, so a further call, even one made while the scene opens, does not request
  // a second HUD.
  state.initialized = true;
  if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->OpenScene(SceneID::GlobalUI, {}, SceneOpenType::Additive);
}

void UIGlobal::ShowCoinInfo() {
  CheckInit();
  State().showCoinInfo = true;
}

void UIGlobal::HideCoinInfo() {
  CheckInit();
  State().showCoinInfo = false;
}

void UIGlobal::ShowCointAmount(int n) {
  // Changes the texts only, not the profile; the next Refresh() writes the profile's balance over
  // it.
  if (UIGlobal* hud = Instance()) hud->SetNumber(n);
}

bool UIGlobal::Initialized() { return State().initialized; }
bool UIGlobal::CoinInfoWished() { return State().showCoinInfo; }
UIGlobal* UIGlobal::Instance() { return State().instance.get(); }
eng::RectNode* UIGlobal::CoinRT() { return State().coinRT.get(); }

void UIGlobal::AnimateIn() {
  eng::Tweens::delayedCall(ANIMATION_WAIT, [this] {
    if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->OnSceneAnimatedIn(this);
  }).setTarget(this);
}

void UIGlobal::AnimateOut() {
  eng::Tweens::delayedCall(ANIMATION_WAIT, [this] {
    if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->OnSceneAnimatedOut(this);
  }).setTarget(this);
}

void UIGlobal::OnBackButtonPressed() {
  const SceneManager* scenes = KELU_NEED(SceneManager);
  if (!scenes) return;
  const auto& visible = scenes->VisibleScenes();
  // Runs from the top of the list down to index 1, since index 0 has nothing below it. With two
  // scenes only i = 1 is looked at, and i - 1 stays in range.
  for (std::size_t i = visible.size(); i-- > 1;)
    if (visible[i].get() == this) {
      if (Scene* below = visible[i - 1].get()) below->OnBackButtonPressed();
      return;
    }
}

void UIGlobal::awake() {
  ClassState& state = State();
  // Also marks a HUD that was opened without CheckInit(), so that a later call does not open
  // another.
  state.initialized = true;
  state.instance = this;
  // Outside the manager (a scene opened on its own in a tool) the panel keeps its authored place.
  if (SceneManager::Initialized() && coinTransform) coinTransform->setAnchoredPosition(COIN_CREATED_POSITION);
  state.coinRT = coinImage;
}

void UIGlobal::onEnable() {
  if (EventManager* bus = KELU_NEED(EventManager)) {
    bus->Subscribe(EventType::CoinAmountChanged, EventHandler::Bind(this, &UIGlobal::OnCoinAmountChanged));
    bus->Subscribe(EventType::ProfileReloaded, EventHandler::Bind(this, &UIGlobal::OnProfileReloaded));
  }
  // Events sent while the HUD was disabled did not reach it, so the balance is read afresh here.
  Refresh();
}

void UIGlobal::onDisable() {
  // The bus is gone while the app shuts down.
  if (!EventManager::Exists()) return;
  EventManager* bus = EventManager::Instance();
  bus->Unsubscribe(EventType::CoinAmountChanged, EventHandler::Bind(this, &UIGlobal::OnCoinAmountChanged));
  bus->Unsubscribe(EventType::ProfileReloaded, EventHandler::Bind(this, &UIGlobal::OnProfileReloaded));
}

void UIGlobal::OnCoinAmountChanged(void*) { Refresh(); }
void UIGlobal::OnProfileReloaded(void*) { Refresh(); }

void UIGlobal::Refresh() {
  const Profile* profile = KELU_NEED(Profile);
  SetNumber(profile ? profile->CoinAmount() : 0);
}

void UIGlobal::SetNumber(int n) {
  if (eng::Text* text = coinText.get()) text->setText(std::to_string(n));
  // Copies the number's own string when there is one, so the two cannot differ.
  if (eng::Text* shadow = coinTextShadow.get()) shadow->setText(coinText ? coinText->text() : std::to_string(n));
}

void UIGlobal::update() {
  // A wish changed during a slide waits for its end; if it has changed back by then, no new slide
  // starts.
  if (animatingCoinInfo) return;
  const bool wish = State().showCoinInfo;
  if (wish == coinInfoVisible) return;
  // Recorded at the start of the slide, so CoinInfoVisible() tells the target state and not the
  // panel's present place.
  coinInfoVisible = wish;
  animatingCoinInfo = true;
  Slide(wish ? COIN_SHOWN_POSITION : COIN_HIDDEN_POSITION);
}

void UIGlobal::Slide(glm::vec2 to) {
  eng::RectNode* node = coinTransform.get();
  if (!node) {
    // With no panel to move, no tween would clear the flag, and update() would stay blocked.
    animatingCoinInfo = false;
    return;
  }
  eng::Tweens::anchorMove(*node, to, COIN_SLIDE_DURATION).onComplete([this] { animatingCoinInfo = false; });
}

}  // namespace Kelu
