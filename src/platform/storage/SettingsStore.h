#pragma once
// The player's settings and progress: typed key-value pairs in one SQLite file.
//
// Writes go into an open transaction and become durable at Flush(), which
// commits everything written since the previous Flush() as one transaction.
// A process killed before Flush() loses those writes and nothing else; a process
// killed after Flush() returned keeps them. Destroying the store flushes too, so
// a normal shutdown never drops a write. Reads see unflushed writes.
//
// With auto-flush on, every successful write or delete is flushed before it
// returns, for code that must never batch (the game's saved data).
//
// A write the disk refuses (full, read-only, locked by another program) is not
// lost: the store keeps every change since the last good commit in memory,
// reads see it, and the next write or Flush() tries to save all of it again.
// The failing call still reports its error, and SaveTrouble() says why saving
// fails until a save goes through.
//
// A file that turns out not to be a usable settings database is moved aside to
// "<name>.corrupt-<timestamp>" (with its -wal/-shm) and a fresh store is started
// in its place; the old bytes are kept for a bug report, never deleted.
//
// Not thread-safe: use one store from one thread.
#include "platform/storage/StoreResult.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace horde {

enum class SettingType { Int, Float, String, Bool };
// Alternatives are in SettingType order, so index() gives the type.
using SettingValue = std::variant<std::int32_t, float, std::string, bool>;

const char* SettingTypeName(SettingType type);
inline SettingType TypeOf(const SettingValue& value) { return SettingType(value.index()); }

class SettingsStore {
public:
    // Opens or creates the store; missing parent folders are created.
    static Result<SettingsStore> Open(const std::filesystem::path& file);
    // The per-user folder the platform gives the game for saves (SDL_GetPrefPath).
    static Result<std::filesystem::path> DefaultProfileDir(std::string_view org, std::string_view app);

    SettingsStore(SettingsStore&& other) noexcept;
    SettingsStore& operator=(SettingsStore&& other) noexcept;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore();

    // Keys must not be empty. Floats must not be NaN (SQLite cannot keep one).
    Result<void> SetInt(std::string_view key, std::int32_t value);
    Result<void> SetFloat(std::string_view key, float value);
    Result<void> SetString(std::string_view key, std::string_view value);
    Result<void> SetBool(std::string_view key, bool value);

    // A missing key gives the fallback quietly. A key holding another type, or a
    // row that cannot be read, gives the fallback and logs one error line.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;

    bool HasKey(std::string_view key) const;
    Result<void> DeleteKey(std::string_view key);
    Result<void> DeleteAll();

    // Commits every write since the previous Flush(); a no-op when there are none.
    Result<void> Flush();
    bool HasUnflushedWrites() const;
    // Why the latest attempt to save failed while some change is kept only in
    // memory; null when every write so far reached the file (or the open
    // transaction). Cleared by the next save that goes through.
    const StoreError* SaveTrouble() const;
    // Turning it on flushes what is pending, and reports that flush.
    Result<void> SetAutoFlush(bool on);
    bool AutoFlush() const;

    // The raw typed form, for stores layered on this one: no fallbacks and no
    // logging. Empty when the key is absent.
    Result<std::optional<SettingValue>> Read(std::string_view key) const;
    Result<void> Write(std::string_view key, const SettingValue& value);

    const std::filesystem::path& Path() const;

private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);

    template <class T> T GetTyped(std::string_view key, T fallback) const;
    Result<void> Stage(std::string_view key, const SettingValue& value);
    // Flushes a successful change when auto-flush is on.
    Result<void> Settle(Result<void> changed);
    void FlushBeforeClosing();

    std::unique_ptr<Impl> m_impl;
};

} // namespace horde
