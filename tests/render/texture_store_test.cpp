/*
 * Takes a texture store that needs no GPU through create, grow and destroy, checking that ids stay
 * distinct and sizes follow each change.
 */
#include <gtest/gtest.h>

#include "platform/render/null_texture_store.h"

using namespace eng;

TEST(NullTextureStore, RemembersSizesWithoutAGpu) {
  NullTextureStore store;
  EXPECT_EQ(store.size(kWhiteTexture), glm::ivec2(1, 1));
  const TextureId a = store.createRgba(64, 32, nullptr);
  const TextureId b = store.createAlpha(256, 256, nullptr);
  EXPECT_NE(a, kWhiteTexture);
  EXPECT_NE(a, b);
  EXPECT_EQ(store.size(a), glm::ivec2(64, 32));
  store.updateAlpha(b, 512, 256, nullptr);  // font atlases grow
  EXPECT_EQ(store.size(b), glm::ivec2(512, 256));
  store.destroy(a);
  EXPECT_EQ(store.size(a), glm::ivec2(0, 0));
  EXPECT_NE(store.createRgba(1, 1, nullptr), a);  // ids are not reused
  // Only b and the last 1 x 1 texture count, not kWhiteTexture.
  EXPECT_EQ(store.count(), 2);
}
