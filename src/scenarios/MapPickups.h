#pragma once
// Pickups laid out by the map rather than dropped by foes, from the item
// pools of the Spawner:
//
//   SpawnExpByTime         a starting scatter of droplets around the hero, then
//                          one droplet a second somewhere on screen until timeStopSpawn
//   SpawnItemAroundScreen  now and then a few pickups of one kind just beyond a screen edge
//   SpawnItemOnMap         on each marked spot of a tile, 0.5 s after the tile is laid,
//                          maybe a pickup by a table of cumulative chances
//   SpawnExpOnMap          a handful of droplets on a freshly laid tile that has none,
//                          until the clock passes spawnDuration
//
// Their numbers come from data/map_pickups.json (MapPickupData).
#include <cstdint>
#include <deque>
#include <filesystem>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/data/DataTable.h"
#include "spawning/ItemType.h"

namespace horde {

class Collider2D;
class MapController2;
class PlayerBase;
class Poolable;
class SpawnEnemyScreen;
class Transform;

// [SECTION] Records

struct SpawnItemElement {
    ItemType itemType = ItemType::Coin;
    float dropPercent = 0;
};

struct SpawnItemOnMapData {
    // Cumulative chances in array order, adding up to at most 100.
    std::vector<SpawnItemElement> spawnItemElements;
};

struct SpawnItemAroundScreenData {
    float minTime = 60, maxTime = 120;
    ItemType itemType = ItemType::Magnet;
    int minItemNumber = 1, maxItemNumber = 2; // upper bound excluded
};

struct MapPickupData {
    static constexpr const char* kFile = "map_pickups.json";

    // SpawnExpByTime
    float timeStopSpawn = 60;
    int startCount = 20;
    float startRadius = 7;
    // SpawnItemAroundScreen, one spawner per record
    std::vector<SpawnItemAroundScreenData> aroundScreen;
    // SpawnItemOnMap
    SpawnItemOnMapData onMap;
    float spotCheckRadius = 2;
    // SpawnExpOnMap
    bool expOnTiles = true; // whether laid tiles ask for droplets
    int spawnDuration = 180;
    int expNumberOnEachMapMax = 12;
    int minExpOnMap = 3, maxExpOnMap = 8;

    static MapPickupData& Global();
    static std::vector<DataError> Read(const DataFile& file, MapPickupData& into);
};

// data/map_pickups.json, checked as "map_pickups".
extern const DataTable<MapPickupData> kMapPickupTable;

// Takes an item of that kind from its Spawner pool and places it; nullptr when there is no pool.
Poolable* SpawnMapItem(ItemType type, Vector2 at);

// [SECTION] Droplets around the hero

class SpawnExpByTime : public Component {
public:
    static constexpr InvokeName kSpawnExpAroundPlayerScreen{"SpawnExpAroundPlayerScreen"};
    Handle<PlayerBase> player;
    float timeStopSpawn = 60;
    float startTime = 0;
    int startCount = 20;
    float startRadius = 7;

    void Start() override;
    void SpawnExpAroundPlayerScreen();
};

// [SECTION] Pickups from beyond the screen

class SpawnItemAroundScreen : public Component {
public:
    static constexpr InvokeName kSpawnItem{"SpawnItem"};
    float minTime = 60, maxTime = 120;
    ItemType itemType = ItemType::Magnet;
    int minItemNumber = 1, maxItemNumber = 2;
    SpawnEnemyScreen* spawnScreen = nullptr;
    Handle<PlayerBase> player;
    Handle<Poolable> tmpItem;

    void Start() override;
    // Places n in [minItemNumber, maxItemNumber) items (none when the bounds are
    // equal), then schedules the next time.
    void SpawnItem();

private:
    void ScheduleNext();
};

// [SECTION] Pickups on a tile's marked spots

class SpawnItemOnMap : public Component {
public:
    static constexpr InvokeName kSpawnItems{"SpawnItems"};
    static constexpr float kDelay = 0.5f;

    SpawnItemOnMapData spawnItemData;
    std::vector<Transform*> spawnPoints; // the marked spots; empty: the tile's own
    uint32_t itemLayer = 0;
    float checkRadius = 2;
    float randomChance = 0;
    std::deque<Handle<MapController2>> mapQueue;
    Collider2D* checkingItemCollider = nullptr;

    void DelaySpawnItems(MapController2& map);
    void SpawnItems();
    // The element a roll picks (the first whose running sum reaches it); nullptr for none.
    const SpawnItemElement* Pick(float roll) const;
};

// [SECTION] Droplets on a tile

class SpawnExpOnMap : public Component {
public:
    static constexpr InvokeName kSpawnExp{"SpawnExp"};
    static constexpr float kDelay = 0.5f;

    std::deque<Handle<MapController2>> mapQueue;
    int randomNumberExp = 0;
    uint32_t expLayer = 0;
    int spawnDuration = 180;
    int expNumberOnEachMapMax = 12; // kept with the data; nothing reads it
    int minExpOnMap = 3, maxExpOnMap = 8;
    bool isActive = true;
    std::vector<Collider2D*> expColliders;

    uint32_t ExpLayer() const { return expLayer; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTimeChangeBySecond(int seconds);
    void DelaySpawnExp(MapController2& map);
    void SpawnExp();

private:
    Subscription m_clock;
};

// [SECTION] Wiring

// Gives a tile its two map-pickup components, filled from MapPickupData::Global().
void AddMapPickups(MapController2& tile);
// Points the tiles' laying hook at their map-pickup components (idempotent).
void InstallMapPickupHook();
// The run scene's spawners: the droplet trickle and one around-screen spawner per record.
void BuildMapPickupSpawners(GameObject* parent, PlayerBase* hero, SpawnEnemyScreen* spawnScreen);

} // namespace horde
