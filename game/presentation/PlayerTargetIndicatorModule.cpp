/*
 * Marks the local player's targets by switching on indicator children that the target objects
 * already carry. Each Update compares the combat module's two target handles with the ones last
 * shown; a change hides the old indicator, remembers the new target and shows its own. The main
 * indicator is coloured on every change and again at intervals, while a secondary target also sets
 * or clears the key hint.
 */
#include "game/presentation/PlayerTargetIndicatorModule.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/SpriteRenderer.h"
#include "game/client/InputController.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/GameSettings.h"
#include "game/core/IPlayerParty.h"
#include "game/core/LanguageModule.h"
#include "game/hud/HintModule.h"

namespace game {
namespace {

void ShowIndicator(engine::GameObject* target, const char* name, bool shown) {
  if (engine::GameObject* indicator = target ? target->FindChild(name) : nullptr)
    indicator->SetActive(shown);
}

// Party 0 stands for no party, which is also the answer for an object without a party component.
int32_t PartyOf(const engine::GameObject& object) {
  const auto* party = object.GetComponent<IPlayerParty>();
  return party ? party->CurrentPartyId() : 0;
}

}  // namespace

engine::Color PlayerTargetIndicatorModule::IndicatorColor(const engine::GameObject& player,
                                                          const engine::GameObject& target) {
  if (target.tag() == "Monster") return kRed;
  if (target.tag() != "Player") return {1, 1, 1, 1};
  const int32_t party = PartyOf(player);
  // Without the zero check, two players who are both in no party would match and show green.
  if (party != 0 && PartyOf(target) == party) return kGreen;
  const auto* pvp = player.GetComponent<PlayerPvPModule>();
  // Only the viewing player's own PvP switch counts here; the target's is not read.
  return pvp && pvp->PvPEnabled.Value() ? kRed : kYellow;
}

void PlayerTargetIndicatorModule::Awake() { combat_ = GetComponent<PlayerCombatModule>(); }

// Watches the handles rather than the synchronised ids, so that a target taken up late, or
// gone, shows as soon as the handle does.
void PlayerTargetIndicatorModule::Update() {
  const auto* identity = GetComponent<engine::net::NetworkIdentity>();
  if (!combat_ || !identity || !identity->isLocalPlayer()) return;
  engine::GameObject* main = combat_->MainTarget.Get();
  // When the shown target is destroyed, both handles read null and compare equal. hadMain_ still
  // being true is what reveals the loss, and OnMainTarget then clears it, so this fires once.
  if (main != shownMain_.Get() || (hadMain_ && !main)) OnMainTarget(main);
  engine::GameObject* secondary = combat_->SecondaryTarget.Get();
  if (secondary != shownSecondary_.Get() || (hadSecondary_ && !secondary))
    OnSecondaryTarget(secondary);
  // Party and PvP state can change while the target stays the same, so the colour is worked out
  // again about four times a second.
  if (engine().time().time >= nextColor_) {
    nextColor_ = engine().time().time + colorInterval;
    Recolor();
  }
}

void PlayerTargetIndicatorModule::OnMainTarget(engine::GameObject* target) {
  // The old indicator must be hidden before shownMain_ is overwritten, as that handle is the only
  // record of where it was lit.
  ShowIndicator(shownMain_.Get(), kMainIndicator, false);
  shownMain_ = target;
  hadMain_ = target != nullptr;
  ShowIndicator(target, kMainIndicator, true);
  Recolor();
}

void PlayerTargetIndicatorModule::OnSecondaryTarget(engine::GameObject* target) {
  ShowIndicator(shownSecondary_.Get(), kSecondaryIndicator, false);
  shownSecondary_ = target;
  hadSecondary_ = target != nullptr;
  ShowIndicator(target, kSecondaryIndicator, true);
  // Phones and tablets have no hint: their singleton stays empty.
  if (GameSettings::Runtime(engine()).IsMobile) return;
  auto* hint = engine().FindSingleton<HintModule>();
  if (!hint) return;
  // Hiding comes first, so that losing the target, or moving to one without a hint such as a
  // monster, leaves no old text behind.
  hint->HideHint();
  if (!target) return;
  const char* key = target->tag() == "GroundItem" ? "collect_hint"
                    : target->tag() == "Npc"      ? "talk_hint"
                                                  : nullptr;
  if (!key) return;
  const std::string action = InputController::Of(engine()).GetKeyDisplayName("Action");
  auto* language = engine().FindSingleton<LanguageModule>();
  // The key's display name fills the translated text; without a LanguageModule the raw key, such
  // as "talk_hint", is shown.
  hint->ShowHint(language ? language->FormatText(language->GetText(key), {action})
                          : std::string(key));
}

void PlayerTargetIndicatorModule::Recolor() {
  engine::GameObject* target = shownMain_.Get();
  engine::GameObject* indicator = target ? target->FindChild(kMainIndicator) : nullptr;
  auto* sprite = indicator ? indicator->GetComponent<engine::render::SpriteRenderer>() : nullptr;
  if (sprite) sprite->Color = IndicatorColor(gameObject(), *target);
}

}  // namespace game
