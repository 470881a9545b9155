#include "platform/storage/SettingsStore.h"

#include "platform/Log.h"
#include "platform/storage/SetAside.h"
#include "platform/storage/SqliteUtil.h"
#include "platform/storage/WriteFaults.h"

#include <cmath>
#include <limits>
#include <map>
#include <system_error>
#include <type_traits>

namespace horde {
namespace fs = std::filesystem;
using storage::BindText;
using storage::ColumnText;
using storage::ConnectionCloser;
using storage::ErrorText;
using storage::MeansDamagedFile;
using storage::SqliteError;
using storage::Statement;
using storage::StatementUse;

namespace {
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Stamped into the file header so the sqlite3 tool (and we) can tell a
// settings file from any other database: "HRDS".
constexpr int kApplicationId = 0x48524453;
// Bump when the table changes shape; an older build then sets the file aside
// instead of misreading it.
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema = "CREATE TABLE settings("
                                      "key TEXT PRIMARY KEY NOT NULL, "
                                      "type TEXT NOT NULL, "
                                      "value NOT NULL) WITHOUT ROWID";

// Readable tags rather than numbers: the file gets opened by hand when a
// player sends one in.
constexpr const char* kTypeTags[] = {"int", "float", "string", "bool"};

std::optional<SettingType> TypeFromTag(std::string_view tag) {
    for (int i = 0; i < 4; ++i) {
        if (tag == kTypeTags[i]) return SettingType(i);
    }
    return std::nullopt;
}

const char* StorageClassName(int columnType) {
    switch (columnType) {
    case SQLITE_INTEGER:
        return "an integer";
    case SQLITE_FLOAT:
        return "a real";
    case SQLITE_TEXT:
        return "text";
    case SQLITE_BLOB:
        return "a blob";
    default:
        return "null";
    }
}

// SQLite takes UTF-8 file names everywhere; path::string() would not be UTF-8 on Windows.
std::string PathText(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

template <class T> constexpr SettingType TypeFor() {
    if constexpr (std::is_same_v<T, std::int32_t>) return SettingType::Int;
    if constexpr (std::is_same_v<T, float>) return SettingType::Float;
    if constexpr (std::is_same_v<T, std::string>) return SettingType::String;
    if constexpr (std::is_same_v<T, bool>) return SettingType::Bool;
}

// What opening one file came to: a ready connection, or the reason the file
// is damaged and has to be set aside.
struct Attempt {
    Connection db;
    std::string damage;
};

class Opener {
public:
    explicit Opener(const fs::path& file) : m_file(PathText(file)) {}

    Result<Attempt> Run() {
        sqlite3* raw = nullptr;
        const int rc =
            sqlite3_open_v2(m_file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            storage::FaultVfsName());
        Attempt attempt{Connection(raw), {}};
        if (rc != SQLITE_OK) return Fail(attempt, rc, "open");
        m_db = raw;
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, 2000);
        // While we have not decided whether to trust the file, closing must not
        // checkpoint: that would fold the -wal into a damaged file and delete
        // it, and the bytes we set aside would no longer be what was on disk.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        bool needsSchema = false;
        if (auto checked = Inspect(attempt, needsSchema); !checked.Ok() || !attempt.damage.empty()) {
            if (!checked.Ok()) return checked.Error();
            return attempt;
        }
        if (auto configured = Configure(attempt, needsSchema); !configured.Ok()) return configured.Error();
        if (attempt.damage.empty()) sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return attempt;
    }

private:
    // A damaged-file code becomes a verdict; anything else (locked, disk full,
    // no permission) is an error and the file is left alone.
    Result<Attempt> Fail(Attempt& attempt, int rc, const char* field) {
        if (MeansDamagedFile(rc)) {
            attempt.damage = ErrorText(attempt.db.get(), rc);
            return std::move(attempt);
        }
        return SqliteError(m_file, "", field, attempt.db.get(), rc);
    }

    Result<void> Check(Attempt& attempt, int rc, const char* field) {
        if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return {};
        if (MeansDamagedFile(rc)) {
            attempt.damage = std::string(field) + ": " + ErrorText(m_db, rc);
            return {};
        }
        return SqliteError(m_file, "", field, m_db, rc);
    }

    // Runs a statement with no parameters and hands back its first column of
    // each row as text.
    Result<std::vector<std::string>> Rows(Attempt& attempt, const char* sql, const char* field, int column = 0) {
        std::vector<std::string> rows;
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &raw, nullptr);
        Statement statement(raw);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(statement.Get());
            if (rc == SQLITE_ROW) rows.push_back(ColumnText(statement.Get(), column));
        }
        if (auto checked = Check(attempt, rc, field); !checked.Ok()) return checked.Error();
        return rows;
    }

    Result<void> Inspect(Attempt& attempt, bool& needsSchema) {
        auto quick = Rows(attempt, "PRAGMA quick_check", "quick_check");
        if (!quick.Ok()) return quick.Error();
        if (!attempt.damage.empty()) return {};
        if (quick->empty() || (*quick)[0] != "ok") {
            attempt.damage = "quick_check: " + (quick->empty() ? std::string("no answer") : (*quick)[0]);
            return {};
        }

        auto objects = Rows(attempt, "SELECT count(*) FROM sqlite_master", "schema");
        auto appId = Rows(attempt, "PRAGMA application_id", "schema");
        auto version = Rows(attempt, "PRAGMA user_version", "schema");
        for (auto* rows : {&objects, &appId, &version}) {
            if (!rows->Ok()) return rows->Error();
        }
        if (!attempt.damage.empty()) return {};
        if (objects->empty() || appId->empty() || version->empty()) {
            attempt.damage = "schema: header pragmas gave no answer";
            return {};
        }
        const std::string ourId = std::to_string(kApplicationId);
        if ((*objects)[0] == "0" && (*version)[0] == "0" && ((*appId)[0] == "0" || (*appId)[0] == ourId)) {
            needsSchema = true; // a new, empty file
            return {};
        }
        if ((*appId)[0] != ourId) {
            attempt.damage = "schema: not a settings file (application_id " + (*appId)[0] + ")";
            return {};
        }
        if ((*version)[0] != std::to_string(kSchemaVersion)) {
            attempt.damage =
                "schema: version " + (*version)[0] + ", this build reads " + std::to_string(kSchemaVersion);
            return {};
        }
        auto names = Rows(attempt, "PRAGMA table_info(settings)", "schema", 1);
        auto keys = Rows(attempt, "PRAGMA table_info(settings)", "schema", 5);
        if (!names.Ok()) return names.Error();
        if (!keys.Ok()) return keys.Error();
        if (!attempt.damage.empty()) return {};
        const std::vector<std::string> wantNames{"key", "type", "value"};
        const std::vector<std::string> wantKeys{"1", "0", "0"};
        if (*names != wantNames || *keys != wantKeys) {
            std::string columns;
            for (const std::string& name : *names)
                columns += (columns.empty() ? "" : ", ") + name;
            attempt.damage =
                names->empty() ? "schema: no settings table" : "schema: settings table has columns (" + columns + ")";
        }
        return {};
    }

    Result<void> Configure(Attempt& attempt, bool needsSchema) {
        // WAL with synchronous=NORMAL: a commit appends to the -wal with write()
        // and returns without fsync. Once write() returns the bytes belong to the
        // kernel, so killing the process (the player swiping the game away, the
        // OS reclaiming it) cannot lose a committed setting. Only a power cut or
        // kernel crash can, and then WAL rolls back to an earlier commit rather
        // than corrupting the file. FULL would add an fsync to every Flush(), and
        // the game flushes after every write; on phone flash that is milliseconds
        // per tap for protection against an event the save can survive anyway.
        auto mode = Rows(attempt, "PRAGMA journal_mode=WAL", "journal_mode");
        if (!mode.Ok()) return mode.Error();
        if (!attempt.damage.empty()) return {};
        const bool wal = !mode->empty() && (*mode)[0] == "wal";
        if (!wal) {
            // Some file systems cannot share memory for the WAL index. The
            // rollback journal is as safe against a kill; FULL keeps it safe
            // against power loss as well since it costs little extra there.
            Log::Info("settings: " + m_file + ": WAL is not available, using a rollback journal");
        }
        auto sync = Rows(attempt, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", "synchronous");
        if (!sync.Ok()) return sync.Error();
        if (!needsSchema || !attempt.damage.empty()) return {};

        const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSchema +
                                   "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
        const int rc = sqlite3_exec(m_db, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(m_db)) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return Check(attempt, rc, "schema");
    }

    std::string m_file;
    sqlite3* m_db = nullptr;
};

} // namespace

const char* SettingTypeName(SettingType type) {
    const int index = int(type);
    return index >= 0 && index < 4 ? kTypeTags[index] : "unknown";
}

// Declared in order of destruction need: statements go before the connection.
struct SettingsStore::Impl {
    fs::path path;
    std::string pathText;
    Connection db;
    Statement begin;
    Statement commit;
    Statement upsert;
    Statement select;
    Statement remove;
    Statement removeAll;
    Statement rollback;
    bool autoFlush = false;

    // Every change since the last commit that went through. While the disk
    // refuses to take them (full, read-only, locked) this is the only copy:
    // reads are served from here, and the next write or Flush() writes all of
    // it again in one transaction. A value the game wrote is never lost to a
    // failed save, only delayed. Bounded by the number of keys.
    //
    // A commit only marks the entries saved: the key and the value's text keep
    // their room, so a game that saves the same few keys every frame makes no
    // allocation to remember them.
    struct Change {
        std::optional<SettingValue> value; // nullopt: deleted
        bool pending = false;              // false: saved; the entry only keeps its room
    };
    std::map<std::string, Change, std::less<>> uncommitted;
    std::size_t pendingCount = 0;
    bool clearedAll = false;           // DeleteAll() is among the uncommitted changes
    bool replayNeeded = false;         // the transaction was rolled back; `uncommitted` is all there is
    std::optional<StoreError> trouble; // why the latest save failed; empty once one succeeds

    StoreError Fail(std::string_view key, const char* field, int rc) const {
        return SqliteError(pathText, std::string(key), field, db.get(), rc);
    }

    Result<void> Prepare(Statement& statement, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement = Statement(raw);
        if (rc != SQLITE_OK) return Fail("", "prepare", rc);
        return {};
    }

    Result<void> Step(const Statement& statement, std::string_view key, const char* field) {
        StatementUse use(statement);
        if (!key.empty()) {
            if (const int rc = BindText(use.Get(), 1, key); rc != SQLITE_OK) return Fail(key, field, rc);
        }
        const int rc = sqlite3_step(use.Get());
        if (rc != SQLITE_DONE) return Fail(key, field, rc);
        return {};
    }

    // Writes since the last Flush() share one transaction, so a Flush() is a
    // single commit however many settings changed.
    Result<void> EnsureTransaction(std::string_view key) {
        if (!sqlite3_get_autocommit(db.get())) return {};
        StatementUse use(begin);
        if (const int rc = sqlite3_step(use.Get()); rc != SQLITE_DONE) return Fail(key, "begin", rc);
        return {};
    }

    bool InTransaction() const { return db && !sqlite3_get_autocommit(db.get()); }
    bool Pending() const { return replayNeeded || InTransaction(); }

    // The uncommitted value of `key`, if it has one: the outer optional says
    // whether the memory copy decides, the inner one whether the key exists.
    std::optional<std::optional<SettingValue>> Remembered(std::string_view key) const {
        if (auto found = uncommitted.find(key); found != uncommitted.end() && found->second.pending)
            return found->second.value;
        if (clearedAll) return std::optional<SettingValue>();
        return std::nullopt;
    }

    Result<void> StageValue(std::string_view key, const SettingValue& value) {
        StatementUse use(upsert);
        sqlite3_stmt* stmt = use.Get();
        int rc = BindText(stmt, 1, key);
        if (rc == SQLITE_OK) rc = BindText(stmt, 2, kTypeTags[value.index()]);
        if (rc == SQLITE_OK) {
            rc = std::visit(
                [stmt](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, float>)
                        return sqlite3_bind_double(stmt, 3, double(v));
                    else if constexpr (std::is_same_v<T, std::string>)
                        return BindText(stmt, 3, v);
                    else
                        return sqlite3_bind_int64(stmt, 3, sqlite3_int64(v));
                },
                value);
        }
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) return Fail(key, "write", rc);
        return {};
    }

    Result<void> StageChange(std::string_view key, const std::optional<SettingValue>& value) {
        return value ? StageValue(key, *value) : Step(remove, key, "delete");
    }

    // Writes everything a failed save left in memory into a new transaction.
    Result<void> Replay() {
        if (auto begun = EnsureTransaction(""); !begun.Ok()) return begun;
        if (clearedAll) {
            if (auto cleared = Step(removeAll, {}, "delete all"); !cleared.Ok()) return cleared;
        }
        for (const auto& [key, change] : uncommitted) {
            if (!change.pending) continue;
            if (auto staged = StageChange(key, change.value); !staged.Ok()) return staged;
        }
        replayNeeded = false;
        return {};
    }

    // Records one change in memory and stages it: on its own in a healthy
    // transaction, or with everything a failed save left behind.
    // `value` null: the key is deleted. An entry kept from an earlier commit
    // takes the new value in the room its old one had.
    Result<void> Record(std::string_view key, const SettingValue* value) {
        auto slot = uncommitted.find(key);
        if (slot == uncommitted.end()) slot = uncommitted.emplace(std::string(key), Change{}).first;
        Change& change = slot->second;
        if (!value)
            change.value.reset();
        else if (change.value)
            *change.value = *value;
        else
            change.value.emplace(*value);
        if (!change.pending) ++pendingCount;
        change.pending = true;
        if (replayNeeded) return Replay();
        if (auto begun = EnsureTransaction(key); !begun.Ok()) return begun;
        return StageChange(key, change.value);
    }

    void ForgetAll() {
        uncommitted.clear();
        pendingCount = 0;
    }

    // After a failed stage or commit the transaction is in an unknown state
    // (SQLite may have rolled back part or all of it), so roll it all back and
    // start again from the memory copy next time.
    StoreError GiveUp(StoreError error) {
        if (InTransaction()) {
            StatementUse use(rollback);
            sqlite3_step(use.Get());
        }
        replayNeeded = true;
        trouble = error;
        return error;
    }

    void Committed() {
        if (pendingCount > 0)
            for (auto& [key, change] : uncommitted)
                change.pending = false;
        pendingCount = 0;
        clearedAll = false;
        replayNeeded = false;
        trouble.reset();
    }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
SettingsStore::SettingsStore(SettingsStore&& other) noexcept = default;

// The last chance to save what a failed save kept in memory; after this it is gone.
void SettingsStore::FlushBeforeClosing() {
    if (!m_impl || !m_impl->Pending()) return;
    if (auto flushed = Flush(); !flushed.Ok()) {
        Log::Error(flushed.Error().Describe() + "; closing the store loses " + std::to_string(m_impl->pendingCount) +
                   " unsaved change(s)");
    }
}

SettingsStore& SettingsStore::operator=(SettingsStore&& other) noexcept {
    if (this != &other) {
        FlushBeforeClosing();
        m_impl = std::move(other.m_impl);
    }
    return *this;
}

SettingsStore::~SettingsStore() { FlushBeforeClosing(); }

Result<SettingsStore> SettingsStore::Open(const fs::path& file) {
    if (file.empty()) return StoreError{"", "", "path", "no file given"};
    const std::string fileText = PathText(file);
    std::error_code ec;
    if (file.has_parent_path() && !fs::exists(file.parent_path(), ec)) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) return StoreError{fileText, "", "path", "could not create its folder: " + ec.message()};
    }

    // A second damaged verdict right after starting fresh means something other
    // than the file is wrong; stop rather than set aside file after file.
    for (int round = 0; round < 2; ++round) {
        auto attempt = Opener(file).Run();
        if (!attempt.Ok()) return attempt.Error();
        if (!attempt->damage.empty()) {
            if (round == 1) return StoreError{fileText, "", "open", "a fresh store is unusable: " + attempt->damage};
            attempt->db.reset(); // closed before renaming: some platforms cannot move an open file
            auto moved = storage::SetAside(file);
            if (!moved.Ok()) return moved.Error();
            std::string sidecars;
            for (const fs::path& sidecar : moved->sidecars) {
                sidecars += (sidecars.empty() ? " (with " : ", ") + PathText(sidecar.filename());
            }
            if (!sidecars.empty()) sidecars += ")";
            Log::Error("settings: " + fileText + " is not a usable settings store (" + attempt->damage +
                       "); moved it to " + PathText(moved->file) + sidecars + " and started a fresh store");
            continue;
        }

        auto impl = std::make_unique<Impl>();
        impl->path = file;
        impl->pathText = fileText;
        impl->db = std::move(attempt->db);
        const std::pair<Statement*, const char*> statements[] = {
            {&impl->begin, "BEGIN IMMEDIATE"},
            {&impl->commit, "COMMIT"},
            {&impl->rollback, "ROLLBACK"},
            {&impl->upsert, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)"},
            {&impl->select, "SELECT type, value FROM settings WHERE key = ?1"},
            {&impl->remove, "DELETE FROM settings WHERE key = ?1"},
            {&impl->removeAll, "DELETE FROM settings"},
        };
        for (const auto& [statement, sql] : statements) {
            if (auto prepared = impl->Prepare(*statement, sql); !prepared.Ok()) return prepared.Error();
        }
        return SettingsStore(std::move(impl));
    }
    return StoreError{fileText, "", "open", "unreachable"};
}

const fs::path& SettingsStore::Path() const {
    static const fs::path none;
    return m_impl ? m_impl->path : none;
}

namespace {
StoreError Closed(std::string_view key) {
    return StoreError{"", std::string(key), "store", "the store was moved from"};
}
} // namespace

Result<void> SettingsStore::Write(std::string_view key, const SettingValue& value) { return Settle(Stage(key, value)); }

Result<void> SettingsStore::Settle(Result<void> changed) {
    if (!changed.Ok() || !m_impl->autoFlush) return changed;
    return Flush();
}

Result<void> SettingsStore::Stage(std::string_view key, const SettingValue& value) {
    if (!m_impl) return Closed(key);
    if (key.empty()) return StoreError{m_impl->pathText, "", "key", "a setting needs a name"};
    if (const float* number = std::get_if<float>(&value); number && std::isnan(*number)) {
        return StoreError{m_impl->pathText, std::string(key), "value", "NaN cannot be stored"};
    }
    if (auto changed = m_impl->Record(key, &value); !changed.Ok()) return m_impl->GiveUp(changed.Error());
    return {};
}

Result<std::optional<SettingValue>> SettingsStore::Read(std::string_view key) const {
    if (!m_impl) return Closed(key);
    if (auto remembered = m_impl->Remembered(key)) return std::move(*remembered);
    StatementUse use(m_impl->select);
    sqlite3_stmt* stmt = use.Get();
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return std::optional<SettingValue>();
    if (rc != SQLITE_ROW) return m_impl->Fail(key, "read", rc);

    const std::string tag = ColumnText(stmt, 0);
    const std::optional<SettingType> type = TypeFromTag(tag);
    if (!type) return StoreError{m_impl->pathText, std::string(key), "type", "unknown type '" + tag + "'"};
    const int storage = sqlite3_column_type(stmt, 1);
    auto wrongClass = [&] {
        return StoreError{m_impl->pathText, std::string(key), "value",
                          std::string("holds ") + StorageClassName(storage) + " for type " + tag};
    };
    // Built in place: GCC 12 warns about the string alternative when a
    // variant temporary holding a scalar is moved into the optional.
    std::optional<SettingValue> out;
    switch (*type) {
    case SettingType::Int: {
        if (storage != SQLITE_INTEGER) return wrongClass();
        const sqlite3_int64 number = sqlite3_column_int64(stmt, 1);
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
            return StoreError{m_impl->pathText, std::string(key), "value",
                              std::to_string(number) + " does not fit in 32 bits"};
        }
        out.emplace(std::in_place_type<std::int32_t>, std::int32_t(number));
        break;
    }
    case SettingType::Float:
        if (storage != SQLITE_FLOAT) return wrongClass();
        out.emplace(std::in_place_type<float>, float(sqlite3_column_double(stmt, 1)));
        break;
    case SettingType::String:
        if (storage != SQLITE_TEXT) return wrongClass();
        out.emplace(std::in_place_type<std::string>, ColumnText(stmt, 1));
        break;
    case SettingType::Bool: {
        if (storage != SQLITE_INTEGER) return wrongClass();
        const sqlite3_int64 flag = sqlite3_column_int64(stmt, 1);
        if (flag != 0 && flag != 1) {
            return StoreError{m_impl->pathText, std::string(key), "value", std::to_string(flag) + " is not a bool"};
        }
        out.emplace(std::in_place_type<bool>, flag == 1);
        break;
    }
    }
    return out;
}

template <class T> T SettingsStore::GetTyped(std::string_view key, T fallback) const {
    auto read = Read(key);
    if (!read.Ok()) {
        Log::Error(read.Error().Describe() + "; using the default");
        return fallback;
    }
    if (!read->has_value()) return fallback;
    if (T* value = std::get_if<T>(&**read)) return std::move(*value);
    Log::Error(StoreError{m_impl->pathText, std::string(key), "type",
                          std::string("holds a ") + SettingTypeName(TypeOf(**read)) + ", read as a " +
                              SettingTypeName(TypeFor<T>()) + "; using the default"}
                   .Describe());
    return fallback;
}

Result<void> SettingsStore::SetInt(std::string_view key, std::int32_t value) { return Write(key, SettingValue(value)); }
Result<void> SettingsStore::SetFloat(std::string_view key, float value) { return Write(key, SettingValue(value)); }
Result<void> SettingsStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, SettingValue(std::in_place_type<std::string>, value));
}
Result<void> SettingsStore::SetBool(std::string_view key, bool value) { return Write(key, SettingValue(value)); }

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    return GetTyped<std::int32_t>(key, fallback);
}
float SettingsStore::GetFloat(std::string_view key, float fallback) const { return GetTyped<float>(key, fallback); }
std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    return GetTyped<std::string>(key, std::string(fallback));
}
bool SettingsStore::GetBool(std::string_view key, bool fallback) const { return GetTyped<bool>(key, fallback); }

bool SettingsStore::HasKey(std::string_view key) const {
    if (!m_impl) return false;
    if (auto remembered = m_impl->Remembered(key)) return remembered->has_value();
    StatementUse use(m_impl->select);
    int rc = BindText(use.Get(), 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(use.Get());
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Log::Error(m_impl->Fail(key, "read", rc).Describe());
    return false;
}

Result<void> SettingsStore::DeleteKey(std::string_view key) {
    if (!m_impl) return Closed(key);
    if (key.empty()) return StoreError{m_impl->pathText, "", "key", "a setting needs a name"};
    if (auto changed = m_impl->Record(key, nullptr); !changed.Ok()) return m_impl->GiveUp(changed.Error());
    return Settle({});
}

Result<void> SettingsStore::DeleteAll() {
    if (!m_impl) return Closed("");
    Impl& impl = *m_impl;
    impl.ForgetAll();
    impl.clearedAll = true;
    // A replay stages the clearing itself, since clearedAll is set.
    const bool replay = impl.replayNeeded;
    Result<void> cleared = replay ? impl.Replay() : impl.EnsureTransaction("");
    if (cleared.Ok() && !replay) cleared = impl.Step(impl.removeAll, {}, "delete all");
    if (!cleared.Ok()) return impl.GiveUp(cleared.Error());
    return Settle({});
}

Result<void> SettingsStore::Flush() {
    if (!m_impl) return Closed("");
    Impl& impl = *m_impl;
    if (impl.replayNeeded) {
        if (auto replayed = impl.Replay(); !replayed.Ok()) return impl.GiveUp(replayed.Error());
    }
    if (!impl.InTransaction()) return {};
    if (auto committed = impl.Step(impl.commit, {}, "commit"); !committed.Ok()) return impl.GiveUp(committed.Error());
    impl.Committed();
    return {};
}

const StoreError* SettingsStore::SaveTrouble() const { return m_impl && m_impl->trouble ? &*m_impl->trouble : nullptr; }

bool SettingsStore::HasUnflushedWrites() const { return m_impl && m_impl->Pending(); }

Result<void> SettingsStore::SetAutoFlush(bool on) {
    if (!m_impl) return Closed("");
    m_impl->autoFlush = on;
    return on ? Flush() : Result<void>();
}

bool SettingsStore::AutoFlush() const { return m_impl && m_impl->autoFlush; }

} // namespace horde
