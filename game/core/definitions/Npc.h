#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/Identifiers.h"
#include "game/core/definitions/Translate.h"

namespace game {

class Dialog;

struct Npc {
  Npc();
  ~Npc();
  Npc(Npc&&) noexcept;
  Npc& operator=(Npc&&) noexcept;

  NpcIdentifier NpcId = NpcIdentifier::None;
  std::string Name;  // translation keys
  std::string Title;
  std::string Avatar;      // picture asset path
  std::string SkinPrefab;  // visual template asset path
  engine::Vector2 HudAnchor;
  std::unique_ptr<Dialog> HandshakeDialog;  // the first step of a conversation; may be absent
  int32_t Speed = 0;
  float WalkInterval = 0;               // seconds
  std::vector<QuestIdentifier> Quests;  // the quests it gives

  std::string TranslatedName(const Translate& translate) const;
  std::string TranslatedTitle(const Translate& translate) const;
};

}  // namespace game
