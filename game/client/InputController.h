#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "game/client/KeyMap.h"

namespace engine {
class Engine;
}

namespace game {

enum class SetKeyResult { Stored, Clash, NotFound };

// Every keyboard and mouse action of the client is read by the name of its binding ("Action",
// "Ability 01"), never by a fixed key. Holds the table in force, loaded from the preference
// "key-mapping" (the defaults when it is empty or broken), and answers for the current frame of
// the engine's input. A binding with a modifier claims its keys while its modifier is held, so
// Ctrl+1 acts as "Ability 11" only and not also as "Ability 01". Client only; one per engine.
class InputController final : public engine::Subsystem {
 public:
  static constexpr float ToastSeconds = 3.0f;

  // The engine's controller, made on first use: the defaults, then Load.
  static InputController& Of(engine::Engine& engine);

  explicit InputController(engine::Engine& engine);

  // The 51 bindings of a fresh installation, in the key-map window's order.
  static const KeyMapTable& DefaultMapping();

  // The stored table; the defaults when none is stored or it is broken (logged).
  void Load();
  void LoadDefaultKeyMapping();
  // Into the preference "key-mapping".
  void Save();

  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  // "<nf>" for an unknown name, "<?>" for a binding without keys, else its display text or the
  // name of its main key (its alternative key when the main one is None).
  std::string GetKeyDisplayName(std::string_view name) const;
  // The walking bindings as a vector: right over left, up over down, not normalised; zero
  // while a text field has the focus.
  engine::Vector2 GetAxis() const;

  // A binding with a modifier is refused when another binding has the same modifier on an
  // overlapping key (bindings without a modifier never clash); the error toast names the other
  // binding's key as the HUD shows it. The table changes in memory only, until Save.
  SetKeyResult SetKey(std::string_view name, const KeyMap& map);

  const KeyMapTable& KeyMapping() const { return keyMapping_; }
  void SetKeyMapping(KeyMapTable table) { keyMapping_ = std::move(table); }

 private:
  using KeyQuery = bool (*)(engine::Engine&, engine::input::KeyCode);

  bool Acts(const KeyMap& map, KeyQuery query) const;
  bool ClaimedByModifiedBinding(const KeyMap& map, engine::input::KeyCode key) const;
  void ShowError(std::string_view key, std::string_view argument) const;

  engine::Engine& engine_;
  KeyMapTable keyMapping_;
};

}  // namespace game
