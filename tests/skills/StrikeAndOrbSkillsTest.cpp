// The lightning skills (Thunder, Thor's Hand) and the bouncing orbs (Chaos Orb,
// Orb of Madness) on a hero in a small scene with a camera: when each one
// launches after activation, upgrades and cooldown changes, where strikes
// land and whom they hurt, how orbs turn at foes and at the screen's edges,
// how long orbs live, and that every pooled thing goes back to its own pool once.
#include "SkillTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "skills/ChaosOrbController.h"
#include "skills/ChaosOrbSkill.h"
#include "skills/OrbOfMadnessController.h"
#include "skills/OrbOfMadnessSkill.h"
#include "skills/ThorsHandSkill.h"
#include "skills/ThunderEffect.h"
#include "skills/ThunderSkill.h"

using namespace horde;
using namespace horde::test;

namespace {

// Delayed calls fire on the first frame at or after their time, and a call
// scheduled from inside one starts from that frame: a few frames of slack.
constexpr double kSlack = 2.5 * kFrame;

struct StrikeNumbers : NoNumbers {
    static constexpr float damagePercent = 100, coolDown = 2, bulletRate = 0.1f;
    static constexpr int bulletNumber = 1;
};

class StrikeAndOrbScene : public SkillSceneFixture<StrikeNumbers> {
protected:
    StrikeAndOrbScene() {
        BuildScene({
            .skills =
                std::vector<SkillData>{
                    // Level 2 of Thunder: three strikes 0.1 s apart over a wider area.
                    MakeSkillData("SA001", {{.sizeB = 1, .damagePercent = 150, .coolDown = 2},
                                            {.sizeB = 1.5f, .damagePercent = 200, .coolDown = 2, .bulletNumber = 3}}),
                    MakeSkillData("SSA01", {{.sizeB = 2, .damagePercent = 300, .coolDown = 2}}),
                    // 10 x 125 % = 12.5: orbs convert toward zero.
                    MakeSkillData(
                        "SA005",
                        {{.damagePercent = 125, .coolDown = 2, .bulletSpeed = 4, .duration = 2, .knockBack = 1.5f},
                         {.damagePercent = 125,
                          .coolDown = 2,
                          .bulletSpeed = 4,
                          .bulletRate = 0.25f,
                          .bulletNumber = 2,
                          .duration = 2,
                          .knockBack = 1.5f}}),
                    MakeSkillData("SSA05", {{.sizeA = 1.5f,
                                             .damagePercent = 180,
                                             .coolDown = 2,
                                             .bulletSpeed = 5,
                                             .bulletRate = 0.25f,
                                             .bulletNumber = 3,
                                             .duration = 2,
                                             .knockBack = 2}}),
                },
            .pools = {{"thunderEffectPool", "ThunderEffect"},
                      {"thorsHandEffectPool", "ThorsHandEffect"},
                      {"chaosOrbPool", "ChaosOrb"},
                      {"orbOfMadnessPool", "OrbOfMadness"}},
        });
    }

    // 1280 x 720 at orthographic size 5: the screen spans x +-8.89, y +-5 around the origin.
    void AddSceneObjects() override {
        auto* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        camera->SetOrthographicSize(5);
        camera->SetPixelSize(1280, 720);
    }

    FakeTarget* Target(Vector2 at, float radius = 0.4f, const char* layer = "Enemy") {
        return AddTarget(at, {.layer = layer, .radius = radius});
    }

    template <class S> S* Skill(const char* id) const { return dynamic_cast<S*>(hero->skills.Find(id)); }
    SkillBase* AnySkill(const std::string& id) const { return dynamic_cast<SkillBase*>(hero->skills.Find(id)); }

    // Strikes landed or orbs launched by the skill so far.
    int Launches(const std::string& id) const {
        if (auto* s = dynamic_cast<StrikeSkillBase*>(AnySkill(id))) return s->strikesLanded;
        if (auto* s = dynamic_cast<OrbSkillBase*>(AnySkill(id))) return s->orbsLaunched;
        return -1;
    }

    // An orb straight from its pool, still at p, heading along direction.
    BouncingOrbController* OrbAt(Pool* pool, Vector2 p, Vector2 direction, float speed = 0) {
        auto* orb = dynamic_cast<BouncingOrbController*>(pool->Get());
        if (!orb) return nullptr;
        orb->transform().SetPosition(p);
        orb->SetData(direction, speed, 7, 10, LayerMask::GetMask("Enemy"), 1.5f);
        return orb;
    }

    Camera* camera = nullptr;
};

void ExpectTimes(const std::vector<double>& got, const std::vector<double>& expected, const char* what) {
    ASSERT_EQ(got.size(), expected.size()) << what << ": " << testing::PrintToString(got);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_GE(got[i], expected[i] - 1e-6) << what << " #" << i;
        EXPECT_LE(got[i], expected[i] + kSlack) << what << " #" << i;
    }
}

// [SECTION] Scheduling

enum class Action { None, Upgrade, UpdateCountDown };

TEST_F(StrikeAndOrbScene, EachSkillLaunchesOnItsOwnSchedule) {
    // The hero halves the cooldowns: P = 2 x 0.5 = 1 s, the cool-down alone is 2 s.
    // Times are seconds after the skill was added; the action comes at 0.5 s unless told.
    // Each skill's first launch, and what an upgrade or a cooldown change does to
    // the ones after, differ; so does when the HUD's cooldown starts.
    struct Case {
        const char* id;
        Action action;
        std::vector<double> launches; // before kWindow
        std::vector<double> cycles;   // OnSkillStartCD raised
        double actionAt = 0.5;
    };
    const Case cases[] = {
        // Thunder: first strike one cool-down after activation, then every P.
        {"SA001", Action::None, {2, 3}, {0, 2, 3}},
        // A cooldown change restarts it one cool-down later.
        {"SA001", Action::UpdateCountDown, {2.5, 3.5}, {0, 2.5, 3.5}},
        // The upgrade (three strikes 0.1 s apart) also waits one cool-down.
        {"SA001", Action::Upgrade, {2.5, 2.6, 2.7, 3.5}, {0, 2.5, 3.5}},
        // Thor's Hand: at once, then every P; the upgrade does nothing.
        {"SSA01", Action::None, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"SSA01", Action::Upgrade, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"SSA01", Action::UpdateCountDown, {0, 2.5, 3.5}, {0, 2.5, 3.5}},
        // Chaos Orb: at once, then every P; a cooldown change waits one P.
        {"SA005", Action::None, {0, 1, 2, 3}, {0, 0, 1, 2, 3}},
        {"SA005", Action::UpdateCountDown, {0, 1.5, 2.5, 3.5}, {0, 0, 1.5, 2.5, 3.5}},
        // Its upgrade (two orbs 0.25 s apart) starts again at once.
        {"SA005", Action::Upgrade, {0, 0.5, 0.75, 1.5, 1.75, 2.5, 2.75, 3.5}, {0, 0, 0.5, 1.5, 2.5, 3.5}},
        // Orb of Madness: a volley of three 0.25 s apart, the next volley P after the last orb.
        {"SSA05", Action::None, {0, 0.25, 0.5, 1.5, 1.75, 2.0, 3.0, 3.25, 3.5}, {0, 1.5, 3.0}},
        {"SSA05", Action::Upgrade, {0, 0.25, 0.5, 1.5, 1.75, 2.0, 3.0, 3.25, 3.5}, {0, 1.5, 3.0}},
        // A cooldown change launches the next orb at once: the third of the
        // running volley here, so the next volley comes P after it.
        {"SSA05", Action::UpdateCountDown, {0, 0.25, 0.3, 1.3, 1.55, 1.8, 2.8, 3.05, 3.3}, {0, 1.3, 2.8}, 0.3},
    };
    constexpr double kWindow = 3.55;
    hero->skillCountDown.SetBaseValue(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " action " << int(c.action));
        // Each case on a skill of its own: drop the previous one first.
        for (const char* id : {"SA001", "SSA01", "SA005", "SSA05"}) {
            if (SkillBase* old = AnySkill(id)) {
                old->DeactiveSkill();
                hero->skills.Remove(id);
                GameObject::Destroy(&old->gameObject());
            }
        }
        RunFor(0.1);

        std::vector<double> cycles;
        Subscription sub = SkillBase::OnSkillStartCD.Subscribe([&](Type_Skill, float seconds) {
            EXPECT_FLOAT_EQ(seconds, 1.0f);
            cycles.push_back(Time::timeAsDouble());
        });
        double t0 = Time::timeAsDouble();
        system->AddSkill(c.id, hero);
        ASSERT_NE(AnySkill(c.id), nullptr);
        std::vector<double> launches;
        int seen = 0;
        auto note = [&] {
            for (int n = Launches(c.id); seen < n; ++seen)
                launches.push_back(Time::timeAsDouble() - t0);
        };
        note();
        bool acted = c.action == Action::None;
        while (Time::timeAsDouble() - t0 < kWindow) {
            if (!acted && Time::timeAsDouble() - t0 >= c.actionAt - kFrame / 2) {
                if (c.action == Action::Upgrade)
                    AnySkill(c.id)->UpgradeSkill();
                else
                    AnySkill(c.id)->UpdateCountDown();
                acted = true;
                note();
            }
            engine.Frame(kFrame);
            note();
        }
        ExpectTimes(launches, c.launches, "launches");
        for (double& t : cycles)
            t -= t0;
        ExpectTimes(cycles, c.cycles, "cooldown starts");
    }
}

TEST_F(StrikeAndOrbScene, ADeactivatedSkillLaunchesNothingAlsoWhenThePeriodChanges) {
    for (const char* id : {"SA001", "SSA01", "SA005", "SSA05"}) {
        SCOPED_TRACE(id);
        system->AddSkill(id, hero);
        SkillBase* skill = AnySkill(id);
        ASSERT_NE(skill, nullptr);
        skill->DeactiveSkill();
        int before = Launches(id);
        skill->UpdateCountDown();
        RunFor(4.5);
        EXPECT_FALSE(skill->isActive);
        EXPECT_EQ(Launches(id), before);
        // Activated again (the hero revived), it picks up its rhythm.
        skill->ActiveSkill();
        RunFor(2.5);
        EXPECT_GT(Launches(id), before);
        skill->DeactiveSkill();
    }
}

// [SECTION] Lightning strikes

TEST_F(StrikeAndOrbScene, AStrikeHurtsEveryFoeWithinItsRadiusAndNothingElse) {
    system->AddSkill("SA001", hero);
    auto* thunder = Skill<ThunderSkill>("SA001");
    ASSERT_NE(thunder, nullptr);
    thunder->DeactiveSkill(); // strikes by hand only

    // sizeB 1 around (20, 0), away from the hero. Small foes: the circle meets
    // their shape, so the gap between centre distance and radius is what counts.
    const Vector2 point{20, 0};
    struct Case {
        Vector2 offset;
        float radius;
        const char* layer;
        bool hit;
    };
    const Case cases[] = {
        {{0, 0}, 0.1f, "Enemy", true},        {{0.85f, 0}, 0.1f, "Enemy", true},
        {{0, -0.85f}, 0.1f, "Enemy", true},   {{0.6f, 0.6f}, 0.1f, "Enemy", true}, // 0.85 away
        {{1.25f, 0}, 0.1f, "Enemy", false},                                        // its edge 1.15 away
        {{0.8f, 0.8f}, 0.1f, "Enemy", false},                                      // 1.13 away, edge 1.03
        {{1.3f, 0}, 0.5f, "Enemy", true},                                          // a big foe reaching into the circle
        {{0, 0}, 0.4f, "Hero", false},                                             // not on the skill's layers
    };
    std::vector<FakeTarget*> targets;
    for (const Case& c : cases)
        targets.push_back(Target(point + c.offset, c.radius, c.layer));
    RunFor(0.05);

    int hits = thunder->StrikeAt(point);
    int expectedHits = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "foe at +(" << cases[i].offset.x << ", " << cases[i].offset.y << ")");
        if (cases[i].hit) {
            ++expectedHits;
            EXPECT_EQ(targets[i]->damages, std::vector<int>{15}); // 10 x 150 / 100
        } else {
            EXPECT_TRUE(targets[i]->damages.empty());
        }
        EXPECT_TRUE(targets[i]->knockBacks.empty()); // lightning never pushes
    }
    EXPECT_EQ(hits, expectedHits);
    EXPECT_FLOAT_EQ(thunder->thunderDamage, 15.0f);
    EXPECT_EQ(thunder->lastStrikePoint, point);
}

TEST_F(StrikeAndOrbScene, AFoeWithTwoCollidersInTheCircleTakesOneHit) {
    system->AddSkill("SSA01", hero);
    auto* thor = Skill<ThorsHandSkill>("SSA01");
    ASSERT_NE(thor, nullptr);
    thor->DeactiveSkill();
    FakeTarget* foe = Target({20, 0}, 0.3f);
    auto* second = foe->gameObject().AddComponent<CircleCollider2D>(0.6f);
    ASSERT_NE(second, nullptr);
    RunFor(0.05);
    EXPECT_EQ(thor->StrikeAt({20.5f, 0}), 1);
    EXPECT_EQ(foe->damages, std::vector<int>{30}); // 10 x 300 / 100
}

TEST_F(StrikeAndOrbScene, ThunderStrikesTheNearestFoeFirstThenRandomFoesOnTheScreen) {
    FakeTarget* nearest = Target({2, 0});
    std::vector<FakeTarget*> others{Target({-6, 3}), Target({6, -3}), Target({-4, -4})};
    FakeTarget* offScreen = Target({30, 0});
    system->AddSkill("SA001", hero);
    auto* thunder = Skill<ThunderSkill>("SA001");
    ASSERT_NE(thunder, nullptr);
    thunder->UpgradeSkill(); // three strikes per volley
    ASSERT_EQ(thunder->VolleySize(), 3);

    std::vector<Vector2> points;
    int seen = 0;
    int othersHit = 0;
    for (int volley = 0; volley < 6; ++volley) {
        // Each volley: the first strike on the nearest foe, the rest on foes on the screen.
        size_t nearestBefore = nearest->damages.size();
        while (thunder->strikesLanded == seen)
            engine.Frame(kFrame);
        ++seen;
        EXPECT_EQ(thunder->lastStrikePoint, (Vector2{2, 0})) << "volley " << volley;
        EXPECT_EQ(nearest->damages.size(), nearestBefore + 1);
        for (int i = 1; i < 3; ++i) {
            while (thunder->strikesLanded == seen)
                engine.Frame(kFrame);
            ++seen;
            Vector2 p = thunder->lastStrikePoint;
            bool onAFoe = p == Vector2{2, 0};
            for (FakeTarget* o : others)
                onAFoe = onAFoe || p == o->transform().position();
            EXPECT_TRUE(onAFoe) << "strike at (" << p.x << ", " << p.y << ")";
        }
        EXPECT_EQ(thunder->currentThunderNumber, 0);
    }
    for (FakeTarget* o : others)
        othersHit += int(o->damages.size());
    EXPECT_GT(othersHit, 0); // 12 random picks among four foes
    EXPECT_TRUE(offScreen->damages.empty());
    // 200 % at level 2.
    EXPECT_EQ(nearest->damages.front(), 20);
}

TEST_F(StrikeAndOrbScene, WithNoFoeOnTheScreenTheFirstStrikeFallsOnTheHero) {
    hero->transform().SetPosition({3, 1});
    camera->transform().SetPosition({3, 1});
    system->AddSkill("SA001", hero);
    auto* thunder = Skill<ThunderSkill>("SA001");
    ASSERT_NE(thunder, nullptr);
    RunFor(2.1);
    ASSERT_EQ(thunder->strikesLanded, 1);
    EXPECT_EQ(thunder->lastStrikePoint, (Vector2{3, 1}));
}

TEST_F(StrikeAndOrbScene, StrikeEffectsGoBackToTheirOwnPoolOnce) {
    struct Case {
        const char* id;
        Pool* pool;
        Pool* otherPool;
    };
    const Case cases[] = {{"SA001", spawner->ThunderEffectPool(), spawner->ThorsHandEffectPool()},
                          {"SSA01", spawner->ThorsHandEffectPool(), spawner->ThunderEffectPool()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        system->AddSkill(c.id, hero);
        auto* skill = dynamic_cast<StrikeSkillBase*>(AnySkill(c.id));
        ASSERT_NE(skill, nullptr);
        skill->DeactiveSkill();
        int otherMade = c.otherPool->GetAllCount();
        skill->StrikeAt({1, 1});
        ASSERT_EQ(c.pool->GetActiveCount(), 1);
        EXPECT_EQ(c.otherPool->GetActiveCount(), 0);

        // The same object comes back for the next strike.
        auto* effect = dynamic_cast<ThunderEffect*>(c.pool->Get());
        ASSERT_NE(effect, nullptr);
        float life = effect->MainDuration();
        EXPECT_GT(life, 0.1f);
        effect->DestroyByPool();
        RunFor(life + 0.1);
        EXPECT_EQ(c.pool->GetActiveCount(), 0);
        EXPECT_EQ(c.pool->GetInactiveCount(), 2);

        // Released by hand and then by its timer: back once.
        auto* again = dynamic_cast<ThunderEffect*>(c.pool->Get());
        ASSERT_NE(again, nullptr);
        again->DestroyByPool();
        again->DestroyByPool();
        RunFor(life + 0.1);
        EXPECT_EQ(c.pool->GetInactiveCount(), 2);
        EXPECT_EQ(c.pool->GetAllCount(), 2);
        EXPECT_EQ(c.otherPool->GetAllCount(), otherMade);
        EXPECT_EQ(c.otherPool->GetActiveCount(), 0);
        hero->skills.Remove(c.id);
    }
}

// [SECTION] Bouncing orbs

TEST_F(StrikeAndOrbScene, AnOrbBouncingOffAFoeReversesOnlyItsVerticalMotion) {
    struct Case {
        Vector2 foeOffset; // where the foe touches the orb from
        Vector2 direction;
        Vector2 expected;
    };
    const Case cases[] = {
        {{0.3f, 0}, {1, 0.2f}, {1, -0.2f}}, // met from the side
        {{-0.3f, 0}, {-0.5f, -0.5f}, {-0.5f, 0.5f}},
        {{0, 0.3f}, {0, 1}, {0, -1}}, // head on from below
        {{0.2f, -0.2f}, {0.3f, -0.1f}, {0.3f, 0.1f}},
    };
    float x = -6; // each case in a spot of its own, all on the screen
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction (" << c.direction.x << ", " << c.direction.y << ")");
        Vector2 at{x, 0};
        x += 4;
        FakeTarget* foe = Target(at + c.foeOffset, 0.3f);
        BouncingOrbController* orb = OrbAt(spawner->ChaosOrbPool(), at, c.direction);
        ASSERT_NE(orb, nullptr);
        RunFor(0.1);
        EXPECT_FLOAT_EQ(orb->direction.x, c.expected.x);
        EXPECT_FLOAT_EQ(orb->direction.y, c.expected.y);
        EXPECT_EQ(orb->bounces, 1);
        EXPECT_EQ(foe->damages, std::vector<int>{7});
        ASSERT_EQ(foe->knockBacks.size(), 1u);
        EXPECT_FLOAT_EQ(foe->knockBacks[0].first, 1.5f);
        EXPECT_FLOAT_EQ(foe->knockBacks[0].second, 0.5f);
        EXPECT_TRUE(orb->gameObject().activeSelf()); // it lives on
        orb->DestroyByPool();
    }
}

TEST_F(StrikeAndOrbScene, AnOrbPastAScreenEdgeTurnsBackOnce) {
    // The screen spans x +-8.89, y +-5.
    struct Case {
        const char* what;
        Vector2 at, direction, expected;
    };
    const Case cases[] = {
        {"right", {9.5f, 0}, {0.6f, 0.8f}, {-0.6f, 0.8f}},
        {"left", {-9.5f, 1}, {-0.3f, 0.2f}, {0.3f, 0.2f}},
        {"top", {0, 5.5f}, {0.2f, 0.5f}, {0.2f, -0.5f}},
        {"bottom", {1, -5.5f}, {0.2f, -0.5f}, {0.2f, 0.5f}},
        {"corner: right first, one turn", {9.5f, 5.5f}, {0.6f, 0.8f}, {-0.6f, 0.8f}},
        {"already coming back", {9.5f, 0}, {-0.6f, 0.8f}, {-0.6f, 0.8f}},
        {"inside", {8, 4}, {0.6f, 0.8f}, {0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BouncingOrbController* orb = OrbAt(spawner->OrbOfMadnessPool(), c.at, c.direction);
        ASSERT_NE(orb, nullptr);
        engine.Frame(kFrame);
        EXPECT_FLOAT_EQ(orb->direction.x, c.expected.x);
        EXPECT_FLOAT_EQ(orb->direction.y, c.expected.y);
        EXPECT_NEAR(orb->topRightPosition.x, 8.889f, 1e-3f);
        EXPECT_NEAR(orb->botLeftPosition.y, -5.0f, 1e-3f);
        orb->DestroyByPool();
    }
}

TEST_F(StrikeAndOrbScene, AFlyingOrbStaysOnTheScreen) {
    BouncingOrbController* orb = OrbAt(spawner->ChaosOrbPool(), {0, 0}, {0.9f, 0.3f}, 12);
    ASSERT_NE(orb, nullptr);
    float step = 12 * float(kFrame);
    Vector2 lo{0, 0}, hi{0, 0};
    for (int i = 0; i < 300; ++i) {
        engine.Frame(kFrame);
        Vector2 p = orb->transform().position();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        // It flies along its up axis, turned along its direction.
        Vector2 up = orb->transform().up(), d = orb->direction.Normalized();
        ASSERT_NEAR(up.x, d.x, 1e-4f);
        ASSERT_NEAR(up.y, d.y, 1e-4f);
    }
    // Five seconds at 12 units a second: it has met every edge and never gone
    // more than one step past one.
    EXPECT_LT(hi.x, 8.889f + step + 1e-3f);
    EXPECT_GT(lo.x, -8.889f - step - 1e-3f);
    EXPECT_LT(hi.y, 5 + step + 1e-3f);
    EXPECT_GT(lo.y, -5 - step - 1e-3f);
    EXPECT_GT(hi.x, 8.5f);
    EXPECT_LT(lo.x, -8.5f);
}

TEST_F(StrikeAndOrbScene, OrbsLiveTheirDurationTimesTheHerosAndTakeTheirSize) {
    struct Case {
        const char* id;
        float heroDuration, heroSize;
        float lifetime;
        float scale;
    };
    const Case cases[] = {
        {"SA005", 1.5f, 1.2f, 3.0f, 1.0f},  // 2 x 1.5; its scale is left alone
        {"SSA05", 0.75f, 1.2f, 1.5f, 1.8f}, // 2 x 0.75; 1.5 x 1.2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        hero->skillDuration.SetBaseValue(c.heroDuration);
        hero->skillSizeA.SetBaseValue(c.heroSize);
        system->AddSkill(c.id, hero);
        auto* skill = dynamic_cast<OrbSkillBase*>(AnySkill(c.id));
        ASSERT_NE(skill, nullptr);
        // One orb only: the first launch of the first volley.
        while (skill->orbsLaunched == 0)
            engine.Frame(kFrame);
        double launched = Time::timeAsDouble();
        skill->DeactiveSkill();
        BouncingOrbController* orb = skill->lastOrb.Get();
        ASSERT_NE(orb, nullptr);
        EXPECT_FLOAT_EQ(orb->transform().localScale().x, c.scale);
        EXPECT_FLOAT_EQ(orb->transform().localScale().y, c.scale);
        RunUntil(launched + c.lifetime - 0.1);
        EXPECT_TRUE(orb->gameObject().activeSelf());
        RunUntil(launched + c.lifetime + 0.1);
        EXPECT_FALSE(orb->gameObject().activeSelf());
        hero->skills.Remove(c.id);
    }
    EXPECT_EQ(spawner->ChaosOrbPool()->GetActiveCount(), 0);
    EXPECT_EQ(spawner->OrbOfMadnessPool()->GetActiveCount(), 0);
}

TEST_F(StrikeAndOrbScene, OrbsHitForTruncatedDamageWithTheSkillsKnockBack) {
    struct Case {
        const char* id;
        int damage; // hero damage 10
        float knockBack;
    };
    const Case cases[] = {{"SA005", 12, 1.5f},  // 125 %: 12.5 goes down
                          {"SSA05", 18, 2.0f}}; // 180 %
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A foe right where the hero stands: the orb touches it as it leaves.
        FakeTarget* foe = Target({0, 0}, 0.3f);
        system->AddSkill(c.id, hero);
        auto* skill = dynamic_cast<OrbSkillBase*>(AnySkill(c.id));
        ASSERT_NE(skill, nullptr);
        while (skill->orbsLaunched == 0)
            engine.Frame(kFrame);
        skill->DeactiveSkill();
        RunFor(0.15);
        EXPECT_EQ(foe->damages, std::vector<int>{c.damage});
        ASSERT_EQ(foe->knockBacks.size(), 1u);
        EXPECT_FLOAT_EQ(foe->knockBacks[0].first, c.knockBack);
        EXPECT_FLOAT_EQ(foe->knockBacks[0].second, 0.5f);
        if (BouncingOrbController* orb = skill->lastOrb.Get()) orb->DestroyByPool();
        GameObject::Destroy(&foe->gameObject());
        hero->skills.Remove(c.id);
        RunFor(0.05);
    }
}

TEST_F(StrikeAndOrbScene, AnOrbGoesBackToItsPoolOnce) {
    for (Pool* pool : {spawner->ChaosOrbPool(), spawner->OrbOfMadnessPool()}) {
        BouncingOrbController* orb = OrbAt(pool, {0, 0}, {1, 0});
        ASSERT_NE(orb, nullptr);
        orb->DestroyByPool();
        orb->DestroyByPool();
        RunFor(0.05);
        EXPECT_EQ(pool->GetInactiveCount(), 1);
        EXPECT_EQ(pool->GetAllCount(), 1);
        // Its lifetime call died with that life: the next life is not cut short.
        BouncingOrbController* next = OrbAt(pool, {0, 0}, {1, 0});
        ASSERT_EQ(next, orb);
        next->SetData({1, 0}, 0, 1, 3, 0, 0);
        RunFor(2.0);
        EXPECT_TRUE(next->gameObject().activeSelf());
        next->DestroyByPool();
    }
}

} // namespace
