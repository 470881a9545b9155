// The advert and analytics stand-ins in the horde program: the events a
// headless run that dies and revives leaves in analytics.jsonl, the exit event when the
// program is stopped with Ctrl+C, a broken remote_config.json, and --ads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

using test::Outcome;
using test::ReadTrace;
using test::RunHorde;

std::vector<std::string> EventNames(const std::filesystem::path& file) {
    std::vector<std::string> names;
    for (const nlohmann::json& line : ReadTrace(file))
        if (line.contains("name")) names.push_back(line["name"]);
    return names;
}

// The skills ids the Type_Skill numbering calls buffs.
bool IsBuff(const std::string& id) { return id.rfind("SB", 0) == 0; }

TEST(AdsProgram, AHeadlessRunThatDiesAndRevivesLeavesItsDeathAndReviveEventsWithTheRunsNumbers) {
    test::ScratchDir dir;
    auto profile = dir.Path() / "profile";
    auto trace = dir.Path() / "run.jsonl";
    // Two more spells and a buff from the start: SA001 at its second level, SA004 at its first.
    Outcome run = RunHorde("--headless --map 2 --seed 5 --seconds 240 --pick first --skills SA001,SB002,SA001,SA004 "
                           "--profile-dir " +
                           profile.string() + " --trace " + trace.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // What the analytics must say at each death, worked out from the trace:
    // the clock second, the hero's level and the skills taken so far.
    std::vector<std::vector<std::string>> expected;
    std::vector<std::string> expectedRevives; // the bot revives by watching the advert
    int clock = 0, level = 1;
    std::vector<std::string> order;
    std::map<std::string, int> taken = {{"SA001", 2}, {"SB002", 1}, {"SA004", 1}}; // --skills
    for (const nlohmann::json& e : ReadTrace(trace)) {
        std::string ev = e["ev"];
        if (ev == "clock") clock = e["seconds"];
        if (ev == "level_up") level = e["level"];
        if (ev == "skill_added") {
            order.push_back(e["skill"]);
            if (e["skill"] == "SA003") taken["SA003"] = 1; // the hero's first skill comes without a card
        }
        if (ev == "pick") ++taken[e["skill"].get<std::string>()];
        if (ev == "wheel") // a chest's lucky wheel raises skills as a pick does
            for (const nlohmann::json& prize : e["prizes"])
                if (prize.contains("prize")) ++taken[prize["prize"].get<std::string>()];
        if (ev == "revive_offered" || ev == "lose") {
            std::vector<std::string> at = {"PLAYER_2_DIE_" + std::to_string(int(std::ceil(clock / 60.0))),
                                           "PLAYER_DIE_2_LEVEL_" + std::to_string(level)};
            for (const std::string& id : order)
                if (!IsBuff(id)) at.push_back("PLAYER_DIE_2_SKILL_" + id + "_" + std::to_string(taken[id] - 1));
            expected.push_back(at);
        }
        if (ev == "revived") expectedRevives.push_back("PLAYER_2_REVIVE_" + std::to_string(clock));
    }
    ASSERT_GE(expected.size(), 2u) << "the idle hero falls more than once in 240 s";

    std::vector<std::string> names = EventNames(profile / "analytics.jsonl");
    std::vector<std::vector<std::string>> deaths;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].rfind("PLAYER_2_DIE_", 0) != 0) continue;
        std::vector<std::string> at = {names[i]};
        for (size_t j = i + 1; j < names.size() && names[j].rfind("PLAYER_DIE_2_", 0) == 0; ++j)
            at.push_back(names[j]);
        deaths.push_back(at);
    }
    EXPECT_EQ(deaths, expected);
    std::vector<std::string> revives;
    std::copy_if(names.begin(), names.end(), std::back_inserter(revives),
                 [](const std::string& n) { return n.rfind("PLAYER_2_REVIVE_", 0) == 0; });
    EXPECT_EQ(revives, expectedRevives);
    EXPECT_EQ(expectedRevives.size(), expected.size() - 1) << "every fall but the last was revived";
    // The last fall ended the run at its result: the loss is sent, and no exit event.
    EXPECT_NE(std::find(names.begin(), names.end(), "LEVEL_PLAY_2_TOTAL_FAIL"), names.end());
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](auto& n) { return n.rfind("PLAYER_EXIT_", 0) == 0; }), 0);
    // An interstitial at every death, each with its revenue.
    EXPECT_EQ(std::count(names.begin(), names.end(), "INTERSTITIAL_ADS"), long(expected.size()));
}

TEST(AdsProgram, CtrlCDuringAHeadlessRunSendsTheExitEventWithTheRunsMinutes) {
    test::ScratchDir dir;
    auto profile = dir.Path() / "profile";
    auto report = dir.Path() / "run.json";
    // The kite hero lives for minutes; the signal comes long before the run could end.
    std::string command = "timeout --preserve-status -s INT 2 " + std::string(HORDE_BINARY) +
                          " --headless --map 0 --seed 3 --bot kite --seconds 100000 --profile-dir " + profile.string() +
                          " --report " + report.string() + " 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "stopped, not killed: the teardown ran";
    nlohmann::json r = nlohmann::json::parse(test::ReadFile(report));
    int clock = r["clock_seconds"];
    std::vector<std::string> names = EventNames(profile / "analytics.jsonl");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "PLAYER_EXIT_0_GAME_" + std::to_string(int(std::ceil(clock / 60.0))));
}

TEST(AdsProgram, ARunCutOffBySecondsSendsTheExitEvent) {
    test::ScratchDir dir;
    auto profile = dir.Path() / "profile";
    Outcome run = RunHorde("--headless --map 1 --seed 2 --bot kite --seconds 30 --profile-dir " + profile.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> names = EventNames(profile / "analytics.jsonl");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "PLAYER_EXIT_1_GAME_1");
}

TEST(AdsProgram, AMalformedRemoteConfigIsAFailedFetchAndTheRunGoesOn) {
    test::ScratchDir dir;
    auto profile = dir.Path() / "profile";
    dir.Write("profile/remote_config.json", "{\"level_show_rate\": \"2,6\"");
    Outcome run = RunHorde("--headless --seed 2 --seconds 5 --profile-dir " + profile.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Remote config: the fetch failed"), std::string::npos) << run.output;
}

TEST(AdsProgram, AMalformedAppTokenOrFillInTheDataIsRefusedNamingTheField) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"\"appToken\": \"\"", "\"appToken\": \"NOT-A-TOKEN\"", "attribution.appToken: expected empty or 12"},
        {"\"fill\": \"fill\"", "\"fill\": \"often\"", "ads.fill: expected fill, none, slow or flaky"},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        test::CopyData(dir.Path() / "data");
        std::filesystem::path app = dir.Path() / "data" / "app.json";
        std::string text = test::ReadFile(app);
        size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        std::ofstream(app) << text;
        Outcome run = RunHorde("--check-data --data-dir " + (dir.Path() / "data").string());
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.output.find("app.json"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST(AdsProgram, TheAdvertFillIsOneOfFourNames) {
    Outcome bad = RunHorde("--headless --ads sometimes");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--ads: expected fill, none, slow or flaky"), std::string::npos) << bad.output;
    test::ScratchDir dir;
    Outcome none = RunHorde("--headless --seed 5 --seconds 100 --ads none --profile-dir " + dir.Path().string() + "/p");
    EXPECT_EQ(none.exitCode, 0) << none.output;
    std::vector<std::string> names = EventNames(dir.Path() / "p" / "analytics.jsonl");
    EXPECT_EQ(std::count(names.begin(), names.end(), "ad_impression"), 0) << "nothing fills, nothing is paid";
}

} // namespace
} // namespace horde
