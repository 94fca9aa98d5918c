/*
 * Turns effect definitions into visible objects by handing them to the engine's registered
 * IEffectSpawner. The object variants end in Play and the text variants in PlayText. Both look the
 * spawner up anew on each call and quietly return when there is no engine, no spawner or no
 * prefab, so callers need not check for these. Damage figures take their template from the
 * database's AnimatedText entry.
 */
#include "game/core/definitions/Effect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/DatabaseModule.h"
#include "game/core/LanguageModule.h"
#include "game/core/definitions/IEffectSpawner.h"

namespace game {

namespace {

IEffectSpawner* Spawner() {
  engine::Engine* current = engine::Engine::CurrentOrNull();
  return current ? current->FindSingleton<IEffectSpawner>() : nullptr;
}

}  // namespace

void Effect::Play(engine::Vector3 position, engine::GameObject* parent,
                  std::optional<engine::Color> colour) const {
  if (EffectId == EffectIdentifier::None || EffectId == EffectIdentifier::AnimatedText) return;
  IEffectSpawner* spawner = Spawner();
  if (!spawner || EffectPrefab.empty()) return;
  // Prefab and Sounds are views of this definition's own members, so they hold only while the
  // definition lives unchanged.
  spawner->SpawnEffect(EffectSpawn{.Prefab = EffectPrefab,
                                   .Position = position,
                                   .Parent = parent,
                                   .SimulationSpeed = Speed,
                                   .SpriteColor = colour,
                                   .Lifetime = Duration,
                                   .Sounds = sfxSettings});
}

void Effect::PlayAtTarget(engine::GameObject& target) const {
  Play(target.transform().position(), &target);
}

void Effect::PlayAtPosition(engine::Vector3 position, std::optional<engine::Color> colour) const {
  Play(position, nullptr, colour);
}

void Effect::PlayText(engine::Vector3 position, engine::Color colour, std::string_view text) const {
  // ChatText passes both this test and the one in Play, while AnimatedText can only be shown as
  // text.
  if (EffectId != EffectIdentifier::ChatText && EffectId != EffectIdentifier::AnimatedText) return;
  IEffectSpawner* spawner = Spawner();
  if (!spawner || EffectPrefab.empty()) return;
  spawner->SpawnText(EffectPrefab, position, colour, text);
}

void Effect::PlayTranslatedText(engine::Vector3 position, engine::Color colour,
                                std::string_view key, const Translate& translate) const {
  PlayText(position, colour, translate(key));
}

void PlayDamageText(engine::GameObject& target, engine::Color colour, int32_t damage,
                    bool critical, std::string_view criticalMarkup) {
  auto* database = DatabaseModule::SingletonOrNull();
  const Effect* text = database ? database->GetEffect(EffectIdentifier::AnimatedText) : nullptr;
  if (!text) return;
  std::string shown = std::to_string(damage);
  // A critical hit of 25 gives "25", the markup, the translated line and the closing tags. The
  // markup must open a size tag and then a colour tag to match that closing. Without a language
  // module the bare key is shown.
  if (critical) {
    auto* language = engine::Engine::Current().FindSingleton<LanguageModule>();
    shown += std::string(criticalMarkup) +
             (language ? language->GetText("critical_hit") : std::string("critical_hit")) +
             "!</color></size>";
  }
  text->PlayText(target.transform().position(), colour, shown);
}

}  // namespace game
