/*
 * Hands one area from player to player as trigger events arrive. Entering takes the area if it is
 * free and otherwise queues the player; leaving removes the player from the queue and, if they
 * held the area, passes it to the first one waiting. The marker colour and the button change only
 * where a client is active, while the holder and the queue change on every side that gets the
 * events.
 */
#include "game/world/MarketAreaModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/SideGuards.h"
#include "game/world/PlayerTrigger.h"

namespace game {

void MarketAreaModule::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject* player = PlayerOf(other);
  if (!player || player == currentPlayer_.Get()) return;
  if (!currentPlayer_) {
    Take(*player);
    return;
  }
  // A repeated enter event must not queue the same player twice.
  const bool known = std::any_of(waiting_.begin(), waiting_.end(),
                                 [&](const auto& w) { return w.Get() == player; });
  if (!known) waiting_.emplace_back(player);
}

void MarketAreaModule::OnTriggerExit2D(engine::Collider2D& other) {
  if (engine::GameObject* player = PlayerOf(other)) Free(*player);
}

void MarketAreaModule::Take(engine::GameObject& player) {
  currentPlayer_ = engine::Ref<engine::GameObject>(&player);
  if (!engine::net::ClientActive(*this)) return;
  markerColor_ = kTakenColor;
  ShowButtonIfLocal(player, true);
}

void MarketAreaModule::Free(engine::GameObject& player) {
  // Done before the holder check, so that a player who leaves while still waiting gets no turn
  // later.
  std::erase_if(waiting_, [&](const auto& w) { return !w || w.Get() == &player; });
  if (currentPlayer_ && currentPlayer_.Get() != &player) return;
  currentPlayer_ = {};
  if (engine::net::ClientActive(*this)) {
    markerColor_ = kFreeColor;
    ShowButtonIfLocal(player, false);
  }
  // The next player still inside holds the area; it entered while it was taken.
  while (!waiting_.empty()) {
    engine::Ref<engine::GameObject> next = waiting_.front();
    waiting_.erase(waiting_.begin());
    // A queued player may be gone by now; the loop then tries the one behind.
    if (next && !next->IsBeingDestroyed()) {
      Take(*next);
      return;
    }
  }
}

void MarketAreaModule::ShowButtonIfLocal(engine::GameObject& player, bool show) {
  engine::Engine& engine = gameObject().engine();
  engine::net::NetworkIdentity* local = engine::net::NetworkClient::Of(engine).localPlayer();
  if (!local || &local->gameObject() != &player) return;
  if (engine::GameObject* button = engine.Find(kCreateMarketButton, true)) button->SetActive(show);
}

}  // namespace game
