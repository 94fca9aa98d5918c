#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "engine/core/Component.h"

namespace engine {

class Component;

// A field value as content files carry it: Tiled custom properties and template fields.
using PropertyValue = std::variant<bool, int64_t, double, std::string>;

// Text of a value's kind for error messages: "bool", "int", "float", "string".
std::string_view PropertyKindName(const PropertyValue& value);

// Type names to factories and named field setters, so that maps and templates are data. One per
// process: component classes are fixed at compile time; register them at start-up.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  // Returns an empty text on success, else what was wrong with the value.
  using Setter = std::function<std::string(Component&, const PropertyValue&)>;

  struct Entry {
    std::string name;
    Factory factory;
    std::unordered_map<std::string, Setter> fields;
    // Drawing, sound, lights, particles: a dedicated server leaves these out when it loads a map.
    bool visual = false;
  };

  // Registers (or replaces) a component type and returns its entry to add fields to.
  template <typename T>
  class Builder {
   public:
    explicit Builder(Entry& entry) : entry_(entry) {}
    // A public data member of T set from a property: bool, integers, enumerations (by number),
    // float, double and std::string are understood.
    template <typename M>
    Builder& Field(const std::string& name, M T::*member) {
      entry_.fields[name] = [member](Component& c, const PropertyValue& v) {
        return Assign(static_cast<T&>(c).*member, v);
      };
      return *this;
    }
    Builder& Visual() {
      entry_.visual = true;
      return *this;
    }
    // A custom setter for anything else.
    Builder& Field(const std::string& name,
                   std::function<std::string(T&, const PropertyValue&)> set) {
      entry_.fields[name] = [set = std::move(set)](Component& c, const PropertyValue& v) {
        return set(static_cast<T&>(c), v);
      };
      return *this;
    }

   private:
    Entry& entry_;
  };

  static ComponentRegistry& Global();

  template <typename T>
  Builder<T> Register(const std::string& name) {
    Entry& entry = Add(name, [] { return std::unique_ptr<Component>(new T()); });
    return Builder<T>(entry);
  }

  const Entry* Find(std::string_view name) const;
  // Null when the type is unknown.
  std::unique_ptr<Component> Create(std::string_view name) const;
  // Empty text on success; else the error ("no field 'x' on Foo", "expected float, got string").
  std::string SetField(Component& component, std::string_view type, std::string_view field,
                       const PropertyValue& value) const;

  // Conversions used by Field(); exposed for custom setters.
  static std::string Assign(bool& out, const PropertyValue& v);
  static std::string Assign(std::string& out, const PropertyValue& v);
  static std::string Assign(double& out, const PropertyValue& v);
  static std::string Assign(float& out, const PropertyValue& v);
  static std::string Assign(int64_t& out, const PropertyValue& v);
  template <typename I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool> &&
           !std::is_same_v<I, int64_t>) static std::string Assign(I& out, const PropertyValue& v) {
    int64_t wide = 0;
    std::string error = Assign(wide, v);
    if (!error.empty()) return error;
    if (wide < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
        (wide > 0 &&
         static_cast<uint64_t>(wide) > static_cast<uint64_t>(std::numeric_limits<I>::max())))
      return "integer out of range";
    out = static_cast<I>(wide);
    return {};
  }
  template <typename E>
  requires std::is_enum_v<E>
  static std::string Assign(E& out, const PropertyValue& v) {
    std::underlying_type_t<E> raw{};
    std::string error = Assign(raw, v);
    if (error.empty()) out = static_cast<E>(raw);
    return error;
  }

 private:
  Entry& Add(const std::string& name, Factory factory);
  std::unordered_map<std::string, Entry, std::hash<std::string>, std::equal_to<>> entries_;
};

}  // namespace engine
