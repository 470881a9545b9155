// Merging far pickups: the merged pickup gives exactly the summed value and
// counts every drop, nothing on screen, near it or flying to the hero is ever
// touched, the caps and distances hold, a pooled pickup starts its next life
// plain, and the rules file is refused naming file, record and field.
#include "PickupTestSupport.h"

#include "datafiles/TestFiles.h"
#include "pickups/PickupMerger.h"
#include "pickups/Pickups.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"

namespace horde::test {
namespace {

// The camera sits on the hero at the origin: the view is 32 x 18 units, so
// with the 4-unit margin everything beyond |x| 20 or |y| 13 counts as far.
class PickupMergeTest : public PickupScene {
protected:
    // Starts from default rules, under which no kind merges, and sets only the distances and the
    // interval. A test must call Cap for every kind it wants merged.
    PickupMergeTest() {
        BuildSpawner();
        BuildHero();
        BuildCamera();
        merger = GameObject::Create("PickupMerger")->AddComponent<PickupMerger>();
        merger->rules = PickupMergeRules{};
        merger->rules.sweepInterval = 1;
        merger->rules.offScreenMargin = 4;
        merger->rules.mergeDistance = 2;
        merger->rules.maxMergeDistance = 64;
    }

    // Also makes the kind mergeable. A cap of 0 lets far pickups merge as far as the distances
    // allow, though the last one in a square always stays.
    void Cap(ItemType type, int cap) { merger->rules.farCap[size_t(type)] = cap; }

    // The pickups of a kind in play, and the sum of their values.
    static std::vector<ItemBase*> Lying(ItemType type) {
        // Copies the pointers out, so a test can index them and keep them while later sweeps and
        // pickups change what is in play.
        std::vector<ItemBase*> out;
        for (ItemBase* item : PickupMerger::InPlay(type))
            out.push_back(item);
        return out;
    }
    static int ValueLying(ItemType type) {
        int sum = 0;
        for (ItemBase* item : PickupMerger::InPlay(type))
            sum += item->Value();
        return sum;
    }

    // Puts a pickup beside the hero and lets it fly in.
    void Collect(ItemBase* item) {
        // Moves the pickup close to the hero at the origin rather than onto him, so it goes
        // through the normal collecting path. The pointer stays readable afterwards because the
        // object returns to its pool.
        item->transform().SetPosition({0.7f, 0.3f});
        RunFor(2);
        EXPECT_FALSE(InPlay(item)) << "never collected";
    }

    PickupMerger* merger = nullptr;
};

// [SECTION] The merged pickup gives exactly the sum

TEST_F(PickupMergeTest, MergedDropletsGiveTheirSummedExperienceAndCountEveryDrop) {
    Cap(ItemType::EXP_Green_S, 0);
    Cap(ItemType::EXP_Green_M, 0);
    // All four lie between 40 and 41.9 across and 0 and 1.9 up, close enough to share one 2-unit
    // square.
    for (Vector2 at : {Vector2{40, 0}, Vector2{40.5f, 0.3f}, Vector2{41, 1}, Vector2{41.9f, 1.9f}})
        Place(ItemType::EXP_Green_S, at);
    for (Vector2 at : {Vector2{-40, 30}, Vector2{-39, 31}})
        Place(ItemType::EXP_Green_M, at);
    // The sums are taken before the sweep, from the plain droplets, so the merged values are
    // compared with something the merge could not have altered.
    int smallXp = ValueLying(ItemType::EXP_Green_S), mediumXp = ValueLying(ItemType::EXP_Green_M);
    ASSERT_EQ(smallXp, 4);
    ASSERT_EQ(mediumXp, 10);

    // Sweep returns how many pickups were merged away, not how many remain: four small ones become
    // one (3) and two medium ones become one (1).
    EXPECT_EQ(merger->Sweep(), 3 + 1);
    ASSERT_EQ(Lying(ItemType::EXP_Green_S).size(), 1u);
    ASSERT_EQ(Lying(ItemType::EXP_Green_M).size(), 1u);
    auto* small = dynamic_cast<ExpDroplet*>(Lying(ItemType::EXP_Green_S)[0]);
    auto* medium = dynamic_cast<ExpDroplet*>(Lying(ItemType::EXP_Green_M)[0]);
    EXPECT_EQ(small->XpValue(), smallXp);
    EXPECT_EQ(small->DropCount(), 4);
    EXPECT_EQ(medium->XpValue(), mediumXp);
    EXPECT_EQ(spawner->ItemGreenExpSPool()->GetInactiveCount(), 3) << "the merged ones went back to their pool";

    Collect(small);
    EXPECT_EQ(receiver->AcquiredXP(), smallXp);
    Collect(medium);
    EXPECT_EQ(receiver->AcquiredXP(), smallXp + mediumXp);
    // The statistics count drops and not objects: one collected pickup adds the four that were
    // merged into it.
    EXPECT_EQ(PickupStats::Total(ItemType::EXP_Green_S), 4);
    EXPECT_EQ(PickupStats::Total(ItemType::EXP_Green_M), 2);
}

TEST_F(PickupMergeTest, AMagnetHandsOverAFarMergedDropletsWholeExperience) {
    Cap(ItemType::EXP_Orange, 0);
    for (Vector2 at : {Vector2{100, 0}, Vector2{101, 1}, Vector2{100.5f, 0.5f}})
        Place(ItemType::EXP_Orange, at);
    int xp = ValueLying(ItemType::EXP_Orange);
    merger->Sweep();
    ASSERT_EQ(Lying(ItemType::EXP_Orange).size(), 1u);
    MagnetItem::OnMagnetUse.Raise(); // beyond the magnet's reach: given at once
    // No time passes between the magnet and this check, so the whole sum must be handed over
    // within the event itself.
    EXPECT_EQ(receiver->AcquiredXP(), xp);
    EXPECT_EQ(PickupStats::Total(ItemType::EXP_Orange), 3);
}

class MergedCoins : public PickupMergeTest {
protected:
    // Coins are paid into the saved data, so these tests need an open profile and a DataSaved
    // object. Setting the purse to zero lets the amounts paid be compared directly.
    MergedCoins() {
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
        EXPECT_TRUE(Profile::Open(dir.Path()).Ok());
        GameObject::Create("DataSaved")->AddComponent<DataSaved>();
        DataSaved::Set_Coin_In_Game(0, false);
    }
    // The destructor's body runs before the members are destroyed, so the profile is closed while
    // its scratch directory still exists.
    ~MergedCoins() override { (void)Profile::Close(); }
    ScratchDir dir;
};

TEST_F(MergedCoins, EachCoinKindMergesWithItsOwnKindAndPaysTheExactSum) {
    for (ItemType t : {ItemType::Coin, ItemType::CoinThree, ItemType::CoinBag})
        Cap(t, 0);
    // Five coins and two threes share a square far to the right; one bag lies alone.
    for (Vector2 at :
         {Vector2{40, 0}, Vector2{40.5f, 0.3f}, Vector2{41, 1}, Vector2{40.2f, 1.5f}, Vector2{41.5f, 0.5f}})
        Place(ItemType::Coin, at);
    for (Vector2 at : {Vector2{40.1f, 0.1f}, Vector2{41.1f, 1.1f}})
        Place(ItemType::CoinThree, at);
    Place(ItemType::CoinBag, {40.3f, 0.2f});

    // The kinds share the same ground, yet merge separately: five coins lose four, two threes lose
    // one, and the lone bag has no partner of its kind.
    EXPECT_EQ(merger->Sweep(), 4 + 1);
    // The pointers are gathered before anything is collected, since Lying no longer returns a
    // pickup once it has left play.
    std::vector<ItemBase*> lying;
    for (ItemType t : {ItemType::Coin, ItemType::CoinThree, ItemType::CoinBag}) {
        ASSERT_EQ(Lying(t).size(), 1u) << ItemTypeName(t);
        lying.push_back(Lying(t)[0]);
    }
    EXPECT_EQ(lying[0]->Value(), 5);
    EXPECT_EQ(lying[1]->Value(), 6);
    EXPECT_EQ(lying[2]->Value(), 10);

    int paid = 0;
    for (ItemBase* coin : lying) {
        Collect(coin);
        // Read after the pickup was collected: a released pickup keeps its summed value until its
        // next life starts, and only then becomes plain again.
        paid += coin->Value();
        EXPECT_EQ(DataSaved::Get_Coin_In_Game(), paid);
    }
    EXPECT_EQ(paid, 5 * 1 + 2 * 3 + 10);
    EXPECT_EQ(PickupStats::Total(ItemType::Coin), 5);
    EXPECT_EQ(PickupStats::Total(ItemType::CoinThree), 2);
    EXPECT_EQ(PickupStats::Total(ItemType::CoinBag), 1);
}

TEST_F(PickupMergeTest, APooledPickupStartsItsNextLifeAsOnePlainDrop) {
    Cap(ItemType::Coin, 0);
    Place(ItemType::Coin, {40, 0});
    Place(ItemType::Coin, {40.5f, 0.5f});
    merger->Sweep();
    ASSERT_EQ(Lying(ItemType::Coin).size(), 1u);
    ItemBase* merged = Lying(ItemType::Coin)[0];
    ASSERT_EQ(merged->Value(), 2);
    Collect(merged);
    // Both objects wait in the pool now; each comes back worth one coin.
    auto* a = Place(ItemType::Coin, {40, 0});
    auto* b = Place(ItemType::Coin, {-40, 0});
    for (ItemBase* c : {a, b}) {
        EXPECT_EQ(c->Value(), 1);
        EXPECT_EQ(c->DropCount(), 1);
    }
    // The pool may hand out its two objects in either order. One of them must be the pickup that
    // was worth 2, or the values above would prove nothing about reuse.
    EXPECT_TRUE(a == merged || b == merged);
}

// [SECTION] Which droplet keeps the value

TEST_F(PickupMergeTest, TheDropletCheckedLaterKeepsTheValueSoNothingExpiresEarlier) {
    Cap(ItemType::EXP_Green_S, 0);
    auto* older = Place<ExpDroplet>(ItemType::EXP_Green_S, {40, 0});
    ASSERT_TRUE(older->useTimeLife);
    // The merger sweeps by itself meanwhile, but a single droplet has nothing to merge with. The
    // wait puts the second droplet's life check about 10 s after the first one's.
    RunFor(10);
    auto* newer = Place<ExpDroplet>(ItemType::EXP_Green_S, {40.5f, 0.5f});
    ASSERT_GT(newer->LifeCheckAt(), older->LifeCheckAt());
    // Kept from before the sweep, so the end of the test measures against the droplet's own
    // schedule even if merging were to move it.
    double newerCheck = newer->LifeCheckAt();

    merger->Sweep();
    EXPECT_FALSE(InPlay(older));
    ASSERT_TRUE(InPlay(newer));
    EXPECT_EQ(newer->XpValue(), 2);
    // The older droplet's check time passes: the value is still there.
    RunUntil(older->LifeCheckAt() + 1);
    EXPECT_TRUE(InPlay(newer));
    RunUntil(newerCheck + 0.5);
    EXPECT_FALSE(InPlay(newer)) << "off screen at its own check, the merged droplet goes as any droplet would";
    // The merged droplet expires without being collected, and its value is lost rather than
    // credited.
    EXPECT_EQ(receiver->AcquiredXP(), 0);
}

TEST_F(PickupMergeTest, OfTwoCoinsTheOneNearerTheHeroKeepsTheValue) {
    Cap(ItemType::Coin, 0);
    // The farther coin is placed first, so a rule that simply kept the earliest pickup would fail
    // here.
    auto* farther = Place(ItemType::Coin, {41.5f, 0});
    auto* nearer = Place(ItemType::Coin, {40.5f, 0});
    merger->Sweep();
    EXPECT_FALSE(InPlay(farther));
    ASSERT_TRUE(InPlay(nearer));
    EXPECT_EQ(nearer->Value(), 2);
}

// [SECTION] What a merge never touches

struct Untouched {
    const char* name;
    Vector2 at;
    // Puts the pickup in its MoveBack phase, as if it were already on its way to the hero.
    bool flying;
    Vector2 farOff; // where its far neighbours lie, from it
};

class NeverMerged : public PickupMergeTest, public ::testing::WithParamInterface<Untouched> {};

// The subject is placed beside two far coins that do merge, so its unchanged value cannot be
// explained by a sweep that did nothing.
TEST_P(NeverMerged, APickupOnScreenNearItOrFlyingKeepsItsValueWhileFarOnesMerge) {
    Cap(ItemType::Coin, 0);
    const Untouched& c = GetParam();
    ItemBase* subject = Place(ItemType::Coin, c.at);
    // Only the phase is set and no frame runs before the sweep, so the pickup still lies far out
    // at x 30 and its phase alone must protect it.
    if (c.flying) subject->movePhase = ItemBase::MovePhase::MoveBack;
    // Two far coins beside it: at the coarser passes they share its square.
    Place(ItemType::Coin, c.at + c.farOff);
    Place(ItemType::Coin, c.at + c.farOff + Vector2{0.5f, 0.5f});

    // Just one pickup may vanish, one of the two neighbours. The values still add up to 3: the
    // subject's 1 and the merged pair's 2.
    EXPECT_EQ(merger->Sweep(), 1);
    EXPECT_TRUE(InPlay(subject));
    EXPECT_EQ(subject->Value(), 1);
    EXPECT_EQ(subject->DropCount(), 1);
    EXPECT_EQ(ValueLying(ItemType::Coin), 3);
}

// Each offset carries the neighbours past the far limits of 20 and 13: 15 + 7 = 22 for the first
// case, and 12.5 + 7 = 19.5 below for the third.
INSTANTIATE_TEST_SUITE_P(Cases, NeverMerged,
                         ::testing::Values(Untouched{"OnScreen", {15, 8}, false, {7, 0}},
                                           Untouched{"InTheMarginRight", {19.5f, 0}, false, {7, 0}},
                                           Untouched{"InTheMarginBelow", {0, -12.5f}, false, {0, -7}},
                                           Untouched{"FlyingToTheHero", {30, 0}, true, {7, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only coins have a cap and none are placed. The blood and droplets lie close enough to merge, so
// what keeps them apart is that their kinds have no rule.
TEST_F(PickupMergeTest, KindsTheRulesDoNotNameNeverMerge) {
    Cap(ItemType::Coin, 0);
    for (Vector2 at : {Vector2{40, 0}, Vector2{40.5f, 0.5f}}) {
        Place(ItemType::Blood, at);
        Place(ItemType::EXP_Green_S, at);
    }
    EXPECT_EQ(merger->Sweep(), 0);
    EXPECT_EQ(Lying(ItemType::Blood).size(), 2u);
    EXPECT_EQ(Lying(ItemType::EXP_Green_S).size(), 2u);
}

TEST_F(PickupMergeTest, WithoutACameraNothingIsKnownToBeOffScreen) {
    // The coins would merge if a view existed. Without one the sweep cannot tell what the player
    // sees, and must leave everything alone.
    Camera::main()->gameObject().SetActive(false);
    Cap(ItemType::Coin, 0);
    Place(ItemType::Coin, {40, 0});
    Place(ItemType::Coin, {40.5f, 0.5f});
    EXPECT_EQ(merger->Sweep(), 0);
    EXPECT_EQ(Lying(ItemType::Coin).size(), 2u);
}

// [SECTION] Caps and distances

TEST_F(PickupMergeTest, AKindOverItsCapMergesDownToTheCapAndNoFurther) {
    Cap(ItemType::Coin, 3);
    // The ten coins run from (40, 0) to (41.35, 0.9), all within one small square, so the cap and
    // not the distance decides where merging stops.
    for (int i = 0; i < 10; ++i)
        Place(ItemType::Coin, {40 + 0.15f * float(i), 0.1f * float(i)});
    EXPECT_EQ(merger->Sweep(), 7);
    EXPECT_EQ(Lying(ItemType::Coin).size(), 3u);
    EXPECT_EQ(ValueLying(ItemType::Coin), 10);
    // A second sweep finds three coins against a cap of three and changes nothing, so repeated
    // sweeps do not wear a kind down.
    EXPECT_EQ(merger->Sweep(), 0) << "at the cap";
}

TEST_F(PickupMergeTest, AtOrUnderTheCapFarPickupsLieAsTheyFell) {
    Cap(ItemType::Coin, 2);
    Place(ItemType::Coin, {40, 0});
    Place(ItemType::Coin, {40.5f, 0.5f});
    // Counting this coin would make three against a cap of 2 and set off a merge of the far pair.
    Place(ItemType::Coin, {0, 0.5f}); // on screen: not counted against the cap
    EXPECT_EQ(merger->Sweep(), 0);
    EXPECT_EQ(Lying(ItemType::Coin).size(), 3u);
}

TEST_F(PickupMergeTest, SquaresGrowOnlyUpToTheLargestMergeDistance) {
    Cap(ItemType::Coin, 0);
    merger->rules.maxMergeDistance = 8;
    // 3 units apart: merged at the 4-unit pass. 40 units from anything: never.
    for (Vector2 at : {Vector2{41, 1}, Vector2{43, 3}, Vector2{81, 1}, Vector2{121, 1}})
        Place(ItemType::Coin, at);
    // Only the pair at 41 and 43 joins. The other two coins remain single, so four coins become
    // three with the same total value.
    EXPECT_EQ(merger->Sweep(), 1);
    EXPECT_EQ(Lying(ItemType::Coin).size(), 3u);
    EXPECT_EQ(ValueLying(ItemType::Coin), 4);
}

TEST_F(PickupMergeTest, TheMergerSweepsByItselfOnGameTime) {
    Cap(ItemType::Coin, 0);
    Place(ItemType::Coin, {40, 0});
    Place(ItemType::Coin, {40.5f, 0.5f});
    // With an interval of 1 s, the checks at 0.5 s and 1.1 s lie on either side of the first
    // automatic sweep.
    RunFor(0.5);
    EXPECT_EQ(Lying(ItemType::Coin).size(), 2u);
    RunFor(0.6);
    EXPECT_EQ(Lying(ItemType::Coin).size(), 1u);
    nlohmann::json report = PickupMerger::ReportJson();
    EXPECT_EQ(report["merged"]["Coin"], 1);
    EXPECT_GE(report["in_play_peak"].get<int>(), 2);
}

// [SECTION] The rules file

struct RulesCase {
    const char* name;
    const char* text;
    // Compared as a whole line, so the wording, the file name and the path to the field are all
    // fixed by these cases.
    const char* error; // the one expected line; empty for none
};

class MergeRules : public ::testing::TestWithParam<RulesCase> {};

// CoinBag has a cap of 0 on purpose: the kind is named and therefore merges, which differs from a
// kind left out.
constexpr const char* kGoodRules = R"({"sweepInterval": 1, "offScreenMargin": 4, "mergeDistance": 2,
    "maxMergeDistance": 64, "kinds": {"EXP_Green_S": {"farCap": 48}, "CoinBag": {"farCap": 0}}})";

TEST_P(MergeRules, AreReadOrRefusedNamingFileRecordAndField) {
    PickupMergeRules rules;
    std::vector<DataError> errors =
        PickupMergeRules::Read(DataFile::Parse("data/pickup_merge.json", GetParam().text), rules);
    if (std::string(GetParam().error).empty()) {
        for (const DataError& e : errors)
            ADD_FAILURE() << e.ToString();
        EXPECT_EQ(rules.farCap[size_t(ItemType::EXP_Green_S)], 48);
        EXPECT_TRUE(rules.Merges(ItemType::CoinBag));
        EXPECT_FALSE(rules.Merges(ItemType::Coin)) << "a kind not named never merges";
        return;
    }
    // One fault must give exactly one error. A bad record may not cause follow-up complaints about
    // the same field or the rest of the file.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), GetParam().error);
}

// Each refused text departs from valid rules in a single place, so its one error can be traced to
// that change. An empty "kinds" is itself accepted, as the last three cases rely on it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeRules,
    ::testing::Values(
        RulesCase{"Good", kGoodRules, ""},
        RulesCase{"NotAKind",
                  R"({"sweepInterval": 1, "offScreenMargin": 4, "mergeDistance": 2, "maxMergeDistance": 64,
                      "kinds": {"Gem": {"farCap": 4}}})",
                  "data/pickup_merge.json: kinds.Gem: not a pickup kind"},
        RulesCase{"AKindWithoutASummableValue",
                  R"({"sweepInterval": 1, "offScreenMargin": 4, "mergeDistance": 2, "maxMergeDistance": 64,
                      "kinds": {"Blood": {"farCap": 4}}})",
                  "data/pickup_merge.json: kinds.Blood: only droplets and coins carry a value that can be summed"},
        RulesCase{"NegativeCap",
                  R"({"sweepInterval": 1, "offScreenMargin": 4, "mergeDistance": 2, "maxMergeDistance": 64,
                      "kinds": {"Coin": {"farCap": -1}}})",
                  "data/pickup_merge.json: kinds.Coin.farCap: expected an integer from 0 to 100000, got -1"},
        RulesCase{"MissingCap",
                  R"({"sweepInterval": 1, "offScreenMargin": 4, "mergeDistance": 2, "maxMergeDistance": 64,
                      "kinds": {"Coin": {}}})",
                  "data/pickup_merge.json: kinds.Coin.farCap: missing field"},
        RulesCase{"LargestDistanceBelowTheFirst",
                  R"({"sweepInterval": 1, "offScreenMargin": 4, "mergeDistance": 8, "maxMergeDistance": 4,
                      "kinds": {}})",
                  "data/pickup_merge.json: maxMergeDistance: must not be less than mergeDistance"},
        RulesCase{"SweepTooOften",
                  R"({"sweepInterval": 0, "offScreenMargin": 4, "mergeDistance": 2, "maxMergeDistance": 64,
                      "kinds": {}})",
                  "data/pickup_merge.json: sweepInterval: expected a number from 0.1 to 60, got 0"},
        RulesCase{"UnknownField",
                  R"({"sweepInterval": 1, "offScreenMargin": 4, "mergeDistance": 2, "maxMergeDistance": 64,
                      "kinds": {}, "farCap": 3})",
                  "data/pickup_merge.json: farCap: unknown field"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace horde::test
