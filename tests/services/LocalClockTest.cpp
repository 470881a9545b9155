// The wall-clock arithmetic reminders are planned with: day steps across
// months, years and leap days, and the one text form dates are stored in.
#include <gtest/gtest.h>

#include "services/LocalClock.h"

namespace horde {
namespace {

// Checks date arithmetic and the stored text form through tables of cases. Each start text is
// parsed, moved by days and then seconds, and written back as text to compare. The second test
// feeds the parser good and malformed texts and writes the accepted ones back.
TEST(LocalClock, DaysAndSecondsStepAcrossMonthsYearsAndLeapDays) {
    struct Case {
        const char* from;
        int days;
        std::int64_t seconds;
        const char* to;
    };
    const Case cases[] = {
        {"2026-12-25 10:00:00", 0, 3 * 3600, "2026-12-25 13:00:00"},
        {"2026-12-25 22:00:00", 0, 3 * 3600, "2026-12-26 01:00:00"},
        {"2026-12-31 19:30:00", 1, 0, "2027-01-01 19:30:00"},
        {"2026-01-31 12:00:00", 1, 0, "2026-02-01 12:00:00"},
        {"2028-02-28 12:00:00", 1, 0, "2028-02-29 12:00:00"}, // a leap year
        {"2027-02-28 12:00:00", 1, 0, "2027-03-01 12:00:00"},
        {"2100-02-28 12:00:00", 1, 0, "2100-03-01 12:00:00"}, // a century is no leap year
        {"2000-02-28 12:00:00", 1, 0, "2000-02-29 12:00:00"}, // unless it is a fourth one
        {"2026-12-25 00:00:00", 24, 20 * 3600 + 30 * 60, "2027-01-18 20:30:00"},
        {"2026-03-01 00:00:00", -1, 0, "2026-02-28 00:00:00"},
        {"1970-01-01 00:00:00", 0, -1, "1969-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        auto from = ParseLocalDateTime(c.from);
        ASSERT_TRUE(from);
        // Days are added before seconds: 2026-12-25 plus 24 days is 2027-01-18, and 73800 seconds
        // more make it 20:30.
        EXPECT_EQ(LocalDateTimeText(AddSeconds(AddDays(*from, c.days), c.seconds)), c.to);
        // Turning a date into a count of seconds and back must lose nothing.
        EXPECT_EQ(FromWallSeconds(ToWallSeconds(*from)), *from);
    }
}

// A text is refused both for its shape, such as a T between date and time, and for a value off the
// calendar, such as 29 February 2027.
TEST(LocalClock, OnlyTheStoredFormOfARealDateIsRead) {
    struct Case {
        const char* text;
        bool read;
    };
    const Case cases[] = {
        {"2026-12-25 10:00:00", true},
        {"2028-02-29 23:59:59", true},
        {"2027-02-29 10:00:00", false},
        {"2026-04-31 10:00:00", false},
        {"2026-13-01 10:00:00", false},
        {"2026-12-25 24:00:00", false},
        {"2026-12-25 10:60:00", false},
        {"2026-12-25T10:00:00", false},
        {"25/12/2026 10:00:00", false},
        {"2026-12-25 10:00", false},
        {"2026-12-25 10:00:00 ", false},
        {"+026-12-25 10:00:00", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = ParseLocalDateTime(c.text);
        // Asserted so that a wrong verdict ends the test before the text is compared.
        ASSERT_EQ(t.has_value(), c.read);
        // Reading and writing are exact inverses for an accepted text.
        if (t) EXPECT_EQ(LocalDateTimeText(*t), c.text);
    }
}

} // namespace
} // namespace horde
