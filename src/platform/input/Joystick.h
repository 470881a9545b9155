#pragma once
// The hero's movement stick and the game's action keys. A floating on-screen
// stick appears where a free pointer goes down (one that no widget took); the
// keyboard (WASD, arrows) and a gamepad's left stick drive the same events, so
// the hero code listens to one source. Also turns keys and pad buttons into the
// actions the screens use: Space, pause, submit.
#include "platform/Event.h"
#include "platform/Math.h"

namespace horde {

struct PointerEvent;

enum class JoystickSource : uint8_t { None, Pointer, Keyboard, Gamepad };

class Joystick {
public:
    // Registers the pointer handler (below every widget) and the per-frame poll.
    // Input::Install calls it.
    static void Install();
    static void Uninstall();
    // Back to idle with the default settings; raises nothing.
    static void Reset();

    // [SECTION] Settings
    // Radius of the on-screen stick in window pixels; the HUD keeps it in step with the canvas scale.
    static void SetRadius(float pixels);
    static float Radius();
    // Fraction of the radius inside which the axis is zero.
    static void SetDeadZone(float fraction);
    static float DeadZone();
    // A disabled stick ends what it was doing and ignores pointers, keys and the pad
    // (screens over the run turn it off); the action events still come.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // [SECTION] State
    static bool IsActive();
    static JoystickSource Source();
    // +y is up on screen; length <= 1; zero inside the dead zone.
    static Vector2 Axis();
    // For drawing the on-screen stick (pointer source only), window pixels, y down.
    static bool Visible();
    static Vector2 BasePosition();
    // The knob follows the finger up to the rim, dead zone or not, so it never jumps.
    static Vector2 KnobPosition();

    // The axis for a pointer at `pointer` on a stick at `origin` (window pixels).
    static Vector2 AxisFor(Vector2 origin, Vector2 pointer, float radius, float deadZone);

    // [SECTION] Events
    static inline Event<> OnJoystickStart;
    static inline Event<Vector2> OnJoystickMove; // after Start, whenever the axis changes
    static inline Event<> OnJoystickEnd;
    static inline Event<> OnSpace;
    static inline Event<> OnPauseRequest; // Escape or the pad's Start
    static inline Event<> OnSubmit;       // Enter or the pad's A: press the focused button

private:
    static void Poll();
    static bool HandlePointer(const PointerEvent& e);
    static void Report(bool active, Vector2 axis, JoystickSource source);
};

} // namespace horde
