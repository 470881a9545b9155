#pragma once
// The reminders a launch leaves behind. When the controller is created it
// cancels what an earlier launch scheduled and schedules a fresh series from
// the plan (NotificationDataMulti): the plan's days, then fifteen days that
// repeat its last day. Texts are in the player's language; each notification
// takes one of its slot's titles and messages at random, at the slot's hour and
// a random :00 or :30. Its progress is two keys of the profile's plain store.
//
// A launch on the day of the first launch keeps the schedule it made. Every
// other launch moves the day counter on and schedules the plan from the day
// after that counter, so a player who comes back is reminded of what comes next.
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Random.h"
#include "profile/SavedKeys.h"
#include "services/LocalClock.h"
#include "services/LocalNotifications.h"
#include "services/NotificationDataMulti.h"

namespace horde {

class SettingsStore;

// What the controller works with; handed to it when it is made, since it
// schedules as soon as it exists.
struct NotificationSetup {
    NotificationService* service = nullptr;      // required; must outlive the controller
    const NotificationDataMulti* plan = nullptr; // default: the loaded data/notifications.json
    LocalClock clock;                            // default: the machine's local time
    Random* random = nullptr;                    // default: a source of its own, seeded from the launch's seed
    SettingsStore* settings = nullptr;           // default: the profile's plain store
    bool isTestNotify = false;                   // also send a test notification before the first frame
};

class SampleNotificationController : public Component {
public:
    // [SECTION] Fields
    const NotificationDataMulti* notificationData = nullptr;
    static constexpr const char* KEY_NOTIFICATION_DAY = SavedKeys::NotificationDay.name;
    static constexpr const char* KEY_NOTIFICATION_DAY_FIRST = SavedKeys::NotificationDayFirst.name;
    bool isTestNotify = false;

    // The fifteen days after the plan, each with the last plan day's slots.
    static constexpr int kRepeatDays = 15;
    static constexpr int kTestNotificationId = 1;

    explicit SampleNotificationController(NotificationSetup setup = {});

    void Awake() override; // Push_Notification
    void Start() override; // the test notification

    // [SECTION] Scheduling
    void Push_Notification();
    // A later launch's rescheduling: `now`, the plan's day count, the launch's
    // r (1 or 2) and the day counter as stored.
    void Push_Notif(const LocalDateTime& now, int dayCount, int r, int dayCur);
    void ScheduleCustom(int id, std::int64_t delaySeconds, const std::string& message, const std::string& title);
    void CancelAll();
    void Cancel_ID(int id);
    // 1 for Vietnamese, else 0: the index of the plan's language entries.
    int GetLanguage() const;

private:
    bool Ready();
    // The first launch's schedule (no first-launch date stored yet).
    void PushFirstLaunch(const LocalDateTime& now, int r);
    // Today's date at `hour`, minute :30 or :00 at random.
    LocalDateTime TodayAt(const LocalDateTime& now, int hour);
    void ScheduleSlot(int id, const LocalDateTime& now, const LocalDateTime& fireTime,
                      const NotificationTimeMulti& slot);
    // Schedules the repeat block: kRepeatDays days from `firstOffset` days after
    // today, with ids from `firstId`.
    void PushRepeatDays(const LocalDateTime& now, int firstOffset, int firstId);
    const std::vector<NotificationTimeMulti>& Slots(const NotificationDayMulti& day) const;
    void FlushSettings();

    NotificationService* m_service = nullptr;
    LocalClock m_clock;
    Random m_ownRandom;
    Random* m_random = nullptr;
    SettingsStore* m_settings = nullptr;
    int m_language = 0; // L, read once per scheduling
};

} // namespace horde
