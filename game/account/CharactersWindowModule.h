#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/ApiRecords.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

namespace game {

class CharacterSlotModule;

// The signed-in account's characters: premium days, ban state, one slot per character, the
// selected character's server, and connect and delete for it. The module sits on the window's
// object, which stays hidden until the first Show.
class CharactersWindowModule final : public engine::Component {
 public:
  engine::GameObject* slotContainer = nullptr;
  // Makes one slot under the container (the slot template).
  std::function<CharacterSlotModule&(engine::GameObject& container)> slotTemplate;
  engine::ui::Text* premiumDaysLabel = nullptr;
  engine::ui::Text* bannedLabel = nullptr;
  engine::ui::Text* serverNameLabel = nullptr;
  engine::ui::Text* serverTypeLabel = nullptr;
  engine::ui::Button* connectButton = nullptr;
  engine::ui::Button* deleteButton = nullptr;
  engine::ui::InputField* deleteCharacterConfirmationInput = nullptr;
  engine::GameObject* deleteCharacterConfirmationPopup = nullptr;

  // Fills and shows the window and selects the first character; with no character the selection
  // is cleared.
  void Show(int32_t premiumDays, bool banned, const std::vector<ApiPlayerResult>& players);
  void SetSelectedPlayer(const ApiPlayerResult& player);
  const std::optional<ApiPlayerResult>& selectedPlayer() const { return selected_; }

  void OnConnectButtonClick();
  void OnConfirmDeleteButtonClick();
  void ClearDeleteCharacterConfirmationInput();

 protected:
  void Update() override;

 private:
  void ClearSelection();
  void RefreshConnectButton();
  engine::Routine DeleteSelected(std::string url, DeletePlayerResource record);

  std::optional<ApiPlayerResult> selected_;
  bool requestRunning_ = false;
};

}  // namespace game
