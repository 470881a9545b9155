#pragma once
// The scenario files that the map records name, one field at a time
// ("spawnBossData", "spawnMiniBossData"): each file is read once, however many
// maps share it, and kept under the path the record gives, so the scenario of
// the map being played is a look-up by that path.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/DataFile.h"

namespace horde::scenario_files {

// Every distinct path inside the data folder that data/maps.json names in
// `field`, in the order the maps give them. A path that leaves the folder, or
// a file that is not there, is the maps check's to report, so it is skipped
// here (with `existingOnly`).
std::vector<std::string> NamedBy(const std::filesystem::path& dataDir, std::string_view field, bool existingOnly);
// Every .json file of data/<folder>, as "<folder>/<name>.json", sorted.
std::vector<std::string> FilesIn(const std::filesystem::path& dataDir, std::string_view folder);

// Reads every file the maps name in `field` with Data::Read, into byFile.
template <class Data>
std::vector<DataError> ReadNamed(const std::filesystem::path& dataDir, std::string_view field,
                                 std::map<std::string, Data, std::less<>>& byFile) {
    std::vector<DataError> errors;
    for (const std::string& rel : NamedBy(dataDir, field, false)) {
        Data data;
        auto more = Data::Read(DataFile::Load(dataDir, rel), data);
        errors.insert(errors.end(), more.begin(), more.end());
        byFile[rel] = std::move(data);
    }
    return errors;
}

// The check: every file of the folder, and every file a map names in `field`
// even outside it (a map pointing at the wrong kind of file is found too).
template <class Data>
std::vector<DataError> CheckFolderAndNamed(const std::filesystem::path& dataDir, std::string_view folder,
                                           std::string_view field) {
    std::vector<std::string> files = FilesIn(dataDir, folder);
    std::set<std::string> seen(files.begin(), files.end());
    for (const std::string& rel : NamedBy(dataDir, field, true))
        if (seen.insert(rel).second) files.push_back(rel);
    std::vector<DataError> errors;
    for (const std::string& rel : files) {
        Data scratch;
        auto more = Data::Read(DataFile::Load(dataDir, rel), scratch);
        errors.insert(errors.end(), more.begin(), more.end());
    }
    return errors;
}

} // namespace horde::scenario_files
