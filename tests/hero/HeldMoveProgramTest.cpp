// A held stick in a real run: the first map's foes crowd the hero, yet holding
// one direction for a minute walks it along that line as far as a free walk.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

struct HeldProgramCase {
    const char* name;
    const char* script; // holds right from the first frame
};
void PrintTo(const HeldProgramCase& c, std::ostream* os) { *os << c.name; }

class HeldMoveProgram : public ::testing::TestWithParam<HeldProgramCase> {};

TEST_P(HeldMoveProgram, HoldingRightForAMinuteAmongFoesKeepsTheLine) {
    // The hero's base speed is a distance per physics step; speed charms only add to it.
    nlohmann::json hero = nlohmann::json::parse(test::ReadFile(std::string(HORDE_SOURCE_DATA_DIR) + "/hero.json"));
    constexpr double kSeconds = 60, kStep = 1.0 / 60;
    double freeWalk = hero["stats"]["speed"].get<double>() * kStep * kSeconds;

    test::ScratchDir dir;
    dir.Write("hold.json", GetParam().script);
    // Seeds on which the foes used to steer the hero off its line.
    for (int seed : {7, 11}) {
        auto report = dir.Path() / ("run" + std::to_string(seed) + ".json");
        test::Outcome out =
            test::RunHorde("--headless --map 0 --seed " + std::to_string(seed) + " --seconds 60 --script " +
                           (dir.Path() / "hold.json").string() + " --profile-dir " +
                           (dir.Path() / ("profile" + std::to_string(seed))).string() + " --report " + report.string());
        ASSERT_EQ(out.exitCode, 0) << out.output;
        nlohmann::json r = nlohmann::json::parse(test::ReadFile(report), nullptr, false);
        ASSERT_TRUE(r.contains("hero_position")) << r.dump();
        double x = r["hero_position"][0].get<double>(), y = r["hero_position"][1].get<double>();
        EXPECT_GT(x, 0.9 * freeWalk) << GetParam().name << " seed " << seed << ": (" << x << ", " << y << ")";
        EXPECT_LT(std::fabs(y), 1.0) << GetParam().name << " seed " << seed << ": (" << x << ", " << y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, HeldMoveProgram,
    testing::Values(HeldProgramCase{"Keys", R"([{"t": 0, "type": "key_down", "key": "d"}])"},
                    HeldProgramCase{"Pad", R"([{"t": 0, "type": "axis", "axis": "left_x", "value": 1, "pad": 0}])"}),
    [](const testing::TestParamInfo<HeldProgramCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace horde
