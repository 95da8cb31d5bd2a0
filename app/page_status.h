#pragma once
// What a web page (and its browser tests) may read of the running game: the screen on top, the
// level, the score of the level being played, whether the exit or settings popup is open, and
// whether every screen has finished flying in or out (so a tap lands on what is shown). The app it wraps
// runs unchanged; after each frame the status is put together in a fixed buffer and handed on
// only when it changed.
#include <array>
#include <functional>

#include "platform/host/common/app.h"

namespace zandor {

class PageStatusApp : public eng::App {
 public:
  using Publish = std::function<void(const char* json)>;
  PageStatusApp(eng::App& game, Publish publish) : game_(game), publish_(std::move(publish)) {}

  void start(eng::Runtime& runtime) override { game_.start(runtime); }
  std::string firstScene() const override { return game_.firstScene(); }
  void beforeFrame(eng::Runtime& runtime) override { game_.beforeFrame(runtime); }
  void afterFrame(eng::Runtime& runtime) override;
  bool finished(eng::Runtime& runtime) const override { return game_.finished(runtime); }
  bool hasGoal() const override { return game_.hasGoal(); }
  void stop(eng::Runtime& runtime) override { game_.stop(runtime); }

  // The status as JSON: {"state":"play","home":false,"exit":false,"settings":false,"settled":true,
  // "level":3,"score":120,"best":400}.
  static int Describe(char* out, int size);

 private:
  eng::App& game_;
  Publish publish_;
  std::array<char, 256> last_{};
  std::array<char, 256> now_{};
};

}  // namespace zandor
