#include "zandor_app.h"

#include "content/templates/level_templates.h"
#include "core/event_manager.h"
#include "core/need.h"
#include "core/utils.h"
#include "data/config.h"
#include "data/preference.h"
#include "data/profile.h"
#include "data/shop_manager.h"
#include "data/statistics.h"
#include "dev/developer_tools.h"
#include "gameplay/asset_manager.h"
#include "gameplay/bot/autoplay_bot.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay.h"
#include "gameplay/gameplay_scene_builder.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/raster.h"
#include "platform/ui/sprite.h"
#include "screens/coin_hud/global_ui_scene_builder.h"
#include "screens/complete/complete_scene_builder.h"
#include "screens/exit/exit_scene_builder.h"
#include "screens/home/home_scene_builder.h"
#include "screens/rate/rate_scene_builder.h"
#include "screens/revive/revive_scene_builder.h"
#include "screens/scene_manager.h"
#include "screens/settings/settings_scene_builder.h"
#include "shop/shop_pictures_ahead.h"
#include "screens/settings/ui_settings.h"
#include "services/ads.h"
#include "services/analytics.h"
#include "services/iap.h"
#include "services/sound_manager.h"
#include "shop/shop_scene_builder.h"

namespace Kelu {
namespace {

// The splash behind the first frames: the game's colours until the home screen is up.
std::shared_ptr<eng::Sprite> SplashSprite() {
  eng::Bitmap bitmap(64, 128);
  eng::raster::tintVertical(bitmap, {1.f, 0.55f, 0.45f, 1.f}, {0.45f, 0.2f, 0.6f, 1.f});
  return eng::Sprite::fromBitmap(std::move(bitmap));
}

// The app's first scene: the services that stay loaded for the whole run. Each one is added
// before any service that asks for it when it wakes, so that it is found there rather than made a
// second time on a survivor object. GameManager comes last: its creation starts the analytics
// check that leads to the main scenes.
void BuildGameManagerScene(eng::Scene&) {
  eng::Object* services = eng::Object::create("GameManager");
  // Config first: the preferences read it when they wake.
  Config* config = services->addComponent<Config>();
  services->addComponent<EventManager>();
  services->addComponent<Utils>();
  services->addComponent<Preference>();
  services->addComponent<Statistics>();
  // The catalogue before the profile: the load grants its free starting items.
  services->addComponent<ShopManager>();
  services->addComponent<Profile>();
  services->addComponent<Analytics>();
  services->addComponent<AssetManager>();
  services->addComponent<SoundManager>();
  services->addComponent<Ads>();
  services->addComponent<IAP>();
  services->addComponent<ShopPicturesAhead>();
  PaintHomePicturesAhead();  // the loading screen is up for a few frames first
  SceneManager::CreateDefault(nullptr, SplashSprite(), false);
  config->OnAdsStartRequested = [](const std::string& appKey) {
    if (Ads* ads = KELU_NEED(Ads)) ads->Init(appKey);
  };
  config->OnMainScenesRequested = [] {
    if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->LoadMainScene();
  };
  GameManager::OnPurchasesInitRequested = [] {
    if (IAP* iap = IAP::Instance()) iap->Init();
  };
  UISettings::OnVipPurchaseRequested = [] {
    if (IAP* iap = KELU_NEED(IAP)) iap->PurchaseVip();
  };
  services->addComponent<GameManager>();
}

}  // namespace

ZandorApp::ZandorApp() : ZandorApp(RunPlan{}) {}
ZandorApp::ZandorApp(RunPlan plan) : plan_(plan), developerShown_(plan.developer) {
  if (plan_.autoplay) bot_ = std::make_unique<AutoplayBot>(plan_.seed);
}
ZandorApp::~ZandorApp() = default;

void ZandorApp::beforeFrame(eng::Runtime& runtime) {
  if (bot_) bot_->Step(runtime);
}

void ZandorApp::afterFrame(eng::Runtime& runtime) {
  // The developer chord shows the tools (building them the first time) and hides them again.
  DeveloperTools* tools = DeveloperTools::Instance();
  if (runtime.input().developerKeyPressed()) {
    developerShown_ = tools ? !tools->gameObject().activeSelf() : !developerShown_;
    if (tools) tools->gameObject().setActive(developerShown_);
  }
  // The tuning panel starts from Config's values, so the tools wait for the first scene.
  if (developerShown_ && !tools && Config::Exists()) BuildDeveloperTools(runtime.resources().assetRoot());

  const Gameplay* g = Gameplay::Instance();
  // A level ends when its play field is rebuilt: won if its controller reached the win state,
  // lost after a crash that was not revived. Controllers are told apart by instance id: a new one
  // may reuse the old one's memory.
  const int id = g ? g->instanceId() : 0;
  if (id != current_) {
    if (current_ && currentWon_)
      ++result_.won;
    else if (current_ && lastLosing_)
      ++result_.lost;
    current_ = id;
    currentWon_ = false;
    lastLosing_ = false;
  }
  if (!g) return;
  currentWon_ = currentWon_ || g->InWinState();
  lastLosing_ = g->InLoseState();
  // At each level's first play frame (so that the start-up does not share the cores with them):
  // what the complete screen after this level shows depends on the rows and offers of now.
  if (picturesAskedFor_ != id && g->InPlayState()) {
    picturesAskedFor_ = id;
    PaintCompletePicturesAhead();
  }
}

bool ZandorApp::finished(eng::Runtime&) const { return plan_.levels > 0 && result_.won + result_.lost >= plan_.levels; }

void ZandorApp::stop(eng::Runtime&) {
  if (Profile* profile = Profile::Exists() ? Profile::Instance() : nullptr) {
    result_.level = profile->Level();
    result_.score = profile->Score();
    result_.bestScore = profile->BestScore();
    result_.coins = profile->CoinAmount();
    result_.coinChanges = profile->CoinChanges();
  }
}

void ZandorApp::start(eng::Runtime& runtime) {
  RegisterLevelTemplates(runtime.resources());
  if (eng::PhysicsWorld* physics = eng::PhysicsWorld::currentOrNull()) ConfigureLayerMatrix(*physics);
  eng::Scenes& scenes = runtime.scenes();
  scenes.registerScene("GameManager", BuildGameManagerScene);
  scenes.registerScene("Gameplay", BuildGameplayScene);
  scenes.registerScene("Home", BuildHomeScene);
  scenes.registerScene("GlobalUI", BuildGlobalUIScene);
  scenes.registerScene("Complete", BuildCompleteScene);
  scenes.registerScene("Revive", BuildReviveScene);
  scenes.registerScene("Settings", BuildSettingsScene);
  scenes.registerScene("Rate", BuildRateScene);
  scenes.registerScene("Exit", BuildExitScene);
  // One shop screen serves both shops; it tells them apart by the id it was opened under.
  scenes.registerScene("SlicerShop", BuildShopScene);
  scenes.registerScene("FruitShop", BuildShopScene);
}

}  // namespace Kelu
