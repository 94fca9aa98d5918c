#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"

namespace engine {

class Engine;
class GameObject;

// An object described as data: its components by registered type name with field values, and
// the tag and layer it gets.
struct ObjectTemplate {
  struct ComponentSpec {
    std::string type;
    std::map<std::string, PropertyValue> fields;
  };
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  std::vector<ComponentSpec> components;
  // Runs after the components are added (templates built in code: the player, monsters).
  std::function<void(GameObject&)> build;
};

// The templates one engine can instantiate by name: maps, spawns and network spawn messages name
// them.
class TemplateRegistry {
 public:
  explicit TemplateRegistry(Engine& engine) : engine_(engine) {}

  // Registering a name again replaces the template.
  void Register(ObjectTemplate objectTemplate);
  const ObjectTemplate* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }

  // Builds an object from the template; null with `error` set when the template is unknown or a
  // component type or field is wrong (the half-built object is destroyed at once).
  // With `activate` false the object is left inactive (its Awake not yet run).
  GameObject* Instantiate(std::string_view name, std::string* error = nullptr,
                          bool activate = true);
  // Adds one component by type name with its fields to an existing object.
  static bool AddComponent(GameObject& object, const ObjectTemplate::ComponentSpec& spec,
                           std::string* error);

 private:
  Engine& engine_;
  std::map<std::string, ObjectTemplate, std::less<>> templates_;
};

}  // namespace engine
