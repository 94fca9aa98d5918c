#pragma once
// Pieces of the render benchmarks' scenes: generated pictures and a 100 x 100 map of three tile
// layers with its camera centred, one tile pixel a screen pixel at 1080 rows.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/TileLayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/render/TileLayerRenderer.h"
#include "engine/render/Window.h"

namespace bench_scene {

constexpr int kMap = 100;
constexpr int kTile = 32;

inline engine::render::Image Pattern(int width, int height, uint32_t seed) {
  engine::render::Image image{width, height,
                              std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t v = (static_cast<uint32_t>(x * 7 + y * 13) * 2654435761u + seed) >> 24;
      image.pixels[static_cast<size_t>(y) * width + x] =
          0xff000000u | (v << 16) | ((v / 2) << 8) | (255 - v);
    }
  return image;
}

// The ground is full; the upper layers hold scattered details.
inline void AddMap(engine::Engine& engine, engine::render::Window& window,
                   engine::render::RenderWorld& world) {
  using namespace engine::render;
  world.SetSortingLayers({"Ground", "Default", "Overhead"});
  auto sheet = Texture::FromImage(window.renderer(), Pattern(8 * kTile, 8 * kTile, 1));
  for (int l = 0; l < 3; ++l) {
    auto& object = engine.CreateObject("layer");
    auto& layer = object.AddComponent<engine::assets::TileLayer>();
    layer.Width = kMap;
    layer.Height = kMap;
    layer.TileWidth = kTile;
    layer.TileHeight = kTile;
    layer.Gids.resize(kMap * kMap);
    for (size_t i = 0; i < layer.Gids.size(); ++i)
      layer.Gids[i] = (l == 0 || engine.random().Range(0, 4) == 0)
                          ? 1 + static_cast<uint32_t>(engine.random().Range(0, 64))
                          : 0;
    auto& renderer = object.AddComponent<TileLayerRenderer>();
    renderer.Sheets.push_back({.firstGid = 1,
                               .texture = sheet,
                               .tileWidth = kTile,
                               .tileHeight = kTile,
                               .columns = 8,
                               .tileCount = 64});
    renderer.SortingLayer = l == 2 ? "Overhead" : "Ground";
    renderer.SortingOrder = l;
  }
  auto& cameraObject = engine.CreateObject("Main Camera");
  cameraObject.SetTag(std::string(kMainCameraTag));
  cameraObject.transform().SetPosition({50, 50});
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.OrthographicSize = 1080.0f / (2 * kTile);
}

// Somewhere in the part of the map in view, as a crowded town would be.
inline engine::Vector2 InView(engine::Engine& engine) {
  return {35 + engine.random().Range(0.0f, 30.0f), 41 + engine.random().Range(0.0f, 17.0f)};
}

}  // namespace bench_scene
