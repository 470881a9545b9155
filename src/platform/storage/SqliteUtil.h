#pragma once
// Small RAII pieces over the SQLite C API, private to the storage folder.
#include <sqlite3.h>

#include <string>
#include <string_view>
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

inline std::string ErrorText(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    text += " (code " + std::to_string(code) + ")";
    return text;
}

} // namespace horde::storage
