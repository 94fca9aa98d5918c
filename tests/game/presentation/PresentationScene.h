/*
 * Fakes with which render tests steer a character's drawing: a test sets the facing and the worn
 * items directly, and reads from the counters how often movement was held and freed.
 */
#pragma once
#include <map>

#include "engine/core/Component.h"
#include "game/core/IMovementControl.h"
#include "tests/engine/render/RenderScene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace presentation_test {

// The movement a character's drawing holds and frees, counted.
struct FakeMovement final : engine::Component, game::IMovementControl {
  game::Direction facing = game::Direction::Bottom;
  int stops = 0;
  int resumes = 0;
  game::Direction Facing() const override { return facing; }
  void StopMovements() override { ++stops; }
  void ResumeMovements() override { ++resumes; }
};

struct FakeEquipment final : engine::Component, game::IEquippedTypes {
  std::map<game::EquipmentSlot, game::EquipmentType> items;
  // A slot without an entry counts as Any; find leaves the map unchanged, as a const method must.
  game::EquipmentType EquippedType(game::EquipmentSlot slot) const override {
    auto found = items.find(slot);
    return found == items.end() ? game::EquipmentType::Any : found->second;
  }
};

}  // namespace presentation_test
