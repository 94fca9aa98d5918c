#pragma once
#include <string>

namespace app {

struct ClientOptions {
  std::string content = "content";
  std::string map = "content/maps/sample.tmj";
  bool offscreen = false;  // draw into memory: no window, no display needed
  bool mobile = false;     // the mobile layout and controls on any platform
  bool gallery = false;    // every interface control instead of the map
  bool kit = false;        // with gallery: the interface kit open on the skeleton HUD
  int width = 1280;        // pixels
  int height = 720;
  int frameLimit = 0;         // frames per second; 0: the player's preference
  long screenshotAfter = -1;  // frames; -1 for none
  std::string screenshot;     // PNG written after that many frames, then the client ends
};

// Runs the client: a window (or offscreen surface) showing the map with a character under a
// follow camera and the HUD of its layout over it, until the window closes, Escape is pressed or
// the screenshot is written.
// Returns the process exit status.
int RunClient(const ClientOptions& options);

}  // namespace app
