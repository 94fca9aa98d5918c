/*
 * Turns a JSON description of layers into a table of names and a matrix of colliding pairs, one
 * 32-bit row per layer. Load reads the text and hands it to Parse, which files the names first
 * because the ignored pairs are then looked up among them. Changes to single pairs go through
 * SetCollides, which writes both rows and so keeps the matrix symmetric. Reading throws at the
 * first fault and yields no half-filled settings, while lookups on finished settings answer -1, an
 * empty name or a smaller mask.
 */
#include "engine/physics/LayerSettings.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine::physics {
namespace {

[[noreturn]] void Fail(std::string_view source, std::string_view what) {
  throw LayerSettingsError(fmt::format("{}: {}", source, what));
}

}  // namespace

// Index 3 stays unnamed. Every matrix bit starts set, unnamed layers included, and Parse relies on
// that: it only ever clears pairs.
LayerSettings::LayerSettings() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
  collides_.fill(~0u);
}

LayerSettings LayerSettings::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

LayerSettings LayerSettings::Parse(std::string_view json, std::string_view source) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json);
  } catch (const nlohmann::json::parse_error& e) {
    Fail(source, fmt::format("not valid JSON ({})", e.what()));
  }
  if (!doc.is_object()) Fail(source, "expected an object with \"layers\"");

  LayerSettings settings;
  // Only the names are dropped; the all-colliding matrix stays. With the built-in names left in, a
  // file that puts "Water" at index 1 would be refused as a duplicate of index 4.
  settings.names_.fill({});
  auto layers = doc.find("layers");
  if (layers == doc.end() || !layers->is_array())
    Fail(source, "\"layers\" must be an array of layer names by index");
  // Keeps both the index into names_ and the later shift by the layer number within 32.
  if (layers->size() > kMaxLayers)
    Fail(source, fmt::format("\"layers\" has {} entries, at most {} are allowed", layers->size(),
                             kMaxLayers));
  for (size_t i = 0; i < layers->size(); ++i) {
    const auto& name = (*layers)[i];
    if (!name.is_string()) Fail(source, fmt::format("layers[{}] must be a string", i));
    std::string text = name.get<std::string>();
    if (text == "*") Fail(source, fmt::format("layers[{}]: \"*\" is reserved", i));
    // Entries after i are still empty, so this compares with the earlier ones alone. Empty names
    // may repeat.
    if (!text.empty() && settings.NameToLayer(text) >= 0)
      Fail(source, fmt::format("layers[{}]: the name \"{}\" is used twice", i, text));
    settings.names_[i] = std::move(text);
  }

  auto ignore = doc.find("ignoreCollisions");
  if (ignore == doc.end()) return settings;
  if (!ignore->is_array()) Fail(source, "\"ignoreCollisions\" must be an array of name pairs");
  for (size_t i = 0; i < ignore->size(); ++i) {
    const auto& pair = (*ignore)[i];
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
      Fail(source, fmt::format("ignoreCollisions[{}] must be a pair of layer names", i));
    uint32_t sides[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
      const std::string name = pair[side].get<std::string>();
      if (name == "*") {
        sides[side] = ~0u;
        continue;
      }
      const int layer = settings.NameToLayer(name);
      if (layer < 0)
        Fail(source, fmt::format("ignoreCollisions[{}][{}]: unknown layer \"{}\"", i, side, name));
      sides[side] = 1u << layer;
    }
    // Clears every pairing of the two sets. With "MapConfiner" at index 6, ["MapConfiner", "*"]
    // gives 1 << 6 and all ones, so row 6 becomes 0 and every other row loses bit 6.
    for (int a = 0; a < kMaxLayers; ++a)
      for (int b = 0; b < kMaxLayers; ++b)
        if ((sides[0] >> a & 1u) && (sides[1] >> b & 1u)) settings.SetCollides(a, b, false);
  }
  return settings;
}

int LayerSettings::NameToLayer(std::string_view name) const {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kMaxLayers; ++i)
    if (names_[i] == name) return i;
  return -1;
}

const std::string& LayerSettings::LayerToName(int layer) const {
  // Static, so that the returned reference outlives the call.
  static const std::string kNone;
  return layer >= 0 && layer < kMaxLayers ? names_[layer] : kNone;
}

int32_t LayerSettings::GetMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (auto name : names) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Warning("GetMask: no layer is named \"{}\"", name);
      continue;
    }
    mask |= 1u << layer;
  }
  // Layer 31 sets the sign bit, so a valid mask can be negative: test its bits, not its sign.
  return static_cast<int32_t>(mask);
}

void LayerSettings::IgnoreCollisions(std::string_view layerA, std::string_view layerB) {
  const int a = NameToLayer(layerA), b = NameToLayer(layerB);
  if (a >= 0 && b >= 0) SetCollides(a, b, false);
}

// Unnamed layers count too: a layer that ignores every named one, but not "*", still answers true
// while some index has no name.
bool LayerSettings::CollidesWithAny(int layer) const {
  return layer >= 0 && layer < kMaxLayers && collides_[layer] != 0;
}

void LayerSettings::SetCollides(int layerA, int layerB, bool collides) {
  // A shift by 32 or more, or by a negative number, is undefined, so such layers are turned away
  // first.
  if (layerA < 0 || layerA >= kMaxLayers || layerB < 0 || layerB >= kMaxLayers) return;
  if (collides) {
    collides_[layerA] |= 1u << layerB;
    collides_[layerB] |= 1u << layerA;
  } else {
    collides_[layerA] &= ~(1u << layerB);
    collides_[layerB] &= ~(1u << layerA);
  }
}

}  // namespace engine::physics
