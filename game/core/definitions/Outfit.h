#pragma once
#include <cstdint>
#include <string>

#include "game/core/Identifiers.h"
#include "game/core/definitions/Translate.h"

namespace game {

struct Outfit {
  OutfitIdentifier OutfitId = OutfitIdentifier::None;
  std::string Name;   // translation key
  int32_t Price = 0;  // gems
  OutfitType Type = OutfitType::Free;
  std::string MaleOutfitPrefab;  // visual template asset paths
  std::string FemaleOutfitPrefab;
  std::string MaleAvatar;  // picture asset paths
  std::string FemaleAvatar;

  // The female variant for Female, the male one for any other gender.
  const std::string& GetAvatar(Gender gender) const;
  const std::string& GetPrefab(Gender gender) const;

  std::string TranslatedName(const Translate& translate) const;
};

}  // namespace game
