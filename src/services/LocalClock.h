#pragma once
// The player's wall clock, as local notifications see it: a date and a time of
// day in the device's time zone. Reminders are planned as "tomorrow at 19:00",
// so the arithmetic is on the wall clock itself (a day is 24 hours of it, as
// the phone's own date type counts), never on UTC.
//
// The clock is handed in, never read directly, so tests and a launch that
// pretends to be another day (HORDE_LOCAL_TIME) plan from the time they give.
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace horde {

struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to the month's length
    int hour = 0;  // 0 to 23
    int minute = 0;
    int second = 0;
    auto operator<=>(const LocalDateTime&) const = default;
};

// Seconds of wall-clock time since 1970-01-01 00:00:00, and back.
std::int64_t ToWallSeconds(const LocalDateTime& t);
LocalDateTime FromWallSeconds(std::int64_t seconds);
LocalDateTime AddDays(const LocalDateTime& t, int days);
LocalDateTime AddSeconds(const LocalDateTime& t, std::int64_t seconds);

// "2026-12-25 10:00:00": the text the first launch is stored as and the
// schedule file holds. Parsing takes exactly that form and a real date.
std::string LocalDateTimeText(const LocalDateTime& t);
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text);

using LocalClock = std::function<LocalDateTime()>;
// The machine's local time now.
LocalDateTime SystemLocalTime();

} // namespace horde
