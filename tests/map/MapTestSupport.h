#pragma once
// Shared by the endless-map tests: the shipped physics layers, the real
// ground templates, a Spawner with the ten map pools (and the pickup pools a
// tile's chests come from), a hero with a body that walks, and counters for
// the tiles in play.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/TestFiles.h"
#include "hero/PlayerBase.h"
#include "platform/Engine.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "run/GameplayManager.h"
#include "run/MapController2.h"
#include "run/MapLoopInfinity.h"
#include "spawning/PoolData.h"
#include "spawning/Spawner.h"

namespace horde::test {

class WalkingHero : public PlayerBase {};

// A pickup standing in for the chests and coins the pickups subsystem makes.
class TestPickup : public Poolable {
public:
    void Init() override { ++inits; }
    int inits = 0;
};
inline constexpr const char* kChestTemplate = "test/map/chest";
inline constexpr const char* kCoinTemplate = "test/map/coin";

inline PoolSettings MapPool(const std::string& templateName, const std::string& guid) {
    PoolSettings s;
    s.name = "mapPools";
    s.templateName = templateName;
    s.guid = guid;
    s.defaultCapacity = 9;
    s.maxSize = 16;
    return s;
}

// The ten map pools of data/pools.json (guid = template name) plus the chest and coin pools.
inline PoolTable MapPoolTable() {
    PoolTable table;
    for (int n = 1; n <= 10; ++n) {
        std::string name = "Ground_Map_" + std::to_string(n);
        table.mapPools.push_back(MapPool(name, name));
    }
    PoolSettings chest;
    chest.name = "woodChestItemPool";
    chest.templateName = kChestTemplate;
    PoolSettings coin;
    coin.name = "coinItemPool";
    coin.templateName = kCoinTemplate;
    table.pools = {chest, coin};
    return table;
}

class MapFixture : public ::testing::Test {
protected:
    static constexpr float kTile = 20;
    static constexpr float kReleaseDistance = 42.4264069f; // 1.5 x the diagonal of a 20 x 20 tile

    MapFixture() {
        std::vector<DataError> errors = Physics2D::LoadSettings(HORDE_SOURCE_DATA_DIR);
        for (const DataError& e : errors)
            ADD_FAILURE() << e.ToString();
        RegisterGroundTemplates();
        auto pickup = [](const char* name) {
            return [name] {
                auto* o = GameObject::Create(name);
                o->SetLayer(LayerMask::NameToLayer("Pickup"));
                o->AddComponent<CircleCollider2D>(0.4f)->SetTrigger(true);
                o->AddComponent<TestPickup>();
                return o;
            };
        };
        Templates::Register(kChestTemplate, pickup("chest"));
        Templates::Register(kCoinTemplate, pickup("coin"));
    }
    ~MapFixture() override {
        PlayerBase::SetCurrent(nullptr);
        PoolTable::Global() = PoolTable{};
        Physics2D::ResetSettings();
        Time::SetTimeScale(1);
    }

    // The Spawner for `table`, which also becomes the shared pool table (the
    // starter reads template keys from it).
    Spawner* BuildSpawner(const PoolTable& table = MapPoolTable()) {
        PoolTable::Global() = table;
        return Spawner::Build(nullptr, table);
    }

    // A hero as the run sees it: on the "Hero" layer, with a dynamic body so the
    // tiles' static triggers notice it.
    WalkingHero* MakeHero(Vector2 at = {}) {
        Engine::Current().BeginConstruction();
        auto* o = GameObject::Create("Hero");
        o->SetLayer(LayerMask::NameToLayer("Hero"));
        o->transform().SetPosition(at);
        o->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
        o->AddComponent<CircleCollider2D>(0.5f);
        auto* hero = o->AddComponent<WalkingHero>();
        Engine::Current().EndConstruction();
        PlayerBase::SetCurrent(hero);
        return hero;
    }

    // The first tile of map `number`, taken from its pool and placed at `at`.
    MapController2* LayTile(int number, Vector2 at = {}) {
        Pool* pool = Spawner::Instance()->GetMapPoolByGUID("Ground_Map_" + std::to_string(number));
        EXPECT_NE(pool, nullptr);
        if (!pool) return nullptr;
        auto* tile = dynamic_cast<MapController2*>(pool->Get());
        EXPECT_NE(tile, nullptr);
        if (tile) tile->transform().SetPosition(at);
        return tile;
    }

    // Frames of one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Current().Frame(Time::fixedDeltaTime());
    }

    // Moves the hero by `delta` in steps no longer than `stride`, one fixed step each.
    template <class EachStep> void Walk(PlayerBase* hero, Vector2 delta, EachStep&& eachStep, float stride = 0.25f) {
        int n = std::max(1, int(std::ceil(delta.Magnitude() / stride)));
        for (int i = 0; i < n; ++i) {
            hero->transform().Translate(delta / float(n));
            Steps(1);
            eachStep();
        }
    }
    void Walk(PlayerBase* hero, Vector2 delta) {
        Walk(hero, delta, [] {});
    }

    // Tiles in play, counted by their grid cell (centre / tile size, rounded).
    static std::map<std::pair<int, int>, int> TilesByCell() {
        std::map<std::pair<int, int>, int> cells;
        for (MapController2* t : MapController2::ActiveTiles()) {
            Vector2 p = t->transform().position();
            ++cells[{int(std::lround(p.x / kTile)), int(std::lround(p.y / kTile))}];
        }
        return cells;
    }

    Engine engine;
};

} // namespace horde::test
