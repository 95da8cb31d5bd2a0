// The shipped level patterns: what the level builder and the slicer rely on, and a difficulty
// that grows over the first fifty levels and keeps changing after them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue.h"
#include "gameplay/level_assets.h"

using content_test::AssetDir;
using content_test::ReadJson;
using Kelu::ObstacleType;
using Kelu::PatternData;

namespace {

const std::vector<std::shared_ptr<PatternData>>& Shipped() {
  static const Kelu::PatternList list = Kelu::ParsePatternList(ReadJson(AssetDir() + "/PatternList.json"));
  return list.patterns;
}

// The patterns a level draws from, in list order.
std::vector<const PatternData*> Pool(int level) {
  std::vector<const PatternData*> pool;
  for (const auto& p : Shipped())
    if ((p->minLevel == 0 || level >= p->minLevel) && (p->maxLevel == 0 || level <= p->maxLevel))
      pool.push_back(p.get());
  return pool;
}

bool StepsUp(const PatternData& p, std::size_t i) { return i > 0 && p.pipes[i].radius > p.pipes[i - 1].radius; }

// Per pipe of a level's pool: step-ups into a wider pipe (the player must release), collars and
// outer rings.
struct Mix {
  double steps = 0, collars = 0, rings = 0;
  double Hazards() const { return steps + collars + rings; }
  double Obstacles() const { return collars + rings; }
};

Mix MixAt(int level) {
  Mix m;
  int pipes = 0;
  for (const PatternData* p : Pool(level))
    for (std::size_t i = 0; i < p->pipes.size(); ++i, ++pipes) {
      m.steps += StepsUp(*p, i);
      m.collars += p->pipes[i].ObstacleType == ObstacleType::InRing;
      m.rings += p->pipes[i].ObstacleType == ObstacleType::OutRing;
    }
  if (pipes > 0) {
    m.steps /= pipes;
    m.collars /= pipes;
    m.rings /= pipes;
  }
  return m;
}

TEST(Patterns, EveryLevelDrawsFromPatternsTheSlicerFits) {
  ASSERT_FALSE(Shipped().empty());
  float widest = 0.f;
  for (const auto& p : Shipped()) {
    SCOPED_TRACE("pattern for levels " + std::to_string(p->minLevel) + "-" + std::to_string(p->maxLevel));
    ASSERT_GE(p->pipes.size(), 3u) << "the level builder would lengthen the stored pattern";
    EXPECT_TRUE(p->maxLevel == 0 || p->minLevel <= p->maxLevel);
    EXPECT_EQ(p->pipes.front().ObstacleType, ObstacleType::None) << "the first pipe is the one to read the pattern by";
    for (const Kelu::PipeData& pipe : p->pipes) {
      EXPECT_GE(pipe.radius, 0.3f);
      EXPECT_LE(pipe.radius, 0.6f);
      // The ring's arms start at 0.638 from the axis; on a wider pipe they would cut into the fruit.
      if (pipe.ObstacleType == ObstacleType::OutRing) {
        EXPECT_LE(pipe.radius, 0.45f);
      }
      widest = std::max(widest, pipe.radius);
    }
  }
  for (int level = 1; level <= 1000; ++level) ASSERT_GE(Pool(level).size(), 4u) << "level " << level;
  // The released ring must clear the widest pipe.
  for (const std::string& id : content_test::FruitIds())
    EXPECT_GT(ReadJson(AssetDir() + "/Fruits/" + id + ".json").value("slicerSize", 0.f), 2.f * widest + 0.05f) << id;
}

TEST(Patterns, TheFirstFiftyLevelsGetHarderLevelByLevel) {
  // The first level has no obstacles, but every pattern of it makes the player release once.
  EXPECT_EQ(MixAt(1).Obstacles(), 0.);
  for (const PatternData* p : Pool(1)) {
    bool steps = false;
    for (std::size_t i = 0; i < p->pipes.size(); ++i) steps = steps || StepsUp(*p, i);
    EXPECT_TRUE(steps);
  }
  for (int level = 2; level <= 50; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const Mix before = MixAt(level - 1), now = MixAt(level);
    EXPECT_GE(now.Hazards(), before.Hazards());
    EXPECT_GE(now.Obstacles(), before.Obstacles());
  }
  EXPECT_GT(MixAt(50).Hazards(), 3 * MixAt(1).Hazards());
}

TEST(Patterns, AfterLevelFiftyTheMixKeepsChanging) {
  int sameFor = 0, longestSame = 0;
  double easiest = 1e9, hardest = 0;
  for (int level = 51; level <= 150; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const Mix m = MixAt(level);
    EXPECT_GT(m.steps, 0.);
    EXPECT_GT(m.collars, 0.);
    EXPECT_GT(m.rings, 0.);
    easiest = std::min(easiest, m.Hazards());
    hardest = std::max(hardest, m.Hazards());
    sameFor = Pool(level) == Pool(level - 1) ? sameFor + 1 : 0;
    longestSame = std::max(longestSame, sameFor);
  }
  EXPECT_LT(longestSame, 10) << "levels in a row drawing from the very same patterns";
  EXPECT_GT(hardest - easiest, 0.2) << "hazards per pipe, hardest against easiest level";
}

}  // namespace
