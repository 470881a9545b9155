// The fixed nine-tile block: laid once around the block's object, moved around
// the tile nearest the hero once the hero leaves the current tile, and left
// alone while the hero stands on the current tile's border.
#include <gtest/gtest.h>

#include <set>

#include "hero/PlayerBase.h"
#include "platform/Engine.h"
#include "platform/Templates.h"
#include "run/GameplayManager.h"
#include "run/MapController.h"
#include "run/MapLoop.h"

namespace horde {
namespace {

constexpr const char* kBlockTile = "test/maploop/tile";

class StandingHero : public PlayerBase {};

class MapLoopTest : public ::testing::Test {
protected:
    MapLoopTest() {
        Templates::Register(kBlockTile, [] {
            auto* o = GameObject::Create("BlockTile");
            o->AddComponent<MapController>();
            return o;
        });
        Build();
    }
    // The hero and the block in the current engine; the first frame (0.02 s) lays the tiles.
    void Build() {
        hero = GameObject::Create("Hero")->AddComponent<StandingHero>();
        PlayerBase::SetCurrent(hero);
        Engine::Current().BeginConstruction();
        loop = GameObject::Create("MapLoop")->AddComponent<MapLoop>();
        loop->mapTemplate = kBlockTile;
        loop->configVector = {20, 10}; // not square, so x and y cannot be mixed up
        loop->updateRate = 0.5f;
        Engine::Current().EndConstruction();
        Engine::Current().Frame(0.02);
    }
    ~MapLoopTest() override { PlayerBase::SetCurrent(nullptr); }

    std::set<std::pair<float, float>> Positions() const {
        std::set<std::pair<float, float>> out;
        for (MapController* m : loop->maps)
            out.insert({m->transform().position().x, m->transform().position().y});
        return out;
    }
    static std::set<std::pair<float, float>> BlockAround(float cx, float cy) {
        std::set<std::pair<float, float>> out;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                out.insert({cx + float(dx) * 20, cy + float(dy) * 10});
        return out;
    }

    Engine engine;
    StandingHero* hero = nullptr;
    MapLoop* loop = nullptr;
};

TEST_F(MapLoopTest, NineTilesAreLaidAtTheirOffsetsWithTheirIndex) {
    ASSERT_EQ(loop->maps.size(), 9u);
    const Vector2 offsets[9] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(loop->maps[i]->mapIndex, int(i));
        EXPECT_EQ(loop->maps[i]->transform().parent(), &loop->transform());
        EXPECT_EQ(loop->maps[i]->transform().localPosition(), (Vector2{offsets[i].x * 20, offsets[i].y * 10}));
    }
}

TEST_F(MapLoopTest, TheBlockMovesOnlyOnceTheHeroIsPastTheBorderAndOnlyOnTheCheck) {
    struct Case {
        const char* name;
        Vector2 hero;
        int expectCurrent;
        Vector2 expectCentre;
    };
    const Case cases[] = {
        {"on the right border: inside", {10, 0}, 0, {0, 0}},
        {"on the top-left corner: inside", {-10, 5}, 0, {0, 0}},
        {"past the right border", {10.5f, 0}, 3, {20, 0}},
        {"past the bottom border", {0, -5.5f}, 2, {0, -10}},
        {"far up-left", {-21, 12}, 7, {-20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        Build(); // checks fall due at 0.52 s, 1.02 s, ...
        hero->transform().SetPosition(c.hero);
        local.Frame(0.2);
        local.Frame(0.2);
        EXPECT_EQ(loop->currentMapIndex, 0) << "nothing moves before the first check";
        EXPECT_EQ(Positions(), BlockAround(0, 0));
        local.Frame(0.2);
        EXPECT_EQ(loop->currentMapIndex, c.expectCurrent);
        EXPECT_EQ(Positions(), BlockAround(c.expectCentre.x, c.expectCentre.y));
        EXPECT_EQ(loop->maps[size_t(loop->currentMapIndex)]->transform().position(), c.expectCentre);
        // The next check leaves a block that already surrounds the hero alone.
        auto before = Positions();
        local.Frame(0.5);
        EXPECT_EQ(Positions(), before);
    }
}

TEST_F(MapLoopTest, TheOtherTilesTakeTheOffsetsInIndexOrderAndTiesGoToTheLowestIndex) {
    loop->MoveMapAround(4); // tile 4 stays at (-20, 0); 0..3, 5..8 take offsets 1..8
    const Vector2 offsets[8] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const int others[8] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(loop->maps[size_t(others[k])]->transform().position(),
                  (Vector2{-20 + offsets[k].x * 20, offsets[k].y * 10}))
            << "tile " << others[k];
    // Restore the block around the origin: the hero on the corner shared by tiles 0, 1, 3 and 5.
    loop->maps[0]->transform().SetPosition({0, 0});
    loop->MoveMapAround(0);
    hero->transform().SetPosition({10, 5});
    EXPECT_EQ(loop->FindNearestMapIndex(), 0);
    hero->transform().SetPosition({10.01f, 5.01f});
    EXPECT_EQ(loop->FindNearestMapIndex(), 5);
}

} // namespace
} // namespace horde
