#pragma once
// One ground tile of the endless map. When the hero walks into a tile, the
// tile looks at its eight neighbour points and lays a new tile (from the pool
// of its own template key) wherever none lies yet; every laying tells all the
// active tiles to check their distance to the hero, and a tile that has fallen
// too far behind goes back to its pool, taking the wooden chests lying on it.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "run/MapSensor.h"
#include "spawning/Poolable.h"

namespace horde {

class BoxCollider2D;
class Collider2D;
class PlayerBase;
class SpawnExpOnMap;
class SpawnItemOnMap;

class MapController2 : public Poolable {
public:
    // Raised with the entered tile each time the hero's entering it laid a new tile.
    static inline Event<MapController2*> OnPlayerEnterMap;

    // Pickups on a new tile: called with the tile each time it is handed out
    // by its pool, when the tile has a spawnItemOnMap (the map pickups set it
    // to their DelaySpawnItems). Empty: nothing is laid.
    static inline std::function<void(MapController2&)> delaySpawnItems;

    // The child holding the marked spots pickups are laid on; each of its
    // children is one spot, at the same local place on every copy of the tile.
    static constexpr const char* kSpawnPointsName = "SpawnPoints";
    // Radius of the probe at each neighbour point.
    static constexpr float kSensorRadius = 1.0f;
    // The release distance is this many tile diagonals.
    static constexpr float kReleaseDiagonals = 1.5f;

    // [SECTION] Configuration (set by the tile's template)
    Vector2 configVector{20, 20};   // the tile's size: x width, y height
    uint32_t mapLayer = 0;          // the layer of tile colliders
    uint32_t playerLayer = 0;       // the hero's layer
    uint32_t woodChestLayer = 0;    // the wooden chests' layer
    std::vector<MapSensor> sensors; // the neighbour points, normally eight
    SpawnItemOnMap* spawnItemOnMap = nullptr;
    SpawnExpOnMap* spawnExpOnMap = nullptr;
    BoxCollider2D* mapCollider = nullptr; // trigger covering the tile
    float mapBoundTop = 0;                // margins kept free by GetRandomPointOnMap
    float mapBoundLeft = 0;
    float mapBoundRight = 0;
    float mapBoundBottom = 0;

    // [SECTION] State
    Handle<MapController2> tmpMap;    // the last tile this one laid
    float distanceToCenterPlayer = 0; // the hero's last measured distance to the centre
    Handle<PlayerBase> player;
    float mapDiagonalLineLength = 0;     // the release distance
    std::vector<Collider2D*> expTmpList; // scratch query results
    std::vector<Collider2D*> woodChestList;

    // [SECTION] Life-cycle
    void Init() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    // [SECTION] Operations
    BoxCollider2D* MapCollider() const { return mapCollider; }
    // A uniform point on the tile, the bound margins kept free; z is always 0 in this 2D world.
    Vector2 GetRandomPointOnMap() const;
    // Takes a tile from the pool of this tile's key and places it at sensorPosition; it becomes tmpMap.
    void SpawnMap(Vector2 center, Vector2 sensorPosition);
    // Back to the pool with its chests when active; stops listening either way.
    void DestroyByPool();
    // Returns the wooden chests lying on the tile, and every object attached to it, to their pools.
    void ClearOldChest();

    // [SECTION] Attached objects
    // An object that must leave play with this tile (a chest laid on it). It
    // goes back to its own pool when the tile does, unless it left play before.
    void AttachToMap(Poolable* object);
    size_t AttachedCount() const { return m_attached.size(); }

    // [SECTION] Queries
    // The marked spots, in child order; empty when the tile has none.
    std::vector<Transform*> SpawnPoints() const;
    // The tile's rectangle in the world (centre ± half of configVector).
    Rect WorldRect() const;
    // Every tile now in play, in the order they became active.
    static const std::vector<MapController2*>& ActiveTiles();

private:
    void ListenToPlayerEnterMap();
    void OnPlayerEnterMapHandle(MapController2* map);
    // A tile collider touches the probe, or a tile in play covers it (tiles
    // laid inside this step's trigger callbacks join the physics world only
    // after them, so the collider query alone could lay a second tile there).
    bool IsSensorPointTaken(Vector2 point) const;

    Subscription m_onPlayerEnterMap;
    std::vector<Handle<Poolable>> m_attached;
};

} // namespace horde
