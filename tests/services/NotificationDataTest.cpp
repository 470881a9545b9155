// The reminders' plan as data: what the reader refuses, each naming the file,
// the record and the field, and the shipped plan scheduling in both languages.
#include <gtest/gtest.h>

#include <set>

#include "profile/DataSaved.h"
#include "services/NotificationTestSupport.h"

namespace horde {
namespace {

using test::At;
using test::NotificationFixture;

// A slot, a language entry and a day of the fixtures, written out.
std::string Slot(int timePush, const std::string& titles = R"(["t"])", const std::string& messages = R"(["m"])") {
    // Both lists go in as raw JSON, so a case can pass [] or [""] to break one. The braces and
    // quotes are the helper's job, those inside the lists the caller's.
    return R"({"timePush": )" + std::to_string(timePush) + R"(, "titles": )" + titles + R"(, "messages": )" + messages +
           "}";
}
// The slots land between the brackets as they are: an empty string gives an empty times list, and
// two slots must be joined with a comma by the caller. English comes first because the reader
// insists on that order.
std::string Day(int id, const std::string& englishSlots, const std::string& vietnameseSlots) {
    return R"({"id": )" + std::to_string(id) + R"(, "languages": [{"language": "english", "times": [)" + englishSlots +
           R"(]}, {"language": "vietnamese", "times": [)" + vietnameseSlots + "]}]}";
}
// An empty vector gives {"days": []}, which is itself one of the refused plans.
std::string Plan(const std::vector<std::string>& days) {
    std::string text = R"({"days": [)";
    // The comma goes in front of each day but the first, so none trails at the end.
    for (std::size_t i = 0; i < days.size(); ++i)
        text += (i ? ", " : "") + days[i];
    return text + "]}";
}

TEST(NotificationData, RefusalsNameTheFileTheRecordAndTheField) {
    // The ids 100 and 200 lie far enough apart not to clash, so a case built on these two days
    // fails for the field it breaks.
    const std::string good0 = Day(100, Slot(3), Slot(3));
    const std::string good1 = Day(200, Slot(19), Slot(19));
    struct Case {
        const char* name;
        std::string text;
        const char* expected; // the whole error line
    };
    // A notification's id is its day's index plus its slot's index plus the day's id. In "ids too
    // close" day 0 takes 0 + 0 + 100 and 0 + 1 + 100, while day 1 would start at 1 + 0 + 100,
    // which is 101 again. Where the expected text ends at the field's colon, the reason's wording
    // is left open.
    const Case cases[] = {
        {"no days", Plan({}), "data/notifications.json: days: expected 1 to 9 days, got 0"},
        {"ten days", Plan(std::vector<std::string>(10, good1)), "days: expected 1 to 9 days, got 10"},
        {"one language", R"({"days": [{"id": 100, "languages": [{"language": "english", "times": [{"timePush": 3,
            "titles": ["t"], "messages": ["m"]}]}]}]})",
         "data/notifications.json: days[0].languages: expected 2 entries (english, vietnamese), got 1"},
        {"languages swapped",
         R"({"days": [{"id": 100, "languages": [{"language": "vietnamese", "times": []},
            {"language": "english", "times": []}]}]})",
         "data/notifications.json: days[0].languages[0].language: entry 0 must be \"english\""},
        {"unknown language",
         R"({"days": [{"id": 100, "languages": [{"language": "french", "times": []}, {"language": "vietnamese",
            "times": []}]}]})",
         "days[0].languages[0].language: expected one of"},
        {"more messages than titles", Plan({good0, Day(200, Slot(19, R"(["a"])", R"(["x", "y"])"), Slot(19))}),
         "data/notifications.json: days[1].languages[0].times[0].messages: has 2 messages for 1 titles"},
        {"no titles", Plan({good0, Day(200, Slot(19), Slot(19, "[]", "[]"))}),
         "days[1].languages[1].times[0].titles: needs at least one text"},
        {"an empty message", Plan({good0, Day(200, Slot(19, R"(["a"])", R"([""])"), Slot(19))}),
         "days[1].languages[0].times[0].messages[0]: must not be empty"},
        {"an hour of 24", Plan({good0, Day(200, Slot(24), Slot(19))}), "days[1].languages[0].times[0].timePush:"},
        {"day 0 at once", Plan({Day(100, Slot(0), Slot(3)), good1}), "days[0].languages[0].times[0].timePush:"},
        {"last day without slots", Plan({good0, Day(200, Slot(19), "")}),
         "days[1].languages[1].times: the last day needs a slot: the fifteen days after the plan repeat it"},
        {"ids too close", Plan({Day(100, Slot(3) + ", " + Slot(5), Slot(3)), Day(100, Slot(19), Slot(19))}),
         "data/notifications.json: days[1].id: 100 gives this day ids from 101, and day 0 uses ids up to 101"},
        {"id 1 is the test notification's", Plan({Day(1, Slot(3), Slot(3))}), "days[0].id:"},
        {"a typo", R"({"days": [], "dayz": []})", "data/notifications.json: dayz: unknown field"},
        {"a typo in a slot",
         Plan({Day(100, R"({"timePush": 3, "titles": ["t"], "messages": ["m"], "title": "x"})", Slot(3))}),
         "days[0].languages[0].times[0].title: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationDataMulti plan;
        // The text is parsed from memory; the path is passed along so that the errors can name it.
        std::vector<DataError> errors =
            NotificationDataMulti::Read(DataFile::Parse("data/notifications.json", c.text), plan);
        // A bad plan may give more than one error, so a match in any of them counts, and the whole
        // list is kept for the failure message.
        std::string all;
        bool found = false;
        for (const DataError& e : errors) {
            all += e.ToString() + "\n";
            found = found || e.ToString().find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << "expected: " << c.expected << "\ngot:\n" << all;
    }
}

TEST(NotificationData, TheSmallestGoodPlansAreTaken) {
    // In the first plan the one day is both day 0 and the last day, so it needs its slots. The
    // second shows that day 0 may have none, and that a later day may use hours 0 and 23, although
    // 0 is refused on day 0.
    for (const std::string& text :
         {Plan({Day(100, Slot(3), Slot(3))}), Plan({Day(100, "", ""), Day(200, Slot(0), Slot(23))}),
          // ids as close as they may be: day 0 takes 100 and 101, day 1 starts at 1 + 101
          Plan({Day(100, Slot(3) + ", " + Slot(5), Slot(3)), Day(101, Slot(19), Slot(19))})}) {
        NotificationDataMulti plan;
        EXPECT_TRUE(NotificationDataMulti::Read(DataFile::Parse("data/notifications.json", text), plan).empty())
            << text;
    }
}

// The plan the game ships: it loads, and every kind of launch schedules in
// both languages with an id of its own for each notification, all in the future.
TEST_F(NotificationFixture, TheShippedPlanSchedulesEveryLaunchInBothLanguages) {
    // Replaces the fixture's small plan with the shipped one, which the launches below then
    // schedule from.
    ASSERT_TRUE(kNotificationTable.Read(HORDE_SOURCE_DATA_DIR, plan).empty());
    const int days = int(plan.list_NotificationDays.size());
    for (const char* language : {"English", "Vietnamese"}) {
        // Collected over every counter of one language, because a title may belong to a plan day
        // that some launches no longer send.
        std::set<std::string> titles;
        // Counter 0 stands for a first launch with nothing stored, and days + 1 lies past the end
        // of the plan.
        for (int counter = 0; counter <= days + 1; ++counter) {
            SCOPED_TRACE(std::string(language) + ", counter " + std::to_string(counter));
            // Clearing has to come first: done later, it would wipe the date and counter written
            // below.
            ASSERT_TRUE(Profile::Settings().DeleteAll().Ok());
            DataSaved::Set_Current_Language(language);
            // The stored first launch is 24 days before this one, so the launch falls on a later
            // calendar day and reschedules. On the same day it would send nothing.
            if (counter > 0) {
                ASSERT_TRUE(
                    Profile::Settings()
                        .SetString(SampleNotificationController::KEY_NOTIFICATION_DAY_FIRST, "2026-12-01 10:00:00")
                        .Ok());
                ASSERT_TRUE(
                    Profile::Settings().SetInt(SampleNotificationController::KEY_NOTIFICATION_DAY, counter).Ok());
            }
            // Fresh for each launch, since an id has to be unique within one schedule and may
            // return in the next.
            std::set<int> ids;
            for (const NotificationRequest& r : LaunchRecorded(At("2026-12-25 10:00:00"))) {
                EXPECT_TRUE(ids.insert(r.id).second) << "id " << r.id << " twice";
                EXPECT_GT(r.delaySeconds, 0) << "id " << r.id;
                titles.insert(r.title);
            }
            // The last plan day has at least one slot, so the repeat days alone give this many
            // ids.
            EXPECT_GE(ids.size(), std::size_t(SampleNotificationController::kRepeatDays));
        }
        // The shipped texts differ between the languages.
        EXPECT_EQ(titles.count("The horde is back") == 1, std::string(language) == "English");
    }
}

} // namespace
} // namespace horde
