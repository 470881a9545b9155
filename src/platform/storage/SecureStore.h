#pragma once
// Settings a player should not be able to edit into a better save (coins,
// unlocks, best scores). Each value is kept in the SettingsStore as text sealed
// with HMAC-SHA-256 over its key, type and value:
//
//     v1:<type letter>:<payload>:<64 hex digits of MAC>
//
// A value whose seal does not match (edited by hand, copied over from another
// key, written with another secret) reads as missing, so the caller's default,
// and one error line names the key. Restoring an older sealed copy of the same
// key is not detected.
//
// The secret is a setting the game hands in; it must never be a literal in code.
#include "platform/storage/SettingsStore.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace horde {

class SecureStore {
public:
    static constexpr std::size_t kMinSecretBytes = 16;

    // `store` must outlive the SecureStore. The secret is not kept in this
    // object once the MAC is keyed.
    static Result<SecureStore> Create(SettingsStore& store, std::span<const std::uint8_t> secret);
    static Result<SecureStore> Create(SettingsStore& store, std::string_view secret);

    SecureStore(SecureStore&& other) noexcept;
    SecureStore& operator=(SecureStore&& other) noexcept;
    SecureStore(const SecureStore&) = delete;
    SecureStore& operator=(const SecureStore&) = delete;
    ~SecureStore();

    Result<void> SetInt(std::string_view key, std::int32_t value);
    Result<void> SetFloat(std::string_view key, float value);
    Result<void> SetString(std::string_view key, std::string_view value);
    Result<void> SetBool(std::string_view key, bool value);

    // A missing key gives the fallback quietly. A broken seal gives the
    // fallback and logs once per key (until the key is written again); a
    // sealed value of another type gives the fallback and logs each time.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;

    // [SECTION] Deferred writes
    // While on, a write only changes the value kept in memory (reads see it at
    // once) and CommitDeferred() seals each changed key once and hands them to
    // the SettingsStore together; values read once are served from memory. The
    // game turns it on so that everything a frame saves, a thousand kills in a
    // screen-wide blast included, becomes one commit at the end of the frame
    // instead of one seal and one commit per change. Turning it off commits.
    Result<void> SetDeferred(bool on);
    bool Deferred() const;
    // Seals and writes every key changed since the last commit, then flushes
    // the SettingsStore; a no-op when nothing changed.
    Result<void> CommitDeferred();
    bool HasDeferredWrites() const;

    // True only for a value with an intact seal.
    bool HasKey(std::string_view key) const;
    Result<void> DeleteKey(std::string_view key);
    // Clears the whole file, plain settings included: both views share it.
    Result<void> DeleteAll();
    // Commits deferred writes too.
    Result<void> Flush();

private:
    struct Impl;
    explicit SecureStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

} // namespace horde
