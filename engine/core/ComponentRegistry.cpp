/*
 * Creates components by name and sets their fields from variant values, reporting trouble as text
 * instead of throwing. An entry pairs a factory with setters by field name; SetField looks up the
 * setter and adds the field and type to its error, while the Assign overloads check and convert a
 * value for one target type. An empty string means success, and a failed Assign leaves its target
 * unchanged.
 */
#include "engine/core/ComponentRegistry.h"

#include <cmath>

#include "engine/core/Component.h"

namespace engine {

std::string_view PropertyKindName(const PropertyValue& value) {
  // The cases follow the order of the variant's alternatives, so reordering those would make the
  // error messages name the wrong kinds.
  switch (value.index()) {
    case 0:
      return "bool";
    case 1:
      return "int";
    case 2:
      return "float";
    default:
      return "string";
  }
}

namespace {
std::string Expected(std::string_view what, const PropertyValue& got) {
  return "expected " + std::string(what) + ", got " + std::string(PropertyKindName(got));
}
}  // namespace

ComponentRegistry& ComponentRegistry::Global() {
  // Built on first use, so that registration during static initialisation finds it ready.
  static ComponentRegistry registry;
  return registry;
}

ComponentRegistry::Entry& ComponentRegistry::Add(const std::string& name, Factory factory) {
  // Finds or creates the entry. Adding a name again replaces its factory but keeps the fields
  // already registered on it.
  Entry& entry = entries_[name];
  entry.name = name;
  entry.factory = std::move(factory);
  return entry;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
  auto it = entries_.find(std::string(name));
  return it == entries_.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  const Entry* entry = Find(name);
  return entry ? entry->factory() : nullptr;
}

// The type name alone picks the setters and is not compared here with the component's class, so
// the caller must pass the name that belongs to this component.
std::string ComponentRegistry::SetField(Component& component, std::string_view type,
                                        std::string_view field, const PropertyValue& value) const {
  const Entry* entry = Find(type);
  if (!entry) return "unknown component type '" + std::string(type) + "'";
  auto it = entry->fields.find(std::string(field));
  if (it == entry->fields.end())
    return "no field '" + std::string(field) + "' on " + std::string(type);
  std::string error = it->second(component, value);
  if (!error.empty())
    return "field '" + std::string(field) + "' of " + std::string(type) + ": " + error;
  return {};
}

std::string ComponentRegistry::Assign(bool& out, const PropertyValue& v) {
  // Nothing converts to bool: an int 1 is refused with "expected bool, got int".
  if (auto* b = std::get_if<bool>(&v)) {
    out = *b;
    return {};
  }
  return Expected("bool", v);
}

std::string ComponentRegistry::Assign(std::string& out, const PropertyValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) {
    out = *s;
    return {};
  }
  return Expected("string", v);
}

std::string ComponentRegistry::Assign(double& out, const PropertyValue& v) {
  if (auto* d = std::get_if<double>(&v)) {
    out = *d;
    return {};
  }
  if (auto* i = std::get_if<int64_t>(&v)) {  // content tools write 3 for 3.0
    out = static_cast<double>(*i);
    return {};
  }
  return Expected("float", v);
}

std::string ComponentRegistry::Assign(float& out, const PropertyValue& v) {
  // Goes through the double overload, so whole numbers are accepted here too.
  double wide = 0;
  std::string error = Assign(wide, v);
  if (error.empty()) out = static_cast<float>(wide);
  return error;
}

std::string ComponentRegistry::Assign(int64_t& out, const PropertyValue& v) {
  if (auto* i = std::get_if<int64_t>(&v)) {
    out = *i;
    return {};
  }
  // Takes a double only when it is whole: 3.0 gives 3, while 3.5, NaN and infinity are refused.
  // The bound stays just under the int64_t limit of about 9.22e18, past which the cast would be
  // undefined.
  if (auto* d = std::get_if<double>(&v);
      d && std::isfinite(*d) && std::floor(*d) == *d && std::fabs(*d) < 9.2e18) {
    out = static_cast<int64_t>(*d);
    return {};
  }
  return Expected("int", v);
}

}  // namespace engine
