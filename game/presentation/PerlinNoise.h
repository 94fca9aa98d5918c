#pragma once

namespace game {

// Smooth noise over the plane, about 0 to 1 (it may stray slightly outside), 0.5 at whole points.
float PerlinNoise(float x, float y);

}  // namespace game
