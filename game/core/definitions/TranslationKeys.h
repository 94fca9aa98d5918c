#pragma once
#include <set>
#include <string>

namespace game {

struct ContentDatabases;

// The translation keys the definitions carry in their fields (names, descriptions, titles,
// dialog texts, ...), empty ones left out: what every language pack must hold for the content.
// Keys the code names or builds itself are not among them.
std::set<std::string> CollectTranslationKeys(const ContentDatabases& databases);

}  // namespace game
