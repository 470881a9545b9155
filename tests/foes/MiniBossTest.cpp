// The ten mini-bosses on their real templates, records and pools: the casting
// cycle, health at the hand-out, every way of leaving play, death, and the
// measured shapes of each skill (the aura's rate, the slam's reach and time,
// the dash's and charge's single hit, the fan's angles, the toxic bullet's
// landing), plus the run's mini-boss figures and how they look.
//
// Sections: the casting cycle; health; leaving play; death; MBS001 aura;
// MBS002 toxic bullet; MBS003 slam; MBS004 aimed dash; MBS005 fan of flames;
// MBS006 charge; the run's figures; looks.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/BossFrameworkTemplates.h"
#include "app/MiniBossTemplates.h"
#include "app/ToxicTemplates.h"
#include "datafiles/TestFiles.h"
#include "foes/BossData.h"
#include "foes/DangerMarkers.h"
#include "foes/EnemyBase.h"
#include "foes/EnemyKinds.h"
#include "foes/IDropItem.h"
#include "foes/MiniBossEffects.h"
#include "foes/MiniBossProjectiles.h"
#include "foes/MiniBossRunStats.h"
#include "foes/MiniBosses.h"
#include "pickups/DropItem.h"
#include "platform/Engine.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "render/RenderTestSupport.h"
#include "spawning/PoolData.h"
#include "spawning/RunSignals.h"
#include "spawning/Spawner.h"

namespace horde {
namespace {

// Casts, hits and landings can only happen on a frame, so most timings below are checked to within
// one step: a blow due at 0.75 s may be seen at 0.76 s.
constexpr double kStep = 0.02; // one physics step per frame

// The hero as the mini-bosses see it: its level is set by the test, and its
// hits are written down instead of hurting.
class TestHero : public PlayerBase {
public:
    // Mini-boss health is worked out from this at the hand-out, so a test sets it before it
    // spawns.
    int level = 1;
    int Level() const override { return level; }
    // Hits do not wear the hero down: isDied changes only when a test sets it, so a long fight
    // cannot end early by the hero's death.
    void DealDamage(int damageNumber) override { hits.push_back({Time::timeAsDouble(), damageNumber}); }
    struct Hit {
        double at;
        int damage;
    };
    // Grows over the whole test; a test that loops over cases empties it at the start of each
    // case.
    std::vector<Hit> hits;
};

// A second thing on the hero's layer that takes hits.
class Dummy : public Component, public IDamageable {
public:
    void DealDamage(int damageNumber) override { hits.push_back(damageNumber); }
    void KnockBack(float, float) override {}
    std::vector<int> hits;
};

// Put in place of a mini-boss's real drop through its dropItem pointer, so that a death's drops
// are counted rather than made.
class CountingDrop : public Component, public IDropItem {
public:
    void Drop() override { ++drops; }
    int drops = 0;
};

// Sets up a real engine, spawner and pools around a recording hero. Spawn takes a mini-boss from
// its pool, Frame and Run move time on, and the subscriptions write casts and deaths into the
// lists the tests read.
class MiniBossFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Physics2D::LoadSettings(HORDE_SOURCE_DATA_DIR).empty());
        ASSERT_TRUE(kDropTables.Load(HORDE_SOURCE_DATA_DIR).empty()); // the templates carry their drop tables
        ASSERT_TRUE(kBossTable.Load(HORDE_SOURCE_DATA_DIR).empty());  // and their records
        // A profile of its own for each test: the saved kill total is compared with exact numbers,
        // so it must start at zero.
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
        RegisterBossFrameworkTemplates(); // the slam's marker
        RegisterToxicTemplates();
        RegisterMiniBossTemplates();
        PoolTable table;
        auto add = [&](std::string pool, std::string templateName) {
            PoolSettings s;
            s.name = std::move(pool);
            s.templateName = std::move(templateName);
            s.maxSize = 50;
            table.pools.push_back(s);
        };
        for (int i = 0; i < kMiniBossTypeCount; ++i) {
            std::string id(MiniBossTypeName(MiniBossType(i)));
            // For MBS004 this makes the pool enemyMBS004Pool, filled from the template
            // MiniBoss_MBS004.
            add("enemy" + id + "Pool", "MiniBoss_" + id);
        }
        // The things the skills put into play come from pools too, so a test can count a skill's
        // bullets, puddles or bursts by asking the pool.
        add("enemyMBS002Skill1BulletPool", "MBS002_Skill1_Bullet");
        add("enemyMBS002Skill1ToxicPuddlePool", "MBS002_Skill1_ToxicPuddle");
        add("enemyMBS003SkillEffectPool", "MBS003_SkillEffect");
        add("enemyMBS005FirePool", "MBS005_Fire");
        add("enemyMBS007BulletPool", "MBS007_Bullet");
        add("dangerArea3", "DangerArea3");
        spawner = Spawner::Build(nullptr, table);
        engine.BeginConstruction();
        heroObject = GameObject::Create("Hero");
        // The skills look for targets by layer mask; on another layer the hero would never be hit.
        heroObject->SetLayer(LayerMask::NameToLayer("Hero"));
        // Kinematic, so a mini-boss pressing against the hero cannot push it off the spot the test
        // chose. The flame test switches it to dynamic, as it needs two bodies to meet.
        heroObject->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
        // This radius adds to every reach measured to the hero: a skill that reaches 2 units still
        // touches a hero whose centre is 2.35 away.
        heroCollider = heroObject->AddComponent<CircleCollider2D>(0.35f);
        hero = heroObject->AddComponent<TestHero>();
        hero->_collider = heroCollider;
        engine.EndConstruction();
        // Made current only once its layer, body and collider are in place, since this is how the
        // foes find the hero.
        PlayerBase::SetCurrent(hero);
        // Common enemies and mini-bosses raise separate death events; counting them apart lets the
        // tests show that a mini-boss's death does not pass for a common one.
        enemyDieSub = EnemyBase::OnEnemyDie.Subscribe([this](EnemyType) { ++enemyDeaths; });
        castSub = MiniBossBase::OnMiniBossCastSkill.Subscribe([this](MiniBossType t) {
            casts.push_back({Time::timeAsDouble(), t});
        });
        dieSub = MiniBossBase::OnMiniBossDie.Subscribe([this](MiniBossType t) { deaths.push_back(t); });
    }
    void TearDown() override {
        // The current hero is shared beyond this fixture and the object dies with the engine, so
        // the pointer is cleared before the next test can follow it.
        PlayerBase::SetCurrent(nullptr);
        (void)Profile::Close();
    }

    // A mini-boss of the kind from its pool, placed at `at`; still (speed 0) unless told.
    template <class Kind = MiniBossBase> Kind* Spawn(MiniBossType type, Vector2 at, bool still = true) {
        // Gives null when the pool hands out nothing or something that is not a Kind. The hand-out
        // has already fixed health by the time this returns, so level and health scale must be set
        // beforehand.
        auto* m = dynamic_cast<Kind*>(spawner->GetMiniBossPool(type)->Get());
        if (!m) return nullptr;
        m->transform().SetPosition(at);
        // This changes the base value on the pooled object itself, so a test that wants the same
        // one to walk in a later life sets its speed again.
        if (still) m->speed.SetBaseValue(0);
        // Hands the new position to physics at once, so that a range or overlap check in the very
        // next frame finds the mini-boss here and not where it last was.
        Physics2D::SyncTransforms();
        return m;
    }
    void Frame() { engine.Frame(kStep); }
    void Run(double seconds) {
        // Rounded rather than cut, so that a quotient a hair under a whole number does not lose a
        // frame. Run(0.3) is 15 frames and Run(0.22) is 11.
        long frames = std::lround(seconds / kStep);
        for (long i = 0; i < frames; ++i)
            Frame();
    }
    void PlaceHero(Vector2 at) {
        heroObject->transform().SetPosition(at);
        Physics2D::SyncTransforms();
    }
    // Takes the start and leaves out the end, with a tiny allowance for rounding. Two windows that
    // share a moment therefore count a hit on it once, in the later one.
    std::vector<TestHero::Hit> HitsBetween(double from, double to) const {
        std::vector<TestHero::Hit> in;
        for (const auto& h : hero->hits)
            if (h.at >= from - 1e-9 && h.at < to - 1e-9) in.push_back(h);
        return in;
    }
    const MiniBossRecord& Record(MiniBossType type) const { return MiniBossRecordOf(type); }

    struct Cast {
        double at;
        MiniBossType type;
    };

    // Declared before the engine and so destroyed after it: the folder outlives everything that
    // may still use it.
    test::ScratchDir dir;
    Engine engine;
    Spawner* spawner = nullptr;
    GameObject* heroObject = nullptr;
    CircleCollider2D* heroCollider = nullptr;
    TestHero* hero = nullptr;
    std::vector<Cast> casts;
    std::vector<MiniBossType> deaths;
    int enemyDeaths = 0;
    // Declared last, so they go first, before the lists and the counter that their callbacks write
    // to.
    Subscription enemyDieSub, castSub, dieSub;
};

// [SECTION] The casting cycle

TEST_F(MiniBossFixture, WithinFourUnitsItCastsEveryFourSecondsAndStandsStillForTheFirstSecondOfEach) {
    // At 3.5 units the mini-boss starts inside its range of 4, so the first cast comes at once and
    // the cycle can be timed from there.
    PlaceHero({0, 0});
    auto* m = Spawn(MiniBossType::MBS007, {3.5f, 0}, /*still=*/false);
    ASSERT_NE(m, nullptr);
    // The defaults of every mini-boss.
    m->skill1Range = 4, m->skill1CD = 3, m->skill1CastTime = 1;
    struct Sample {
        double at;
        Vector2 position;
        bool casting;
    };
    std::vector<Sample> samples;
    // A cycle is 1 s of casting and 3 s of cooldown. In 12.5 s casts begin near 0, 4, 8 and 12 s,
    // which makes four; the fifth would come near 16 s.
    for (int i = 0; i < int(12.5 / kStep); ++i) {
        Frame();
        samples.push_back({Time::timeAsDouble(), m->transform().position(), m->isSkillCasting});
    }
    ASSERT_EQ(casts.size(), 4u);
    for (size_t i = 1; i < casts.size(); ++i)
        EXPECT_NEAR(casts[i].at - casts[i - 1].at, 4.0, kStep + 1e-6) << "cast " << i;
    for (const Cast& c : casts) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(c.type, MiniBossType::MBS007);
        std::vector<Vector2> during;
        // Looks strictly inside the cast's one second, leaving out the frames on which it begins
        // and ends. The last cast, near 12 s, has only about half a second of samples, which is
        // enough.
        for (const Sample& s : samples)
            if (s.at > c.at + 1e-6 && s.at < c.at + 1 - 1e-6) {
                EXPECT_TRUE(s.casting);
                during.push_back(s.position);
            }
        ASSERT_FALSE(during.empty());
        // Compared with the first sample of the cast rather than the one before, so that a slow
        // creep would add up and show.
        for (Vector2 p : during)
            EXPECT_LT(Vector2::Distance(p, during.front()), 1e-3f) << "stands still while casting";
    }
    // Between casts it walks on toward the hero.
    EXPECT_LT(samples.back().position.x, 3.0f);
}

TEST_F(MiniBossFixture, AHeroBeyondRangeOrDeadStartsNoCast) {
    // Range is measured to the hero's centre. At 4.2 units its edge is 3.85 away, inside the range
    // of 4, and still no cast may begin.
    struct Case {
        const char* name;
        float distance;
        bool heroDead;
        bool casts;
    } cases[] = {
        {"just beyond", 4.2f, false, false}, {"just within", 3.9f, false, true}, {"dead hero", 2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        casts.clear();
        hero->isDied = c.heroDead;
        PlaceHero({0, 0});
        auto* m = Spawn(MiniBossType::MBS008, {c.distance, 0});
        m->skill1Range = 4;
        Run(2);
        EXPECT_EQ(!casts.empty(), c.casts);
        // Back to the pool before the next case, or this one would go on casting and fill the next
        // case's list.
        m->DestroyByPool();
        hero->isDied = false;
    }
}

// A release cuts the cast off before its own ending can run, so the casting flag and the readiness
// must be put right for the next life. Left as they were, the mini-boss would stand still or never
// cast again.
TEST_F(MiniBossFixture, AMiniBossReleasedInTheMiddleOfACastWalksAndCastsInItsNextLife) {
    PlaceHero({0, 0});
    auto* m = Spawn(MiniBossType::MBS009, {3, 0});
    Run(0.2);
    ASSERT_TRUE(m->isSkillCasting);
    m->DestroyByPool();
    auto* again = Spawn(MiniBossType::MBS009, {10, 0}, /*still=*/false);
    // The test means something only if it gets the very object that was released in mid-cast; a
    // new one would pass without proving anything.
    ASSERT_EQ(again, m) << "the pool hands the same one out again";
    // Its first life was spawned still, with a base speed of 0, so the record's speed is put back
    // before it is asked to walk.
    again->speed.SetBaseValue(Record(MiniBossType::MBS009).speed);
    EXPECT_FALSE(again->isSkillCasting);
    EXPECT_TRUE(again->isSkill1Ready);
    Run(0.5);
    EXPECT_LT(again->transform().position().x, 9.5f) << "walking";
    again->transform().SetPosition({3, 0});
    // The list still holds the cast of the first life, which must not be counted here.
    casts.clear();
    Run(0.1);
    EXPECT_EQ(casts.size(), 1u) << "and casting";
}

// [SECTION] Health

TEST_F(MiniBossFixture, HealthIsTheHerosLevelTimesTheScaleWhenHandedOutAndStaysSo) {
    // Level times scale, with no rounding: level 7 at 42.5 gives 297.5.
    struct Case {
        int level;
        float hpScaleValue;
        float expected;
    } cases[] = {{10, 50, 500}, {20, 50, 1000}, {1, 35, 35}, {7, 42.5f, 297.5f}};
    std::vector<MiniBossBase*> out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        hero->level = c.level;
        // The scale is template data: a waiting mini-boss keeps it into its next life.
        auto* waiting = Spawn(MiniBossType::MBS001, {20, 0});
        // Health is fixed at the hand-out, so a scale set on one already in play comes too late.
        // The test sets it, sends the mini-boss back and takes it out again.
        waiting->hpScaleValue = c.hpScaleValue;
        waiting->DestroyByPool();
        auto* m = Spawn(MiniBossType::MBS001, {20, 0});
        ASSERT_EQ(m, waiting);
        EXPECT_FLOAT_EQ(m->maxHp.Value(), c.expected);
        EXPECT_FLOAT_EQ(m->currentHp.Value(), c.expected);
        m->DestroyByPool();
    }
    // One brought at level 10 keeps its health when the hero reaches 20 and another comes.
    hero->level = 10;
    // The same round trip as above, to have one with 50 times 10 health in play before the level
    // rises.
    auto* early = Spawn(MiniBossType::MBS003, {20, 0});
    early->hpScaleValue = 50;
    early->DestroyByPool();
    early = Spawn(MiniBossType::MBS003, {20, 0});
    hero->level = 20;
    // The early one is still out, so the pool has to give another. It makes the round trip too,
    // and comes out at level 20 with 50 times 20 health.
    auto* late = Spawn(MiniBossType::MBS003, {-20, 0});
    ASSERT_NE(late, early);
    late->hpScaleValue = 50;
    late->DestroyByPool();
    late = Spawn(MiniBossType::MBS003, {-20, 0});
    EXPECT_FLOAT_EQ(early->maxHp.Value(), 500);
    EXPECT_FLOAT_EQ(late->maxHp.Value(), 1000);
}

TEST_F(MiniBossFixture, EachKindTakesItsRecordsNumbers) {
    // Any level above 1 would do: at 1, health taken straight from the scale would look the same
    // as health multiplied by the level.
    hero->level = 3;
    for (int i = 0; i < kMiniBossTypeCount; ++i) {
        auto type = MiniBossType(i);
        SCOPED_TRACE(MiniBossTypeName(type));
        const MiniBossRecord& r = Record(type);
        // Spawned walking, because spawning it still would overwrite the speed that is compared
        // with the record below.
        auto* m = Spawn(type, {25, float(i)}, /*still=*/false);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->miniBossType(), type);
        EXPECT_EQ(m->gameObject().name(), r.templateName);
        EXPECT_FLOAT_EQ(m->maxHp.Value(), r.hpScaleValue * 3);
        EXPECT_FLOAT_EQ(m->speed.Value(), r.speed);
        EXPECT_FLOAT_EQ(m->damage.Value(), r.damage);
        EXPECT_FLOAT_EQ(m->attackSpeed.Value(), r.attackSpeed);
        EXPECT_FLOAT_EQ(m->skill1Range, r.skill1Range);
        EXPECT_FLOAT_EQ(m->skill1CD, r.skill1CD);
        EXPECT_FLOAT_EQ(m->skill1CastTime, r.skill1CastTime);
        // A record's damage may have a fraction and is rounded up to whole points: 7.2 becomes 8.
        EXPECT_EQ(m->skill1Damage, CeilToInt(r.skill1Damage));
        EXPECT_FLOAT_EQ(m->GetComponent<CircleCollider2D>()->radius(), r.radius);
        EXPECT_FLOAT_EQ(m->GetComponent<Rigidbody2D>()->mass(), r.mass);
        EXPECT_EQ(m->skill1TargetLayer, LayerMask::GetMask("Hero"));
        // What it drops is its kind's table.
        auto* drop = dynamic_cast<DropItem*>(m->dropItem);
        ASSERT_NE(drop, nullptr);
        const DropTable* table = DropTables::Global().Find(MiniBossTypeName(type));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(drop->itemDropList.size(), table->itemDropList.size());
        EXPECT_FLOAT_EQ(drop->spread, table->spread);
    }
}

// [SECTION] Leaving play

TEST_F(MiniBossFixture, FarBehindTheHeroItIsNeverRecycledAndKeepsComing) {
    PlaceHero({0, 0});
    for (int i = 0; i < kMiniBossTypeCount; ++i) {
        auto type = MiniBossType(i);
        SCOPED_TRACE(MiniBossTypeName(type));
        // Must lie well past the recycling distance, even after a second of walking toward the
        // hero; the check on distanceToPlayer below guards that.
        auto* m = Spawn(type, {60, 0}, /*still=*/false);
        Run(1);
        EXPECT_TRUE(m->gameObject().activeSelf());
        EXPECT_GT(m->distanceToPlayer, EnemyBase::kRecycleDistance);
        EXPECT_LT(m->transform().position().x, 60) << "walking back to the hero";
        m->DestroyByPool();
    }
}

TEST_F(MiniBossFixture, BossPreparationAndTheWinSendEveryKindBackToItsOwnPoolWithoutAKill) {
    struct Case {
        const char* how;
        void (*leave)();
    } cases[] = {{"boss preparation", [] { BossScenarioEvents::OnPrepareSpawnBoss.Raise(); }},
                 {"run won", [] { RunEvents::OnWinGame.Raise(); }}};
    PlaceHero({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<MiniBossBase*> out;
        for (int i = 0; i < kMiniBossTypeCount; ++i)
            out.push_back(Spawn(MiniBossType(i), {3, float(i) * 0.2f})); // all within range: casting
        // Long enough for the casts to have begun, so that they are sent away with skills under
        // way and not while idle.
        Run(0.3);
        c.leave();
        // Two frames for the release to take effect.
        Run(0.04);
        for (int i = 0; i < kMiniBossTypeCount; ++i) {
            SCOPED_TRACE(MiniBossTypeName(MiniBossType(i)));
            EXPECT_FALSE(out[size_t(i)]->gameObject().activeSelf());
            Pool* pool = spawner->GetMiniBossPool(MiniBossType(i));
            EXPECT_EQ(pool->GetActiveCount(), 0);
            // One in each pool means that it went home to its own kind's pool. In the second round
            // it also shows that the first round's mini-boss was used again and no second one
            // made.
            EXPECT_EQ(pool->GetInactiveCount(), 1);
        }
        EXPECT_TRUE(deaths.empty());
        EXPECT_EQ(enemyDeaths, 0);
        // The saved total is checked besides the events, since leaving this way must not add to
        // the player's kills.
        EXPECT_EQ(DataSaved::Get_Sum_Enemy_Die(), 0);
    }
}

// [SECTION] Death

TEST_F(MiniBossFixture, ADeathCountsAsAKillAndDropsButRaisesNoEnemyDeath) {
    for (int i = 0; i < kMiniBossTypeCount; ++i) {
        auto type = MiniBossType(i);
        SCOPED_TRACE(MiniBossTypeName(type));
        auto* m = Spawn(type, {15, 0});
        auto* drop = m->gameObject().AddComponent<CountingDrop>();
        // Kept so that the pooled mini-boss can be given its own drop back once the counting is
        // done.
        IDropItem* real = m->dropItem;
        m->dropItem = drop;
        // The blow is no bigger than its full health, so death must come at zero and not only
        // below it.
        m->DealDamage(int(m->maxHp.Value()));
        EXPECT_TRUE(m->isDied);
        m->DealDamage(5); // a hit while dying kills nothing twice
        EXPECT_EQ(drop->drops, 1);
        // The profile adds up over the loop: after the third kind the total is 3. A second count
        // for the extra hit above would show here.
        EXPECT_EQ(DataSaved::Get_Sum_Enemy_Die(), i + 1);
        EXPECT_EQ(deaths.size(), size_t(i + 1));
        EXPECT_EQ(deaths.back(), type);
        EXPECT_EQ(enemyDeaths, 0) << "the horde's death count is the common enemies'";
        EXPECT_FALSE(m->halo->gameObject().activeSelf()) << "the mini-boss ring goes with it";
        // Outlasts the time it stays in view while dying; only then is it back in its pool.
        Run(1.1);
        EXPECT_FALSE(m->gameObject().activeSelf()) << "back in its pool after its death";
        EXPECT_EQ(spawner->GetMiniBossPool(type)->GetInactiveCount(), 1);
        // Put back before the counter is destroyed, so that the mini-boss waiting in its pool is
        // never left pointing at a component that is gone.
        m->dropItem = real;
        GameObject::Destroy(drop);
    }
}

TEST_F(MiniBossFixture, AMiniBossKilledBeforeItsSlamSlamsNothingAndTakesItsRingAway) {
    PlaceHero({0, 0});
    auto* m = Spawn<EnemyMBS003>(MiniBossType::MBS003, {2, 0});
    // One frame is enough to begin the cast and lay the ring; the blow itself is still 0.75 s off.
    Frame();
    ASSERT_TRUE(m->isSkillCasting);
    ASSERT_EQ(spawner->DangerArea3()->GetActiveCount(), 1);
    m->DealDamage(100000);
    // Runs past the moment the slam would have come, so that a blow left waiting would show.
    Run(1.0);
    EXPECT_TRUE(hero->hits.empty());
    EXPECT_EQ(spawner->DangerArea3()->GetActiveCount(), 0);
    // Counts all that were ever made, not those in play, so a burst that came and went during the
    // second would be caught too.
    EXPECT_EQ(spawner->EnemyMBS003SkillEffectPool()->GetAllCount(), 0) << "no burst either";
}

// [SECTION] MBS001: aura

TEST_F(MiniBossFixture, MBS001HurtsTheHeroInItsAuraEverySkillRateWhileCastingAndOnlyByAuraThen) {
    // The aura of 2 and the hero's 0.35 reach 2.35 units, so 1.8 is inside and 2.6 outside. With a
    // rate of 0.5 s, hits come near 0, 0.5 and 1.0 s; a fourth would fall at 1.5 s or later, after
    // the cast.
    struct Case {
        float distance;
        int auraHits;
    } cases[] = {{1.0f, 3}, {1.8f, 3}, {2.6f, 0}}; // the first touches it: contact waits for the cast's end
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        hero->hits.clear();
        casts.clear();
        PlaceHero({0, 0});
        auto* m = Spawn<EnemyMBS001>(MiniBossType::MBS001, {c.distance, 0});
        m->skill1CastTime = 1.5f;
        m->skillRate = 0.5f;
        m->auraRadius = 2;
        m->skill1Damage = 8;
        // Skill and contact damage differ on purpose: a hit of 8 came from the aura and a hit of
        // 12 from touching.
        m->damage.SetBaseValue(12);
        Frame();
        ASSERT_EQ(casts.size(), 1u);
        double start = casts[0].at;
        EXPECT_TRUE(m->auraLook->activeSelf()) << "the aura shows while it hurts";
        Run(1.5);
        std::vector<TestHero::Hit> during = HitsBetween(start, start + 1.5);
        ASSERT_EQ(int(during.size()), c.auraHits);
        // The first as the cast begins; each next one the first frame after skillRate has passed.
        for (size_t i = 0; i < during.size(); ++i) {
            EXPECT_EQ(during[i].damage, 8);
            double since = i == 0 ? during[i].at - start : during[i].at - during[i - 1].at;
            // The first hit may come from the cast's own frame to one frame later, the following
            // ones 0.5 to 0.52 s after the hit before.
            EXPECT_GE(since, i == 0 ? 0 : 0.5 - 1e-6);
            EXPECT_LE(since, (i == 0 ? 0 : 0.5) + kStep + 1e-6);
        }
        EXPECT_FALSE(m->isSkillCasting);
        EXPECT_FALSE(m->auraLook->activeSelf());
        if (c.distance < 1.1f) {
            m->speed.SetBaseValue(100); // walks into the hero
            Run(0.3);
            ASSERT_FALSE(hero->hits.empty());
            EXPECT_EQ(hero->hits.back().damage, 12) << "touching, the contact hits come back after the cast";
        }
        m->DestroyByPool();
    }
}

// [SECTION] MBS002: toxic bullet

TEST_F(MiniBossFixture, MBS002LobsABulletThatLandsWhereTheHeroStoodAndLeavesOnePuddle) {
    PlaceHero({3, 0});
    auto* m = Spawn<EnemyMBS002>(MiniBossType::MBS002, {0, 0});
    // Covers the 3 units to the hero in 0.3 s, which is 15 frames.
    m->skillBulletSpeed = 10;
    m->skill1Damage = 6;
    Frame();
    ASSERT_EQ(casts.size(), 1u);
    double start = casts[0].at;
    Pool* bullets = spawner->EnemyMBS002Skill1BulletPool();
    Pool* puddles = spawner->EnemyMBS002Skill1ToxicPuddlePool();
    EXPECT_EQ(bullets->GetActiveCount(), 1);
    PlaceHero({3, 2}); // the hero steps aside: the bullet flies on to where it stood
    double landed = -1;
    // Gives up after 40 frames, or 0.8 s, so that a bullet that never lands fails the test and
    // does not hang it.
    for (int i = 0; i < 40 && landed < 0; ++i) {
        Frame();
        if (puddles->GetActiveCount() > 0) landed = Time::timeAsDouble();
    }
    ASSERT_GT(landed, 0);
    EXPECT_NEAR(landed - start, 0.3, 0.05) << "3 units at 10 units a second";
    EXPECT_EQ(bullets->GetActiveCount(), 0);
    EXPECT_EQ(puddles->GetActiveCount(), 1);
    GameObject* puddle = GameObject::Find("MBS002_Skill1_ToxicPuddle");
    ASSERT_NE(puddle, nullptr);
    // The bullet moves 0.2 units a frame, so the frame nearest its target can be 0.1 off; the rest
    // is for rounding.
    EXPECT_LT(Vector2::Distance(puddle->transform().position(), {3, 0}), 0.11f);
    EXPECT_TRUE(hero->hits.empty()) << "the hero stepped out of it";
    m->skill1Range = 0; // no second bullet
    PlaceHero({3, 0});  // and back in
    Run(1.0);
    ASSERT_FALSE(hero->hits.empty());
    for (const auto& h : hero->hits)
        EXPECT_EQ(h.damage, 6) << "the puddle hurts with the mini-boss's skill damage";
    Run(5);
    EXPECT_EQ(puddles->GetActiveCount(), 0) << "gone after its life";
}

// [SECTION] MBS003: slam

TEST_F(MiniBossFixture, MBS003SlamsAfterItsRingHasGrownAndHitsOnlyWithinThree) {
    // The slam reaches 3 units and the hero's radius makes that 3.35, so 3.2 is hit and 3.4 is
    // missed.
    struct Case {
        float distance;
        bool hit;
    } cases[] = {{1.5f, true}, {3.2f, true}, {3.4f, false}}; // the hero's body reaches 0.35 nearer
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        hero->hits.clear();
        casts.clear();
        PlaceHero({0, 0});
        auto* m = Spawn<EnemyMBS003>(MiniBossType::MBS003, {c.distance, 0});
        // Wide enough that the mini-boss casts at 3.4 units too; without a cast the miss would
        // prove nothing.
        m->skill1Range = 3.5f;
        m->skill1Damage = 30;
        Frame();
        ASSERT_EQ(casts.size(), 1u);
        double start = casts[0].at;
        GameObject* ring = GameObject::Find("DangerArea3");
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->activeSelf());
        float halfway = 0;
        // Stops on the frame at 0.74 s, the last one before the blow is due, so that the ring is
        // seen at almost full size and no hit has come yet.
        while (Time::timeAsDouble() < start + 0.73) {
            Frame();
            // Overwritten until 0.375 s has passed, so it ends with the size on the frame at 0.36
            // s, just before the middle of the ring's growth.
            if (Time::timeAsDouble() <= start + 0.375 + 1e-6) halfway = ring->transform().localScale().x;
        }
        EXPECT_TRUE(hero->hits.empty()) << "no blow before 0.75 s";
        EXPECT_GT(halfway, 0.5f) << "the ring grows toward the slam's reach";
        EXPECT_LT(halfway, 2.9f);
        EXPECT_NEAR(ring->transform().localScale().x, 3, 0.05f) << "full size as the blow comes";
        Run(0.1);
        ASSERT_EQ(hero->hits.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            EXPECT_NEAR(hero->hits[0].at - start, 0.75, kStep + 1e-6);
            EXPECT_EQ(hero->hits[0].damage, 30);
        }
        EXPECT_EQ(spawner->EnemyMBS003SkillEffectPool()->GetActiveCount(), 1) << "the slam's burst";
        // The ring is pooled: it is switched off and not destroyed, so the pointer can still be
        // asked.
        EXPECT_FALSE(ring->activeSelf()) << "the ring goes with the blow";
        Run(1);
        EXPECT_EQ(spawner->EnemyMBS003SkillEffectPool()->GetActiveCount(), 0);
        m->DestroyByPool();
    }
}

TEST_F(MiniBossFixture, MBS003SlamStrikesOnlyTheFirstColliderItFinds) {
    engine.BeginConstruction();
    GameObject* other = GameObject::Create("Decoy");
    other->SetLayer(LayerMask::NameToLayer("Hero"));
    other->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    other->AddComponent<CircleCollider2D>(0.35f);
    auto* decoy = other->AddComponent<Dummy>();
    engine.EndConstruction();
    other->transform().SetPosition({0, 1.5f});
    // Hero and decoy stand 1.5 units away on opposite sides, both well within reach.
    PlaceHero({0, -1.5f});
    Spawn(MiniBossType::MBS003, {0, 0});
    Run(1);
    // The sum is checked and not who was hit, because the order in which physics finds the two is
    // not part of the rule.
    EXPECT_EQ(hero->hits.size() + decoy->hits.size(), 1u);
}

// [SECTION] MBS004: aimed dash

TEST_F(MiniBossFixture, MBS004AimsAtTheHeroThenDashesThroughItAndHitsOnce) {
    PlaceHero({0, 0});
    auto* m = Spawn<EnemyMBS004>(MiniBossType::MBS004, {-3, 1});
    m->skill1Damage = 25;
    m->damage.SetBaseValue(12);
    Frame();
    ASSERT_EQ(casts.size(), 1u);
    double start = casts[0].at;
    Vector2 from = m->transform().position();
    Transform* line = m->aimTranform;
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->gameObject().activeSelf()) << "the aiming line is the tell";
    // The hero moves during the aim; the line follows it.
    PlaceHero({0, -1});
    Run(0.3);
    Vector2 toHero = (Vector2{0, -1} - line->position()).Normalized();
    // A dot product above 0.999 means the line points within about 2.6 degrees of the hero's new
    // place, not its old one.
    EXPECT_GT(Vector2::Dot(line->up(), toHero), 0.999f);
    EXPECT_GT(line->localScale().y, 1) << "growing";
    // While aiming it is still solid; it becomes a trigger only for the dash, and solid again
    // after it.
    EXPECT_FALSE(m->GetComponent<Collider2D>()->isTrigger());
    EXPECT_TRUE(hero->hits.empty());
    // Brings the cast to 0.52 s, by when the aim is over and the dash has begun.
    Run(0.22);
    EXPECT_FALSE(line->gameObject().activeSelf()) << "hidden as it dashes";
    EXPECT_TRUE(m->GetComponent<Collider2D>()->isTrigger()) << "through the hero and the horde";
    while (Time::timeAsDouble() < start + m->skill1CastTime - 1e-6)
        Frame();
    // One frame more, for the end of the cast to be handled before the state after it is checked.
    Frame();
    EXPECT_FALSE(m->isSkillCasting);
    std::vector<TestHero::Hit> during = HitsBetween(start, start + m->skill1CastTime);
    ASSERT_EQ(during.size(), 1u) << "one hit per dash";
    EXPECT_EQ(during[0].damage, 25);
    Vector2 dashed = m->transform().position() - from;
    // The line showed where it would go: the dash ends near its far end.
    EXPECT_NEAR(dashed.Magnitude(), m->aimLength, 0.25f * m->aimLength);
    EXPECT_GT(Vector2::Dot(dashed.Normalized(), (Vector2{0, -1} - from).Normalized()), 0.98f) << "at the hero";
    EXPECT_FALSE(m->GetComponent<Collider2D>()->isTrigger()) << "solid again";
    EXPECT_EQ(m->GetComponent<Rigidbody2D>()->velocity(), (Vector2{})) << "stopped";
    EXPECT_FLOAT_EQ(m->skeletonAnimation->timeScale(), 0.5f) << "winded";
}

TEST_F(MiniBossFixture, MBS004ReleasedMidDashComesBackSolidWithItsLineHidden) {
    PlaceHero({0, 0});
    auto* m = Spawn<EnemyMBS004>(MiniBossType::MBS004, {-3, 0});
    // At 0.1 s it is still aiming, with the line showing; this is the state the release has to
    // clear.
    Run(0.1);
    ASSERT_TRUE(m->aimTranform->gameObject().activeSelf());
    m->DestroyByPool();
    // Far out of range, so no new cast begins and a line that showed now could only come from the
    // last life.
    auto* again = Spawn<EnemyMBS004>(MiniBossType::MBS004, {-20, 0});
    ASSERT_EQ(again, m);
    EXPECT_FALSE(again->aimTranform->gameObject().activeSelf());
    EXPECT_FALSE(again->GetComponent<Collider2D>()->isTrigger());
    EXPECT_FLOAT_EQ(again->skeletonAnimation->timeScale(), 1);
    // Runs past half a second, when the cut-off cast would have gone from aiming to dashing.
    Run(0.7);
    EXPECT_FALSE(again->aimTranform->gameObject().activeSelf()) << "no aim left over from its last life";
}

// [SECTION] MBS005: fan of flames

TEST_F(MiniBossFixture, MBS005FiresTenFlamesATenthOfASecondApartAcrossThirtyDegreesCentredOnTheHero) {
    const float heroAngle = 30;
    // Off the axes, so a fan that was centred on a fixed direction and not on the hero would fail.
    PlaceHero(Vector2{4, 0}.Rotated(heroAngle));
    auto* m = Spawn<EnemyMBS005>(MiniBossType::MBS005, {0, 0});
    m->fireNumberMax = 10, m->fireRate = 0.1f, m->fireAngle = 30, m->fireDelay = 0.5f, m->fireSpeed = 7;
    m->skill1Damage = 4;
    Frame();
    ASSERT_EQ(casts.size(), 1u);
    double start = casts[0].at;
    struct Flame {
        double at;
        float angle;
    };
    std::vector<Flame> flames;
    heroCollider->SetEnabled(false); // this test measures the fan; the burns are the next one's
    // Two seconds: the last flame leaves near 1.4 s, which gives it 0.6 s to fly and go before the
    // pool is counted.
    for (int i = 0; i < 100; ++i) {
        Frame();
        // A flame still where the mini-boss stands was fired this frame: flames fly 0.14 a frame.
        engine.ForEachObject([&](GameObject& o) {
            if (o.name() == "MBS005_Fire" && o.activeSelf() &&
                Vector2::Distance(o.transform().position(), m->transform().position()) < 1e-3f)
                flames.push_back({Time::timeAsDouble(), o.transform().rotation()});
        });
    }
    ASSERT_EQ(flames.size(), 10u);
    for (size_t i = 0; i < flames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(flames[i].at - start, 0.5 + 0.1 * double(i), kStep + 1e-6);
        // Ten flames have nine gaps of 30/9, about 3.33 degrees. The first flies at 45 degrees,
        // the fourth at 35 and the last at 15.
        float expected = heroAngle + 15 - 30.0f / 9 * float(i);
        EXPECT_NEAR(DeltaAngle(expected, flames[i].angle), 0, 0.01f);
    }
    EXPECT_EQ(spawner->EnemyMBS005FirePool()->GetActiveCount(), 0) << "each goes after its life";
}

TEST_F(MiniBossFixture, AnMBS005FlameFliesGrowsBurnsOnceAndGoes) {
    // The real hero's body is dynamic; two kinematic bodies would never meet.
    heroObject->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
    PlaceHero({2, 0});
    // Taken straight from its pool with no mini-boss about, so that the flame alone can account
    // for the hit.
    auto* flame = dynamic_cast<MBS005_Fire*>(spawner->EnemyMBS005FirePool()->Get());
    ASSERT_NE(flame, nullptr);
    flame->transform().SetPosition({0, 0});
    flame->transform().SetRotation(0);
    // Damage 4 against the hero's layer, at 7 units a second, for 0.6 s.
    flame->SetData(4, LayerMask::GetMask("Hero"), 7, 0.6f);
    EXPECT_FLOAT_EQ(flame->transform().localScale().x, 0.5f);
    Run(0.5);
    // Half a second at 7 units a second is 3.5; the allowance is about one frame's flight of 0.14.
    EXPECT_NEAR(flame->transform().position().x, 3.5f, 0.15f);
    EXPECT_NEAR(flame->transform().localScale().x, 1.5f, 1e-3f);
    // The flame needs several frames to cross the hero, so one hit shows that it remembers having
    // burned it.
    ASSERT_EQ(hero->hits.size(), 1u) << "it went through the hero";
    EXPECT_EQ(hero->hits[0].damage, 4);
    // Makes 0.62 s in all, one frame past its life.
    Run(0.12);
    EXPECT_FALSE(flame->gameObject().activeSelf());
}

// [SECTION] MBS006: charge

TEST_F(MiniBossFixture, MBS006ChargesAtTheHeroAndHitsOnceThenTouchesAsAnyFoe) {
    PlaceHero({0, 0});
    auto* m = Spawn<EnemyMBS006>(MiniBossType::MBS006, {-4, 0});
    m->skill1Damage = 25;
    m->damage.SetBaseValue(12);
    m->attackSpeed.SetBaseValue(4); // contact hits would come every 0.25 s
    Frame();
    ASSERT_EQ(casts.size(), 1u);
    double start = casts[0].at;
    // The mini-boss stands at first: still in place 0.08 s on, and moving fast by 0.18 s.
    Run(0.08);
    EXPECT_NEAR(m->transform().position().x, -4, 1e-3f) << "the wind-up";
    Run(0.1);
    EXPECT_GT(m->GetComponent<Rigidbody2D>()->velocity().x, 3) << "charging";
    while (Time::timeAsDouble() < start + m->skill1CastTime - 1e-6)
        Frame();
    std::vector<TestHero::Hit> during = HitsBetween(start, start + m->skill1CastTime);
    ASSERT_EQ(during.size(), 1u) << "one hit per charge, however long it pushes";
    EXPECT_EQ(during[0].damage, 25);
    EXPECT_TRUE(m->touchingPlayer()) << "it ran into the hero";
    m->speed.SetBaseValue(100); // walks on into the hero
    Run(0.6);
    // Begins exactly where the charge's window ends, so no hit is missed or counted in both. The
    // extra second at the end just takes in everything up to now.
    std::vector<TestHero::Hit> after = HitsBetween(start + m->skill1CastTime, Time::timeAsDouble() + 1);
    // At four contact hits a second, 0.6 s leaves room for at least two.
    ASSERT_GE(after.size(), 2u);
    for (const auto& h : after)
        EXPECT_EQ(h.damage, 12) << "then the common contact damage";
}

// [SECTION] The run's figures

TEST_F(MiniBossFixture, TheRunFiguresCountCastsAndDeathsPerSecondAndKillsByKind) {
    // The trace is shared by the whole program, so what earlier tests left is cleared first, and
    // keeping is switched off again at the end.
    Trace::KeepInMemory(true);
    Trace::ClearKept();
    engine.BeginConstruction();
    // In place before the first mini-boss appears, or it would miss their casts.
    GameObject::Create("Stats")->AddComponent<MiniBossRunStats>();
    engine.EndConstruction();
    PlaceHero({0, 0});
    auto* a = Spawn(MiniBossType::MBS004, {-3, 0});
    auto* b = Spawn(MiniBossType::MBS004, {3, 0});
    auto* c = Spawn(MiniBossType::MBS007, {0, 3});
    // Five frames: time for each of the three to begin one cast and no more.
    Run(0.1);
    a->DealDamage(100000);
    b->DealDamage(100000);
    // A tick writes what happened since the last one, one line for each kind: two casts of MBS004
    // become a single line with 2.
    ClockEvents::OnTimeChangeBySecond.Raise(1);
    ClockEvents::OnTimeChangeBySecond.Raise(2); // a quiet second writes nothing
    c->DealDamage(100000);
    ClockEvents::OnTimeChangeBySecond.Raise(3);
    std::vector<std::string> lines;
    for (const auto& e : Trace::Kept()) {
        std::string ev = e.value("ev", "");
        if (ev == "miniboss_skill") lines.push_back(ev + " " + e.value("kind", "") + " " + e["casts"].dump());
        if (ev == "miniboss_die") lines.push_back(ev + " " + e.value("kind", "") + " " + e["count"].dump());
    }
    // The first tick writes its casts and then its deaths; the last line is from the third tick,
    // as the MBS007 died after the second.
    EXPECT_EQ(lines, (std::vector<std::string>{"miniboss_skill MBS004 2", "miniboss_skill MBS007 1",
                                               "miniboss_die MBS004 2", "miniboss_die MBS007 1"}));
    nlohmann::json kills = MiniBossRunStats::KillsByType();
    EXPECT_EQ(kills["MBS004"], 2);
    EXPECT_EQ(kills["MBS007"], 1);
    // Kinds that were never killed are listed with 0 and not left out, which the size below
    // confirms for the rest.
    EXPECT_EQ(kills["MBS001"], 0);
    EXPECT_EQ(kills.size(), size_t(kMiniBossTypeCount));
    Trace::KeepInMemory(false);
    Trace::ClearKept();
}

// [SECTION] Looks, drawn for real with a software renderer at a phone's 540x960
//
// HORDE_MINIBOSS_SHOTS=<folder> also writes each kind standing and mid-skill there as PNGs.

constexpr int kPhoneW = 540, kPhoneH = 960;
constexpr Color kBackdrop{0.29f, 0.36f, 0.25f, 1};

// One frame read back and measured. The colour fields hold sums while the pixels are counted and
// means after that; with nothing covered they stay 0.
struct Drawn {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    // Pixels that are not the backdrop, their mean colour, and whether any is the missing-sprite magenta.
    int covered = 0;
    double r = 0, g = 0, b = 0;
    bool magenta = false;
};

// Adds a camera and a software renderer to the fixture, so that the tests can measure what is
// really drawn.
class MiniBossLook : public MiniBossFixture {
protected:
    void SetUp() override {
        MiniBossFixture::SetUp();
        ASSERT_TRUE(kEnemyKindTable.Load(HORDE_SOURCE_DATA_DIR).empty());
        RegisterEnemyTemplates(); // the common foes they are measured against
        RendererOptions o;
        o.dataDir = HORDE_SOURCE_DATA_DIR;
        o.assetsDir = HORDE_SOURCE_ASSETS_DIR;
        target = std::make_unique<test::SoftwareTarget>(kPhoneW, kPhoneH);
        renderer = std::make_unique<Renderer>(target->sdl, o);
        engine.BeginConstruction();
        auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->SetOrthographicSize(9); // the maps' view
        camera->SetBackgroundColor(kBackdrop);
        engine.EndConstruction();
    }
    void TearDown() override {
        // The renderer draws into the target, so it goes first, and both go before the engine and
        // its objects.
        renderer.reset();
        target.reset();
        MiniBossFixture::TearDown();
    }
    Drawn Draw() {
        renderer->RenderFrame();
        Drawn d;
        EXPECT_TRUE(renderer->ReadPixels(d.argb, d.width, d.height));
        // The backdrop is taken from the corner as it was drawn, which avoids any rounding of its
        // colour. Nothing may stand in that corner.
        test::Rgba bg = test::PixelAt(d.argb, d.width, 0, 0);
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                test::Rgba p = test::PixelAt(d.argb, d.width, x, y);
                // Differences are added over the three channels: 3 in each makes 9 and counts as
                // backdrop, 4 in each makes 12 and counts as drawn.
                if (std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) < 12) continue;
                ++d.covered;
                d.r += p.r, d.g += p.g, d.b += p.b;
                d.magenta |= p.r > 240 && p.g < 15 && p.b > 240;
            }
        if (d.covered) d.r /= d.covered, d.g /= d.covered, d.b /= d.covered;
        return d;
    }
    void Save(const Drawn& d, const std::string& name) {
        const char* shots = std::getenv("HORDE_MINIBOSS_SHOTS");
        if (!shots) return;
        std::filesystem::create_directories(shots);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d.width, d.height, 32, SDL_PIXELFORMAT_ARGB8888);
        // One copy will do, since the rows of a 32-bit surface follow each other without gaps and
        // the pixels are already in its ARGB order.
        std::memcpy(s->pixels, d.argb.data(), d.argb.size() * 4);
        EXPECT_EQ(IMG_SavePNG(s, (std::filesystem::path(shots) / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    Drawn DrawFoe(const char* templateName) {
        engine.BeginConstruction();
        GameObject* foe = Templates::Instantiate(templateName, {0, 0});
        engine.EndConstruction();
        // A frame lets the new foe start and take its pose before the picture.
        Frame();
        Drawn d = Draw();
        GameObject::Destroy(foe);
        // Destroying takes effect in the course of a frame; without this one the foe could still
        // stand in the next picture.
        Frame();
        return d;
    }

    std::unique_ptr<test::SoftwareTarget> target;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(MiniBossLook, EachKindStandsOutFromTheHordeAndFromTheOtherKinds) {
    PlaceHero({0, -30}); // off screen and out of range: they stand, facing it
    Drawn common = DrawFoe("Enemy_SCR001");
    Drawn largest = DrawFoe("Enemy_SCR007");
    ASSERT_GT(common.covered, 0);
    std::vector<Drawn> kinds;
    for (int i = 0; i < kMiniBossTypeCount; ++i) {
        auto type = MiniBossType(i);
        SCOPED_TRACE(MiniBossTypeName(type));
        MiniBossBase* m = Spawn(type, {0, 0});
        // No cast may begin, or the skill's own drawing would be counted as part of its size and
        // colour.
        m->skill1Range = 0;
        Frame();
        Drawn d = Draw();
        EXPECT_FALSE(d.magenta) << "a sprite is missing";
        // 1.6 times a common foe's size is 2.5 times its area on screen.
        EXPECT_GT(d.covered, 2.5 * common.covered);
        EXPECT_GT(d.covered, 1.3 * largest.covered) << "bigger than the biggest of the horde";
        Save(d, "miniboss-" + std::string(MiniBossTypeName(type)) + ".png");
        kinds.push_back(d);
        m->DestroyByPool();
        Frame();
    }
    // The whole line-up beside two of the horde, for the eye (saved only when asked).
    if (std::getenv("HORDE_MINIBOSS_SHOTS")) {
        std::vector<MiniBossBase*> lineup;
        for (int i = 0; i < kMiniBossTypeCount; ++i) {
            // Four to a row: the sixth, i = 5, stands in the second column of the second row, at
            // -1.1, 2.5. The two common foes below take the third and fourth places of the fourth
            // row.
            lineup.push_back(Spawn(MiniBossType(i), {-3.2f + 2.1f * float(i % 4), 5.5f - 3.0f * float(i / 4)}));
            lineup.back()->skill1Range = 0;
        }
        engine.BeginConstruction();
        Templates::Instantiate("Enemy_SCR001", {1.0f, -3.5f});
        Templates::Instantiate("Enemy_SCR007", {3.1f, -3.5f});
        engine.EndConstruction();
        Frame();
        Save(Draw(), "miniboss-lineup.png");
    }
    // Apart by colour, as a player sees them at a glance on a phone.
    for (size_t a = 0; a < kinds.size(); ++a)
        for (size_t b = a + 1; b < kinds.size(); ++b) {
            double dr = kinds[a].r - kinds[b].r, dg = kinds[a].g - kinds[b].g, db = kinds[a].b - kinds[b].b;
            // The straight distance between the two mean colours, in steps of 0 to 255. A
            // difference of 10 in each channel is 17.3 and too close; 11 in each is 19.1 and
            // passes.
            EXPECT_GT(std::sqrt(dr * dr + dg * dg + db * db), 18.0)
                << MiniBossTypeName(MiniBossType(int(a))) << " vs " << MiniBossTypeName(MiniBossType(int(b)));
        }
}

TEST_F(MiniBossLook, EverySkillShowsItsTellOnScreen) {
    // The hero stands in the picture before the cast as well as during it, so it adds nothing to
    // the difference between them.
    heroObject->AddComponent<SpriteRenderer>("hero_figure", "Player", 0);
    struct Case {
        MiniBossType type;
        double at; // seconds into the cast
        const char* file;
    } cases[] = {
        {MiniBossType::MBS001, 0.3, "mbs001-aura.png"},      {MiniBossType::MBS002, 0.1, "mbs002-bullet.png"},
        {MiniBossType::MBS003, 0.5, "mbs003-slam-tell.png"}, {MiniBossType::MBS004, 0.35, "mbs004-aim.png"},
        {MiniBossType::MBS005, 0.85, "mbs005-flames.png"},   {MiniBossType::MBS007, 0.2, "mbs007-windup.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PlaceHero({2.5f, -2});
        MiniBossBase* m = Spawn(c.type, {-1, 1});
        // Held back from casting for the picture it is compared with. Raising the range to 10
        // below starts the cast, as the hero is about 4.6 units away.
        m->skill1Range = 0;
        Frame();
        Drawn standing = Draw();
        m->skill1Range = 10;
        Run(c.at);
        // MBS005 is let off because its flames may still be flying when its cast is over.
        ASSERT_TRUE(m->isSkillCasting || c.type == MiniBossType::MBS005);
        Drawn d = Draw();
        EXPECT_FALSE(d.magenta) << "a sprite is missing";
        EXPECT_NE(d.argb, standing.argb) << "the cast changes the picture";
        // MBS007 is shown winding up, so its picture has to change but need not cover more of the
        // screen.
        if (c.type != MiniBossType::MBS007)
            EXPECT_GT(d.covered, standing.covered + 400) << "the attack shows on screen";
        Save(d, c.file);
        m->DestroyByPool();
        // Bullets, puddles and flames outlive the mini-boss's return to its pool; left in play,
        // they would appear in the next case's standing picture.
        Run(6); // the attacks play out
    }
}

} // namespace
} // namespace horde
