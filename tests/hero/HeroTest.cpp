// The hero: health and its bar, death and revive, movement from the stick,
// the targeting queries, follow slots, and the hero template.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "app/HeroTemplate.h"
#include "datafiles/TestFiles.h"
#include "hero/Cheats.h"
#include "hero/HeroBot.h"
#include "hero/HeroData.h"
#include "hero/HeroJoystickInput.h"
#include "hero/NormalCharacter.h"
#include "hero/PlayerHealthBar.h"
#include "hero/XPData.h"
#include "hero/XPReceiver.h"
#include "physics/PhysicsTestSupport.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/Trace.h"
#include "platform/animation/PoseApplier.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Profile.h"
#include "run/GameplayManager.h"
#include "run/MapData.h"
#include "screens/RunScreens.h"

namespace horde {
namespace {

// Base fixture on the physics test world. Trace keeping and the undying switch are static, so
// TearDown puts both back; otherwise a later test would inherit an immortal hero or a growing list
// of kept events.
class HeroTest : public test::PhysicsTest {
protected:
    void SetUp() override {
        Trace::KeepInMemory(true);
        // Kept events are shared by the whole process; clearing them lets Count() start from zero
        // in each test.
        Trace::ClearKept();
    }
    void TearDown() override {
        Trace::KeepInMemory(false);
        PlayerBase::SetUndying(false);
    }

    // A hero with a body, a collider and a health bar, at `at`.
    NormalCharacter* MakeHero(Vector2 at = {}, float maxHp = 100) {
        // Callers run this between BeginConstruction and EndConstruction, so the body, bar and
        // base stats are wired after AddComponent yet before the first step, in which health
        // starts from maxHp.
        GameObject* o = Circle("Hero", at, test::kHero, 0.35f);
        auto* hero = o->AddComponent<NormalCharacter>();
        hero->_rigidbody2D = o->GetComponent<Rigidbody2D>();
        hero->_rigidbody2D->SetFixedRotation(true);
        hero->_collider = o->GetComponent<Collider2D>();
        hero->maxHp.SetBaseValue(maxHp);
        // Move multiplies this by the fixed step, so at 0.02 s the hero walks at 250 * 0.02 = 5
        // units per second.
        hero->speed.SetBaseValue(250);
        hero->enemyLayer = 1u << test::kEnemy;
        auto* barObject = GameObject::Create("HealthBar", &o->transform());
        hero->healthBar = barObject->AddComponent<PlayerHealthBar>();
        // One sprite is both the bar's fill and the hero's figure, so tests read the bar's clip,
        // the hurt colour and the flip from `fill`.
        fill = GameObject::Create("Fill", &barObject->transform())->AddComponent<SpriteRenderer>("white", "Player");
        hero->healthBar->fillSprite = fill;
        hero->figureSprite = fill; // any sprite shows the turn
        return hero;
    }

    // Counts the events of one kind kept since SetUp, whichever hero raised them; a test that
    // builds several heroes must compare against an earlier count.
    int Count(const char* ev) const {
        int n = 0;
        for (auto& e : Trace::Kept())
            n += e["ev"] == ev;
        return n;
    }

    // Set by MakeHero and null before it; after several calls it belongs to the newest hero.
    SpriteRenderer* fill = nullptr;
};

// Two maxima are at work: the raw 99.5 scales the bar, and its ceiling of 100 limits the stored
// whole number.
TEST_F(HeroTest, HealthIsClampedAndDrawnOnTheBar) {
    engine.BeginConstruction();
    auto* hero = MakeHero({}, 99.5f); // rounded up to 100 for the ceiling
    engine.EndConstruction();
    Steps(1);
    EXPECT_EQ(hero->CurrentHp(), 99); // the start truncates and does not redraw
    // A redraw would give 99 / 99.5, about 0.995; a full 1 shows that the bar has not been touched
    // yet.
    EXPECT_FLOAT_EQ(fill->GetFloat("_ClipRight"), 1);

    struct Case {
        int set, stored;
    };
    for (Case c : {Case{150, 100}, Case{100, 100}, Case{40, 40}, Case{-20, 0}, Case{0, 0}}) {
        hero->SetCurrentHp(c.set);
        EXPECT_EQ(hero->CurrentHp(), c.stored) << c.set;
    }
    // The bar keeps the left share of health.
    hero->SetCurrentHp(40);
    // The share divides by the raw maximum, not the rounded one: 40 / 99.5 is about 0.402.
    EXPECT_FLOAT_EQ(fill->GetFloat("_ClipRight"), 40 / 99.5f);
    // Outside 0..max, or with no maximum, the bar keeps its last look.
    hero->healthBar->UpdateHealthBar(120, 100);
    hero->healthBar->UpdateHealthBar(-1, 100);
    hero->healthBar->UpdateHealthBar(0, 0);
    EXPECT_FLOAT_EQ(fill->GetFloat("_ClipRight"), 40 / 99.5f);
    // The restore card heals 30 % rounded up, clamped to the rounded-up maximum.
    hero->Upgrade_Skill(Type_Skill::Restore_HP);
    // 30 % of 99.5 is 29.85, which rounds up to 30: 40 + 30 = 70, and the second card brings it to
    // exactly 100.
    EXPECT_EQ(hero->CurrentHp(), 70);
    hero->Upgrade_Skill(Type_Skill::Restore_HP);
    EXPECT_EQ(hero->CurrentHp(), 100);
}

TEST_F(HeroTest, TheRestoreCardRoundsUpThirtyPercentWithoutFloatNoise) {
    // 200 * 0.3f is 60.0000038 in floats: a plain ceiling healed 61.
    struct Case {
        float maxHp;
        int healed;
    };
    // Noise is forgiven but a real fraction still counts: 10 gives exactly 3, while 7 gives 2.1
    // and so also heals 3.
    for (Case c : {Case{200, 60}, Case{1000, 300}, Case{10, 3}, Case{7, 3}, Case{99.5f, 30}, Case{3000, 900}}) {
        engine.BeginConstruction();
        auto* hero = MakeHero({}, c.maxHp);
        engine.EndConstruction();
        Steps(1);
        // Starting from 1 leaves room for the whole heal, so the clamp at the maximum cannot hide
        // a wrong amount.
        hero->SetCurrentHp(1);
        hero->Upgrade_Skill(Type_Skill::Restore_HP);
        EXPECT_EQ(hero->CurrentHp(), 1 + c.healed) << "max " << c.maxHp;
    }
}

TEST(Rounding, WholeNumbersFromFloatProductsForgiveNoiseAndSaturate) {
    struct Case {
        float v;
        int ceil, floor, trunc;
    };
    // 200 * 0.3f lies a hair above 60 and counts as 60, while 60.01f is far enough off to be
    // rounded up to 61. The case -2.5 tells floor (-3) from truncation (-2). Finite values beyond
    // the int range saturate at its ends, but NaN and infinity give 0. The smallest int is written
    // as a subtraction because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {200 * 0.3f, 60, 60, 60},
        {0.1f * 30, 3, 3, 3},
        {2.5f, 3, 2, 2},
        {-2.5f, -2, -3, -2},
        {60.01f, 61, 60, 60},
        {0, 0, 0, 0},
        {3e9f, 2147483647, 2147483647, 2147483647},
        {-3e9f, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0},
        {std::numeric_limits<float>::infinity(), 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CeilToInt(c.v), c.ceil) << c.v;
        EXPECT_EQ(FloorToInt(c.v), c.floor) << c.v;
        EXPECT_EQ(TruncToInt(c.v), c.trunc) << c.v;
    }
}

// Adds what a run needs: an open profile in a scratch folder and a map list with one entry, so
// that map 0 exists. The map list is global, so it is emptied again afterwards.
class HeroRunTest : public HeroTest {
protected:
    void SetUp() override {
        // An override replaces the base version, so it has to be called by hand; without it no
        // trace is kept and Count() has nothing to count.
        HeroTest::SetUp();
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
        MapData::Global().maps.assign(1, Map{});
        MapData::Global().maps[0].winTime = 600;
    }
    void TearDown() override {
        MapData::Global().maps.clear();
        (void)Profile::Close();
        HeroTest::TearDown();
    }
    // The fixture's members are destroyed after TearDown, so the folder object outlives the
    // profile that is open in it.
    test::ScratchDir dir;
};

// Follows one death from the blow through the delayed notice to the revive. The trace counts show
// which blows were accepted, and the revive screen shows when the run was told.
TEST_F(HeroRunTest, DeathTellsTheRunTwoSecondsLaterOnceAndReviveRestores) {
    engine.BeginConstruction();
    auto* hero = MakeHero({}, 50);
    auto* hud = GameObject::Create("HUD");
    auto* ui = hud->AddComponent<GameplayUI>();
    ui->m_UI_Win_Lose = hud->AddComponent<UI_Win_Lose>();
    ui->m_UI_Revive = hud->AddComponent<UI_Revive>();
    auto* manager = GameObject::Create("GameplayManager")->AddComponent<GameplayManager>();
    manager->player = hero;
    engine.EndConstruction();
    Steps(1);
    ASSERT_EQ(hero->CurrentHp(), 50);

    // 50 - 20 = 30, then 30 - 45 is stored as 0 and kills. The third blow finds a dead hero, so
    // the trace holds two hits and one death.
    hero->DealDamage(20);
    EXPECT_EQ(hero->CurrentHp(), 30);
    EXPECT_FALSE(hero->IsDied());
    hero->DealDamage(45); // below zero stores zero
    hero->DealDamage(10); // the same frame, already dead: ignored
    EXPECT_TRUE(hero->IsDied());
    EXPECT_EQ(hero->CurrentHp(), 0);
    EXPECT_EQ(Count("hero_hit"), 2);
    EXPECT_EQ(Count("hero_died"), 1);

    Steps(95); // 1.9 s
    // A blow during the wait must neither be traced nor put the notice off: the hit count stays at
    // 2 and the screen still opens on time.
    hero->DealDamage(10);
    EXPECT_FALSE(ui->m_UI_Revive->isOpen());
    // 95 + 10 steps of 0.02 s make 2.1 s since the death.
    Steps(10); // past 2 s
    EXPECT_TRUE(ui->m_UI_Revive->isOpen());
    EXPECT_EQ(Count("hero_hit"), 2);

    // Moves are ignored while dead.
    hero->Move({1, 0});
    EXPECT_EQ(hero->_rigidbody2D->velocity(), Vector2(0, 0));

    // The screen is closed before the revive, so finding it open at the end could only mean a
    // second notice.
    ui->m_UI_Revive->Close();
    manager->RevivePlayer();
    EXPECT_FALSE(hero->IsDied());
    EXPECT_EQ(hero->CurrentHp(), 50);
    hero->DealDamage(5);
    EXPECT_EQ(hero->CurrentHp(), 45);
    // 150 steps are 3 s, longer than the two-second delay, so a notice still pending from the
    // first death would have shown by now.
    Steps(150);
    EXPECT_FALSE(ui->m_UI_Revive->isOpen()); // no second notice without a second death
}

TEST_F(HeroRunTest, AnUndyingHeroIsHitAndHurtButItsHealthStopsAtOne) {
    engine.BeginConstruction();
    auto* hero = MakeHero({}, 50);
    engine.EndConstruction();
    Steps(1);
    std::vector<int> told;
    // Declared after `told`, so it is destroyed first, while the list its callback writes to still
    // exists.
    Subscription sub = PlayerBase::OnPlayerHurt.Subscribe([&](int d) { told.push_back(d); });
    PlayerBase::SetUndying(true);
    hero->DealDamage(30);
    EXPECT_EQ(hero->CurrentHp(), 20); // a hit it survives is taken whole
    // Only 19 health is left to take, since 20 may fall no lower than 1.
    hero->DealDamage(1000);
    EXPECT_EQ(hero->CurrentHp(), 1);
    hero->DealDamage(7);
    EXPECT_EQ(hero->CurrentHp(), 1);
    hero->DealDamage(-9); // a heal through the same door still heals
    EXPECT_EQ(hero->CurrentHp(), 10);
    EXPECT_FALSE(hero->IsDied());
    // Listeners get the damage as dealt, not the health lost: 1000 is told although 19 was taken.
    // The heal of -9 is not told, yet it is traced, which makes four hits in the count below.
    EXPECT_EQ(told, (std::vector<int>{30, 1000, 7}));
    EXPECT_EQ(Count("hero_hit"), 4);
    EXPECT_EQ(Count("hero_died"), 0);

    PlayerBase::SetUndying(false); // and the next run dies again
    hero->DealDamage(1000);
    EXPECT_TRUE(hero->IsDied());
}

// The fixed step enters twice: Move scales the speed by it to get a velocity, and the world step
// scales that velocity by it again to get a distance.
TEST_F(HeroTest, MovesSpeedTimesTheFixedStepPerSecondFromTheStick) {
    engine.BeginConstruction();
    auto* hero = MakeHero();
    auto* input = hero->gameObject().AddComponent<HeroJoystickInput>();
    input->hero = hero;
    engine.EndConstruction();
    Steps(1);
    Joystick::OnJoystickStart.Raise();
    Joystick::OnJoystickMove.Raise({0.6f, 0.8f}); // any length: only the direction counts
    // 250 * 0.02 = 5 units per second, so the direction (0.6, 0.8) gives a velocity of (3, 4).
    float perSecond = 250 * Time::fixedDeltaTime();
    Vector2 v = hero->_rigidbody2D->velocity();
    EXPECT_NEAR(v.x, 0.6f * perSecond, 1e-4f);
    EXPECT_NEAR(v.y, 0.8f * perSecond, 1e-4f);
    EXPECT_EQ(hero->MoveDirection(), Vector2(0.6f, 0.8f));
    Vector2 start = hero->transform().position();
    Steps(50);
    Vector2 moved = hero->transform().position() - start;
    // 50 steps of 0.02 s are one second, so the hero covers 5 units.
    EXPECT_NEAR(moved.Magnitude(), 50 * Time::fixedDeltaTime() * perSecond, 1e-3f);
    Joystick::OnJoystickEnd.Raise();
    // Read without a step in between: the end of the stick stops the body at once.
    EXPECT_EQ(hero->_rigidbody2D->velocity(), Vector2(0, 0));
}

// [SECTION] A held stick is a held move
//
// The stick reports a direction only when it changes. Foes the hero brushes
// against change its velocity in the world step; the held direction must win
// again on the next step, whoever holds the stick.
enum class Holder { Keys, Pad, Pointer, Bot };

struct HeldCase {
    const char* name;
    Holder holder;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HeldCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

// HeroTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class HeldMoveTest : public HeroTest, public ::testing::WithParamInterface<HeldCase> {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        // Input and Joystick are static, so a key or stick held in an earlier case is cleared
        // before the engine starts feeding them.
        Input::Reset();
        Joystick::Reset();
        Input::Install(engine);
    }
    void TearDown() override {
        Input::Uninstall(engine);
        HeroTest::TearDown();
    }
    // Starts holding the stick; returns the direction the hero should keep.
    Vector2 Hold(Holder holder, NormalCharacter* hero) {
        switch (holder) {
        case Holder::Keys:
            Input::Inject(InputEvent::KeyDown(KeyCode::D));
            return {1, 0};
        case Holder::Pad:
            // The pad's vertical axis is negative upward while the world's y grows upward, so -1
            // means walking up.
            Input::Inject(InputEvent::PadAxis(0, GamepadAxis::LeftY, -1));
            return {0, 1};
        case Holder::Pointer:
            Input::Inject(InputEvent::PointerDown(1, {500, 500}));
            // The direction runs from the press point to the present one: from x 500 to 400 is a
            // pull to the left.
            Input::Inject(InputEvent::PointerMove(1, {400, 500}));
            return {-1, 0};
        case Holder::Bot: {
            Random::Seed(3);
            auto* bot = hero->gameObject().AddComponent<HeroBot>();
            bot->hero = hero;
            bot->mode = HeroBotMode::Random;
            bot->randomTurnEvery = 1000; // one heading for the whole walk
            // The heading is asked for here, ahead of the walk. It matches what the bot steers by
            // later only because the turn interval far outlasts the test.
            return bot->Decide().Normalized();
        }
        }
        // Reached by no listed holder; a zero direction would fail the length check in the walking
        // test.
        return {};
    }
};

// Splits the walk into its parts along and across the held direction: foes may cost it neither
// distance nor line.
TEST_P(HeldMoveTest, FoesInThePathDoNotTurnOrSlowTheHero) {
    engine.BeginConstruction();
    auto* hero = MakeHero();
    hero->gameObject().AddComponent<HeroJoystickInput>()->hero = hero;
    engine.EndConstruction();
    Steps(1);
    Vector2 along = Hold(GetParam().holder, hero);
    ASSERT_GT(along.Magnitude(), 0.5f) << "the bot must pick a heading to hold";
    // The held direction turned a quarter to the left: (1, 0) gives (0, 1).
    Vector2 across{-along.y, along.x};
    // A loose file of foes along the path, each a little off the line, as heavy as the hero.
    for (int i = 1; i <= 6; ++i) {
        // Foes stand 0.8 to 4.8 units ahead, on alternating sides. Their offsets of 0.3 and 0.25
        // are below the 0.7 that two radii of 0.35 add up to, so the hero cannot pass without
        // touching them; the first, about 0.85 away, does not overlap it at the start.
        Vector2 at = along * (0.8f * float(i)) + across * (i % 2 ? 0.3f : -0.25f);
        Circle("Foe" + std::to_string(i), at, test::kEnemy, 0.35f);
    }
    constexpr int kSteps = 180;
    Steps(kSteps);
    // 179 steps * 0.02 s * 5 units per second = 17.9 units; the 5 % tolerance allows about 0.9.
    // The hero began at the origin, so its position is also the distance moved.
    float freeWalk = float(kSteps - 1) * Time::fixedDeltaTime() * 250 * Time::fixedDeltaTime();
    Vector2 moved = hero->transform().position();
    EXPECT_NEAR(Vector2::Dot(moved, along), freeWalk, 0.05f * freeWalk) << GetParam().name;
    EXPECT_NEAR(Vector2::Dot(moved, across), 0, 0.05f) << GetParam().name;
    Vector2 v = hero->_rigidbody2D->velocity();
    EXPECT_NEAR(Vector2::Dot(v, along), 250 * Time::fixedDeltaTime(), 1e-3f) << GetParam().name;
}

TEST_P(HeldMoveTest, ReleasedTheHeroStandsItsGroundAgainstACrowdShovingOneWay) {
    engine.BeginConstruction();
    auto* hero = MakeHero();
    hero->gameObject().AddComponent<HeroJoystickInput>()->hero = hero;
    engine.EndConstruction();
    Steps(1);
    Hold(GetParam().holder, hero);
    Steps(10);
    // Let go of whatever held the stick.
    if (auto* bot = hero->gameObject().GetComponent<HeroBot>()) bot->SetEnabled(false);
    // The bot is disabled before this, as it would go on steering. StopMove then halts the hero
    // directly, whatever the resets report to it.
    Input::Reset();
    Joystick::Reset();
    hero->StopMove();
    HeroData data;
    ASSERT_TRUE(kHeroTable.Read(HORDE_SOURCE_DATA_DIR, data).empty());
    // The real mass from the data files matters here, because it decides how far bodies of mass 6
    // can push a standing hero.
    hero->_rigidbody2D->SetMass(data.mass);
    Vector2 stoodAt = hero->transform().position();
    // Three of the heaviest foes leaning on the hero from the left for five
    // seconds, as a stream of chasers would.
    std::vector<Rigidbody2D*> shovers;
    // The shovers start 0.75 to the left at heights -0.3, 0 and 0.3, just outside the 0.7 at which
    // the circles touch.
    for (int i = 0; i < 3; ++i) {
        auto* body =
            Circle("Shover" + std::to_string(i), stoodAt + Vector2{-0.75f, 0.3f * float(i - 1)}, test::kEnemy, 0.35f)
                ->GetComponent<Rigidbody2D>();
        body->SetMass(6);
        shovers.push_back(body);
    }
    for (int step = 0; step < 250; ++step) {
        // Contacts change the velocities in each world step, so they are set anew before the next.
        // They aim at the spot where the hero stood, not at the hero.
        for (Rigidbody2D* b : shovers)
            b->SetVelocity((stoodAt - b->position()).Normalized() * 2.0f);
        Steps(1);
    }
    EXPECT_LT((hero->transform().position() - stoodAt).Magnitude(), 1.0f) << GetParam().name; // it was 13 units
}

// The returned names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Holders, HeldMoveTest,
                         testing::Values(HeldCase{"Keys", Holder::Keys}, HeldCase{"Pad", Holder::Pad},
                                         HeldCase{"Pointer", Holder::Pointer}, HeldCase{"Bot", Holder::Bot}),
                         [](const testing::TestParamInfo<HeldCase>& i) { return std::string(i.param.name); });

// Covers both signs of a hurt, the colour of the figure and the event for the HUD, and when
// neither may appear: on zero damage and after death.
TEST_F(HeroTest, AHurtBlushesTheFigureRedAndTellsTheHudThenFades) {
    engine.BeginConstruction();
    auto* hero = MakeHero();
    engine.EndConstruction();
    Steps(1);
    std::vector<int> told;
    Subscription sub = PlayerBase::OnPlayerHurt.Subscribe([&](int d) { told.push_back(d); });
    fill->SetColor(Color::White());

    hero->DealDamage(0); // a hit that does not hurt shows nothing
    Steps(1);
    EXPECT_EQ(fill->color(), Color::White());
    hero->DealDamage(7);
    Steps(1);
    Color hurt = fill->color();
    EXPECT_GT(hurt.r, 0.9f);
    EXPECT_LT(hurt.g, 0.5f) << "red, unlike the white flash of a foe that is hit";
    EXPECT_LT(hurt.b, 0.5f);
    // The conversion to int drops a part of a step, so two more steps make sure that the flash is
    // over.
    Steps(int(PlayerBase::kHurtFlashSeconds / Time::fixedDeltaTime()) + 2);
    EXPECT_EQ(fill->color(), Color::White()) << "back to its own colour";

    hero->DealDamage(1000); // the killing blow still shows
    hero->DealDamage(5);    // dead: neither shown nor told
    EXPECT_EQ(told, (std::vector<int>{7, 1000}));
}

// Facing depends on the sign of the push's x alone and remembers nothing: after (0.01, -1) has
// turned the hero right, a push straight up turns it left again.
TEST_F(HeroTest, FacesRightOnlyWhenPushedRight) {
    engine.BeginConstruction();
    auto* hero = MakeHero();
    engine.EndConstruction();
    struct Case {
        Vector2 push;
        bool left;
    };
    for (Case c :
         {Case{{1, 0}, false}, Case{{-1, 0}, true}, Case{{0.01f, -1}, false}, Case{{0, 1}, true}, Case{{0, 0}, true}}) {
        hero->Move(c.push);
        EXPECT_EQ(hero->FacingLeft(), c.left) << c.push.x << "," << c.push.y;
        EXPECT_EQ(hero->FigureRotation(), c.left ? (EulerAngles{0, 180, 0}) : (EulerAngles{0, 0, 0}));
        EXPECT_EQ(fill->flipX(), c.left);
    }
    // This relies on (0, 0) being the last case in the list.
    EXPECT_EQ(hero->_rigidbody2D->velocity(), Vector2(0, 0)); // (0, 0) stops
}

// First and Second both lie 3 units away, so only the order decides. The pickup at distance 1 is
// nearer than any foe, and is passed over because the query filters by layer mask.
TEST_F(HeroTest, TheFirstOfEquallyNearFoesWins) {
    engine.BeginConstruction();
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>()->SetOrthographicSize(8);
    auto* hero = MakeHero();
    GameObject* first = Circle("First", {0, 3}, test::kEnemy, 0.3f, RigidbodyType2D::Kinematic);
    Circle("Second", {3, 0}, test::kEnemy, 0.3f, RigidbodyType2D::Kinematic);
    Circle("Farther", {0, -4}, test::kEnemy, 0.3f, RigidbodyType2D::Kinematic);
    Circle("NotAFoe", {1, 0}, test::kPickup, 0.3f, RigidbodyType2D::Kinematic);
    engine.EndConstruction();
    Steps(1);

    // The "direction" is the full offset from the hero, not a unit vector, and the target is a
    // world position; they agree here because the hero stands at the origin.
    EXPECT_EQ(hero->GetClosestDirection(5), Vector2(0, 3));
    EXPECT_EQ(hero->nearestIndex, 0);
    EXPECT_FLOAT_EQ(hero->nearestDistance, 3);
    EXPECT_EQ(hero->GetClosestDirection(1u << test::kPickup, 5), Vector2(1, 0));
    EXPECT_EQ(hero->GetClosestTarget(), Vector2(0, 3));

    // The first moves away: the second is now nearest.
    first->transform().SetPosition({0, 3.5f});
    // The step lets the physics world take up the moved transform before the next query. First is
    // now 3.5 away against 3.
    Steps(1);
    EXPECT_EQ(hero->GetClosestTarget(), Vector2(3, 0));
}

TEST_F(HeroTest, WithNoFoeTheQueriesFallBack) {
    engine.BeginConstruction();
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    auto* hero = MakeHero({0.5f, 0.25f});
    engine.EndConstruction();
    Steps(1);
    // Without a foe the closest target is the hero's own position.
    EXPECT_EQ(hero->GetClosestTarget(), Vector2(0.5f, 0.25f));
    Rect view = camera->VisibleWorldRect();
    // The fallback direction leads to a random point within the camera's view, which the hero also
    // stores; twenty draws make a stray point likelier to show.
    for (int i = 0; i < 20; ++i) {
        Vector2 d = hero->GetClosestDirection(3);
        Vector2 p = hero->transform().position() + d;
        EXPECT_TRUE(view.Contains(p)) << p.x << "," << p.y;
        EXPECT_EQ(hero->randomPositionOnScreen, p);
        EXPECT_TRUE(view.Contains(hero->GetRamdomTargetPositionOnScreen()));
        EXPECT_LE(hero->GetRanddomDirection().Magnitude(), 1.0f);
    }
}

// Each call hands out the next slot and so changes the hero. Once both are taken the hero's own
// transform is returned, however often it is asked.
TEST_F(HeroTest, FollowSlotsInOrderThenTheHeroItself) {
    engine.BeginConstruction();
    auto* hero = MakeHero();
    auto* a = GameObject::Create("SlotA", &hero->transform());
    auto* b = GameObject::Create("SlotB", &hero->transform());
    hero->followTargets = {&a->transform(), &b->transform()};
    engine.EndConstruction();
    EXPECT_EQ(hero->GetFollowTransform(), &a->transform());
    EXPECT_EQ(hero->GetFollowTransform(), &b->transform());
    EXPECT_EQ(hero->GetFollowTransform(), &hero->transform());
    EXPECT_EQ(hero->GetFollowTransform(), &hero->transform());
    // The index stays on the last slot instead of running past the end of the list.
    EXPECT_EQ(hero->currentFollowTransformIndex, 1);
}

// Space is a developer's shortcut: one level per press with --cheats, nothing without.
TEST_F(HeroTest, SpaceRaisesExactlyOneLevelOnlyWithCheats) {
    // The player's hero first: it stays in the scene and must not react to the second run's presses.
    for (bool cheats : {false, true}) {
        SCOPED_TRACE(cheats ? "with --cheats" : "a player");
        Cheats::SetEnabled(cheats);
        XPData data;
        ASSERT_TRUE(kXPTable.Read(HORDE_SOURCE_DATA_DIR, data).empty());
        engine.BeginConstruction();
        auto* hero = MakeHero();
        auto* receiver = hero->gameObject().AddComponent<XPReceiver>();
        ASSERT_TRUE(data.Configure(*receiver, "Hero"));
        hero->xPReceiver = receiver;
        engine.EndConstruction();
        // Some XP to begin with, so that a press that changes nothing can be told from one that
        // sets the XP.
        receiver->ReceiveXP(3);
        int levelsBefore = Count("level_up");
        for (int press = 1; press <= 3; ++press) {
            Joystick::OnSpace.Raise();
            // With cheats the presses lead to levels 2, 3 and 4. The XP then equals the formula's
            // value for the level just left, so the first 3 points are not added on top.
            int level = cheats ? 1 + press : 1;
            EXPECT_EQ(hero->Level(), level);
            if (cheats)
                EXPECT_EQ(receiver->CurrentXP(),
                          receiver->XPCalculationMethod()->SelectedXPFormula()->Formula(level - 1));
            else
                EXPECT_EQ(receiver->CurrentXP(), 3);
        }
        EXPECT_EQ(Count("level_up") - levelsBefore, cheats ? 3 : 0);
        // Relies on the level-up being the last event traced by a press.
        if (cheats) EXPECT_EQ(Trace::Kept().back()["level"], 4);
    }
    // The switch is static and would otherwise stay on for later tests.
    Cheats::SetEnabled(false);
}

TEST_F(HeroTest, TheTemplateBuildsABodyFigureBarAndReceiver) {
    // Both tables are loaded before the template is registered and instantiated, as the built hero
    // must match the global hero data compared below.
    kXPTable.Load(HORDE_SOURCE_DATA_DIR);
    ASSERT_TRUE(kHeroTable.Load(HORDE_SOURCE_DATA_DIR).empty());
    RegisterHeroTemplate();
    GameObject* o = Templates::Instantiate("Hero", {2, 1});
    ASSERT_NE(o, nullptr);
    auto* hero = o->GetComponent<PlayerBase>();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(o->layer(), test::kHero);
    ASSERT_NE(hero->_rigidbody2D, nullptr);
    EXPECT_EQ(hero->_rigidbody2D->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_TRUE(hero->_rigidbody2D->fixedRotation());
    EXPECT_NE(hero->skeletonMecanim, nullptr);
    EXPECT_NE(hero->skeletonMecanim->gameObject().GetComponent<PoseApplier>(), nullptr);
    EXPECT_NE(hero->skeletonAnimator, nullptr);
    ASSERT_NE(hero->healthBar, nullptr);
    EXPECT_EQ(hero->healthBar->fillEffectString, "_ClipRight");
    EXPECT_EQ(hero->enemyLayer, 1u << test::kEnemy);
    EXPECT_FLOAT_EQ(hero->MaxHp().Value(), HeroData::Global().maxHp);
    EXPECT_EQ(hero->followTargets.size(), HeroData::Global().followSlots.size());
    Steps(2);
    EXPECT_EQ(hero->Level(), 1);
    // The start truncates the maximum to a whole number, so the expected value is cut the same
    // way.
    EXPECT_EQ(hero->CurrentHp(), int(HeroData::Global().maxHp));
    EXPECT_EQ(hero->transform().position(), Vector2(2, 1));
    GameObject::Destroy(o);
    Steps(1);
}

// The kite bot walks to a goal (a minion cage) while it stands, leaning only
// while drops lie near, and forgets it once the goal is gone.
TEST_F(HeroTest, TheKiteBotMakesForItsGoalAndGathersNearDropsOnTheWay) {
    engine.BeginConstruction();
    auto* hero = MakeHero();
    auto* bot = hero->gameObject().AddComponent<HeroBot>();
    bot->hero = hero;
    bot->mode = HeroBotMode::Kite;
    bot->SetEnabled(false); // asked directly, not steering
    GameObject* goal = GameObject::Create("Cage");
    goal->transform().SetPosition({0, 5});
    engine.EndConstruction();
    HeroBot::SetGoal(goal);
    Steps(1);
    Vector2 straight = bot->Decide();
    EXPECT_NEAR(straight.x, 0, 1e-4f);
    EXPECT_NEAR(straight.y, 1, 1e-4f) << "nothing about: straight for the goal";

    GameObject* drop = Circle("Coin", {3, 0}, test::kPickup, 0.2f);
    // A step puts the new coin into the physics world before the bot looks around.
    Steps(1);
    Vector2 leaning = bot->Decide();
    EXPECT_GT(leaning.x, leaning.y) << "the near drop first";
    EXPECT_GT(leaning.y, 0) << "leaning toward the goal meanwhile";

    // The drop goes as well, or it would still draw the bot and hide the return to the loop.
    GameObject::Destroy(drop);
    GameObject::Destroy(goal);
    Steps(1);
    // The goal is held in static state, yet it reads as null once its object is destroyed, rather
    // than dangling.
    EXPECT_EQ(HeroBot::Goal(), nullptr);
    Vector2 loop = bot->Decide();
    // Heading for the goal gave a length of 1, so a bound of 0.61 tells the loop from a bot still
    // chasing it.
    EXPECT_LT(loop.Magnitude(), 0.61f) << "back to the slow loop";
    HeroBot::SetGoal(nullptr);
}

} // namespace
} // namespace horde
