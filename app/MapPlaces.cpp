/*
 * Turns the objects of a tile map into a spawn point and confiner polygons in world units, and
 * finds the polygon that holds a point. Read walks the layer tree once through Converter, which
 * converts each outline point by point; ConfinerAt later tests the stored outlines with Inside.
 */
#include "app/MapPlaces.h"

#include <cmath>
#include <string_view>

#include "engine/assets/TiledMap.h"

namespace app {

namespace {

using engine::Vector2;
using engine::assets::TiledLayer;
using engine::assets::TiledLayerKind;
using engine::assets::TiledMap;
using engine::assets::TiledObject;
using engine::assets::TiledShape;

struct Converter {
  const TiledMap& map;
  Vector2 offset;

  // A point given relative to the object's (x, y) in editor pixels, turned with the object
  // (clockwise, y down, about (x, y)), in world units.
  Vector2 World(const TiledObject& object, Vector2 local) const {
    const float radians = object.rotation * engine::math::kDeg2Rad;
    const float c = std::cos(radians), s = std::sin(radians);
    const float x = object.x + local.x * c - local.y * s;
    const float y = object.y + local.x * s + local.y * c;
    // Subtracting from the map height flips y: in a map 100 tiles high with 32 pixel tiles, an
    // unrotated object at (64, 96) lands at (2, 97) plus the offset.
    return {offset.x + x / static_cast<float>(map.tileWidth),
            offset.y + static_cast<float>(map.height) - y / static_cast<float>(map.tileHeight)};
  }

  std::vector<Vector2> Outline(const TiledObject& object) const {
    std::vector<Vector2> points;
    if (object.shape == TiledShape::Rectangle) {
      // An empty outline stands for a shape without area, and Walk leaves it out of the confiners.
      if (object.width <= 0 || object.height <= 0) return points;
      for (Vector2 corner : {Vector2{0, 0}, Vector2{object.width, 0},
                             Vector2{object.width, object.height}, Vector2{0, object.height}})
        points.push_back(World(object, corner));
    } else if (object.shape == TiledShape::Polygon && object.points.size() >= 3) {
      for (Vector2 p : object.points) points.push_back(World(object, p));
    }
    return points;
  }

  void Walk(const std::vector<TiledLayer>& layers, MapPlaces& places) const {
    for (const TiledLayer& layer : layers) {
      // Groups are searched depth first, so the first spawn object in layer order wins.
      if (layer.kind == TiledLayerKind::Group) Walk(layer.layers, places);
      if (layer.kind != TiledLayerKind::Objects) continue;
      const bool confiner = layer.name == MapPlaces::kConfinerLayer;
      for (const TiledObject& object : layer.objects) {
        if (!places.spawn && object.name == MapPlaces::kSpawnName)
          places.spawn = World(object, {0, 0});
        if (!confiner) continue;
        if (auto outline = Outline(object); !outline.empty())
          places.confiners.push_back(std::move(outline));
      }
    }
  }
};

bool Inside(const std::vector<Vector2>& polygon, Vector2 p) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vector2 a = polygon[i], b = polygon[j];
    // Counts the edges crossed to the right of p; an odd count means inside. The uneven comparison
    // counts a shared corner once and skips level edges, so b.y - a.y is never zero here. In a
    // square from (0, 0) to (4, 4), p (1, 2) crosses only the edge at x = 4.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

}  // namespace

MapPlaces MapPlaces::Read(const TiledMap& map, Vector2 offset) {
  MapPlaces places;
  // World divides by both tile sizes, so such a map yields no places at all.
  if (map.tileWidth <= 0 || map.tileHeight <= 0) return places;
  Converter{map, offset}.Walk(map.layers, places);
  return places;
}

const std::vector<Vector2>* MapPlaces::ConfinerAt(Vector2 point) const {
  // Where confiners overlap, the earlier one wins. The pointer refers into confiners and lasts
  // only while that vector is unchanged.
  for (const auto& confiner : confiners)
    if (Inside(confiner, point)) return &confiner;
  return nullptr;
}

}  // namespace app
