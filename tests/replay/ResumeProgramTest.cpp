// A run in the window killed mid-run (kill -9) and continued at the next start:
// the home screen offers it once; continued, it replays behind the progress bar
// to the very trace the record replays to, goes on, and leaves the profile as
// one uninterrupted run would (the coin revive paid once, the coins banked
// once, the play time counted once); ended instead, it ends as a loss would.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "app/ProgramSupport.h"
#include "app/RunRecording.h"
#include "datafiles/TestFiles.h"
#include "platform/replay/RunRecord.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"

namespace horde {
namespace {

namespace fs = std::filesystem;
using Events = std::vector<nlohmann::json>;

constexpr int kStartCoins = 50;
constexpr int kStartReviveCoins = 1; // one coin revive (the first costs 1)

struct StoredProgress {
    int coins, reviveCoins, playTime, finishedRuns;
};

StoredProgress ReadProgress(const fs::path& profile) {
    EXPECT_TRUE(Profile::Open(profile).Ok());
    StoredProgress p{DataSaved::Get_Sum_Coin(), DataSaved::Get_Revive_Coin(), DataSaved::Get_Play_Game_Time(),
                     DataSaved::Get_Player_Win_Fail_Time()};
    EXPECT_TRUE(Profile::Close().Ok());
    return p;
}

void SeedProfile(const fs::path& profile) {
    ASSERT_TRUE(Profile::Open(profile).Ok());
    DataSaved::Set_Coin(kStartCoins, false);
    DataSaved::Set_Revive_Coin(kStartReviveCoins);
    ASSERT_TRUE(Profile::Close().Ok());
}

std::string Keys(std::initializer_list<std::pair<double, const char*>> presses) {
    std::string s = "[";
    for (auto& [t, key] : presses) {
        if (s.size() > 1) s += ",";
        s += "{\"t\": " + std::to_string(t) + ", \"type\": \"key_down\", \"key\": \"" + key + "\"},";
        s += "{\"t\": " + std::to_string(t + 0.1) + ", \"type\": \"key_up\", \"key\": \"" + key + "\"}";
    }
    return s + "]";
}

// The window run: Enter presses Play at home; the idle bot stands and falls, and
// answers the revive offer with revive coins while it has them. Killed with
// SIGKILL once its record says the run clock reached `killAt`.
void PlayAndKill(const test::ScratchDir& dir, const fs::path& profile, int killAt, const fs::path& data) {
    fs::path script = dir.Path() / "play.json";
    std::ofstream(script) << Keys({{1.0, "enter"}});
    fs::path record = profile / RunRecording::kProfileRecordName;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::string profileArg = profile.string(), scriptArg = script.string(), dataArg = data.string();
        execl(HORDE_BINARY, HORDE_BINARY, "--quick-loading", "--window-size", "540x960", "--seed", "5", "--bot", "idle",
              "--revive", "coin", "--ads", "none", "--boss-at", "8", "--bosses", "GBS001", "--profile-dir",
              profileArg.c_str(), "--data-dir", dataArg.c_str(), "--script", scriptArg.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string hash = RunRecord::HashData(data);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    bool reached = false;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!fs::exists(record)) continue;
        RunRecordRead read = RunRecord::Read(record, kGameVersion, hash, true);
        if (read.record && read.record->lastNote && int(*read.record->lastNote) >= killAt) {
            reached = true;
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) FAIL() << "the window run ended before it was killed";
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(reached) << "the run clock never reached " << killAt;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// Unscaled seconds on the clock when the record was cut off: a script that
// goes on after a resume counts from there.
double CutTime(const LoadedRunRecord& record) {
    double t = record.header.run["clocks"]["unscaled_time"].get<double>();
    for (const RecordedFrame& f : record.frames)
        t += std::clamp(f.realDelta, 0.0, 1.0 / 3.0);
    return t;
}

LoadedRunRecord ReadRecord(const fs::path& file, const fs::path& data) {
    RunRecordRead read = RunRecord::Read(file, kGameVersion, RunRecord::HashData(data));
    EXPECT_TRUE(read.record) << read.message;
    return read.record ? *read.record : LoadedRunRecord{};
}

// The lines from the run scene's, before frame `before`.
Events RunLinesBefore(const Events& events, long before, const char* skip = "") {
    Events out;
    bool inRun = false;
    for (const auto& e : events) {
        inRun = inRun || (e["ev"] == "scene" && e["index"] == 2);
        if (inRun && e["f"].get<long>() < before && e["ev"] != skip) out.push_back(e);
    }
    return out;
}

size_t Count(const Events& events, const char* name) {
    size_t n = 0;
    for (const auto& e : events)
        n += e["ev"] == name;
    return n;
}

const nlohmann::json* Last(const Events& events, const char* name, size_t before) {
    const nlohmann::json* found = nullptr;
    for (size_t i = 0; i < std::min(before, events.size()); ++i)
        if (events[i]["ev"] == name) found = &events[i];
    return found;
}

size_t IndexOf(const Events& events, const char* name) {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i]["ev"] == name) return i;
    return events.size();
}

// The game's data with the first map won at clock second kWinAt, so that a run ends soon.
constexpr int kWinAt = 26;
fs::path ShortMapData(const test::ScratchDir& dir) {
    fs::path data = dir.Path() / "data";
    test::CopyData(data);
    std::string text = test::ReadFile(data / "maps.json");
    size_t at = text.find("\"winTime\": 1200");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        text.replace(at, std::string("\"winTime\": 1200").size(), "\"winTime\": " + std::to_string(kWinAt));
    std::ofstream(data / "maps.json", std::ios::trunc) << text;
    return data;
}

test::Outcome Launch(const fs::path& profile, const fs::path& trace, const std::string& script, double seconds,
                     const test::ScratchDir& dir) {
    fs::path file = dir.Path() / ("script-" + trace.stem().string() + ".json");
    std::ofstream(file) << script;
    return test::RunHorde("--quick-loading --window-size 540x960 --ads none --seconds " + std::to_string(seconds) +
                          " --profile-dir " + profile.string() + " --data-dir " + (dir.Path() / "data").string() +
                          " --script " + file.string() + " --trace " + trace.string());
}

// What the profile of a finished run holds, from its trace: the start, plus
// the coins paid once, less the revive coins spent, plus the seconds played
// (the clock's last second before the result).
void ExpectOneRunsProgress(const StoredProgress& p, const Events& events) {
    std::string story; // the falls, revives and the result, to see why a run did not end as expected
    for (const auto& e : events)
        if (e["ev"] == "hero_died" || e["ev"] == "revive_coin" || e["ev"] == "lose" || e["ev"] == "win" ||
            e["ev"] == "resumed" || e["ev"] == "pause" || e["ev"] == "resume")
            story += e.dump() + "\n";
    SCOPED_TRACE(story);
    ASSERT_EQ(Count(events, "coins_paid"), 1u);
    size_t result = std::min(IndexOf(events, "lose"), IndexOf(events, "win"));
    ASSERT_LT(result, events.size()) << "the continued run never ended";
    int paid = events[IndexOf(events, "coins_paid")]["coins"].get<int>();
    int spent = 0;
    for (const auto& e : events)
        if (e["ev"] == "revive_coin") spent += e["price"].get<int>();
    const nlohmann::json* clock = Last(events, "clock", result);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(p.coins, kStartCoins + paid);
    EXPECT_EQ(p.reviveCoins, kStartReviveCoins - spent);
    EXPECT_EQ(p.playTime, (*clock)["seconds"].get<int>());
    EXPECT_EQ(p.finishedRuns, 1);
}

TEST(ResumeProgram, AKilledRunContinuedReplaysToItsRecordsTraceAndLeavesOneRunsProgress) {
    test::ScratchDir dir;
    fs::path profile = dir.Path() / "profile";
    fs::path data = ShortMapData(dir);
    SeedProfile(profile);
    // A seeded moment after the first fall (about 14 s in) and its coin revive, before the win.
    std::mt19937 moments(20261225);
    int killAt = std::uniform_int_distribution<int>(17, 20)(moments);
    PlayAndKill(dir, profile, killAt, data);
    fs::path cutRecord = dir.Path() / "cut.rec";
    fs::copy_file(profile / RunRecording::kProfileRecordName, cutRecord);
    LoadedRunRecord record = ReadRecord(cutRecord, data);
    ASSERT_FALSE(record.frames.empty());
    const long firstFrame = record.header.run["clocks"]["frame"].get<long>();
    const long cutFrame = firstFrame + long(record.frames.size()); // the last whole frame recorded

    // Started again: Enter continues the offered run; once it is handed over,
    // paused, Enter on the pause screen plays on until the map is won.
    fs::path continued = dir.Path() / "continued.jsonl";
    test::Outcome b =
        Launch(profile, continued, Keys({{1.5, "enter"}, {CutTime(record) + 1.0, "enter"}}), kWinAt - killAt + 7, dir);
    ASSERT_EQ(b.exitCode, 0) << b.output;
    Events events = test::ReadTrace(continued);
    EXPECT_EQ(Count(events, "resume_offered"), 1u);
    ASSERT_EQ(Count(events, "resumed"), 1u) << "the run was not handed over";

    // Up to the kill, the continued run is the record replayed.
    fs::path replayed = dir.Path() / "replayed.jsonl";
    fs::create_directories(dir.Path() / "replay-profile");
    test::Outcome r =
        test::RunHorde("--headless --replay " + cutRecord.string() + " --trace " + replayed.string() +
                       " --profile-dir " + (dir.Path() / "replay-profile").string() + " --data-dir " + data.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Events expected = RunLinesBefore(test::ReadTrace(replayed), cutFrame);
    Events got = RunLinesBefore(events, cutFrame, "resumed");
    ASSERT_GT(expected.size(), 10u);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i].dump(), expected[i].dump()) << "line " << i;
    ASSERT_GE(Count(expected, "revive_coin"), 1u) << "no coin revive before the kill: the case shows nothing";

    ExpectOneRunsProgress(ReadProgress(profile), events);
    EXPECT_FALSE(fs::exists(profile / RunRecording::kProfileRecordName)) << "a finished run leaves no record";

    // A second start after the finished resume offers nothing.
    fs::path again = dir.Path() / "again.jsonl";
    test::Outcome c = Launch(profile, again, "[]", 2, dir);
    ASSERT_EQ(c.exitCode, 0) << c.output;
    EXPECT_EQ(Count(test::ReadTrace(again), "resume_offered"), 0u);
}

TEST(ResumeProgram, AnEndedOfferEndsTheRunAsALossOnceAndAnUnansweredOneIsNotMadeAgain) {
    test::ScratchDir dir;
    fs::path profile = dir.Path() / "profile";
    fs::path data = ShortMapData(dir);
    SeedProfile(profile);
    PlayAndKill(dir, profile, 6, data);

    // Started again and quit at the offer: it is not made a second time.
    fs::path unanswered = dir.Path() / "unanswered.jsonl";
    ASSERT_EQ(Launch(profile, unanswered, "[]", 2, dir).exitCode, 0);
    EXPECT_EQ(Count(test::ReadTrace(unanswered), "resume_offered"), 1u);
    fs::path next = dir.Path() / "next.jsonl";
    ASSERT_EQ(Launch(profile, next, "[]", 2, dir).exitCode, 0);
    EXPECT_EQ(Count(test::ReadTrace(next), "resume_offered"), 0u);

    // Killed again in a new run, and this time ended: Down to "End run", Enter.
    fs::remove(profile / RunRecording::kProfileRecordName);
    PlayAndKill(dir, profile, 6, data);
    StoredProgress before = ReadProgress(profile);
    fs::path ended = dir.Path() / "ended.jsonl";
    test::Outcome b = Launch(profile, ended, Keys({{1.5, "down"}, {1.8, "enter"}}), 3, dir);
    ASSERT_EQ(b.exitCode, 0) << b.output;
    Events events = test::ReadTrace(ended);
    ASSERT_EQ(Count(events, "resume_offered"), 1u);
    EXPECT_EQ(Count(events, "resumed"), 0u);
    ASSERT_EQ(Count(events, "lose"), 1u);
    // The first run (quit at its offer) counted nothing; the ended one counts once.
    EXPECT_EQ(before.finishedRuns, 0);
    ExpectOneRunsProgress(ReadProgress(profile), events);
    EXPECT_FALSE(fs::exists(profile / RunRecording::kProfileRecordName));
    fs::path last = dir.Path() / "last.jsonl";
    ASSERT_EQ(Launch(profile, last, "[]", 2, dir).exitCode, 0);
    EXPECT_EQ(Count(test::ReadTrace(last), "resume_offered"), 0u);
}

} // namespace
} // namespace horde
