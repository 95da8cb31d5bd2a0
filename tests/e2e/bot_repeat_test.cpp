// The bot's late reactions belong to its seed and the level, not to what else the process made:
// a second run of the same seed in one process plays the same, event for event.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "zandor_app.h"
#include "platform/host/headless/headless_host.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct BotRepeat : ::testing::Test {
  TempFolder dir{"zandor-bot-repeat"};
  int runs = 0;

  // The analytics log of a fresh run to the end of its planned levels: every event with its game
  // time.
  std::string Play(Kelu::RunPlan plan, long frames) {
    const fs::path data = dir / ("run" + std::to_string(runs++));
    eng::HeadlessOptions options;
    options.services.dataDirectory = data;  // each run's services are fresh: ads draw anew
    options.frames = frames;
    options.seed = plan.seed;
    Kelu::ZandorApp app(plan);
    eng::HeadlessHost host(options);
    EXPECT_EQ(host.run(app), 0);
    EXPECT_EQ(app.result().won + app.result().lost, plan.levels);
    std::ifstream in(data / "analytics.jsonl");
    std::ostringstream log;
    log << in.rdbuf();
    return log.str();
  }
};

TEST_F(BotRepeat, ASecondRunOfTheSameSeedInTheSameProcessPlaysTheSame) {
  const Kelu::RunPlan plan{true, 3, 5};
  const std::string first = Play(plan, 60 * 400);
  EXPECT_EQ(Play(plan, 60 * 400), first);
}

}  // namespace
