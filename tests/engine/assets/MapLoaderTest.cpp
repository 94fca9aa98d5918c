/*
 * Loads Tiled maps into a test engine and checks the objects, components and shapes that LoadMap
 * makes of them. Maps come either from fixture files or from JSON text wrapped by MapFrom, and
 * most loads go through the fixture class, which adds an offset and a client or server flag. Small
 * test components hold the fields set on them, and RecordingShapes takes the place of the collider
 * factory so that shapes can be compared as plain data. A map that is still loaded cannot be
 * loaded again, so tests that repeat one unload it and run a frame first.
 */
#include "engine/assets/MapLoader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/assets/ContentError.h"
#include "engine/assets/ShapeFactory.h"
#include "engine/assets/TileLayer.h"
#include "engine/assets/TiledMap.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "tests/engine/assets/AssetsTestPaths.h"
#include "tests/support/TestEngine.h"

namespace engine::assets {
namespace {

class TestChest final : public Component {
 public:
  int64_t Gold = 0;
  std::string Label;
  float Weight = 0;
  bool Locked = false;
  std::string Tint;
  std::string Icon;
  int32_t Target = 0;
  bool Open = false;
  // Starts at -1 so that an Awake that never ran differs from one that saw the default Gold of 0.
  int64_t goldAtAwake = -1;
  // Shared by the tests of one process and never reset, so compare it with an earlier reading, not
  // with a fixed number.
  static inline int awakes = 0;

 protected:
  void Awake() override {
    ++awakes;
    goldAtAwake = Gold;
  }
};

class TestSprite final : public Component {};

class TestHealth final : public Component {
 public:
  int32_t Hp = 0;
  int32_t Amount = 0;
};

// Shares the field name "amount" with TestHealth, so that the property "TestLoot.amount" has a
// rival field it must leave alone.
class TestLoot final : public Component {
 public:
  int32_t Amount = 0;
};

// Records shapes instead of making colliders.
class RecordingShapes final : public ShapeFactory {
 public:
  struct Made {
    GameObject* object;
    ShapeSpec shape;
  };
  // -1 stands for a name that is no physics layer, such as "Things" or "Lava" in the maps below.
  int LayerIndex(std::string_view name) const override {
    auto it = layers.find(name);
    return it == layers.end() ? -1 : it->second;
  }
  std::string AddCollider(GameObject& object, const ShapeSpec& shape) override {
    made.push_back({&object, shape});
    return {};
  }
  // Returns the first shape recorded for an object of that name, or null. The result points into
  // made, so it lasts only until that vector changes.
  const Made* On(std::string_view objectName) const {
    for (const auto& m : made)
      if (m.object->name() == objectName) return &m;
    return nullptr;
  }

  std::map<std::string, int, std::less<>> layers = {
      {"Default", 0}, {"FullCollision", 9}, {"MapConfiner", 11}, {"ProtectionZone", 12}};
  std::vector<Made> made;
};

class MapLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The component registry is global and outlives the test, so the same names are registered
    // again for each one; the template goes into this test's own engine.
    auto& registry = ComponentRegistry::Global();
    registry.Register<TestChest>("TestChest")
        .Field("gold", &TestChest::Gold)
        .Field("label", &TestChest::Label)
        .Field("weight", &TestChest::Weight)
        .Field("locked", &TestChest::Locked)
        .Field("tint", &TestChest::Tint)
        .Field("icon", &TestChest::Icon)
        .Field("target", &TestChest::Target)
        .Field("open", &TestChest::Open);
    registry.Register<TestSprite>("TestSprite").Visual();
    registry.Register<TestHealth>("TestHealth")
        .Field("hp", &TestHealth::Hp)
        .Field("amount", &TestHealth::Amount);
    registry.Register<TestLoot>("TestLoot").Field("amount", &TestLoot::Amount);
    // The values 10 and 3 are defaults that map properties may replace; a test below sets 50 and 9
    // to tell the two apart.
    ObjectTemplate monster;
    monster.name = "TestMonster";
    monster.tag = "Monster";
    monster.layer = 7;
    monster.components = {{"TestHealth", {{"hp", int64_t{10}}}},
                          {"TestSprite", {}},
                          {"TestLoot", {{"amount", int64_t{3}}}}};
    engine().templates().Register(std::move(monster));
  }

  Engine& engine() { return test_.engine; }
  GameObject& Load(const TiledMap& map, Vector2 offset = {}, bool server = false) {
    return LoadMap(engine(), map, {.offset = offset, .server = server, .shapes = &shapes_});
  }
  GameObject& LoadTown(Vector2 offset = {}, bool server = false) {
    return Load(LoadTiledMap(testing::Fixture("town.tmj")), offset, server);
  }
  GameObject& Named(std::string_view name) {
    // Throws instead of returning null, so a missing object ends the test with its name and not
    // with a null dereference.
    GameObject* found = engine().Find(name, true);
    if (!found) throw std::runtime_error("no object " + std::string(name));
    return *found;
  }
  Vector2 WorldOf(std::string_view name) { return Named(name).transform().position(); }

  testing_support::TestEngine test_;
  RecordingShapes shapes_;
  ScopedLogCapture log_;
};

// A 10x10 map of 32-pixel tiles with the given layers.
TiledMap MapFrom(const std::string& name, const std::string& layers) {
  // The text sets no name, so the map is called after the source name without its extension:
  // "lair.tmj" is unloaded as "lair". The layers go in as raw JSON, so several must be separated
  // by commas.
  return ParseTiledMap(R"({"orientation": "orthogonal", "width": 10, "height": 10,
                          "tilewidth": 32, "tileheight": 32, "layers": [)" +
                           layers + "]}",
                       name + ".tmj");
}

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  // Near world position 100 neighbouring floats lie about 0.000008 apart, so 0.0001 allows for a
  // few rounding steps but not for a misplaced half tile.
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST_F(MapLoaderTest, PlacesObjectsInWorldUnitsWithYUpAtTheMapsOffset) {
  // 6x4 tiles of 16x32 pixels; group "Upstairs" is offset by (16, 32) px, "Attic" by 16 more.
  GameObject& root = LoadTown({100, 50});
  EXPECT_EQ(root.name(), "Fixture Town");
  ExpectNear(root.transform().position(), {100, 50}, "root");
  struct Case {
    const char* name;
    Vector2 world;
  };
  // One tile is one unit on each axis, so 16 pixels across and 32 pixels down both count as 1. The
  // root is the map's bottom-left corner: the chest, 2.5 across and 1.5 up from it, lands at
  // (102.5, 51.5).
  const Case cases[] = {
      {"chest", {102.5f, 51.5f}},   // rectangle: its centre
      {"spot", {103, 51}},          // point
      {"wall", {102, 52.5f}},       // in the offset group
      {"pillar", {105.5f, 51.5f}},  // ellipse: its centre
      {"ramp", {102, 50}},          // polygon: its origin
      {"fence", {101, 49}},         // polyline
      {"bat", {102, 53}},           // two groups deep
  };
  for (const auto& c : cases) ExpectNear(WorldOf(c.name), c.world, c.name);

  // Groups and layers become objects too, and walking up the parents shows that the map's nesting
  // is kept.
  GameObject& bat = Named("bat");
  ASSERT_NE(bat.parent(), nullptr);
  EXPECT_EQ(bat.parent()->name(), "Props");
  EXPECT_EQ(bat.parent()->parent()->name(), "Attic");
  EXPECT_EQ(bat.parent()->parent()->parent()->name(), "Upstairs");
  EXPECT_EQ(bat.parent()->parent()->parent()->parent(), &root);
  for (const char* name : {"Fixture Town", "Ground", "Things", "chest", "Upstairs", "bat"})
    EXPECT_EQ(Named(name).scene(), "Fixture Town") << name;
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "Loaded map 'Fixture Town' (20 objects)"));
}

TEST_F(MapLoaderTest, LoadsTheEditorsFilesInsideTheContentFolder) {
  const auto map = testing::Fixture("tiled") / "maps/town-zstd.tmx";
  // Its tilesets and templates lie beside the map's folder, out of it.
  try {
    // Without a content folder the map's own folder is the limit, so files beside it are refused.
    LoadMap(engine(), map, {.shapes = &shapes_});
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("leads out of the folder"), std::string::npos) << e.what();
  }

  // Loads although the same map was just refused, which shows that the failed attempt left nothing
  // registered under its name.
  LoadMap(engine(), map, {.shapes = &shapes_, .content = testing::Fixture("tiled")});
  // Template values where the placed object sets none, its own where it does.
  auto* big = Named("big chest").GetComponent<TestChest>();
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->Gold, 40);
  EXPECT_EQ(big->Label, "loot");
  EXPECT_TRUE(big->Open);
  auto* plain = Named("chest").GetComponent<TestChest>();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Gold, 25);
  auto* ground = Named("Ground").GetComponent<TileLayer>();
  ASSERT_NE(ground, nullptr);
  // The gid keeps its flip flag, so a caller has to mask that off to get the tile number.
  EXPECT_EQ(ground->GidAt(4, 1), 1u | kTiledFlipHorizontal);
  EXPECT_EQ(ground->Tilesets.size(), 2u);
}

TEST_F(MapLoaderTest, TurnsShapesOfCollisionLayersIntoColliders) {
  LoadTown();
  using Kind = ShapeSpec::Kind;
  struct Case {
    const char* name;
    Kind kind;
    Vector2 size;
    float radius;
    std::vector<Vector2> points;
    int layer;
    bool trigger;
  };
  // Sizes, radii and points are in tiles and relative to the object, with y up. A value that does
  // not belong to the kind stays zero or empty, and the loop checks that too.
  const Case cases[] = {
      {"wall", Kind::Box, {2, 1}, 0, {}, 9, false},
      {"pillar", Kind::Circle, {}, 0.5f, {}, 9, false},  // 1x1 tiles: round
      {"ramp", Kind::Polygon, {}, 0, {{0, 0}, {2, 0}, {0, 1}}, 9, false},
      {"fence", Kind::Edge, {}, 0, {{0, 0}, {3, 0}, {3, 2}}, 9, false},
      {"goal", Kind::Box, {1, 1}, 0, {}, 9, true},   // the object's isTrigger
      {"zone", Kind::Box, {6, 2}, 0, {}, 12, true},  // the layer's collisionLayer and isTrigger
  };
  for (const auto& c : cases) {
    const RecordingShapes::Made* made = shapes_.On(c.name);
    ASSERT_NE(made, nullptr) << c.name;
    EXPECT_EQ(made->shape.kind, c.kind) << c.name;
    ExpectNear(made->shape.size, c.size, c.name);
    EXPECT_FLOAT_EQ(made->shape.radius, c.radius) << c.name;
    ASSERT_EQ(made->shape.points.size(), c.points.size()) << c.name;
    for (size_t i = 0; i < c.points.size(); ++i)
      ExpectNear(made->shape.points[i], c.points[i], c.name);
    EXPECT_EQ(made->object->layer(), c.layer) << c.name;
    EXPECT_EQ(made->shape.isTrigger, c.trigger) << c.name;
  }
  // Points make no shape; "Things" names no physics layer.
  EXPECT_EQ(shapes_.made.size(), std::size(cases));
  EXPECT_EQ(Named("chest").layer(), 0);
}

TEST_F(MapLoaderTest, RotatedRectanglesTurnAboutTheirCorner) {
  // 64x32 px at the top-left corner, turned 90 degrees clockwise as the editor shows it.
  Load(MapFrom("turned", R"({"type": "objectgroup", "name": "FullCollision", "objects": [
      {"id": 1, "name": "beam", "x": 0, "y": 0, "width": 64, "height": 32, "rotation": 90}]})"));
  // The map is 10 units high, so the corner is at (0, 10). Unturned, the centre would lie (1,
  // -0.5) from it; a clockwise quarter turn makes that (-0.5, -1), hence (-0.5, 9).
  ExpectNear(WorldOf("beam"), {-0.5f, 9}, "centre");
  // Clockwise in the editor is negative in a world with y up, so the sign flips. The size stays 2
  // x 1, as the turn is held by the transform alone.
  EXPECT_FLOAT_EQ(Named("beam").transform().rotation(), -90);
  ExpectNear(shapes_.On("beam")->shape.size, {2, 1}, "size");
}

TEST_F(MapLoaderTest, PropertiesSetComponentFieldsBeforeAwake) {
  LoadTown();
  auto* chest = Named("chest").GetComponent<TestChest>();
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->Gold, 25);
  // Awake copied Gold at that moment; a field set after it would leave 0 here.
  EXPECT_EQ(chest->goldAtAwake, 25);
  EXPECT_EQ(chest->Label, "loot");
  EXPECT_FLOAT_EQ(chest->Weight, 2.5f);
  EXPECT_TRUE(chest->Locked);
  EXPECT_EQ(chest->Tint, "#ff112233");
  EXPECT_EQ(chest->Icon, "icons/chest.png");
  EXPECT_EQ(chest->Target, 2);
}

TEST_F(MapLoaderTest, TemplatesTakeTheirFieldsFromProperties) {
  // "hp" names no component and reaches TestHealth, the one component of the template with such a
  // field. "TestLoot.amount" names its component, so the amount of TestHealth must stay 0.
  const TiledMap map = MapFrom("lair", R"({"type": "objectgroup", "name": "Monsters", "objects": [
      {"id": 4, "name": "", "type": "TestMonster", "x": 64, "y": 64, "point": true,
       "properties": [{"name": "hp", "type": "int", "value": 50},
                      {"name": "TestLoot.amount", "type": "int", "value": 9}]}]})");
  for (bool server : {false, true}) {
    SCOPED_TRACE(server ? "server" : "client");
    Load(map, {}, server);
    GameObject& monster = Named("TestMonster");  // unnamed: named after its class
    EXPECT_EQ(monster.tag(), "Monster");
    EXPECT_EQ(monster.layer(), 7);
    ASSERT_NE(monster.GetComponent<TestHealth>(), nullptr);
    EXPECT_EQ(monster.GetComponent<TestHealth>()->Hp, 50);
    EXPECT_EQ(monster.GetComponent<TestHealth>()->Amount, 0);
    EXPECT_EQ(monster.GetComponent<TestLoot>()->Amount, 9);
    EXPECT_EQ(monster.GetComponent<TestSprite>() != nullptr, !server);
    ASSERT_TRUE(UnloadMap(engine(), "lair"));
    test_.Frame();
  }
}

TEST_F(MapLoaderTest, ServerLeavesOutTilesVisualsAndClientOnlyObjects) {
  LoadTown({}, /*server=*/false);
  auto* ground = Named("Ground").GetComponent<TileLayer>();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->Width, 6);
  EXPECT_EQ(ground->TileHeight, 32);
  EXPECT_EQ(ground->GidAt(1, 1), kTiledFlipHorizontal | 1u);
  EXPECT_EQ(ground->Tilesets.size(), 2u);
  EXPECT_TRUE(ComponentRegistry::Global().Find("TileLayer")->visual);
  EXPECT_NE(engine().Find("lamp"), nullptr);
  EXPECT_NE(engine().Find("sparkles"), nullptr);
  ASSERT_TRUE(UnloadMap(engine(), "Fixture Town"));
  test_.Frame();

  log_.Clear();
  LoadTown({}, /*server=*/true);
  for (const char* gone : {"Ground", "lamp", "sparkles"})
    EXPECT_EQ(engine().Find(gone, true), nullptr) << gone;
  EXPECT_NE(engine().Find("chest"), nullptr);
  EXPECT_NE(engine().Find("wall"), nullptr);
  // The client load made 20 objects; without Ground, lamp and sparkles 17 are left.
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "Loaded map 'Fixture Town' (17 objects)"));
}

TEST_F(MapLoaderTest, ServerStripsVisualComponentsNotTheGameplayBesideThem) {
  // A lamp that is also a wall, a lamp that is only a lamp, and a monster drawn by a sprite.
  const TiledMap map = MapFrom("hall", R"({"type": "objectgroup", "name": "FullCollision",
      "objects": [
      {"id": 1, "name": "lit_wall", "type": "TestSprite", "x": 0, "y": 0, "width": 32, "height": 64},
      {"id": 2, "name": "lamp", "type": "TestSprite", "x": 64, "y": 64, "point": true},
      {"id": 3, "name": "guard", "type": "TestMonster", "x": 96, "y": 96, "point": true}]})");
  for (bool server : {false, true}) {
    SCOPED_TRACE(server ? "server" : "client");
    // On() reads names through the stored object pointers, and the objects of the pass before are
    // gone after the unload.
    shapes_.made.clear();
    Load(map, {}, server);
    // The wall has a shape besides its sprite, so the server keeps the object and drops only the
    // sprite; the lamp has nothing but the sprite, so it goes entirely.
    GameObject& wall = Named("lit_wall");
    ASSERT_NE(shapes_.On("lit_wall"), nullptr);
    EXPECT_EQ(wall.layer(), 9);
    EXPECT_EQ(wall.GetComponent<TestSprite>() != nullptr, !server);
    EXPECT_EQ(engine().Find("lamp", true) != nullptr, !server);
    GameObject& guard = Named("guard");
    EXPECT_NE(guard.GetComponent<TestHealth>(), nullptr);
    EXPECT_NE(guard.GetComponent<TestLoot>(), nullptr);
    EXPECT_EQ(guard.GetComponent<TestSprite>() != nullptr, !server);
    ASSERT_TRUE(UnloadMap(engine(), "hall"));
    test_.Frame();
  }
}

TEST_F(MapLoaderTest, MapsLoadSideBySideAndUnloadByName) {
  GameObject& town = LoadTown({0, 0});
  const TiledMap second = MapFrom("Second", R"({"type": "objectgroup", "name": "Stuff",
      "objects": [{"id": 1, "name": "well", "x": 32, "y": 288, "point": true}]})");
  GameObject& other = Load(second, {6, 0});
  EXPECT_NE(&town, &other);
  // A y of 288 pixels is 9 tiles down in a map 10 tiles high, so the well stands 1 up and 1
  // across; the offset of 6 puts it at x 7.
  ExpectNear(WorldOf("well"), {7, 1}, "well");
  EXPECT_EQ(Named("well").scene(), "Second");
  ExpectNear(WorldOf("chest"), {2.5f, 1.5f}, "chest");

  EXPECT_THROW(LoadTown(), ContentError);  // the same map twice

  // The name is forgotten at once, so the second call returns false before a frame has run; the
  // objects are looked for only after the frame.
  EXPECT_TRUE(UnloadMap(engine(), "Fixture Town"));
  EXPECT_FALSE(UnloadMap(engine(), "Fixture Town"));
  EXPECT_FALSE(UnloadMap(engine(), "Nowhere"));
  test_.Frame();
  EXPECT_EQ(engine().Find("chest", true), nullptr);
  EXPECT_NE(engine().Find("well"), nullptr);
  LoadTown({0, 0});  // loads again once unloaded
  EXPECT_NE(engine().Find("chest"), nullptr);
}

TEST_F(MapLoaderTest, UnknownClassesMakePlainObjectsWithAWarning) {
  LoadTown();
  // An unknown class is no error: the object is made without components, and the warning gives its
  // id, name and class. An unknown property, by contrast, refuses the map in the next test.
  GameObject& spot = Named("spot");
  EXPECT_TRUE(spot.components().empty());
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "object 2 'spot'"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "class 'Marker'"));
}

TEST_F(MapLoaderTest, ABrokenMapLeavesNothingAndListsEveryProblem) {
  // Object 1 is valid and would wake if objects came alive before the checks end, which is what
  // gives the Awake count below its meaning. The other objects break one rule each, and Zones
  // fails even though it has no objects.
  const TiledMap map = MapFrom("broken", R"(
      {"type": "objectgroup", "name": "Things", "objects": [
        {"id": 1, "name": "fine", "type": "TestChest", "x": 0, "y": 0, "point": true},
        {"id": 2, "name": "greedy", "type": "TestChest", "x": 0, "y": 0, "point": true,
         "properties": [{"name": "gold", "type": "string", "value": "lots"}]},
        {"id": 3, "name": "painted", "type": "TestChest", "x": 0, "y": 0, "point": true,
         "properties": [{"name": "colour", "type": "string", "value": "red"}]},
        {"id": 4, "name": "odd", "type": "TestMonster", "x": 0, "y": 0, "point": true,
         "properties": [{"name": "nope", "type": "int", "value": 1}]},
        {"id": 5, "name": "shy", "x": 0, "y": 0, "point": true,
         "properties": [{"name": "clientOnly", "type": "string", "value": "yes"}]}]},
      {"type": "objectgroup", "name": "FullCollision", "objects": [
        {"id": 6, "name": "egg", "x": 0, "y": 0, "width": 64, "height": 32, "ellipse": true},
        {"id": 7, "name": "flat", "x": 0, "y": 0, "width": 64, "height": 0}]},
      {"type": "objectgroup", "name": "Zones",
       "properties": [{"name": "collisionLayer", "type": "string", "value": "Lava"}],
       "objects": []})");
  const size_t objectsBefore = engine().ObjectCount();
  const int awakesBefore = TestChest::awakes;
  try {
    Load(map);
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    const std::string message = e.what();
    // Loading must not stop at the first problem: one exception carries them together, in an order
    // this test leaves open. The egg is 64 x 32 pixels, so 2 x 1 tiles, and no single radius fits
    // it.
    const char* expected[] = {
        "map 'broken' (broken.tmj) did not load",
        "object 2 'greedy' (layer 'Things'): property 'gold': field 'gold' of TestChest: expected "
        "int, got string",
        "object 3 'painted' (layer 'Things'): property 'colour': no field 'colour' on TestChest",
        "object 4 'odd' (layer 'Things'): property 'nope': no component of template "
        "'TestMonster' has that field",
        "object 5 'shy' (layer 'Things'): property 'clientOnly' must be a bool, got string",
        "object 6 'egg' (layer 'FullCollision'): ellipse of 2 x 1 tiles is not round",
        "object 7 'flat' (layer 'FullCollision'): a rectangle without width or height",
        "layer 'Zones': property 'collisionLayer' names 'Lava', which is not a physics layer",
    };
    for (const char* line : expected)
      EXPECT_NE(message.find(line), std::string::npos) << line << "\nin:\n" << message;
  }
  EXPECT_EQ(engine().ObjectCount(), objectsBefore);
  EXPECT_EQ(TestChest::awakes, awakesBefore);  // nothing of a refused map ever woke
  EXPECT_FALSE(UnloadMap(engine(), "broken"));
}

}  // namespace
}  // namespace engine::assets
