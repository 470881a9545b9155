// The reminders a launch schedules, against the small plan of
// NotificationTestSupport.h (3 days: ids 10, 20, 30; day 2 has two slots):
// the first launch at any hour, later launches, the repeat days, the random
// minute and texts, both languages, cancelling, and the schedule file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <set>

#include "profile/DataSaved.h"
#include "services/NotificationTestSupport.h"

namespace horde {
namespace {

using test::At;
using test::ById;
using test::DaysBetween;
using test::NotificationFixture;
using test::RecordingService;

// First launch with the small plan: N = 3, so total = 3 + 1 + 1 + 2 = 7 and the
// repeat ids start at 7 + 1 + 30 = 38, two a day for fifteen days: 38 to 67.
constexpr int kFirstRepeatId = 38;
// Both constants follow the small plan: a third slot on its last day would make this 45 and move
// the first repeat id to 39.
constexpr int kRepeatCount = 30;

// Day 0 fires three hours after the launch, so it depends on the launch hour, while days 1 and 2
// and the repeat block come whatever the hour.
TEST_F(NotificationFixture, FirstLaunchSchedulesDayZeroOnlyOutsideTheNight) {
    struct Case {
        const char* launch;
        const char* dayZeroAt; // nullptr: none that day
    };
    // The day 0 window opens at 04:00 and closes at 21:00: one second before 04:00 gives none,
    // 20:59 still gives one at 23:59, and 21:00 gives none.
    const Case cases[] = {
        {"2026-12-25 22:00:00", nullptr},
        {"2026-12-25 10:00:00", "2026-12-25 13:00:00"},
        {"2026-12-25 03:59:59", nullptr},
        {"2026-12-25 04:00:00", "2026-12-25 07:00:00"},
        {"2026-12-25 20:59:00", "2026-12-25 23:59:00"},
        {"2026-12-25 21:00:00", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launch);
        // Both the schedule file and the settings go, so each case is a first launch with nothing
        // pending from the case before.
        std::filesystem::remove(ScheduleFile());
        ASSERT_TRUE(Profile::Settings().DeleteAll().Ok());
        const LocalDateTime launch = At(c.launch);
        auto pending = ById(Launch(launch));

        EXPECT_EQ(FirstLaunchText(), c.launch);
        EXPECT_EQ(DayCounter(), 1);
        // Asserted before pending is indexed: operator[] would add an empty entry for an absent id
        // and upset the size check at the end.
        ASSERT_EQ(pending.count(10), c.dayZeroAt ? 1u : 0u);
        if (c.dayZeroAt) EXPECT_EQ(LocalDateTimeText(pending[10].fireTime), c.dayZeroAt);
        // Day 1 (id 1 + 0 + 20) tomorrow at 19, day 2 (ids 2 + j + 30) the day after at 12 and 20.
        ASSERT_EQ(pending.count(21), 1u);
        // Calendar days count here, not spans of 24 hours: from 22:00 on the 25th to 19:00 on the
        // 26th is 21 hours, yet one day.
        EXPECT_EQ(DaysBetween(launch, pending[21].fireTime), 1);
        // The minute is drawn at random, 0 or 30, so the hour is what can be checked.
        EXPECT_EQ(pending[21].fireTime.hour, 19);
        ASSERT_EQ(pending.count(32) + pending.count(33), 2u);
        EXPECT_EQ(DaysBetween(launch, pending[32].fireTime), 2);
        EXPECT_EQ(pending[32].fireTime.hour, 12);
        EXPECT_EQ(pending[33].fireTime.hour, 20);
        for (int id = kFirstRepeatId; id < kFirstRepeatId + kRepeatCount; ++id)
            EXPECT_EQ(pending.count(id), 1u) << "repeat id " << id;
        // The 3 stands for ids 21, 32 and 33. A launch at 10:00 leaves 1 + 3 + 30 = 34 pending,
        // one at 22:00 leaves 33.
        EXPECT_EQ(pending.size(), (c.dayZeroAt ? 1u : 0u) + 3u + kRepeatCount);
    }
}

TEST_F(NotificationFixture, EveryRequestCarriesTheGamesSettingsAndItsDelayFromNow) {
    // Keeps the calls and requests in the order they came, which a schedule file would not show.
    RecordingService service;
    Make(service, At("2026-12-25 10:00:00"));
    // The old schedule goes before the new one comes, all as one change.
    ASSERT_GE(service.calls.size(), 3u);
    EXPECT_EQ(service.calls[0], "begin");
    EXPECT_EQ(service.calls[1], "cancel all");
    EXPECT_EQ(service.calls.back(), "end");
    // A single end, and that the last call, means nothing was sent outside the one change.
    EXPECT_EQ(std::count(service.calls.begin(), service.calls.end(), "end"), 1);
    ASSERT_FALSE(service.sent.empty());
    EXPECT_EQ(service.sent.front().id, 10);
    // Day 0's slot holds 3, taken as hours from the launch: 10800 seconds.
    EXPECT_EQ(service.sent.front().delaySeconds, 3 * 3600);
    for (const NotificationRequest& r : service.sent) {
        EXPECT_EQ(r.ticker, "Ticker");
        EXPECT_EQ(r.largeIcon, "app_icon");
        EXPECT_FALSE(r.smallIcon.empty());
        EXPECT_TRUE(r.sound && r.vibration && r.light);
        EXPECT_EQ(r.smallIconColor, Color::White());
        EXPECT_GT(r.delaySeconds, 0) << "id " << r.id;
    }
}

// The repeat block: the last plan day's two slots on fifteen days in a row,
// from r + 8 days after the first launch, r being 1 or 2 for the launch.
TEST_F(NotificationFixture, TheFifteenExtraDaysRepeatTheLastPlanDayFromNineOrTenDaysOn) {
    const LocalDateTime launch = At("2026-12-25 10:00:00");
    std::set<int> starts;
    // r is drawn per launch, so many seeds are needed for both values to turn up. The seeds are
    // fixed, which keeps the outcome the same from run to run.
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<NotificationRequest> sent = LaunchRecorded(launch, seed);
        // Without this the next seed would be a second launch on the same day and would schedule
        // nothing.
        ASSERT_TRUE(Profile::Settings().DeleteAll().Ok());
        // Holds pointers into sent, so sent must stay unchanged while the map is in use.
        std::map<int, std::vector<const NotificationRequest*>> byDay;
        for (const NotificationRequest& r : sent)
            if (r.id >= kFirstRepeatId) byDay[DaysBetween(launch, AddSeconds(launch, r.delaySeconds))].push_back(&r);
        ASSERT_EQ(byDay.size(), 15u);
        // The map is ordered by day, so its first and last keys are the ends of the block. Fifteen
        // different days spanning 14 leave no gap: with r = 1 they are 9 to 23, with r = 2 they
        // are 10 to 24.
        const int first = byDay.begin()->first;
        EXPECT_TRUE(first == 9 || first == 10) << first;
        EXPECT_EQ(byDay.rbegin()->first, first + 14); // fifteen days in a row
        starts.insert(first);
        for (const auto& [day, requests] : byDay) {
            // The requests keep the order in which they were sent, so the noon slot is at 0 and
            // the evening slot at 1.
            ASSERT_EQ(requests.size(), 2u) << "day " << day;
            EXPECT_EQ(AddSeconds(launch, requests[0]->delaySeconds).hour, 12);
            EXPECT_EQ(requests[0]->title, "Noon");
            EXPECT_EQ(AddSeconds(launch, requests[1]->delaySeconds).hour, 20);
            EXPECT_EQ(requests[1]->title, "Night");
        }
    }
    EXPECT_EQ(starts, (std::set<int>{9, 10})); // r takes both values
}

TEST_F(NotificationFixture, MinutesAreOnTheHourOrHalfPastAndTextsPairUp) {
    const LocalDateTime launch = At("2026-12-25 10:00:00");
    int halfPast = 0, slotTimes = 0;
    std::set<std::string> dayOneTitles;
    // Each first launch at 10:00 sends 34 requests. Without day 0 that leaves 33 slot times, or
    // 1056 over the 32 seeds.
    for (std::uint64_t seed = 1; seed <= 32; ++seed) {
        for (const NotificationRequest& r : LaunchRecorded(launch, seed)) {
            if (r.id == 10) continue; // day 0 counts whole hours from the launch
            const LocalDateTime fire = AddSeconds(launch, r.delaySeconds);
            ASSERT_TRUE(fire.minute == 0 || fire.minute == 30) << LocalDateTimeText(fire);
            EXPECT_EQ(fire.second, 0);
            halfPast += fire.minute == 30;
            ++slotTimes;
            // Id 21 is day 1, whose slot has three titles to draw from.
            if (r.id == 21) {
                dayOneTitles.insert(r.title);
                // Title k goes with message k: "T2" with "M2".
                EXPECT_EQ(r.message, "M" + r.title.substr(1));
            }
        }
        // Makes the next seed a first launch again, with day 1 still to come.
        ASSERT_TRUE(Profile::Settings().DeleteAll().Ok());
    }
    // Half past when a draw of 0 to 9 is above 5: four times in ten.
    const double share = double(halfPast) / slotTimes;
    // The draws 6, 7, 8 and 9 give 0.4. Over 1056 times a band of 0.07 either way leaves room for
    // chance, yet would catch an even split.
    EXPECT_GT(share, 0.33) << halfPast << " of " << slotTimes;
    EXPECT_LT(share, 0.47) << halfPast << " of " << slotTimes;
    // Each of the three texts must be drawn at least once, so neither end of the list is out of
    // reach.
    EXPECT_EQ(dayOneTitles, (std::set<std::string>{"T1", "T2", "T3"}));
}

TEST_F(NotificationFixture, TheSameSeedSchedulesTheSameNotifications) {
    const LocalDateTime launch = At("2026-12-25 10:00:00");
    // Reduces a request to its id and the parts a random draw can change, as tuples that compare
    // with ==.
    auto fields = [](const std::vector<NotificationRequest>& sent) {
        std::vector<std::tuple<int, std::int64_t, std::string, std::string>> out;
        for (const NotificationRequest& r : sent)
            out.emplace_back(r.id, r.delaySeconds, r.title, r.message);
        return out;
    };
    auto first = fields(LaunchRecorded(launch, 99));
    // Both launches must start from the same stored state, or the second would differ for a reason
    // other than the seed.
    ASSERT_TRUE(Profile::Settings().DeleteAll().Ok());
    EXPECT_EQ(fields(LaunchRecorded(launch, 99)), first);
    ASSERT_TRUE(Profile::Settings().DeleteAll().Ok());
    // Another seed must change something, or the equality above would also hold for a schedule
    // that ignored its seed.
    EXPECT_NE(fields(LaunchRecorded(launch, 100)), first);
}

// The second launch: kept on the first launch's calendar day, rescheduled on any later one.
TEST_F(NotificationFixture, ALaterLaunchReschedulesOnlyOnALaterCalendarDay) {
    struct Case {
        const char* first;
        const char* second;
        bool reschedules;
    };
    // The date decides, not the time gone by: 22:00 to 00:05 is about two hours and reschedules,
    // while 00:00 to 23:59:59 on one date does not.
    const Case cases[] = {
        {"2026-12-25 10:00:00", "2026-12-25 10:00:01", false}, {"2026-12-25 00:00:00", "2026-12-25 23:59:59", false},
        {"2026-12-25 22:00:00", "2026-12-26 00:05:00", true},  {"2026-12-25 10:00:00", "2026-12-26 09:00:00", true},
        {"2026-01-31 10:00:00", "2026-02-01 09:00:00", true},  {"2026-12-31 23:00:00", "2027-01-01 00:10:00", true},
        {"2026-12-25 10:00:00", "2026-12-28 10:00:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        ASSERT_TRUE(Profile::Settings().DeleteAll().Ok());
        std::filesystem::remove(ScheduleFile());
        const std::vector<PendingNotification> before = Launch(At(c.first));
        // The second launch goes to a recorder, so the file still holds the first launch's
        // schedule and an untouched schedule shows as no calls at all.
        RecordingService recorder;
        Make(recorder, At(c.second));
        EXPECT_EQ(recorder.calls.empty(), !c.reschedules);
        // The counter goes up by one for a rescheduling, not for each day passed: from the 25th to
        // the 28th it still goes from 1 to 2.
        EXPECT_EQ(DayCounter(), c.reschedules ? 2 : 1);
        EXPECT_EQ(FirstLaunchText(), c.first); // the first launch stays the first
        // Pending() leaves out what has already fired, so the two lists match because nothing
        // falls due between these launches: one at 00:00 gets no day 0, and one at 10:00 has it at
        // 13:00.
        if (!c.reschedules) EXPECT_EQ(LocalNotificationService(ScheduleFile(), Clock()).Pending(), before);
    }
}

TEST_F(NotificationFixture, TheNextDaysLaunchSchedulesThePlanFromTheDayAfterTheCounter) {
    Launch(At("2026-12-25 10:00:00"));
    const LocalDateTime next = At("2026-12-26 09:00:00");
    auto pending = ById(Launch(next));
    EXPECT_EQ(DayCounter(), 2);
    // Day counter 1: day 1 is today's and not sent again; day 2 comes tomorrow.
    EXPECT_EQ(pending.count(10) + pending.count(21), 0u);
    // The ids of plan day 2 are the same as in the first launch's schedule; what changes is the
    // distance, now one day instead of two.
    ASSERT_EQ(pending.count(32) + pending.count(33), 2u);
    EXPECT_EQ(DaysBetween(next, pending[32].fireTime), 1);
    EXPECT_EQ(DaysBetween(next, pending[33].fireTime), 1);
    // count = 3 + 2, so the repeat ids start at 5 + 1 + 30 = 36, at r - 1 + 8 days.
    int firstRepeatDay = 99;
    for (int id = 36; id < 36 + kRepeatCount; ++id) {
        ASSERT_EQ(pending.count(id), 1u) << id;
        // Starts at 99, beyond any day in the block, and keeps the nearest one found.
        firstRepeatDay = std::min(firstRepeatDay, DaysBetween(next, pending[id].fireTime));
    }
    // Counted from the first launch these are days 9 and 10, so a launch a day later does not push
    // the repeat block back.
    EXPECT_TRUE(firstRepeatDay == 8 || firstRepeatDay == 9) << firstRepeatDay;
    // The two slots of day 2 and the 30 repeats, 32 in all; day 0 and day 1 are not sent.
    EXPECT_EQ(pending.size(), 2u + kRepeatCount);
}

// A launch every day: the counter climbs past the plan's three days, and from
// then on only the last day's slots repeat, from r days ahead.
TEST_F(NotificationFixture, OnceTheCounterReachesThePlanOnlyTheLastDayRepeats) {
    const char* days[] = {"2026-12-25 10:00:00", "2026-12-26 10:00:00", "2026-12-27 10:00:00", "2026-12-28 10:00:00",
                          "2026-12-29 10:00:00"};
    // Launch d finds the counter at d and leaves it at d + 1. The first launch to find it at the
    // plan's length of 3 is therefore d = 3, and the ones before it are run to get there.
    for (int d = 0; d < 5; ++d) {
        SCOPED_TRACE(days[d]);
        const LocalDateTime launch = At(days[d]);
        // A different seed for each day, so the launches do not share one set of draws.
        auto pending = ById(Launch(launch, 40 + std::uint64_t(d)));
        EXPECT_EQ(DayCounter(), d + 1);
        if (d < 3) continue;
        // dayCur >= N: ids 30 + 2i + j, fifteen days from r days ahead.
        ASSERT_EQ(pending.size(), std::size_t(kRepeatCount));
        int firstDay = 99, lastDay = 0;
        // The block now starts at the last day's own id with no count added: ids 30 to 59.
        for (int id = 30; id < 30 + kRepeatCount; ++id) {
            ASSERT_EQ(pending.count(id), 1u) << id;
            const int day = DaysBetween(launch, pending[id].fireTime);
            firstDay = std::min(firstDay, day);
            lastDay = std::max(lastDay, day);
            // 30 + 2i is even, so an even id is the noon slot and an odd one the evening slot: 30
            // at 12, 31 at 20.
            EXPECT_EQ(pending[id].fireTime.hour, id % 2 == 0 ? 12 : 20) << id;
        }
        EXPECT_TRUE(firstDay == 1 || firstDay == 2) << firstDay;
        EXPECT_EQ(lastDay, firstDay + 14);
    }
}

// A service keeps one notification per id, so a schedule that reuses an id
// loses a reminder. Each kind of launch, in both languages.
TEST_F(NotificationFixture, NoTwoNotificationsOfOneScheduleShareAnId) {
    struct Case {
        const char* name;
        int storedCounter; // 0: a first launch
    };
    // The plan's length and values beyond it take the path where the last day repeats alone. At
    // the largest int even adding one would overflow, and a value below 0 lies before the plan's
    // first day.
    const Case cases[] = {{"first launch", 0},
                          {"counter 1", 1},
                          {"counter 2", 2},
                          {"counter N", 3},
                          {"counter 9", 9},
                          {"the largest counter", std::numeric_limits<int>::max()},
                          {"a counter edited below 0", -5}};
    for (const char* language : {"English", "Vietnamese"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + ", " + c.name);
            ASSERT_TRUE(Profile::Settings().DeleteAll().Ok());
            DataSaved::Set_Current_Language(language);
            // For 0 neither key is written, which makes it a first launch. Otherwise the date is
            // 24 days back, so the launch reschedules.
            if (c.storedCounter != 0) {
                ASSERT_TRUE(
                    Profile::Settings()
                        .SetString(SampleNotificationController::KEY_NOTIFICATION_DAY_FIRST, "2026-12-01 10:00:00")
                        .Ok());
                ASSERT_TRUE(Profile::Settings()
                                .SetInt(SampleNotificationController::KEY_NOTIFICATION_DAY, c.storedCounter)
                                .Ok());
            }
            // Recorded rather than read from the schedule file: the file service replaces what is
            // pending under an id, so a duplicate would vanish before it could be counted.
            std::vector<NotificationRequest> sent = LaunchRecorded(At("2026-12-25 10:00:00"));
            ASSERT_FALSE(sent.empty());
            std::set<int> ids;
            for (const NotificationRequest& r : sent)
                EXPECT_TRUE(ids.insert(r.id).second) << "id " << r.id << " sent twice";
        }
    }
}

TEST_F(NotificationFixture, TextsComeInTheStoredLanguage) {
    struct Case {
        const char* stored; // nullptr: nothing stored
        const char* dayZeroTitle;
        const char* dayOnePrefix;
    };
    // The stored name is matched whatever its case, and both a missing and an unknown language
    // fall back to English.
    const Case cases[] = {{nullptr, "Back soon", "T"},
                          {"English", "Back soon", "T"},
                          {"Vietnamese", "Sắp quay lại", "VT"},
                          {"vietnamese", "Sắp quay lại", "VT"},
                          {"Klingon", "Back soon", "T"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        ASSERT_TRUE(Profile::Settings().DeleteAll().Ok());
        // Both stores are cleared, so the case with nothing stored cannot pick up an earlier
        // case's language.
        ASSERT_TRUE(Profile::Secure().DeleteAll().Ok());
        if (c.stored) DataSaved::Set_Current_Language(c.stored);
        auto sent = LaunchRecorded(At("2026-12-25 10:00:00"));
        // Guards the two indexes below. At 10:00 day 0 is sent, so it comes first and day 1
        // second.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[0].title, c.dayZeroTitle);
        EXPECT_EQ(sent[1].id, 21);
        // rfind from position 0 finds the prefix at the very start or not at all. A title that
        // begins with VT does not begin with T, so the languages cannot be mistaken for each
        // other.
        EXPECT_EQ(sent[1].title.rfind(c.dayOnePrefix, 0), 0u) << sent[1].title;
    }
}

TEST_F(NotificationFixture, CancellingOneOrAllReachesTheScheduleFile) {
    LocalNotificationService service(ScheduleFile(), Clock());
    SampleNotificationController* controller = Make(service, At("2026-12-25 10:00:00"));
    const std::size_t scheduled = service.Pending().size();
    // Makes sure that id 21 is there to cancel, or its absence afterwards would prove nothing.
    ASSERT_EQ(ById(service.Pending()).count(21), 1u);

    controller->Cancel_ID(21);
    EXPECT_EQ(ById(service.Pending()).count(21), 0u);
    EXPECT_EQ(service.Pending().size(), scheduled - 1);
    // A cancellation outside any wider change reaches the disk at once, so the file and the
    // service agree.
    EXPECT_EQ(LocalNotificationService::ReadScheduleFile(ScheduleFile()), service.Pending());
    controller->Cancel_ID(12345); // nothing under it: nothing changes
    EXPECT_EQ(service.Pending().size(), scheduled - 1);

    controller->CancelAll();
    EXPECT_TRUE(service.Pending().empty());
    EXPECT_TRUE(LocalNotificationService::ReadScheduleFile(ScheduleFile()).empty());
    // Cancelling everything leaves a file with an empty list; it does not remove the file.
    EXPECT_TRUE(std::filesystem::exists(ScheduleFile()));
}

TEST_F(NotificationFixture, EachReschedulingReplacesTheScheduleFileWhole) {
    const std::vector<PendingNotification> first = Launch(At("2026-12-25 10:00:00"));
    EXPECT_EQ(LocalNotificationService::ReadScheduleFile(ScheduleFile()), first);

    const std::vector<PendingNotification> second = Launch(At("2026-12-26 09:00:00"));
    const auto onDisk = LocalNotificationService::ReadScheduleFile(ScheduleFile());
    EXPECT_EQ(onDisk, second);
    // Id 21 was due on the 26th at 19:00 or 19:30, still ahead at 09:00, so it is gone because it
    // was replaced and not because it fired.
    EXPECT_EQ(ById(onDisk).count(21), 0u); // nothing of the old schedule is left
    EXPECT_NE(onDisk, first);
    // A file with .tmp- in its name beside the schedule would be a leftover of a write that did
    // not finish tidying up.
    for (const auto& entry : std::filesystem::directory_iterator(ScheduleFile().parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();

    // Read again by a later process: what fired in between is no longer pending.
    now = At("2026-12-27 13:00:00");
    // A new service has nothing in memory, so what it holds comes from the file, filtered by the
    // clock set above.
    LocalNotificationService later(ScheduleFile(), Clock());
    auto left = ById(later.Pending());
    EXPECT_EQ(left.count(32), 0u); // 2026-12-27 at 12:00 or 12:30
    EXPECT_EQ(left.count(33), 1u); // 2026-12-27 at 20:00 or 20:30
    for (const PendingNotification& p : later.Pending())
        EXPECT_GT(p.fireTime, now);
}

// A crash in the middle of a rescheduling leaves the old schedule on disk, not half of the new one.
TEST_F(NotificationFixture, TheFileChangesOnlyWhenARescheduleIsWhole) {
    now = At("2026-12-25 10:00:00");
    LocalNotificationService service(ScheduleFile(), Clock());
    // Sent outside any NotificationChanges, so it is written straight away and gives the file its
    // old contents.
    service.SendNotification({.id = 5, .delaySeconds = 3600, .title = "old", .message = "old"});
    const auto old = LocalNotificationService::ReadScheduleFile(ScheduleFile());
    ASSERT_EQ(old.size(), 1u);
    {
        // Holds back writing until this object goes out of scope. The cancellation and the new
        // requests change the service at once but not yet the file.
        NotificationChanges changes(service);
        service.CancelAllNotifications();
        service.SendNotification({.id = 6, .delaySeconds = 60, .title = "new", .message = "new"});
        {
            NotificationChanges inner(service); // nested: still one change
            service.SendNotification({.id = 7, .delaySeconds = 120, .title = "new", .message = "new"});
        }
        // The inner change has ended by now, and the file is still the old one: the write waits
        // for the outermost change to end.
        EXPECT_EQ(LocalNotificationService::ReadScheduleFile(ScheduleFile()), old);
    }
    const auto onDisk = LocalNotificationService::ReadScheduleFile(ScheduleFile());
    EXPECT_EQ(onDisk, service.Pending());
    // Ids 6 and 7; the old id 5 went with the cancellation.
    EXPECT_EQ(onDisk.size(), 2u);
}

TEST_F(NotificationFixture, AScheduleFileThatCannotBeReadHoldsNothingPending) {
    // Each text fails at a different depth: not JSON, a list at the top, an object where the list
    // belongs, a date that is no date, an entry without its message, and an id too large for a
    // 32-bit int.
    const char* texts[] = {"not json",
                           "[]",
                           R"({"notifications": {}})",
                           R"({"notifications": [{"id": 1, "fireTime": "tomorrow", "title": "t", "message": "m"}]})",
                           R"({"notifications": [{"id": 1, "fireTime": "2026-12-26 10:00:00", "title": "t"}]})",
                           R"({"notifications": [{"id": 99999999999, "fireTime": "2026-12-26 10:00:00",
                               "title": "t", "message": "m"}]})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read.
        std::ofstream(ScheduleFile(), std::ios::trunc) << text;
        // Made anew for each text, so exactly one error is expected from the read below.
        test::LogCatcher log;
        EXPECT_TRUE(LocalNotificationService::ReadScheduleFile(ScheduleFile()).empty());
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(ScheduleFile().string()), std::string::npos) << log.errors[0];
    }
    // The next rescheduling writes a good one over it.
    auto pending = Launch(At("2026-12-25 10:00:00"));
    EXPECT_FALSE(pending.empty());
    EXPECT_EQ(LocalNotificationService::ReadScheduleFile(ScheduleFile()), pending);
}

TEST_F(NotificationFixture, SendingAnIdAgainReplacesWhatWasPendingUnderIt) {
    // Set before anything is sent, because a fire time is this clock plus the delay.
    now = At("2026-12-25 10:00:00");
    LocalNotificationService service(ScheduleFile(), Clock());
    service.SendNotification({.id = 5, .delaySeconds = 3600, .title = "old", .message = "old"});
    service.SendNotification({.id = 6, .delaySeconds = 60, .title = "other", .message = "other"});
    service.SendNotification({.id = 5, .delaySeconds = 7200, .title = "new", .message = "new"});
    ASSERT_EQ(service.Pending().size(), 2u);
    // Id 6 fires at 10:01 and id 5 at 12:00, so 6 comes first although 5 was sent first.
    EXPECT_EQ(service.Pending()[0].id, 6); // firing order
    EXPECT_EQ(service.Pending()[1].title, "new");
    // 7200 seconds from 10:00. The old delay of 3600 would have left it at 11:00.
    EXPECT_EQ(LocalDateTimeText(service.Pending()[1].fireTime), "2026-12-25 12:00:00");
}

TEST_F(NotificationFixture, AFirstLaunchDateThatCannotBeReadStartsThePlanAgain) {
    ASSERT_TRUE(Profile::Settings()
                    .SetString(SampleNotificationController::KEY_NOTIFICATION_DAY_FIRST, "25/12/2026 10:00")
                    .Ok());
    // A counter that would be past the plan's end if it were kept; with the date unreadable it is
    // dropped and starts again at 1.
    ASSERT_TRUE(Profile::Settings().SetInt(SampleNotificationController::KEY_NOTIFICATION_DAY, 5).Ok());
    test::LogCatcher log;
    auto pending = ById(Launch(At("2026-12-26 10:00:00")));
    EXPECT_EQ(FirstLaunchText(), "2026-12-26 10:00:00");
    EXPECT_EQ(DayCounter(), 1);
    // Day 0, day 1 and the first repeat id together are the mark of a first launch's schedule.
    EXPECT_EQ(pending.count(10) + pending.count(21) + pending.count(kFirstRepeatId), 3u);
    ASSERT_EQ(log.errors.size(), 1u);
    // The error quotes the stored text, so the log shows what could not be read.
    EXPECT_NE(log.errors[0].find("25/12/2026 10:00"), std::string::npos) << log.errors[0];
}

TEST_F(NotificationFixture, TheTestNotificationGoesOutBeforeTheFirstFrameOnlyWhenAskedFor) {
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        ASSERT_TRUE(Profile::Settings().DeleteAll().Ok());
        RecordingService service;
        Make(service, At("2026-12-25 10:00:00"), 7, asked);
        // Counted before the frame, so it covers the plan's reminders alone. The test notification
        // is added while the frame below runs.
        const std::size_t scheduled = service.sent.size();
        engine.Frame(1.0 / 60);
        ASSERT_EQ(service.sent.size(), scheduled + (asked ? 1 : 0));
        if (!asked) continue;
        // The test notification comes after the plan's own requests, so it is the last one
        // recorded.
        const NotificationRequest& test = service.sent.back();
        EXPECT_EQ(test.id, SampleNotificationController::kTestNotificationId);
        EXPECT_EQ(test.delaySeconds, 5);
        EXPECT_EQ(test.message, "Test Notication");
        EXPECT_EQ(test.title, "Vornhallow");
    }
}

} // namespace
} // namespace horde
