// Pointer routing between widgets and the movement stick, the widgets' own
// behaviour, and keyboard/gamepad focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiEvents.h"

namespace horde::ui {
namespace {

// Drives real widgets through injected pointer, key and pad events and checks what comes out:
// clicks, value changes, focus and whether the movement stick started. The fixture puts an engine,
// a canvas and the input system together; a test injects events, runs a frame so they are handled,
// then looks at the counters that the subscriptions fill. Pointer positions are screen pixels with
// y down, while widgets are placed in canvas units with y up. The last tests need no fixture, as
// they call the image geometry functions directly.
constexpr double kFrame = 1.0 / 60.0;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Init({true});
        // Input, stick and focus are reached through static calls rather than through the fixture,
        // so they are reset here to keep one test's state out of the next.
        Input::Reset();
        Joystick::Reset();
        FocusNavigation::Reset();
        Input::Install(engine);
        // Reference size = screen size: one canvas unit per pixel, y flipped.
        Canvas::SetScreenSize({1080, 1920});
        canvas = CreateCanvas();
        root = &canvas->gameObject();
        // Counting stick starts lets a test prove that a pointer was kept by the UI: the count
        // must not move.
        subs.push_back(Joystick::OnJoystickStart.Subscribe([this] { ++stickStarts; }));
    }
    void TearDown() override {
        // The engine is a member and is destroyed only after TearDown, so input is detached while
        // the engine still exists.
        Input::Uninstall(engine);
        UiEvents::Uninstall();
        Canvas::ClearScreenSize();
        Platform::Shutdown();
    }
    void Frame() { engine.Frame(kFrame); }
    // Press and release get a frame each, so a widget goes through its pressed state before the
    // release decides about the click.
    void Tap(Vector2 p, int id = 1) {
        Input::Inject(InputEvent::PointerDown(id, p));
        Frame();
        Input::Inject(InputEvent::PointerUp(id, p));
        Frame();
    }
    // The release matters as much as the press: it lets the same key count as a new press in the
    // next call, as when Down is sent twice in a row.
    void Key(KeyCode k) {
        Input::Inject(InputEvent::KeyDown(k));
        Frame();
        Input::Inject(InputEvent::KeyUp(k));
        Frame();
    }
    // A button whose clicks are counted in clicks[name].
    Button* MakeButton(GameObject& parent, const std::string& name, Vector2 center, Vector2 size = {200, 100}) {
        Button* b = CreateButton(parent, name, name);
        // Anchored to the parent's lower left corner with a centred pivot, the anchored position
        // is the button's middle. A centre of {900, 100} becomes {900, 1820} in canvas units and,
        // at the default size, covers screen x 800..1000 and y 50..150.
        b->rect()->AnchorAt({0, 0}, {0, 0}, size);
        b->rect()->SetPivot({0.5f, 0.5f});
        b->rect()->SetAnchoredPosition({center.x, 1920 - center.y}); // center given in screen pixels
        // The name is captured by value because the handler runs long after this call has
        // returned.
        subs.push_back(b->onClick.Subscribe([this, name] { clicks.push_back(name); }));
        return b;
    }

    // Declared first and so destroyed last, after the subscriptions and the counters below.
    Engine engine;
    Canvas* canvas = nullptr;
    GameObject* root = nullptr;
    std::vector<Subscription> subs;
    std::vector<std::string> clicks;
    int stickStarts = 0;
};

// [SECTION] Buttons against the stick

TEST_F(UiFixture, TapOnAButtonClicksItAndNeverStartsTheStick) {
    MakeButton(*root, "pause", {900, 100});
    Tap({900, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"pause"}));
    EXPECT_EQ(stickStarts, 0);
    EXPECT_FALSE(Joystick::IsActive());

    // The button starts at x 800, so 600 is clear of it; this also shows that the stick does work
    // when no widget is in the way.
    Tap({600, 100}); // beside it: the stick's
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(stickStarts, 1);
}

TEST_F(UiFixture, DragOnAButtonDoesNotSteerTheHero) {
    MakeButton(*root, "pause", {900, 100});
    Input::Inject(InputEvent::PointerDown(1, {900, 100}));
    Frame();
    EXPECT_TRUE(UiEvents::IsPointerOverUi(1));
    // The finger is now far outside the button, over empty screen, yet the press began on a
    // widget, so the stick must not take over halfway through the drag.
    Input::Inject(InputEvent::PointerMove(1, {500, 800}));
    Frame();
    EXPECT_EQ(stickStarts, 0);
    Input::Inject(InputEvent::PointerUp(1, {500, 800}));
    Frame();
    EXPECT_TRUE(clicks.empty()) << "released away from the button";
}

TEST_F(UiFixture, ClickOnlyOnReleaseInside) {
    Button* b = MakeButton(*root, "ok", {540, 960});
    Input::Inject(InputEvent::PointerDown(1, {540, 960}));
    Frame();
    EXPECT_TRUE(clicks.empty()) << "a press alone does not click";
    EXPECT_EQ(b->State(), SelectionState::Pressed);
    // The button covers x 440..640 and y 910..1010: {100, 100} is off it and {560, 970} is back on
    // it. Leaving drops the look but not the press, so coming back and releasing still clicks.
    Input::Inject(InputEvent::PointerMove(1, {100, 100}));
    Frame();
    EXPECT_EQ(b->State(), SelectionState::Normal) << "dragged off: the pressed look goes";
    // The move and the release share one frame, so both must be handled, in this order, before the
    // click is decided.
    Input::Inject(InputEvent::PointerMove(1, {560, 970}));
    Input::Inject(InputEvent::PointerUp(1, {560, 970}));
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok"}));
}

// One way to disable a button. A plain function pointer is enough, since the lambdas passed in
// capture nothing.
struct DisabledCase {
    const char* name;
    void (*disable)(Button&);
};

class DisabledButton : public UiFixture, public ::testing::WithParamInterface<DisabledCase> {};

TEST_P(DisabledButton, DoesNotClickButStillKeepsThePointer) {
    Button* b = MakeButton(*root, "buy", {540, 960});
    GetParam().disable(*b);
    Tap({540, 960});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(stickStarts, 0) << "a tap on a greyed-out button must not move the hero either";
    EXPECT_EQ(b->State(), SelectionState::Disabled);
    // Calls the button directly instead of going through a pointer, so the disabled state must be
    // checked there as well.
    b->Press();
    EXPECT_TRUE(clicks.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DisabledButton,
    testing::Values(
        DisabledCase{"NotInteractable", [](Button& b) { b.SetInteractable(false); }},
        DisabledCase{"GroupNotInteractable",
                     [](Button& b) {
                         // The group sits on the button's parent, here the canvas object, and the
                         // button itself is not touched: it has to take the disabled state from
                         // above.
                         b.gameObject().transform().parent()->gameObject().AddComponent<CanvasGroup>()->SetInteractable(
                             false);
                     }}),
    [](const testing::TestParamInfo<DisabledCase>& i) { return std::string(i.param.name); });

// The button is interactable again by the time of the release, and the release is inside it, so
// only a press forgotten at the moment of disabling keeps the click away.
TEST_F(UiFixture, DisabledWhileHeldDoesNotClickOnRelease) {
    Button* b = MakeButton(*root, "buy", {540, 960});
    Input::Inject(InputEvent::PointerDown(1, {540, 960}));
    Frame();
    b->SetInteractable(false);
    b->SetInteractable(true);
    Input::Inject(InputEvent::PointerUp(1, {540, 960}));
    Frame();
    EXPECT_TRUE(clicks.empty());
}

// [SECTION] Which widget gets the pointer

TEST_F(UiFixture, TheTopMostWidgetGetsThePointer) {
    // Both buttons have the same rectangle, so position cannot decide between them.
    MakeButton(*root, "under", {540, 960});
    Button* over = MakeButton(*root, "over", {540, 960}); // later sibling: drawn on top
    Tap({540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"over"}));

    over->gameObject().SetActive(false); // hidden widgets take nothing
    Tap({540, 960});
    EXPECT_EQ(clicks.back(), "under");

    over->gameObject().SetActive(true);
    // The button stays active and visible here; only its claim on the pointer is given up, and the
    // tap falls through to the one below.
    over->gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    Tap({540, 960});
    EXPECT_EQ(clicks.back(), "under");
}

// The popup is made before the hud, so hierarchy order would favour the hud; sort order 5 against
// 0 must override that.
TEST_F(UiFixture, AHigherCanvasWinsWhateverItsHierarchyOrder) {
    Canvas* popup = CreateCanvas("popup", {1080, 1920}, 0.5f, 5);
    Canvas* hud = CreateCanvas("hud", {1080, 1920}, 0.5f, 0);
    MakeButton(popup->gameObject(), "popup", {540, 960});
    MakeButton(hud->gameObject(), "hud", {540, 960});
    Tap({540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"popup"}));
}

TEST_F(UiFixture, PanelsBlockTheStickButLabelsDoNot) {
    Text* label = CreateText(*root, "score", "1234");
    // The label covers x 240..840 and y 660..1260, so the tap lands right on it and still has to
    // reach the stick.
    label->rect().AnchorAt({0.5f, 0.5f}, {0, 0}, {600, 600});
    Tap({540, 960});
    EXPECT_EQ(stickStarts, 1);
    Panel* panel = CreatePanel(*root, "backdrop");
    panel->rect().Stretch();
    Tap({540, 960});
    // Still 1 from the earlier tap on the label: the panel kept the second one.
    EXPECT_EQ(stickStarts, 1);
    EXPECT_EQ(UiEvents::Raycast({540, 960}), panel);
}

// [SECTION] Slider and dropdown

TEST_F(UiFixture, SliderFollowsTheDragAndReportsEachChange) {
    Slider* slider = CreateSlider(*root, "volume", 0.5f);
    slider->rect()->AnchorAt({0, 0}, {140, 960}, {800, 60}); // screen x 140..940, y 930..990 (rounded)
    slider->rect()->SetPivot({0, 0.5f});
    std::vector<float> values;
    subs.push_back(slider->onValueChanged.Subscribe([&](float v) { values.push_back(v); }));
    // An offset to the bar's middle line, added to each point below so that only the x values need
    // reading.
    Vector2 y{0, 1920 - 960};
    Input::Inject(InputEvent::PointerDown(1, Vector2{340, 0} + y)); // a quarter along
    Frame();
    Input::Inject(InputEvent::PointerMove(1, Vector2{780, 0} + y));
    Frame();
    Input::Inject(InputEvent::PointerMove(1, Vector2{1060, 400} + y)); // past the end, and off the bar
    Frame();
    Input::Inject(InputEvent::PointerUp(1, Vector2{1060, 400} + y));
    Frame();
    // Four events but three values, as the release happens where the last move ended. The bar
    // starts at 140 and is 800 wide: (340 - 140) / 800 is 0.25, (780 - 140) / 800 is 0.8, and 1060
    // lies past the end and is clamped to 1.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 0.25f, 1e-4f);
    EXPECT_NEAR(values[1], 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(values[2], 1.0f);
    EXPECT_EQ(stickStarts, 0);
    // The fill covers the bar up to the value.
    RectTransform* fill = slider->gameObject().transform().Find("Fill")->gameObject().GetComponent<RectTransform>();
    EXPECT_NEAR(fill->ScreenRect().width, 800, 0.01f);
    // The false argument silences the event, but the fill must still follow: half of 800 is 400.
    slider->SetValue(0.5f, false);
    EXPECT_NEAR(fill->ScreenRect().width, 400, 0.01f);
    EXPECT_EQ(values.size(), 3u) << "a silent set raises nothing";
}

TEST_F(UiFixture, DropdownOpensListsAndPicks) {
    Dropdown* dd = CreateDropdown(*root, "quality", {"Low", "Medium", "High"});
    dd->rect()->AnchorAt({0.5f, 0.5f}, {0, 400}, {500, 100}); // screen y 510..610
    MakeButton(*root, "behind", {540, 760});                  // where the list's second item opens
    std::vector<int> picked;
    subs.push_back(dd->onValueChanged.Subscribe([&](int v) { picked.push_back(v); }));

    Tap({540, 560});
    ASSERT_TRUE(dd->IsOpen());
    ASSERT_NE(dd->Item(2), nullptr);
    // The rectangles are copied while the list is open; item2 is used again after the list has
    // closed and reopened.
    Rect item2 = dd->Item(2)->rect()->ScreenRect();
    Rect item1 = dd->Item(1)->rect()->ScreenRect();
    // The dropdown ends at y 610 and the first item takes the next 100, so item 1 starts at 710
    // and the tap at 760 hits its middle.
    EXPECT_NEAR(item1.y, 710, 0.01f) << "items stack down from the dropdown's bottom edge";
    Tap({540, 760}); // over the button behind: the open list is on top
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(picked, (std::vector<int>{1}));
    EXPECT_FALSE(dd->IsOpen());

    Tap({540, 560});
    ASSERT_TRUE(dd->IsOpen());
    Tap({540, item2.y + item2.height / 2});
    EXPECT_EQ(picked, (std::vector<int>{1, 2}));
    Text* caption = dd->gameObject().transform().Find("Caption")->gameObject().GetComponent<Text>();
    EXPECT_EQ(caption->text(), "High");

    Tap({540, 560});
    // The open list must swallow this tap even though it lands on empty screen, where the stick
    // would otherwise start.
    Tap({100, 1800}); // outside the list: closes, picks nothing, and does not steer
    EXPECT_FALSE(dd->IsOpen());
    EXPECT_EQ(picked.size(), 2u);
    EXPECT_EQ(stickStarts, 0);
}

// [SECTION] Keyboard and gamepad focus

TEST_F(UiFixture, FocusMovesByDirectionAndSubmitPresses) {
    GameObject& screen = CreateRect(*root, "screen")->gameObject();
    screen.GetComponent<RectTransform>()->Stretch();
    // A column of three, and one to the right of the middle one; "off" is disabled and skipped.
    Button* play = MakeButton(screen, "play", {540, 600});
    MakeButton(screen, "shop", {540, 800});
    MakeButton(screen, "quit", {540, 1000});
    MakeButton(screen, "info", {900, 800});
    MakeButton(screen, "off", {540, 900})->SetInteractable(false);
    Button* outside = MakeButton(*root, "outside", {540, 1400}); // not in the screen: never focused

    // Sent before any scope is pushed, so there is no focused widget for Enter to press.
    Key(KeyCode::Enter);
    EXPECT_TRUE(clicks.empty()) << "no screen open: submit does nothing";

    FocusNavigation::PushScope(&screen, play);
    struct Step {
        KeyCode key;
        const char* focused;
    };
    // Down from shop goes to quit at y 1000, past the disabled button at 900. The repeated Down at
    // quit and Up at play show that the focus stops at the ends rather than wrapping round.
    Step steps[] = {{KeyCode::Down, "shop"},  {KeyCode::Down, "quit"}, {KeyCode::Down, "quit"}, {KeyCode::Up, "shop"},
                    {KeyCode::Right, "info"}, {KeyCode::Left, "shop"}, {KeyCode::Up, "play"},   {KeyCode::Up, "play"}};
    for (auto& s : steps) {
        Key(s.key);
        ASSERT_NE(FocusNavigation::Focused(), nullptr);
        EXPECT_EQ(FocusNavigation::Focused()->gameObject().name(), s.focused) << "after " << KeyName(s.key);
    }
    EXPECT_EQ(play->State(), SelectionState::Focused);
    Key(KeyCode::Enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"play"}));

    // The pad: d-pad down, then the stick pushed right (one step per push), then A.
    Input::Inject(InputEvent::PadButton(0, GamepadButton::DPadDown, true));
    Frame();
    Input::Inject(InputEvent::PadAxis(0, GamepadAxis::LeftX, 0.9f));
    Frame();
    Frame();
    // The focus was left on play, so the d-pad leads to shop and the stick from there to info,
    // which is what A must then press.
    EXPECT_EQ(FocusNavigation::Focused()->gameObject().name(), "info");
    Input::Inject(InputEvent::PadButton(0, GamepadButton::A, true));
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"play", "info"}));
    EXPECT_NE(FocusNavigation::Focused(), outside);

    FocusNavigation::PopScope(&screen);
    // A is still held from the press above. It is released first, so that the next event is a
    // fresh press and the unchanged click count is due to the closed screen.
    Input::Inject(InputEvent::PadButton(0, GamepadButton::A, false));
    Frame();
    Input::Inject(InputEvent::PadButton(0, GamepadButton::A, true));
    Frame();
    EXPECT_EQ(clicks.size(), 2u) << "screen closed: A presses nothing";
}

TEST_F(UiFixture, FocusedSliderTakesLeftAndRight) {
    GameObject& screen = CreateRect(*root, "settings")->gameObject();
    screen.GetComponent<RectTransform>()->Stretch();
    Slider* volume = CreateSlider(screen, "volume", 0.5f);
    volume->rect()->AnchorAt({0.5f, 0.5f}, {0, 0}, {600, 50});
    MakeButton(screen, "back", {540, 1300});
    FocusNavigation::PushScope(&screen, volume);
    Key(KeyCode::Right);
    Key(KeyCode::Right);
    // Each press adds 0.1 to the starting 0.5. Left and right are used up by the slider, so the
    // focus does not move until Down is pressed.
    EXPECT_NEAR(volume->value(), 0.7f, 1e-5f);
    EXPECT_EQ(FocusNavigation::Focused(), volume);
    Key(KeyCode::Down);
    EXPECT_EQ(FocusNavigation::Focused()->gameObject().name(), "back");
}

TEST_F(UiFixture, DropdownListTakesTheFocusWhileOpen) {
    GameObject& screen = CreateRect(*root, "settings")->gameObject();
    screen.GetComponent<RectTransform>()->Stretch();
    Dropdown* dd = CreateDropdown(screen, "lang", {"English", "Tiếng Việt", "Deutsch"});
    std::vector<int> picked;
    subs.push_back(dd->onValueChanged.Subscribe([&](int v) { picked.push_back(v); }));
    FocusNavigation::PushScope(&screen, dd);
    Key(KeyCode::Enter);
    ASSERT_TRUE(dd->IsOpen());
    // Opening the list moves the focus from the dropdown to its first item, so one Down reaches
    // item 1 and Enter picks it.
    EXPECT_EQ(FocusNavigation::Focused(), dd->Item(0));
    Key(KeyCode::Down);
    Key(KeyCode::Enter);
    EXPECT_EQ(picked, (std::vector<int>{1}));
    EXPECT_FALSE(dd->IsOpen());
    EXPECT_EQ(FocusNavigation::Focused(), dd) << "focus goes back to the screen";
}

// [SECTION] Image geometry

TEST(ImageGeometry, RadialFillFanFollowsTheEdgeFromTwelveOClock) {
    Rect r{0, 0, 100, 100};
    auto quarter = Image::RadialFillFan(r, 0.25f, true);
    // In y-down coordinates a quarter sweep starts at the centre, goes to the top middle, round
    // the top right corner and ends halfway down the right edge. The corner needs its own point,
    // or the fan would cut straight across it.
    std::vector<Vector2> expect{{50, 50}, {50, 0}, {100, 0}, {100, 50}};
    ASSERT_EQ(quarter.size(), expect.size());
    for (size_t i = 0; i < expect.size(); ++i) {
        EXPECT_NEAR(quarter[i].x, expect[i].x, 1e-3f) << i;
        EXPECT_NEAR(quarter[i].y, expect[i].y, 1e-3f) << i;
    }
    auto ccw = Image::RadialFillFan(r, 0.25f, false);
    EXPECT_NEAR(ccw.back().x, 0, 1e-3f); // counter-clockwise ends at 9 o'clock
    EXPECT_NEAR(ccw.back().y, 50, 1e-3f);
    auto full = Image::RadialFillFan(r, 1, true);
    EXPECT_EQ(full.size(), 7u); // centre, start, four corners, back to the start
    // Index 1 is the start on the edge, as index 0 is the centre; a full turn has to end there to
    // leave no gap.
    EXPECT_NEAR(full.back().x, full[1].x, 1e-3f);
    EXPECT_NEAR(full.back().y, full[1].y, 1e-3f);
    // A zero amount gives no points at all, not a fan without area.
    EXPECT_TRUE(Image::RadialFillFan(r, 0, true).empty());
}

TEST(ImageGeometry, PreserveAspectCentresTheLargestFit) {
    // The aspect is width over height. Here the height limits: 100 * 2 gives a width of 200, and
    // the 200 left over are split into 100 on each side.
    Rect wide = Image::FitAspect({0, 0, 400, 100}, 2);
    EXPECT_EQ(wide.width, 200);
    EXPECT_EQ(wide.height, 100);
    EXPECT_EQ(wide.x, 100);
    // Here the width limits: 100 / 0.5 gives a height of 200, centred by moving it down 100.
    Rect tall = Image::FitAspect({0, 0, 100, 400}, 0.5f);
    EXPECT_EQ(tall.width, 100);
    EXPECT_EQ(tall.height, 200);
    EXPECT_EQ(tall.y, 100);
}

} // namespace
} // namespace horde::ui
