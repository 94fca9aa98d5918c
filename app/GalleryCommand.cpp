/*
 * Runs the gallery in a loop of its own, with no world, network or preferences behind it. It sets
 * up SDL events, engine, window, input and interface like the client does, then builds either the
 * kit gallery or a canvas of widgets. In each frame events go in before the step, and the
 * interface is drawn, possibly saved, and presented after it. Failures to write the screenshot and
 * exceptions both end up in the returned status.
 */
#include "app/GalleryCommand.h"

#include <SDL.h>

#include <exception>

#include "app/ClientCommand.h"
#include "app/ClientInterface.h"
#include "app/KitGallery.h"
#include "app/WidgetGallery.h"
#include "engine/core/ClientLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/font/FontSet.h"
#include "engine/input/Input.h"
#include "engine/input/sdl/SdlInput.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/EventSystem.h"
#include "game/core/GameSettings.h"

namespace app {

int RunGallery(const ClientOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    engine::Log::Error("Gallery: cannot start SDL events: {}", SDL_GetError());
    return 1;
  }
  int status = 0;
  try {
    engine::font::FontSet fonts;  // outlives the engine: texts keep layouts of its atlases
    engine::EngineOptions engineOptions;
    engineOptions.name = "gallery";
    engine::Engine engine(engineOptions);
    engine::Engine::Scope current(engine);
    auto& settings = game::GameSettings::Runtime(engine);
    // Set before SetUpInterface, which reads it, and matched by SetMouseAsTouch below: both must
    // agree on whether the mouse is a finger.
    settings.IsMobile = options.mobile;
    // Declared after the engine and so destroyed before it, which is why the interface must
    // release its drawing as soon as the loop ends.
    engine::render::Window window({.title = "Emberveil widget gallery",
                                   .width = options.width,
                                   .height = options.height,
                                   .vsync = !options.offscreen,
                                   .offscreen = options.offscreen});
    auto& input = engine::input::Input::Of(engine);
    engine::input::SdlInput sdlInput(input, window.width(), window.height());
    sdlInput.SetMouseAsTouch(options.mobile);
    input.SetTextInputHandler(&sdlInput);
    SetUpInterface(engine, window, fonts);

    if (options.kit) {
      BuildKitGallery(engine);
    } else {
      auto& canvasObject = engine.CreateObject("GalleryCanvas");
      canvasObject.SetTag(std::string(engine::ui::kHudCanvasTag));
      auto& root = canvasObject.AddComponent<engine::ui::RectTransform>();
      canvasObject.AddComponent<engine::ui::Canvas>();
      auto& scaler = canvasObject.AddComponent<engine::ui::CanvasScaler>();
      // The reference size follows the layout under test, so widgets are scaled as for a mobile or
      // a desktop screen whatever the window's real size.
      const engine::Vector2 reference =
          options.mobile ? settings.MobileScreenSize : settings.DesktopScreenSize;
      scaler.SetReferenceResolution(reference);
      scaler.SetMatchWidthOrHeight(0.5f);
      BuildWidgetGallery(root, options.mobile);
    }

    auto& events = engine::ui::EventSystem::Of(engine);
    auto& ui = engine::ui::UiSystem::Of(engine);
    // The gallery keeps no preferences: 60 frames a second unless told.
    engine::ClientLoop loop(engine,
                            {.frameLimit = options.frameLimit > 0 ? options.frameLimit : 60});
    loop.beforeStep = [&] {
      SDL_Event event;
      while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) loop.RequestStop();
        window.HandleEvent(event);
        sdlInput.Handle(event);
      }
      FollowWindowSize(engine, window);
      // While a text field holds the keyboard, Escape is left to the field and does not close the
      // gallery.
      if (input.GetKeyDown(engine::input::KeyCode::Escape) && !events.keyboardCaptured())
        loop.RequestStop();
    };
    long frames = 0;
    loop.afterStep = [&] {
      SDL_Renderer* renderer = window.renderer();
      // No world is drawn behind the interface, so each frame is cleared to opaque black first;
      // without this, parts of earlier frames could show through.
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      ui.Render(renderer);
      // The increment must stay on the left of &&: with the operands swapped, frames would not be
      // counted without the kit and the screenshot below would never come. The pieces open after
      // the first frame is drawn, so they appear in a screenshot from frame 2 on.
      if (++frames == 1 && options.kit) OpenKitPieces(engine);
      if (frames == options.screenshotAfter) {
        if (!window.Screenshot(options.screenshot)) {
          engine::Log::Error("Gallery: cannot write the screenshot {}", options.screenshot);
          status = 1;
        }
        // The run ends after this frame whether or not the file could be written; a failure shows
        // in the status.
        loop.RequestStop();
      }
      window.Present();
    };
    loop.Run();
    ui.ReleaseDrawing();  // before the window's renderer goes
  } catch (const std::exception& e) {
    engine::Log::Error("Gallery: {}", e.what());
    status = 1;
  }
  // Pairs with the successful SDL_InitSubSystem above, after the try block has destroyed the
  // window and the engine.
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  return status;
}

}  // namespace app
