/*
 * Holds a title's id and translation keys; readable text comes from the Translated methods, which
 * need a Translate passed in.
 */
#pragma once
#include <string>

#include "game/core/Identifiers.h"
#include "game/core/definitions/Translate.h"

namespace game {

struct Title {
  TitleIdentifier TitleId = TitleIdentifier::None;
  std::string Name;  // translation keys
  std::string Description;

  std::string TranslatedName(const Translate& translate) const;
  std::string TranslatedDescription(const Translate& translate) const;
};

}  // namespace game
