/*
 * Connects the engine's interface to the outside: SDL's clipboard, the audio sources, the window's
 * size and the main camera. SetUpInterface installs callbacks on the event system once, and these
 * look up what they need at the time of each call. Both the client and the gallery use it, after
 * setting the mobile flag, and call FollowWindowSize from their loops.
 */
#include "app/ClientInterface.h"

#include <SDL.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PhysicsRaycaster2D.h"
#include "game/core/GameSettings.h"

namespace app {

void SetUpInterface(engine::Engine& engine, const engine::render::Window& window,
                    engine::font::FontSet& fonts) {
  auto& events = engine::ui::EventSystem::Of(engine);
  auto& settings = game::GameSettings::Runtime(engine);
  // On a phone (and in the mobile layout on a desktop) the mouse arrives as a finger.
  events.processMouse = !settings.IsMobile;
  events.onKeyboardCaptureChanged.AddListener(
      [&engine](bool captured) { game::GameSettings::Runtime(engine).InputsEnabled = !captured; });
  // Interface sounds play on the interface's own source, whose volume the preferences set.
  events.playSound = [&engine](const std::string& clip) {
    // Looked up for each sound, so a source created after set-up is found too. With no tagged
    // source the sound is dropped silently; with several, the first one plays it.
    const auto sources = engine::audio::AudioSource::WithTag(engine, "HUD_SFX");
    if (sources.empty()) return;
    if (auto loaded = engine::audio::Audio::Of(engine).clips().Load(clip))
      sources.front()->PlayOneShot(loaded);
  };
  events.getClipboard = [] {
    // SDL hands over memory that the caller must release with SDL_free, so the text is copied
    // first. A null result becomes an empty string.
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
  };
  events.setClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
  auto& ui = engine::ui::UiSystem::Of(engine);
  ui.SetFonts(&fonts);
  FollowWindowSize(engine, window);
}

std::unique_ptr<engine::ui::PhysicsRaycaster2D> WorldClicks(engine::Engine& engine) {
  return std::make_unique<engine::ui::PhysicsRaycaster2D>(
      engine, [&engine](engine::Vector2 screen) -> std::optional<engine::Vector2> {
        // The camera is searched for on each call because it comes and goes with the world view.
        // While there is none, as on the account screens, the position is nullopt.
        engine::GameObject* object = engine.FindWithTag(engine::render::kMainCameraTag);
        auto* camera = object ? object->GetComponent<engine::render::Camera>() : nullptr;
        if (!camera) return std::nullopt;
        const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        return engine::Vector2{world.x, world.y};
      });
}

void FollowWindowSize(engine::Engine& engine, const engine::render::Window& window) {
  const engine::Vector2 size{static_cast<float>(window.width()),
                             static_cast<float>(window.height())};
  auto& ui = engine::ui::UiSystem::Of(engine);
  // The comparison limits SetScreenSize to real changes, which makes it cheap to call this more
  // than once a frame.
  if (ui.screenSize() != size) ui.SetScreenSize(size);
}

}  // namespace app
