/*
 * Moves a damaged database file and its SQLite sidecars to one shared free name, so they still
 * belong together afterwards. The name is settled first, then the main file is renamed, then
 * whichever sidecars exist. If a sidecar cannot follow, the moves already made are undone and an
 * error is returned.
 */
#include "platform/storage/SetAside.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>

namespace horde::storage {
namespace fs = std::filesystem;

namespace {
constexpr const char* kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};

// `+=` extends the file name itself, where `/` would add a path level: "a.db" becomes "a.db-wal".
fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 202401.
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

bool Taken(const fs::path& path) {
    std::error_code ec;
    // Looks at a link itself, not its target, so a dangling link also counts as taken.
    return fs::exists(fs::symlink_status(path, ec));
}

// A free name for the whole set: two damaged files within one second (or a
// name left over from an earlier run) get -1, -2, ...
fs::path PickAsideName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    for (int n = 0;; ++n) {
        const fs::path candidate = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        bool free = !Taken(candidate);
        for (const char* suffix : kSidecarSuffixes) {
            free = free && !Taken(WithSuffix(candidate, suffix));
        }
        if (free) return candidate;
    }
}
} // namespace

Result<SetAsideFiles> SetAside(const fs::path& file) {
    SetAsideFiles moved;
    moved.file = PickAsideName(file);

    std::error_code ec;
    // Goes first: if it fails, nothing has moved and there is nothing to undo.
    fs::rename(file, moved.file, ec);
    if (ec) {
        return StoreError{file.string(), "", "set aside",
                          "could not rename it to " + moved.file.string() + ": " + ec.message()};
    }
    for (const char* suffix : kSidecarSuffixes) {
        const fs::path from = WithSuffix(file, suffix);
        if (!Taken(from)) continue;
        const fs::path to = WithSuffix(moved.file, suffix);
        fs::rename(from, to, ec);
        if (ec) {
            // Keep the set together: a fresh file must not start next to the
            // old one's -wal, so put everything back and report.
            const std::string why = ec.message();
            std::error_code ignored;
            for (const fs::path& sidecar : moved.sidecars) {
                const std::string name = sidecar.string();
                // Cutting off the new main name leaves the suffix:
                // "a.db.corrupt-20240101T000000Z-wal" gives "-wal".
                fs::rename(sidecar, WithSuffix(file, name.substr(moved.file.string().size())), ignored);
            }
            fs::rename(moved.file, file, ignored);
            return StoreError{file.string(), "", "set aside",
                              "could not rename " + from.string() + " to " + to.string() + ": " + why};
        }
        // Listed only once renamed, so an undo touches just the sidecars that moved.
        moved.sidecars.push_back(to);
    }
    return moved;
}

} // namespace horde::storage
