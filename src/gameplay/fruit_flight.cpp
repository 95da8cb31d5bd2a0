#include "gameplay/fruit_flight.h"

#include <algorithm>

#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"
#include "platform/tween/ease.h"

namespace Kelu {

void FruitFlight::Begin() {
  flights.clear();
  flown = 0.f;
  setEnabled(true);
}

void FruitFlight::Add(eng::Transform& fruit, glm::vec3 to, glm::vec3 turn, float seconds) {
  const glm::vec3 from = fruit.localPosition();
  const glm::vec3 facing = fruit.localEulerAngles();
  const glm::vec3 by = turn - facing;
  flights.push_back(Flight{&fruit, from, to - from, EulerTurn(facing, by), facing + by, seconds});
}

void FruitFlight::Stop() {
  flights.clear();
  setEnabled(false);
}

// The fruit leave together, so their shared progress is eased once; the turns each have their own
// length. Game time, as the rest of the play field.
void FruitFlight::update() {
  const float before = flown;
  flown += eng::Runtime::current().time().deltaTime();
  const float move = eng::ease(eng::kDefaultEase, std::clamp(flown / FLIGHT_TIME, 0.f, 1.f));
  for (Flight& f : flights) {
    f.fruit->setLocalPosition(f.from + f.by * move);
    if (before >= f.turnTime) continue;  // its turn ended
    if (flown >= f.turnTime)
      f.fruit->setLocalEulerAngles(f.turnTo);  // ends on the very angles
    else
      f.fruit->setLocalRotation(f.turn.At(eng::ease(eng::kDefaultEase, flown / f.turnTime)));
  }
  if (flown >= FLIGHT_TIME) Stop();
}

}  // namespace Kelu
