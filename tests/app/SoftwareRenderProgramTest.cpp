// A player without a GPU: the game in a window on SDL's software renderer, a
// busy first map with many skills at once. SDL used to crash here within two
// seconds, reading outside a texture under SDL_RenderGeometry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

TEST(SoftwareRenderProgram, ABusyWindowedRunOnTheSoftwareRendererPlaysToItsEnd) {
    struct Case {
        const char* name;
        const char* size;
        const char* skills;
    };
    const Case cases[] = {
        {"wide", "1280x720", "SA001,SA002,SA003,SA004,SA005,SA006,SA007,SA008"},
        {"tall", "720x1280", "SSA01,SSA03,SA005,SA006,SB001,SB003"},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        auto report = dir.Path() / "run.json";
        // The dummy video driver has no GPU; naming the software renderer keeps it so
        // wherever the test runs.
        test::Outcome run = test::RunHorde(std::string("--map 0 --seed 5 --seconds 6 --bot kite --window-size ") +
                                               c.size + " --skills " + c.skills + " --profile-dir " +
                                               (dir.Path() / "profile").string() + " --report " + report.string(),
                                           "SDL_RENDER_DRIVER=software");
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.output;
        EXPECT_EQ(run.output.find("dropped geometry"), std::string::npos) << c.name << ": " << run.output;
        auto r = nlohmann::json::parse(test::ReadFile(report), nullptr, false);
        ASSERT_TRUE(r.is_object()) << c.name;
        EXPECT_EQ(r["result"], "running") << c.name;
        EXPECT_GE(r["clock_seconds"].get<int>(), 3) << c.name << ": the run clock must have gone on";
        EXPECT_GT(r["frames"].get<int>(), 30) << c.name;
    }
}

} // namespace
} // namespace horde
