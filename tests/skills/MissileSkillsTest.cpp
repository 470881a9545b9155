// The missile skills on a hero in a small scene: Fireball's volleys and
// blasts, Infernal's meteors, Magic Blade's ring and Sage Beam's fan. Without
// a camera the hero's "random point on the screen" is its own spot, so aimed
// shots with nothing in range stay where they were launched and a meteor
// falls on the hero's spot.
#include "SkillTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Particles.h"
#include "skills/FireBallSkill.h"
#include "skills/InfernalSkill.h"
#include "skills/MagicBladeController.h"
#include "skills/MagicBladeSkill.h"
#include "skills/SageBeamController.h"
#include "skills/SageBeamSkill.h"

using namespace horde;
using namespace horde::test;

namespace {

struct MissileNumbers : NoNumbers {
    static constexpr float sizeA = 1, sizeB = 1, damagePercent = 25, coolDown = 5, bulletSpeed = 10, bulletRate = 0.2f,
                           knockBack = 2;
    static constexpr int bulletNumber = 1;
};

class MissileScene : public SkillSceneFixture<MissileNumbers> {
protected:
    MissileScene() {
        BuildScene({.skills = std::vector<SkillData>{},
                    .pools = {{"fireBallPool", "FireBall"},
                              {"fireBallExplosionFXPool", "FireBallExplosionFX"},
                              {"meteorEffectPool", "MeteorEffect"},
                              {"magicBladePool", "MagicBlade"},
                              {"sageBeamPool", "SageBeam"}}});
        m_cycles = SkillBase::OnSkillStartCD.Subscribe([this](Type_Skill t, float s) {
            cycles.push_back({t, s, Time::timeAsDouble()});
        });
    }

    // The skill's record, before it is added (the template copies it).
    void SetLevels(const char* id, const std::vector<Level>& levels) {
        SkillDataTable::Global().skills.push_back(MakeSkillData(id, levels));
    }

    static Vector2 OnCircle(float degrees, float radius) { return Vector2{radius, 0}.Rotated(degrees); }

    // Runs until t and returns the game times at which the pool handed out objects.
    std::vector<double> LaunchTimesUntil(Pool* pool, double t) {
        std::vector<double> times;
        int active = pool->GetActiveCount();
        while (Time::timeAsDouble() + kFrame / 2 < t) {
            double before = Time::timeAsDouble();
            engine.Frame(kFrame);
            for (int now = pool->GetActiveCount(); active < now; ++active)
                times.push_back(before);
            active = pool->GetActiveCount();
        }
        return times;
    }
    int CyclesOf(Type_Skill type) const {
        int n = 0;
        for (const Cycle& c : cycles)
            n += c.type == type;
        return n;
    }

    struct Cycle {
        Type_Skill type;
        float seconds;
        double at;
    };

    std::vector<Cycle> cycles;

private:
    Subscription m_cycles;
};

void ExpectTimes(const std::vector<double>& got, const std::vector<double>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1.5 / 60.0) << "launch " << i;
}

// [SECTION] Fireball

TEST_F(MissileScene, FireballVolleyLaunchesBulletRateApartAndRaisesTheCooldownOnlyAtItsStart) {
    SetLevels("SA002", {{.coolDown = 2, .bulletRate = 0.2f, .bulletNumber = 3}});
    auto* skill = Add<FireBallSkill>("SA002");
    ASSERT_NE(skill, nullptr);
    std::vector<double> times = LaunchTimesUntil(spawner->RocketPool(), 2.3);
    ExpectTimes(times, {0, 0.2, 0.4, 2.0, 2.2});
    // Activation, then the start of each volley: not the second and third fireballs.
    ASSERT_EQ(CyclesOf(Type_Skill::SA002), 3);
    EXPECT_NEAR(cycles[1].at, 0, 1.5 / 60.0);
    EXPECT_NEAR(cycles[2].at, 2.0, 1.5 / 60.0);
    EXPECT_FLOAT_EQ(cycles[2].seconds, 2);
    EXPECT_EQ(skill->currentFireballNumber, 2); // the second volley is under way
}

TEST_F(MissileScene, FireballBlastHurtsEverythingWithinItsRadiusOnceAndGoesBackToThePoolOnce) {
    // Hero damage 10 x 25 % = 2.5, truncated to 2.
    SetLevels("SA002", {{.sizeB = 2, .damagePercent = 25, .coolDown = 50, .bulletSpeed = 12}});
    FakeTarget* aimed = Target({3, 0}, "aimed");
    FakeTarget* beside = Target({3.5f, 1.0f}, "beside");
    FakeTarget* outside = Target({3, 3.5f}, "outside");
    // A foe with a second collider on a child, both inside the blast: still one foe.
    FakeTarget* twoParts = Target({4.0f, -0.6f}, "two parts");
    auto* part = GameObject::Create("part", &twoParts->transform());
    part->SetLayer(LayerMask::NameToLayer("Enemy"));
    part->transform().SetLocalPosition({0.3f, 0});
    part->AddComponent<CircleCollider2D>(0.3f);

    auto* skill = Add<FireBallSkill>("SA002");
    ASSERT_NE(skill, nullptr);
    RunUntil(0.5);
    EXPECT_FLOAT_EQ(skill->damageAmount, 2.5f);
    EXPECT_EQ(aimed->damages, std::vector<int>{2});
    EXPECT_EQ(beside->damages, std::vector<int>{2});
    EXPECT_EQ(twoParts->damages, std::vector<int>{2});
    EXPECT_TRUE(outside->damages.empty());
    EXPECT_TRUE(aimed->knockBacks.empty()); // blasts do not knock back

    Pool* fireballs = spawner->RocketPool();
    Pool* blasts = spawner->RocketFXPool();
    EXPECT_EQ(fireballs->GetAllCount(), 1);
    EXPECT_EQ(fireballs->GetInactiveCount(), 1);
    EXPECT_EQ(blasts->GetActiveCount(), 1);
    // The blast goes back when its burst is over.
    RunUntil(1.5);
    EXPECT_EQ(blasts->GetActiveCount(), 0);
    EXPECT_EQ(blasts->GetAllCount(), 1);
}

TEST_F(MissileScene, AFireballThatHitsNothingBlastsWhenItsLifetimeEnds) {
    SetLevels("SA002", {{.coolDown = 50}});
    auto* skill = Add<FireBallSkill>("SA002");
    ASSERT_NE(skill, nullptr);
    RunUntil(9.9); // nothing in range: it hangs where it was launched
    EXPECT_EQ(spawner->RocketPool()->GetActiveCount(), 1);
    EXPECT_EQ(spawner->RocketFXPool()->GetAllCount(), 0);
    RunUntil(10.1);
    EXPECT_EQ(spawner->RocketPool()->GetActiveCount(), 0);
    EXPECT_EQ(spawner->RocketPool()->GetInactiveCount(), 1);
    EXPECT_EQ(spawner->RocketFXPool()->GetActiveCount(), 1);
}

TEST_F(MissileScene, UpgradingMidVolleyDropsTheRestAndTheNextVolleyOnlyMakesUpTheMissingCount) {
    SetLevels("SA002", {{.coolDown = 5, .bulletRate = 0.2f, .bulletNumber = 3},
                        {.coolDown = 5, .bulletRate = 0.2f, .bulletNumber = 3}});
    auto* skill = Add<FireBallSkill>("SA002");
    ASSERT_NE(skill, nullptr);
    std::vector<double> times = LaunchTimesUntil(spawner->RocketPool(), 0.1);
    skill->UpgradeSkill();
    ASSERT_EQ(skill->levelNumber, 1);
    EXPECT_EQ(skill->currentFireballNumber, 1); // kept
    for (double t : LaunchTimesUntil(spawner->RocketPool(), 5.5))
        times.push_back(t);
    // The one due at 0.2 is dropped; the restart at once launches the two
    // missing ones, and the volley after it is whole again.
    ExpectTimes(times, {0, 0.1, 0.3, 5.1, 5.3, 5.5});
    // No new cooldown at the restart: it carried on the running volley.
    EXPECT_EQ(CyclesOf(Type_Skill::SA002), 3);
    EXPECT_NEAR(cycles.back().at, 5.1, 1.5 / 60.0);
}

// [SECTION] Scheduling shared by the missile skills

TEST_F(MissileScene, ADeactivatedSkillStaysQuietWhenTheCooldownMultiplierChanges) {
    struct Case {
        const char* id;
        Pool* (Spawner::*pool)() const;
    };
    const Case cases[] = {{"SA002", &Spawner::RocketPool},
                          {"SA008", &Spawner::MagicBladePool},
                          {"SSA03", &Spawner::SageBeamPool},
                          {"SSA02", &Spawner::MeteorEffectPool}};
    for (const Case& c : cases)
        SetLevels(c.id, {{.coolDown = 1, .bulletNumber = 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        system->AddSkill(c.id, hero);
        auto* skill = dynamic_cast<SkillBase*>(hero->skills.Find(c.id));
        ASSERT_NE(skill, nullptr);
        double start = Time::timeAsDouble();
        RunUntil(start + 0.5);
        Pool* pool = (spawner->*c.pool)();
        int made = pool->GetAllCount() + spawner->RocketFXPool()->GetAllCount();
        EXPECT_GE(made, 1); // the first launch comes at once
        skill->DeactiveSkill();
        hero->skillCountDown.SetBaseValue(0.5f);
        skill->UpdateCountDown();
        int handedOut = pool->GetActiveCount();
        RunUntil(start + 3);
        EXPECT_LE(pool->GetActiveCount(), handedOut); // nothing new, only releases
        EXPECT_FALSE(skill->IsInvoking());
        hero->skillCountDown.SetBaseValue(1);
    }
}

// [SECTION] Infernal

TEST_F(MissileScene, InfernalKeepsItsPeriodAfterACooldownChangeUntilItIsActivatedAgain) {
    SetLevels("SSA02", {{.coolDown = 1, .bulletSpeed = 70}});
    auto* skill = Add<InfernalSkill>("SSA02");
    ASSERT_NE(skill, nullptr);
    RunUntil(2.5);
    hero->skillCountDown.SetBaseValue(0.5f);
    hero->UpdateAllSkillCountDown(); // what a cooldown charm does
    RunUntil(4.5);
    skill->DeactiveSkill(); // the hero dies ...
    skill->ActiveSkill();   // ... and revives
    RunUntil(5.7);
    std::vector<double> at;
    for (const Cycle& c : cycles)
        at.push_back(c.at);
    ExpectTimes(at, {0, 1, 2, 3, 4, 4.5, 5.0, 5.5});
    EXPECT_FLOAT_EQ(cycles[3].seconds, 0.5f); // the HUD is told the new period, the launches keep the old one
}

TEST_F(MissileScene, AMeteorLandsOnItsPointAfterItsFallAndBlastsTheArea) {
    // 7 / 14 = 0.5 s of fall; 10 x 125 % = 12.5, truncated to 12.
    SetLevels("SSA02", {{.sizeA = 1.5f, .sizeB = 1.5f, .damagePercent = 125, .coolDown = 50, .bulletSpeed = 14}});
    FakeTarget* under = Target({0.5f, 0}, "under");
    FakeTarget* edge = Target({-1.6f, 0.6f}, "edge"); // its collider reaches into the blast
    FakeTarget* outside = Target({2.2f, 0}, "outside");
    auto* skill = Add<InfernalSkill>("SSA02");
    ASSERT_NE(skill, nullptr);
    Pool* meteors = spawner->MeteorEffectPool();
    EXPECT_NEAR(skill->FallTime(), 0.5f, 1e-6f);

    RunUntil(0.25);
    ASSERT_EQ(meteors->GetActiveCount(), 1);
    EXPECT_TRUE(under->damages.empty());
    EXPECT_EQ(spawner->RocketFXPool()->GetAllCount(), 0);

    RunUntil(0.6);
    EXPECT_EQ(under->damages, std::vector<int>{12});
    EXPECT_EQ(edge->damages, std::vector<int>{12});
    EXPECT_TRUE(outside->damages.empty());
    EXPECT_TRUE(under->knockBacks.empty());
    EXPECT_EQ(meteors->GetActiveCount(), 0);
    EXPECT_EQ(meteors->GetInactiveCount(), 1);
    EXPECT_EQ(spawner->RocketFXPool()->GetActiveCount(), 1);
    EXPECT_EQ(skill->meteorsLanded, 1);
}

TEST_F(MissileScene, AMeteorFallsInAStraightLineFromUpAndRightOfItsPoint) {
    SetLevels("SSA02", {{.sizeA = 1.5f, .coolDown = 50, .bulletSpeed = 7}});
    hero->skillSizeA.SetBaseValue(2);
    hero->transform().SetPosition({1, -2});
    auto* skill = Add<InfernalSkill>("SSA02");
    ASSERT_NE(skill, nullptr);
    struct Sample {
        double t;
        Vector2 at;
    };
    // 1 s of fall from (8, 5) to the hero's spot (1, -2).
    const Sample samples[] = {{0.25, {6.25f, 3.25f}}, {0.5, {4.5f, 1.5f}}, {0.75, {2.75f, -0.25f}}};
    Pool* meteors = spawner->MeteorEffectPool();
    RunUntil(kFrame);
    ASSERT_EQ(meteors->GetActiveCount(), 1);
    GameObject* meteorObject = GameObject::Find("MeteorEffect");
    ASSERT_NE(meteorObject, nullptr);
    Transform* meteor = &meteorObject->transform();
    EXPECT_FLOAT_EQ(meteor->lossyScale().x, 3); // 1.5 x the hero's 2
    for (const Sample& s : samples) {
        RunUntil(s.t);
        EXPECT_NEAR(meteor->position().x, s.at.x, 0.15f) << "at " << s.t;
        EXPECT_NEAR(meteor->position().y, s.at.y, 0.15f) << "at " << s.t;
    }
}

// [SECTION] Magic Blade

TEST_F(MissileScene, MagicBladesFanOutEvenlyFromTheLastMoveDirection) {
    struct Case {
        const char* name;
        Vector2 moveDirection;
        bool facingLeft;
        int volley;
        std::vector<float> hitAngles; // of a ring of targets every 45 degrees
    };
    const Case cases[] = {
        {"four, moving right", {1, 0}, false, 4, {0, 90, 180, 270}},
        {"two, moving up", {0, 3}, false, 2, {90, 270}},
        {"eight, moving down-left", {-1, -1}, false, 8, {0, 45, 90, 135, 180, 225, 270, 315}},
        {"one, never moved, facing left", {0, 0}, true, 1, {180}},
        {"one, never moved, facing right", {0, 0}, false, 1, {0}},
    };
    std::vector<Level> levels;
    for (const Case& c : cases)
        levels.push_back(
            {.damagePercent = 25, .coolDown = 50, .bulletSpeed = 10, .bulletRate = 0, .bulletNumber = c.volley});
    SetLevels("SA008", levels);
    auto* skill = Add<MagicBladeSkill>("SA008");
    ASSERT_NE(skill, nullptr);
    skill->DeactiveSkill();
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        std::vector<FakeTarget*> ring;
        for (int i = 0; i < 8; ++i)
            ring.push_back(Target(OnCircle(45.0f * float(i), 1.5f)));
        hero->Move(c.facingLeft ? Vector2{-1, 0} : Vector2{1, 0}); // turns the figure
        hero->moveDirection = c.moveDirection;
        ASSERT_EQ(hero->FacingLeft(), c.facingLeft);
        skill->SetData(hero, int(k));
        skill->isActive = true;
        skill->SpawnMagicBlade();
        skill->isActive = false;
        EXPECT_EQ(spawner->MagicBladePool()->GetActiveCount(), c.volley); // the whole ring at once
        EXPECT_EQ(skill->currentMagicBladeNumber, 0);
        RunUntil(Time::timeAsDouble() + 0.35);
        EXPECT_EQ(spawner->MagicBladePool()->GetActiveCount(), 0); // gone after a quarter second
        for (int i = 0; i < 8; ++i) {
            float angle = 45.0f * float(i);
            bool expected = std::find(c.hitAngles.begin(), c.hitAngles.end(), angle) != c.hitAngles.end();
            EXPECT_EQ(ring[i]->damages, expected ? std::vector<int>{2} : std::vector<int>{}) << "target at " << angle;
            if (expected) EXPECT_EQ(ring[i]->KnockBackStrengths(), std::vector<float>{2});
            GameObject::Destroy(&ring[i]->gameObject());
        }
        engine.Frame(kFrame);
    }
    // Pooled: never more blades made than the largest ring.
    EXPECT_EQ(spawner->MagicBladePool()->GetAllCount(), 8);
}

TEST_F(MissileScene, MagicBladesCutThroughAndAreScaledByTheirSizeAndTheHeros) {
    SetLevels(
        "SA008",
        {{.sizeA = 1.2f, .damagePercent = 100, .coolDown = 50, .bulletSpeed = 10, .bulletRate = 0, .bulletNumber = 1}});
    hero->moveDirection = {1, 0};
    hero->skillSizeA.SetBaseValue(0.5f);
    FakeTarget* first = Target({1.0f, 0});
    FakeTarget* second = Target({2.0f, 0});
    auto* skill = Add<MagicBladeSkill>("SA008");
    ASSERT_NE(skill, nullptr);
    RunUntil(kFrame);
    auto* blade = skill->magicBlade.Get();
    ASSERT_NE(blade, nullptr);
    EXPECT_FLOAT_EQ(blade->transform().lossyScale().x, 2.5f * 1.2f * 0.5f);
    RunUntil(0.3);
    EXPECT_EQ(first->damages, std::vector<int>{10});
    EXPECT_EQ(second->damages, std::vector<int>{10});
}

// [SECTION] Sage Beam

TEST_F(MissileScene, SageBeamFansOutFromItsAimAndPierces) {
    struct Case {
        const char* name;
        Vector2 moveDirection;
        bool foeAbove;   // a foe straight up at 5 units, nearer than the ring
        float baseAngle; // where the fan is aimed
    };
    const Case cases[] = {
        {"standing still: aimed right, the foe ignored", {0, 0}, true, 0},
        {"moving: aimed at the nearest foe", {1, 0}, true, 90},
    };
    SetLevels(
        "SSA03",
        {{.sizeA = 1, .damagePercent = 25, .coolDown = 50, .bulletSpeed = 30, .bulletRate = 0.05f, .bulletNumber = 3}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->moveDirection = c.moveDirection;
        FakeTarget* aim = c.foeAbove ? Target({0, 5}, "aim") : nullptr;
        // Two rings: every beam that hits the near one must also hit the far one.
        std::vector<std::pair<float, FakeTarget*>> near, far;
        for (float a : {-30.0f, -10.0f, 0.0f, 10.0f, 20.0f, 30.0f, 50.0f}) {
            near.push_back({a, Target(OnCircle(c.baseAngle + a, 6), "near")});
            far.push_back({a, Target(OnCircle(c.baseAngle + a, 10), "far")});
        }
        double start = Time::timeAsDouble();
        system->AddSkill("SSA03", hero);
        auto* skill = dynamic_cast<SageBeamSkill*>(hero->skills.Find("SSA03"));
        ASSERT_NE(skill, nullptr);
        if (!skill->isActive) skill->ActiveSkill();
        RunUntil(start + 0.8);
        for (size_t i = 0; i < near.size(); ++i) {
            float a = near[i].first;
            bool expected = a == 30 || a == 10 || a == -10;
            auto want = expected ? std::vector<int>{2} : std::vector<int>{};
            EXPECT_EQ(near[i].second->damages, want) << "near, " << a << " degrees";
            EXPECT_EQ(far[i].second->damages, want) << "far, " << a << " degrees";
        }
        if (aim) EXPECT_TRUE(aim->damages.empty());
        // Beams live on after their hits, until their 4 s are up.
        EXPECT_EQ(spawner->SageBeamPool()->GetActiveCount(), 3);
        RunUntil(start + 4.2);
        EXPECT_EQ(spawner->SageBeamPool()->GetActiveCount(), 0);
        // Raised at the volley's start, not on activation.
        EXPECT_EQ(CyclesOf(Type_Skill::SSA03), 1);
        skill->DeactiveSkill();
        cycles.clear();
        for (auto& [a, t] : near)
            GameObject::Destroy(&t->gameObject());
        for (auto& [a, t] : far)
            GameObject::Destroy(&t->gameObject());
        if (aim) GameObject::Destroy(&aim->gameObject());
        engine.Frame(kFrame);
    }
    EXPECT_EQ(spawner->SageBeamPool()->GetAllCount(), 3);
}

TEST_F(MissileScene, AReusedBeamDrawsItsTrailAfreshFromTheHero) {
    SetLevels("SSA03", {{.coolDown = 5, .bulletSpeed = 12, .bulletNumber = 1}});
    system->AddSkill("SSA03", hero);
    for (double volley : {0.0, 5.0}) {
        SCOPED_TRACE(testing::Message() << "volley at " << volley);
        RunUntil(volley + 0.5);
        GameObject* o = GameObject::Find("SageBeam");
        ASSERT_NE(o, nullptr);
        auto* beam = o->GetComponent<SageBeamController>();
        ASSERT_NE(beam, nullptr);
        ASSERT_NE(beam->trail, nullptr);
        // Switched off when the first life ended: it must be on again, and hold
        // only this flight's points (0.5 s at 12 units per second, one every 0.08 units at most).
        EXPECT_TRUE(beam->trail->emitting);
        EXPECT_GT(beam->trail->pointCount(), 2);
        EXPECT_GT(o->transform().position().Magnitude(), 5.5f);
    }
    EXPECT_EQ(spawner->SageBeamPool()->GetAllCount(), 1); // the same beam, reused
}

} // namespace
