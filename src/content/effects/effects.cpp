/*
 * Fills in particle systems for the slicer's crash, a perfect pipe, fruit juice and a win, and
 * builds the star and confetti meshes. The one-off effects start with OneShot, which empties the
 * burst list, and only then add their bursts; the juice stream loops and sets those modules
 * itself. Mesh particles come through RunMesh, which keeps each mesh in the current runtime's
 * resources under its path. A field that a set-up does not write keeps the value the system came
 * with, so a reused system can carry old settings over.
 */
#include "content/effects/effects.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "content/models/fruit_palette.h"
#include "content/models/slicer_models.h"
#include "platform/render/mesh_kit.h"
#include "platform/scene/resources.h"
#include "platform/scene/runtime.h"

namespace Kelu {
namespace kit = eng::meshkit;
namespace {
using eng::Color;
using eng::Curve;
using eng::Gradient;
using eng::MinMaxCurve;
using eng::MinMaxGradient;
using eng::ParticleSystem;

// Particle meshes are made once per run and shared by every effect that shows them: a level
// build only points its effects at them.
template <class Make>
eng::MeshPtr RunMesh(const std::string& path, Make make) {
  // The path alone identifies a mesh: on a hit, make is not called, so two different meshes must
  // never share a path.
  eng::Resources& resources = eng::Runtime::current().resources();
  if (eng::MeshPtr mesh = resources.asset<eng::Mesh>(path)) return mesh;
  eng::MeshPtr mesh = make();
  resources.registerAsset<eng::Mesh>(path, mesh);
  return mesh;
}

// Full at first, then shrinking to nothing over the last part of the life.
MinMaxCurve ShrinkAtEnd(float from) {
  // With from at 0.7, a shard of size 0.15 stays at 0.15 for the first 70% of its life and then
  // shrinks to 0. Keep from strictly between 0 and 1, or two keys fall on the same time.
  return MinMaxCurve(1.f, Curve({{0.f, 1.f, 0.f, 0.f}, {from, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}));
}

// White throughout, fading out from `from` on.
Gradient FadeOut(float from) {
  Gradient g;
  // Gradient keys put the value first and the time second, the reverse of the curve keys above.
  // With from at 0.5, a spark that lives 0.6 s is opaque until 0.3 s and gone at 0.6 s.
  g.setKeys({{glm::vec3(1.f), 0.f}, {glm::vec3(1.f), 1.f}}, {{1.f, 0.f}, {1.f, from}, {0.f, 1.f}});
  return g;
}

// A one-off effect: one cycle, no stream.
void OneShot(ParticleSystem& ps, float duration, bool playOnAwake) {
  ps.main.duration = duration;
  ps.main.loop = false;
  ps.main.playOnAwake = playOnAwake;
  ps.emission.enabled = true;
  ps.emission.rateOverTime = MinMaxCurve(0.f);
  // Callers add their bursts after OneShot; any added before it are lost here. Clearing also keeps
  // a second set-up of the same system from doubling them.
  ps.emission.bursts.clear();
}

eng::ParticleBurst Burst(float time, float count) {
  eng::ParticleBurst b;
  b.time = time;
  b.count = MinMaxCurve(count);
  return b;
}

// Emitter shapes are built in the xy plane; this lays them into the slicer's xz plane.
constexpr glm::vec3 kFlatOnRing{90.f, 0.f, 0.f};
// A cone's axis is +z; this points it up.
constexpr glm::vec3 kPointUp{-90.f, 0.f, 0.f};
}  // namespace

void SetupSlicerExplosion(ParticleSystem& ps, Color color) {
  OneShot(ps, 2.f, true);
  ps.emission.bursts.push_back(Burst(0.f, 36.f));
  ps.main.maxParticles = 64;
  ps.main.simulationSpace = eng::SimulationSpace::World;
  ps.main.startLifetime = MinMaxCurve(0.9f, 1.5f);
  ps.main.startSpeed = MinMaxCurve(2.5f, 6.5f);
  ps.main.startSize = MinMaxCurve(0.06f, 0.15f);
  ps.main.startRotation = MinMaxCurve(0.f, 360.f);
  ps.main.startColor = MinMaxGradient(kit::Shade(color, 0.7f), color);
  ps.main.gravityModifier = 1.3f;
  ps.shape.enabled = true;
  ps.shape.shape = eng::EmitterShape::Sphere;
  ps.shape.radius = 0.55f;
  // Thickness 0 starts the shards on the sphere's surface instead of throughout its volume.
  ps.shape.radiusThickness = 0.f;
  ps.rotationOverLifetime.enabled = true;
  ps.rotationOverLifetime.angularVelocity = MinMaxCurve(-720.f, 720.f);
  ps.sizeOverLifetime.enabled = true;
  ps.sizeOverLifetime.size = ShrinkAtEnd(0.7f);
  // Shards leave by shrinking, so the fade is switched off explicitly in case the system had one.
  ps.colorOverLifetime.enabled = false;
  ps.renderer.enabled = true;
  ps.renderer.renderMode = eng::ParticleRenderMode::Mesh;
  ps.renderer.mesh = RunMesh("Mesh/Shard", [] { return SlicerShardModel().toMesh("SlicerShard"); });
}

void SetupExplosionSparks(ParticleSystem& ps, Color color) {
  OneShot(ps, 1.f, true);
  ps.emission.bursts.push_back(Burst(0.f, 60.f));
  ps.main.maxParticles = 80;
  ps.main.simulationSpace = eng::SimulationSpace::World;
  ps.main.startLifetime = MinMaxCurve(0.25f, 0.6f);
  ps.main.startSpeed = MinMaxCurve(4.f, 9.f);
  ps.main.startSize = MinMaxCurve(0.05f, 0.12f);
  ps.main.startColor = MinMaxGradient(eng::colors::white, color);
  ps.main.gravityModifier = 0.4f;
  ps.shape.enabled = true;
  ps.shape.shape = eng::EmitterShape::Sphere;
  ps.shape.radius = 0.5f;
  ps.shape.radiusThickness = 0.f;
  ps.sizeOverLifetime.enabled = true;
  // Sparks shrink evenly to a fifth of their size, 0.12 to 0.024 for the largest, and the fade
  // below takes away what is left.
  ps.sizeOverLifetime.size = MinMaxCurve(1.f, Curve::linear(0.f, 1.f, 1.f, 0.2f));
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.color = FadeOut(0.5f);
  ps.renderer.enabled = true;
  ps.renderer.renderMode = eng::ParticleRenderMode::Billboard;
  ps.renderer.roundBillboards = true;
}

void SetupPerfectBurst(ParticleSystem& ps, Color color) {
  OneShot(ps, 1.f, false);
  // A ring of big stars, then a second, smaller ring of twinkles just after.
  ps.emission.bursts.push_back(Burst(0.f, 32.f));
  ps.emission.bursts.push_back(Burst(0.08f, 24.f));
  // Both bursts are alive together, since the second comes at 0.08 s and no star dies before 0.45
  // s. The cap must therefore hold 32 + 24 = 56.
  ps.main.maxParticles = 64;
  ps.main.simulationSpace = eng::SimulationSpace::Local;  // stays with the descending slicer
  ps.main.startLifetime = MinMaxCurve(0.45f, 0.75f);
  ps.main.startSpeed = MinMaxCurve(1.8f, 3.2f);
  ps.main.startSize = MinMaxCurve(0.09f, 0.17f);
  ps.main.startRotation = MinMaxCurve(0.f, 0.f);
  ps.main.startColor = MinMaxGradient(eng::colors::white, color);
  ps.main.gravityModifier = 0.f;
  ps.shape.enabled = true;
  ps.shape.shape = eng::EmitterShape::Circle;
  ps.shape.radius = 0.55f;
  ps.shape.radiusThickness = 0.f;
  ps.shape.arc = 360.f;
  ps.shape.rotation = kFlatOnRing;
  ps.rotationOverLifetime.enabled = true;
  ps.rotationOverLifetime.angularVelocity = MinMaxCurve(-360.f, 360.f);
  ps.sizeOverLifetime.enabled = true;
  // Stars pop in at 0.4 of their size, are full at a fifth of their life and then shrink to
  // nothing: 0.068, 0.17 and 0 for the largest.
  ps.sizeOverLifetime.size =
      MinMaxCurve(1.f, Curve({{0.f, 0.4f, 0.f, 0.f}, {0.2f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}));
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.color = FadeOut(0.6f);
  ps.renderer.enabled = true;
  ps.renderer.renderMode = eng::ParticleRenderMode::Mesh;
  ps.renderer.mesh = RunMesh("Mesh/Star", [] { return StarParticleModel().toMesh("PerfectStar"); });
}

Color FruitSprayColor(std::string_view fruitId) { return FruitColors(fruitId).juice; }

void SetupLeafSpray(ParticleSystem& ps, std::string_view fruitId) {
  const FruitPalette& pal = FruitColors(fruitId);
  ps.main.duration = 1.f;
  ps.main.loop = true;
  ps.main.playOnAwake = true;
  // At 90 drops a second living at most 0.7 s, about 63 are alive at once, well under the cap.
  // Raise it along with the rate or the lifetime.
  ps.main.maxParticles = 160;
  ps.main.simulationSpace = eng::SimulationSpace::World;  // drops do not spin with the ring
  ps.main.startLifetime = MinMaxCurve(0.35f, 0.7f);
  ps.main.startSpeed = MinMaxCurve(2.f, 4.5f);
  ps.main.startSize = MinMaxCurve(0.05f, 0.1f);
  // Mostly juice, some lighter drops and a few bits of leaf.
  Gradient mix;
  // Fixed mode holds a key's colour up to that key's time without blending. A random pick thus
  // gives juice 60% of the time, light drops 25% and leaf 15%.
  mix.mode = eng::GradientMode::Fixed;
  const Color light = kit::Mix(pal.juice, eng::colors::white, 0.45f);
  mix.setKeys({{glm::vec3(pal.juice), 0.6f}, {glm::vec3(light), 0.85f}, {glm::vec3(pal.leaf), 1.f}},
              {{1.f, 0.f}, {1.f, 1.f}});
  ps.main.startColor = MinMaxGradient(mix, true);
  ps.main.gravityModifier = 1.2f;
  ps.emission.enabled = true;
  // The stream is left on at full rate, so a caller that wants it silent at first must set the
  // rate to 0 after this call.
  ps.emission.rateOverTime = MinMaxCurve(kLeafSprayRate);
  ps.emission.bursts.clear();
  // From the cutting edge, thrown outward and a little up.
  ps.shape.enabled = true;
  ps.shape.shape = eng::EmitterShape::Cone;
  ps.shape.radius = 0.5f;
  ps.shape.radiusThickness = 0.f;
  ps.shape.angle = 70.f;
  ps.shape.arc = 360.f;
  ps.shape.rotation = kPointUp;
  ps.sizeOverLifetime.enabled = true;
  ps.sizeOverLifetime.size = ShrinkAtEnd(0.5f);
  ps.colorOverLifetime.enabled = false;
  ps.rotationOverLifetime.enabled = false;
  ps.renderer.enabled = true;
  ps.renderer.renderMode = eng::ParticleRenderMode::Billboard;
  ps.renderer.roundBillboards = true;
}

void SetupWinConfetti(ParticleSystem& ps) {
  OneShot(ps, 1.f, false);
  ps.emission.bursts.push_back(Burst(0.f, 110.f));
  ps.emission.bursts.push_back(Burst(0.35f, 60.f));
  // The first volley lives at least 2.4 s and the second comes at 0.35 s, so the cap must hold 110
  // + 60 = 170.
  ps.main.maxParticles = 200;
  ps.main.simulationSpace = eng::SimulationSpace::World;
  ps.main.startLifetime = MinMaxCurve(2.4f, 3.4f);
  ps.main.startSpeed = MinMaxCurve(4.5f, 8.5f);
  ps.main.startSize = MinMaxCurve(0.07f, 0.12f);
  ps.main.startRotation = MinMaxCurve(0.f, 360.f);
  Gradient palette;
  // Without blending, keys a sixth apart give the six colours equal shares; a seventh colour means
  // respacing all the times.
  palette.mode = eng::GradientMode::Fixed;
  palette.setKeys({{glm::vec3(1.f, 0.25f, 0.4f), 1.f / 6.f},
                   {glm::vec3(1.f, 0.8f, 0.1f), 2.f / 6.f},
                   {glm::vec3(0.2f, 0.85f, 0.4f), 3.f / 6.f},
                   {glm::vec3(0.2f, 0.65f, 1.f), 4.f / 6.f},
                   {glm::vec3(0.7f, 0.35f, 1.f), 5.f / 6.f},
                   {glm::vec3(1.f, 0.55f, 0.15f), 1.f}},
                  {{1.f, 0.f}, {1.f, 1.f}});
  ps.main.startColor = MinMaxGradient(palette, true);
  ps.main.gravityModifier = 0.55f;
  ps.shape.enabled = true;
  ps.shape.shape = eng::EmitterShape::Cone;
  ps.shape.radius = 0.6f;
  ps.shape.radiusThickness = 1.f;
  ps.shape.angle = 35.f;
  ps.shape.arc = 360.f;
  ps.shape.rotation = kPointUp;
  ps.rotationOverLifetime.enabled = true;
  ps.rotationOverLifetime.angularVelocity = MinMaxCurve(-600.f, 600.f);
  ps.sizeOverLifetime.enabled = false;
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.color = FadeOut(0.8f);
  ps.renderer.enabled = true;
  ps.renderer.renderMode = eng::ParticleRenderMode::Mesh;
  ps.renderer.mesh = RunMesh("Mesh/Confetti", [] { return ConfettiParticleModel().toMesh("Confetti"); });
}

eng::MeshData StarParticleModel() {
  std::vector<glm::vec2> outline;
  for (int i = 0; i < 10; ++i) {
    // Starts straight up and steps 36 degrees, alternating tips at 0.5 with notches at 0.2. This
    // gives five points and a star one unit across from the centre out to 0.5.
    const float a = glm::half_pi<float>() + glm::two_pi<float>() * static_cast<float>(i) / 10.f;
    const float r = i % 2 == 0 ? 0.5f : 0.2f;
    outline.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  return kit::DoubleSidedFan(outline, {0.f, 0.f}, eng::colors::white, Color(1.f, 1.f, 0.85f, 1.f));
}

eng::MeshData ConfettiParticleModel() {
  // White vertices leave the tint to the particle's start colour.
  return kit::DoubleSidedFan({{-0.3f, -0.5f}, {0.3f, -0.5f}, {0.3f, 0.5f}, {-0.3f, 0.5f}}, {0.f, 0.f},
                             eng::colors::white, eng::colors::white);
}

}  // namespace Kelu
