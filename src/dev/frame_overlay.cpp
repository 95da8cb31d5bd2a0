/*
 * Times each frame and turns the kept durations into five short lines of text. Every update feeds
 * the ring, but the percentiles and texts are worked out only when the refresh interval has passed
 * or when Refresh is called directly.
 */
#include "dev/frame_overlay.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/render/renderer.h"
#include "platform/scene/runtime.h"
#include "platform/ui/text.h"

namespace Kelu {
namespace {

// Every line stays within a short string's own storage (15 characters), so setting it allocates
// nothing.
constexpr std::size_t kLine = 16;

__attribute__((format(printf, 2, 3))) void Show(eng::Text* text, const char* format, ...) {
  if (!text) return;
  char buffer[kLine];
  std::va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return;
  // vsnprintf returns the length it wanted, not what fitted, so it is cut to the 15 characters in
  // the buffer. Unchanged text is not set again.
  const std::size_t length = std::min(static_cast<std::size_t>(n), sizeof buffer - 1);
  if (text->text().size() == length && text->text().compare(0, length, buffer, length) == 0) return;
  text->setText(std::string(buffer, length));
}

}  // namespace

void FrameOverlay::update() {
  const float dt = eng::Runtime::current().time().unscaledDeltaTime();
  times.Add(dt);
  sinceRefresh += dt;
  if (sinceRefresh < REFRESH_INTERVAL) return;
  // Starts from zero instead of carrying the excess: with frames of 0.1 s the texts change at
  // every third frame, after 0.3 s.
  sinceRefresh = 0.f;
  Refresh();
}

void FrameOverlay::Refresh() {
  Show(fpsText, "%.1f fps", static_cast<double>(times.Fps()));
  // Durations are kept in seconds: 0.0167 shows as "p50 16.7 ms".
  Show(p50Text, "p50 %.1f ms", static_cast<double>(times.Percentile(0.5f) * 1000.f));
  Show(p99Text, "p99 %.1f ms", static_cast<double>(times.Percentile(0.99f) * 1000.f));
  const eng::FrameStats* stats = nullptr;
  if (statsSource) {
    stats = statsSource();
  } else if (const eng::Renderer* renderer = eng::Renderer::currentOrNull()) {
    stats = &renderer->stats();
  }
  // A frame drawn without any camera (or none drawn yet) has nothing to count.
  if (stats && stats->cameras > 0) {
    Show(drawsText, "draws %d", stats->drawCalls);
    Show(trianglesText, "tris %lld", static_cast<long long>(stats->triangles));
  } else {
    Show(drawsText, "draws -");
    Show(trianglesText, "tris -");
  }
}

}  // namespace Kelu
