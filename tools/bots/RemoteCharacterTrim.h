#pragma once
#include "engine/core/Component.h"
#include "engine/core/TemplateRegistry.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace bots {

// On a bot, another player's character keeps only what the bot's own client code reads of it.
// Its body leaves the physics world: in a crowd, every character teleported by its
// synchronisation, touching every trigger area and monster around it, was most of each bot's
// frame, while nothing the bot sends depends on it. The one reader is a fight with PvP on (the
// nearby players are found by their bodies), so while the bot's own PvP is on the bodies are
// back. Its walkable-point cloud (built on every client for every character, read by nobody but
// the owner's path finding) is never built, and its movement, which on a client only works out
// what its drawing shows, stays still, as does the drawing. The bot's own character is left as
// the real client has it.
class RemoteCharacterTrim final : public engine::Component {
 public:
  // The game's player template, whose characters get the trim as they are built (before their
  // spawn makes them active).
  static engine::ObjectTemplate PlayerTemplate();
  // Once a frame: others' bodies are in the world while the bot's own PvP is on. `bodies` is
  // whether they were after the last call (false before the first); returns whether they are.
  static bool Follow(engine::Engine& engine, bool bodies);

 protected:
  // At the spawn's activation: ownership is known by then, and no Start has run.
  void OnEnable() override;
};

}  // namespace bots
