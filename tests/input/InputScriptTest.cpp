// Scripted input: parsing, the message for each bad script, and feeding at game times.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/Joystick.h"

namespace horde {
namespace {

// Checks how a script text becomes a list of timed events, how loading from a file reports
// failure, and how an installed script feeds those events into the engine. The parsing and loading
// tests hand over an error string and compare it in full, so a reworded message has to change here
// too. The last test goes the whole way: parse, install on an engine, step frames of 0.1 s, then
// read the outcome from the key state and from a pause subscription.
TEST(InputScript, ParsesEveryKindOfEventInTimeOrder) {
    std::string error;
    auto script = InputScript::Parse(R"([
        {"t": 1.0, "type": "key_down", "key": "Space"},
        {"t": 0.5, "type": "pointer_down", "id": 2, "x": 540, "y": 1500},
        {"t": 0.5, "type": "pointer_move", "id": 2, "x": 600, "y": 1500},
        {"t": 2, "type": "axis", "axis": "left_y", "value": -0.5, "pad": 3},
        {"t": 2, "type": "button_down", "button": "start"}
    ])",
                                     error);
    ASSERT_TRUE(script) << error;
    auto& e = script->Events();
    // The times in the text run 1.0, 0.5, 0.5, 2, 2, so the sorted list holds the events written
    // second, third, first, fourth and fifth. ASSERT ends the test here on a wrong size, before
    // the indexing below could read past the end.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].event.type, InputEvent::Type::PointerDown); // sorted by time, file order kept on ties
    EXPECT_EQ(e[0].event.pointerId, 2);
    EXPECT_EQ(e[0].event.position, (Vector2{540, 1500}));
    EXPECT_EQ(e[1].event.type, InputEvent::Type::PointerMove);
    EXPECT_EQ(e[2].event.key, KeyCode::Space);
    EXPECT_EQ(e[3].event.axis, GamepadAxis::LeftY);
    EXPECT_FLOAT_EQ(e[3].event.value, -0.5f);
    EXPECT_EQ(e[3].event.gamepad, 3);
    EXPECT_EQ(e[4].event.button, GamepadButton::Start);
}

struct BadScript {
    const char* text;
    const char* error;
};

class InputScriptBad : public ::testing::TestWithParam<BadScript> {};

// The error string starts empty, so the equality also proves that a refusal fills it in.
TEST_P(InputScriptBad, IsRefusedWithThisMessage) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(GetParam().text, error));
    EXPECT_EQ(error, GetParam().error);
}

// Event numbers in the messages count from 0. The "tap" row and the "pad" -1 row put a good event
// first, so a parser that named event 0 regardless would fail them. The value 1e12 is a whole
// number but does not fit a 32-bit int, so its range has to be checked before it is narrowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptBad,
    testing::Values(BadScript{"[{", "not valid JSON"}, BadScript{R"({"t": 1})", "expected a list of events"},
                    BadScript{R"([3])", "event 0: expected an object"},
                    BadScript{R"([{"type": "key_down", "key": "a"}])", "event 0: missing \"t\""},
                    BadScript{R"([{"t": "1", "type": "key_down", "key": "a"}])", "event 0: \"t\" must be a number"},
                    BadScript{R"([{"t": -1, "type": "key_down", "key": "a"}])", "event 0: \"t\" must be >= 0"},
                    BadScript{R"([{"t": 0, "type": "key_down", "key": "a"}, {"t": 1, "type": "tap"}])",
                              "event 1: unknown type \"tap\""},
                    BadScript{R"([{"t": 0, "type": "key_down", "key": "tab"}])", "event 0: unknown key \"tab\""},
                    BadScript{R"([{"t": 0, "type": "pointer_down", "x": 1}])", "event 0: missing \"y\""},
                    BadScript{R"([{"t": 0, "type": "pointer_up", "id": 1.5, "x": 1, "y": 1}])",
                              "event 0: \"id\" must be a whole number 0..1000"},
                    BadScript{R"([{"t": 0, "type": "axis", "axis": "right_x", "value": 0}])",
                              "event 0: unknown axis \"right_x\" (left_x or left_y)"},
                    BadScript{R"([{"t": 0, "type": "axis", "axis": "left_x", "value": 2}])",
                              "event 0: \"value\" must be -1..1"},
                    BadScript{R"([{"t": 0, "type": "axis", "axis": "left_y", "value": -1.01}])",
                              "event 0: \"value\" must be -1..1"},
                    BadScript{R"([{"t": 0, "type": "axis", "axis": "left_x", "value": 1, "pad": 0},
                      {"t": 0, "type": "axis", "axis": "left_x", "value": 0, "pad": -1}])",
                              "event 1: \"pad\" must be a whole number 0..1000"},
                    BadScript{R"([{"t": 0, "type": "button_down", "button": "a", "pad": 0.5}])",
                              "event 0: \"pad\" must be a whole number 0..1000"},
                    BadScript{R"([{"t": 0, "type": "button_up", "button": "a", "pad": 1e12}])",
                              "event 0: \"pad\" must be a whole number 0..1000"},
                    BadScript{R"([{"t": 0, "type": "button_up", "button": "x"}])", "event 0: unknown button \"x\""}));

// Both kinds of failure, an unreadable file and bad content, get the path and a colon in front;
// the part after it is the parser's own message.
TEST(InputScript, LoadNamesTheFileInItsErrors) {
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/script.json", error));
    EXPECT_EQ(error, "/nonexistent/script.json: cannot read the file");
    auto file = std::filesystem::temp_directory_path() / "horde_input_script_test.json";
    // The stream is a temporary that dies at the end of this statement, which flushes and closes
    // the file before Load opens it.
    std::ofstream(file) << R"([{"t": 0}])";
    EXPECT_FALSE(InputScript::Load(file, error));
    EXPECT_EQ(error, file.string() + ": event 0: missing \"type\"");
    std::filesystem::remove(file);
}

// A file that never ends (or is huge) is refused once the limit is passed, not read until memory runs out.
TEST(InputScript, LoadStopsAtTheSizeLimit) {
    auto file = std::filesystem::temp_directory_path() / "horde_input_script_size_test.json";
    // The two sizes sit on either side of the limit: exactly kMaxBytes must load, one byte more
    // must not.
    for (size_t size : {InputScript::kMaxBytes, InputScript::kMaxBytes + 1}) {
        {
            // The inner block closes the stream, so every byte is in the file before Load reads
            // it.
            std::ofstream out(file);
            // Two brackets and size - 2 spaces make a valid empty list of exactly size bytes, so
            // nothing but its length can get it refused.
            out << '[' << std::string(size - 2, ' ') << ']';
        }
        std::string error;
        auto script = InputScript::Load(file, error);
        if (size <= InputScript::kMaxBytes) {
            EXPECT_TRUE(script) << error;
        } else {
            EXPECT_FALSE(script);
            EXPECT_EQ(error, file.string() + ": larger than 4 MiB, the most a script may be");
        }
    }
    std::filesystem::remove(file);
    std::string error;
    // A device has no useful length to ask for beforehand, so this message can only come from
    // counting bytes while reading.
    EXPECT_FALSE(InputScript::Load("/dev/zero", error));
    EXPECT_EQ(error, "/dev/zero: larger than 4 MiB, the most a script may be");
}

TEST(InputScript, FeedsEachEventOnceAtItsTimeEvenWhilePaused) {
    Platform::Init({true});
    // Input and Joystick are reached through static calls and keep their state between tests, so
    // both start from a reset.
    Input::Reset();
    Joystick::Reset();
    {
        // The block destroys the subscription and then the engine before Platform::Shutdown runs.
        Engine engine;
        Input::Install(engine);
        std::string error;
        auto script = InputScript::Parse(R"([
            {"t": 0.0, "type": "key_down", "key": "d"},
            {"t": 0.5, "type": "key_up", "key": "d"},
            {"t": 1.0, "type": "key_down", "key": "escape"}
        ])",
                                         error);
        ASSERT_TRUE(script) << error;
        InputScript::Install(engine, std::move(*script));

        std::vector<double> pauses;
        // Unscaled time is recorded because scaled time stands still while the time scale is 0.
        Subscription s = Joystick::OnPauseRequest.Subscribe([&] { pauses.push_back(Time::unscaledTimeAsDouble()); });
        engine.Frame(0.1);
        EXPECT_TRUE(Input::GetKey(KeyCode::D));
        for (int i = 0; i < 3; ++i)
            engine.Frame(0.1);
        // Four frames make 0.4 s, still short of the key_up at 0.5.
        EXPECT_TRUE(Input::GetKey(KeyCode::D));
        engine.Frame(0.1); // 0.5 s
        EXPECT_FALSE(Input::GetKey(KeyCode::D));
        Time::SetTimeScale(0); // a paused game still gets its scripted taps
        // These ten frames run from 0.5 s to 1.5 s, past the escape at 1.0. The frames after it
        // would add further entries to pauses if an event were fed twice.
        for (int i = 0; i < 10; ++i)
            engine.Frame(0.1);
        // Put back before the ASSERT, which may leave the test early.
        Time::SetTimeScale(1);
        ASSERT_EQ(pauses.size(), 1u);
        // Steps of 0.1 have no exact binary form, so their sum may miss 1.0 by a rounding error.
        EXPECT_NEAR(pauses[0], 1.0, 1e-6);
        Input::Uninstall(engine);
    }
    Platform::Shutdown();
}

} // namespace
} // namespace horde
