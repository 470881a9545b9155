#pragma once
// The analytics service as the game sees it: a dependency check that answers
// later, collection on or off, user properties, events by name with optional
// parameters, and the release of its default app at quit.
//
// LocalAnalytics is the desktop's stand-in: every event becomes one JSON line
// {"time", "name", "params"} appended to a file (analytics.jsonl in the
// profile folder) and flushed at once, so a crash loses at most the line
// being written. The user property goes to the same file as its own line
// {"time", "user_property", "value"}, which no event reader mistakes for an event.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace horde {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // Answers on the main thread, later.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogEvent(const std::string& name, const nlohmann::ordered_json& params) = 0;
    virtual void ReleaseDefaultApp() = 0;
};

// NOT YET: the phone builds' analytics library behind IAnalyticsService.
class LocalAnalytics : public IAnalyticsService {
public:
    explicit LocalAnalytics(std::filesystem::path file) : m_file(std::move(file)) {}

    // Available when the events file can be opened for appending; otherwise
    // the reason, as the real check reports a missing or broken dependency.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { m_collecting = enabled; }
    void SetUserProperty(const std::string& name, const std::string& value) override;
    // Written whether or not collection was enabled: the real service keeps
    // events handed to it before it is ready, and so does the file.
    void LogEvent(const std::string& name, const nlohmann::ordered_json& params) override;
    void ReleaseDefaultApp() override;

    const std::filesystem::path& File() const { return m_file; }
    bool Collecting() const { return m_collecting; }
    const std::map<std::string, std::string>& UserProperties() const { return m_properties; }

private:
    bool Write(const nlohmann::ordered_json& line);

    std::filesystem::path m_file;
    std::ofstream m_out;
    bool m_collecting = false;
    bool m_failedOnce = false;
    std::map<std::string, std::string> m_properties;
};

// "2026-12-25T01:02:03.456Z": when an event was logged, in UTC.
std::string UtcTimestamp();

} // namespace horde
