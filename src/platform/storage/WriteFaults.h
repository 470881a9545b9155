#pragma once
// Saving on a disk that refuses to take it, on demand. Tests (and anyone
// checking by hand what the game does when the disk fills up) switch a fault
// on and the stores' files go through a thin layer over SQLite's own file
// access that fails writes the way the OS would. SQLite then takes its real
// error paths, and so does everything above it.
//
// The game reads HORDE_PROFILE_FAULT at Profile::Open(): "disk-full" or
// "read-only". Without it, or before the first SetWriteFault(), stores use
// SQLite's default file access untouched.
#include <optional>
#include <string_view>

namespace horde::storage {

enum class WriteFault {
    None,
    DiskFull, // every write and every growth of a file fails with ENOSPC
    ReadOnly, // files open read-only and none can be made, as on a read-only mount (EROFS)
};

// Takes effect at once for stores opened after the first call, and from then on
// for every write they make (a store opened before stays on the plain files).
void SetWriteFault(WriteFault fault);
WriteFault CurrentWriteFault();
// The SQLite VFS a store opens with: null (the default) until SetWriteFault() was called.
const char* FaultVfsName();

// "none", "disk-full", "read-only"; anything else is empty.
std::optional<WriteFault> ParseWriteFault(std::string_view text);

} // namespace horde::storage
