// Analytics events, the events file, the dependency check, and the remote
// configuration fetched from a local file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "services/RemoteConfig.h"
#include "services/ServicesTestSupport.h"

namespace horde {
namespace {

using test::ServicesFixture;

// A missing file gives an empty list. A line that is not complete JSON makes parse throw, so a
// half-written event fails the test instead of being skipped.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

// [SECTION] Event names

TEST(AnalyticsNamesTest, EachEventIsNamedAsTheCatalogueBuildsIt) {
    std::vector<std::string> names;
    std::vector<nlohmann::ordered_json> params;
    // The service writes through pointers into the two local vectors, so it has to be taken out
    // again before they go out of scope; the last line of the test does that.
    HandleFireBase::SetService(std::make_unique<test::RecordingAnalytics>(&names, &params));
    struct Case {
        std::function<void()> send;
        const char* expected;
    };
    // The arguments go into the name in the order they are passed: LogPlayerExit(9, 20) becomes
    // PLAYER_EXIT_9_GAME_20.
    const Case cases[] = {
        {[] { HandleFireBase::LogPlayerWinMap(2); }, "LEVEL_PLAY_2_TOTAL_WIN"},
        {[] { HandleFireBase::LogPlayerLoseMap(0); }, "LEVEL_PLAY_0_TOTAL_FAIL"},
        {[] { HandleFireBase::LogPlayerDie(2, 2); }, "PLAYER_2_DIE_2"},
        {[] { HandleFireBase::LogPlayerDieLevel(2, 7); }, "PLAYER_DIE_2_LEVEL_7"},
        {[] { HandleFireBase::LogPlayerDieSkill(2, "SA001", 0); }, "PLAYER_DIE_2_SKILL_SA001_0"},
        {[] { HandleFireBase::LogPlayerExit(9, 20); }, "PLAYER_EXIT_9_GAME_20"},
        {[] { HandleFireBase::LogPlayerQuit(2, 61); }, "PLAYER_QUIT_2_PAUSE_61"},
        {[] { HandleFireBase::LogPlayerRevive(1, 95); }, "PLAYER_1_REVIVE_95"},
        {[] { HandleFireBase::LogEventWithString("INTERSTITIAL_ADS"); }, "INTERSTITIAL_ADS"},
    };
    for (const Case& c : cases) {
        // Emptied before each event, so names[0] is the event just sent and a size of 1 proves
        // that the call sent no second one.
        names.clear();
        c.send();
        ASSERT_EQ(names.size(), 1u) << c.expected;
        EXPECT_EQ(names[0], c.expected);
        EXPECT_TRUE(params[0].empty()) << "no event but the revenue event carries parameters";
        params.clear();
    }
    HandleFireBase::SetService(nullptr);
}

// [SECTION] The events file

TEST(AnalyticsFileTest, EachEventIsOneFlushedLineAppendedToWhatIsThere) {
    test::ScratchDir dir;
    std::filesystem::path file = dir.Path() / "analytics.jsonl";
    {
        LocalAnalytics first(file);
        first.LogEvent("A", {});
        // Readable before the writer is gone: a crash now keeps the line.
        ASSERT_EQ(ReadLines(file).size(), 1u);
    }
    // The first writer is destroyed at the end of the block above. Opening the same path again
    // must append, or the line for "A" would be lost.
    LocalAnalytics second(file);
    second.LogEvent("B", {{"value", 0.5}, {"currency", "USD"}});
    std::vector<nlohmann::json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "A");
    EXPECT_EQ(lines[1]["name"], "B");
    EXPECT_EQ(lines[1]["params"]["currency"], "USD");
    EXPECT_TRUE(lines[1]["time"].is_string());
    // The order of the fields is checked on the raw text, because the plain JSON type used in
    // ReadLines sorts its keys when it parses. The first getline passes over the line for "A"; the
    // second leaves the line for "B" in raw.
    std::ifstream in(file);
    std::string raw;
    std::getline(in, raw);
    std::getline(in, raw);
    EXPECT_LT(raw.find("\"time\""), raw.find("\"name\"")) << "time, name, parameters: in that order";
    EXPECT_LT(raw.find("\"value\""), raw.find("\"currency\"")) << "parameters keep their order";
}

TEST_F(ServicesFixture, AReadyServiceEnablesCollectionAndSetsTheSignUpProperty) {
    Start(AdFill::Fill, false);
    auto local = std::make_unique<LocalAnalytics>(dir.Path() / "analytics.jsonl");
    // A plain pointer kept for the checks, because ownership moves to HandleFireBase on the next
    // line. It stays valid while that service is installed.
    LocalAnalytics* analytics = local.get();
    HandleFireBase::SetService(std::move(local));
    HandleFireBase::Instance()->Start(); // the check again, now with the file's service
    test::LogCatcher log;
    // The check answers in a later frame, so the log catcher made after Start still sees the
    // status line.
    Run(0.1);
    EXPECT_EQ(HandleFireBase::Instance()->dependencyStatus, DependencyStatus::Available);
    EXPECT_TRUE(analytics->Collecting());
    EXPECT_EQ(analytics->UserProperties().at("sign_up_method"), "Google");
    EXPECT_NE(std::find(log.infos.begin(), log.infos.end(), "FIREBASE STATUS: Available"), log.infos.end());
}

TEST_F(ServicesFixture, AServiceThatCannotWriteIsLoggedAndStillHandedEvents) {
    Start(AdFill::Fill, false);
    // The folder does not exist, so the events file cannot be opened and the service must report
    // itself as not available.
    auto local = std::make_unique<LocalAnalytics>(dir.Path() / "no-such-folder" / "analytics.jsonl");
    LocalAnalytics* analytics = local.get();
    HandleFireBase::SetService(std::move(local));
    test::LogCatcher log;
    HandleFireBase::Instance()->Start();
    Run(0.1);
    EXPECT_NE(HandleFireBase::Instance()->dependencyStatus, DependencyStatus::Available);
    EXPECT_FALSE(analytics->Collecting());
    ASSERT_FALSE(log.errors.empty());
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // begins with the text; what follows it is left open.
    EXPECT_EQ(log.errors[0].rfind("Could not resolve all Firebase dependencies: ", 0), 0u) << log.errors[0];
    HandleFireBase::LogPlayerWinMap(0); // no crash, one more line in the log at most
}

// [SECTION] Remote configuration

struct RemoteCase {
    const char* name;
    const char* file; // nullptr: no remote_config.json
    // True when the file as a whole cannot be used. A single value that cannot be converted does
    // not count: the fetch succeeds and only the update stops.
    bool fetchFails;
    int resume, timer;
    std::vector<int> rate;
};

class RemoteConfigTest : public ServicesFixture, public testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteConfigTest, TheFetchAppliesTheValuesInOrderOrKeepsThemAll) {
    const RemoteCase& c = GetParam();
    // Written before Start, because the fetch that begins there reads this file.
    if (c.file) dir.Write(LocalRemoteConfig::kFileName, c.file);
    test::LogCatcher log;
    Start(AdFill::Fill, false);
    // These are the values the class starts with. The timer differs from the registered default of
    // 20, which lets the cases tell a failed fetch (still 5) from one that found nothing set (20).
    EXPECT_EQ(AdsManager::AdSetting_Resume, 0) << "before the fetch answers";
    EXPECT_EQ(AdsManager::Timer_Resume, 5);
    Run(1);
    EXPECT_EQ(AdsManager::Instance() != nullptr, true);
    EXPECT_EQ(AdsManager::AdSetting_Resume, c.resume);
    EXPECT_EQ(AdsManager::Timer_Resume, c.timer);
    EXPECT_EQ(AdsManager::SettingShowRate, c.rate);
    bool logged = std::any_of(log.errors.begin(), log.errors.end(),
                              [](const std::string& e) { return e.find("the fetch failed") != std::string::npos; });
    EXPECT_EQ(logged, c.fetchFails);
}

const std::vector<int> kDefaultRate = {2, 6, 10, 20, 30, 50};

// The values are applied in turn: switch, timer, rate. In timer_not_whole the switch becomes 1,
// "soon" stops the update, and the timer stays at 5. In rate_not_numbers the switch becomes 2 and
// the timer, absent from the file, takes its default of 20 before the bad list stops the update. A
// number in quotes, such as "30", is accepted.
INSTANTIATE_TEST_SUITE_P(Files, RemoteConfigTest,
                         testing::Values(
                             // Nothing set on the server: the registered defaults are the values.
                             RemoteCase{"no_file", nullptr, false, 0, 20, kDefaultRate},
                             RemoteCase{
                                 "all_set",
                                 R"({"AdSetting_ResumeGame": 1, "Time_ResumeGame": "30", "level_show_rate": "2, 6"})",
                                 false,
                                 1,
                                 30,
                                 {2, 6}},
                             RemoteCase{"malformed", "{\"AdSetting_ResumeGame\": 1,", true, 0, 5, kDefaultRate},
                             RemoteCase{"not_an_object", "[1, 2]", true, 0, 5, kDefaultRate},
                             RemoteCase{"a_list_value", R"({"AdSetting_ResumeGame": [1]})", true, 0, 5, kDefaultRate},
                             // Not a whole number: the update stops there; what came before stays.
                             RemoteCase{"timer_not_whole", R"({"AdSetting_ResumeGame": 1, "Time_ResumeGame": "soon"})",
                                        false, 1, 5, kDefaultRate},
                             RemoteCase{"rate_not_numbers", R"({"AdSetting_ResumeGame": 2, "level_show_rate": "2,x"})",
                                        false, 2, 20, kDefaultRate}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunCountsTest, AListIsSplitTrimmedAndReadInOrder) {
    struct Case {
        const char* text;
        std::optional<std::vector<int>> expected;
    };
    // Spaces around a number are dropped and the order is kept, so " 6 , 2 " gives 6, 2 unsorted.
    // One bad entry rejects the whole list: "2,,6" gives no value at all, not a shortened 2, 6.
    const Case cases[] = {{"2,6,10,20,30,50", std::vector<int>{2, 6, 10, 20, 30, 50}},
                          {" 6 , 2 ", std::vector<int>{6, 2}},
                          {"7", std::vector<int>{7}},
                          {"", std::nullopt},
                          {"2,,6", std::nullopt},
                          {"2;6", std::nullopt},
                          {"1.5", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseRunCounts(c.text), c.expected) << '"' << c.text << '"';
}

} // namespace
} // namespace horde
