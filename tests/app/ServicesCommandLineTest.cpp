// The services' options: --ads, --test-ads, --full-coin and --at-real, parsed
// and, for the coin bank, seen in the saved profile after a run.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"

namespace horde {
namespace {

// Rows with a null error must parse; the others must yield no options and an error containing the
// given text. Matching a substring lets the full message say more.
TEST(ServicesCommandLine, TheAdvertOptionsAreReadOrRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* error; // nullptr: accepted
    };
    const Case cases[] = {
        {{"--ads", "flaky", "--test-ads", "--full-coin"}, nullptr},
        {{"--ads", "slow"}, nullptr},
        {{"--ads"}, "--ads needs a fill"},
        {{"--ads", "always"}, "--ads: expected fill, none, slow or flaky, got \"always\""},
        {{"--screenshot", "x.png", "--at-real", "3"}, nullptr},
        {{"--at-real", "3"}, "--at needs --screenshot FILE"},
    };
    for (const Case& c : cases) {
        ParseResult r = ParseCommandLine(c.args);
        if (!c.error) {
            // The assertion must hold before the loop moves on, and a failure prints the parser's
            // own message.
            ASSERT_TRUE(r.options) << r.error;
            continue;
        }
        EXPECT_FALSE(r.options);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
    // The table shows only that the options are accepted; this second parse checks the values they
    // store. One --at-real 2.5 sets both the screenshotAtReal flag and the time in screenshotAt.
    ParseResult r =
        ParseCommandLine({"--ads", "flaky", "--test-ads", "--full-coin", "--screenshot", "x.png", "--at-real", "2.5"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->ads, "flaky");
    EXPECT_TRUE(r.options->testAds);
    EXPECT_TRUE(r.options->fullCoin);
    EXPECT_TRUE(r.options->screenshotAtReal);
    EXPECT_DOUBLE_EQ(*r.options->screenshotAt, 2.5);
}

TEST(ServicesCommandLine, FullCoinFillsTheSavedBank) {
    // Each pass gets its own scratch profile, so coins saved by one run cannot reach the other.
    for (bool full : {false, true}) {
        test::ScratchDir dir;
        auto profile = dir.Path() / "p";
        test::Outcome run = test::RunHorde(std::string("--headless --seconds 1 ") + (full ? "--full-coin " : "") +
                                           "--profile-dir " + profile.string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
        ASSERT_TRUE(Profile::Open(profile).Ok());
        // Comparing with full checks both ways: exactly 10000 coins with the option, and some
        // other sum without it.
        EXPECT_EQ(DataSaved::Get_Sum_Coin() == 10000, full);
        (void)Profile::Close();
    }
}

} // namespace
} // namespace horde
