// The sweep's pairs come in the order of the boxes' starts along the sweep axis, equal starts in
// index order; trigger events follow that order, so it must hold whatever the sort does inside,
// for negative starts, -0 next to +0, and runs of equal starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/physics/broad_phase.h"

using namespace eng;

namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

// What the sweep is defined to give: sorted by start then index, each box against the later
// ones that start before it ends.
Pairs Expected(const std::vector<Aabb>& boxes, int axis) {
  std::vector<uint32_t> order(boxes.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
    if (boxes[x].min[axis] != boxes[y].min[axis]) return boxes[x].min[axis] < boxes[y].min[axis];
    return x < y;
  });
  Pairs out;
  for (std::size_t i = 0; i < order.size(); ++i)
    for (std::size_t j = i + 1; j < order.size() && boxes[order[j]].min[axis] <= boxes[order[i]].max[axis]; ++j)
      if (boxes[order[i]].overlaps(boxes[order[j]])) out.emplace_back(order[i], order[j]);
  return out;
}

struct BoxSet {
  const char* name;
  std::vector<Aabb> boxes;
};

Aabb Box(float x0, float x1, float y0 = 0.f, float y1 = 1.f) { return Aabb{{x0, y0, 0.f}, {x1, y1, 1.f}}; }

std::vector<Aabb> Column() {
  // A tall column of rings of overlapping volumes, several starting at the very same height.
  std::vector<Aabb> boxes;
  for (int layer = 0; layer < 12; ++layer)
    for (int k = 0; k < 16; ++k) {
      const float y = -3.f * static_cast<float>(layer) + (k % 4 == 0 ? 0.f : 0.01f * static_cast<float>(k % 3));
      const float x = static_cast<float>(k % 8) * 0.3f - 1.f;
      boxes.push_back(Aabb{{x, y, 0.f}, {x + 0.5f, y + 0.4f, 0.5f}});
    }
  return boxes;
}

const BoxSet kSets[] = {
    {"negative_and_positive", {Box(2, 3), Box(-5, -1), Box(-1.5f, 2.5f), Box(-100, 100), Box(0.5f, 0.6f)}},
    {"signed_zeros", {Box(0.f, 1.f), Box(-0.f, 1.f), Box(0.f, 2.f), Box(-0.f, 0.5f), Box(-1.f, -0.f)}},
    {"equal_starts", {Box(1, 2), Box(1, 3), Box(1, 1.5f), Box(1, 2), Box(0, 1)}},
    {"column", Column()},
};

class BroadPhaseOrder : public ::testing::TestWithParam<BoxSet> {};

TEST_P(BroadPhaseOrder, PairsComeInStartThenIndexOrder) {
  const std::vector<Aabb>& boxes = GetParam().boxes;
  BroadPhase broad;
  // Twice: the second step reuses the first one's buffers.
  for (int step = 0; step < 2; ++step) {
    broad.clear();
    for (uint32_t i = 0; i < boxes.size(); ++i) broad.add(boxes[i], i);
    Pairs got;
    broad.forEachPair([&](uint32_t a, uint32_t b) { got.emplace_back(a, b); });
    EXPECT_EQ(got, Expected(boxes, broad.axis()));
  }
}

// Each step hands the boxes over in the order the last sweep left them, as the world does, while
// some boxes move past others, jump far, or the spread turns to another axis: the pairs are
// those of a fresh sweep every time.
TEST_P(BroadPhaseOrder, BoxesInTheLastSweepsOrderGiveTheSamePairsAfterMoves) {
  std::vector<Aabb> boxes = GetParam().boxes;
  BroadPhase broad;
  broad.clear();
  for (uint32_t i = 0; i < boxes.size(); ++i) broad.add(boxes[i], i);
  broad.forEachPair([](uint32_t, uint32_t) {});
  struct Move {
    const char* what;
    uint32_t every;  // moves boxes 0, every, 2 every, ...
    glm::vec3 by;
    bool turn;  // swaps x and y of every box: the sweep axis changes
  };
  const Move moves[] = {{"nudge", 3, {0.05f, -0.7f, 0.f}, false}, {"jump", 5, {-40.f, 55.f, 0.f}, false},
                        {"back", 5, {40.f, -55.f, 0.f}, false},   {"still", 1, {0.f, 0.f, 0.f}, false},
                        {"turn", 1, {0.f, 0.f, 0.f}, true},       {"turn back", 1, {0.f, 0.f, 0.f}, true},
                        {"everyone", 1, {0.3f, 1.1f, 0.f}, false}};
  for (const Move& m : moves) {
    for (uint32_t i = 0; i < boxes.size(); i += m.every) {
      boxes[i].min += m.by;
      boxes[i].max += m.by;
    }
    if (m.turn)
      for (Aabb& b : boxes) {
        std::swap(b.min.x, b.min.y);
        std::swap(b.max.x, b.max.y);
      }
    std::vector<uint32_t> last;
    for (int k = 0; k < broad.size(); ++k) last.push_back(broad.indexAt(k));
    broad.clear(true);
    for (const uint32_t i : last) broad.add(boxes[i], i);
    Pairs got;
    broad.forEachPair([&](uint32_t a, uint32_t b) { got.emplace_back(a, b); });
    EXPECT_EQ(got, Expected(boxes, broad.axis())) << m.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, BroadPhaseOrder, ::testing::ValuesIn(kSets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
