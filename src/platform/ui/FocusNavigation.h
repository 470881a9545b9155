#pragma once
// Keyboard and gamepad control of a screen. While a screen has pushed its root
// as the focus scope, the arrows, the d-pad and the left stick move the focus to
// the nearest selectable in that direction, and submit (Enter, pad A) presses
// the focused one. A scope always has a control focused while it has any.
// Without a scope nothing here reacts.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace horde::ui {

class Selectable;

class FocusNavigation {
public:
    // The screen rooted at `root` takes the focus; `first` is focused, or without
    // one the screen's first selectable in hierarchy order.
    static void PushScope(GameObject* root, Selectable* first = nullptr);
    // With a scope open and nothing of it focused, its first selectable takes the focus.
    static void EnsureFocus();
    // Drops the scope of `root` (and any pushed after it); the scope below gets its focus back.
    static void PopScope(GameObject* root);
    static GameObject* CurrentScope();
    static void Reset();

    static Selectable* Focused();
    static void SetFocus(Selectable* s);
    // Moves the focus one step; direction is +y up. With nothing focused, the first
    // selectable of the scope takes the focus.
    static void Move(Vector2 direction);
    // Presses the focused selectable.
    static void Submit();

    // The selectable in `candidates` that a step from `from` in `direction` reaches, or null.
    static Selectable* FindNext(const Selectable& from, Vector2 direction, const std::vector<Selectable*>& candidates);
    // Selectables of the current scope that can take the focus, in hierarchy order.
    static std::vector<Selectable*> Candidates();

    // The per-frame poll of keys, d-pad and stick; UiEvents::Install hooks it up.
    static void Poll();
};

} // namespace horde::ui
