/*
 * Turns the argument strings into one CommandLine value and then tests that value against the disk
 * and the map's boss fights. ParseCommandLine walks the arguments with a single index, which the
 * option readers move on when they take a value, and the first error ends the parse with a message
 * instead of options. The checks after it take parsed options and report by returned text, so a
 * caller decides what to print and whether to go on. CheckOutputFiles touches the disk, while the
 * two boss checks only compare times with the map data passed in. Bad values are refused here with
 * the option's name in the message, so the number ranges tested in the readers hold for the
 * options returned.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <system_error>

#include "hero/HeroBot.h"
#include "scenarios/SpawnBossByScenario.h" // --minibosses: the fights' preparation
#include "scenarios/SpawnBossData.h"       // --boss-at, --bosses
#include "screens/RunScreens.h"            // screens: --revive
#include "screens/UI_Select_Skill.h"       // offers: --pick
#include "services/ServiceSettings.h"      // --ads
#include "skills/Utils.h"                  // --skills

namespace horde {
namespace {

// The whole text must be the number: from_chars stops at the first character it can't use, so
// "12x" is refused because the parse ends before the text does. In that case `out` has already
// been set to 12, so callers must not use it after a false return.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars for doubles is in libstdc++ 11+; strtod would accept hex and spaces.
        auto r = std::from_chars(text.data(), end, out);
        // from_chars reads "inf" and "nan" as valid doubles. Refusing them here lets the callers'
        // range tests work, since a NaN would slip past a test such as `s <= 0`.
        return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
    } else {
        // A number too large for T gives an error code rather than wrapping. For an unsigned T a
        // minus sign is not accepted at all, so "-1" fails instead of becoming a huge value.
        auto r = std::from_chars(text.data(), end, out);
        return r.ec == std::errc() && r.ptr == end;
    }
}

// What is wrong with one option, for standard error; empty when it is good.
using OptionError = std::optional<std::string>;

// Hands an option the argument after it as its value: there must be one, and
// it must not be the next option.
class OptionValues {
public:
    // Both arguments are kept by reference: the list must outlive this object, and moving `m_at`
    // moves the caller's own index.
    OptionValues(const std::vector<std::string>& args, size_t& at) : m_args(args), m_at(at) {}
    bool Take(std::string& out) {
        // Only a leading "--" marks the next option. A value such as "-5" is therefore taken and
        // left to the reader's range test, and an empty string counts as a value too. On failure
        // the index stays where it was.
        if (m_at + 1 >= m_args.size() || m_args[m_at + 1].rfind("--", 0) == 0) return false;
        out = m_args[++m_at];
        return true;
    }

private:
    const std::vector<std::string>& m_args;
    size_t& m_at; // the option being read; moves past its value
};

// A file or folder name: an empty one would quietly mean "none" (or, for
// --profile-dir, the player's own profile), so it is refused.
OptionError PathOption(const std::string& option, OptionValues& values, std::string& out, const char* what) {
    // A missing value and an empty one get separate messages, because Take hands over an empty
    // argument as a value like any other.
    if (!values.Take(out)) return option + " needs a " + what;
    if (out.empty()) return option + ": expected a " + what + ", got an empty name";
    return std::nullopt;
}

// The number is parsed straight into the options, so a refused value such as "-3" is left in
// `o.map`. That does no harm because ParseCommandLine drops the whole set of options on an error.
OptionError MapOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--map needs a map number";
    if (!ParseNumber(v, o.map) || o.map < 0) return "--map: expected a map number >= 0, got \"" + v + "\"";
    // Tells an explicit "--map 0" from the default, which is also 0.
    o.mapGiven = true;
    return std::nullopt;
}

OptionError SeedOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--seed needs a number";
    uint64_t s;
    // The full unsigned 64-bit range is accepted: 18446744073709551615 passes, and one more is
    // reported as out of range.
    if (!ParseNumber(v, s)) return "--seed: expected a whole number >= 0, got \"" + v + "\"";
    o.seed = s;
    return std::nullopt;
}

OptionError SecondsOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--seconds needs a number of seconds";
    double s;
    if (!ParseNumber(v, s) || s <= 0) return "--seconds: expected a number > 0, got \"" + v + "\"";
    // The limit is 2147483647 / 60, about 35791394.1 s, which keeps the count of 1/60 s frames
    // within a signed 32-bit number. The message cuts the fraction off and shows 35791394.
    if (s > kMaxRunSeconds)
        return "--seconds: at most " + std::to_string(long(kMaxRunSeconds)) +
               " (a run's frames must fit its frame count), got \"" + v + "\"";
    o.seconds = s;
    return std::nullopt;
}

OptionError WindowSizeOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--window-size needs a size such as 1280x720";
    // "1280x720" splits at index 4 into "1280" and "720". Only the first 'x' splits, so
    // "1280x720x2" leaves "720x2" as the height, which ParseNumber refuses, and "x720" fails on
    // its empty width. The sizes are tested only once both numbers have been read.
    auto x = v.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 160 ||
        h < 160 || w > 16384 || h > 16384)
        return "--window-size: expected WIDTHxHEIGHT, each 160 to 16384, got \"" + v + "\"";
    // Width and height are set together, so one is never present without the other.
    o.windowWidth = w;
    o.windowHeight = h;
    return std::nullopt;
}

// hero: the headless player
OptionError BotOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--bot needs a name: idle, kite or random";
    // The parsed mode is only tested for being there. The options keep the name as text, in which
    // an empty string stands for the default.
    if (!ParseHeroBotMode(v)) return "--bot: expected idle, kite or random, got \"" + v + "\"";
    o.bot = v;
    return std::nullopt;
}

// offers: the headless player's card choice
OptionError PickOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--pick needs a name: first or random";
    if (!ParseSkillPickPolicy(v)) return "--pick: expected first or random, got \"" + v + "\"";
    o.pick = v;
    return std::nullopt;
}

// screens: the headless player's answer to the revive offer
OptionError ReviveOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--revive needs a name: coin, ad or never";
    if (!ParseRevivePolicy(v)) return "--revive: expected coin, ad or never, got \"" + v + "\"";
    o.revive = v;
    return std::nullopt;
}

// profile: the revive coins the run starts with
OptionError ReviveCoinsOption(OptionValues& values, CommandLine& o) {
    std::string v;
    int n = 0;
    if (!values.Take(v)) return "--revive-coins needs a number";
    if (!ParseNumber(v, n) || n < 0 || n > 9999) return "--revive-coins: expected 0 to 9999, got \"" + v + "\"";
    // A given 0 is stored as a value, which differs from the unset state that keeps the profile's
    // own coins.
    o.reviveCoins = n;
    return std::nullopt;
}

// skills: start the run with these cards already taken
OptionError SkillsOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--skills needs a list of skill ids, e.g. SA001,SB003";
    size_t from = 0;
    // The test is `<=` so that an empty piece at the end is looked up as well, not dropped:
    // "SA001," sets `from` to 6, the text's length, where substr still gives an empty string. For
    // "SA001,SB003" the comma at 5 gives the first id, and the second starts at 6.
    while (from <= v.size()) {
        size_t comma = v.find(',', from);
        std::string id = v.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (Utils::Get_Type_Skill_By_Id(id) == Type_Skill::None) {
            std::string message = "--skills: \"";
            message.append(id).append("\" is not a skill id (SA001..SA008, SB001..SB008, SSA01..SSA08)");
            return message;
        }
        // Ids are added to what is already there. Repeats count, order is kept, and a second
        // --skills extends the first one's list.
        o.skills.push_back(id);
        // This must come before the step to the next piece: npos + 1 wraps to 0, and the loop
        // would read the list from its start again without end.
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return std::nullopt;
}

// A clock second of the run, as --boss-at and --minibosses take it.
bool ParseClockSecond(const std::string& text, double& out) {
    // Both ends are included, so a fight or a mini-boss may be set at second 0. The upper end is
    // the same as for --seconds.
    return ParseNumber(text, out) && out >= 0 && out <= kMaxRunSeconds;
}

std::string ClockSecondRange() { return "a clock second from 0 to " + std::to_string(long(kMaxRunSeconds)); }

// scenarios: the first boss fight of the map, sooner or later
OptionError BossAtOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--boss-at needs a clock second";
    double s;
    if (!ParseClockSecond(v, s)) return "--boss-at: expected " + ClockSecondRange() + ", got \"" + v + "\"";
    o.bossAt = s;
    return std::nullopt;
}

// scenarios: the first boss fight of the map, with other bosses
OptionError BossesOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--bosses needs a list of bosses, e.g. GBS002,GBS003";
    // A second --bosses replaces the first one's list, unlike --skills, which adds to it.
    o.bosses.clear();
    size_t from = 0;
    while (from <= v.size()) {
        size_t comma = v.find(',', from);
        std::string name = v.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        std::optional<BossType> type = BossTypeFromName(name);
        if (!type) {
            std::string message = "--bosses: \"";
            message.append(name).append("\" is not a boss (GBS001..GBS006)");
            return message;
        }
        // Bosses are kept in the order given, and one named twice is stored twice.
        o.bosses.push_back(*type);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return std::nullopt;
}

// One KIND:COUNT@SECOND of --minibosses, or what is wrong with it (naming it).
OptionError MiniBossEntry(const std::string& item, MiniBossWaveData& entry) {
    // Prefix for errors in a single part of the entry, so that in a long list the message shows
    // both the entry and the part that is wrong.
    const std::string where = "--minibosses: \"" + item + "\": ";
    size_t colon = item.find(':'), at = item.find('@');
    // There must be exactly one ':' and one '@', in that order. This makes the subtraction for the
    // count's length below valid: with '@' first, as in "MBS004@30:3", it would wrap round.
    if (colon == std::string::npos || at == std::string::npos || at < colon ||
        item.find(':', colon + 1) != std::string::npos || item.find('@', at + 1) != std::string::npos)
        return "--minibosses: expected KIND:COUNT@SECOND, e.g. MBS004:3@30, got \"" + item + "\"";
    // In "MBS004:3@30" the colon is at 6 and the '@' at 8, so the kind is the first 6 characters,
    // the count is 8 - 6 - 1 = 1 character from 7, and the second is the rest, "30". An empty
    // part, as in "MBS004:@30", gets this far and is refused by its own test.
    std::string kind = item.substr(0, colon), count = item.substr(colon + 1, at - colon - 1),
                second = item.substr(at + 1);
    std::optional<MiniBossType> type = MiniBossTypeFromName(kind);
    if (!type) return where + "\"" + kind + "\" is not a mini-boss (MBS001..MBS010)";
    int n = 0;
    if (!ParseNumber(count, n) || n < 1 || n > SpawnMiniBossData::kMaxNumberSpawn)
        return where + "expected a count from 1 to " + std::to_string(SpawnMiniBossData::kMaxNumberSpawn) + ", got \"" +
               count + "\"";
    double s = 0;
    if (!ParseClockSecond(second, s)) return where + "expected " + ClockSecondRange() + ", got \"" + second + "\"";
    // Filled in only after all three parts have passed, so a failed entry leaves the caller's
    // untouched. The second is checked as a double and then narrowed to the float the wave data
    // holds.
    entry = {.miniBossType = *type, .numberSpawn = n, .timeSpawn = float(s)};
    return std::nullopt;
}

// scenarios: the map's mini-bosses, chosen by hand to try them out
OptionError MiniBossesOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--minibosses needs a list of KIND:COUNT@SECOND, e.g. MBS004:3@30,MBS002:2@40";
    // Collected apart from the options, so they change only once the whole list has been read and
    // sorted. An empty value fails in MiniBossEntry for want of a colon, so a list that is set
    // holds at least one entry.
    std::vector<MiniBossWaveData> entries;
    size_t from = 0;
    while (from <= v.size()) {
        size_t comma = v.find(',', from);
        MiniBossWaveData entry;
        if (OptionError bad =
                MiniBossEntry(v.substr(from, comma == std::string::npos ? std::string::npos : comma - from), entry))
            return bad;
        entries.push_back(entry);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    // The scenario takes its entries in time order; those given for one second keep their order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const MiniBossWaveData& a, const MiniBossWaveData& b) { return a.timeSpawn < b.timeSpawn; });
    // Setting the optional, not the number of entries, is what says that the map's own mini-bosses
    // are replaced. A repeated --minibosses replaces the earlier list.
    o.miniBosses = std::move(entries);
    return std::nullopt;
}

// services: how the advert stand-in fills its requests
OptionError AdsOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--ads needs a fill: fill, none, slow or flaky";
    if (!ParseAdFill(v)) return "--ads: expected fill, none, slow or flaky, got \"" + v + "\"";
    o.ads = v;
    return std::nullopt;
}

// screens: a screen to open at once
OptionError OpenOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--open needs a screen: settings";
    if (v != "settings") return "--open: expected settings, got \"" + v + "\"";
    o.open = v;
    return std::nullopt;
}

// app: a replay in the window, faster than it was played
OptionError SpeedOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--speed needs a number, e.g. 4";
    double s;
    // Zero is refused but fractions are not: 0.5 is accepted and stored as it is.
    if (!ParseNumber(v, s) || s <= 0 || s > 1000)
        return "--speed: expected a number above 0, at most 1000, got \"" + v + "\"";
    o.speed = s;
    return std::nullopt;
}

OptionError ScreenshotAtOption(OptionValues& values, CommandLine& o) {
    std::string v;
    if (!values.Take(v)) return "--at needs a number of seconds";
    double s;
    if (!ParseNumber(v, s) || s < 0) return "--at: expected a number of seconds >= 0, got \"" + v + "\"";
    o.screenshotAt = s;
    return std::nullopt;
}

// Reads option `a` (and its value, when it takes one) into `o`.
OptionError ParseOption(const std::string& a, OptionValues& values, CommandLine& o) {
    // Names are compared whole, so a form such as "--map=3" is an unknown argument. Plain switches
    // set their flag and drop to the final return, while options with a value return their
    // reader's result. A new option needs a branch here and its line in UsageText, which is not
    // built from this chain.
    if (a == "--headless")
        o.headless = true;
    else if (a == "--cheats")
        o.cheats = true;
    else if (a == "--check-data")
        o.checkData = true;
    else if (a == "--help" || a == "-h")
        o.help = true;
    else if (a == "--demo")
        o.demo = true;
    else if (a == "--notifications") // services: the local reminders
        o.notifications = true;
    else if (a == "--map")
        return MapOption(values, o);
    else if (a == "--seed")
        return SeedOption(values, o);
    else if (a == "--seconds")
        return SecondsOption(values, o);
    else if (a == "--report")
        return PathOption(a, values, o.reportFile, "file name");
    else if (a == "--trace")
        return PathOption(a, values, o.traceFile, "file name");
    else if (a == "--profile-dir")
        return PathOption(a, values, o.profileDir, "folder");
    else if (a == "--data-dir")
        return PathOption(a, values, o.dataDir, "folder");
    else if (a == "--window-size")
        return WindowSizeOption(values, o);
    else if (a == "--screenshot")
        return PathOption(a, values, o.screenshotFile, "file name");
    else if (a == "--script")
        return PathOption(a, values, o.scriptFile, "file name");
    else if (a == "--record")
        return PathOption(a, values, o.recordFile, "file name");
    else if (a == "--replay")
        return PathOption(a, values, o.replayFile, "file name");
    else if (a == "--speed")
        return SpeedOption(values, o);
    else if (a == "--bot")
        return BotOption(values, o);
    else if (a == "--pick")
        return PickOption(values, o);
    else if (a == "--revive") // screens
        return ReviveOption(values, o);
    else if (a == "--open") // screens
        return OpenOption(values, o);
    else if (a == "--skills")
        return SkillsOption(values, o);
    else if (a == "--at")
        return ScreenshotAtOption(values, o);
    else if (a == "--boss-at")
        return BossAtOption(values, o);
    else if (a == "--bosses")
        return BossesOption(values, o);
    else if (a == "--minibosses")
        return MiniBossesOption(values, o);
    else if (a == "--ads") // services
        return AdsOption(values, o);
    else if (a == "--test-ads")
        o.testAds = true;
    else if (a == "--full-coin")
        o.fullCoin = true;
    else if (a == "--undying") // hero
        o.undying = true;
    else if (a == "--revive-coins") // profile
        return ReviveCoinsOption(values, o);
    else if (a == "--quick-loading")
        o.quickLoading = true;
    else if (a == "--at-real") {
        // --at and --at-real share `screenshotAt`. This flag only says which clock the number is
        // read against.
        o.screenshotAtReal = true;
        return ScreenshotAtOption(values, o);
    } else
        return "unknown argument \"" + a + "\" (see --help)";
    return std::nullopt;
}

} // namespace

// The ranges, defaults and examples in this text are typed in, not taken from the constants the
// readers test. When a limit or an accepted name changes, the text has to be changed by hand.
std::string UsageText() {
    return R"(Usage: horde [options]

  --headless            no window and no sound; fixed 1/60 s frames, as fast as possible
  --map N               the map to play (0-based); the game starts straight in it
  --seed S              seed of the game's random source (default: from the clock)
  --seconds T           stop after T simulated seconds
  --report FILE         write a JSON summary of the run when it ends
  --trace FILE          write one JSON line per game event
  --profile-dir DIR     keep the saved profile in DIR instead of the user's data folder
  --data-dir DIR        read the game data from DIR
  --check-data          load every data file, print every error, and exit
  --window-size WxH     open the window at this size, e.g. 720x1280
  --screenshot FILE     write a PNG of the window ...
  --at SECONDS          ... at this game time, then exit
  --demo                open the engine's demo scene
  --script FILE         feed the timed input events in FILE (JSON) as if played
  --bot NAME            who steers the hero: idle, kite or random (headless default: idle)
  --pick NAME           who answers the level-up cards: first or random (default:
                        random when headless or with --bot)
  --revive NAME         how a headless run answers the revive offer: coin (revive
                        coins only), ad (the advert only) or never (default:
                        coins when they cover the price, else the advert)
  --skills LIST         the hero also takes these skills at the start, as if their
                        cards were picked in order: SA001,SA001,SB003 (a super
                        skill replaces its spell)
  --boss-at SECONDS     the map's first boss fight comes at this clock second
                        (its warning 5 s and its preparation 2 s before)
  --bosses LIST         the map's first boss fight brings these bosses:
                        GBS002,GBS003 (GBS001..GBS006; a boss may come twice)
  --minibosses LIST     the map's mini-bosses are these instead: KIND:COUNT@SECOND,
                        e.g. MBS004:3@30,MBS002:2@40 (MBS001..MBS010, 1 to 20 of
                        a kind at once, at a clock second)
  --cheats              developer shortcuts: Space raises the hero one level
  --notifications       print the reminders the profile has pending, in the
                        player's language, and exit; a profile with none
                        schedules them first, as a launch in the window would
  --ads FILL            how the local advert stand-in fills: fill (default), none
                        (never), slow (loads take 3 s) or flaky (one load in two fails)
  --test-ads            rewarded adverts pay at once; no interstitials
  --full-coin           the coin bank is set to 10000 at start
  --undying             hits still land but the hero's health stops at 1: for
                        timing and balance runs that must play a whole map
  --revive-coins N      the profile's revive coins are set to N at start
  --quick-loading       the loading screen fills its bar in one step of 0.04 s
  --at-real SECONDS     as --at, in real seconds, which run on while play is paused
  --open settings       open the settings screen as soon as the home screen (or,
                        with --map, the run's pause screen) is up
  --record FILE         write the run's record to FILE as it is played (frame
                        times and input; runs in the window are recorded into
                        the profile folder without it, to be continued if cut off)
  --replay FILE         play a record back: the same run, frame for frame; in the
                        window at the recorded pace, headless as fast as it goes
  --speed N             a replay in the window plays N times as fast
  --help                show this text

Files written (--report, --trace, --screenshot) and the --profile-dir folder go
into folders that already exist: the file or profile folder named is made, no
folder above it is. All are checked before the run starts. A --script file may
be at most 4 MiB.
)";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    // A failure carries no options, so nobody can go on with the half-filled set that the
    // arguments before the bad one left behind.
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    CommandLine o;
    for (size_t i = 0; i < args.size(); ++i) {
        // Shares `i` with the loop. For "--map 3 --cheats" Take moves it from 0 to 1, and the
        // loop's own step then lands on "--cheats" at 2. Without that move the "3" would be read
        // as an option.
        OptionValues values(args, i);
        // ParseOption holds a reference to the string itself, not to the index, so the option's
        // name stays right for messages after Take has moved `i`. There is no early exit for
        // --help: a bad argument after it still fails the parse.
        if (OptionError bad = ParseOption(args[i], values, o)) return fail(std::move(*bad));
    }
    // Options that only make sense together.
    if (o.screenshotAt && o.screenshotFile.empty()) return fail("--at needs --screenshot FILE");
    if (!o.screenshotFile.empty() && o.headless) return fail("--screenshot needs a window; drop --headless");
    if (!o.screenshotFile.empty() && !o.screenshotAt) o.screenshotAt = 0;
    if (!o.replayFile.empty() && !o.recordFile.empty()) return fail("--replay plays a record; drop --record");
    // The speed has no "not given" state of its own. Its default of 1 stands for that, so "--speed
    // 1" passes without a replay.
    if (o.speed != 1 && o.replayFile.empty()) return fail("--speed needs --replay FILE");
    return {o, {}};
}

namespace {

// "" when `file` can be written, else why not. Opening for append neither
// truncates an existing file nor, once removed again, leaves a new one behind.
std::string CheckOutputFile(const std::string& option, const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    // With an error code the file system calls don't throw. A question that can't be answered
    // reads as "no", and the checks go on to the next test.
    std::error_code ec;
    auto where = [&] { return option + " " + file.string() + ": "; };
    if (fs::is_directory(file, ec)) return where() + "is a folder; give a file name";
    // A bare name such as "report.json" has an empty parent path, which is not a folder to the
    // file system, so the current folder is put in its place.
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(folder, ec))
        return where() + "the folder " + folder.string() + " does not exist (output folders are not created)";
    // Has to be asked before the trial opening, which creates a missing file and would make the
    // answer true every time.
    bool existed = fs::exists(file, ec);
    {
        // The inner block closes the stream before the file is removed, since some platforms won't
        // delete a file that is still open.
        std::ofstream probe(file, std::ios::out | std::ios::app);
        if (!probe) return where() + "cannot be written";
    }
    // Only a file made by the trial is removed. Without the test, a report from an earlier run
    // would be deleted by the mere check.
    if (!existed) fs::remove(file, ec);
    return {};
}

} // namespace

std::string CheckOutputFiles(const CommandLine& o) {
    // The order of this table decides which problem is reported first, whatever the order on the
    // command line.
    const std::pair<const char*, const std::string*> outputs[] = {{"--report", &o.reportFile},
                                                                  {"--trace", &o.traceFile},
                                                                  {"--screenshot", &o.screenshotFile},
                                                                  {"--record", &o.recordFile}};
    std::vector<std::pair<const char*, std::filesystem::path>> seen;
    for (auto& [option, file] : outputs) {
        if (file->empty()) continue;
        if (std::string why = CheckOutputFile(option, *file); !why.empty()) return why;
        std::error_code ec;
        // Resolves links and dot-dot parts, so two spellings of one existing file compare equal.
        // If that fails, the path is compared as it was typed.
        std::filesystem::path full = std::filesystem::weakly_canonical(*file, ec);
        if (ec) full = *file;
        // Compares with the outputs already accepted, so the message falls on the later one in the
        // table: "--record a --report a" is reported as --record having the same file as --report.
        for (auto& [otherOption, other] : seen)
            if (other == full) return std::string(option) + " " + *file + ": the same file as " + otherOption;
        seen.emplace_back(option, full);
    }
    // The profile folder itself is made on first use, as a file is; the folder it goes in is not.
    if (!o.profileDir.empty()) {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path dir = o.profileDir;
        fs::path parent = dir.parent_path().empty() ? fs::path(".") : dir.parent_path();
        // A path that is there but is not a folder is refused first. The parent matters only when
        // the folder itself is missing, so an existing profile folder passes without a look at
        // what it lies in.
        if (fs::exists(dir, ec) && !fs::is_directory(dir, ec))
            return "--profile-dir " + o.profileDir + ": is a file, not a folder";
        if (!fs::exists(dir, ec) && !fs::is_directory(parent, ec))
            return "--profile-dir " + o.profileDir + ": the folder " + parent.string() +
                   " does not exist (output folders are not created)";
    }
    return {};
}

namespace {

// Seconds as the player typed them: 595, 594.5.
std::string SecondsText(double s) {
    // A stream prints up to six significant digits and no trailing zeros, so 595 stays "595",
    // where std::to_string would give "595.000000". It also hides the float rounding of mini-boss
    // times: 30.1 held as a float still prints as "30.1".
    std::ostringstream text;
    text << s;
    return text.str();
}

} // namespace

std::string CheckBossOptions(const CommandLine& o, const SpawnBossData* mapBosses) {
    // With neither option given the map data is not looked at, so a map without boss fights is no
    // error here.
    if (!o.bossAt && o.bosses.empty()) return {};
    // When both options are given, a map without a fight is reported under --boss-at alone.
    const char* option = o.bossAt ? "--boss-at" : "--bosses";
    // No data and an empty list of fights are treated alike. Past this point the pointer can be
    // used.
    if (!mapBosses || mapBosses->waves.empty())
        return std::string(option) + ": map " + std::to_string(o.map) + " has no boss fight to change";
    // Only a moved fight can come too close, so --bosses alone skips this, and a map with a single
    // fight sets no limit. The second fight is taken from index 1, which relies on the fights
    // being listed in time order.
    if (o.bossAt && mapBosses->waves.size() > 1) {
        double next = mapBosses->waves[1].time;
        // The gap must be more than the least, so an exact hit is refused: with a gap of 10 s and
        // a second fight at 600, 589 passes and 590 does not.
        if (!(*o.bossAt + SpawnBossData::kMinGapSeconds < next)) {
            return "--boss-at " + SecondsText(*o.bossAt) + ": map " + std::to_string(o.map) +
                   "'s second boss fight is at " + SecondsText(next) + ", and the first must come more than " +
                   SecondsText(SpawnBossData::kMinGapSeconds) + " s before it";
        }
    }
    return {};
}

std::vector<std::string> MiniBossOptionWarnings(const CommandLine& o, const SpawnBossData* mapBosses) {
    std::vector<std::string> warnings;
    if (!o.miniBosses || !mapBosses) return warnings;
    // The times are copied so that --boss-at can be applied to them without changing the map's
    // data.
    std::vector<double> fights;
    for (const BossWaveData& wave : mapBosses->waves)
        fights.push_back(wave.time);
    // Only the first fight moves: with fights at 120 and 300, "--boss-at 60" makes the list 60 and
    // 300. An entry near 120 then draws no warning, and one just before 60 does.
    if (o.bossAt && !fights.empty()) fights.front() = *o.bossAt;
    // Both ends of the span count. With the 2 s of preparation that the usage text names and a
    // fight at 60, entries from 58 to 60 are warned about, while 57 and 61 are not.
    for (const MiniBossWaveData& entry : *o.miniBosses)
        for (double fight : fights) {
            // The same span the data check warns about: paused from the preparation until the bosses are there.
            if (entry.timeSpawn < fight - SpawnBossByScenario::kPrepareSeconds || entry.timeSpawn > fight) continue;
            warnings.push_back("--minibosses: " + std::string(MiniBossTypeName(entry.miniBossType)) + ":" +
                               std::to_string(entry.numberSpawn) + "@" + SecondsText(entry.timeSpawn) +
                               " falls in the preparation of map " + std::to_string(o.map) + "'s boss fight at " +
                               SecondsText(fight) + ": it will bring nothing");
            // One warning is enough for an entry, even if it falls in the span of more than one
            // fight.
            break;
        }
    return warnings;
}

} // namespace horde
