/*
 * Turns one JSON entry into one definition, with a reading function for each type of content. The
 * Kind written in the entry picks the class; the common fields are then asked for by name, and a
 * subclass's fields are read where a dynamic_cast finds the object to be of that class. Reference
 * calls say what sort of thing is meant and leave the lookup to the loader, since the target may
 * not have been read yet. A fault is thrown out of the function, so the caller gets a whole
 * definition or none. The loader finishes the outer entry, while nested dialogs are finished here.
 */
#include "game/core/definitions/DefinitionReaders.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "game/core/definitions/ConditionKinds.h"
#include "game/core/definitions/MonsterAbilityKinds.h"
#include "game/core/definitions/Dialog.h"
#include "game/core/definitions/DialogKinds.h"
#include "game/core/definitions/Equipment.h"
#include "game/core/definitions/Food.h"
#include "game/core/definitions/PlayerAbilityKinds.h"
#include "game/core/definitions/Potion.h"
#include "game/core/definitions/TeleportScroll.h"

namespace game::content {

namespace {

// A list with one class: Kind may be left out, but may not name another class.
void ExpectKind(EntryReader& entry, std::string_view kind) {
  // An entry without a Kind gets `kind` itself back and so passes the test. In the failing case
  // the key is therefore sure to be there for the message.
  const std::string written = entry.Kind(kind);
  if (written != kind)
    entry.json()["Kind"].Fail(fmt::format("unknown Kind '{}' (expected {})", written, kind));
}

// Pairs the name written in Kind with a function that makes an empty object of that class. An
// initializer_list does not own its elements, so a table is good only for the call it is written
// in.
template <typename Base>
using KindTable =
    std::initializer_list<std::pair<std::string_view, std::function<std::unique_ptr<Base>()>>>;

// Compares the written name with the table's names exactly, case included, and makes the object of
// the first match. The fallback stands in for a missing Kind; an empty one matches no row, so the
// lists that pass {} require a Kind in each entry.
template <typename Base>
std::unique_ptr<Base> MakeKind(EntryReader& entry, std::string_view fallback,
                               KindTable<Base> kinds) {
  const std::string written = entry.Kind(fallback);
  for (const auto& [name, make] : kinds)
    if (name == written) return make();
  // Reached only when no row matched. The known names are joined with commas, so the message tells
  // the content's author what could have been written.
  std::string known;
  for (const auto& kind : kinds) known += (known.empty() ? "" : ", ") + std::string(kind.first);
  // Fail leaves by an exception, which is why no return follows it.
  entry.json()["Kind"].Fail(fmt::format("unknown Kind '{}' (one of: {})", written, known));
}

// Shared by quests and hunts. Each reward must name an item, and Quantity is 1 when left out.
// ClassId is read as a list of classes, in spite of its singular name. StarRankId is a plain enum,
// so the loader's reference check does not cover it.
std::vector<Reward> ReadRewards(EntryReader& entry) {
  return entry.ObjectList("Rewards", [](EntryReader& r) {
    Reward reward;
    reward.ItemId = r.RequiredReference<ItemIdentifier>("ItemId", ReferenceKind::Item);
    reward.StarRankId = r.Enum("StarRankId", StarRankIdentifier::None);
    reward.ClassId = r.ReferenceList<PlayerClassIdentifier>("ClassId", ReferenceKind::PlayerClass);
    reward.Quantity = r.Int("Quantity", 1);
    return reward;
  });
}

// --- items

void ReadItemFields(EntryReader& r, Item& item) {
  // The one field here read with a Required call: other entries refer to items by it, and the
  // loader gathers it from each item to check those references.
  item.ItemId = r.RequiredEnum<ItemIdentifier>("ItemId");
  item.ItemIcon = r.String("ItemIcon");
  item.ItemName = r.String("ItemName");
  item.ItemDescription = r.String("ItemDescription");
  item.Sellable = r.Bool("Sellable");
  item.SellValue = r.Int("SellValue");
  item.Stackable = r.Bool("Stackable");
  item.Destructible = r.Bool("Destructible");
  item.Consumable = r.Bool("Consumable");
  item.Droppable = r.Bool("Droppable");
  item.RequiredLevel = r.Int("RequiredLevel");
  // Class identifiers are noted as references, so a class that exists in the enum but has no entry
  // in the classes file is reported.
  item.RequiredPlayerClasses =
      r.ReferenceList<PlayerClassIdentifier>("RequiredPlayerClasses", ReferenceKind::PlayerClass);
  item.ActiveDuration = r.Float("ActiveDuration");
  item.CooldownDuration = r.Float("CooldownDuration");
}

// Runs after the common item fields, for an item whose class is Equipment or derives from it.
void ReadEquipmentFields(EntryReader& r, Equipment& item) {
  item.Attack = r.Int("Attack");
  item.Defense = r.Int("Defense");
  item.Armor = r.Int("Armor");
  item.PetAttack = r.Int("PetAttack");
  item.HitChance = r.Int("HitChance");
  item.Speed = r.Int("Speed");
  item.TwoHanded = r.Bool("TwoHanded");
  // An entry that leaves these out gets the slot None and the type Any.
  item.EquipmentSlot = r.Enum("EquipmentSlot", EquipmentSlot::None);
  item.EquipmentType = r.Enum("EquipmentType", EquipmentType::Any);
  // A boost must name its attribute, since a level alone would not say what it raises.
  item.AttributeBoosts = r.ObjectList("AttributeBoosts", [](EntryReader& b) {
    AttributeBoost boost;
    boost.AttributeId = b.RequiredEnum<AttributeType>("AttributeId");
    boost.BoostLevel = b.Int("BoostLevel");
    return boost;
  });
}

// Makes a T but returns it as a pointer to Item, so all rows of the table in ReadItem have the
// same signature.
template <typename T>
std::unique_ptr<Item> Fresh() {
  return std::make_unique<T>();
}

// --- dialogs

constexpr int kMaxDialogDepth = 64;

// Reads a dialog and, through its options, the dialogs they lead to. The first dialog has depth 0
// and the test below is strict, so depth 64 is still read and depth 65 fails, which allows 65
// levels in all.
std::unique_ptr<Dialog> ReadDialog(EntryReader& r, int depth) {
  // Conversations are trees written inline; a runaway nesting is a broken file, not a crash.
  if (depth > kMaxDialogDepth)
    r.json().Fail(fmt::format("dialogs nested deeper than {}", kMaxDialogDepth));
  // Without a Kind the entry is a plain Dialog. Kinds that add no fields need just their row here
  // and no branch below.
  auto dialog = MakeKind<Dialog>(
      r, "Dialog",
      {{"Dialog", [] { return std::make_unique<Dialog>(); }},
       {"QuestDialog", [] { return std::make_unique<QuestDialog>(); }},
       {"CloseDialog", [] { return std::make_unique<CloseDialog>(); }},
       {"ShowQuestsDialog", [] { return std::make_unique<ShowQuestsDialog>(); }},
       {"AcceptQuestDialog", [] { return std::make_unique<AcceptQuestDialog>(); }},
       {"CompleteQuestDialog", [] { return std::make_unique<CompleteQuestDialog>(); }},
       {"GroceryShopDialog", [] { return std::make_unique<GroceryShopDialog>(); }},
       {"FoodShopDialog", [] { return std::make_unique<FoodShopDialog>(); }},
       {"EquipmentShopDialog", [] { return std::make_unique<EquipmentShopDialog>(); }},
       {"PawnShopDialog", [] { return std::make_unique<PawnShopDialog>(); }},
       {"PremiumShopDialog", [] { return std::make_unique<PremiumShopDialog>(); }},
       {"StorageDialog", [] { return std::make_unique<StorageDialog>(); }},
       {"OfflineTrainingDialog", [] { return std::make_unique<OfflineTrainingDialog>(); }},
       {"TeleportDialog", [] { return std::make_unique<TeleportDialog>(); }}});
  dialog->Hash = r.String("Hash");
  dialog->Title = r.String("Title");
  dialog->Message = r.String("Message");
  dialog->Runnable = r.Bool("Runnable");
  // A QuestDialog may leave its quest out, but a dialog that accepts or completes a quest must
  // name one, hence Reference here and RequiredReference in the next two.
  if (auto* d = dynamic_cast<QuestDialog*>(dialog.get()))
    d->Quest = r.Reference<QuestIdentifier>("Quest", ReferenceKind::Quest);
  if (auto* d = dynamic_cast<AcceptQuestDialog*>(dialog.get()))
    d->AcceptQuestId = r.RequiredReference<QuestIdentifier>("AcceptQuestId", ReferenceKind::Quest);
  if (auto* d = dynamic_cast<CompleteQuestDialog*>(dialog.get()))
    d->CompleteQuestId =
        r.RequiredReference<QuestIdentifier>("CompleteQuestId", ReferenceKind::Quest);
  if (auto* d = dynamic_cast<TeleportDialog*>(dialog.get())) {
    // Required, but only as text: the spot's name is not a reference, so the loader does not look
    // it up.
    d->TeleportSpotName = r.RequiredString("TeleportSpotName");
    d->PremiumRequired = r.Bool("PremiumRequired");
    d->RequiredLevel = r.Int("RequiredLevel");
    d->SetAsRespawnSpot = r.Bool("SetAsRespawnSpot");
  }
  // `depth` is captured by value, and each nested level passes it on increased by one. Sibling
  // options share the same depth, so a wide dialog does not come nearer to the limit.
  dialog->Options = r.ObjectList("Options", [depth](EntryReader& o) {
    DialogOption option;
    option.Caption = o.String("Caption");
    // An option without a Dialog is valid and leads to no further one.
    if (auto next = o.Object("Dialog")) {
      option.Dialog = ReadDialog(*next, depth + 1);
      // The nested dialog has a reader of its own, and the loader calls Finish only on the
      // outermost entry's, so it must be done here.
      next->Finish();
    }
    return option;
  });
  return dialog;
}

// Shared by player, monster and pet abilities. AbilityType is Melee when not written, and the
// conditions are noted as references to the conditions file.
void ReadAbilityFields(EntryReader& r, Ability& ability) {
  ability.AbilityId = r.RequiredEnum<AbilityIdentifier>("AbilityId");
  ability.DefaultAttack = r.Bool("DefaultAttack");
  ability.Reach = r.Float("Reach");
  ability.AbilityType = r.Enum("AbilityType", AbilityType::Melee);
  ability.Conditions = r.ReferenceList<ConditionIdentifier>("Conditions", ReferenceKind::Condition);
  ability.BlockLogout = r.Bool("BlockLogout");
}

// A sample under the content folder: a relative path of plain names that never climbs out of
// it, to a WAV or OGG file.
bool IsContentSample(std::string_view path) {
  // The comparison heeds case, so "hit.WAV" is refused.
  if (!path.ends_with(".wav") && !path.ends_with(".ogg")) return false;
  // Walks the path part by part between slashes. For "sfx/hit.wav", 11 characters long, the first
  // part runs from 0 to 3 and the second from 4 to 11; start then becomes 12 and the loop ends.
  size_t start = 0;
  while (start <= path.size()) {
    // In the last part find gives npos, and min turns that into the path's length.
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    // An empty part comes from a leading slash or from two in a row, so absolute paths fail here.
    // Dots inside a longer name are allowed: "a..b.wav" passes.
    if (part.empty() || part == "." || part == "..") return false;
    // Naming the allowed characters keeps out backslashes, colons and spaces, and with them
    // Windows drive letters and separators. Comparing ranges directly, not through isalnum, keeps
    // the result independent of the locale.
    for (char c : part)
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '_' || c == '-' || c == '.'))
        return false;
    start = end + 1;
  }
  return true;
}

// Reads one element of an effect's sfxSettings; ReadEffect passes this function to ObjectList.
EffectSound ReadEffectSound(EntryReader& r) {
  EffectSound sound;
  sound.sfxAudioClip = r.RequiredString("sfxAudioClip");
  // Checks the form of the path, not whether the file exists. A bad path is thus reported at load
  // time, with its entry, and not when the sound is first wanted.
  if (!IsContentSample(sound.sfxAudioClip))
    r.json()["sfxAudioClip"].Fail(fmt::format(
        "'{}' is not a .wav or .ogg file under the content folder", sound.sfxAudioClip));
  sound.sfxPlayDelay = r.Float("sfxPlayDelay");
  // The isfinite test is needed because a NaN compares false with 0 and would pass the second
  // test; it also refuses infinity.
  if (!std::isfinite(sound.sfxPlayDelay) || sound.sfxPlayDelay < 0)
    r.json()["sfxPlayDelay"].FailExpected("seconds of 0 or more");
  return sound;
}

}  // namespace

// An item must write its Kind, even a plain one, since the fallback is empty. A new item class
// needs a row here, and a branch below if it has fields of its own.
std::unique_ptr<Item> ReadItem(EntryReader& r) {
  auto item = MakeKind<Item>(r, {},
                             {{"Item", Fresh<Item>},
                              {"Equipment", Fresh<Equipment>},
                              {"Weapon", Fresh<Weapon>},
                              {"AetherCore", Fresh<AetherCore>},
                              {"Food", Fresh<Food>},
                              {"HealthPotion", Fresh<HealthPotion>},
                              {"ManaPotion", Fresh<ManaPotion>},
                              {"StaminaPotion", Fresh<StaminaPotion>},
                              {"TeleportScroll", Fresh<TeleportScroll>}});
  ReadItemFields(r, *item);
  // These tests go by inheritance and are separate, not an else-if chain, so an object gets the
  // fields of each class it is an instance of.
  if (auto* equipment = dynamic_cast<Equipment*>(item.get())) ReadEquipmentFields(r, *equipment);
  if (auto* weapon = dynamic_cast<Weapon*>(item.get()))
    weapon->AnimationType = r.Enum("AnimationType", AttackAnimationType::Slash);
  // A core has to name its pet, whereas the effects of food, potions and scrolls may be left out.
  if (auto* core = dynamic_cast<AetherCore*>(item.get()))
    core->PetId = r.RequiredReference<PetIdentifier>("PetId", ReferenceKind::Pet);
  if (auto* food = dynamic_cast<Food*>(item.get())) {
    food->FoodPower = r.Int("FoodPower");
    food->UsageEffectId = r.Reference<EffectIdentifier>("UsageEffectId", ReferenceKind::Effect);
  }
  // The cast takes in whatever derives from Potion, so a further potion class needs only its row
  // in the table.
  if (auto* potion = dynamic_cast<Potion*>(item.get())) {
    potion->RecoveryPower = r.Int("RecoveryPower");
    potion->RecoveryEffectId =
        r.Reference<EffectIdentifier>("RecoveryEffectId", ReferenceKind::Effect);
  }
  if (auto* scroll = dynamic_cast<TeleportScroll*>(item.get()))
    scroll->TeleportEffectId =
        r.Reference<EffectIdentifier>("TeleportEffectId", ReferenceKind::Effect);
  return item;
}

// A star rank holds plain values and no references, so it cannot fail the loader's reference
// check.
StarRank ReadStarRank(EntryReader& r) {
  ExpectKind(r, "StarRank");
  StarRank rank;
  rank.StarRankId = r.RequiredEnum<StarRankIdentifier>("StarRankId");
  rank.Frame = r.String("Frame");
  rank.Background = r.String("Background");
  // The object's own colour is passed as the fallback, so the default is kept in one place, the
  // struct. Monsters and conditions do the same.
  rank.BackgroundColor = r.Color("BackgroundColor", rank.BackgroundColor);
  rank.FrameColor = r.Color("FrameColor", rank.FrameColor);
  rank.ItemBoostRate = r.Float("ItemBoostRate");
  rank.SigilBoostPercent = r.Float("SigilBoostPercent");
  rank.MaxItemLevel = r.Int("MaxItemLevel");
  rank.MaxItemRuneSlots = r.Int("MaxItemRuneSlots");
  return rank;
}

// Only MonsterId is required at the top level. The abilities and the loot are lists of small
// objects whose own identifiers are required references.
Monster ReadMonster(EntryReader& r) {
  ExpectKind(r, "Monster");
  Monster monster;
  monster.MonsterId = r.RequiredEnum<MonsterIdentifier>("MonsterId");
  monster.Avatar = r.String("Avatar");
  monster.SkinPrefab = r.String("SkinPrefab");
  monster.HudAnchor = r.Vector2("HudAnchor");
  monster.BloodColor = r.Color("BloodColor", monster.BloodColor);
  monster.Name = r.String("Name");
  monster.Experience = r.Int("Experience");
  monster.MaxHealth = r.Int("MaxHealth");
  monster.Speed = r.Int("Speed");
  monster.Defense = r.Int("Defense");
  monster.Armor = r.Int("Armor");
  monster.ChampionVariantChance = r.Float("ChampionVariantChance");
  monster.ChampionModifier = r.Float("ChampionModifier");
  monster.IsTrainingMonster = r.Bool("IsTrainingMonster");
  // The damage range, interval and chance belong to this monster's use of the ability, so two
  // monsters can share one ability with different numbers. The reference is checked against the
  // monster abilities; a player ability's identifier would be reported as missing.
  monster.Abilities = r.ObjectList("Abilities", [](EntryReader& a) {
    MonsterAbilitySetup setup;
    setup.AbilityId =
        a.RequiredReference<AbilityIdentifier>("AbilityId", ReferenceKind::MonsterAbility);
    setup.MinDamage = a.Int("MinDamage");
    setup.MaxDamage = a.Int("MaxDamage");
    setup.Interval = a.Float("Interval");
    setup.Chance = a.Float("Chance");
    return setup;
  });
  // DropMaxAmount is 1 when left out, so a loot entry needs just its item and its rate.
  monster.Loot = r.ObjectList("Loot", [](EntryReader& l) {
    Droppable drop;
    drop.ItemId = l.RequiredReference<ItemIdentifier>("ItemId", ReferenceKind::Item);
    drop.DropRate = l.Float("DropRate");
    drop.DropMaxAmount = l.Int("DropMaxAmount", 1);
    return drop;
  });
  return monster;
}

namespace {

// The counterpart of Fresh for the table in ReadPlayerAbility, where the common type is a pointer
// to PlayerAbility.
template <typename T>
std::unique_ptr<PlayerAbility> FreshAbility() {
  return std::make_unique<T>();
}

// Reads from the ability's own entry, not from a nested object: in the file these keys stand
// beside the ability's other fields, although in memory they are grouped in AreaEffects.
AreaEffects ReadAreaEffects(EntryReader& r) {
  AreaEffects area;
  area.areaEffectId = r.Reference<EffectIdentifier>("areaEffectId", ReferenceKind::Effect);
  area.areaEffectAmount = r.Int("areaEffectAmount");
  area.areaEffectInterval = r.Float("areaEffectInterval");
  area.areaEffectTarget = r.Enum("areaEffectTarget", AreaEffectTarget::Caster);
  return area;
}

// Fills the damage side of an area ability. The two amounts, areaEffectAmount and
// damageImpactAmount, are separate keys, so the effects shown and the impacts dealt can differ in
// number.
void ReadAreaAttack(EntryReader& r, PlayerAreaAttack& a) {
  a.area = ReadAreaEffects(r);
  a.damageImpactAmount = r.Int("damageImpactAmount");
  a.damageImpactInterval = r.Float("damageImpactInterval");
  a.firstDamageImpactDelay = r.Float("firstDamageImpactDelay");
  a.damageEffectId = r.Reference<EffectIdentifier>("damageEffectId", ReferenceKind::Effect);
  a.showMultipleDamageEffects = r.Bool("showMultipleDamageEffects");
}

// The area healing and boost fields carry the kind's word: healingImpactAmount, boost...
void ReadAreaSupport(EntryReader& r, PlayerAreaSupport& a, const std::string& word,
                     const std::string& Word) {
  // With "healing" and "Healing" the keys below become healingImpactAmount, healingImpactInterval,
  // firstHealingImpactDelay, healingEffectId and showMultipleHealingEffects. Both spellings are
  // passed because the word starts some keys and stands inside others; the two must agree.
  a.area = ReadAreaEffects(r);
  a.impactAmount = r.Int(word + "ImpactAmount");
  a.impactInterval = r.Float(word + "ImpactInterval");
  a.firstImpactDelay = r.Float("first" + Word + "ImpactDelay");
  a.impactEffectId = r.Reference<EffectIdentifier>(word + "EffectId", ReferenceKind::Effect);
  a.showMultipleImpactEffects = r.Bool("showMultiple" + Word + "Effects");
}

// Only castEffectId has a fixed key. With the word "creation" the others are creationEffectId and
// creationDelay, and both land in the same members whatever the word.
void ReadSelfKind(EntryReader& r, PlayerSelfAbility& a, const std::string& word) {
  a.castEffectId = r.Reference<EffectIdentifier>("castEffectId", ReferenceKind::Effect);
  a.impactEffectId = r.Reference<EffectIdentifier>(word + "EffectId", ReferenceKind::Effect);
  a.delay = r.Float(word + "Delay");
}

// Adds the fields that belong to the ability's class. A class that derives from another one tested
// here runs both branches, so the tests must not become an else-if chain. An ability that matches
// none of them keeps just its common fields.
void ReadPlayerAbilityKind(EntryReader& r, PlayerAbility& ability) {
  if (auto* a = dynamic_cast<PlayerTargetAreaAttack*>(&ability)) a->AreaRange = r.Float("AreaRange");
  if (auto* a = dynamic_cast<PlayerAreaAttack*>(&ability)) ReadAreaAttack(r, *a);
  if (auto* a = dynamic_cast<PlayerAreaHealing*>(&ability)) ReadAreaSupport(r, *a, "healing", "Healing");
  if (auto* a = dynamic_cast<PlayerAreaBoost*>(&ability)) ReadAreaSupport(r, *a, "boost", "Boost");
  if (auto* a = dynamic_cast<PlayerDirectAttack*>(&ability)) {
    a->castEffectId = r.Reference<EffectIdentifier>("castEffectId", ReferenceKind::Effect);
    a->damageEffectId = r.Reference<EffectIdentifier>("damageEffectId", ReferenceKind::Effect);
    a->damageImpactAmount = r.Int("damageImpactAmount");
    a->firstDamageImpactDelay = r.Float("firstDamageImpactDelay");
  }
  if (auto* a = dynamic_cast<PlayerSelfBoost*>(&ability)) ReadSelfKind(r, *a, "boost");
  if (auto* a = dynamic_cast<PlayerSelfHealing*>(&ability)) ReadSelfKind(r, *a, "healing");
  if (auto* a = dynamic_cast<PlayerItemCreation*>(&ability)) {
    // Keys follow the members' spelling, so the item's key begins in lower case here, while
    // rewards and shop offers write ItemId.
    a->itemId = r.RequiredReference<ItemIdentifier>("itemId", ReferenceKind::Item);
    a->itemStarRankId = r.Enum("itemStarRankId", StarRankIdentifier::None);
    // An ability that does not state a quantity creates one item.
    a->itemQuantity = r.Int("itemQuantity", 1);
    ReadSelfKind(r, *a, "creation");
  }
  if (auto* a = dynamic_cast<PlayerLight*>(&ability)) {
    ReadSelfKind(r, *a, "light");
    a->lightDuration = r.Float("lightDuration");
  }
  if (auto* a = dynamic_cast<PlayerResurrection*>(&ability)) {
    // Written out here and not read through ReadSelfKind, which would put the values in
    // impactEffectId and delay; this class has members of its own for them.
    a->castEffectId = r.Reference<EffectIdentifier>("castEffectId", ReferenceKind::Effect);
    a->resurrectionEffectId =
        r.Reference<EffectIdentifier>("resurrectionEffectId", ReferenceKind::Effect);
    a->resurrectionDelay = r.Float("resurrectionDelay");
  }
  if (auto* a = dynamic_cast<PlayerShootProjectile*>(&ability)) {
    // Read as an enum and not as a reference, so the value must be a known identifier, but the
    // loader does not look for its entry in the projectiles file.
    a->projectileId = r.Enum("projectileId", ProjectileIdentifier::None);
    a->damageEffectId = r.Reference<EffectIdentifier>("damageEffectId", ReferenceKind::Effect);
    a->damageImpactAmount = r.Int("damageImpactAmount");
    a->damageImpactInterval = r.Float("damageImpactInterval");
    a->firstDamageImpactDelay = r.Float("firstDamageImpactDelay");
    // Falls back to 1, so an ability that says nothing about it still has one shot. It is a float,
    // unlike damageImpactAmount.
    a->shootAmount = r.Float("shootAmount", 1);
    a->shootInterval = r.Float("shootInterval");
    // Arrow when left out, not Any as for RequiredEquipmentType.
    a->ammoType = r.Enum("ammoType", EquipmentType::Arrow);
    a->ammoQuantity = r.Int("ammoQuantity");
    // The two area fields below are read whether or not this is set, so an entry may carry them
    // while the area effect is switched off.
    a->isAreaEffect = r.Bool("isAreaEffect");
    a->areaRange = r.Float("areaRange");
    a->areaEffectId = r.Reference<EffectIdentifier>("areaEffectId", ReferenceKind::Effect);
  }
}

}  // namespace

// Each player ability must write its Kind: there is no fallback, and PlayerAbility itself has no
// row.
std::unique_ptr<PlayerAbility> ReadPlayerAbility(EntryReader& r) {
  auto ability = MakeKind<PlayerAbility>(
      r, {},
      {{"PlayerAreaAttack", FreshAbility<PlayerAreaAttack>},
       {"PlayerAreaBoost", FreshAbility<PlayerAreaBoost>},
       {"PlayerAreaHealing", FreshAbility<PlayerAreaHealing>},
       {"PlayerDirectAttack", FreshAbility<PlayerDirectAttack>},
       {"PlayerItemCreation", FreshAbility<PlayerItemCreation>},
       {"PlayerLight", FreshAbility<PlayerLight>},
       {"PlayerResurrection", FreshAbility<PlayerResurrection>},
       {"PlayerSelfBoost", FreshAbility<PlayerSelfBoost>},
       {"PlayerSelfHealing", FreshAbility<PlayerSelfHealing>},
       {"PlayerShootProjectile", FreshAbility<PlayerShootProjectile>},
       {"PlayerTargetAreaAttack", FreshAbility<PlayerTargetAreaAttack>}});
  // The common fields come first, then those of the class. As fields are found by name, the order
  // of the calls only decides which fault of a broken entry is reported.
  ReadAbilityFields(r, *ability);
  ability->Icon = r.String("Icon");
  ability->Name = r.String("Name");
  ability->Description = r.String("Description");
  ability->Cooldown = r.Float("Cooldown");
  // Attack and, further down, the equipment type Any stand in when the entry does not write them.
  ability->AnimationType = r.Enum("AnimationType", AnimationType::Attack);
  ability->Power = r.Int("Power");
  ability->RequiredLevel = r.Int("RequiredLevel");
  ability->RequiredMana = r.Int("RequiredMana");
  ability->RequiredEquipmentType = r.Enum("RequiredEquipmentType", EquipmentType::Any);
  ability->DamageDrainPercent = r.Float("DamageDrainPercent");
  ReadPlayerAbilityKind(r, *ability);
  return ability;
}

// The amounts fall back to 1, unlike in ReadAreaAttack for players, so a monster's area attack
// that leaves them out still has one effect and one impact. The members sit directly in
// MonsterAreaAttack, which is why ReadAreaEffects is not used.
void ReadMonsterAreaFields(EntryReader& r, MonsterAreaAttack& area) {
  area.areaEffectId = r.Reference<EffectIdentifier>("areaEffectId", ReferenceKind::Effect);
  area.areaEffectAmount = r.Int("areaEffectAmount", 1);
  area.areaEffectInterval = r.Float("areaEffectInterval");
  area.areaEffectTarget = r.Enum("areaEffectTarget", AreaEffectTarget::Caster);
  area.damageImpactAmount = r.Int("damageImpactAmount", 1);
  area.damageImpactInterval = r.Float("damageImpactInterval");
  area.firstDamageImpactDelay = r.Float("firstDamageImpactDelay");
  area.damageEffectId = r.Reference<EffectIdentifier>("damageEffectId", ReferenceKind::Effect);
  area.showMultipleDamageEffects = r.Bool("showMultipleDamageEffects");
}

// Unlike a player's, a monster's ability may be of the base class, and that is also what an entry
// without a Kind becomes.
std::unique_ptr<MonsterAbility> ReadMonsterAbility(EntryReader& r) {
  auto ability = MakeKind<MonsterAbility>(
      r, "MonsterAbility",
      {{"MonsterAbility", [] { return std::make_unique<MonsterAbility>(); }},
       {"MonsterAreaAttack", [] { return std::make_unique<MonsterAreaAttack>(); }},
       {"MonsterTargetAreaAttack", [] { return std::make_unique<MonsterTargetAreaAttack>(); }},
       {"MonsterDirectAttack", [] { return std::make_unique<MonsterDirectAttack>(); }},
       {"MonsterSelfBoost", [] { return std::make_unique<MonsterSelfBoost>(); }},
       {"MonsterSelfHealing", [] { return std::make_unique<MonsterSelfHealing>(); }}});
  // Tested apart from the area attack below, so a class that is both gets its range here and the
  // area fields there.
  if (auto* target = dynamic_cast<MonsterTargetAreaAttack*>(ability.get()))
    target->AreaRange = r.Float("AreaRange");
  if (auto* area = dynamic_cast<MonsterAreaAttack*>(ability.get())) ReadMonsterAreaFields(r, *area);
  if (auto* direct = dynamic_cast<MonsterDirectAttack*>(ability.get())) {
    direct->damageEffectId = r.Reference<EffectIdentifier>("damageEffectId", ReferenceKind::Effect);
    // Falls back to 1, as for the area attack, so a direct attack strikes once unless the entry
    // says otherwise.
    direct->damageImpactAmount = r.Int("damageImpactAmount", 1);
  }
  // The boost and healing branches are alike in shape, but their keys and members carry each
  // kind's own word.
  if (auto* boost = dynamic_cast<MonsterSelfBoost*>(ability.get())) {
    boost->castEffectId = r.Reference<EffectIdentifier>("castEffectId", ReferenceKind::Effect);
    boost->boostEffectId = r.Reference<EffectIdentifier>("boostEffectId", ReferenceKind::Effect);
    boost->boostDelay = r.Float("boostDelay");
  }
  if (auto* healing = dynamic_cast<MonsterSelfHealing*>(ability.get())) {
    healing->castEffectId = r.Reference<EffectIdentifier>("castEffectId", ReferenceKind::Effect);
    healing->healingEffectId =
        r.Reference<EffectIdentifier>("healingEffectId", ReferenceKind::Effect);
    healing->healingDelay = r.Float("healingDelay");
  }
  // Called last here and first in ReadPlayerAbility; the result is the same, since the class's
  // fields do not depend on the common ones.
  ReadAbilityFields(r, *ability);
  ability->DamageDrainPercent = r.Float("DamageDrainPercent");
  return ability;
}

// There is one class of pet ability, so ExpectKind is enough and no table is needed. The object is
// still made on the heap, because AbilityDatabase holds its lists by pointer.
std::unique_ptr<PetAbility> ReadPetAbility(EntryReader& r) {
  ExpectKind(r, "PetAbility");
  auto ability = std::make_unique<PetAbility>();
  ReadAbilityFields(r, *ability);
  ability->Power = r.Int("Power");
  ability->Cooldown = r.Float("Cooldown");
  return ability;
}

// Only EffectId is required. Abilities, items, pets and conditions refer to effects by it.
Effect ReadEffect(EntryReader& r) {
  ExpectKind(r, "Effect");
  Effect effect;
  effect.EffectId = r.RequiredEnum<EffectIdentifier>("EffectId");
  effect.EffectPrefab = r.String("EffectPrefab");
  effect.Duration = r.Float("Duration");
  // Falls back to 1, so an effect that does not state a speed is not left with a speed of 0.
  effect.Speed = r.Float("Speed", 1);
  // One bad sound throws out of the list and fails the whole effect, which then also counts as
  // missing for the entries that refer to it.
  effect.sfxSettings = r.ObjectList("sfxSettings", ReadEffectSound);
  return effect;
}

// Gains per level are whole numbers and recovery speeds are floats, in the same pattern for
// health, mana and stamina; Speed has a gain alone.
PlayerClass ReadPlayerClass(EntryReader& r) {
  ExpectKind(r, "PlayerClass");
  PlayerClass playerClass;
  playerClass.PlayerClassId = r.RequiredEnum<PlayerClassIdentifier>("PlayerClassId");
  playerClass.Name = r.String("Name");
  playerClass.Description = r.String("Description");
  playerClass.HealthGainPerLevel = r.Int("HealthGainPerLevel");
  playerClass.HealthRecoverySpeed = r.Float("HealthRecoverySpeed");
  playerClass.ManaGainPerLevel = r.Int("ManaGainPerLevel");
  playerClass.ManaRecoverySpeed = r.Float("ManaRecoverySpeed");
  playerClass.StaminaGainPerLevel = r.Int("StaminaGainPerLevel");
  playerClass.StaminaRecoverySpeed = r.Float("StaminaRecoverySpeed");
  playerClass.SpeedGainPerLevel = r.Int("SpeedGainPerLevel");
  playerClass.Icon = r.String("Icon");
  // Checked against the player abilities, so a monster's or a pet's ability is refused here
  // although the identifier type is the same.
  playerClass.Abilities =
      r.ReferenceList<AbilityIdentifier>("Abilities", ReferenceKind::PlayerAbility);
  // A change may name a class that comes later in the file, or one that leads back to this class,
  // because references are checked after everything is read.
  playerClass.ClassChanges = r.ObjectList("ClassChanges", [](EntryReader& c) {
    ClassChangeData change;
    change.NewClassId =
        c.RequiredReference<PlayerClassIdentifier>("NewClassId", ReferenceKind::PlayerClass);
    change.RequiredLevel = c.Int("RequiredLevel");
    return change;
  });
  return playerClass;
}

// The conversation is written inside the entry, while the quests are references to the quests
// file.
Npc ReadNpc(EntryReader& r) {
  ExpectKind(r, "Npc");
  Npc npc;
  npc.NpcId = r.RequiredEnum<NpcIdentifier>("NpcId");
  npc.Name = r.String("Name");
  npc.Title = r.String("Title");
  npc.Avatar = r.String("Avatar");
  npc.SkinPrefab = r.String("SkinPrefab");
  npc.HudAnchor = r.Vector2("HudAnchor");
  // Optional: an entry without a handshake keeps the member's default. The tree starts here at
  // depth 0, so each character has the full nesting limit.
  if (auto dialog = r.Object("HandshakeDialog")) {
    npc.HandshakeDialog = ReadDialog(*dialog, 0);
    dialog->Finish();
  }
  npc.Speed = r.Int("Speed");
  npc.WalkInterval = r.Float("WalkInterval");
  npc.Quests = r.ReferenceList<QuestIdentifier>("Quests", ReferenceKind::Quest);
  return npc;
}

// A quest must be one of the five kinds below; a plain Quest has no row and no fallback, so an
// entry without a Kind fails.
std::unique_ptr<Quest> ReadQuest(EntryReader& r) {
  auto quest = MakeKind<Quest>(r, {},
                               {{"CollectQuest", [] { return std::make_unique<CollectQuest>(); }},
                                {"KillQuest", [] { return std::make_unique<KillQuest>(); }},
                                {"TalkQuest", [] { return std::make_unique<TalkQuest>(); }},
                                {"WalkQuest", [] { return std::make_unique<WalkQuest>(); }},
                                {"ChestQuest", [] { return std::make_unique<ChestQuest>(); }}});
  quest->QuestId = r.RequiredEnum<QuestIdentifier>("QuestId");
  quest->Icon = r.String("Icon");
  quest->Title = r.String("Title");
  quest->Description = r.String("Description");
  // Read with Long, whereas a monster's and a hunt's Experience are read with Int.
  quest->Experience = r.Long("Experience");
  quest->Level = r.Int("Level");
  quest->Rewards = ReadRewards(r);
  // Optional, so a chain of quests ends at the one that names no successor. The successor may
  // stand anywhere in the file.
  quest->CompletionChainQuestId =
      r.Reference<QuestIdentifier>("CompletionChainQuestId", ReferenceKind::Quest);
  if (auto* q = dynamic_cast<CollectQuest*>(quest.get())) {
    q->CollectItemId = r.RequiredReference<ItemIdentifier>("CollectItemId", ReferenceKind::Item);
    // One piece when left out; the kill quest below treats its Quantity alike.
    q->Quantity = r.Int("Quantity", 1);
  }
  if (auto* q = dynamic_cast<KillQuest*>(quest.get())) {
    q->KillMonsterId =
        r.RequiredReference<MonsterIdentifier>("KillMonsterId", ReferenceKind::Monster);
    q->Quantity = r.Int("Quantity", 1);
  }
  if (auto* q = dynamic_cast<TalkQuest*>(quest.get()))
    q->TalkToNpcId = r.RequiredReference<NpcIdentifier>("TalkToNpcId", ReferenceKind::Npc);
  if (auto* q = dynamic_cast<WalkQuest*>(quest.get())) q->Destination = r.Vector2("Destination");
  // A required enum and not a reference: no list of chests is among the loaded files, so there is
  // nothing to check it against.
  if (auto* q = dynamic_cast<ChestQuest*>(quest.get()))
    q->ChestId = r.RequiredEnum<ChestIdentifier>("ChestId");
  return quest;
}

// Names one monster to hunt, which must exist in the monsters file, and reads its rewards as a
// quest does.
Hunt ReadHunt(EntryReader& r) {
  ExpectKind(r, "Hunt");
  Hunt hunt;
  hunt.HuntId = r.RequiredEnum<HuntIdentifier>("HuntId");
  hunt.MonsterId = r.RequiredReference<MonsterIdentifier>("MonsterId", ReferenceKind::Monster);
  // No fallback is passed, unlike a kill quest's Quantity, so a hunt should state its number.
  hunt.Quantity = r.Int("Quantity");
  hunt.Experience = r.Int("Experience");
  hunt.Rewards = ReadRewards(r);
  return hunt;
}

// Plain values without references: once read, a sigil cannot fail the loader's later check.
Sigil ReadSigil(EntryReader& r) {
  ExpectKind(r, "Sigil");
  Sigil sigil;
  sigil.SigilId = r.RequiredEnum<SigilIdentifier>("SigilId");
  sigil.SigilIcon = r.String("SigilIcon");
  sigil.SigilName = r.String("SigilName");
  sigil.SigilInfo = r.String("SigilInfo");
  sigil.SigilPrice = r.Int("SigilPrice");
  sigil.SigilPower = r.Float("SigilPower");
  return sigil;
}

// The names in Kind are shorter than the classes: "SlowMovement" makes a SlowMovementCondition.
// Without a Kind the entry is a plain Condition, which plays its effect on clients but whose
// server hooks do nothing.
std::unique_ptr<Condition> ReadCondition(EntryReader& r) {
  auto condition = MakeKind<Condition>(
      r, "Condition",
      {{"Condition", [] { return std::make_unique<Condition>(); }},
       {"DamageOverTime", [] { return std::make_unique<DamageOverTimeCondition>(); }},
       {"HealOverTime", [] { return std::make_unique<HealOverTimeCondition>(); }},
       {"DamageBoost", [] { return std::make_unique<DamageBoostCondition>(); }},
       {"DefenseBoost", [] { return std::make_unique<DefenseBoostCondition>(); }},
       {"ExperienceBoost", [] { return std::make_unique<ExperienceBoostCondition>(); }},
       {"HealthBoost", [] { return std::make_unique<HealthBoostCondition>(); }},
       {"ManaBoost", [] { return std::make_unique<ManaBoostCondition>(); }},
       {"StaminaBoost", [] { return std::make_unique<StaminaBoostCondition>(); }},
       {"SpeedBoost", [] { return std::make_unique<SpeedBoostCondition>(); }},
       {"SlowMovement", [] { return std::make_unique<SlowMovementCondition>(); }},
       {"StopMovement", [] { return std::make_unique<StopMovementCondition>(); }},
       {"Invisibility", [] { return std::make_unique<InvisibilityCondition>(); }},
       {"Protection", [] { return std::make_unique<ProtectionCondition>(); }},
       {"LoginProtection", [] { return std::make_unique<LoginProtectionCondition>(); }}});
  // The two over-time kinds each declare their own Power and share no base below Condition, so
  // they need a test each.
  if (auto* d = dynamic_cast<DamageOverTimeCondition*>(condition.get())) d->Power = r.Int("Power");
  if (auto* h = dynamic_cast<HealOverTimeCondition*>(condition.get())) h->Power = r.Int("Power");
  // One test covers all eight boosts, SlowMovement among them, since BoostCondition is their
  // common base. The amount's sign is kept as written: a negative one lowers the sum and is added
  // back at the end.
  if (auto* b = dynamic_cast<BoostCondition*>(condition.get())) b->Amount = r.Float("Amount");
  // Must be written: otherwise the member's default, Burning, would stand for any entry that left
  // it out.
  condition->ConditionId = r.RequiredEnum<ConditionIdentifier>("ConditionId");
  condition->Icon = r.String("Icon");
  condition->Name = r.String("Name");
  condition->Description = r.String("Description");
  condition->IntervalDuration = r.Float("IntervalDuration");
  condition->ConditionDuration = r.Float("ConditionDuration");
  condition->EffectId = r.Reference<EffectIdentifier>("EffectId", ReferenceKind::Effect);
  // Stays white, the struct's default, when not written. Over-time damage uses it for its text,
  // and the slowing and paralysing kinds as the target's tint.
  condition->EffectColor = r.Color("EffectColor", condition->EffectColor);
  return condition;
}

// Serves the grocery, food and equipment lists alike. ItemId is a reference here, not the offer's
// own identity, so the same item may be offered in several lists.
GameShopItem ReadGameShopItem(EntryReader& r) {
  ExpectKind(r, "GameShopItem");
  GameShopItem offer;
  offer.ItemId = r.RequiredReference<ItemIdentifier>("ItemId", ReferenceKind::Item);
  offer.StarRankId = r.Enum("StarRankId", StarRankIdentifier::None);
  offer.GoldCoinsPrice = r.Int("GoldCoinsPrice");
  // The number of pieces in a pack is 1 when left out.
  offer.PackSize = r.Int("PackSize", 1);
  return offer;
}

// Only the identifier is required; the prefab is kept as a string and is not checked here.
Projectile ReadProjectile(EntryReader& r) {
  ExpectKind(r, "Projectile");
  Projectile projectile;
  projectile.ProjectileId = r.RequiredEnum<ProjectileIdentifier>("ProjectileId");
  projectile.Speed = r.Float("Speed");
  projectile.VfxPrefab = r.String("VfxPrefab");
  projectile.Angle = r.Float("Angle");
  return projectile;
}

// Holds the male and female looks side by side, so one identifier stands for both. Type is Free
// when left out, and Price is read whatever the type.
Outfit ReadOutfit(EntryReader& r) {
  ExpectKind(r, "Outfit");
  Outfit outfit;
  outfit.OutfitId = r.RequiredEnum<OutfitIdentifier>("OutfitId");
  outfit.Name = r.String("Name");
  outfit.Price = r.Int("Price");
  outfit.Type = r.Enum("Type", OutfitType::Free);
  outfit.MaleOutfitPrefab = r.String("MaleOutfitPrefab");
  outfit.FemaleOutfitPrefab = r.String("FemaleOutfitPrefab");
  outfit.MaleAvatar = r.String("MaleAvatar");
  outfit.FemaleAvatar = r.String("FemaleAvatar");
  return outfit;
}

// Text only, apart from the identifier, which is required.
Title ReadTitle(EntryReader& r) {
  ExpectKind(r, "Title");
  Title title;
  title.TitleId = r.RequiredEnum<TitleIdentifier>("TitleId");
  title.Name = r.String("Name");
  title.Description = r.String("Description");
  return title;
}

// Both effects may be left out, and the abilities are checked against the pet abilities alone. An
// aether core refers to the pet by PetId.
Pet ReadPet(EntryReader& r) {
  ExpectKind(r, "Pet");
  Pet pet;
  pet.PetId = r.RequiredEnum<PetIdentifier>("PetId");
  pet.SkinPrefab = r.String("SkinPrefab");
  pet.HudAnchor = r.Vector2("HudAnchor");
  pet.Name = r.String("Name");
  pet.SummonEffectId = r.Reference<EffectIdentifier>("SummonEffectId", ReferenceKind::Effect);
  pet.UnSummonEffectId = r.Reference<EffectIdentifier>("UnSummonEffectId", ReferenceKind::Effect);
  pet.Abilities = r.ReferenceList<AbilityIdentifier>("Abilities", ReferenceKind::PetAbility);
  return pet;
}

// Reads like a game shop offer but with GemPrice in place of GoldCoinsPrice, so an offer cannot be
// moved between the two files without changing its price key.
PremiumShopItem ReadPremiumShopItem(EntryReader& r) {
  ExpectKind(r, "PremiumShopItem");
  PremiumShopItem offer;
  offer.ItemId = r.RequiredReference<ItemIdentifier>("ItemId", ReferenceKind::Item);
  offer.StarRankId = r.Enum("StarRankId", StarRankIdentifier::None);
  offer.GemPrice = r.Int("GemPrice");
  offer.PackSize = r.Int("PackSize", 1);
  return offer;
}

}  // namespace game::content
