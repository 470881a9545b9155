#pragma once
// Remote configuration as the game uses it: register defaults, fetch, read
// the last fetch's status, activate what was fetched, read a value as text.
//
// LocalRemoteConfig fetches from a file instead of a server:
// remote_config.json in the profile folder, one object of key -> value
// (string, number or boolean). The fetch answers later on the main thread,
// like a network fetch. No file is a fetch that found no values on the
// server (the defaults stay in force); a file that is not such an object is a
// failed fetch with a log line, never a crash, and nothing changes.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace horde {

enum class FetchStatus { NoFetchYet, Success, Failure };

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
    // cacheExpirySeconds 0: always ask again. `done` runs on the main thread, later.
    virtual void Fetch(double cacheExpirySeconds, std::function<void()> done) = 0;
    virtual FetchStatus LastFetchStatus() const = 0;
    virtual void Activate() = 0;
    // The active value, else the default, else "".
    virtual std::string GetString(const std::string& key) const = 0;
};

// NOT YET: the phone builds' remote configuration library behind IRemoteConfig.
class LocalRemoteConfig : public IRemoteConfig {
public:
    static constexpr const char* kFileName = "remote_config.json";
    LocalRemoteConfig(std::filesystem::path file, double fetchSeconds)
        : m_file(std::move(file)), m_delay(fetchSeconds) {}

    void SetDefaults(const std::map<std::string, std::string>& defaults) override { m_defaults = defaults; }
    void Fetch(double cacheExpirySeconds, std::function<void()> done) override;
    FetchStatus LastFetchStatus() const override { return m_status; }
    void Activate() override;
    std::string GetString(const std::string& key) const override;

private:
    std::filesystem::path m_file;
    double m_delay;
    FetchStatus m_status = FetchStatus::NoFetchYet;
    std::map<std::string, std::string> m_defaults, m_fetched, m_active;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // a fetch answered after we are gone is dropped
};

// "2, 6,10" -> {2, 6, 10}: split on commas, trim, read each as a decimal
// whole number, keep the order. None when a piece is not a whole number.
std::optional<std::vector<int>> ParseRunCounts(const std::string& text);
// A whole decimal number, with spaces around allowed; none otherwise.
std::optional<int> ParseWholeNumber(const std::string& text);

} // namespace horde
