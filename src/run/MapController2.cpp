#include "run/MapController2.h"

#include <algorithm>
#include <cmath>

#include "hero/LayerUtility.h"
#include "hero/PlayerBase.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/physics/Physics.h"
#include "run/GameplayManager.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {

std::vector<MapController2*>& Registry() {
    static std::vector<MapController2*> tiles;
    return tiles;
}

void Unregister(MapController2* tile) { std::erase(Registry(), tile); }

// Gives a pooled object back the way its own release would: once, to the pool
// that made it, or destroyed when it has none.
void ReturnToItsPool(Poolable& object) {
    GameObject& o = object.gameObject();
    if (!o.activeInHierarchy() || o.isDestroyRequested()) return;
    if (Pool* pool = object.OwnerPool())
        pool->Release(&object);
    else
        GameObject::Destroy(&o);
}

float DiagonalReleaseLength(Vector2 size) {
    return std::sqrt(size.x * size.x + size.y * size.y) * MapController2::kReleaseDiagonals;
}

} // namespace

// [SECTION] Life-cycle

void MapController2::Init() {
    player = PlayerBase::Current();
    ListenToPlayerEnterMap();
    if (spawnItemOnMap && delaySpawnItems) delaySpawnItems(*this);
    mapDiagonalLineLength = DiagonalReleaseLength(configVector);
}

void MapController2::Start() {
    player = PlayerBase::Current();
    ListenToPlayerEnterMap();
    // A tile placed without its pool still needs a release distance.
    if (mapDiagonalLineLength <= 0) mapDiagonalLineLength = DiagonalReleaseLength(configVector);
}

void MapController2::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void MapController2::OnDisable() {
    Unregister(this);
    m_onPlayerEnterMap.Reset();
}

void MapController2::OnDestroy() {
    Unregister(this);
    m_onPlayerEnterMap.Reset();
}

void MapController2::OnTriggerEnter2D(Collider2D& other) {
    if (!LayerUtility::CheckIsInLayer(other.layer(), playerLayer)) return;
    // Tiles laid or moved this frame must be seen where they are now.
    Physics2D::SyncTransforms();
    for (const MapSensor& sensor : sensors) {
        if (!sensor.sensorTransform) continue;
        if (!gameObject().activeInHierarchy()) break;
        Vector2 point = sensor.sensorTransform->position();
        if (IsSensorPointTaken(point)) continue;
        SpawnMap(transform().position(), point);
        OnPlayerEnterMap.Raise(this);
    }
}

// [SECTION] Operations

Vector2 MapController2::GetRandomPointOnMap() const {
    // The collider's own box (the physics bounds carry a thin skin around it).
    Rect r = WorldRect();
    if (mapCollider) {
        Vector2 scale = mapCollider->transform().lossyScale();
        Vector2 size{std::fabs(mapCollider->size().x * scale.x), std::fabs(mapCollider->size().y * scale.y)};
        Vector2 c = mapCollider->transform().TransformPoint(mapCollider->offset());
        r = Rect{c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
    }
    float x = Random::Global().Range(r.x + mapBoundLeft, r.x + r.width - mapBoundRight);
    float y = Random::Global().Range(r.y + mapBoundBottom, r.y + r.height - mapBoundTop);
    return {x, y};
}

void MapController2::SpawnMap(Vector2 center, Vector2 sensorPosition) {
    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->GetMapPoolByGUID(Guid()) : nullptr;
    if (!pool) {
        Log::Error("MapController2: no map pool for guid \"" + Guid() + "\"; no tile laid");
        return;
    }
    auto* map = pool->GetAs<MapController2>();
    if (!map) return;
    map->transform().SetPosition(sensorPosition);
    tmpMap = map;
}

void MapController2::DestroyByPool() {
    if (gameObject().activeInHierarchy() && !gameObject().isDestroyRequested()) {
        ClearOldChest();
        Spawner* spawner = Spawner::Instance();
        Pool* pool = spawner ? spawner->GetMapPoolByGUID(Guid()) : nullptr;
        ReleaseToPool(pool ? pool : OwnerPool());
    }
    m_onPlayerEnterMap.Reset();
}

void MapController2::ClearOldChest() {
    woodChestList.clear();
    Rect r = WorldRect();
    if (mapCollider) {
        Vector2 scale = mapCollider->transform().lossyScale();
        Vector2 extents{std::fabs(mapCollider->size().x * scale.x) / 2, std::fabs(mapCollider->size().y * scale.y) / 2};
        Vector2 c = transform().position();
        r = Rect{c.x - extents.x, c.y - extents.y, extents.x * 2, extents.y * 2};
    }
    Physics2D::SyncTransforms();
    if (woodChestLayer != 0) Physics2D::OverlapAreaAll(r.Min(), r.Max(), woodChestLayer, woodChestList);
    // Only what the wooden chest pool handed out is a wooden chest; other
    // pickups on the chests' layer stay where they are.
    Pool* chestPool = Spawner::Instance() ? Spawner::Instance()->WoodChestItemPool() : nullptr;
    for (Collider2D* collider : woodChestList) {
        Poolable* item = collider->gameObject().GetComponentInParent<Poolable>();
        if (item && item != this && chestPool && item->OwnerPool() == chestPool) ReturnToItsPool(*item);
    }
    std::vector<Handle<Poolable>> attached = std::move(m_attached);
    m_attached.clear();
    for (const Handle<Poolable>& h : attached)
        if (Poolable* item = h.Get()) ReturnToItsPool(*item);
}

// [SECTION] Attached objects

void MapController2::AttachToMap(Poolable* object) {
    if (!object || object == this) return;
    std::erase_if(m_attached, [](const Handle<Poolable>& h) { return !h.Get(); });
    Handle<Poolable> h(object);
    if (std::find(m_attached.begin(), m_attached.end(), h) == m_attached.end()) m_attached.push_back(h);
}

// [SECTION] Queries

std::vector<Transform*> MapController2::SpawnPoints() const {
    std::vector<Transform*> spots;
    if (Transform* holder = transform().Find(kSpawnPointsName))
        for (Transform* spot : holder->children())
            spots.push_back(spot);
    return spots;
}

Rect MapController2::WorldRect() const {
    Vector2 c = transform().position();
    return Rect{c.x - configVector.x / 2, c.y - configVector.y / 2, configVector.x, configVector.y};
}

const std::vector<MapController2*>& MapController2::ActiveTiles() { return Registry(); }

// [SECTION] Private

void MapController2::ListenToPlayerEnterMap() {
    m_onPlayerEnterMap = OnPlayerEnterMap.Subscribe([this](MapController2* map) { OnPlayerEnterMapHandle(map); });
}

void MapController2::OnPlayerEnterMapHandle(MapController2* map) {
    if (!player) return; // with no hero there is nothing to measure against
    distanceToCenterPlayer = Vector2::Distance(player->transform().position(), transform().position());
    if (distanceToCenterPlayer <= mapDiagonalLineLength) return;
    // The entered tile's own neighbours stay: a hero coming in over a corner is
    // slightly more than 1.5 diagonals from the opposite neighbour, which would
    // otherwise go as soon as it was laid and leave a hole in view.
    if (map && map != this) {
        Vector2 d = transform().position() - map->transform().position();
        if (std::fabs(d.x) <= configVector.x * 1.01f && std::fabs(d.y) <= configVector.y * 1.01f) return;
    }
    DestroyByPool();
}

bool MapController2::IsSensorPointTaken(Vector2 point) const {
    std::vector<Collider2D*> hits;
    Physics2D::OverlapCircleAll(point, kSensorRadius, mapLayer, hits);
    for (Collider2D* hit : hits)
        if (hit->gameObject().activeInHierarchy() && !hit->gameObject().isDestroyRequested()) return true;
    for (const MapController2* tile : Registry()) {
        if (!tile->gameObject().activeInHierarchy() || tile->gameObject().isDestroyRequested()) continue;
        Rect r = tile->WorldRect();
        float nx = std::clamp(point.x, r.x, r.x + r.width);
        float ny = std::clamp(point.y, r.y, r.y + r.height);
        float dx = point.x - nx, dy = point.y - ny;
        if (dx * dx + dy * dy < kSensorRadius * kSensorRadius) return true;
    }
    return false;
}

} // namespace horde
