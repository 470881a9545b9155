#pragma once
// One table of balancing data: the record the game reads from data/, the
// file it comes from and the function that reads it. Declaring one gives what
// every table needs, so a new table is this declaration plus its read:
//
//     // BossTable.h
//     struct BossTable {
//         std::vector<BossRecord> bosses;
//         static std::vector<DataError> Read(const DataFile& file, BossTable& into);
//     };
//     extern const DataTable<BossTable> kBossTable;
//     // BossTable.cpp
//     constexpr DataTable<BossTable> kBossTable{.name = "bosses", .file = "bosses.json", .read = BossTable::Read};
//
//     kBossTable.Load(dataDir);      // start-up: into the record the game runs on
//     kBossTable.Register(catalog);  // `horde --check-data` and the start-up check
//     kBossTable.Global().bosses     // what the game reads
//
// Load and Check both read into a fresh record, so a read never sees what an
// earlier load left behind; Check never touches the shared record.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/DataCatalog.h"
#include "platform/data/DataFile.h"

namespace horde {

// What a load that found errors does to the shared record. The game never
// runs on such a load (start-up stops at the first check that fails), so this
// decides what tools and tests find afterwards.
enum class DataTableOnError {
    TakeWhatLoaded, // the record holds what the file gave, fallbacks where it was wrong
    KeepPrevious,   // the record stays as it was: others point into it, or it must be whole
};

// Record: default-constructible and movable. One table per record type: the
// shared record belongs to the type.
template <class Record> struct DataTable {
    using ReadFile = std::vector<DataError> (*)(const DataFile& file, Record& into);
    using ReadFolder = std::vector<DataError> (*)(const std::filesystem::path& dataDir, Record& into);
    using CheckFolder = std::vector<DataError> (*)(const std::filesystem::path& dataDir);

    // [SECTION] The declaration
    std::string_view name;           // the check's name, as `horde --check-data` runs it
    std::string_view file;           // relative to data/: "enemies.json"; read with `read`
    ReadFile read = nullptr;         // fills a fresh record from the opened `file`, returns the file's errors
    ReadFolder readFolder = nullptr; // instead of file and read, for a table spread over several files
    DataTableOnError onError = DataTableOnError::TakeWhatLoaded;
    // Instead of reading into a scratch record, for a check that must read
    // differently (without the other loaded tables) or look further (files
    // the record names); it should call Read for the record itself.
    CheckFolder check = nullptr;
    // Optional: what is worth a warning but not a refusal (`horde --check-data`
    // lists it, the game starts anyway), registered under the same name.
    CheckFolder warn = nullptr;

    // [SECTION] Using it
    // The record the game runs on.
    Record& Global() const {
        static Record global;
        return global;
    }
    // Reads the table's files from dataDir into `into` the way Load does,
    // without touching the shared record.
    std::vector<DataError> Read(const std::filesystem::path& dataDir, Record& into) const {
        Record fresh{};
        std::vector<DataError> errors;
        if (readFolder)
            errors = readFolder(dataDir, fresh);
        else if (read)
            errors = read(DataFile::Load(dataDir, file), fresh);
        else
            errors.push_back({"", "",
                              "data table \"" + std::string(name) +
                                  "\" has nothing to read with: give it .file and .read, or .readFolder"});
        if (errors.empty() || onError == DataTableOnError::TakeWhatLoaded) into = std::move(fresh);
        return errors;
    }
    // Reads into the shared record; returns the errors.
    std::vector<DataError> Load(const std::filesystem::path& dataDir) const { return Read(dataDir, Global()); }
    // Reads into a scratch record (or runs `check`); returns the errors.
    std::vector<DataError> Check(const std::filesystem::path& dataDir) const {
        if (check) return check(dataDir);
        Record scratch{};
        return Read(dataDir, scratch);
    }
    // Adds Check to the catalog under `name`, and `warn` when there is one.
    void Register(DataCatalog& catalog) const {
        catalog.RegisterCheck(std::string(name),
                              [table = *this](const std::filesystem::path& dataDir) { return table.Check(dataDir); });
        if (warn) catalog.RegisterWarningCheck(std::string(name), warn);
    }
};

} // namespace horde
