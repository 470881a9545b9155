#pragma once
// Builders for the usual widgets, so screens read as a list of what is on them:
//
//   Canvas* canvas = ui::CreateCanvas("HUD");
//   Button* pause = ui::CreateButton(canvas->gameObject(), "Pause", "II");
//   pause->rect()->AnchorAt({1, 1}, {-24, -24}, {120, 120});
//   m_sub = pause->onClick.Subscribe([] { ... });
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "platform/ui/Widgets.h"

namespace horde::ui {

// A canvas object (with its RectTransform) at the root of the scene.
Canvas* CreateCanvas(std::string name = "Canvas", Vector2 reference = {1080, 1920}, float match = 0.5f,
                     int sortOrder = 0);
// An empty widget object: a RectTransform, centred, 100x100.
RectTransform* CreateRect(GameObject& parent, std::string name);
Image* CreateImage(GameObject& parent, std::string name, Color color = Color::White());
Panel* CreatePanel(GameObject& parent, std::string name);
Text* CreateText(GameObject& parent, std::string name, std::string text, float fontSize = 40);
// A sliced button sprite with a centred label as its child "Label".
Button* CreateButton(GameObject& parent, std::string name, std::string label, float fontSize = 44);
// A bar with a fill and a handle, 600x48.
Slider* CreateSlider(GameObject& parent, std::string name, float value = 0);
// A button-like box showing the chosen option, 520x96.
Dropdown* CreateDropdown(GameObject& parent, std::string name, std::vector<std::string> options, int value = 0);

} // namespace horde::ui
