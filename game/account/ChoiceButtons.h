#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// One offered game server: its click passes the server to the creation and registration panels.
class ServerButtonModule final : public engine::Component {
 public:
  int32_t serverId = 0;
  std::string serverName;
  engine::ui::Text* nameLabel = nullptr;
  engine::ui::Image* iconImage = nullptr;

  void OnButtonClick();

 protected:
  void Start() override;
};

// One gender: its click passes it to both panels and moves the selection frame to this button.
class GenderButtonModule final : public engine::Component {
 public:
  Gender gender = Gender::Male;
  engine::GameObject* container = nullptr;  // holds every gender button
  engine::GameObject* selectionFrame = nullptr;

  void OnClick();
};

}  // namespace game
