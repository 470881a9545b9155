#pragma once
// The table of maps: one record per map, read from data/maps.json.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/DataFile.h"

namespace horde {

enum class Type_Map { Map_1 = 0, Map_2, Map_3, Map_4, Map_5, Map_6, Map_7, Map_8, Map_9, Map_10 };

struct Map {
    std::string mapTemplate; // the ground tile template the endless map repeats
    float deadZoneWidth = 0;
    float deadZoneHeight = 0;
    float cameraOrthoGraphicSize = 0;
    std::string spawnBossData; // scenario files, relative to data/
    std::string spawnCreepData;
    std::string spawnMiniBossData;
    std::string bossBarrier; // the arena fence template
    bool isAllowSpawnTop = false;
    bool isAllowSpawnBottom = false;
    bool isAllowSpawnLeft = false;
    bool isAllowSpawnRight = false;
    float winTime = 0;
    std::string name; // localisation term of the map's title
};

class MapData {
public:
    std::vector<Map> maps;

    static constexpr const char* kFile = "maps.json";

    // Loads the shared table; returns the errors (the table keeps what loaded).
    static std::vector<DataError> Load(const std::filesystem::path& dataDir);
    static std::vector<DataError> Check(const std::filesystem::path& dataDir);
    static MapData& Global();

    // The record for the map index stored in the profile, or a record of
    // zeros when the index is outside the table.
    Map GetCurrentMapData() const;
    Map GetMap(int index) const;

private:
    static std::vector<DataError> Read(const std::filesystem::path& dataDir, MapData& into);
};

} // namespace horde
