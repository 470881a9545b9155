/*
 * Keeps a Text component filled from a translated term or a compose function. The Bind functions
 * find or add the binding beside the text, then set its source, which refreshes the text at once.
 * While enabled, the binding also listens for language changes and refreshes on each.
 */
#include "platform/ui/LocalizedText.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ui/Selectables.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"

namespace horde::ui {

void LocalizedText::SetTerm(std::string term) {
    m_term = std::move(term);
    // Only one source may be set at a time: Refresh prefers the compose function, so one left over
    // would hide the new term.
    m_compose = nullptr;
    Refresh();
}

void LocalizedText::SetCompose(Compose compose) {
    m_term.clear();
    m_compose = std::move(compose);
    Refresh();
}

// With neither source set the text keeps what it shows, so a refresh before the binding is filled
// does no harm.
void LocalizedText::Refresh() {
    Text* text = gameObject().GetComponent<Text>();
    if (!text) return;
    if (m_compose)
        text->SetText(m_compose());
    else if (!m_term.empty())
        text->SetText(Localization::Translate(m_term));
}

void LocalizedText::OnEnable() {
    Refresh();
    // The id check prevents a second subscription. The callback captures this, so it must be
    // removed before the component goes.
    if (m_subscription == 0) m_subscription = Localization::OnLocalizeEvent.Subscribe([this] { Refresh(); });
}

void LocalizedText::OnDisable() { Unsubscribe(); }
// Repeats the call in OnDisable; whichever runs second finds the id at 0 and does nothing.
void LocalizedText::OnDestroy() { Unsubscribe(); }

void LocalizedText::Unsubscribe() {
    if (m_subscription != 0) Localization::OnLocalizeEvent.Unsubscribe(m_subscription);
    m_subscription = 0;
}

namespace {
LocalizedText* BindingOf(Text* text) {
    if (!text) return nullptr;
    auto* binding = text->gameObject().GetComponent<LocalizedText>();
    // One binding per text is reused, otherwise two would overwrite each other at every language
    // change.
    if (!binding) binding = text->gameObject().AddComponent<LocalizedText>();
    // Never grow a text that its screen already made smaller on purpose.
    text->SetShrinkToFit(std::min(text->minFitScale(), LocalizedText::kMinFitScale));
    return binding;
}
} // namespace

LocalizedText* BindTerm(Text* text, std::string term) {
    LocalizedText* binding = BindingOf(text);
    if (binding) binding->SetTerm(std::move(term));
    return binding;
}

LocalizedText* BindTerm(Button* button, std::string term) { return BindTerm(ButtonLabel(button), std::move(term)); }

LocalizedText* BindText(Text* text, LocalizedText::Compose compose) {
    LocalizedText* binding = BindingOf(text);
    if (binding) binding->SetCompose(std::move(compose));
    return binding;
}

Text* ButtonLabel(Button* button) {
    if (!button) return nullptr;
    // The label is found by child name. Without a child called "Label", or a Text on it, the
    // result is null, and BindTerm then binds nothing and returns null.
    Transform* label = button->transform().Find("Label");
    return label ? label->gameObject().GetComponent<Text>() : nullptr;
}

Button* CreateTermButton(GameObject& parent, std::string name, std::string term, float fontSize) {
    Button* button = CreateButton(parent, std::move(name), "", fontSize);
    BindTerm(button, std::move(term));
    return button;
}

Text* CreateTermText(GameObject& parent, std::string name, std::string term, float fontSize) {
    Text* text = CreateText(parent, std::move(name), "", fontSize);
    BindTerm(text, std::move(term));
    return text;
}

} // namespace horde::ui
