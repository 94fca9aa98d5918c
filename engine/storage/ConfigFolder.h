#pragma once
#include <filesystem>
#include <string_view>

namespace engine::storage {

// The program's folder among the user's settings: $XDG_CONFIG_HOME/<program> when that is an
// absolute path, else ~/.config/<program>. Not created here.
std::filesystem::path UserConfigFolder(std::string_view program);

}  // namespace engine::storage
