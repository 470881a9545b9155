#include "run/MapData.h"

#include "profile/DataSaved.h"

namespace horde {

MapData& MapData::Global() { return kMapTable.Global(); }

namespace {

constexpr int kMapTypes = 10;
// The longest unlock time a record may ask for: a hundred hours of play.
constexpr int kMaxUnlockSeconds = 100 * 3600;

// Returns whether type_Map named a type (a refused one is not checked again below).
bool ReadCard(DataReader m, Map& r) {
    r.id_Map = m.Field("id_Map").IntInRange(1, 999, 1);
    r.isLock = m.Field("isLock").Bool();
    int type =
        m.Field("type_Map")
            .OneOf({"Map_1", "Map_2", "Map_3", "Map_4", "Map_5", "Map_6", "Map_7", "Map_8", "Map_9", "Map_10"}, -1);
    r.type_Map = Type_Map(type < 0 ? 0 : type);
    r.characterPosition = m.Field("characterPosition").Vec2();
    DataReader unlock = m.Field("unlockTime");
    r.unlockTime = unlock.IntInRange(0, kMaxUnlockSeconds);
    // A locked map that opens at no play time is open from the start: the flag says otherwise, so one is wrong.
    if (r.isLock && unlock.IsNumber() && r.unlockTime == 0)
        unlock.Error("a locked map needs an unlock time above 0 (or set isLock to false)");
    return type >= 0;
}

// Each card shows one map's art: two records with the same type_Map would show the same island.
void CheckCards(DataReader maps, const std::vector<Map>& records, const std::vector<bool>& typeKnown) {
    bool seen[kMapTypes] = {};
    for (size_t i = 0; i < records.size(); ++i) {
        if (!typeKnown[i]) continue;
        int type = int(records[i].type_Map);
        if (type < 0 || type >= kMapTypes) continue;
        if (seen[type]) maps.Index(i).Field("type_Map").Error("another map before it has this type_Map");
        seen[type] = true;
    }
}

} // namespace

std::vector<DataError> MapData::Read(const DataFile& file, MapData& into) {
    into.maps.clear();
    std::vector<bool> typeKnown;
    DataReader root = file.Root();
    root.AllowOnly({"maps"});
    root.Field("maps").ForEach([&](DataReader m) {
        m.AllowOnly({"name", "mapTemplate", "deadZoneWidth", "deadZoneHeight", "cameraOrthoGraphicSize",
                     "spawnBossData", "spawnCreepData", "spawnMiniBossData", "bossBarrier", "isAllowSpawnTop",
                     "isAllowSpawnBottom", "isAllowSpawnLeft", "isAllowSpawnRight", "winTime", "id_Map", "isLock",
                     "type_Map", "characterPosition", "unlockTime"});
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
        typeKnown.push_back(ReadCard(m, r));
        into.maps.push_back(r);
    });
    CheckCards(root.Field("maps"), into.maps, typeKnown);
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
