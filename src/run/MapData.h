#pragma once
// The table of maps: one record per map, read from data/maps.json.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/data/DataTable.h"

namespace horde {

enum class Type_Map { Map_1 = 0, Map_2, Map_3, Map_4, Map_5, Map_6, Map_7, Map_8, Map_9, Map_10 };

struct Map {
    std::string mapTemplate; // the ground tile template the endless map repeats
    float deadZoneWidth = 0;
    float deadZoneHeight = 0;
    float cameraOrthoGraphicSize = 0;
    // Scenario files, relative to data/ (bosses/, waves/, minibosses/); an
    // empty one names no file. The boss and mini-boss scenarios take theirs
    // from the record at the loading index.
    std::string spawnBossData;
    std::string spawnCreepData;
    std::string spawnMiniBossData;
    std::string bossBarrier; // the arena fence template; empty: "BossBarrier"
    bool isAllowSpawnTop = false;
    bool isAllowSpawnBottom = false;
    bool isAllowSpawnLeft = false;
    bool isAllowSpawnRight = false;
    float winTime = 0;
    std::string name; // localisation term of the map's title
    // The home screen's card: the number before the name, whether the map
    // starts locked and the total play time that opens it, the card's art and
    // where the hero stands on it.
    int id_Map = 0;
    bool isLock = false;
    Type_Map type_Map = Type_Map::Map_1;
    Vector2 characterPosition; // canvas units from the card's centre, y up
    int unlockTime = 0;        // seconds of play over all runs
};

class MapData {
public:
    std::vector<Map> maps;

    static constexpr const char* kFile = "maps.json";

    static MapData& Global();
    // Reads an opened file. A boss or mini-boss scenario file a record names
    // must exist in the folder the file was loaded from (the waves check
    // reports a missing spawnCreepData).
    static std::vector<DataError> Read(const DataFile& file, MapData& into);

    // The record for the map index stored in the profile, or a record of
    // zeros when the index is outside the table.
    Map GetCurrentMapData() const;
    Map GetMap(int index) const;
};

// data/maps.json, checked as "maps".
extern const DataTable<MapData> kMapTable;

} // namespace horde
