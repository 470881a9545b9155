#pragma once
// The input layer: keyboard, pointers (mouse and touch as one), and gamepads.
// SDL events and injected events (tests, --script) take the same path: they are
// translated to InputEvent, queued, and applied at the start of the next frame
// by the engine's input hook, so every component sees one consistent state.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"
#include "platform/Math.h"

union SDL_Event;

namespace horde {

class Engine;

enum class KeyCode : uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Up,
    Down,
    Left,
    Right,
    Space,
    Escape,
    Enter,
    F3,
    F11,
    Count
};

enum class GamepadButton : uint8_t { A, B, Start, DPadUp, DPadDown, DPadLeft, DPadRight, Count };
enum class GamepadAxis : uint8_t { LeftX, LeftY };

enum class PointerPhase : uint8_t { Began, Moved, Stationary, Ended };

// Names used by scripts: "a".."z", "up", "down", "left", "right", "space", "escape", "enter", "f3", "f11".
KeyCode KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

struct InputEvent {
    enum class Type : uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        KeyDown,
        KeyUp,
        GamepadAdded,
        GamepadRemoved,
        GamepadAxisMotion,
        GamepadButtonDown,
        GamepadButtonUp,
        FocusLost,  // the window lost focus: every held key, button and pointer is let go
        MouseHover, // the mouse moved with no button held (position), or left the window (pointerId -1)
    };
    Type type = Type::KeyDown;
    int pointerId = 0; // pointer events
    Vector2 position;  // pointer events: window pixels, origin top-left, y down
    KeyCode key = KeyCode::None;
    int gamepad = 0; // gamepad events: the pad's instance id
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0; // axis motion: -1..1, +y is down as on the pad
    GamepadButton button = GamepadButton::A;

    static InputEvent PointerDown(int id, Vector2 p) { return Pointer(Type::PointerDown, id, p); }
    static InputEvent PointerMove(int id, Vector2 p) { return Pointer(Type::PointerMove, id, p); }
    static InputEvent PointerUp(int id, Vector2 p) { return Pointer(Type::PointerUp, id, p); }
    static InputEvent Hover(Vector2 p) { return Pointer(Type::MouseHover, 0, p); }
    static InputEvent HoverLeft() { return Pointer(Type::MouseHover, -1, {}); }
    static InputEvent KeyDown(KeyCode k) {
        InputEvent e;
        e.type = Type::KeyDown;
        e.key = k;
        return e;
    }
    static InputEvent KeyUp(KeyCode k) {
        InputEvent e;
        e.type = Type::KeyUp;
        e.key = k;
        return e;
    }
    static InputEvent PadAdded(int pad) {
        InputEvent e;
        e.type = Type::GamepadAdded;
        e.gamepad = pad;
        return e;
    }
    static InputEvent PadRemoved(int pad) {
        InputEvent e;
        e.type = Type::GamepadRemoved;
        e.gamepad = pad;
        return e;
    }
    static InputEvent PadAxis(int pad, GamepadAxis a, float v) {
        InputEvent e;
        e.type = Type::GamepadAxisMotion;
        e.gamepad = pad;
        e.axis = a;
        e.value = v;
        return e;
    }
    static InputEvent PadButton(int pad, GamepadButton b, bool down) {
        InputEvent e;
        e.type = down ? Type::GamepadButtonDown : Type::GamepadButtonUp;
        e.gamepad = pad;
        e.button = b;
        return e;
    }

private:
    static InputEvent Pointer(Type t, int id, Vector2 p) {
        InputEvent e;
        e.type = t;
        e.pointerId = id;
        e.position = p;
        return e;
    }
};

struct Pointer {
    int id = 0;            // 0 is the mouse; touches get 1, 2, ... in the order they go down
    Vector2 position;      // window pixels, origin top-left, y down
    Vector2 startPosition; // where it went down
    PointerPhase phase = PointerPhase::Began;
    bool cancelled = false; // ended because the window lost focus, not by a release
};

// What pointer handlers receive. On Began a handler returns true to take the
// pointer; every later event of that pointer then goes to it alone.
struct PointerEvent {
    int pointerId = 0;
    Vector2 position;
    PointerPhase phase = PointerPhase::Began;
    bool cancelled = false;
};

class Input {
public:
    using PointerHandler = std::function<bool(const PointerEvent&)>;

    // Sets the engine's input hook, listens to SDL's events and opens the gamepad
    // subsystem (not when headless).
    static void Install(Engine& engine);
    static void Uninstall(Engine& engine);
    // Back to nothing held, no pointers, no pads, empty queue. Handlers stay.
    static void Reset();

    // [SECTION] Feeding
    // The SDL event handler; returns true when the event was an input event.
    static bool HandleSdlEvent(const SDL_Event& e);
    // Queues an event exactly as a translated SDL event would be.
    static void Inject(const InputEvent& e);
    // The input hook: clears the last frame's down/up flags, applies the queued
    // events in order, routes pointers, then raises OnInputProcessed.
    static void Update();

    // [SECTION] Keyboard
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key); // went down this frame
    static bool GetKeyUp(KeyCode key);   // went up this frame

    // [SECTION] Pointers
    static const std::vector<Pointer>& Pointers(); // ended ones stay listed for the frame they end in
    static const Pointer* FindPointer(int id);
    // Pointer routing: handlers see a new pointer from the highest priority down.
    static int AddPointerHandler(PointerHandler handler, int priority);
    static void RemovePointerHandler(int id);
    // The handler id that took this pointer, or 0.
    static int PointerOwner(int pointerId);

    // Where the mouse is, pressed or not, for hover highlights; false when it is
    // outside the window or the last pointer was a finger (touch has no hover).
    static bool MousePosition(Vector2& out);

    // [SECTION] Gamepads
    static int GamepadCount();
    static bool GetButton(GamepadButton b);     // held on any pad
    static bool GetButtonDown(GamepadButton b); // went down this frame on any pad
    // The left stick of the first pad off centre, +y up, length <= 1, zero inside the dead zone.
    static Vector2 LeftStick();
    static void SetStickDeadZone(float deadZone) { s_stickDeadZone = deadZone; }
    static float StickDeadZone() { return s_stickDeadZone; }

    // Raised at the end of Update, after every queued event has been applied.
    static inline Event<> OnInputProcessed;

    // [SECTION] Recording and replay
    // The source sees the frame's queued events before they are applied and may
    // replace them (a replay puts the recorded ones in place of the live ones);
    // the tap sees the events the frame applies, in order (a recorder keeps them).
    using FrameEvents = std::vector<InputEvent>;
    static void SetFrameSource(std::function<void(FrameEvents&)> source);
    static void SetFrameTap(std::function<void(const FrameEvents&)> tap);
    // Lets go of everything held (keys, pad buttons, pointers, which end as
    // cancelled) without this frame's down and up flags, so that a recorded run
    // and its replay start from the same input whatever was held before.
    static void Settle();
    struct PadStick {
        int id = 0;
        Vector2 stick; // raw, +y down
    };
    // The pads known and where their sticks rest; a replay puts them back.
    static std::vector<PadStick> Pads();
    static void SetPads(const std::vector<PadStick>& pads);

private:
    static void Apply(const InputEvent& e);
    static void RoutePointer(const PointerEvent& e);
    static inline float s_stickDeadZone = 0.2f;
};

} // namespace horde
