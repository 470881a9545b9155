#pragma once
// Pointer routing for the UI. A pointer going down is offered to the UI first:
// the top-most raycast target under it (highest canvas, then the latest in
// hierarchy order) takes it, and the selectable on or above that graphic gets
// the press, its moves and its release. A pointer that a widget takes never
// reaches the movement stick, even when the widget is disabled.
#include "platform/Math.h"

namespace horde::ui {

class Graphic;
class Selectable;

class UiEvents {
public:
    // Registers the UI's pointer handler and the focus navigation poll; canvases
    // call it when they are enabled, so it only matters for tests that want it earlier.
    static void Install();
    static void Uninstall();

    // The top-most graphic that takes pointers at this window point, or null.
    static Graphic* Raycast(Vector2 screenPoint);
    // Whether the UI took this pointer.
    static bool IsPointerOverUi(int pointerId);
    // The interactable selectable under the resting mouse, or null. When it
    // belongs to the screen that has the focus, it takes the focus too, so the
    // mouse and the keys never show two different controls as the one Enter presses.
    static Selectable* Hovered();
    // The per-frame hover update; the poll calls it.
    static void UpdateHover();
};

} // namespace horde::ui
