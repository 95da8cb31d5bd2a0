#pragma once
// Set-ups of the game's particle effects. Each configures the system it is given (modules,
// shape, mesh) and leaves placement, playing and the material to the caller, except where the
// effect needs its own mesh. Colours multiply into the material's colour, so white keeps it.
#include <string_view>

#include "platform/render/mesh_builders.h"
#include "platform/render/particle_system.h"

namespace Kelu {

// The slicer's crash: tumbling shards burst from the ring and fall. Plays when its object is
// shown (playOnAwake), once; the slicer gives it the skin's material.
void SetupSlicerExplosion(eng::ParticleSystem& ps, eng::Color color);
// Bright sparks to go with the shards, for a child system of the explosion.
void SetupExplosionSparks(eng::ParticleSystem& ps, eng::Color color);

// A perfect pipe: a flat ring of stars flying outward from the slicer. Played on demand.
void SetupPerfectBurst(eng::ParticleSystem& ps, eng::Color color);

// The juice colour of a fruit kind (an unknown id gets a pale pink).
eng::Color FruitSprayColor(std::string_view fruitId);
// Juice drops and bits of leaf thrown up and out from the ring while it cuts: a continuous
// stream whose rate over time the slicer saves and sets to 0 or back to turn it off and on.
void SetupLeafSpray(eng::ParticleSystem& ps, std::string_view fruitId);
inline constexpr float kLeafSprayRate = 90.f;  // particles per second while on

// Confetti in bright colours, shot up and fluttering down. Played on demand.
void SetupWinConfetti(eng::ParticleSystem& ps);

// Meshes of the mesh particles, about one unit across (particle sizes scale them).
eng::MeshData StarParticleModel();
eng::MeshData ConfettiParticleModel();

}  // namespace Kelu
