/*
 * Opens the output that frames are drawn to, either a desktop window or a surface in memory, and
 * paces and reads back those frames. The constructor picks one of the two: window_ stays null
 * offscreen and surface_ stays null for a window, and the other methods branch on that. Whatever
 * may change the drawing size ends in RefreshSize, which keeps width_ and height_ current. Present
 * shows the frame and then lets WaitForFrame hold the caller until the next one is due.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine::render {

namespace {

// Takes the reason from SDL's last error, so it belongs after a failed SDL call.
std::runtime_error Failure(std::string_view what) {
  return std::runtime_error(fmt::format("Window: {}: {}", what, SDL_GetError()));
}

}  // namespace

Window::Window(const WindowOptions& options)
    : title_(options.title),
      fullScreen_(options.fullScreen && !options.offscreen),
      vsync_(options.vsync && !options.offscreen),
      targetFrameRate_(options.targetFrameRate) {
  if (options.width <= 0 || options.height <= 0)
    throw std::runtime_error(
        fmt::format("Window: size {}x{} is not positive", options.width, options.height));
  if (options.offscreen) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw Failure("cannot make the offscreen surface");
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      SDL_FreeSurface(surface_);
      throw Failure("cannot make the software renderer");
    }
  } else {
    // A constructor that throws gets no destructor call, so each failure from here on has to undo
    // by hand what was already made: first the video subsystem, later the window too.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw Failure("cannot start video");
    videoStarted_ = true;
    uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (fullScreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw Failure("cannot open the window");
    }
    const uint32_t sync = vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software)
      renderer_ = SDL_CreateRenderer(window_, -1,
                                     SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | sync);
    // Reached with no renderer either because software was asked for or because the accelerated
    // one failed; just the second case is worth a warning.
    if (!renderer_) {
      if (!options.software)
        Log::Warning("Window: no accelerated renderer ({}); drawing in software", SDL_GetError());
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | sync);
    }
    // Last attempt, giving up vsync to get a renderer at all. vsync_ is cleared so that vsync()
    // reports what is really in use.
    if (!renderer_ && sync) {
      Log::Warning("Window: no renderer with vsync ({}); drawing without", SDL_GetError());
      vsync_ = false;
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
      SDL_DestroyWindow(window_);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw Failure("cannot make a renderer");
    }
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    rendererName_ = info.name ? info.name : "";
  }
  if (!surface_) Log::Info("Window: drawing with SDL's {} renderer", rendererName_);
  // SDL's default for fills and lines ignores alpha; with this mode translucent colours blend with
  // what is beneath.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  RefreshSize();
}

// The renderer goes first, since it draws into the surface or window freed after it. The video
// subsystem is released only if this object started it, which an offscreen one does not.
Window::~Window() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::RefreshSize() {
  if (surface_) {
    width_ = surface_->w;
    height_ = surface_->h;
    return;
  }
  // The renderer's output size is in real pixels and can exceed the window's size on a high DPI
  // display. The window's size is the fallback when the output size is unavailable or not
  // positive.
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
    SDL_GetWindowSize(window_, &w, &h);
  width_ = w;
  height_ = h;
}

void Window::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (!window_) {
    Log::Warning("Window: an offscreen output keeps its size {}x{}", width_, height_);
    return;
  }
  SDL_SetWindowSize(window_, width, height);
  RefreshSize();
}

void Window::SetTitle(std::string_view title) {
  title_ = std::string(title);
  if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

void Window::SetFullScreen(bool fullScreen) {
  if (!window_ || fullScreen == fullScreen_) return;
  // fullScreen_ changes only after SDL agrees, so a refused switch leaves the getter truthful and
  // a later call can try again.
  if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Window: cannot change full screen: {}", SDL_GetError());
    return;
  }
  fullScreen_ = fullScreen;
  RefreshSize();
}

void Window::SetVSync(bool vsync) {
  if (!window_ || vsync == vsync_) return;
  if (SDL_RenderSetVSync(renderer_, vsync ? 1 : 0) != 0) {
    Log::Warning("Window: cannot change vsync: {}", SDL_GetError());
    return;
  }
  vsync_ = vsync;
}

// Zero and negative rates both mean no limit. Clearing nextFrame_ drops the due time worked out
// from the old rate, and the next Present starts a new schedule.
void Window::SetTargetFrameRate(int framesPerSecond) {
  targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : 0;
  nextFrame_ = 0;
}

// On false, width and height are left as the caller had them.
bool Window::DisplaySize(int& width, int& height) const {
  if (!window_) return false;
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode mode{};
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

void Window::HandleEvent(const SDL_Event& event) {
  if (!window_ || event.type != SDL_WINDOWEVENT) return;
  // Events of other windows are dropped by their id. One resize can bring both of the events
  // below; refreshing twice does no harm.
  if (event.window.windowID != SDL_GetWindowID(window_)) return;
  if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
      event.window.event == SDL_WINDOWEVENT_RESIZED)
    RefreshSize();
}

void Window::Present() {
  SDL_RenderPresent(renderer_);
  WaitForFrame();
}

// Holds frames to a schedule of due times rather than adding a fixed pause, so time spent drawing
// counts towards the interval. With 1,000,000,000 ticks a second and a rate of 60, the interval is
// 16,666,666 ticks. The first call sets the schedule and does not wait.
void Window::WaitForFrame() {
  if (targetFrameRate_ <= 0) return;
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t interval = frequency / static_cast<uint64_t>(targetFrameRate_);
  uint64_t now = SDL_GetPerformanceCounter();
  // A frame that ran late starts the schedule again instead of rushing to catch up.
  if (nextFrame_ == 0 || now > nextFrame_ + interval) nextFrame_ = now;
  while (now < nextFrame_) {
    const uint64_t left = nextFrame_ - now;
    const uint32_t ms = static_cast<uint32_t>(left * 1000 / frequency);
    // SDL_Delay may oversleep, so it is asked for one millisecond less than remains: 16 left means
    // a delay of 15. The rest is spent polling the counter.
    if (ms > 1) SDL_Delay(ms - 1);
    now = SDL_GetPerformanceCounter();
  }
  nextFrame_ += interval;
}

Image Window::ReadPixels() const {
  Image image;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  // SDL reads from the current render target, so the output is selected for the read and the
  // caller's target is put back afterwards, on failure as well.
  SDL_SetRenderTarget(renderer_, nullptr);
  image.width = width_;
  image.height = height_;
  image.pixels.assign(static_cast<size_t>(width_) * height_, 0);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(),
                           width_ * 4) != 0) {
    Log::Error("Window: cannot read the frame: {}", SDL_GetError());
    // An empty image is the sign of failure, and Screenshot tests the width for it before saving.
    image = {};
  }
  SDL_SetRenderTarget(renderer_, target);
  return image;
}

bool Window::Screenshot(const std::filesystem::path& path) const {
  Image image = ReadPixels();
  return image.width > 0 && SaveImage(image, path);
}

}  // namespace engine::render
