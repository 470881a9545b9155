/*
 * Turns pointers, keys and a gamepad stick into one movement axis with start, move and end events.
 * Two paths feed it: HandlePointer takes pointer events as they come, and Poll reads keys and pad
 * after input is processed, standing aside while a pointer holds the stick. Both meet in Report,
 * which compares the new reading with the shared State and raises an event only for a difference.
 * SetEnabled(false) goes through Report too, so listeners get their end event, whereas Reset and
 * Uninstall replace the state silently.
 */
#include "platform/input/Joystick.h"

#include "platform/input/Input.h"

namespace horde {
namespace {

constexpr float kDefaultRadius = 150;
constexpr float kDefaultDeadZone = 0.15f;
// Below every widget: a pointer reaches the stick only when no widget took it.
constexpr int kPointerPriority = -100;

struct State {
    float radius = kDefaultRadius;
    float deadZone = kDefaultDeadZone;
    bool enabled = true;
    bool active = false;
    JoystickSource source = JoystickSource::None;
    Vector2 axis;
    int pointerId = -1; // the pointer driving the stick, or -1
    Vector2 origin;
    Vector2 offset; // pointer - origin, clamped to the radius
};

State& S() {
    static State s;
    return s;
}

// Zero means no handler is registered; Install and Uninstall test it, so repeating either call
// does not register or remove twice.
int g_handlerId = 0;
Subscription g_poll;

// Keys and pad, when no pointer drives the stick: the pad's stick wins over the keys.
std::pair<Vector2, JoystickSource> KeysAndPad() {
    Vector2 pad = Input::LeftStick();
    if (pad.SqrMagnitude() > 0) return {pad, JoystickSource::Gamepad};
    auto held = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; };
    // Opposite keys cancel, and normalizing keeps diagonals no faster than straight moves: W and D
    // give (1, 1), which becomes about (0.71, 0.71).
    Vector2 k{held(KeyCode::D, KeyCode::Right) - held(KeyCode::A, KeyCode::Left),
              held(KeyCode::W, KeyCode::Up) - held(KeyCode::S, KeyCode::Down)};
    return {k.Normalized(), JoystickSource::Keyboard};
}

} // namespace

bool Joystick::HandlePointer(const PointerEvent& e) {
    State& s = S();
    switch (e.phase) {
    case PointerPhase::Began:
        if (!s.enabled || s.pointerId >= 0) return false; // one finger steers; others go by
        s.pointerId = e.pointerId;
        s.origin = e.position;
        s.offset = {};
        // From idle this raises the start alone, since the axis is still zero. If keys were
        // already steering, there is no second start, but the axis drops to zero and listeners get
        // that as a move.
        Joystick::Report(true, {}, JoystickSource::Pointer);
        return true;
    case PointerPhase::Moved:
    case PointerPhase::Stationary: {
        if (e.pointerId != s.pointerId) return false;
        Vector2 d = e.position - s.origin;
        float m = d.Magnitude();
        // Scales the offset back to the rim and keeps its direction: with radius 150 and the
        // pointer 300 to the right, the offset is 300 * (150 / 300) = 150.
        s.offset = m > s.radius ? d * (s.radius / m) : d;
        Joystick::Report(true, Joystick::AxisFor(s.origin, e.position, s.radius, s.deadZone), JoystickSource::Pointer);
        return true;
    }
    case PointerPhase::Ended: {
        if (e.pointerId != s.pointerId) return false;
        s.pointerId = -1;
        s.offset = {};
        // Keys still held carry on without a new start.
        auto [v, src] = KeysAndPad();
        Joystick::Report(v.SqrMagnitude() > 0, v, src);
        return true;
    }
    }
    return false;
}

void Joystick::Install() {
    if (!g_handlerId) g_handlerId = Input::AddPointerHandler(&Joystick::HandlePointer, kPointerPriority);
    if (!g_poll.Active()) g_poll = Input::OnInputProcessed.Subscribe([] { Joystick::Poll(); });
}

void Joystick::Uninstall() {
    if (g_handlerId) Input::RemovePointerHandler(g_handlerId);
    g_handlerId = 0;
    g_poll.Reset();
    Reset();
}

void Joystick::Reset() { S() = State{}; }

// The floor of 1 also catches NaN, because the comparison is then false.
void Joystick::SetRadius(float pixels) { S().radius = pixels > 1 ? pixels : 1; }
float Joystick::Radius() { return S().radius; }
void Joystick::SetDeadZone(float fraction) { S().deadZone = Clamp01(fraction); }
float Joystick::DeadZone() { return S().deadZone; }

void Joystick::SetEnabled(bool enabled) {
    State& s = S();
    if (s.enabled == enabled) return;
    s.enabled = enabled;
    if (!enabled) {
        // Letting go of the pointer here means a finger still down no longer matches, so it needs
        // a new press to steer after the stick is enabled again. Held keys resume at the next
        // Poll.
        s.pointerId = -1;
        s.offset = {};
        Report(false, {}, JoystickSource::None);
    }
}

bool Joystick::Enabled() { return S().enabled; }
bool Joystick::IsActive() { return S().active; }
JoystickSource Joystick::Source() { return S().source; }
Vector2 Joystick::Axis() { return S().axis; }
bool Joystick::Visible() { return S().active && S().pointerId >= 0; }
Vector2 Joystick::BasePosition() { return S().origin; }
Vector2 Joystick::KnobPosition() { return S().origin + S().offset; }

Vector2 Joystick::AxisFor(Vector2 origin, Vector2 pointer, float radius, float deadZone) {
    if (radius <= 0) return {};
    Vector2 d = pointer - origin;
    Vector2 v{d.x / radius, -d.y / radius}; // screen y grows downward; the axis points up
    float m = v.Magnitude();
    // The axis is not rescaled past the dead zone. With radius 150 and dead zone 0.15, a pull of
    // 15 gives 0.1 and so zero, a pull of 75 gives 0.5, and anything past 150 has length 1.
    if (m <= deadZone) return {};
    return m > 1 ? v / m : v;
}

void Joystick::Poll() {
    if (Input::GetKeyDown(KeyCode::Space)) OnSpace.Raise();
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetButtonDown(GamepadButton::Start)) OnPauseRequest.Raise();
    if (Input::GetKeyDown(KeyCode::Enter) || Input::GetButtonDown(GamepadButton::A)) OnSubmit.Raise();

    State& s = S();
    // The flag is read after the action events, so a pause listener that disables the stick stops
    // the movement in this same poll. While a pointer steers, reporting idle keys would end its
    // movement.
    if (!s.enabled || s.pointerId >= 0) return;
    auto [v, src] = KeysAndPad();
    Report(v.SqrMagnitude() > 0, v, src);
}

// Fields are written before each event, so a listener that asks Axis or IsActive sees the new
// state. From idle, an axis of (1, 0) raises start and then move; the same axis again raises
// nothing; going inactive raises end, without a move to zero first.
void Joystick::Report(bool active, Vector2 axis, JoystickSource source) {
    State& s = S();
    if (active && !s.active) {
        s.active = true;
        s.source = source;
        s.axis = {};
        OnJoystickStart.Raise();
    }
    if (active) {
        s.source = source;
        if (axis != s.axis) {
            s.axis = axis;
            OnJoystickMove.Raise(axis);
        }
        return;
    }
    if (s.active) {
        s.active = false;
        s.axis = {};
        s.source = JoystickSource::None;
        OnJoystickEnd.Raise();
    }
}

} // namespace horde
