#pragma once
// A particle effect simulated on the CPU in storage allocated once (up to maxParticles): emission
// over time (a rate curve the game may read and replace) and bursts, start lifetime, speed, size,
// rotation and colour, size and colour over each particle's life, gravity, local or world space
// and an emitter shape. The renderer draws the particles as camera-facing quads or small meshes,
// instanced. Simulation runs headless too; only drawing needs a renderer.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/base/random.h"
#include "platform/render/curve.h"
#include "platform/render/gradient.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace eng {

enum class SimulationSpace { Local, World };
enum class EmitterShape { Sphere, Hemisphere, Cone, Circle };
enum class ParticleRenderMode { Billboard, Mesh };

struct ParticleBurst {
  float time = 0.f;  // seconds into each cycle of the system
  MinMaxCurve count{30.f};
  int cycleCount = 1;  // 0: repeat through the whole cycle
  float repeatInterval = 0.01f;
  float probability = 1.f;
};

struct Particle {
  glm::vec3 position{0.f};  // local or world, after the system's simulation space
  glm::vec3 velocity{0.f};
  glm::vec3 axis{0.f, 0.f, 1.f};  // spin axis of mesh particles
  Color startColor = colors::white;
  Color color = colors::white;
  float startSize = 1.f;
  float size = 1.f;
  float rotation = 0.f;         // degrees
  float angularVelocity = 0.f;  // degrees per second
  float age = 0.f;
  float lifetime = 1.f;
  float randomValue = 0.f;  // per-particle pick for random-between-two settings
};

class ParticleSystem final : public Component {
 public:
  struct MainModule {
    float duration = 5.f;  // length of one cycle
    bool loop = true;
    MinMaxCurve startDelay{0.f};
    MinMaxCurve startLifetime{5.f};
    MinMaxCurve startSpeed{5.f};
    MinMaxCurve startSize{1.f};
    MinMaxCurve startRotation{0.f};  // degrees
    MinMaxGradient startColor{colors::white};
    float gravityModifier = 0.f;  // times ParticleSystem::worldGravity()
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float simulationSpeed = 1.f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
  };
  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime{10.f};  // particles per second, over the cycle's normalised time
    std::vector<ParticleBurst> bursts;
  };
  struct ShapeModule {
    bool enabled = true;
    EmitterShape shape = EmitterShape::Cone;
    float radius = 1.f;
    float angle = 25.f;           // cone half-angle, degrees
    float arc = 360.f;            // circle and cone base, degrees
    float radiusThickness = 1.f;  // 0: from the surface only, 1: through the whole volume
    glm::vec3 position{0.f};
    glm::vec3 rotation{0.f};  // Euler degrees
  };
  struct SizeOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve size{1.f};  // multiplier over the particle's normalised age
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;  // multiplier over the particle's normalised age
  };
  struct RotationOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve angularVelocity{45.f};  // degrees per second
  };
  struct RendererModule {
    bool enabled = true;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    MaterialPtr material;         // null: an unlit white material
    MeshPtr mesh;                 // for ParticleRenderMode::Mesh
    bool roundBillboards = true;  // soft discs instead of squares
  };

  ParticleSystem();
  ~ParticleSystem() override;

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  SizeOverLifetimeModule sizeOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  RotationOverLifetimeModule rotationOverLifetime;
  RendererModule renderer;

  // The child systems (the whole subtree) follow when withChildren is set.
  void play(bool withChildren = true);
  void stop(bool withChildren = true, bool clearParticles = false);
  void pause(bool withChildren = true);
  void clear(bool withChildren = true);
  // Emits `count` particles at once, playing or not.
  void emit(int count);
  // Advances the system by `dt` seconds (the frame does this in its late phase).
  void simulate(float dt);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && emitting_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  // Playback time within the current cycle.
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Their size and colour are brought up to their age here, when something reads them (the
  // renderer), rather than at every step: a headless run never pays for them.
  const std::vector<Particle>& particles() const;
  // Particles made since the last play() (bursts, rate and emit()).
  int64_t emittedCount() const { return emitted_; }

  static glm::vec3 worldGravity() { return gravity_; }
  // The physics gravity; the game sets it when it changes gravity.
  static void setWorldGravity(glm::vec3 g) { gravity_ = g; }

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  template <class Fn>
  void forTree(bool withChildren, Fn fn);
  void ensureStorage();
  void advanceEmission(float dt);
  // Bursts due in [t0, t1) of the cycle; `laterTime` is what is left of the step after t1.
  void emitBurstsIn(float t0, float t1, float laterTime);
  // Spawns `count` particles, the first `firstAge` seconds old, each next one `ageStep` younger.
  void spawn(int count, float firstAge, float ageStep);
  void refreshLook(Particle& p) const;
  float normalisedTime() const;

  static inline glm::vec3 gravity_{0.f, -9.81f, 0.f};
  mutable std::vector<Particle> particles_;
  mutable bool lookStale_ = false;  // a step aged the particles since their look was last set
  Random random_;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  float time_ = 0.f;
  float delayLeft_ = 0.f;
  float rateCarry_ = 0.f;
  int64_t emitted_ = 0;
  int slot_ = -1;
};

}  // namespace eng
