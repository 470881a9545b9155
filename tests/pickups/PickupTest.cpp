// Collecting pickups in a small scene: the pop-out and fly-back, what each
// kind does on arrival (experience, run coins, healing, the golden chest),
// the magnet's pull, the pickup range, and the per-second trace.
#include "PickupTestSupport.h"

#include "datafiles/TestFiles.h"
#include "pickups/Pickups.h"
#include "platform/render/Particles.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"
#include "run/DigitalClock.h"

namespace horde::test {
namespace {

// Gives the scene its default parts: the spawner and a hero at the origin with 100 maximum health.
// Healing below derives from PickupScene instead, because it has to build its hero with a
// different maximum for each case.
class PickupTest : public PickupScene {
protected:
    PickupTest() {
        BuildSpawner();
        BuildHero();
    }
};

// [SECTION] Pop-out and fly-back

struct DropletCase {
    ItemType type;
    // Getter of the pool this type belongs to. Place finds a pool by type through GetItemPool, so
    // asking this getter afterwards checks that both agree.
    Pool* (Spawner::*pool)() const;
};

class DropletFlight : public PickupTest, public ::testing::WithParamInterface<DropletCase> {};

// With the hero at the origin, a droplet at (1, 0) is pushed along +x to (4, 0) and then flies
// back. The loop samples it after each frame and keeps the previous phase and position, since the
// landing and the turn can only be recognised by comparing two frames.
TEST_P(DropletFlight, PopsOutToFourUnitsFliesBackAndGivesItsExperienceOnArrival) {
    auto* droplet = Place<ExpDroplet>(GetParam().type, {1, 0});
    ASSERT_NE(droplet, nullptr);
    EXPECT_EQ(droplet->Type(), GetParam().type);
    int xpBefore = receiver->AcquiredXP();

    float farthest = 0;
    Vector2 landedAt;
    bool sawStillFrame = false;
    int frames = 0;
    ItemBase::MovePhase lastPhase = droplet->movePhase;
    Vector2 lastPosition = droplet->transform().position();
    // 600 frames are ten seconds at the default step. The bound ends the loop for a droplet that
    // never arrives, and the InPlay check after it then reports the failure.
    while (InPlay(droplet) && frames++ < 600) {
        Frames(1);
        // The droplet can arrive within the frame just run. It is then back in its pool, and its
        // position must not count towards the flight.
        if (!InPlay(droplet)) break;
        Vector2 p = droplet->transform().position();
        farthest = std::max(farthest, Vector2::Distance(p, hero->transform().position()));
        // The comparison is exact on purpose: a droplet that merely came close to its target, or
        // went past it, would leave landedAt unset and fail the check against (4, 0).
        if (lastPhase == ItemBase::MovePhase::MoveOut && droplet->movePhase == ItemBase::MovePhase::MoveOut &&
            p == droplet->moveOutTarget)
            landedAt = p;
        // The frame that turns it around does not move it.
        if (lastPhase == ItemBase::MovePhase::MoveOut && droplet->movePhase == ItemBase::MovePhase::MoveBack)
            sawStillFrame = (p == lastPosition);
        // Nothing is given before the droplet is back within the pick distance.
        if (droplet->movePhase != ItemBase::MovePhase::None) EXPECT_EQ(receiver->AcquiredXP(), xpBefore);
        lastPhase = droplet->movePhase;
        lastPosition = p;
    }
    EXPECT_FALSE(InPlay(droplet)) << "never arrived";
    EXPECT_NEAR(farthest, 4.0f, 1e-3f);
    EXPECT_EQ(landedAt, Vector2(4, 0)) << "the last pop-out step is clipped onto the target";
    EXPECT_TRUE(sawStillFrame);
    // The droplet can still be asked for its value here, because arrival returns it to the pool
    // instead of destroying it.
    EXPECT_EQ(receiver->AcquiredXP(), xpBefore + droplet->XpValue());
    Pool* pool = (spawner->*GetParam().pool)();
    // None active and one inactive means that the single droplet taken went back to the pool named
    // for its type, and only once.
    EXPECT_EQ(pool->GetActiveCount(), 0);
    EXPECT_EQ(pool->GetInactiveCount(), 1);
    EXPECT_EQ(PickupStats::Total(GetParam().type), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryDroplet, DropletFlight,
                         ::testing::Values(DropletCase{ItemType::EXP_Green_S, &Spawner::ItemGreenExpSPool},
                                           DropletCase{ItemType::EXP_Green_M, &Spawner::ItemGreenExpMPool},
                                           DropletCase{ItemType::EXP_Orange, &Spawner::ItemOrangeExpPool},
                                           DropletCase{ItemType::EXP_Violet, &Spawner::ItemVioletExpPool}));

TEST_F(PickupTest, TheDropletSizesGiveRisingExperience) {
    std::vector<int> values;
    // The droplets are only placed and no frame runs, so nothing can be collected while their
    // values are read.
    for (ItemType t : {ItemType::EXP_Green_S, ItemType::EXP_Green_M, ItemType::EXP_Orange, ItemType::EXP_Violet})
        values.push_back(Place<ExpDroplet>(t, {30, 30})->XpValue());
    // is_sorted accepts equal neighbours, so the comparison of the first and last value below is
    // what rules out four identical amounts.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_GT(values.front(), 0);
    EXPECT_LT(values.front(), values.back());
}

// Slow frames make long steps; the pickup must still land on the hero.
class SlowFrames : public PickupTest, public ::testing::WithParamInterface<double> {};

// At 15 frames a second a step lasts about 0.067 seconds, and three seconds give just 45 of them.
// A flight that could step over the hero without noticing would still be in play at the end.
TEST_P(SlowFrames, APickupStillArrives) {
    auto* droplet = Place<ExpDroplet>(ItemType::EXP_Green_S, {1.2f, 0.5f});
    double dt = 1.0 / GetParam();
    RunFor(3, dt);
    EXPECT_FALSE(InPlay(droplet)) << "at " << GetParam() << " frames a second";
    EXPECT_EQ(PickupStats::Total(ItemType::EXP_Green_S), 1);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SlowFrames, ::testing::Values(60.0, 30.0, 24.0, 15.0));

TEST_F(PickupTest, APickupBeyondTheTriggerStaysUntilTheRangeGrows) {
    auto* coin = Place(ItemType::Coin, {2.2f, 0});
    // The coin must first be left alone for half a second at 2.2 units; only then does its later
    // movement prove that the wider range caused it.
    RunFor(0.5);
    EXPECT_EQ(coin->movePhase, ItemBase::MovePhase::None);
    hero->IncreaseExpPickRange(0.2f);
    hero->IncreaseExpPickRange(0.5f); // replaces the earlier value
    // The scale is 1 + 0.5. Adding up both increases would have given 1.7.
    EXPECT_EQ(picker->transform().localScale(), Vector2(1.5f, 1.5f));
    // The coin is looked at after six more frames, which give physics the chance to see the wider
    // trigger.
    RunFor(0.1);
    EXPECT_NE(coin->movePhase, ItemBase::MovePhase::None);
}

TEST_F(PickupTest, APickupBeingCollectedIgnoresFurtherTouches) {
    auto* coin = Place(ItemType::Coin, {1, 0});
    // Two frames are enough to start the pop-out and too few to finish it, so the second touch
    // below comes in the middle of the movement.
    Frames(2);
    ASSERT_EQ(coin->movePhase, ItemBase::MovePhase::MoveOut);
    Vector2 target = coin->moveOutTarget;
    // A direct call stands for another touch by the trigger. If it started the pickup again, the
    // target could be worked out anew from the coin's present position.
    coin->PickUp(hero);
    EXPECT_EQ(coin->moveOutTarget, target);
}

TEST_F(PickupTest, OnItemPickedIsRaisedBeforeTheEffect) {
    // Starting at -1 separates an event that was never raised from one raised while the experience
    // was still 0.
    int xpAtEvent = -1;
    Subscription s = ItemBase::OnItemPicked.Subscribe([&] { xpAtEvent = receiver->AcquiredXP(); });
    auto* droplet = Place<ExpDroplet>(ItemType::EXP_Green_M, {0.5f, 0});
    RunFor(2);
    EXPECT_EQ(xpAtEvent, 0);
    EXPECT_EQ(receiver->AcquiredXP(), droplet->XpValue());
}

// [SECTION] Magnet

TEST_F(PickupTest, AMagnetPullsEveryDropletInPlayAndNothingElse) {
    std::vector<ExpDroplet*> near;
    // The distances from the hero are 10, 10, 25 and 60. The last lies exactly on the 60-unit
    // limit and must still fly, while the orange droplet at 61 must not.
    for (Vector2 at : {Vector2{10, 0}, Vector2{-8, 6}, Vector2{0, -25}, Vector2{60, 0}})
        near.push_back(Place<ExpDroplet>(ItemType::EXP_Green_S, at));
    auto* far = Place<ExpDroplet>(ItemType::EXP_Orange, {61, 0});
    auto* coin = Place(ItemType::Coin, {12, 0});
    auto* magnet = Place(ItemType::Magnet, {0.5f, 0});

    // Stops on the frame in which the magnet is used up, so that the droplets are caught early in
    // their flight. The limit of three seconds ends the loop if the magnet never arrives.
    while (InPlay(magnet) && Time::timeAsDouble() < 3)
        Frames(1);
    ASSERT_FALSE(InPlay(magnet));
    EXPECT_FALSE(InPlay(far)) << "a droplet beyond 60 units is handed over at once";
    // Only the far droplet has paid out by now; the four near ones give their experience when they
    // reach the hero.
    EXPECT_EQ(receiver->AcquiredXP(), far->XpValue());
    for (ExpDroplet* d : near)
        EXPECT_EQ(d->movePhase, ItemBase::MovePhase::MoveBack);
    EXPECT_EQ(coin->movePhase, ItemBase::MovePhase::None);

    // A second magnet changes nothing for droplets already on their way.
    Vector2 before = near[3]->transform().position();
    // Raising the event by hand repeats the magnet's effect without a second item. No frame runs
    // before the two checks, so a changed position could only come from the handler itself.
    MagnetItem::OnMagnetUse.Raise();
    EXPECT_EQ(near[3]->movePhase, ItemBase::MovePhase::MoveBack);
    EXPECT_EQ(near[3]->transform().position(), before);

    RunFor(4);
    int total = far->XpValue();
    for (ExpDroplet* d : near) {
        EXPECT_FALSE(InPlay(d));
        total += d->XpValue();
    }
    EXPECT_EQ(receiver->AcquiredXP(), total);
    EXPECT_TRUE(InPlay(coin));
    EXPECT_EQ(PickupStats::Total(ItemType::EXP_Green_S), 4);
}

TEST_F(PickupTest, ADropletWaitingInItsPoolDoesNotHearTheMagnet) {
    auto* d = Place<ExpDroplet>(ItemType::EXP_Green_S, {20, 0});
    d->DestroyItem();
    ASSERT_FALSE(InPlay(d));
    d->DestroyItem(); // a second release does nothing
    // A count of 2 would mean that the same droplet was stored twice and could later be handed out
    // to two places at once.
    EXPECT_EQ(spawner->ItemGreenExpSPool()->GetInactiveCount(), 1);
    MagnetItem::OnMagnetUse.Raise();
    EXPECT_EQ(d->movePhase, ItemBase::MovePhase::None);
    EXPECT_EQ(receiver->AcquiredXP(), 0);
}

// [SECTION] Droplet life time

TEST_F(PickupTest, ATimedDropletVanishesOnlyWhenACheckFindsItOffScreen) {
    // The visibility check needs a camera. This one looks at the origin, so (5, 3) is in view and
    // (80, 0) is far outside.
    BuildCamera();
    auto* onScreen = Place<ExpDroplet>(ItemType::EXP_Green_S, {5, 3});
    auto* offScreen = Place<ExpDroplet>(ItemType::EXP_Green_S, {80, 0});
    ASSERT_TRUE(onScreen->useTimeLife);
    RunFor(onScreen->timeLife + 0.5);
    EXPECT_TRUE(InPlay(onScreen));
    EXPECT_FALSE(InPlay(offScreen));
    // The droplet has outlived its first check. Moving it out of view and waiting one more life
    // time shows that the check is repeated.
    onScreen->transform().SetPosition({90, 90});
    RunFor(onScreen->timeLife);
    EXPECT_FALSE(InPlay(onScreen));
    // Running out of time is a plain release: neither droplet hands over its experience.
    EXPECT_EQ(receiver->AcquiredXP(), 0);
}

// [SECTION] Healing

struct HealCase {
    float maxHp;
    int startHp;
    int expected;
};

class Healing : public PickupScene, public ::testing::WithParamInterface<HealCase> {};

// The share is rounded up before it is added, and the sum is capped at the rounded-up maximum:
// with a maximum of 99.5 and 99 health, 99 + 25 = 124 becomes 100. The starting health has to be
// set after BuildHero, which fills the hero up.
TEST_P(Healing, AddsAShareOfMaximumHealthClampedAtTheMaximum) {
    BuildSpawner();
    BuildHero({}, GetParam().maxHp);
    hero->SetCurrentHp(GetParam().startHp);
    auto* heal = Place<HealItem>(ItemType::Blood, {0.8f, 0});
    // The expected amounts are worked out for a quarter, so a changed template should stop the
    // test here rather than fail every case with a puzzling number.
    ASSERT_FLOAT_EQ(heal->hpHealPercent, 0.25f);
    RunFor(2);
    EXPECT_FALSE(InPlay(heal));
    EXPECT_EQ(hero->CurrentHp(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Amounts, Healing,
                         ::testing::Values(HealCase{100, 50, 75},    // a quarter of 100
                                           HealCase{100, 90, 100},   // clamped
                                           HealCase{100, 100, 100},  // already full
                                           HealCase{99.5f, 10, 35},  // ceil(24.875)
                                           HealCase{99.5f, 99, 100}, // clamped to the rounded-up maximum
                                           HealCase{10, 0, 3}));     // ceil(2.5)

// [SECTION] Coins

class CoinTest : public PickupTest {
protected:
    // The identifier comes first because it is part of every stored key, and the profile must be
    // open before the run coins are set to 0. Open is checked with EXPECT, as fatal assertions
    // cannot be used in a constructor.
    CoinTest() {
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
        EXPECT_TRUE(Profile::Open(dir.Path()).Ok());
        GameObject::Create("DataSaved")->AddComponent<DataSaved>();
        DataSaved::Set_Coin_In_Game(0, false);
    }
    // Members are destroyed after this body, so the profile is closed while its directory object
    // still exists.
    ~CoinTest() override { (void)Profile::Close(); }
    ScratchDir dir;
};

TEST_F(CoinTest, EachCoinKindAddsItsAmountToTheRunCoinsNotTheBank) {
    int bank = DataSaved::Get_Sum_Coin();
    int expected = 0;
    for (ItemType t : {ItemType::Coin, ItemType::CoinThree, ItemType::CoinBag}) {
        auto* coin = Place<CoinItemBase>(t, {0.7f, 0.3f});
        RunFor(2);
        ASSERT_FALSE(InPlay(coin)) << ItemTypeName(t);
        // The running sum is 1, then 4, then 14. Checking it after each kind shows which one added
        // the wrong amount.
        expected += coin->coinAmount;
        EXPECT_EQ(DataSaved::Get_Coin_In_Game(), expected) << ItemTypeName(t);
    }
    // The loop takes its amounts from the coins themselves and would agree with any value; this
    // line pins the real ones.
    EXPECT_EQ(expected, 1 + 3 + 10);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), bank);
    EXPECT_EQ(spawner->CoinItemPool()->GetInactiveCount(), 1);
    EXPECT_EQ(spawner->ThreeCoinItemPool()->GetInactiveCount(), 1);
    EXPECT_EQ(spawner->GoldenBagItemPool()->GetInactiveCount(), 1);
}

// [SECTION] Golden chest

TEST_F(PickupTest, AGoldenChestIsAnnouncedRecordedAndReleasedWhileTheRunGoesOn) {
    // Both subscriptions must come before Place, because the spawn is announced while the chest is
    // being taken from its pool.
    std::vector<GoldenChestItem*> spawned, destroyed;
    Subscription a = GoldenChestItem::OnSpawnChest.Subscribe([&](GoldenChestItem* c) { spawned.push_back(c); });
    Subscription b = GoldenChestItem::OnDestroyChest.Subscribe([&](GoldenChestItem* c) { destroyed.push_back(c); });
    auto* chest = Place<GoldenChestItem>(ItemType::Chest_Gold, {1, 1});
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], chest);
    ASSERT_NE(chest->effect, nullptr);
    EXPECT_TRUE(chest->effect->isEmitting());
    Frames(2);
    EXPECT_FALSE(chest->effect->isEmitting()) << "the ground sparkles go when it is picked up";
    RunFor(2);
    EXPECT_FALSE(InPlay(chest));
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0], chest);
    EXPECT_EQ(Traced("chest_picked").size(), 1u);
    // A time scale of 1 shows that collecting the chest has not left the run paused or slowed.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    chest->DestroyItem(); // already back: no second announcement
    EXPECT_EQ(destroyed.size(), 1u);
}

// [SECTION] The trace

TEST_F(PickupTest, CollectionsAreTracedOncePerClockSecondByKind) {
    // Totals are counted without this component, as the other tests show. It is needed here for
    // the line written at each clock second.
    auto* stats = GameObject::Create("PickupStats")->AddComponent<PickupStats>();
    (void)stats;
    Place(ItemType::EXP_Green_S, {0.5f, 0});
    Place(ItemType::EXP_Green_S, {-0.5f, 0});
    Place(ItemType::Coin, {0, 0.5f});
    // All three pickups are finished before the clock event is raised by hand, so they fall into a
    // single line.
    RunFor(2);
    DigitalClock::OnTimeChangeBySecond.Raise(7);
    DigitalClock::OnTimeChangeBySecond.Raise(8); // nothing new: no line
    auto lines = Traced("pickup");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["second"], 7);
    EXPECT_EQ(lines[0]["counts"], nlohmann::json({{"EXP_Green_S", 2}, {"Coin", 1}}));
    // Writing a line clears the counts for the next one but leaves the totals of the run as they
    // are.
    EXPECT_EQ(PickupStats::TotalsJson(), nlohmann::json({{"EXP_Green_S", 2}, {"Coin", 1}}));
}

} // namespace
} // namespace horde::test
