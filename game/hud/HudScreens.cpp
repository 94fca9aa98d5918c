/*
 * Assembles the HUD's object tree in code. CreateHudCanvas makes the tagged root with its scaler;
 * BuildHud hangs both layouts, the map change covers and the platform switcher under it.
 * Everything is put together under an inactive node, and activating that node at the end starts
 * the switcher, which then wakes one layout.
 */
#include "game/hud/HudScreens.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/HudPlatformSwitcherModule.h"
#include "game/hud/HudReferencesModule.h"
#include "game/hud/KitScreens.h"
#include "game/hud/ScreenFade.h"

namespace game::hud_screens {

namespace controls = engine::ui::controls;
using engine::ui::RectTransform;

namespace {

// A layout's root, built asleep: its parts wake only if the switcher keeps it.
RectTransform& Layout(RectTransform& hud, const char* name) {
  RectTransform& layout = controls::Node(hud, name);
  layout.Stretch();
  layout.gameObject().SetActive(false);
  return layout;
}

// A full-size image that starts hidden; whoever switches it on decides when it covers the screen.
engine::GameObject& Cover(RectTransform& parent, const char* name, engine::Color color) {
  auto& image = controls::CreateImage(parent, name, color);
  image.rectTransform().Stretch();
  image.gameObject().SetActive(false);
  return image.gameObject();
}

// The fade out darkens the screen for as long as the map change waits behind it (a second);
// the fade in lifts it from the new map in half that.
constexpr float kFadeOutSeconds = 1.0f;
constexpr float kFadeInSeconds = 0.5f;

// The cover is created with `from` as its alpha, so it already looks right when activated: the
// fade out begins clear (0) and ends black (1), the fade in runs from 1 to 0.
engine::GameObject& Fade(RectTransform& parent, const char* name, float from, float to,
                         float seconds) {
  engine::GameObject& cover = Cover(parent, name, {0, 0, 0, from});
  auto& fade = cover.AddComponent<ScreenFade>();
  fade.from = from;
  fade.to = to;
  fade.seconds = seconds;
  return cover;
}

}  // namespace

RectTransform& CreateHudCanvas(engine::Engine& engine) {
  engine::GameObject& object = engine.CreateObject("HUD_Canvas");
  object.SetTag(std::string(engine::ui::kHudCanvasTag));
  auto& root = object.AddComponent<RectTransform>();
  object.AddComponent<engine::ui::Canvas>();
  auto& scaler = object.AddComponent<engine::ui::CanvasScaler>();
  scaler.SetMatchWidthOrHeight(0.5f);
  return root;
}

// The canvas must carry a CanvasScaler, as CreateHudCanvas gives it; without one the switcher has
// no scaler to set the resolution on.
HudPlatformSwitcherModule& BuildHud(RectTransform& canvas) {
  RectTransform& hud = controls::Node(canvas, "HUD");
  hud.Stretch();
  // Asleep while it is filled, so no module below wakes before its fields are set.
  hud.gameObject().SetActive(false);

  RectTransform& desktop = Layout(hud, "Desktop");
  kit_screens::BuildToast(desktop);
  kit_screens::BuildMessageBox(desktop);
  kit_screens::BuildInputPopup(desktop);
  kit_screens::BuildQuantityPopup(desktop);
  kit_screens::BuildHint(desktop);
  kit_screens::BuildTooltip(desktop);

  RectTransform& mobile = Layout(hud, "Mobile");
  kit_screens::BuildToast(mobile);
  kit_screens::BuildMessageBox(mobile);
  kit_screens::BuildInputPopup(mobile);
  kit_screens::BuildQuantityPopup(mobile);

  // Over either layout: the map change covers the whole HUD.
  RectTransform& references = controls::Node(hud, "References");
  // Added after both layouts, which makes it the later sibling, and outside them, so it survives
  // the removal of either.
  references.Stretch();
  auto& holder = references.gameObject().AddComponent<HudReferencesModule>();
  holder.Background = &Cover(references, "Background", {0.05f, 0.05f, 0.08f, 1});
  holder.FadeOutEffect = &Fade(references, "FadeOut", 0, 1, kFadeOutSeconds);
  holder.FadeInEffect = &Fade(references, "FadeIn", 1, 0, kFadeInSeconds);

  auto& switcher = hud.gameObject().AddComponent<HudPlatformSwitcherModule>();
  switcher.canvasScaler = canvas.gameObject().GetComponent<engine::ui::CanvasScaler>();
  switcher.desktopCanvasObject = &desktop.gameObject();
  switcher.mobileCanvasObject = &mobile.gameObject();
  // Wakes the switcher, whose fields must be complete by now: its Awake reads them at once.
  hud.gameObject().SetActive(true);
  return switcher;
}

}  // namespace game::hud_screens
