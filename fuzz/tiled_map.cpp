// Tiled maps and tilesets as a server loads them: the input is the map file, or (first byte odd)
// a tileset file that a small fixed map refers to. Only a ContentError may come out, and a
// refused map leaves nothing behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/assets/ContentError.h"
#include "engine/assets/MapLoader.h"
#include "engine/core/Engine.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "fuzz/FuzzSupport.h"
#include "game/player/GameComponents.h"

namespace {

constexpr std::string_view kMapOfTileset = R"({"type":"map","orientation":"orthogonal",
"width":2,"height":2,"tilewidth":32,"tileheight":32,"infinite":false,
"layers":[{"type":"tilelayer","name":"Ground","width":2,"height":2,"data":[1,2,0,1]}],
"tilesets":[{"firstgid":1,"source":"tiles.tsj"}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz::QuietLogs();
  static const bool registered = [] {
    game::RegisterGameComponents();
    return true;
  }();
  (void)registered;
  static const auto layers = engine::physics::LayerSettings::Load(
      std::string(EMBERVEIL_SOURCE_DIR) + "/content/settings/layers.json");

  const auto contents = fuzz::Text(data + 1, size - 1);
  std::filesystem::path map;
  if ((data[0] & 1) != 0) {
    fuzz::Scratch().Write("tiles.tsj", contents);
    map = fuzz::Scratch().Write("fuzz.tmj", kMapOfTileset);
  } else {
    map = fuzz::Scratch().Write("fuzz.tmj", contents);
  }

  engine::Engine engine;
  engine::Engine::Scope scope(engine);
  engine::physics::PhysicsWorld::Of(engine).SetLayers(layers);
  try {
    engine::assets::LoadMap(engine, map, {.server = (data[0] & 2) != 0});
  } catch (const engine::assets::ContentError&) {
    if (engine::assets::IsMapLoaded(engine, "fuzz")) std::abort();
  }
  return 0;
}
