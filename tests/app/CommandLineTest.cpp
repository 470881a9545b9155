// The command line: what each flag sets, and the message for each bad argument.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "scenarios/SpawnBossData.h"

namespace horde {
namespace {

// Hands argument lists straight to ParseCommandLine, without starting the program, and checks its
// two-sided result: options is set for a good line, and error holds the message for a refused one.
// Rules that depend on a map's fights are checked in a second step, because the parser sees only
// text: CheckBossOptions and MiniBossOptionWarnings take the parsed options plus a SpawnBossData
// pointer and return their messages. Good lines have a test per flag or group of flags, while
// refused lines sit in one table that drives the parameterized CommandLineBad test. The tests
// share no state, so they can run in any order.
TEST(CommandLine, FullHeadlessRunLine) {
    auto r = ParseCommandLine({"--headless", "--map", "3", "--seed", "42", "--seconds", "600", "--report", "run.json",
                               "--trace", "run.jsonl", "--profile-dir", "p", "--data-dir", "d"});
    // Streaming r.error makes an unexpected refusal fail with the parser's own reason. ASSERT, not
    // EXPECT, because dereferencing empty options on the next line would be undefined.
    ASSERT_TRUE(r.options) << r.error;
    const CommandLine& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.map, 3);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_DOUBLE_EQ(*o.seconds, 600.0);
    EXPECT_EQ(o.reportFile, "run.json");
    EXPECT_EQ(o.traceFile, "run.jsonl");
    EXPECT_EQ(o.profileDir, "p");
    EXPECT_EQ(o.dataDir, "d");
}

TEST(CommandLine, DefaultsAreAWindowedGameSeededFromTheClock) {
    // The list holds the arguments alone, without a program name, so an empty list stands for
    // starting the game with no flags.
    auto r = ParseCommandLine({});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    EXPECT_EQ(r.options->map, 0);
    // The seed stays unset instead of becoming 0. --seed accepts 0 as a real value, so a default
    // of 0 could not be told apart from a seed the player asked for.
    EXPECT_FALSE(r.options->seed);
    EXPECT_FALSE(r.options->seconds);
    EXPECT_FALSE(r.options->cheats) << "a player never has the developer shortcuts";
    // The temporary result lives until the end of the full expression, so its options can be read
    // here but must not be kept by reference past this statement.
    EXPECT_TRUE(ParseCommandLine({"--cheats"}).options->cheats);
}

TEST(CommandLine, WindowSizeAndScreenshot) {
    auto r = ParseCommandLine({"--window-size", "720x1280", "--screenshot", "a.png", "--at", "2.5"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->windowWidth, 720);
    EXPECT_EQ(r.options->windowHeight, 1280);
    EXPECT_EQ(r.options->screenshotFile, "a.png");
    // 2.5 has an exact binary form, and the value must keep its fraction: a parser that read whole
    // seconds would give 2.
    EXPECT_DOUBLE_EQ(*r.options->screenshotAt, 2.5);
    // Without --at the picture is taken at the first frame.
    auto first = ParseCommandLine({"--screenshot", "a.png"});
    ASSERT_TRUE(first.options);
    // Without --at the time is filled in as 0.0, not left unset, which is why it can be
    // dereferenced here. The reverse, --at without --screenshot, is refused in the table at the
    // end.
    EXPECT_DOUBLE_EQ(*first.options->screenshotAt, 0.0);
}

TEST(CommandLine, ScriptFile) {
    auto r = ParseCommandLine({"--headless", "--script", "taps.json"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->scriptFile, "taps.json");
    // An empty name means that no script was asked for. That works as a marker as long as an empty
    // name is never a usable script.
    EXPECT_TRUE(ParseCommandLine({}).options->scriptFile.empty());
}

// hero: who steers the hero in a headless run
TEST(CommandLine, BotNames) {
    // These are the accepted spellings, in lower case. Matching is case-sensitive: "Kite" is
    // refused in the table below, and a new name also changes the two messages there that list the
    // choices.
    for (const char* name : {"idle", "kite", "random"}) {
        auto r = ParseCommandLine({"--headless", "--bot", name});
        ASSERT_TRUE(r.options) << name << ": " << r.error;
        // The name is kept as text, not turned into an enum, so whoever reads the option later
        // compares strings.
        EXPECT_EQ(r.options->bot, name);
    }
    // The parser does not fill in a default name. Empty tells the reader of the options that the
    // flag was absent.
    EXPECT_TRUE(ParseCommandLine({"--headless"}).options->bot.empty());
}

// offers: who answers the level-up screen
TEST(CommandLine, PickNames) {
    for (const char* name : {"first", "random"}) {
        auto r = ParseCommandLine({"--headless", "--pick", name});
        ASSERT_TRUE(r.options) << name << ": " << r.error;
        EXPECT_EQ(r.options->pick, name);
    }
    // As with --bot, absence stays visible as an empty string instead of being replaced by one of
    // the accepted names.
    EXPECT_TRUE(ParseCommandLine({"--headless"}).options->pick.empty());
}

// screens: who answers the revive offer headless
TEST(CommandLine, ReviveNames) {
    for (const char* name : {"coin", "ad", "never"}) {
        auto r = ParseCommandLine({"--headless", "--revive", name});
        ASSERT_TRUE(r.options) << name << ": " << r.error;
        EXPECT_EQ(r.options->revive, name);
    }
    // None of the three answers is assumed: "never" has to be asked for and is not the same as
    // leaving the flag out.
    EXPECT_TRUE(ParseCommandLine({"--headless"}).options->revive.empty());
    // profile: the revive coins a test run starts with; none given keeps the profile's own
    EXPECT_EQ(ParseCommandLine({"--headless", "--revive-coins", "0"}).options->reviveCoins, 0);
    EXPECT_EQ(ParseCommandLine({"--headless", "--revive-coins", "4"}).options->reviveCoins, 4);
    // Zero coins is a valid request, checked above, so "not given" must be a separate unset state.
    // If it were read as 0, a run without the flag would lose the profile's own coins.
    EXPECT_FALSE(ParseCommandLine({"--headless"}).options->reviveCoins);
}

// skills: the start list keeps order and repeats (a repeat is one more star)
TEST(CommandLine, StartSkillsList) {
    auto r = ParseCommandLine({"--headless", "--skills", "SA001,SA001,SSA03,SB008"});
    ASSERT_TRUE(r.options) << r.error;
    // Comparing the whole vector checks order, repeats and length together. The two SA001 entries
    // must both survive, so the list cannot be stored as a set or sorted.
    EXPECT_EQ(r.options->skills, (std::vector<std::string>{"SA001", "SA001", "SSA03", "SB008"}));
    EXPECT_TRUE(ParseCommandLine({"--headless"}).options->skills.empty());
}

// scenarios: the first boss fight of the map, moved or with other bosses
TEST(CommandLine, BossAtAndBosses) {
    auto r = ParseCommandLine({"--headless", "--boss-at", "42.5", "--bosses", "GBS002,GBS003,GBS002"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_DOUBLE_EQ(*r.options->bossAt, 42.5);
    // The ids become BossType values in the order given, and GBS002 stays in twice, so one fight
    // can ask for the same boss more than once.
    EXPECT_EQ(r.options->bosses, (std::vector<BossType>{BossType::GBS002, BossType::GBS003, BossType::GBS002}));
    auto none = ParseCommandLine({"--headless"});
    EXPECT_FALSE(none.options->bossAt);
    EXPECT_TRUE(none.options->bosses.empty());
}

TEST(CommandLine, BossOptionsMustFitTheMapsFights) {
    SpawnBossData two;
    // The two times drive the cases below: 600 is the limit that a moved first fight is measured
    // against, and it is the time quoted in the messages.
    two.waves = {{.time = 300, .bossForSpawns = {{BossType::GBS001}}}, {.time = 600, .bossForSpawns = {{}}}};
    SpawnBossData one;
    // With a single fight there is no later one to run into, so even --boss-at 5000 is accepted
    // for this map.
    one.waves = {{.time = 300, .bossForSpawns = {{BossType::GBS001}}}};
    // Fight data without waves must give the same "has no boss fight to change" message as a null
    // pointer. The cases use both forms.
    const SpawnBossData none;
    struct Case {
        std::vector<std::string> args;
        // May be null, for a map that has no fight data. Null is an error only when a boss option
        // was given: the first case passes null with no arguments and is accepted.
        const SpawnBossData* fights;
        // Empty means the options fit. The gap must be more than 5 s: with the second fight at
        // 600, 594.5 leaves 5.5 s and passes, while 595 leaves exactly 5 s and is refused.
        std::string error;
    } cases[] = {
        {{}, nullptr, ""},
        {{"--boss-at", "10"}, &two, ""},
        {{"--boss-at", "594.5"}, &two, ""},
        {{"--boss-at", "595"},
         &two,
         "--boss-at 595: map 0's second boss fight is at 600, and the first must come more than 5 s before it"},
        {{"--map", "2", "--boss-at", "900"},
         &two,
         "--boss-at 900: map 2's second boss fight is at 600, and the first must come more than 5 s before it"},
        {{"--boss-at", "5000"}, &one, ""},
        {{"--bosses", "GBS003"}, &two, ""},
        {{"--map", "4", "--boss-at", "10"}, &none, "--boss-at: map 4 has no boss fight to change"},
        {{"--bosses", "GBS003"}, nullptr, "--bosses: map 0 has no boss fight to change"},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        // Every line here must parse, even those refused next: 900 is a valid clock second by
        // itself and becomes wrong only beside a fight at 600.
        ASSERT_TRUE(r.options) << r.error;
        // The map number in the message comes from the parsed --map, not from the fight data, so
        // the caller has to pass the fights of that same map.
        EXPECT_EQ(CheckBossOptions(*r.options, c.fights), c.error);
    }
}

// scenarios: the mini-bosses to try, in time order whatever order they were given in
TEST(CommandLine, MiniBossEntriesAreReadAndPutInTimeOrder) {
    using E = MiniBossWaveData;
    struct Case {
        std::string list;
        // What the list must turn into, as kind, count and clock second. The counts 1 and 20 and
        // the seconds 0 and 35791394 are the ends of the accepted ranges.
        std::vector<E> entries;
    } cases[] = {
        {"MBS004:3@30", {{MiniBossType::MBS004, 3, 30}}},
        {"MBS004:3@30,MBS002:2@40", {{MiniBossType::MBS004, 3, 30}, {MiniBossType::MBS002, 2, 40}}},
        // Later first in the list: sorted; one second twice keeps the order given.
        {"MBS010:1@90,MBS001:20@0,MBS007:2@45.5,MBS003:1@0",
         {{MiniBossType::MBS001, 20, 0},
          {MiniBossType::MBS003, 1, 0},
          {MiniBossType::MBS007, 2, 45.5f},
          {MiniBossType::MBS010, 1, 90}}},
        {"MBS005:1@35791394", {{MiniBossType::MBS005, 1, 35791394.0f}}},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine({"--headless", "--minibosses", c.list});
        ASSERT_TRUE(r.options) << c.list << ": " << r.error;
        // Two levels can be empty: options when the line is refused, and miniBosses when the flag
        // is absent. Both are checked before the list is dereferenced.
        ASSERT_TRUE(r.options->miniBosses) << c.list;
        const std::vector<E>& got = *r.options->miniBosses;
        // The sizes must match before the loop, which indexes c.entries by the length of got and
        // would read past its end if the parser returned extra entries.
        ASSERT_EQ(got.size(), c.entries.size()) << c.list;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].miniBossType, c.entries[i].miniBossType) << c.list << " [" << i << "]";
            EXPECT_EQ(got[i].numberSpawn, c.entries[i].numberSpawn) << c.list << " [" << i << "]";
            // The largest second does not fit a float exactly: floats of that size are 4 apart, so
            // 35791394 becomes 35791392. EXPECT_FLOAT_EQ compares at float precision, so this
            // rounding does not fail the case.
            EXPECT_FLOAT_EQ(got[i].timeSpawn, c.entries[i].timeSpawn) << c.list << " [" << i << "]";
        }
    }
    EXPECT_FALSE(ParseCommandLine({"--headless"}).options->miniBosses) << "without it, the map's own list";
    // Given twice, the last list is the one played, as with the other options.
    auto twice = ParseCommandLine({"--minibosses", "MBS001:1@5", "--minibosses", "MBS002:2@6"});
    ASSERT_TRUE(twice.options) << twice.error;
    // One entry, not two: the second flag replaces the first list instead of adding to it.
    ASSERT_EQ(twice.options->miniBosses->size(), 1u);
    EXPECT_EQ(twice.options->miniBosses->front().miniBossType, MiniBossType::MBS002);
    // Together with the boss fight options and a window.
    auto together = ParseCommandLine(
        {"--map", "4", "--boss-at", "60", "--bosses", "GBS004,GBS005,GBS006", "--minibosses", "MBS009:2@10"});
    ASSERT_TRUE(together.options) << together.error;
    EXPECT_EQ(together.options->bosses, (std::vector<BossType>{BossType::GBS004, BossType::GBS005, BossType::GBS006}));
    EXPECT_EQ(together.options->miniBosses->size(), 1u);
}

// An entry due while the mini-boss scenario is paused for a boss fight's
// preparation brings nothing: the player is told before the run.
TEST(CommandLine, MiniBossEntriesInABossPreparationAreNamed) {
    SpawnBossData two;
    // The cases fix the span around each fight. For the one at 300, 298, 299.5 and 300 are warned
    // about while 297 and 301 are not, so it starts 2 s before the fight and includes the fight's
    // own second.
    two.waves = {{.time = 300, .bossForSpawns = {{BossType::GBS001}}}, {.time = 600, .bossForSpawns = {{}}}};
    struct Case {
        std::vector<std::string> args;
        // Null gives no warnings, even for an entry at 299: without fights there is no preparation
        // to fall into.
        const SpawnBossData* fights;
        // One line per affected entry, in time order. With --boss-at 20 the first span moves to
        // the seconds just before 20, so 19 is named and 299 no longer is.
        std::vector<std::string> warnings;
    } cases[] = {
        {{}, &two, {}},
        {{"--minibosses", "MBS001:1@297,MBS002:1@301,MBS003:1@450"}, &two, {}},
        {{"--minibosses", "MBS001:1@298,MBS002:2@299.5,MBS003:1@300,MBS004:1@599"},
         &two,
         {"--minibosses: MBS001:1@298 falls in the preparation of map 0's boss fight at 300: it will bring nothing",
          "--minibosses: MBS002:2@299.5 falls in the preparation of map 0's boss fight at 300: it will bring nothing",
          "--minibosses: MBS003:1@300 falls in the preparation of map 0's boss fight at 300: it will bring nothing",
          "--minibosses: MBS004:1@599 falls in the preparation of map 0's boss fight at 600: it will bring nothing"}},
        // --boss-at moves the first fight, and the span with it.
        {{"--map", "3", "--boss-at", "20", "--minibosses", "MBS005:1@19,MBS006:1@299"},
         &two,
         {"--minibosses: MBS005:1@19 falls in the preparation of map 3's boss fight at 20: it will bring nothing"}},
        {{"--minibosses", "MBS001:1@299"}, nullptr, {}},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        ASSERT_TRUE(r.options) << r.error;
        // Comparing the whole list also catches a warning too many. These are warnings, not
        // errors: the options stay as parsed and the entries are not removed.
        EXPECT_EQ(MiniBossOptionWarnings(*r.options, c.fights), c.warnings);
    }
}

struct BadLine {
    std::vector<std::string> args;
    // The full message, compared exactly, so rewording a message in the parser means changing its
    // rows here too.
    std::string error;
};

// Adds nothing of its own: it gives the TEST_P and its table a common suite name, and GetParam()
// the BadLine type.
class CommandLineBad : public testing::TestWithParam<BadLine> {};

// Runs once for each row of the table below. By default googletest names the runs by row index, so
// a row inserted in the middle shifts the numbers of those after it.
TEST_P(CommandLineBad, IsRefusedWithThisMessage) {
    auto r = ParseCommandLine(GetParam().args);
    // A refused line must leave no options at all, so a caller cannot go on with a half-read
    // command line.
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.error, GetParam().error);
}

// Rows isolate one mistake each. A following word that starts with "--" counts as a missing value,
// so "--map --headless" says what --map needs, while "-1" is taken as the value and fails the
// range. Numbers must use up their whole text ("2x" is refused) and be finite. Lists split at
// commas, so a trailing comma leaves an empty entry that is refused as "". A mini-boss entry with
// the wrong shape is quoted whole; with the right shape, the message also names the bad part, as
// "MBS001:@30" does with its empty count.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineBad,
    testing::Values(
        BadLine{{"--frobnicate"}, "unknown argument \"--frobnicate\" (see --help)"},
        BadLine{{"3"}, "unknown argument \"3\" (see --help)"}, BadLine{{"--map"}, "--map needs a map number"},
        BadLine{{"--map", "--headless"}, "--map needs a map number"},
        BadLine{{"--map", "-1"}, "--map: expected a map number >= 0, got \"-1\""},
        BadLine{{"--map", "2x"}, "--map: expected a map number >= 0, got \"2x\""},
        BadLine{{"--seed", "-5"}, "--seed: expected a whole number >= 0, got \"-5\""},
        BadLine{{"--seconds", "0"}, "--seconds: expected a number > 0, got \"0\""},
        BadLine{{"--seconds", "inf"}, "--seconds: expected a number > 0, got \"inf\""},
        BadLine{{"--seconds", "nan"}, "--seconds: expected a number > 0, got \"nan\""},
        BadLine{{"--report"}, "--report needs a file name"}, BadLine{{"--script"}, "--script needs a file name"},
        BadLine{{"--script", "--headless"}, "--script needs a file name"},
        BadLine{{"--window-size", "1280"}, "--window-size: expected WIDTHxHEIGHT, each 160 to 16384, got \"1280\""},
        BadLine{{"--window-size", "10x10"}, "--window-size: expected WIDTHxHEIGHT, each 160 to 16384, got \"10x10\""},
        BadLine{{"--at", "3"}, "--at needs --screenshot FILE"},
        BadLine{{"--bot"}, "--bot needs a name: idle, kite or random"},
        BadLine{{"--bot", "Kite"}, "--bot: expected idle, kite or random, got \"Kite\""},
        BadLine{{"--bot", "dance"}, "--bot: expected idle, kite or random, got \"dance\""},
        BadLine{{"--pick"}, "--pick needs a name: first or random"},                         // offers
        BadLine{{"--pick", "Random"}, "--pick: expected first or random, got \"Random\""},   // offers
        BadLine{{"--pick", "best"}, "--pick: expected first or random, got \"best\""},       // offers
        BadLine{{"--revive"}, "--revive needs a name: coin, ad or never"},                   // screens
        BadLine{{"--revive", "gems"}, "--revive: expected coin, ad or never, got \"gems\""}, // screens
        BadLine{{"--revive-coins"}, "--revive-coins needs a number"},
        BadLine{{"--revive-coins", "-1"}, "--revive-coins: expected 0 to 9999, got \"-1\""},
        BadLine{{"--revive-coins", "two"}, "--revive-coins: expected 0 to 9999, got \"two\""},
        BadLine{{"--skills"}, "--skills needs a list of skill ids, e.g. SA001,SB003"},
        BadLine{{"--skills", "SA001,,SB001"},
                "--skills: \"\" is not a skill id (SA001..SA008, SB001..SB008, SSA01..SSA08)"},
        BadLine{{"--skills", "SA001,Coin"},
                "--skills: \"Coin\" is not a skill id (SA001..SA008, SB001..SB008, SSA01..SSA08)"},
        BadLine{{"--skills", "sa001"},
                "--skills: \"sa001\" is not a skill id (SA001..SA008, SB001..SB008, SSA01..SSA08)"},
        BadLine{{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window; drop --headless"},
        BadLine{{"--replay"}, "--replay needs a file name"}, // app: records
        BadLine{{"--replay", "a.rec", "--record", "b.rec"}, "--replay plays a record; drop --record"},
        BadLine{{"--speed", "4"}, "--speed needs --replay FILE"},
        BadLine{{"--replay", "a.rec", "--speed", "0"}, "--speed: expected a number above 0, at most 1000, got \"0\""},
        BadLine{{"--boss-at"}, "--boss-at needs a clock second"},
        BadLine{{"--boss-at", "-1"}, "--boss-at: expected a clock second from 0 to 35791394, got \"-1\""},
        BadLine{{"--boss-at", "soon"}, "--boss-at: expected a clock second from 0 to 35791394, got \"soon\""},
        BadLine{{"--boss-at", "1e300"}, "--boss-at: expected a clock second from 0 to 35791394, got \"1e300\""},
        BadLine{{"--bosses"}, "--bosses needs a list of bosses, e.g. GBS002,GBS003"},
        BadLine{{"--bosses", "--headless"}, "--bosses needs a list of bosses, e.g. GBS002,GBS003"},
        BadLine{{"--bosses", "GBS002,GBS007"}, "--bosses: \"GBS007\" is not a boss (GBS001..GBS006)"},
        BadLine{{"--bosses", "GBS002,"}, "--bosses: \"\" is not a boss (GBS001..GBS006)"},
        BadLine{{"--bosses", "gbs001"}, "--bosses: \"gbs001\" is not a boss (GBS001..GBS006)"},
        BadLine{{"--minibosses"}, "--minibosses needs a list of KIND:COUNT@SECOND, e.g. MBS004:3@30,MBS002:2@40"},
        BadLine{{"--minibosses", "--headless"},
                "--minibosses needs a list of KIND:COUNT@SECOND, e.g. MBS004:3@30,MBS002:2@40"},
        BadLine{{"--minibosses", ""}, "--minibosses: expected KIND:COUNT@SECOND, e.g. MBS004:3@30, got \"\""},
        BadLine{{"--minibosses", "MBS004:3@30,"},
                "--minibosses: expected KIND:COUNT@SECOND, e.g. MBS004:3@30, got \"\""},
        BadLine{{"--minibosses", "MBS004:3"},
                "--minibosses: expected KIND:COUNT@SECOND, e.g. MBS004:3@30, got \"MBS004:3\""},
        BadLine{{"--minibosses", "MBS004@30:3"},
                "--minibosses: expected KIND:COUNT@SECOND, e.g. MBS004:3@30, got \"MBS004@30:3\""},
        BadLine{{"--minibosses", "MBS004:3@30@40"},
                "--minibosses: expected KIND:COUNT@SECOND, e.g. MBS004:3@30, got \"MBS004:3@30@40\""},
        BadLine{{"--minibosses", "MBS004:3@30;MBS002:2@40"},
                "--minibosses: expected KIND:COUNT@SECOND, e.g. MBS004:3@30, got \"MBS004:3@30;MBS002:2@40\""},
        BadLine{{"--minibosses", "MBS001:1@5,MBS011:1@30"},
                "--minibosses: \"MBS011:1@30\": \"MBS011\" is not a mini-boss (MBS001..MBS010)"},
        BadLine{{"--minibosses", "mbs001:1@30"},
                "--minibosses: \"mbs001:1@30\": \"mbs001\" is not a mini-boss (MBS001..MBS010)"},
        BadLine{{"--minibosses", "GBS001:1@30"},
                "--minibosses: \"GBS001:1@30\": \"GBS001\" is not a mini-boss (MBS001..MBS010)"},
        BadLine{{"--minibosses", "MBS001:0@30"},
                "--minibosses: \"MBS001:0@30\": expected a count from 1 to 20, got \"0\""},
        BadLine{{"--minibosses", "MBS001:21@30"},
                "--minibosses: \"MBS001:21@30\": expected a count from 1 to 20, got \"21\""},
        BadLine{{"--minibosses", "MBS001:1.5@30"},
                "--minibosses: \"MBS001:1.5@30\": expected a count from 1 to 20, got \"1.5\""},
        BadLine{{"--minibosses", "MBS001:@30"},
                "--minibosses: \"MBS001:@30\": expected a count from 1 to 20, got \"\""},
        BadLine{{"--minibosses", "MBS001:2@-1"},
                "--minibosses: \"MBS001:2@-1\": expected a clock second from 0 to 35791394, got \"-1\""},
        BadLine{{"--minibosses", "MBS001:2@35791395"},
                "--minibosses: \"MBS001:2@35791395\": expected a clock second from 0 to 35791394, got \"35791395\""},
        BadLine{{"--minibosses", "MBS001:2@soon"},
                "--minibosses: \"MBS001:2@soon\": expected a clock second from 0 to 35791394, got \"soon\""},
        BadLine{{"--minibosses", "MBS001:2@"},
                "--minibosses: \"MBS001:2@\": expected a clock second from 0 to 35791394, got \"\""}));

} // namespace
} // namespace horde
