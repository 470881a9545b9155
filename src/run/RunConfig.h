#pragma once
// The run's own settings from data/run.json: the revive allowance, the chest
// bag and the reference screen the camera fits to.
#include <filesystem>
#include <vector>

#include "platform/data/DataTable.h"

namespace horde {

// How many prizes one opening of the lucky wheel pays: 1, 3 or 5.
enum class Type_Total_Item_Spin { Total_1 = 0, Total_3 = 1, Total_5 = 2 };

struct ChestData {
    Type_Total_Item_Spin chestType = Type_Total_Item_Spin::Total_1;
    float occurrenceRate = 0; // percent
};

struct RunConfig {
    int playerCanReviveTimeMax = 3;
    int maxChestNumber = 18;
    std::vector<ChestData> chestData; // positional: rates of Total_1, Total_3, Total_5
    float referenceScreenWidth = 1080;
    float referenceScreenHeight = 1920;

    static constexpr const char* kFile = "run.json";
    static std::vector<DataError> Read(const DataFile& file, RunConfig& into);
    static RunConfig& Global();
};

// data/run.json, checked as "run".
extern const DataTable<RunConfig> kRunConfigTable;

} // namespace horde
