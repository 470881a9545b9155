/*
 * Keeps a stack of focus scopes and one live focus, and turns key, d-pad and stick presses into
 * focus steps. Poll runs each frame: it makes sure something is focused, then calls Move, which
 * asks the focused control first and FindNext second. Candidates are collected anew from the top
 * scope's hierarchy each time, so controls that appear or vanish need no registration. Lookups of
 * the current scope first prune scopes whose root is gone or inactive.
 */
#include "platform/ui/FocusNavigation.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace horde::ui {
namespace {

struct Scope {
    Handle<GameObject> root;
    Handle<Selectable> focus; // remembered while a scope above is open
};
std::vector<Scope> g_scopes;
// The live focus belongs to the top scope. The copy stored in that scope is only brought up to
// date when another scope is pushed over it.
Handle<Selectable> g_focus;
bool g_stickWasOut = false; // the stick counts as one press each time it leaves the centre

constexpr float kStickPress = 0.5f;

// Drops scopes whose screen went away.
void Prune() {
    // Works from the top down and stops at the first live root, so a dead scope below a live one
    // stays until it surfaces. The saved focus is restored only after a drop; otherwise it would
    // overwrite the newer live focus.
    bool dropped = false;
    while (!g_scopes.empty()) {
        GameObject* root = g_scopes.back().root.Get();
        if (root && root->activeInHierarchy()) break;
        g_scopes.pop_back();
        dropped = true;
    }
    if (dropped) g_focus = g_scopes.empty() ? nullptr : g_scopes.back().focus.Get();
}

bool IsUnder(const GameObject& o, const GameObject& root) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

void CollectInOrder(GameObject& o, std::vector<Selectable*>& out) {
    // An inactive object hides its whole subtree, while a selectable that is not interactable is
    // left out but its children are still visited.
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.Components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsInteractable()) out.push_back(s);
    for (Transform* child : o.transform().children())
        CollectInOrder(child->gameObject(), out);
}

Vector2 CenterUp(const Selectable& s) {
    RectTransform* r = s.rect();
    if (!r) return {};
    Rect c = r->CanvasRect(); // canvas units, y up: the same way round as the direction
    return c.Center();
}

} // namespace

void FocusNavigation::PushScope(GameObject* root, Selectable* first) {
    if (!root) return;
    // Pruning comes before saving, so that the focus is stored in the scope that really lies below
    // and not in a dead one about to go.
    Prune();
    if (!g_scopes.empty()) g_scopes.back().focus = g_focus.Get();
    g_scopes.push_back({root, first});
    g_focus = first;
    EnsureFocus();
}

void FocusNavigation::EnsureFocus() {
    if (!CurrentScope()) return;
    auto candidates = Candidates();
    Selectable* current = Focused();
    // A focus that is still a candidate is kept; one outside the scope or no longer interactable
    // gives way to the first candidate, or to none.
    if (current && std::find(candidates.begin(), candidates.end(), current) != candidates.end()) return;
    g_focus = candidates.empty() ? nullptr : candidates.front();
}

void FocusNavigation::PopScope(GameObject* root) {
    for (size_t i = 0; i < g_scopes.size(); ++i)
        if (g_scopes[i].root.Get() == root) {
            // Cuts off this scope and those above it: with A, B and C open, popping B leaves A.
            g_scopes.resize(i);
            g_focus = g_scopes.empty() ? nullptr : g_scopes.back().focus.Get();
            break;
        }
    Prune();
}

GameObject* FocusNavigation::CurrentScope() {
    Prune();
    return g_scopes.empty() ? nullptr : g_scopes.back().root.Get();
}

void FocusNavigation::Reset() {
    g_scopes.clear();
    g_focus = nullptr;
    g_stickWasOut = false;
}

Selectable* FocusNavigation::Focused() {
    Selectable* s = g_focus.Get();
    // A disabled control is reported as no focus but the handle is kept, so it counts again if it
    // is enabled before another takes over.
    return s && s->isActiveAndEnabled() ? s : nullptr;
}

void FocusNavigation::SetFocus(Selectable* s) { g_focus = s; }

std::vector<Selectable*> FocusNavigation::Candidates() {
    std::vector<Selectable*> out;
    if (GameObject* root = CurrentScope()) CollectInOrder(*root, out);
    return out;
}

Selectable* FocusNavigation::FindNext(const Selectable& from, Vector2 direction,
                                      const std::vector<Selectable*>& candidates) {
    Vector2 dir = direction.Normalized();
    Vector2 origin = CenterUp(from);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* c : candidates) {
        if (c == &from) continue;
        Vector2 v = CenterUp(*c) - origin;
        float d2 = v.SqrMagnitude();
        // Centres that coincide have no direction, and dividing by their distance would blow up
        // the score.
        if (d2 < 1e-6f) continue;
        float dot = Vector2::Dot(dir, v);
        if (dot <= 0) continue;
        // Favours what lies straight ahead, then what is near: cos(angle) / distance.
        float score = dot / d2;
        // With dir up, an offset of (0, 100) scores 100/10000 = 0.01 and (100, 100) scores
        // 100/20000 = 0.005, so the first wins. On a tie the earlier candidate stays.
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

void FocusNavigation::Move(Vector2 direction) {
    auto candidates = Candidates();
    if (candidates.empty()) return;
    Selectable* current = Focused();
    if (!current || std::find(candidates.begin(), candidates.end(), current) == candidates.end()) {
        g_focus = candidates.front();
        return;
    }
    // The control may use the step itself; returning true keeps the focus where it is.
    if (current->OnMoveFocus(direction)) return;
    if (Selectable* next = FindNext(*current, direction, candidates)) g_focus = next;
}

void FocusNavigation::Submit() {
    Selectable* s = Focused();
    if (s && s->IsInteractable()) s->OnSubmit();
}

void FocusNavigation::Poll() {
    Vector2 stick = Input::LeftStick();
    // Measured on the whole vector: (0.4, 0.4) has length 0.57 and counts as out, though neither
    // axis reaches the threshold.
    bool stickOut = stick.Magnitude() >= kStickPress;
    bool stickPressed = stickOut && !g_stickWasOut;
    // Stored before the scope check, so a stick already held when a screen opens is not taken for
    // a new press.
    g_stickWasOut = stickOut;
    if (!CurrentScope()) return;
    // A screen opens with a control focused, and keeps one when the focused one
    // goes away, so Enter / A always has something to press.
    EnsureFocus();

    auto pressed = [](KeyCode key, GamepadButton button) {
        return Input::GetKeyDown(key) || Input::GetButtonDown(button);
    };
    if (pressed(KeyCode::Up, GamepadButton::DPadUp)) Move(Vector2::up());
    if (pressed(KeyCode::Down, GamepadButton::DPadDown)) Move(Vector2::down());
    if (pressed(KeyCode::Left, GamepadButton::DPadLeft)) Move(Vector2::left());
    if (pressed(KeyCode::Right, GamepadButton::DPadRight)) Move(Vector2::right());
    if (stickPressed) {
        // The stick steps along its main axis only, so a slightly tilted push is not a diagonal.
        Move(std::fabs(stick.x) > std::fabs(stick.y) ? Vector2{stick.x > 0 ? 1.0f : -1.0f, 0}
                                                     : Vector2{0, stick.y > 0 ? 1.0f : -1.0f});
    }
}

} // namespace horde::ui
