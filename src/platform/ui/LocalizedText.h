#pragma once
// A text that follows the language. It shows a term, or a line composed from
// terms and numbers, and composes it again whenever the language changes while
// it is enabled, and each time it is enabled (a screen that was closed during
// a change catches up as it opens). Screens bind their texts once:
//
//     ui::BindTerm(title, "ui/paused");
//     ui::BindText(level, [this] { return Localization::Translate("hud/level") + " " + std::to_string(m_level); });
//
// A bound text also shrinks to fit its rect, since the same line is longer in
// one language than in another.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace horde::ui {

class Button;
class Text;

class LocalizedText : public Component {
public:
    using Compose = std::function<std::string()>;
    // How far a bound text may shrink to fit: a long Vietnamese label stays readable.
    static constexpr float kMinFitScale = 0.5f;

    // Shows Translate(term).
    void SetTerm(std::string term);
    // Shows what compose() returns; run again at every change.
    void SetCompose(Compose compose);
    const std::string& term() const { return m_term; }
    // Composes the text again now.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    std::string m_term;
    Compose m_compose;
    int m_subscription = 0; // LocalizeEvent id; 0 while not listening
};

// Binds the text (the button's label) to a term, or to a composed line; a
// second binding of the same text replaces the first. Return the binding, or
// null for a null text.
LocalizedText* BindTerm(Text* text, std::string term);
LocalizedText* BindTerm(Button* button, std::string term);
LocalizedText* BindText(Text* text, LocalizedText::Compose compose);
// The label text a CreateButton made.
Text* ButtonLabel(Button* button);
// CreateButton and CreateText with their text bound to a term.
Button* CreateTermButton(GameObject& parent, std::string name, std::string term, float fontSize = 44);
Text* CreateTermText(GameObject& parent, std::string name, std::string term, float fontSize = 40);

} // namespace horde::ui
