// Keyboard, pointer and gamepad state, and the movement stick fed by all three.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"

namespace horde {
namespace {

// Drives the input state and the movement stick with made-up events, one engine frame at a time.
// Events enter through Input::Inject or Input::HandleSdlEvent and are read back after the next
// frame, while the stick's own events are written as short strings to the fixture's log. Tests
// mostly compare that log as a whole, so an extra, missing or reordered event fails them. The
// stick's axis arithmetic and the key names are tested as plain functions, without an engine.
constexpr double kFrame = 1.0 / 60.0;

// Axes are compared as text with two decimals, so 0.70711 reads "0.71". JoystickKeys builds its
// expected entries with this same function, which keeps the rounding equal on both sides.
std::string Fmt(Vector2 v) {
    char b[48];
    // Adding +0.0f turns a negative zero, such as a flipped y of 0 can give, into a positive one
    // and leaves other values as they are.
    std::snprintf(b, sizeof b, "(%.2f,%.2f)", v.x + 0.0f, v.y + 0.0f); // no "-0.00"
    return b;
}

class InputFixture : public ::testing::Test {
protected:
    // The subscriptions come last, so whatever the resets or Install might raise cannot end up in
    // the log.
    void SetUp() override {
        Platform::Init({true});
        Input::Reset();
        Joystick::Reset();
        Input::Install(engine);
        subs.push_back(Joystick::OnJoystickStart.Subscribe([this] { log.push_back("start"); }));
        subs.push_back(Joystick::OnJoystickMove.Subscribe([this](Vector2 a) { log.push_back("move" + Fmt(a)); }));
        subs.push_back(Joystick::OnJoystickEnd.Subscribe([this] { log.push_back("end"); }));
        subs.push_back(Joystick::OnSpace.Subscribe([this] { log.push_back("space"); }));
        subs.push_back(Joystick::OnPauseRequest.Subscribe([this] { log.push_back("pause"); }));
        subs.push_back(Joystick::OnSubmit.Subscribe([this] { log.push_back("submit"); }));
    }
    // The engine is a member and outlives this call, so Input can still be taken off it here.
    void TearDown() override {
        Input::Uninstall(engine);
        Platform::Shutdown();
    }
    void Frame() { engine.Frame(kFrame); }
    // The frame is what makes an injected event visible. A test that needs several events in the
    // same frame calls Inject for each and then Frame once.
    void Send(const InputEvent& e) {
        Input::Inject(e);
        Frame();
    }
    using Log = std::vector<std::string>;

    Engine engine;
    std::vector<Subscription> subs;
    Log log;
};

// [SECTION] Keyboard and pointer state

TEST_F(InputFixture, KeyDownAndUpLastOneFrame) {
    Send(InputEvent::KeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    // A frame without events: the held state stays, the pressed state is gone.
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    Send(InputEvent::KeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));

    // A tap inside one frame still shows as down and up in that frame.
    Input::Inject(InputEvent::KeyDown(KeyCode::Space));
    Input::Inject(InputEvent::KeyUp(KeyCode::Space));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

// The events are built by hand and passed straight to the handler, so no window or real device is
// needed.
TEST_F(InputFixture, SdlEventsTakeTheSamePathAsInjectedOnes) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_D;
    EXPECT_TRUE(Input::HandleSdlEvent(e));
    e.key.repeat = 1; // auto-repeat is not a new press
    Input::HandleSdlEvent(e);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    EXPECT_EQ(log, (Log{"start", "move(1.00,0.00)"}));

    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 100;
    m.button.y = 200;
    Input::HandleSdlEvent(m);
    SDL_Event synthetic = m; // the mouse event SDL makes from a touch
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    synthetic.button.x = 700;
    Input::HandleSdlEvent(synthetic);
    Frame();
    // A touch also reaches SDL programs as a mouse event marked SDL_TOUCH_MOUSEID. Taking both
    // would count one finger twice, so the marked event is ignored: one pointer remains, with id 0
    // for the left button, at x 100 and not 700.
    ASSERT_EQ(Input::Pointers().size(), 1u);
    EXPECT_EQ(Input::Pointers()[0].id, 0);
    EXPECT_EQ(Input::Pointers()[0].position, (Vector2{100, 200}));
    EXPECT_EQ(Input::Pointers()[0].phase, PointerPhase::Began);
}

// The phase is noted after each frame because it describes that frame alone: a pointer that does
// not move turns Stationary by itself.
TEST_F(InputFixture, PointerPhasesRunBeganMovedStationaryEnded) {
    std::vector<PointerPhase> seen;
    Send(InputEvent::PointerDown(3, {10, 10}));
    seen.push_back(Input::FindPointer(3)->phase);
    Send(InputEvent::PointerMove(3, {20, 10}));
    seen.push_back(Input::FindPointer(3)->phase);
    Frame();
    seen.push_back(Input::FindPointer(3)->phase);
    Send(InputEvent::PointerUp(3, {25, 10}));
    seen.push_back(Input::FindPointer(3)->phase);
    EXPECT_EQ(seen, (std::vector<PointerPhase>{PointerPhase::Began, PointerPhase::Moved, PointerPhase::Stationary,
                                               PointerPhase::Ended}));
    // A released pointer stays listed for the frame of its release, so its start can still be
    // read. The frame after drops it and FindPointer returns null.
    EXPECT_EQ(Input::FindPointer(3)->startPosition, (Vector2{10, 10}));
    Frame();
    EXPECT_EQ(Input::FindPointer(3), nullptr);
}

// [SECTION] The on-screen stick

struct AxisCase {
    const char* name;
    Vector2 pointer; // origin (500, 500), radius 100, dead zone 0.2
    Vector2 axis;
};

class JoystickAxis : public ::testing::TestWithParam<AxisCase> {};

// The offset is divided by the radius and y is flipped, since screen y grows downwards: (440, 580)
// is (-60, 80) from the origin and gives (-0.6, -0.8). The offset (15, -10) is about 18 long,
// under the dead zone's 20, and gives zero. Past the dead zone the value is not rescaled: 21
// pixels give 0.21.
TEST_P(JoystickAxis, FromThePointerOffset) {
    const AxisCase& c = GetParam();
    Vector2 a = Joystick::AxisFor({500, 500}, c.pointer, 100, 0.2f);
    EXPECT_NEAR(a.x, c.axis.x, 1e-4f) << c.name;
    EXPECT_NEAR(a.y, c.axis.y, 1e-4f) << c.name;
    EXPECT_LE(a.Magnitude(), 1.0f + 1e-5f);
}

// The far diagonal is (300, -300) from the origin. Limiting each axis by itself would give (1, 1);
// shortening the vector to length 1 gives 0.70711 on both and keeps the angle.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickAxis,
    testing::Values(AxisCase{"at the origin", {500, 500}, {0, 0}}, AxisCase{"inside the dead zone", {515, 490}, {0, 0}},
                    AxisCase{"just past the dead zone", {521, 500}, {0.21f, 0}},
                    AxisCase{"half right", {550, 500}, {0.5f, 0}},
                    AxisCase{"up on screen is +y", {500, 430}, {0, 0.7f}},
                    AxisCase{"down-left", {440, 580}, {-0.6f, -0.8f}},
                    AxisCase{"far right clamps to 1", {900, 500}, {1, 0}},
                    AxisCase{"far diagonal keeps its direction", {800, 200}, {0.70711f, 0.70711f}}),
    [](const testing::TestParamInfo<AxisCase>& i) {
        std::string n = i.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "down-left"
        // becomes "down_left". Names must still differ after that. The cast matters because
        // isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Six sends give five log entries. Touching down raises start without a move, as the offset is
// still zero, and the repeated position raises nothing.
TEST_F(InputFixture, PointerStickRaisesStartMovesAndEndInOrder) {
    Joystick::SetRadius(100);
    Joystick::SetDeadZone(0.2f);
    Send(InputEvent::PointerDown(1, {500, 500}));
    EXPECT_TRUE(Joystick::IsActive());
    EXPECT_TRUE(Joystick::Visible());
    Send(InputEvent::PointerMove(1, {550, 500}));
    Send(InputEvent::PointerMove(1, {550, 500})); // no change: no event
    Send(InputEvent::PointerMove(1, {500, 300}));
    EXPECT_EQ(Joystick::KnobPosition(), (Vector2{500, 400})); // held at the rim
    EXPECT_EQ(Joystick::BasePosition(), (Vector2{500, 500}));
    Send(InputEvent::PointerMove(1, {505, 505})); // back inside the dead zone
    // The knob follows the finger even where the axis is zero: (5, 5) is about 7 long, well inside
    // the dead zone of 20.
    EXPECT_EQ(Joystick::KnobPosition(), (Vector2{505, 505}));
    Send(InputEvent::PointerUp(1, {505, 505}));
    // Coming back into the dead zone sends one zero move but does not end the stick; only the
    // release does, and it adds no zero move of its own.
    EXPECT_EQ(log, (Log{"start", "move(0.50,0.00)", "move(0.00,1.00)", "move(0.00,0.00)", "end"}));
    EXPECT_FALSE(Joystick::IsActive());
    EXPECT_FALSE(Joystick::Visible());
    EXPECT_EQ(Joystick::Axis(), Vector2{});
}

TEST_F(InputFixture, ASecondFingerDoesNotMoveTheStick) {
    Joystick::SetRadius(100);
    Send(InputEvent::PointerDown(1, {500, 500}));
    Send(InputEvent::PointerDown(2, {100, 100}));
    // An owner of 0 means that nobody has claimed the pointer. The stick claims the first finger,
    // so the second one's move and release below neither steer nor end it.
    EXPECT_NE(Input::PointerOwner(1), 0);
    EXPECT_EQ(Input::PointerOwner(2), 0);
    Send(InputEvent::PointerMove(2, {300, 100}));
    Send(InputEvent::PointerUp(2, {300, 100}));
    EXPECT_EQ(log, (Log{"start"}));
}

struct KeyCase {
    const char* name;
    std::vector<KeyCode> keys;
    Vector2 axis; // zero: the stick must not start
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one InputFixture already has.
class JoystickKeys : public InputFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(JoystickKeys, HeldKeysGiveThisAxis) {
    const KeyCase& c = GetParam();
    // All keys go down before a single frame, so a diagonal shows up as one move and not as one
    // for each key.
    for (KeyCode k : c.keys)
        Input::Inject(InputEvent::KeyDown(k));
    Frame();
    // Opposite keys cancel out and the stick never starts, so there is no end to wait for either.
    if (c.axis == Vector2{}) {
        EXPECT_TRUE(log.empty()) << c.name;
        return;
    }
    EXPECT_EQ(log, (Log{"start", "move" + Fmt(c.axis)})) << c.name;
    EXPECT_EQ(Joystick::Source(), JoystickSource::Keyboard);
    EXPECT_NEAR(Joystick::Axis().Magnitude(), 1.0f, 1e-5f) << "diagonals are normalised";
    for (KeyCode k : c.keys)
        Input::Inject(InputEvent::KeyUp(k));
    Frame();
    EXPECT_EQ(log.back(), "end");
}

// S with Down still gives a length of 1: two keys for the same direction do not add up.
INSTANTIATE_TEST_SUITE_P(Cases, JoystickKeys,
                         testing::Values(KeyCase{"W", {KeyCode::W}, {0, 1}}, KeyCase{"S", {KeyCode::S}, {0, -1}},
                                         KeyCase{"Left", {KeyCode::Left}, {-1, 0}}, KeyCase{"D", {KeyCode::D}, {1, 0}},
                                         KeyCase{"WD", {KeyCode::W, KeyCode::D}, {0.70711f, 0.70711f}},
                                         KeyCase{"UpLeft", {KeyCode::Up, KeyCode::Left}, {-0.70711f, 0.70711f}},
                                         KeyCase{"SandDown", {KeyCode::S, KeyCode::Down}, {0, -1}},
                                         KeyCase{"AandD", {KeyCode::A, KeyCode::D}, {0, 0}}),
                         [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

// One start and one end enclose the whole change of direction. Letting go of the last key raises
// end directly, without a zero move before it.
TEST_F(InputFixture, KeysChangingDirectionMoveWithoutRestarting) {
    Send(InputEvent::KeyDown(KeyCode::W));
    Send(InputEvent::KeyDown(KeyCode::D));
    Send(InputEvent::KeyUp(KeyCode::W));
    Send(InputEvent::KeyUp(KeyCode::D));
    EXPECT_EQ(log, (Log{"start", "move(0.00,1.00)", "move(0.71,0.71)", "move(1.00,0.00)", "end"}));
}

TEST_F(InputFixture, GamepadStickFeedsTheSameEvents) {
    Send(InputEvent::PadAdded(7));
    EXPECT_EQ(Input::GamepadCount(), 1);
    // Unlike a finger, which starts the stick on touch, a pad starts it only once the push leaves
    // the dead zone.
    Send(InputEvent::PadAxis(7, GamepadAxis::LeftX, 0.1f)); // inside the stick's dead zone
    EXPECT_TRUE(log.empty());
    // Both axes change within one frame; a frame between them would log an extra move for the x
    // axis alone.
    Input::Inject(InputEvent::PadAxis(7, GamepadAxis::LeftX, 0.6f));
    Input::Inject(InputEvent::PadAxis(7, GamepadAxis::LeftY, -0.8f)); // pushed up: SDL's y is down
    Frame();
    EXPECT_EQ(Joystick::Source(), JoystickSource::Gamepad);
    Send(InputEvent::PadAxis(7, GamepadAxis::LeftY, 0.8f));
    // Unplugging the pad mid-push lets go of the stick rather than leaving the hero running.
    Send(InputEvent::PadRemoved(7));
    EXPECT_EQ(log, (Log{"start", "move(0.60,0.80)", "move(0.60,-0.80)", "end"}));
    EXPECT_EQ(Input::GamepadCount(), 0);
}

// The finger wins over the held key as soon as it touches down, and its offset is zero then, hence
// move(0.00,0.00). Its release hands the stick back to W. Listeners see a single start and a
// single end across both changes of source.
TEST_F(InputFixture, AFingerTakesOverFromTheKeysWithoutASecondStart) {
    Joystick::SetRadius(100);
    Send(InputEvent::KeyDown(KeyCode::W));
    Send(InputEvent::PointerDown(1, {500, 500}));
    Send(InputEvent::PointerMove(1, {600, 500}));
    Send(InputEvent::PointerUp(1, {600, 500})); // the key is still held: back to it
    Send(InputEvent::KeyUp(KeyCode::W));
    EXPECT_EQ(log, (Log{"start", "move(0.00,1.00)", "move(0.00,0.00)", "move(1.00,0.00)", "move(0.00,1.00)", "end"}));
}

TEST_F(InputFixture, LosingFocusLetsGoOfEverything) {
    Joystick::SetRadius(100);
    Send(InputEvent::KeyDown(KeyCode::W));
    // A focus loss carries no data, so a default event with its type set is enough.
    InputEvent lost;
    lost.type = InputEvent::Type::FocusLost;
    Send(lost);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // The key was never released by an event, yet the stick ends: the focus loss clears the held
    // key itself.
    EXPECT_EQ(log.back(), "end");
    Send(InputEvent::PointerDown(1, {500, 500}));
    Send(lost);
    EXPECT_EQ(log.back(), "end");
    // The pointer can still be found in this frame, and the flag lets a reader tell a lost pointer
    // from a finger lifted on purpose.
    EXPECT_TRUE(Input::FindPointer(1)->cancelled);
}

TEST_F(InputFixture, DisabledStickEndsAndIgnoresPointersAndKeys) {
    Send(InputEvent::PointerDown(1, {500, 500}));
    Joystick::SetEnabled(false);
    // No frame has run since SetEnabled, so the end is raised inside that call.
    EXPECT_EQ(log, (Log{"start", "end"}));
    Send(InputEvent::PointerMove(1, {600, 500}));
    Send(InputEvent::PointerDown(2, {500, 500}));
    Send(InputEvent::KeyDown(KeyCode::W));
    EXPECT_EQ(log, (Log{"start", "end"}));
    EXPECT_EQ(Input::PointerOwner(2), 0);
    Joystick::SetEnabled(true);
    Frame(); // the key still held now steers
    // Both pointers are still down as well, but the stick does not pick them up again: the axis is
    // the one of the W key.
    EXPECT_EQ(log, (Log{"start", "end", "start", "move(0.00,1.00)"}));
}

struct ActionCase {
    const char* name;
    InputEvent press;
    const char* action;
};

class JoystickActions : public InputFixture, public ::testing::WithParamInterface<ActionCase> {};

// The comparison is with a log of exactly one entry, so the press must neither repeat on the
// second frame nor start the stick.
TEST_P(JoystickActions, KeyOrButtonRaisesTheAction) {
    Send(GetParam().press);
    Frame(); // held, not pressed again
    EXPECT_EQ(log, (Log{GetParam().action}));
}

// Pad 0 is not announced with PadAdded first, so its buttons have to count without that.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickActions,
    testing::Values(ActionCase{"Space", InputEvent::KeyDown(KeyCode::Space), "space"},
                    ActionCase{"Escape", InputEvent::KeyDown(KeyCode::Escape), "pause"},
                    ActionCase{"PadStart", InputEvent::PadButton(0, GamepadButton::Start, true), "pause"},
                    ActionCase{"Enter", InputEvent::KeyDown(KeyCode::Enter), "submit"},
                    ActionCase{"PadA", InputEvent::PadButton(0, GamepadButton::A, true), "submit"}),
    [](const testing::TestParamInfo<ActionCase>& i) { return std::string(i.param.name); });

TEST(KeyNames, RoundTripAndRefuseUnknown) {
    // The loop walks the enum's values from A up to Count, so a key added in that range needs a
    // name of its own that maps back to it. Two keys sharing a name would fail for one of them.
    for (int k = int(KeyCode::A); k < int(KeyCode::Count); ++k)
        EXPECT_EQ(KeyFromName(KeyName(KeyCode(k))), KeyCode(k)) << KeyName(KeyCode(k));
    EXPECT_EQ(KeyFromName("tab"), KeyCode::None);
    EXPECT_EQ(KeyFromName("W"), KeyCode::None); // names are lower case
}

} // namespace
} // namespace horde
