// The settings in a real window, driven by scripted keys: the screen opens on
// its language button, Enter opens the language panel on English, Down and
// Enter choose Vietnamese, and the screen's texts turn Vietnamese at once; a
// second launch with the same profile starts in Vietnamese.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

// Returns a pointer into the caller's vector, or nullptr when no event has that name. The pointer
// is valid only while the vector is neither changed nor reassigned.
const nlohmann::json* First(const std::vector<nlohmann::json>& events, const char* name) {
    for (const auto& e : events)
        if (e["ev"] == name) return &e;
    return nullptr;
}

// Walks the whole trace so that a later event replaces an earlier one, which gives the final state
// when a setting changes more than once. The pointer has the same lifetime as the one from First.
const nlohmann::json* Last(const std::vector<nlohmann::json>& events, const char* name) {
    const nlohmann::json* last = nullptr;
    for (const auto& e : events)
        if (e["ev"] == name) last = &e;
    return last;
}

// Takes the expected text from the shipped language file, so a reworded translation needs no
// change here. A missing term reads as null, and get then throws, failing the test.
std::string VietnameseText(const std::string& term) {
    auto terms = nlohmann::json::parse(test::ReadFile(std::string(HORDE_SOURCE_DATA_DIR) + "/lang/Vietnamese.json"));
    return terms[term].get<std::string>();
}

TEST(SettingsWindow, ChoosingVietnameseTurnsTheTextsAndTheNextLaunchStartsInIt) {
    test::ScratchDir dir;
    auto script = dir.Path() / "input.json";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the program starts. Each key is released 0.1 s after it is pressed, and the last
    // release, at 2.1 s, falls inside the 3 s run.
    std::ofstream(script) << R"([
        {"t": 1.0, "type": "key_down", "key": "enter"}, {"t": 1.1, "type": "key_up", "key": "enter"},
        {"t": 1.5, "type": "key_down", "key": "down"}, {"t": 1.6, "type": "key_up", "key": "down"},
        {"t": 2.0, "type": "key_down", "key": "enter"}, {"t": 2.1, "type": "key_up", "key": "enter"}
    ])";
    const std::string profile = " --profile-dir " + (dir.Path() / "profile").string();
    auto first = dir.Path() / "first.jsonl";
    test::Outcome run = test::RunHorde("--quick-loading --window-size 540x960 --seconds 3 --open settings --script " +
                                       script.string() + profile + " --trace " + first.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<nlohmann::json> events = test::ReadTrace(first);
    const nlohmann::json* opened = First(events, "settings_open");
    ASSERT_NE(opened, nullptr) << "--open settings opened nothing";
    EXPECT_EQ((*opened)["language"], "English") << "a fresh install";
    EXPECT_EQ((*opened)["title"], "Settings");
    const nlohmann::json* changed = Last(events, "language");
    ASSERT_NE(changed, nullptr) << "the keys never reached the language panel";
    EXPECT_EQ((*changed)["language"], "Vietnamese");
    EXPECT_EQ((*changed)["title"], VietnameseText("settings/title")) << "the screen's own text did not follow";

    auto second = dir.Path() / "second.jsonl";
    // No script this time: only the shared profile can carry the language over from the first
    // launch.
    run = test::RunHorde("--quick-loading --window-size 540x960 --seconds 1 --open settings" + profile + " --trace " +
                         second.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Reassigning the vector invalidates the pointers found in the first trace, so opened is
    // looked up again before use.
    events = test::ReadTrace(second);
    opened = First(events, "settings_open");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ((*opened)["language"], "Vietnamese") << "the second launch forgot the choice";
    EXPECT_EQ((*opened)["title"], VietnameseText("settings/title"));
}

// The width and height a PNG says it has.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
    std::string bytes = test::ReadFile(file);
    // ReadFile gives an empty string for a missing file, so a screenshot that was never written
    // yields 0 x 0 and a failed comparison, not a read past the end.
    if (bytes.size() < 24) return {0, 0};
    auto word = [&](size_t at) {
        // PNG stores its numbers with the highest byte first: 0, 0, 2, 208 gives 2 * 256 + 208 =
        // 720. Going through uint8_t keeps bytes above 127 from turning negative where char is
        // signed.
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    // An 8-byte signature, then the header chunk's 4-byte length and 4-byte type, put the width at
    // byte 16 and the height at byte 20.
    return {word(16), word(20)};
}

TEST(SettingsWindow, TheWindowSizeChosenThereIsTheSizeOfTheNextLaunch) {
    test::ScratchDir dir;
    auto script = dir.Path() / "input.json";
    // Down from the language button past the four sound rows and fullscreen, to the size button.
    std::string keys = "[";
    double t = 1.0;
    // Six downs and one enter, 0.4 s apart: the enter comes at 1.0 + 6 * 0.4 = 3.4 s and is
    // released at 3.5 s, within the 5 s run.
    for (int i = 0; i < 7; ++i, t += 0.4) {
        const char* key = i < 6 ? "down" : "enter";
        // The comma goes before every pair but the first, which keeps the array valid JSON.
        keys += std::string(i ? "," : "") + "{\"t\": " + std::to_string(t) + ", \"type\": \"key_down\", \"key\": \"" +
                key + "\"}, {\"t\": " + std::to_string(t + 0.1) + ", \"type\": \"key_up\", \"key\": \"" + key + "\"}";
    }
    std::ofstream(script) << keys << "]";
    const std::string profile = " --profile-dir " + (dir.Path() / "profile").string();
    auto trace = dir.Path() / "first.jsonl";
    test::Outcome run = test::RunHorde("--quick-loading --window-size 540x960 --seconds 5 --open settings --script " +
                                       script.string() + profile + " --trace " + trace.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<nlohmann::json> events = test::ReadTrace(trace);
    const nlohmann::json* chosen = Last(events, "setting");
    ASSERT_NE(chosen, nullptr) << "the keys never reached the size button";
    EXPECT_EQ((*chosen)["name"], "window_size");
    EXPECT_EQ((*chosen)["value"], "720x1280") << "the size after 540 x 960";

    auto shot = dir.Path() / "second.png";
    // No --window-size here, as it would hide whether the saved size is used; the screenshot then
    // shows the size the window really got.
    run = test::RunHorde("--ads none --seconds 5 --screenshot " + shot.string() + " --at-real 1" + profile,
                         "SDL_RENDER_DRIVER=software");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PngSize(shot), (std::pair<uint32_t, uint32_t>{720, 1280}));
}

} // namespace
} // namespace horde
