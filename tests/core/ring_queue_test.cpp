/*
 * Puts a ring queue and a std::deque through the same pushes and pops and compares size, contents
 * and both ends after each round.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "core/ring_queue.h"

namespace {

// Pushes and pops as a deque does, across the ring's wrap and its growth.
TEST(RingQueue, KeepsFirstInFirstOutAcrossWrapAndGrowth) {
  struct Case {
    std::size_t capacity;
    int pushes;  // per round
    int pops;    // per round
  };
  // {1, 1, 1} is empty again after each round; {4, 3, 2} gains one element a round and reaches
  // five in the third, past its capacity; {4, 5, 1} passes it in the first; {16, 7, 7} never holds
  // more than seven and so tests the wrap without growth.
  for (const Case& c : {Case{1, 1, 1}, Case{4, 3, 2}, Case{4, 5, 1}, Case{16, 7, 7}}) {
    Kelu::RingQueue<int> ring(c.capacity);
    std::deque<int> expected;
    int next = 0;
    for (int round = 0; round < 20; ++round) {
      for (int i = 0; i < c.pushes; ++i) {
        ring.push_back(next);
        expected.push_back(next++);
      }
      for (int i = 0; i < c.pops && !expected.empty(); ++i) {
        ring.pop_front();
        expected.pop_front();
      }
      ASSERT_EQ(ring.size(), expected.size());
      ASSERT_EQ(std::vector<int>(ring.begin(), ring.end()), std::vector<int>(expected.begin(), expected.end()))
          << "capacity " << c.capacity << ", round " << round;
      if (!expected.empty()) {
        EXPECT_EQ(ring.front(), expected.front());
        EXPECT_EQ(ring.back(), expected.back());
      }
    }
  }
}

}  // namespace
