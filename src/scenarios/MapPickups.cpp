/*
 * Reads the map-pickup numbers from data and turns them into components that place pooled items in
 * the world. One path is set up for the run scene: BuildMapPickupSpawners makes spawners that work
 * on their own timers around the hero. The other follows the tiles: AddMapPickups fits a tile with
 * its components, and the laying hook queues the tile and starts a delayed call that takes it out
 * again. Both end in SpawnMapItem. The settings are copied out of MapPickupData::Global() while
 * wiring, so that record has to be filled beforehand.
 */
#include "scenarios/MapPickups.h"

#include <algorithm>
#include <cmath>

#include "hero/PlayerBase.h"
#include "pickups/DropItem.h"
#include "pickups/ItemBase.h"
#include "pickups/WoodenChestItem.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/data/DataCatalog.h"
#include "platform/physics/Physics.h"
#include "run/DigitalClock.h"
#include "run/GameplayManager.h"
#include "run/MapController2.h"
#include "scenarios/SpawnEnemyScreen.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Data

MapPickupData& MapPickupData::Global() { return kMapPickupTable.Global(); }

// Starts from a default record, so nothing of an earlier read survives in into. Problems are
// gathered in the file rather than ending the read, so into is filled even when errors come back.
std::vector<DataError> MapPickupData::Read(const DataFile& file, MapPickupData& into) {
    into = MapPickupData{};
    DataReader root = file.Root();
    root.AllowOnly({"spawnExpByTime", "spawnItemAroundScreen", "spawnItemOnMap", "spawnExpOnMap"});

    DataReader byTime = root.Field("spawnExpByTime");
    byTime.AllowOnly({"timeStopSpawn", "startCount", "startRadius"});
    into.timeStopSpawn = byTime.Field("timeStopSpawn").FloatAtLeast(0, 60);
    into.startCount = byTime.Optional("startCount").IntInRange(0, 1000, 20);
    into.startRadius = byTime.Optional("startRadius").FloatAtLeast(0, 7);

    root.Field("spawnItemAroundScreen").ForEach([&](DataReader r) {
        r.AllowOnly({"itemType", "minTime", "maxTime", "minItemNumber", "maxItemNumber"});
        SpawnItemAroundScreenData d;
        d.itemType = ReadItemType(r.Field("itemType"));
        // Has to be above zero, since SpawnItem schedules itself again after at least this delay.
        d.minTime = r.Field("minTime").FloatAbove(0, 60);
        DataReader maxTime = r.Field("maxTime");
        d.maxTime = maxTime.FloatAbove(0, d.minTime);
        // The order of the bounds is checked only for a real number, so a value of the wrong kind
        // does not draw this message as well.
        if (maxTime.IsNumber() && d.maxTime < d.minTime) maxTime.Error("must not be less than minTime");
        d.minItemNumber = r.Field("minItemNumber").IntInRange(0, 100, 1);
        DataReader maxNumber = r.Field("maxItemNumber");
        d.maxItemNumber = maxNumber.IntInRange(0, 100, d.minItemNumber);
        // Equal bounds pass and make the record place nothing: 2 and 2 give no item, while 1 and 3
        // give one or two.
        if (maxNumber.IsNumber() && d.maxItemNumber < d.minItemNumber)
            maxNumber.Error("must not be less than minItemNumber (the upper bound is excluded)");
        into.aroundScreen.push_back(d);
    });

    DataReader onMap = root.Field("spawnItemOnMap");
    onMap.AllowOnly({"checkRadius", "spawnItemElements"});
    into.spotCheckRadius = onMap.Optional("checkRadius").FloatAtLeast(0, 2);
    float total = 0;
    onMap.Field("spawnItemElements").ForEach([&](DataReader e) {
        e.AllowOnly({"itemType", "dropPercent"});
        SpawnItemElement el;
        el.itemType = ReadItemType(e.Field("itemType"));
        el.dropPercent = e.Field("dropPercent").FloatInRange(0, 100, 0);
        total += el.dropPercent;
        into.onMap.spawnItemElements.push_back(el);
    });
    // Pick compares a roll of up to 100 with the running sum, so chances past 100 would be cut
    // short: with 60 and 50 the second would get only 40. The slack leaves room for float rounding
    // in the sum.
    if (total > 100.0001f)
        onMap.Field("spawnItemElements").Error("the chances add up to " + std::to_string(total) + ", more than 100");

    DataReader exp = root.Field("spawnExpOnMap");
    exp.AllowOnly({"layOnTiles", "spawnDuration", "expNumberOnEachMapMax", "minExpOnMap", "maxExpOnMap"});
    into.expOnTiles = exp.Optional("layOnTiles").Bool(true);
    into.spawnDuration = exp.Field("spawnDuration").IntAtLeast(0, 180);
    into.expNumberOnEachMapMax = exp.Optional("expNumberOnEachMapMax").IntAtLeast(0, 12);
    into.minExpOnMap = exp.Field("minExpOnMap").IntInRange(0, 200, 3);
    DataReader maxExp = exp.Field("maxExpOnMap");
    into.maxExpOnMap = maxExp.IntInRange(0, 200, into.minExpOnMap);
    if (maxExp.IsNumber() && into.maxExpOnMap < into.minExpOnMap)
        maxExp.Error("must not be less than minExpOnMap (the upper bound is excluded)");
    return file.Errors();
}

constexpr DataTable<MapPickupData> kMapPickupTable{
    .name = "map_pickups", .file = MapPickupData::kFile, .read = MapPickupData::Read};

// Each step may come up empty: no Spawner, no pool for the type, or no item from the pool. Callers
// have to accept nullptr.
Poolable* SpawnMapItem(ItemType type, Vector2 at) {
    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->GetItemPool(type) : nullptr;
    Poolable* item = pool ? pool->Get() : nullptr;
    if (item) item->transform().SetPosition(at);
    return item;
}

namespace {
// [min, max) with the upper bound excluded; equal bounds give none.
int CountInRange(int min, int max) { return max > min ? Random::Global().Range(min, max) : 0; }

// Takes entries off the front until one still has its tile. That entry is used up too, so a tile
// is served once for each time it was queued.
template <class Q> MapController2* PopLiveTile(Q& queue) {
    while (!queue.empty()) {
        MapController2* tile = queue.front().Get();
        queue.pop_front();
        if (tile) return tile;
    }
    return nullptr;
}

// Clears dead handles from anywhere in the queue, where PopLiveTile stops at the first live one.
template <class Q> void DropDeadTiles(Q& queue) {
    std::erase_if(queue, [](const Handle<MapController2>& h) { return !h.Get(); });
}
} // namespace

// [SECTION] SpawnExpByTime

void SpawnExpByTime::Start() {
    if (!player) player = PlayerBase::Current();
    startTime = Time::time();
    // The starting scatter does not depend on timeStopSpawn. Without a hero it is skipped, and the
    // ticks below still run but place nothing.
    if (player) {
        Vector2 at = player->transform().position();
        for (int i = 0; i < startCount; ++i)
            SpawnMapItem(ItemType::EXP_Green_S, at + Random::Global().InsideUnitCircle() * startRadius);
    }
    InvokeRepeating(kSpawnExpAroundPlayerScreen, 1, 1, &SpawnExpByTime::SpawnExpAroundPlayerScreen);
}

// The stop is tested before placing, so with timeStopSpawn 60 the ticks at 1 to 59 seconds place a
// droplet and the one at 60 ends the series.
void SpawnExpByTime::SpawnExpAroundPlayerScreen() {
    // The small slack keeps the tick that falls due exactly at timeStopSpawn from a rounding error.
    if (Time::time() - startTime >= timeStopSpawn - 1e-4f) {
        CancelInvoke(kSpawnExpAroundPlayerScreen);
        return;
    }
    if (player) SpawnMapItem(ItemType::EXP_Green_S, player->GetRandomPositionOnScreen());
}

// [SECTION] SpawnItemAroundScreen

void SpawnItemAroundScreen::Start() {
    if (!player) player = PlayerBase::Current();
    ScheduleNext();
}

void SpawnItemAroundScreen::SpawnItem() {
    int n = CountInRange(minItemNumber, maxItemNumber);
    for (int i = 0; i < n; ++i) {
        // Without a spawn screen the item lands on the hero's screen, and without a hero either,
        // at the world origin.
        Vector2 at = spawnScreen ? spawnScreen->GetRandomSpawnPoint()
                                 : (player ? player->GetRandomPositionOnScreen() : Vector2{});
        tmpItem = SpawnMapItem(itemType, at);
    }
    // Runs after an empty batch too; without it the spawner would fall silent after its first
    // turn.
    ScheduleNext();
}

void SpawnItemAroundScreen::ScheduleNext() {
    Invoke(kSpawnItem, Random::Global().Range(minTime, maxTime), &SpawnItemAroundScreen::SpawnItem);
}

// [SECTION] SpawnItemOnMap

void SpawnItemOnMap::DelaySpawnItems(MapController2& map) {
    // One delayed call goes with one queue entry, so each run of SpawnItems serves one tile,
    // oldest first.
    DropDeadTiles(mapQueue);
    Invoke(kSpawnItems, kDelay, &SpawnItemOnMap::SpawnItems);
    mapQueue.push_back(Handle<MapController2>(&map));
}

// With chances 30 and 20, a roll of 25 or 30 picks the first, 45 the second (the sum is then 50)
// and 70 nothing. What the chances leave short of 100 is the chance of an empty spot.
const SpawnItemElement* SpawnItemOnMap::Pick(float roll) const {
    float sum = 0;
    for (const SpawnItemElement& e : spawnItemData.spawnItemElements) {
        sum += e.dropPercent;
        if (sum >= roll) return &e;
    }
    return nullptr;
}

void SpawnItemOnMap::SpawnItems() {
    MapController2* tile = PopLiveTile(mapQueue);
    if (!tile) return;
    // Spots set on the component replace the tile's own rather than adding to them.
    std::vector<Transform*> spots = spawnPoints.empty() ? tile->SpawnPoints() : spawnPoints;
    // The overlap tests need the physics state to match the current transforms. This is repeated
    // below after each placed item, so that a later spot within checkRadius can find it and stay
    // empty.
    Physics2D::SyncTransforms();
    for (Transform* spot : spots) {
        if (!spot) continue;
        // Each spot has its own roll, made before the overlap test: an occupied spot loses its
        // pick and is not rolled again.
        randomChance = Random::Global().Range(0.0f, 100.0f);
        const SpawnItemElement* element = Pick(randomChance);
        if (!element) continue;
        // The spot sits at the same local place on every copy of the tile.
        Vector2 at = tile->transform().position() + tile->transform().InverseTransformPoint(spot->position());
        checkingItemCollider = Physics2D::OverlapCircle(at, checkRadius, itemLayer);
        if (checkingItemCollider) continue;
        Poolable* item = SpawnMapItem(element->itemType, at);
        // A chest leaves play with its tile.
        if (item && dynamic_cast<WoodenChestItem*>(item)) tile->AttachToMap(item);
        if (item) Physics2D::SyncTransforms();
    }
}

// [SECTION] SpawnExpOnMap

void SpawnExpOnMap::OnEnable() {
    m_clock = DigitalClock::OnTimeChangeBySecond.Subscribe([this](int s) { OnTimeChangeBySecond(s); });
}

void SpawnExpOnMap::OnDisable() { m_clock.Reset(); }

// With spawnDuration 180, second 180 still counts as active and 181 ends it. No method of this
// class sets isActive back to true.
void SpawnExpOnMap::OnTimeChangeBySecond(int seconds) {
    if (isActive && spawnDuration < seconds) isActive = false;
}

void SpawnExpOnMap::DelaySpawnExp(MapController2& map) {
    DropDeadTiles(mapQueue);
    Invoke(kSpawnExp, kDelay, &SpawnExpOnMap::SpawnExp);
    mapQueue.push_back(Handle<MapController2>(&map));
}

void SpawnExpOnMap::SpawnExp() {
    if (!isActive) return;
    MapController2* tile = PopLiveTile(mapQueue);
    if (!tile) return;
    Rect r = tile->WorldRect();
    // The list is a member reused from call to call, so it is emptied before the query.
    expColliders.clear();
    Physics2D::SyncTransforms();
    Physics2D::OverlapAreaAll(r.Min(), r.Max(), expLayer, expColliders);
    // Every pickup shares the layer, so a coin or a chest on the tile must not count as droplets.
    auto isDroplet = [](Collider2D* c) {
        auto* item = c ? c->gameObject().GetComponent<ItemBase>() : nullptr;
        return item && IsExperience(item->Type());
    };
    // A single droplet anywhere in the tile's rectangle is enough to leave the whole tile as it
    // is.
    if (std::any_of(expColliders.begin(), expColliders.end(), isDroplet)) return;
    // Bounds of 3 and 8 give 3 to 7 droplets.
    randomNumberExp = CountInRange(minExpOnMap, maxExpOnMap);
    for (int i = 0; i < randomNumberExp; ++i)
        SpawnMapItem(ItemType::EXP_Green_S, tile->GetRandomPointOnMap());
}

// [SECTION] Wiring

void AddMapPickups(MapController2& tile) {
    const MapPickupData& data = MapPickupData::Global();
    GameObject& o = tile.gameObject();
    auto* items = o.AddComponent<SpawnItemOnMap>();
    // The settings are copied into the component, so a later change to the global record does not
    // reach a tile already fitted.
    items->spawnItemData = data.onMap;
    items->itemLayer = LayerMask::GetMask("Pickup");
    items->checkRadius = data.spotCheckRadius;
    tile.spawnItemOnMap = items;
    // With expOnTiles off no SpawnExpOnMap is made, which is why the hook tests each pointer
    // before using it.
    if (data.expOnTiles) {
        auto* exp = o.AddComponent<SpawnExpOnMap>();
        exp->expLayer = LayerMask::GetMask("Pickup");
        exp->spawnDuration = data.spawnDuration;
        exp->expNumberOnEachMapMax = data.expNumberOnEachMapMax;
        exp->minExpOnMap = data.minExpOnMap;
        exp->maxExpOnMap = data.maxExpOnMap;
        tile.spawnExpOnMap = exp;
    }
    InstallMapPickupHook();
}

// The hook captures nothing and goes through the pointers of the tile it is handed, so one
// assignment serves every tile and repeating it changes nothing.
void InstallMapPickupHook() {
    MapController2::delaySpawnItems = [](MapController2& tile) {
        if (tile.spawnItemOnMap) tile.spawnItemOnMap->DelaySpawnItems(tile);
        if (tile.spawnExpOnMap) tile.spawnExpOnMap->DelaySpawnExp(tile);
    };
}

void BuildMapPickupSpawners(GameObject* parent, PlayerBase* hero, SpawnEnemyScreen* spawnScreen) {
    const MapPickupData& data = MapPickupData::Global();
    Transform* under = parent ? &parent->transform() : nullptr;
    // Start reads these fields, so they have to be filled before it runs.
    auto* byTime = GameObject::Create("SpawnExpByTime", under)->AddComponent<SpawnExpByTime>();
    byTime->player = hero;
    byTime->timeStopSpawn = data.timeStopSpawn;
    byTime->startCount = data.startCount;
    byTime->startRadius = data.startRadius;
    // Each record gets its own object and timer, so two records of the same item type run
    // independently under the same name.
    for (const SpawnItemAroundScreenData& d : data.aroundScreen) {
        auto* s = GameObject::Create("SpawnItemAroundScreen_" + std::string(ItemTypeName(d.itemType)), under)
                      ->AddComponent<SpawnItemAroundScreen>();
        s->minTime = d.minTime;
        s->maxTime = d.maxTime;
        s->itemType = d.itemType;
        s->minItemNumber = d.minItemNumber;
        s->maxItemNumber = d.maxItemNumber;
        s->spawnScreen = spawnScreen;
        s->player = hero;
    }
    InstallMapPickupHook();
}

} // namespace horde
