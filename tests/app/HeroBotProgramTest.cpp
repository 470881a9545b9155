// The headless player steering the hero in a real run: the kite bot walks the
// hero away from where it started, the idle bot leaves it standing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

int RunHordeQuietly(const std::string& args, std::string& output) {
    test::Outcome out = test::RunHorde(args);
    output += out.output;
    return out.exitCode;
}

// The report of a headless run of `seconds` with the given bot.
nlohmann::json RunWithBot(const test::ScratchDir& dir, const std::string& bot, int seconds) {
    auto report = dir.Path() / (bot + ".json");
    std::string output;
    int code = RunHordeQuietly("--headless --seed 11 --seconds " + std::to_string(seconds) + " --bot " + bot +
                                   " --profile-dir " + (dir.Path() / ("profile-" + bot)).string() + " --report " +
                                   report.string(),
                               output);
    EXPECT_EQ(code, 0) << output;
    std::ifstream in(report);
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str(), nullptr, false);
}

TEST(HeroBotProgram, KiteMovesTheHeroAndIdleLeavesItStanding) {
    test::ScratchDir dir;
    nlohmann::json kite = RunWithBot(dir, "kite", 4);
    nlohmann::json idle = RunWithBot(dir, "idle", 4);
    ASSERT_TRUE(kite.contains("hero_position")) << kite.dump();
    ASSERT_TRUE(idle.contains("hero_position")) << idle.dump();

    // The hero is placed at the origin.
    auto distance = [](const nlohmann::json& p) { return std::hypot(p[0].get<double>(), p[1].get<double>()); };
    EXPECT_GT(distance(kite["hero_position"]), 2.0) << kite["hero_position"].dump();
    EXPECT_LT(distance(idle["hero_position"]), 1e-3) << idle["hero_position"].dump();
    for (auto* r : {&kite, &idle}) {
        EXPECT_EQ((*r)["level"], 1);
        EXPECT_GT((*r)["hero_hp"].get<int>(), 0);
    }
}

TEST(HeroBotProgram, AnUnknownBotIsRefused) {
    std::string output;
    EXPECT_EQ(RunHordeQuietly("--headless --bot dance", output), 2);
    EXPECT_NE(output.find("--bot: expected idle, kite or random, got \"dance\""), std::string::npos) << output;
}

} // namespace
} // namespace horde
