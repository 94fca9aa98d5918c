#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine::ui {

class Button;
class Image;
class InputField;
class Joystick;
class RectTransform;
class ScrollRect;
class Slider;
class Text;

// The controls assembled from their parts, in the shapes the windows and the gallery use. Each
// returns the control on a new child of `parent` named `name`; the caller places and sizes its
// RectTransform (the parts stretch with it). Parts are found again by their names: "Text" of a
// button, "Fill Area/Fill" and "Handle Slide Area/Handle" of a slider, "Text Area/Text" and
// "Text Area/Placeholder" of an input field, "Viewport/Content" of a scroll view, "Handle" of a
// joystick.
namespace controls {

RectTransform& Node(RectTransform& parent, std::string name);
Image& CreateImage(RectTransform& parent, std::string name, Color color = {1, 1, 1, 1});
Text& CreateText(RectTransform& parent, std::string name, std::string_view text, int fontSize = 32,
                 Color color = {0.1f, 0.1f, 0.1f, 1});
Button& CreateButton(RectTransform& parent, std::string name, std::string_view label,
                     int fontSize = 32);
Slider& CreateSlider(RectTransform& parent, std::string name);
InputField& CreateInputField(RectTransform& parent, std::string name, std::string_view placeholder,
                             int fontSize = 32);
// A vertical (or horizontal) scroll view whose content lays its children out in a column (or a
// row) and grows to fit them.
ScrollRect& CreateScrollView(RectTransform& parent, std::string name, bool vertical = true);
Joystick& CreateJoystick(RectTransform& parent, std::string name);

}  // namespace controls
}  // namespace engine::ui
