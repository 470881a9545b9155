// A headless run with its first boss fight brought forward and its bosses
// chosen on the command line: the fight is warned, prepared and fought (or,
// without templates, ended) at the asked second with the asked bosses, and a
// map whose arena template does not exist says so and still plays on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

TEST(BossFightProgram, BossAtAndBossesReachTheFightAndAMissingArenaIsAClearLine) {
    test::ScratchDir dir;
    std::filesystem::path data = dir.Path() / "data";
    test::CopyData(data);
    {
        // The first map's arena names a template nobody registers.
        std::string maps = test::ReadFile(data / "maps.json");
        size_t at = maps.find("\"bossBarrier\": \"BossBarrier\"");
        ASSERT_NE(at, std::string::npos);
        maps.replace(at, 28, "\"bossBarrier\": \"NoSuchArena\"");
        std::ofstream(data / "maps.json", std::ios::trunc) << maps;
    }
    auto trace = dir.Path() / "t.jsonl";
    auto report = dir.Path() / "r.json";
    test::Outcome run =
        test::RunHorde("--headless --map 0 --seed 3 --seconds 10 --boss-at 4 --bosses GBS002 --data-dir " +
                       data.string() + " --profile-dir " + (dir.Path() / "p").string() + " --trace " + trace.string() +
                       " --report " + report.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("no arena template \"NoSuchArena\" for the boss fight at 4"), std::string::npos)
        << run.output;

    std::vector<int> warnedAt, preparedAt; // clock seconds, from the clock line before each
    int clock = -1, spawnedGBS002 = 0, spawnedOther = 0;
    for (const nlohmann::json& e : test::ReadTrace(trace)) {
        if (e["ev"] == "clock") clock = e["seconds"];
        if (e["ev"] == "boss_warning") warnedAt.push_back(clock);
        if (e["ev"] == "boss_prepare") preparedAt.push_back(clock);
        if (e["ev"] == "boss_spawn") ++(e["boss"] == "GBS002" ? spawnedGBS002 : spawnedOther);
    }
    EXPECT_EQ(warnedAt, (std::vector<int>{0, 1, 2})) << "from the first tick up to the preparation";
    EXPECT_EQ(preparedAt, std::vector<int>{2});
    EXPECT_EQ(spawnedOther, 0) << "only the asked boss";
    // The boss is made when its template exists; otherwise the log says which one was missing.
    bool namedMissing = run.output.find("no template \"Boss_GBS002\" for boss GBS002") != std::string::npos;
    EXPECT_TRUE(spawnedGBS002 == 1 || namedMissing) << run.output;

    nlohmann::json r = nlohmann::json::parse(test::ReadFile(report), nullptr, false);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["bosses_spawned"].size(), size_t(spawnedGBS002));
    EXPECT_TRUE(r["bosses_killed"].is_array());
    EXPECT_TRUE(r["fight_seconds"].is_number());
}

} // namespace
} // namespace horde
