#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::physics {

// Every layer: the default mask of the queries.
inline constexpr int32_t kAllLayers = -1;

// True when the layer's bit is set in the mask; layers outside 0..31 are in no mask.
constexpr bool LayerInMask(int layer, int32_t mask) {
  return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
}

// A layers file that cannot be used; the message names the file and what is wrong with it.
class LayerSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Up to 32 named physics layers and which pairs of them collide.
//
// File format (content/settings/layers.json):
//   { "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", ...],
//     "ignoreCollisions": [["Player", "Player"], ["MapConfiner", "*"], ...] }
// "layers" lists the names by index ("" leaves an index unnamed); every pair collides unless
// "ignoreCollisions" names it; "*" stands for every layer.
class LayerSettings {
 public:
  static constexpr int kMaxLayers = 32;

  // The built-in layers (Default, TransparentFX, Ignore Raycast, Water, UI), all colliding.
  LayerSettings();

  // Both throw LayerSettingsError. `source` names the text in messages.
  static LayerSettings Load(const std::string& path);
  static LayerSettings Parse(std::string_view json, std::string_view source);

  // -1 when no layer has the name.
  int NameToLayer(std::string_view name) const;
  // Empty when the layer is unnamed or out of range.
  const std::string& LayerToName(int layer) const;
  // Unknown names add nothing (and log a warning).
  int32_t GetMask(std::initializer_list<std::string_view> names) const;

  bool Collides(int layerA, int layerB) const {
    return layerA >= 0 && layerA < kMaxLayers && layerB >= 0 && layerB < kMaxLayers &&
           (collides_[layerA] >> layerB & 1u) != 0;
  }
  // Bit b set: the layer collides with layer b. 0 out of range.
  uint32_t CollisionMask(int layer) const {
    return layer >= 0 && layer < kMaxLayers ? collides_[layer] : 0;
  }
  // False for a layer that collides with no layer at all (a map's confiners): only queries
  // look for what is on it.
  bool CollidesWithAny(int layer) const;
  // Stops the two named layers colliding; an unknown name changes nothing.
  void IgnoreCollisions(std::string_view layerA, std::string_view layerB);

 private:
  void SetCollides(int layerA, int layerB, bool collides);

  std::array<std::string, kMaxLayers> names_;
  std::array<uint32_t, kMaxLayers> collides_;  // bit b of collides_[a]: a and b collide
};

}  // namespace engine::physics
