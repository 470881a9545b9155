// The lobbed toxic bullet and its puddle on their real templates: where and
// when the bullet lands, that it leaves exactly one puddle, and the puddle's
// rhythm, reach and end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/ToxicTemplates.h"
#include "foes/BossFixture.h" // the hero that writes its hits down
#include "foes/MiniBossProjectiles.h"
#include "hero/PlayerBase.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "spawning/Pool.h"
#include "spawning/PoolData.h"
#include "spawning/Spawner.h"

namespace horde {
namespace {

using test::kStep;
using test::TestHero;

class ToxicFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Physics2D::LoadSettings(HORDE_SOURCE_DATA_DIR).empty());
        RegisterToxicTemplates();
        PoolTable table;
        for (auto [pool, templateName] : {std::pair{"enemyMBS002Skill1BulletPool", "MBS002_Skill1_Bullet"},
                                          {"enemyMBS002Skill1ToxicPuddlePool", "MBS002_Skill1_ToxicPuddle"}}) {
            PoolSettings s;
            s.name = pool;
            s.templateName = templateName;
            s.maxSize = 20;
            table.pools.push_back(s);
        }
        spawner = Spawner::Build(nullptr, table);
        engine.BeginConstruction();
        heroObject = GameObject::Create("Hero");
        heroObject->SetLayer(LayerMask::NameToLayer("Hero"));
        heroObject->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
        heroObject->AddComponent<CircleCollider2D>(0.4f);
        hero = heroObject->AddComponent<TestHero>();
        engine.EndConstruction();
        PlayerBase::SetCurrent(hero);
    }
    void TearDown() override { PlayerBase::SetCurrent(nullptr); }

    void Frame() { engine.Frame(kStep); }
    void Run(double seconds) {
        for (long i = 0; i < std::lround(seconds / kStep); ++i)
            Frame();
    }
    void PlaceHero(Vector2 at) {
        heroObject->transform().SetPosition(at);
        Physics2D::SyncTransforms();
    }
    MBS002Skill1Bullet* Throw(Vector2 from, Vector2 target, float speed = 10, int damage = 7) {
        auto* bullet = dynamic_cast<MBS002Skill1Bullet*>(spawner->EnemyMBS002Skill1BulletPool()->Get());
        if (!bullet) return nullptr;
        bullet->transform().SetPosition(from);
        bullet->SetData(speed, damage, target, LayerMask::GetMask("Hero"));
        return bullet;
    }
    int PuddlesOut() const { return spawner->EnemyMBS002Skill1ToxicPuddlePool()->GetActiveCount(); }
    MBS002Skill1ToxicPuddle* OnePuddle() {
        GameObject* o = GameObject::Find("MBS002_Skill1_ToxicPuddle");
        return o ? o->GetComponent<MBS002Skill1ToxicPuddle>() : nullptr;
    }

    Engine engine;
    Spawner* spawner = nullptr;
    GameObject* heroObject = nullptr;
    TestHero* hero = nullptr;
};

TEST_F(ToxicFixture, ABulletLandsOnItsPointOrAfterOneSecondAndLeavesOnePuddleThere) {
    struct Case {
        Vector2 target;
        double landsAfter;
        Vector2 landsAt;
    } cases[] = {
        {{3, 0}, 0.3, {3, 0}}, // at speed 10, 3 units take 0.3 s
        {{0, -6}, 0.6, {0, -6}},
        {{30, 0}, 1.0, {10, 0}}, // too far: it comes down where it is after 1 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.x + c.target.y);
        PlaceHero({50, 50}); // out of every puddle
        MBS002Skill1Bullet* bullet = Throw({0, 0}, c.target);
        ASSERT_NE(bullet, nullptr);
        EXPECT_NEAR(Vector2::Distance(bullet->transform().up() * -1, c.target.Normalized()), 0, 1e-4f)
            << "its up axis points from the target back to the bullet";
        double thrown = Time::timeAsDouble();
        while (bullet->gameObject().activeSelf() && Time::timeAsDouble() - thrown < 2)
            Frame();
        EXPECT_NEAR(Time::timeAsDouble() - thrown, c.landsAfter, 2 * kStep + 1e-6);
        ASSERT_EQ(PuddlesOut(), 1);
        MBS002Skill1ToxicPuddle* puddle = OnePuddle();
        ASSERT_NE(puddle, nullptr);
        EXPECT_NEAR(Vector2::Distance(puddle->transform().position(), c.landsAt), 0, 0.11f);
        EXPECT_FLOAT_EQ(puddle->transform().localScale().x, MBS002Skill1Bullet::kPuddleScale);
        EXPECT_EQ(puddle->damage, 7);
        Run(1.5); // nothing lands twice: the flight's timer was cancelled with the landing
        EXPECT_EQ(PuddlesOut(), 1);
        puddle->DestroyByPool();
        EXPECT_EQ(PuddlesOut(), 0);
    }
}

TEST_F(ToxicFixture, APuddleHurtsAtOnceThenEveryHalfSecondUntilItVanishesFiveSecondsLater) {
    PlaceHero({3, 0});
    ASSERT_NE(Throw({0, 0}, {3, 0}), nullptr);
    Run(0.4);
    ASSERT_EQ(PuddlesOut(), 1);
    ASSERT_FALSE(hero->hits.empty()) << "the first hit comes as it lands";
    double first = hero->hits.front().at;
    Run(6);
    EXPECT_EQ(PuddlesOut(), 0);
    // At 0, 0.5 ... 4.5 s after it landed; the end at 5 s cancels the rest.
    ASSERT_EQ(hero->hits.size(), 10u);
    for (size_t i = 0; i < hero->hits.size(); ++i) {
        EXPECT_NEAR(hero->hits[i].at - first, 0.5 * double(i), kStep + 1e-6);
        EXPECT_EQ(hero->hits[i].damage, 7);
    }
    // Given out again, it starts clean: no rhythm left over from its last life.
    PlaceHero({50, 50});
    ASSERT_NE(Throw({0, 0}, {3, 0}), nullptr);
    Run(0.4);
    MBS002Skill1ToxicPuddle* puddle = OnePuddle();
    ASSERT_NE(puddle, nullptr);
    EXPECT_FLOAT_EQ(puddle->transform().localScale().x, MBS002Skill1Bullet::kPuddleScale);
    Run(6);
    EXPECT_EQ(hero->hits.size(), 10u);
}

TEST_F(ToxicFixture, APuddleReachesAsFarAsItIsDrawn) {
    // Radius 0.5 at scale 2: a circle of radius 1 around where it landed; the hero's body is 0.4 across the edge.
    struct Case {
        float heroX;
        bool hurt;
    } cases[] = {{3, true}, {4.3f, true}, {4.5f, false}, {6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroX);
        hero->hits.clear();
        PlaceHero({c.heroX, 0});
        ASSERT_NE(Throw({0, 0}, {3, 0}), nullptr);
        Run(1);
        EXPECT_EQ(!hero->hits.empty(), c.hurt);
        if (MBS002Skill1ToxicPuddle* puddle = OnePuddle()) puddle->DestroyByPool();
    }
}

} // namespace
} // namespace horde
