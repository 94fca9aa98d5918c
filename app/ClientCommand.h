#pragma once
#include <string>

namespace app {

struct ClientOptions {
  std::string content = "content";
  // A map shown offline with a test character; empty: the account scene, and the world once a
  // character is connected.
  std::string map;
  std::string settings = "content/settings/client.json";  // the client build's settings
  std::string servers = "content/settings/servers.json";  // game servers offered to new characters
  std::string script;  // interface steps played in as input (ClientScript); empty: none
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

// Runs the client: a window (or offscreen surface) with the account scene, then the connected
// character's map under a follow camera (or, with a map given, that map and a test character),
// and the HUD of its layout over it, until the window closes, Escape is pressed, the screenshot
// is written or the script ends.
// Returns the process exit status.
int RunClient(const ClientOptions& options);

}  // namespace app
