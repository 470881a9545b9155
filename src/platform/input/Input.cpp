/*
 * Turns SDL events and injected events into input state that the game can poll once per frame.
 * HandleSdlEvent translates and queues; nothing changes until Update drains the queue, lets a
 * frame source and a tap see the batch, and hands the events in order to Apply. Apply edits the
 * shared State and passes pointer events through RoutePointer, which gives each press to one
 * handler until it ends. Install hooks Update into the engine, so queries between two updates see
 * one fixed snapshot of keys, pointers and pads.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <map>
#include <utility>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/input/Joystick.h"
#include "platform/render/Window.h"

namespace horde {
namespace {

constexpr size_t kKeyCount = size_t(KeyCode::Count);
constexpr size_t kButtonCount = size_t(GamepadButton::Count);
constexpr int kSdlHandlerPriority = 50;

// held lasts as long as the button does; down marks a press for one frame, until the next Update
// clears it.
struct Pad {
    int id = 0;
    Vector2 stick; // raw, -1..1, +y down as SDL reports it
    std::bitset<kButtonCount> held, down;
};

struct HandlerEntry {
    int id;
    int priority;
    Input::PointerHandler fn;
};

// Reset replaces this whole struct, so whatever must outlive a Reset is kept outside it or, like
// controllers, carried over by hand.
struct State {
    std::vector<InputEvent> queue;
    // held persists between frames, while down and up are cleared at the start of each Update. A
    // key pressed and released within one frame ends with held false but both down and up set.
    std::bitset<kKeyCount> held, down, up;
    std::vector<Pointer> pointers;
    std::vector<Pad> pads;
    std::map<int, int> owners; // pointer id -> handler id
    // SDL side: open controllers and the finger -> pointer id map.
    std::map<int, SDL_GameController*> controllers;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    // Starts at 1 because pointer 0 is the mouse.
    int nextFingerPointer = 1;
    bool mouseInside = false; // hover: the mouse is over the window and was the last pointer used
    Vector2 mouse;
};

// Built on the first call, so code that runs during static initialisation also gets a constructed
// state.
State& S() {
    static State s;
    return s;
}

// Sorted by descending priority, which RoutePointer relies on. It lives outside State, so handlers
// survive a Reset.
std::vector<HandlerEntry>& Handlers() {
    static std::vector<HandlerEntry> h;
    return h;
}
// Ids start at 1, which leaves 0 free to mean "no owner" in PointerOwner.
int g_nextHandlerId = 1;
int g_sdlHandlerId = 0;
std::function<void(Input::FrameEvents&)> g_frameSource;
std::function<void(const Input::FrameEvents&)> g_frameTap;

// Searched in both directions, by KeyFromName and KeyName; letters are computed there instead of
// listed.
constexpr std::array<std::pair<std::string_view, KeyCode>, 9> kNamedKeys{{
    {"up", KeyCode::Up},
    {"down", KeyCode::Down},
    {"left", KeyCode::Left},
    {"right", KeyCode::Right},
    {"space", KeyCode::Space},
    {"escape", KeyCode::Escape},
    {"enter", KeyCode::Enter},
    {"f3", KeyCode::F3},
    {"f11", KeyCode::F11},
}};

// The letter arithmetic needs A to Z to be consecutive in both enums: SDL_SCANCODE_D is 3 past A,
// giving KeyCode::A + 3. Scancodes name physical positions, so the result does not follow the
// keyboard layout.
KeyCode FromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return KeyCode(uint8_t(KeyCode::A) + (sc - SDL_SCANCODE_A));
    switch (sc) {
    case SDL_SCANCODE_UP:
        return KeyCode::Up;
    case SDL_SCANCODE_DOWN:
        return KeyCode::Down;
    case SDL_SCANCODE_LEFT:
        return KeyCode::Left;
    case SDL_SCANCODE_RIGHT:
        return KeyCode::Right;
    case SDL_SCANCODE_SPACE:
        return KeyCode::Space;
    case SDL_SCANCODE_ESCAPE:
        return KeyCode::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return KeyCode::Enter;
    case SDL_SCANCODE_F3:
        return KeyCode::F3;
    case SDL_SCANCODE_F11:
        return KeyCode::F11;
    default:
        return KeyCode::None;
    }
}

// On false, out is left unwritten, so callers must test the result before using it.
bool FromSdlButton(Uint8 b, GamepadButton& out) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        out = GamepadButton::A;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = GamepadButton::B;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = GamepadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = GamepadButton::DPadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = GamepadButton::DPadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = GamepadButton::DPadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = GamepadButton::DPadRight;
        return true;
    default:
        return false;
    }
}

// Mouse coordinates are in window points; drawing is in drawable pixels (they
// differ on high-density screens).
Vector2 MouseToPixels(int x, int y) {
    // The scale stays 1 without a window, a renderer or a usable window size. Otherwise a window
    // 800 points wide and 1600 pixels wide gives sx = 2, so x = 100 becomes 200.
    float sx = 1, sy = 1;
    if (SDL_Window* w = Window::Native(); w && Window::Renderer()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = float(Window::Width()) / float(ww);
            sy = float(Window::Height()) / float(wh);
        }
    }
    return {float(x) * sx, float(y) * sy};
}

// Touch coordinates are 0..1 of the window.
Vector2 TouchToPixels(float x, float y) {
    int w = Window::Width(), h = Window::Height();
    // Without a window size there is nothing to scale by, so the 0..1 values come back unchanged.
    if (w <= 0 || h <= 0) return {x, y};
    return {x * float(w), y * float(h)};
}

// Points into the pointers vector, so the result must not be kept across an insertion or removal
// there.
Pointer* FindPointerMut(int id) {
    for (auto& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

Pad* FindPad(int id) {
    for (auto& p : S().pads)
        if (p.id == id) return &p;
    return nullptr;
}

} // namespace

// Accepts lower case only: "a" is found, "A" gives None, as does any unknown name.
KeyCode KeyFromName(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return KeyCode(uint8_t(KeyCode::A) + (name[0] - 'a'));
    for (auto& [n, k] : kNamedKeys)
        if (n == name) return k;
    return KeyCode::None;
}

std::string_view KeyName(KeyCode key) {
    // Static storage keeps the one-letter view returned below valid after the call.
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
    if (key >= KeyCode::A && key <= KeyCode::Z) return kLetters.substr(size_t(key) - size_t(KeyCode::A), 1);
    for (auto& [n, k] : kNamedKeys)
        if (k == key) return n;
    return "none";
}

// [SECTION] Installing

void Input::Install(Engine& engine) {
    if (!Platform::IsHeadless() && SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); // without pads the game still plays: failure is not fatal
    // The id doubles as an installed flag, so a second Install does not add a second SDL handler.
    if (!g_sdlHandlerId) g_sdlHandlerId = Platform::AddEventHandler(&Input::HandleSdlEvent, kSdlHandlerPriority);
    Joystick::Install();
    engine.Hooks().input = [] { Input::Update(); };
}

void Input::Uninstall(Engine& engine) {
    engine.Hooks().input = nullptr;
    Joystick::Uninstall();
    if (g_sdlHandlerId) Platform::RemoveEventHandler(g_sdlHandlerId);
    g_sdlHandlerId = 0;
    // Controllers must be closed and cleared before Reset, which deliberately carries open ones
    // over.
    for (auto& [id, gc] : S().controllers)
        SDL_GameControllerClose(gc);
    S().controllers.clear();
    Reset();
}

// Open controllers are moved across because dropping the map would lose their SDL handles without
// closing them. The pads list is emptied, but Apply creates an entry again at a pad's next axis or
// button event. Presses in progress vanish without an Ended event; Settle is the call that tells
// handlers.
void Input::Reset() {
    auto controllers = std::move(S().controllers);
    S() = State{};
    S().controllers = std::move(controllers);
}

// [SECTION] Feeding

bool Input::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Apply ignores a repeat while the key is held, but FocusLost clears held, and a repeat
        // arriving after that would count as a new press.
        if (e.key.repeat) return true;
        KeyCode k = FromScancode(e.key.keysym.scancode);
        if (k != KeyCode::None) Inject(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches also arrive as synthetic mouse events; the finger events are the real ones.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        Inject(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(0, MouseToPixels(e.button.x, e.button.y))
                                             : InputEvent::PointerUp(0, MouseToPixels(e.button.x, e.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        if (e.motion.state & SDL_BUTTON_LMASK)
            Inject(InputEvent::PointerMove(0, MouseToPixels(e.motion.x, e.motion.y)));
        else
            Inject(InputEvent::Hover(MouseToPixels(e.motion.x, e.motion.y))); // a resting mouse: hover only
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true; // synthetic touches made from the mouse
        auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
        Vector2 p = TouchToPixels(e.tfinger.x, e.tfinger.y);
        auto& fingers = S().fingers;
        if (e.type == SDL_FINGERDOWN) {
            // A new id per touch keeps two quick taps in one frame apart, even if SDL reuses the
            // finger id: the first can still be listed as Ended while the second is Began.
            int id = S().nextFingerPointer++;
            fingers[key] = id;
            Inject(InputEvent::PointerDown(id, p));
            return true;
        }
        auto it = fingers.find(key);
        if (it == fingers.end()) return true; // went down before we listened
        if (e.type == SDL_FINGERMOTION) {
            Inject(InputEvent::PointerMove(it->second, p));
        } else {
            Inject(InputEvent::PointerUp(it->second, p));
            fingers.erase(it);
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
        // For an added device, which is a device index; the removed, axis and button events carry
        // the instance id. The map and the pads are therefore keyed by the instance id read from
        // the opened controller.
        SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
        if (!gc) return true;
        int id = int(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)));
        if (S().controllers.count(id)) {
            SDL_GameControllerClose(gc); // already open: SDL can announce a pad twice at start-up
            return true;
        }
        S().controllers[id] = gc;
        Inject(InputEvent::PadAdded(id));
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        int id = int(e.cdevice.which);
        if (auto it = S().controllers.find(id); it != S().controllers.end()) {
            SDL_GameControllerClose(it->second);
            S().controllers.erase(it);
        }
        Inject(InputEvent::PadRemoved(id));
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        GamepadAxis a;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            a = GamepadAxis::LeftX;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            a = GamepadAxis::LeftY;
        else
            return true;
        // SDL's range is lopsided: -32768 / 32767 is slightly below -1, so the clamp is needed.
        Inject(InputEvent::PadAxis(int(e.caxis.which), a, std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f)));
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        GamepadButton b;
        if (FromSdlButton(e.cbutton.button, b))
            Inject(InputEvent::PadButton(int(e.cbutton.which), b, e.type == SDL_CONTROLLERBUTTONDOWN));
        return true;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) Inject(InputEvent::HoverLeft());
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Queued like any other event, so input that arrived before the focus loss is still
            // applied first.
            InputEvent lost;
            lost.type = InputEvent::Type::FocusLost;
            Inject(lost);
        }
        return false; // the window module wants these too
    default:
        return false;
    }
}

// Only queues: queries do not change until the next Update.
void Input::Inject(const InputEvent& e) { S().queue.push_back(e); }

void Input::Update() {
    State& s = S();
    // One-frame flags are cleared before the new events are applied, so they last from this Update
    // to the next.
    s.down.reset();
    s.up.reset();
    for (auto& p : s.pads)
        p.down.reset();
    // Ended pointers were kept through the previous frame so that polling code could see the
    // release; now they go.
    std::erase_if(s.pointers, [](const Pointer& p) { return p.phase == PointerPhase::Ended; });
    for (auto& p : s.pointers)
        p.phase = PointerPhase::Stationary;

    // Handlers may inject more (a scripted tap on a button that opens a screen): those wait for the next frame.
    std::vector<InputEvent> events;
    events.swap(s.queue);
    // The source may rewrite the batch, and the tap runs after it, so the tap sees exactly the
    // events that are about to be applied.
    if (g_frameSource) g_frameSource(events);
    if (g_frameTap) g_frameTap(events);
    for (auto& e : events)
        Apply(e);
    OnInputProcessed.Raise();
}

// [SECTION] Recording and replay

void Input::SetFrameSource(std::function<void(FrameEvents&)> source) { g_frameSource = std::move(source); }
void Input::SetFrameTap(std::function<void(const FrameEvents&)> tap) { g_frameTap = std::move(tap); }

// Ends every press as cancelled, so the owning handlers can let go, then clears keys and buttons
// without setting any up flags. Unlike Reset it keeps the queue, the pads with their stick
// positions, and the hover state.
void Input::Settle() {
    State& s = S();
    for (auto& p : s.pointers)
        if (p.phase != PointerPhase::Ended) {
            p.phase = PointerPhase::Ended;
            p.cancelled = true;
            RoutePointer({p.id, p.position, PointerPhase::Ended, true});
        }
    s.pointers.clear();
    s.owners.clear();
    s.held.reset();
    s.down.reset();
    s.up.reset();
    for (auto& p : s.pads) {
        p.held.reset();
        p.down.reset();
    }
}

std::vector<Input::PadStick> Input::Pads() {
    std::vector<PadStick> out;
    for (auto& p : S().pads)
        out.push_back({p.id, p.stick});
    return out;
}

// Restores ids and sticks only; every button starts as released.
void Input::SetPads(const std::vector<PadStick>& pads) {
    S().pads.clear();
    for (auto& p : pads)
        S().pads.push_back({p.id, p.stick, {}, {}});
}

void Input::Apply(const InputEvent& e) {
    State& s = S();
    using T = InputEvent::Type;
    // The pointer is updated before routing, so a handler that looks it up already finds it Ended
    // at its final position.
    auto endPointer = [&](Pointer& p, Vector2 at, bool cancelled) {
        p.position = at;
        p.phase = PointerPhase::Ended;
        p.cancelled = cancelled;
        RoutePointer({p.id, at, PointerPhase::Ended, cancelled});
    };
    // The mouse is pointer 0; a finger going down ends the hover (touch has none).
    if (e.type == T::PointerDown || e.type == T::PointerMove || e.type == T::PointerUp) {
        s.mouseInside = e.pointerId == 0;
        if (e.pointerId == 0) s.mouse = e.position;
    }
    switch (e.type) {
    case T::MouseHover:
        // A hover event with a nonzero pointer id ends the hover, since only the mouse, pointer 0,
        // can rest over the window.
        s.mouseInside = e.pointerId == 0;
        s.mouse = e.position;
        break;
    case T::PointerDown: {
        if (Pointer* old = FindPointerMut(e.pointerId); old && old->phase != PointerPhase::Ended)
            endPointer(*old, old->position, true); // a lost release: the old press must not click
        // Also removes an entry with this id that ended earlier in the same frame, so an id is
        // listed once. Polling code then sees only the new press, while the handler that owned the
        // old one has already had its Ended.
        std::erase_if(s.pointers, [&](const Pointer& p) { return p.id == e.pointerId; });
        s.pointers.push_back({e.pointerId, e.position, e.position, PointerPhase::Began, false});
        RoutePointer({e.pointerId, e.position, PointerPhase::Began, false});
        break;
    }
    case T::PointerMove: {
        Pointer* p = FindPointerMut(e.pointerId);
        if (!p || p->phase == PointerPhase::Ended) break;
        p->position = e.position;
        // Began is kept for the whole frame, otherwise a press followed by a move in one batch
        // would never show as Began to polling code. Handlers still get the Moved event.
        if (p->phase != PointerPhase::Began) p->phase = PointerPhase::Moved;
        RoutePointer({p->id, e.position, PointerPhase::Moved, false});
        break;
    }
    case T::PointerUp:
    case T::PointerCancel: {
        Pointer* p = FindPointerMut(e.pointerId);
        // A release without a live press is dropped, such as one that follows a cancel from
        // FocusLost.
        if (!p || p->phase == PointerPhase::Ended) break;
        // A cancel keeps the last known position; only a real release moves the pointer to the
        // event's position.
        endPointer(*p, e.type == T::PointerUp ? e.position : p->position, e.type == T::PointerCancel);
        break;
    }
    case T::KeyDown:
        // The held test gives one down flag per press, however many KeyDown events arrive.
        if (e.key == KeyCode::None || s.held[size_t(e.key)]) break;
        s.held[size_t(e.key)] = true;
        s.down[size_t(e.key)] = true;
        break;
    case T::KeyUp:
        if (e.key == KeyCode::None || !s.held[size_t(e.key)]) break;
        s.held[size_t(e.key)] = false;
        s.up[size_t(e.key)] = true;
        break;
    case T::GamepadAdded:
        if (!FindPad(e.gamepad)) s.pads.push_back({e.gamepad, {}, {}, {}});
        break;
    case T::GamepadRemoved:
        std::erase_if(s.pads, [&](const Pad& p) { return p.id == e.gamepad; });
        break;
    case T::GamepadAxisMotion: {
        Pad* p = FindPad(e.gamepad);
        if (!p) {
            s.pads.push_back({e.gamepad, {}, {}, {}}); // a script may move a stick without announcing the pad
            // Taken after the push_back, which may move the vector's elements.
            p = &s.pads.back();
        }
        float v = std::clamp(e.value, -1.0f, 1.0f);
        if (e.axis == GamepadAxis::LeftX)
            p->stick.x = v;
        else
            p->stick.y = v;
        break;
    }
    case T::GamepadButtonDown:
    case T::GamepadButtonUp: {
        Pad* p = FindPad(e.gamepad);
        if (!p) {
            s.pads.push_back({e.gamepad, {}, {}, {}});
            p = &s.pads.back();
        }
        size_t b = size_t(e.button);
        bool down = e.type == T::GamepadButtonDown;
        // Only a change from released to held sets down, and a release does not clear it, so a tap
        // that begins and ends within one frame is still reported by GetButtonDown.
        if (down && !p->held[b]) p->down[b] = true;
        p->held[b] = down;
        break;
    }
    case T::FocusLost:
        // Held keys are reported as released this frame; their own KeyUp, if it arrives later,
        // finds held false and does nothing.
        s.up |= s.held;
        s.held.reset();
        for (auto& p : s.pointers)
            if (p.phase != PointerPhase::Ended) endPointer(p, p.position, true);
        // Fingers still on the screen lose their ids, so their later motion and release are
        // ignored until they touch down again.
        s.fingers.clear();
        s.mouseInside = false;
        break;
    }
}

// [SECTION] Pointer routing

void Input::RoutePointer(const PointerEvent& e) {
    State& s = S();
    // A handler may add or remove handlers; walk a copy.
    auto handlers = Handlers();
    if (e.phase == PointerPhase::Began) {
        // The press is offered from the highest priority down, and the first handler to return
        // true owns the pointer until it ends. If 100 declines and 50 accepts, 10 is not asked. If
        // nobody accepts, the rest of the press is dropped below.
        for (auto& h : handlers)
            if (h.fn(e)) {
                s.owners[e.pointerId] = h.id;
                break;
            }
        return;
    }
    auto it = s.owners.find(e.pointerId);
    if (it == s.owners.end()) return;
    int owner = it->second;
    // Erased before the call because the handler may remove itself, which edits owners too;
    // PointerOwner already returns 0 inside that call.
    if (e.phase == PointerPhase::Ended) s.owners.erase(it);
    for (auto& h : handlers)
        if (h.id == owner) {
            h.fn(e);
            break;
        }
}

int Input::AddPointerHandler(PointerHandler handler, int priority) {
    int id = g_nextHandlerId++;
    auto& h = Handlers();
    h.push_back({id, priority, std::move(handler)});
    // The stable sort keeps handlers of equal priority in the order they were added.
    std::stable_sort(h.begin(), h.end(),
                     [](const HandlerEntry& a, const HandlerEntry& b) { return a.priority > b.priority; });
    return id;
}

void Input::RemovePointerHandler(int id) {
    std::erase_if(Handlers(), [id](const HandlerEntry& h) { return h.id == id; });
    // A press the removed handler owned becomes ownerless: its remaining events go nowhere instead
    // of passing to another handler.
    std::erase_if(S().owners, [id](const auto& kv) { return kv.second == id; });
}

int Input::PointerOwner(int pointerId) {
    auto it = S().owners.find(pointerId);
    return it == S().owners.end() ? 0 : it->second;
}

// [SECTION] Queries

bool Input::GetKey(KeyCode key) { return key != KeyCode::None && S().held[size_t(key)]; }
bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::None && S().down[size_t(key)]; }
bool Input::GetKeyUp(KeyCode key) { return key != KeyCode::None && S().up[size_t(key)]; }

// A reference to the live list, including pointers that ended this frame; the next Update changes
// its contents.
const std::vector<Pointer>& Input::Pointers() { return S().pointers; }

const Pointer* Input::FindPointer(int id) { return FindPointerMut(id); }

// On false, out keeps whatever the caller had in it.
bool Input::MousePosition(Vector2& out) {
    if (!S().mouseInside) return false;
    out = S().mouse;
    return true;
}

int Input::GamepadCount() { return int(S().pads.size()); }

// True if any pad holds the button; players are not told apart.
bool Input::GetButton(GamepadButton b) {
    for (auto& p : S().pads)
        if (p.held[size_t(b)]) return true;
    return false;
}

bool Input::GetButtonDown(GamepadButton b) {
    for (auto& p : S().pads)
        if (p.down[size_t(b)]) return true;
    return false;
}

// The first pad in list order whose stick is outside the dead zone wins, so an idle pad does not
// mask an active one. y is flipped to point up and the length is capped at 1: a raw (1, 1) becomes
// (1, -1), length about 1.41, and returns about (0.71, -0.71). Shorter vectors are returned
// unscaled.
Vector2 Input::LeftStick() {
    for (auto& p : S().pads) {
        Vector2 v{p.stick.x, -p.stick.y};
        float m = v.Magnitude();
        if (m <= s_stickDeadZone) continue;
        return m > 1 ? v / m : v;
    }
    return {};
}

} // namespace horde
