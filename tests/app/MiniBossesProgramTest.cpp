// A headless run with its mini-bosses chosen on the command line: the asked
// entry comes at its second with its count, the map's own entries never come,
// and the boss fight options still apply beside it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

TEST(MiniBossesProgram, TheAskedEntriesReplaceTheMapsOwn) {
    test::ScratchDir dir;
    std::filesystem::path data = dir.Path() / "data";
    test::CopyData(data);
    // The first map's own entries fall inside the run, so that one coming would show.
    std::ofstream(data / "minibosses" / "map_1.json", std::ios::trunc) << R"({"waveDatas": [
        {"timeSpawn": 1, "miniBossType": "MBS004", "numberSpawn": 3},
        {"timeSpawn": 3, "miniBossType": "MBS002", "numberSpawn": 1},
        {"timeSpawn": 5, "miniBossType": "MBS001", "numberSpawn": 1}]})";
    auto trace = dir.Path() / "t.jsonl";
    test::Outcome run =
        test::RunHorde("--headless --map 0 --seed 5 --seconds 10 --minibosses MBS001:2@3 --boss-at 8 "
                       "--bosses GBS004 --data-dir " +
                       data.string() + " --profile-dir " + (dir.Path() / "p").string() + " --trace " + trace.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<std::tuple<int, std::string, int>> spawned; // clock second, kind, count
    std::vector<int> preparedAt;
    int clock = -1;
    for (const nlohmann::json& e : test::ReadTrace(trace)) {
        if (e["ev"] == "clock") clock = e["seconds"];
        if (e["ev"] == "miniboss_spawn") spawned.emplace_back(clock, e["kind"], e["count"]);
        if (e["ev"] == "boss_prepare") preparedAt.push_back(clock);
    }
    EXPECT_EQ(spawned, (std::vector<std::tuple<int, std::string, int>>{{3, "MBS001", 2}}))
        << "only the asked entry, at its second, with its count";
    EXPECT_EQ(preparedAt, std::vector<int>{6}) << "--boss-at still moves the first fight";
}

} // namespace
} // namespace horde
