#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/Identifiers.h"
#include "game/core/definitions/EffectSound.h"
#include "game/core/definitions/Translate.h"

namespace engine {
class GameObject;
}

namespace game {

// A visual effect played on clients, through the engine's IEffectSpawner.
class Effect {
 public:
  EffectIdentifier EffectId = EffectIdentifier::None;
  std::string EffectPrefab;
  float Duration = 0;  // seconds until the played object is destroyed
  float Speed = 1;     // particle simulation speed
  // The sounds its object plays, each after its delay.
  std::vector<EffectSound> sfxSettings;

  // Under the parent when there is one, else at the position. None and AnimatedText are not
  // played this way.
  void Play(engine::Vector3 position, engine::GameObject* parent,
            std::optional<engine::Color> colour = std::nullopt) const;
  void PlayAtTarget(engine::GameObject& target) const;
  void PlayAtPosition(engine::Vector3 position,
                      std::optional<engine::Color> colour = std::nullopt) const;
  // Only the text effects (ChatText, AnimatedText) show a text.
  void PlayText(engine::Vector3 position, engine::Color colour, std::string_view text) const;
  void PlayTranslatedText(engine::Vector3 position, engine::Color colour, std::string_view key,
                          const Translate& translate) const;
};

// The damage figure as a floating text at the target; a critical one adds the translated
// "critical_hit" line, opened by `criticalMarkup` and closed by "!</color></size>".
void PlayDamageText(engine::GameObject& target, engine::Color colour, int32_t damage,
                    bool critical, std::string_view criticalMarkup);

}  // namespace game
