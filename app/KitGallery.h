#pragma once

namespace engine {
class Engine;
}

namespace app {

// `emberveil client --gallery --kit`: the skeleton HUD of this layout (desktop, or mobile with
// --mobile) with the interface kit's pieces open on it, for screenshots and a look.
void BuildKitGallery(engine::Engine& engine);
// Opens the pieces once the HUD has been laid out (the tooltip is placed by its layout).
void OpenKitPieces(engine::Engine& engine);

}  // namespace app
