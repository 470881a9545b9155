// Common enemies on the real templates: chasing, contact damage pacing,
// knock-back, death and every way of leaving play.
#include <gtest/gtest.h>

#include "pickups/DropItem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"
#include "foes/Enemies.h"
#include "foes/EnemyBase.h"
#include "foes/EnemyFigureRenderer.h"
#include "foes/EnemyKinds.h"
#include "foes/FarFoes.h"
#include "foes/IDropItem.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "run/GameplayManager.h"
#include "scenarios/SpawnBossByScenario.h"
#include "spawning/Pool.h"

namespace horde {
namespace {

constexpr double kStep = 0.02; // one physics step per frame

// The hero as the foes see it: its hits are written down instead of hurting.
class TestHero : public PlayerBase {
public:
    void DealDamage(int damageNumber) override { hits.push_back({Time::timeAsDouble(), damageNumber}); }
    struct Hit {
        double at;
        int damage;
    };
    std::vector<Hit> hits;
};

class CountingDrop : public Component, public IDropItem {
public:
    void Drop() override { ++drops; }
    int drops = 0;
};

class EnemyFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Physics2D::LoadSettings(HORDE_SOURCE_DATA_DIR).empty());
        ASSERT_TRUE(kDropTables.Load(HORDE_SOURCE_DATA_DIR).empty());     // the templates carry their drop tables
        ASSERT_TRUE(kEnemyKindTable.Load(HORDE_SOURCE_DATA_DIR).empty()); // and their kinds' numbers
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
        RegisterEnemyTemplates();
        engine.BeginConstruction();
        heroObject = GameObject::Create("Hero");
        heroObject->SetLayer(LayerMask::NameToLayer("Hero"));
        heroObject->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
        heroCollider = heroObject->AddComponent<CircleCollider2D>(0.4f);
        hero = heroObject->AddComponent<TestHero>();
        engine.EndConstruction();
        PlayerBase::SetCurrent(hero);
        dieSub = EnemyBase::OnEnemyDie.Subscribe([this](EnemyType t) { died.push_back(t); });
    }
    void TearDown() override {
        PlayerBase::SetCurrent(nullptr);
        (void)Profile::Close();
    }

    Pool* PoolFor(EnemyType type) {
        Pool*& pool = pools[int(type)];
        if (!pool) {
            engine.BeginConstruction();
            pool = GameObject::Create("pool")->AddComponent<Pool>();
            pool->templateName = std::string(EnemyKind(type).templateName);
            pool->maxSize = 100;
            engine.EndConstruction();
        }
        return pool;
    }
    EnemyBase* Spawn(EnemyType type, Vector2 at) {
        auto* e = static_cast<EnemyBase*>(PoolFor(type)->Get());
        e->transform().SetPosition(at);
        return e;
    }
    void Run(double seconds) {
        long frames = std::lround(seconds / kStep);
        for (long i = 0; i < frames; ++i)
            engine.Frame(kStep);
    }

    test::ScratchDir dir;
    Engine engine;
    GameObject* heroObject = nullptr;
    CircleCollider2D* heroCollider = nullptr;
    TestHero* hero = nullptr;
    Pool* pools[8] = {};
    std::vector<EnemyType> died;
    Subscription dieSub;
};

// [SECTION] Chasing

TEST_F(EnemyFixture, EveryKindWalksStraightAtTheHeroAtItsOwnSpeed) {
    for (const EnemyKindData& k : EnemyKinds()) {
        SCOPED_TRACE(k.templateName);
        EnemyBase* e = Spawn(k.type, {8, 0});
        Vector2 start = e->transform().position();
        Run(0.5);
        Vector2 moved = e->transform().position() - start;
        float expected = k.speed * float(kStep) * 0.5f; // speed is a distance per step
        EXPECT_LT(moved.x, -0.8f * expected);
        EXPECT_GT(moved.x, -1.05f * expected);
        EXPECT_NEAR(moved.y, 0, 0.01f);
        EXPECT_TRUE(e->characterMeshRenderer->facingLeft()) << "the hero is to its left";
        EXPECT_NEAR(e->distanceToPlayer, Vector2::Distance(e->transform().position(), {}), 0.1f);
        e->DestroyByPool();
    }
}

TEST_F(EnemyFixture, StandsStillWithinStopDistanceUntilTheHeroMovesAway) {
    heroCollider->SetEnabled(false); // let it stand right by the hero
    EnemyBase* e = Spawn(EnemyType::SCR001, {0.15f, 0});
    Run(0.1);
    Rigidbody2D* rb = e->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_NEAR(e->transform().position().x, 0.15f, 1e-4f);
    heroObject->transform().SetPosition({-3, 0});
    Run(0.2);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_LT(e->transform().position().x, 0.1f);
    EXPECT_TRUE(e->characterMeshRenderer->facingLeft()) << "it turns to the hero on its left";
}

// [SECTION] Tuning

// A balance job's data folder reaches the enemies: the numbers of an enemy made
// after the load are the file's, not the shipped ones.
TEST_F(EnemyFixture, AnEnemyMadeAfterATunedKindFileLoadsHasItsNumbers) {
    nlohmann::json kinds = nlohmann::json::parse(test::ReadFile(std::string(HORDE_SOURCE_DATA_DIR) + "/enemies.json"));
    nlohmann::json& bat = kinds["kinds"]["SCR002"];
    bat["maxHp"] = 777;
    bat["speed"] = 40;
    bat["damage"] = 3.5;
    bat["attackSpeed"] = 0.25;
    bat["radius"] = 0.55;
    bat["mass"] = 3.5;
    bat["bodySize"] = {1.5, 1.25};
    test::ScratchDir tuned;
    tuned.Write("enemies.json", kinds.dump());
    ASSERT_TRUE(kEnemyKindTable.Load(tuned.Path()).empty());
    struct Restore {
        ~Restore() { (void)kEnemyKindTable.Load(HORDE_SOURCE_DATA_DIR); }
    } restore;

    EnemyBase* e = Spawn(EnemyType::SCR002, {8, 0});
    EXPECT_FLOAT_EQ(e->maxHp.Value(), 777);
    EXPECT_FLOAT_EQ(e->currentHp.Value(), 777);
    EXPECT_FLOAT_EQ(e->speed.Value(), 40);
    EXPECT_FLOAT_EQ(e->damage.Value(), 3.5f);
    EXPECT_FLOAT_EQ(e->attackSpeed.Value(), 0.25f);
    EXPECT_FLOAT_EQ(e->GetComponent<CircleCollider2D>()->radius(), 0.55f);
    EXPECT_FLOAT_EQ(e->GetComponent<Rigidbody2D>()->mass(), 3.5f);
    EXPECT_FLOAT_EQ(e->characterMeshRenderer->bodySize().x, 1.5f);
    EXPECT_FLOAT_EQ(e->characterMeshRenderer->bodySize().y, 1.25f);
}

// [SECTION] Contact damage

TEST_F(EnemyFixture, ContactDamageIsRoundedUpAndPacedByAttackSpeed) {
    struct Case {
        float damage, attackSpeed;
        int expectedDamage;
    } cases[] = {{4.2f, 2, 5}, {5, 1, 5}, {7.5f, 1.5f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attackSpeed);
        hero->hits.clear();
        EnemyBase* e = Spawn(EnemyType::SCR001, {0.9f, 0});
        e->damage.SetBaseValue(c.damage);
        e->attackSpeed.SetBaseValue(c.attackSpeed);
        double begin = Time::timeAsDouble();
        Run(3.0); // it keeps pushing into the hero the whole time
        ASSERT_GE(hero->hits.size(), 2u);
        for (size_t i = 1; i < hero->hits.size(); ++i)
            EXPECT_GE(hero->hits[i].at - hero->hits[i - 1].at, 1.0 / c.attackSpeed - 1e-6);
        for (const auto& h : hero->hits)
            EXPECT_EQ(h.damage, c.expectedDamage);
        double span = begin + 3.0 - hero->hits.front().at;
        EXPECT_LE(double(hero->hits.size()), span * c.attackSpeed + 1.01);
        EXPECT_GE(double(hero->hits.size()), span * c.attackSpeed - 1.01);
        e->DestroyByPool();
        Run(0.1);
    }
}

// [SECTION] Knock-back

TEST_F(EnemyFixture, KnockBackPushesAwayAndASecondOneWaitsForTheFirstToEnd) {
    EnemyBase* e = Spawn(EnemyType::SCR001, {3, 0});
    Run(0.1);
    e->KnockBack(8, 0.5f);
    Vector2 after = e->transform().position();
    EXPECT_EQ(e->knockBackDirection, (Vector2{1, 0}));
    Run(0.2);
    EXPECT_GT(e->transform().position().x, after.x) << "slides away from the hero";
    float vx = e->GetComponent<Rigidbody2D>()->velocity().x;
    e->KnockBack(80, 0.5f); // ignored: the first is still running
    Run(0.02);
    EXPECT_LE(e->GetComponent<Rigidbody2D>()->velocity().x, vx + 1e-3f);
    Run(0.35);
    EXPECT_FALSE(e->isKnockBack);
    Vector2 before = e->transform().position();
    Run(0.3);
    EXPECT_LT(e->transform().position().x, before.x) << "chasing again";
}

TEST_F(EnemyFixture, AnEnemyReleasedInTheMiddleOfAKnockBackWalksInItsNextLife) {
    EnemyBase* e = Spawn(EnemyType::SCR002, {3, 0});
    e->KnockBack(5, 0.5f);
    e->DestroyByPool();
    EnemyBase* again = Spawn(EnemyType::SCR002, {3, 0});
    ASSERT_EQ(again, e) << "the pool hands the same enemy out again";
    EXPECT_FALSE(again->isKnockBack);
    Run(0.3);
    EXPECT_LT(again->transform().position().x, 2.9f);
}

// [SECTION] Death

TEST_F(EnemyFixture, AHitOfExactlyTheRemainingHealthKillsOnceAndReleasesOnceInASecond) {
    EnemyBase* e = Spawn(EnemyType::SCR003, {5, 0});
    auto* drop = e->gameObject().AddComponent<CountingDrop>();
    e->dropItem = drop;
    std::vector<int> numbers;
    Subscription popups = EnemyBase::OnShowDamageNumber.Subscribe([&](Vector2, int n) { numbers.push_back(n); });
    int hp = int(e->maxHp.Value());
    e->DealDamage(hp - 1);
    EXPECT_FALSE(e->isDied);
    e->DealDamage(1);
    EXPECT_TRUE(e->isDied);
    e->DealDamage(10); // a hit while dying: a number, no second death
    EXPECT_EQ(numbers, (std::vector<int>{hp - 1, 1, 10}));
    EXPECT_EQ(died, (std::vector<EnemyType>{EnemyType::SCR003}));
    EXPECT_EQ(DataSaved::Get_Sum_Enemy_Die(), 1);
    EXPECT_EQ(drop->drops, 1);
    EXPECT_FALSE(e->GetComponent<Collider2D>()->enabled());
    EXPECT_EQ(e->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Kinematic);
    Run(0.9);
    EXPECT_TRUE(e->gameObject().activeSelf()) << "playing its death";
    Run(0.2);
    EXPECT_FALSE(e->gameObject().activeSelf());
    EXPECT_EQ(PoolFor(EnemyType::SCR003)->GetActiveCount(), 0);
}

TEST_F(EnemyFixture, KilledAndReleasedAgainInTheSameFrameGoesBackOnce) {
    test::LogCatcher log;
    EnemyBase* e = Spawn(EnemyType::SCR001, {5, 0});
    Pool* pool = PoolFor(EnemyType::SCR001);
    e->DealDamage(1000);
    SpawnBossByScenario::OnPrepareSpawnBoss.Raise(); // the boss clean-up in the same frame
    e->DestroyByPool();
    Run(1.5); // the release after death comes due and finds it gone
    EXPECT_EQ(pool->GetActiveCount(), 0);
    EXPECT_EQ(pool->GetInactiveCount(), 1);
    EXPECT_EQ(pool->GetAllCount(), 1);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_EQ(died.size(), 1u);
}

// [SECTION] Leaving play without dying

TEST_F(EnemyFixture, LeavingPlayWithoutDyingCountsNoKill) {
    struct Case {
        const char* how;
        Vector2 at;
        void (*leave)(EnemyBase&);
        bool leaves;
    } cases[] = {
        {"boss preparation", {5, 0}, [](EnemyBase&) { SpawnBossByScenario::OnPrepareSpawnBoss.Raise(); }, true},
        {"run won", {5, 0}, [](EnemyBase&) { GameplayManager::OnWinGame.Raise(); }, true},
        {"30.5 units behind", {30.5f, 0}, [](EnemyBase&) {}, true},
        {"29.5 units behind", {29.5f, 0}, [](EnemyBase&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        EnemyBase* e = Spawn(EnemyType::SCR005, c.at);
        Run(0.04); // its first frames: it has found the hero
        c.leave(*e);
        Run(0.04);
        EXPECT_EQ(e->gameObject().activeSelf(), !c.leaves);
        EXPECT_TRUE(died.empty());
        EXPECT_EQ(DataSaved::Get_Sum_Enemy_Die(), 0);
        e->DestroyByPool();
    }
}

TEST_F(EnemyFixture, WinningOrABossComingLeavesEnemiesWaitingInThePoolAlone) {
    // A foe hears both for its object's whole life, waiting in its pool too:
    // the waiting one must not be released a second time, nor handed out.
    struct Case {
        const char* what;
        void (*raise)();
    } cases[] = {
        {"run won", [] { GameplayManager::OnWinGame.Raise(); }},
        {"boss preparation", [] { SpawnBossByScenario::OnPrepareSpawnBoss.Raise(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyBase* waiting = Spawn(EnemyType::SCR004, {4, 0});
        Run(0.04);
        waiting->DestroyByPool();
        EnemyBase* playing = Spawn(EnemyType::SCR006, {4, 0});
        Run(0.04);
        int errors = 0;
        Log::Sink old = Log::SetSink([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
        c.raise();
        Log::SetSink(std::move(old));
        EXPECT_EQ(errors, 0);
        EXPECT_FALSE(playing->gameObject().activeSelf());
        EXPECT_FALSE(waiting->gameObject().activeSelf());
        EXPECT_EQ(PoolFor(EnemyType::SCR004)->GetInactiveCount(), 1);
        EXPECT_EQ(PoolFor(EnemyType::SCR006)->GetInactiveCount(), 1);
    }
}

TEST_F(EnemyFixture, ABossSendsFoesBackInTheOrderTheyCameIntoPlay) {
    // Which objects later waves get depends on the order the foes went back:
    // the order they came into play, not the order they were made. B and C
    // are made after A but come into play before A's second life.
    EnemyBase* a = Spawn(EnemyType::SCR002, {4, 0});
    EnemyBase* b = Spawn(EnemyType::SCR002, {5, 0});
    EnemyBase* c = Spawn(EnemyType::SCR002, {6, 0});
    Run(0.04);
    a->DestroyByPool();
    ASSERT_EQ(Spawn(EnemyType::SCR002, {4, 0}), a) << "the pool hands the last one back first";
    Run(0.04);
    SpawnBossByScenario::OnPrepareSpawnBoss.Raise();
    Run(0.04);
    // Back in the order b, c, a: the last one back is handed out first.
    EXPECT_EQ(Spawn(EnemyType::SCR002, {4, 0}), a);
    EXPECT_EQ(Spawn(EnemyType::SCR002, {4, 0}), c);
    EXPECT_EQ(Spawn(EnemyType::SCR002, {4, 0}), b);
}

// [SECTION] Pools made ahead of the horde

// What one life of a foe shows, from its hand-out to its release.
struct Life {
    std::string handedOut, walking, dying; // the animation on track 0
    float walked = 0;                      // towards the hero in its first half second
    size_t heroHits = 0;                   // contact hits over two seconds against the hero
    bool releasedASecondAfterDeath = false;
};

TEST_F(EnemyFixture, AFoeMadeAheadOfPlayLivesItsFirstLifeLikeALaterOne) {
    // Made and put straight back, without a frame of play, as a pool filled
    // ahead of the horde holds it: what it made with the object must not show.
    Pool* pool = PoolFor(EnemyType::SCR003);
    Poolable* made = pool->Get();
    pool->Release(made);
    auto live = [&] {
        Life life;
        EnemyBase* e = Spawn(EnemyType::SCR003, {2, 0});
        EXPECT_EQ(e, made) << "the pool hands out the object it made";
        auto animation = [&] {
            TrackEntryPtr current = e->skeletonAnimation->GetCurrent(0);
            return current ? current->name() : std::string();
        };
        life.handedOut = animation();
        Run(0.5);
        life.walking = animation();
        life.walked = 2 - e->transform().position().x;
        hero->hits.clear();
        Run(2);
        life.heroHits = hero->hits.size();
        e->DealDamage(1000000);
        life.dying = animation();
        Run(EnemyBase::kDeathSeconds - 0.1);
        bool stayed = e->gameObject().activeSelf();
        Run(0.2);
        life.releasedASecondAfterDeath = stayed && !e->gameObject().activeSelf();
        return life;
    };
    Life first = live();
    Life later = live();
    EXPECT_EQ(first.handedOut, "idle");
    EXPECT_EQ(first.walking, "walk");
    EXPECT_EQ(first.dying, "die");
    EXPECT_EQ(later.handedOut, first.handedOut);
    EXPECT_EQ(later.walking, first.walking);
    EXPECT_EQ(later.dying, first.dying);
    EXPECT_GT(first.walked, 0.1f);
    EXPECT_NEAR(later.walked, first.walked, 1e-3f);
    EXPECT_GT(first.heroHits, 1u) << "it reached the hero and hit it more than once";
    EXPECT_EQ(later.heroHits, first.heroHits);
    EXPECT_TRUE(first.releasedASecondAfterDeath);
    EXPECT_TRUE(later.releasedASecondAfterDeath);
    EXPECT_EQ(pool->CreatedCount(), 1);
}

// [SECTION] Looks

TEST_F(EnemyFixture, AHitFlashesTheFigureWhiteForAMoment) {
    EnemyBase* e = Spawn(EnemyType::SCR007, {5, 0});
    Run(0.1);
    double now = Time::timeAsDouble();
    EXPECT_EQ(e->characterMeshRenderer->FlashAmountAt(now), 0);
    e->DealDamage(1);
    EXPECT_FLOAT_EQ(e->characterMeshRenderer->FlashAmountAt(now), 1);
    EXPECT_GT(e->characterMeshRenderer->FlashAmountAt(now + 0.05), 0);
    EXPECT_EQ(e->characterMeshRenderer->FlashAmountAt(now + EnemyFigureRenderer::kFlashSeconds), 0);
}

// [SECTION] Far off screen

// The run's camera over a hero at the origin: by default a 1280 x 720 view of
// orthographic size 9, 32 x 18 units. The rules are set here, not taken from
// the shipped file, so the cases read against them.
class FarFoeFixture : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        saved = FarFoeRules::Global();
        FarFoeRules& r = FarFoeRules::Global();
        r.enabled = true;
        r.outsideView = 4;
        r.nearHero = 11;
        r.hysteresis = 2;
        engine.BeginConstruction();
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        engine.EndConstruction();
        SetView(1280, 720, 9);
    }
    void TearDown() override {
        FarFoeRules::Global() = saved;
        EnemyFixture::TearDown();
    }
    void SetView(int width, int height, float orthographicSize) {
        camera->SetPixelSize(width, height);
        camera->SetOrthographicSize(orthographicSize);
    }
    // A foe that stands where it is put, so the view alone decides.
    EnemyBase* Standing(EnemyType type, Vector2 at) {
        EnemyBase* e = Spawn(type, at);
        e->speed.SetBaseValue(0);
        return e;
    }
    static bool Collides(EnemyBase* e) {
        Collider2D* c = e->GetComponent<Collider2D>();
        std::vector<Collider2D*> hits;
        Physics2D::SyncTransforms();
        Physics2D::OverlapCircleAll(e->transform().position(), 0.05f, LayerMask::GetMask("Enemy"), hits);
        bool found = std::find(hits.begin(), hits.end(), c) != hits.end();
        EXPECT_EQ(found, c->hasShape()) << "a query finds a foe exactly when its collider is in the world";
        return found;
    }

    FarFoeRules saved;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
};

TEST_F(FarFoeFixture, AFarFoeLosesItsColliderPastTheBandAndTakesItBackInsideIt) {
    // 18 units right of the hero: 2 beyond the view's right edge while the
    // camera is over the hero. The camera walks left, so the foe lies further
    // and further outside, then walks back.
    EnemyBase* e = Standing(EnemyType::SCR003, {18, 0});
    Run(kStep);
    ASSERT_TRUE(Collides(e));
    auto outside = [&] { return 18 - (cameraObject->transform().position().x + 16); };
    float lostAt = -1, regainedAt = -1;
    for (int i = 0; i <= 80; ++i) {
        cameraObject->transform().SetPosition({-0.1f * float(i), 0});
        Run(kStep);
        if (e->isFar() && lostAt < 0) lostAt = outside();
        if (lostAt < 0) EXPECT_TRUE(Collides(e)) << "still near at " << outside() << " outside";
    }
    ASSERT_TRUE(e->isFar());
    EXPECT_FALSE(Collides(e));
    for (int i = 80; i >= 0; --i) {
        cameraObject->transform().SetPosition({-0.1f * float(i), 0});
        Run(kStep);
        if (!e->isFar() && regainedAt < 0) regainedAt = outside();
        if (regainedAt < 0) EXPECT_FALSE(Collides(e)) << "still far at " << outside() << " outside";
    }
    // Within one 0.1-unit step of each line.
    EXPECT_NEAR(lostAt, 6.0f, 0.11f) << "it leaves only beyond the band's outer line";
    EXPECT_NEAR(regainedAt, 4.0f, 0.11f) << "it comes back on the band's inner line";
    EXPECT_TRUE(Collides(e));
    EXPECT_EQ(EnemyBase::FarSwitches(), 2);
}

TEST_F(FarFoeFixture, AFarFoeWalkingInTakesItsColliderBackNearTheHeroEvenWhenTheViewIsSmall) {
    // A view zoomed in to 3 x 3 units: the hero's surroundings are off screen
    // there, and the skills still look for foes within 10 units of it.
    SetView(720, 720, 1.5f);
    EnemyBase* e = Spawn(EnemyType::SCR008, {20, 0});
    Run(kStep);
    ASSERT_TRUE(e->isFar());
    float regainedAt = -1;
    for (int i = 0; i < 400 && regainedAt < 0; ++i) {
        Run(kStep);
        if (!e->isFar()) regainedAt = e->transform().position().x;
    }
    // Within one frame's walk of the line (4 units a second).
    EXPECT_NEAR(regainedAt, 11, 0.1f);
    EXPECT_TRUE(Collides(e));
}

TEST_F(FarFoeFixture, AFoeOnEitherLineOfTheBandDoesNotFlipBackAndForth) {
    struct Case {
        const char* where;
        float outside; // where the camera's sway is centred
        bool far;      // what the foe is after walking there from outside
    } cases[] = {
        {"inner line", 4.0f, false},
        {"outer line", 6.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        cameraObject->transform().SetPosition({-20, 0}); // far first
        EnemyBase* e = Standing(EnemyType::SCR001, {18, 0});
        Run(kStep);
        ASSERT_TRUE(e->isFar());
        long switches = EnemyBase::FarSwitches();
        // A camera shake sways the view a third of a unit each way, frame by frame.
        for (int i = 0; i < 60; ++i) {
            float sway = (i % 2 ? 0.3f : -0.3f);
            cameraObject->transform().SetPosition({18 - 16 - c.outside + sway, 0});
            Run(kStep);
        }
        EXPECT_LE(EnemyBase::FarSwitches() - switches, 1) << "at most the one switch that crosses the line";
        EXPECT_EQ(e->isFar(), c.far);
        e->DestroyByPool();
        cameraObject->transform().SetPosition({});
        Run(kStep);
    }
}

TEST_F(FarFoeFixture, OnScreenAndNearTheHeroEveryFoeKeepsItsColliderWhateverTheWindow) {
    // Views the game can have: its own landscape default, the portrait phone,
    // a window as tall and narrow as allowed (the camera then shows far more
    // height, see CameraAutoScale), one as wide and flat, and a view zoomed
    // in to a few units, where only the hero's surroundings keep foes near.
    struct View {
        const char* name;
        int width, height;
        float orthographicSize;
    } views[] = {
        {"landscape 1280x720", 1280, 720, 9},  {"portrait 1080x1920", 1080, 1920, 9},
        {"tall 160x16384", 160, 16384, 576},   {"wide 16384x160", 16384, 160, 9},
        {"zoomed in 720x720", 720, 720, 1.5f},
    };
    const FarFoeRules& rules = FarFoeRules::Global();
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        SetView(v.width, v.height, v.orthographicSize);
        cameraObject->transform().SetPosition({0.5f, -0.5f}); // the dead zone lets the camera lag
        Rect view = camera->VisibleWorldRect();
        std::vector<EnemyBase*> foes;
        int kind = 0;
        for (float x = -27; x <= 27; x += 4.5f)
            for (float y = -27; y <= 27; y += 4.5f) {
                Vector2 at{x, y};
                if (at.Magnitude() < 1 || at.Magnitude() > 29) continue;
                foes.push_back(Standing(EnemyType(kind++ % 8), at));
            }
        Run(3 * kStep);
        int near = 0, far = 0;
        for (EnemyBase* e : foes) {
            Vector2 at = e->transform().position();
            float outside = DistanceOutside(view, at);
            float fromHero = at.Magnitude();
            if (outside <= rules.outsideView + rules.hysteresis || fromHero <= rules.nearHero + rules.hysteresis) {
                ++near;
                EXPECT_TRUE(Collides(e)) << "at " << at.x << ", " << at.y;
                EXPECT_FALSE(e->isFar());
            } else {
                ++far;
                EXPECT_FALSE(Collides(e)) << "at " << at.x << ", " << at.y;
            }
        }
        EXPECT_GT(near, 0);
        EXPECT_GT(far, 0) << "the view leaves some foes far";
        EXPECT_EQ(EnemyBase::FarCount(), far);
        for (EnemyBase* e : foes)
            e->DestroyByPool();
        EXPECT_EQ(EnemyBase::FarCount(), 0);
    }
}

TEST_F(FarFoeFixture, AFoeKilledOrReleasedWhileFarComesBackWithItsCollider) {
    struct Case {
        const char* how;
        void (*leave)(EnemyBase&);
        double seconds; // until it is back in its pool
    } cases[] = {
        {"killed", [](EnemyBase& e) { e.DealDamage(100000); }, EnemyBase::kDeathSeconds + 0.1},
        {"released", [](EnemyBase& e) { e.DestroyByPool(); }, kStep},
        {"sent back for a boss", [](EnemyBase&) { SpawnBossByScenario::OnPrepareSpawnBoss.Raise(); }, kStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // 20 units above the hero: 11 beyond the view's top edge.
        EnemyBase* e = Spawn(EnemyType::SCR002, {0, 20});
        Run(kStep);
        ASSERT_TRUE(e->isFar());
        ASSERT_EQ(EnemyBase::FarCount(), 1);
        c.leave(*e);
        EXPECT_EQ(EnemyBase::FarCount(), 0) << "leaving play, it no longer counts as far";
        Run(c.seconds);
        ASSERT_FALSE(e->gameObject().activeSelf());
        // Its next life begins by the hero, where it must shove and be hit.
        EnemyBase* again = Spawn(EnemyType::SCR002, {3, 0});
        ASSERT_EQ(again, e) << "the pool hands the same foe out again";
        EXPECT_FALSE(again->isFar());
        EXPECT_TRUE(Collides(again)) << "before its first frame";
        size_t hitsBefore = hero->hits.size();
        Run(2.5);
        EXPECT_TRUE(Collides(again));
        EXPECT_GT(hero->hits.size(), hitsBefore) << "it walked into the hero and hurt it by touch";
        again->DestroyByPool();
        Run(kStep);
    }
}

TEST_F(FarFoeFixture, SwitchedOffInDataNoFoeIsEverFar) {
    FarFoeRules::Global().enabled = false;
    EnemyBase* e = Standing(EnemyType::SCR001, {0, 25});
    Run(0.2);
    EXPECT_FALSE(e->isFar());
    EXPECT_TRUE(Collides(e));
}

} // namespace
} // namespace horde
