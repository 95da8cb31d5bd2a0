/*
 * Gives each named layer a number and a mask derived from it, so changing a number moves its mask
 * along. Use the number where one layer is meant and the mask where a set is, joining masks with
 * |.
 */
#pragma once
// Physics layer numbers and their single-bit masks, as the scenes and templates are authored.
#include <cstdint>

namespace Kelu {

struct Layers {
  static constexpr int32_t Default = 0;
  static constexpr int32_t TransparentFX = 1;
  static constexpr int32_t Ignore_Raycast = 2;
  // The numbers have gaps (3, 6 and 7 are unnamed here), so they can't be used as a dense index.
  static constexpr int32_t Water = 4;
  static constexpr int32_t UI = 5;
  static constexpr int32_t Gameplay = 8;
  static constexpr int32_t Background = 9;
  static constexpr int32_t Pipe = 10;
  static constexpr int32_t Slicer = 11;
  static constexpr int32_t Layer = 12;
  static constexpr int32_t Obstacle = 13;

  // Pipe is 10, so PipeMask is 1 << 10 = 1024.
  static constexpr int32_t DefaultMask = 1 << Default;
  static constexpr int32_t TransparentFXMask = 1 << TransparentFX;
  static constexpr int32_t Ignore_RaycastMask = 1 << Ignore_Raycast;
  static constexpr int32_t WaterMask = 1 << Water;
  static constexpr int32_t UIMask = 1 << UI;
  static constexpr int32_t GameplayMask = 1 << Gameplay;
  static constexpr int32_t BackgroundMask = 1 << Background;
  static constexpr int32_t PipeMask = 1 << Pipe;
  static constexpr int32_t SlicerMask = 1 << Slicer;
  static constexpr int32_t LayerMask = 1 << Layer;
  static constexpr int32_t ObstacleMask = 1 << Obstacle;
};

}  // namespace Kelu
