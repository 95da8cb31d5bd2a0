#pragma once
// A small corner panel for developers: frames per second, frame time p50 and p99 over the last
// frames, and the draw calls and triangles of the last frame drawn. The texts are refreshed a few
// times a second from fixed buffers, so the overlay adds no heap work to a frame.
#include <functional>

#include "dev/frame_times.h"
#include "platform/scene/component.h"

namespace eng {
struct FrameStats;
class Text;
}  // namespace eng

namespace Kelu {

class FrameOverlay : public eng::Component {
 public:
  static constexpr float REFRESH_INTERVAL = 0.25f;

  eng::Text* fpsText = nullptr;
  eng::Text* p50Text = nullptr;
  eng::Text* p99Text = nullptr;
  eng::Text* drawsText = nullptr;
  eng::Text* trianglesText = nullptr;
  // Where the draw counters come from; by default the renderer drawing the frames (none in a
  // headless run without screenshots: the counters then show a dash, as before the first frame
  // drawn).
  std::function<const eng::FrameStats*()> statsSource;

  const FrameTimes& Times() const { return times; }
  // Writes the texts now.
  void Refresh();

  void update() override;

 private:
  FrameTimes times;
  float sinceRefresh = 0.f;
};

}  // namespace Kelu
