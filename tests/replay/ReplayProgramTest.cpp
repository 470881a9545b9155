// Records played back by the horde program: a recorded bot run replays to the
// same trace byte for byte (two maps, bosses in both); a record made on other
// data, by another game version, or with a damaged header is refused, saying
// which; a record cut off inside a frame replays up to its last whole frame.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/ProgramSupport.h"
#include "app/RunRecording.h"
#include "datafiles/TestFiles.h"
#include "platform/replay/RunRecord.h"

namespace horde {
namespace {

namespace fs = std::filesystem;

// A short headless bot run with its first boss fight early, recorded.
struct RecordedRun {
    fs::path record, trace;
};

RecordedRun RecordBotRun(const test::ScratchDir& dir, const std::string& name, const std::string& args) {
    RecordedRun run{dir.Path() / (name + ".rec"), dir.Path() / (name + ".jsonl")};
    fs::create_directories(dir.Path() / (name + "-profile"));
    test::Outcome out =
        test::RunHorde("--headless --bot kite --seconds 40 " + args + " --record " + run.record.string() + " --trace " +
                       run.trace.string() + " --profile-dir " + (dir.Path() / (name + "-profile")).string());
    EXPECT_EQ(out.exitCode, 0) << out.output;
    return run;
}

test::Outcome Replay(const test::ScratchDir& dir, const fs::path& record, const fs::path& trace,
                     const std::string& extra = "") {
    fs::create_directories(dir.Path() / "replay-profile");
    return test::RunHorde("--headless --replay " + record.string() + " --trace " + trace.string() + " --profile-dir " +
                          (dir.Path() / "replay-profile").string() + " " + extra);
}

size_t Count(const std::vector<nlohmann::json>& events, const char* name) {
    size_t n = 0;
    for (const auto& e : events)
        n += e["ev"] == name;
    return n;
}

TEST(ReplayProgram, ARecordedBotRunReplaysToTheSameTraceByteForByteOnTwoMapsWithBosses) {
    struct Case {
        const char* name;
        const char* args;
    };
    const Case cases[] = {
        {"map0", "--map 0 --seed 11 --boss-at 12 --bosses GBS001"},
        {"map1", "--map 1 --seed 29 --boss-at 12 --bosses GBS003,GBS002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        RecordedRun run = RecordBotRun(dir, c.name, c.args);
        std::vector<nlohmann::json> events = test::ReadTrace(run.trace);
        ASSERT_GE(Count(events, "boss_spawn"), 1u) << "no boss came: the case shows nothing about boss fights";
        fs::path again = dir.Path() / "again.jsonl";
        test::Outcome replay = Replay(dir, run.record, again);
        ASSERT_EQ(replay.exitCode, 0) << replay.output;
        std::string recorded = test::ReadFile(run.trace), replayed = test::ReadFile(again);
        EXPECT_EQ(recorded.size(), replayed.size());
        EXPECT_TRUE(recorded == replayed) << "the replay's trace differs from the recorded run's";
    }
}

TEST(ReplayProgram, ABotRunRecordedHeadlessIsWatchedInTheWindowAsItWasPlayed) {
    // Two minutes: long enough for the window's own objects (its reminders, its
    // drawing) to have shown up in the run if they could.
    test::ScratchDir dir;
    RecordedRun run = RecordBotRun(dir, "bot", "--map 0 --seed 11 --seconds 120 --boss-at 30 --bosses GBS002");
    fs::path watched = dir.Path() / "watched.jsonl";
    fs::create_directories(dir.Path() / "window-profile");
    test::Outcome out = test::RunHorde("--replay " + run.record.string() + " --speed 1000 --trace " + watched.string() +
                                       " --profile-dir " + (dir.Path() / "window-profile").string());
    ASSERT_EQ(out.exitCode, 0) << out.output;
    EXPECT_TRUE(test::ReadFile(run.trace) == test::ReadFile(watched))
        << "the bot run watched in the window played another run";
}

// Rewrites a record's header (keeping its frames) so that it names other values.
void RewriteHeader(const fs::path& file, const std::function<void(RunRecordHeader&)>& change) {
    RunRecordRead read = RunRecord::Read(file, kGameVersion, RunRecord::HashData(HORDE_SOURCE_DATA_DIR));
    ASSERT_TRUE(read.record) << read.message;
    RunRecordHeader header = read.record->header;
    change(header);
    std::string text = test::ReadFile(file);
    std::string oldHeader = RunRecord::EncodeHeader(read.record->header);
    ASSERT_EQ(text.compare(0, oldHeader.size(), oldHeader), 0);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << RunRecord::EncodeHeader(header) << text.substr(oldHeader.size());
}

TEST(ReplayProgram, RecordsThatWouldPlayAnotherGameAreRefusedSayingWhich) {
    test::ScratchDir dir;
    RecordedRun run = RecordBotRun(dir, "run", "--map 0 --seed 3 --seconds 5");
    struct Case {
        const char* name;
        std::function<void(const fs::path& record, std::string& extra)> spoil;
        const char* says;
    };
    const Case cases[] = {
        {"other data",
         [&](const fs::path&, std::string& extra) {
             // One changed number in one file is other data.
             test::CopyData(dir.Path() / "data");
             fs::path run = dir.Path() / "data" / "run.json";
             std::string text = test::ReadFile(run);
             std::ofstream(run, std::ios::trunc) << text << "\n";
             extra = "--data-dir " + (dir.Path() / "data").string();
         },
         "made with other game data"},
        {"other version",
         [](const fs::path& record, std::string&) {
             RewriteHeader(record, [](RunRecordHeader& h) { h.gameVersion = "0.0.1"; });
         },
         "made by game version 0.0.1"},
        {"damaged header",
         [](const fs::path& record, std::string&) {
             std::string text = test::ReadFile(record);
             size_t at = text.find("\"map\"");
             ASSERT_NE(at, std::string::npos);
             text[at + 1] = 'n'; // one byte of the header changed
             std::ofstream(record, std::ios::binary | std::ios::trunc) << text;
         },
         "damaged header"},
        {"not a record",
         [](const fs::path& record, std::string&) { std::ofstream(record, std::ios::trunc) << "[1, 2, 3]\n"; },
         "not a run record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path record = dir.Path() / "spoilt.rec";
        fs::copy_file(run.record, record, fs::copy_options::overwrite_existing);
        std::string extra;
        c.spoil(record, extra);
        fs::path trace = dir.Path() / "refused.jsonl";
        test::Outcome out = Replay(dir, record, trace, extra);
        EXPECT_EQ(out.exitCode, 2) << out.output;
        EXPECT_NE(out.output.find(c.says), std::string::npos) << out.output;
        EXPECT_FALSE(fs::exists(trace)) << "a refused record must not start a run";
    }
}

TEST(ReplayProgram, ARecordCutOffInsideAFrameReplaysUpToItsLastWholeFrame) {
    test::ScratchDir dir;
    RecordedRun run = RecordBotRun(dir, "run", "--map 0 --seed 8 --boss-at 12 --bosses GBS002");
    std::string bytes = test::ReadFile(run.record);
    fs::path cut = dir.Path() / "cut.rec";
    // Two thirds in, and three bytes into a frame's length: the frame before is the last whole one.
    RunRecordRead whole = RunRecord::Read(run.record, kGameVersion, RunRecord::HashData(HORDE_SOURCE_DATA_DIR));
    ASSERT_TRUE(whole.record) << whole.message;
    size_t at = bytes.size() * 2 / 3;
    while (at < bytes.size() && bytes[at] != 'F')
        ++at; // a frame's tag (a payload byte of that value does no harm: the cut still ends mid-frame)
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, at + 3);
    RunRecordRead read = RunRecord::Read(cut, kGameVersion, RunRecord::HashData(HORDE_SOURCE_DATA_DIR));
    ASSERT_TRUE(read.record) << read.message;
    EXPECT_TRUE(read.record->cut);
    ASSERT_LT(read.record->frames.size(), whole.record->frames.size());

    fs::path trace = dir.Path() / "cut.jsonl";
    test::Outcome out = Replay(dir, cut, trace);
    ASSERT_EQ(out.exitCode, 0) << out.output;
    EXPECT_NE(out.output.find("cut off after its last whole frame"), std::string::npos) << out.output;
    // Frame numbers count from the record's start: the whole frames are 1..n of the run.
    long lastFrame = long(read.record->frames.size());
    std::vector<nlohmann::json> recorded = test::ReadTrace(run.trace), replayed = test::ReadTrace(trace);
    std::vector<nlohmann::json> expected;
    for (const auto& e : recorded)
        if (e["f"].get<long>() <= lastFrame) expected.push_back(e);
    // The last frame may end the program with its quit lines; the run's events up to it are the recorded ones.
    ASSERT_GE(replayed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(replayed[i].dump(), expected[i].dump()) << "line " << i;
    for (size_t i = expected.size(); i < replayed.size(); ++i)
        EXPECT_EQ(replayed[i]["f"].get<long>(), lastFrame) << replayed[i].dump();
}

} // namespace
} // namespace horde
