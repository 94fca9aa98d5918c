#pragma once

namespace engine {
class Engine;
}
namespace engine::font {
class FontSet;
}
namespace engine::render {
class Window;
}

namespace app {

// The client's interface on its engine: the event system, the fonts, the screen size, and the
// game's key bindings switched off while a text field holds the keyboard.
// The fonts are not owned and must outlive the engine (texts keep layouts of their atlases).
void SetUpInterface(engine::Engine& engine, const engine::render::Window& window,
                    engine::font::FontSet& fonts);
// Once a frame, before the step: the canvases follow the window's size.
void FollowWindowSize(engine::Engine& engine, const engine::render::Window& window);

}  // namespace app
