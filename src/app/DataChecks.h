#pragma once
#include <filesystem>
#include <vector>

#include "platform/data/DataFile.h"

namespace horde {
// Registers the check of every data file the game reads, for start-up and
// for `horde --check-data`. Each subsystem adds its own line here.
void RegisterDataChecks();
// Loads the run's own data (settings, maps, run rules) into the shared tables.
std::vector<DataError> LoadGameDataFiles(const std::filesystem::path& dataDir);
} // namespace horde
