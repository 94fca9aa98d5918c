#pragma once
#include <atomic>
#include <cstdint>

namespace bots {

// What the bots' fighting did, as their clients saw it; shared by the swarm's threads.
struct FightStats {
  std::atomic<uint64_t> fighters{0};        // sessions that set out to fight
  std::atomic<uint64_t> targetsAsked{0};    // targets clicked
  std::atomic<uint64_t> targetsRefused{0};  // clicks the server did not take up in time
  std::atomic<uint64_t> targetsGivenUp{0};  // fought a long time without an end
  std::atomic<uint64_t> targetsDied{0};     // died while this bot's main target
  std::atomic<uint64_t> targetsLost{0};     // left the main target alive, or left sight
  std::atomic<uint64_t> autoAttacks{0};     // auto-attack turned on
  std::atomic<uint64_t> attacks{0};         // default attacks the server carried out
  std::atomic<uint64_t> abilitiesPressed{0};
  std::atomic<uint64_t> abilitiesUsed{0};        // pressed, and the server's cooldown came
  std::atomic<uint64_t> abilitiesUnanswered{0};  // pressed, and no cooldown came in time
  std::atomic<uint64_t> deaths{0};
  std::atomic<uint64_t> respawnsAsked{0};
  std::atomic<uint64_t> respawns{0};
};

}  // namespace bots
