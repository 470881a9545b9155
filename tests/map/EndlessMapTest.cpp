// The endless ground: the first tile, neighbours laid when the hero walks in,
// no second tile on a taken spot, release of tiles left behind (with their
// chests), tiles reused from the pool of their own key, and a long walk that
// keeps the number of tiles bounded.
#include <algorithm>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "map/MapTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "services/HandleFireBase.h"

namespace horde::test {
namespace {

using Cell = std::pair<int, int>;

// Drops the counts and keeps only the keys, so comparing the result with Block tells which cells
// are covered but hides a stack of two tiles in one cell. Tests that care about duplicates check
// the counts as well.
std::set<Cell> Cells(const std::map<Cell, int>& counted) {
    std::set<Cell> out;
    for (auto& [cell, n] : counted)
        out.insert(cell);
    return out;
}

// The 3 x 3 square of cells around a centre, with the centre included: Block(1, 0) runs from (0,
// -1) to (2, 1), nine cells. This is the ground expected once the hero has entered the tile at
// (cx, cy).
std::set<Cell> Block(int cx, int cy) {
    std::set<Cell> out;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            out.insert({cx + dx, cy + dy});
    return out;
}

// Adds a record of enter events to the map fixture. The event is static and shared by every tile,
// so tests that look at one phase clear raisedBy first.
class EndlessMap : public MapFixture {
protected:
    // Counts OnPlayerEnterMap and remembers which tile raised it.
    std::vector<MapController2*> raisedBy;
    // The callback captures this and writes to raisedBy, so listen has to stay declared after the
    // vector: members are destroyed in reverse order, which keeps the vector alive longer than the
    // subscription.
    Subscription listen =
        MapController2::OnPlayerEnterMap.Subscribe([this](MapController2* t) { raisedBy.push_back(t); });
};

// [SECTION] Laying neighbours

TEST_F(EndlessMap, TheHeroInTheFirstTileLaysItsEightNeighboursOneTileAway) {
    BuildSpawner();
    MakeHero({1, 2});
    MapController2* first = LayTile(1);
    ASSERT_NE(first, nullptr);
    Steps(2);

    auto cells = TilesByCell();
    // Set equality fails for a missing cell and for an extra one, so it also proves that the new
    // neighbours did not go on to lay neighbours of their own.
    EXPECT_EQ(Cells(cells), Block(0, 0));
    for (auto& [cell, n] : cells)
        EXPECT_EQ(n, 1) << "cell " << cell.first << "," << cell.second;
    // Eight and not nine: the first tile is placed by LayTile, which raises nothing, and only the
    // tiles laid through its sensors count.
    ASSERT_EQ(raisedBy.size(), 8u) << "one raise per tile laid";
    for (MapController2* t : raisedBy)
        EXPECT_EQ(t, first) << "the payload is the entered tile";
    // The sensors are walked in order: the last one laid is the bottom-right neighbour.
    ASSERT_NE(first->tmpMap.Get(), nullptr);
    EXPECT_EQ(first->tmpMap->transform().position(), (Vector2{20, -20}));
    for (MapController2* t : MapController2::ActiveTiles())
        EXPECT_EQ(t->Guid(), "Ground_Map_1");
}

TEST_F(EndlessMap, WalkingIntoANeighbourLaysOnlyTheMissingColumnAndComingBackLaysNothing) {
    struct Case {
        const char* name;
        Vector2 walk;
        std::vector<Cell> entered; // the tiles walked into, in cells
        size_t expectRaised;       // tiles laid by entering them
    };
    // Tiles are 20 wide and centred on their cell, so the first border lies at 10 and a walk of 12
    // ends in the next tile. That tile's block shares six of its nine cells with Block(0, 0),
    // which leaves three to lay.
    const Case cases[] = {
        {"right", {12, 0}, {{1, 0}}, 3},
        {"up", {0, 12}, {{0, 1}}, 3},
        {"down", {0, -12}, {{0, -1}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local; // a fresh scene per case
        BuildSpawner();
        WalkingHero* hero = MakeHero();
        LayTile(1);
        Steps(2);
        // Forgets the eight raises from the first tile, so that the count below covers the walk
        // alone.
        raisedBy.clear();
        Walk(hero, c.walk);
        Steps(2);
        auto cells = TilesByCell();
        // The expected ground is the union of both blocks, because nothing is released yet: from
        // (12, 0) the farthest old tiles, at (-20, 20) and (-20, -20), are about 37.7 away, less
        // than the release distance of 42.43.
        std::set<Cell> expected = Block(0, 0);
        for (Cell e : c.entered)
            for (Cell cell : Block(e.first, e.second))
                expected.insert(cell);
        EXPECT_EQ(Cells(cells), expected);
        for (auto& [cell, n] : cells)
            EXPECT_EQ(n, 1) << "no second tile in cell " << cell.first << "," << cell.second;
        EXPECT_EQ(raisedBy.size(), c.expectRaised);

        raisedBy.clear();
        Walk(hero, -c.walk);
        Steps(2);
        EXPECT_TRUE(raisedBy.empty()) << "every neighbour of the first tile exists: nothing to lay";
        // The far column stays although, back at the origin, its corner tiles at (40, 20) and (40,
        // -20) are about 44.7 away. Distances are checked when the enter event is raised, and a
        // walk back that lays nothing raises none.
        EXPECT_EQ(Cells(TilesByCell()), expected);
    }
}

TEST_F(EndlessMap, ASensorOnATakenSpotLaysNoSecondTileEvenInsideTheSameStep) {
    BuildSpawner();
    MakeHero({0, 0});
    // The neighbour to the right is laid by hand in the same frame as the first
    // tile: its collider is not in the physics world before the hero's enter
    // callbacks run, and the first tile must still see the spot as taken.
    MapController2* first = LayTile(1);
    MapController2* right = LayTile(1, {20, 0});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(right, nullptr);
    Steps(2);
    auto cells = TilesByCell();
    // Two tiles here would mean that the first tile's right sensor missed the one laid by hand.
    EXPECT_EQ(cells[Cell(1, 0)], 1);
    EXPECT_EQ(Cells(cells), Block(0, 0));
    // Eight neighbours less the one already in place. The hero at the origin does not reach the
    // right tile, so that tile lays nothing either.
    EXPECT_EQ(raisedBy.size(), 7u);
}

TEST_F(EndlessMap, SomethingOtherThanTheHeroEnteringATileLaysNothing) {
    BuildSpawner();
    MapController2* first = LayTile(1);
    Engine::Current().BeginConstruction();
    auto* stranger = GameObject::Create("Enemy");
    stranger->SetLayer(LayerMask::NameToLayer("Enemy"));
    stranger->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
    stranger->AddComponent<CircleCollider2D>(0.5f);
    Engine::Current().EndConstruction();
    Collider2D* collider = stranger->GetComponent<Collider2D>();
    // The handler is called directly, so the result does not depend on which layers the physics
    // lets touch: the tile itself has to turn away a collider that is not the hero's.
    first->OnTriggerEnter2D(*collider);
    Steps(2);
    EXPECT_EQ(MapController2::ActiveTiles().size(), 1u);
    EXPECT_TRUE(raisedBy.empty());
}

// [SECTION] Releasing tiles left behind

TEST_F(EndlessMap, ATileGoesBackToItsPoolOnlyBeyondOneAndAHalfDiagonals) {
    struct Case {
        const char* name;
        Vector2 hero;
        bool released;
    };
    // The middle cases sit 0.01 on either side of the limit to pin it down. The last one is about
    // 56.57 away, so it checks that the distance is straight-line and not per axis.
    const Case cases[] = {
        {"near", {10, 10}, false},
        {"just inside", {kReleaseDistance - 0.01f, 0}, false},
        {"just beyond", {kReleaseDistance + 0.01f, 0}, true},
        {"far on a diagonal", {40, -40}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        BuildSpawner();
        WalkingHero* hero = MakeHero({200, 200}); // away from the tile: no trigger
        MapController2* tile = LayTile(1);
        ASSERT_NE(tile, nullptr);
        // Despite its name the field already holds the factor of one and a half: a 20 x 20 tile
        // has a diagonal of about 28.28, and 1.5 times that is 42.43.
        EXPECT_NEAR(tile->mapDiagonalLineLength, kReleaseDistance, 1e-4f);
        // The hero is moved and the event raised by hand with no step in between, so physics
        // cannot report an entry and lay neighbours, which would disturb the pool counts.
        hero->transform().SetPosition(c.hero);
        Pool* pool = Spawner::Instance()->GetMapPoolByGUID("Ground_Map_1");
        // The tile is its own payload here, and the cases beyond the limit still expect it to go:
        // being the entered tile does not exempt it from the distance check.
        MapController2::OnPlayerEnterMap.Raise(tile);
        // The tile lies at the origin, so the length of the hero's position is the distance to its
        // centre.
        EXPECT_NEAR(tile->distanceToCenterPlayer, c.hero.Magnitude(), 1e-4f);
        EXPECT_EQ(!tile->gameObject().activeSelf(), c.released);
        EXPECT_EQ(pool->GetInactiveCount(), c.released ? 1 : 0);
        // Far away now: a tile still in play goes, a released one is not released twice.
        hero->transform().SetPosition({1000, 0});
        MapController2::OnPlayerEnterMap.Raise(tile);
        EXPECT_EQ(pool->GetInactiveCount(), 1);
    }
}

// Distance alone does not decide a release: a tile next to the entered one is kept even beyond the
// limit. Otherwise a hero coming in over a corner would lose a neighbour that the entered tile
// needs.
TEST_F(EndlessMap, TheEnteredTilesOwnNeighboursStayWhenTheHeroComesInOverACorner) {
    BuildSpawner();
    WalkingHero* hero = MakeHero({500, 500});
    MapController2* entered = LayTile(1);
    MapController2* opposite = LayTile(1, {-20, -20}); // the diagonal neighbour across from the corner
    MapController2* beyond = LayTile(1, {-40, 0});     // two tiles away
    // Just outside the entered tile's top-right corner, still touching it: 42.85 from the opposite neighbour.
    hero->transform().SetPosition({10.3f, 10.3f});
    MapController2::OnPlayerEnterMap.Raise(entered);
    // Shows that the case is a real one: by distance alone this tile would go, 30.3 on each axis
    // giving about 42.85.
    EXPECT_GT(opposite->distanceToCenterPlayer, kReleaseDistance);
    EXPECT_TRUE(opposite->gameObject().activeSelf());
    EXPECT_TRUE(entered->gameObject().activeSelf());
    EXPECT_FALSE(beyond->gameObject().activeSelf());
    // Entering somewhere else, the same tile goes.
    MapController2* elsewhere = LayTile(1, {20, 20});
    // The hero has not moved, so the distance is still 42.85 and only the payload differs. Seen
    // from (20, 20) the tile at (-20, -20) is two cells away on both axes, no longer a neighbour,
    // and the distance rule applies.
    MapController2::OnPlayerEnterMap.Raise(elsewhere);
    EXPECT_FALSE(opposite->gameObject().activeSelf());
}

TEST_F(EndlessMap, TilesLeftBehindAreReleasedWhenANewTileIsLaidAndReusedAhead) {
    BuildSpawner();
    WalkingHero* hero = MakeHero();
    LayTile(1);
    Steps(2);
    Pool* pool = Spawner::Instance()->GetMapPoolByGUID("Ground_Map_1");
    // The first tile and its eight neighbours, the starting point for the reuse check at the end.
    ASSERT_EQ(pool->GetAllCount(), 9);
    Walk(hero, {52, 0}); // into the second tile to the right
    Steps(2);
    auto cells = TilesByCell();
    for (int y = -1; y <= 1; ++y)
        EXPECT_EQ(cells.count({-1, y}), 0u) << "the left column is more than 42.43 behind";
    for (int y = -1; y <= 1; ++y)
        EXPECT_EQ(cells.count({3, y}), 1u) << "the column ahead is laid";
    for (MapController2* t : MapController2::ActiveTiles())
        EXPECT_LE(Vector2::Distance(t->transform().position(), hero->transform().position()), kReleaseDistance + 0.5f);
    // The columns at cells 2 and 3 take six more tiles. Without reuse the pool would have made at
    // least 15, so any smaller total means that released tiles came back into play.
    EXPECT_LT(pool->GetAllCount(), 9 + 6) << "released tiles were handed out again instead of new ones";
}

TEST_F(EndlessMap, AReleasedTileTakesItsChestsAndAttachedObjectsButNotOtherPickups) {
    Spawner* spawner = BuildSpawner();
    MakeHero({500, 500});
    MapController2* tile = LayTile(1, {40, 0});
    // The cast is unchecked, so the pool passed in must hand out TestPickup objects. The position
    // is set after Get, as a pooled object may still stand where it was last used.
    auto put = [](Pool* pool, Vector2 at) {
        auto* p = static_cast<TestPickup*>(pool->Get());
        p->transform().SetPosition(at);
        return p;
    };
    // The tile at (40, 0) covers x from 30 to 50 and y from -10 to 10. The first chest and the
    // first coin lie on it, the second chest lies off it, and the attached coin is far away, so
    // only its attachment can make it leave.
    TestPickup* chestOnTile = put(spawner->WoodChestItemPool(), {44, 3});
    TestPickup* chestElsewhere = put(spawner->WoodChestItemPool(), {80, 0});
    TestPickup* coinOnTile = put(spawner->CoinItemPool(), {38, -2});
    TestPickup* attached = put(spawner->CoinItemPool(), {300, 300});
    tile->AttachToMap(attached);
    Steps(1);

    tile->DestroyByPool();
    EXPECT_FALSE(tile->gameObject().activeSelf());
    EXPECT_FALSE(chestOnTile->gameObject().activeSelf()) << "a wooden chest on the tile leaves with it";
    EXPECT_EQ(spawner->WoodChestItemPool()->GetInactiveCount(), 1);
    EXPECT_TRUE(chestElsewhere->gameObject().activeSelf());
    EXPECT_TRUE(coinOnTile->gameObject().activeSelf()) << "only wooden chests are cleared";
    EXPECT_FALSE(attached->gameObject().activeSelf()) << "an attached object leaves with the tile";
    EXPECT_EQ(tile->AttachedCount(), 0u);

    // Releasing again does nothing more.
    tile->DestroyByPool();
    // The count must stay at one: a tile put into the pool twice could later be handed out twice
    // and stand in two places at once.
    EXPECT_EQ(Spawner::Instance()->GetMapPoolByGUID("Ground_Map_1")->GetInactiveCount(), 1);
}

// An attachment belongs to one life of a pooled object. The tile still has the coin on record from
// before its release, and the same address is now in use elsewhere, so comparing pointers alone
// would take away a coin that is no longer the tile's.
TEST_F(EndlessMap, AnAttachedObjectThatWasReusedElsewhereIsNotTakenAway) {
    Spawner* spawner = BuildSpawner();
    MakeHero({500, 500});
    MapController2* tile = LayTile(1);
    Pool* coins = spawner->CoinItemPool();
    auto* coin = static_cast<TestPickup*>(coins->Get());
    tile->AttachToMap(coin);
    coins->Release(coin);                                 // picked up...
    auto* again = static_cast<TestPickup*>(coins->Get()); // ...and handed out again somewhere else
    // The test rests on the pool returning the very same object. With a different one the last
    // check would say nothing about reuse.
    ASSERT_EQ(again, coin);
    tile->DestroyByPool();
    EXPECT_TRUE(coin->gameObject().activeSelf());
}

// [SECTION] Pools by key

TEST_F(EndlessMap, NeighboursComeFromThePoolOfTheTilesOwnKey) {
    PoolTable table = MapPoolTable();
    // Entry 1 keeps its template but gets another key, so code that looks up the pool by template
    // name finds no pool for this map.
    table.mapPools[1] = MapPool("Ground_Map_2", "desert-guid"); // a key that is not the template name
    BuildSpawner(table);
    ScratchDir dir;
    ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
    // The index counts from zero, so 1 selects the second row, whose template is Ground_Map_2. The
    // profile is opened first and the index stored before the steps that run the starter.
    DataSaved::Set_Loading_Map_Index(1);
    MapData maps;
    maps.maps.assign(10, Map{});
    for (int i = 0; i < 10; ++i)
        maps.maps[size_t(i)].mapTemplate = "Ground_Map_" + std::to_string(i + 1);
    MakeHero();
    Engine::Current().BeginConstruction();
    auto* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    auto* follow = cam->AddComponent<FollowCamera>();
    auto* starter = GameObject::Create("MapLoopInfinity")->AddComponent<MapLoopInfinity>();
    // The starter holds a plain pointer to this local table, so the table has to stay alive for as
    // long as steps are run. Both fields are set before EndConstruction, so they are in place when
    // the starter begins.
    starter->mapData = &maps;
    starter->followCamera = follow;
    Engine::Current().EndConstruction();
    Steps(3);

    EXPECT_EQ(starter->mapGUID, "desert-guid");
    Pool* desert = Spawner::Instance()->GetMapPoolByGUID("desert-guid");
    ASSERT_NE(desert, nullptr);
    // The starter's tile and the eight neighbours it lays all come from the pool with the changed
    // key.
    EXPECT_EQ(desert->GetActiveCount(), 9);
    // GetAllCount also includes inactive objects, so zero means that no tile was ever made in
    // these pools, not merely that none is in play.
    for (int n : {1, 3, 10})
        EXPECT_EQ(Spawner::Instance()->GetMapPoolByGUID("Ground_Map_" + std::to_string(n))->GetAllCount(), 0);
    for (MapController2* t : MapController2::ActiveTiles()) {
        EXPECT_EQ(t->Guid(), "desert-guid");
        EXPECT_EQ(t->gameObject().name(), "Ground_Map_2");
    }
    (void)Profile::Close();
}

// [SECTION] The starter

TEST_F(EndlessMap, TheStarterLaysTheProfilesMapAtTheOriginAndSetsTheDeadZone) {
    struct Case {
        const char* name;
        int profileIndex;
        size_t tableSize;
        bool camera;
        const char* expectTemplate; // nullptr: no tile
        int expectIndex;
    };
    // An index past the end is clamped to the last row, so 42 in a table of ten becomes 9. A
    // missing camera or an empty table gives no tile at all.
    const Case cases[] = {
        {"first map", 0, 10, true, "Ground_Map_1", 0},
        {"fourth map", 3, 10, true, "Ground_Map_4", 3},
        {"index past the table uses the last map", 42, 10, true, "Ground_Map_10", 9},
        {"no camera: no ground", 2, 10, false, nullptr, 0},
        {"empty table: no ground", 2, 0, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        ScratchDir profile;
        ASSERT_TRUE(Profile::Open(profile.Path()).Ok());
        // The output is redirected before the starter runs, so that its start event lands in this
        // case's own folder.
        HandleFireBase::SetOutput(profile.Path() / "analytics.jsonl");
        DataSaved::Set_Loading_Map_Index(c.profileIndex);
        BuildSpawner();
        MapData maps;
        for (size_t i = 0; i < c.tableSize; ++i) {
            Map m;
            m.mapTemplate = "Ground_Map_" + std::to_string(i + 1);
            // Width and height differ from each other and from row to row, so the dead zone shows
            // which row was used and whether the two were swapped: row 3 gives 4 by 3.5.
            m.deadZoneWidth = 1.0f + float(i);
            m.deadZoneHeight = 0.5f + float(i);
            maps.maps.push_back(m);
        }
        Engine::Current().BeginConstruction();
        auto* cam = GameObject::Create("Camera");
        cam->AddComponent<Camera>();
        auto* follow = cam->AddComponent<FollowCamera>();
        Rect untouched = follow->deadZone();
        auto* starter = GameObject::Create("MapLoopInfinity")->AddComponent<MapLoopInfinity>();
        starter->mapData = &maps;
        starter->followCamera = c.camera ? follow : nullptr;
        Engine::Current().EndConstruction();
        // Created before the first step, because that step is where the starter gives up and logs
        // its reason.
        LogCatcher log;
        Steps(1);

        if (!c.expectTemplate) {
            EXPECT_EQ(starter->FirstMap(), nullptr);
            EXPECT_TRUE(MapController2::ActiveTiles().empty());
            EXPECT_FALSE(log.errors.empty()) << "the reason is logged";
        } else {
            MapController2* first = starter->FirstMap();
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->gameObject().name(), c.expectTemplate);
            EXPECT_EQ(first->transform().position(), (Vector2{0, 0}));
            EXPECT_EQ(starter->mapDataIndex, c.expectIndex);
            EXPECT_EQ(starter->mapGUID, c.expectTemplate);
            Rect zone = follow->deadZone();
            // The zone is centred on its origin, so its corner lies at minus half the size: index
            // 9 gives 10 by 9.5 with the corner at (-5, -4.75).
            float w = 1.0f + float(c.expectIndex), h = 0.5f + float(c.expectIndex);
            EXPECT_FLOAT_EQ(zone.width, w);
            EXPECT_FLOAT_EQ(zone.height, h);
            EXPECT_FLOAT_EQ(zone.x, -w / 2);
            EXPECT_FLOAT_EQ(zone.y, -h / 2);
            std::ifstream in(profile.Path() / "analytics.jsonl");
            std::string line;
            ASSERT_TRUE(std::getline(in, line));
            auto event = nlohmann::json::parse(line);
            EXPECT_EQ(event["name"], "player_start_map");
            // The event carries the index really used, so the profile index of 42 is reported as
            // 9.
            EXPECT_EQ(event["params"]["map"], c.expectIndex);
        }
        // A follow camera exists in the scene even in this case but is not given to the starter,
        // so an unchanged width shows that the starter does not look for one by itself.
        if (!c.camera) EXPECT_EQ(follow->deadZone().width, untouched.width);
        // Ends the redirection before the scratch folder goes out of scope at the end of this
        // pass.
        HandleFireBase::SetOutput({});
        (void)Profile::Close();
    }
}

TEST_F(EndlessMap, TheFirstTileIsReleasedLikeAnyOtherOnceFarBehind) {
    BuildSpawner();
    WalkingHero* hero = MakeHero();
    MapController2* first = LayTile(1);
    Steps(2);
    // The tile may be gone or reused by the time of the check, so a handle is kept in place of the
    // raw pointer, which must not be followed after the walk.
    Handle<MapController2> firstLife(first);
    // The tile centred at y = 60 begins at y = 50, so on entering it the hero is about 50 from the
    // origin, well past 42.43.
    Walk(hero, {0, 60});
    Steps(2);
    EXPECT_TRUE(!firstLife.Get() || !firstLife->gameObject().activeSelf())
        << "the first tile went back to its pool (and may be in a new life since)";
    // Asked by cell and not by pointer, since the same object may by now be serving as ground
    // somewhere ahead.
    EXPECT_EQ(TilesByCell().count({0, 0}), 0u);
}

// [SECTION] Random points

TEST_F(EndlessMap, RandomPointsStayInsideTheTileMinusItsMargins) {
    BuildSpawner();
    MakeHero({500, 500});
    MapController2* tile = LayTile(3, {40, -20});
    // Four different margins, so mixing up two sides shows. The tile covers x from 30 to 50 and y
    // from -30 to -10, which leaves x from 31 to 48 and y from -27 to -14.
    tile->mapBoundLeft = 1;
    tile->mapBoundRight = 2;
    tile->mapBoundBottom = 3;
    tile->mapBoundTop = 4;
    Steps(1);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // Each spread check below needs one hit in a strip one unit wide. For x that is 1 in 17 per
    // point if the points are spread evenly, so missing it 2000 times in a row is practically
    // impossible.
    for (int i = 0; i < 2000; ++i) {
        Vector2 p = tile->GetRandomPointOnMap();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_GE(minX, 30 + 1.0f - 1e-3f);
    EXPECT_LE(maxX, 50 - 2.0f + 1e-3f);
    EXPECT_GE(minY, -30 + 3.0f - 1e-3f);
    EXPECT_LE(maxY, -10 - 4.0f + 1e-3f);
    // ...and cover that area, not a corner of it.
    EXPECT_LT(minX, 32);
    EXPECT_GT(maxX, 47);
    EXPECT_LT(minY, -26);
    EXPECT_GT(maxY, -15);
}

// [SECTION] A long walk

TEST_F(EndlessMap, AStraightWalkOfTwoHundredUnitsKeepsTheTilesAndPoolsBounded) {
    struct Case {
        const char* name;
        Vector2 direction;
    };
    // Each direction has length 1, so every walk covers 200 units, ten tile widths. The diagonal
    // passes over tile corners, and the slope crosses the two kinds of border at different times.
    const Case cases[] = {
        {"east", {1, 0}},
        {"north", {0, 1}},
        {"south-west diagonal", {-0.70710678f, -0.70710678f}},
        {"shallow slope", {0.8944272f, 0.4472136f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        BuildSpawner();
        WalkingHero* hero = MakeHero();
        LayTile(1);
        Steps(2);
        size_t peakAlive = 0;
        bool duplicate = false;
        bool uncovered = false;
        // The callback looks at the ground during the walk and gathers the results in flags and a
        // peak, so a gap or a duplicate that lasts only a moment still fails the checks
        // afterwards.
        Walk(hero, c.direction * 200.0f, [&] {
            auto cells = TilesByCell();
            peakAlive = std::max(peakAlive, MapController2::ActiveTiles().size());
            for (auto& [cell, n] : cells)
                duplicate |= n > 1;
            // The ground under the hero always exists.
            Vector2 p = hero->transform().position();
            // Rounding gives the cell whose centre is nearest: with tiles 20 wide, x = 29 is 1.45
            // and falls in cell 1, while x = 31 is 1.55 and falls in cell 2.
            uncovered |= cells.count({int(std::lround(p.x / kTile)), int(std::lround(p.y / kTile))}) == 0;
        });
        Steps(2);
        Pool* pool = Spawner::Instance()->GetMapPoolByGUID("Ground_Map_1");
        EXPECT_FALSE(duplicate);
        EXPECT_FALSE(uncovered);
        // Grid points within 42.43 of the hero: never more than 16 (a 4 x 4 block
        // at most, plus a few on the rim), however long the walk.
        EXPECT_LE(peakAlive, 20u);
        // The peak of live tiles alone would not reveal a pool that keeps making new tiles and
        // leaves the old ones idle, so the pool's own peak is bounded too.
        EXPECT_LE(pool->PeakCount(), 20);
        // The pool and the list of active tiles must agree. A difference would mean a tile that
        // left one without leaving the other.
        EXPECT_EQ(pool->GetActiveCount(), int(MapController2::ActiveTiles().size()));
        Vector2 end = hero->transform().position();
        auto cells = TilesByCell();
        Cell here{int(std::lround(end.x / kTile)), int(std::lround(end.y / kTile))};
        // Releasing must not eat into the ground nearby: after the walk the hero's cell and all
        // eight around it hold exactly one tile each.
        for (Cell cell : Block(here.first, here.second))
            EXPECT_EQ(cells.count(cell), 1u);
        std::cout << "[ walk " << c.name << " ] tiles alive peak " << peakAlive << ", pool made peak "
                  << pool->PeakCount() << ", alive at the end " << MapController2::ActiveTiles().size() << "\n";
    }
}

} // namespace
} // namespace horde::test
