/*
 * Runs particle effects on the CPU. Each frame lateUpdate hands a scaled time step to simulate,
 * which first ages and moves the living particles and then has advanceEmission walk the same step
 * through start delay and cycles. Rate, bursts and emit() all end in spawn, which holds the count
 * to maxParticles. Play, stop, pause and clear reach child systems through forTree, while size and
 * colour wait until particles() is read.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/render_world.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace eng {
namespace {
// Emission counts are sums of many small steps; this keeps 50 steps of 0.2 from making 9.
constexpr float kCountSlack = 1e-4f;

uint64_t seedFromRuntime() {
  Runtime* rt = Runtime::currentOrNull();
  return rt ? rt->random().nextU64() : 0x5eedu;
}
}  // namespace

ParticleSystem::ParticleSystem() : random_(seedFromRuntime()) {}

ParticleSystem::~ParticleSystem() { detail::renderWorld().particleSystems.remove(slot_); }

void ParticleSystem::onEnable() {
  // The registry keeps the address of slot_ and rewrites it when another member leaves, so this
  // object must not move while registered.
  detail::renderWorld().particleSystems.add(this, slot_);
  if (main.playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
  detail::renderWorld().particleSystems.remove(slot_);
  stop(false, true);
}

void ParticleSystem::lateUpdate() {
  // After a stop without clearing, the remaining particles still need steps to live out their
  // time.
  if (!playing_ && particles_.empty()) return;
  Time& t = Runtime::current().time();
  simulate((main.useUnscaledTime ? t.unscaledDeltaTime() : t.deltaTime()) * main.simulationSpeed);
}

template <class Fn>
void ParticleSystem::forTree(bool withChildren, Fn fn) {
  fn(*this);
  if (!withChildren) return;
  // Depth-first over the subtree without collecting into a list.
  struct Walk {
    static void children(const Object& o, Fn& f) {
      for (int i = 0; i < o.childCount(); ++i) {
        const Object& c = *o.child(i);
        if (auto* ps = c.getComponent<ParticleSystem>()) f(*ps);
        children(c, f);
      }
    }
  };
  Walk::children(gameObject(), fn);
}

void ParticleSystem::play(bool withChildren) {
  forTree(withChildren, [](ParticleSystem& ps) {
    // Resuming keeps the cycle time, delay and carry; only a fresh start resets them.
    if (ps.paused_) {
      ps.paused_ = false;
      return;
    }
    if (ps.isEmitting()) return;
    ps.ensureStorage();
    ps.playing_ = true;
    ps.emitting_ = true;
    ps.time_ = 0.f;
    ps.rateCarry_ = 0.f;
    ps.emitted_ = 0;
    ps.delayLeft_ = std::max(0.f, ps.main.startDelay.evaluate(0.f, ps.random_.value()));
  });
}

void ParticleSystem::stop(bool withChildren, bool clearParticles) {
  forTree(withChildren, [clearParticles](ParticleSystem& ps) {
    ps.emitting_ = false;
    ps.playing_ = false;
    ps.paused_ = false;
    ps.time_ = 0.f;
    if (clearParticles) ps.particles_.clear();
  });
}

void ParticleSystem::pause(bool withChildren) {
  forTree(withChildren, [](ParticleSystem& ps) {
    // A stopped system cannot be paused, so its leftover particles keep moving.
    if (ps.playing_) ps.paused_ = true;
  });
}

void ParticleSystem::clear(bool withChildren) {
  forTree(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::emit(int count) {
  ensureStorage();
  spawn(count, 0.f, 0.f);
}

void ParticleSystem::ensureStorage() {
  const auto capacity = static_cast<std::size_t>(std::max(main.maxParticles, 0));
  // Storage only grows; after maxParticles is lowered, spawn's own check enforces the new limit.
  if (particles_.capacity() < capacity) particles_.reserve(capacity);
}

float ParticleSystem::normalisedTime() const {
  return main.duration > 0.f ? std::clamp(time_ / main.duration, 0.f, 1.f) : 0.f;
}

void ParticleSystem::refreshLook(Particle& p) const {
  const float t = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
  // randomValue is drawn once per particle, so its pick between two size curves stays the same for
  // life.
  p.size = p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.size.evaluate(t, p.randomValue) : 1.f);
  p.color = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.evaluate(t) : p.startColor;
}

const std::vector<Particle>& ParticleSystem::particles() const {
  if (lookStale_) {
    for (Particle& p : particles_) refreshLook(p);
    lookStale_ = false;
  }
  return particles_;
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0.f || paused_) return;
  ensureStorage();

  glm::vec3 g = gravity_ * main.gravityModifier;
  // Local particles live in the object's frame, so gravity is turned into it.
  if (main.simulationSpace == SimulationSpace::Local && main.gravityModifier != 0.f)
    g = glm::conjugate(transform().rotation()) * g;

  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    // The last particle fills the gap and has not been stepped yet, so i stays put. Removal is
    // cheap but does not keep the order.
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    ++i;
  }
  lookStale_ = true;

  // Emission comes after the movement loop because spawn already advances new particles to the end
  // of the step; the loop would move them twice.
  if (playing_ && emitting_) advanceEmission(dt);
  // A system that does not loop counts as playing until its last particle dies.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::advanceEmission(float dt) {
  // The lower bound keeps each segment above zero at a cycle's start; with a zero duration a
  // looping system would never use up the step.
  const float duration = std::max(main.duration, 1e-3f);
  float remaining = dt;
  while (remaining > 0.f && emitting_) {
    if (delayLeft_ > 0.f) {
      const float wait = std::min(remaining, delayLeft_);
      delayLeft_ -= wait;
      remaining -= wait;
      continue;
    }
    // A step is cut where the cycle ends: with duration 5, time 4.9 and 0.3 left, a looping system
    // takes 0.1, then 0.2 in the next cycle.
    const float segment = std::min(remaining, duration - time_);
    const float t0 = time_, t1 = time_ + segment;
    if (emission.enabled) {
      const float rate = emission.rateOverTime.evaluate((t0 + t1) * 0.5f / duration, random_.value());
      // Fractions wait here between steps: 10 per second over 0.02 s adds 0.2, so a particle comes
      // about every fifth step. The carry also survives the wrap to a new cycle.
      rateCarry_ += std::max(rate, 0.f) * segment;
      const int n = static_cast<int>(std::floor(rateCarry_ + kCountSlack));
      if (n > 0) {
        rateCarry_ -= static_cast<float>(n);
        // Spread the new particles over the step so that a stream stays even at low frame rates.
        const float step = segment / static_cast<float>(n);
        // Ages are measured at the end of the whole step. With segment and remaining both 0.1 and
        // n = 4, step is 0.025 and the ages are 0.075, 0.05, 0.025 and 0.
        spawn(n, remaining - step, step);
      }
      emitBurstsIn(t0, t1, remaining - segment);
    }
    time_ = t1;
    remaining -= segment;
    if (time_ >= duration) {
      if (main.loop) {
        time_ = 0.f;
      } else {
        time_ = duration;
        emitting_ = false;
      }
    }
  }
}

void ParticleSystem::emitBurstsIn(float t0, float t1, float laterTime) {
  for (const ParticleBurst& b : emission.bursts) {
    // With cycleCount 0 only the growing time ends the loop, so the interval must stay above zero.
    const float interval = std::max(b.repeatInterval, 1e-3f);
    for (int cycle = 0; b.cycleCount <= 0 || cycle < b.cycleCount; ++cycle) {
      const float at = b.time + static_cast<float>(cycle) * interval;
      if (at >= t1 || at >= main.duration) break;
      // The range is half-open, so a burst on the border of two segments fires once, in the later
      // one.
      if (at < t0) continue;
      if (b.probability < 1.f && random_.value() > b.probability) continue;
      const int count = static_cast<int>(std::lround(b.count.evaluate(normalisedTime(), random_.value())));
      // A burst due at 1.9 in a segment ending at 2, with 0.05 of the step left after it, starts
      // 0.15 s old.
      spawn(count, t1 - at + laterTime, 0.f);
    }
  }
}

void ParticleSystem::spawn(int count, float firstAge, float ageStep) {
  if (count <= 0) return;
  const bool world = main.simulationSpace == SimulationSpace::World;
  const glm::mat4 toWorld = world ? transform().localToWorldMatrix() : glm::mat4(1.f);
  // Only rotation is applied to velocity, so the object's scale moves spawn points but does not
  // change speed.
  const glm::quat worldRotation = world ? transform().rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
  const glm::quat shapeRotation = quatFromEuler(shape.rotation);
  const float systemTime = normalisedTime();
  const float thickness = std::clamp(shape.radiusThickness, 0.f, 1.f);
  const float arc = glm::radians(std::clamp(shape.arc, 0.f, 360.f));

  const auto capacity = static_cast<std::size_t>(std::max(main.maxParticles, 0));
  // Particles beyond the limit are dropped, not held back for later.
  for (int k = 0; k < count && particles_.size() < capacity; ++k) {
    const float age = std::max(firstAge - ageStep * static_cast<float>(k), 0.f);
    Particle p;
    p.randomValue = random_.value();
    p.lifetime = main.startLifetime.evaluate(systemTime, random_.value());
    if (p.lifetime <= 0.f || age >= p.lifetime) continue;

    glm::vec3 pos(0.f), dir(0.f, 0.f, 1.f);
    if (shape.enabled) {
      switch (shape.shape) {
        case EmitterShape::Sphere:
        case EmitterShape::Hemisphere: {
          dir = random_.onUnitSphere();
          if (shape.shape == EmitterShape::Hemisphere) dir.z = std::abs(dir.z);
          // The cube root spreads points evenly by volume at thickness 1: a draw of 0.125 gives
          // half the radius, and the inner half holds an eighth of the volume. Thickness 0 gives
          // the full radius.
          const float r = shape.radius * (1.f - thickness * (1.f - std::cbrt(random_.value())));
          pos = dir * r;
          break;
        }
        case EmitterShape::Cone:
        case EmitterShape::Circle: {
          const float a = random_.value() * arc;
          // The square root does the same by area: at thickness 1 a draw of 0.25 lands at half the
          // radius.
          const float r = 1.f - thickness * (1.f - std::sqrt(random_.value()));
          const glm::vec2 q(std::cos(a) * r, std::sin(a) * r);
          pos = glm::vec3(q * shape.radius, 0.f);
          if (shape.shape == EmitterShape::Circle) {
            dir = glm::vec3(std::cos(a), std::sin(a), 0.f);
          } else {
            // Points further out lean further out, up to the cone's angle at the rim.
            const float spread = glm::radians(std::clamp(shape.angle, 0.f, 90.f));
            dir = glm::normalize(glm::vec3(q * std::sin(spread), std::cos(spread)));
          }
          break;
        }
      }
      pos = shapeRotation * pos + shape.position;
      dir = shapeRotation * dir;
    }

    const float speed = main.startSpeed.evaluate(systemTime, random_.value());
    p.velocity = dir * speed;
    p.position = pos;
    if (world) {
      p.position = glm::vec3(toWorld * glm::vec4(pos, 1.f));
      p.velocity = worldRotation * p.velocity;
    }
    p.startSize = main.startSize.evaluate(systemTime, random_.value());
    p.rotation = main.startRotation.evaluate(systemTime, random_.value());
    p.startColor = main.startColor.evaluate(systemTime, random_.value());
    p.axis = random_.onUnitSphere();
    // Evaluated once at time 0, so the spin stays constant over the particle's life.
    p.angularVelocity =
        rotationOverLifetime.enabled ? rotationOverLifetime.angularVelocity.evaluate(0.f, random_.value()) : 0.f;
    p.age = age;
    p.position += p.velocity * age;
    p.rotation += p.angularVelocity * age;
    // Needed here because emit() can add particles while lookStale_ is false, and particles()
    // would then return them without their look set.
    refreshLook(p);
    particles_.push_back(p);
    ++emitted_;
  }
}

}  // namespace eng
