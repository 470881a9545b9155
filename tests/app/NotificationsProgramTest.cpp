// The reminders as the program leaves them: `horde --notifications` on a
// profile folder of its own, a launch in the window on a later day, a headless
// run that schedules nothing, and a plan the data check refuses. The local
// time comes from HORDE_LOCAL_TIME, never the machine's clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/ProgramSupport.h"
#include "datafiles/ProgramRefusal.h"
#include "datafiles/TestFiles.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"

namespace horde {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::ReadFile;
using test::RunHorde;

std::string At(const char* localTime) { return std::string("HORDE_LOCAL_TIME='") + localTime + "'"; }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

nlohmann::json Schedule(const fs::path& profile) {
    return nlohmann::json::parse(ReadFile(profile / "notifications.json"), nullptr, false);
}

TEST(NotificationsProgram, PrintsTheScheduleItMadeForAFreshProfileAndThenTheSameOne) {
    test::ScratchDir dir;
    const fs::path profile = dir.Path() / "profile";
    const std::string args = "--notifications --seed 5 --profile-dir " + profile.string();

    Outcome first = RunHorde(args, At("2026-12-25 10:00:00"));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const nlohmann::json schedule = Schedule(profile);
    ASSERT_TRUE(schedule.contains("notifications")) << ReadFile(profile / "notifications.json");
    const nlohmann::json& list = schedule["notifications"];
    ASSERT_GT(list.size(), 15u);

    std::vector<std::string> lines = Lines(first.output);
    ASSERT_EQ(lines.size(), list.size() + 1) << first.output;
    EXPECT_NE(lines[0].find(std::to_string(list.size()) + " notification(s) pending"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("(scheduled now)"), std::string::npos) << lines[0];
    // Day 0 of the shipped plan: three hours after the launch.
    EXPECT_EQ(lines[1].rfind("2026-12-25 13:00:00  #100  ", 0), 0u) << lines[1];
    std::set<int> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string expected = list[i]["fireTime"].get<std::string>() + "  #" +
                                     std::to_string(list[i]["id"].get<int>()) + "  " +
                                     list[i]["title"].get<std::string>() + ": " + list[i]["message"].get<std::string>();
        EXPECT_EQ(lines[i + 1], expected);
        EXPECT_TRUE(ids.insert(list[i]["id"].get<int>()).second);
    }

    // Printed again an hour later: the same schedule, read and not made again.
    Outcome again = RunHorde(args, At("2026-12-25 11:00:00"));
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.output.find("(scheduled now)"), std::string::npos) << again.output;
    EXPECT_EQ(Schedule(profile), schedule);
    EXPECT_EQ(Lines(again.output).size(), lines.size());

    // The next day the one of day 0 has fired and is no longer pending.
    Outcome nextDay = RunHorde(args, At("2026-12-26 09:00:00"));
    ASSERT_EQ(nextDay.exitCode, 0) << nextDay.output;
    EXPECT_EQ(Lines(nextDay.output).size(), lines.size() - 1) << nextDay.output;
    EXPECT_EQ(nextDay.output.find("#100 "), std::string::npos) << nextDay.output;
}

TEST(NotificationsProgram, APlayerWhoChoseVietnameseGetsVietnameseTexts) {
    test::ScratchDir dir;
    const fs::path profile = dir.Path() / "profile";
    {
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier); // data/app.json's
        ASSERT_TRUE(Profile::Open(profile).Ok());
        DataSaved::Set_Current_Language("Vietnamese");
        ASSERT_TRUE(Profile::Close().Ok());
    }
    Outcome out = RunHorde("--notifications --profile-dir " + profile.string(), At("2026-12-25 10:00:00"));
    ASSERT_EQ(out.exitCode, 0) << out.output;
    EXPECT_NE(out.output.find("Bầy quái"), std::string::npos) << out.output;
    EXPECT_EQ(out.output.find("The horde"), std::string::npos) << out.output;
}

// The window's launch schedules; the next day's launch replaces the schedule
// with the plan from day 2 on. A headless run leaves no schedule at all.
TEST(NotificationsProgram, AWindowedLaunchSchedulesAndAHeadlessRunDoesNot) {
    test::ScratchDir dir;
    const fs::path windowed = dir.Path() / "windowed";
    const fs::path headless = dir.Path() / "headless";

    Outcome run = RunHorde("--headless --seconds 0.5 --profile-dir " + headless.string(), At("2026-12-25 10:00:00"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(headless / "profile.db"));
    EXPECT_FALSE(fs::exists(headless / "notifications.json"));

    auto ids = [&] {
        std::set<int> out;
        const nlohmann::json schedule = Schedule(windowed);
        for (const auto& n : schedule["notifications"])
            out.insert(n["id"].get<int>());
        return out;
    };
    Outcome first = RunHorde("--seconds 0.2 --profile-dir " + windowed.string(), At("2026-12-25 10:00:00"));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(fs::exists(windowed / "notifications.json")) << first.output;
    EXPECT_EQ(ids().count(100), 1u); // day 0
    EXPECT_EQ(ids().count(201), 1u); // day 1: its id 200 + 1

    Outcome second = RunHorde("--seconds 0.2 --profile-dir " + windowed.string(), At("2026-12-26 10:00:00"));
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(ids().count(100) + ids().count(201), 0u);
    EXPECT_EQ(ids().count(302), 1u); // day 2: its id 300 + 2, now the first of the plan
}

TEST(NotificationsProgram, ALocalTimeThatIsNotOneStopsTheLaunch) {
    test::ScratchDir dir;
    Outcome out = RunHorde("--notifications --profile-dir " + (dir.Path() / "p").string(), At("25/12/2026 10:00"));
    EXPECT_EQ(out.exitCode, 2) << out.output;
    EXPECT_NE(out.output.find("HORDE_LOCAL_TIME=25/12/2026 10:00: expected a local time such as 2026-12-25 10:00:00"),
              std::string::npos)
        << out.output;
    EXPECT_FALSE(fs::exists(dir.Path() / "p"));
}

TEST(NotificationsProgram, APlanWithTitlesAndMessagesThatDoNotPairIsRefused) {
    test::ExpectCheckAndStartUpRefuse(
        [](const fs::path& data) {
            std::string text = ReadFile(data / "notifications.json");
            const std::string from = "\"messages\": [\n                \"Your hero is rested.";
            const auto at = text.find(from);
            ASSERT_NE(at, std::string::npos);
            text.insert(at + std::string("\"messages\": [").size(), "\n                \"One too many\",");
            std::ofstream(data / "notifications.json", std::ios::trunc) << text;
        },
        "data/notifications.json: days[0].languages[0].times[0].messages: has 4 messages for 3 titles");
}

} // namespace
} // namespace horde
