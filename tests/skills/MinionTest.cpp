// The cages and the minions they free: when the cages come, what each break
// does, the butterfly's fan and what its bullet does to what it touches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SkillTestSupport.h"
#include "app/MinionTemplates.h"
#include "hero/DamageMeter.h"
#include "hero/XPData.h"
#include "hero/XPReceiver.h"
#include "platform/Localization.h"
#include "platform/Trace.h"
#include "skills/ButterFlyBullet.h"
#include "skills/MinionBase.h"
#include "skills/SpawnMinion.h"

namespace horde::test {
namespace {

void RegisterSkillAndMinionTemplates() {
    RegisterSkillTemplates();
    RegisterMinionTemplates();
}

class MinionScene : public SkillSceneFixture<> {
protected:
    MinionScene() {
        for (const DataError& e : kMinionTable.Load(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        EXPECT_TRUE(kXPTable.Read(HORDE_SOURCE_DATA_DIR, m_xp).empty());
        Trace::KeepInMemory(true);
        Trace::ClearKept();
        BuildScene(
            {.pools = {{"butterFlyBullet", "ButterFlyBullet"}}, .registerTemplates = RegisterSkillAndMinionTemplates});
        PlayerBase::SetCurrent(hero);
        m_upgrades = SpawnMinion::OnUpgradeMinion.Subscribe([this](int level, int count, const std::string& text) {
            popups.push_back({level, count, text});
        });
    }
    ~MinionScene() override { Trace::KeepInMemory(false); }

    void FitHeroObject(GameObject& o) override {
        auto* body = o.AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
        body->SetGravityScale(0);
        body->SetFixedRotation(true);
        o.AddComponent<CircleCollider2D>(0.35f);
        receiver = o.AddComponent<XPReceiver>();
        ASSERT_TRUE(m_xp.Configure(*receiver, "Hero"));
    }
    void FitHero(GameObject&) override { hero->xPReceiver = receiver; }

    // The cage spawner, placing every cage `offset` from the hero.
    SpawnMinion* AddSpawner(Vector2 offset = {5, 0}) {
        engine.BeginConstruction();
        auto* s = GameObject::Create("SpawnMinion")->AddComponent<SpawnMinion>();
        PlayerBase* h = hero;
        s->cagePoint = [h, offset](float) { return h->transform().position() + offset; };
        engine.EndConstruction();
        engine.Frame(kFrame); // its Start: it listens to the hero's level-ups from here on
        return s;
    }

    // XP to reach `level` exactly (the hero's receiver counts cumulatively).
    int XPTo(int level) const {
        return receiver->XPCalculationMethod()->SelectedXPFormula()->Formula(level - 1) - receiver->CurrentXP();
    }

    int Count(const char* event) const {
        int n = 0;
        for (const auto& e : Trace::Kept())
            n += e["ev"] == event;
        return n;
    }

    // The hero walks onto the cage standing, and the trigger meets it.
    void TouchCage(SpawnMinion& s) {
        GameObject* cage = s.tmpCage.Get();
        ASSERT_NE(cage, nullptr);
        hero->transform().SetPosition(cage->transform().position());
        RunFor(0.1);
        EXPECT_FALSE(s.tmpCage) << "the cage is gone once touched";
        hero->transform().SetPosition({});
        RunFor(0.05);
    }

    struct Popup {
        int level, count;
        std::string text;
    };
    std::vector<Popup> popups;
    XPReceiver* receiver = nullptr;

private:
    XPData m_xp;
    Subscription m_upgrades;
};

// [SECTION] Cages

TEST_F(MinionScene, LevellingFromThreeToSixInOneReceivePlacesTheFirstCageAtTheLevelFiveEventOnly) {
    SpawnMinion* s = AddSpawner();
    hero->LevelUpPlayer();
    hero->LevelUpPlayer();
    ASSERT_EQ(hero->Level(), 3);
    EXPECT_EQ(s->cagesPlaced, 0);
    // Heard after the spawner: the cages placed by the time each event reaches us.
    std::vector<std::pair<int, int>> seen; // level, cages placed
    Subscription after = receiver->OnLevelUp().Subscribe([&] { seen.push_back({hero->Level(), s->cagesPlaced}); });
    receiver->ReceiveXP(XPTo(6));
    ASSERT_EQ(hero->Level(), 6);
    // One event per level, each after its level is counted: the cage comes at the fifth.
    const std::vector<std::pair<int, int>> expected = {{4, 0}, {5, 1}, {6, 1}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(s->cagesPlaced, 1);
    EXPECT_EQ(Count("cage_placed"), 1);
    hero->LevelUpPlayer();
    EXPECT_EQ(s->cagesPlaced, 1) << "later level-ups place no cage";
}

TEST_F(MinionScene, SixCagesFreeTwoMinionsThenRaiseThemAndNoSeventhComes) {
    SpawnMinion* s = AddSpawner();
    receiver->ReceiveXP(XPTo(5));
    ASSERT_EQ(s->cagesPlaced, 1);
    struct Step {
        int minions, level;
        std::string_view key;
    };
    const Step steps[] = {{1, 1, kMinionFoundKey},   {2, 1, kMinionFoundKey},   {2, 2, kMinionUpgradeKey},
                          {2, 3, kMinionUpgradeKey}, {2, 4, kMinionUpgradeKey}, {2, 5, kMinionUpgradeKey}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("cage " + std::to_string(i + 1));
        ASSERT_EQ(s->cagesPlaced, int(i + 1));
        TouchCage(*s);
        ASSERT_EQ(popups.size(), i + 1);
        EXPECT_EQ(popups.back().count, step.minions);
        EXPECT_EQ(popups.back().level, step.level);
        EXPECT_EQ(popups.back().text, step.key); // the term: the popup translates it
        ASSERT_EQ(s->minions.size(), size_t(step.minions));
        for (const auto& m : s->minions)
            EXPECT_EQ(m.Get()->CurrentLevel(), step.level) << "every minion is raised together";
        const auto& broken = Trace::Kept().back();
        EXPECT_EQ(broken["ev"], "cage_broken");
        EXPECT_EQ(broken["minions"], step.minions);
        EXPECT_EQ(broken["level"], step.level);
        // The next cage waits its delay, in game time.
        RunFor(s->rules.delaySeconds - 1);
        EXPECT_EQ(s->cagesPlaced, int(i + 1)) << "not before the delay";
        RunFor(1.1);
    }
    RunFor(3 * s->rules.delaySeconds);
    EXPECT_EQ(s->cagesPlaced, 6) << "no cage after the sixth";
    EXPECT_FALSE(s->tmpCage);
    // The two minions took the hero's slots, or the hero itself when it has none.
    for (const auto& m : s->minions)
        EXPECT_EQ(m.Get()->followTransform.Get(), &hero->gameObject());
}

TEST_F(MinionScene, TheDataHoldsALevelForEveryUpgradeTheCagesGive) {
    // Six cages, two of them freeing: the minions reach level 1 + (6 - 2).
    const MinionTable& t = MinionTable::Global();
    EXPECT_GE(int(t.butterfly.levels.size()), 1 + t.cages.maxCages - t.cages.maxMinions);
}

// [SECTION] The butterfly

class ButterFlyScene : public MinionScene {
protected:
    // A minion at the origin that never moves, with one level record per fan size.
    ButterFlyMinionController* PlaceMinion(const std::vector<int>& fans) {
        engine.BeginConstruction();
        GameObject* o = Templates::Instantiate("ButterFlyMinion", {});
        auto* m = o->GetComponent<ButterFlyMinionController>();
        m->player = hero;
        m->distanceToPlayerMax = 100;
        m->kind.levels.clear();
        for (int n : fans)
            m->kind.levels.push_back({.bulletDamage = 7, .cd = 50, .bulletSpeed = 12, .bulletNumber = n});
        engine.EndConstruction();
        return m;
    }
};

TEST_F(ButterFlyScene, TheFanSpreadsFromPlusThirtyToMinusThirtyAroundTheFoeNearestTheHero) {
    struct Case {
        int bullets;
        std::vector<int> hitAngles; // of a ring of foes every 15 degrees around the minion
    };
    // One bullet: along the aim (the fan's even step has no width to divide).
    const Case cases[] = {{1, {0}}, {2, {30, 330}}, {3, {0, 30, 330}}, {5, {0, 15, 30, 345, 330}}};
    hero->transform().SetPosition({2, 0}); // nearest the hero: the foe at 0 degrees
    std::vector<int> fans;
    for (const Case& c : cases)
        fans.push_back(c.bullets);
    ButterFlyMinionController* minion = PlaceMinion(fans);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bullets) + " bullets");
        minion->UpgradeMinion();
        std::vector<std::pair<int, FakeTarget*>> ring;
        for (int a = 0; a < 360; a += 15)
            ring.push_back({a, Target(Vector2{4, 0}.Rotated(float(a)))});
        minion->isReadyAttack = true;
        RunFor(0.6);
        std::vector<int> hit;
        for (auto [a, t] : ring)
            if (!t->damages.empty()) hit.push_back(a);
        std::vector<int> expected = c.hitAngles;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(hit, expected);
        for (auto [a, t] : ring)
            GameObject::Destroy(&t->gameObject());
        RunFor(kFrame);
        EXPECT_EQ(spawner->ButterFlyBullet()->GetActiveCount(), 0);
    }
}

TEST_F(ButterFlyScene, ABulletHurtsOnlyWhatTakesHitsAndGoesBackToThePoolEitherWay) {
    struct Case {
        const char* name;
        bool damageable;
    };
    for (Case c : {Case{"a foe that takes hits", true}, Case{"a foe without IDamageable", false}}) {
        SCOPED_TRACE(c.name);
        DamageMeter::Reset();
        GameObject* foe = nullptr;
        FakeTarget* target = nullptr;
        if (c.damageable) {
            target = Target({3, 0});
            foe = &target->gameObject();
        } else {
            foe = GameObject::Create("rock");
            foe->SetLayer(LayerMask::NameToLayer("Enemy"));
            foe->transform().SetPosition({3, 0});
            foe->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
            foe->AddComponent<CircleCollider2D>(0.4f);
        }
        engine.BeginConstruction();
        auto* bullet = spawner->ButterFlyBullet()->GetAs<ButterFlyBullet>();
        engine.EndConstruction();
        ASSERT_NE(bullet, nullptr);
        bullet->transform().SetPosition({});
        bullet->SetData(9, 10, {1, 0}, LayerMask::GetMask("Enemy"), 4, ButterFlyBulletType::Blue);
        RunFor(0.5);
        EXPECT_EQ(spawner->ButterFlyBullet()->GetActiveCount(), 0) << "returned at the touch, not after 4 s";
        EXPECT_EQ(DamageMeter::Total(ButterFlyBullet::kDamageSource), c.damageable ? 9 : 0);
        if (target) EXPECT_EQ(target->damages, std::vector<int>{9});
        EXPECT_TRUE(target == nullptr || target->knockBacks.empty()) << "a minion's shot pushes nobody";
        GameObject::Destroy(foe);
        RunFor(kFrame);
    }
}

TEST_F(ButterFlyScene, UpgradesPastTheLastRecordKeepTheLastNumbers) {
    ButterFlyMinionController* minion = PlaceMinion({1, 3});
    for (int i = 0; i < 4; ++i)
        minion->UpgradeMinion();
    EXPECT_EQ(minion->CurrentLevel(), 2);
    EXPECT_EQ(minion->bulletNumber, 3);
}

} // namespace
} // namespace horde::test
