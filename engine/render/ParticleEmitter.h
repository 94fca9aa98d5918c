#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine::render {

// Emits particles from its object into the world (rain, glows, spell effects): each lives a
// fixed time, leaves in a random direction of a cone at a random speed of a range, falls by
// gravity and goes from its start colour and size to its end ones. Particles stay where they
// were emitted when the object moves. Drawn as filled squares, or as the sprite when one is set.
// The random source is drawn from the engine's, so a fixed engine seed repeats the effect.
class ParticleEmitter final : public Renderer {
 public:
  float EmissionRate = 10;  // particles per second; may change at any time
  float Lifetime = 1;       // seconds
  float MinSpeed = 1;       // world units per second
  float MaxSpeed = 1;
  float Direction = 90;   // degrees anticlockwise from +x: up
  float Spread = 360;     // width of the cone around Direction, in degrees
  Vector2 EmitBox{0, 0};  // particles start anywhere in this box around the object
  Vector2 Gravity{0, 0};  // world units per second squared
  Color StartColor{1, 1, 1, 1};
  Color EndColor{1, 1, 1, 0};
  float StartSize = 0.1f;  // world units
  float EndSize = 0.1f;
  float SimulationSpeed = 1;      // scales the engine's frame time
  size_t MaxParticles = 1000;     // emission pauses while this many are alive
  engine::render::Sprite Sprite;  // none: squares

  // Particles emitted all at once, `time` seconds of emitter time after Play (or after the
  // emitter first simulates): an effect's flash on top of, or instead of, the steady rate.
  struct Burst {
    float time = 0;
    int count = 0;
  };
  std::vector<Burst> Bursts;

  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0;
  };

  // Emission only: what is alive lives out its time unless cleared. Play starts the bursts over.
  void Play();
  void Stop(bool clear = false);
  void Clear();
  bool isPlaying() const { return playing_; }
  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Emits `count` particles now, playing or not, as far as the maximum leaves room.
  void Emit(int count);
  // Advances by `seconds` of emitter time (already scaled); Update calls it each frame.
  void Simulate(float seconds);
  void Draw(const CameraView& view) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void EmitOne();
  void FireBursts(float from, float to);

  std::vector<Particle> particles_;
  engine::Random random_;
  double due_ = 0;      // particles owed by the rate, carried between frames
  float playTime_ = 0;  // emitter time since Play, for the bursts
  bool playing_ = true;
};

}  // namespace engine::render
