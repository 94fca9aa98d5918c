/*
 * Creates monsters on the server from one template and hands them to the network. SpawnMonster
 * builds the object, places it, lets its MonsterModule take on the requested kind, and only then
 * spawns it for clients. Awake and OnDestroy keep the engine's singleton entry, through which
 * Singleton finds the factory.
 */
#include "game/creatures/SpawnFactory.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/SideGuards.h"
#include "game/creatures/MonsterModule.h"

namespace game {

SpawnFactory* SpawnFactory::Singleton() {
  engine::Engine* current = engine::Engine::CurrentOrNull();
  return current ? current->FindSingleton<SpawnFactory>() : nullptr;
}

void SpawnFactory::Awake() { engine().SetSingleton<SpawnFactory>(this); }

void SpawnFactory::OnDestroy() {
  // A factory created later may have taken the entry over; clearing it unconditionally would
  // unregister that one.
  if (engine().FindSingleton<SpawnFactory>() == this) engine().SetSingleton<SpawnFactory>(nullptr);
}

engine::GameObject* SpawnFactory::SpawnMonster(MonsterIdentifier monsterId,
                                               engine::Vector2 position, std::string_view scene) {
  SERVER_ONLY_OR(nullptr);
  std::string error;
  engine::GameObject* monster = engine().templates().Instantiate(monsterTemplate, &error);
  if (!monster) {
    engine::Log::Error("monster {} not spawned: {}", static_cast<int>(monsterId), error);
    return nullptr;
  }
  monster->transform().SetPosition({position.x, position.y, 0});
  monster->SetScene(std::string(scene));
  auto* module = monster->GetComponent<MonsterModule>();
  if (!module) {
    engine::Log::Error("the template {} has no monster component", monsterTemplate);
    // The object already exists here but was not yet network-spawned, so a plain engine destroy
    // removes it.
    engine().Destroy(*monster);
    return nullptr;
  }
  module->Initialize(monsterId, position);
  engine::net::NetworkServer::Of(engine()).Spawn(*monster);
  return monster;
}

}  // namespace game
