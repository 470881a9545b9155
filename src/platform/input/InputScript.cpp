/*
 * Turns JSON text into a time-ordered list of input events and plays it into the running game.
 * Load reads a file with a size cap and hands the text to Parse, which checks each entry through
 * ReadEvent and sorts the result by time. Install then wraps the engine's input hook so that
 * FeedUntil injects the due events each time the hook runs. Errors travel as strings, each layer
 * putting its own context in front: the reason, then the event index, then the file name.
 */
#include "platform/input/InputScript.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "platform/Engine.h"
#include "platform/Time.h"

namespace horde {
namespace {

using nlohmann::json;

// Matches the exact lower-case name; out is left untouched when nothing matches.
bool ButtonFromName(std::string_view name, GamepadButton& out) {
    static constexpr std::pair<std::string_view, GamepadButton> kButtons[] = {
        {"a", GamepadButton::A},
        {"b", GamepadButton::B},
        {"start", GamepadButton::Start},
        {"dpad_up", GamepadButton::DPadUp},
        {"dpad_down", GamepadButton::DPadDown},
        {"dpad_left", GamepadButton::DPadLeft},
        {"dpad_right", GamepadButton::DPadRight},
    };
    for (auto& [n, b] : kButtons)
        if (n == name) {
            out = b;
            return true;
        }
    return false;
}

// Reads one event; on failure returns the reason (without the event's place).
std::string ReadEvent(const json& j, ScriptedInput& out) {
    if (!j.is_object()) return "expected an object";
    // An empty string means success, so callers can chain these readers with || and stop at the
    // first error.
    auto number = [&](const char* field, double& v) -> std::string {
        auto it = j.find(field);
        if (it == j.end()) return std::string("missing \"") + field + "\"";
        if (!it->is_number()) return std::string("\"") + field + "\" must be a number";
        v = it->get<double>();
        if (!std::isfinite(v)) return std::string("\"") + field + "\" must be finite";
        return {};
    };
    auto text = [&](const char* field, std::string& v) -> std::string {
        auto it = j.find(field);
        if (it == j.end()) return std::string("missing \"") + field + "\"";
        if (!it->is_string()) return std::string("\"") + field + "\" must be a string";
        v = it->get<std::string>();
        return {};
    };
    std::string err;
    if (!(err = number("t", out.t)).empty()) return err;
    if (out.t < 0) return "\"t\" must be >= 0";
    std::string type;
    if (!(err = text("type", type)).empty()) return err;

    if (type == "pointer_down" || type == "pointer_move" || type == "pointer_up") {
        double id = 0, x = 0, y = 0;
        // A missing id stays 0, the mouse, while an id that is present but not a number is an
        // error.
        if (j.contains("id") && !(err = number("id", id)).empty()) return err;
        // Checked while still a double, so the int casts below can't overflow or silently drop a
        // fraction: 1.5 is refused because its floor is 1.
        if (id < 0 || id > 1000 || id != std::floor(id)) return "\"id\" must be a whole number 0..1000";
        if (!(err = number("x", x)).empty() || !(err = number("y", y)).empty()) return err;
        Vector2 p{float(x), float(y)};
        out.event = type == "pointer_down"   ? InputEvent::PointerDown(int(id), p)
                    : type == "pointer_move" ? InputEvent::PointerMove(int(id), p)
                                             : InputEvent::PointerUp(int(id), p);
        return {};
    }
    if (type == "key_down" || type == "key_up") {
        std::string name;
        if (!(err = text("key", name)).empty()) return err;
        // Key names match in any case, so "Space" works. The unsigned char parameter matters
        // because tolower is undefined for negative char values.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        KeyCode k = KeyFromName(name);
        if (k == KeyCode::None) return "unknown key \"" + name + "\"";
        out.event = type == "key_down" ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k);
        return {};
    }
    // Axis, button and unknown types all get here, so a bad pad is reported before an unknown type
    // is.
    double pad = 0;
    if (j.contains("pad") && !(err = number("pad", pad)).empty()) return err;
    if (pad < 0 || pad > 1000 || pad != std::floor(pad)) return "\"pad\" must be a whole number 0..1000";
    if (type == "axis") {
        std::string axis;
        double value = 0;
        if (!(err = text("axis", axis)).empty() || !(err = number("value", value)).empty()) return err;
        GamepadAxis a;
        if (axis == "left_x")
            a = GamepadAxis::LeftX;
        else if (axis == "left_y")
            a = GamepadAxis::LeftY;
        else
            return "unknown axis \"" + axis + "\" (left_x or left_y)";
        if (value < -1 || value > 1) return "\"value\" must be -1..1";
        out.event = InputEvent::PadAxis(int(pad), a, float(value));
        return {};
    }
    if (type == "button_down" || type == "button_up") {
        std::string name;
        if (!(err = text("button", name)).empty()) return err;
        GamepadButton b;
        if (!ButtonFromName(name, b)) return "unknown button \"" + name + "\"";
        out.event = InputEvent::PadButton(int(pad), b, type == "button_down");
        return {};
    }
    return "unknown type \"" + type + "\"";
}

} // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    // With exceptions turned off, malformed text yields a discarded value instead of a throw.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_array()) {
        error = "expected a list of events";
        return std::nullopt;
    }
    InputScript script;
    // One bad event rejects the whole script. The index in the message counts from 0 in file
    // order, as sorting comes later.
    for (size_t i = 0; i < doc.size(); ++i) {
        ScriptedInput e;
        std::string why = ReadEvent(doc[i], e);
        if (!why.empty()) {
            error = "event " + std::to_string(i) + ": " + why;
            return std::nullopt;
        }
        script.m_events.push_back(e);
    }
    // FeedUntil stops at the first event not yet due, so it relies on this order. Being stable,
    // the sort keeps a key_down ahead of a key_up listed after it with the same t.
    std::stable_sort(script.m_events.begin(), script.m_events.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.t < b.t; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read the file";
        return std::nullopt;
    }
    // Read at most one byte past the limit: the size a file claims means nothing
    // for /dev/zero or a pipe, which would otherwise be read until memory ran out.
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case here;
    // gcount tells how much arrived, and only bad() below counts as a read error.
    text.resize(size_t(in.gcount()));
    if (text.size() > kMaxBytes) {
        error = file.string() + ": larger than " + std::to_string(kMaxBytes >> 20) + " MiB, the most a script may be";
        return std::nullopt;
    }
    if (in.bad()) {
        error = file.string() + ": cannot read the file";
        return std::nullopt;
    }
    auto script = Parse(text, error);
    if (!script) error = file.string() + ": " + error;
    return script;
}

// m_next only moves forward, so each event is injected once. With events at 0.5, 0.9 and 1.2, a
// call at 1.0 feeds two and leaves m_next at 2; a long frame feeds everything it skipped over in
// one batch.
size_t InputScript::FeedUntil(double now) {
    size_t fed = 0;
    // The slack absorbs the rounding of summed frame times, as for delayed calls.
    while (m_next < m_events.size() && m_events[m_next].t <= now + 1e-6) {
        Input::Inject(m_events[m_next++].event);
        ++fed;
    }
    return fed;
}

void InputScript::Install(Engine& engine, InputScript script) {
    // Copies of the hook closure copy only this pointer, so they all advance the same m_next and
    // no event is fed twice.
    auto shared = std::make_shared<InputScript>(std::move(script));
    auto previous = engine.Hooks().input;
    engine.Hooks().input = [shared, previous] {
        // Feeding comes before the previous hook, so that events due now are already queued when
        // it applies input, not a frame late.
        shared->FeedUntil(Time::unscaledTimeAsDouble());
        if (previous) previous();
    };
}

} // namespace horde
