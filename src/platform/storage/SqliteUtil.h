#pragma once
// Small RAII pieces over the SQLite C API, private to the storage folder.
#include "platform/storage/StoreResult.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace horde::storage {

struct ConnectionCloser {
    // close_v2 so a connection still holding statements is closed once they go.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// A statement prepared once and kept for the life of the store.
class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    Statement(Statement&& other) noexcept : m_stmt(std::exchange(other.m_stmt, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept {
        if (this != &other) {
            sqlite3_finalize(m_stmt);
            m_stmt = std::exchange(other.m_stmt, nullptr);
        }
        return *this;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_stmt); }

    sqlite3_stmt* Get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Resets a kept statement when a use of it ends, whichever way it ends. A
// SELECT left un-reset would pin a read snapshot and hold back checkpoints.
class StatementUse {
public:
    explicit StatementUse(const Statement& statement) : m_stmt(statement.Get()) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    sqlite3_stmt* Get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt;
};

// Binds text that outlives the step (callers reset before returning).
inline int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

inline std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), size_t(bytes)) : std::string();
}

// Error codes that mean the file itself is bad, as opposed to the disk being
// full, the file being locked or unreadable, which must never cost the player
// their save.
inline bool MeansDamagedFile(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The OS error behind a failed call, or 0. SQLite records it only for I/O and
// open failures; anything else would be a stale errno from an earlier call.
inline int SystemErrno(sqlite3* db, int code) {
    const int primary = code & 0xff;
    if (!db || (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN)) return 0;
    return sqlite3_system_errno(db);
}

// What a failure means for the player. A full disk often comes back as a plain
// "disk I/O error" (growing the -shm, appending to the -wal) whose errno says
// ENOSPC, so the OS error decides as much as the code does.
inline StoreErrorKind KindOf(int code, int systemErrno) {
    switch (code & 0xff) {
    case SQLITE_FULL:
        return StoreErrorKind::DiskFull;
    case SQLITE_READONLY:
        return StoreErrorKind::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreErrorKind::Locked;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        if (const StoreErrorKind kind = KindOfSystemError(systemErrno); kind != StoreErrorKind::Other) return kind;
        return (code & 0xff) == SQLITE_IOERR ? StoreErrorKind::IoError : StoreErrorKind::Other;
    default:
        return StoreErrorKind::Other;
    }
}

// SQLite's own words, its code and the OS error when there is one:
// "disk I/O error (code 4874, No space left on device)".
inline std::string ErrorText(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    text += " (code " + std::to_string(code);
    if (const int error = SystemErrno(db, code))
        text += ", " + std::error_code(error, std::generic_category()).message();
    text += ")";
    return text;
}

// A failed SQLite call as an error value: the kind first, in words a player
// can act on, then SQLite's own text.
inline StoreError SqliteError(std::string file, std::string key, std::string field, sqlite3* db, int code) {
    const StoreErrorKind kind = KindOf(code, SystemErrno(db, code));
    std::string message = ErrorText(db, code);
    if (kind != StoreErrorKind::Other) message = std::string(StoreErrorKindText(kind)) + ": " + message;
    return StoreError{std::move(file), std::move(key), std::move(field), std::move(message), kind};
}

} // namespace horde::storage
