#include "services/SampleNotificationController.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/Log.h"
#include "platform/storage/Profile.h"
#include "platform/storage/SettingsStore.h"
#include "profile/DataSaved.h"

namespace horde {
namespace {

constexpr std::int64_t kDaySeconds = 24 * 3600;
// Its own sequence of the launch's seed: what the reminders draw must not
// shift the draws of a run started in the same launch.
constexpr std::uint64_t kNotificationStream = 0x6e6f74696679ULL;

} // namespace

SampleNotificationController::SampleNotificationController(NotificationSetup setup)
    : notificationData(setup.plan ? setup.plan : &kNotificationTable.Global()), isTestNotify(setup.isTestNotify),
      m_service(setup.service), m_clock(setup.clock ? std::move(setup.clock) : LocalClock(SystemLocalTime)),
      m_ownRandom(Random::CurrentSeed(), kNotificationStream), m_random(setup.random ? setup.random : &m_ownRandom),
      m_settings(setup.settings) {}

void SampleNotificationController::Awake() { Push_Notification(); }

void SampleNotificationController::Start() {
    if (isTestNotify) ScheduleCustom(kTestNotificationId, 5, "Test Notication", "Vornhallow");
}

int SampleNotificationController::GetLanguage() const {
    // The stored choice, not the live language: the settings screen that
    // restores it at launch does not exist yet, and whichever of the two a
    // launch makes first, the choice is what the player picked.
    std::string language = DataSaved::Get_Current_Language();
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return language == "vietnamese" ? int(NotificationLanguageType::V_VIETNAM)
                                    : int(NotificationLanguageType::V_ENGLISH);
}

// The common steps' inputs: the service, the store, a plan with days, and the language L.
bool SampleNotificationController::Ready() {
    if (!m_service) {
        Log::Error("Notifications: no notification service; nothing scheduled");
        return false;
    }
    if (!m_settings && Profile::IsOpen()) m_settings = &Profile::Settings();
    if (!m_settings) {
        Log::Error("Notifications: no profile is open; nothing scheduled");
        return false;
    }
    if (!notificationData || notificationData->list_NotificationDays.empty()) {
        Log::Error("Notifications: the plan has no days; nothing scheduled");
        return false;
    }
    m_language = GetLanguage();
    return true;
}

void SampleNotificationController::Push_Notification() {
    if (!Ready()) return;
    const int dayCount = int(notificationData->list_NotificationDays.size());
    const int r = m_random->Range(1, 3);
    const LocalDateTime now = m_clock();

    if (!DataSaved::Has_Notification_Day_First(m_settings)) {
        PushFirstLaunch(now, r);
        return;
    }
    const std::string firstText = DataSaved::Get_Notification_Day_First(m_settings);
    const std::optional<LocalDateTime> first = ParseLocalDateTime(firstText);
    if (!first) {
        // Without the date the schedule cannot tell which day of the plan the
        // player is on; starting the plan again beats never reminding them again.
        Log::Error("Notifications: the first launch's date " + firstText +
                   " cannot be read; scheduling as at a first launch");
        PushFirstLaunch(now, r);
        return;
    }
    // The game only ever counts up from 1; a counter edited below 0 reads as 0.
    const int dayCur = std::max(0, DataSaved::Get_Notification_Day(m_settings));
    const bool lessThanTwoDays = ToWallSeconds(now) - ToWallSeconds(*first) < 2 * kDaySeconds;
    if (lessThanTwoDays && first->year >= now.year && first->month >= now.month && first->day >= now.day) return;
    Push_Notif(now, dayCount, r, dayCur);
}

void SampleNotificationController::PushFirstLaunch(const LocalDateTime& now, int r) {
    DataSaved::Set_Notification_Day_First(LocalDateTimeText(now), m_settings);
    DataSaved::Set_Notification_Day(1, m_settings);
    FlushSettings();
    NotificationChanges changes(*m_service); // the new schedule replaces the old one whole
    CancelAll();

    const auto& days = notificationData->list_NotificationDays;
    const int dayCount = int(days.size());
    int total = dayCount;
    // Day 0 counts hours from now; none at night, when it would wake the player.
    const auto& firstSlots = Slots(days[0]);
    total += int(firstSlots.size());
    if (!(now.hour > 20 || now.hour < 4)) {
        for (std::size_t j = 0; j < firstSlots.size(); ++j)
            ScheduleSlot(days[0].id + int(j), now, AddSeconds(now, std::int64_t(firstSlots[j].timePush) * 3600),
                         firstSlots[j]);
    }
    for (int d = 1; d < dayCount; ++d) {
        const auto& slots = Slots(days[size_t(d)]);
        total += int(slots.size());
        for (std::size_t j = 0; j < slots.size(); ++j)
            ScheduleSlot(d + int(j) + days[size_t(d)].id, now, AddDays(TodayAt(now, slots[j].timePush), d), slots[j]);
    }
    PushRepeatDays(now, r + 8, total + 1 + days.back().id);
    Log::Info("Notifications: first launch, " + std::to_string(dayCount) + " plan days scheduled");
}

void SampleNotificationController::Push_Notif(const LocalDateTime& now, int dayCount, int r, int dayCur) {
    if (!Ready()) return;
    const int nextDay = dayCur < std::numeric_limits<int>::max() ? dayCur + 1 : dayCur;
    DataSaved::Set_Notification_Day(nextDay, m_settings);
    FlushSettings();
    NotificationChanges changes(*m_service); // the new schedule replaces the old one whole
    CancelAll();

    const auto& days = notificationData->list_NotificationDays;
    if (dayCur >= dayCount) {
        PushRepeatDays(now, r, days.back().id);
        Log::Info("Notifications: past the plan, its last day repeats");
        return;
    }
    int count = dayCount;
    for (int d = 0; d < dayCount; ++d) {
        if (d <= dayCur) continue;
        const auto& slots = Slots(days[size_t(d)]);
        count += int(slots.size());
        for (std::size_t j = 0; j < slots.size(); ++j)
            ScheduleSlot(d + int(j) + days[size_t(d)].id, now, AddDays(TodayAt(now, slots[j].timePush), d - dayCur),
                         slots[j]);
    }
    PushRepeatDays(now, r - dayCur + 8, count + 1 + days.back().id);
    Log::Info("Notifications: day " + std::to_string(dayCur) + " of the plan, rescheduled");
}

// The ids step by the day's slot count, so every repeat notification has an
// id of its own: stepping by one, day i's second slot would take day i + 1's
// first slot's id and the service would keep only one of the two.
void SampleNotificationController::PushRepeatDays(const LocalDateTime& now, int firstOffset, int firstId) {
    const auto& slots = Slots(notificationData->list_NotificationDays.back());
    const int perDay = int(slots.size());
    for (int i = 0; i < kRepeatDays; ++i)
        for (int j = 0; j < perDay; ++j)
            ScheduleSlot(i * perDay + firstId + j, now,
                         AddDays(TodayAt(now, slots[size_t(j)].timePush), i + firstOffset), slots[size_t(j)]);
}

LocalDateTime SampleNotificationController::TodayAt(const LocalDateTime& now, int hour) {
    const int minute = m_random->Range(0, 10) > 5 ? 30 : 0;
    const LocalDateTime midnight{now.year, now.month, now.day, 0, 0, 0};
    return AddSeconds(midnight, std::int64_t(hour) * 3600 + minute * 60);
}

void SampleNotificationController::ScheduleSlot(int id, const LocalDateTime& now, const LocalDateTime& fireTime,
                                                const NotificationTimeMulti& slot) {
    const int messages = int(slot.list_StrInfor.size());
    const int k = messages < 2 ? 0 : m_random->Range(0, messages);
    // The data check pairs every message with a title; a plan made in code may not.
    if (k >= messages || k >= int(slot.list_Title.size())) {
        Log::Error("Notifications: notification " + std::to_string(id) + " has no title and message; skipped");
        return;
    }
    ScheduleCustom(id, ToWallSeconds(fireTime) - ToWallSeconds(now), slot.list_StrInfor[size_t(k)],
                   slot.list_Title[size_t(k)]);
}

void SampleNotificationController::ScheduleCustom(int id, std::int64_t delaySeconds, const std::string& message,
                                                  const std::string& title) {
    if (!m_service) return;
    m_service->SendNotification({.id = id, .delaySeconds = delaySeconds, .title = title, .message = message});
}

void SampleNotificationController::CancelAll() {
    if (m_service) m_service->CancelAllNotifications();
}

void SampleNotificationController::Cancel_ID(int id) {
    if (m_service) m_service->CancelNotification(id);
}

const std::vector<NotificationTimeMulti>& SampleNotificationController::Slots(const NotificationDayMulti& day) const {
    static const std::vector<NotificationTimeMulti> none;
    const auto& languages = day.list_LanguageTimes;
    const std::size_t language = std::size_t(m_language);
    if (language < languages.size()) return languages[language].list_Times;
    return languages.empty() ? none : languages[0].list_Times;
}

void SampleNotificationController::FlushSettings() {
    if (auto flushed = m_settings->Flush(); !flushed)
        Log::Error("Notifications: cannot save the schedule's progress: " + flushed.Error().Describe());
}

} // namespace horde
