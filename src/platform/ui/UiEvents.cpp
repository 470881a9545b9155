/*
 * Routes pointers, the resting mouse and the submit signal to the widgets. A press is raycast
 * once, and g_presses then ties that pointer to its selectable until release, so moves and the
 * release reach the same widget wherever the pointer goes. Hover is worked out separately each
 * time input has been processed, and hands the focus over only when the mouse arrives on a new
 * control. Install and Uninstall set up and drop the handler, the subscriptions and this shared
 * state; handles let a widget be destroyed in the middle of a press.
 */
#include "platform/ui/UiEvents.h"

#include <algorithm>
#include <map>

#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "platform/ui/Widgets.h"

namespace horde::ui {
namespace {

// Above the movement stick (-100) and anything else that wants raw pointers.
constexpr int kPointerPriority = 100;

int g_handlerId = 0;
Subscription g_poll, g_submit;
// Which selectable each pointer pressed; null handle when the press landed on a
// plain graphic or on something not interactable.
std::map<int, Handle<Selectable>> g_presses;
Handle<Selectable> g_hovered;

// Top-most hit in this subtree: later children first, then the object itself.
Graphic* HitIn(GameObject& o, Vector2 p, bool isRoot) {
    if (!o.activeInHierarchy()) return nullptr;
    if (!isRoot && o.GetComponent<Canvas>()) return nullptr; // a nested canvas is tried on its own
    auto& children = o.transform().children();
    for (size_t i = children.size(); i-- > 0;)
        if (Graphic* g = HitIn(children[i]->gameObject(), p, false)) return g;
    // Components are tried in reverse because UiRender draws them forward, so the last one drawn
    // is hit first.
    for (auto it = o.Components().rbegin(); it != o.Components().rend(); ++it) {
        auto* g = dynamic_cast<Graphic*>(it->get());
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget()) continue;
        if (!g->rect().ContainsScreenPoint(p)) continue;
        if (!CanvasGroup::For(o).blocksRaycasts) continue;
        return g;
    }
    return nullptr;
}

bool HandlePointer(const PointerEvent& e) {
    if (e.phase == PointerPhase::Began) {
        Graphic* hit = UiEvents::Raycast(e.position);
        if (!hit) return false;
        Selectable* target = hit->gameObject().GetComponentInParent<Selectable>();
        if (target && !target->IsInteractable()) target = nullptr; // taken, but nothing happens
        // Null is stored too, so the later moves and release of a pointer that landed on a plain
        // graphic find their entry and do nothing.
        g_presses[e.pointerId] = target;
        if (target) target->OnPointerDown(e);
        return true;
    }
    auto it = g_presses.find(e.pointerId);
    if (it == g_presses.end()) return true;
    Selectable* target = it->second.Get();
    if (e.phase == PointerPhase::Ended) {
        // Erased before OnPointerUp, which can run click handlers; one that changed g_presses, as
        // Uninstall does, could leave the iterator dangling.
        g_presses.erase(it);
        if (!target) return true;
        RectTransform* r = target->rect();
        // A cancelled pointer counts as outside: the widget still gets its release and lowers its
        // count, but doesn't click.
        bool inside = !e.cancelled && r && r->ContainsScreenPoint(e.position) && target->IsInteractable();
        target->OnPointerUp(e, inside);
        return true;
    }
    if (target) target->OnPointerMove(e);
    return true;
}

} // namespace

void UiEvents::Install() {
    // Repeated calls register nothing twice: an id of 0 means no handler, and each subscription is
    // tested before it is made.
    if (!g_handlerId) g_handlerId = Input::AddPointerHandler(&HandlePointer, kPointerPriority);
    if (!g_poll.Active())
        g_poll = Input::OnInputProcessed.Subscribe([] {
            // Hover goes first, so the poll already sees a focus that the mouse has just moved.
            UiEvents::UpdateHover();
            FocusNavigation::Poll();
        });
    if (!g_submit.Active())
        g_submit = Joystick::OnSubmit.Subscribe([] {
            if (FocusNavigation::CurrentScope()) FocusNavigation::Submit();
        });
}

void UiEvents::Uninstall() {
    if (g_handlerId) Input::RemovePointerHandler(g_handlerId);
    g_handlerId = 0;
    g_poll.Reset();
    g_submit.Reset();
    g_presses.clear();
    g_hovered = nullptr;
}

Graphic* UiEvents::Raycast(Vector2 screenPoint) {
    auto canvases = Canvas::SortedCanvases();
    for (size_t i = canvases.size(); i-- > 0;)
        if (Graphic* g = HitIn(canvases[i]->gameObject(), screenPoint, true)) return g;
    return nullptr;
}

Selectable* UiEvents::Hovered() {
    Selectable* s = g_hovered.Get();
    // Checked again here, as the widget may have been disabled since the last hover update.
    return s && s->IsInteractable() ? s : nullptr;
}

void UiEvents::UpdateHover() {
    Vector2 at;
    Selectable* now = nullptr;
    if (Input::MousePosition(at))
        if (Graphic* hit = Raycast(at)) now = hit->gameObject().GetComponentInParent<Selectable>();
    if (now && !now->IsInteractable()) now = nullptr;
    // A control that is disabled and enabled again under a still mouse passes through null, so it
    // counts as a new arrival.
    if (now == g_hovered.Get()) return;
    g_hovered = now;
    // Only the arrival counts: a control the keys moved the focus to keeps it while the mouse rests.
    if (!now) return;
    auto candidates = FocusNavigation::Candidates();
    if (std::find(candidates.begin(), candidates.end(), now) != candidates.end()) FocusNavigation::SetFocus(now);
}

// The first test keeps an owner id of 0 from matching when no handler is registered.
bool UiEvents::IsPointerOverUi(int pointerId) { return g_handlerId && Input::PointerOwner(pointerId) == g_handlerId; }

} // namespace horde::ui
