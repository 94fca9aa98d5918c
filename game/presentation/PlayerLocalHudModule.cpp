/*
 * Eases the health bar every frame, but rewrites texts and colours only at the refresh interval.
 * The data comes from modules on this object or its parents, found once in Awake; a missing module
 * or widget just leaves out its part. On a server without a client the component removes itself.
 * Calling Refresh directly does not move the time of the next regular one.
 */
#include "game/presentation/PlayerLocalHudModule.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/SideGuards.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameUtilities.h"
#include "game/core/LanguageModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/Title.h"
#include "game/economy/PlayerMarketModule.h"
#include "game/economy/PlayerPremiumModule.h"
#include "game/economy/PlayerTitleModule.h"
#include "game/social/PlayerGuildModule.h"

namespace game {

namespace {

bool NearlyEqual(float a, float b) {
  // The tolerance is absolute up to magnitude 1 and relative above it: 0.000001 near 1, 0.0001
  // near 100.
  return std::abs(a - b) <= 1e-6f * std::max({1.0f, std::abs(a), std::abs(b)});
}

const char* StaffTag(PlayerType type) {
  switch (type) {
    case PlayerType::Tutor:
      return "[TT]";
    case PlayerType::GameMaster:
      return "[GM]";
    case PlayerType::Administrator:
      return "[ADM]";
    // Null means no tag, and Refresh then hides the tag's object.
    default:
      return nullptr;
  }
}

}  // namespace

void AnimateAndUpdateSliderValue(engine::ui::Slider& slider, float value, float deltaTime) {
  const float current = slider.value();
  if (NearlyEqual(current, value)) return;
  // A frame of 0.016 s covers 32% of the gap, so a bar at 1 heading for 0.5 moves to 0.84. The
  // clamp makes frames of 0.05 s or longer land on the value instead of overshooting.
  slider.SetValue(current + (value - current) * std::clamp(20 * deltaTime, 0.0f, 1.0f));
}

void PlayerLocalHudModule::Awake() {
  if (engine::net::ServerActive(*this) && !engine::net::ClientActive(*this)) {
    engine().Destroy(*this);
    return;
  }
  const auto& object = gameObject();
  player_ = object.GetComponentInParent<PlayerModule>();
  stats_ = object.GetComponentInParent<PlayerStatsModule>();
  guild_ = object.GetComponentInParent<PlayerGuildModule>();
  title_ = object.GetComponentInParent<PlayerTitleModule>();
  market_ = object.GetComponentInParent<PlayerMarketModule>();
  premium_ = object.GetComponentInParent<PlayerPremiumModule>();
}

void PlayerLocalHudModule::Update() {
  auto& time = engine().time();
  // Stays ahead of the interval check, or the bar would move in steps of a quarter second.
  if (healthBar && stats_)
    AnimateAndUpdateSliderValue(*healthBar, stats_->HealthPercent(), time.deltaTime);
  // The start value far in the past lets the first Update refresh at once.
  if (time.time - lastUpdateTime_ < kRefreshInterval) return;
  lastUpdateTime_ = time.time;
  Refresh();
}

void PlayerLocalHudModule::Refresh() {
  const bool trading = market_ && market_->IsMarketActive;
  if (group) group->SetActive(!trading);
  // Nothing is written while hidden; the refresh that shows the group again also brings its
  // contents up to date.
  if (trading) return;
  if (nameText && stats_) nameText->SetText(stats_->PlayerName.Value());
  if (staffTagText && player_) {
    const PlayerType type = player_->PlayerType;
    const char* tag = StaffTag(type);
    staffTagText->gameObject().SetActive(tag != nullptr);
    if (tag) {
      staffTagText->SetText(tag);
      staffTagText->SetColor(GameUtilities::GetPlayerTypeColor(type));
    }
  }
  if (levelText && stats_) levelText->SetText(std::to_string(stats_->Level.Value()));
  if (titleAndGuildText) {
    std::string lines;
    if (const Title* title = title_ ? title_->ActiveTitle() : nullptr) {
      auto* language = engine().FindSingleton<LanguageModule>();
      const auto translate = [language](std::string_view key) {
        // Without a language module the key itself is shown.
        return language ? language->GetText(key) : std::string(key);
      };
      // Title and guild each bring their own leading line break, so either can stand alone and the
      // first line stays empty.
      lines += "\n<color=#C5FF00>" + title->TranslatedName(translate) + "</color>";
    }
    if (guild_ && guild_->GuildId != 0)
      lines += "\n<color=#00FF71>[" + guild_->GuildName.Value() + "]</color>";
    // Set even when empty, which clears a title or guild the character no longer has.
    titleAndGuildText->SetText(lines);
  }
  // A missing premium module counts as no premium. The normal colours are written as well, so they
  // return at the first refresh after the days run out.
  const bool premium = premium_ && premium_->PremiumDays() > 0;
  if (nameText) nameText->SetColor(premium ? premiumNameColor : normalNameColor);
  if (healthFill) healthFill->SetColor(premium ? premiumHealthColor : normalHealthColor);
  if (levelBadge) levelBadge->SetColor(premium ? premiumLevelBadgeColor : normalLevelBadgeColor);
}

}  // namespace game
