/*
 * Plain holders that the content loader fills entry by entry and returns as one ContentDatabases
 * value. Kinds with subclasses sit behind unique_ptr because storing them by value would slice
 * them to their base and lose the overrides and extra fields. Those members also make the whole
 * set movable but not copyable.
 */
#pragma once
#include <memory>
#include <vector>

#include "game/core/definitions/Ability.h"
#include "game/core/definitions/Condition.h"
#include "game/core/definitions/Effect.h"
#include "game/core/definitions/Hunt.h"
#include "game/core/definitions/Item.h"
#include "game/core/definitions/Monster.h"
#include "game/core/definitions/Npc.h"
#include "game/core/definitions/Outfit.h"
#include "game/core/definitions/Pet.h"
#include "game/core/definitions/PlayerClass.h"
#include "game/core/definitions/Projectile.h"
#include "game/core/definitions/Quest.h"
#include "game/core/definitions/ShopItems.h"
#include "game/core/definitions/Sigil.h"
#include "game/core/definitions/StarRank.h"
#include "game/core/definitions/Title.h"

// The definition databases, one per content file, each with its list or lists in authored
// order. Kinds with subclasses are held by pointer.

namespace game {

// Owns the items. A plain pointer to an Item stays good while the vector grows, since growth moves
// the unique_ptr and not the object.
struct ItemDatabase {
  std::vector<std::unique_ptr<Item>> Items;
};
struct StarRankDatabase {
  std::vector<StarRank> Ranks;
};
// Held by value, so a pointer to a Monster is good only until the vector grows; take such pointers
// after loading.
struct MonsterDatabase {
  std::vector<Monster> Monsters;
};
// Three lists, although all three use AbilityIdentifier: a reference names the list it means and
// is checked against that one alone.
struct AbilityDatabase {
  std::vector<std::unique_ptr<PlayerAbility>> PlayerAbilities;
  std::vector<std::unique_ptr<MonsterAbility>> MonsterAbilities;
  std::vector<std::unique_ptr<PetAbility>> PetAbilities;
};
struct EffectDatabase {
  std::vector<Effect> Effects;
};
struct PlayerClassDatabase {
  std::vector<PlayerClass> Classes;
};
struct NpcDatabase {
  std::vector<Npc> Npcs;
};
struct QuestDatabase {
  std::vector<std::unique_ptr<Quest>> Quests;
};
struct HuntingDatabase {
  std::vector<Hunt> Hunts;
};
struct SigilDatabase {
  std::vector<Sigil> Sigils;
};
// A plain Condition may stand here beside its subclasses.
struct ConditionDatabase {
  std::vector<std::unique_ptr<Condition>> Conditions;
};
struct GameShopDatabase {
  std::vector<GameShopItem> GroceryShopItems;
  std::vector<GameShopItem> FoodShopItems;
  std::vector<GameShopItem> EquipmentShopItems;
};
struct ProjectileDatabase {
  std::vector<Projectile> Projectiles;
};
struct OutfitDatabase {
  std::vector<Outfit> Outfits;
};
struct TitleDatabase {
  std::vector<Title> Titles;
};
struct PetDatabase {
  std::vector<Pet> Pets;
};
struct PremiumShopDatabase {
  std::vector<PremiumShopItem> PremiumShopItems;
};

// Owns the definitions of a whole load. Whatever keeps pointers or references into the lists must
// not outlive it.
struct ContentDatabases {
  ItemDatabase itemDatabase;
  StarRankDatabase starRankDatabase;
  MonsterDatabase monsterDatabase;
  AbilityDatabase abilityDatabase;
  EffectDatabase effectDatabase;
  PlayerClassDatabase playerClassDatabase;
  NpcDatabase npcDatabase;
  QuestDatabase questDatabase;
  HuntingDatabase huntingDatabase;
  SigilDatabase sigilDatabase;
  ConditionDatabase conditionDatabase;
  GameShopDatabase gameShopDatabase;
  ProjectileDatabase projectileDatabase;
  OutfitDatabase outfitDatabase;
  TitleDatabase titleDatabase;
  PetDatabase petDatabase;
  PremiumShopDatabase premiumShopDatabase;
};

}  // namespace game
