// A text bound to a term follows the language: at once while it is shown, as
// it is shown again when it was hidden during the change, and not at all once
// it is gone.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Ui.h"

namespace horde::ui {
namespace {

class LocalizedTextTest : public testing::Test {
protected:
    LocalizedTextTest() {
        for (auto& e : Localization::Load(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        Localization::SetLanguage("English");
        canvas = CreateCanvas("Canvas");
        engine.Frame(1.0 / 60.0);
    }
    ~LocalizedTextTest() override { Localization::SetLanguage("English"); }
    static std::string In(const char* language, const char* term) {
        std::string was = Localization::CurrentLanguage();
        Localization::SetLanguage(language);
        std::string text = Localization::Translate(term);
        Localization::SetLanguage(was);
        return text;
    }
    Engine engine;
    Canvas* canvas = nullptr;
};

TEST_F(LocalizedTextTest, ShownTextsChangeAtOnceAndHiddenOnesAsTheyAreShown) {
    const std::string english = In("English", "ui/paused"), vietnamese = In("Vietnamese", "ui/paused");
    ASSERT_NE(english, vietnamese);
    Text* shown = CreateTermText(canvas->gameObject(), "Shown", "ui/paused");
    Text* hidden = CreateTermText(canvas->gameObject(), "Hidden", "ui/paused");
    int level = 3;
    Text* composed = CreateText(canvas->gameObject(), "Composed", "");
    BindText(composed, [&level] { return Localization::Translate("hud/level") + " " + std::to_string(level); });
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(shown->text(), english);
    hidden->gameObject().SetActive(false);

    Localization::SetLanguage("Vietnamese");
    EXPECT_EQ(shown->text(), vietnamese);
    EXPECT_EQ(composed->text(), In("Vietnamese", "hud/level") + " 3");
    EXPECT_EQ(hidden->text(), english) << "a hidden text is left alone";
    hidden->gameObject().SetActive(true);
    EXPECT_EQ(hidden->text(), vietnamese) << "and catches up as it is shown";

    // A second binding of the same text replaces the first.
    BindTerm(shown, "ui/resume");
    Localization::SetLanguage("English");
    EXPECT_EQ(shown->text(), In("English", "ui/resume"));
    EXPECT_LT(shown->minFitScale(), 1) << "a bound text shrinks to fit, as the languages differ in length";
}

TEST_F(LocalizedTextTest, ADestroyedTextStopsListening) {
    const size_t before = Localization::OnLocalizeEvent.Count();
    Text* text = CreateTermText(canvas->gameObject(), "Gone", "ui/paused");
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(Localization::OnLocalizeEvent.Count(), before + 1);
    GameObject::Destroy(&text->gameObject());
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(Localization::OnLocalizeEvent.Count(), before);
    Localization::SetLanguage("Vietnamese"); // would reach freed memory if it still listened (the sanitiser says)
}

} // namespace
} // namespace horde::ui
