// The bot's late reactions belong to its seed and the level, not to what else the process made:
// a second run of the same seed in one process plays the same, event for event.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "content/zandor_app.h"
#include "platform/host/headless/headless_host.h"
#include "platform/services/ad_service.h"
#include "platform/storage/data_directory.h"

namespace fs = std::filesystem;

namespace {

struct BotRepeat : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("zandor-bot-repeat-" + std::to_string(::getpid()));
  int runs = 0;

  ~BotRepeat() override {
    eng::storage::DataDirectory::setOverride(std::nullopt);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The analytics log of a fresh run to the end of its planned levels: every event with its game
  // time.
  std::string Play(Kelu::RunPlan plan, long frames) {
    const fs::path data = dir / ("run" + std::to_string(runs++));
    fs::remove_all(data);
    fs::create_directories(data);
    eng::storage::DataDirectory::setOverride(data);
    eng::AdNetwork::set(nullptr);
    eng::HeadlessOptions options;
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
