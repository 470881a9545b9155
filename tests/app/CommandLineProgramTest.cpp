// The horde program refusing a bad command line before anything runs: each
// line gives exit code 2 and a message naming what is wrong, and leaves no file
// behind. Good lines around the same checks still run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"
#include "platform/input/InputScript.h"

namespace horde {
namespace {

// Replaces every {dir} in `text` with the scratch folder.
std::string InDir(std::string text, const std::filesystem::path& dir) {
    for (size_t at; (at = text.find("{dir}")) != std::string::npos;)
        text.replace(at, 5, dir.string());
    return text;
}

TEST(CommandLineProgram, EachLineEndsWithItsExitCodeAndMessage) {
    struct Case {
        const char* args; // {dir}: a scratch folder holding good.json, bad.json, wide.json and a file "plain"
        int exitCode;
        const char* message; // a fragment of what the program prints
    };
    const Case cases[] = {
        // Files read: bounded, and a bad one is a bad argument.
        {"--headless --script /dev/zero", 2, "--script: /dev/zero: larger than 4 MiB, the most a script may be"},
        {"--headless --script {dir}/wide.json", 2, "larger than 4 MiB"},
        {"--headless --script {dir}/bad.json", 2, "--script: {dir}/bad.json: event 1: \"pad\" must be a whole number"},
        {"--headless --script {dir}/missing.json", 2, "{dir}/missing.json: cannot read the file"},
        {"--headless --script ''", 2, "--script: expected a file name, got an empty name"},
        // Run lengths a frame count cannot hold.
        {"--headless --seconds 1e300", 2, "--seconds: at most 35791394"},
        {"--headless --seconds 35791395", 2, "--seconds: at most 35791394"},
        // Outputs: checked before the run, never created folders, never empty names.
        {"--headless --seconds 1 --report {dir}", 2, "--report {dir}: is a folder"},
        {"--headless --seconds 1 --trace {dir}/", 2, "--trace {dir}/: is a folder"},
        {"--headless --seconds 1 --report {dir}/no/run.json", 2, "the folder {dir}/no does not exist"},
        {"--headless --seconds 1 --trace {dir}/plain/run.jsonl", 2, "the folder {dir}/plain does not exist"},
        {"--headless --seconds 1 --report /proc/horde-run.json", 2, "--report /proc/horde-run.json: cannot be written"},
        {"--seconds 1 --screenshot {dir}/no/shot.png", 2, "--screenshot {dir}/no/shot.png: the folder"},
        {"--seconds 1 --screenshot {dir} --at 1", 2, "--screenshot {dir}: is a folder"},
        {"--headless --report {dir}/a.json --trace {dir}/a.json", 2, "--trace {dir}/a.json: the same file as --report"},
        {"--headless --report ''", 2, "--report: expected a file name, got an empty name"},
        {"--headless --trace ''", 2, "--trace: expected a file name, got an empty name"},
        {"--headless --profile-dir ''", 2, "--profile-dir: expected a folder, got an empty name"},
        {"--headless --profile-dir {dir}/no/profile", 2, "--profile-dir {dir}/no/profile: the folder {dir}/no"},
        {"--headless --profile-dir {dir}/plain", 2, "--profile-dir {dir}/plain: is a file, not a folder"},
        {"--headless --data-dir ''", 2, "--data-dir: expected a folder, got an empty name"},
        // The boss fight options are checked against the map's fights once the data is read.
        {"--headless --map 0 --boss-at 800", 2, "--boss-at 800: map 0's second boss fight is at 720"},
        {"--headless --bosses GBS001,GBS9", 2, "--bosses: \"GBS9\" is not a boss (GBS001..GBS006)"},
        {"--headless --minibosses MBS001:0@3", 2, "--minibosses: \"MBS001:0@3\": expected a count from 1 to 20"},
        // An entry that will bring nothing is run as asked, with a warning first.
        {"--headless --seconds 0.5 --profile-dir {dir}/p2 --minibosses MBS001:1@299", 0,
         "horde: warning: --minibosses: MBS001:1@299 falls in the preparation of map 0's boss fight at 300"},
        // Good lines next to the same checks.
        {"--headless --seconds 0.5 --script {dir}/good.json --cheats --profile-dir {dir}/p1 --report {dir}/r.json", 0,
         ""},
        {"--help", 0, "--cheats"},
        {"--help", 0, "Files written (--report, --trace, --screenshot)"},
    };
    test::ScratchDir dir;
    std::ofstream(dir.Path() / "good.json") << R"([{"t": 0.1, "type": "key_down", "key": "space"}])";
    std::ofstream(dir.Path() / "bad.json") << R"([{"t": 0, "type": "axis", "axis": "left_x", "value": 0.5, "pad": 0},
              {"t": 1, "type": "axis", "axis": "left_x", "value": 0.5, "pad": -1}])";
    {
        std::ofstream wide(dir.Path() / "wide.json");
        wide << '[' << std::string(InputScript::kMaxBytes, ' ') << ']';
    }
    std::ofstream(dir.Path() / "plain") << "not a folder";
    for (const Case& c : cases) {
        std::string args = InDir(c.args, dir.Path());
        test::Outcome run = test::RunHorde(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << args << "\n" << run.output;
        EXPECT_NE(run.output.find(InDir(c.message, dir.Path())), std::string::npos) << args << "\n" << run.output;
    }
    // A refused line writes nothing: no report, no trace, no folder.
    for (const char* left : {"a.json", "no"})
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / left)) << left;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "r.json")) << "the good run writes its report";
}

} // namespace
} // namespace horde
