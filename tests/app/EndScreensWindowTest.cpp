// The pause and result screens in a real window, driven by scripted input:
// Escape pauses a run and the pause screen lists the hero's skills with their
// damage so far, Enter on its focused Continue resumes; a run played to its
// time limit opens the win, pays the run's coins, and Enter on OK goes home.
#include <gtest/gtest.h>

#include <string>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

size_t Find(const std::vector<nlohmann::json>& events, const char* name, size_t from = 0) {
    for (size_t i = from; i < events.size(); ++i)
        if (events[i]["ev"] == name) return i;
    return events.size();
}

size_t SceneLoaded(const std::vector<nlohmann::json>& events, int index, size_t from = 0) {
    for (size_t i = from; i < events.size(); ++i)
        if (events[i]["ev"] == "scene" && events[i]["index"] == index) return i;
    return events.size();
}

TEST(EndScreensWindow, EscapePausesWithTheSkillsAndTheirDamageAndContinueResumes) {
    test::ScratchDir dir;
    auto script = dir.Path() / "input.json";
    auto trace = dir.Path() / "run.jsonl";
    std::ofstream(script) << R"([
        {"t": 1.0, "type": "key_down", "key": "enter"}, {"t": 1.1, "type": "key_up", "key": "enter"},
        {"t": 9.0, "type": "key_down", "key": "escape"}, {"t": 9.1, "type": "key_up", "key": "escape"},
        {"t": 10.0, "type": "key_down", "key": "enter"}, {"t": 10.1, "type": "key_up", "key": "enter"}
    ])";
    test::Outcome run = test::RunHorde(
        "--quick-loading --window-size 720x1280 --seed 3 --seconds 13 --skills SA004 --profile-dir " +
        (dir.Path() / "profile").string() + " --script " + script.string() + " --trace " + trace.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<nlohmann::json> events = test::ReadTrace(trace);
    size_t runScene = SceneLoaded(events, 2);
    ASSERT_LT(runScene, events.size()) << "the run never started";
    size_t pause = Find(events, "pause", runScene);
    ASSERT_LT(pause, events.size()) << "Escape opened no pause screen";
    const nlohmann::json& skills = events[pause]["skills"];
    ASSERT_GE(skills.size(), 2u) << skills.dump(); // the starting flare and the tidal ring
    int64_t dealt = 0;
    for (const auto& s : skills)
        dealt += s["damage"].get<int64_t>();
    EXPECT_GT(dealt, 0) << "seven seconds of play and the meter is empty: " << skills.dump();
    size_t resume = Find(events, "resume", pause);
    ASSERT_LT(resume, events.size()) << "Enter did not continue";
    EXPECT_LT(Find(events, "clock", resume), events.size()) << "the clock did not run on after continuing";
}

TEST(EndScreensWindow, ARunPlayedToItsLimitOpensTheWinAndOkGoesHome) {
    test::ScratchDir dir;
    test::CopyData(dir.Path() / "data");
    // The first map ends after 8 clock seconds, so the win comes while the hero
    // stands; --test-ads: no interstitial over the result to close first.
    std::filesystem::path maps = dir.Path() / "data" / "maps.json";
    std::string text = test::ReadFile(maps);
    size_t at = text.find("\"winTime\": 1200");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("\"winTime\": 1200").size(), "\"winTime\": 8");
    std::ofstream(maps) << text;
    auto script = dir.Path() / "input.json";
    auto trace = dir.Path() / "run.jsonl";
    std::ofstream(script) << R"([
        {"t": 1.0, "type": "key_down", "key": "enter"}, {"t": 1.1, "type": "key_up", "key": "enter"},
        {"t": 17.0, "type": "key_down", "key": "enter"}, {"t": 17.1, "type": "key_up", "key": "enter"}
    ])";
    test::Outcome run =
        test::RunHorde("--quick-loading --window-size 1280x720 --test-ads --seed 3 --seconds 20 --data-dir " +
                       (dir.Path() / "data").string() + " --profile-dir " + (dir.Path() / "profile").string() +
                       " --script " + script.string() + " --trace " + trace.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<nlohmann::json> events = test::ReadTrace(trace);
    size_t runScene = SceneLoaded(events, 2);
    ASSERT_LT(runScene, events.size()) << "the run never started";
    size_t win = Find(events, "win", runScene);
    ASSERT_LT(win, events.size()) << "no win at the map's limit";
    size_t paid = Find(events, "coins_paid", win);
    ASSERT_LT(paid, events.size()) << "the result paid nothing";
    EXPECT_EQ(Find(events, "coins_paid", paid + 1), events.size()) << "the coins were paid twice";
    EXPECT_LT(SceneLoaded(events, 1, win), events.size()) << "OK did not go home";
}

} // namespace
} // namespace horde
