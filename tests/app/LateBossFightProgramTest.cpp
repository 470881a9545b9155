// The last three bosses in the game itself: a headless run whose first fight
// brings one of them shows it made, casting its skills on the hero, with no
// error line (a missing template, sprite or animator parameter would log one).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

TEST(LateBossFightProgram, EachOfTheLastThreeBossesIsMadeAndCastsInARun) {
    for (const char* boss : {"GBS004", "GBS005", "GBS006"}) {
        SCOPED_TRACE(boss);
        test::ScratchDir dir;
        auto trace = dir.Path() / "t.jsonl";
        test::Outcome run = test::RunHorde(std::string("--headless --map 0 --seed 3 --seconds 24 --bot kite ") +
                                           "--boss-at 4 --bosses " + boss + " --profile-dir " +
                                           (dir.Path() / "p").string() + " --trace " + trace.string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
        int spawned = 0;
        std::set<std::string> skills;
        for (const nlohmann::json& e : test::ReadTrace(trace)) {
            if (e["ev"] == "boss_spawn" && e["boss"] == boss) ++spawned;
            if (e["ev"] == "boss_skill" && e["boss"] == boss) skills.insert(e["skill"].get<std::string>());
        }
        EXPECT_EQ(spawned, 1);
        EXPECT_GE(skills.size(), 2u) << "a fight of some seconds shows more than one of its skills";
    }
}

} // namespace
} // namespace horde
