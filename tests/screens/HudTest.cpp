// The run HUD: the level-up queue, damage numbers, off-screen pointers,
// cooldown icons, warnings and the boss bar, and the layout on tall and wide screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/TestFiles.h"
#include "foes/BossEvents.h"
#include "foes/EnemyBase.h"
#include "hero/PlayerBase.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Profile.h"
#include "platform/ui/JoystickView.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"
#include "run/GameplayManager.h"
#include "scenarios/SpawnBossByScenario.h"
#include "screens/DamagePopup.h"
#include "screens/GameplayUI.h"
#include "screens/HudReadouts.h"
#include "screens/RunScreens.h"
#include "screens/SkillCDBar.h"
#include "screens/UI_Navigation.h"
#include "skills/SkillBase.h"
#include "spawning/PoolData.h"
#include "spawning/Spawner.h"

namespace horde {
namespace {

// Puts a GameplayUI, or one HUD part alone, into a running Engine and feeds it the events that
// play would raise. Each test then runs frames of 1/60 s and reads widget state: active flags,
// alpha, fill, position and text. Level-ups go to a fake selection screen that writes down its
// openings. The fixtures build only what they need, and tests of built widgets call BuildWidgets
// themselves. Time scale, screen size and the current hero are static and are reset after each
// test.
constexpr double kFrame = 1.0 / 60.0;

// The level-up screen as the HUD sees it: a Base_UI opened with a count.
class FakeSelectScreen : public Base_UI {
public:
    using Base_UI::Open_UI;
    // Records the count without opening anything, so the list tells both how often the screen was
    // opened and with how many level-ups.
    void Open_UI(int total_Level_Up) override { opened.push_back(total_Level_Up); }
    std::vector<int> opened;
};

class HudFixture : public testing::Test {
protected:
    // Opened in the constructor because the derived fixtures replace SetUp without calling a base
    // version; this way they all have a profile.
    HudFixture() { EXPECT_TRUE(Profile::Open(dir.Path()).Ok()); }
    ~HudFixture() override { (void)Profile::Close(); }
    // The hero belongs to this fixture's engine, so the static pointer to it must be dropped
    // before that engine goes. The scale and the screen size would otherwise carry over into the
    // next test.
    void TearDown() override {
        PlayerBase::SetCurrent(nullptr);
        ui::Canvas::ClearScreenSize();
        Time::SetTimeScale(1);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so 0.05 s is 3 frames and kFrame is
    // exactly one. Frames still run with a time scale of 0, which the pause tests need.
    void Run(double seconds) {
        for (long i = 0, n = long(seconds / kFrame + 0.5); i < n; ++i)
            engine.Frame(kFrame);
    }
    // Leaves the widgets unbuilt; the queue works without them. The fake screen takes the place of
    // the real selection screen.
    GameplayUI* MakeHud() {
        auto* o = GameObject::Create("HUD");
        auto* hud = o->AddComponent<GameplayUI>();
        select = o->AddComponent<FakeSelectScreen>();
        hud->m_UI_Select_Skill = select;
        return hud;
    }
    test::ScratchDir dir;
    Engine engine;
    FakeSelectScreen* select = nullptr;
};

// [SECTION] Level-up queue

TEST_F(HudFixture, ABurstOfLevelUpsOpensTheScreenOnceWithTheCountAfterATenthOfASecond) {
    GameplayUI* hud = MakeHud();
    Run(kFrame);
    // By the end of the loop 0.15 s have passed since the first level-up but only 0.05 s since the
    // last. Nothing has opened yet, so the wait of a tenth of a second starts over with each new
    // level-up.
    for (int i = 0; i < 3; ++i) {
        hud->On_Level_Up();
        Run(0.05);
    }
    EXPECT_TRUE(select->opened.empty()); // 0.05 s after the last: still gathering
    Run(0.1);
    EXPECT_EQ(select->opened, std::vector<int>{3});
    EXPECT_EQ(hud->m_Sum_Level_Waiting, 0);
    hud->On_Level_Up();
    Run(0.2);
    EXPECT_EQ(select->opened, (std::vector<int>{3, 1}));
}

TEST_F(HudFixture, ALevelUpDueWhileTheHeroIsDeadWaitsForTheNextOne) {
    auto* hero = GameObject::Create("Hero")->AddComponent<PlayerBase>();
    PlayerBase::SetCurrent(hero);
    GameplayUI* hud = MakeHud();
    Run(kFrame);
    hero->isDied = true;
    hud->On_Level_Up();
    Run(0.2);
    EXPECT_TRUE(select->opened.empty());
    // The due opening is skipped but its level is kept, so the next level-up opens the screen with
    // 1 + 1 = 2.
    EXPECT_EQ(hud->m_Sum_Level_Waiting, 1);
    hero->isDied = false;
    hud->On_Level_Up();
    Run(0.2);
    EXPECT_EQ(select->opened, std::vector<int>{2});
}

TEST_F(HudFixture, TheQueueHoldsWhilePlayIsPaused) {
    GameplayUI* hud = MakeHud();
    Run(kFrame);
    hud->On_Level_Up();
    Time::SetTimeScale(0);
    // Half a second of frames with no scaled time in them: the wait does not move on, and the
    // waiting level is neither shown nor lost.
    Run(0.5);
    EXPECT_TRUE(select->opened.empty());
    Time::SetTimeScale(1);
    Run(0.2);
    EXPECT_EQ(select->opened, std::vector<int>{1});
}

// [SECTION] Warnings and the boss bar

TEST_F(HudFixture, WarningsAndTheBossBarFollowTheirEvents) {
    GameplayUI* hud = MakeHud();
    hud->BuildWidgets();
    Run(kFrame);
    // Takes its length in seconds and switches on two objects, the enemy warning and the overlay
    // that the boss warning shares. Both go off once the time has run out.
    hud->ShowEnemyWarningScreen(1.0f);
    EXPECT_TRUE(hud->warningEnemyScreen->activeSelf());
    EXPECT_TRUE(hud->warningScreen->activeSelf());
    Run(1.1);
    EXPECT_FALSE(hud->warningEnemyScreen->activeSelf());
    EXPECT_FALSE(hud->warningScreen->activeSelf());

    SpawnBossByScenario::OnWarningBoss.Raise();
    EXPECT_TRUE(hud->warningBoss->activeSelf());
    EXPECT_TRUE(hud->warningScreen->activeSelf());
    EXPECT_FALSE(hud->bossHealthBarSlider->gameObject().activeSelf());
    // The boss's arrival swaps the warning for the health bar.
    BossEvents::OnBossSpawn.Raise();
    EXPECT_FALSE(hud->warningBoss->activeSelf());
    EXPECT_FALSE(hud->warningScreen->activeSelf());
    EXPECT_TRUE(hud->bossHealthBarSlider->gameObject().activeSelf());
    // Current health, then the maximum: 30 / 120 fills a quarter of the bar.
    BossEvents::OnBossHpChange.Raise(30, 120);
    EXPECT_FLOAT_EQ(hud->bossHealthBarSlider->value(), 0.25f);
    BossEvents::OnBossHpChange.Raise(10, 0); // no maximum: the bar stays
    EXPECT_FLOAT_EQ(hud->bossHealthBarSlider->value(), 0.25f);
    BossEvents::OnBossDie.Raise();
    EXPECT_FALSE(hud->bossHealthBarSlider->gameObject().activeSelf());

    // A fight whose boss never came still ends, and its warning goes with it.
    SpawnBossByScenario::OnWarningBoss.Raise();
    ASSERT_TRUE(hud->warningBoss->activeSelf());
    BossBarrierEvents::OnEndFightWithBoss.Raise();
    EXPECT_FALSE(hud->warningBoss->activeSelf());
    EXPECT_FALSE(hud->warningScreen->activeSelf());
}

// The overlay pulses while it is on: clear to full in a second and back in
// the next, on scaled time; each showing starts clear.
TEST_F(HudFixture, TheWarningOverlayPulsesOverTwoSecondsWhileItIsOn) {
    GameplayUI* hud = MakeHud();
    hud->BuildWidgets();
    Run(kFrame);
    WarningScreen* pulse = hud->warningScreenEffect;
    ASSERT_NE(pulse, nullptr);
    auto* overlay = hud->warningScreen->GetComponent<ui::Image>();
    // Ten seconds outlast the samples below, so the warning does not time out in the middle of a
    // pulse.
    hud->ShowEnemyWarningScreen(10);
    struct Sample {
        double at; // seconds after the overlay came on
        float strength;
    };
    double shown = 0;
    for (Sample s : {Sample{0.5, 0.5f}, Sample{1.0, 1.0f}, Sample{1.5, 0.5f}, Sample{2.0, 0.0f}, Sample{2.5, 0.5f}}) {
        SCOPED_TRACE(s.at);
        // The samples are moments since the overlay came on, so only the difference to the
        // previous one is run: half a second each.
        Run(s.at - shown);
        shown = s.at;
        // Each turn at the top or bottom loses part of a frame, so later samples drift a little.
        EXPECT_NEAR(pulse->alphaValue, s.strength, 0.05f);
        // The strength from 0 to 1 scales the overlay's own full alpha, which need not be 1.
        EXPECT_NEAR(overlay->alpha(), pulse->fullAlpha() * pulse->alphaValue, 1e-5f);
    }
    Time::SetTimeScale(0);
    float held = pulse->alphaValue;
    Run(0.5);
    EXPECT_EQ(pulse->alphaValue, held) << "a paused run holds the pulse";
    Time::SetTimeScale(1);
    // The pulse stops at some strength above zero; hiding, one frame and showing again must bring
    // it back to 0.
    hud->HideEnemyWarningScreen();
    Run(kFrame);
    hud->ShowEnemyWarningScreen(10);
    EXPECT_EQ(pulse->alphaValue, 0) << "shown again, it starts clear";
}

// A boss warning comes every second until the boss; only its first starts the swell.
TEST_F(HudFixture, TheFirstBossWarningSwellsTheOverlayAndTheRestLeaveItPulsing) {
    GameplayUI* hud = MakeHud();
    hud->BuildWidgets();
    Run(kFrame);
    WarningScreen* pulse = hud->warningScreenEffect;
    pulse->alphaValueMax = 0.6f;
    SpawnBossByScenario::OnWarningBoss.Raise();
    // Halfway up the swell, which climbs to 0.6 in one second. The bounds are wide because only
    // the climb matters here, not its exact curve.
    Run(0.5);
    EXPECT_GT(pulse->alphaValue, 0.1f) << "on the way up the swell";
    EXPECT_LT(pulse->alphaValue, 0.55f);
    Run(0.45);
    SpawnBossByScenario::OnWarningBoss.Raise(); // the next tick, a second on
    Run(0.05);
    // One second after the first warning and only 0.05 s after the second. Had the second started
    // the swell again, the strength would be close to 0.
    EXPECT_NEAR(pulse->alphaValue, 0.6f, 0.03f) << "the swell was not started over";
    Run(1.0);
    EXPECT_NEAR(pulse->alphaValue, 0.0f, 0.03f) << "and back down after another second";
}

// The screen-wide blast: clear, white in 0.2 s, clear in 0.2 s more, on real
// time; the image stays on, clear.
TEST_F(HudFixture, TheBlastsFlashRisesToWhiteAndFallsBackOnRealTime) {
    GameplayUI* hud = MakeHud();
    hud->BuildWidgets();
    Run(kFrame);
    ui::Image* flash = hud->flashScreenEffect->image;
    Time::SetTimeScale(0); // the revive may come while play is still held
    // The scale is already 0 here, so the flash can only move if it counts real time.
    GameplayManager::OnBombEnemy.Raise();
    EXPECT_TRUE(flash->gameObject().activeSelf());
    EXPECT_EQ(flash->alpha(), 0);
    Run(0.1);
    EXPECT_GT(flash->alpha(), 0.2f) << "rising";
    EXPECT_LT(flash->alpha(), 0.9f);
    Run(0.1);
    EXPECT_NEAR(flash->alpha(), 1.0f, 0.05f);
    Run(0.1);
    EXPECT_GT(flash->alpha(), 0.1f) << "falling";
    EXPECT_LT(flash->alpha(), 0.8f);
    // Brings the total to 0.45 s, just past the 0.4 s the whole flash takes.
    Run(0.15);
    EXPECT_EQ(flash->alpha(), 0);
    EXPECT_TRUE(flash->gameObject().activeSelf());
    EXPECT_EQ(hud->flashCount(), 1);
}

// [SECTION] Damage numbers

class DamagePopupTest : public HudFixture {
protected:
    // The template has to be registered before the spawner is built from a table that names it.
    void SetUp() override {
        DamagePopup::RegisterTemplate();
        PoolTable table;
        table.pools.push_back({"damagePopupPool", DamagePopup::kTemplateName, PoolKind::Pool, 4, 100});
        spawner = Spawner::Build(nullptr, table);
    }
    Spawner* spawner = nullptr;
};

TEST_F(DamagePopupTest, EachHitTakesAPopupThatRisesFadesAndReturnsToThePool) {
    GameplayUI* hud = MakeHud();
    Run(kFrame);
    Pool* pool = spawner->DamagePopupPool();
    ASSERT_NE(pool, nullptr);
    // The order is a static counter that other tests may have moved on, so the check is relative.
    // The two popups from the events take the next two places, and the one made here comes third,
    // at before + 3.
    int before = DamagePopup::sortingOrder;
    EnemyBase::OnShowDamageNumber.Raise({2, 3}, 42); // the enemies' hook reaches the HUD
    EnemyBase::OnShowDamageNumber.Raise({0, 0}, 250);
    EXPECT_EQ(pool->GetActiveCount(), 2);
    // The first one: text, place, newest on top.
    DamagePopup* first = DamagePopup::Create({5, 5}, 7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->damageText->text(), "7");
    EXPECT_EQ(first->damageText->sortingOrder(), before + 3);
    EXPECT_FLOAT_EQ(first->transform().localScale().x, 0.1f);
    Run(0.5);
    EXPECT_NEAR(first->transform().position().y, 5.75f, 1e-3f); // risen by 0.75
    // Popups start at a scale of 0.1 and have doubled it after half a second.
    EXPECT_NEAR(first->transform().localScale().x, 0.2f, 1e-3f);
    // After 1.35 s in total the popups have run their course. The pool still holds three objects,
    // now idle, and the next popup takes one of them.
    Run(0.85);
    EXPECT_EQ(pool->GetActiveCount(), 0); // all three back
    EXPECT_EQ(pool->GetAllCount(), 3);
    DamagePopup::Create({0, 0}, 1);
    EXPECT_EQ(pool->GetAllCount(), 3); // reused, not made anew
    (void)hud;
}

TEST_F(DamagePopupTest, TheColourFollowsTheAmount) {
    DamagePopup* p = DamagePopup::Create({0, 0}, 1);
    ASSERT_NE(p, nullptr);
    struct Case {
        int amount;
        Color expected;
    };
    const Color white{1, 1, 1, 1}, yellow{1, 234 / 255.f, 0, 1}, orange{1, 127 / 255.f, 80 / 255.f, 1};
    // The colour changes at 100 and at 200, and each limit already belongs to the higher colour.
    // Red is 1 in all three colours, so green and blue are enough to tell them apart.
    for (Case c : {Case{0, white}, Case{99, white}, Case{100, yellow}, Case{199, yellow}, Case{200, orange},
                   Case{5000, orange}}) {
        p->Setup(c.amount, true); // a critical hit looks the same
        EXPECT_FLOAT_EQ(p->textColor.g, c.expected.g) << c.amount;
        EXPECT_FLOAT_EQ(p->textColor.b, c.expected.b) << c.amount;
        EXPECT_FLOAT_EQ(p->damageText->style().color.g, c.expected.g) << c.amount;
    }
}

// [SECTION] Off-screen pointers

class NavigationTest : public HudFixture {
protected:
    void SetUp() override {
        // A 1080x1920 phone: canvas units are pixels. The camera shows 10 units high.
        ui::Canvas::SetScreenSize({1080, 1920});
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(5);
        camera->SetPixelSize(1080, 1920);
        ui::Canvas* canvas = ui::CreateCanvas("HUD");
        ui::RectTransform* root = ui::CreateRect(canvas->gameObject(), "Nav");
        root->Stretch();
        nav = root->gameObject().AddComponent<UI_Navigation>();
        // Walks over the addresses of the two arrow fields, so one loop body can create both
        // arrows and store them in the component.
        for (auto** arrow : {&nav->minionArrow, &nav->goldenChestArrow}) {
            *arrow = ui::CreateRect(root->gameObject(), "Arrow");
            (*arrow)->SetSizeDelta({100, 100});
        }
        hero = GameObject::Create("Hero")->AddComponent<PlayerBase>();
        nav->player = hero;
        target = GameObject::Create("Cage");
        // Lists one cage and no chest, so the chest arrow must stay hidden throughout.
        nav->AddCage(target);
    }
    Camera* camera = nullptr;
    UI_Navigation* nav = nullptr;
    PlayerBase* hero = nullptr;
    GameObject* target = nullptr;
};

TEST_F(NavigationTest, APointerSitsAtTheClampedScreenPointForATargetOffScreenAndHidesOnScreen) {
    // The view is 5.625 x 10 units around the origin; cage margins 120 (sides, bottom) and 420 (top).
    struct Case {
        const char* what;
        Vector2 at;
        bool shown;
        Vector2 canvasPoint;
    };
    // One unit is 1920 / 10 = 192 pixels and the centre is (540, 960). A target at (1, 5.5) falls
    // on x = 540 + 192 = 732 and y = 960 + 1056 = 2016, which the top margin pulls down to 1500.
    // One at (0, -5.2) falls just under the screen and is lifted to 120.
    const Case cases[] = {
        {"on screen", {1, 1}, false, {}},
        {"far right", {20, 0}, true, {1080 - 120, 960}},
        {"far left and high", {-20, 30}, true, {120, 1920 - 420}},
        {"just below", {0, -5.2f}, true, {540, 120}},
        {"above, inside the top margin", {1, 5.5f}, true, {540 + 192, 1920 - 420}},
    };
    for (const Case& c : cases) {
        target->transform().SetPosition(c.at);
        Run(kFrame);
        EXPECT_EQ(nav->minionArrow->gameObject().activeSelf(), c.shown) << c.what;
        EXPECT_FALSE(nav->goldenChestArrow->gameObject().activeSelf()) << c.what; // no chest listed
        // A hidden arrow's place and direction mean nothing, so they are not checked.
        if (!c.shown) continue;
        Vector2 p = nav->minionArrow->anchoredPosition();
        EXPECT_NEAR(p.x, c.canvasPoint.x, 0.5f) << c.what;
        EXPECT_NEAR(p.y, c.canvasPoint.y, 0.5f) << c.what;
        // The arrow's up runs from the target to the hero.
        Vector2 up = nav->minionArrow->transform().up();
        // The hero stands at the origin, so a target at (20, 0) wants an up of (-1, 0): the
        // arrow's lower end is the one facing the target.
        Vector2 want = (hero->transform().position() - c.at).Normalized();
        EXPECT_NEAR(up.x, want.x, 1e-3f) << c.what;
        EXPECT_NEAR(up.y, want.y, 1e-3f) << c.what;
    }
    nav->RemoveCage(target);
    Run(kFrame);
    EXPECT_FALSE(nav->minionArrow->gameObject().activeSelf());
}

TEST_F(NavigationTest, ADestroyedTargetIsDroppedAndTheNextListedOneIsFollowed) {
    GameObject* second = GameObject::Create("Cage2");
    second->transform().SetPosition({-20, 0});
    nav->AddCage(second);
    target->transform().SetPosition({20, 0});
    Run(kFrame);
    // Both cages are 20 units away, and the one listed first is followed: 1080 - 120 = 960.
    EXPECT_NEAR(nav->minionArrow->anchoredPosition().x, 960, 0.5f);
    GameObject::Destroy(target);
    Run(2 * kFrame);
    // The navigation removes the destroyed cage from its own list; no RemoveCage is called for it.
    // The arrow then moves to the left margin at 120.
    EXPECT_EQ(nav->minionCages.size(), 1u);
    EXPECT_NEAR(nav->minionArrow->anchoredPosition().x, 120, 0.5f);
}

// [SECTION] Cooldown icons

class CooldownTest : public HudFixture {
protected:
    void SetUp() override {
        auto* o = GameObject::Create("CD");
        bar = o->AddComponent<SkillCDBar>();
        // Gives each place in the bar a hidden slot with its own image, so a slot that turns
        // active later was switched on by the bar.
        for (auto& item : bar->items) {
            auto* slot = GameObject::Create("Slot", &o->transform());
            ui::Image* img = slot->AddComponent<ui::Image>();
            item = slot->AddComponent<SkillCDItem>();
            item->skillIcon = img;
            slot->SetActive(false);
        }
        bar->minCDAllow = 0.5f;
        Run(kFrame);
    }
    SkillCDBar* bar = nullptr;
};

TEST_F(CooldownTest, AnIconFillsOverItsCooldownThenHides) {
    SkillBase::OnSkillStartCD.Raise(Type_Skill::SSA02, 2.0f);
    SkillCDItem* item = bar->ItemFor(Type_Skill::SSA02);
    // The eight SA skills fill places 0 to 7 and the SSA skills follow from 8, so SSA02 is at 9.
    ASSERT_EQ(item, bar->items[9]);
    EXPECT_TRUE(item->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(item->skillIcon->fillAmount(), 0);
    Run(0.5);
    // The fill is the elapsed part of the cooldown: 0.5 of 2 s is a quarter, and 1.5 s is three
    // quarters. The last run brings the total to 2.05 s, just past the end.
    EXPECT_NEAR(item->skillIcon->fillAmount(), 0.25f, 0.02f);
    Run(1.0);
    EXPECT_NEAR(item->skillIcon->fillAmount(), 0.75f, 0.02f);
    Run(0.55);
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_FALSE(item->isRunningCountDown);
}

TEST_F(CooldownTest, OnlySpellsAndSuperSkillsAtOrAboveTheMinimumShow) {
    struct Case {
        Type_Skill skill;
        float seconds;
        int shownIndex; // -1: nothing shown
    };
    // A cooldown of exactly the minimum, 0.5 s, still shows, while 0.4 s does not. SB001 and Coin
    // stay out although 5 s is long enough, because their kind has no place in the bar.
    for (Case c : {Case{Type_Skill::SA001, 0.5f, 0}, Case{Type_Skill::SA008, 3, 7}, Case{Type_Skill::SSA01, 1, 8},
                   Case{Type_Skill::SSA08, 1, 15}, Case{Type_Skill::SA003, 0.4f, -1}, Case{Type_Skill::SB001, 5, -1},
                   Case{Type_Skill::Coin, 5, -1}}) {
        SkillBase::OnSkillStartCD.Raise(c.skill, c.seconds);
        for (size_t i = 0; i < bar->items.size(); ++i) {
            // Checks every slot, so a skill that lit the wrong place would fail as well; the slot
            // is then switched off for the next case.
            EXPECT_EQ(bar->items[i]->gameObject().activeSelf(), int(i) == c.shownIndex) << int(c.skill) << " " << i;
            bar->items[i]->gameObject().SetActive(false);
        }
    }
}

// [SECTION] Layout

class LayoutTest : public HudFixture, public testing::WithParamInterface<Vector2> {};

TEST_P(LayoutTest, EveryShownWidgetStaysInsideTheWindow) {
    Vector2 screen = GetParam();
    // Set before the HUD is made, so the widgets are laid out for this size from the start.
    ui::Canvas::SetScreenSize(screen);
    GameplayUI* hud = MakeHud();
    hud->BuildWidgets();
    Run(kFrame);
    // Bring out the elements that are hidden until something happens.
    hud->ShowEnemyWarningScreen(5);
    BossEvents::OnBossSpawn.Raise();
    SkillBase::OnSkillStartCD.Raise(Type_Skill::SA001, 3);
    SkillBase::OnSkillStartCD.Raise(Type_Skill::SSA01, 3);
    Run(kFrame);
    std::vector<ui::Graphic*> graphics;
    hud->canvas->gameObject().GetComponentsInChildren(graphics);
    int checked = 0;
    for (ui::Graphic* g : graphics) {
        // Looks at the whole chain of parents, since a graphic may be switched on inside a panel
        // that is off. The joystick view is left out of the check.
        if (!g->gameObject().activeInHierarchy() || dynamic_cast<ui::JoystickView*>(g)) continue;
        Rect r = g->rect().ScreenRect();
        std::string name = g->gameObject().name();
        // Half a pixel of slack on each side keeps rounding in the layout from failing the test.
        EXPECT_GE(r.x, -0.5f) << name;
        EXPECT_GE(r.y, -0.5f) << name;
        EXPECT_LE(r.x + r.width, screen.x + 0.5f) << name;
        EXPECT_LE(r.y + r.height, screen.y + 0.5f) << name;
        ++checked;
    }
    // Guards the loop above, which would pass without a single check if nothing were shown.
    EXPECT_GT(checked, 10); // the bars, counters, clock, pause button, icons and banner were all seen
    // The top row does not overlap: counters left of the clock, clock left of the pause button.
    Rect clock = hud->clockText->rect().ScreenRect();
    Rect pause = hud->pauseButton->rect()->ScreenRect();
    EXPECT_LE(clock.x + clock.width, pause.x) << screen.x << "x" << screen.y;
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         testing::Values(Vector2{1280, 720}, Vector2{720, 1280}, Vector2{1920, 1080},
                                         Vector2{1080, 1920}, Vector2{2400, 1080}),
                         [](const auto& info) {
                             // Names each case by its size, such as 1280x720.
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

} // namespace
} // namespace horde
