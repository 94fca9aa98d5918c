/*
 * Shows the account's characters and runs connect and delete for the selected one. Show rebuilds
 * the slots and clicks the first, whose OnClick comes back through SetSelectedPlayer; the window
 * keeps its own copy of that record, so it does not depend on the slot's lifetime. Deleting locks
 * the panel, posts the request and passes the returned list to Show again. The connect button's
 * state is recomputed every frame from the selection, the running request and the scene's busy
 * state.
 */
#include "game/account/CharactersWindowModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Hierarchy.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/account/AccountSceneModule.h"
#include "game/account/AccountUi.h"
#include "game/account/CharacterSlotModule.h"
#include "game/core/ApiModule.h"
#include "game/core/LanguageModule.h"

namespace game {

using namespace account_ui;

void CharactersWindowModule::Show(int32_t premiumDays, bool banned,
                                  const std::vector<ApiPlayerResult>& players) {
  engine::Engine& host = engine();
  if (premiumDaysLabel) {
    auto* language = host.FindObjectOfType<LanguageModule>(true);
    premiumDaysLabel->SetText(language ? language->FormatLongNumber(premiumDays)
                                       : std::to_string(premiumDays));
  }
  if (bannedLabel) bannedLabel->SetText(Text(host, banned ? "red_yes" : "green_no"));

  // Shown first: the slots are made awake, under an active window.
  gameObject().SetActive(true);
  std::vector<CharacterSlotModule*> slots;
  if (slotContainer) {
    // Old slots go even when there is no template to make new ones, so a stale list is never left
    // standing.
    engine::ui::DestroyAllChildren(*slotContainer);
    if (slotTemplate) {
      for (const ApiPlayerResult& player : players) {
        CharacterSlotModule& slot = slotTemplate(*slotContainer);
        slot.SetPlayer(player);
        slots.push_back(&slot);
      }
    }
  }
  HideToast(host);
  // The old selection belongs to a list that is gone.
  ClearSelection();
  // Must follow ClearSelection, which would otherwise wipe the new selection and its glow. With no
  // slots the window stays cleared and delete stays off.
  if (!slots.empty()) slots.front()->OnClick();
}

void CharactersWindowModule::ClearSelection() {
  selected_.reset();
  for (auto* slot : engine().FindObjectsOfType<CharacterSlotModule>(true)) slot->HideSelectionGlow();
  if (serverNameLabel) serverNameLabel->SetText("");
  if (serverTypeLabel) serverTypeLabel->SetText("");
  if (deleteButton) deleteButton->SetInteractable(false);
  RefreshConnectButton();
}

// Called from a slot's click. It leaves the glows alone, since the slot handles those itself.
void CharactersWindowModule::SetSelectedPlayer(const ApiPlayerResult& player) {
  selected_ = player;
  if (serverNameLabel) serverNameLabel->SetText(player.ServerName);
  // Server type 0 is shown as PvE and any other value as PvP.
  if (serverTypeLabel)
    serverTypeLabel->SetText(player.ServerType != 0 ? "<color=red>PvP</color>"
                                                    : "<color=green>PvE</color>");
  if (deleteButton) deleteButton->SetInteractable(true);
  RefreshConnectButton();
}

void CharactersWindowModule::Update() { RefreshConnectButton(); }

void CharactersWindowModule::RefreshConnectButton() {
  // Off from the click until the world is in or the attempt has ended.
  if (!connectButton) return;
  auto* scene = AccountSceneModule::Find(engine());
  // A null scene does not count as busy here; the click handler deals with that case and logs it.
  const bool ready = selected_ && !requestRunning_ && !(scene && scene->busy());
  // Runs every frame, so the button is touched only when its state really changes.
  if (connectButton->interactable() != ready) connectButton->SetInteractable(ready);
}

void CharactersWindowModule::OnConnectButtonClick() {
  if (!selected_ || requestRunning_) return;
  auto* scene = AccountSceneModule::Find(engine());
  if (!scene) {
    engine::Log::Error("Characters window: no account scene to connect from");
    return;
  }
  // Switches the button off at once when the attempt starts instead of waiting for the next
  // Update. A refused Connect leaves it as it is.
  if (scene->Connect(*selected_, AccountSceneModule::Route::CharacterList) && connectButton)
    connectButton->SetInteractable(false);
}

void CharactersWindowModule::ClearDeleteCharacterConfirmationInput() {
  if (deleteCharacterConfirmationInput) deleteCharacterConfirmationInput->SetText("");
}

void CharactersWindowModule::OnConfirmDeleteButtonClick() {
  if (!selected_ || requestRunning_) return;
  const std::string typed =
      deleteCharacterConfirmationInput ? deleteCharacterConfirmationInput->text() : std::string();
  // The typed name must match exactly, including case and spaces: "anna" does not confirm "Anna".
  // A missing input field counts as empty text.
  if (typed != selected_->Name) {
    ShowError(engine(), Text(engine(), "wrong_character_name_message"), kShortSeconds);
    return;
  }
  auto* scene = AccountSceneModule::Find(engine());
  if (!scene) return;
  DeletePlayerResource record;
  record.Jwt = selected_->Jwt;
  DisableSelectables(gameObject());
  // Blocks a second delete and a connect until the answer is in; DeleteSelected clears it on
  // success and failure alike.
  requestRunning_ = true;
  ShowSuccess(engine(), Progress(engine(), "deleting_character"), kShortSeconds);
  StartRoutine(DeleteSelected(scene->settings.DeletePlayerURL, std::move(record)));
}

// The url and record are taken by value because the routine outlives the call that started it;
// references to the caller's locals would dangle after the first wait.
engine::Routine CharactersWindowModule::DeleteSelected(std::string url,
                                                       DeletePlayerResource record) {
  ApiResponse<ApiDeletePlayerResult> answer =
      co_await ApiModule::Post<ApiDeletePlayerResult>(url, record);
  // Cleared before RefreshConnectButton, which would otherwise keep connect off. Controls are
  // unlocked before the error check so that a refused delete can be tried again.
  requestRunning_ = false;
  EnableSelectables(gameObject());
  RefreshConnectButton();
  if (answer.HasErrors) {
    ShowBackendError(engine(), answer.Message, answer.LocalFailure);
    co_return;
  }
  ClearDeleteCharacterConfirmationInput();
  if (deleteCharacterConfirmationPopup) deleteCharacterConfirmationPopup->SetActive(false);
  // The notices below come after Show because Show hides the toast and would remove them at once.
  Show(answer.Object.PremiumDays, answer.Object.Banned, answer.Object.Players);
  if (answer.Object.Players.empty())
    ShowError(engine(), Text(engine(), "no_characters_left_message"), kErrorSeconds);
  else
    ShowSuccess(engine(), Text(engine(), "character_delete_success_message"), kShortSeconds);
}

}  // namespace game
