#pragma once
// The horde command line. Parsing never exits: it returns the options or the
// message to print, so tests can check every case.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foes/BossType.h"
#include "scenarios/SpawnMiniBossData.h" // --minibosses

namespace horde {

struct SpawnBossData;

struct CommandLine {
    bool headless = false;
    bool checkData = false;
    bool help = false;
    bool demo = false;
    int map = 0;
    bool mapGiven = false;         // --map was on the command line: a windowed game starts straight in the run
    std::optional<uint64_t> seed;  // none: seeded from the clock, and the seed is reported
    std::optional<double> seconds; // simulated seconds to run, then stop
    std::string reportFile;
    std::string traceFile;
    std::string profileDir;
    std::string dataDir;
    std::optional<int> windowWidth, windowHeight;
    std::string screenshotFile;
    std::optional<double> screenshotAt; // game seconds
    std::string scriptFile;             // timed input events to feed (JSON)
    std::string bot;                    // hero: who steers the hero (idle, kite, random); "" for the default
    std::string pick;                   // offers: who answers the level-up screen (first, random); "" for the default
    std::vector<std::string> skills;    // skills the hero also takes at the start, as if picked in order
    bool cheats = false;                // developer shortcuts (Space: one level up); never on for a player
    std::optional<double> bossAt;       // the first boss fight of the map moves to this clock second
    std::vector<BossType> bosses;       // the first boss fight of the map brings these bosses instead
    // --minibosses: the map's mini-boss entries are replaced by these, in time
    // order (entries given for one second keep the order given); none: the map's own.
    std::optional<std::vector<MiniBossWaveData>> miniBosses;
    bool notifications = false; // print the pending reminders (scheduling them first if none) and exit
    // services: the advert stand-in and the build switches, over data/app.json
    std::string ads;           // how adverts fill: fill, none, slow, flaky; "" for the data's
    bool testAds = false;      // rewarded adverts answer at once, interstitials are skipped
    bool fullCoin = false;     // the coin bank is set to 10000 at start
    bool undying = false;      // the hero's health stops at 1 (runs that must play a whole map)
    bool quickLoading = false; // the loading bar fills in one step (tests and development)
    // profile: the revive coins are set to this at start (a test of the coin revives); unset: kept
    std::optional<int> reviveCoins;
    // --at-real: the screenshot is taken at this many seconds of real (unscaled) time,
    // which runs on while play is paused (adverts over the revive screen)
    bool screenshotAtReal = false;
    // screens: who answers the revive offer headless (coin, ad, never); "" for coins, then the advert
    std::string revive;
    // screens: a screen opened as soon as its scene is up ("settings"), for trying it out and for screenshots
    std::string open;
    // app: the run's record (--record), a record to play back (--replay) and how much faster than recorded
    // a replay in the window plays (--speed)
    std::string recordFile;
    std::string replayFile;
    double speed = 1;
};

// The longest --seconds: a run's frames, 60 a second, must fit the frame count.
inline constexpr double kMaxRunSeconds = 2147483647.0 / 60.0;

struct ParseResult {
    std::optional<CommandLine> options; // set when the arguments are good
    std::string error;                  // otherwise what was wrong, for standard error
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

// Whether every file the run will write (--report, --trace, --screenshot) can be
// written, checked before anything starts so a long run cannot fail at its end:
// "" when all can, else what is wrong with the first that cannot. The folder an
// output goes in must already exist (none is created; the same holds for the
// folder --profile-dir goes in), the name must not be a folder, and two outputs
// must not share a file. Leaves no file behind.
std::string CheckOutputFiles(const CommandLine& options);

// Whether --boss-at and --bosses can change the boss scenario of the map
// played: "" when they can (or were not given), else what is wrong. The map
// must have a boss fight, and a moved first fight must still come more than
// the least gap before the second, or the two would overlap.
std::string CheckBossOptions(const CommandLine& options, const SpawnBossData* mapBosses);

// What the player should know about --minibosses before the run, one line per
// entry that will bring nothing: it falls from the preparation of one of the
// map's boss fights (with --boss-at applied to the first) to that fight's
// bosses, when the mini-boss scenario is paused. Empty when none does.
std::vector<std::string> MiniBossOptionWarnings(const CommandLine& options, const SpawnBossData* mapBosses);

} // namespace horde
