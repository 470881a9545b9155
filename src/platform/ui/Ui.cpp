/*
 * Assembles game objects into ready widgets: CreateRect makes the object with its RectTransform,
 * and the other child builders add graphics and a control on top of it. The bigger builders set a
 * size, choose a sprite or a plain colour in its place, attach the parts to the control and set
 * the starting value without raising an event. Each returns the component the caller goes on to
 * configure, while the objects themselves hang under the given parent, or at the root for a
 * canvas.
 */
#include "platform/ui/Ui.h"

#include "platform/render/Renderer.h"

namespace horde::ui {
namespace {
// A sprite of the running renderer's library, or null when there is none of that name.
const Sprite* OptionalSprite(std::string_view name) {
    Renderer* r = Renderer::Current();
    // Has is asked first, so a missing optional sprite gives null without FindSprite being called
    // for it.
    return r && r->Sprites().Has(name) ? r->FindSprite(name) : nullptr;
}
} // namespace

Canvas* CreateCanvas(std::string name, Vector2 reference, float match, int sortOrder) {
    GameObject* o = GameObject::Create(std::move(name));
    o->AddComponent<RectTransform>();
    auto* c = o->AddComponent<Canvas>();
    c->SetReferenceResolution(reference);
    c->SetMatchWidthOrHeight(match);
    c->SetSortOrder(sortOrder);
    return c;
}

RectTransform* CreateRect(GameObject& parent, std::string name) {
    GameObject* o = GameObject::Create(std::move(name), &parent.transform());
    return o->AddComponent<RectTransform>();
}

Image* CreateImage(GameObject& parent, std::string name, Color color) {
    auto* image = CreateRect(parent, std::move(name))->gameObject().AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Panel* CreatePanel(GameObject& parent, std::string name) {
    return CreateRect(parent, std::move(name))->gameObject().AddComponent<Panel>();
}

Text* CreateText(GameObject& parent, std::string name, std::string text, float fontSize) {
    auto* t = CreateRect(parent, std::move(name))->gameObject().AddComponent<Text>();
    t->SetText(std::move(text));
    t->SetFontSize(fontSize);
    return t;
}

Button* CreateButton(GameObject& parent, std::string name, std::string label, float fontSize) {
    RectTransform* r = CreateRect(parent, std::move(name));
    r->SetSizeDelta({360, 120});
    auto* bg = r->gameObject().AddComponent<Image>();
    bg->SetSprite("ui_button");
    bg->SetType(ImageType::Sliced);
    // With no sprite, the box gets a flat colour of its own, and the states show by tint alone.
    if (!bg->sprite()) bg->SetColor({0.22f, 0.42f, 0.78f, 1});
    auto* button = r->gameObject().AddComponent<Button>();
    // Hover, focus, pressed and disabled looks from their own sprites when the library has them, else by tint.
    if (bg->sprite()) {
        SpriteState looks;
        looks.highlighted = OptionalSprite("ui_button_hover");
        looks.focused = OptionalSprite("ui_button_focused");
        looks.pressed = OptionalSprite("ui_button_pressed");
        looks.disabled = OptionalSprite("ui_button_disabled");
        button->SetSpriteState(looks);
    }
    // The label covers most of the button, yet a press on it still counts: UiEvents looks for the
    // selectable from the hit graphic upward.
    Text* text = CreateText(r->gameObject(), "Label", std::move(label), fontSize);
    text->rect().Stretch(12, 8, 12, 8);
    text->SetBold(true);
    return button;
}

Slider* CreateSlider(GameObject& parent, std::string name, float value) {
    RectTransform* r = CreateRect(parent, std::move(name));
    r->SetSizeDelta({600, 48});
    auto* bg = r->gameObject().AddComponent<Image>();
    bg->SetSprite("bar_bg");
    bg->SetType(ImageType::Sliced);
    if (!bg->sprite()) bg->SetColor({0.15f, 0.16f, 0.2f, 1});
    auto* slider = r->gameObject().AddComponent<Slider>();

    Image* fill = CreateImage(r->gameObject(), "Fill");
    fill->SetSprite("bar_fill");
    fill->SetType(ImageType::Sliced);
    if (!fill->sprite()) fill->SetColor({0.35f, 0.75f, 0.45f, 1});
    // Only the bar's own image takes pointers. The 64 wide handle, centred on the value, overhangs
    // the bar by 32 at either end, and that part does not catch presses.
    fill->SetRaycastTarget(false);
    Image* handle = CreateImage(r->gameObject(), "Handle");
    handle->SetSprite("white_circle");
    handle->rect().SetSizeDelta({64, 0});
    handle->SetRaycastTarget(false);
    slider->SetFillRect(&fill->rect());
    slider->SetHandleRect(&handle->rect());
    // A value of 0 equals the slider's initial one and returns early; the two setters above have
    // already laid the parts out for it.
    slider->SetValue(value, false);
    return slider;
}

Dropdown* CreateDropdown(GameObject& parent, std::string name, std::vector<std::string> options, int value) {
    RectTransform* r = CreateRect(parent, std::move(name));
    r->SetSizeDelta({520, 96});
    auto* bg = r->gameObject().AddComponent<Image>();
    bg->SetSprite("ui_button");
    bg->SetType(ImageType::Sliced);
    if (!bg->sprite()) bg->SetColor({0.2f, 0.22f, 0.3f, 1});
    auto* dropdown = r->gameObject().AddComponent<Dropdown>();
    Text* caption = CreateText(r->gameObject(), "Caption", "", 40);
    caption->rect().Stretch(20, 0, 20, 0);
    caption->SetAlignment(TextAnchor::MiddleLeft);
    // Options go in before the value, since SetValue ignores calls while there are none. For value
    // 0 it is SetCaption that writes the text, as SetValue then sees no change.
    dropdown->SetOptions(std::move(options));
    dropdown->SetCaption(caption);
    dropdown->SetValue(value, false);
    return dropdown;
}

} // namespace horde::ui
