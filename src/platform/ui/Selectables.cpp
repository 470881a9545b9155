/*
 * Keeps the press, hover, focus and interactable state of the pointer-driven widgets and turns it
 * into clicks, values and looks. UiEvents calls the OnPointer methods; the base class counts
 * pointers held down, and the subclasses read that count to decide whether a release clicks or a
 * move drags. State ranks the conditions, and StateSprite and Tint derive the look from it on
 * demand, so no look is stored. Slider and Dropdown funnel each value change through SetValue,
 * which clamps, refreshes the attached parts and then raises the event. An open dropdown list is a
 * separate object tree under the canvas, which Close has to take down.
 */
#include "platform/ui/Selectables.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/Widgets.h"

namespace horde::ui {
namespace {
std::vector<Selectable*>& Enabled() {
    static std::vector<Selectable*> list;
    return list;
}
} // namespace

// [SECTION] Selectable

void Selectable::OnEnable() { Enabled().push_back(this); }

// The list holds raw pointers, so the entry must go here. Dropping the presses and the focus keeps
// a disabled widget from showing as pressed or receiving Enter.
void Selectable::OnDisable() {
    std::erase(Enabled(), this);
    CancelPresses();
    if (FocusNavigation::Focused() == this) FocusNavigation::SetFocus(nullptr);
}

const std::vector<Selectable*>& Selectable::All() { return Enabled(); }

void Selectable::SetInteractable(bool v) {
    m_interactable = v;
    if (!v) CancelPresses();
}

bool Selectable::IsInteractable() const {
    return m_interactable && isActiveAndEnabled() && CanvasGroup::For(gameObject()).interactable;
}

// The first match wins: a focused button held down reads Pressed, and once the pointer slides off
// it IsPressed turns false and it reads Focused again.
SelectionState Selectable::State() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (IsFocused()) return SelectionState::Focused;
    if (IsHovered()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

const Sprite* Selectable::StateSprite() const {
    switch (State()) {
    case SelectionState::Normal:
        return nullptr;
    case SelectionState::Highlighted:
        return m_sprites.highlighted;
    case SelectionState::Focused:
        return m_sprites.focused;
    case SelectionState::Pressed:
        return m_sprites.pressed;
    case SelectionState::Disabled:
        return m_sprites.disabled;
    }
    return nullptr;
}

Color Selectable::Tint() const {
    if (StateSprite()) return Color::White(); // the swapped sprite carries the look
    switch (State()) {
    case SelectionState::Normal:
        return m_colors.normal;
    case SelectionState::Highlighted:
        return m_colors.highlighted;
    case SelectionState::Focused:
        return m_colors.focused;
    case SelectionState::Pressed:
        return m_colors.pressed;
    case SelectionState::Disabled:
        return m_colors.disabled;
    }
    return m_colors.normal;
}

RectTransform* Selectable::rect() const { return GetComponent<RectTransform>(); }
bool Selectable::IsFocused() const { return FocusNavigation::Focused() == this; }
bool Selectable::IsHovered() const { return UiEvents::Hovered() == this; }

void Selectable::OnPointerDown(const PointerEvent& e) {
    ++m_pressCount;
    m_pressInside = true;
}

// Moves still arrive after CancelPresses, because UiEvents keeps the pointer's entry. The flag may
// then turn true with no press counted, which is why IsPressed tests the count as well.
void Selectable::OnPointerMove(const PointerEvent& e) {
    RectTransform* r = rect();
    m_pressInside = r && r->ContainsScreenPoint(e.position);
}

void Selectable::OnPointerUp(const PointerEvent& e, bool inside) {
    // A release can follow CancelPresses, when the count is already 0; the test keeps it from
    // going negative and swallowing the next press.
    if (m_pressCount > 0) --m_pressCount;
    if (m_pressCount == 0) m_pressInside = false;
}

void Selectable::CancelPresses() {
    m_pressCount = 0;
    m_pressInside = false;
}

// [SECTION] Button

void Button::Press() {
    if (IsInteractable()) onClick.Raise();
}

void Button::OnPointerUp(const PointerEvent& e, bool inside) {
    // Only a press that was still counted clicks: one dropped by going disabled does not.
    bool wasPressed = m_pressCount > 0;
    // This lowers the count, to 0 for a single pointer, so the press had to be read before it.
    // With two pointers down, each release inside clicks.
    Selectable::OnPointerUp(e, inside);
    if (wasPressed && inside) Press();
}

// [SECTION] Slider

void Slider::SetValue(float v, bool notify) {
    // Clamping comes before the comparison, so pushing past an end, such as 1.2 when the value is
    // 1, raises no event.
    v = Clamp01(v);
    if (v == m_value) return;
    m_value = v;
    Refresh();
    if (notify) onValueChanged.Raise(v);
}

void Slider::Refresh() {
    if (m_fill) {
        // The fill covers the fraction m_value of its parent's width: 0.25 in a 600 wide bar gives
        // 150. The zero size delta adds nothing to the anchored span.
        m_fill->SetAnchors({0, 0}, {m_value, 1});
        m_fill->SetSizeDelta({0, 0});
        m_fill->SetAnchoredPosition({0, 0});
    }
    if (m_handle) {
        // The handle's own width is read back and kept; its height comes from anchors spanning the
        // parent.
        Vector2 size = m_handle->sizeDelta();
        m_handle->SetAnchors({m_value, 0}, {m_value, 1});
        m_handle->SetSizeDelta({size.x, 0});
        m_handle->SetAnchoredPosition({0, 0});
    }
}

float Slider::ValueAt(Vector2 screenPoint) const {
    RectTransform* r = rect();
    if (!r) return m_value;
    Rect s = r->ScreenRect();
    // A rect without width would divide by zero, so the current value is returned and SetValue
    // sees no change. Otherwise, with the bar at x 100 and 600 wide, a pointer at 250 gives 0.25.
    if (s.width <= 0) return m_value;
    return Clamp01((screenPoint.x - s.x) / s.width);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    SetValue(ValueAt(e.position));
}

void Slider::OnPointerMove(const PointerEvent& e) {
    Selectable::OnPointerMove(e);
    if (m_pressCount > 0) SetValue(ValueAt(e.position)); // a drag keeps working outside the bar
}

bool Slider::OnMoveFocus(Vector2 direction) {
    // A vertical or exactly diagonal direction is left to the caller. A horizontal one counts as
    // used even at 0 or 1, where the value can't move further.
    if (std::fabs(direction.x) <= std::fabs(direction.y)) return false;
    SetValue(m_value + (direction.x > 0 ? m_keyStep : -m_keyStep));
    return true;
}

// [SECTION] Dropdown

void Dropdown::OnDisable() {
    // The list hangs under the canvas, not under this object, so disabling the dropdown would not
    // hide it.
    Close();
    Selectable::OnDisable();
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    m_options = std::move(options);
    // A choice past the new end moves to the last option: 4 with three options becomes 2, and an
    // empty list gives 0. No event is raised for this.
    m_value = std::clamp(m_value, 0, std::max(0, int(m_options.size()) - 1));
    Refresh();
}

void Dropdown::SetValue(int index, bool notify) {
    if (m_options.empty()) return;
    index = std::clamp(index, 0, int(m_options.size()) - 1);
    if (index == m_value) return;
    m_value = index;
    Refresh();
    if (notify) onValueChanged.Raise(index);
}

void Dropdown::Refresh() {
    if (m_caption && m_value < int(m_options.size())) m_caption->SetText(m_options[size_t(m_value)]);
}

bool Dropdown::IsOpen() const { return bool(m_list); }

Button* Dropdown::Item(int index) const {
    if (!IsOpen() || index < 0 || index >= int(m_items.size())) return nullptr;
    return m_items[size_t(index)].Get();
}

void Dropdown::OnPointerUp(const PointerEvent& e, bool inside) {
    bool wasPressed = m_pressCount > 0;
    Selectable::OnPointerUp(e, inside);
    if (wasPressed && inside && IsInteractable()) {
        if (IsOpen())
            Close();
        else
            Open();
    }
}

void Dropdown::OnSubmit() {
    if (!IsInteractable()) return;
    if (IsOpen())
        Close();
    else
        Open();
}

void Dropdown::Open() {
    // An open list has at least one option, and m_value is a valid index into the options when the
    // rows are built.
    if (IsOpen() || m_options.empty() || !IsInteractable()) return;
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    RectTransform* self = rect();
    if (!canvas || !self) return;
    Rect at = self->CanvasRect();
    Vector2 canvasSize = canvas->Size();
    float itemH = at.height;
    float listH = itemH * float(m_options.size());
    // Below the dropdown when it fits, else above it.
    float top = at.y;
    // Opens upward only if the list would pass the canvas bottom and fits above. With the dropdown
    // at y 40, 96 high, five rows need 480: 40 - 480 is below 0, so the top becomes 616 and the
    // list spans 136 to 616. If neither side fits, it stays below.
    if (top - listH < 0 && at.y + at.height + listH <= canvasSize.y) top = at.y + at.height + listH;
    float fontSize = m_itemFontSize > 0 ? m_itemFontSize : (m_caption ? m_caption->fontSize() : itemH * 0.45f);

    // The blocker: full canvas, clear, closes the list on a tap outside it.
    GameObject* blocker = GameObject::Create("Dropdown List", &canvas->transform());
    blocker->AddComponent<RectTransform>()->Stretch();
    // Raycasts look for graphics and ignore colour, so this clear image is what catches the tap
    // outside the rows.
    blocker->AddComponent<Image>()->SetColor(Color::Clear());
    auto* closer = blocker->AddComponent<Button>();
    // The callbacks hold a handle instead of this, so they can check that the dropdown still
    // exists.
    Handle<Dropdown> me = this;
    m_list = blocker;
    m_items.clear();
    m_listSubscriptions.clear();
    m_listSubscriptions.push_back(closer->onClick.Subscribe([me] {
        if (Dropdown* d = me.Get()) d->Close();
    }));

    GameObject* panel = GameObject::Create("Items", &blocker->transform());
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->SetAnchors({0, 0}, {0, 0});
    panelRect->SetPivot({0, 1});
    panelRect->SetAnchoredPosition({at.x, top});
    panelRect->SetSizeDelta({at.width, listH});
    panel->AddComponent<Panel>();

    for (size_t i = 0; i < m_options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i), &panel->transform());
        auto* r = item->AddComponent<RectTransform>();
        r->SetAnchors({0, 1}, {1, 1});
        r->SetPivot({0.5f, 1});
        // Rows hang from the panel's top edge: with 96 high rows, row 2 starts 192 below it.
        r->SetAnchoredPosition({0, -itemH * float(i)});
        r->SetSizeDelta({0, itemH});
        auto* bg = item->AddComponent<Image>();
        bg->SetColor(int(i) == m_value ? Color{0.25f, 0.32f, 0.5f, 1} : Color{0.14f, 0.16f, 0.22f, 1});
        auto* button = item->AddComponent<Button>();
        m_items.push_back(button);
        m_listSubscriptions.push_back(button->onClick.Subscribe([me, i] {
            if (Dropdown* d = me.Get()) {
                d->SetValue(int(i));
                d->Close();
            }
        }));
        GameObject* label = GameObject::Create("Label", &item->transform());
        label->AddComponent<RectTransform>()->Stretch(16, 0, 16, 0);
        auto* text = label->AddComponent<Text>();
        text->SetText(m_options[i]);
        text->SetFontSize(fontSize);
        text->SetAlignment(TextAnchor::MiddleLeft);
    }
    FocusNavigation::PushScope(blocker, m_items.empty() ? nullptr : m_items[size_t(m_value)].Get());
}

void Dropdown::Close() {
    // The handle is reset before anything else is torn down, so IsOpen is already false and a
    // nested Close finds no list and returns early.
    GameObject* list = m_list.Get();
    m_list.Reset();
    m_items.clear();
    m_listSubscriptions.clear();
    if (!list) return;
    FocusNavigation::PopScope(list);
    list->SetActive(false); // stops drawing and hits at once; the object goes at the end of the frame
    GameObject::Destroy(list);
}

} // namespace horde::ui
