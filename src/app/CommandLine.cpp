#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "hero/HeroBot.h"
#include "screens/UI_Select_Skill.h"   // offers: --pick
#include "skills/Utils.h"               // --skills

namespace horde {
namespace {

template <class T> bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars for doubles is in libstdc++ 11+; strtod would accept hex and spaces.
        auto r = std::from_chars(text.data(), end, out);
        return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
    } else {
        auto r = std::from_chars(text.data(), end, out);
        return r.ec == std::errc() && r.ptr == end;
    }
}

} // namespace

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
  --skills LIST         the hero also takes these skills at the start, as if their
                        cards were picked in order: SA001,SA001,SB003 (a super
                        skill replaces its spell)
  --help                show this text
)";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine o;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--check-data") o.checkData = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--demo") o.demo = true;
        else if (a == "--map") {
            if (!value(v)) return fail("--map needs a map number");
            if (!ParseNumber(v, o.map) || o.map < 0) return fail("--map: expected a map number >= 0, got \"" + v + "\"");
            o.mapGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            uint64_t s;
            if (!ParseNumber(v, s)) return fail("--seed: expected a whole number >= 0, got \"" + v + "\"");
            o.seed = s;
        } else if (a == "--seconds") {
            if (!value(v)) return fail("--seconds needs a number of seconds");
            double s;
            if (!ParseNumber(v, s) || s <= 0) return fail("--seconds: expected a number > 0, got \"" + v + "\"");
            o.seconds = s;
        } else if (a == "--report") {
            if (!value(o.reportFile)) return fail("--report needs a file name");
        } else if (a == "--trace") {
            if (!value(o.traceFile)) return fail("--trace needs a file name");
        } else if (a == "--profile-dir") {
            if (!value(o.profileDir)) return fail("--profile-dir needs a folder");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--window-size") {
            if (!value(v)) return fail("--window-size needs a size such as 1280x720");
            auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 160 || h < 160 || w > 16384 || h > 16384)
                return fail("--window-size: expected WIDTHxHEIGHT, each 160 to 16384, got \"" + v + "\"");
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return fail("--screenshot needs a file name");
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return fail("--script needs a file name");
        } else if (a == "--bot") {   // hero: the headless player
            if (!value(v)) return fail("--bot needs a name: idle, kite or random");
            if (!ParseHeroBotMode(v)) return fail("--bot: expected idle, kite or random, got \"" + v + "\"");
            o.bot = v;
        } else if (a == "--pick") {   // offers: the headless player's card choice
            if (!value(v)) return fail("--pick needs a name: first or random");
            if (!ParseSkillPickPolicy(v)) return fail("--pick: expected first or random, got \"" + v + "\"");
            o.pick = v;
        } else if (a == "--skills") {   // skills: start the run with these cards already taken
            if (!value(v)) return fail("--skills needs a list of skill ids, e.g. SA001,SB003");
            size_t from = 0;
            while (from <= v.size()) {
                size_t comma = v.find(',', from);
                std::string id = v.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                if (Utils::Get_Type_Skill_By_Id(id) == Type_Skill::None) {
                    std::string message = "--skills: \"";
                    message.append(id).append("\" is not a skill id (SA001..SA008, SB001..SB008, SSA01..SSA08)");
                    return fail(message);
                }
                o.skills.push_back(id);
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
        } else if (a == "--at") {
            if (!value(v)) return fail("--at needs a number of seconds");
            double s;
            if (!ParseNumber(v, s) || s < 0) return fail("--at: expected a number of seconds >= 0, got \"" + v + "\"");
            o.screenshotAt = s;
        } else {
            return fail("unknown argument \"" + a + "\" (see --help)");
        }
    }
    if (o.screenshotAt && o.screenshotFile.empty()) return fail("--at needs --screenshot FILE");
    if (!o.screenshotFile.empty() && o.headless) return fail("--screenshot needs a window; drop --headless");
    if (!o.screenshotFile.empty() && !o.screenshotAt) o.screenshotAt = 0;
    return {o, {}};
}

} // namespace horde
