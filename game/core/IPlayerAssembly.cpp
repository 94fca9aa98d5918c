/*
 * Keeps one process-wide pointer to the player assembly; it is not owned, and a later Install
 * replaces it.
 */
#include "game/core/IPlayerAssembly.h"

#include <atomic>

namespace game {

namespace {
std::atomic<const IPlayerAssembly*> installed{nullptr};
}

void IPlayerAssembly::Install(const IPlayerAssembly* assembly) { installed.store(assembly); }

const IPlayerAssembly* IPlayerAssembly::Installed() { return installed.load(); }

}  // namespace game
