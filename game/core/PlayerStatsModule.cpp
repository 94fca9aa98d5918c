/*
 * Runs a character's vitals, experience, death and return to life on the server, and turns the
 * synced values into feedback on clients. Damage ends in UpdateHealth, which clamps and calls
 * Death at zero; Death credits the killer, consumes an amulet, takes experience and drops items,
 * in that order. Two ways lead back, a delayed respawn at a spot and an immediate revive in place,
 * and respawning_ keeps them apart. Experience changes the total first, and the level is then
 * derived from it through one cubic curve. Sibling components are optional and looked up when
 * needed, except the source of the maxima, which Awake caches.
 */
#include "game/core/IPlayerQuests.h"
#include "game/core/PlayerStatsModule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rounding.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/SideGuards.h"
#include "engine/physics/Collider2D.h"
#include "game/core/GameSettings.h"
#include "game/core/IOwnedCreature.h"
#include "game/core/IPlayerInventory.h"
#include "game/core/IStatsFeedback.h"
#include "game/core/IVitalMaxima.h"
#include "game/core/PlayerMapModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsNeighbours.h"
#include "game/core/WireRecords.h"
#include "game/core/definitions/Equipment.h"
#include "game/core/definitions/PlayerContext.h"

namespace game {

namespace {

constexpr int64_t kMaxExperience = std::numeric_limits<int64_t>::max();
// 2^63 is exact as a float, whereas the largest int64_t is not and would round up to this same
// value. Range checks therefore compare against it.
constexpr float kTwoTo63 = 9223372036854775808.0f;

// Adds in 64 bits, so the sum itself can't overflow before it is clamped to the 32-bit range.
int32_t AddClamped(int32_t a, int32_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(
      int64_t{a} + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// An overflow upwards stops at the maximum; one downwards gives 0 rather than the lowest value,
// since a total of experience has no use for negatives.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kMaxExperience : 0;
  return sum;
}

// The experience rules multiply in single precision; the results are held within 64 bits.
int64_t SaturateToInt64(float value) {
  // Converting NaN or an out-of-range float to an integer is undefined behaviour, so those cases
  // are settled before the cast. The upper test is >= because 2^63 itself no longer fits; the
  // lower is < because -2^63 does.
  if (std::isnan(value)) return 0;
  if (value >= kTwoTo63) return kMaxExperience;
  if (value < -kTwoTo63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}
// In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int64_t RoundToInt64(float value) { return SaturateToInt64(std::nearbyint(value)); }
int64_t TruncateToInt64(float value) { return SaturateToInt64(std::trunc(value)); }

bool IsProtectionAmulet(ItemIdentifier id) {
  return id == ItemIdentifier::SacredAmulet || id == ItemIdentifier::BlessedAmulet ||
         id == ItemIdentifier::DivineAmulet;
}

// The highest level whose total still fits in 64 bits; no character gets beyond it.
int32_t HighestLevel() {
  // Searched once, on the first call, and kept for the life of the process.
  static const int32_t highest = [] {
    int32_t low = 1, high = std::numeric_limits<int32_t>::max();
    while (low < high) {
      // Rounding the middle up makes the search end: with low 4 and high 5 it tries 5, where
      // rounding down would try 4 forever. The level at low is known to fit throughout.
      const int32_t mid = low + (high - low + 1) / 2;
      if (PlayerStatsModule::CalculateExperienceToLevelUp(mid) < kMaxExperience)
        low = mid;
      else
        high = mid - 1;
    }
    return low;
  }();
  return highest;
}

// Feedback that needs no text: only the kind is set, the other members keep their defaults.
StatsFeedback Plain(StatsFeedback::Kind kind) {
  StatsFeedback feedback;
  feedback.kind = kind;
  return feedback;
}

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

}  // namespace

void PlayerStatsModule::Awake() { maxima_ = GetComponent<IVitalMaxima>(); }

// Without the component the maxima read 0, and UpdateHealth then clamps to 0 and goes on to Death.
int32_t PlayerStatsModule::MaxHealth() const { return maxima_ ? maxima_->MaxHealth() : 0; }
int32_t PlayerStatsModule::MaxMana() const { return maxima_ ? maxima_->MaxMana() : 0; }
int32_t PlayerStatsModule::MaxStamina() const { return maxima_ ? maxima_->MaxStamina() : 0; }

// ---- vitals

void PlayerStatsModule::AddToHealth(int32_t value) {
  SERVER_ONLY();
  if (value > 0) UpdateHealth(nullptr, AddClamped(Health.Value(), value));
}

void PlayerStatsModule::SubtractFromHealth(engine::GameObject* attacker, int32_t value) {
  SERVER_ONLY();
  // Negating is fine here because value is positive; only the lowest int32_t has no positive
  // counterpart.
  if (value > 0) UpdateHealth(attacker, AddClamped(Health.Value(), -value));
}

void PlayerStatsModule::AddToMana(int32_t value) {
  SERVER_ONLY();
  if (value > 0) UpdateMana(AddClamped(Mana.Value(), value));
}

// A cost above what is left takes nothing: with 10 mana, subtracting 15 asks UpdateMana for -5,
// which it ignores. Callers that need the cost paid must check the balance first. Stamina behaves
// the same way.
void PlayerStatsModule::SubtractFromMana(int32_t value) {
  SERVER_ONLY();
  if (value > 0) UpdateMana(AddClamped(Mana.Value(), -value));
}

void PlayerStatsModule::AddToStamina(int32_t value) {
  SERVER_ONLY();
  if (value > 0) UpdateStamina(AddClamped(Stamina.Value(), value));
}

void PlayerStatsModule::SubtractFromStamina(int32_t value) {
  SERVER_ONLY();
  if (value > 0) UpdateStamina(AddClamped(Stamina.Value(), -value));
}

void PlayerStatsModule::AddToFood(int32_t value) {
  SERVER_ONLY();
  if (value > 0) UpdateFood(AddClamped(Food.Value(), value));
}

// Unlike mana and stamina, food runs down to 0 when more is taken than is left, because UpdateFood
// clamps negatives.
void PlayerStatsModule::SubtractFromFood(int32_t value) {
  SERVER_ONLY();
  if (value > 0) UpdateFood(AddClamped(Food.Value(), -value));
}

void PlayerStatsModule::UpdateHealth(engine::GameObject* attacker, int32_t value) {
  SERVER_ONLY();
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow.
  Health = std::clamp(value, 0, std::max(0, MaxHealth()));
  // Also reached for a character already dead; Death returns at once then, so repeated hits have
  // no further effect.
  if (Health <= 0) Death(attacker);
}

void PlayerStatsModule::UpdateMana(int32_t value) {
  SERVER_ONLY();
  if (value < 0) return;
  Mana = std::min(value, MaxMana());
}

void PlayerStatsModule::UpdateStamina(int32_t value) {
  SERVER_ONLY();
  if (value < 0) return;
  Stamina = std::min(value, MaxStamina());
}

void PlayerStatsModule::UpdateFood(int32_t value) {
  SERVER_ONLY();
  Food = std::clamp(value, 0, GameSettings::MaxFood);
}

void PlayerStatsModule::ConsumeFood() {
  SERVER_ONLY();
  Food.SetLazily(std::clamp(Food.Value() - 1, 0, GameSettings::MaxFood));
}

// ---- experience

int64_t PlayerStatsModule::CalculateExperienceToLevelUp(int32_t desiredLevel) {
  if (desiredLevel < 2) return 0;
  // Far beyond the last level whose total fits; the cube itself still fits below this bound.
  if (desiredLevel > 1'000'000) return kMaxExperience;
  const int64_t l = desiredLevel;
  // The cubic is a multiple of 3 for every level, so dividing first loses nothing.
  const int64_t thirds = (l * l * l - 6 * l * l + 17 * l - 12) / 3;
  int64_t total = 0;
  if (__builtin_mul_overflow(thirds, int64_t{50}, &total)) return kMaxExperience;
  return total;
}

int32_t PlayerStatsModule::LevelForExperience(int64_t experience) {
  // The search stops at the highest level that fits, because every level beyond it reports the
  // same saturated total and would count as reached once experience is at its maximum. A total of
  // 150 gives level 2, as 100 is reached and 200 is not.
  int32_t low = 1, high = HighestLevel();
  while (low < high) {
    const int32_t mid = low + (high - low + 1) / 2;
    if (CalculateExperienceToLevelUp(mid) <= experience)
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}

float PlayerStatsModule::CalculateStarterBonusExp(int32_t level) {
  // The bonus ends in a step: level 1 doubles the gain, level 50 still multiplies by about 1.26,
  // level 51 by 1.
  if (level > 50) return 1.0f;
  return 1.0f + std::exp(-0.0275f * static_cast<float>(level - 1));
}

bool PlayerStatsModule::HasPremium() const {
  const auto* premium = GetComponent<IPlayerPremium>();
  return premium && premium->PremiumDays() >= 1;
}

// The factors apply one after another, with a return to whole numbers between them, so their order
// can change the result. A kill worth 100 at rate 2 becomes 200, and the level 1 bonus of 2 makes
// it 400 before premium and boost.
void PlayerStatsModule::GainExperience(int64_t experience, bool isQuest) {
  SERVER_ONLY();
  if (!Alive || experience <= 0) return;
  if (!isQuest) {
    const float rate = GameSettings::Runtime(engine()).ExperienceMultiplier;
    const int64_t rated = RoundToInt64(rate * static_cast<float>(experience));
    experience =
        TruncateToInt64(static_cast<float>(rated) * CalculateStarterBonusExp(Level.Value()));
  }
  if (HasPremium())
    experience = RoundToInt64(static_cast<float>(experience) * GameSettings::PremiumXPBoost);
  if (const auto* conditions = GetComponent<IPlayerConditions>()) {
    const float boost = conditions->ExperienceBoostFactor();
    // A factor of 0 or less means no boost and leaves the gain as it is, rather than wiping it
    // out.
    if (boost > 0) experience = RoundToInt64(boost * static_cast<float>(experience));
  }
  // A small rate can round the gain down to 0; then neither the total nor the chat is touched.
  if (experience <= 0) return;
  AddLevelExperience(experience);
  if (auto* chat = GetComponent<IPlayerSystemChat>())
    chat->SendSystemMessage("experience_gained_message", {std::to_string(experience)});
}

void PlayerStatsModule::AddLevelExperience(int64_t experience) {
  SERVER_ONLY();
  if (experience <= 0) return;
  Experience = SaturatingAdd(Experience.Value(), experience);
  const int32_t reached = LevelForExperience(Experience.Value());
  if (reached <= Level.Value()) return;
  // The level is written before the refill so that the maxima are read with the new level in
  // place. Several levels gained at once still cause a single refill.
  Level = reached;
  UpdateHealth(nullptr, MaxHealth());
  UpdateMana(MaxMana());
  UpdateStamina(MaxStamina());
  // Tests for at least 10 rather than exactly 10, so a jump from 8 to 12 still brings the quest.
  // AddQuest is called again at each later rise.
  if (Level > 9)
    if (auto* quests = GetComponent<IPlayerQuests>())
      quests->AddQuest(QuestIdentifier::MeetCaptainPollock);
}

void PlayerStatsModule::RemoveLevelExperience(int64_t experience) {
  SERVER_ONLY();
  if (experience <= 0) return;
  // Both operands are non-negative in normal play, so the subtraction can't wrap; a loss above the
  // total leaves 0.
  Experience = std::max<int64_t>(0, Experience.Value() - experience);
  const int32_t reached = LevelForExperience(Experience.Value());
  if (reached >= Level.Value()) return;
  Level = reached;
  if (auto* inventory = GetComponent<IPlayerInventory>())
    inventory->UnequipItemsThatAreTooStrongForPlayer();
}

// ---- death

float PlayerStatsModule::GetLossPercentage() const {
  const int32_t level = Level.Value();
  if (level < 24) return 10.0f;
  // Guards the division below.
  if (Experience.Value() <= 0) return 0.0f;
  const int64_t square = int64_t{level} * (level - 5);
  // Dividing by the total turns a fixed amount into a percentage. At level 100 the product is 9508
  // * 7500 = 71,310,000; CalculateExpLoss multiplies by the total and divides by 100, so about
  // 713,100 experience is lost whatever the total, before reductions.
  return (static_cast<float>(square) + 8.0f) * (50.0f * static_cast<float>(level) + 2500.0f) /
         static_cast<float>(Experience.Value());
}

int64_t PlayerStatsModule::CalculateExpLoss(int32_t level, int64_t totalExp,
                                            ItemIdentifier protectionAmuletId) const {
  SERVER_ONLY_OR(0);
  if (level < GameSettings::ExpLossLevelProtection || totalExp <= 0) return 0;
  // The percentage comes from the module's own Level and Experience, not from the arguments, so
  // pass the current values.
  const float percentage = GetLossPercentage();
  // Premium and amulet reductions add up. The Sacred Amulet has no branch: it does not lower the
  // experience loss, though consuming it still counts for the item drop.
  float reduction = HasPremium() ? GameSettings::PremiumXPLossDeathPenaltyReduction : 0.0f;
  if (protectionAmuletId == ItemIdentifier::DivineAmulet)
    reduction += GameSettings::DivineAmuletXPLossDeathPenaltyReduction;
  else if (protectionAmuletId == ItemIdentifier::BlessedAmulet)
    reduction += GameSettings::BlessedAmuletXPLossDeathPenaltyReduction;
  return TruncateToInt64(percentage * (1.0f - reduction) * static_cast<float>(totalExp) / 100.0f);
}

float PlayerStatsModule::CalculateDropChance(SkullStatus victimSkull, bool amuletConsumed,
                                             int32_t level, bool premium) {
  // Tested first, so a red or black skull overrides the amulet, the level protection and premium
  // alike.
  if (victimSkull == SkullStatus::RedSkull || victimSkull == SkullStatus::BlackSkull)
    return GameSettings::RedOrBlackSkullDropChance;
  if (amuletConsumed || level < GameSettings::DropItemsLevelProtection) return 0.0f;
  return premium ? GameSettings::WhiteOrNoSkullDropChance *
                       GameSettings::PremiumItemLossDeathPenaltyReduction
                 : GameSettings::WhiteOrNoSkullDropChance;
}

void PlayerStatsModule::Death(engine::GameObject* killer) {
  SERVER_ONLY();
  if (!Alive) return;
  // Cleared before anything else, so a nested call to Death during the steps below returns at
  // once.
  Alive = false;
  SetColliderSolid(false);
  // Written directly, not through UpdateHealth, which would call Death again. It matters when
  // Death is called while health remains.
  if (Health > 0) Health = 0;

  auto* standing = GetComponent<IPlayerStanding>();
  // Read up front, so the drop chance uses the skull the character died with.
  const SkullStatus skull = standing ? standing->CurrentSkull() : SkullStatus::NoSkull;
  engine::GameObject* credited = CreditedKiller(killer);
  if (credited && credited != &gameObject() && credited->CompareTag("Player"))
    KillerBookkeeping(*credited);

  // The amulet goes first because both the experience loss and the drop chance depend on which one
  // was consumed.
  const ItemIdentifier amulet = ConsumeProtectionAmulet();
  LoseExperience(amulet);
  if (auto* inventory = GetComponent<IPlayerInventory>())
    inventory->DropItems(
        CalculateDropChance(skull, amulet != ItemIdentifier::None, Level.Value(), HasPremium()));

  if (auto* combat = GetComponent<IPlayerCombatState>()) combat->RemoveLogoutBlock();
  // Comes after the killer's bookkeeping, which still needs to see the white skull to judge
  // whether the kill was justified.
  if (standing) standing->RemoveWhiteSkull();
}

void PlayerStatsModule::KillerBookkeeping(engine::GameObject& killer) {
  const auto* standing = GetComponent<IPlayerStanding>();
  // A kill counts as unjustified when the victim carries no skull, or has no standing component to
  // tell.
  const bool unjustified = !standing || standing->CurrentSkull() == SkullStatus::NoSkull;
  if (auto* killerStanding = killer.GetComponent<IPlayerStanding>()) {
    killerStanding->AddKill(PlayerName.Value(), Level.Value(), unjustified,
                            engine::DateTime::UtcNow());
    killerStanding->UpdateStatusFromKills(unjustified);
  }
  if (auto* killerCombat = killer.GetComponent<IPlayerCombatState>())
    killerCombat->SetLogoutBlock(static_cast<float>(GameSettings::ExtendedLogoutBlockDuration));
  auto* killerGuild = killer.GetComponent<IPlayerGuildCounts>();
  auto* victimGuild = GetComponent<IPlayerGuildCounts>();
  // Guild counts move only between two different guilds; id 0 means no guild.
  if (killerGuild && victimGuild && killerGuild->CurrentGuildId() != 0 &&
      victimGuild->CurrentGuildId() != 0 &&
      killerGuild->CurrentGuildId() != victimGuild->CurrentGuildId()) {
    killerGuild->IncreaseGuildKills();
    victimGuild->IncreaseGuildDeaths();
  }
}

ItemIdentifier PlayerStatsModule::ConsumeProtectionAmulet() {
  auto* inventory = GetComponent<IPlayerInventory>();
  if (!inventory) return ItemIdentifier::None;
  const Equipment* neck = inventory->GetEquipment(EquipmentSlot::Neck);
  if (!neck || !IsProtectionAmulet(neck->ItemId)) return ItemIdentifier::None;
  const PlayerInventoryItem entry = inventory->GetEquippedItem(neck->ItemId);
  // The amulet protects only if it really left the inventory; a failed removal reports None and
  // the full penalty applies.
  if (entry.ItemId == ItemIdentifier::None || !inventory->RemoveEntry(entry))
    return ItemIdentifier::None;
  return neck->ItemId;
}

void PlayerStatsModule::LoseExperience(ItemIdentifier amulet) {
  // Taken before RemoveLevelExperience, which changes the level and total it is computed from.
  // Attributes receive this unreduced percentage together with the amulet.
  const float percentage = GetLossPercentage();
  const int64_t loss = CalculateExpLoss(Level.Value(), Experience.Value(), amulet);
  // A character under the level protection stops here, so its attributes are spared as well.
  if (loss <= 0) return;
  RemoveLevelExperience(loss);
  if (auto* attributes = GetComponent<IPlayerAttributeLoss>())
    attributes->LooseExperienceInAllAttributes(percentage, amulet);
}

void PlayerStatsModule::SetColliderSolid(bool solid) {
  // A trigger reports contacts without blocking, so others can walk through the dead.
  if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetIsTrigger(!solid);
}

// ---- back to life

void PlayerStatsModule::CmdRespawnPlayer() {
  SERVER_ONLY();
  if (Alive || respawning_) return;
  // Set before the routine starts, so a second request or a revive during the delay is refused.
  respawning_ = true;
  TeleportToRespawnSpot();
  if (auto* combat = GetComponent<IPlayerCombatState>()) combat->RemoveLogoutBlock();
  StartRoutine(RespawnRoutine());
}

engine::Routine PlayerStatsModule::RespawnRoutine() {
  // The character is already at the spot but stays dead for this wait, which runs in real time,
  // independent of the time scale.
  co_await engine::WaitForSecondsRealtime(respawnDelay);
  respawning_ = false;
  const auto* standing = GetComponent<IPlayerStanding>();
  if (standing && standing->CurrentSkull() == SkullStatus::BlackSkull) {
    UpdateHealth(nullptr, 40);
    UpdateMana(0);
    UpdateStamina(0);
  } else {
    // Rounded up, so a maximum of 150 gives 38 and any positive maximum leaves at least 1. Mana is
    // not touched on this branch.
    UpdateHealth(nullptr, engine::CeilToInt(static_cast<float>(MaxHealth()) * 0.25f));
    UpdateStamina(MaxStamina());
  }
  // Set after the vitals, so nobody sees a living character with 0 health.
  Alive = true;
  SetColliderSolid(true);
  if (auto* conditions = GetComponent<IPlayerConditions>()) conditions->StartProtection();
}

void PlayerStatsModule::TeleportToRespawnSpot() {
  std::string spot = "default_respawn_spot";
  if (const auto* combat = GetComponent<IPlayerCombatState>()) spot = combat->GetRespawnSpot();
  if (auto* movement = GetComponent<IPlayerMovement>()) {
    movement->TeleportToSpot(spot);
    return;
  }
  // Without the movement component (bare test objects) the teleport is done here.
  engine::GameObject* target = engine().Find(spot);
  // An unknown spot leaves the character where it is; the respawn itself still goes on.
  if (!target) return;
  const engine::Vector3 at = target->transform().position();
  if (auto* networkTransform = GetComponent<engine::net::NetworkTransform>())
    networkTransform->ServerTeleport({at.x, at.y});
  else
    transform().SetPosition(engine::Vector3(at.x, at.y, 0));
  if (auto* map = GetComponent<PlayerMapModule>()) map->SetCurrentScene(target->scene());
  // The target may lie in another scene, so the map module and the object both move to it along
  // with the position.
  gameObject().SetScene(target->scene());
}

bool PlayerStatsModule::RevivePlayer(engine::GameObject* caster) {
  SERVER_ONLY_OR(false);
  if (Alive || respawning_) return false;
  UpdateHealth(nullptr, MaxHealth());
  UpdateMana(MaxMana());
  UpdateStamina(MaxStamina());
  Alive = true;
  SetColliderSolid(true);
  if (auto* conditions = GetComponent<IPlayerConditions>()) conditions->StartProtection();
  const auto* standing = GetComponent<IPlayerStanding>();
  // Reviving oneself, or a revive without a caster, marks nobody.
  if (caster && caster != &gameObject() && caster->CompareTag("Player") && standing &&
      standing->CurrentSkull() != SkullStatus::NoSkull)
    if (auto* casterStanding = caster->GetComponent<IPlayerStanding>())
      casterStanding->EnterWhiteSkull();
  return true;
}

void PlayerStatsModule::CmdReviveUsingGems() {
  SERVER_ONLY();
  // Checked before the gems are taken: a revive that cannot happen never costs them.
  if (Alive || respawning_) return;
  const auto* standing = GetComponent<IPlayerStanding>();
  if (!standing || standing->CurrentServerType() != ServerType::PvE) return;
  auto* inventory = GetComponent<IPlayerInventory>();
  // Removing the gems is the last condition, so a refusal for any earlier reason costs nothing and
  // too few gems stop the revive here.
  if (!inventory ||
      !inventory->RemoveFromInventory(ItemIdentifier::Gem, GameSettings::ReviveGemPrice,
                                      StarRankIdentifier::None, 0, 0))
    return;
  RevivePlayer(nullptr);
}

void PlayerStatsModule::RegisterRemoteCalls(engine::net::RemoteCalls<PlayerStatsModule>& calls) {
  calls.Command<&PlayerStatsModule::CmdRespawnPlayer>("CmdRespawnPlayer");
  calls.Command<&PlayerStatsModule::CmdReviveUsingGems>("CmdReviveUsingGems");
}

// ---- client getters

namespace {
// Returns 0 for a maximum of 0 or less instead of dividing by it. The results of the Percent
// getters are fractions, 1 meaning full, not 100.
float Fraction(int64_t value, int64_t maximum) {
  return maximum > 0 ? static_cast<float>(value) / static_cast<float>(maximum) : 0.0f;
}
}  // namespace

float PlayerStatsModule::HealthPercent() const { return Fraction(Health.Value(), MaxHealth()); }
float PlayerStatsModule::ManaPercent() const { return Fraction(Mana.Value(), MaxMana()); }
float PlayerStatsModule::StaminaPercent() const { return Fraction(Stamina.Value(), MaxStamina()); }

// Gives the next level's total, not what is still missing. At level 2 with 150 experience this is
// 200, the span between the levels is 100, the gain within the level is 50 and the bar stands at
// 0.5.
int64_t PlayerStatsModule::ExperienceToNextLevel() const {
  return CalculateExperienceToLevelUp(AddClamped(Level.Value(), 1));
}

int64_t PlayerStatsModule::ExperienceBetweenNextLevel() const {
  return ExperienceToNextLevel() - CalculateExperienceToLevelUp(Level.Value());
}

int64_t PlayerStatsModule::ExperienceGainedToLevel() const {
  return Experience.Value() - CalculateExperienceToLevelUp(Level.Value());
}

float PlayerStatsModule::ExperiencePercentToNextLevel() const {
  return Fraction(ExperienceGainedToLevel(), ExperienceBetweenNextLevel());
}

// ---- client hooks

void PlayerStatsModule::OnStartClient() {
  // Must precede the call below, since OnAlive does nothing until it is set. Passing the opposite
  // as the old value makes the hook see a change and apply the current state in full.
  clientLoaded = true;
  OnAlive(!Alive.Value(), Alive.Value());
}

// Holds back effects until the scene has been loaded for hookDelayTime seconds, so values arriving
// with the first synchronisation don't appear as damage or level gains.
bool PlayerStatsModule::HooksReady() const {
  const double sceneLoaded = GameSettings::Runtime(engine()).SceneLoadedTime;
  return clientLoaded && engine().time().time - sceneLoaded >= hookDelayTime;
}

void PlayerStatsModule::OnHealth(int32_t oldValue, int32_t newValue) {
  if (!isClient() || !HooksReady() || newValue >= oldValue) return;
  auto* feedback = engine().FindSingleton<IStatsFeedback>();
  if (!feedback) return;
  const float now = static_cast<float>(engine().time().time);
  // Limits blood pools under rapid hits; the haptic pulse below has no such limit and reaches only
  // the player who was hit.
  if (now - lastBloodPoolTime >= GameSettings::BloodPoolInterval) {
    lastBloodPoolTime = now;
    feedback->Show(*this, Plain(StatsFeedback::Kind::BloodPool));
  }
  if (isLocalPlayer()) feedback->Show(*this, Plain(StatsFeedback::Kind::HapticPulse));
}

void PlayerStatsModule::OnLevel(int32_t oldValue, int32_t newValue) {
  if (!isClient() || !HooksReady() || newValue == oldValue) return;
  auto* feedback = engine().FindSingleton<IStatsFeedback>();
  if (!feedback) return;
  if (newValue < oldValue) {
    feedback->Show(*this, {.kind = StatsFeedback::Kind::FloatingText,
                           .key = "level_went_back_message",
                           .args = {std::to_string(newValue)},
                           .colour = kRed});
    return;
  }
  feedback->Show(*this, {.kind = StatsFeedback::Kind::FloatingText,
                         .key = "level_advanced_message",
                         .args = {std::to_string(newValue)},
                         .colour = kWhite});
  feedback->Show(*this, Plain(StatsFeedback::Kind::LevelUpEffect));
}

void PlayerStatsModule::OnExperience(int64_t oldValue, int64_t newValue) {
  if (!isClient() || !HooksReady() || newValue == oldValue) return;
  auto* feedback = engine().FindSingleton<IStatsFeedback>();
  if (!feedback) return;
  const bool gain = newValue > oldValue;
  const int64_t difference = gain ? newValue - oldValue : oldValue - newValue;
  feedback->Show(*this, {.kind = StatsFeedback::Kind::FloatingText,
                         .key = "+{0}xp",
                         .args = {std::to_string(gain ? difference : -difference)},
                         .colour = gain ? kWhite : kRed});
}

void PlayerStatsModule::OnAlive(bool oldValue, bool newValue) {
  if (!isClient() || !clientLoaded) return;
  // Applied before the comparison and without waiting for HooksReady, because the collider must
  // match the state even when there is nothing to show.
  SetColliderSolid(newValue);
  if (oldValue == newValue) return;
  if (auto* feedback = engine().FindSingleton<IStatsFeedback>())
    feedback->Show(*this,
                   Plain(newValue ? StatsFeedback::Kind::Revived : StatsFeedback::Kind::Died));
}

// ---- record

void PlayerStatsModule::LoadStats(const ApiPlayerResult& player) {
  SERVER_ONLY();
  // Level comes before the vitals, whose caps are read from the maxima further down.
  Level = player.Level;
  Experience = player.Experience;
  PlayerName = player.Name;
  PlayerGender = static_cast<game::Gender>(player.Gender);
  Alive = player.Alive;
  // Food keeps the saved value as it is; only the vitals go through their clamps. A saved health
  // of 0 is no death: the death road never runs at login.
  Food = player.FoodTime;
  Health = std::clamp(player.Health, 0, std::max(0, MaxHealth()));
  UpdateMana(player.Mana);
  UpdateStamina(player.Stamina);
}

// Position is read from the transform at the moment of saving; the rest comes from the synced
// values.
ApiPlayerStatsResource PlayerStatsModule::StatsRecord() const {
  const engine::Vector3 position = transform().position();
  ApiPlayerStatsResource record;
  record.Name = PlayerName;
  record.Alive = Alive;
  record.Level = Level;
  record.Experience = Experience;
  record.PosX = position.x;
  record.PosY = position.y;
  record.Health = Health;
  record.Mana = Mana;
  record.Stamina = Stamina;
  record.Gender = static_cast<int32_t>(PlayerGender.Value());
  record.FoodTime = Food;
  return record;
}

// Has no failure case: the error text is left untouched and the result is true.
bool PlayerStatsModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                 std::string&) {
  LoadStats(loaded.Player);
  return true;
}

void PlayerStatsModule::SaveTo(ApiSavePlayerResource& record) const {
  record.Stats = StatsRecord();
}

}  // namespace game
