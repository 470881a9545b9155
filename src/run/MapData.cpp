#include "run/MapData.h"

#include "profile/DataSaved.h"

namespace horde {

MapData& MapData::Global() { return kMapTable.Global(); }

std::vector<DataError> MapData::Read(const DataFile& file, MapData& into) {
    into.maps.clear();
    DataReader root = file.Root();
    root.AllowOnly({"maps"});
    root.Field("maps").ForEach([&](DataReader m) {
        m.AllowOnly({"name", "mapTemplate", "deadZoneWidth", "deadZoneHeight", "cameraOrthoGraphicSize",
                     "spawnBossData", "spawnCreepData", "spawnMiniBossData", "bossBarrier", "isAllowSpawnTop",
                     "isAllowSpawnBottom", "isAllowSpawnLeft", "isAllowSpawnRight", "winTime"});
        Map r;
        r.name = m.Field("name").String();
        r.mapTemplate = m.Field("mapTemplate").String();
        r.deadZoneWidth = m.Field("deadZoneWidth").FloatAtLeast(0);
        r.deadZoneHeight = m.Field("deadZoneHeight").FloatAtLeast(0);
        r.cameraOrthoGraphicSize = m.Field("cameraOrthoGraphicSize").FloatAbove(0, 8);
        // Files of the data folder: a path that climbs out of it is refused
        // here. A missing wave scenario is the waves check's to report.
        r.spawnBossData = m.Optional("spawnBossData").ExistingDataPath();
        r.spawnCreepData = m.Optional("spawnCreepData").DataPath();
        r.spawnMiniBossData = m.Optional("spawnMiniBossData").ExistingDataPath();
        r.bossBarrier = m.Optional("bossBarrier").String();
        r.isAllowSpawnTop = m.Field("isAllowSpawnTop").Bool();
        r.isAllowSpawnBottom = m.Field("isAllowSpawnBottom").Bool();
        r.isAllowSpawnLeft = m.Field("isAllowSpawnLeft").Bool();
        r.isAllowSpawnRight = m.Field("isAllowSpawnRight").Bool();
        r.winTime = m.Field("winTime").FloatAbove(0, 1200);
        into.maps.push_back(r);
    });
    if (into.maps.size() != 10 && file.Ok())
        root.Field("maps").Error("expected 10 maps, got " + std::to_string(into.maps.size()));
    return file.Errors();
}

constexpr DataTable<MapData> kMapTable{.name = "maps", .file = MapData::kFile, .read = MapData::Read};

Map MapData::GetMap(int index) const {
    if (index >= 0 && size_t(index) < maps.size()) return maps[size_t(index)];
    return Map{};
}

Map MapData::GetCurrentMapData() const { return GetMap(DataSaved::Get_Loading_Map_Index()); }

} // namespace horde
