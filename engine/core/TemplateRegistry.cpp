/*
 * Keeps object templates by name and turns them into live objects. Instantiate looks a template
 * up, creates the object inactive, fills it through AddComponent, runs the optional build hook and
 * activates it last. Failures come back as null or false, with a message where the caller passed a
 * string for one.
 */
#include "engine/core/TemplateRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// The name is copied out first because the same call moves the whole template, its name included,
// into the map.
void TemplateRegistry::Register(ObjectTemplate objectTemplate) {
  std::string name = objectTemplate.name;
  templates_.insert_or_assign(std::move(name), std::move(objectTemplate));
}

const ObjectTemplate* TemplateRegistry::Find(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : &it->second;
}

bool TemplateRegistry::AddComponent(GameObject& object, const ObjectTemplate::ComponentSpec& spec,
                                    std::string* error) {
  const ComponentRegistry& registry = ComponentRegistry::Global();
  std::unique_ptr<Component> component = registry.Create(spec.type);
  if (!component) {
    if (error) *error = "unknown component type '" + spec.type + "'";
    return false;
  }
  // Fields go in before Awake, as they would from a saved scene.
  for (const auto& [field, value] : spec.fields) {
    std::string problem = registry.SetField(*component, spec.type, field, value);
    // An empty string from SetField means success. On failure the component is still owned here
    // and dies on return, so the object is never given a half-filled one.
    if (!problem.empty()) {
      if (error) *error = std::move(problem);
      return false;
    }
  }
  object.AddComponent(std::move(component));
  return true;
}

GameObject* TemplateRegistry::Instantiate(std::string_view name, std::string* error,
                                          bool activate) {
  const ObjectTemplate* found = Find(name);
  if (!found) {
    if (error) *error = "unknown template '" + std::string(name) + "'";
    return nullptr;
  }
  const ObjectTemplate& t = *found;
  GameObject& object = engine_.CreateObject(t.name);
  object.SetTemplateName(t.name);
  object.SetTag(t.tag);
  object.SetLayer(t.layer);
  // Inactive while building, so that every Awake sees all of its siblings.
  object.SetActive(false);
  std::string problem;
  for (const auto& spec : t.components) {
    if (!AddComponent(object, spec, &problem)) {
      // The cause gets the template's name in front, as in "template 'Orc': unknown component type
      // 'Foo'".
      if (error) *error = "template '" + t.name + "': " + problem;
      engine_.DestroyImmediate(object);
      return nullptr;
    }
  }
  // The hook sees every listed component in place while the object is still inactive.
  if (t.build) t.build(object);
  if (activate) object.SetActive(true);
  return &object;
}

}  // namespace engine
