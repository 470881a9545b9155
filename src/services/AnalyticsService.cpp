/*
 * Appends JSON lines to a file through one output stream, opened on first need by either the
 * dependency check or a write. Events and user properties each build an object and hand it to
 * Write, which puts it in the file and deals with failure. No order of calls is needed: a write
 * before the check, or after the release, opens the stream itself.
 */
#include "services/AnalyticsService.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/Log.h"
#include "services/ServiceQueue.h"

namespace horde {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators; with no default case above, a compiler can
    // warn when a new one lacks a name.
    return "UnavailableOther";
}

std::string UtcTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // The remainder keeps the part below a second: 1700000000456 ms gives 456.
    int millis = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80]; // room for any year the clock can give
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 11 print as 2025-12.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = DependencyStatus::Available;
    if (m_file.empty()) {
        status = DependencyStatus::UnavailableMissing;
    } else if (!m_out.is_open()) {
        m_out.open(m_file, std::ios::app);
        if (!m_out) status = DependencyStatus::UnavailableOther;
    }
    // The answer is queued even though it is already known, so the caller never gets it inside its
    // own call. The lambda holds no pointer to this object, which may therefore go first.
    ServiceQueue::Post(0, [done = std::move(done), status] {
        if (done) done(status);
    });
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    m_properties[name] = value;
    Write({{"time", UtcTimestamp()}, {"user_property", name}, {"value", value}});
}

void LocalAnalytics::LogEvent(const std::string& name, const nlohmann::ordered_json& params) {
    Write({{"time", UtcTimestamp()},
           {"name", name},
           {"params", params.is_null() ? nlohmann::ordered_json::object() : params}});
}

bool LocalAnalytics::Write(const nlohmann::ordered_json& line) {
    if (m_file.empty()) return false;
    if (!m_out.is_open()) m_out.open(m_file, std::ios::app);
    if (m_out) {
        // One line, then flushed: a crash after this call keeps the event.
        m_out << line.dump() << '\n';
        m_out.flush();
    }
    if (!m_out) {
        // Said once: a full disk would otherwise print a line per event.
        if (!m_failedOnce) Log::Error("Analytics: cannot write " + m_file.string());
        m_failedOnce = true;
        // Closing and clearing the error state lets the next call open the file afresh, so writing
        // resumes if the cause has passed. The line that failed is not kept for another try.
        m_out.close();
        m_out.clear();
        return false;
    }
    return true;
}

void LocalAnalytics::ReleaseDefaultApp() {
    if (m_out.is_open()) m_out.close();
}

} // namespace horde
