/*
 * Turns the reminder plan's JSON into day records, noting each fault it finds and reading on, so
 * one pass can report several. Reading goes down from days to language entries to slots to texts.
 * Rules that concern a single day are checked on the way down. The spacing of ids between days is
 * checked last, and only when nothing was refused before, since it computes with the finished
 * records.
 */
#include "services/NotificationDataMulti.h"

#include <algorithm>
#include <cstddef>

namespace horde {
namespace {

// Indexed by a language entry's position, so the order has to follow NotificationLanguageType.
constexpr const char* kLanguageNames[] = {"english", "vietnamese"};

// Titles and messages: one or more texts, none empty (a notification with no
// words still shows, as a blank line on the lock screen).
std::vector<std::string> ReadTexts(DataReader list) {
    std::vector<std::string> texts;
    list.ForEach([&](DataReader text) {
        std::string value = text.String();
        // The type test keeps a value that is not a string from being called empty as well.
        if (text.IsString() && value.empty()) text.Error("must not be empty");
        // Kept even when empty, so that the list sizes ReadSlot compares are those of the file.
        texts.push_back(std::move(value));
    });
    if (list.IsArray() && texts.empty()) list.Error("needs at least one text");
    return texts;
}

NotificationTimeMulti ReadSlot(DataReader slot, bool firstDay) {
    NotificationTimeMulti time;
    // A slot that is not an object comes back with its defaults: hour 0 and no texts.
    if (!slot.ExpectObject()) return time;
    slot.AllowOnly({"timePush", "titles", "messages"});
    // Day 0 counts hours from the launch: 0 would ring while the game is open,
    // and more than a day would land on day 1's reminders.
    time.timePush = firstDay ? slot.Field("timePush").IntInRange(1, 24, 1) : slot.Field("timePush").IntInRange(0, 23);
    time.list_Title = ReadTexts(slot.Field("titles"));
    DataReader messages = slot.Field("messages");
    time.list_StrInfor = ReadTexts(messages);
    // Sizes are compared only when both fields are arrays. Three titles with two messages put the
    // error on the messages: "has 2 messages for 3 titles".
    if (slot.Field("titles").IsArray() && messages.IsArray() && time.list_Title.size() != time.list_StrInfor.size())
        messages.Error("has " + std::to_string(time.list_StrInfor.size()) + " messages for " +
                       std::to_string(time.list_Title.size()) + " titles; message k goes with title k");
    return time;
}

// The two flags carry the rules that depend on a day's position: firstDay changes the range of
// timePush, lastDay demands a slot. In a plan of one day both are true.
NotificationDayMulti ReadDay(DataReader day, bool firstDay, bool lastDay) {
    NotificationDayMulti record;
    if (!day.ExpectObject()) return record;
    day.AllowOnly({"id", "languages"});
    record.id = day.Field("id").IntInRange(2, 1'000'000, 2);
    DataReader languages = day.Field("languages");
    languages.ForEach([&](std::size_t i, DataReader entry) {
        // Entries past the second are passed over here and reported by the size check below; this
        // also keeps i within kLanguageNames.
        if (i >= 2 || !entry.ExpectObject()) return;
        entry.AllowOnly({"language", "times"});
        LanguageNotificationMulti language;
        DataReader type = entry.Field("language");
        language.TypeLanguage = NotificationLanguageType(type.OneOf({"english", "vietnamese"}, int(i)));
        // The controller picks an entry by its position and does not look at TypeLanguage, so a
        // Vietnamese entry at index 0 (1 against 0) would reach English players.
        if (type.IsString() && int(language.TypeLanguage) != int(i))
            type.Error(std::string("entry ") + std::to_string(i) + " must be " + DataQuote(kLanguageNames[i]) +
                       ": the entries are picked by language, English first");
        DataReader times = entry.Field("times");
        times.ForEach([&](DataReader slot) { language.list_Times.push_back(ReadSlot(slot, firstDay)); });
        // Checked for each language, as a player is scheduled from one language's slots alone.
        if (lastDay && times.IsArray() && language.list_Times.empty())
            times.Error("the last day needs a slot: the fifteen days after the plan repeat it");
        record.list_LanguageTimes.push_back(std::move(language));
    });
    if (languages.IsArray() && languages.Size() != 2)
        languages.Error("expected 2 entries (english, vietnamese), got " + std::to_string(languages.Size()));
    return record;
}

// Both languages use the same ids and may differ in slots, so the longer list decides how far a
// day's ids reach.
std::size_t MostSlots(const NotificationDayMulti& day) {
    std::size_t most = 0;
    for (const LanguageNotificationMulti& language : day.list_LanguageTimes)
        most = std::max(most, language.list_Times.size());
    return most;
}

} // namespace

// Starts by emptying `into`. After errors `into` still holds whatever was read, so the returned
// list has to be looked at before the plan is used.
std::vector<DataError> NotificationDataMulti::Read(const DataFile& file, NotificationDataMulti& into) {
    into.list_NotificationDays.clear();
    DataReader root = file.Root();
    root.AllowOnly({"days"});
    DataReader days = root.Field("days");
    const std::size_t count = days.Size();
    days.ForEach([&](std::size_t d, DataReader day) {
        into.list_NotificationDays.push_back(ReadDay(day, d == 0, d + 1 == count));
    });
    if (days.IsArray() && (count < 1 || count > std::size_t(kMaxDays)))
        days.Error("expected 1 to " + std::to_string(kMaxDays) + " days, got " + std::to_string(count) +
                   " (the fifteen repeat days start 9 or 10 days after the first launch)");
    if (!file.Ok()) return file.Errors();

    // Day d's notifications take ids id + d + j, one per slot j; the repeat days
    // sit above the last day's. Each day must start above the ids of the one before.
    for (std::size_t d = 1; d < into.list_NotificationDays.size(); ++d) {
        const NotificationDayMulti& before = into.list_NotificationDays[d - 1];
        const NotificationDayMulti& day = into.list_NotificationDays[d];
        // Day 0 with id 100 and three slots ends at 100 + 0 + 3 - 1 = 102. Day 1 with id 101 would
        // start at 102 and is refused; id 102 starts at 103 and passes. A day without slots ends
        // one below its own start, so comparing neighbours is enough even across an empty day.
        const long long lastBefore = (long long)before.id + (d - 1) + (long long)MostSlots(before) - 1;
        const long long first = (long long)day.id + d;
        if (first <= lastBefore)
            days.Index(d).Field("id").Error(std::to_string(day.id) + " gives this day ids from " +
                                            std::to_string(first) + ", and day " + std::to_string(d - 1) +
                                            " uses ids up to " + std::to_string(lastBefore) +
                                            "; two notifications under one id replace each other");
    }
    return file.Errors();
}

// The extern declaration in the header gives this constant external linkage; a constexpr object is
// otherwise private to its source file.
constexpr DataTable<NotificationDataMulti> kNotificationTable{
    .name = "notifications", .file = NotificationDataMulti::kFile, .read = NotificationDataMulti::Read};

} // namespace horde
