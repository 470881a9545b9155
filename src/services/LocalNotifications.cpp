/*
 * Keeps the pending notifications in memory, sorted by fire time, and mirrors them to a JSON file.
 * The constructor loads that file; sending or cancelling changes the list and then calls Save,
 * which writes at once or, inside a BeginChanges group, just marks the list unsaved until the
 * outermost EndChanges. Expiry has no timer: fired entries leave when the service is built and at
 * the next send or cancel, so Pending() can still hold some in between.
 */
#include "services/LocalNotifications.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/storage/AtomicFile.h"

namespace horde {
namespace {

void SortByFireTime(std::vector<PendingNotification>& pending) {
    std::stable_sort(pending.begin(), pending.end(), [](const PendingNotification& a, const PendingNotification& b) {
        return a.fireTime != b.fireTime ? a.fireTime < b.fireTime : a.id < b.id;
    });
}

} // namespace

// m_pending is read through m_file, so m_file must stay declared ahead of it. Dropping what has
// fired changes the list in memory; the file keeps those entries until the next save.
LocalNotificationService::LocalNotificationService(std::filesystem::path file, LocalClock clock)
    : m_file(std::move(file)), m_clock(std::move(clock)), m_pending(ReadScheduleFile(m_file)) {
    SortByFireTime(m_pending);
    DropFired();
}

void LocalNotificationService::SendNotification(const NotificationRequest& request) {
    DropFired();
    // As on a phone: the same id again replaces what was pending under it.
    std::erase_if(m_pending, [&](const PendingNotification& p) { return p.id == request.id; });
    // A negative delay counts as zero. Such an entry fires at the present second, so the next
    // DropFired removes it.
    m_pending.push_back({request.id, AddSeconds(m_clock(), std::max<std::int64_t>(0, request.delaySeconds)),
                         request.title, request.message});
    SortByFireTime(m_pending);
    Save();
}

void LocalNotificationService::CancelAllNotifications() {
    m_pending.clear();
    Save();
}

void LocalNotificationService::CancelNotification(int id) {
    DropFired();
    std::erase_if(m_pending, [&](const PendingNotification& p) { return p.id == id; });
    Save();
}

// A notification whose time has come has been shown: it is no longer pending.
void LocalNotificationService::DropFired() {
    const LocalDateTime now = m_clock();
    std::erase_if(m_pending, [&](const PendingNotification& p) { return p.fireTime <= now; });
}

void LocalNotificationService::BeginChanges() { ++m_changesDepth; }

void LocalNotificationService::EndChanges() {
    // A call without a matching BeginChanges leaves the depth at 0. With nested groups the inner
    // end brings 2 down to 1 and writes nothing; the outer one reaches 0 and saves if a change
    // asked for it.
    if (m_changesDepth > 0) --m_changesDepth;
    if (m_changesDepth == 0 && m_unsaved) Save();
}

void LocalNotificationService::Save() {
    if (m_changesDepth > 0) {
        m_unsaved = true;
        return;
    }
    m_unsaved = false;
    nlohmann::json list = nlohmann::json::array();
    for (const PendingNotification& p : m_pending)
        list.push_back(
            {{"id", p.id}, {"fireTime", LocalDateTimeText(p.fireTime)}, {"title", p.title}, {"message", p.message}});
    const std::string text = nlohmann::json{{"notifications", list}}.dump(2) + "\n";
    if (auto written = WriteFileAtomically(m_file, text); !written)
        Log::Error("Notifications: cannot save the schedule: " + written.Error().Describe());
}

// All or nothing: one bad entry discards the entries already read. A missing file is an empty
// schedule and is not logged.
std::vector<PendingNotification> LocalNotificationService::ReadScheduleFile(const std::filesystem::path& file) {
    std::vector<PendingNotification> pending;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return pending;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object and so is refused below.
    const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    auto refuse = [&](const std::string& why) {
        Log::Error("Notifications: " + file.string() + ": " + why + "; nothing is taken as pending");
        return std::vector<PendingNotification>{};
    };
    if (!root.is_object() || !root.contains("notifications") || !root["notifications"].is_array())
        return refuse("not a schedule (expected {\"notifications\": [...]})");
    const nlohmann::json& list = root["notifications"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        const std::string where = "notifications[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer() ||
            !entry.contains("fireTime") || !entry["fireTime"].is_string() || !entry.contains("title") ||
            !entry["title"].is_string() || !entry.contains("message") || !entry["message"].is_string())
            return refuse(where + ": expected an id, a fireTime, a title and a message");
        std::optional<LocalDateTime> fire = ParseLocalDateTime(entry["fireTime"].get<std::string>());
        if (!fire) return refuse(where + ".fireTime: expected \"YYYY-MM-DD HH:MM:SS\"");
        // Read as 64 bits first, so that 2147483648 is refused instead of wrapping to a negative
        // int.
        const auto id = entry["id"].get<std::int64_t>();
        if (id < INT32_MIN || id > INT32_MAX) return refuse(where + ".id: does not fit in 32 bits");
        pending.push_back({int(id), *fire, entry["title"].get<std::string>(), entry["message"].get<std::string>()});
    }
    return pending;
}

} // namespace horde
