#pragma once
#include <cstdint>

namespace game {

// The camera's zoom step, stored in the preferences by its number.
enum class CameraDistance : int32_t { Close = 0, Medium = 1, Far = 2 };

}  // namespace game
