/*
 * Lists scenario files in two ways, by what the map records name and by what a folder holds, as
 * paths relative to the data folder that the templates in the header then load.
 */
#include "scenarios/MapScenarioFiles.h"

#include <algorithm>

#include "run/MapData.h"

namespace horde::scenario_files {

std::vector<std::string> NamedBy(const std::filesystem::path& dataDir, std::string_view field, bool existingOnly) {
    std::vector<std::string> named;
    std::set<std::string> seen;
    DataFile maps = DataFile::Load(dataDir, MapData::kFile);
    // maps.json's own problems are the maps check's to report.
    maps.Root().Optional("maps").ForEach([&](DataReader m) {
        DataReader value = m.Optional(field);
        // Returning from the lambda only skips this map; the loop goes on with the next.
        if (!value.IsString() || !IsDataRelativePath(value.String())) return;
        std::string rel = value.String();
        std::error_code ec;
        if (existingOnly && !std::filesystem::is_regular_file(dataDir / rel, ec)) return;
        // The set only filters repeats; the vector keeps the order of first mention.
        if (seen.insert(rel).second) named.push_back(rel);
    });
    return named;
}

std::vector<std::string> FilesIn(const std::filesystem::path& dataDir, std::string_view folder) {
    std::vector<std::string> files;
    std::error_code ec;
    std::filesystem::path dir = dataDir / folder;
    // A folder that does not exist gives an empty list.
    if (std::filesystem::is_directory(dir, ec))
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files.push_back(std::string(folder) + "/" + entry.path().filename().string());
    // Directory iteration has no specified order, so sorting keeps the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace horde::scenario_files
