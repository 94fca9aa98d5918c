/*
 * Turns feedback events about a character into what the player sees and feels. Of creates the
 * presenter once per engine, and its constructor registers it as the IStatsFeedback singleton,
 * through which events can reach Show. Show picks one handler by kind; the handlers look up
 * effects in the content database and do nothing for those they cannot find. Died and Revived are
 * a pair: the second resumes the animations and movement that the first stopped and brings back
 * the overhead display.
 */
#include "game/presentation/StatsFeedbackPresenter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameSettings.h"
#include "game/core/LanguageModule.h"
#include "game/core/PlayerMovementModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/Effect.h"
#include "game/presentation/PlayerAnimationModule.h"
#include "game/presentation/PlayerLocalHudModule.h"

namespace game {

namespace {

const Effect* EffectOf(EffectIdentifier id) {
  auto* database = DatabaseModule::SingletonOrNull();
  return database ? database->GetEffect(id) : nullptr;
}

// Inactive objects must be included in the search: after a death the display is switched off, and
// a revive could not find it otherwise.
void ShowOverhead(PlayerStatsModule& player, bool shown) {
  // Hiding the display's own object stops its refresh too: a dead character's is not needed.
  if (auto* overhead =
          player.gameObject().GetComponentInChildren<PlayerLocalHudModule>(/*includeInactive=*/true))
    overhead->gameObject().SetActive(shown);
}

}  // namespace

StatsFeedbackPresenter& StatsFeedbackPresenter::Of(engine::Engine& engine) {
  if (auto* found = engine.FindSubsystem<StatsFeedbackPresenter>()) return *found;
  return engine.AddSubsystem<StatsFeedbackPresenter>(engine);
}

StatsFeedbackPresenter::StatsFeedbackPresenter(engine::Engine& engine) : engine_(engine) {
  engine_.SetSingleton<IStatsFeedback>(this);
}

StatsFeedbackPresenter::~StatsFeedbackPresenter() {
  // Clears the registration only while it is still this object's, so a feedback registered later
  // by something else stays in place.
  if (engine_.FindSingleton<IStatsFeedback>() == this) engine_.SetSingleton<IStatsFeedback>(nullptr);
}

void StatsFeedbackPresenter::Show(PlayerStatsModule& player, const StatsFeedback& feedback) {
  switch (feedback.kind) {
    case StatsFeedback::Kind::BloodPool:
      return BloodPool(player, false);
    case StatsFeedback::Kind::HapticPulse:
      return Pulse();
    case StatsFeedback::Kind::FloatingText:
      return FloatingText(player, feedback);
    case StatsFeedback::Kind::LevelUpEffect:
      return LevelUp(player);
    case StatsFeedback::Kind::Died:
      return Died(player);
    case StatsFeedback::Kind::Revived:
      return Revived(player);
  }
}

std::string StatsFeedbackPresenter::FillArguments(std::string_view pattern,
                                                  const std::vector<std::string>& args) {
  // One pass, so that an argument holding "{1}" (a player's name) is never filled again.
  std::string out;
  size_t at = 0;
  while (at < pattern.size()) {
    // Any character other than "{", and a "{" with no "}" after it, leaves close at npos and is
    // copied as it stands.
    const size_t close = pattern[at] == '{' ? pattern.find('}', at) : std::string_view::npos;
    const std::string_view inside =
        close == std::string_view::npos ? std::string_view{} : pattern.substr(at + 1, close - at - 1);
    size_t index = 0;
    // At most three digits are accepted, so an accepted index never exceeds 999 and cannot
    // overflow.
    bool number = !inside.empty() && inside.size() < 4;
    for (char c : inside) {
      if (c < '0' || c > '9') number = false;
      else index = index * 10 + static_cast<size_t>(c - '0');
    }
    // With args {"25"}, "+{0} XP" becomes "+25 XP", while "{1}" has no argument and stays as
    // written.
    if (number && index < args.size()) {
      out += args[index];
      at = close + 1;
    } else {
      // Only one character is copied before the scan goes on, so a placeholder behind a stray
      // brace is still found: "{a{0}" with args {"7"} becomes "{a7".
      out += pattern[at++];
    }
  }
  return out;
}

void StatsFeedbackPresenter::BloodPool(PlayerStatsModule& player, bool big) {
  // Without a preference store blood is shown; Pulse does the opposite and stays still without
  // one.
  if (auto* prefs = engine_.FindSubsystem<GlobalPlayerPrefs>(); prefs && prefs->DisableBloodEffects())
    return;
  if (const Effect* effect =
          EffectOf(big ? EffectIdentifier::BigBloodPool : EffectIdentifier::BloodPool))
    effect->PlayAtPosition(player.transform().position());
}

void StatsFeedbackPresenter::Pulse() {
  if (!GameSettings::Runtime(engine_).IsMobile) return;
  auto* prefs = engine_.FindSubsystem<GlobalPlayerPrefs>();
  if (!prefs || !prefs->VibrationEnabled()) return;
  engine::input::Input::Of(engine_).haptics().Vibrate(kPulseStrength, kPulseSeconds);
}

void StatsFeedbackPresenter::FloatingText(PlayerStatsModule& player,
                                          const StatsFeedback& feedback) {
  const Effect* effect = EffectOf(EffectIdentifier::AnimatedText);
  if (!effect) return;
  auto* language = engine_.FindSingleton<LanguageModule>();
  // Without a LanguageModule the key itself serves as the pattern and still has its placeholders
  // filled.
  const std::string pattern = language ? language->GetText(feedback.key) : feedback.key;
  effect->PlayText(player.transform().position(), feedback.colour,
                   FillArguments(pattern, feedback.args));
}

void StatsFeedbackPresenter::LevelUp(PlayerStatsModule& player) {
  if (const Effect* effect = EffectOf(EffectIdentifier::LevelUp))
    effect->PlayAtTarget(player.gameObject());
}

void StatsFeedbackPresenter::Died(PlayerStatsModule& player) {
  // The statistics have made the collider a trigger already; the revive popup watches by itself.
  if (auto* movement = player.GetComponent<PlayerMovementModule>()) movement->StopMovements();
  // Sets the body's velocity to zero as well, so that speed it already had does not carry the dead
  // character on.
  if (auto* body = player.GetComponent<engine::physics::Rigidbody2D>()) body->SetVelocity({0, 0});
  if (auto* animation = player.GetComponent<PlayerAnimationModule>()) {
    // The death animation is requested before the pause, which then lasts until Revived resumes
    // the animations.
    animation->Animate(AnimationType::Death);
    animation->PauseAnimations();
  }
  ShowOverhead(player, false);
  BloodPool(player, true);
}

void StatsFeedbackPresenter::Revived(PlayerStatsModule& player) {
  // The order of Died is not mirrored, and nothing is done for the velocity or the blood pool,
  // which need no undoing.
  if (auto* animation = player.GetComponent<PlayerAnimationModule>()) animation->ResumeAnimations();
  if (auto* movement = player.GetComponent<PlayerMovementModule>()) movement->ResumeMovements();
  ShowOverhead(player, true);
}

}  // namespace game
