/*
 * Keeps a player's trained attributes and derives the character's maxima, speed and dodge from
 * level, class, gear and conditions. Training hits pass through a counter into AddExperience, and
 * death goes through RemoveExperience; both measure levels against the totals of
 * ExperienceForLevel. The results are worked out on a copy, stored with Attributes.Set and, on a
 * level change, reported to the owning client. On the server, Update also drives food use and the
 * slow recovery of health, mana and stamina. LoadFrom and SaveTo move the attributes between the
 * synced dictionary and the player's records.
 */
#include "game/combat/PlayerAttributeModule.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/RemoteCalls.h"
#include "engine/text/TextFormat.h"
#include "engine/core/Rounding.h"
#include "engine/net/SideGuards.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/ICombatGear.h"
#include "game/core/LanguageModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/PlayerClass.h"

namespace game {

namespace {

// Saturated, so that a broken saved level cannot overflow the maxima.
int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The product is formed in 64 bits, where two 32-bit factors cannot overflow. Base 100, level 20
// and a gain of 5 give 200; level 2,000,000,000 with a gain of 10 ends at the 32-bit maximum.
int32_t Grown(int32_t base, int32_t level, int32_t gainPerLevel) {
  return Saturate(int64_t{base} + int64_t{level} * gainPerLevel);
}

// A percentage of the value, rounded, added to it.
int32_t AddPercent(int32_t value, float percent) {
  // A value of 150 with 20 percent gives 150 + 30 = 180. A negative percentage lowers the value.
  return Saturate(int64_t{value} +
                  engine::RoundToInt(percent / 100.0f * static_cast<float>(value)));
}

// Unlike AddPercent, this takes the finished amount, which is negative where Speed subtracts
// something.
int32_t AddRounded(int32_t value, float share) {
  return Saturate(int64_t{value} + engine::RoundToInt(share));
}

// The base is the experience a level step starts from, and the other three are the factors by
// which it grows per level for each class group. A smaller factor means cheaper levels.
struct Growth {
  float base;
  float fighter, mystic, archer;
};

// The factors compound, so small differences decide how far a class can get. Over ten levels a
// fighter's melee step grows by 1.1^10, about 2.6 times, and a mystic's by 1.8^10, about 357
// times.
Growth GrowthOf(AttributeType type) {
  switch (type) {
    case AttributeType::Melee: return {50, 1.1f, 1.8f, 1.2f};
    case AttributeType::Shielding: return {100, 1.1f, 1.5f, 1.1f};
    case AttributeType::Magic: return {60, 3.0f, 1.1f, 1.4f};
    case AttributeType::Distance: return {30, 1.4f, 1.8f, 1.1f};
    case AttributeType::Taming: return {75, 1.1f, 1.1f, 1.1f};
    default: return {50, 3.0f, 3.0f, 3.0f};
  }
}

float GrowthFactor(PlayerClassIdentifier playerClass, const Growth& growth) {
  if (PlayerClass::IsFighter(playerClass)) return growth.fighter;
  if (PlayerClass::IsMysticOrHealer(playerClass)) return growth.mystic;
  if (PlayerClass::IsArcher(playerClass)) return growth.archer;
  // A class outside the three groups gets the steepest growth used in the table.
  return 3.0f;
}

// Serves both as the cap for stored experience and as the mark of a level that cannot be reached.
constexpr int64_t kMaxExperience = std::numeric_limits<int64_t>::max();

// The order in which death takes experience away.
constexpr AttributeType kLossOrder[] = {AttributeType::Distance, AttributeType::Taming,
                                        AttributeType::Melee, AttributeType::Magic,
                                        AttributeType::Shielding};

std::string_view AttributeKey(AttributeType type) {
  switch (type) {
    case AttributeType::Melee: return "melee";
    case AttributeType::Shielding: return "shielding";
    case AttributeType::Magic: return "magic";
    case AttributeType::Distance: return "distance";
    case AttributeType::Taming: return "taming";
    default: return "";
  }
}

}  // namespace

void PlayerAttributeModule::Awake() {
  // Each of these neighbours may be null if the object lacks the component, so the methods test
  // them before use and fall back to a neutral value.
  stats_ = GetComponent<PlayerStatsModule>();
  conditions_ = GetComponent<ConditionModule>();
  combat_ = GetComponent<PlayerCombatModule>();
  gear_ = GetComponent<ICombatGear>();
}

void PlayerAttributeModule::OnStartServer() {
  // Starting the timers at the current time makes the first meal and the first recovery wait a
  // whole interval instead of coming in the first frame.
  const double now = engine().time().time;
  lastHealthRecoveryTime_ = lastManaRecoveryTime_ = lastStaminaRecoveryTime_ =
      lastFoodConsumptionTime_ = now;
  // The loss order doubles as the list of the five trainable attributes, each of which starts with
  // an empty hit counter.
  for (AttributeType type : kLossOrder) trainingHitBucket_[type] = 0;
}

int64_t PlayerAttributeModule::ExperienceForLevel(PlayerClassIdentifier playerClass,
                                                  AttributeType type, int32_t level) {
  // The result is the total experience needed to hold a level, not the step from the level before.
  // The minimum level and those below it cost nothing.
  if (level <= GameSettings::MinAttributeLevel) return 0;
  const Growth growth = GrowthOf(type);
  // For a fighter's melee at level 11 the step is 50 * 1.1^2 = 60.5. It is cut to 60 below and
  // then multiplied by the number of levels above the minimum.
  const float step = growth.base * std::pow(GrowthFactor(playerClass, growth),
                                            static_cast<float>(level - 9));
  // Far levels saturate, so that the level loops always end.
  if (!(step < 9.2e18f)) return kMaxExperience;
  // The check above keeps the step under the 64-bit limit, so this cast is defined. The fraction
  // is dropped before the multiplication, not after it.
  const auto perLevel = static_cast<int64_t>(step);
  const int64_t levels = level - GameSettings::MinAttributeLevel;
  // Dividing the limit tests the product without forming it, as the multiplication itself could
  // overflow.
  if (perLevel > 0 && levels > kMaxExperience / perLevel) return kMaxExperience;
  return perLevel * levels;
}

int32_t PlayerAttributeModule::AddExperience(PlayerClassIdentifier playerClass,
                                             PlayerAttribute& attribute, int64_t experience) {
  // Compares against the room left under the cap, so the sum is not formed when it would overflow.
  // This expects the stored experience to be zero or more.
  attribute.Experience = experience > kMaxExperience - attribute.Experience
                             ? kMaxExperience
                             : attribute.Experience + experience;
  int32_t gained = 0;
  // One call can gain several levels. If the next three need totals of 60, 132 and 220, going from
  // 0 to 140 experience gains two. The bound keeps Level + 1 from overflowing.
  while (attribute.Level < std::numeric_limits<int32_t>::max()) {
    const int64_t need = ExperienceForLevel(playerClass, attribute.AttributeType, attribute.Level + 1);
    // The second test ends the climb at unreachable levels. Without it, experience that sits at
    // the cap would meet every saturated total, and the loop would run on to the largest level.
    if (attribute.Experience < need || need == kMaxExperience) break;
    ++attribute.Level;
    ++gained;
  }
  return gained;
}

int32_t PlayerAttributeModule::RemoveExperience(PlayerClassIdentifier playerClass,
                                                PlayerAttribute& attribute, int64_t experience) {
  // Experience stops at zero, and the level stops at the minimum, however large the loss is.
  attribute.Experience = std::max<int64_t>(0, attribute.Experience - experience);
  int32_t lost = 0;
  // A level is lost while the experience left is below the total of the current level, the mirror
  // image of the test in AddExperience. One call can therefore drop several levels.
  while (attribute.Level > GameSettings::MinAttributeLevel &&
         attribute.Experience <
             ExperienceForLevel(playerClass, attribute.AttributeType, attribute.Level)) {
    --attribute.Level;
    ++lost;
  }
  return lost;
}

float PlayerAttributeModule::LevelProgress(PlayerClassIdentifier playerClass,
                                           const PlayerAttribute& attribute) {
  const int64_t current = ExperienceForLevel(playerClass, attribute.AttributeType, attribute.Level);
  const int64_t next =
      ExperienceForLevel(playerClass, attribute.AttributeType, attribute.Level + 1);
  // Far levels share the same saturated total, which would make the span 0 and divide by it; 1
  // takes its place. With totals of 60 and 132, an experience of 96 gives 36 / 72 = 0.5. The clamp
  // covers a stored level that does not match its experience.
  const int64_t span = next - current == 0 ? 1 : next - current;
  return std::clamp(static_cast<float>(attribute.Experience - current) / static_cast<float>(span),
                    0.0f, 1.0f);
}

PlayerClassIdentifier PlayerAttributeModule::ClassId() const {
  return playerClass_ ? playerClass_->PlayerClassId : PlayerClassIdentifier::None;
}

bool PlayerAttributeModule::Connected() const { return connectionToClient() != nullptr; }

// An attribute that has not been trained yet is created at the minimum level with no experience,
// so the result refers to a real entry.
PlayerAttribute& PlayerAttributeModule::Attribute(AttributeType type) {
  if (!Attributes.TryGet(type))
    Attributes.Add(type, PlayerAttribute{.AttributeType = type,
                                         .Experience = 0,
                                         .Level = GameSettings::MinAttributeLevel});
  // The reference points into the synced dictionary, and a write through it would go past
  // Attributes.Set. AddExperienceToAttributeFromTraining therefore takes a copy and stores it
  // back.
  return *const_cast<PlayerAttribute*>(Attributes.TryGet(type));
}

void PlayerAttributeModule::AddExperienceToAttribute(AttributeType type, int64_t experience) {
  SERVER_ONLY();
  // Training needs a living player with a client connection; otherwise the hit is not even
  // counted.
  if (experience <= 0 || !stats_ || !stats_->Alive.Value() || !Connected()) return;
  if (combat_ && combat_->IsOnProtectionZone.Value()) return;
  int32_t& bucket = trainingHitBucket_[type];
  // Hits short of the capacity give nothing, and their experience is not saved up. If the capacity
  // were 5, hits one to four would return here, and the fifth would grant its own experience and
  // empty the counter. Each attribute has its own counter.
  if (++bucket < GameSettings::TrainingHitBucketCapacity) return;
  bucket = 0;
  AddExperienceToAttributeFromTraining(type, experience);
}

// Skips the hit counter and the checks for life, connection and protection zone, so a direct
// caller grants the experience at once.
void PlayerAttributeModule::AddExperienceToAttributeFromTraining(AttributeType type,
                                                                 int64_t experience) {
  SERVER_ONLY();
  PlayerAttribute attribute = Attribute(type);
  const int32_t gained = AddExperience(ClassId(), attribute, experience);
  Attributes.Set(type, attribute);
  // One message goes out per call, with the level finally reached, even if several were gained.
  if (gained > 0 && Connected())
    Target<&PlayerAttributeModule::TargetAdvancedAttributeMessageEffect>(type, attribute.Level);
}

void PlayerAttributeModule::LooseExperienceInAllAttributes(float lossPercentage,
                                                           ItemIdentifier amulet) {
  SERVER_ONLY();
  // In whole percent, so that the reductions add up exactly.
  int32_t reductionPercent = 0;
  // The premium share adds to that of an amulet, and a single identifier can match just one of the
  // two amulets. The largest sum is 30 + 56 = 86, so the factor below stays positive.
  if (gear_ && gear_->HasPremium()) reductionPercent += 30;
  if (amulet == ItemIdentifier::BlessedAmulet) reductionPercent += 28;
  if (amulet == ItemIdentifier::DivineAmulet) reductionPercent += 56;
  for (AttributeType type : kLossOrder) {
    const PlayerAttribute* held = Attributes.TryGet(type);
    if (!held || held->Level < 1 || held->Experience < 1) continue;
    // Two percentages are multiplied, hence the division by 10000. With a loss of 10 percent,
    // 20,000 experience and premium alone, this is 70 * 10 * 20,000 / 10,000 = 1,400, or 7
    // percent.
    const double share = (100.0 - reductionPercent) * lossPercentage *
                         static_cast<double>(held->Experience) / 10000.0;
    // Casting a double beyond the 64-bit range is undefined, so a huge share becomes the cap
    // first. A share below one point is cut to 0 and takes nothing.
    const int64_t loss = share >= 9.2e18 ? kMaxExperience : static_cast<int64_t>(share);
    if (loss <= 0) continue;
    PlayerAttribute attribute = *held;
    const int32_t lost = RemoveExperience(ClassId(), attribute, loss);
    Attributes.Set(type, attribute);
    if (lost > 0 && Connected())
      Target<&PlayerAttributeModule::TargetLostAttributeLevelMessageEffect>(type, attribute.Level);
  }
}

void PlayerAttributeModule::TargetAdvancedAttributeMessageEffect(AttributeType type,
                                                                 int32_t level) {
  ShowAttributeMessage("you_advanced_attribute_level_message", type, level, {1, 1, 1, 1}, true);
}

void PlayerAttributeModule::TargetLostAttributeLevelMessageEffect(AttributeType type,
                                                                  int32_t level) {
  ShowAttributeMessage("you_lost_attribute_level_message", type, level, {1, 0, 0, 1}, false);
}

void PlayerAttributeModule::ShowAttributeMessage(std::string_view key, AttributeType type,
                                                 int32_t level, engine::Color colour,
                                                 bool levelUpEffect) {
  auto* player = GetComponent<PlayerModule>();
  if (!player) return;
  auto* language = engine().FindSingleton<LanguageModule>();
  // Without a language module the key itself is shown in place of the translated text.
  auto text = [&](std::string_view k) {
    return language ? language->GetText(k) : std::string(k);
  };
  // The level is the first argument and the attribute's name the second. The translated messages
  // have to count their placeholders in that order.
  const std::string message =
      engine::text::TextFormat::Format(text(key), {level, text(AttributeKey(type))});
  player->ShowTextEffect(message, colour);
  // Called as a plain method instead of through Rpc, so it runs on this client and is not sent to
  // others.
  if (levelUpEffect) player->RpcShowEffect(EffectIdentifier::TrainingLevelUp);
}

void PlayerAttributeModule::RegisterRemoteCalls(
    engine::net::RemoteCalls<PlayerAttributeModule>& calls) {
  calls.Target<&PlayerAttributeModule::TargetAdvancedAttributeMessageEffect>(
      "TargetAdvancedAttributeMessageEffect");
  calls.Target<&PlayerAttributeModule::TargetLostAttributeLevelMessageEffect>(
      "TargetLostAttributeLevelMessageEffect");
}

void PlayerAttributeModule::Update() {
  // A dead player neither eats nor recovers, while the clock runs on. After a revival each overdue
  // timer fires once in the next frame, not once per missed interval.
  if (isServer() && stats_ && stats_->Alive.Value()) Recover();
}

// Each timer restarts whether or not the food allowed the gain. A class without a recovery
// speed recovers nothing rather than every frame.
void PlayerAttributeModule::Recover() {
  const double now = engine().time().time;
  // Food is used up before the fed test below, so recovery in the same frame sees what is left
  // after the meal. It is consumed even by a player without a class.
  if (now - lastFoodConsumptionTime_ >= foodConsumptionInterval) {
    lastFoodConsumptionTime_ = now;
    stats_->ConsumeFood();
  }
  if (!playerClass_) return;
  const bool fed = stats_->Food.Value() > 0;
  // The recovery speeds are intervals in seconds, so a smaller number recovers faster. With a mana
  // speed of 3, a fed player gains 2 mana every 3 seconds.
  const auto due = [now](double last, float interval) {
    return interval > 0 && now - last >= interval;
  };
  if (due(lastHealthRecoveryTime_, playerClass_->HealthRecoverySpeed)) {
    lastHealthRecoveryTime_ = now;
    if (fed) stats_->UpdateHealth(nullptr, stats_->Health.Value() + 1);
  }
  if (due(lastManaRecoveryTime_, playerClass_->ManaRecoverySpeed)) {
    lastManaRecoveryTime_ = now;
    if (fed) stats_->UpdateMana(stats_->Mana.Value() + 2);
  }
  if (due(lastStaminaRecoveryTime_, playerClass_->StaminaRecoverySpeed)) {
    lastStaminaRecoveryTime_ = now;
    if (fed) stats_->UpdateStamina(stats_->Stamina.Value() + 1);
  }
}

// Without gear the power is 0, which leaves the callers' results unchanged.
int32_t PlayerAttributeModule::SigilPower(SigilIdentifier sigil) const {
  return gear_ ? gear_->SigilPower(sigil) : 0;
}

int32_t PlayerAttributeModule::AttributeValue(AttributeType type) const {
  const PlayerAttribute* held = Attributes.TryGet(type);
  // An attribute without an entry counts as level 0 here, not as the minimum level, and the
  // reading does not create one.
  return Saturate(int64_t{held ? held->Level : 0} + (gear_ ? gear_->AttributeBonus(type) : 0));
}

int32_t PlayerAttributeModule::Dodge() const {
  return Saturate(int64_t{5} + SigilPower(SigilIdentifier::Dodge));
}

// Each step works on the result of the one before, so their order matters. From 200, a velocity of
// 10 gives 220, a slowdown of 50 percent gives 110, and a speed boost of 30 gives 140. Adding the
// boost before the slowdown would give 125.
float PlayerAttributeModule::Speed() const {
  if (!stats_ || !stats_->Alive.Value()) return 0;
  if (conditions_ && conditions_->Paralyzed.Value()) return 0;
  const int32_t gain = playerClass_ ? playerClass_->SpeedGainPerLevel : 0;
  // This first limit applies to the speed from levels alone. Sigils, boosts and gear can still
  // lift the result above it, up to the full limit at the end.
  int32_t s = std::clamp(Grown(GameSettings::PlayerBaseSpeed, Level(), gain), 0,
                         GameSettings::MaxPlayerBaseSpeed);
  const auto f = [](int32_t v) { return static_cast<float>(v); };
  if (const int32_t velocity = SigilPower(SigilIdentifier::Velocity))
    s = AddRounded(s, f(velocity) / 100.0f * f(s));
  if (conditions_ && conditions_->SlowSpeedModifier.Value() != 0)
    s = AddRounded(s, -(conditions_->SlowSpeedModifier.Value() / 100.0f * f(s)));
  // The penalty grows with each slot over capacity and stops growing at 20 slots. It is a share of
  // the speed reached so far.
  if (const int32_t over = gear_ ? gear_->OverCapacitySlots() : 0; over > 0)
    s = AddRounded(s, -(f(std::min(over, 20)) * GameSettings::MovementSpeedOverweightPenalty * f(s)));
  // The boost and the gear's adjustment are flat amounts added after the percentages, so slowdown
  // and overweight do not shrink them.
  if (conditions_) s = Saturate(int64_t{s} + conditions_->SpeedBoost.Value());
  if (const float adjusted = gear_ ? gear_->AdjustedSpeed() : 0; adjusted != 0)
    s = AddRounded(s, adjusted);
  // Strong penalties could push the sum below zero, so the result is held between standing still
  // and the full limit.
  return static_cast<float>(
      std::clamp(s, 0, static_cast<int32_t>(GameSettings::MaxPlayerFullSpeed)));
}

void PlayerAttributeModule::LoadAttributes(
    const std::vector<ApiPlayerAttributeResult>& attributes) {
  SERVER_ONLY();
  for (const ApiPlayerAttributeResult& saved : attributes) {
    const auto type = static_cast<AttributeType>(saved.AttributeId);
    // The saved level is taken as it is, raised to the minimum if lower, and not worked out again
    // from the experience.
    const PlayerAttribute attribute{
        .AttributeType = type,
        .Experience = saved.Experience,
        .Level = std::max(saved.Level, GameSettings::MinAttributeLevel)};
    // Add refuses a type that is already present. The load therefore expects an empty dictionary:
    // an entry created earlier would win over the saved one and be logged as a duplicate.
    if (!Attributes.Add(type, attribute))
      engine::Log::Warning("Attribute {} is saved twice; the first entry is kept",
                           saved.AttributeId);
  }
}

std::vector<ApiPlayerAttributeResource> PlayerAttributeModule::AttributeRecords() const {
  std::vector<ApiPlayerAttributeResource> records;
  records.reserve(Attributes.size());
  for (const auto& [type, attribute] : Attributes)
    records.push_back({.AttributeId = static_cast<int32_t>(type),
                       .Experience = attribute.Experience,
                       .Level = attribute.Level});
  return records;
}

// This is the character's own level from the stats, not that of an attribute. Without stats it is
// 0, which leaves the base values alone.
int32_t PlayerAttributeModule::Level() const { return stats_ ? stats_->Level.Value() : 0; }

int32_t PlayerAttributeModule::MaxHealth() const {
  int32_t value = Grown(GameSettings::BaseMaxHealth, Level(),
                        playerClass_ ? playerClass_->HealthGainPerLevel : 0);
  // The percentages compound instead of adding up. From 200, a Life power of 10 gives 220 and a
  // health boost of 50 then gives 330, where a joint 60 percent would give 320.
  value = AddPercent(value, static_cast<float>(SigilPower(SigilIdentifier::Life)));
  if (conditions_) value = AddPercent(value, static_cast<float>(conditions_->HealthBoost.Value()));
  return value;
}

int32_t PlayerAttributeModule::MaxMana() const {
  int32_t value =
      Grown(GameSettings::BaseMaxMana, Level(), playerClass_ ? playerClass_->ManaGainPerLevel : 0);
  // Mana has no sigil step, so the condition's boost applies directly to the value from level and
  // class.
  if (conditions_) value = AddPercent(value, static_cast<float>(conditions_->ManaBoost.Value()));
  return value;
}

int32_t PlayerAttributeModule::MaxStamina() const {
  int32_t value = Grown(GameSettings::BaseMaxStamina, Level(),
                        playerClass_ ? playerClass_->StaminaGainPerLevel : 0);
  if (conditions_) value = AddPercent(value, conditions_->StaminaBoost.Value());
  return value;
}

bool PlayerAttributeModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                     std::string&) {
  // A repeated attribute is merely logged, so this part does not make a character's load fail, and
  // the error text stays untouched.
  LoadAttributes(loaded.Attributes);
  return true;
}

void PlayerAttributeModule::SaveTo(ApiSavePlayerResource& record) const {
  // The record's list is replaced as a whole. It holds just the attributes that have an entry, so
  // an untrained one may be absent, and Attribute creates it again when needed.
  record.Attributes = AttributeRecords();
}


}  // namespace game
