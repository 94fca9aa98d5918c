#pragma once

namespace engine::ui {
class RectTransform;
}

namespace app {

// Every interface control on one screen, for screenshots and for a look at both layouts: the
// desktop layout on a 3840 x 2160 reference, the mobile one on 1920 x 1080 with larger controls
// and the joystick. Built under the canvas's root.
void BuildWidgetGallery(engine::ui::RectTransform& root, bool mobile);

}  // namespace app
