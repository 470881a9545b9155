// A fresh install in a real window, driven by scripted keys: the loading
// screen fills its bar and lets the home in, the arrows and Enter slide to the
// next map twice (both still locked on a fresh profile, so no start button),
// back twice to the first map; the cog opens the settings, the language
// chooser turns to Vietnamese and the home's own texts follow; a click on
// start plays that map. A second launch starts in Vietnamese.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

TEST(HomeWindow, FromTheLoadingScreenThroughTheLockedMapsToARunOnAnOpenOne) {
    test::ScratchDir dir;
    auto script = dir.Path() / "input.json";
    auto trace = dir.Path() / "run.jsonl";
    // The focus starts on the start button; right reaches the next arrow.
    std::ofstream(script) << R"([
        {"t": 0.5, "type": "key_down", "key": "right"}, {"t": 0.55, "type": "key_up", "key": "right"},
        {"t": 0.7, "type": "key_down", "key": "enter"}, {"t": 0.75, "type": "key_up", "key": "enter"},
        {"t": 1.5, "type": "key_down", "key": "enter"}, {"t": 1.55, "type": "key_up", "key": "enter"},
        {"t": 2.5, "type": "key_down", "key": "left"}, {"t": 2.55, "type": "key_up", "key": "left"},
        {"t": 2.7, "type": "key_down", "key": "enter"}, {"t": 2.75, "type": "key_up", "key": "enter"},
        {"t": 3.5, "type": "key_down", "key": "enter"}, {"t": 3.55, "type": "key_up", "key": "enter"},
        {"t": 4.0, "type": "pointer_down", "x": 492, "y": 37}, {"t": 4.05, "type": "pointer_up", "x": 492, "y": 37},
        {"t": 4.5, "type": "key_down", "key": "enter"}, {"t": 4.55, "type": "key_up", "key": "enter"},
        {"t": 4.8, "type": "key_down", "key": "down"}, {"t": 4.85, "type": "key_up", "key": "down"},
        {"t": 5.1, "type": "key_down", "key": "enter"}, {"t": 5.15, "type": "key_up", "key": "enter"},
        {"t": 5.5, "type": "pointer_down", "x": 270, "y": 885}, {"t": 5.55, "type": "pointer_up", "x": 270, "y": 885},
        {"t": 6.0, "type": "pointer_down", "x": 270, "y": 778}, {"t": 6.05, "type": "pointer_up", "x": 270, "y": 778}
    ])";
    const std::string profile = " --profile-dir " + (dir.Path() / "profile").string();
    test::Outcome run = test::RunHorde("--quick-loading --window-size 540x960 --seed 4 --seconds 8" + profile +
                                       " --script " + script.string() + " --trace " + trace.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<int> scenes, shown;
    std::vector<bool> locked;
    int steps = 0, startedOn = -1, settingsOpened = 0;
    std::vector<nlohmann::json> homeTexts;
    for (const nlohmann::json& e : test::ReadTrace(trace)) {
        if (e["ev"] == "scene") scenes.push_back(e["index"]);
        if (e["ev"] == "loading_step" && scenes == std::vector<int>{0}) ++steps;
        if (e["ev"] == "home_map" && settingsOpened == 0) { // the slides; a change of language shows the card again
            shown.push_back(e["index"]);
            locked.push_back(e["locked"]);
        }
        if (e["ev"] == "home_start") startedOn = e["map"];
        if (e["ev"] == "home_texts") homeTexts.push_back(e);
        if (e["ev"] == "settings_open") ++settingsOpened;
    }
    EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2})) << "loading, home, run";
    EXPECT_GE(steps, 1) << "the loading bar filled before the home came";
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 1, 0}));
    EXPECT_EQ(locked, (std::vector<bool>{false, true, true, true, false})) << "a fresh profile has played nothing";
    EXPECT_EQ(startedOn, 0);
    EXPECT_NE(run.output.find("Run scene built for map 0"), std::string::npos) << run.output.substr(0, 4000);
    EXPECT_EQ(settingsOpened, 1) << "the cog opens the settings";
    ASSERT_EQ(homeTexts.size(), 2u) << "the home wrote its texts at the start and at the change of language";
    EXPECT_EQ(homeTexts[0]["language"], "English") << "a fresh install";
    EXPECT_EQ(homeTexts[1]["language"], "Vietnamese");
    EXPECT_EQ(homeTexts[1]["start"], "Bắt đầu");
    EXPECT_EQ(homeTexts[1]["settings"], "Cài đặt");

    // The next launch opens in the language chosen.
    auto again = dir.Path() / "again.jsonl";
    run = test::RunHorde("--quick-loading --window-size 540x960 --seconds 1" + profile + " --trace " + again.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string language;
    for (const nlohmann::json& e : test::ReadTrace(again))
        if (e["ev"] == "home_texts") language = e["language"];
    EXPECT_EQ(language, "Vietnamese");
}

} // namespace
} // namespace horde
