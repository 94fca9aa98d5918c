/*
 * Computes a gradient's colour at a given time and reports what makes its keys unusable. Evaluate
 * relies on times that strictly ascend and does not check them itself, so Problems should come
 * first for keys from outside.
 */
#include "game/world/ColorGradient.h"

#include <fmt/format.h>

namespace game {

namespace {

engine::Color Blend(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

bool InUnit(float v) { return v >= 0 && v <= 1; }  // false for NaN

}  // namespace

engine::Color ColorGradient::Evaluate(float time) const {
  if (keys.empty()) return {1, 1, 1, 1};
  // Written as a negation so that NaN also ends here and yields the first colour.
  if (!(time > keys.front().time)) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // Between keys at 0.25 and 0.75, time 0.5 gives a weight of 0.5. Strictly ascending times keep
    // the divisor above zero.
    if (time <= b.time) return Blend(a.color, b.color, (time - a.time) / (b.time - a.time));
  }
  return keys.back().color;
}

std::vector<std::string> ColorGradient::Problems() const {
  std::vector<std::string> problems;
  if (keys.empty()) problems.push_back("the gradient has no colour keys");
  for (size_t i = 0; i < keys.size(); ++i) {
    const Key& k = keys[i];
    // A key outside the range gets this message alone; its order is not tested as well.
    if (!InUnit(k.time))
      problems.push_back(fmt::format("key {} is at {}, outside 0..1", i, k.time));
    else if (i > 0 && !(k.time > keys[i - 1].time))
      problems.push_back(fmt::format("key {} at {} is not after the key before it", i, k.time));
    if (!InUnit(k.color.r) || !InUnit(k.color.g) || !InUnit(k.color.b) || !InUnit(k.color.a))
      problems.push_back(fmt::format("key {} has a colour channel outside 0..1", i));
  }
  return problems;
}

}  // namespace game
