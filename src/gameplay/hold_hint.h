#pragma once
// The first level's lesson: a hint to hold, shown over the play field while level 1 is played,
// until the player has held and released once. The tap that left the home screen does not count,
// and the lesson is remembered for the rest of the run (a new start of the game on level 1 shows
// it again).
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace eng {
class Object;
}

namespace Kelu {

class HoldHint : public eng::Component {
 public:
  static constexpr int LEVEL = 1;
  static constexpr float PULSE_SCALE = 1.08f;
  static constexpr float PULSE_TIME = 0.6f;

  // Shown and hidden by the hint (built hidden); the component's own object stays active.
  eng::Object* visual = nullptr;

  void update() override;
  void onDisable() override;

  bool Shown() const { return shown; }
  // Whether the player has held and released once in this run of the game.
  static bool Learned();

 private:
  void Show(bool show);

  static inline uint64_t learnedRun = 0;  // the runtime's serial once learned

  bool shown = false;
  bool armed = false;    // the starting tap has been let go
  bool holding = false;  // a hold began after that
  eng::Tween pulse;
};

}  // namespace Kelu
