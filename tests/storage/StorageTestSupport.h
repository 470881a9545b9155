#pragma once
// Shared pieces for the settings store tests: a scratch folder, a log catcher,
// raw access to the SQLite file (to play the player with a database editor)
// and typed helpers that drive either store through one table of values.
#include "platform/Log.h"
#include "platform/storage/SecureStore.h"
#include "platform/storage/SettingsStore.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace horde::storagetest {

namespace fs = std::filesystem;

// A fresh folder under the system temp dir, removed with everything in it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& Path() const { return m_path; }
    // Names of the entries directly inside, sorted.
    std::vector<std::string> Entries() const;

private:
    fs::path m_path;
};

std::string ReadBytes(const fs::path& file);
void WriteBytes(const fs::path& file, std::string_view bytes);
// Names in `dir` that the store gave a file it moved aside ("*.corrupt-*"), sorted.
std::vector<std::string> SetAsideNames(const fs::path& dir);

// Collects log lines while alive, then puts the previous sink back.
class LogCatcher {
public:
    LogCatcher();
    ~LogCatcher();
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    const std::vector<std::string>& Errors() const { return m_errors; }
    std::size_t ErrorsMentioning(std::string_view text) const;
    void Clear() { m_errors.clear(); }

private:
    std::vector<std::string> m_errors;
    Log::Sink m_previous;
};

// The test's own SQLite connection, independent of the store under test.
// Parameters are always bound.
class RawDb {
public:
    using Param = std::variant<std::string, std::int64_t, double>;
    using Row = std::vector<std::string>; // each column as text, NULL as "<null>"

    explicit RawDb(const fs::path& file);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool Ok() const { return m_db != nullptr; }
    const std::string& Error() const { return m_error; }

    // Rows of a query; on failure no rows and Error() says why.
    std::vector<Row> Query(const std::string& sql, const std::vector<Param>& params = {});
    // The first column of the first row, or nullopt.
    std::optional<std::string> One(const std::string& sql, const std::vector<Param>& params = {});

private:
    ::sqlite3* m_db = nullptr;
    std::string m_error;
};

// A secret made up for the tests, as the game would load one from its settings.
std::string TestSecret();

// Calls the typed setter / getter matching the value's type, on either store.
template <class Store> Result<void> SetValue(Store& store, std::string_view key, const SettingValue& value) {
    switch (TypeOf(value)) {
    case SettingType::Int:
        return store.SetInt(key, std::get<std::int32_t>(value));
    case SettingType::Float:
        return store.SetFloat(key, std::get<float>(value));
    case SettingType::String:
        return store.SetString(key, std::get<std::string>(value));
    case SettingType::Bool:
        return store.SetBool(key, std::get<bool>(value));
    }
    return StoreError{"", std::string(key), "test", "unknown type"};
}

// Reads with the getter of the fallback's type.
template <class Store> SettingValue GetValue(const Store& store, std::string_view key, const SettingValue& fallback) {
    switch (TypeOf(fallback)) {
    case SettingType::Int:
        return store.GetInt(key, std::get<std::int32_t>(fallback));
    case SettingType::Float:
        return store.GetFloat(key, std::get<float>(fallback));
    case SettingType::String:
        return SettingValue(store.GetString(key, std::get<std::string>(fallback)));
    case SettingType::Bool:
        return store.GetBool(key, std::get<bool>(fallback));
    }
    return fallback;
}

// Same type and same value; floats compare by bit pattern so -0 and 0 differ.
bool SameValue(const SettingValue& a, const SettingValue& b);
std::string Show(const SettingValue& value);

// A value of each type that no table of cases uses, to tell "the default came
// back" from "a stored value came back".
SettingValue FallbackFor(SettingType type);
// A fallback of the same type that differs from `value` (for bools, its negation).
SettingValue FallbackOtherThan(const SettingValue& value);

} // namespace horde::storagetest
