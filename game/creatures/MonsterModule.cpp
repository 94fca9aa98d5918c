/*
 * Holds a monster's life from spawn to removal: its stats, health, death, rewards and what clients
 * see of it. On the server Initialize has to run first, and health changes then go through
 * UpdateHealth, which starts Death at 0. Death freezes the body, pays experience and loot to a
 * player killer and schedules the removal. On a client, OnStartClient looks up the definition and
 * builds the skin, and the health and alive handlers play blood and animations. The stats read 0
 * while no definition is set.
 */
#include "game/creatures/MonsterModule.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Rounding.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/SideGuards.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/combat/ConditionModule.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameSettings.h"
#include "game/core/GameUtilities.h"
#include "game/core/ICombatGear.h"
#include "game/core/IPlayerInventory.h"
#include "game/core/IPlayerParty.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/Effect.h"
#include "game/core/definitions/Item.h"
#include "game/core/definitions/Monster.h"
#include "game/creatures/GroundItemModule.h"
#include "game/core/INavigator.h"
#include "game/creatures/MonsterSkinModule.h"
#include "game/world/SpriteColorModule.h"

namespace game {

namespace {

// Nearest and farthest distance from the body at which a piece of loot is placed.
constexpr float kLootMinRadius = 0.08f;
constexpr float kLootMaxRadius = 0.32f;
constexpr int32_t kSkinIdleFrames = 4;
constexpr int32_t kSkinWalkFrames = 4;
constexpr int32_t kSkinAttackFrames = 3;
constexpr int32_t kSkinDeathFrames = 3;

const Effect* EffectOf(EffectIdentifier id) {
  auto* database = DatabaseModule::SingletonOrNull();
  return database ? database->GetEffect(id) : nullptr;
}

// The experience passed in is already the player's own share; the kill itself counts in full for
// each progress component.
void GiveKill(engine::GameObject& player, MonsterIdentifier monster, int32_t experience) {
  if (auto* stats = player.GetComponent<PlayerStatsModule>())
    stats->GainExperience(experience, false);
  for (IKillProgress* progress : player.GetComponents<IKillProgress>())
    progress->OnMonsterKilled(monster);
}

}  // namespace

void MonsterModule::Awake() {
  // The client's copy looks its definition up when it starts; the server in Initialize.
}

int32_t MonsterModule::WithChampion(int32_t value) const {
  if (!IsChampion.Value() || !monster_) return value;
  // The modifier is a percentage added on top: 50 on a value of 120 gives 180. The conversion
  // saturates, so a huge product cannot overflow the cast to int.
  return value + engine::SaturateToInt(monster_->ChampionModifier * static_cast<float>(value) /
                                       100.0f);
}

int32_t MonsterModule::MaxHealth() const { return monster_ ? WithChampion(monster_->MaxHealth) : 0; }
int32_t MonsterModule::Defense() const { return monster_ ? WithChampion(monster_->Defense) : 0; }
int32_t MonsterModule::Armor() const { return monster_ ? WithChampion(monster_->Armor) : 0; }

int32_t MonsterModule::Speed() const {
  if (!monster_) return 0;
  int32_t speed = monster_->Speed;
  // Read every physics step of a moving monster: the lookup is made once.
  if (!conditions_) conditions_ = GetComponent<ConditionModule>();
  if (const ConditionModule* conditions = conditions_) {
    const float slow = conditions->SlowSpeedModifier.Value();
    // The slow comes first and the champion bonus then works on the slowed speed. Speed 100 with a
    // slow of 30 is 70, and a modifier of 50 raises that to 105.
    if (slow != 0) speed -= engine::RoundToInt(slow / 100.0f * static_cast<float>(speed));
  }
  if (IsChampion.Value())
    speed += engine::RoundToInt(monster_->ChampionModifier / 100.0f * static_cast<float>(speed));
  return speed;
}

float MonsterModule::HealthPercent() const {
  const int32_t max = MaxHealth();
  // A fraction from 0 to 1 despite the name; the test avoids a division by zero when there is no
  // definition.
  return max > 0 ? static_cast<float>(Health.Value()) / static_cast<float>(max) : 0.0f;
}

int32_t MonsterModule::KillExperience() const {
  if (!monster_) return 0;
  int32_t experience = monster_->Experience;
  if (IsChampion.Value())
    experience += engine::RoundToInt(monster_->ChampionModifier * static_cast<float>(experience) /
                                     100.0f);
  return experience;
}

float MonsterModule::CalculateExpBonus(int32_t totalMembers) {
  // Each member beyond the first adds 0.2, so three members give 0.4.
  return static_cast<float>(totalMembers - 1) * 0.2f;
}

int32_t MonsterModule::CalculateSharedExperience(float baseExp, int32_t membersCount) {
  if (membersCount < 1) return 0;
  // The pot grows by a fifth for each further member and is then split evenly. For 100 experience
  // one member gets 100, two get 60 each, and three get 140 / 3, rounded to 47.
  return engine::RoundToInt((1.0f + 0.2f * static_cast<float>(membersCount - 1)) * baseExp /
                            static_cast<float>(membersCount));
}

float MonsterModule::DropRate(float baseRate, bool goldCoin, float multiplier,
                              float championModifier, int32_t luckPower) {
  // The factors build on each other. A base of 10 with multiplier 2, champion modifier 50 and luck
  // 20 goes to 20, 30 and then 36. Gold coins skip the multiplier and end at 18. The result may
  // exceed 100, which simply means a certain drop.
  float rate = baseRate;
  if (!goldCoin) rate *= multiplier;
  rate += rate * championModifier / 100.0f;
  if (luckPower > 0) rate += rate * static_cast<float>(luckPower) / 100.0f;
  return rate;
}

void MonsterModule::Initialize(MonsterIdentifier monsterId, engine::Vector2 position) {
  SERVER_ONLY();
  MonsterId = monsterId;
  spawnPosition_ = position;
  auto* database = DatabaseModule::SingletonOrNull();
  monster_ = database ? database->GetMonster(monsterId) : nullptr;
  if (!monster_) engine::Log::Error("monster {} has no definition", static_cast<int>(monsterId));
  const float draw = engine().random().Range(0.0f, 100.0f);
  // Must be settled before the next line, because MaxHealth reads both the definition and
  // IsChampion. Set afterwards, a champion would start with the health of a common monster.
  IsChampion = monster_ && draw < monster_->ChampionVariantChance;
  Health = MaxHealth();
  Alive = true;
}

void MonsterModule::UpdateHealth(int32_t value, engine::GameObject* attacker) {
  SERVER_ONLY();
  // Keeps health between 0 and MaxHealth, so healing cannot overfill it and a large hit cannot
  // take it below 0.
  Health = std::clamp(value, 0, MaxHealth());
  if (Health.Value() <= 0) Death(attacker);
}

void MonsterModule::AddToHealth(int32_t value) {
  SERVER_ONLY();
  // Amounts of 0 or less are ignored here and in SubtractFromHealth, so neither can be turned into
  // the other by a negative value. Healing names no attacker.
  if (value > 0) UpdateHealth(Health.Value() + value, nullptr);
}

void MonsterModule::SubtractFromHealth(int32_t value, engine::GameObject* attacker) {
  SERVER_ONLY();
  if (value > 0) UpdateHealth(Health.Value() - value, attacker);
}

void MonsterModule::Death(engine::GameObject* killer) {
  SERVER_ONLY();
  // Health that reaches 0 again (a heal of 0, a late hit) must not pay the kill twice.
  if (deathRun_) return;
  deathRun_ = true;
  // Death can also be called with health left; this makes the health agree with the dead state.
  if (Health.Value() >= 1) Health = 0;
  Alive = false;
  if (auto* navigator = GetComponent<INavigator>()) navigator->Stop();
  // As a trigger the collider no longer blocks, so others can walk over the body. Kinematic below
  // keeps forces from pushing it.
  if (auto* collider = GetComponent<engine::physics::CircleCollider2D>())
    collider->SetIsTrigger(true);
  if (auto* body = GetComponent<engine::physics::Rigidbody2D>()) {
    body->SetVelocity({0, 0});
    body->SetBodyType(engine::physics::RigidbodyType2D::Kinematic);
  }
  // Without a player as killer there is neither experience nor loot. The test of monster_ also
  // protects DropLoot, which reads the definition without checking it.
  if (killer && killer->tag() == "Player" && monster_) {
    ShareExperience(*killer, KillExperience());
    if (auto* inventory = killer->GetComponent<IPlayerInventory>())
      inventory->AddKillExperienceToEquippedItems();
    DropLoot(*killer);
  }
  // The removal waits, so the body stays visible for a while after the rewards are paid.
  Invoke([this] { DestroyMonster(); }, GameSettings::MonsterDestroyTime);
}

void MonsterModule::ShareExperience(engine::GameObject& killer, int32_t experience) {
  auto* party = killer.GetComponent<IPlayerParty>();
  // A killer without a party gets the full experience, wherever it stands.
  if (!party || !party->InParty()) {
    GiveKill(killer, MonsterId.Value(), experience);
    return;
  }
  const engine::Vector2 here = transform().position();
  std::vector<engine::GameObject*> sharing;
  // Distance is measured from the monster, and a member exactly at the limit still counts. The
  // killer gets no special treatment: too far away, it receives nothing. Members out of range do
  // not thin the shares of the others.
  for (engine::GameObject* member : party->ValidMembers())
    if (member && !member->IsBeingDestroyed() &&
        engine::Vector2::Distance(here, member->transform().position()) <= PartyShareMaxDistance)
      sharing.push_back(member);
  if (sharing.empty()) return;
  // Split by those in range, not by the size of the party: with two of five members near, a kill
  // worth 100 gives 60 to each of the two.
  const int32_t share =
      CalculateSharedExperience(static_cast<float>(experience), static_cast<int32_t>(sharing.size()));
  for (engine::GameObject* member : sharing) GiveKill(*member, MonsterId.Value(), share);
}

void MonsterModule::DropLoot(engine::GameObject& killer) {
  auto& random = engine().random();
  auto* gear = killer.GetComponent<ICombatGear>();
  const int32_t luck = gear ? gear->SigilPower(SigilIdentifier::Luck) : 0;
  const int32_t greed = gear ? gear->SigilPower(SigilIdentifier::Greed) : 0;
  const float multiplier = GameSettings::Runtime(engine()).DropRateMultiplier;
  const float champion = IsChampion.Value() ? monster_->ChampionModifier : 0.0f;
  auto* database = DatabaseModule::SingletonOrNull();
  const engine::Vector3 here = transform().position();
  // Each line rolls for itself, so one kill can drop several items or none.
  for (const Droppable& line : monster_->Loot) {
    const float rate = DropRate(line.DropRate, line.ItemId == ItemIdentifier::GoldCoin, multiplier,
                                champion, luck);
    if (random.Range(0.0f, 100.0f) > rate) continue;
    if (line.DropMaxAmount < 1) continue;
    // Draws from 1 to DropMaxAmount. Greed then adds a percentage: 50 on a quantity of 4 makes 6.
    int32_t quantity = random.Range(1, line.DropMaxAmount + 1);
    if (greed > 0)
      quantity += engine::RoundToInt(static_cast<float>(greed) / 100.0f *
                                     static_cast<float>(quantity));
    const engine::Vector3 at =
        GameUtilities::RandomCircle(here, random.Range(kLootMinRadius, kLootMaxRadius), random);
    const Item* item = database ? database->GetItem(line.ItemId) : nullptr;
    // Stackable items are fixed at one star. Others, and an item the database does not know, get a
    // random rank.
    const StarRankIdentifier rank = item && item->Stackable
                                        ? StarRankIdentifier::OneStar
                                        : GameUtilities::GenerateRandomStarRank(random);
    std::string error;
    engine::GameObject* object = engine().templates().Instantiate(groundItemPrefab, &error);
    // A failed piece is logged and skipped, and the remaining lines still drop.
    if (!object) {
      engine::Log::Error("loot of {} not placed: {}", gameObject().name(), error);
      continue;
    }
    object->transform().SetPosition({at.x, at.y, 0});
    object->SetScene(gameObject().scene());
    auto* ground = object->GetComponent<GroundItemModule>();
    if (!ground) {
      engine::Log::Error("the template {} has no ground item component", groundItemPrefab);
      // The object already exists at this point, so it has to be removed or it would stay behind
      // on the server.
      engine().Destroy(*object);
      continue;
    }
    // The item is set up, with its scene and place, before Spawn hands it to the network. The
    // killer is passed along with it.
    ground->Setup(line.ItemId, rank, quantity, GameSettings::GroundLootDuration, &killer);
    engine::net::NetworkServer::Of(engine()).Spawn(*object);
  }
}

void MonsterModule::DestroyMonster() {
  SERVER_ONLY();
  // Removal goes through the network server, so the object disappears for the observers too and
  // not just here.
  engine::net::NetworkServer::Of(engine()).Destroy(gameObject());
}

void MonsterModule::OnStartClient() {
  if (isServer()) return;
  auto* database = DatabaseModule::SingletonOrNull();
  monster_ = database ? database->GetMonster(MonsterId.Value()) : nullptr;
  // Before the skin exists: a body first seen dead lies as it fell instead of dying again.
  if (!Alive.Value()) OnAlive(true, false);
  // The skin: the definition's sheet in the common monster layout, under the skins container.
  engine::GameObject& skinObject = engine().CreateObject("Skin");
  skinObject.SetParent(&gameObject(), false);
  auto& skin = skinObject.AddComponent<MonsterSkinModule>();
  skin.UseSheetLayout(kSkinIdleFrames, kSkinWalkFrames, kSkinAttackFrames, kSkinDeathFrames);
  if (monster_) skin.sheet = monster_->SkinPrefab;
  // The layout and the sheet are set first because Prepare builds on them. Its last argument says
  // whether the monster is already dead.
  skin.Prepare(IsChampion.Value(), monster_ ? monster_->ChampionModifier : 0, !Alive.Value());
  // OnHealth and RpcSetSkinColor search the children for this component, so without it the skin
  // would neither flash nor take a colour.
  skinObject.AddComponent<SpriteColorModule>();
}

void MonsterModule::BloodPool(bool big) {
  if (auto* prefs = engine().FindSubsystem<GlobalPlayerPrefs>(); prefs && prefs->DisableBloodEffects())
    return;
  const double now = engine().time().time;
  // Small pools are held to one per interval, so a burst of hits leaves one. The big pool of a
  // death skips the limit and leaves the timer alone.
  if (!big) {
    if (now - lastBloodPoolTime_ < GameSettings::BloodPoolInterval) return;
    lastBloodPoolTime_ = now;
  }
  ++bloodPools;
  if (const Effect* effect = EffectOf(big ? EffectIdentifier::BigBloodPool : EffectIdentifier::BloodPool))
    effect->PlayAtPosition(transform().position(),
                           monster_ ? std::optional(monster_->BloodColor) : std::nullopt);
}

void MonsterModule::OnHealth(int32_t oldValue, int32_t newValue) {
  // Healing or an unchanged value shows nothing; only a loss draws blood and the red flash.
  if (newValue >= oldValue) return;
  BloodPool(false);
  for (auto* sprite : gameObject().GetComponentsInChildren<SpriteColorModule>())
    sprite->StartColorTransition(engine::Color{1, 0, 0, 1});
}

void MonsterModule::OnAlive(bool oldValue, bool newValue) {
  if (oldValue && !newValue) {
    // Repeats for the client's own body what Death does on the server, since Death does not run
    // here.
    if (auto* body = GetComponent<engine::physics::Rigidbody2D>()) body->SetVelocity({0, 0});
    if (auto* collider = GetComponent<engine::physics::CircleCollider2D>())
      collider->SetIsTrigger(true);
    // The order matters: the running animation is stopped, the death one started, and pausing
    // comes last.
    gameObject().BroadcastMessage("StopCurrentAnimation");
    gameObject().BroadcastMessage("AnimateDeath");
    gameObject().BroadcastMessage("PauseAnimations");
    BloodPool(true);
  } else if (newValue) {
    gameObject().BroadcastMessage("ResumeAnimations");
  }
}

void MonsterModule::RpcAnimateAttack() {
  // An attack message can arrive after the monster has died; the body must not start swinging
  // again.
  if (!Alive.Value()) return;
  ++attackAnimations;
  gameObject().BroadcastMessage("AnimateAttack");
}

void MonsterModule::RpcPlayCastAbilityEffects(engine::net::NetId, AbilityIdentifier) {
  // Neither argument is used: the cast is shown on the monster itself, whoever the target is.
  gameObject().BroadcastMessage("AnimateCast");
}

void MonsterModule::RpcPlayDamageAbilityEffects(engine::net::NetId, AbilityIdentifier, int32_t,
                                                bool, bool) {}

void MonsterModule::RpcShowTextEffect(const std::string& key, engine::Color colour) {
  if (const Effect* effect = EffectOf(EffectIdentifier::AnimatedText))
    effect->PlayText(transform().position(), colour, key);
}

void MonsterModule::RpcShowEffect(EffectIdentifier effect) {
  // Recorded even when no definition is found and nothing is played.
  lastShownEffect = effect;
  if (const Effect* definition = EffectOf(effect)) definition->PlayAtTarget(gameObject());
}

void MonsterModule::RpcPlayConditionEffects(engine::net::NetId, ConditionIdentifier, int32_t,
                                            bool) {}

void MonsterModule::RpcSetSkinColor(engine::Color colour) {
  skinColor = colour;
  for (auto* sprite : gameObject().GetComponentsInChildren<SpriteColorModule>()) {
    // Sets the colour shown now and also the target colour the module keeps, on each sprite below
    // this object.
    sprite->color = colour;
    sprite->UpdateTargetColor(colour);
  }
}

void MonsterModule::RegisterRemoteCalls(engine::net::RemoteCalls<MonsterModule>& calls) {
  calls.Rpc<&MonsterModule::RpcAnimateAttack>("RpcAnimateAttack");
  calls.Rpc<&MonsterModule::RpcPlayCastAbilityEffects>("RpcPlayCastAbilityEffects");
  calls.Rpc<&MonsterModule::RpcPlayDamageAbilityEffects>("RpcPlayDamageAbilityEffects");
  calls.Rpc<&MonsterModule::RpcShowTextEffect>("RpcShowTextEffect");
  calls.Rpc<&MonsterModule::RpcShowEffect>("RpcShowEffect");
  calls.Rpc<&MonsterModule::RpcPlayConditionEffects>("RpcPlayConditionEffects");
  calls.Rpc<&MonsterModule::RpcSetSkinColor>("RpcSetSkinColor");
}

}  // namespace game
