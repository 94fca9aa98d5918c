#pragma once
#include <cstdint>

namespace engine {

// The engine's seeded random source (xoshiro256**): same seed, same sequence.
class Random {
 public:
  explicit Random(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);

  uint64_t NextU64();
  // [min, max) like the platform's integer range; returns min when max <= min.
  int32_t Range(int32_t min, int32_t max);
  // [min, max], both ends included.
  float Range(float min, float max);
  // [0, 1]
  float Value();

 private:
  uint64_t s_[4];
};

}  // namespace engine
