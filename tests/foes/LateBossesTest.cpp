// The bosses GBS004 to GBS006 on their real templates and animator graphs:
// the counts, angles, rhythms and reaches of their skills as measured in the
// scene (a fan's spread, a bullet's bounce, where bombs and an eruption land,
// bursts that outlive their state, a wave's travel, the teleport).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foes/BossFixture.h"
#include "foes/DangerMarkers.h"
#include "foes/EnemyBase.h"
#include "foes/GBS004.h"
#include "foes/GBS005.h"
#include "foes/GBS006.h"
#include "foes/MiniBossProjectiles.h"
#include "platform/Random.h"
#include "spawning/Pool.h"

namespace horde {
namespace {

using test::kStep;

// Shared helpers on top of BossFixture. Most tests put a boss in a state through its animator, run
// frames until the skill's objects appear, then compare these with numbers worked out from where
// the hero stood.
class LateBosses : public test::BossFixture {
protected:
    // Every active object of the scene that carries a T.
    template <class T> std::vector<T*> Active() {
        // Objects switched off, themselves or through a parent, are skipped, so one resting in a
        // pool does not count. The pointers are raw and describe this instant: a test that goes on
        // running frames collects them again or keeps Handles.
        std::vector<T*> found;
        engine.ForEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (auto* c = o.GetComponent<T>()) found.push_back(c);
        });
        return found;
    }
    // Angle of `v` from `reference`, degrees, counter-clockwise positive.
    static float AngleFrom(Vector2 reference, Vector2 v) { return DeltaAngle(reference.AngleDeg(), v.AngleDeg()); }
    // A wall of the arena's kind: a static box on the BossBarrier layer.
    void BuildWall(Vector2 centre, Vector2 size) {
        // The layer, the position and the box are all in place before construction ends, and the
        // frame that follows has passed before a test fires at the wall.
        engine.BeginConstruction();
        auto* wall = GameObject::Create("Fence");
        wall->SetLayer(LayerMask::NameToLayer("BossBarrier"));
        wall->transform().SetPosition(centre);
        wall->AddComponent<BoxCollider2D>(size);
        engine.EndConstruction();
        Frame();
    }
    // The run's hero is dynamic: the attacks' triggers only meet moving bodies.
    void MakeHeroDynamic() { heroObject->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic); }
};

// [SECTION] GBS004: the bouncing fan, the toxic bombs, the summoning

TEST_F(LateBosses, GBS004FansEightBulletsOverOneHundredTwentyDegreesCentredOnTheHero) {
    // The hero is placed before the boss exists and stays put, so the aim line worked out further
    // down is also the one the fan was fired along.
    PlaceHero({6, 2});
    auto* boss = MakeStill<BossGBS004>("Boss_GBS004", {0, 0});
    ASSERT_NE(boss, nullptr);
    Pool* pool = spawner->Gb004_Skill1_Bullet_Pool();
    boss->animator->Play("skill1");
    Frame();
    // The clock starts one frame after Play, and the loop notices bullets at the end of a frame,
    // hence two steps of slack around 0.8 s. The 2 s limit ends the wait if no fan comes.
    double start = Time::timeAsDouble();
    while (pool->GetActiveCount() == 0 && Time::timeAsDouble() - start < 2)
        Frame();
    // The wind-up: the fan leaves at 0.8 of the one-second pose.
    EXPECT_NEAR(Time::timeAsDouble() - start, 0.8, 2 * kStep);
    std::vector<GBS004_Skill1_Bullet*> bullets = Active<GBS004_Skill1_Bullet>();
    ASSERT_EQ(bullets.size(), 8u);
    // One line serves the whole fan: from the fire point, not the boss's own position, to the
    // hero's Center().
    Vector2 toHero = hero->Center() - boss->skill1FirePoint->position();
    std::vector<float> offsets;
    for (auto* b : bullets) {
        offsets.push_back(AngleFrom(toHero, b->currentDirection));
        EXPECT_NEAR(b->currentDirection.Magnitude(), 1, 1e-5f);
        EXPECT_EQ(b->damage, CeilToInt(boss->Skill1Damage()));
        EXPECT_EQ(b->moveSpeed, 7);
    }
    std::sort(offsets.begin(), offsets.end());
    // Eight bullets leave seven gaps, so one step is 120 / 7 = 17.143 degrees: -60, then -60 +
    // 17.143 = -42.857, and on to 60. With an even count no bullet flies straight at the hero; the
    // two nearest pass 8.571 degrees to either side.
    const float expected[] = {-60, -42.857f, -25.714f, -8.571f, 8.571f, 25.714f, 42.857f, 60};
    for (size_t i = 0; i < offsets.size(); ++i)
        EXPECT_NEAR(offsets[i], expected[i], 0.01f) << i;
    EXPECT_TRUE(boss->IsInvoking(BossBase::kMakeCastSkillReady)) << "the pause starts once the fan is out";
    Run(4);
    EXPECT_EQ(pool->GetActiveCount(), 0) << "each bullet lives 4 s";
}

TEST_F(LateBosses, ABouncingBulletTurnsOffAnArenaWallAndFliesThroughTheHeroItHurts) {
    MakeHeroDynamic();
    BuildWall({5, 0}, {1, 40}); // its face at x = 4.5
    // An upright wall turns just the x part around: (1, 1) has unit length as (0.70711, 0.70711)
    // and comes back as (-0.70711, 0.70711). In the first case the hero stands at x = -1, behind
    // the launch point at 0, so a hit there needs the bounce first.
    struct Case {
        Vector2 direction, afterBounce;
        Vector2 heroAt; // on the way back only, or far off
        bool hurt;
    } cases[] = {
        {{1, 0}, {-1, 0}, {-1, 0}, true},
        {{1, 1}, {-0.70711f, 0.70711f}, {0, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction.y);
        PlaceHero(c.heroAt);
        // Both cases share one hero, so the hits of the case before must go or the counts below
        // would add up.
        hero->hits.clear();
        auto* bullet = spawner->Gb004_Skill1_Bullet_Pool()->GetAs<GBS004_Skill1_Bullet>();
        ASSERT_NE(bullet, nullptr);
        // After its life the bullet may be gone or merely switched off. The last check asks the
        // handle first and accepts either.
        Handle<GBS004_Skill1_Bullet> held(bullet);
        bullet->transform().SetPosition({0, 0});
        // The direction is passed at three times its length to show that its heading alone counts:
        // the bullet still covers 7 units a second, and currentDirection is compared at unit
        // length. The 9 is the damage, the 4 its life in seconds.
        bullet->SetData(9, 7, c.direction * 3, 4, LayerMask::GetMask("Hero"));
        float farthest = 0;
        // 75 frames of 0.02 s at 7 units a second make 10.5 units. Straight ahead that is under
        // 4.5 to the wall and over 6 back, which carries the bullet past the hero at x = -1.
        for (int i = 0; i < 75; ++i) { // 1.5 s: to the wall and well back
            Frame();
            farthest = std::max(farthest, bullet->transform().position().x);
        }
        EXPECT_EQ(bullet->bounces, 1);
        EXPECT_NEAR(bullet->currentDirection.x, c.afterBounce.x, 1e-4f);
        EXPECT_NEAR(bullet->currentDirection.y, c.afterBounce.y, 1e-4f);
        EXPECT_LE(farthest, 4.5f) << "turned at the wall's face, not beyond it";
        // The centre turns one radius short of the face and is sampled once a frame. A frame is 7
        // * 0.02 = 0.14 units of travel, so the farthest sample may fall short of the turning
        // point by that much.
        EXPECT_GT(farthest, 4.5f - bullet->radius - 7 * float(kStep) - 1e-3f);
        // The bullet overlaps the hero for several frames as it flies through, yet this must count
        // as one hit.
        EXPECT_EQ(hero->hits.size(), c.hurt ? 1u : 0u);
        if (c.hurt) {
            EXPECT_EQ(hero->hits.front().damage, 9);
        }
        EXPECT_TRUE(bullet->gameObject().activeSelf()) << "a hit does not end it";
        // 1.5 s have passed, so this ends at 4.1 s, just beyond the 4 s life.
        Run(2.6);
        EXPECT_FALSE(held.Get() && bullet->gameObject().activeSelf()) << "its life ends it";
    }
}

TEST_F(LateBosses, InsideTheArenaTheFanBouncesOffItsWallsForFourSecondsAndNeverLeaves) {
    engine.BeginConstruction();
    GameObject* arena = Templates::Instantiate("BossBarrier", {0, 0});
    engine.EndConstruction();
    ASSERT_NE(arena, nullptr);
    Run(2.1); // the walls rise
    // The walls are centred on the origin, so half the size taken from the boss table bounds both
    // x and y.
    Vector2 half = BossTable::Global().arena.size * 0.5f;
    PlaceHero({9, 5});
    auto* boss = MakeStill<BossGBS004>("Boss_GBS004", {-6, -2});
    ASSERT_NE(boss, nullptr);
    // Called directly, without the animator's wind-up, so the eight bullets exist at once and
    // their 4 s start here.
    boss->FireSkill1();
    std::vector<GBS004_Skill1_Bullet*> bullets = Active<GBS004_Skill1_Bullet>();
    ASSERT_EQ(bullets.size(), 8u);
    // Frames are run while the bullets are watched, so they are held through handles: one that
    // vanished early fails the assertion instead of being read through a dead pointer.
    std::vector<Handle<GBS004_Skill1_Bullet>> held(bullets.begin(), bullets.end());
    int mostBounces = 0;
    // 195 frames stop 0.1 s short of the bullets' life, so each must still be flying. The 0.2 s
    // run after the loop then takes them past it.
    for (int i = 0; i < 195; ++i) { // 3.9 s
        Frame();
        for (auto& h : held) {
            GBS004_Skill1_Bullet* b = h.Get();
            ASSERT_TRUE(b && b->gameObject().activeSelf()) << "only its life ends it";
            Vector2 at = b->transform().position();
            ASSERT_TRUE(std::fabs(at.x) <= half.x && std::fabs(at.y) <= half.y)
                << "out of the arena at frame " << i << ": " << at.x << ", " << at.y;
            // The highest count of the eight is kept, since not each bullet can bounce twice: one
            // flying right from about x = -6 has 20 units to the wall at 14 and spends its last 7
            // on the way back.
            mostBounces = std::max(mostBounces, b->bounces);
        }
    }
    EXPECT_GE(mostBounces, 2) << "27 units of flight in a 28 by 16 room";
    Run(0.2);
    EXPECT_TRUE(Active<GBS004_Skill1_Bullet>().empty());
}

TEST_F(LateBosses, GBS004BombsFallOnAHalfCircleAheadOfTheHeroOrAllOnAStandingHero) {
    struct Case {
        const char* name;
        Vector2 heroMove;
    } cases[] = {{"standing", {0, 0}}, {"running right", {1, 0}}, {"running up", {0, 3}}};
    Vector2 heroAt{5, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceHero(heroAt);
        hero->moveDirection = c.heroMove;
        auto* boss = MakeStill<BossGBS004>("Boss_GBS004", {0, 0});
        ASSERT_NE(boss, nullptr);
        boss->animator->SetTrigger("skill2");
        // The skill is reached by its trigger, so the graph's own transition is tested too. The
        // rings are looked for one step after the state is entered.
        ASSERT_TRUE(RunUntilState(*boss->animator, "skill2Start", 0.2));
        Run(kStep);
        // Positions are copied rather than markers, because they are compared again with the
        // puddles after the bombs have landed.
        std::vector<Vector2> rings;
        for (auto* m : Active<DangerArea>())
            rings.push_back(m->transform().position());
        ASSERT_EQ(rings.size(), 6u) << "the rings are the tell";
        // Heading alone matters: the move (0, 3) normalises to (0, 1). The centre lies 3 units
        // ahead of the hero at (5, 1), so at (8, 1) when it runs right and at (5, 4) when it runs
        // up.
        Vector2 ahead = c.heroMove.Normalized();
        Vector2 centre = heroAt + ahead * 3;
        std::vector<float> angles;
        for (Vector2 r : rings) {
            // A standing hero has no heading to measure angles from, so its rings are checked by
            // distance and `angles` stays empty, which skips the angle check below.
            if (c.heroMove.SqrMagnitude() == 0) {
                EXPECT_NEAR(Vector2::Distance(r, heroAt), 0, 1e-4f) << "the half circle collapses onto the hero";
                continue;
            }
            EXPECT_NEAR(Vector2::Distance(r, centre), 4, 1e-4f);
            angles.push_back(AngleFrom(ahead, r - centre));
        }
        if (!angles.empty()) {
            std::sort(angles.begin(), angles.end());
            // Six bombs leave five gaps over 180 degrees, so 36 a step: -90, -54, -18 and on to
            // 90. The outer two lie straight to the sides of the circle's centre.
            const float expected[] = {-90, -54, -18, 18, 54, 90}; // from one side of the way to the other
            for (size_t i = 0; i < angles.size(); ++i)
                EXPECT_NEAR(angles[i], expected[i], 0.01f) << i;
        }
        // The rings only warn: nothing may hurt the hero before the bombs are down.
        EXPECT_TRUE(hero->hits.empty());
        ASSERT_TRUE(RunUntilState(*boss->animator, "idle", 3));
        Run(kStep);
        std::vector<MBS002Skill1ToxicPuddle*> puddles = Active<MBS002Skill1ToxicPuddle>();
        ASSERT_EQ(puddles.size(), 6u) << "one puddle per bomb";
        for (auto* p : puddles) {
            Vector2 at = p->transform().position();
            bool onARing =
                std::any_of(rings.begin(), rings.end(), [&](Vector2 r) { return Vector2::Distance(r, at) < 1e-3f; });
            EXPECT_TRUE(onARing) << at.x << ", " << at.y;
            EXPECT_EQ(p->damage, CeilToInt(boss->Skill2Damage()));
            EXPECT_NEAR(p->transform().localScale().x, 2, 1e-5f);
        }
        EXPECT_EQ(spawner->Gb004_Skill2_Bullet_Pool()->GetActiveCount(), 0) << "the bombs go once all have landed";
        // Both sides are booleans: hurt if and only if it stood still. For a running hero the
        // nearest bombs are those at 90 degrees to either side, sqrt(3 * 3 + 4 * 4) = 5 units from
        // where it was placed, beyond a puddle's reach.
        EXPECT_EQ(!hero->hits.empty(), c.heroMove.SqrMagnitude() == 0) << "puddles on a standing hero hurt it";
        GameObject::Destroy(&boss->gameObject());
        Run(5.1); // the puddles dry up
        ASSERT_EQ(spawner->EnemyMBS002Skill1ToxicPuddlePool()->GetActiveCount(), 0);
        // Cleared last, once the puddles are gone: one lying on the standing hero could still add
        // hits while it dries, and these would leak into the next case.
        hero->hits.clear();
    }
}

TEST_F(LateBosses, GBS004SummonsEightScr004WithinFourUnitsWhenItsSummoningEnds) {
    // A fixed seed makes the scatter of the summoned foes the same in each run. It is set before
    // the boss is made, so whatever that draws is repeatable as well.
    Random::Seed(9);
    PlaceHero({12, 0});
    auto* boss = MakeStill<BossGBS004>("Boss_GBS004", {0, 0});
    ASSERT_NE(boss, nullptr);
    Pool* foes = spawner->EnemySCR004Pool();
    boss->animator->SetTrigger("skill3");
    ASSERT_TRUE(RunUntilState(*boss->animator, "skill3", 0.2));
    Run(kStep);
    EXPECT_EQ(Active<DangerArea>().size(), 8u) << "rings where they will rise";
    EXPECT_EQ(foes->GetActiveCount(), 0) << "not before the state ends";
    ASSERT_TRUE(RunUntilState(*boss->animator, "idle", 2));
    ASSERT_EQ(foes->GetActiveCount(), 8);
    // The state change is noticed at the end of a frame, so the foes may have moved a little since
    // they rose. The extra 0.1 allows for that.
    for (auto* foe : Active<EnemyBase>())
        EXPECT_LE(Vector2::Distance(foe->transform().position(), {0, 0}), 4 + 0.1f);
}

// [SECTION] GBS005: the stream and the eruption

TEST_F(LateBosses, GBS005PoursExactlyTenBulletsPointFourSecondsApartEachAimedAtTheHeroEvenIfItDies) {
    PlaceHero({6, 0});
    auto* boss = MakeStill<BossGBS005>("Boss_GBS005", {0, 0});
    ASSERT_NE(boss, nullptr);
    Pool* pool = spawner->Gb005_Skill1_Bullet_Pool();
    boss->animator->Play("skill1");
    Frame();
    double start = Time::timeAsDouble();
    std::vector<double> at;
    // Bullets are counted by the rise of GetCount(). The active count would not do, since it falls
    // again whenever a bullet ends.
    long seen = pool->GetCount();
    bool heldWhilePouring = true;
    // 400 frames are 8 s, while the stream needs 0.8 + 9 * 0.4 = 4.4 s. The rest is there to catch
    // an eleventh bullet and to let the state run out.
    for (int i = 0; i < 400; ++i) {
        // The hero circles the boss; halfway through the stream it dies.
        float a = float(i) * 0.03f;
        // 0.03 rad a frame turns the hero by 0.6 rad, about 34 degrees, between two bullets, so a
        // stream aimed once at its start would soon miss.
        PlaceHero({6 * std::cos(a), 6 * std::sin(a)});
        // Set after the fifth bullet: the other five must still come, and still aimed at it.
        if (at.size() == 5) hero->isDied = true;
        Frame();
        if (seen < pool->GetCount()) {
            ASSERT_EQ(pool->GetCount() - seen, 1) << "one bullet at a time";
            seen = pool->GetCount();
            at.push_back(Time::timeAsDouble() - start);
            auto* bullet = boss->tmpBullet.Get();
            ASSERT_NE(bullet, nullptr);
            // Even an aim one frame old fails: it would be about 0.03 rad off, and 1 - cos(0.03) =
            // 0.00045 is more than the 0.0001 allowed.
            Vector2 aim = (hero->Center() - boss->firePoint->position()).Normalized();
            EXPECT_NEAR(Vector2::Dot(bullet->moveDirection, aim), 1, 1e-4f) << "aimed where the hero is now";
            EXPECT_EQ(bullet->damage, CeilToInt(boss->Skill1Damage() * boss->AttackDamage() / 100));
            // The tenth bullet is left out because the pose is let go with the stream: speed must
            // be back at 1 by the end.
            if (at.size() < 10) heldWhilePouring &= boss->animator->speed() == 0;
        }
    }
    ASSERT_EQ(at.size(), 10u);
    EXPECT_TRUE(heldWhilePouring) << "the pose holds while it pours";
    EXPECT_NEAR(at.front(), 0.8, 2 * kStep + 1e-6);
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], 0.4, kStep + 1e-6) << i;
    EXPECT_EQ(boss->animator->speed(), 1);
    EXPECT_TRUE(boss->animator->IsInState("idle")) << "the state ran out after the stream";
}

TEST_F(LateBosses, AStreamBulletEndsOnTheHeroItHurtsOrOnTheArenaWall) {
    MakeHeroDynamic();
    BuildWall({6, 0}, {1, 40}); // its face at x = 5.5
    struct Case {
        const char* name;
        Vector2 heroAt;
        int hits;
        float endsBeforeX; // it never gets past here
    } cases[] = {{"hero in the way", {3, 0}, 1, 3}, {"only the wall", {0, 30}, 0, 5.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceHero(c.heroAt);
        hero->hits.clear();
        auto* bullet = spawner->Gb005_Skill1_Bullet_Pool()->GetAs<BossGBS005_Skill1_Bullet>();
        ASSERT_NE(bullet, nullptr);
        bullet->transform().SetPosition({0, 0});
        // The arguments are not in the order of the fan's bullet: here the layer mask comes before
        // the life, and the life of 5 s is last.
        bullet->SetData(6, 4, {2, 0}, LayerMask::GetMask("Hero"), 5);
        float farthest = 0;
        double start = Time::timeAsDouble();
        // The place is read before each frame, while the bullet is still active, so `farthest`
        // never takes in a position from after it ended. The 3 s limit is below its life, so a
        // bullet found inactive was ended by what it struck.
        while (bullet->gameObject().activeSelf() && Time::timeAsDouble() - start < 3) {
            farthest = std::max(farthest, bullet->transform().position().x);
            Frame();
        }
        EXPECT_FALSE(bullet->gameObject().activeSelf()) << "ended long before its 5-s life";
        EXPECT_LT(farthest, c.endsBeforeX);
        EXPECT_EQ(int(hero->hits.size()), c.hits);
        if (c.hits) {
            EXPECT_EQ(hero->hits.front().damage, 6);
        }
    }
}

TEST_F(LateBosses, GBS005EruptsWhereTheHeroStoodWhenTheRingAppeared) {
    struct Case {
        const char* name;
        // The hero stood at (4, 3). A step of 1.5 to the side leaves it within the eruption, a run
        // of 5 takes it clear.
        Vector2 stepTo; // where the hero goes once the ring shows
        bool hurt;
    } cases[] = {{"stays", {4, 3}, true}, {"steps aside a little", {5.5f, 3}, true}, {"runs off", {9, 3}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2 stood{4, 3};
        PlaceHero(stood);
        hero->hits.clear();
        auto* boss = MakeStill<BossGBS005>("Boss_GBS005", {0, 0});
        ASSERT_NE(boss, nullptr);
        boss->animator->SetTrigger("skill3"); // the idle's second choice
        ASSERT_TRUE(RunUntilState(*boss->animator, "skill3", 0.2));
        double start = Time::timeAsDouble();
        while (Active<DangerArea>().empty() && Time::timeAsDouble() - start < 1)
            Frame();
        ASSERT_EQ(Active<DangerArea>().size(), 1u);
        EXPECT_NEAR(Time::timeAsDouble() - start, 0.5, 2 * kStep);
        double ringAt = Time::timeAsDouble();
        Vector2 ring = Active<DangerArea>().front()->transform().position();
        EXPECT_NEAR(Vector2::Distance(ring, stood), 0, 1e-4f);
        // The hero moves only after the ring's place has been read, so an eruption that followed
        // it would miss `stood` in the last two cases.
        PlaceHero(c.stepTo);
        Pool* bursts = spawner->Gb005_Skill3_Effect2_Pool();
        while (bursts->GetActiveCount() == 0 && Time::timeAsDouble() - ringAt < 2)
            Frame();
        EXPECT_NEAR(Time::timeAsDouble() - ringAt, 1.2, 2 * kStep) << "1.2 s after the ring";
        ASSERT_EQ(Active<BossGBS005_Skill3_Effect2>().size(), 1u);
        EXPECT_NEAR(Vector2::Distance(Active<BossGBS005_Skill3_Effect2>().front()->transform().position(), stood), 0,
                    1e-4f);
        EXPECT_EQ(hero->hits.size(), c.hurt ? 1u : 0u);
        if (c.hurt) {
            EXPECT_EQ(hero->hits.front().damage, CeilToInt(boss->Skill3Damage()));
        }
        // The life is taken from the boss's own numbers, so a change in the data does not break
        // this check. One more step covers the frame in which it runs out.
        Run(boss->numbers.skill3EffectLife + kStep);
        EXPECT_EQ(bursts->GetActiveCount(), 0) << "the burst has a life";
        EXPECT_EQ(boss->animator->speed(), 1);
        GameObject::Destroy(&boss->gameObject());
        Frame();
    }
}

// [SECTION] GBS006: bursts, the toxic arc, the shock wave, the teleport

TEST_F(LateBosses, GBS006FiresThreeBurstsOfFourOverAboutFivePointSixSecondsTheLastAfterItsStateEnded) {
    PlaceHero({7, -2});
    auto* boss = MakeStill<BossGBS006>("Boss_GBS006", {0, 0});
    ASSERT_NE(boss, nullptr);
    // These bursts come from the same pool as GBS004's fan, so the bullets are told by its counter
    // rising from here.
    Pool* pool = spawner->Gb004_Skill1_Bullet_Pool();
    boss->animator->SetTrigger("skill1");
    ASSERT_TRUE(RunUntilState(*boss->animator, "skill1", 0.2));
    std::vector<double> at;
    double stateEnded = -1;
    long seen = pool->GetCount();
    for (int i = 0; i < 400; ++i) {
        Frame();
        if (stateEnded < 0 && !boss->animator->IsInState("skill1")) stateEnded = Time::timeAsDouble();
        // One time is noted per bullet, not per frame: two bullets in one frame would give equal
        // times and fail the 0.2 s gap below.
        for (; seen < pool->GetCount(); ++seen)
            at.push_back(Time::timeAsDouble());
    }
    ASSERT_EQ(at.size(), 12u);
    // Two pauses of 2.5 s between the starts of bursts and three gaps of 0.2 s within the last
    // one: 5 + 0.6 = 5.6.
    EXPECT_NEAR(at.back() - at.front(), 5.6, 2 * kStep);
    for (int burst = 0; burst < 3; ++burst) {
        SCOPED_TRACE(burst);
        double first = at[size_t(burst * 4)];
        if (burst > 0) {
            EXPECT_NEAR(first - at[size_t(burst * 4 - 4)], 2.5, kStep + 1e-6);
        }
        for (int k = 1; k < 4; ++k)
            EXPECT_NEAR(at[size_t(burst * 4 + k)] - at[size_t(burst * 4 + k - 1)], 0.2, kStep + 1e-6);
    }
    // -1 stands for a state that has not ended. Without this guard the comparison below would pass
    // for it as well.
    ASSERT_GT(stateEnded, 0);
    EXPECT_GT(at[8], stateEnded) << "the third burst comes after the state has ended";
}

TEST_F(LateBosses, GBS006LobsTenToxicBulletsOntoAnArcThroughTheHerosDistance) {
    PlaceHero({8, 3});
    auto* boss = MakeStill<BossGBS006>("Boss_GBS006", {0, 0});
    ASSERT_NE(boss, nullptr);
    boss->animator->SetTrigger("skill2");
    Pool* pool = spawner->EnemyMBS002Skill1BulletPool();
    for (int i = 0; i < 100 && pool->GetActiveCount() == 0; ++i)
        Frame();
    std::vector<MBS002Skill1Bullet*> bullets = Active<MBS002Skill1Bullet>();
    ASSERT_EQ(bullets.size(), 10u);
    Vector2 from = boss->skill1FirePoint->position();
    // The arc is measured to the hero's own position, not to its Center() as the fan and the
    // stream are.
    Vector2 toHero = heroObject->transform().position() - from;
    std::vector<float> angles;
    for (auto* b : bullets) {
        EXPECT_NEAR(Vector2::Distance(b->targetPoint, from), toHero.Magnitude(), 1e-3f);
        angles.push_back(AngleFrom(toHero, b->targetPoint - from));
        EXPECT_EQ(b->damage, CeilToInt(boss->Skill2Damage()));
        EXPECT_EQ(b->moveSpeed, 15);
    }
    std::sort(angles.begin(), angles.end());
    // Ten bullets at 15 degrees a step span 135, so the arc leans to the counter-clockwise side.
    // With i = 4 the angle is -60 + 60 = 0, and that bullet comes down on the hero.
    for (size_t i = 0; i < angles.size(); ++i)
        EXPECT_NEAR(angles[i], -60 + 15 * float(i), 0.01f) << "from 75 on one side to 60 on the other";
}

TEST_F(LateBosses, GBS006WarnsWithAGrowingStripThenItsWaveTravelsSixtyUnitsInFourSeconds) {
    MakeHeroDynamic();
    PlaceHero({0, -10});
    auto* boss = MakeStill<BossGBS006>("Boss_GBS006", {0, 0});
    ASSERT_NE(boss, nullptr);
    boss->animator->SetTrigger("skill3");
    ASSERT_TRUE(RunUntilState(*boss->animator, "skill3End", 2));
    // A quarter of the 2 s growth: 30 * 0.5 / 2 = 7.5 units. At 15 units a second the slack of 1
    // is worth about three frames.
    Run(0.5);
    EXPECT_NEAR(boss->dangerSprite->localScale().y, 30.0f * 0.5f / 2, 1) << "the strip grows toward 30 over 2 s";
    EXPECT_NEAR(boss->dangerSprite->up().y, -1, 1e-4f) << "toward the hero";
    EXPECT_FALSE(boss->_collider->enabled()) << "slammed into the ground";
    EXPECT_EQ(boss->animator->speed(), 0);
    Pool* pool = spawner->Gb006_Skill3_Effect_Pool();
    while (pool->GetActiveCount() == 0)
        Frame();
    auto* wave = boss->skill3TmpEffect.Get();
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(boss->dangerSprite->localScale().y, 0) << "the strip goes as the wave leaves";
    Vector2 start = wave->transform().position();
    double leftAt = Time::timeAsDouble();
    Vector2 last = start;
    // `last` is read before each frame, so it is the wave's final place while active. It may lack
    // one frame of travel: 60 units in 4 s is 15 a second, or 0.3 a step.
    while (wave->gameObject().activeSelf() && Time::timeAsDouble() - leftAt < 5) {
        last = wave->transform().position();
        Frame();
    }
    EXPECT_NEAR(Time::timeAsDouble() - leftAt, 4, kStep + 1e-6);
    EXPECT_NEAR(Vector2::Distance(start, last), 60, 15 * kStep + 1e-3);
    EXPECT_NEAR(last.y, -60, 15 * kStep + 1e-3) << "along the line to the hero";
    ASSERT_EQ(hero->hits.size(), 1u) << "it passed over the hero once";
    EXPECT_EQ(hero->hits.front().damage, CeilToInt(boss->Skill3Damage()));
    EXPECT_TRUE(boss->_collider->enabled());
}

TEST_F(LateBosses, GBS006FadesOutAndLandsOnTheHeroSolidAgainAMomentLater) {
    PlaceHero({9, 4});
    auto* boss = MakeStill<BossGBS006>("Boss_GBS006", {0, 0});
    ASSERT_NE(boss, nullptr);
    boss->animator->Play("startMove");
    Frame();
    EXPECT_FALSE(boss->_collider->enabled()) << "it stops touching as it fades";
    EXPECT_EQ(boss->transform().position(), (Vector2{0, 0})) << "the fade is the tell: it has not gone yet";
    // Half a unit aside, far more than the tolerance, so a ring fixed where the hero stood at the
    // start would be caught.
    PlaceHero({9, 4.5f}); // the ring under the hero follows it
    Run(0.2);
    ASSERT_EQ(Active<DangerArea>().size(), 1u);
    EXPECT_NEAR(Vector2::Distance(Active<DangerArea>().front()->transform().position(), {9, 4.5f}), 0, 1e-4f);
    EXPECT_NEAR(Active<DangerArea>().front()->transform().localScale().x, BossRecordOf(BossType::GBS006).radius, 1e-3f)
        << "as wide as the body that lands";
    // Back before the landing: a boss sent to the detour at y = 4.5 would fail the distance check
    // below.
    PlaceHero({9, 4});
    ASSERT_TRUE(RunUntilState(*boss->animator, "endMove", 1.2));
    EXPECT_EQ(Active<DangerArea>().size(), 1u) << "the ring stays while the body is not solid";
    EXPECT_NEAR(Vector2::Distance(boss->transform().position(), {9, 4}), 0, 1e-4f);
    EXPECT_FALSE(boss->_collider->enabled()) << "a moment to step off before it is solid";
    // Body and ring change together here: through endMove the boss is in place but can be walked
    // through, with its ring showing; in idle it is solid and the ring is gone.
    ASSERT_TRUE(RunUntilState(*boss->animator, "idle", 1.2));
    EXPECT_TRUE(boss->_collider->enabled());
    EXPECT_TRUE(Active<DangerArea>().empty());
    EXPECT_NEAR(Vector2::Distance(boss->transform().position(), {9, 4}), 0, 1e-4f) << "it never walks";
}

TEST_F(LateBosses, AfterItsArcAndItsWaveGBS006TeleportsToTheHero) {
    struct Case {
        const char* trigger;
    } cases[] = {{"skill2"}, {"skill3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        PlaceHero({-8, 5});
        auto* boss = MakeStill<BossGBS006>("Boss_GBS006", {0, 0});
        ASSERT_NE(boss, nullptr);
        boss->animator->SetTrigger(c.trigger);
        // The test sets no trigger for the move, so the skill has to lead to endMove by itself. By
        // then the boss must already be on the hero.
        ASSERT_TRUE(RunUntilState(*boss->animator, "endMove", 6));
        EXPECT_NEAR(Vector2::Distance(boss->transform().position(), {-8, 5}), 0, 1e-4f);
        GameObject::Destroy(&boss->gameObject());
        // Longer than the wave's 4 s of travel, so nothing cast in one case is still about in the
        // next.
        Run(5);
    }
}

} // namespace
} // namespace horde
