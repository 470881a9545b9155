// The run's screens and the player's devices: Escape and the pad's Start open
// and close the pause screen during play but never over another screen, and
// every screen opens with a control focused so Enter / A works at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/TestFiles.h"
#include "hero/PlayerBase.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/storage/Profile.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Selectables.h"
#include "platform/ui/Ui.h"
#include "run/GameplayTime.h"
#include "screens/GameplayUI.h"
#include "screens/HudReadouts.h"
#include "screens/RunScreens.h"
#include "screens/UI_Settings.h"
#include "skills/SpawnMinion.h"

namespace horde {
namespace {

// Checks how the run's screens share the time scale and the keyboard focus, with a HUD built by a
// registered run scene and driven by whole engine frames. Presses are injected as input events,
// while other screens are opened through their own methods or by raising the game's events. Tests
// then look at which screen is up, which control has focus, whether play stands still and which
// scenes were loaded. Loading the run scene again builds a new HUD, and the time scale, pause flag
// and focus are static, so teardown restores them.
constexpr double kFrame = 1.0 / 60.0;
// Build indexes the two scenes are registered under. The scene-loaded event reports the same
// numbers, so the recorded list can be compared with them.
constexpr int kHomeScene = 1, kRunScene = 2;

// A screen that waits for the player the way the level-up screen does: it
// pauses play once open and resumes it when it closes.
class PausingScreen : public Base_UI {
public:
    // Runs from the screen's ready step: at once if the screen has already started, otherwise on
    // its first frame. A test that opens it for the first time must therefore run a frame before
    // expecting the time scale to be 0.
    void OnReadyOpenUI() override { GameplayTime::PauseGame(); }
    void Perpare_Before_Close_UI() override { GameplayTime::UnPauseGame(); }
};

// The HUD with its placeholder screens in a run scene of its own, so the
// result screen's way home really loads the home scene.
class RunScreensFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
        Input::Reset();
        Input::Install(engine);
        ui::FocusNavigation::Reset();
        ui::Canvas::SetScreenSize({540, 960});
        SceneDefinition home, run;
        home.buildIndex = kHomeScene;
        home.name = "Home";
        // The home scene stays empty because the tests only need to see that it was loaded.
        home.build = [] {};
        run.buildIndex = kRunScene;
        run.name = "Run";
        // Runs at each load of the run scene and points hud at the new HUD. A pointer taken from
        // hud before a scene change must not be used after it.
        run.build = [this] {
            auto* o = GameObject::Create("HUD");
            hud = o->AddComponent<GameplayUI>();
            auto* levelUp = GameObject::Create("UI_Select_Skill");
            hud->m_UI_Select_Skill = levelUp->AddComponent<PausingScreen>();
            levelUp->SetActive(false);
            hud->BuildWidgets();
        };
        SceneManager::Register(home);
        SceneManager::Register(run);
        // Subscribed before the first load, so the list starts with kRunScene.
        loaded = SceneManager::OnSceneLoaded.Subscribe([this](int index) { scenesLoaded.push_back(index); });
        // hud is null until this load runs the build function above.
        SceneManager::LoadSceneImmediate(kRunScene);
        Run(2 * kFrame);
    }
    void TearDown() override {
        Input::Uninstall(engine);
        ui::FocusNavigation::Reset();
        ui::Canvas::ClearScreenSize();
        Time::SetTimeScale(1);
        // A test may end while a screen still holds play paused, so the flag and the time scale
        // are reset whatever the outcome.
        GameplayTime::isPausing = false;
        (void)Profile::Close();
    }
    void Run(double seconds) {
        // Adding a half before the cut rounds to the nearest frame: two frames' worth of seconds
        // gives 2.5 and so 2, even if the division lands slightly low.
        for (long i = 0, n = long(seconds / kFrame + 0.5); i < n; ++i)
            engine.Frame(kFrame);
    }
    // One press and release, a frame each, as a player's tap of the key or button.
    void Press(bool startButton) {
        // True presses the pad's Start, false the keyboard's Escape; the release below must pick
        // the same device.
        Input::Inject(startButton ? InputEvent::PadButton(0, GamepadButton::Start, true)
                                  : InputEvent::KeyDown(KeyCode::Escape));
        Run(kFrame);
        Input::Inject(startButton ? InputEvent::PadButton(0, GamepadButton::Start, false)
                                  : InputEvent::KeyUp(KeyCode::Escape));
        Run(kFrame);
    }
    void PressEnter() {
        Input::Inject(InputEvent::KeyDown(KeyCode::Enter));
        Run(kFrame);
        Input::Inject(InputEvent::KeyUp(KeyCode::Enter));
        Run(kFrame);
    }
    std::string FocusedName() const {
        ui::Selectable* s = ui::FocusNavigation::Focused();
        // With nothing focused this gives a plain word, so a failed comparison stays readable and
        // no null is followed.
        return s ? s->gameObject().name() : "nothing";
    }

    test::ScratchDir dir;
    Engine engine;
    GameplayUI* hud = nullptr;
    Subscription loaded;
    std::vector<int> scenesLoaded;
};

// [SECTION] Pause from the keyboard and the pad

class PauseKeyTest : public RunScreensFixture, public testing::WithParamInterface<bool> {};

TEST_P(PauseKeyTest, OpensThePauseScreenAndPressingAgainResumes) {
    bool start = GetParam();
    ASSERT_FALSE(hud->m_UI_Pause->isOpen());
    Press(start);
    EXPECT_TRUE(hud->m_UI_Pause->isOpen());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(FocusedName(), "Resume") << "the screen opens with a control focused";
    Press(start);
    EXPECT_FALSE(hud->m_UI_Pause->isOpen());
    EXPECT_EQ(Time::timeScale(), 1);
    // The screen's own button resumes the same way.
    Press(start);
    ASSERT_TRUE(hud->m_UI_Pause->isOpen());
    // Enter reaches the resume button only because the screen opened with it focused.
    PressEnter();
    EXPECT_FALSE(hud->m_UI_Pause->isOpen());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(RunScreensFixture, AfterLeavingARunFromThePauseScreenTheNextRunPausesAgain) {
    Press(false);
    ASSERT_TRUE(hud->m_UI_Pause->isOpen());
    hud->m_UI_Pause->_Btn_Home_OnClick(); // home from the pause screen, through the confirmation
    ASSERT_TRUE(hud->m_UI_Pause->m_UI_Confirm_Back_Home);
    // The confirmation's own handler starts the way home, and the frames after it let the home
    // scene load.
    hud->m_UI_Pause->m_UI_Confirm_Back_Home->_Btn_Continue_OnClick();
    Run(2 * kFrame);
    SceneManager::LoadScene(kRunScene);
    Run(2 * kFrame);
    // Home must appear between the two runs, which shows that the run was really left and built
    // afresh.
    ASSERT_EQ(scenesLoaded, (std::vector<int>{kRunScene, kHomeScene, kRunScene}));
    // hud now points at the second run's HUD. Pause state left over from the first run would show
    // up here as a press that does nothing.
    Press(false);
    EXPECT_TRUE(hud->m_UI_Pause->isOpen());
}

TEST_F(RunScreensFixture, ThePauseScreenOpensTheSettingsAndEscapeBacksOutOfThemFirst) {
    Press(false);
    ASSERT_TRUE(hud->m_UI_Pause->isOpen());
    // The button is found by object names, so renaming "Panel" or "Settings" in the pause screen
    // breaks this test.
    Transform* button = hud->m_UI_Pause->transform().Find("Panel")->Find("Settings");
    ASSERT_NE(button, nullptr) << "no settings button on the pause screen";
    button->gameObject().GetComponent<ui::Button>()->Press();
    Run(2 * kFrame);
    // Used as a query, despite its name: it gives the settings screen that is up, and null once
    // Escape has closed it.
    UI_Settings* settings = hud->m_UI_Pause->OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(FocusedName(), "Btn_Language") << "the settings take the keys while they are up";
    EXPECT_EQ(Time::timeScale(), 0);

    Press(false); // Escape: out of the settings, still paused
    EXPECT_EQ(hud->m_UI_Pause->OpenSettings(), nullptr);
    EXPECT_TRUE(hud->m_UI_Pause->isOpen());
    // Focus goes back to the button that opened the settings, not to "Resume", the control focused
    // when the pause screen opens.
    EXPECT_EQ(FocusedName(), "Settings") << "the pause screen has its keys back";
    EXPECT_EQ(Time::timeScale(), 0);
    Press(false);
    EXPECT_FALSE(hud->m_UI_Pause->isOpen());
    EXPECT_EQ(Time::timeScale(), 1);
}

// The flag is the one Press takes, and the generator turns it into a readable test name.
INSTANTIATE_TEST_SUITE_P(Devices, PauseKeyTest, testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "PadStart" : "Escape"); });

struct OverCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture. They receive the HUD
    // when the test runs, because the table is built before a fixture exists.
    void (*open)(GameplayUI&);
};
// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const OverCase& c, std::ostream* os) { *os << c.name; }

class PauseOverScreenTest : public RunScreensFixture, public testing::WithParamInterface<OverCase> {};

TEST_P(PauseOverScreenTest, DoesNothingOverAnotherScreen) {
    GetParam().open(*hud);
    Run(2 * kFrame);
    // Sampled once the other screen is up and compared afterwards, so the test holds whatever
    // scale that screen sets.
    float scale = Time::timeScale();
    // Both devices are tried in turn over the same open screen, so a change caused by the first
    // press would also reach the final check.
    for (bool start : {false, true}) {
        Press(start);
        EXPECT_FALSE(hud->m_UI_Pause->isOpen()) << (start ? "Start" : "Escape");
    }
    EXPECT_EQ(Time::timeScale(), scale) << "the screen below keeps play as it had it";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PauseOverScreenTest,
    testing::Values(OverCase{"LevelUp", [](GameplayUI& h) { h.m_UI_Select_Skill->Open_UI(); }},
                    OverCase{"Revive", [](GameplayUI& h) { h.m_UI_Revive->Open_UI(1); }},
                    OverCase{"Result", [](GameplayUI& h) { h.m_UI_Win_Lose->Open_UI(Status_Complete::Lose); }},
                    OverCase{"LuckyWheel", [](GameplayUI& h) { h.m_UI_Lucky_Wheel->Open_UI(2); }},
                    OverCase{"Minion", [](GameplayUI& h) { h.m_UI_Minion->Open_UI(); }}),
    [](const testing::TestParamInfo<OverCase>& i) { return std::string(i.param.name); });

// [SECTION] Every screen opens focused

struct FocusCase {
    const char* name;
    void (*open)(GameplayUI&);
    // The object name of the control, as FocusedName returns it, not the label the player reads.
    const char* focused;
};
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class OpeningFocusTest : public RunScreensFixture, public testing::WithParamInterface<FocusCase> {};

TEST_P(OpeningFocusTest, TheScreenOpensWithItsFirstControlFocused) {
    GetParam().open(*hud);
    // A single frame is all a screen gets to place its focus.
    Run(kFrame);
    EXPECT_EQ(FocusedName(), GetParam().focused);
}

// The pause case goes through the HUD's own button handler, while the others call the screen's
// Open_UI directly.
INSTANTIATE_TEST_SUITE_P(
    Screens, OpeningFocusTest,
    testing::Values(FocusCase{"Pause", [](GameplayUI& h) { h.OnPauseButtonClick(); }, "Resume"},
                    FocusCase{"Revive", [](GameplayUI& h) { h.m_UI_Revive->Open_UI(1); }, "ReviveAd"},
                    FocusCase{"Result", [](GameplayUI& h) { h.m_UI_Win_Lose->Open_UI(Status_Complete::Win); }, "OK"},
                    FocusCase{"Minion", [](GameplayUI& h) { h.m_UI_Minion->Open_UI(); }, "Close"}),
    [](const testing::TestParamInfo<FocusCase>& i) { return std::string(i.param.name); });

// [SECTION] The minion popup

TEST_F(RunScreensFixture, ABrokenCageShowsWhatTheMinionsBecameAndHoldsPlayUntilClosed) {
    ASSERT_TRUE(Localization::Load(HORDE_SOURCE_DATA_DIR).empty());
    // The loaded texts are global. The destructor clears them on each way out, including the early
    // return of a failed ASSERT.
    struct Unload {
        ~Unload() { Localization::Clear(); }
    } unload;
    ASSERT_TRUE(Localization::SetLanguage("Vietnamese"));
    // Nothing here opens the popup directly: raising the event must be enough to bring it up
    // within the next frame.
    SpawnMinion::OnUpgradeMinion.Raise(2, 2, "Minion Desc Lv 2");
    Run(kFrame);
    UI_Minion& popup = *hud->m_UI_Minion;
    ASSERT_TRUE(popup.gameObject().activeInHierarchy());
    EXPECT_EQ(popup.levelText->text(), "Cấp 2") << "the level word is the player's language";
    ASSERT_TRUE(Localization::SetLanguage("English"));
    // The texts are set again after the language change, so the level line is built from the
    // English word.
    popup.SetData(2, 2, "Minion Desc Lv 2");
    EXPECT_EQ(popup.levelText->text(), "Level 2");
    EXPECT_EQ(popup.numberMinionText->text(), "2X");
    EXPECT_EQ(popup.description->text(), "Minion Desc Lv 2");
    EXPECT_EQ(Time::timeScale(), 0) << "play stands still while the popup is up";
    Run(5.0); // a player reads as long as they like: it stays
    EXPECT_TRUE(popup.gameObject().activeInHierarchy());
    PressEnter();
    EXPECT_FALSE(popup.gameObject().activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(RunScreensFixture, ABotClosesTheMinionPopupOnUnscaledTime) {
    UI_Minion& popup = *hud->m_UI_Minion;
    popup.answeredByBot = true;
    SpawnMinion::OnUpgradeMinion.Raise(1, 1, "found");
    Run(kFrame);
    ASSERT_EQ(Time::timeScale(), 0);
    // Stops 0.2 s short of the bot's delay, and the 0.4 s below goes 0.2 s past it, so the popup
    // must close within that window.
    Run(UI_Minion::kBotCloseSeconds - 0.2);
    EXPECT_TRUE(popup.gameObject().activeInHierarchy());
    Run(0.4);
    EXPECT_FALSE(popup.gameObject().activeInHierarchy()) << "game time stands still, so only real time can close it";
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(RunScreensFixture, AMinionPopupOverAPausedScreenLeavesTheRestartToThatScreen) {
    hud->m_UI_Select_Skill->Open_UI();
    Run(kFrame);
    ASSERT_EQ(Time::timeScale(), 0);
    hud->m_UI_Minion->Open_UI();
    Run(kFrame);
    // The popup was opened over play that was already stopped, so closing it must not start play
    // again. Only closing the level-up screen, which paused first, may do that.
    hud->m_UI_Minion->Close_UI();
    EXPECT_EQ(Time::timeScale(), 0) << "the level-up screen below still waits for its pick";
    hud->m_UI_Select_Skill->Close_UI();
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(RunScreensFixture, EnterOnTheResultScreenTakesThePlayerHome) {
    hud->m_UI_Win_Lose->Open_UI(Status_Complete::Lose);
    Run(kFrame);
    ASSERT_EQ(Time::timeScale(), 0);
    PressEnter();
    // hud belongs to the run scene that was just left, so from here the test reads only the load
    // list and the time scale.
    EXPECT_EQ(scenesLoaded.back(), kHomeScene);
    EXPECT_EQ(Time::timeScale(), 1);
}

// [SECTION] The hurt's red edge

TEST_F(RunScreensFixture, AHurtEdgesTheScreenInRedThatFadesAndEachHitRelightsIt) {
    ASSERT_NE(hud->hurtVignette, nullptr);
    EXPECT_FALSE(hud->hurtVignette->IsShowing());
    PlayerBase::OnPlayerHurt.Raise(5);
    Run(kFrame);
    EXPECT_TRUE(hud->hurtVignette->IsShowing());
    Run(hud->hurtVignette->fadeTime * 0.6);
    PlayerBase::OnPlayerHurt.Raise(5); // a second hit before the first faded
    // The two waits make 1.2 fade times since the first hit but only 0.6 since the second, so a
    // red edge still showing proves that the fade was restarted.
    Run(hud->hurtVignette->fadeTime * 0.6);
    EXPECT_TRUE(hud->hurtVignette->IsShowing()) << "the second hit started the fade again";
    Run(hud->hurtVignette->fadeTime);
    EXPECT_FALSE(hud->hurtVignette->IsShowing());
    // A hit that relights an edge still showing counts as well, so two hits give two.
    EXPECT_EQ(hud->hurtVignette->shownCount, 2);
}

} // namespace
} // namespace horde
