#pragma once
// The widgets the player works: Button, Slider and Dropdown. Each takes pointer
// presses routed by UiEvents, can hold the keyboard/gamepad focus
// (FocusNavigation), and tints the graphic on its object to show its state.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/input/Input.h"

namespace horde {
struct Sprite;
}

namespace horde::ui {

class RectTransform;
class Text;

// Tints multiply the graphic's colour, so nothing can be lifted above its own
// colour: the resting look sits a little below full brightness, so that the
// mouse's hover and, most of all, the focus stand out above it. The focus also
// gets a ring (Image draws it), so it never reads as the dimmed disabled look.
struct ColorBlock {
    Color normal{0.84f, 0.84f, 0.84f, 1};
    Color highlighted{0.95f, 0.95f, 0.95f, 1}; // the mouse is over it
    Color focused = Color::White();
    Color pressed{0.68f, 0.68f, 0.68f, 1};
    Color disabled{0.55f, 0.55f, 0.55f, 0.5f};
};

// Sprites swapped in on the graphic of the same object for a state. A state
// with its own sprite is drawn untinted (the sprite carries the look); a null
// one keeps the normal sprite and the tint of the ColorBlock.
struct SpriteState {
    const Sprite* highlighted = nullptr;
    const Sprite* focused = nullptr;
    const Sprite* pressed = nullptr;
    const Sprite* disabled = nullptr;
};

enum class SelectionState : uint8_t { Normal, Highlighted, Focused, Pressed, Disabled };

class Selectable : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool v);
    // Interactable, active, and no canvas group above says otherwise.
    bool IsInteractable() const;

    const ColorBlock& colors() const { return m_colors; }
    void SetColors(const ColorBlock& c) { m_colors = c; }
    const SpriteState& spriteState() const { return m_sprites; }
    void SetSpriteState(const SpriteState& s) { m_sprites = s; }
    SelectionState State() const;
    Color Tint() const;
    // The sprite swapped in for the current state; null when it has none.
    const Sprite* StateSprite() const;

    RectTransform* rect() const;
    bool IsFocused() const;
    // The mouse rests over it (UiEvents keeps track).
    bool IsHovered() const;
    bool IsPressed() const { return m_pressCount > 0 && m_pressInside; }

    // [SECTION] Called by UiEvents and FocusNavigation
    virtual void OnPointerDown(const PointerEvent& e);
    virtual void OnPointerMove(const PointerEvent& e);
    virtual void OnPointerUp(const PointerEvent& e, bool inside);
    // Enter / pad A while focused.
    virtual void OnSubmit() {}
    // A direction while focused; true when the widget used it (a slider's left/right).
    virtual bool OnMoveFocus(Vector2 direction) { return false; }
    // Dropped presses: the widget went inactive or lost its pointer.
    void CancelPresses();

    // Enabled selectables, in the order they were enabled.
    static const std::vector<Selectable*>& All();

protected:
    bool m_interactable = true;
    ColorBlock m_colors;
    SpriteState m_sprites;
    int m_pressCount = 0;       // pointers held down on it
    bool m_pressInside = false; // the latest of them is over it
};

class Button : public Selectable {
public:
    // Raised when a press is released over the button, or on submit while focused.
    Event<> onClick;
    // Clicks as the player would: nothing when not interactable.
    void Press();

    void OnPointerUp(const PointerEvent& e, bool inside) override;
    void OnSubmit() override { Press(); }
};

class Slider : public Selectable {
public:
    float value() const { return m_value; }
    // Clamped to 0..1; raises onValueChanged when it changed and notify is set.
    void SetValue(float v, bool notify = true);
    float keyStep() const { return m_keyStep; }
    void SetKeyStep(float s) { m_keyStep = s; }
    // Optional parts the slider keeps in step with its value: the fill grows from
    // the left edge, the handle sits at the value.
    void SetFillRect(RectTransform* fill) {
        m_fill = fill;
        Refresh();
    }
    void SetHandleRect(RectTransform* handle) {
        m_handle = handle;
        Refresh();
    }

    Event<float> onValueChanged;

    // The value for a pointer at this window x over the slider.
    float ValueAt(Vector2 screenPoint) const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override;
    bool OnMoveFocus(Vector2 direction) override;

private:
    void Refresh();
    float m_value = 0;
    float m_keyStep = 0.1f;
    RectTransform* m_fill = nullptr;
    RectTransform* m_handle = nullptr;
};

class Dropdown : public Selectable {
public:
    void OnDisable() override;

    const std::vector<std::string>& options() const { return m_options; }
    void SetOptions(std::vector<std::string> options);
    int value() const { return m_value; }
    // Clamped to the options; raises onValueChanged when it changed and notify is set.
    void SetValue(int index, bool notify = true);
    // The text that shows the chosen option.
    void SetCaption(Text* caption) {
        m_caption = caption;
        Refresh();
    }
    void SetItemFontSize(float size) { m_itemFontSize = size; }

    Event<int> onValueChanged;

    // [SECTION] The open list
    // The list is built as the last child of the canvas, so it draws over
    // everything there; a clear blocker behind it closes it on a tap outside.
    void Open();
    void Close();
    bool IsOpen() const;
    // The button of option i while the list is open, else null.
    Button* Item(int index) const;

    void OnPointerUp(const PointerEvent& e, bool inside) override;
    void OnSubmit() override;

private:
    void Refresh();
    std::vector<std::string> m_options;
    int m_value = 0;
    Text* m_caption = nullptr;
    float m_itemFontSize = 0; // 0: the caption's size
    Handle<GameObject> m_list;
    std::vector<Handle<Button>> m_items;
    std::vector<Subscription> m_listSubscriptions;
};

} // namespace horde::ui
