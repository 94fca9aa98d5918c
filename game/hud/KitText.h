#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// The translation of a key through the engine's language module; a text that is no key, or no
// language module at all, gives the text back unchanged.
std::string Translate(engine::Engine& engine, std::string_view key);

// Runs a caller's action so that a fault in it stays there: logged under `what`, never thrown
// into the interface that clicked it.
void RunGuarded(const std::function<void()>& action, std::string_view what);

}  // namespace game

namespace game {

// The translation of `key` formatted with one whole number as {0}.
std::string TranslateWithNumber(engine::Engine& engine, std::string_view key, int64_t number);

}  // namespace game
