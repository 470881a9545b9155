/*
 * Sets up the endless ground once, in Start, as a chain in which each step needs the one before.
 * The profile's map index selects a record, the record's template name gives a pool key, and the
 * spawner's pool for that key hands out the first tile. The dead zone and the analytics event come
 * last, so a failed set-up neither changes the camera nor reports a started map.
 */
#include "run/MapLoopInfinity.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "profile/DataSaved.h"
#include "run/MapController2.h"
#include "services/HandleFireBase.h"
#include "spawning/Pool.h"
#include "spawning/PoolData.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {
constexpr const char* kStartMapEvent = "player_start_map";

// Logging does not end the set-up by itself; each caller has to return right after it.
bool Stop(const std::string& why) {
    Log::Error("MapLoopInfinity: " + why + "; the run has no ground tile");
    return false;
}
} // namespace

std::string MapLoopInfinity::MapGuidOfTemplate(const std::string& templateName) {
    for (const PoolSettings& s : PoolTable::Global().mapPools)
        if (s.templateName == templateName) return s.guid.empty() ? templateName : s.guid;
    return templateName;
}

void MapLoopInfinity::Start() {
    // 1. The camera's framing.
    followCameraBody = followCamera;
    if (!followCameraBody) {
        Stop("no follow camera");
        return;
    }
    // 2. The map index from the profile, kept inside the table.
    const MapData& table = mapData ? *mapData : MapData::Global();
    // Must come before the clamp, whose upper bound would be -1 for an empty table, below its
    // lower bound.
    if (table.maps.empty()) {
        Stop("the map table is empty");
        return;
    }
    // With ten maps, a stored index of 12 becomes 9 and -1 becomes 0.
    mapDataIndex = std::clamp(DataSaved::Get_Loading_Map_Index(), 0, int(table.maps.size()) - 1);
    // 3. The record and its tile's pool key.
    currentMapData = table.maps[size_t(mapDataIndex)];
    mapGUID = MapGuidOfTemplate(currentMapData.mapTemplate);
    // 4. The first tile, at the origin.
    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->GetMapPoolByGUID(mapGUID) : nullptr;
    if (!pool) {
        Stop("no map pool for guid \"" + mapGUID + "\"");
        return;
    }
    auto* first = pool->GetAs<MapController2>();
    if (!first) {
        Stop("the pool for \"" + mapGUID + "\" gave no map tile");
        return;
    }
    first->transform().SetPosition({0, 0});
    m_firstMap = first;
    // 5. The map's dead zone, centred on the camera's focus.
    float w = currentMapData.deadZoneWidth, h = currentMapData.deadZoneHeight;
    // The rectangle starts at minus half its size to be centred: 4 by 6 gives a corner at (-2,
    // -3).
    followCameraBody->SetDeadZone(Rect{-w / 2, -h / 2, w, h});
    // 6. Analytics.
    HandleFireBase::LogEvent(kStartMapEvent, {{"map", mapDataIndex}});
}

} // namespace horde
