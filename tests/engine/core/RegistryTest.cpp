/*
 * Checks that components can be made and filled in by name, first through ComponentRegistry and
 * then through object templates. RegisterTypes gives the local Spawner and Sibling the names that
 * the templates refer to as strings. Spawner notes in Awake what it can see, which tells whether
 * its fields and siblings were in place by then.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateRegistry.h"
#include "tests/support/TestEngine.h"

using engine::ComponentRegistry;
using engine::ObjectTemplate;
using engine::PropertyValue;
using testing_support::TestEngine;

namespace {

enum class Kind : int32_t { A = 1, B = 7 };

struct Spawner : engine::Component {
  int32_t count = 0;
  float radius = 0;
  bool loop = false;
  std::string monster;
  Kind kind = Kind::A;
  // -1 can be told from a count of 0, so it shows that Awake has not run.
  int countAtAwake = -1;
  bool sawSibling = false;
  void Awake() override;
};

struct Sibling : engine::Component {};

void Spawner::Awake() {
  countAtAwake = count;
  sawSibling = GetComponent<Sibling>() != nullptr;
}

// The registry is shared by the whole process and each test here calls this, so registering the
// same names again has to work.
void RegisterTypes() {
  ComponentRegistry::Global()
      .Register<Spawner>("TestSpawner")
      .Field("count", &Spawner::count)
      .Field("radius", &Spawner::radius)
      .Field("loop", &Spawner::loop)
      .Field("monster", &Spawner::monster)
      .Field("kind", &Spawner::kind);
  ComponentRegistry::Global().Register<Sibling>("TestSibling");
}

}  // namespace

TEST(ComponentRegistry, SetsFieldsByNameAndExplainsWrongValues) {
  RegisterTypes();
  auto& registry = ComponentRegistry::Global();
  auto made = registry.Create("TestSpawner");
  ASSERT_NE(made, nullptr);
  auto& s = static_cast<Spawner&>(*made);
  struct Case {
    const char* field;
    PropertyValue value;
    const char* error;  // empty: accepted
  };
  // The cases run in order on one component, so the checks after the loop see what the accepted
  // values left. count becomes 3, then 2, and stays 2 because 2.5 and 2^40, too big for int32_t,
  // are refused.
  const Case cases[] = {
      {"count", int64_t{3}, ""},
      {"count", 2.0, ""},  // a whole float is an integer
      {"count", 2.5, "expected int, got float"},
      {"count", int64_t{1} << 40, "integer out of range"},
      {"radius", int64_t{2}, ""},
      {"loop", std::string("yes"), "expected bool, got string"},
      {"monster", std::string("Wolf"), ""},
      {"kind", int64_t{7}, ""},
      {"nothing", true, "no field 'nothing' on TestSpawner"},
  };
  for (const Case& c : cases) {
    const std::string error = registry.SetField(s, "TestSpawner", c.field, c.value);
    // An expected error need only occur somewhere in the message, but success must give an empty
    // one.
    if (*c.error)
      EXPECT_NE(error.find(c.error), std::string::npos) << c.field << ": " << error;
    else
      EXPECT_EQ(error, "") << c.field;
  }
  EXPECT_EQ(s.count, 2);
  EXPECT_FLOAT_EQ(s.radius, 2.0f);
  EXPECT_EQ(s.monster, "Wolf");
  EXPECT_EQ(s.kind, Kind::B);
  EXPECT_EQ(registry.Create("Unknown"), nullptr);
}

TEST(Templates, BuildAllComponentsWithFieldsBeforeAnyAwake) {
  RegisterTypes();
  TestEngine t;
  ObjectTemplate wolfSpawner;
  wolfSpawner.name = "WolfSpawner";
  wolfSpawner.tag = "Spawner";
  // TestSibling comes after TestSpawner, so sawSibling is true only if no Awake runs until the
  // last component is attached.
  wolfSpawner.components = {{"TestSpawner", {{"count", int64_t{4}}}}, {"TestSibling", {}}};
  t.engine.templates().Register(wolfSpawner);

  engine::GameObject* o = t.engine.templates().Instantiate("WolfSpawner");
  ASSERT_NE(o, nullptr);
  auto* s = o->GetComponent<Spawner>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->countAtAwake, 4);
  EXPECT_TRUE(s->sawSibling);
  EXPECT_EQ(o->tag(), "Spawner");
  EXPECT_TRUE(o->activeInHierarchy());
}

TEST(Templates, ABrokenTemplateLeavesNothingBehind) {
  RegisterTypes();
  TestEngine t;
  ObjectTemplate broken;
  broken.name = "Broken";
  // The first type is known and only the second fails, so a half-built object would show up in
  // ObjectCount.
  broken.components = {{"TestSpawner", {}}, {"NoSuchType", {}}};
  t.engine.templates().Register(broken);
  std::string error;
  EXPECT_EQ(t.engine.templates().Instantiate("Broken", &error), nullptr);
  EXPECT_NE(error.find("NoSuchType"), std::string::npos);
  EXPECT_EQ(t.engine.ObjectCount(), 0u);
  EXPECT_EQ(t.engine.templates().Instantiate("Missing", &error), nullptr);
  EXPECT_NE(error.find("unknown template 'Missing'"), std::string::npos);
}
