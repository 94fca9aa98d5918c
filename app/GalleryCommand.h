#pragma once

namespace app {

struct ClientOptions;

// `emberveil client --gallery`: a window (or offscreen surface) showing every interface control
// in the desktop layout, or the mobile one with --mobile, live to the mouse and keyboard, until
// the window closes, Escape is pressed outside a text field or the screenshot is written. With
// --kit it shows the skeleton HUD with the interface kit's pieces open instead.
int RunGallery(const ClientOptions& options);

}  // namespace app
