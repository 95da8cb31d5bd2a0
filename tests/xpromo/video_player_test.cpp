// The engine's video player: a clip is prepared when its file can be read, and plays only then.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/object.h"
#include "platform/ui/texture.h"
#include "platform/video/video_player.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace {

// Runs one player through a readable file, a missing file, a folder and an empty path, expecting
// only the first to be prepared and to play. Each round starts from the good clip already playing,
// so no case leans on how the last one ended.
TEST(VideoPlayer, PreparesReadableFilesOnlyAndPlaysOnlyWhatIsPrepared) {
  TestWorld world("zandor-video");
  world.boot();
  TempFolder folder("zandor-clips");
  std::ofstream(folder / "clip.mp4") << "clip";
  // A directory with a clip's name, so a check that the path merely exists would fail here.
  std::filesystem::create_directories(folder / "folder.mp4");
  auto* player = eng::Object::create("Player")->addComponent<eng::VideoPlayer>();
  ASSERT_NE(player->texture(), nullptr);
  // Kept only to compare addresses: the texture must stay the same object through every round.
  const auto* frame = player->texture().get();

  struct Case {
    const char* name;
    std::filesystem::path file;
    bool prepared;
  };
  const Case cases[] = {
      {"a readable file", folder / "clip.mp4", true},
      {"missing", folder / "missing.mp4", false},
      {"a folder", folder / "folder.mp4", false},
      {"no path", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a playing clip here, the stop expected from the next prepare would pass on an idle
    // player.
    player->prepare(folder / "clip.mp4");
    player->play();
    ASSERT_TRUE(player->isPlaying());
    player->prepare(c.file);  // a new clip stops the old one
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->isPrepared(), c.prepared);
    player->play();
    EXPECT_EQ(player->isPlaying(), c.prepared);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->texture().get(), frame);
  }
}

}  // namespace
