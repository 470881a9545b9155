// The returning weapons and the rings of blades on a hero in a small scene:
// the boomerang's out-and-back flight, the dead stars' spread and homing, the
// ring's places, cycle, pools and scale, and Kin Slayer taking Spin's place.
#include "SkillTestSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "skills/BoomerangController.h"
#include "skills/BoomerangSkill.h"
#include "skills/DeadStarBoomerangController.h"
#include "skills/DeadStarSkill.h"
#include "skills/KinSlayerController.h"
#include "skills/KinSlayerSkill.h"
#include "skills/RingRotator.h"
#include "skills/SpinSkill.h"
#include "skills/SpinnerController.h"

using namespace horde;
using namespace horde::test;

namespace {

struct ReturningNumbers : NoNumbers {
    static constexpr float sizeA = 1, damagePercent = 100, coolDown = 2, bulletSpeed = 10, bulletRate = 0.2f,
                           duration = 1, knockBack = 2;
    static constexpr int bulletNumber = 1;
};

bool Near(Vector2 a, Vector2 b, float tolerance = 1e-3f) { return Vector2::Distance(a, b) <= tolerance; }

class ReturningScene : public SkillSceneFixture<ReturningNumbers> {
protected:
    ReturningScene() {
        BuildScene({
            .skills =
                std::vector<SkillData>{
                    MakeSkillData("SA006", {{.damagePercent = 125, .bulletSpeed = 10, .bulletNumber = 1},
                                            {.damagePercent = 150, .bulletSpeed = 10, .bulletNumber = 3}}),
                    MakeSkillData("SSA06", {{.sizeA = 1.5f, .damagePercent = 125, .bulletSpeed = 10, .duration = 1}}),
                    MakeSkillData(
                        "SA007",
                        {{.sizeA = 1.2f, .sizeB = 2, .damagePercent = 70, .bulletSpeed = 90, .bulletNumber = 3},
                         {.sizeA = 1.2f, .sizeB = 2.5f, .damagePercent = 80, .bulletSpeed = 120, .bulletNumber = 4}}),
                    MakeSkillData(
                        "SSA07",
                        {{.sizeA = 1.6f, .sizeB = 7, .damagePercent = 200, .bulletSpeed = 260, .bulletNumber = 4}}),
                },
            .pools = {{"boomerangPool", "Boomerang"},
                      {"deadStarBoomerangPool", "DeadStarBoomerang"},
                      {"spinnerPool", "Spinner"},
                      {"kinSlayerSpinPool", "KinSlayerSpin"}},
        });
        hero->skillSystem = system;
        m_cycles = SkillBase::OnSkillStartCD.Subscribe([this](Type_Skill t, float s) { cycles.push_back({t, s}); });
    }
    ~ReturningScene() override { m_cycles.Reset(); }

    // Dynamic like the game's foes: the ring's blades are static sensors and
    // Box2D pairs a static body only with dynamic ones.
    FakeTarget* Target(Vector2 at, const char* name = "target") {
        return AddTarget(at, {.name = name, .dynamic = true});
    }

    double Now() const { return Time::timeAsDouble(); }

    // The blades a pool has out, in the order the ring placed them.
    static std::vector<SpinnerController*> Blades(const SpinnerRingSkill& ring) {
        std::vector<SpinnerController*> out;
        for (const auto& h : ring.spinners)
            if (SpinnerController* b = h.Get()) out.push_back(b);
        return out;
    }

    std::vector<std::pair<Type_Skill, float>> cycles;

private:
    Subscription m_cycles;
};

// [SECTION] Boomerang

TEST_F(ReturningScene, BoomerangFliesOutThenBackOnAFixedLineAndGoesAfterFourSeconds) {
    Target({0, 9}); // the aim: straight up, out of the boomerang's reach
    auto* skill = Add<BoomerangSkill>("SA006");
    ASSERT_NE(skill, nullptr);
    skill->DeactiveSkill();
    skill->SpawnBoomerang(); // one by hand
    Pool* pool = spawner->BoomerangPool();
    ASSERT_EQ(pool->GetActiveCount(), 1);
    GameObject* thrown = GameObject::Find("Boomerang");
    ASSERT_NE(thrown, nullptr);
    auto* boomerang = thrown->GetComponent<BoomerangController>();
    ASSERT_NE(boomerang, nullptr);
    EXPECT_EQ(boomerang->movePhase, MovePhase::MoveForward);
    double launched = Now();
    // Away from the hero before the turn: the way back must aim at where the hero is then.
    hero->transform().SetPosition({0, -50});

    while (boomerang->movePhase == MovePhase::MoveForward && Now() < launched + 1)
        engine.Frame(kFrame);
    double turnTime = Now() - launched;
    Vector2 turnedAt = boomerang->transform().position();
    EXPECT_NEAR(turnTime, 0.35, 0.05);
    EXPECT_NEAR(turnedAt.x, 0, 1e-3);
    EXPECT_NEAR(turnedAt.y, 3.5, 0.5); // 10 units per second for about 0.35 s

    // The hero walks off; the boomerang keeps the line it chose toward (0, -50).
    hero->transform().SetPosition({20, 0});
    float lowest = turnedAt.y;
    while (boomerang->gameObject().activeSelf() && Now() < launched + 5) {
        Vector2 p = boomerang->transform().position();
        EXPECT_NEAR(p.x, 0, 1e-3);
        EXPECT_LE(p.y, lowest + 1e-4f);
        lowest = std::min(lowest, p.y);
        engine.Frame(kFrame);
    }
    EXPECT_NEAR(Now() - launched, 4.0, 0.05);
    EXPECT_GT(lowest, -50); // released while still short of where the hero stood
    EXPECT_EQ(pool->GetActiveCount(), 0);
}

TEST_F(ReturningScene, BoomerangCutsThroughATargetOnTheWayOutAndBack) {
    FakeTarget* target = Target({2, 0});
    auto* skill = Add<BoomerangSkill>("SA006");
    ASSERT_NE(skill, nullptr);
    RunUntil(kFrame);
    skill->DeactiveSkill(); // just the boomerang thrown on activation
    RunUntil(1.5);
    // 10 x 125 / 100 = 12.5, truncated; one hit going out, one coming back.
    EXPECT_EQ(target->damages, (std::vector<int>{12, 12}));
    ASSERT_EQ(target->knockBacks.size(), 2u);
    EXPECT_FLOAT_EQ(target->knockBacks[0].first, 2);
    EXPECT_FLOAT_EQ(target->knockBacks[0].second, 0.5f);
    EXPECT_EQ(spawner->BoomerangPool()->GetActiveCount(), 1); // it flies on past the hero
}

TEST_F(ReturningScene, BoomerangVolleyLaunchesBulletRateApartAndRestartsOnUpgrade) {
    Target({6, 0});
    auto* skill = Add<BoomerangSkill>("SA006");
    ASSERT_NE(skill, nullptr);
    RunUntil(kFrame);
    // Activation and the first volley's start, both at once.
    ASSERT_EQ(cycles.size(), 2u);
    EXPECT_EQ(cycles[0], std::make_pair(Type_Skill::SA006, 2.0f));
    skill->UpgradeSkill(); // three per volley, restarted at once
    Pool* pool = spawner->BoomerangPool();
    struct Step {
        double at;
        int thrown;
    };
    const double start = Now();
    for (Step s : {Step{0.1, 2}, Step{0.3, 3}, Step{0.5, 4}, Step{1.9, 4}}) {
        RunUntil(start + s.at);
        EXPECT_EQ(pool->PeakCount(), std::min(s.thrown, 4)) << "at " << s.at;
    }
    EXPECT_EQ(skill->currentBoomerangNumber, 0);
    EXPECT_EQ(std::count(cycles.begin(), cycles.end(), std::make_pair(Type_Skill::SA006, 2.0f)), 3);
}

// [SECTION] Dead Star

TEST_F(ReturningScene, DeadStarsLeaveSixtyDegreesEitherSideOfTheTargetAndCircleTheHero) {
    Target({5, 0});
    hero->skillDuration.SetBaseValue(2); // D = 1 x 2
    auto* skill = Add<DeadStarSkill>("SSA06");
    ASSERT_NE(skill, nullptr);
    skill->DeactiveSkill();
    skill->SpawnBoomerang(); // one pair by hand
    DeadStarBoomerangController* first = skill->tmpBoomerang.Get();
    DeadStarBoomerangController* second = skill->tmpBoomerang2.Get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Near(first->transform().up(), Vector2{1, 0}.Rotated(60)));
    EXPECT_TRUE(Near(second->transform().up(), Vector2{1, 0}.Rotated(-60)));
    EXPECT_EQ(first->damage, 13);
    EXPECT_FLOAT_EQ(first->transform().localScale().x, 1.5f);
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(cycles[0], std::make_pair(Type_Skill::SSA06, 2.0f));
    // A foe just ahead of the first star, placed after the aim was taken.
    FakeTarget* inPath = Target(first->transform().position() + first->transform().up() * 0.8f, "in path");

    // They curve back and stay close: at 10 units per second turning 300
    // degrees per second, the loop round the hero is about 2 units wide.
    float farthest = 0;
    double launched = Now();
    while (Now() < launched + 1.95) {
        engine.Frame(kFrame);
        farthest = std::max(farthest, first->transform().position().Magnitude());
    }
    EXPECT_LT(farthest, 5.0f);
    ASSERT_FALSE(inPath->damages.empty());
    EXPECT_EQ(inPath->damages[0], 13); // 12.5 rounded up
    EXPECT_FLOAT_EQ(inPath->knockBacks[0].first, 2);
    EXPECT_EQ(spawner->DeadStarBoomerangPool()->GetActiveCount(), 2);
    RunUntil(launched + 2.05);
    EXPECT_EQ(spawner->DeadStarBoomerangPool()->GetActiveCount(), 0);
}

TEST(DeadStarTurn, TurnsTheShortWayAndLandsWithinOneStep) {
    struct Case {
        float current, target, maxStep, expected;
    };
    const Case cases[] = {
        {0, 90, 10, 10},                           // capped
        {0, -90, 10, -10},    {170, -170, 5, 175}, // across the 180 seam, the short way
        {-170, 170, 5, -175}, {10, 0, 30, 0},      // within one step: lands on it
        {350, -5, 30, -5},                         // the same direction, written differently
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        float r = DeadStarBoomerangController::TurnToward(c.current, c.target, c.maxStep);
        EXPECT_NEAR(std::remainder(r - c.expected, 360.0f), 0, 1e-3);
    }
}

// [SECTION] Rings

TEST_F(ReturningScene, RingPlacesItsBladesEvenlyAndTurnsAtItsSpeed) {
    struct Case {
        const char* id;
        int blades;
        float radius, scale;
    };
    // Kin Slayer ignores the level's sizeB (7): its ring is always 3 wide.
    const Case cases[] = {{"SA007", 3, 2, 1.2f}, {"SSA07", 4, 3, 1.6f}};
    hero->skillDuration.SetBaseValue(3); // rings of 3 s: long enough to watch them turn
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* ring = Add<SpinnerRingSkill>(c.id);
        ASSERT_NE(ring, nullptr);
        double start = Now();
        RunUntil(start + 1.05); // the blades have slid out
        std::vector<SpinnerController*> blades = Blades(*ring);
        ASSERT_EQ(int(blades.size()), c.blades);
        for (int i = 0; i < c.blades; ++i) {
            Transform& t = blades[size_t(i)]->transform();
            EXPECT_EQ(t.parent(), &ring->transform());
            Vector2 expected = Vector2{0, c.radius}.Rotated(360.0f / float(c.blades) * float(i));
            EXPECT_TRUE(Near(t.localPosition(), expected))
                << "blade " << i << " at " << t.localPosition().x << ", " << t.localPosition().y;
            EXPECT_NEAR(Vector2::Distance(t.position(), hero->transform().position()), c.radius, 1e-3);
            EXPECT_FLOAT_EQ(t.localScale().x, c.scale);
        }
        // The skill's object turns at bulletSpeed degrees per second.
        auto* rotator = ring->GetComponent<RingRotator>();
        ASSERT_NE(rotator, nullptr);
        float before = ring->transform().localRotation();
        RunUntil(Now() + 0.5);
        EXPECT_NEAR(
            std::remainder(ring->transform().localRotation() - before - rotator->degreesPerSecond * 0.5f, 360.0f), 0,
            0.5);
        EXPECT_FLOAT_EQ(rotator->degreesPerSecond, ring->bulletSpeed.Value());
        ring->DeactiveSkill();
        EXPECT_EQ(ring->LiveBladeCount(), 0);
    }
}

TEST_F(ReturningScene, SpinRingDissolvesAfterDAndComesBackAfterDPlusP) {
    auto* spin = Add<SpinSkill>("SA007");
    ASSERT_NE(spin, nullptr);
    Pool* pool = spawner->SpinnerPool();
    double start = Now();
    struct Step {
        double at;
        int live;
    };
    // D = 1, P = 2: rings over [0, 1) and [3, 4).
    for (Step s : {Step{0.95, 3}, Step{1.05, 0}, Step{2.95, 0}, Step{3.05, 3}, Step{3.95, 3}, Step{4.05, 0}}) {
        RunUntil(start + s.at);
        EXPECT_EQ(spin->LiveBladeCount(), s.live) << "at " << s.at;
        EXPECT_EQ(pool->GetActiveCount(), s.live) << "at " << s.at;
    }
    EXPECT_EQ(pool->GetAllCount(), 3); // the same three blades every time
    // Each dissolving (and the activation) starts the HUD's wait of one period.
    EXPECT_EQ(std::count(cycles.begin(), cycles.end(), std::make_pair(Type_Skill::SA007, 2.0f)), 3);
    // Waiting blades are not left below the skill.
    EXPECT_EQ(spin->transform().childCount(), 0u);

    // An upgrade mid-ring swaps it at once for the next level's ring.
    RunUntil(start + 3.5);
    spin->UpgradeSkill();
    EXPECT_EQ(spin->LiveBladeCount(), 4);
    EXPECT_EQ(pool->GetActiveCount(), 4);
    EXPECT_EQ(pool->GetAllCount(), 4);
}

TEST_F(ReturningScene, KinSlayerTakesSpinsPlaceAndEachRingUsesItsOwnPool) {
    FakeTarget* target = Target({0, 3});
    auto* spin = Add<SpinSkill>("SA007");
    ASSERT_NE(spin, nullptr);
    RunUntil(0.5);
    ASSERT_EQ(spawner->SpinnerPool()->GetActiveCount(), 3);

    hero->Upgrade_Skill(Type_Skill::SSA07);
    EXPECT_FALSE(spin->isActive);
    EXPECT_EQ(hero->skills.Find("SA007"), nullptr);
    auto* kin = dynamic_cast<KinSlayerSkill*>(hero->skills.Find("SSA07"));
    ASSERT_NE(kin, nullptr);
    EXPECT_EQ(spawner->SpinnerPool()->GetActiveCount(), 0);
    EXPECT_EQ(spawner->SpinnerPool()->GetInactiveCount(), 3);
    EXPECT_EQ(spawner->KinSlayerSpinPool()->GetActiveCount(), 4);
    for (SpinnerController* b : Blades(*kin))
        EXPECT_NE(dynamic_cast<KinSlayerController*>(b), nullptr);
    ASSERT_FALSE(cycles.empty());
    EXPECT_EQ(cycles.back(), std::make_pair(Type_Skill::SSA07, 3.0f)); // D + P

    // The blade at the top of the ring cuts the target as it slides out:
    // 10 x 200 / 100.
    RunUntil(1.45);
    ASSERT_FALSE(target->damages.empty());
    EXPECT_EQ(target->damages[0], 20);
    EXPECT_FLOAT_EQ(target->knockBacks[0].first, 2);

    // Its ring ends after D, and also when the hero dies: always back to its own pool.
    RunUntil(2.05);
    EXPECT_EQ(spawner->KinSlayerSpinPool()->GetActiveCount(), 0);
    EXPECT_EQ(spawner->KinSlayerSpinPool()->GetInactiveCount(), 4);
    RunUntil(3.6); // the next ring: D + P after the first
    EXPECT_EQ(kin->LiveBladeCount(), 4);
    kin->DeactiveSkill();
    EXPECT_EQ(spawner->KinSlayerSpinPool()->GetInactiveCount(), 4);
    EXPECT_EQ(spawner->SpinnerPool()->GetInactiveCount(), 3);
    EXPECT_EQ(spawner->SpinnerPool()->GetAllCount(), 3);
    RunUntil(8);
    EXPECT_EQ(kin->LiveBladeCount(), 0); // nothing comes back while inactive
}

TEST_F(ReturningScene, RingStaysCentredOnAMovingHero) {
    // A hero that walks by its physics body, as in the game.
    auto* body = hero->gameObject().AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
    body->SetGravityScale(0);
    body->SetFixedRotation(true);
    hero->gameObject().AddComponent<CircleCollider2D>(0.3f);
    hero->skillDuration.SetBaseValue(3);
    FakeTarget* target = Target({3, 2}); // above where the hero stops
    auto* spin = Add<SpinSkill>("SA007");
    ASSERT_NE(spin, nullptr);
    double start = Now();
    // Walks right for 1.5 s, then stands while the ring turns more than a third of a circle.
    while (Now() < start + 2.9) {
        body->SetVelocity(Now() < start + 1.5 ? Vector2{2, 0} : Vector2{});
        engine.Frame(kFrame);
        if (Now() < start + 1.05) continue; // still sliding out
        for (SpinnerController* b : Blades(*spin)) {
            // Never part of the hero's body: a blade there would weigh the hero down.
            ASSERT_EQ(b->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
            ASSERT_NEAR(Vector2::Distance(b->transform().position(), hero->transform().position()), 2, 0.05)
                << "at " << Now() - start;
        }
    }
    EXPECT_NEAR(hero->transform().position().x, 3, 0.1);
    EXPECT_FALSE(target->damages.empty()); // a blade swept over the foe
}

TEST_F(ReturningScene, SizeChangesRescaleTheLiveBlades) {
    auto* spin = Add<SpinSkill>("SA007");
    ASSERT_NE(spin, nullptr);
    hero->skillSizeA.SetBaseValue(1.5f);
    hero->UpdateAllSkillScale();
    for (SpinnerController* b : Blades(*spin))
        EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.2f * 1.5f);
    // The next ring is made at the new size too.
    RunUntil(3.05);
    ASSERT_EQ(Blades(*spin).size(), 3u);
    for (SpinnerController* b : Blades(*spin))
        EXPECT_FLOAT_EQ(b->transform().localScale().y, 1.2f * 1.5f);
}

} // namespace
