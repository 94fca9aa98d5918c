#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/Image.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine::render {

struct WindowOptions {
  std::string title = "Emberveil";
  int width = 1280;  // pixels
  int height = 720;
  bool fullScreen = false;  // full screen on the desktop
  bool resizable = true;
  bool vsync = true;
  int targetFrameRate = 0;  // frames per second Present waits for; 0 for no limit
  // No window: a software renderer drawing into a surface in memory (tests, screenshots). Its
  // size is fixed at creation.
  bool offscreen = false;
  bool software = false;  // the software renderer even when an accelerated one exists
};

// Where frames go: a window with SDL's accelerated renderer (software when none is available),
// or an offscreen surface. Throws std::runtime_error when neither can be made.
class Window {
 public:
  explicit Window(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drawing size in pixels (the output, which may differ from the window's size on high DPI).
  int width() const { return width_; }
  int height() const { return height_; }
  void SetSize(int width, int height);
  const std::string& title() const { return title_; }
  void SetTitle(std::string_view title);
  bool fullScreen() const { return fullScreen_; }
  void SetFullScreen(bool fullScreen);
  bool vsync() const { return vsync_; }
  void SetVSync(bool vsync);
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond);
  bool offscreen() const { return surface_ != nullptr; }
  bool accelerated() const { return accelerated_; }
  // SDL's name of the renderer in use ("opengl", "software"...), to see a fallback.
  const std::string& rendererName() const { return rendererName_; }

  // The desktop's size, for a window of half the display; false offscreen or without a display.
  bool DisplaySize(int& width, int& height) const;

  // Window events the window cares about (size changes); anything else is ignored.
  void HandleEvent(const SDL_Event& event);
  // Shows the frame, then waits until the next frame is due under the frame limit.
  void Present();

  // What was last drawn to the output.
  Image ReadPixels() const;
  bool Screenshot(const std::filesystem::path& path) const;

  SDL_Renderer* renderer() const { return renderer_; }

 private:
  void RefreshSize();
  void WaitForFrame();

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string title_;
  std::string rendererName_;
  int width_ = 0;
  int height_ = 0;
  bool fullScreen_ = false;
  bool vsync_ = false;
  bool accelerated_ = false;
  bool videoStarted_ = false;
  int targetFrameRate_ = 0;
  uint64_t nextFrame_ = 0;  // performance counter ticks
};

}  // namespace engine::render
