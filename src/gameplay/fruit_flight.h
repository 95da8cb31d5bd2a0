#pragma once
// The fruit of a cut ring flying outward and up while turning a little. It sits beside its ring's
// Layer and is switched on only while fruit fly, so the rings at rest cost the frame nothing.
#include <glm/vec3.hpp>
#include <vector>

#include "gameplay/euler_turn.h"
#include "platform/scene/component.h"

namespace eng {
class Transform;
}

namespace Kelu {

class FruitFlight : public eng::Component {
 public:
  // How long the fruit fly.
  static constexpr float FLIGHT_TIME = 2.2f;

  explicit FruitFlight(int room) { flights.reserve(static_cast<std::size_t>(room)); }

  // Forgets the fruit of an earlier burst and starts the new one's clock.
  void Begin();
  // From the fruit's place out to `to`, and from its Euler angles to `turn` in `seconds`.
  void Add(eng::Transform& fruit, glm::vec3 to, glm::vec3 turn, float seconds);
  // Lets go of the fruit where they are.
  void Stop();

  void update() override;

 private:
  struct Flight {
    eng::Transform* fruit;
    glm::vec3 from, by;
    EulerTurn turn;
    glm::vec3 turnTo;
    float turnTime;
  };

  std::vector<Flight> flights;
  float flown = 0.f;  // seconds since the burst
};

}  // namespace Kelu
