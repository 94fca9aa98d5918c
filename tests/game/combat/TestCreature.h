/*
 * Gives combat tests a monster whose reactions are fixed, so that they can count what reached it.
 * Place builds the object in a server engine, and the ability code then meets it through the
 * game's creature interfaces. Taking damage changes the hit count and nothing else: life and
 * training status are plain fields that a test sets itself.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/core/IAbilityNeighbours.h"
#include "game/core/IConditionTarget.h"
#include "game/core/ILivingCreature.h"

namespace testing_support {

// A monster stand-in: each hit takes exactly `taken`, and it records what reached it.
struct TestCreature final : engine::Component,
                            game::IDamageable,
                            game::ILivingCreature,
                            game::ITrainingTarget,
                            game::IAbilityEffects {
  int32_t taken = 5;
  bool alive = true;
  bool training = false;
  int hits = 0;
  std::vector<int32_t> impacts;  // the damage of each impact notice

  // The attacker, the amount and both flags are ignored. A hit counts even when `alive` is false,
  // and it does not lower any health, so a creature can be struck as often as a test likes.
  game::TakenHit TakeDamage(engine::GameObject*, int32_t, bool, bool) override {
    ++hits;
    return {.damage = taken};
  }
  // Reports the full amount as healed and stores nothing.
  int32_t Heal(engine::GameObject*, int32_t amount) override { return amount; }
  bool IsAlive() const override { return alive; }
  bool IsTrainingMonster() const override { return training; }
  void PlayCastAbilityEffects(engine::GameObject*, game::AbilityIdentifier) override {}
  // Kept apart from `hits`, so a test can tell damage dealt from an impact that was announced.
  void PlayImpactAbilityEffects(engine::GameObject*, game::AbilityIdentifier, int32_t damage,
                                bool, bool) override {
    impacts.push_back(damage);
  }

  // A monster-tagged creature with a body the detectors find, on the engine's map.
  static TestCreature& Place(engine::Engine& engine, engine::Vector2 at,
                             const std::string& scene) {
    engine::Engine::Scope scope(engine);
    engine::GameObject& object = engine.CreateObject("Monster");
    // The object's name does not serve as its tag, so the tag is set separately.
    object.SetTag("Monster");
    object.SetScene(scene);
    object.transform().SetPosition(engine::Vector3(at.x, at.y, 0));
    object.AddComponent<engine::physics::CircleCollider2D>();
    return object.AddComponent<TestCreature>();
  }
};

}  // namespace testing_support
