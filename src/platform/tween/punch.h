#pragma once
// Shape of a punch: the offset from the start, as a multiple of the strength, at eased progress p.
//
//   offset(p) = (1 - p) * w(pi * n * p),   n = max(2, round(vibrato * duration)) swings,
//   w = sin, with the negative half-waves multiplied by elasticity.
//
// The first swing goes towards the strength, every following one alternates side; the envelope
// (1 - p) damps them linearly and n being whole makes the offset exactly 0 at p = 0 and p = 1.
// elasticity 1 swings as far back past the start as forward (a full oscillation), 0 only between
// the start and the punch direction.
namespace eng {

int punchSwings(float vibrato, float duration);
float punchOffset(float p, int swings, float elasticity);

}  // namespace eng
