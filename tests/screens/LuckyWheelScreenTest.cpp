// The lucky wheel screen as the player meets it: opened with chests waiting,
// spun and stopped by key, pad or pointer, paying at rest, and play paused
// until the last chest's reward screen is left.
#include <gtest/gtest.h>

#include <string>

#include "datafiles/TestFiles.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/storage/Profile.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Selectables.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiEvents.h"
#include "profile/DataSaved.h"
#include "run/GameplayTime.h"
#include "screens/UI_Lucky_Wheel.h"

namespace horde {
namespace {

// Plays the wheel by stepping whole frames of a private engine with injected input events, so a
// press passes through the input and UI layers before the screen sees it. The fixture opens a
// scratch profile, zeroes the run's coins and creates the wheel; a test then opens it, spins,
// stops and steps frames until the reward screen has paid. Results are read from the coin counter,
// the time scale and the wheel's own state. Much of what it touches is static, so teardown has to
// put it back for the next test.
constexpr double kFrame = 1.0 / 60.0;

// A wheel with no skill registry in the scene: every slot is a coin bag.
class LuckyWheelScreenTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
        Input::Reset();
        Input::Install(engine);
        ui::UiEvents::Install();
        ui::FocusNavigation::Reset();
        ui::Canvas::SetScreenSize({540, 960});
        // The payout checks compare absolute totals, so the counter must start at zero. False
        // stores the number without raising the change signal.
        DataSaved::Set_Coin_In_Game(0, false);
        wheel = UI_Lucky_Wheel::Create();
        wheel->m_Is_Test_Mode = true;
        // Lets the wheel pass its first frame before a test opens it, since a screen opened
        // earlier gets its ready step only at that frame.
        Run(2 * kFrame);
    }
    void TearDown() override {
        Input::Uninstall(engine);
        ui::UiEvents::Uninstall();
        ui::FocusNavigation::Reset();
        ui::Canvas::ClearScreenSize();
        Time::SetTimeScale(1);
        // A test that ends with the wheel still up leaves play stopped, so the scale and this flag
        // are both forced back to running.
        GameplayTime::isPausing = false;
        (void)Profile::Close();
    }
    void Run(double seconds) {
        // Rounds to the nearest whole frame: 0.5 s gives 30.5, cut to 30. Without the half, a
        // quotient just under a whole number would lose a frame.
        for (long i = 0, n = long(seconds / kFrame + 0.5); i < n; ++i)
            engine.Frame(kFrame);
    }
    // Press and release fall in separate frames, so a frame sees the key held. Each call therefore
    // advances the screen by two frames.
    void Key(KeyCode k) {
        Input::Inject(InputEvent::KeyDown(k));
        Run(kFrame);
        Input::Inject(InputEvent::KeyUp(k));
        Run(kFrame);
    }
    void Pad(GamepadButton b) {
        Input::Inject(InputEvent::PadButton(0, b, true));
        Run(kFrame);
        Input::Inject(InputEvent::PadButton(0, b, false));
        Run(kFrame);
    }
    void Tap(ui::Button* b) {
        Rect r = b->rect()->ScreenRect();
        Vector2 p = r.Center();
        Input::Inject(InputEvent::PointerDown(1, p));
        Run(kFrame);
        Input::Inject(InputEvent::PointerUp(1, p));
        Run(kFrame);
    }
    // Runs until the reward screen is up (or 20 s); the seconds it took.
    double RunToReward() {
        // The cap makes a wheel that never pays return about 20 instead of hanging, which fails
        // the caller's time or coin check.
        double t = 0;
        while (t < 20 && !RewardUp()) {
            Run(kFrame);
            t += kFrame;
        }
        return t;
    }
    // Up and paid.
    bool RewardUp() const {
        return wheel->m_UI_Reward_Lucky_Wheel->gameObject().activeSelf() && wheel->m_UI_Reward_Lucky_Wheel->isUIOpening;
    }

    test::ScratchDir dir;
    Engine engine;
    UI_Lucky_Wheel* wheel = nullptr;
};

TEST_F(LuckyWheelScreenTest, ThreeChestsSpinInARowWithPlayPausedUntilTheLastContinue) {
    // Each opening is answered by another device: Enter, Space and the pad's A.
    wheel->m_Type_Total_Item_Spin = Type_Total_Item_Spin::Total_3;
    // The argument counts the chests, while the type set above decides how many items each opening
    // pays.
    wheel->Open_UI(3);
    Run(kFrame);
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        ASSERT_TRUE(wheel->isUIOpening);
        EXPECT_EQ(Time::timeScale(), 0);
        if (opening == 0) {
            Key(KeyCode::Enter); // spin
            // The time scale is 0 here, so the spin has to advance on unscaled time.
            Run(0.5);
            Key(KeyCode::Enter); // stop
        } else if (opening == 1) {
            Key(KeyCode::Space);
            Run(0.5);
            Key(KeyCode::Space);
        } else {
            Pad(GamepadButton::A);
            Run(0.5);
            Pad(GamepadButton::A);
        }
        EXPECT_TRUE(wheel->spin.stopping());
        EXPECT_LT(RunToReward(), 3) << "a pressed stop rests well before the automatic one";
        ASSERT_TRUE(RewardUp());
        EXPECT_EQ(wheel->m_UI_Reward_Lucky_Wheel->m_All_Skill_reward.size(), 3u);
        // Coins add up across openings: 165 + 3 * 50 is 315, so the counter reads 315, 630 and
        // 945.
        EXPECT_EQ(DataSaved::Get_Coin_In_Game(), (opening + 1) * (165 + 3 * 50));
        EXPECT_EQ(Time::timeScale(), 0);
        Run(0.3);
        Key(KeyCode::Enter); // continue
        Run(2 * kFrame);
    }
    EXPECT_FALSE(wheel->gameObject().activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(wheel->openings, 3);
}

TEST_F(LuckyWheelScreenTest, PointerTapsSpinAndStop) {
    wheel->m_Type_Total_Item_Spin = Type_Total_Item_Spin::Total_5;
    wheel->Open_UI(1);
    Run(kFrame);
    Tap(wheel->spinButton());
    ASSERT_TRUE(wheel->spin.spinning());
    Tap(wheel->stopButton());
    EXPECT_TRUE(wheel->spin.stopping());
    RunToReward();
    EXPECT_EQ(DataSaved::Get_Coin_In_Game(), 300 + 5 * 50) << "stopped at once, the full amount is paid";
}

TEST_F(LuckyWheelScreenTest, LeftAloneItStopsFiveSecondsAfterTheSpin) {
    wheel->Open_UI(1);
    Run(kFrame);
    Key(KeyCode::Enter);
    // With the key's two frames this is about 4.83 s after the press, and the next run ends near
    // 5.23 s, so the two checks bracket the five seconds.
    Run(4.8);
    EXPECT_FALSE(wheel->spin.stopping());
    Run(0.4);
    EXPECT_TRUE(wheel->spin.stopping());
    RunToReward();
    EXPECT_EQ(DataSaved::Get_Coin_In_Game(), 55 + 50);
}

TEST_F(LuckyWheelScreenTest, ItFitsWideAndTallWindows) {
    for (Vector2 screen : {Vector2{540, 960}, Vector2{1920, 1080}, Vector2{800, 800}}) {
        ui::Canvas::SetScreenSize(screen);
        wheel->m_Type_Total_Item_Spin = Type_Total_Item_Spin::Total_1;
        wheel->Open_UI(1);
        Run(2 * kFrame);
        for (Item_Wheel* item : wheel->m_All_Item_Wheels) {
            Rect r = item->GetComponent<ui::RectTransform>()->ScreenRect();
            EXPECT_GE(r.x, 0) << screen.x << "x" << screen.y;
            EXPECT_GE(r.y, 0) << screen.x << "x" << screen.y;
            // The far edges get half a pixel of slack for rounding in the scaled layout.
            EXPECT_LE(r.x + r.width, screen.x + 0.5f) << screen.x << "x" << screen.y;
            EXPECT_LE(r.y + r.height, screen.y + 0.5f) << screen.x << "x" << screen.y;
        }
        // Closed so that the next screen size goes through an opening of its own.
        wheel->Close_UI();
    }
}

} // namespace
} // namespace horde
