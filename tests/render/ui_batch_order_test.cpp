// The overlay's draw calls: batches of one texture merge unless that would change what covers what.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/atlas_packer.h"
#include "platform/render/gl/ui_atlas.h"
#include "platform/render/ui_batch_order.h"

namespace {

using namespace eng;

struct Quad {
  float x0, y0, x1, y1;
  uint32_t key;
};

// Builds a draw list of one batch per quad and returns, for each draw call, the keys of the
// quads it draws in order, e.g. "AAB" for a call drawing two quads of A then B (merged keys
// never mix, so a call is one letter repeated).
std::vector<std::string> Calls(const std::vector<Quad>& quads, std::vector<int>* drawnOrder = nullptr) {
  UiDrawList list;
  std::vector<uint32_t> keys;
  for (const Quad& q : quads) {
    const UiVertex bl{{q.x0, q.y0}, {0, 0}, glm::vec4(1)}, br{{q.x1, q.y0}, {0, 0}, glm::vec4(1)};
    const UiVertex tr{{q.x1, q.y1}, {0, 0}, glm::vec4(1)}, tl{{q.x0, q.y1}, {0, 0}, glm::vec4(1)};
    // A distinct texture id per quad so the list keeps one batch each; the key decides merging.
    list.addQuad(bl, br, tr, tl, static_cast<TextureId>(keys.size() + 1));
    keys.push_back(q.key);
  }
  UiBatchOrder order;
  order.build(list, keys);
  std::vector<std::string> calls;
  std::size_t drawn = 0;
  for (const UiDraw& d : order.draws()) {
    EXPECT_EQ(d.firstIndex, drawn) << "calls cover the index list in order";
    drawn += d.indexCount;
    calls.emplace_back(d.indexCount / 6, static_cast<char>('A' + d.key));
  }
  EXPECT_EQ(drawn, list.indices.size()) << "every triangle is drawn once";
  if (drawnOrder)
    for (std::size_t i = 0; i < order.indices().size(); i += 6)
      drawnOrder->push_back(static_cast<int>(order.indices()[i] / 4));
  return calls;
}

TEST(UiBatchOrder, MergesWhatTheCanvasOrderAllows) {
  struct Case {
    const char* what;
    std::vector<Quad> quads;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"three buttons side by side, each a disc (A) under an icon (B)",
       {{0, 0, 10, 10, 0},
        {2, 2, 8, 8, 1},
        {20, 0, 30, 10, 0},
        {22, 2, 28, 8, 1},
        {40, 0, 50, 10, 0},
        {42, 2, 48, 8, 1}},
       {"AAA", "BBB"}},
      {"a picture over text over a picture of the first texture stays in three calls",
       {{0, 0, 10, 10, 0}, {0, 0, 10, 10, 1}, {0, 0, 10, 10, 0}},
       {"A", "B", "A"}},
      {"overlapping quads of one texture share a call",
       {{0, 0, 10, 10, 0}, {5, 5, 15, 15, 0}, {20, 20, 30, 30, 1}},
       {"AA", "B"}},
      {"quads that only touch along an edge do not overlap",
       {{0, 0, 10, 10, 1}, {10, 0, 20, 10, 0}, {20, 0, 30, 10, 1}},
       {"BB", "A"}},
      {"an element late in the canvas moves forward past unrelated ones",
       {{0, 0, 10, 10, 0}, {50, 50, 60, 60, 1}, {0, 20, 10, 30, 0}},
       {"AA", "B"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Calls(c.quads), c.calls) << c.what;
}

TEST(UiBatchOrder, OverlappingQuadsKeepTheirCanvasOrder) {
  // A panel (A), a label on it (B), a badge over the label (A), and a second panel elsewhere (A)
  // with its label (B): the badge must still come after the first label.
  std::vector<int> drawn;
  Calls({{0, 0, 40, 40, 0}, {5, 5, 35, 15, 1}, {30, 10, 38, 18, 0}, {100, 0, 140, 40, 0}, {105, 5, 135, 15, 1}},
        &drawn);
  auto at = [&](int quad) { return std::find(drawn.begin(), drawn.end(), quad) - drawn.begin(); };
  EXPECT_LT(at(0), at(1));
  EXPECT_LT(at(1), at(2));
  EXPECT_LT(at(3), at(4));
}

TEST(AtlasPacker, PlacesDoNotOverlapAndFreedOnesAreUsedAgain) {
  AtlasPacker packer(256);
  std::vector<AtlasPacker::Place> placed;
  for (int size : {130, 66, 66, 34, 34, 34, 130, 18, 200}) placed.push_back(packer.add(size, size));
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const glm::ivec4 a = placed[i].rect;
    ASSERT_GE(placed[i].page, 0);
    EXPECT_LE(a.x + a.z, 256);
    EXPECT_LE(a.y + a.w, 256);
    for (std::size_t j = 0; j < i; ++j) {
      const glm::ivec4 b = placed[j].rect;
      if (placed[i].page != placed[j].page) continue;
      EXPECT_TRUE(a.x >= b.x + b.z || b.x >= a.x + a.z || a.y >= b.y + b.w || b.y >= a.y + a.w)
          << "places " << i << " and " << j << " overlap";
    }
  }
  EXPECT_GT(packer.pageCount(), 1) << "what a page cannot hold opens another";
  EXPECT_EQ(packer.add(257, 10).page, -1) << "larger than a page";

  packer.remove(placed[1]);
  const AtlasPacker::Place again = packer.add(60, 60);
  EXPECT_EQ(again.page, placed[1].page);
  EXPECT_EQ(again.rect.x, placed[1].rect.x);
  EXPECT_EQ(again.rect.y, placed[1].rect.y);
}

// The interface's pictures of a two-level session on a 720-wide screen, framed, in the order
// they are first drawn: they fill one page of the rows that screen's atlas page has.
TEST(AtlasPacker, ASessionsPicturesFillTheTallerShelvesBeforeOpeningAPage) {
  struct Run {
    int count, width, height;
  };
  const Run runs[] = {{1, 3, 3},     {1, 66, 130},  {1, 130, 130}, {1, 258, 258}, {1, 173, 173}, {1, 130, 130},
                      {1, 194, 194}, {7, 130, 130}, {1, 10, 130},  {1, 130, 130}, {1, 258, 258}, {1, 130, 130},
                      {2, 173, 173}, {1, 130, 130}, {1, 173, 173}, {1, 130, 130}, {7, 173, 173}, {1, 6, 6},
                      {1, 130, 130}, {1, 258, 258}, {1, 173, 173}, {1, 88, 88},   {1, 6, 6},     {1, 173, 173}};
  AtlasPacker packer(2048, gl::UiAtlas::pageHeightFor(720));
  int placed = 0;
  for (const Run& r : runs)
    for (int i = 0; i < r.count; ++i, ++placed) {
      EXPECT_EQ(packer.add(r.width, r.height).page, 0) << "picture " << placed << " (" << r.width << " texels)";
    }
  EXPECT_EQ(packer.pageCount(), 1);
}

// Pages as tall as a screen's pictures need (painted at its share of 1080 texels), never too short
// for a screen of the largest ones.
TEST(UiAtlas, PagesAreShorterOnNarrowerScreens) {
  const struct {
    int screenWidth, rows;
  } cases[] = {{1440, 1024}, {1080, 1024}, {900, 896}, {720, 704}, {540, 704}, {0, 704}};
  for (const auto& c : cases) EXPECT_EQ(gl::UiAtlas::pageHeightFor(c.screenWidth), c.rows) << c.screenWidth;
}

TEST(AtlasPacker, APageLeftEmptyStartsOver) {
  AtlasPacker packer(100);
  const AtlasPacker::Place a = packer.add(100, 60), b = packer.add(100, 40);
  packer.remove(a);
  packer.remove(b);
  const AtlasPacker::Place whole = packer.add(100, 100);
  EXPECT_EQ(whole.page, 0);
  EXPECT_EQ(packer.pageCount(), 1);
}

}  // namespace
