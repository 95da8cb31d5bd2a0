#pragma once
// The game as the hosts see it: its scenes and templates, the first scene, and for headless runs
// an optional bot and the record of how the run went.
#include <memory>
#include <optional>

#include "data/coin_ledger.h"
#include "platform/host/common/app.h"

namespace Kelu {

class AutoplayBot;
class Gameplay;

struct RunPlan {
  bool autoplay = false;
  uint64_t seed = 1;
  int levels = 0;  // stop after this many levels were won or lost; 0: never

  bool developer = false;  // build the developer tools once the first scene is up
};

struct RunResult {
  int won = 0;
  int lost = 0;
  int level = 0;
  int score = 0;
  int bestScore = 0;
  int coins = 0;
  CoinLedger coinChanges;  // the balance's moves over the run, by source
};

class ZandorApp : public eng::App {
 public:
  ZandorApp();
  explicit ZandorApp(RunPlan plan);
  ~ZandorApp() override;

  void start(eng::Runtime& runtime) override;
  std::string firstScene() const override { return "GameManager"; }
  void beforeFrame(eng::Runtime& runtime) override;
  void afterFrame(eng::Runtime& runtime) override;
  bool finished(eng::Runtime& runtime) const override;
  bool hasGoal() const override { return plan_.levels > 0; }
  void stop(eng::Runtime& runtime) override;

  const RunResult& result() const { return result_; }

 private:
  RunPlan plan_;
  RunResult result_;
  std::unique_ptr<AutoplayBot> bot_;
  int current_ = 0;
  bool currentWon_ = false;
  bool lastLosing_ = false;
  bool developerShown_ = false;  // the developer tools are wanted (--developer or the key chord)
  int picturesAskedFor_ = 0;     // the controller whose level start asked for the complete screen's pictures
};

}  // namespace Kelu
