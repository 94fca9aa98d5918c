#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Identifiers.h"

namespace game {

class Ability;
class Condition;
class Effect;
class Item;
class MonsterAbility;
class PlayerAbility;
class PlayerClass;
class Quest;
class Sigil;
struct ContentDatabases;
struct GameShopItem;
struct Hunt;
struct Monster;
struct Npc;
struct Outfit;
struct Pet;
struct PremiumShopItem;
struct Projectile;
struct StarRank;
struct Title;

// The registry of content definitions, on client and server alike. Every lookup answers the
// first definition in authored order with that identifier, or null; nothing is ever changed.
// The first instance of an engine is its singleton: a later one destroys its own object.
class DatabaseModule final : public engine::Component {
 public:
  static constexpr const char* kDefaultContentFolder = "content/definitions";

  // Loads the folder's content when it wakes; broken content throws a ContentError that lists
  // every problem found.
  explicit DatabaseModule(std::filesystem::path contentFolder = kDefaultContentFolder);
  // Content already loaded or built.
  explicit DatabaseModule(std::shared_ptr<const ContentDatabases> databases);
  ~DatabaseModule() override;

  // The current engine's registry; a std::logic_error when it has none.
  static DatabaseModule& Singleton();
  static DatabaseModule* SingletonOrNull();

  const Item* GetItem(ItemIdentifier id) const;
  const StarRank* GetStarRank(StarRankIdentifier id) const;
  const Monster* GetMonster(MonsterIdentifier id) const;
  // Player abilities first, then monster, then pet abilities.
  const Ability* GetAbility(AbilityIdentifier id) const;
  const PlayerAbility* GetPlayerAbility(AbilityIdentifier id) const;
  const MonsterAbility* GetMonsterAbility(AbilityIdentifier id) const;
  const Effect* GetEffect(EffectIdentifier id) const;
  const PlayerClass* GetPlayerClass(PlayerClassIdentifier id) const;
  const Npc* GetNpc(NpcIdentifier id) const;
  const Quest* GetQuest(QuestIdentifier id) const;
  const Hunt* GetHunt(HuntIdentifier id) const;
  const Sigil* GetSigil(SigilIdentifier id) const;
  const Condition* GetCondition(ConditionIdentifier id) const;
  const Projectile* GetProjectile(ProjectileIdentifier id) const;
  const Outfit* GetOutfit(OutfitIdentifier id) const;
  const Title* GetTitle(TitleIdentifier id) const;
  const Pet* GetPet(PetIdentifier id) const;

  // Only chest quests match.
  const Quest* GetQuestForChest(ChestIdentifier chest) const;
  // Item and pack size must both match.
  const GameShopItem* GetGroceryShopItem(ItemIdentifier id, int32_t packSize) const;
  const GameShopItem* GetFoodShopItem(ItemIdentifier id, int32_t packSize) const;
  const GameShopItem* GetEquipmentShopItem(ItemIdentifier id, int32_t packSize) const;
  const PremiumShopItem* GetGemShopItem(ItemIdentifier id, int32_t packSize) const;

  const std::vector<Hunt>& AllHunts() const;
  const std::vector<Sigil>& AllSigils() const;
  const std::vector<Outfit>& AllOutfits() const;
  const std::vector<Pet>& AllPets() const;
  const std::vector<GameShopItem>& AllGroceryShopItems() const;
  const std::vector<GameShopItem>& AllFoodShopItems() const;
  const std::vector<GameShopItem>& AllEquipmentShopItems() const;
  const std::vector<PremiumShopItem>& AllPremiumShopItems() const;

  const ContentDatabases& databases() const { return *databases_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::filesystem::path contentFolder_;
  std::shared_ptr<const ContentDatabases> databases_;
};

}  // namespace game
