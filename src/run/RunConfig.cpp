/*
 * Reads the run settings into a fresh RunConfig and then copies it over the target. Field problems
 * are gathered along the way and returned at the end, and the copy happens with or without them,
 * so the caller has to check the returned errors.
 */
#include "run/RunConfig.h"

namespace horde {

RunConfig& RunConfig::Global() { return kRunConfigTable.Global(); }

std::vector<DataError> RunConfig::Read(const DataFile& file, RunConfig& into) {
    DataReader root = file.Root();
    root.AllowOnly(
        {"playerCanReviveTimeMax", "maxChestNumber", "chestData", "referenceScreenWidth", "referenceScreenHeight"});
    RunConfig c;
    // The second arguments here and for the screen size repeat the defaults in the struct; change
    // both together.
    c.playerCanReviveTimeMax = root.Field("playerCanReviveTimeMax").IntAtLeast(0, 3);
    c.maxChestNumber = root.Field("maxChestNumber").IntAtLeast(0, 18);
    root.Field("chestData").ForEach([&](DataReader e) {
        e.AllowOnly({"chestType", "occurrenceRate"});
        ChestData d;
        d.chestType = e.Field("chestType")
                          .OneOf<Type_Total_Item_Spin>({{"Total_1", Type_Total_Item_Spin::Total_1},
                                                        {"Total_3", Type_Total_Item_Spin::Total_3},
                                                        {"Total_5", Type_Total_Item_Spin::Total_5}},
                                                       Type_Total_Item_Spin::Total_1);
        d.occurrenceRate = e.Field("occurrenceRate").FloatInRange(0, 100);
        // Entries are kept in file order, which matters because the list is read by position.
        c.chestData.push_back(d);
    });
    // The count is checked only while the file has no other error, so an earlier mistake does not
    // bring a second message about the number of entries.
    if (file.Ok() && c.chestData.size() < 3)
        root.Field("chestData")
            .Error("expected at least 3 entries (Total_1, Total_3, Total_5), got " +
                   std::to_string(c.chestData.size()));
    c.referenceScreenWidth = root.Field("referenceScreenWidth").FloatAtLeast(0, 1080);
    c.referenceScreenHeight = root.Field("referenceScreenHeight").FloatAtLeast(0, 1920);
    into = c;
    return file.Errors();
}

constexpr DataTable<RunConfig> kRunConfigTable{.name = "run", .file = RunConfig::kFile, .read = RunConfig::Read};

} // namespace horde
