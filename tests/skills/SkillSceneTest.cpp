// Skills on a hero in a small scene: the registry adding and upgrading, the
// common damage/period/duration/size rules with the hero's multipliers, and
// the magic flare firing at the nearest target and going back to its pool.
#include "SkillTestSupport.h"

#include <algorithm>
#include <cmath>

#include "platform/Trace.h"
#include "skills/MagicFlareController.h"
#include "skills/MagicFlareSkill.h"

using namespace horde;
using namespace horde::test;

namespace {

// The magic flare's numbers that its levels share.
struct FlareNumbers : NoNumbers {
    static constexpr float sizeA = 1, bulletSpeed = 20, bulletRate = 0.1f, knockBack = 2;
};

class SkillScene : public SkillSceneFixture<FlareNumbers> {
protected:
    SkillScene() {
        BuildScene({.skills = std::vector<SkillData>{MakeSkillData(
                        "SA003", {{.damagePercent = 25, .coolDown = 1.0f, .bulletNumber = 1},
                                  {.damagePercent = 50, .coolDown = 1.0f, .bulletNumber = 2},
                                  {.damagePercent = 100, .coolDown = 0.5f, .bulletNumber = 3}})},
                    .pools = {{"straightBulletPool", "MagicFlare"}}});
        Trace::KeepInMemory(true);
        Trace::ClearKept();
    }
    ~SkillScene() override {
        Trace::KeepInMemory(false);
        Trace::ClearKept();
    }

    MagicFlareSkill* Flare() const { return dynamic_cast<MagicFlareSkill*>(hero->skills.Find("SA003")); }
    Pool* Bullets() const { return spawner->StraightBulletPool(); }

    int TraceCount(const std::string& ev) const {
        return int(std::count_if(Trace::Kept().begin(), Trace::Kept().end(),
                                 [&](const nlohmann::json& j) { return j["ev"] == ev; }));
    }
};

TEST_F(SkillScene, AddingAnOwnedSkillDoesNothing) {
    system->AddSkill("SA003", hero);
    MagicFlareSkill* flare = Flare();
    ASSERT_NE(flare, nullptr);
    EXPECT_EQ(&flare->transform().parent()->gameObject(), &hero->gameObject());
    EXPECT_TRUE(flare->isActive);
    EXPECT_EQ(flare->levelNumber, 0);
    EXPECT_EQ(system->Get_Current_Level_Skill("SA003"), 1);
    EXPECT_EQ(system->Get_Next_Level_Skill("SA003"), 2);
    flare->UpgradeSkill();
    ASSERT_EQ(flare->levelNumber, 1);

    system->AddSkill("SA003", hero);
    EXPECT_EQ(Flare(), flare);
    EXPECT_EQ(flare->levelNumber, 1); // not reset, not upgraded
    EXPECT_EQ(hero->transform().childCount(), 1u);
    EXPECT_EQ(system->Get_All_Type_Skill_Player(), std::vector<Type_Skill>{Type_Skill::SA003});
    EXPECT_EQ(TraceCount("skill_added"), 1);
    EXPECT_EQ(TraceCount("skill_upgraded"), 1);
    EXPECT_EQ(system->ReportSkills(), nlohmann::json::parse(R"([{"id": "SA003", "stars": 2}])"));

    // Ids without a template (every real skill id now has one), and a missing hero, add nothing.
    system->AddSkill("SA009", hero);
    system->AddSkill("SA003", nullptr);
    EXPECT_EQ(hero->transform().childCount(), 1u);
    EXPECT_EQ(system->Get_Current_Level_Skill("SA009"), 0);
    EXPECT_EQ(system->Get_Next_Level_Skill("SA009"), 1);
    EXPECT_EQ(system->FindSkillByID("sa003"), nullptr);
}

TEST_F(SkillScene, UpgradesStopAtTheLastLevelAndWhileInactive) {
    struct Case {
        int startLevel;
        bool active;
        int expected;
    };
    const Case cases[] = {{0, true, 1}, {1, true, 2}, {2, true, 2}, {0, false, 0}, {2, false, 2}};
    system->AddSkill("SA003", hero);
    MagicFlareSkill* flare = Flare();
    ASSERT_NE(flare, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.startLevel << (c.active ? " active" : " inactive"));
        flare->ActiveSkill();
        flare->SetData(hero, c.startLevel);
        if (!c.active) flare->DeactiveSkill();
        float damageBefore = flare->damage.Value();
        flare->UpgradeSkill();
        EXPECT_EQ(flare->levelNumber, c.expected);
        EXPECT_EQ(flare->damage.Value(), flare->skillData.GetLevelSkillData(c.expected).DamagePercent());
        if (c.expected == c.startLevel) EXPECT_EQ(flare->damage.Value(), damageBefore);
        EXPECT_EQ(flare->IsInvoking(MagicFlareSkill::kSpawnMagicFlare), c.active);
    }
}

TEST_F(SkillScene, CommonRulesMultiplyTheHerosStats) {
    struct Case {
        float heroDamage, percent, heroCountDown, heroDuration, heroSize;
        int truncated, roundedUp;
    };
    const Case cases[] = {
        {10, 25, 1, 1, 1, 2, 3}, // 2.5: down for most skills, up for the flare
        {20, 150, 0.8f, 1.5f, 1.2f, 30, 30},
        {12.5f, 120, 0.5f, 1, 2, 15, 15},
        {7, 33, 1, 1, 1, 2, 3},        // 2.31
        {11.1f, 100, 1, 1, 1, 11, 12}, // 11.1
        {0.1f, 1000, 1, 1, 1, 1, 1},   // 1 exactly, though 0.1 is not exact in float
        {3, 0, 1, 1, 1, 0, 0},
    };
    system->AddSkill("SA003", hero);
    MagicFlareSkill* flare = Flare();
    ASSERT_NE(flare, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heroDamage << " x " << c.percent << "%");
        hero->damage.SetBaseValue(c.heroDamage);
        hero->skillCountDown.SetBaseValue(c.heroCountDown);
        hero->skillDuration.SetBaseValue(c.heroDuration);
        hero->skillSizeA.SetBaseValue(c.heroSize);
        flare->damage.SetBaseValue(c.percent);
        flare->coolDown.SetBaseValue(2);
        flare->duration.SetBaseValue(3);
        flare->sizeA.SetBaseValue(1.5f);
        EXPECT_EQ(flare->HitDamageTruncated(), c.truncated);
        EXPECT_EQ(flare->HitDamageRoundedUp(), c.roundedUp);
        EXPECT_FLOAT_EQ(flare->CountDownPeriod(), 2 * c.heroCountDown);
        EXPECT_FLOAT_EQ(flare->ScaledDuration(), 3 * c.heroDuration);
        EXPECT_FLOAT_EQ(flare->ScaledSize(), 1.5f * c.heroSize);
    }
    // A percent bonus on the hero reaches the skill.
    hero->damage.SetBaseValue(10);
    flare->damage.SetBaseValue(100);
    auto bonus = std::make_shared<StatBonus>(0.2f, StatBonusKind::PercentSum);
    hero->damage.AddModifier(bonus);
    EXPECT_EQ(flare->HitDamageTruncated(), 12);
}

TEST_F(SkillScene, FlareFiresAtTheNearestTargetOnItsPeriod) {
    FakeTarget* near = Target({3, 0}, "near");
    FakeTarget* far = Target({-5, 1}, "far");
    hero->skillCountDown.SetBaseValue(0.5f); // P = 1.0 x 0.5
    std::vector<std::pair<Type_Skill, float>> cycles;
    Subscription sub = SkillBase::OnSkillStartCD.Subscribe([&](Type_Skill t, float s) { cycles.push_back({t, s}); });

    system->AddSkill("SA003", hero);
    ASSERT_EQ(cycles.size(), 1u); // on activation
    EXPECT_EQ(cycles[0].first, Type_Skill::SA003);
    EXPECT_FLOAT_EQ(cycles[0].second, 0.5f);

    // The first volley comes one cool-down (1 s, without the hero's factor) after activation.
    RunUntil(0.95);
    EXPECT_EQ(Bullets()->GetAllCount(), 0);
    EXPECT_TRUE(near->damages.empty());
    RunUntil(1.3);                                 // 3 units at 20 per second: there by 1.15
    EXPECT_EQ(near->damages, std::vector<int>{3}); // 10 x 25 / 100 = 2.5, rounded up
    ASSERT_EQ(near->knockBacks.size(), 1u);
    EXPECT_FLOAT_EQ(near->knockBacks[0].first, 2);
    EXPECT_FLOAT_EQ(near->knockBacks[0].second, 0.5f);
    EXPECT_EQ(cycles.size(), 2u); // and at the volley's start

    // Then every P = 0.5 s.
    RunUntil(1.8);
    EXPECT_EQ(near->damages.size(), 2u);
    RunUntil(2.3);
    EXPECT_EQ(near->damages.size(), 3u);
    EXPECT_TRUE(far->damages.empty());
    EXPECT_EQ(system->flaresFired, 3);
    EXPECT_EQ(system->flareHits, 3);

    // Back in the pool after each hit: one flare made, waiting.
    EXPECT_EQ(Bullets()->GetAllCount(), 1);
    EXPECT_EQ(Bullets()->GetActiveCount(), 0);

    // While inactive (the hero is dead) nothing fires, also when the period changes.
    Flare()->DeactiveSkill();
    Flare()->UpdateCountDown();
    RunUntil(4.0);
    EXPECT_EQ(near->damages.size(), 3u);
}

TEST_F(SkillScene, AVolleyLaunchesItsFlaresBulletRateApart) {
    Target({4, 0});
    system->AddSkill("SA003", hero);
    MagicFlareSkill* flare = Flare();
    flare->UpgradeSkill(); // level 2: two flares 0.1 s apart
    // The upgrade restarts the volleys one cool-down later.
    RunUntil(1.05);
    EXPECT_EQ(Bullets()->GetActiveCount(), 1);
    EXPECT_EQ(flare->currentBulletNumber, 1);
    RunUntil(1.15);
    EXPECT_EQ(system->flaresFired, 2);
    EXPECT_EQ(flare->currentBulletNumber, 0); // volley done
}

TEST_F(SkillScene, AFlareHitsOneTargetAndGoesBackToItsPool) {
    // Two targets on top of each other: the flare meets both in one step.
    FakeTarget* a = Target({2, 0}, "a");
    FakeTarget* b = Target({2, 0.1f}, "b");
    system->AddSkill("SA003", hero);
    RunUntil(1.5);
    EXPECT_EQ(a->damages.size() + b->damages.size(), 1u);
    EXPECT_EQ(Bullets()->GetActiveCount(), 0);
    EXPECT_EQ(Bullets()->GetInactiveCount(), 1);
}

TEST_F(SkillScene, AFlareThatHitsNothingGoesBackAfterItsLifetime) {
    system->AddSkill("SA003", hero);
    MagicFlareSkill* flare = Flare();
    flare->DeactiveSkill();
    // One flare by hand: no target anywhere, so it flies toward a point on the screen.
    flare->isActive = true;
    flare->SpawnMagicFlare();
    flare->isActive = false;
    ASSERT_EQ(Bullets()->GetActiveCount(), 1);
    double launched = Time::timeAsDouble();
    RunUntil(launched + 3.9);
    EXPECT_EQ(Bullets()->GetActiveCount(), 1);
    RunUntil(launched + 4.1);
    EXPECT_EQ(Bullets()->GetActiveCount(), 0);
    EXPECT_EQ(Bullets()->GetInactiveCount(), 1);

    // Released twice (a hit and its lifetime in the same frame): only once back.
    auto* again = dynamic_cast<MagicFlareController*>(Bullets()->Get());
    ASSERT_NE(again, nullptr);
    again->SetData({1, 0}, 0, 1, 1, 0);
    again->DestroyByPool();
    again->DestroyByPool();
    EXPECT_EQ(Bullets()->GetInactiveCount(), 1);
    EXPECT_EQ(Bullets()->GetAllCount(), 1);
}

} // namespace
