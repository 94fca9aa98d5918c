/*
 * Answers identifier lookups from one immutable set of content definitions, which the component
 * either loads from a folder when it wakes or is handed at construction. Awake also settles which
 * instance serves the engine: the first registers itself, a later one destroys its own object, and
 * OnDestroy withdraws only the registered one. The getters hand a list and a key to small
 * templates that scan from the front and return a pointer into that list, or null. Results
 * therefore point into the shared databases and stay valid only while something keeps those alive;
 * the module holds one share.
 */
#include "game/core/DatabaseModule.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/ContentLoader.h"

namespace game {

namespace {

// Until content is loaded (or on an instance that gave way to the singleton) every lookup finds
// nothing instead of touching a null database.
const std::shared_ptr<const ContentDatabases>& EmptyDatabases() {
  // Built on the first call and then shared by every module without content. The initialisation of
  // a local static is thread-safe, and the const element type keeps one holder from changing what
  // the others see.
  static const auto empty = std::make_shared<const ContentDatabases>();
  return empty;
}

// The two Raw overloads let the search templates treat a list of values and a list of unique_ptr
// alike. For a unique_ptr element overload resolution picks the second as the more specialised.
// Pass only an element that lives in the list, since the first overload returns its address.
template <typename T>
const T* Raw(const T& value) {
  return &value;
}
template <typename T>
const T* Raw(const std::unique_ptr<T>& value) {
  return value.get();
}

// First match in list order: designers may list an identifier twice, and the earlier wins.
template <typename List, typename Match>
auto FindFirst(const List& list, Match match) -> decltype(Raw(list.front())) {
  // The loop variable has to be a reference: with a copy, Raw would return the address of a local
  // that is gone after the return. A list of pointers must hold no null entry, because the match
  // receives the dereferenced definition.
  for (const auto& entry : list)
    if (match(*Raw(entry))) return Raw(entry);
  return nullptr;
}

// Compares through a pointer to member, so one template serves definitions whose identifier fields
// have different names. The result type follows the list's element type, not the class that
// declares the member. The cost is linear in the length of the list.
template <typename List, typename Id, typename Member>
auto FindById(const List& list, Id id, Member member) {
  return FindFirst(list, [&](const auto& definition) { return definition.*member == id; });
}

// The item alone does not identify an offer, as the same item can be listed in several pack sizes.
// With an item listed in packs of 1 and 10, asking for 10 finds the second offer and asking for 5
// finds null.
const GameShopItem* FindOffer(const std::vector<GameShopItem>& list, ItemIdentifier id,
                              int32_t packSize) {
  return FindFirst(list, [&](const GameShopItem& offer) {
    return offer.ItemId == id && offer.PackSize == packSize;
  });
}

}  // namespace

// Starts on the empty databases, so lookups before Awake return null; the folder is not read here,
// and content errors surface only on waking.
DatabaseModule::DatabaseModule(std::filesystem::path contentFolder)
    : contentFolder_(std::move(contentFolder)), databases_(EmptyDatabases()) {}

// Leaves contentFolder_ empty, which is how Awake knows to keep these databases instead of
// loading. A null pointer is replaced by the empty set, keeping databases_ non-null for every
// getter that dereferences it.
DatabaseModule::DatabaseModule(std::shared_ptr<const ContentDatabases> databases)
    : databases_(databases ? std::move(databases) : EmptyDatabases()) {}

DatabaseModule::~DatabaseModule() = default;

// Null has two causes: no engine is current, or the current one has no registered module.
DatabaseModule* DatabaseModule::SingletonOrNull() {
  engine::Engine* current = engine::Engine::CurrentOrNull();
  return current ? current->FindSingleton<DatabaseModule>() : nullptr;
}

DatabaseModule& DatabaseModule::Singleton() {
  DatabaseModule* instance = SingletonOrNull();
  if (!instance) throw std::logic_error("no DatabaseModule in the current engine");
  return *instance;
}

void DatabaseModule::Awake() {
  // Asks the engine that owns this component, whereas the static accessors ask the current engine.
  DatabaseModule* live = engine().FindSingleton<DatabaseModule>();
  if (live && live != this) {
    // The whole game object goes, not just this component. Returning here skips both the load and
    // the registration, so the instance already in place keeps serving.
    engine().Destroy(gameObject());
    return;
  }
  // Loaded before it becomes the singleton, so broken content leaves no half-set registry.
  if (!contentFolder_.empty())
    databases_ = std::make_shared<const ContentDatabases>(ContentLoader::Load(contentFolder_));
  engine().SetSingleton<DatabaseModule>(this);
}

void DatabaseModule::OnDestroy() {
  // An instance that gave way is also destroyed, while another one is registered. Without this
  // comparison its end would clear the registration of the live module.
  if (engine().FindSingleton<DatabaseModule>() == this)
    engine().SetSingleton<DatabaseModule>(nullptr);
}

const Item* DatabaseModule::GetItem(ItemIdentifier id) const {
  return FindById(databases_->itemDatabase.Items, id, &Item::ItemId);
}

const StarRank* DatabaseModule::GetStarRank(StarRankIdentifier id) const {
  return FindById(databases_->starRankDatabase.Ranks, id, &StarRank::StarRankId);
}

const Monster* DatabaseModule::GetMonster(MonsterIdentifier id) const {
  return FindById(databases_->monsterDatabase.Monsters, id, &Monster::MonsterId);
}

// The three lists are searched in turn, so an identifier present in both the player and the pet
// list yields the player ability. The caller gets the base type; use the two specific getters when
// the derived type matters.
const Ability* DatabaseModule::GetAbility(AbilityIdentifier id) const {
  if (const Ability* ability = GetPlayerAbility(id)) return ability;
  if (const Ability* ability = GetMonsterAbility(id)) return ability;
  return FindById(databases_->abilityDatabase.PetAbilities, id, &Ability::AbilityId);
}

const PlayerAbility* DatabaseModule::GetPlayerAbility(AbilityIdentifier id) const {
  // AbilityId is named through the base class Ability, yet the result is still a PlayerAbility,
  // because FindById takes its type from the list.
  return FindById(databases_->abilityDatabase.PlayerAbilities, id, &Ability::AbilityId);
}

const MonsterAbility* DatabaseModule::GetMonsterAbility(AbilityIdentifier id) const {
  return FindById(databases_->abilityDatabase.MonsterAbilities, id, &Ability::AbilityId);
}

const Effect* DatabaseModule::GetEffect(EffectIdentifier id) const {
  return FindById(databases_->effectDatabase.Effects, id, &Effect::EffectId);
}

const PlayerClass* DatabaseModule::GetPlayerClass(PlayerClassIdentifier id) const {
  return FindById(databases_->playerClassDatabase.Classes, id, &PlayerClass::PlayerClassId);
}

const Npc* DatabaseModule::GetNpc(NpcIdentifier id) const {
  return FindById(databases_->npcDatabase.Npcs, id, &Npc::NpcId);
}

const Quest* DatabaseModule::GetQuest(QuestIdentifier id) const {
  return FindById(databases_->questDatabase.Quests, id, &Quest::QuestId);
}

const Hunt* DatabaseModule::GetHunt(HuntIdentifier id) const {
  return FindById(databases_->huntingDatabase.Hunts, id, &Hunt::HuntId);
}

const Sigil* DatabaseModule::GetSigil(SigilIdentifier id) const {
  return FindById(databases_->sigilDatabase.Sigils, id, &Sigil::SigilId);
}

const Condition* DatabaseModule::GetCondition(ConditionIdentifier id) const {
  return FindById(databases_->conditionDatabase.Conditions, id, &Condition::ConditionId);
}

const Projectile* DatabaseModule::GetProjectile(ProjectileIdentifier id) const {
  return FindById(databases_->projectileDatabase.Projectiles, id, &Projectile::ProjectileId);
}

const Outfit* DatabaseModule::GetOutfit(OutfitIdentifier id) const {
  return FindById(databases_->outfitDatabase.Outfits, id, &Outfit::OutfitId);
}

const Title* DatabaseModule::GetTitle(TitleIdentifier id) const {
  return FindById(databases_->titleDatabase.Titles, id, &Title::TitleId);
}

const Pet* DatabaseModule::GetPet(PetIdentifier id) const {
  return FindById(databases_->petDatabase.Pets, id, &Pet::PetId);
}

const Quest* DatabaseModule::GetQuestForChest(ChestIdentifier chest) const {
  return FindFirst(databases_->questDatabase.Quests, [&](const Quest& quest) {
    // Quests of different kinds share one list. The pointer form of dynamic_cast gives null for
    // any other kind, so those are passed over instead of throwing. If two chest quests name the
    // same chest, the earlier one is returned.
    const auto* chestQuest = dynamic_cast<const ChestQuest*>(&quest);
    return chestQuest && chestQuest->ChestId == chest;
  });
}

// Each shop has its own list and its own getter: an offer listed only under food is not found
// here, even with the right item and pack size.
const GameShopItem* DatabaseModule::GetGroceryShopItem(ItemIdentifier id, int32_t packSize) const {
  return FindOffer(databases_->gameShopDatabase.GroceryShopItems, id, packSize);
}

const GameShopItem* DatabaseModule::GetFoodShopItem(ItemIdentifier id, int32_t packSize) const {
  return FindOffer(databases_->gameShopDatabase.FoodShopItems, id, packSize);
}

const GameShopItem* DatabaseModule::GetEquipmentShopItem(ItemIdentifier id,
                                                         int32_t packSize) const {
  return FindOffer(databases_->gameShopDatabase.EquipmentShopItems, id, packSize);
}

// PremiumShopItem is a separate type from GameShopItem, so FindOffer cannot take this list; the
// matching rule is the same and has to be kept in step by hand.
const PremiumShopItem* DatabaseModule::GetGemShopItem(ItemIdentifier id, int32_t packSize) const {
  return FindFirst(databases_->premiumShopDatabase.PremiumShopItems,
                   [&](const PremiumShopItem& offer) {
                     return offer.ItemId == id && offer.PackSize == packSize;
                   });
}

// The list getters return references into the databases, not copies. A list keeps authored order
// and repeated identifiers, though a lookup by identifier reaches only the first of them. Without
// content the list is empty.
const std::vector<Hunt>& DatabaseModule::AllHunts() const {
  return databases_->huntingDatabase.Hunts;
}
const std::vector<Sigil>& DatabaseModule::AllSigils() const {
  return databases_->sigilDatabase.Sigils;
}
const std::vector<Outfit>& DatabaseModule::AllOutfits() const {
  return databases_->outfitDatabase.Outfits;
}
const std::vector<Pet>& DatabaseModule::AllPets() const { return databases_->petDatabase.Pets; }
const std::vector<GameShopItem>& DatabaseModule::AllGroceryShopItems() const {
  return databases_->gameShopDatabase.GroceryShopItems;
}
const std::vector<GameShopItem>& DatabaseModule::AllFoodShopItems() const {
  return databases_->gameShopDatabase.FoodShopItems;
}
const std::vector<GameShopItem>& DatabaseModule::AllEquipmentShopItems() const {
  return databases_->gameShopDatabase.EquipmentShopItems;
}
const std::vector<PremiumShopItem>& DatabaseModule::AllPremiumShopItems() const {
  return databases_->premiumShopDatabase.PremiumShopItems;
}

}  // namespace game
