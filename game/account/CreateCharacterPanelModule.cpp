/*
 * Sends the chosen name, server and gender to the backend and opens the character list with the
 * answer. CreateNewCharacter checks the choices, locks the panel and starts Create, which unlocks
 * it when the answer arrives. A refusal leaves the panel open for another try; success hides it
 * and refills the characters window.
 */
#include "game/account/CreateCharacterPanelModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/account/AccountSceneModule.h"
#include "game/account/AccountUi.h"
#include "game/account/CharactersWindowModule.h"
#include "game/core/ApiModule.h"
#include "game/core/NetworkModule.h"

namespace game {

using namespace account_ui;

void CreateCharacterPanelModule::CreateNewCharacter() {
  // The running request is tested first, so a repeated click does not replace the progress notice
  // with one from CheckChoices.
  if (requestRunning_ || !CheckChoices()) return;
  auto* scene = AccountSceneModule::Find(engine());
  auto* network = engine().FindSingleton<NetworkModule>();
  if (!scene || !network) return;
  ApiCreatePlayerResource record;
  record.Jwt = network->CredentialJwt;
  record.CharacterName = CharacterName();
  record.ServerId = selectedServerId;
  record.Gender = static_cast<int32_t>(selectedGender);
  DisableSelectables(gameObject());
  requestRunning_ = true;
  // The wait has no known length, so the notice stays until Create replaces it with an error or
  // hides it.
  ShowInfo(engine(), Progress(engine(), "creating_character"), kUntilReplaced);
  StartRoutine(Create(scene->settings.CreatePlayerURL, std::move(record)));
}

engine::Routine CreateCharacterPanelModule::Create(std::string url,
                                                   ApiCreatePlayerResource record) {
  ApiResponse<ApiCreatePlayerResult> answer =
      co_await ApiModule::Post<ApiCreatePlayerResult>(url, record);
  requestRunning_ = false;
  // Done before the panel is hidden, so it takes input again the next time it opens.
  EnableSelectables(gameObject());
  if (answer.HasErrors) {
    ShowBackendError(engine(), answer.Message, answer.LocalFailure);
    co_return;
  }
  engine::Engine& host = engine();
  gameObject().SetActive(false);
  // Hidden here as well as in Show, so the progress notice goes even when no characters window is
  // found.
  HideToast(host);
  if (auto* window = host.FindObjectOfType<CharactersWindowModule>(true))
    window->Show(answer.Object.PremiumDays, answer.Object.Banned, answer.Object.Players);
}

}  // namespace game
