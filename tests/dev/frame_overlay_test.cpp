// The frame overlay: rate and percentiles of the last frames, the renderer's counters, texts
// refreshed a few times a second, and no heap work in a frame, refreshes included.
#include <gtest/gtest.h>

#include "content/ui_kit.h"
#include "dev/dev_look.h"
#include "dev/frame_overlay.h"
#include "dev/frame_times.h"
#include "platform/render/renderer.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "support/allocation_counter.h"
#include "support/test_world.h"

namespace {

TEST(FrameTimes, RateAndPercentilesOfTheKeptFrames) {
  Kelu::FrameTimes times;
  EXPECT_EQ(times.Fps(), 0.f);
  EXPECT_EQ(times.Percentile(0.5f), 0.f);
  // 1 ms to 100 ms in a shuffled order.
  for (int i = 0; i < 100; ++i) times.Add(static_cast<float>((i * 37) % 100 + 1) / 1000.f);
  EXPECT_FLOAT_EQ(times.Percentile(0.5f), 0.050f);
  EXPECT_FLOAT_EQ(times.Percentile(0.99f), 0.099f);
  EXPECT_FLOAT_EQ(times.Percentile(1.f), 0.100f);
  EXPECT_NEAR(times.Fps(), 100.f / 5.05f, 1e-3f);
  // Only the last frames count: a long run of steady frames pushes the slow ones out.
  for (std::size_t i = 0; i < Kelu::FrameTimes::kCapacity; ++i) times.Add(1.f / 60.f);
  EXPECT_EQ(times.Count(), Kelu::FrameTimes::kCapacity);
  EXPECT_FLOAT_EQ(times.Percentile(0.99f), 1.f / 60.f);
  EXPECT_NEAR(times.Fps(), 60.f, 1e-3f);
}

class Overlay : public ::testing::Test {
 protected:
  Overlay() {
    world.boot();
    eng::Object* canvas = &Kelu::ui::MakeCanvas(nullptr, "Developer", 0)->gameObject();
    overlay = canvas->addComponent<Kelu::FrameOverlay>();
    eng::Text** lines[] = {&overlay->fpsText, &overlay->p50Text, &overlay->p99Text, &overlay->drawsText,
                           &overlay->trianglesText};
    for (int i = 0; i < 5; ++i)
      *lines[i] = Kelu::devui::Label(canvas, "Line", "", 38.f, Kelu::ui::kTopLeft,
                                     {175.f, -35.f - 45.f * static_cast<float>(i)}, {310.f, 45.f});
    overlay->statsSource = [this] { return &stats; };
    stats.cameras = 1;
  }
  void Frames(int n, float dt) { world.frames(n, dt); }

  TestWorld world{"zandor-overlay"};
  Kelu::FrameOverlay* overlay = nullptr;
  eng::FrameStats stats;
};

TEST_F(Overlay, ShowsTheFramesAndTheCountersAFewTimesASecond) {
  stats.drawCalls = 41;
  stats.triangles = 28354;
  Frames(30, 1.f / 60.f);  // half a second: refreshed twice
  EXPECT_EQ(overlay->fpsText->text(), "60.0 fps");
  EXPECT_EQ(overlay->p50Text->text(), "p50 16.7 ms");
  EXPECT_EQ(overlay->p99Text->text(), "p99 16.7 ms");
  EXPECT_EQ(overlay->drawsText->text(), "draws 41");
  EXPECT_EQ(overlay->trianglesText->text(), "tris 28354");

  // A new count shows only at the next refresh.
  stats.drawCalls = 7;
  Frames(1, 1.f / 60.f);
  EXPECT_EQ(overlay->drawsText->text(), "draws 41");
  Frames(15, 1.f / 60.f);
  EXPECT_EQ(overlay->drawsText->text(), "draws 7");

  // Without a renderer, or before it drew a frame, there is nothing to count.
  stats = {};
  overlay->Refresh();
  EXPECT_EQ(overlay->drawsText->text(), "draws -");
  EXPECT_EQ(overlay->trianglesText->text(), "tris -");
  overlay->statsSource = [] { return static_cast<const eng::FrameStats*>(nullptr); };
  stats.cameras = 1;
  overlay->Refresh();
  EXPECT_EQ(overlay->drawsText->text(), "draws -");
}

TEST_F(Overlay, AFrameAllocatesNothingEvenWhenTheTextsChange) {
  // Uneven frames and changing counters: the texts change at every refresh.
  auto play = [&] {
    for (int i = 0; i < 120; ++i) {
      stats.drawCalls = 40 + i;
      stats.triangles = 1000000 + 7 * i;
      Frames(1, i % 2 ? 1.f / 30.f : 1.f / 60.f);
    }
  };
  // Once to warm up: the font draws each digit once and the draw list takes its room.
  play();
  allocation_counting::allocations = 0;
  allocation_counting::counting = true;
  play();
  allocation_counting::counting = false;
  EXPECT_EQ(allocation_counting::allocations.load(), 0);
  EXPECT_EQ(overlay->drawsText->text(), "draws 159");
}

}  // namespace
