/*
 * Builds a small repeatable run from the real tables, templates and pools and steps it frame by
 * frame. The fixture's constructor loads the data; a test then calls BuildSpawner and BuildHero,
 * puts pickups down with Place and advances the engine with Frames, RunUntil or RunFor. Place
 * takes its objects from the spawner's pools, so BuildSpawner has to come first. Much of the state
 * is global, such as the current hero, the trace and the pickup totals, so the destructor resets
 * it to keep one test from affecting the next.
 */
#pragma once
// Shared by the pickup tests: a small run scene with the real pickup
// templates and pools, a hero with its experience receiver and pickup
// trigger, foes that write down their hits, and frame runners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "hero/IDamageable.h"
#include "hero/PlayerBase.h"
#include "hero/XPData.h"
#include "hero/XPReceiver.h"
#include "pickups/BombExplosionEffect.h"
#include "pickups/DropItem.h"
#include "pickups/ItemBase.h"
#include "pickups/ItemPicker.h"
#include "pickups/PickupStats.h"
#include "pickups/PickupTemplates.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "run/GameplayManager.h"
#include "scenarios/MapPickups.h"
#include "spawning/PoolData.h"
#include "spawning/Spawner.h"

namespace horde::test {

// Something that takes hits and writes them down, with the time of each.
class FakeFoe : public Component, public IDamageable {
public:
    // Both lists grow together, so the same index in damages and times describes one hit.
    void DealDamage(int damage) override {
        damages.push_back(damage);
        times.push_back(Time::timeAsDouble());
    }
    // Ignoring the push keeps a foe at the distance the test chose for it.
    void KnockBack(float, float) override {}
    std::vector<int> damages;
    std::vector<double> times;
};

// A boss's bomb immunity: after a blast hits it, it ignores blasts for half a second.
class FakeBoss : public FakeFoe, public IBombImmune {
public:
    // Counts the questions too, so a test can tell whether the immunity was consulted at all;
    // asked is mutable because this method is const.
    bool IsImmuneWithBomb() const override {
        ++asked;
        return Time::timeAsDouble() < immuneUntil;
    }
    // A blast at 2.0 seconds gives immunity up to 2.5. The comparison above is strict, so at
    // exactly 2.5 the boss can be hit again.
    void SetImmuneWithBomb() override { immuneUntil = Time::timeAsDouble() + 0.5; }
    mutable int asked = 0;
    // Lies before any game time, so a new boss is not immune.
    double immuneUntil = -1;
};

inline constexpr const char* kTileTemplate = "test/pickups/tile";
inline constexpr const char* kTileGuid = "test_tile";

class PickupScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    PickupScene() {
        // Each load error becomes a failure of its own and the constructor carries on, so one run
        // lists all of them.
        for (const DataError& e : Physics2D::LoadSettings(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        for (const DataError& e : kDropTables.Load(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        for (const DataError& e : kPoolTable.Load(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        // Copied before the test body can change the global data; the destructor writes this copy
        // back.
        m_savedMapPickups = MapPickupData::Global();
        // A fixed seed makes whatever is drawn from Random repeat from run to run.
        Random::Seed(20240611);
        RegisterPickupTemplates();
        Trace::KeepInMemory(true);
        Trace::ClearKept();
        PickupStats::Reset();
    }
    // The body runs before the engine member is destroyed, so the current hero is cleared while it
    // still exists. Otherwise the global pointer would outlast the scene.
    ~PickupScene() override {
        PlayerBase::SetCurrent(nullptr);
        MapPickupData::Global() = m_savedMapPickups;
        PickupStats::Reset();
        Trace::KeepInMemory(false);
        Trace::ClearKept();
        Physics2D::ResetSettings();
        Time::SetTimeScale(1);
    }

    // The Spawner with every pickup pool, the blast pool and, when asked, a pool of test tiles.
    void BuildSpawner(bool withTiles = false) {
        // Copies just the named pools out of the loaded table, so the scene does not build the
        // others. A name the table lacks is passed over.
        PoolTable table;
        for (const char* name :
             {"itemGreenExpSPool", "itemGreenExpMPool", "itemOrangeExpPool", "itemVioletExpPool", "itemGoldChestPool",
              "magnetItemPool", "bombItemPool", "healItemPool", "goldenBagItemPool", "woodChestItemPool",
              "coinItemPool", "threeCoinItemPool", "bombExplosionEffect"})
            if (const PoolSettings* s = PoolTable::Global().Find(name)) table.pools.push_back(*s);
        if (withTiles) {
            PoolSettings tiles;
            tiles.name = "mapPools[0]";
            tiles.templateName = kTileTemplate;
            tiles.guid = kTileGuid;
            tiles.maxSize = 8;
            table.mapPools.push_back(tiles);
        }
        spawner = Spawner::Build(nullptr, table);
    }

    // A hero at `at` with a dynamic body, the real levelling receiver and the pickup trigger.
    void BuildHero(Vector2 at = {}, float maxHp = 100) {
        ASSERT_TRUE(kXPTable.Read(HORDE_SOURCE_DATA_DIR, m_xp).empty());
        // The components and the links between them are set up inside this bracket, so the hero is
        // complete when EndConstruction runs.
        engine.BeginConstruction();
        auto* o = GameObject::Create("Hero");
        o->SetLayer(LayerMask::NameToLayer("Hero"));
        o->transform().SetPosition(at);
        auto* body = o->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
        body->SetFixedRotation(true);
        o->AddComponent<CircleCollider2D>(0.35f);
        receiver = o->AddComponent<XPReceiver>();
        ASSERT_TRUE(m_xp.Configure(*receiver, "Hero"));
        hero = o->AddComponent<PlayerBase>();
        hero->xPReceiver = receiver;
        hero->maxHp.SetBaseValue(maxHp);
        hero->_rigidbody2D = body;
        picker = ItemPicker::AddTo(*o, hero);
        engine.EndConstruction();
        // Current health is a whole number while the maximum may have a fraction: a maximum of
        // 99.5 starts the hero at 100.
        hero->SetCurrentHp(int(std::ceil(maxHp)));
        PlayerBase::SetCurrent(hero);
    }

    void BuildCamera(Vector2 at = {}) {
        auto* o = GameObject::Create("Main Camera");
        o->SetTag("MainCamera");
        o->transform().SetPosition(at);
        o->AddComponent<Camera>()->SetOrthographicSize(9);
    }

    // The object leaves its pool first and is moved afterwards, so whatever Get sets off happens
    // before it stands at `at`. The result is null when the pooled object is not a T.
    template <class T = ItemBase> T* Place(ItemType type, Vector2 at) {
        Poolable* p = spawner->GetItemPool(type)->Get();
        p->transform().SetPosition(at);
        return dynamic_cast<T*>(p);
    }

    FakeFoe* Foe(Vector2 at, const char* layer = "Enemy") { return AddFoe<FakeFoe>(at, layer); }

    template <class F> F* AddFoe(Vector2 at, const char* layer = "Enemy") {
        auto* o = GameObject::Create("foe");
        o->SetLayer(LayerMask::NameToLayer(layer));
        o->transform().SetPosition(at);
        o->AddComponent<CircleCollider2D>(0.4f);
        return o->AddComponent<F>();
    }

    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
    // Runs until game time reaches t.
    void RunUntil(double t, double dt = kFrame) {
        // Half a frame of tolerance absorbs rounding in the summed time: for t = 0.5 the loop
        // stops after 30 steps of 1/60, even if they add up to slightly less than 0.5.
        while (Time::timeAsDouble() + dt / 2 < t)
            engine.Frame(dt);
    }
    void RunFor(double seconds, double dt = kFrame) { RunUntil(Time::timeAsDouble() + seconds, dt); }

    // Returns copies in the order they were kept. It relies on KeepInMemory, which the constructor
    // switches on.
    std::vector<nlohmann::json> Traced(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (const auto& j : Trace::Kept())
            if (j["ev"] == ev) out.push_back(j);
        return out;
    }

    // A pickup waiting in its pool still exists but is inactive, so this is how the tests see that
    // it was released. Null counts as not in play.
    static bool InPlay(const Component* c) { return c && c->gameObject().activeInHierarchy(); }

    XPData m_xp; // before the engine: the receiver reads it until the scene is gone
    Engine engine;
    // These stay null until BuildSpawner or BuildHero fills them in, and the fixture does not
    // delete them.
    Spawner* spawner = nullptr;
    PlayerBase* hero = nullptr;
    XPReceiver* receiver = nullptr;
    ItemPicker* picker = nullptr;

private:
    MapPickupData m_savedMapPickups;
};

} // namespace horde::test
