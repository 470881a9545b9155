// The horde program as a player or a balance job starts it: exit codes, the
// report, the trace, and refusing bad data with a message that names the field.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

using test::CopyData;
using test::Outcome;
using test::ReadFile;
using test::RunHorde;

TEST(Program, HelpAndBadArguments) {
    Outcome help = RunHorde("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);

    Outcome bad = RunHorde("--headless --map");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--map needs a map number"), std::string::npos) << bad.output;
}

TEST(Program, HeadlessRunWritesReportAndTrace) {
    test::ScratchDir dir;
    auto report = dir.Path() / "run.json";
    auto trace = dir.Path() / "run.jsonl";
    Outcome run = RunHorde("--headless --seed 42 --seconds 2 --profile-dir " + (dir.Path() / "profile").string() +
                           " --report " + report.string() + " --trace " + trace.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    auto r = nlohmann::json::parse(ReadFile(report));
    for (const char* key :
         {"result", "clock_seconds", "frames", "game_seconds", "wall_seconds", "frame_ms", "peak_rss_mb", "seed"})
        EXPECT_TRUE(r.contains(key)) << key;
    EXPECT_EQ(r["seed"], 42);
    EXPECT_EQ(r["frames"], 120); // fixed 1/60 s frames
    EXPECT_NEAR(r["game_seconds"].get<double>(), 2.0, 1e-6);
    for (const char* key : {"mean", "p50", "p99", "max"})
        EXPECT_TRUE(r["frame_ms"].contains(key)) << key;
    EXPECT_LE(r["frame_ms"]["p50"].get<double>(), r["frame_ms"]["max"].get<double>());

    // The first event is the run scene being loaded, straight from the command line.
    std::istringstream lines(ReadFile(trace));
    std::string first;
    ASSERT_TRUE(std::getline(lines, first));
    auto ev = nlohmann::json::parse(first);
    EXPECT_EQ(ev["ev"], "scene");
    EXPECT_EQ(ev["index"], 2);
    EXPECT_TRUE(ev.contains("t") && ev.contains("f"));
}

TEST(Program, WindowStartsAtTheLoadingSceneAndGoesHome) {
    test::ScratchDir dir;
    auto trace = dir.Path() / "window.jsonl";
    // Under the dummy video driver of the test environment; X leaks are not ours.
    Outcome run = RunHorde("--quick-loading --seconds 1 --profile-dir " + (dir.Path() / "profile").string() +
                           " --trace " + trace.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<int> scenes;
    std::istringstream lines(ReadFile(trace));
    for (std::string line; std::getline(lines, line);) {
        auto ev = nlohmann::json::parse(line);
        if (ev["ev"] == "scene") scenes.push_back(ev["index"]);
    }
    EXPECT_EQ(scenes, (std::vector<int>{0, 1}));
}

TEST(Program, BadDataIsRefusedNamingFileAndField) {
    test::ScratchDir dir;
    auto data = dir.Path() / "data";
    CopyData(data);
    {
        std::string english = ReadFile(data / "lang/English.json");
        auto at = english.find("\"ui/ok\": \"OK\"");
        ASSERT_NE(at, std::string::npos);
        english.replace(at, 13, "\"ui/ok\": 5");
        std::ofstream(data / "lang/English.json") << english;
    }
    Outcome start = RunHorde("--headless --seconds 1 --data-dir " + data.string() + " --profile-dir " +
                             (dir.Path() / "profile").string());
    EXPECT_EQ(start.exitCode, 1);
    EXPECT_NE(start.output.find("lang/English.json: ui/ok: expected a string, got 5"), std::string::npos)
        << start.output;

    Outcome check = RunHorde("--check-data --data-dir " + data.string());
    EXPECT_NE(check.exitCode, 0);
    EXPECT_NE(check.output.find("lang/English.json: ui/ok: expected a string, got 5"), std::string::npos)
        << check.output;

    EXPECT_EQ(RunHorde("--check-data").exitCode, 0) << "the shipped data must pass its own check";
}

TEST(Program, HeadlessRunWinsAtTheMapsTimeLimit) {
    test::ScratchDir dir;
    auto report = dir.Path() / "run.json";
    auto trace = dir.Path() / "run.jsonl";
    // The horde may well kill an idle hero before the limit: revives without end
    // keep this run about the clock, not about the fight.
    auto data = dir.Path() / "data";
    CopyData(data);
    {
        auto run = nlohmann::json::parse(ReadFile(data / "run.json"));
        run["playerCanReviveTimeMax"] = 1000000;
        std::ofstream(data / "run.json") << run.dump(2);
        // A short limit keeps the test quick; the rule is the same at 1200 s.
        auto maps = nlohmann::json::parse(ReadFile(data / "maps.json"));
        maps["maps"][0]["winTime"] = 60;
        std::ofstream(data / "maps.json") << maps.dump(2);
    }
    Outcome run =
        RunHorde("--headless --map 0 --seed 1 --seconds 80 --data-dir " + data.string() + " --profile-dir " +
                 (dir.Path() / "profile").string() + " --report " + report.string() + " --trace " + trace.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto r = nlohmann::json::parse(ReadFile(report));
    EXPECT_EQ(r["result"], "win");
    int clock = r["clock_seconds"];
    EXPECT_TRUE(clock == 60 || clock == 61) << clock;
    EXPECT_LT(r["wall_seconds"].get<double>(), r["game_seconds"].get<double>());
    for (const char* key : {"kills", "run_coins", "bank_coins", "best_time"})
        EXPECT_TRUE(r.contains(key)) << key;

    // The bomb drops at the limit and the result comes 3 s later.
    double bombAt = -1, winAt = -1;
    std::istringstream lines(ReadFile(trace));
    for (std::string line; std::getline(lines, line);) {
        auto ev = nlohmann::json::parse(line);
        if (ev["ev"] == "bomb" && ev.value("reason", "") == "win") bombAt = ev["t"];
        if (ev["ev"] == "win") winAt = ev["t"];
    }
    ASSERT_GT(bombAt, 0);
    EXPECT_NEAR(winAt - bombAt, 3.0, 0.05);
}

TEST(Program, AMapOutsideTheTableIsABadArgument) {
    test::ScratchDir dir;
    Outcome run = RunHorde("--headless --map 10 --seconds 1 --profile-dir " + (dir.Path() / "profile").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--map 10: there are 10 maps"), std::string::npos) << run.output;
}

} // namespace
} // namespace horde
