#pragma once
// Replacing a small file whole, so that a reader (the next launch, after a
// crash or a power cut) finds either the old contents or the new, never a mix.
#include "platform/storage/StoreResult.h"

#include <filesystem>
#include <string_view>

namespace horde {

// Writes `bytes` to "<file>.tmp-<pid>", syncs it, renames it over `file` and
// syncs the folder. The folder must exist. On failure `file` is untouched and
// the temporary file is removed. Honours the write fault tests switch on
// (storage/WriteFaults.h), as the profile's stores do.
Result<void> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

} // namespace horde
