/*
 * Builds the quest texts shown to a player from translation keys and database names. Each quest
 * kind supplies its own one-line summary, while the full description is shared: the translated
 * text followed by a reward section fitted to the player's class. Nothing is cached, so each call
 * uses the translator and database it is given.
 */
#include "game/core/definitions/Quest.h"

#include "engine/text/TextFormat.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameUtilities.h"
#include "game/core/definitions/Item.h"
#include "game/core/definitions/Monster.h"
#include "game/core/definitions/Npc.h"

namespace game {

namespace {

// Grouped digits in the culture of the loaded language pack.
std::string Grouped(int64_t value, const Translate& translate) {
  // The culture name is itself a translation entry, so a language pack must define
  // language_culture for its digits to be grouped its own way.
  return GameUtilities::FormatLongNumber(value, translate("language_culture"));
}

std::string ItemName(ItemIdentifier id, const Translate& translate,
                     const DatabaseModule& database) {
  // An id missing from the database shows as its identifier text, so the description can still be
  // built.
  const Item* item = database.GetItem(id);
  return item ? item->TranslatedItemName(translate) : ToString(id);
}

}  // namespace

std::string Quest::TranslatedTitle(const Translate& translate) const {
  return GameUtilities::CapitalizeAll(translate(Title));
}

std::string Quest::TranslatedDescription(const Translate& translate) const {
  return GameUtilities::CapitalizeFirstWord(translate(Description));
}

std::string Quest::TranslatedShortDescription(const Translate& translate,
                                              const DatabaseModule& /*database*/) const {
  // The base text is the walking one, so a quest kind that does not override this method reads as
  // a walk quest.
  return translate("walk_quest_short_description");
}

std::string CollectQuest::TranslatedShortDescription(const Translate& translate,
                                                     const DatabaseModule& database) const {
  // The argument order is a contract with the language packs: {0} is the quantity and {1} the item
  // name.
  return engine::text::TextFormat::Format(
      translate("collect_quest_short_description"),
      {Grouped(Quantity, translate), ItemName(CollectItemId, translate, database)});
}

std::string KillQuest::TranslatedShortDescription(const Translate& translate,
                                                  const DatabaseModule& database) const {
  const Monster* monster = database.GetMonster(KillMonsterId);
  // Falls back to the identifier text for an unknown monster, as ItemName does for items.
  std::string name = monster ? monster->TranslatedName(translate) : ToString(KillMonsterId);
  return engine::text::TextFormat::Format(translate("kill_quest_short_description"),
                                          {Grouped(Quantity, translate), name});
}

std::string TalkQuest::TranslatedShortDescription(const Translate& translate,
                                                  const DatabaseModule& database) const {
  const Npc* npc = database.GetNpc(TalkToNpcId);
  std::string name = npc ? npc->TranslatedName(translate) : ToString(TalkToNpcId);
  return engine::text::TextFormat::Format(translate("talk_quest_short_description"), {name});
}

std::string ChestQuest::TranslatedShortDescription(const Translate& translate,
                                                   const DatabaseModule& /*database*/) const {
  return translate("chest_quest_short_description");
}

// Assembles the text in a fixed order: description, reward heading, experience, loot. The class id
// only affects which rewards are listed.
std::string Quest::BuildFullDescription(PlayerClassIdentifier classId, const Translate& translate,
                                        const DatabaseModule& database) const {
  std::string text = TranslatedDescription(translate);
  // With nothing to give, the heading is left out as well.
  if (Experience == 0 && Rewards.empty()) return text;
  // Two empty lines between the description and the rewards.
  text += "\n\n\n<color=orange>" + translate("quest_rewards") + "</color>";
  if (Experience != 0)
    text += "\n" + translate("quest_experience") + " " + Grouped(Experience, translate);
  if (!Rewards.empty()) {
    std::string loot;
    for (const Reward& reward : Rewards) {
      // Rewards meant for other classes are skipped before the separator is added, so no stray
      // comma appears.
      if (!reward.IsFor(classId)) continue;
      if (!loot.empty()) loot += ", ";
      // Quantity 2 at star rank 3 reads "2x", the item name, then "(3" and the translated word for
      // stars. The rank is cast so that it prints as a number.
      loot += engine::text::TextFormat::Format(
          "{0}x {1} ({2} {3})",
          {reward.Quantity, ItemName(reward.ItemId, translate, database),
           static_cast<int32_t>(reward.StarRankId), translate("reward_stars")});
    }
    text += "\n" + translate("quest_loot") + " " + loot;
  }
  return text;
}

}  // namespace game
