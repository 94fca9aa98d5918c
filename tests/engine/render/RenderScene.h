/*
 * Lets a test draw a scene without a visible window and check its pixels. The test places objects
 * with Object, gives them textures made from Solid or Quadrants pictures, and calls Frame to
 * advance the engine, render and read the result back.
 */
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "tests/support/TestEngine.h"

namespace render_test {

// An offscreen output, a client engine drawing into it and one main camera.
struct RenderScene {
  // The orthographic size is half the view's height in units: 48 pixels at size 3 show 6 units, 8
  // pixels each.
  RenderScene(int width, int height, float orthographicSize,
              const std::filesystem::path& content = "content")
      : window(engine::render::WindowOptions{.width = width, .height = height, .offscreen = true}),
        world(test.engine.AddSubsystem<engine::render::RenderWorld>(window, content)) {
    auto& object = test.engine.CreateObject("Main Camera");
    object.SetTag(std::string(engine::render::kMainCameraTag));
    camera = &object.AddComponent<engine::render::Camera>();
    camera->OrthographicSize = orthographicSize;
  }

  engine::GameObject& Object(const char* name, engine::Vector2 position) {
    auto& object = test.engine.CreateObject(name);
    object.transform().SetPosition(position);
    return object;
  }

  std::shared_ptr<engine::render::Texture> Texture(const engine::render::Image& image) {
    return engine::render::Texture::FromImage(window.renderer(), image);
  }

  // The step comes first so that the picture shows this frame's state. Each call therefore also
  // moves the simulation on.
  engine::render::Image Frame() {
    test.engine.Step();
    world.Render();
    return window.ReadPixels();
  }

  engine::render::Window window;  // outlives the engine and its textures
  testing_support::TestEngine test;
  // Initialised from both window and test.engine, so it must stay declared after them.
  engine::render::RenderWorld& world;
  engine::render::Camera* camera = nullptr;
};

// A picture of one colour, or of four quadrants.
inline engine::render::Image Solid(int width, int height, uint32_t argb) {
  return {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb)};
}

// Row 0 is the top. With an odd size the middle row and column go to the bottom and right: size 5
// splits into 2 and 3.
inline engine::render::Image Quadrants(int size, uint32_t topLeft, uint32_t topRight,
                                       uint32_t bottomLeft, uint32_t bottomRight) {
  engine::render::Image image = Solid(size, size, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool right = x >= size / 2;
      const bool bottom = y >= size / 2;
      image.pixels[static_cast<size_t>(y) * size + x] =
          bottom ? (right ? bottomRight : bottomLeft) : (right ? topRight : topLeft);
    }
  return image;
}

}  // namespace render_test
