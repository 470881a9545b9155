// Every screen of the run and the popups over any scene, switched to
// Vietnamese while they exist: no text of them may still read in English, and
// none may overflow its box at a phone's and a desktop's window shape.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "datafiles/TestFiles.h"
#include "hero/PlayerBase.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Time.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Profile.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"
#include "render/RenderTestSupport.h"
#include "screens/AdScreens.h"
#include "screens/GameplayUI.h"
#include "screens/Notice_Not_Enough_Coin.h"
#include "screens/UI_Notice.h"
#include "screens/UI_Settings.h"

namespace horde {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::map<std::string, std::string> Terms(const char* language) {
    std::ifstream in(std::string(HORDE_SOURCE_DATA_DIR) + "/lang/" + language + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str()).get<std::map<std::string, std::string>>();
}

class LanguageCoverage : public testing::Test {
protected:
    LanguageCoverage() {
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
        EXPECT_TRUE(Profile::Open(dir.Path()).Ok());
        for (auto& e : Localization::Load(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        Localization::SetLanguage("English");
    }
    ~LanguageCoverage() override {
        Localization::SetLanguage("English");
        ui::Canvas::ClearScreenSize();
        PlayerBase::SetCurrent(nullptr);
        Time::SetTimeScale(1);
        (void)Profile::Close();
    }

    // The screens, built in English as a run and the popups make them.
    void BuildScreens() {
        GameObject::Create("DataSaved")->AddComponent<DataSaved>();
        GameObject::Create("HUD")->AddComponent<GameplayUI>();
        UI_Notice::Create();
        AdStandInLayer::Create();
        ui::Canvas* popups = ui::CreateCanvas("Popups", {1080, 1920}, 0.5f, 10);
        Notice_Not_Enough_Coin::Create(*popups);
        UI_Settings::Create(popups->gameObject());
        engine.Frame(kFrame);
    }

    // Every text of every object, open or closed, as it reads once its screen is
    // shown (a bound text composes itself again when it is enabled).
    std::vector<ui::Text*> AllTexts() {
        std::vector<ui::Text*> texts;
        engine.ForEachObject([&](GameObject& o) {
            auto* t = o.GetComponent<ui::Text>();
            if (!t) return;
            if (auto* bound = o.GetComponent<ui::LocalizedText>()) bound->Refresh();
            texts.push_back(t);
        });
        return texts;
    }

    static std::string PathOf(const ui::Text& t) {
        std::string path = t.gameObject().name();
        for (Transform* p = t.transform().parent(); p; p = p->parent())
            path = p->gameObject().name() + "/" + path;
        return path;
    }

    test::ScratchDir dir;
    Engine engine;
};

TEST_F(LanguageCoverage, AChangeToVietnameseLeavesNoTextInEnglish) {
    BuildScreens();
    const auto english = Terms("English"), vietnamese = Terms("Vietnamese");
    // Texts that differ between the languages: one of them on screen after the change stayed behind.
    // A text Vietnamese uses too (a language's own name in the chooser, "OK") is not one of them.
    std::set<std::string> vietnameseTexts;
    for (const auto& [term, text] : vietnamese)
        vietnameseTexts.insert(text);
    std::set<std::string> englishOnly;
    for (const auto& [term, text] : english)
        if (vietnamese.count(term) && vietnamese.at(term) != text && text.size() > 1 && !vietnameseTexts.count(text))
            englishOnly.insert(text);
    size_t before = 0;
    for (ui::Text* t : AllTexts())
        before += englishOnly.count(t->text()) ? 1 : 0;
    ASSERT_GT(before, 20u) << "the screens must show English texts before the change for the test to mean anything";

    Localization::SetLanguage("Vietnamese");
    for (ui::Text* t : AllTexts()) {
        std::istringstream lines(t->text());
        for (std::string line; std::getline(lines, line);) {
            for (const std::string& e : englishOnly) {
                // The whole line, or a label before its number ("Lv 5", "Kills 3").
                bool stayed = line == e || line.rfind(e + " ", 0) == 0 || line.rfind(e + ":", 0) == 0;
                EXPECT_FALSE(stayed) << PathOf(*t) << " still reads \"" << line << "\"";
            }
        }
    }
}

TEST_F(LanguageCoverage, NoVietnameseTextOverflowsItsBoxOnATallOrAWideWindow) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    test::SoftwareTarget target{64, 64};
    Renderer renderer{target.sdl, RendererOptions{}};
    BuildScreens();
    Localization::SetLanguage("Vietnamese");
    struct Shape {
        const char* name;
        Vector2 pixels;
    };
    for (Shape shape : {Shape{"9:16", {540, 960}}, Shape{"16:9", {960, 540}}}) {
        SCOPED_TRACE(shape.name);
        ui::Canvas::SetScreenSize(shape.pixels);
        engine.Frame(kFrame); // screens that lay themselves out by the window's shape do it now
        for (ui::Text* t : AllTexts()) {
            if (t->text().empty() || !t->rect().canvas()) continue;
            Rect box = t->rect().ScreenRect();
            if (box.width <= 0 || box.height <= 0) continue; // a text that is placed when it is shown
            float scale = t->rect().canvas()->ScaleFactor();
            TextStyle style;
            style.bold = t->bold();
            style.outline = int(std::lround(t->outlineWidth() * scale));
            // As small as the text may draw itself: it shrinks to fit down to this size and no further.
            style.size = std::max(1, int(std::floor(t->fontSize() * scale * t->minFitScale())));
            Vector2 size = renderer.MeasureText(t->text(), style);
            EXPECT_LE(size.x, box.width + 1) << PathOf(*t) << " \"" << t->text() << "\" is too wide";
            EXPECT_LE(size.y, box.height + 1) << PathOf(*t) << " \"" << t->text() << "\" is too tall";
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace horde
