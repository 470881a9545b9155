// The bomb: the central blast and the ten rings around the hero, what they
// reach on the enemy layer, a boss's immunity between blasts, and the win's
// bomb clearing the foes around the hero through the real pickup path.
#include "PickupTestSupport.h"

#include "datafiles/TestFiles.h"
#include "pickups/BombItem.h"
#include "platform/storage/Profile.h"
#include "profile/UtilGame.h"
#include "run/DigitalClock.h"
#include "run/MapData.h"

namespace horde::test {
namespace {

class BombTest : public PickupScene {
protected:
    BombTest() {
        BuildSpawner();
        BuildHero();
    }
    // Places a bomb on the hero and runs until its rings are over.
    BombItem* Explode(bool withPoints = true) {
        auto* bomb = Place<BombItem>(ItemType::Bomb, {0.3f, 0});
        if (!withPoints) bomb->explosionPoints.clear();
        RunFor(2.5);
        return bomb;
    }
};

struct BlastCase {
    Vector2 at;
    const char* layer;
    bool hit;
};

// Where foes stand, and whether the blast of a bomb with rings reaches them.
const BlastCase kRingCases[] = {
    {{0, 1}, "Enemy", true}, // inside the central blast
    {{0, 5}, "Enemy", true}, // on a ring
    {{7.3f, -2.1f}, "Enemy", true}, {{-9, 6.5f}, "Enemy", true},
    {{0, -12.5f}, "Enemy", true},                               // just beyond the last ring's centres
    {{15, 0}, "Enemy", false},                                  // beyond the last ring's reach
    {{0, 16}, "Enemy", false},      {{3, 3}, "Default", false}, // inside, but not on the target layers
    {{-4, -1}, "Pickup", false},
};

TEST_F(BombTest, TheRingsReachEveryFoeOnTheEnemyLayerInsideAndNoneOutside) {
    std::vector<FakeFoe*> foes;
    for (const BlastCase& c : kRingCases)
        foes.push_back(Foe(c.at, c.layer));
    auto* bomb = Explode();
    int inside = 0;
    for (size_t i = 0; i < foes.size(); ++i) {
        const BlastCase& c = kRingCases[i];
        SCOPED_TRACE(testing::Message() << "foe at " << c.at.x << "," << c.at.y << " on " << c.layer);
        if (c.hit) {
            ++inside;
            ASSERT_FALSE(foes[i]->damages.empty());
            EXPECT_EQ(foes[i]->damages.front(), 999);
        } else {
            EXPECT_TRUE(foes[i]->damages.empty());
        }
    }
    EXPECT_EQ(bomb->blastsPlaced, 151) << "the central blast and 6 + 8 + ... + 24 around it";
    EXPECT_EQ(bomb->explosionRingNumber, BombItem::explosionRingNumberMax);
    auto lines = Traced("bomb");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["foes_hit"], inside);
    EXPECT_EQ(lines[0]["blasts"], 151);
    EXPECT_EQ(spawner->BombExplosionEffect()->GetActiveCount(), 0) << "every blast went back to its pool";
    EXPECT_FALSE(InPlay(bomb));
}

TEST_F(BombTest, WithoutExplosionPointsOnlyTheCentralBlastOfRadiusThreeStrikes) {
    auto* near = Foe({0, 2.5f});
    auto* ring = Foe({0, 5});
    auto* bomb = Explode(false);
    EXPECT_EQ(near->damages.size(), 1u);
    EXPECT_TRUE(ring->damages.empty());
    EXPECT_EQ(bomb->blastsPlaced, 1);
    ASSERT_EQ(Traced("bomb").size(), 1u);
    EXPECT_EQ(Traced("bomb")[0]["foes_hit"], 1);
}

TEST_F(BombTest, TheBlastPoolKeepsAWholeBombSoTheNextBombMakesNothingNew) {
    Pool* blasts = spawner->BombExplosionEffect();
    ASSERT_NE(blasts, nullptr);
    auto* first = Explode();
    ASSERT_GT(first->blastsPlaced, 100); // the ten rings: well over a hundred blasts in play at once
    long madeByFirst = blasts->CreatedCount();
    EXPECT_GE(madeByFirst, blasts->PeakCount());
    Explode();
    EXPECT_EQ(blasts->CreatedCount(), madeByFirst)
        << "the pool keeps " << blasts->MaxSize() << " blasts, fewer than one bomb's " << blasts->PeakCount();
}

TEST_F(BombTest, TheRingsComeOneEveryTenthOfASecondAfterTheCentralBlast) {
    // One foe on each ring's upward point: radius 3 + k is struck by ring k.
    std::vector<FakeFoe*> foes;
    for (int k = 0; k < 10; ++k)
        foes.push_back(Foe({0, 3.0f + float(k)}));
    auto* bomb = Place<BombItem>(ItemType::Bomb, {0.3f, 0});
    double usedAt = -1;
    while (usedAt < 0 && Time::timeAsDouble() < 2) {
        Frames(1);
        if (!InPlay(bomb)) usedAt = Time::timeAsDouble();
    }
    RunFor(2);
    // The central blast (radius 3) strikes a tenth after the bomb acts; ring k
    // (radius 3 + k) is placed (k + 1) tenths after and strikes a tenth later,
    // so the foe at radius 3 + k is first reached by ring k - 1.
    for (int k = 0; k < 10; ++k) {
        ASSERT_FALSE(foes[size_t(k)]->times.empty()) << "foe " << k;
        double first = foes[size_t(k)]->times.front();
        EXPECT_NEAR(first - usedAt, 0.1 * (k + 1), 0.03) << "foe " << k;
    }
}

TEST_F(BombTest, EachBlastHurtsAFoeOnceHoweverManyOfItsCollidersItReachesAndTheBombCountsItOnce) {
    // Two foes on the same spot near the centre, where the central blast and
    // the first rings overlap: one with a single collider, one with three.
    auto* single = Foe({0, 2.5f});
    auto* multi = Foe({0, 2.5f});
    for (int i = 0; i < 2; ++i)
        multi->gameObject().AddComponent<CircleCollider2D>(0.4f);
    auto* bomb = Explode();
    ASSERT_GT(single->damages.size(), 1u) << "overlapping blasts reached the spot";
    EXPECT_EQ(multi->damages.size(), single->damages.size()) << "each blast hurt the three-collider foe once";
    EXPECT_EQ(bomb->foesHit, 2);
    ASSERT_EQ(Traced("bomb").size(), 1u);
    EXPECT_EQ(Traced("bomb")[0]["foes_hit"], 2);
}

TEST_F(BombTest, ASecondBombCountsItsOwnFoesNotTheFirstOnes) {
    // The bomb and its hit set come back from the pool: what the first bomb
    // hurt must not make the second think a foe was hurt already.
    std::vector<FakeFoe*> foes;
    for (int i = 0; i < 40; ++i)
        foes.push_back(Foe(Vector2{0, 1}.Rotated(float(i) * 9.0f) * (1.0f + 0.25f * float(i))));
    Explode();
    Explode();
    auto lines = Traced("bomb");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["foes_hit"], 40);
    EXPECT_EQ(lines[1]["foes_hit"], 40);
    for (FakeFoe* f : foes)
        EXPECT_GE(f->damages.size(), 2u);
}

TEST_F(BombTest, ABossIsHitByTheFirstOfOverlappingBlastsOnly) {
    auto* boss = AddFoe<FakeBoss>({0, 3.5f});
    Explode();
    EXPECT_EQ(boss->damages.size(), 1u);
    EXPECT_GT(boss->asked, 1) << "later blasts did reach it";
}

TEST_F(BombTest, ABossFarEnoughOutIsHitAgainOnceItsImmunityHasPassed) {
    // Ring 0 (radius 3) and ring 6 (radius 9) are 0.6 s apart; a boss stretched
    // across both sees the second blast after its half second of immunity.
    auto* o = GameObject::Create("boss");
    o->SetLayer(LayerMask::NameToLayer("Enemy"));
    o->AddComponent<BoxCollider2D>(Vector2{0.6f, 7});
    o->transform().SetPosition({0, 6});
    auto* boss = o->AddComponent<FakeBoss>();
    Explode();
    ASSERT_GE(boss->times.size(), 2u);
    for (size_t i = 1; i < boss->times.size(); ++i)
        EXPECT_GE(boss->times[i] - boss->times[i - 1], 0.5 - 1e-6);
}

// [SECTION] The win

class WinBombTest : public PickupScene {
protected:
    WinBombTest() {
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
        EXPECT_TRUE(Profile::Open(dir.Path()).Ok());
        m_maps = MapData::Global().maps;
        MapData::Global().maps.assign(1, Map{});
        MapData::Global().maps[0].winTime = 5;
    }
    ~WinBombTest() override {
        MapData::Global().maps = m_maps;
        (void)Profile::Close();
    }
    ScratchDir dir;

private:
    std::vector<Map> m_maps;
};

TEST_F(WinBombTest, TheWinsBombIsCollectedAndClearsTheFoesAroundTheHero) {
    BuildSpawner();
    BuildHero({4, -2});
    std::vector<FakeFoe*> foes;
    for (Vector2 d : {Vector2{1, 1}, Vector2{-6, 2}, Vector2{3, -9}})
        foes.push_back(Foe(Vector2{4, -2} + d));
    auto* outside = Foe({40, 0});
    engine.BeginConstruction();
    auto* manager = GameObject::Create("GameplayManager")->AddComponent<GameplayManager>();
    manager->player = hero;
    engine.EndConstruction();
    ASSERT_EQ(manager->winTime, 5);
    DigitalClock::OnTimeChangeBySecond.Raise(5);
    EXPECT_EQ(spawner->BombItemPool()->GetActiveCount(), 1);
    RunFor(2);
    EXPECT_EQ(spawner->BombItemPool()->GetActiveCount(), 0);
    for (FakeFoe* f : foes)
        EXPECT_FALSE(f->damages.empty());
    EXPECT_TRUE(outside->damages.empty());
    bool blast = false;
    for (const auto& line : Traced("bomb"))
        if (line["reason"] == "blast") {
            blast = true;
            EXPECT_EQ(line["foes_hit"], 3);
        }
    EXPECT_TRUE(blast);
}

} // namespace
} // namespace horde::test
