/*
 * Binds the names used in map data to the world's component types and to the fields that data may
 * set. RegisterWorldComponents fills the global registry, so it has to run before anything looks
 * these names up. The strings are a contract with the map files: changing one here leaves maps
 * that use the old name without a match.
 */
#include "game/world/WorldComponents.h"

#include <string>
#include <variant>

#include "engine/core/ComponentRegistry.h"
#include "game/world/MapGridModule.h"
#include "game/world/BeaconModule.h"
#include "game/world/MapModule.h"
#include "game/world/MapTeleport.h"
#include "game/world/MarketAreaModule.h"
#include "game/world/NavigatorModule.h"
#include "game/world/NoPushModule.h"
#include "game/world/ProtectionZoneModule.h"
#include "game/world/SpriteColorModule.h"
#include "game/world/TeleportValidatorModule.h"
#include "game/world/WalkQuestTriggerModule.h"
#include "game/world/WorldClock.h"
#include "game/world/WorldModule.h"

namespace game {

namespace {

// Tiled keeps colours as "#AARRGGBB" (or "#RRGGBB").
bool TiledColor(const std::string& text, engine::Color& out) {
  // Moves the alpha from the front to the back, where ParseHtmlColor expects it: "#80FF0000"
  // becomes "#FF0000" + "80", an opaque red cut to about half. Nine characters are therefore
  // always read as alpha first, and a "#RRGGBBAA" text would have its channels misplaced.
  if (text.size() == 9 && text[0] == '#')
    return ParseHtmlColor("#" + text.substr(3) + text.substr(1, 2), out);
  // Seven characters need no reordering. Any other length is refused here, whatever ParseHtmlColor
  // itself would accept.
  return text.size() == 7 && ParseHtmlColor(text, out);
}

}  // namespace

void RegisterWorldComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  registry.Register<MapModule>("MapModule")
      .Field("mapName", &MapModule::mapName)
      .Field("preventPvP", &MapModule::preventPvP);
  // Registered without fields: the name alone is enough to add the component, and map data has
  // nothing to set on it.
  registry.Register<MarketAreaModule>("MarketAreaModule");
  registry.Register<ProtectionZoneModule>("ProtectionZoneModule");
  registry.Register<MapTeleport>("MapTeleport")
      .Field("destinationSpot", &MapTeleport::destinationSpot)
      .Field("requiredKeyItemId", &MapTeleport::requiredKeyItemId)
      .Field("requiredKeyItemQuantity", &MapTeleport::requiredKeyItemQuantity)
      .Field("consumeKey", &MapTeleport::consumeKey);
  registry.Register<TeleportValidatorModule>("TeleportValidatorModule")
      .Field("teleportTolerance", &TeleportValidatorModule::teleportTolerance);
  registry.Register<WalkQuestTriggerModule>("WalkQuestTriggerModule")
      .Field("updateQuestId", &WalkQuestTriggerModule::updateQuestId)
      .Field("arrowIndicatorObject", &WalkQuestTriggerModule::arrowIndicatorObject);
  registry.Register<WorldModule>("WorldModule");
  registry.Register<MapGridModule>("MapGridModule")
      .Field("ambientLightColor",
             [](MapGridModule& grid, const engine::PropertyValue& value) -> std::string {
               // This field needs its own setter because the colour arrives as text. get_if gives
               // null for a value of another kind, so a number gets the same error text as a
               // malformed colour. An empty string reports success.
               const auto* text = std::get_if<std::string>(&value);
               if (text && TiledColor(*text, grid.ambientLightColor)) return {};
               return "expected a colour \"#AARRGGBB\" or \"#RRGGBB\"";
             })
      .Field("humidityTrigger", &MapGridModule::humidityTrigger)
      .Field("bgmAudioClip", &MapGridModule::bgmAudioClip);
  registry.Register<NoPushModule>("NoPushModule");
  registry.Register<BeaconModule>("BeaconModule")
      .Field("obstacleMask", &BeaconModule::obstacleMask)
      .Field("distanceTolerance", &BeaconModule::distanceTolerance)
      .Field("pointSize", &BeaconModule::pointSize)
      .Field("pointSpacing", &BeaconModule::pointSpacing)
      .Field("meshRefreshInterval", &BeaconModule::meshRefreshInterval)
      .Field("area", &BeaconModule::area);
  registry.Register<NavigatorModule>("NavigatorModule")
      .Field("speed", &NavigatorModule::speed)
      .Field("stopDistance", &NavigatorModule::stopDistance)
      .Field("movementType", &NavigatorModule::movementType)
      .Field("manualControl", &NavigatorModule::manualControl);
  // Only clients draw sprites: a dedicated server leaves it out of maps and templates.
  registry.Register<SpriteColorModule>("SpriteColorModule").Visual();
}

}  // namespace game
