// Drop tables and the pickups the map lays out: table draws (seeded), the
// data files, wooden chests breaking and leaving with their tile, and the
// droplet trickle, the around-screen spawners and the tile spawners on their
// timers and spots.
#include "PickupTestSupport.h"

#include "pickups/WoodenChestItem.h"
#include "platform/data/DataFile.h"
#include "run/DigitalClock.h"
#include "run/MapController2.h"
#include "scenarios/SpawnEnemyScreen.h"

namespace horde::test {
namespace {

// Searches the whole rendered error, so a test can ask for a quoted value, a field name or part of
// the message. One match among the errors is enough; other errors beside it go unnoticed.
bool HasError(const std::vector<DataError>& errors, const std::string& text) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const DataError& e) { return e.ToString().find(text) != std::string::npos; });
}

// [SECTION] Drop-table draws

struct PickCase {
    float roll;
    const char* expected; // nullptr: nothing drops
};

// Turns a null draw into the word "nothing", so a miss compares and prints like a kind's name.
std::string Picked(const ItemDrop* d) { return d ? std::string(ItemTypeName(d->itemType)) : "nothing"; }

// The running sums are 30 and 40, and a sum equal to the roll still counts as reached: 30 is a
// coin, 30.01 passes on to the bomb, and 40.01 lies beyond both entries and gives null.
TEST(DropTableTest, ADrawTakesTheFirstEntryWhoseRunningSumReachesIt) {
    DropItem table;
    table.itemDropList = {{ItemType::Coin, 30}, {ItemType::Bomb, 10}};
    const PickCase cases[] = {{0, "Coin"},  {15, "Coin"},      {30, "Coin"},  {30.01f, "Bomb"},
                              {40, "Bomb"}, {40.01f, nullptr}, {100, nullptr}};
    for (const PickCase& c : cases)
        EXPECT_EQ(Picked(table.Pick(c.roll)), c.expected ? c.expected : "nothing") << "roll " << c.roll;
    // A roll of 0 is the easiest to satisfy, so null here shows that an empty list has no fallback
    // entry.
    table.itemDropList.clear();
    EXPECT_EQ(table.Pick(0), nullptr);
}

// The same inclusive rule for the map's spot table. The sums are 5, 10 and 30, so 5 is still a
// bomb, 5.01 a magnet, 10.01 a coin, and anything above 30 leaves the spot empty.
TEST(DropTableTest, ASpotTableRollsByCumulativeChances) {
    SpawnItemOnMap spots;
    spots.spawnItemData.spawnItemElements = {{ItemType::Bomb, 5}, {ItemType::Magnet, 5}, {ItemType::Coin, 20}};
    const std::pair<float, std::string> cases[] = {{0, "Bomb"},         {5, "Bomb"},      {5.01f, "Magnet"},
                                                   {10, "Magnet"},      {10.01f, "Coin"}, {30, "Coin"},
                                                   {30.01f, "nothing"}, {100, "nothing"}};
    for (const auto& [roll, expected] : cases) {
        const SpawnItemElement* e = spots.Pick(roll);
        EXPECT_EQ(e ? std::string(ItemTypeName(e->itemType)) : "nothing", expected) << "roll " << roll;
    }
}

class DropScene : public PickupScene {
protected:
    DropScene() {
        BuildSpawner();
        BuildHero({300, 300}); // far away: nothing here is collected
    }
};

// Counts the outcome of many seeded draws from a table that sums to 40. No frames run between
// draws, so the pools' active counts change only through the drops themselves.
TEST_F(DropScene, ATableBelowOneHundredSometimesDropsNothing) {
    auto* owner = GameObject::Create("owner");
    owner->transform().SetPosition({10, -4});
    auto* drop = owner->AddComponent<DropItem>();
    drop->itemDropList = {{ItemType::Coin, 30}, {ItemType::Bomb, 10}};
    drop->spread = 1;
    // A fixed seed makes the counts below repeatable, so the tolerances cannot fail now and then
    // by chance.
    Random::Seed(99);
    const int draws = 1000;
    int nothing = 0;
    for (int i = 0; i < draws; ++i) {
        // A draw reports its result only through the pools. The difference in the two active
        // counts tells whether it laid a pickup, and both kinds are summed since either may come.
        int before = spawner->CoinItemPool()->GetActiveCount() + spawner->BombItemPool()->GetActiveCount();
        drop->Drop();
        int after = spawner->CoinItemPool()->GetActiveCount() + spawner->BombItemPool()->GetActiveCount();
        ASSERT_LE(after - before, 1) << "one draw drops at most one pickup";
        if (after == before) {
            ++nothing;
            // Having dropped nothing must agree with the roll: 30 + 10 reaches 40, so only a roll
            // above 40 may end here.
            EXPECT_GT(drop->randomPercent, 40.0f);
        } else {
            // The spread is checked on each axis separately, so the pickup may lie anywhere in a
            // square reaching 1 to each side of the owner, corners included.
            Vector2 off = drop->randomPosition - Vector2{10, -4};
            EXPECT_LE(std::fabs(off.x), 1.0f);
            EXPECT_LE(std::fabs(off.y), 1.0f);
        }
    }
    int coins = spawner->CoinItemPool()->GetActiveCount();
    int bombs = spawner->BombItemPool()->GetActiveCount();
    EXPECT_EQ(coins + bombs + nothing, draws);
    // Of 1000 draws, 60% should give nothing, 30% a coin and 10% a bomb. The margins are more than
    // three standard deviations wide; for the empty draws one deviation is about 15.5.
    EXPECT_NEAR(nothing, 600, 60);
    EXPECT_NEAR(coins, 300, 50);
    EXPECT_NEAR(bombs, 100, 35);

    // The same seed gives the same draws.
    std::vector<float> first, second;
    // Both passes seed again before drawing, so the twenty rolls must match whatever was drawn
    // earlier in this test.
    for (auto* out : {&first, &second}) {
        Random::Seed(7);
        for (int i = 0; i < 20; ++i) {
            drop->Drop();
            out->push_back(drop->randomPercent);
        }
    }
    EXPECT_EQ(first, second);
}

TEST_F(DropScene, AKindOutsideTheListDropsNothing) {
    auto* drop = GameObject::Create("owner")->AddComponent<DropItem>();
    // A number cast to a kind that the list lacks must give null. The magnet after it shows that
    // this null comes from the kind and not from a scene unable to spawn.
    EXPECT_EQ(drop->SpawnItem(ItemType(42)), nullptr);
    EXPECT_NE(drop->SpawnItem(ItemType::Magnet), nullptr);
}

// [SECTION] Data files

TEST(DropDataTest, TheShippedFilesLoadCleanAndNameEveryTable) {
    DropTables tables;
    auto errors = DropTables::Read(DataFile::Load(HORDE_SOURCE_DATA_DIR, DropTables::kFile), tables);
    for (const DataError& e : errors)
        ADD_FAILURE() << e.ToString();
    // Looking up each required name catches a table that is absent, and the sum check catches one
    // whose last entries a roll of up to 100 could never fully reach.
    for (const std::string& name : DropTables::RequiredNames()) {
        const DropTable* t = tables.Find(name);
        ASSERT_NE(t, nullptr) << name;
        float total = 0;
        for (const ItemDrop& d : t->itemDropList)
            total += d.dropChancePercent;
        EXPECT_LE(total, 100.0f) << name;
    }
    MapPickupData pickups;
    for (const DataError& e : MapPickupData::Read(DataFile::Load(HORDE_SOURCE_DATA_DIR, MapPickupData::kFile), pickups))
        ADD_FAILURE() << e.ToString();
    EXPECT_FALSE(pickups.aroundScreen.empty());
}

// One reading must gather several faults instead of stopping at the first. The sum exceeds 100
// only as 70 + 50, so the percentage of the unknown "Gem" still counts although its kind is
// refused.
TEST(DropDataTest, BadRecordsAreNamed) {
    DropTables tables;
    auto errors = DropTables::Read(DataFile::Parse("data/drops.json", R"({"tables": {"SCR001": {"itemDropList": [
        {"itemType": "Gem", "dropChancePercent": 70}, {"itemType": "Coin", "dropChancePercent": 50},
        {"itemType": "Bomb", "dropChance": 5}]}}})"),
                                   tables);
    EXPECT_TRUE(HasError(errors, "\"Gem\"")) << errors.size();
    EXPECT_TRUE(HasError(errors, "more than 100"));
    EXPECT_TRUE(HasError(errors, "dropChance"));
    EXPECT_TRUE(HasError(errors, "missing table \"SCR002\""));

    MapPickupData pickups;
    errors = MapPickupData::Read(DataFile::Parse("data/map_pickups.json", R"({
        "spawnExpByTime": {"timeStopSpawn": 60},
        "spawnItemAroundScreen": [{"itemType": "Magnet", "minTime": 10, "maxTime": 5, "minItemNumber": 3, "maxItemNumber": 1}],
        "spawnItemOnMap": {"spawnItemElements": [{"itemType": "Coin", "dropPercent": 80}, {"itemType": "Bomb", "dropPercent": 30}]},
        "spawnExpOnMap": {"spawnDuration": 100, "minExpOnMap": 3, "maxExpOnMap": 8}})"),
                                 pickups);
    // The ranges run backwards in both pairs, 10 to 5 for the time and 3 to 1 for the count, while
    // the spot chances add up to 80 + 30 = 110.
    EXPECT_TRUE(HasError(errors, "maxTime: must not be less than minTime"));
    EXPECT_TRUE(HasError(errors, "maxItemNumber: must not be less"));
    EXPECT_TRUE(HasError(errors, "more than 100"));
}

// [SECTION] Wooden chests

TEST_F(DropScene, OneHitOfAnySizeBreaksAChestWithOneDraw) {
    auto* chest = Place<WoodenChestItem>(ItemType::Chest_Wood, {50, 50});
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(chest->dropItem, nullptr);
    EXPECT_FALSE(chest->dropItem->itemDropList.empty()) << "the Chest_Wood table";
    // Replacing the table with a certain coin makes the single draw visible as exactly one active
    // coin.
    chest->dropItem->itemDropList = {{ItemType::Coin, 100}};
    chest->DealDamage(1);
    EXPECT_FALSE(InPlay(chest));
    EXPECT_EQ(spawner->CoinItemPool()->GetActiveCount(), 1);
    chest->DealDamage(500); // a second hit in the same step finds it broken
    EXPECT_EQ(spawner->CoinItemPool()->GetActiveCount(), 1);
    // A broken chest goes back to its pool, which is why the pointer can still be used for the
    // second hit above. The count of one shows that it was not returned twice.
    EXPECT_EQ(spawner->WoodChestItemPool()->GetInactiveCount(), 1);
}

// The chest stands 2 units above the hero, within the central blast's radius of 3, and is broken
// by the blast alone.
TEST_F(DropScene, ABombBlastBreaksAChestOnTheEnemyLayer) {
    auto* chest = Place<WoodenChestItem>(ItemType::Chest_Wood, {300, 302});
    chest->dropItem->itemDropList = {{ItemType::CoinThree, 100}};
    Place(ItemType::Bomb, {300.3f, 300});
    RunFor(2);
    EXPECT_FALSE(InPlay(chest));
    // Counts all copies in the pool, not just active ones, so the coin is still seen if the hero
    // has picked it up by now.
    EXPECT_EQ(spawner->ThreeCoinItemPool()->GetAllCount(), 1);
}

// [SECTION] Tiles

class TileScene : public PickupScene {
protected:
    // Offsets from the tile's centre, so a test finds a spot in the world by adding the position
    // at which it lays the tile.
    static constexpr Vector2 kSpots[4] = {{0, 6}, {0, -6}, {-6, 0}, {6, 0}};

    // Sets the shared pickup data before any tile is made, then registers a bare 20 by 20 tile
    // with the four spots. An empty element list leaves the spots unused, and withExp turns the
    // droplets on or off.
    void Build(std::vector<SpawnItemElement> elements, bool withExp) {
        MapPickupData& data = MapPickupData::Global();
        data.onMap.spawnItemElements = std::move(elements);
        data.expOnTiles = withExp;
        data.minExpOnMap = 3;
        data.maxExpOnMap = 8;
        data.spawnDuration = 100;
        Templates::Register(kTileTemplate, [] {
            auto* o = GameObject::Create("tile");
            o->SetLayer(LayerMask::NameToLayer("MapSensor"));
            auto* area = o->AddComponent<BoxCollider2D>(Vector2{20, 20});
            area->SetTrigger(true);
            auto* map = o->AddComponent<MapController2>();
            map->configVector = {20, 20};
            map->mapLayer = LayerMask::GetMask("MapSensor");
            map->playerLayer = LayerMask::GetMask("Hero");
            map->woodChestLayer = LayerMask::GetMask("Pickup");
            map->mapCollider = area;
            map->mapBoundTop = map->mapBoundLeft = map->mapBoundRight = map->mapBoundBottom = 1.5f;
            auto* spots = GameObject::Create(MapController2::kSpawnPointsName, &o->transform());
            for (Vector2 at : kSpots)
                GameObject::Create("spot", &spots->transform())->transform().SetLocalPosition(at);
            AddMapPickups(*map);
            return o;
        });
        BuildSpawner(true);
        BuildHero({300, 300});
    }

    // The tile leaves the pool before it is given its place. Pickups are laid half a second later,
    // so they appear where the tile was moved to.
    MapController2* Lay(Vector2 at) {
        auto* tile = dynamic_cast<MapController2*>(spawner->GetMapPoolByGUID(kTileGuid)->Get());
        tile->transform().SetPosition(at);
        return tile;
    }
};

TEST_F(TileScene, ChestsAreLaidOnFreeSpotsHalfASecondLaterAndLeaveWithTheirTile) {
    Build({{ItemType::Chest_Wood, 100}}, false);
    Pool* chests = spawner->WoodChestItemPool();
    auto* coin = Place(ItemType::Coin, Vector2{40, 0} + kSpots[3]); // a spot already holding a pickup
    MapController2* tile = Lay({40, 0});
    // The two runs stop at 0.4 s and 0.6 s, on either side of the half-second delay.
    RunFor(0.4);
    EXPECT_EQ(chests->GetActiveCount(), 0);
    RunFor(0.2);
    // Three of the four spots get a chest, as the coin holds the right-hand one at (46, 0).
    EXPECT_EQ(chests->GetActiveCount(), 3);
    EXPECT_EQ(tile->AttachedCount(), 3u);
    EXPECT_TRUE(InPlay(coin));
    EXPECT_EQ(coin->transform().position(), Vector2(46, 0));

    tile->DestroyByPool();
    EXPECT_EQ(chests->GetActiveCount(), 0) << "the chests went with the tile";
    EXPECT_EQ(chests->GetInactiveCount(), 3);
    EXPECT_TRUE(InPlay(coin)) << "other pickups stay";

    // Laid again elsewhere: the same copy fills its spots there.
    MapController2* again = Lay({-40, 0});
    EXPECT_EQ(again, tile);
    RunFor(0.6);
    // All four spots are free here. Three chests come out of the pool and one more is made, which
    // is why the total is four and not seven.
    EXPECT_EQ(chests->GetActiveCount(), 4);
    EXPECT_EQ(chests->GetAllCount(), 4) << "the released chests were reused";
}

TEST_F(TileScene, DropletsFillATileWithNoneUntilTheClockPassesTheDuration) {
    Build({}, true);
    Pool* droplets = spawner->ItemGreenExpSPool();
    MapController2* tile = Lay({0, 40});
    RunFor(0.6);
    int laid = droplets->GetActiveCount();
    EXPECT_GE(laid, 3);
    // The upper limit is exclusive: with 3 and 8 set, a tile gets 3 to 7 droplets.
    EXPECT_LT(laid, 8);
    Rect r = tile->WorldRect();
    std::vector<Collider2D*> found;
    // The area is inset by 1.4, slightly less than the tile's bound of 1.5 to leave some slack.
    // Finding as many droplets here as are active means none lies outside.
    Physics2D::OverlapAreaAll({r.x + 1.4f, r.y + 1.4f}, {r.x + r.width - 1.4f, r.y + r.height - 1.4f},
                              LayerMask::GetMask("Pickup"), found);
    EXPECT_EQ(int(found.size()), laid) << "inside the tile's bounds";

    // Laid again with droplets still on it: none added.
    tile->DestroyByPool();
    MapController2* again = Lay({0, 40});
    RunFor(0.6);
    // An unchanged count shows two things: the droplets stayed when their tile was released, and
    // the new tile added none to them.
    EXPECT_EQ(droplets->GetActiveCount(), laid);

    // Once the clock has passed the duration, a fresh tile gets nothing.
    DigitalClock::OnTimeChangeBySecond.Raise(101);
    again->DestroyByPool();
    // This place has never held droplets, so only the clock, at 101 against a duration of 100, can
    // be what keeps it empty.
    Lay({0, -40});
    RunFor(0.6);
    EXPECT_EQ(droplets->GetActiveCount(), laid);
}

TEST_F(TileScene, OtherPickupsOnATileDoNotCountAsDroplets) {
    // Coins and chests lie on the same layer as droplets; only droplets keep a tile from getting more.
    Build({}, true);
    Pool* droplets = spawner->ItemGreenExpSPool();
    // Both pickups must lie on their spots before the tile is laid, because the tile looks for
    // droplets when its delay ends.
    auto* coin = Place(ItemType::Coin, Vector2{0, 40} + kSpots[0]);
    auto* chest = Place<Poolable>(ItemType::Chest_Wood, Vector2{0, 40} + kSpots[1]);
    Lay({0, 40});
    RunFor(0.6);
    EXPECT_GE(droplets->GetActiveCount(), 3);
    EXPECT_TRUE(InPlay(coin));
    EXPECT_TRUE(InPlay(chest));
}

// [SECTION] Spawners of the run scene

TEST_F(DropScene, TheTrickleScattersTwentyThenOneASecondUntilItsStopTime) {
    BuildCamera({300, 300});
    picker->SetEnabled(false); // count what is laid, not what is collected
    auto* trickle = GameObject::Create("SpawnExpByTime")->AddComponent<SpawnExpByTime>();
    // Stops before the droplets' first life checks (45 s), so every one laid is still there.
    trickle->timeStopSpawn = 40;
    Frames(1);
    Pool* droplets = spawner->ItemGreenExpSPool();
    ASSERT_EQ(droplets->GetActiveCount(), 20);
    // The droplets were placed in this very frame; the physics query needs their new positions
    // brought over first.
    Physics2D::SyncTransforms();
    std::vector<Collider2D*> near;
    Physics2D::OverlapCircleAll({300, 300}, 7.3f, LayerMask::GetMask("Pickup"), near);
    EXPECT_EQ(near.size(), 20u) << "the starting scatter lies within 7 of the hero";
    RunFor(20);
    EXPECT_NEAR(droplets->GetActiveCount(), 20 + 20, 1);
    // This ends about 43 s in, past the stop at 40. The first 20 plus one a second gives 59 or 60,
    // depending on whether the last tick falls just before the stop.
    RunFor(23);
    int total = droplets->GetActiveCount();
    EXPECT_TRUE(total == 59 || total == 60) << total;
    EXPECT_FALSE(trickle->IsInvoking(SpawnExpByTime::kSpawnExpAroundPlayerScreen));
}

struct AroundCase {
    int min, max;
    int lowest, highest; // items per spawn
};

class AroundScreen : public DropScene, public ::testing::WithParamInterface<AroundCase> {};

TEST_P(AroundScreen, PlacesItsCountJustBeyondTheScreenOnItsTimer) {
    BuildCamera({300, 300});
    picker->SetEnabled(false);
    auto* holder = GameObject::Create("spawner");
    auto* screen = holder->AddComponent<SpawnEnemyScreen>();
    screen->LayOutMarkers();
    auto* around = holder->AddComponent<SpawnItemAroundScreen>();
    // Equal limits turn the random wait into a fixed 5 s.
    around->minTime = around->maxTime = 5;
    around->itemType = ItemType::Magnet;
    around->minItemNumber = GetParam().min;
    around->maxItemNumber = GetParam().max;
    around->spawnScreen = screen;
    Pool* magnets = spawner->MagnetItemPool();
    // Stopping just short of the first spawn puts one spawn in each later 5 s window: those due at
    // 5, 10 and 15 s fall in windows ending at 9.9, 14.9 and 19.9 s.
    RunFor(4.9);
    EXPECT_EQ(magnets->GetActiveCount(), 0);
    std::vector<int> perSpawn;
    for (int i = 0; i < 3; ++i) {
        int before = magnets->GetActiveCount();
        RunFor(5);
        perSpawn.push_back(magnets->GetActiveCount() - before);
    }
    for (int n : perSpawn) {
        EXPECT_GE(n, GetParam().lowest);
        EXPECT_LE(n, GetParam().highest);
    }
    Rect view = Camera::main()->VisibleWorldRect();
    std::vector<Collider2D*> onScreen;
    // The query finds colliders that merely overlap the view, so an empty result means that no
    // magnet even touches the screen's edge.
    Physics2D::OverlapAreaAll(view.Min(), view.Max(), LayerMask::GetMask("Pickup"), onScreen);
    EXPECT_TRUE(onScreen.empty()) << "they arrive from beyond the edge";
}

// The upper count is exclusive: 1 to 2 always gives one item, 2 to 2 gives none, and 2 to 5 gives
// two to four.
INSTANTIATE_TEST_SUITE_P(Counts, AroundScreen,
                         ::testing::Values(AroundCase{1, 2, 1, 1}, AroundCase{2, 2, 0, 0}, AroundCase{2, 5, 2, 4}));

} // namespace
} // namespace horde::test
