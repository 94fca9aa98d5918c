#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// A character's dot on the minimap, on a child of the player object: in the party colour for the
// members of the local player's party, hidden while the character is invisible. Clients only;
// the server removes the dot.
class PlayerMinimapPointModule final : public engine::Component {
 public:
  engine::Color normalColor{1, 1, 1, 1};
  engine::Color partyMemberColor{0.2f, 0.8f, 0.2f, 1};

  // Party identifiers, 0 for none.
  engine::Color ColorFor(int32_t localPartyId, int32_t ownPartyId) const {
    return localPartyId != 0 && ownPartyId == localPartyId ? partyMemberColor : normalColor;
  }
  static bool Shown(bool invisible) { return !invisible; }

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
