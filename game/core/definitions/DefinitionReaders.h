/*
 * Declares the functions that turn one entry of content data into one typed definition. All of
 * them take the same EntryReader by non-const reference, so a call may change the reader's state,
 * and the result comes back as the return value rather than through a shared database.
 */
#pragma once
#include <memory>

#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/EntryReader.h"

// Loader internals: one reader per definition. Each reads the members of its entry; the caller
// finishes the entry.

namespace game::content {

// Readers returning a unique_ptr hand ownership of a heap object to the caller, while the others
// return the definition by value.
std::unique_ptr<Item> ReadItem(EntryReader& entry);
StarRank ReadStarRank(EntryReader& entry);
Monster ReadMonster(EntryReader& entry);
std::unique_ptr<PlayerAbility> ReadPlayerAbility(EntryReader& entry);
std::unique_ptr<MonsterAbility> ReadMonsterAbility(EntryReader& entry);
std::unique_ptr<PetAbility> ReadPetAbility(EntryReader& entry);
Effect ReadEffect(EntryReader& entry);
PlayerClass ReadPlayerClass(EntryReader& entry);
Npc ReadNpc(EntryReader& entry);
std::unique_ptr<Quest> ReadQuest(EntryReader& entry);
Hunt ReadHunt(EntryReader& entry);
Sigil ReadSigil(EntryReader& entry);
std::unique_ptr<Condition> ReadCondition(EntryReader& entry);
GameShopItem ReadGameShopItem(EntryReader& entry);
Projectile ReadProjectile(EntryReader& entry);
Outfit ReadOutfit(EntryReader& entry);
Title ReadTitle(EntryReader& entry);
Pet ReadPet(EntryReader& entry);
PremiumShopItem ReadPremiumShopItem(EntryReader& entry);

}  // namespace game::content
