// What every boss shares, on a tiny boss made with the shared boss parts:
// health scaled by the hero's level and its set rule, hits, the flash, death,
// contact damage, walking and facing, the skill-readiness cycle, bomb
// immunity; the arena's life over a fight and its walls; the pooled markers
// and the death burst.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/BossFrameworkTemplates.h"
#include "datafiles/TestFiles.h"
#include "foes/BossBarrier.h"
#include "foes/BossBase.h"
#include "foes/BossData.h"
#include "foes/DangerMarkers.h"
#include "foes/EnemyBase.h"
#include "foes/EnemyFigureRenderer.h"
#include "foes/EnemyKinds.h"
#include "foes/IDropItem.h"
#include "pickups/BombExplosionEffect.h"
#include "pickups/DropItem.h"
#include "pickups/PickupTemplates.h"
#include "platform/Engine.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Profile.h"
#include "run/GameplayManager.h"
#include "run/MapData.h"
#include "spawning/Pool.h"
#include "spawning/PoolData.h"
#include "spawning/Spawner.h"

namespace horde {
namespace {

constexpr double kStep = 0.02; // one physics step per frame

// The hero as a boss sees it: a level, and hits written down instead of hurting.
class TestHero : public PlayerBase {
public:
    // The boss's health depends on this, so a test sets the level before the boss's first frame.
    int Level() const override { return level; }
    // Does not call the base class, so the hero loses no health however many hits a test lets
    // through.
    void DealDamage(int damageNumber) override { hits.push_back({Time::timeAsDouble(), damageNumber}); }
    struct Hit {
        double at;
        int damage;
    };
    std::vector<Hit> hits;
    // At level 1 a boss's maximum health is simply its hpScaleValue.
    int level = 1;
};

// The smallest boss: the shared behaviour, and walking when told to (a boss's
// walking state calls MoveToPlayer every frame).
class TestBoss final : public BossBase {
public:
    // Stands in for the walking state of a real boss. With walking off the boss stays where the
    // test put it.
    void Update() override {
        if (walking) MoveToPlayer();
    }
    bool walking = false;
};

class CountingDrop : public Component, public IDropItem {
public:
    // Every call adds an entry, so a boss that dropped twice would show up as extra ids.
    void Drop() override { order.push_back(id); }
    int id = 0;
    std::vector<int> order;
};

// The isDied parameter must exist because death sets it and a test reads it back. There are no
// transitions, so setting it does not move the animator out of its looping idle state.
constexpr const char* kBossAnimator = R"({
  "parameters": [{"name": "isDied", "type": "bool"}],
  "defaultState": "idle",
  "states": [{"name": "idle", "length": 1, "loop": true}],
  "transitions": []
})";

// Sets up the hero, the pools and the boss events' counters. It sits in the unnamed namespace, so
// it does not clash with the BossFixture of horde::test.
class BossFixture : public testing::Test {
protected:
    void SetUp() override {
        // The data comes first: the pool settings are looked up further down and MakeTestBoss
        // starts from a shipped record. A failed ASSERT in SetUp makes gtest skip the test body.
        ASSERT_TRUE(Physics2D::LoadSettings(HORDE_SOURCE_DATA_DIR).empty());
        ASSERT_TRUE(kPoolTable.Load(HORDE_SOURCE_DATA_DIR).empty());
        ASSERT_TRUE(kDropTables.Load(HORDE_SOURCE_DATA_DIR).empty());
        ASSERT_TRUE(kEnemyKindTable.Load(HORDE_SOURCE_DATA_DIR).empty());
        ASSERT_TRUE(kBossTable.Load(HORDE_SOURCE_DATA_DIR).empty());
        // Opened in the test's own scratch directory, so nothing is written to a real player's
        // profile. TearDown closes it.
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
        RegisterEnemyTemplates();  // the hit splash
        RegisterPickupTemplates(); // the bomb's blast
        RegisterBossFrameworkTemplates();
        // The JSON comes from the constant above and the path is a mere label; no such file is
        // read.
        auto loaded = AnimatorController::Parse("data/animators/test_boss.json", kBossAnimator);
        ASSERT_TRUE(loaded.errors.empty());
        controller = loaded.controller;

        engine.BeginConstruction();
        PoolTable table;
        // Builds just the pools these tests draw from, with their shipped settings. A name the
        // table lacks is passed over here without an error.
        for (const char* name : {"hitBloodEffect", "bossDieEffectPool", "dangerArea", "dangerArea2", "dangerArea3",
                                 "bossSpawnDanger", "bombExplosionEffect"})
            if (const PoolSettings* s = PoolTable::Global().Find(name)) table.pools.push_back(*s);
        spawner = Spawner::Build(nullptr, table);
        heroObject = GameObject::Create("Hero");
        heroObject->SetLayer(LayerMask::NameToLayer("Hero"));
        heroBody = heroObject->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
        // Keeps the hero's body from being turned when it pushes against a boss or a wall.
        heroBody->SetFixedRotation(true);
        heroObject->AddComponent<CircleCollider2D>(kHeroRadius);
        hero = heroObject->AddComponent<TestHero>();
        heroObject->transform().SetPosition({-6, 0}); // out of the way until a test places it
        engine.EndConstruction();
        PlayerBase::SetCurrent(hero);

        // The lambdas capture this, so the subscriptions are kept in a member and end with the
        // fixture.
        subs.push_back(BossEvents::OnBossSpawn.Subscribe([this] { ++spawned; }));
        subs.push_back(BossEvents::OnBossDie.Subscribe([this] { ++died; }));
        // The event carries the current health first and the maximum second.
        subs.push_back(BossEvents::OnBossHpChange.Subscribe([this](float c, float m) { hpChanges.push_back({c, m}); }));
        subs.push_back(BossBarrierEvents::OnEndFightWithBoss.Subscribe([this] { ++fightsEnded; }));
        subs.push_back(EnemyBase::OnShowDamageNumber.Subscribe([this](Vector2, int n) { numbers.push_back(n); }));
    }
    void TearDown() override {
        // Cleared here because the hero goes with the engine after TearDown, and the static
        // pointer would otherwise outlive it.
        PlayerBase::SetCurrent(nullptr);
        (void)Profile::Close();
    }

    // A GBS001 record with the given health per level and no drop tables
    // (the test's own drops are counted instead).
    TestBoss* MakeTestBoss(Vector2 at, float hpScaleValue = 100, std::function<void(BossRecord&)> tweak = nullptr) {
        // A copy, so the changes below stay out of the global table.
        BossRecord record = BossRecordOf(BossType::GBS001);
        record.hpScaleValue = hpScaleValue;
        record.drops.clear();
        // Runs after the defaults above, so a tweak has the last word on any field. An empty
        // function is skipped.
        if (tweak) tweak(record);
        engine.BeginConstruction();
        TestBoss* boss = MakeBoss<TestBoss>(record);
        boss->transform().SetPosition(at);
        boss->animator = boss->gameObject().AddComponent<Animator>(controller);
        for (int id : {1, 2}) {
            auto* drop = boss->gameObject().AddComponent<CountingDrop>();
            drop->id = id;
            // The boss gets the drop through dropItems, and the fixture keeps its own pointer in
            // drops to read the result. That pointer is not owning, so drops must be cleared when
            // the boss is destroyed.
            boss->dropItems.push_back(drop);
            drops.push_back(drop);
        }
        engine.EndConstruction();
        // No frame has run yet, so the boss has not started and has no health. Tests call
        // Run(kStep) before they rely on either.
        return boss;
    }
    void Run(double seconds, const std::function<void()>& everyFrame = nullptr) {
        // Rounds instead of truncating, since 0.02 has no exact binary form: 0.9 s is 45 frames,
        // even if the division lands just below 45.
        long frames = std::lround(seconds / kStep);
        for (long i = 0; i < frames; ++i) {
            // Called before the frame, so a velocity set here is used by that frame's physics
            // step.
            if (everyFrame) everyFrame();
            engine.Frame(kStep);
        }
    }
    // Both drops of the latest boss, in the order they fell.
    std::vector<int> DropOrder() const {
        std::vector<int> all;
        for (const CountingDrop* d : drops)
            all.insert(all.end(), d->order.begin(), d->order.end());
        return all;
    }

    static constexpr float kHeroRadius = 0.35f;
    test::ScratchDir dir;
    // Members are destroyed in reverse order, so the subscriptions go first and the scratch
    // directory outlives the engine. The raw pointers below point into the engine's scene and own
    // nothing.
    Engine engine;
    std::shared_ptr<const AnimatorController> controller;
    Spawner* spawner = nullptr;
    GameObject* heroObject = nullptr;
    Rigidbody2D* heroBody = nullptr;
    TestHero* hero = nullptr;
    std::vector<CountingDrop*> drops;
    int spawned = 0, died = 0, fightsEnded = 0;
    std::vector<std::pair<float, float>> hpChanges;
    std::vector<int> numbers;
    std::vector<Subscription> subs;
};

// [SECTION] Health

TEST_F(BossFixture, HealthFollowsTheHerosLevelAndTheSetRule) {
    struct Case {
        const char* name;
        float hpScaleValue;
        int level;
        std::vector<int> hits;
        int hp;            // afterwards
        int dies;          // OnBossDie raised so often
        float max;         // the maximum the bar is told
        std::size_t shown; // damage numbers shown
    };
    // The maximum is hpScaleValue times the level, and the stored health is that rounded up. At
    // 2.5 and level 3 the bar is told 7.5 while the boss holds 8. With hits of 30 and 500 on 100
    // health, 70 is left after the first and 0, not -430, after the second.
    const Case cases[] = {
        {"level 7 at 300 a level starts at 2100", 300, 7, {}, 2100, 0, 2100, 0},
        {"a fraction of health rounds up", 2.5f, 3, {}, 8, 0, 7.5f, 0},
        {"a hit of less than the health leaves the rest", 300, 1, {120}, 180, 0, 300, 1},
        {"a hit past zero leaves 0, never less", 100, 1, {30, 500}, 0, 1, 100, 2},
        {"a hit of exactly the health kills", 100, 1, {100}, 0, 1, 100, 1},
        {"no health per level dies at its first hit", 0, 9, {1}, 0, 1, 0, 1},
        {"hits after death do nothing", 100, 1, {100, 40, 1000}, 0, 1, 100, 1},
        {"a huge hit does not wrap round", 100, 1, {2147483647}, 0, 1, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be set before the boss's first frame, which is when its health is worked out.
        hero->level = c.level;
        TestBoss* boss = MakeTestBoss({3, 0}, c.hpScaleValue);
        // The cases share one fixture, so the counts of the previous one are wiped before the new
        // boss starts.
        died = spawned = 0;
        hpChanges.clear();
        numbers.clear();
        Run(kStep);
        EXPECT_EQ(spawned, 1);
        EXPECT_FALSE(boss->isDied) << "even with 0 health it lives until hit";
        for (int hit : c.hits)
            boss->DealDamage(hit);
        EXPECT_EQ(boss->CurrentHp(), c.hp);
        EXPECT_EQ(died, c.dies);
        EXPECT_EQ(boss->isDied, c.dies > 0);
        ASSERT_FALSE(hpChanges.empty());
        EXPECT_EQ(hpChanges.back().first, float(c.hp)) << "the bar shows what is stored";
        EXPECT_FLOAT_EQ(hpChanges.back().second, c.max);
        EXPECT_EQ(numbers.size(), c.shown) << "every hit on the living boss shows its number";
        // The boss is removed and its drop pointers forgotten, then a frame runs so that the next
        // case begins without it.
        GameObject::Destroy(&boss->gameObject());
        drops.clear();
        Run(kStep);
    }
}

TEST_F(BossFixture, SettingTheHealthIsCappedAtTheRoundedUpMaximum) {
    hero->level = 3;
    TestBoss* boss = MakeTestBoss({3, 0}, 2.5f); // 7.5, shown as 8
    Run(kStep);
    // Brings the health from 8 down to 3, so the capped value seen next is a real rise and not the
    // old health left alone.
    boss->DealDamage(5);
    boss->SetCurrentHp(1000);
    EXPECT_EQ(boss->CurrentHp(), 8);
    boss->SetCurrentHp(-4);
    EXPECT_EQ(boss->CurrentHp(), 0);
    EXPECT_FALSE(boss->isDied) << "setting is not a hit: only a hit kills";
}

// [SECTION] Hits and death

TEST_F(BossFixture, AHitBeforeTheBossHasStartedIsNotTaken) {
    TestBoss* boss = MakeTestBoss({3, 0}, 100);
    boss->DealDamage(30); // in the frame it is made, before its health is set
    Run(kStep);
    EXPECT_FALSE(boss->isDied);
    EXPECT_EQ(boss->CurrentHp(), 100);
    EXPECT_EQ(died, 0);
}

TEST_F(BossFixture, EveryHitSplashesAndFlashesTheFigureUpAndDown) {
    TestBoss* boss = MakeTestBoss({3, 0}, 1000);
    Run(kStep);
    Pool* splashes = spawner->HitBloodEffect();
    int before = splashes->GetActiveCount();
    // Two hits with no frame between them, so a splash limited to one per frame would be caught.
    boss->DealDamage(1);
    boss->DealDamage(1);
    EXPECT_EQ(splashes->GetActiveCount(), before + 2) << "a splash on every hit, not a share of them";

    EnemyFigureRenderer* figure = boss->characterMeshRenderer;
    float peak = 0;
    double peakAt = 0, start = Time::timeAsDouble();
    // 20 frames are 0.4 s, enough for the whole 0.3 s of the flash with some frames left at zero.
    for (int i = 0; i < 20; ++i) {
        engine.Frame(kStep);
        float v = figure->GetFloat(boss->hitEffectString);
        EXPECT_FLOAT_EQ(v, boss->hitEffectValue) << "the figure's material follows every step";
        // The strict comparison keeps the time at which the peak was first reached, even if the
        // value stays there.
        if (v > peak) peak = v, peakAt = Time::timeAsDouble() - start;
    }
    EXPECT_NEAR(peak, BossBase::kHitEffectPeak, 1e-4f);
    // The value is sampled once a frame, so the peak may be seen up to one step away from its
    // exact time.
    EXPECT_NEAR(peakAt, BossBase::kHitEffectSeconds, kStep + 1e-6);
    EXPECT_EQ(figure->GetFloat(boss->hitEffectString), 0) << "back to none 0.3 s after the hit";
}

TEST_F(BossFixture, DeathTurnsTheColliderOffDropsEverythingInOrderAndLeavesTheBurst) {
    TestBoss* boss = MakeTestBoss({3, 1});
    Run(kStep);
    Pool* bursts = spawner->BossDieEffectPool();
    // Exactly the boss's 100 health. No frame runs before the checks that follow, so all of this
    // has to happen inside the call.
    boss->DealDamage(100);
    EXPECT_TRUE(boss->animator->GetBool("isDied"));
    EXPECT_FALSE(boss->_collider->enabled());
    EXPECT_EQ(DropOrder(), (std::vector<int>{1, 2}));
    ASSERT_EQ(bursts->GetActiveCount(), 1);
    // The boss is already dead, so this hit must change nothing.
    boss->DealDamage(100);
    EXPECT_EQ(DropOrder().size(), 2u) << "a second death would drop again";
    EXPECT_TRUE(boss->gameObject().activeSelf()) << "the fallen boss stays in the scene";
    Run(1.5); // the burst's particles are over
    EXPECT_EQ(bursts->GetActiveCount(), 0);
}

TEST_F(BossFixture, KnockBackLeavesABossWhereItIs) {
    TestBoss* boss = MakeTestBoss({2, 0});
    heroObject->transform().SetPosition({0, 0});
    Run(kStep);
    // Called through the interface, the way code that knows just an IDamageable would reach it.
    IDamageable& target = *boss;
    target.KnockBack(500, 0.5f);
    // A push would show as movement over the following physics steps, so frames have to run before
    // the position means anything.
    Run(0.6);
    EXPECT_EQ(boss->transform().position(), Vector2(2, 0));
}

// [SECTION] Bombs

TEST_F(BossFixture, BombBlastsWithinHalfASecondHurtABossOnce) {
    // Enough health that the blasts of 100 stay far from killing the boss.
    TestBoss* boss = MakeTestBoss({3, 0}, 10000);
    Run(kStep);
    uint32_t foes = LayerMask::GetMask("Enemy");
    auto blast = [&] {
        // The pool hands out a Poolable; the cast holds because this pool is filled with the
        // bomb's blast.
        auto* b = static_cast<BombExplosionEffect*>(spawner->BombExplosionEffect()->Get());
        b->transform().SetPosition({3, 0});
        b->SetData(100, foes);
    };
    blast();
    // The blasts come at 0, 0.2 and 0.7 s. The second falls inside the half second of immunity
    // that began with the first hit, the third after it.
    Run(0.2);
    EXPECT_EQ(boss->CurrentHp(), 9900);
    EXPECT_TRUE(boss->IsImmuneWithBomb());
    blast();
    Run(0.2);
    EXPECT_EQ(boss->CurrentHp(), 9900) << "the second blast, 0.2 s later, is ignored";
    Run(0.3);
    EXPECT_FALSE(boss->IsImmuneWithBomb());
    blast();
    Run(0.2);
    EXPECT_EQ(boss->CurrentHp(), 9800) << "once the half second is over a blast hurts again";
}

TEST_F(BossFixture, TheScreenWideBlastHurtsABossOnceAndSkipsItWhileImmune) {
    // The map list is global, so it is kept here and put back in the last line for the tests that
    // follow.
    std::vector<Map> maps = MapData::Global().maps;
    MapData::Global().maps.assign(1, Map{});
    engine.BeginConstruction();
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>()->SetOrthographicSize(9);
    auto* manager = GameObject::Create("GameplayManager")->AddComponent<GameplayManager>();
    // Nothing else wires the manager in this scene, so the test gives it the hero and the layer to
    // hit.
    manager->player = hero;
    manager->enemyLayer = LayerMask::GetMask("Enemy");
    engine.EndConstruction();
    // A boss with a second collider in view: still one boss.
    TestBoss* boss = MakeTestBoss({3, 0}, 10000);
    engine.BeginConstruction();
    boss->gameObject().AddComponent<BoxCollider2D>(Vector2{3, 0.5f});
    engine.EndConstruction();
    Run(kStep);
    manager->BombEnemy();
    // One blast takes 1500 and leaves 8500. Hurting the boss once per collider would leave 7000.
    EXPECT_EQ(boss->CurrentHp(), 10000 - 1500);
    manager->BombEnemy();
    EXPECT_EQ(boss->CurrentHp(), 10000 - 1500) << "a second blast within half a second";
    // Longer than the half second of immunity, so the next blast counts again.
    Run(0.6);
    manager->BombEnemy();
    EXPECT_EQ(boss->CurrentHp(), 10000 - 3000);
    MapData::Global().maps = maps;
}

// [SECTION] Facing, walking, distance

TEST_F(BossFixture, TheBossFacesTheHeroAndAHeroOnItsXCountsAsLeft) {
    TestBoss* boss = MakeTestBoss({0, 0});
    Run(kStep);
    struct Case {
        float heroX;
        bool flip;
    };
    // The boss stands at x = 0 and flips when the hero's x is not greater than its own: 0 flips,
    // 0.001 does not. The hero's height of 4 must make no difference.
    for (Case c : {Case{2, false}, Case{0, true}, Case{-2, true}, Case{0.001f, false}}) {
        SCOPED_TRACE(c.heroX);
        heroObject->transform().SetPosition({c.heroX, 4});
        // Called directly with no frame in between, so facing must follow the hero's transform at
        // once.
        boss->LookAtPlayer();
        EXPECT_EQ(boss->isFlip, c.flip);
        EXPECT_EQ(boss->characterMeshRenderer->facingLeft(), c.flip);
    }
}

TEST_F(BossFixture, WalkingMovesTheBodyAtMoveSpeedStraightAtTheHero) {
    TestBoss* boss = MakeTestBoss({0, 0}, 100, [](BossRecord& r) { r.moveSpeed = 2; });
    // Distance 10, as 6 and 8 are the legs of a right triangle. Walking straight at the hero keeps
    // x / y at 6 / 8 = 0.75.
    heroObject->transform().SetPosition({-6, -8}); // 10 away
    // A kinematic hero stays put, so the direction does not change during the walk.
    heroBody->SetBodyType(RigidbodyType2D::Kinematic);
    Run(kStep);
    boss->walking = true;
    Run(1.0);
    Vector2 at = boss->transform().position();
    // The tolerance is 2 units a second times two frames, 0.08, for the frames in which walking
    // starts and stops.
    EXPECT_NEAR(at.Magnitude(), 2.0f, 2 * 2 * kStep) << "2 units a second";
    EXPECT_NEAR(at.x / at.y, 0.75f, 1e-3f) << "straight at the hero";
    EXPECT_TRUE(boss->isFlip) << "and it looks where it goes";
    // The distance runs between the centres of the colliders, which need not sit at the
    // transforms' positions.
    float expected = Vector2::Distance(boss->_collider->bounds().Center(), hero->Center());
    EXPECT_NEAR(boss->GetDistanceToPlayer(), expected, 1e-4f);
}

// [SECTION] Contact damage and skills

TEST_F(BossFixture, ContactHitsComeAtTheAttackSpeedHoweverLongTheTouch) {
    // An attack speed of 2 means one hit every 0.5 s, and 7.2 damage arrives as 8.
    TestBoss* boss = MakeTestBoss({0, 0}, 100, [](BossRecord& r) {
        r.attackSpeed = 2;
        r.attackDamage = 7.2f;
    });
    // Starts the hero 0.3 units short of touching, on the left. At 3 units a second contact comes
    // after about 0.1 s.
    heroObject->transform().SetPosition({-(boss->_collider->bounds().width / 2 + kHeroRadius + 0.3f), 0});
    // The hero keeps walking into the boss, as a held stick does.
    auto push = [&] { heroBody->SetVelocity({3, 0}); };
    // With the first hit near 0.1 s and one each half second, about five fit into 2.5 s. Asking
    // for four leaves room for late frames.
    Run(2.5, push);
    ASSERT_GE(hero->hits.size(), 4u);
    for (std::size_t i = 0; i < hero->hits.size(); ++i) {
        EXPECT_EQ(hero->hits[i].damage, 8) << "rounded up";
        if (i > 0) {
            double gap = hero->hits[i].at - hero->hits[i - 1].at;
            EXPECT_GE(gap, 0.5 - 1e-6);
            EXPECT_LE(gap, 0.5 + kStep + 1e-6) << "ready again, and still touching: it hits at once";
        }
    }
    std::size_t before = hero->hits.size();
    // Set once and not pushed again each frame; the hero moves left, away from the boss.
    heroBody->SetVelocity({-8, 0});
    Run(1.0);
    // One more hit is allowed, as the colliders may still touch in the first frame.
    EXPECT_LE(hero->hits.size(), before + 1) << "no hits once the hero has walked away";
}

TEST_F(BossFixture, SkillsWaitTheCooldownAfterTheStartAndAfterEachSkill) {
    TestBoss* boss = MakeTestBoss({3, 0}, 100, [](BossRecord& r) { r.cd = 1; });
    Run(kStep);
    EXPECT_FALSE(boss->IsReadyForSkill());
    // With the first frame this makes 0.92 s, just short of the 1 s cooldown. The next 0.2 s take
    // it past.
    Run(0.9);
    EXPECT_FALSE(boss->IsReadyForSkill());
    Run(0.2);
    EXPECT_TRUE(boss->IsReadyForSkill());
    boss->CastSkill();
    EXPECT_FALSE(boss->IsReadyForSkill());
    Run(2); // the skill plays
    EXPECT_FALSE(boss->IsReadyForSkill()) << "a skill in play never ends the wait by itself";
    // This call starts the wait anew. Each CastSkill needs one, or the boss does not become ready
    // again, as the 2 s above show with a cooldown of 1 s.
    boss->OnEndCastSkill();
    Run(0.9);
    EXPECT_FALSE(boss->IsReadyForSkill());
    Run(0.2);
    EXPECT_TRUE(boss->IsReadyForSkill());
}

// [SECTION] The arena

class ArenaFixture : public BossFixture {
protected:
    // Null when the template gives no object or the object has no BossBarrier.
    BossBarrier* MakeArena(Vector2 at = {}) {
        GameObject* o = Templates::Instantiate("BossBarrier", at);
        return o ? o->GetComponent<BossBarrier>() : nullptr;
    }
};

TEST_F(ArenaFixture, WarningsShowForTwoSecondsThenTheWallsRise) {
    BossBarrier* arena = MakeArena();
    ASSERT_NE(arena, nullptr);
    Run(kStep);
    EXPECT_TRUE(arena->warnings->activeSelf());
    EXPECT_FALSE(arena->fences->activeSelf());
    // 1.92 s in all, just before the change at 2 s; the 0.2 s below go beyond it.
    Run(1.9);
    EXPECT_TRUE(arena->warnings->activeSelf());
    Run(0.2);
    EXPECT_FALSE(arena->warnings->activeSelf());
    EXPECT_TRUE(arena->fences->activeSelf());
}

TEST_F(ArenaFixture, TwoBossesKeepTheWallsUntilTheSecondFallsAndTheFightEndsOnce) {
    // The arena is destroyed during this test. The handle then gives null, where a raw pointer
    // would dangle.
    Handle<BossBarrier> arena = MakeArena();
    // The arena is up before either boss starts, so it can count both of them.
    Run(2.1);
    TestBoss* first = MakeTestBoss({2, 0});
    TestBoss* second = MakeTestBoss({-2, 3});
    Run(kStep);
    ASSERT_TRUE(arena.Get());
    EXPECT_EQ(arena.Get()->bossNumber, 2);
    first->DealDamage(1000);
    Run(kStep);
    ASSERT_TRUE(arena.Get()) << "one boss still stands";
    EXPECT_TRUE(arena.Get()->fences->activeSelf());
    EXPECT_EQ(fightsEnded, 0);
    second->DealDamage(1000);
    // Checked with no frame after the hit: the end of the fight is raised within the last boss's
    // death.
    EXPECT_EQ(fightsEnded, 1);
    BossEvents::OnBossDie.Raise(); // a stray death in the same frame, before the arena goes
    Run(kStep);
    EXPECT_EQ(fightsEnded, 1);
    EXPECT_FALSE(arena.Get()) << "the walls are gone";
}

TEST_F(ArenaFixture, TheWallsStopTheHeroButNotFoes) {
    const BossArenaData& data = BossTable::Global().arena;
    MakeArena();
    Run(2.1);
    heroObject->transform().SetPosition({0, 0});
    engine.BeginConstruction();
    auto* foe = GameObject::Create("foe");
    foe->SetLayer(LayerMask::NameToLayer("Enemy"));
    foe->transform().SetPosition({0, 3});
    auto* foeBody = foe->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
    foe->AddComponent<CircleCollider2D>(0.35f);
    engine.EndConstruction();
    // The foe walks beside the hero, never into it.
    for (auto [direction, foeStart] :
         {std::pair{Vector2{1, 0}, Vector2{0, 3}}, std::pair{Vector2{0, -1}, Vector2{2, 3}}}) {
        SCOPED_TRACE(direction.x);
        // Both go back to their starts because the round before left the hero at a wall and the
        // foe beyond it.
        heroObject->transform().SetPosition({0, 0});
        foe->transform().SetPosition(foeStart);
        // 3 s at 8 units a second would carry a body 24 units. The velocity is set again each
        // frame because contact with a wall takes it away.
        Run(3, [&] {
            heroBody->SetVelocity(direction * 8);
            foeBody->SetVelocity(direction * 8);
        });
        // Hides the fixture's hero inside this loop: here it is a position.
        Vector2 hero = heroObject->transform().position();
        float reach = std::abs(direction.x) > 0 ? data.size.x / 2 : data.size.y / 2;
        // The dot product turns travel along the tested direction into a positive number, also for
        // the downward round, so one set of limits serves both.
        float along = Vector2::Dot(hero, direction);
        // The wall stops the hero's edge, so its centre stays a radius short. The 0.05 allows for
        // slight overlap in the physics.
        EXPECT_LE(along, reach - kHeroRadius + 0.05f) << "the hero is kept inside";
        EXPECT_GT(along, reach - kHeroRadius - 0.3f) << "right up against the wall";
        EXPECT_GT(Vector2::Dot(foe->transform().position(), direction), reach + data.wallThickness)
            << "a foe walks through";
    }
}

// [SECTION] Markers and the burst

TEST_F(BossFixture, MarkersGoBackToTheirOwnPoolWhenTheirTimeIsUp) {
    const std::pair<const char*, Pool*> pools[] = {{"BossSpawnDanger", spawner->BossSpawnDanger()},
                                                   {"DangerArea", spawner->DangerArea()},
                                                   {"DangerArea2", spawner->DangerArea2()},
                                                   {"DangerArea3", spawner->DangerArea3()}};
    for (const auto& [name, pool] : pools) {
        SCOPED_TRACE(name);
        ASSERT_NE(pool, nullptr);
        // A checked cast, so a pool filled with some other kind of object gives null and fails
        // below.
        auto* marker = dynamic_cast<DangerMarker*>(pool->Get());
        ASSERT_NE(marker, nullptr) << "the real marker, not a stand-in";
        marker->SetTimeLife(2);
        marker->SetTimeLife(1); // a new life replaces the old one
        // 0.9 s and then 1.1 s lie on either side of the 1 s life that replaced the first one of 2
        // s.
        Run(0.9);
        EXPECT_TRUE(marker->gameObject().activeSelf());
        Run(0.2);
        EXPECT_FALSE(marker->gameObject().activeSelf());
        EXPECT_EQ(pool->GetActiveCount(), 0);
        Poolable* again = pool->Get();
        // The replaced life would have ended 2 s after it was set. That moment falls inside these
        // 1.2 s, so a leftover timer would release the marker now.
        Run(1.2);
        EXPECT_EQ(pool->GetActiveCount(), 1) << "the replaced life releases nothing later";
        pool->Release(again);
    }
}

TEST_F(BossFixture, AMarkersRadiusFollowsItsXScale) {
    auto* marker = spawner->DangerArea()->Get();
    auto* look = marker->GetComponent<SpriteRenderer>();
    ASSERT_NE(look, nullptr);
    marker->transform().SetLocalScale({3, 3});
    // Half the drawn width must equal the x scale. At scale 3 that needs a sprite 2 units wide: 2
    // * 3 / 2 = 3.
    EXPECT_NEAR(look->size().x * marker->transform().lossyScale().x / 2, 3, 1e-4f);
}

} // namespace
} // namespace horde
