/*
 * Turns a parsed tile map into a tree of game objects under one root, and keeps a table per engine
 * of those roots by map name. Loading refuses a name whose root is still alive, then one builder
 * walks the layers recursively, making objects, colliders and components. Problems in the content
 * are gathered in a shared list; if it is not empty at the end, the tree is destroyed and a single
 * ContentError carries them. The root stays inactive until that check has passed, and enters the
 * table after it.
 */
#include "engine/assets/MapLoader.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/assets/PhysicsShapeFactory.h"
#include "engine/assets/ShapeFactory.h"
#include "engine/assets/TileLayer.h"
#include "engine/assets/TiledMap.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::assets {

namespace {

// Properties the loader reads itself; they never reach component fields.
constexpr std::string_view kClientOnly = "clientOnly";
constexpr std::string_view kIsTrigger = "isTrigger";
constexpr std::string_view kCollisionLayer = "collisionLayer";

bool IsReserved(std::string_view name) { return name == kClientOnly || name == kIsTrigger; }

// The maps loaded into one engine, by name.
class LoadedMaps final : public Subsystem {
 public:
  // A Ref here can outlast its object, for instance when the root is destroyed by another route
  // than UnloadMap, so readers test it before use.
  std::map<std::string, Ref<GameObject>, std::less<>> roots;
};

// Creates the table on the first load. Queries and UnloadMap call FindSubsystem instead, so asking
// about maps adds nothing to the engine.
LoadedMaps& MapsOf(Engine& engine) {
  if (auto* maps = engine.FindSubsystem<LoadedMaps>()) return *maps;
  return engine.AddSubsystem<LoadedMaps>();
}

// Good for one Build: tile data is moved out of the map, and the errors and the count are not
// reset. It keeps references to its arguments, which must outlive it.
class MapBuilder {
 public:
  MapBuilder(Engine& engine, TiledMap& map, const MapLoadOptions& options, ShapeFactory& shapes)
      : engine_(engine),
        map_(map),
        options_(options),
        shapes_(shapes),
        registry_(ComponentRegistry::Global()),
        tileWidth_(static_cast<float>(map.tileWidth)),
        tileHeight_(static_cast<float>(map.tileHeight)) {}

  GameObject& Build() {
    GameObject& root = engine_.CreateObject(map_.name);
    root.SetScene(map_.name);
    // Inactive until complete: no Awake runs on a map that ends up refused.
    root.SetActive(false);
    root.transform().SetLocalPosition(Vector3(options_.offset.x, options_.offset.y, 0));
    ++created_;
    BuildLayers(map_.layers, root);
    // Checked after the whole walk, so a failed load lists the recorded problems together instead
    // of stopping at the first.
    if (!errors_.empty()) {
      engine_.DestroyImmediate(root);
      std::string message = fmt::format("map '{}' ({}) did not load:", map_.name, map_.file);
      for (const auto& error : errors_) message += "\n  " + error;
      throw ContentError(message);
    }
    root.SetActive(true);
    return root;
  }

  size_t created() const { return created_; }

 private:
  GameObject& Create(std::string name, GameObject& parent) {
    GameObject& object = engine_.CreateObject(std::move(name));
    object.SetScene(map_.name);
    object.SetParent(&parent, false);
    ++created_;
    return object;
  }

  // Recording an error does not stop the caller, but it dooms the load. Callers carry on only to
  // find further problems.
  void Error(const std::string& context, const std::string& message) {
    errors_.push_back(context + ": " + message);
  }

  // Tiled pixels (y down from the map's top) to the map's local world units (y up from its
  // bottom).
  Vector2 ToLocal(float x, float y) const {
    // One tile is one world unit. With 16-pixel tiles and a map 20 tiles high, pixel (32, 48)
    // becomes (2, 20 - 3) = (2, 17).
    return {x / tileWidth_, static_cast<float>(map_.height) - y / tileHeight_};
  }
  // For offsets and points relative to an origin: y is flipped, but the map height is not added.
  // With 16-pixel tiles, (16, 8) becomes (1, -0.5).
  Vector2 ToUnits(Vector2 pixels) const { return {pixels.x / tileWidth_, -pixels.y / tileHeight_}; }

  // Layer and object properties whose meaning is the loader's own: wrong types are errors.
  std::optional<bool> BoolProperty(const std::vector<TiledProperty>& properties,
                                   std::string_view name, const std::string& context) {
    // Both a missing property and a wrong type give nullopt, so callers can use value_or directly;
    // the wrong type has been recorded by then and fails the load.
    const TiledProperty* p = FindProperty(properties, name);
    if (!p) return std::nullopt;
    if (auto* b = std::get_if<bool>(&p->value)) return *b;
    Error(context,
          fmt::format("property '{}' must be a bool, got {}", name, PropertyKindName(p->value)));
    return std::nullopt;
  }

  // Layers are not const because BuildTiles moves their data out. Children are placed relative to
  // their group, so the offsets of nested groups add up.
  void BuildLayers(std::vector<TiledLayer>& layers, GameObject& parent) {
    for (TiledLayer& layer : layers) {
      const std::string context = fmt::format("layer '{}'", layer.name);
      switch (layer.kind) {
        case TiledLayerKind::Tiles:
          // A server gets no object at all for a tile layer. Groups and object layers are built
          // there too, since they can lead to colliders.
          if (!options_.server) BuildTiles(layer, Create(layer.name, parent));
          break;
        case TiledLayerKind::Objects:
          BuildObjects(layer, Create(layer.name, parent), context);
          break;
        case TiledLayerKind::Group: {
          GameObject& group = Create(layer.name, parent);
          PlaceLayer(group, layer);
          BuildLayers(layer.layers, group);
          break;
        }
        case TiledLayerKind::Image:
          break;  // pictures only; nothing in the world
      }
    }
  }

  void PlaceLayer(GameObject& object, const TiledLayer& layer) {
    object.transform().SetLocalPosition(ToUnits(layer.offset));
  }

  // A layer shorter than the map is raised until the top edges meet: in a map 20 tiles high, a
  // layer of 15 rows sits at y = 5, plus its own offset.
  void BuildTiles(TiledLayer& layer, GameObject& object) {
    auto& tiles = object.AddComponent<TileLayer>();
    tiles.Width = layer.width;
    tiles.Height = layer.height;
    tiles.TileWidth = map_.tileWidth;
    tiles.TileHeight = map_.tileHeight;
    tiles.Gids = std::move(layer.data);
    tiles.Tilesets = map_.tilesets;
    tiles.Opacity = layer.opacity;
    // The layer's rows count down from the map's top edge.
    object.transform().SetLocalPosition(ToUnits(layer.offset) +
                                        Vector2(0, static_cast<float>(map_.height - layer.height)));
  }

  // The physics layer of an object layer, or -1 when it has no collision.
  int CollisionLayer(const TiledLayer& layer, const std::string& context) {
    // An explicit property beats the layer's name, and the two fail differently: a property naming
    // an unknown physics layer is an error, while a layer whose own name is not a physics layer
    // simply has no collision.
    if (const TiledProperty* p = FindProperty(layer.properties, kCollisionLayer)) {
      auto* name = std::get_if<std::string>(&p->value);
      if (!name) {
        Error(context, fmt::format("property '{}' must be a string, got {}", kCollisionLayer,
                                   PropertyKindName(p->value)));
        return -1;
      }
      int index = shapes_.LayerIndex(*name);
      if (index < 0)
        Error(context, fmt::format("property '{}' names '{}', which is not a physics layer",
                                   kCollisionLayer, *name));
      return index;
    }
    return shapes_.LayerIndex(layer.name);
  }

  void BuildObjects(const TiledLayer& layer, GameObject& group, const std::string& context) {
    PlaceLayer(group, layer);
    // Worked out once per layer, so a bad layer property is reported once and not for each object.
    const int collisionLayer = CollisionLayer(layer, context);
    const bool layerTrigger = BoolProperty(layer.properties, kIsTrigger, context).value_or(false);
    for (const TiledObject& object : layer.objects) {
      const std::string objectContext =
          fmt::format("object {} '{}' (layer '{}')", object.id, object.name, layer.name);
      // An exception from one object becomes an error under that object's context, and the loop
      // goes on to the next.
      try {
        BuildObject(object, group, collisionLayer, layerTrigger, objectContext);
      } catch (const std::exception& e) {
        Error(objectContext, e.what());
      }
    }
  }

  void BuildObject(const TiledObject& object, GameObject& group, int collisionLayer,
                   bool layerTrigger, const std::string& context) {
    const bool clientOnly = BoolProperty(object.properties, kClientOnly, context).value_or(false);
    if (options_.server && clientOnly) return;
    const std::string& className = object.className;
    // A template wins over a component type of the same name, as entry then stays null. So only a
    // component class can be stripped below; a template's visual components are dropped one by one
    // in BuildFromTemplate.
    const ObjectTemplate* objectTemplate =
        className.empty() ? nullptr : engine_.templates().Find(className);
    const ComponentRegistry::Entry* entry =
        className.empty() || objectTemplate ? nullptr : registry_.Find(className);
    // A server strips the visual component, not what else the object is: a lamp that is also
    // a wall keeps its collider. With nothing else to it the object is left out.
    const bool stripped = options_.server && entry && entry->visual;
    const bool collides = collisionLayer >= 0 && object.shape != TiledShape::Point;
    // Has to come before Create, or a server would be left with an empty object.
    if (stripped && !collides) return;
    if (!className.empty() && !objectTemplate && !entry)
      Log::Warning(
          "Map '{}': {}: class '{}' names no template or component type; made a plain "
          "object",
          map_.name, context, className);

    std::string name = object.name;
    // Object 7 of class 'Lamp' without a name is called 'Lamp'; without a class as well, it is
    // 'Object 7'.
    if (name.empty()) name = className.empty() ? fmt::format("Object {}", object.id) : className;
    GameObject& made = Create(std::move(name), group);
    Place(made, object);

    if (collides) {
      // The object's own value overrides the layer's in both directions, so false makes an
      // exception inside a trigger layer.
      const bool trigger =
          BoolProperty(object.properties, kIsTrigger, context).value_or(layerTrigger);
      AddCollider(made, object, collisionLayer, trigger, context);
    }
    if (objectTemplate)
      BuildFromTemplate(made, *objectTemplate, object, context);
    else if (entry && !stripped)
      BuildFromComponent(made, *entry, object, context);
  }

  void Place(GameObject& made, const TiledObject& object) {
    // Where the object's origin goes: the centre of a box, the point itself for the rest.
    Vector2 centre;
    // Boxes hang from their top-left corner, but a tile object's (x, y) is its bottom-left corner,
    // hence the negative y.
    switch (object.shape) {
      case TiledShape::Rectangle:
      case TiledShape::Ellipse:
      case TiledShape::Text:
        centre = {object.width / 2, object.height / 2};
        break;
      case TiledShape::Tile:
        centre = {object.width / 2, -object.height / 2};
        break;
      default:
        break;
    }
    // Tiled turns clockwise about (x, y) with y down.
    const float radians = object.rotation * math::kDeg2Rad;
    // The object turns about (x, y), so its centre must be turned before it is placed. A 32 x 16
    // rectangle at (64, 32) turned by 90 degrees has its centre offset (16, 8) become (-8, 16),
    // which gives pixel (56, 48). With 16-pixel tiles and a map 10 high that is (3.5, 7).
    const float c = std::cos(radians), s = std::sin(radians);
    const Vector2 turned(centre.x * c - centre.y * s, centre.x * s + centre.y * c);
    made.transform().SetLocalPosition(ToLocal(object.x + turned.x, object.y + turned.y));
    made.transform().SetLocalRotation(-object.rotation);
  }

  void AddCollider(GameObject& made, const TiledObject& object, int layer, bool trigger,
                   const std::string& context) {
    ShapeSpec shape;
    shape.isTrigger = trigger;
    const Vector2 size(object.width / tileWidth_, object.height / tileHeight_);
    switch (object.shape) {
      case TiledShape::Rectangle:
      case TiledShape::Text:
      case TiledShape::Tile:
        if (size.x <= 0 || size.y <= 0) {
          Error(context, "a rectangle without width or height cannot collide");
          return;
        }
        shape.kind = ShapeSpec::Kind::Box;
        shape.size = size;
        break;
      case TiledShape::Ellipse:
        // Roundness is judged in world units: 32 x 32 pixels on 16 x 16 tiles is 2 x 2, a circle
        // of radius 1, but on 32 x 16 tiles it is 1 x 2 and refused. The tolerance is relative to
        // the width.
        if (size.x <= 0 || std::fabs(size.x - size.y) > 1e-4f * size.x) {
          Error(context, fmt::format("ellipse of {} x {} tiles is not round; only circles collide",
                                     size.x, size.y));
          return;
        }
        shape.kind = ShapeSpec::Kind::Circle;
        shape.radius = size.x / 2;
        break;
      case TiledShape::Polygon:
      case TiledShape::Polyline:
        shape.kind =
            object.shape == TiledShape::Polygon ? ShapeSpec::Kind::Polygon : ShapeSpec::Kind::Edge;
        // Points are relative to the object's origin, so they convert as distances. Flipping y
        // also reverses their winding.
        for (Vector2 p : object.points) shape.points.push_back(ToUnits(p));
        break;
      case TiledShape::Point:
        return;
    }
    made.SetLayer(layer);
    std::string problem = shapes_.AddCollider(made, shape);
    if (!problem.empty()) Error(context, problem);
  }

  // Field values for one object: each custom property that is not the loader's own.
  std::vector<const TiledProperty*> FieldProperties(const TiledObject& object) const {
    std::vector<const TiledProperty*> fields;
    for (const auto& p : object.properties)
      if (!IsReserved(p.name)) fields.push_back(&p);
    return fields;
  }

  void BuildFromComponent(GameObject& made, const ComponentRegistry::Entry& entry,
                          const TiledObject& object, const std::string& context) {
    // Filled in before it is attached, so the object never receives a component whose fields were
    // refused. The loop goes on after a failure to report other bad properties too.
    std::unique_ptr<Component> component = registry_.Create(entry.name);
    bool ok = true;
    for (const TiledProperty* p : FieldProperties(object)) {
      std::string problem = registry_.SetField(*component, entry.name, p->name, p->value);
      if (!problem.empty()) {
        Error(context, fmt::format("property '{}': {}", p->name, problem));
        ok = false;
      }
    }
    if (ok) made.AddComponent(std::move(component));
  }

  void BuildFromTemplate(GameObject& made, const ObjectTemplate& objectTemplate,
                         const TiledObject& object, const std::string& context) {
    made.SetTag(objectTemplate.tag);
    // A nonzero layer set by AddCollider is kept.
    if (made.layer() == 0) made.SetLayer(objectTemplate.layer);
    // A copy, because the object's properties are written into it below; the template must keep
    // its defaults for other objects of the class.
    std::vector<ObjectTemplate::ComponentSpec> specs = objectTemplate.components;
    bool ok = true;
    for (const TiledProperty* p : FieldProperties(object)) {
      ObjectTemplate::ComponentSpec* target = FindFieldOwner(specs, p->name);
      if (!target) {
        Error(context, fmt::format("property '{}': no component of template '{}' has that field",
                                   p->name, objectTemplate.name));
        ok = false;
        continue;
      }
      // 'Light.radius' for a component of type 'Light' is stored as 'radius'. If the part before
      // the dot is not the owner's type, the name is kept whole, matching the fallback in
      // FindFieldOwner.
      const auto dot = p->name.find('.');
      std::string field = dot != std::string::npos && p->name.compare(0, dot, target->type) == 0
                              ? p->name.substr(dot + 1)
                              : p->name;
      target->fields[field] = p->value;
    }
    // Collected first and attached after the ok test, so an object gets the full set or none.
    std::vector<std::unique_ptr<Component>> components;
    for (const auto& spec : specs) {
      const ComponentRegistry::Entry* entry = registry_.Find(spec.type);
      if (!entry) {
        Error(context, fmt::format("template '{}': unknown component type '{}'",
                                   objectTemplate.name, spec.type));
        ok = false;
        continue;
      }
      // Comes after the lookup, so an unknown type is an error on a server too.
      if (options_.server && entry->visual) continue;
      std::unique_ptr<Component> component = registry_.Create(spec.type);
      for (const auto& [field, value] : spec.fields) {
        std::string problem = registry_.SetField(*component, spec.type, field, value);
        if (!problem.empty()) {
          Error(context, fmt::format("template '{}': {}", objectTemplate.name, problem));
          ok = false;
        }
      }
      components.push_back(std::move(component));
    }
    if (!ok) return;
    for (auto& component : components) made.AddComponent(std::move(component));
    // Runs last so that the callback finds the components attached; on a server the visual ones
    // are absent.
    if (objectTemplate.build) objectTemplate.build(made);
  }

  // "Type.Field" names its component; a bare field goes to the first component that has it.
  ObjectTemplate::ComponentSpec* FindFieldOwner(std::vector<ObjectTemplate::ComponentSpec>& specs,
                                                const std::string& property) const {
    // A matching type settles it: if the first component of that type lacks the field, the answer
    // is null and the others are not tried. If no component has the type, the whole text, dot
    // included, is tried as a field name.
    if (auto dot = property.find('.'); dot != std::string::npos) {
      const std::string type = property.substr(0, dot), field = property.substr(dot + 1);
      for (auto& spec : specs)
        if (spec.type == type) return HasField(spec.type, field) ? &spec : nullptr;
    }
    for (auto& spec : specs)
      if (HasField(spec.type, property)) return &spec;
    return nullptr;
  }

  bool HasField(std::string_view type, const std::string& field) const {
    const ComponentRegistry::Entry* entry = registry_.Find(type);
    return entry && entry->fields.count(field) > 0;
  }

  Engine& engine_;
  TiledMap& map_;  // tile data moves out to the layers
  const MapLoadOptions& options_;
  ShapeFactory& shapes_;
  const ComponentRegistry& registry_;
  // Pixels per world unit on each axis, as float so that divisions keep their fraction.
  float tileWidth_;
  float tileHeight_;
  std::vector<std::string> errors_;
  size_t created_ = 0;
};

}  // namespace

// Copies the map, because building moves the tile data out; pass an rvalue to avoid that.
GameObject& LoadMap(Engine& engine, const TiledMap& map, const MapLoadOptions& options) {
  return LoadMap(engine, TiledMap(map), options);
}

GameObject& LoadMap(Engine& engine, TiledMap&& map, const MapLoadOptions& options) {
  // The component registry is global, so this happens once per process, not once per engine or
  // load.
  static std::once_flag registered;
  std::call_once(registered, [] { TileLayer::Register(ComponentRegistry::Global()); });

  LoadedMaps& maps = MapsOf(engine);
  // An entry whose object is gone does not block the name; the new root replaces it below.
  if (auto it = maps.roots.find(map.name); it != maps.roots.end() && it->second)
    throw ContentError(fmt::format("map '{}' ({}) is already loaded", map.name, map.file));

  // Owns the default factory until this function returns; one passed in the options stays the
  // caller's.
  std::unique_ptr<ShapeFactory> physics;
  ShapeFactory* shapes = options.shapes;
  if (!shapes) {
    physics = std::make_unique<PhysicsShapeFactory>(physics::PhysicsWorld::Of(engine).layers());
    shapes = physics.get();
  }
  MapBuilder builder(engine, map, options, *shapes);
  GameObject& root = builder.Build();
  // Not reached when Build throws, so a refused map leaves its name free.
  maps.roots[map.name] = Ref<GameObject>(&root);
  Log::Info("Loaded map '{}' ({} objects)", map.name, builder.created());
  return root;
}

GameObject& LoadMap(Engine& engine, const std::filesystem::path& file,
                    const MapLoadOptions& options) {
  return LoadMap(engine,
                 options.content.empty() ? LoadTiledMap(file) : LoadTiledMap(file, options.content),
                 options);
}

bool UnloadMap(Engine& engine, std::string_view name) {
  auto* maps = engine.FindSubsystem<LoadedMaps>();
  if (!maps) return false;
  auto it = maps->roots.find(name);
  if (it == maps->roots.end()) return false;
  // Fetched before the erase, which destroys the Ref. The entry goes even if its object is already
  // gone, and the answer is then false.
  GameObject* root = it->second.Get();
  maps->roots.erase(it);
  if (!root) return false;
  engine.Destroy(*root);
  return true;
}

bool IsMapLoaded(Engine& engine, std::string_view name) {
  return LoadedMapRoot(engine, name) != nullptr;
}

// Null covers an unknown name, a root already gone and one that is being destroyed.
GameObject* LoadedMapRoot(Engine& engine, std::string_view name) {
  auto* maps = engine.FindSubsystem<LoadedMaps>();
  if (!maps) return nullptr;
  auto it = maps->roots.find(name);
  if (it == maps->roots.end() || !it->second || it->second->IsBeingDestroyed()) return nullptr;
  return it->second.Get();
}

// Roots come in order of map name, because the table is sorted. The caller does not own them.
std::vector<GameObject*> LoadedMapRoots(Engine& engine) {
  std::vector<GameObject*> roots;
  if (auto* maps = engine.FindSubsystem<LoadedMaps>())
    for (auto& [name, root] : maps->roots)
      if (root && !root->IsBeingDestroyed()) roots.push_back(root.Get());
  return roots;
}

}  // namespace engine::assets
