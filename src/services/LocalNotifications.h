#pragma once
// Local notifications: reminders the device shows at a set time while the
// game is closed. The game sends each one with an id and a delay, and cancels
// them all or one by id; that is all it asks of the service.
//
// Phones have such a service; a desktop has none and these machines may reach
// no outside one. NOT YET: the phone's own service behind NotificationService.
// Until then LocalNotificationService stands in: it keeps what is pending the
// way a phone would (an id sent again replaces the pending one, a notification
// whose time has come is shown and no longer pending) and writes the pending
// schedule to a file in the profile folder, where `horde --notifications`
// and a person can read it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "services/LocalClock.h"

namespace horde {

// One notification as the game sends it. Everything but the first four is the
// same for every notification of the game, so those carry its settings.
struct NotificationRequest {
    int id = 0;
    std::int64_t delaySeconds = 0; // from now until it is shown
    std::string title;
    std::string message;
    std::string ticker = "Ticker";
    std::string smallIcon = "icon_bell";
    bool sound = true;
    bool vibration = true;
    bool light = true;
    Color smallIconColor = Color::White();
    std::string largeIcon = "app_icon";
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void SendNotification(const NotificationRequest& request) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void CancelNotification(int id) = 0;

    // The changes of one rescheduling, taken together: a service that keeps
    // its schedule in a file saves it once, at the end, so the file holds the
    // old schedule or the new one and never half of the new. A phone's service
    // needs neither.
    virtual void BeginChanges() {}
    virtual void EndChanges() {}
};

// BeginChanges for as long as it lives.
class NotificationChanges {
public:
    explicit NotificationChanges(NotificationService& service) : m_service(service) { m_service.BeginChanges(); }
    ~NotificationChanges() { m_service.EndChanges(); }
    NotificationChanges(const NotificationChanges&) = delete;
    NotificationChanges& operator=(const NotificationChanges&) = delete;

private:
    NotificationService& m_service;
};

// What is waiting to be shown: the fire time is on the player's wall clock.
struct PendingNotification {
    int id = 0;
    LocalDateTime fireTime;
    std::string title;
    std::string message;
    bool operator==(const PendingNotification&) const = default;
};

// The stand-in. Every change, or every group of changes between BeginChanges
// and EndChanges, rewrites the whole schedule file (a temporary file renamed
// over it), so the file holds what is pending and never half of a write.
class LocalNotificationService final : public NotificationService {
public:
    static constexpr const char* kFileName = "notifications.json";

    // Reads the schedule an earlier launch left in `file` (none: nothing is
    // pending); what has fired since then is dropped. `clock` turns delays into
    // fire times.
    LocalNotificationService(std::filesystem::path file, LocalClock clock);

    void SendNotification(const NotificationRequest& request) override;
    void CancelAllNotifications() override;
    void CancelNotification(int id) override;
    void BeginChanges() override;
    void EndChanges() override;

    // In firing order (ties by id).
    const std::vector<PendingNotification>& Pending() const { return m_pending; }
    const std::filesystem::path& File() const { return m_file; }

    // The schedule file's contents; a file that cannot be read as one is
    // logged and reads as nothing pending.
    static std::vector<PendingNotification> ReadScheduleFile(const std::filesystem::path& file);

private:
    void DropFired();
    // Writes the file now, or at the end of the changes under way.
    void Save();

    std::filesystem::path m_file;
    LocalClock m_clock;
    std::vector<PendingNotification> m_pending;
    int m_changesDepth = 0;
    bool m_unsaved = false;
};

} // namespace horde
