// The run's analytics: the death events (die, level, one per owned non-buff
// skill), the pause-quit and exit events with their numbers, the result's
// events, and the review prompt at the finished-run counts the remote list names.
#include <gtest/gtest.h>

#include <map>

#include "datafiles/TestFiles.h"
#include "platform/Engine.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "run/GameplayManager.h"
#include "run/MapData.h"
#include "screens/GameplayUI.h"
#include "screens/RunScreens.h"
#include "services/AdsManager.h"
#include "services/HandleFireBase.h"
#include "services/RateAppController.h"
#include "services/ServiceQueue.h"

namespace horde {
namespace {

// Runs the real GameplayManager, result screen and pause screen in a small scene and checks which
// analytics events come out, by name and in order. HandleFireBase passes each event to Recorder,
// which appends its name to the fixture's list. BuildRun makes the scene, plays one frame and
// empties that list, so a test sees only what its own calls cause. The service, the review
// service, the map table and the remote values are global, so SetUp and TearDown set and undo them
// around every test.
constexpr double kFrame = 1.0 / 60.0;

class SkilledHero : public PlayerBase {
public:
    int level = 1;
    // The order matters: the skill events are expected in the order the hero lists its skills.
    std::vector<std::pair<Type_Skill, int>> owned; // skill, 0-based level index, in the hero's order
    void Revive() override {}
    int Level() const override { return level; }
    std::vector<Type_Skill> Get_All_Type_Skill() const override {
        std::vector<Type_Skill> out;
        for (auto& [s, i] : owned)
            out.push_back(s);
        return out;
    }
    // Looks the skill up by its name and gives the 0-based index, which goes into the event as it
    // is: index 2 ends up as "_2". A skill that isn't owned gives -1.
    int Get_Level_Skill(const std::string& id) const override {
        for (auto& [s, i] : owned)
            if (Type_SkillName(s) == id) return i;
        return -1;
    }
};

// Keeps event names only and drops their parameters. It writes through a pointer because
// HandleFireBase takes ownership of the service, while the test needs the list afterwards; the
// list must outlive the service, which TearDown removes while the fixture's fields still exist.
class Recorder : public IAnalyticsService {
public:
    explicit Recorder(std::vector<std::string>* n) : names(n) {}
    std::vector<std::string>* names;
    void CheckAndFixDependencies(std::function<void(DependencyStatus)>) override {}
    void SetAnalyticsCollectionEnabled(bool) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void LogEvent(const std::string& name, const nlohmann::ordered_json&) override { names->push_back(name); }
    void ReleaseDefaultApp() override {}
};

// Counts through a pointer for the same reason as Recorder: the object is handed over, the number
// stays with the test. The answer comes inside the call, so the count is up to date as soon as the
// screen has opened.
class Review : public IReviewService {
public:
    int* requests;
    explicit Review(int* r) : requests(r) {}
    void RequestReviewFlow(std::function<void(std::optional<ReviewTicket>)> done) override {
        ++*requests;
        done(std::nullopt); // declined: the prompt ends quietly
    }
    void LaunchReviewFlow(const ReviewTicket&, std::function<void()> done) override { done(); }
};

class RunAnalyticsFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
        // Ten maps with default values, so BuildRun can take any index from 0 to 9.
        MapData::Global().maps.assign(10, Map{});
        HandleFireBase::SetService(std::make_unique<Recorder>(&names));
        // Drops calls still queued by an earlier test, which could otherwise log into this test's
        // list.
        ServiceQueue::Clear();
    }
    void TearDown() override {
        HandleFireBase::SetService(nullptr);
        RateAppController::SetReviewService(nullptr);
        AdsManager::ResetRemoteValues();
        MapData::Global().maps.clear();
        (void)Profile::Close();
    }
    // Builds the scene between BeginConstruction and EndConstruction, with the screens and the
    // hero linked up before any frame runs. The map index is set before the first frame too. Call
    // it once, at the start of a test; until then the hero, ui and manager pointers are null.
    void BuildRun(int map) {
        engine.BeginConstruction();
        GameObject::Create("DataSaved")->AddComponent<DataSaved>();
        hero = GameObject::Create("Hero")->AddComponent<SkilledHero>();
        auto* hud = GameObject::Create("HUD");
        ui = hud->AddComponent<GameplayUI>();
        ui->m_UI_Win_Lose = hud->AddComponent<UI_Win_Lose>();
        ui->m_UI_Revive = hud->AddComponent<UI_Revive>();
        manager = GameObject::Create("GameplayManager")->AddComponent<GameplayManager>();
        manager->player = hero;
        engine.EndConstruction();
        DataSaved::Set_Loading_Map_Index(map);
        engine.Frame(kFrame);
        // Forgets whatever the start of the run logged, so the expected lists hold only the events
        // under test.
        names.clear();
    }

    test::ScratchDir dir;
    Engine engine;
    std::vector<std::string> names;
    SkilledHero* hero = nullptr;
    GameplayUI* ui = nullptr;
    GameplayManager* manager = nullptr;
};

struct DeathCase {
    const char* name;
    int map, seconds, level;
    std::vector<std::pair<Type_Skill, int>> skills;
    std::vector<std::string> expected;
};

class DeathEventsTest : public RunAnalyticsFixture, public testing::WithParamInterface<DeathCase> {};

TEST_P(DeathEventsTest, DieThenLevelThenOneEventPerOwnedNonBuffSkill) {
    const DeathCase& c = GetParam();
    BuildRun(c.map);
    hero->level = c.level;
    hero->owned = c.skills;
    // The die event ends in minutes rounded up: 61 s gives 2, 60 s gives 1, 0 s gives 0 and 130 s
    // gives 3.
    manager->currentGameTime = c.seconds;
    manager->OnPlayerDie();
    // Compares the whole list, so an extra event, a missing one or a changed order fails as well.
    EXPECT_EQ(names, c.expected);
}

// The first number in a die event is the map, the last the minutes; the level and skill events
// carry the map after DIE. The case's name becomes part of the test's name, so it has to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Deaths, DeathEventsTest,
    testing::Values(DeathCase{"at_61_s_on_map_2", 2, 61, 4, {}, {"PLAYER_2_DIE_2", "PLAYER_DIE_2_LEVEL_4"}},
                    DeathCase{"at_60_s", 0, 60, 1, {}, {"PLAYER_0_DIE_1", "PLAYER_DIE_0_LEVEL_1"}},
                    DeathCase{"at_0_s", 0, 0, 1, {}, {"PLAYER_0_DIE_0", "PLAYER_DIE_0_LEVEL_1"}},
                    // Two spells at levels 1 and 3, one buff between them: two skill events, indexes 0 and 2.
                    DeathCase{"two_spells_and_a_buff",
                              2,
                              61,
                              5,
                              {{Type_Skill::SA001, 0}, {Type_Skill::SB002, 1}, {Type_Skill::SA003, 2}},
                              {"PLAYER_2_DIE_2", "PLAYER_DIE_2_LEVEL_5", "PLAYER_DIE_2_SKILL_SA001_0",
                               "PLAYER_DIE_2_SKILL_SA003_2"}},
                    // A super skill is not a buff.
                    DeathCase{"a_super_skill",
                              1,
                              130,
                              9,
                              {{Type_Skill::SSA02, 0}, {Type_Skill::SB008, 4}},
                              {"PLAYER_1_DIE_3", "PLAYER_DIE_1_LEVEL_9", "PLAYER_DIE_1_SKILL_SSA02_0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunAnalyticsFixture, LeavingFromThePauseCountsSecondsAndQuittingTheGameCountsMinutes) {
    BuildRun(2);
    // One time for both exits shows the different units: 61 s is 2 in the exit event, in minutes
    // rounded up, and 61 in the pause event, in seconds.
    manager->currentGameTime = 61;
    manager->OnApplicationQuit();
    UI_Pause* pause = GameObject::Create("Pause")->AddComponent<UI_Pause>();
    pause->_Btn_Home_OnClick();
    EXPECT_EQ(names, (std::vector<std::string>{"PLAYER_EXIT_2_GAME_2", "PLAYER_QUIT_2_PAUSE_61"}));
}

TEST_F(RunAnalyticsFixture, TheResultSendsItsEventAndOpensTheReviewPromptAtTheListedRunCounts) {
    int requests = 0;
    RateAppController::SetReviewService(std::make_unique<Review>(&requests));
    BuildRun(3);
    GameObject::Create("RateAppController")->AddComponent<RateAppController>();
    // Set after BuildRun and before the first result opens. TearDown puts the remote values back.
    AdsManager::SettingShowRate = {2, 6};
    std::vector<int> promptedAfter;
    // Seven runs go one past the last listed count, so a prompt that keeps coming after 6 would
    // show too.
    for (int run = 1; run <= 7; ++run) {
        int before = requests;
        // Each run has its own result screen (it goes with the run scene); one
        // screen counts its run once however often it opens.
        auto* result = GameObject::Create("Result " + std::to_string(run))->AddComponent<UI_Win_Lose>();
        // Odd runs are lost and even runs won, so the prompt at 2 and 6 and the total of 7 show
        // that both outcomes count as finished runs.
        result->Open_UI(run % 2 ? Status_Complete::Lose : Status_Complete::Win);
        if (requests > before) promptedAfter.push_back(run);
    }
    EXPECT_EQ(promptedAfter, (std::vector<int>{2, 6}));
    EXPECT_EQ(DataSaved::Get_Player_Win_Fail_Time(), 7);
    // Run 1 is a loss and run 2 a win. That the win is the second name also shows that the first
    // result sent just one event.
    EXPECT_EQ(names.front(), "LEVEL_PLAY_3_TOTAL_FAIL");
    EXPECT_EQ(names[1], "LEVEL_PLAY_3_TOTAL_WIN");
}

} // namespace
} // namespace horde
