// The aura skills (Tidal, Holy Flame) and Bloodriver on a hero in a small
// scene: how many ticks an active phase has and what ends it, the reach of a
// tick and the ring that shows it, a cooldown change in the middle of a
// phase, and the blood blades' one heal per wave and their way back to the pool.
#include "SkillTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/SkillTemplateGroups.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "skills/BloodBladeController.h"
#include "skills/BloodriverSkill.h"
#include "skills/HolyFlameSkill.h"
#include "skills/TidalSkill.h"

using namespace horde;
using namespace horde::test;

namespace {

struct AuraNumbers : NoNumbers {
    static constexpr float sizeA = 1, damagePercent = 100, coolDown = 1, bulletRate = 0.5f, duration = 1,
                           bulletSpeed = 10;
    static constexpr int bulletNumber = 10; // Bloodriver launches 5 whatever this says
};

class AuraScene : public SkillSceneFixture<AuraNumbers> {
protected:
    AuraScene() {
        BuildScene({.pools = {{"bloodBladePool", "BloodBlade"}},
                    .registerTemplates = RegisterAuraSkillTemplates,
                    .templateList = AuraSkillTemplateList});
        m_cycles = SkillBase::OnSkillStartCD.Subscribe([this](Type_Skill t, float s) { cycles.push_back({t, s}); });
    }

    void FitHero(GameObject&) override {
        hero->maxHp.SetBaseValue(250);
        hero->currentHp = 100;
    }

    // The skill with these numbers on the hero, at level 0 and active.
    template <class S> S* Give(const char* id, const Level& n) {
        SkillDataTable::Global().skills = {MakeSkillData(id, {n, n})};
        system->AddSkill(id, hero);
        auto* skill = dynamic_cast<S*>(hero->skills.Find(id));
        EXPECT_NE(skill, nullptr) << id;
        return skill;
    }

    FakeTarget* Target(Vector2 at, const char* layer = "Enemy") {
        return AddTarget(at, {.layer = layer, .radius = kTargetRadius});
    }

    Pool* Blades() const { return spawner->BloodBladePool(); }

    static constexpr float kTargetRadius = 0.4f;
    std::vector<std::pair<Type_Skill, float>> cycles;

private:
    Subscription m_cycles;
};

// [SECTION] The aura's phases

struct PhaseCase {
    const char* name;
    const char* id;
    float duration, bulletRate;
    int ticksBeforePause;
    bool reportsCooldown;
};

class AuraPhases : public AuraScene, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(AuraPhases, TicksOfAnActivePhaseThenOneRestThenTheNextPhase) {
    const PhaseCase& c = GetParam();
    constexpr float kPeriod = 3; // long, so the rest stands out from the ticks
    FakeTarget* target = Target({0.5f, 0});
    AuraSkillBase* aura = nullptr;
    ParticleSystem* effect = nullptr;
    if (std::string(c.id) == "SA004") {
        auto* tidal = Give<TidalSkill>(c.id, {.coolDown = kPeriod, .bulletRate = c.bulletRate, .duration = c.duration});
        aura = tidal;
        effect = tidal ? tidal->sonicEffect.Get() : nullptr;
    } else {
        auto* holy =
            Give<HolyFlameSkill>(c.id, {.coolDown = kPeriod, .bulletRate = c.bulletRate, .duration = c.duration});
        aura = holy;
        effect = holy ? holy->holyFlameEffect.Get() : nullptr;
    }
    ASSERT_NE(aura, nullptr);
    ASSERT_NE(effect, nullptr);

    // The last tick of the phase comes (n - 1) x bulletRate after activation.
    double lastTick = (c.ticksBeforePause - 1) * double(c.bulletRate);
    if (c.ticksBeforePause > 1) {
        RunUntil(lastTick - 0.05);
        EXPECT_EQ(aura->ticks, c.ticksBeforePause - 1);
        EXPECT_TRUE(effect->gameObject().activeSelf());
    }
    RunUntil(lastTick + kPeriod / 2);
    EXPECT_EQ(aura->ticks, c.ticksBeforePause);
    // The tick that ends the phase hurt too; then the ring is gone for the rest.
    EXPECT_EQ(target->damages.size(), size_t(c.ticksBeforePause));
    EXPECT_FALSE(effect->gameObject().activeSelf());
    EXPECT_EQ(cycles.size(), c.reportsCooldown ? 1u : 0u);
    if (c.reportsCooldown && !cycles.empty()) {
        EXPECT_EQ(cycles[0].first, Type_Skill::SA004);
        EXPECT_FLOAT_EQ(cycles[0].second, kPeriod);
    }

    // One period after the last tick the next phase starts, with a tick that hurts.
    RunUntil(lastTick + kPeriod - 0.05);
    EXPECT_EQ(aura->ticks, c.ticksBeforePause);
    RunUntil(lastTick + kPeriod + 0.05);
    EXPECT_EQ(aura->ticks, c.ticksBeforePause + 1);
    EXPECT_EQ(target->damages.size(), size_t(c.ticksBeforePause + 1));
    EXPECT_EQ(effect->gameObject().activeSelf(), c.ticksBeforePause > 1);
    for (int d : target->damages)
        EXPECT_EQ(d, 10);
}

INSTANTIATE_TEST_SUITE_P(Skills, AuraPhases,
                         ::testing::Values(
                             // Holy flame takes a tenth of a second per tick whatever bulletRate is.
                             PhaseCase{"HolyFlameOneSecondHalfSecondTicks", "SSA04", 1, 0.5f, 11, false},
                             PhaseCase{"HolyFlameHalfSecondFastTicks", "SSA04", 0.5f, 0.2f, 6, false},
                             PhaseCase{"HolyFlameTwoSeconds", "SSA04", 2, 0.25f, 21, false},
                             PhaseCase{"TidalOneSecondHalfSecondTicks", "SA004", 1, 0.5f, 3, true},
                             PhaseCase{"TidalOneAndAHalfSeconds", "SA004", 1.5f, 0.5f, 4, true},
                             PhaseCase{"TidalUnevenSteps", "SA004", 1, 0.3f, 5, true}, // 1, 0.7, 0.4, 0.1, then below 0
                             PhaseCase{"TidalWithoutDurationTicksOncePerPeriod", "SA004", 0, 0.5f, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Reach

TEST_F(AuraScene, ATickHurtsWithinTheSizeFactorReadAtThatTickAndNothingElse) {
    // Overlap tests the real shapes: a target is in reach while its edge is inside S.
    FakeTarget* inside = Target({0.6f, 0});
    FakeTarget* nearEdge = Target({0, -1.3f}); // its edge at 0.9: in reach of S = 1
    FakeTarget* outside = Target({-1.6f, 0});  // its edge at 1.2: out at S = 1, in at S = 1.5
    FakeTarget* farAway = Target({3.5f, 0});
    FakeTarget* notAFoe = Target({0.3f, 0.3f}, "Default");
    auto* tidal =
        Give<TidalSkill>("SA004", {.sizeA = 1, .damagePercent = 55, .coolDown = 2, .bulletRate = 0.5f, .duration = 10});
    ASSERT_NE(tidal, nullptr);
    // Tick at 0: hero damage 10 x 55 % = 5.5, truncated.
    EXPECT_EQ(inside->damages, std::vector<int>{5});
    EXPECT_EQ(nearEdge->damages, std::vector<int>{5});
    EXPECT_TRUE(outside->damages.empty());
    EXPECT_EQ(tidal->hitCount, 2);

    // A size charm: the next tick reaches further, without waiting for a new phase.
    hero->skillSizeA.SetBaseValue(1.5f);
    RunUntil(0.55);
    EXPECT_EQ(inside->damages.size(), 2u);
    EXPECT_EQ(outside->damages, std::vector<int>{5});
    EXPECT_TRUE(farAway->damages.empty());
    EXPECT_TRUE(notAFoe->damages.empty());

    // The aura goes with the hero.
    hero->transform().SetPosition({3, 0});
    RunUntil(1.05);
    EXPECT_EQ(farAway->damages.size(), 1u);
    EXPECT_EQ(inside->damages.size(), 2u);
}

TEST_F(AuraScene, TheRingIsDrawnAtTheRadiusThatHurts) {
    struct Case {
        const char* id;
        float sizeA, heroSize;
    };
    const Case cases[] = {{"SA004", 1, 1}, {"SA004", 1.6f, 1.25f}, {"SSA04", 2, 1}, {"SSA04", 2, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " sizeA " << c.sizeA << " hero " << c.heroSize);
        hero->skillSizeA.SetBaseValue(1);
        AuraSkillBase* aura = nullptr;
        ParticleSystem* effect = nullptr;
        if (std::string(c.id) == "SA004") {
            auto* s = Give<TidalSkill>(c.id, {.sizeA = c.sizeA, .duration = 5});
            aura = s;
            effect = s ? s->sonicEffect.Get() : nullptr;
        } else {
            auto* s = Give<HolyFlameSkill>(c.id, {.sizeA = c.sizeA, .duration = 5});
            aura = s;
            effect = s ? s->holyFlameEffect.Get() : nullptr;
        }
        ASSERT_NE(aura, nullptr);
        ASSERT_NE(effect, nullptr);
        // The size charm arrives after activation and reaches the ring through UpdateScale.
        hero->skillSizeA.SetBaseValue(c.heroSize);
        hero->UpdateAllSkillScale();
        Transform* rim = effect->transform().Find("Rim");
        ASSERT_NE(rim, nullptr);
        auto* sprite = rim->gameObject().GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        // The rim sprite draws its band at 120 of its 128-pixel half size.
        float drawnRadius = sprite->size().x * rim->lossyScale().x / 2 * (120.0f / 128.0f);
        EXPECT_NEAR(drawnRadius, c.sizeA * c.heroSize, 1e-3f);
        EXPECT_NEAR(effect->transform().localScale().x, aura->defaultScale.x * c.sizeA * c.heroSize, 1e-5f);
        // Out of the way for the next case.
        aura->DeactiveSkill();
        hero->skills.Remove(c.id);
    }
}

// [SECTION] Cooldown changes

TEST_F(AuraScene, ACooldownChangeWhileActiveMovesTheNextTickOnePeriodLater) {
    Target({0.5f, 0});
    auto* tidal = Give<TidalSkill>("SA004", {.coolDown = 2, .bulletRate = 0.5f, .duration = 3});
    ASSERT_NE(tidal, nullptr);
    RunUntil(0.6); // ticks at 0 and 0.5
    ASSERT_EQ(tidal->ticks, 2);

    hero->skillCountDown.SetBaseValue(0.5f); // P = 2 x 0.5
    hero->UpdateAllSkillCountDown();
    RunUntil(1.55); // the tick due at 1.0 is gone
    EXPECT_EQ(tidal->ticks, 2);
    RunUntil(1.65);
    EXPECT_EQ(tidal->ticks, 3);
    // One cycle only: the phase goes on tick by tick from there.
    RunUntil(2.15);
    EXPECT_EQ(tidal->ticks, 4);
    RunUntil(2.6);
    EXPECT_EQ(tidal->ticks, 5);

    // A dead hero's aura stays off when the period changes again.
    tidal->DeactiveSkill();
    EXPECT_FALSE(tidal->sonicEffect.Get()->gameObject().activeSelf());
    hero->skillCountDown.SetBaseValue(1);
    hero->UpdateAllSkillCountDown();
    RunUntil(6);
    EXPECT_EQ(tidal->ticks, 5);
}

TEST_F(AuraScene, AnUpgradeStartsANewPhaseAtOnceAndHolyFlameHasNone) {
    auto* tidal = Give<TidalSkill>("SA004", {.coolDown = 2, .bulletRate = 0.5f, .duration = 1});
    ASSERT_NE(tidal, nullptr);
    RunUntil(0.7); // ticks at 0 and 0.5; the phase would end at 1.0
    ASSERT_EQ(tidal->ticks, 2);
    tidal->UpgradeSkill();
    EXPECT_EQ(tidal->levelNumber, 1);
    EXPECT_EQ(tidal->ticks, 3); // the new phase's first tick
    RunUntil(1.05);
    EXPECT_EQ(tidal->ticks, 3); // the old chain is gone
    RunUntil(1.25);
    EXPECT_EQ(tidal->ticks, 4);
    tidal->UpgradeSkill(); // at the last level: nothing
    EXPECT_EQ(tidal->levelNumber, 1);
    EXPECT_EQ(tidal->ticks, 4);
}

// [SECTION] Blood river

// Five foes, one on each blade's course (72 degrees apart from the hero's last move).
std::vector<Vector2> OnEveryCourse(Vector2 first, float distance) {
    std::vector<Vector2> places;
    for (int i = 0; i < BloodriverSkill::kBladesPerWave; ++i)
        places.push_back(first.Normalized().Rotated(72.0f * float(i)) * distance);
    return places;
}

TEST_F(AuraScene, AWaveHealsOnceWhenAnyBladeHitsAndNotAtAllWhenNoneDoes) {
    struct Case {
        const char* name;
        float maxHp;
        int currentHp;
        int bladesOnTarget; // how many courses have a foe on them
        int expectedHp;
    };
    const Case cases[] = {
        {"five hits, 2 % of 250 is 5", 250, 100, 5, 105},
        {"five hits, 2 % of 230 is 4.6, rounded up", 230, 100, 5, 105},
        {"one hit heals as much", 230, 100, 1, 105},
        {"no hit, no heal", 230, 100, 0, 100},
        {"the heal stops at the maximum", 230, 228, 5, 230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->maxHp.SetBaseValue(c.maxHp);
        hero->currentHp = c.currentHp;
        hero->moveDirection = {0, 1};
        std::vector<FakeTarget*> foes;
        std::vector<Vector2> places = OnEveryCourse({0, 1}, 1.5f);
        for (int i = 0; i < c.bladesOnTarget; ++i)
            foes.push_back(Target(places[size_t(i)]));

        double start = Time::timeAsDouble();
        auto* river =
            Give<BloodriverSkill>("SSA08", {.damagePercent = 150, .coolDown = 5, .bulletSpeed = 10, .knockBack = 2});
        ASSERT_NE(river, nullptr);
        RunUntil(start + 0.9); // the blades are back; the check is at one second
        for (FakeTarget* f : foes) {
            EXPECT_EQ(f->damages, std::vector<int>{15}); // 10 x 150 %
            EXPECT_EQ(f->KnockBackStrengths(), std::vector<float>{2});
        }
        EXPECT_EQ(river->bladeHitEnemyNumber, c.bladesOnTarget);
        EXPECT_EQ(hero->CurrentHp(), c.currentHp);
        RunUntil(start + 1.1);
        EXPECT_EQ(hero->CurrentHp(), c.expectedHp);
        RunUntil(start + 4.5); // nothing more until the next wave
        EXPECT_EQ(hero->CurrentHp(), c.expectedHp);
        EXPECT_EQ(river->waves, 1);

        river->DeactiveSkill();
        hero->skills.Remove("SSA08");
        for (FakeTarget* f : foes)
            GameObject::Destroy(&f->gameObject());
        RunUntil(Time::timeAsDouble() + 0.1);
    }
}

TEST_F(AuraScene, BloodBladesFanOutFromTheLastMoveAndGoBackToThePoolOnce) {
    struct Case {
        const char* name;
        Vector2 moveDirection;
        bool facingLeft;
        float firstHeading; // degrees
    };
    const Case cases[] = {
        {"moving up", {0, 1}, false, 90},
        {"moving down-left, not normalised", {-2, -2}, false, -135},
        {"not moved yet, facing right", {0, 0}, false, 0},
        {"not moved yet, facing left", {0, 0}, true, 180},
    };
    auto* river = Give<BloodriverSkill>("SSA08", {.sizeA = 1.4f, .coolDown = 10, .bulletSpeed = 10});
    ASSERT_NE(river, nullptr);
    river->DeactiveSkill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->moveDirection = c.moveDirection;
        hero->Move(c.facingLeft ? Vector2{-1, 0} : Vector2{1, 0}); // turns the figure
        hero->moveDirection = c.moveDirection;
        hero->StopMove();
        river->isActive = true;
        river->SpawnBloodBlade();
        river->isActive = false;
        ASSERT_EQ(Blades()->GetActiveCount(), 5);
        double launched = Time::timeAsDouble();

        RunUntil(launched + 0.2); // 2 units out at 10 per second
        std::vector<float> headings;
        std::vector<Collider2D*> found;
        Physics2D::SyncTransforms();
        Physics2D::OverlapCircleAll(hero->transform().position(), 5, LayerMask::GetMask("HeroAttack"), found);
        for (Collider2D* blade : found) {
            Vector2 at = blade->transform().position() - hero->transform().position();
            EXPECT_NEAR(at.Magnitude(), 2.0f, 0.2f);
            headings.push_back(at.AngleDeg());
            EXPECT_NEAR(blade->transform().localScale().x, 2.5f * 1.4f, 1e-4f);
        }
        ASSERT_EQ(headings.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            float want = c.firstHeading + 72.0f * float(i);
            bool seen = false;
            for (float h : headings)
                seen |= std::fabs(std::remainder(h - want, 360.0f)) < 1.0f;
            EXPECT_TRUE(seen) << "no blade heading " << want;
        }

        RunUntil(launched + 0.35);
        EXPECT_EQ(Blades()->GetActiveCount(), 5);
        RunUntil(launched + 0.45);
        EXPECT_EQ(Blades()->GetActiveCount(), 0);
        EXPECT_EQ(Blades()->GetInactiveCount(), 5);
        EXPECT_EQ(Blades()->GetAllCount(), 5); // every wave reuses the same five
    }

    // A release after the lifetime's release does nothing.
    auto* blade = dynamic_cast<BloodBladeController*>(Blades()->Get());
    ASSERT_NE(blade, nullptr);
    blade->SetData(1, 0.4f, 1, 0, hero, 0);
    blade->DestroyByPool();
    blade->DestroyByPool();
    RunUntil(Time::timeAsDouble() + 0.5);
    EXPECT_EQ(Blades()->GetInactiveCount(), 5);
    EXPECT_EQ(Blades()->GetAllCount(), 5);
}

TEST_F(AuraScene, BloodriverWavesComeEveryPeriodAndACooldownChangeSendsOneAtOnce) {
    hero->skillCountDown.SetBaseValue(0.5f);
    auto* river = Give<BloodriverSkill>("SSA08", {.coolDown = 4}); // P = 2
    ASSERT_NE(river, nullptr);
    RunUntil(0.05);
    EXPECT_EQ(river->waves, 1); // the first wave at activation
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(cycles[0].first, Type_Skill::SSA08);
    EXPECT_FLOAT_EQ(cycles[0].second, 2);
    RunUntil(2.05);
    EXPECT_EQ(river->waves, 2);

    hero->skillCountDown.SetBaseValue(0.25f); // P = 1
    hero->UpdateAllSkillCountDown();
    EXPECT_EQ(river->waves, 3); // at once
    RunUntil(3.0);
    EXPECT_EQ(river->waves, 3);
    RunUntil(3.1);
    EXPECT_EQ(river->waves, 4); // one new period after the change

    // Dead: no waves, also when the period changes.
    river->DeactiveSkill();
    hero->UpdateAllSkillCountDown();
    RunUntil(6);
    EXPECT_EQ(river->waves, 4);
}

} // namespace
