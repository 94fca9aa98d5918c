#pragma once
#include <memory>

namespace engine {
class Engine;
}
namespace engine::font {
class FontSet;
}
namespace engine::render {
class Window;
}

namespace engine::ui {
class PhysicsRaycaster2D;
}

namespace app {

// The client's interface on its engine: the event system, the fonts, the screen size, and the
// game's key bindings switched off while a text field holds the keyboard.
// The fonts are not owned and must outlive the engine (texts keep layouts of their atlases).
void SetUpInterface(engine::Engine& engine, const engine::render::Window& window,
                    engine::font::FontSet& fonts);
// Clicks on world objects (players, creatures, chests, ground items): their colliders under the
// pointer, seen through the main camera. Keep it while the engine runs.
std::unique_ptr<engine::ui::PhysicsRaycaster2D> WorldClicks(engine::Engine& engine);
// Once a frame, before the step: the canvases follow the window's size.
void FollowWindowSize(engine::Engine& engine, const engine::render::Window& window);

}  // namespace app
