#pragma once
#include "engine/font/FontSet.h"

namespace engine::font::testing {

// One font set for the whole test program: opening the faces is the slow part.
inline FontSet& Fonts() {
  static FontSet fonts;
  return fonts;
}

}  // namespace engine::font::testing
