// The bosses GBS001 to GBS003 on their real templates and animator graphs:
// the measured shapes of their skills (dash lengths, leap reach, the light
// ball's turn and life, the breath's rhythm, the laser's harm) and whole
// fights in which the graph reaches every skill a boss has.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/BossFrameworkTemplates.h"
#include "app/BossTemplates.h"
#include "foes/BossData.h"
#include "foes/BossFixture.h"
#include "foes/BossStates.h"
#include "foes/CameraShaker.h"
#include "foes/DangerMarkers.h"
#include "foes/EnemyKinds.h"
#include "foes/GBS001.h"
#include "foes/GBS002.h"
#include "foes/GBS003.h"
#include "pickups/DropItem.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "render/RenderTestSupport.h"
#include "spawning/PoolData.h"
#include "spawning/Spawner.h"

namespace horde {
namespace {

using test::kFar;
using test::kStep;
using test::TestHero;
// Takes the engine, spawner, hero and stepping helpers from the shared boss fixture unchanged and
// gives these tests a suite name of their own. BossLook further down derives from it and adds a
// renderer.
class BossSkillsFixture : public test::BossFixture {};

// [SECTION] GBS002: aimed dashes and the light ball

TEST_F(BossSkillsFixture, GBS002DashesFifteenUnitsAtTheHeroThreeTimesReAimingEachTime) {
    heroCollider->SetEnabled(false); // the dashes pass through the hero's spot
    PlaceHero({20, 0});
    auto* boss = MakeStill<BossGBS002>("Boss_GBS002", {0, 0});
    // A failed ASSERT returns from the test at once, so the dereferences below are not reached
    // with a null boss.
    ASSERT_NE(boss, nullptr);
    Animator& animator = *boss->animator;
    animator.SetTrigger("skill1");
    // One dash as seen from outside the boss: where it stood before and where it stopped, in world
    // units.
    struct Dash {
        Vector2 start, end;
    };
    // Filled from the animator's state changes: a dash opens on the first frame seen in skill1End
    // and closes on the first frame seen outside it.
    std::vector<Dash> dashes;
    bool dashing = false;
    Vector2 start;
    // Being in idle is not enough to stop, since three dashes must also have been recorded. The
    // cap of 500 frames ends the loop if the graph gets stuck, and the size assertion below then
    // reports it.
    for (int i = 0; i < 500 && !(animator.IsInState("idle") && dashes.size() == 3); ++i) {
        Frame();
        bool now = animator.IsInState("skill1End");
        // A frame has already run by the time the state is first seen, so the boss may have moved.
        // The start is therefore the previous dash's end, or the origin for the first dash, and
        // not the current position.
        if (now && !dashing) start = dashes.empty() ? Vector2{0, 0} : dashes.back().end;
        if (!now && dashing) dashes.push_back({start, boss->transform().position()});
        if (now && !dashing) EXPECT_FALSE(boss->skill1AimSprite->gameObject().activeInHierarchy()) << "line hidden";
        // The line is checked in the second half of the wind-up, which leaves the first half free
        // for it to appear in.
        if (animator.IsInState("skill1Start") && animator.normalizedTime() > 0.5f)
            EXPECT_TRUE(boss->skill1AimSprite->gameObject().activeInHierarchy()) << "the aim is the tell";
        // This has to come last: the tests above find the start and end of a dash by comparing
        // this frame with the previous one.
        dashing = now;
    }
    ASSERT_EQ(dashes.size(), 3u);
    for (size_t i = 0; i < dashes.size(); ++i) {
        SCOPED_TRACE(i);
        Vector2 moved = dashes[i].end - dashes[i].start;
        EXPECT_NEAR(moved.Magnitude(), 15, 1e-3f);
        Vector2 toHero = (Vector2{20, 0} - dashes[i].start).Normalized();
        // Both vectors have length 1, so their dot product is the cosine of the angle between them
        // and 1 means the same heading. The third dash starts at x 30 and must head left to the
        // hero at 20; a boss that kept its first heading would score -1 there.
        EXPECT_NEAR(Vector2::Dot(moved.Normalized(), toHero), 1, 1e-4f) << "aimed at the hero from where it stood";
    }
    // From 20 units: to 15, past the hero to 30, back to 15.
    EXPECT_NEAR(dashes[0].end.x, 15, 1e-3f);
    EXPECT_NEAR(dashes[1].end.x, 30, 1e-3f);
    EXPECT_NEAR(dashes[2].end.x, 15, 1e-3f);
    EXPECT_FALSE(boss->IsReadyForSkill());
    EXPECT_TRUE(boss->IsInvoking(BossBase::kMakeCastSkillReady)) << "the pause starts after the third dash";
}

TEST_F(BossSkillsFixture, TheLightBallTurnsAtMostNinetyDegreesASecondAndGoesAfterFourSeconds) {
    PlaceHero({0, 6});
    auto* boss = MakeStill<BossGBS002>("Boss_GBS002", {0, 0});
    ASSERT_NE(boss, nullptr);
    Pool* pool = spawner->Gb002_Skill2_LightBall_Pool();
    BossGBS002_Skill2_Effect* ball = boss->FireLightBall();
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(pool->GetActiveCount(), 1);
    // The loop asks this handle before it touches the raw pointer, so it ends if the handle no
    // longer yields the ball.
    Handle<BossGBS002_Skill2_Effect> held(ball);
    double firedAt = Time::timeAsDouble();
    float before = ball->transform().rotation();
    float fastest = 0;
    // The hero runs a circle of radius 6 around the boss, a quarter turn a second and a half.
    for (int i = 1; held.Get() && ball->gameObject().activeSelf(); ++i) {
        // 1.05 radians a second is about 60 degrees. Sine on x and cosine on y start the circle at
        // (0, 6), where the hero already stands, so it does not jump on the first step.
        float a = float(i) * float(kStep) * 1.05f;
        PlaceHero({6 * std::sin(a), 6 * std::cos(a)});
        Frame();
        // The frame in which the ball is switched off is left out of the turn measurements.
        if (!ball->gameObject().activeSelf()) break;
        // The remainder takes the short way round the circle: from 350 to 2 degrees the plain
        // difference is -348, which becomes a turn of 12.
        float turned = std::fabs(std::remainder(ball->transform().rotation() - before, 360.0f));
        before = ball->transform().rotation();
        float rate = turned / float(kStep);
        EXPECT_LE(rate, 90.01f);
        fastest = std::max(fastest, rate);
    }
    // The end is noticed after a whole frame, hence the tolerance of one step around four seconds.
    double lived = Time::timeAsDouble() - firedAt;
    EXPECT_NEAR(lived, 4, kStep + 1e-6);
    // The upper limit alone would also pass for a ball that never turns, so the fastest turn seen
    // has to come close to 90 as well.
    EXPECT_GT(fastest, 89.0f) << "it homes at its full turn when the hero is off its line";
    EXPECT_EQ(pool->GetActiveCount(), 0);
}

TEST_F(BossSkillsFixture, ALightBallRestingOnTheHeroHurtsItAtMostOnceInHalfASecond) {
    heroObject->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic); // triggers meet moving bodies
    PlaceHero({0, 3});
    auto* boss = MakeStill<BossGBS002>("Boss_GBS002", {0, 0});
    ASSERT_NE(boss, nullptr);
    BossGBS002_Skill2_Effect* ball = boss->FireLightBall();
    ASSERT_NE(ball, nullptr);
    // With no speed and placed right on the hero, the ball stays in contact, so gaps between hits
    // cannot come from it flying past.
    ball->moveSpeed = 0;
    ball->transform().SetPosition({0, 3});
    Run(2);
    ASSERT_GE(hero->hits.size(), 3u);
    for (size_t i = 1; i < hero->hits.size(); ++i)
        EXPECT_GE(hero->hits[i].at - hero->hits[i - 1].at, 0.5 - 1e-6);
    // Hits at 0, 0.5, 1, 1.5 and 2 seconds make five, the most that half-second gaps allow in a
    // run of two seconds.
    EXPECT_LE(hero->hits.size(), 5u);
    EXPECT_EQ(hero->hits.front().damage, CeilToInt(boss->Skill2Damage()));
}

// [SECTION] GBS003: leaps, summoning, the laser

TEST_F(BossSkillsFixture, GBS003LeapsAtMostTenUnitsAndLandsOnAHeroWithinReach) {
    // Hero position, expected landing and whether the landing hurts. At 25 units the leap is cut
    // to 10 along the same line; (-6, 8) is exactly 10 away, as 36 + 64 = 100, and so tests the
    // very edge of the reach.
    struct Case {
        Vector2 hero;
        Vector2 landing;
        bool hurt;
    } cases[] = {{{25, 0}, {10, 0}, false}, {{0, 4}, {0, 4}, true}, {{-6, 8}, {-6, 8}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero.x);
        PlaceHero(c.hero);
        // The hero lives through all the cases, so hits from the previous landing must go before
        // this one is judged.
        hero->hits.clear();
        auto* boss = MakeStill<BossGBS003>("Boss_GBS003", {0, 0});
        ASSERT_NE(boss, nullptr);
        Animator& animator = *boss->animator;
        animator.SetTrigger("skill1");
        ASSERT_TRUE(RunUntilState(animator, "skill1Start", 0.2));
        EXPECT_TRUE(boss->_collider->isTrigger()) << "it passes through everything in the air";
        // A count of exactly one holds in the later cases because the wait at the end of the loop
        // lets the previous ring go first.
        EXPECT_EQ(spawner->DangerArea3()->GetActiveCount(), 1) << "the landing ring is the tell";
        Run(0.4);
        EXPECT_NEAR(boss->transform().position().x, 0, 1e-4f) << "still on the ground while the ring shows";
        // This state is entered on landing, so the position read next is the landing point itself.
        ASSERT_TRUE(RunUntilState(animator, "skill1End", 2));
        Vector2 at = boss->transform().position();
        EXPECT_NEAR(at.x, c.landing.x, 1e-3f);
        EXPECT_NEAR(at.y, c.landing.y, 1e-3f);
        EXPECT_EQ(!hero->hits.empty(), c.hurt);
        if (c.hurt) EXPECT_EQ(hero->hits.front().damage, CeilToInt(boss->Skill1Damage()));
        RunUntilState(animator, "idle", 6);
        EXPECT_FALSE(boss->_collider->isTrigger()) << "solid again after landing";
        GameObject::Destroy(&boss->gameObject());
        Run(1.6); // the rings time out
    }
}

TEST_F(BossSkillsFixture, TheLaserHurtsTheHeroAfterItsAimingBeamAndCanBeOutrun) {
    PlaceHero({6, 0.6f});
    auto* boss = MakeStill<BossGBS003>("Boss_GBS003", {0, 0});
    ASSERT_NE(boss, nullptr);
    // Play enters the laser state directly and skips the summoning that leads into it in the
    // graph, so no beetles take part in this test.
    boss->animator->Play("skill3");
    double start = Time::timeAsDouble();
    // Stops 0.05 seconds short of the end of the warm-up, when the beam is already on but must not
    // have hurt yet. The 0.6 seconds run afterwards cross that moment.
    Run(boss->numbers.skill3LaserWarmup - 0.05);
    EXPECT_TRUE(boss->laserFire->isOn());
    EXPECT_TRUE(hero->hits.empty()) << "the thin aiming beam is harmless";
    Run(0.6);
    ASSERT_FALSE(hero->hits.empty());
    EXPECT_GE(hero->hits.front().at - start, boss->numbers.skill3LaserWarmup - 1e-6);
    for (const auto& h : hero->hits)
        EXPECT_EQ(h.damage, CeilToInt(boss->Skill3Damage()));
    // A quarter turn away is out of the beam for far longer than half a second.
    PlaceHero({0, 6.6f});
    // Hits are counted after the hero has moved, so the comparison sees just those that land at
    // the new place.
    size_t hitsBefore = hero->hits.size();
    Run(0.5);
    EXPECT_EQ(hero->hits.size(), hitsBefore);
    RunUntilState(*boss->animator, "idle", 4);
    Run(0.2);
    EXPECT_FALSE(boss->laserFire->isOn()) << "the beam goes out with its state";
}

TEST_F(BossSkillsFixture, GBS003SummonsFourBeetlesAroundItself) {
    PlaceHero({12, 0});
    auto* boss = MakeStill<BossGBS003>("Boss_GBS003", {0, 0});
    ASSERT_NE(boss, nullptr);
    boss->animator->SetTrigger("skill2");
    // The move into the laser state marks the end of the summoning, which is when the beetles are
    // counted.
    ASSERT_TRUE(RunUntilState(*boss->animator, "skill3", 2)) << "the laser follows the summoning";
    Pool* beetles = spawner->EnemySCR005Pool();
    EXPECT_EQ(beetles->GetActiveCount(), 4);
}

// [SECTION] GBS001: the breath and the stomp

TEST_F(BossSkillsFixture, TheBreathSendsTenFlamesATenthOfASecondApartFromPointEightSeconds) {
    // The run's hero is dynamic: the flames' triggers only meet moving bodies.
    heroObject->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
    PlaceHero({6, 0});
    auto* boss = MakeStill<BossGBS001>("Boss_GBS001", {0, 0});
    ASSERT_NE(boss, nullptr);
    Pool* flames = spawner->GBS001_Skill2_Fire_Pool1();
    boss->animator->Play("skill2");
    Frame(); // the state is entered in the animator's update
    // Taken after the frame that enters the state, so the flame times count from the start of the
    // breath and not from the call to Play.
    double start = Time::timeAsDouble();
    std::vector<double> at;
    // A rise in GetCount is read as a launch. The active count would not serve, because it falls
    // again whenever a flame goes back to the pool.
    long seen = flames->GetCount();
    for (int i = 0; i < 150; ++i) {
        Frame();
        // Catches up one by one, so two flames sent in the same frame are recorded as two entries
        // with the same time.
        for (; seen < flames->GetCount(); ++seen)
            at.push_back(Time::timeAsDouble() - start);
    }
    ASSERT_EQ(at.size(), 10u);
    // Times are read once a frame, so a launch can be seen up to one step away from its due
    // moment.
    EXPECT_NEAR(at.front(), 0.8, kStep + 1e-6);
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], 0.1, kStep + 1e-6) << i;
    EXPECT_FALSE(hero->hits.empty()) << "flames aimed at the hero reach it";
    // The breath's damage is shared over its ten flames, and each share is rounded up after the
    // division.
    for (const auto& h : hero->hits)
        EXPECT_EQ(h.damage, CeilToInt(boss->Skill2Damage() / 10));
}

TEST_F(BossSkillsFixture, TheStompShowsItsRingFirstThenHitsWithinItsRangeAndShakesTheCamera) {
    engine.BeginConstruction();
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->AddComponent<FollowCamera>();
    auto* shaker = cameraObject->AddComponent<CameraShaker>();
    engine.EndConstruction();
    // A hero 3 units away stands inside the stomp's range and one 8 units away stands outside it.
    struct Case {
        Vector2 hero;
        bool hurt;
    } cases[] = {{{3, 0}, true}, {{8, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero.x);
        PlaceHero(c.hero);
        hero->hits.clear();
        auto* boss = MakeStill<BossGBS001>("Boss_GBS001", {0, 0});
        ASSERT_NE(boss, nullptr);
        boss->animator->SetTrigger("skill3");
        // Two states split the stomp: startSkill3 shows the ring and skill3 deals the blow.
        // Checking for hits between them proves the order.
        ASSERT_TRUE(RunUntilState(*boss->animator, "startSkill3", 0.2));
        EXPECT_EQ(spawner->DangerArea2()->GetActiveCount(), 1);
        EXPECT_TRUE(hero->hits.empty()) << "the ring comes before the blow";
        ASSERT_TRUE(RunUntilState(*boss->animator, "skill3", 1.2));
        Run(0.4);
        EXPECT_EQ(!hero->hits.empty(), c.hurt);
        if (c.hurt) EXPECT_EQ(hero->hits.front().damage, CeilToInt(boss->Skill3Damage()));
        // Checked in both cases, because the camera shakes whether or not the stomp hits the hero.
        EXPECT_GT(shaker->amplitudeGain(), 0);
        GameObject::Destroy(&boss->gameObject());
        Run(2);
        // The shaker sits on the camera and outlives the boss. It has to be back at zero here, or
        // the second case could pass on the first one's shake.
        EXPECT_EQ(shaker->amplitudeGain(), 0);
    }
}

// [SECTION] Walls and the end of a fight

TEST_F(BossSkillsFixture, ADashOrALeapEndsInFrontOfTheArenaWall) {
    heroCollider->SetEnabled(false);
    engine.BeginConstruction();
    auto* wall = GameObject::Create("Fence");
    wall->SetLayer(LayerMask::NameToLayer("BossBarrier"));
    wall->transform().SetPosition({9, 0});
    // One unit wide and centred on x 9, so the face towards the boss is at 8.5, the limit checked
    // below.
    wall->AddComponent<BoxCollider2D>(Vector2{1, 40});
    engine.EndConstruction();
    PlaceHero({20, 0}); // beyond the wall: reach would carry the boss through it
    Frame();
    struct Case {
        const char* templateName;
        const char* startState;
    } cases[] = {{"Boss_GBS002", "skill1End"}, {"Boss_GBS003", "skill1End"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        auto* boss = MakeStill<BossBase>(c.templateName, {0, 0});
        ASSERT_NE(boss, nullptr);
        boss->animator->SetTrigger("skill1");
        // The same state name marks different moments: for GBS002 it is the dash itself, for
        // GBS003 the landing. The further 1.1 seconds let the dash run up to the wall.
        ASSERT_TRUE(RunUntilState(*boss->animator, c.startState, 3));
        Run(1.1);
        // The collider's right edge is measured instead of the boss's position, so the same limits
        // hold for two bosses of different width.
        float right = boss->_collider->bounds().Max().x;
        EXPECT_LE(right, 8.5f + 1e-3f) << "stopped at the wall's face";
        EXPECT_GT(right, 8.0f) << "but went as far as it could";
        GameObject::Destroy(&boss->gameObject());
        Run(2);
    }
}

TEST_F(BossSkillsFixture, WithTheHeroDeadABossNeitherChoosesNorWalks) {
    PlaceHero({8, 0});
    // Set before the boss is made, so it never meets a living hero.
    hero->isDied = true;
    // Make, as in the whole fights below, leaves the boss free to choose its own skills; with
    // MakeStill an empty skill list would prove nothing.
    auto* boss = Make<BossGBS001>("Boss_GBS001", {0, 0});
    ASSERT_NE(boss, nullptr);
    // Runs three seconds past the cooldown, so a first skill would have been due.
    Run(boss->cd.Value() + 3);
    EXPECT_TRUE(SkillsTraced(BossType::GBS001).empty());
    EXPECT_EQ(boss->transform().position(), (Vector2{0, 0}));
    EXPECT_TRUE(boss->animator->IsInState("idle"));
}

TEST_F(BossSkillsFixture, GBS002DyingWhileAimingHidesTheLineAndPlaysItsDeath) {
    PlaceHero({8, 0});
    auto* boss = MakeStill<BossGBS002>("Boss_GBS002", {0, 0});
    ASSERT_NE(boss, nullptr);
    boss->animator->SetTrigger("skill1");
    Run(0.5);
    // Asserted first, since a line that had never been shown would make the check after death pass
    // for nothing.
    ASSERT_TRUE(boss->skill1AimSprite->gameObject().activeInHierarchy());
    boss->DealDamage(boss->CurrentHp());
    Run(0.1);
    EXPECT_FALSE(boss->skill1AimSprite->gameObject().activeInHierarchy());
    EXPECT_TRUE(boss->animator->IsInState("die"));
    // Gives a dash that was still pending time to happen. The hero is at x 8, so it would carry
    // the boss away from x 0.
    Run(3);
    EXPECT_NEAR(boss->transform().position().x, 0, 1e-4f) << "no dash after death";
}

// [SECTION] GBS001: the fire rain

TEST_F(BossSkillsFixture, TheFireRainMarksFourSpotsNearTheHeroAndBlastsThemAfterOneAndAHalfSeconds) {
    Random::Seed(5); // where the spots fall
    Vector2 heroAt{6, 2};
    PlaceHero(heroAt);
    auto* boss = MakeStill<BossGBS001>("Boss_GBS001", {0, 0});
    ASSERT_NE(boss, nullptr);
    boss->animator->Play("skill1");
    Frame();
    double start = Time::timeAsDouble();
    std::vector<Vector2> marks;
    // Each slot is asked for its marker and empty ones are skipped, so a missing marker shows up
    // as a wrong count below.
    for (auto& slot : boss->dangerAreas)
        if (Poolable* m = slot.Get()) marks.push_back(m->transform().position());
    ASSERT_EQ(marks.size(), 4u);
    for (Vector2 m : marks)
        EXPECT_LE(Vector2::Distance(m, heroAt), boss->numbers.skill1RainRadius + 1e-4f);
    // The hero steps onto the first spot: only a blast can hurt it there.
    PlaceHero(marks[0]);
    Pool* fireballs = spawner->GBS001_Skill1_FireBall_Pool1();
    bool thrown = false;
    // Ends on the first frame that brings a hit, or after two seconds if none comes.
    while (hero->hits.empty() && Time::timeAsDouble() - start < 2) {
        Frame();
        // The four fireballs are in the air for part of the wait only, so the flag keeps its value
        // once they have been seen together.
        thrown |= fireballs->GetActiveCount() == 4;
    }
    EXPECT_TRUE(thrown) << "a fireball lobbed onto every spot";
    // Each blast whose circle holds the hero's spot strikes it once, all at the same moment.
    size_t covering = 0;
    // The first spot is at distance zero from itself, so the count is at least 1. Each neighbour
    // whose circle also reaches the hero there adds one more expected hit.
    for (Vector2 m : marks)
        covering += Vector2::Distance(m, marks[0]) < boss->numbers.skill1MarkerScale + 0.4f ? 1 : 0;
    // The loop stopped at the first hit. One more frame lets a blast that comes a step later be
    // counted too.
    Frame();
    ASSERT_EQ(hero->hits.size(), covering);
    for (const auto& h : hero->hits) {
        EXPECT_NEAR(h.at - start, boss->numbers.skill1BombDelay, kStep + 1e-6);
        // The rain's damage is cut down to a whole number, unlike the other skills here, which
        // round up: 12.5 would give 12 and not 13.
        EXPECT_EQ(h.damage, TruncToInt(boss->Skill1Damage()));
    }
    Run(0.1);
    EXPECT_EQ(fireballs->GetActiveCount(), 0) << "each fireball went back when it landed";
}

// [SECTION] Whole fights

TEST_F(BossSkillsFixture, EachBossReachesEverySkillItHasInAFightAndASeedReplaysTheOrder) {
    // The set lists exactly what each boss's graph can reach, so GBS002 has no skill3 and GBS005
    // no skill2.
    struct Case {
        const char* templateName;
        BossType type;
        std::set<std::string> skills;
    } cases[] = {{"Boss_GBS001", BossType::GBS001, {"skill1", "skill2", "skill3"}},
                 {"Boss_GBS002", BossType::GBS002, {"skill1", "skill2"}},
                 {"Boss_GBS003", BossType::GBS003, {"skill1", "skill2", "skill3"}},
                 {"Boss_GBS004", BossType::GBS004, {"skill1", "skill2", "skill3"}},
                 {"Boss_GBS005", BossType::GBS005, {"skill1", "skill3"}},
                 {"Boss_GBS006", BossType::GBS006, {"skill1", "skill2", "skill3"}}};
    constexpr double kFight = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        // A pooled effect with particles draws from the game's Random when it is
        // first made, so the replay is compared once the pools hold what a fight
        // uses (as in a run, where the seed replays from a fresh start).
        std::vector<std::string> orders[3];
        // The first pass fills the pools and supplies the list of skills reached; the second and
        // third are the ones compared for replay.
        for (auto& order : orders) {
            // Seed, kept trace and hero position are reset together so the passes start alike.
            // Without clearing the trace, SkillsTraced would also return the skills of earlier
            // fights.
            Random::Seed(77);
            Trace::ClearKept();
            PlaceHero({7, 3});
            auto* boss = Make<BossBase>(c.templateName, {0, 0});
            ASSERT_NE(boss, nullptr);
            Run(kFight);
            order = SkillsTraced(c.type);
            GameObject::Destroy(&boss->gameObject());
            Run(5); // what it threw runs out
        }
        // The set drops order and repeats. Comparing it for equality fails on a skill that was
        // never reached and equally on one that is not listed.
        std::set<std::string> reached(orders[0].begin(), orders[0].end());
        EXPECT_EQ(reached, c.skills);
        EXPECT_EQ(orders[1], orders[2]);
        // For a boss with three skills this asks for at least six casts in the sixty seconds, for
        // one with two skills at least four.
        EXPECT_GE(orders[0].size(), 2 * c.skills.size()) << "a skill every few seconds, not once a fight";
    }
}

TEST_F(BossSkillsFixture, TheBossHealthIsTracedAtMostOnceASecond) {
    PlaceHero({7, 3});
    auto* boss = MakeStill<BossGBS001>("Boss_GBS001", {0, 0});
    ASSERT_NE(boss, nullptr);
    // Health changes on each of the 200 frames, so the gaps between traced values must come from
    // the limit and not from a lack of changes.
    for (int i = 0; i < 200; ++i) {
        boss->DealDamage(1);
        Frame();
    }
    std::vector<double> at;
    for (const auto& e : Trace::Kept())
        if (e.value("ev", "") == "boss_hp") {
            at.push_back(e.value("t", 0.0));
            EXPECT_EQ(e.value("boss", ""), "GBS001");
            EXPECT_EQ(e.value("max", 0.0), boss->MaxHP());
        }
    ASSERT_GE(at.size(), 3u);
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_GE(at[i] - at[i - 1], 1 - 1e-6);
}

} // namespace
} // namespace horde

// [SECTION] Looks, drawn for real with a software renderer at a phone's 540x960
//
// HORDE_BOSS_SHOTS=<folder> also writes each boss mid-skill there as a PNG.

namespace horde {
namespace {

constexpr int kPhoneW = 540, kPhoneH = 960;
// The camera clears to this colour, and Draw counts the pixels that differ from it.
constexpr Color kBackdrop{0.29f, 0.36f, 0.25f, 1};

// Points the renderer at the source data and assets, so the tests below judge the real sprites.
RendererOptions ShippedSprites() {
    RendererOptions o;
    o.dataDir = HORDE_SOURCE_DATA_DIR;
    o.assetsDir = HORDE_SOURCE_ASSETS_DIR;
    return o;
}

// One rendered frame read back, with figures that Draw gathers in a single pass. The pixels are
// 32-bit ARGB values, the format in which Save copies them out.
struct Drawn {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    // Pixels that are not the backdrop, their mean colour, and whether any is the missing-sprite magenta.
    int covered = 0;
    // Sums while Draw is scanning, divided into means at its end; they stay zero if nothing was
    // drawn.
    double r = 0, g = 0, b = 0;
    bool magenta = false;
};

class BossLook : public BossSkillsFixture {
protected:
    void SetUp() override {
        BossSkillsFixture::SetUp();
        // The target comes first because the renderer is built on its SDL handle.
        target = std::make_unique<test::SoftwareTarget>(kPhoneW, kPhoneH);
        renderer = std::make_unique<Renderer>(target->sdl, ShippedSprites());
        engine.BeginConstruction();
        auto* cam = GameObject::Create("Camera");
        camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(9); // the maps' view
        camera->SetBackgroundColor(kBackdrop);
        engine.EndConstruction();
    }
    void TearDown() override {
        // The reverse of SetUp: the renderer goes before the target it draws on, and both go
        // before the fixture beneath them.
        renderer.reset();
        target.reset();
        BossSkillsFixture::TearDown();
    }
    // Renders a frame and measures it against its own top left pixel, which is taken as the
    // backdrop. Nothing may cover that corner, or the backdrop itself would be counted as drawn.
    Drawn Draw() {
        renderer->RenderFrame();
        Drawn d;
        EXPECT_TRUE(renderer->ReadPixels(d.argb, d.width, d.height));
        test::Rgba bg = test::PixelAt(d.argb, d.width, 0, 0);
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                test::Rgba p = test::PixelAt(d.argb, d.width, x, y);
                // Small differences still count as backdrop: channel differences of 4, 4 and 3 add
                // up to 11 and are skipped, while 5, 4 and 3 reach 12 and are counted.
                if (std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) < 12) continue;
                ++d.covered;
                d.r += p.r, d.g += p.g, d.b += p.b;
                d.magenta |= p.r > 240 && p.g < 15 && p.b > 240;
            }
        // The guard avoids dividing by zero on an empty picture.
        if (d.covered) d.r /= d.covered, d.g /= d.covered, d.b /= d.covered;
        return d;
    }
    // Returns at once unless the variable is set, so tests can call it freely and an ordinary run
    // writes no files.
    void Save(const Drawn& d, const std::string& name) {
        const char* shots = std::getenv("HORDE_BOSS_SHOTS");
        if (!shots) return;
        std::filesystem::create_directories(shots);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d.width, d.height, 32, SDL_PIXELFORMAT_ARGB8888);
        // A single copy is enough because a 32-bit surface has no padding between rows: 540 pixels
        // take 2160 bytes on both sides.
        std::memcpy(s->pixels, d.argb.data(), d.argb.size() * 4);
        EXPECT_EQ(IMG_SavePNG(s, (std::filesystem::path(shots) / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }

    std::unique_ptr<test::SoftwareTarget> target;
    std::unique_ptr<Renderer> renderer;
    // Not owned here; the camera belongs to the game object made in SetUp.
    Camera* camera = nullptr;
};

TEST_F(BossLook, EachBossIsFarLargerThanTheLargestFoeAndLooksUnlikeTheOthers) {
    PlaceHero({0, -30}); // off screen: the bosses face it and stand
    engine.BeginConstruction();
    GameObject* foe = Templates::Instantiate("Enemy_SCR007", {0, 0});
    engine.EndConstruction();
    Frame();
    Drawn foeDrawn = Draw();
    ASSERT_GT(foeDrawn.covered, 0);
    GameObject::Destroy(foe);
    // A frame after Destroy lets the foe leave the scene before the first boss is measured; the
    // bosses are cleared away in the same manner.
    Frame();
    std::vector<Drawn> bosses;
    for (const char* name :
         {"Boss_GBS001", "Boss_GBS002", "Boss_GBS003", "Boss_GBS004", "Boss_GBS005", "Boss_GBS006"}) {
        SCOPED_TRACE(name);
        auto* boss = MakeStill<BossBase>(name, {0, 0});
        ASSERT_NE(boss, nullptr);
        Frame();
        Drawn d = Draw();
        EXPECT_FALSE(d.magenta) << "a sprite is missing";
        // Compares areas in pixels, so four times the foe's count is about twice its height and
        // width.
        EXPECT_GT(d.covered, 4 * foeDrawn.covered) << "a boss must stand out from the horde";
        bosses.push_back(d);
        GameObject::Destroy(&boss->gameObject());
        Frame();
    }
    // Starting b after a compares each pair once and no boss with itself, which makes fifteen
    // pairs for six bosses.
    for (size_t a = 0; a < bosses.size(); ++a)
        for (size_t b = a + 1; b < bosses.size(); ++b) {
            // The distance between the two mean colours. Differences of 30, 20 and 20 give about
            // 41 and pass; 20 in all three channels gives about 35 and fails.
            double dr = bosses[a].r - bosses[b].r, dg = bosses[a].g - bosses[b].g, db = bosses[a].b - bosses[b].b;
            EXPECT_GT(std::sqrt(dr * dr + dg * dg + db * db), 40.0) << a << " vs " << b;
        }
}

TEST_F(BossLook, EveryBossMidSkillShowsItsTell) {
    // The hero is in the standing picture as well as in the mid-skill one, so its figure does not
    // count towards the tell.
    heroObject->AddComponent<SpriteRenderer>("hero_figure", "Player", 0);
    // Each row sets either trigger or play and leaves the other null. The time at is in seconds
    // after that start and picks the moment of the picture.
    struct Case {
        const char* templateName;
        const char* trigger; // set to start the skill, or
        const char* play;    // the state the graph leads into
        double at;
        bool tellDrawn; // false where the tell is a ground marker, whose look is the marker's template
        const char* file;
    } cases[] = {
        {"Boss_GBS001", nullptr, "skill2", 1.2, true, "gbs001-breath.png"},
        {"Boss_GBS001", "skill3", nullptr, 0.7, false, "gbs001-stomp-tell.png"},
        {"Boss_GBS002", "skill1", nullptr, 0.7, true, "gbs002-aim.png"},
        {"Boss_GBS002", "skill2", nullptr, 1.6, true, "gbs002-lightball.png"},
        {"Boss_GBS003", "skill1", nullptr, 0.3, false, "gbs003-leap-tell.png"},
        {"Boss_GBS003", nullptr, "skill3", 1.2, true, "gbs003-laser.png"},
        {"Boss_GBS004", "skill1", nullptr, 1.3, true, "gbs004-fan.png"},
        {"Boss_GBS004", "skill2", nullptr, 0.3, false, "gbs004-bombs-tell.png"},
        {"Boss_GBS005", "skill1", nullptr, 2.2, true, "gbs005-stream.png"},
        {"Boss_GBS005", "skill3", nullptr, 1.0, false, "gbs005-eruption-tell.png"},
        {"Boss_GBS006", "skill3", nullptr, 1.6, true, "gbs006-wave-strip.png"},
        {"Boss_GBS006", "skill1", nullptr, 1.2, true, "gbs006-burst.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PlaceHero({3.5f, -4.5f});
        auto* boss = MakeStill<BossBase>(c.templateName, {-1, 2.5f});
        ASSERT_NE(boss, nullptr);
        Frame();
        // The same boss at the same spot before its skill, as the measure for how much the attack
        // adds to the screen.
        Drawn standing = Draw();
        if (c.trigger) boss->animator->SetTrigger(c.trigger);
        if (c.play) boss->animator->Play(c.play);
        Run(c.at);
        Drawn d = Draw();
        EXPECT_FALSE(d.magenta) << "a sprite is missing";
        if (c.tellDrawn) EXPECT_GT(d.covered, standing.covered + 800) << "the attack shows on screen";
        Save(d, c.file);
        GameObject::Destroy(&boss->gameObject());
        // Lets shots and markers run out, since leftovers would swell the next row's standing
        // picture and hide its tell.
        Run(5);
    }
}

} // namespace
} // namespace horde
