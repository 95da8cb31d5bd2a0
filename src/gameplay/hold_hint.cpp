/*
 * Works out each frame whether the hint should be visible, moving from armed to holding to learned
 * as the touch flag changes; Show then acts only when the answer differs.
 */
#include "gameplay/hold_hint.h"

#include <glm/vec3.hpp>

#include "core/need.h"
#include "data/profile.h"
#include "gameplay/gameplay.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/tween/tweens.h"

namespace Kelu {

bool HoldHint::Learned() {
  const eng::Runtime* rt = eng::Runtime::currentOrNull();
  // Comparing serials instead of keeping a plain flag makes the static value lapse when a new
  // runtime starts.
  return rt && learnedRun == rt->serial();
}

void HoldHint::update() {
  const Gameplay* gameplay = Gameplay::Instance();
  const Profile* profile = KELU_NEED(Profile);
  const int level = profile ? profile->Level() : LEVEL;
  const bool playing = gameplay && gameplay->Playing() && gameplay->InPlayState() && level == LEVEL;
  if (playing && !Learned()) {
    if (!armed) {
      armed = !gameplay->Touched();
    } else if (gameplay->Touched()) {
      holding = true;
    } else if (holding) {
      learnedRun = eng::Runtime::current().serial();
    }
  }
  Show(playing && !Learned());
}

void HoldHint::onDisable() { Show(false); }

void HoldHint::Show(bool show) {
  if (show == shown) return;
  shown = show;
  if (!visual) return;
  // The old pulse is stopped before the scale is reset, so it cannot write over it.
  pulse.kill();
  visual->transform().setLocalScale(glm::vec3(1.f));
  visual->setActive(show);
  if (show)
    pulse = eng::Tweens::scale(visual->transform(), PULSE_SCALE, PULSE_TIME)
                .setEase(eng::Ease::InOutSine)
                .setLoops(-1, eng::LoopType::Yoyo);
}

}  // namespace Kelu
