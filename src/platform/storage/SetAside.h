#pragma once
// Moving a damaged store out of the way without losing its bytes.
#include "platform/storage/StoreResult.h"

#include <filesystem>
#include <vector>

namespace horde::storage {

struct SetAsideFiles {
    std::filesystem::path file;                  // "<name>.corrupt-<timestamp>"
    std::vector<std::filesystem::path> sidecars; // its -wal / -shm / -journal, when there were any
};

// Renames `file` and any -wal/-shm/-journal next to it to
// "<name>.corrupt-<UTC timestamp>[-n]" plus the same suffix, picking n so that
// nothing already there is overwritten. The sidecars must go too: SQLite would
// replay a stale -wal into the fresh file that takes the old one's place.
Result<SetAsideFiles> SetAside(const std::filesystem::path& file);

} // namespace horde::storage
