#pragma once
// The plan of local reminders (data/notifications.json): one record per day,
// day 0 being the day of the first launch, each with its texts in both
// languages. SampleNotificationController schedules from it; the last day is
// also what the fifteen days after the plan repeat.
//
//     { "days": [ { "id": 100,
//                   "languages": [ { "language": "english",    "times": [ <slot>, ... ] },
//                                  { "language": "vietnamese", "times": [ <slot>, ... ] } ] }, ... ] }
//     slot: { "timePush": 19, "titles": ["...", ...], "messages": ["...", ...] }
//
// timePush is, for day 0, the delay in hours from the launch, and for every
// other day the hour of the day. Title k goes with message k.
#include <string>
#include <vector>

#include "platform/data/DataFile.h"
#include "platform/data/DataTable.h"

namespace horde {

// Also NotificationDataMulti::LanguageType: the index of a day's language entry.
enum class NotificationLanguageType { V_ENGLISH = 0, V_VIETNAM = 1 };

struct NotificationTimeMulti {
    int timePush = 0;                       // day 0: hours after the launch; later days: the hour, 0 to 23
    std::vector<std::string> list_Title;    // one or more, parallel to list_StrInfor
    std::vector<std::string> list_StrInfor; // the messages
};

struct LanguageNotificationMulti {
    NotificationLanguageType TypeLanguage = NotificationLanguageType::V_ENGLISH;
    std::vector<NotificationTimeMulti> list_Times; // the day's slots in this language
};

struct NotificationDayMulti {
    int id = 0;                                                // base notification id of the day
    std::vector<LanguageNotificationMulti> list_LanguageTimes; // entry 0 English, entry 1 Vietnamese
};

struct NotificationDataMulti {
    using LanguageType = NotificationLanguageType;
    static constexpr const char* kFile = "notifications.json";
    // The fifteen repeat days start 9 or 10 days after the first launch
    // whatever the plan's length. A longer plan would put its own days on the
    // repeats' dates, and a later launch would then schedule repeats in the past.
    static constexpr int kMaxDays = 9;

    std::vector<NotificationDayMulti> list_NotificationDays;

    // Refuses what scheduling cannot use: an empty plan, a day without both
    // languages, a slot without texts or with titles and messages that do not
    // pair up, a last day without slots (the repeat days are made of them), and
    // day ids so close that two notifications of one schedule would share an id
    // (a service replaces a pending notification sent again under its id).
    static std::vector<DataError> Read(const DataFile& file, NotificationDataMulti& into);
};

extern const DataTable<NotificationDataMulti> kNotificationTable;

} // namespace horde
