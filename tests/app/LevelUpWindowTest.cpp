// A player's first level-up in a real window, driven by scripted input: start
// at home, the run begins, the Space shortcut (a developer's, so --cheats) raises a level, the selection
// screen deals three cards, a tap on the first card takes it, and play resumes.
#include <gtest/gtest.h>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

TEST(LevelUpWindow, ATapOnTheFirstCardTakesItAndPlayResumes) {
    test::ScratchDir dir;
    auto script = dir.Path() / "input.json";
    auto trace = dir.Path() / "run.jsonl";
    // A 720x1280 window: the cards stand in a column, the first around (360, 500).
    std::ofstream(script) << R"([
        {"t": 1.0, "type": "key_down", "key": "enter"}, {"t": 1.1, "type": "key_up", "key": "enter"},
        {"t": 3.0, "type": "key_down", "key": "space"}, {"t": 3.1, "type": "key_up", "key": "space"},
        {"t": 4.5, "type": "pointer_down", "x": 360, "y": 500}, {"t": 4.6, "type": "pointer_up", "x": 360, "y": 500}
    ])";
    test::Outcome run = test::RunHorde(
        "--cheats --quick-loading --window-size 720x1280 --seed 3 --seconds 8 --profile-dir " +
        (dir.Path() / "profile").string() + " --script " + script.string() + " --trace " + trace.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<nlohmann::json> events = test::ReadTrace(trace);
    auto find = [&](const char* name, size_t from = 0) {
        for (size_t i = from; i < events.size(); ++i)
            if (events[i]["ev"] == name) return i;
        return events.size();
    };
    size_t runScene = events.size();
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i]["ev"] == "scene" && events[i]["index"] == 2) runScene = i;
    ASSERT_LT(runScene, events.size()) << "the run never started";
    size_t offers = find("offers", runScene);
    ASSERT_LT(offers, events.size()) << "no level-up screen was dealt";
    ASSERT_EQ(events[offers]["cards"].size(), 3u);
    size_t pick = find("pick", offers);
    ASSERT_LT(pick, events.size()) << "the tap took no card";
    EXPECT_EQ(events[pick]["skill"], events[offers]["cards"][0]["skill"]);
    EXPECT_LT(find("clock", pick), events.size()) << "the clock did not run on after the pick";
}

} // namespace
} // namespace horde
