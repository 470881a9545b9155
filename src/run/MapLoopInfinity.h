#pragma once
// The endless ground's starter: lays the current map's first tile at the world
// origin, gives the follow camera the map's dead zone and reports the start of
// the map to analytics.
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "run/MapController2.h"
#include "run/MapData.h"

namespace horde {

class FollowCamera;

class MapLoopInfinity : public Component {
public:
    // [SECTION] Configuration (set by the scene builder)
    MapData* mapData = nullptr; // the map table; the shared one when not set
    FollowCamera* followCamera = nullptr;

    // [SECTION] State
    int mapDataIndex = 0;
    std::string mapGUID;                      // the tile template's pool key
    FollowCamera* followCameraBody = nullptr; // where the dead zone lives
    Map currentMapData;

    // [SECTION] Life-cycle
    // Any step that cannot be done logs why and stops the set-up there: the
    // run then has no ground tile.
    void Start() override;

    // The tile laid at the origin, while it is the same life of that tile.
    MapController2* FirstMap() const { return m_firstMap.Get(); }

    // The pool key of a map tile template: the guid its entry in the pool
    // table gives it, else the template name itself.
    static std::string MapGuidOfTemplate(const std::string& templateName);

private:
    Handle<MapController2> m_firstMap;
};

// Registers the ten ground tile templates "Ground_Map_1" .. "Ground_Map_10"
// (a real registration replaces a placeholder). Lives in src/app/GroundTemplates.cpp.
void RegisterGroundTemplates();

} // namespace horde
