/*
 * Turns store failures into kinds and text: KindOfSystemError() sorts an OS error,
 * StoreErrorKindText() words the kind, and Describe() builds the line that gets logged.
 */
#include "platform/storage/StoreResult.h"

#include "platform/Log.h"

#include <cerrno>
#include <cstdlib>

namespace horde {

// Empty parts drop out with their punctuation: file "a.db", no key, field "commit" and message "x"
// give "a.db: (commit) x".
std::string StoreError::Describe() const {
    std::string line = file.empty() ? std::string("settings") : file;
    line += ": ";
    if (!key.empty()) {
        line += "setting '" + key + "' ";
    }
    if (!field.empty()) {
        line += "(" + field + ") ";
    }
    line += message;
    return line;
}

const char* StoreErrorKindText(StoreErrorKind kind) {
    switch (kind) {
    case StoreErrorKind::DiskFull:
        return "the disk is full";
    case StoreErrorKind::ReadOnly:
        return "the folder cannot be written to (read-only or no permission)";
    case StoreErrorKind::Locked:
        return "another program holds the file";
    case StoreErrorKind::IoError:
        return "the disk failed to read or write";
    case StoreErrorKind::Other:
        break;
    }
    return "something went wrong";
}

StoreErrorKind KindOfSystemError(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return StoreErrorKind::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return StoreErrorKind::ReadOnly;
    case EIO:
        return StoreErrorKind::IoError;
    // Zero, meaning no OS error was recorded, also lands here; KindOf() then decides from the
    // SQLite code.
    default:
        return StoreErrorKind::Other;
    }
}

namespace detail {
// Null means Error() was called on a success.
void FailResultAccess(const StoreError* error) {
    if (error) {
        Log::Error("settings: read the value of a failed result: " + error->Describe());
    } else {
        Log::Error("settings: read the error of a successful result");
    }
    // Must not return: Checked() and Error() have no return value after this call.
    std::abort();
}
} // namespace detail

} // namespace horde
