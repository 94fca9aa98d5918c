#pragma once

namespace engine {
class Engine;
}
namespace engine::render {
class Window;
}

namespace app {

// The client's interface on its engine: the event system, the fonts, the screen size, and the
// game's key bindings switched off while a text field holds the keyboard.
void SetUpInterface(engine::Engine& engine, const engine::render::Window& window);
// Once a frame, before the step: the canvases follow the window's size.
void FollowWindowSize(engine::Engine& engine, const engine::render::Window& window);

}  // namespace app
