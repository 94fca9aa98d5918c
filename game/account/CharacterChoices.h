#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Identifiers.h"

namespace engine::ui {
class Image;
class InputField;
class Text;
}  // namespace engine::ui

namespace game {

// What a new character is made of, shared by the creation panel and the registration panel:
// its name, its server and its gender. The server and gender buttons set both panels; a panel
// that is not shown keeps its choice.
class CharacterChoices : public engine::Component {
 public:
  engine::ui::InputField* characterNameInput = nullptr;
  engine::ui::Text* serverNameLabel = nullptr;
  engine::ui::Image* serverIconImage = nullptr;

  int32_t selectedServerId = 0;  // 0: none chosen
  Gender selectedGender = Gender::Male;

  void SetSelectedServer(int32_t serverId, std::string_view serverName, engine::Color iconColor);
  void SetSelectedGender(Gender gender);

  std::string CharacterName() const;

 protected:
  // The checks in order, each failing one telling the player in a notice: a name, a valid name,
  // a server, a gender.
  bool CheckChoices();
  bool shown() const;
};

}  // namespace game
