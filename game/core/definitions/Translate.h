#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace game {

// Looks a translation key up (the language packs answer it). The same type as
// GameUtilities::Translate, so either can be passed.
using Translate = std::function<std::string(std::string_view key)>;

}  // namespace game
