#pragma once
// Scripted input: a JSON list of timed events fed through Input::Inject, for
// repeatable runs (--script FILE) and tests. Times are seconds of unscaled game
// time, so a script can still tap "resume" while the game is paused.
//
//   [{"t": 0.5, "type": "pointer_down", "id": 1, "x": 540, "y": 1500},
//    {"t": 0.9, "type": "pointer_move", "id": 1, "x": 640, "y": 1500},
//    {"t": 1.2, "type": "pointer_up",   "id": 1, "x": 640, "y": 1500},
//    {"t": 2.0, "type": "key_down", "key": "space"},
//    {"t": 2.1, "type": "key_up",   "key": "space"},
//    {"t": 3.0, "type": "axis", "axis": "left_x", "value": 0.8, "pad": 0},
//    {"t": 3.5, "type": "button_down", "button": "start"}]
//
// Pointer positions are window pixels, origin top-left. Events keep their file
// order when their times are equal.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace horde {

class Engine;

struct ScriptedInput {
    double t = 0;
    InputEvent event;
};

class InputScript {
public:
    // Null and a message naming the event and field when the text is not a good script.
    static std::optional<InputScript> Parse(std::string_view json, std::string& error);
    // Files over kMaxBytes are refused; a script of hours of play is a fraction of it.
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);
    static constexpr size_t kMaxBytes = size_t(4) << 20;

    const std::vector<ScriptedInput>& Events() const { return m_events; }
    // Injects every event due at `now` that was not injected yet; returns how many.
    size_t FeedUntil(double now);
    bool Finished() const { return m_next >= m_events.size(); }

    // Feeds the script from the engine's input hook, before the hook applies input.
    // Call after Input::Install.
    static void Install(Engine& engine, InputScript script);

private:
    std::vector<ScriptedInput> m_events;
    size_t m_next = 0;
};

} // namespace horde
