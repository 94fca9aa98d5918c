#include "engine/render/ParticleEmitter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/ColorBytes.h"
#include "engine/render/Texture.h"

namespace engine::render {

namespace {

// Whatever a caller sets, one emitter never holds more than this.
constexpr size_t kParticleLimit = 100000;
// Frame times are floats: 50 frames of 0.02 s add up to a hair under a second, and that second's
// last particle must not slip to the next frame.
constexpr double kDueSlack = 1e-4;

Color LerpColor(const Color& a, const Color& b, float t) {
  return {math::Lerp(a.r, b.r, t), math::Lerp(a.g, b.g, t), math::Lerp(a.b, b.b, t),
          math::Lerp(a.a, b.a, t)};
}

}  // namespace

void ParticleEmitter::Awake() { random_.Seed(engine().random().NextU64()); }

void ParticleEmitter::Update() { Simulate(engine().time().deltaTime * SimulationSpeed); }

void ParticleEmitter::Play() {
  playing_ = true;
  playTime_ = 0;
}

void ParticleEmitter::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleEmitter::Clear() {
  particles_.clear();
  due_ = 0;
}

void ParticleEmitter::Simulate(float seconds) {
  if (!(seconds > 0)) return;
  const size_t cap = std::min(MaxParticles, kParticleLimit);
  // Age first: a particle dies the frame its time is up, and its place is free for a new one.
  size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += seconds;
    if (p.age >= Lifetime || kept >= cap) continue;
    p.velocity += Gravity * seconds;
    p.position += p.velocity * seconds;
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (playing_) {
    const float from = playTime_;
    playTime_ += seconds;
    FireBursts(from, playTime_);
  }
  if (!playing_ || !(EmissionRate > 0)) {
    due_ = 0;
    return;
  }
  due_ += static_cast<double>(EmissionRate) * seconds;
  while (due_ >= 1 - kDueSlack && particles_.size() < cap) {
    EmitOne();
    due_ -= 1;
  }
  // Particles owed while full are dropped, not saved up for a burst when room comes.
  if (due_ >= 1) due_ -= std::floor(due_);
}

void ParticleEmitter::FireBursts(float from, float to) {
  // Each burst once, in the frame whose span [from, to) holds its time.
  for (const Burst& burst : Bursts)
    if (burst.time >= from && burst.time < to) Emit(burst.count);
}

void ParticleEmitter::Emit(int count) {
  const size_t cap = std::min(MaxParticles, kParticleLimit);
  for (int i = 0; i < count && particles_.size() < cap; ++i) EmitOne();
}

void ParticleEmitter::EmitOne() {
  if (particles_.capacity() == 0) particles_.reserve(std::min(MaxParticles, kParticleLimit));
  const Vector2 origin = transform().position();
  Particle p;
  p.position = {origin.x + (random_.Value() - 0.5f) * EmitBox.x,
                origin.y + (random_.Value() - 0.5f) * EmitBox.y};
  const float degrees = Direction + (random_.Value() - 0.5f) * Spread;
  const float radians = degrees * std::numbers::pi_v<float> / 180;
  const float speed = random_.Range(std::min(MinSpeed, MaxSpeed), std::max(MinSpeed, MaxSpeed));
  p.velocity = {std::cos(radians) * speed, std::sin(radians) * speed};
  particles_.push_back(p);
}

void ParticleEmitter::Draw(const CameraView& view) {
  if (particles_.empty()) return;
  const bool sprite = Sprite.texture && Sprite.rect.width > 0 && Sprite.rect.height > 0;
  SDL_Texture* texture = sprite ? Sprite.texture->sdl() : nullptr;
  const SDL_Rect src{Sprite.rect.x, Sprite.rect.y, Sprite.rect.width, Sprite.rect.height};
  SDL_SetRenderDrawBlendMode(view.renderer, SDL_BLENDMODE_BLEND);
  const float life = Lifetime > 0 ? Lifetime : 1;
  // Oldest first, so that new particles show over old ones.
  for (const Particle& p : particles_) {
    const float t = p.age / life;
    const float size = math::Lerp(StartSize, EndSize, t);
    const Color color = LerpColor(StartColor, EndColor, t);
    if (size <= 0 || color.a <= 0) continue;
    const float half = size * 0.5f;
    if (!view.Overlaps({p.position.x - half, p.position.y - half, size, size})) continue;
    const Vector2 at = view.ToPixel(p.position);
    const float pixels = size * view.pixelsPerUnit;
    const SDL_FRect dst{at.x - pixels * 0.5f, at.y - pixels * 0.5f, pixels, pixels};
    const ColorBytes c = ToBytes(color);
    if (texture) {
      SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(texture, c.a);
      SDL_RenderCopyF(view.renderer, texture, &src, &dst);
    } else {
      SDL_SetRenderDrawColor(view.renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(view.renderer, &dst);
    }
  }
}

}  // namespace engine::render
