#include "gameplay/bot/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "data/config.h"
#include "data/profile.h"
#include "gameplay/gameplay.h"
#include "gameplay/level.h"
#include "gameplay/obstacle.h"
#include "gameplay/pipe.h"
#include "gameplay/slicer.h"
#include "platform/base/input.h"
#include "platform/render/screen.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/desktop_ad_overlay.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_node.h"
#include "screens/scene_manager.h"

namespace Kelu {
namespace {

constexpr float kSafety = 0.06f;  // seconds of margin on every decision

glm::vec2 ScreenMiddle() {
  return {static_cast<float>(eng::Screen::width()) * 0.5f, static_cast<float>(eng::Screen::height()) * 0.45f};
}

// A hazard as the bot's slips know it: the level, where its pipe sits in the column, and which
// part of the pipe it is. Object ids count every object the process has made, so with them a
// second run in the same process, or one more label in a scene, would slip somewhere else.
uint64_t HazardKey(const Pipe& pipe, int part) {
  const Profile* profile = Profile::Instance();
  const auto level = static_cast<uint64_t>(profile ? profile->Level() : 0);
  const auto along = static_cast<uint64_t>(std::lround(-pipe.transform().localPosition().y * 8.f));
  return (level << 40) ^ (along << 8) ^ static_cast<uint64_t>(part);
}

}  // namespace

bool AutoplayBot::Blunders(uint64_t hazard) {
  // The same hazard always gets the same answer within a run, so a hold does not flicker.
  eng::Random r(seed_ * 0x9E3779B97F4A7C15ull + hazard);
  return r.range(0.f, 100.f) < blunderPercent_;
}

// Whether the slicer should be (or become) wide now.
bool AutoplayBot::WantsWide(float& lateBy) {
  Gameplay* g = Gameplay::Instance();
  Slicer* slicer = g->GetSlicer();
  Level* level = g->GetLevel();
  const float y = slicer->transform().position().y;
  const float width = slicer->transform().localScale().x;
  const float size = g->FruitAsset() ? g->FruitAsset()->slicerSize : 1.3f;
  const float rate = size * (Config::Instance() ? Config::Instance()->Speed : 8.f);  // width per second
  const float speed = std::max(g->Speed(), 0.01f);
  const float tight = level->CurrentPipe() ? level->CurrentPipe()->Radius() * 2.f + 0.05f : 0.f;
  lateBy = 0.f;

  bool wide = false;
  bool mustHold = false;
  for (Pipe* pipe : level->Queue()) {
    if (!pipe->gameObject().activeInHierarchy()) continue;
    const float top = pipe->transform().position().y + pipe->Length() / 2.f;
    // The next pipe: is it wider than the ring is going to be?
    const float needed = pipe->Radius() * 2.f + 0.05f;
    if (top < y && needed > tight + 1e-4f) {
      const float timeToReach = (y - top) / speed;
      const float timeToWiden = std::max(0.f, needed - std::min(width, tight)) / rate;
      float late = Blunders(HazardKey(*pipe, 0)) ? 0.25f : 0.f;
      if (timeToReach < timeToWiden + kSafety - late && timeToReach > -0.05f) {
        wide = true;
        lateBy = late;
      }
    }
    // A pipe carries at most one obstacle, among its children; its place there keys the blunders.
    if (Obstacle* o = pipe->CurrentObstacle();
        o && !o->lose && o->gameObject().parent() == &pipe->gameObject() && o->gameObject().activeInHierarchy()) {
      const int i = o->gameObject().siblingIndex();
      const float oy = o->transform().position().y;
      const float half = 0.1f * o->transform().lossyScale().y + 0.06f;
      if (o->ObstacleType == ObstacleType::InRing) {
        const float collar = o->transform().lossyScale().x;
        const float lead = speed * (std::max(0.f, collar - width) / rate + kSafety);
        const float late = Blunders(HazardKey(*pipe, i + 1)) ? speed * 0.2f : 0.f;
        if (y < oy + half + lead - late && y > oy - half - 0.05f) wide = true;
      } else if (o->ObstacleType == ObstacleType::OutRing) {
        const float lead = speed * 0.12f;
        if (y < oy + half + lead && y > oy - half - 0.08f && !Blunders(HazardKey(*pipe, i + 1))) mustHold = true;
      }
    }
  }
  return wide && !mustHold;
}

int AutoplayBot::Choice(uint64_t salt, int options) {
  eng::Random r(seed_ * 0xD1B54A32D192ED03ull + salt);
  return r.range(0, options);
}

void AutoplayBot::Tap(glm::vec2 at) {
  tapAt_ = at;
  tapping_ = true;
}

bool AutoplayBot::TapButton(SceneBase* screen, const char* name) {
  if (!screen) return false;
  eng::Object* node = screen->gameObject().findChild(name);
  if (!node || !node->activeInHierarchy()) return false;
  auto* button = node->getComponent<eng::Button>();
  if (!button || !button->isInteractable()) return false;
  const eng::UiRect r = eng::RectNode::of(*node).screenRect();
  Tap(r.center());
  return true;
}

bool AutoplayBot::HandleScreens(eng::Runtime& runtime) {
  const long frame = runtime.time().frameCount();
  // Ads first: they sit over everything.
  if (eng::DesktopAdOverlay* ad = eng::DesktopAdOverlay::currentOrNull()) {
    if (ad->isShowing()) {
      if (ad->isRewardedVideo()) {
        // Most videos are watched to the end; now and then the player closes one early.
        if (!watchingRewarded_) {
          watchingRewarded_ = true;
          ++rewardedSeen_;
        }
        if (Choice(1000 + static_cast<uint64_t>(rewardedSeen_), 8) == 0 && ad->canClose() &&
            ad->remainingSeconds() < 10.0)
          ad->close();
      } else if (ad->canClose() && frame > lastScreenAction_ + 20) {
        ad->close();
        lastScreenAction_ = frame;
      }
      return true;
    }
    watchingRewarded_ = false;
  }
  SceneManager* scenes = SceneManager::Instance();
  if (!scenes || scenes->CurrentAction() || frame < lastScreenAction_ + 45) return scenes && scenes->CurrentAction();
  auto shown = [&](SceneID id) -> SceneBase* {
    SceneBase* s = scenes->GetLoadedScene(id);
    return s && s->gameObject().activeInHierarchy() ? s : nullptr;
  };
  if (SceneBase* revive = shown(SceneID::Revive)) {
    if (decisionForCrash_ != crashes_) {
      decisionForCrash_ = crashes_;
      const int pick = Choice(static_cast<uint64_t>(crashes_), 10);
      // 6 in 10 watch the video, 2 decline, 2 let the countdown run out.
      if (pick < 6) {
        TapButton(revive, "ContinueButton");
      } else if (pick < 8) {
        TapButton(revive, "NoThanks");
      }
      lastScreenAction_ = frame;
    }
    return true;
  }
  // The player the bot stands for does not rate the game.
  if (SceneBase* rate = shown(SceneID::Rate)) {
    if (TapButton(rate, "NotNow")) lastScreenAction_ = frame;
    return true;
  }
  if (SceneBase* complete = shown(SceneID::Complete)) {
    // An offered item is taken one time in two, so some runs spend what they earn.
    const bool take = Choice(0x5EED + static_cast<uint64_t>(frame / 600), 2) == 0;
    const bool tapped = (take && TapButton(complete, "UnlockButton")) || TapButton(complete, "NoThanks") ||
                        TapButton(complete, "SellButton") ||
                        (Choice(static_cast<uint64_t>(frame / 600), 3) == 0 && TapButton(complete, "X3Button")) ||
                        TapButton(complete, "NextButton");
    if (tapped) lastScreenAction_ = frame;
    return true;
  }
  for (SceneID id : {SceneID::SlicerShop, SceneID::FruitShop}) {
    if (SceneBase* shop = shown(id)) {
      if (!TapAffordable(shop)) TapButton(shop, "Back");
      lastScreenAction_ = frame;
      return true;
    }
  }
  return false;
}

// The first cell whose price the coins pay; a purchase closes the shop.
bool AutoplayBot::TapAffordable(SceneBase* shop) {
  eng::Object* grid = shop->gameObject().findChild("Grid");
  for (int i = 0; grid && i < grid->childCount(); ++i) {
    eng::Object* cell = grid->child(i);
    const eng::Object* price = cell->findChild("Price");
    const auto* button = cell->getComponent<eng::Button>();
    if (price && price->activeInHierarchy() && button && button->isInteractable()) {
      Tap(eng::RectNode::of(*cell).screenRect().center());
      return true;
    }
  }
  return false;
}

void AutoplayBot::Step(eng::Runtime& runtime) {
  eng::Input& input = runtime.input();
  Gameplay* g = Gameplay::Instance();
  const glm::vec2 at = ScreenMiddle();
  if (tapping_) {
    input.touchUp(0, tapAt_);
    tapping_ = false;
    holding_ = false;
    return;
  }
  if (g && g->InLoseState() && !countedCrash_) {
    countedCrash_ = true;
    ++crashes_;
  }
  if (g && !g->InLoseState()) countedCrash_ = false;
  if (HandleScreens(runtime)) {
    if (holding_) {
      input.touchUp(0, at);
      holding_ = false;
    }
    if (tapping_) input.touchDown(0, tapAt_);
    return;
  }
  if (!g || !g->GetSlicer() || !g->GetLevel()) return;
  SceneManager* scenes = SceneManager::Instance();
  const bool homeUp = scenes && scenes->GetLoadedScene(SceneID::Home) &&
                      scenes->GetLoadedScene(SceneID::Home)->gameObject().activeInHierarchy();
  if (!g->Playing() && homeUp) {
    // The home screen: before one level in four a look into the slicer shop, then one tap outside
    // its controls starts the level.
    if (g->InPlayState() && runtime.time().frameCount() > tapFrame_ + 30) {
      const int level = Profile::Instance() ? Profile::Instance()->Level() : 0;
      const bool shop = level != shopLevel_ && Choice(0x5409 + static_cast<uint64_t>(level), 4) == 0 &&
                        TapButton(scenes->GetLoadedScene(SceneID::Home), "SlicerShopButton");
      shopLevel_ = level;
      if (!shop) Tap(at);
      input.touchDown(0, tapAt_);
      tapFrame_ = runtime.time().frameCount();
    }
    return;
  }
  if (!g->InPlayState()) {
    if (holding_) {
      input.touchUp(0, at);
      holding_ = false;
    }
    return;
  }
  float late = 0.f;
  const bool hold = !WantsWide(late);
  if (hold && !holding_) {
    input.touchDown(0, at);
    holding_ = true;
  } else if (!hold && holding_) {
    input.touchUp(0, at);
    holding_ = false;
  }
}

}  // namespace Kelu
