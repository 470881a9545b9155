// The saved profile on a disk that stops taking writes: the run's counters go
// on from memory, the log says it once, the player sees a notice until saving
// works again, and counters that only grow stop at the largest int. Write
// failures come from the storage fault layer (platform/storage/WriteFaults.h),
// under SQLite, so the real error paths run.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"
#include "home/UI_Home.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/storage/Profile.h"
#include "platform/storage/WriteFaults.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"
#include "screens/GameplayUI.h"
#include "screens/Notice_Progress_Not_Saved.h"

namespace horde {
namespace {

using storage::WriteFault;

class LogLines {
public:
    LogLines() {
        m_previous = Log::SetSink([this](LogLevel level, std::string_view line) {
            (level == LogLevel::Error ? m_errors : m_infos).emplace_back(line);
        });
    }
    ~LogLines() { Log::SetSink(m_previous); }
    int Count(const std::vector<std::string>& lines, std::string_view text) const {
        int n = 0;
        for (const std::string& line : lines)
            n += line.find(text) != std::string::npos;
        return n;
    }
    int Errors(std::string_view text) const { return Count(m_errors, text); }
    int Infos(std::string_view text) const { return Count(m_infos, text); }

private:
    std::vector<std::string> m_errors, m_infos;
    Log::Sink m_previous;
};

class UnsavedProgress : public testing::Test {
protected:
    void SetUp() override {
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
        storage::SetWriteFault(WriteFault::None); // stores open through the fault layer from here on
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
    }
    void TearDown() override {
        storage::SetWriteFault(WriteFault::None);
        (void)Profile::Close();
    }
    test::ScratchDir dir;
    Engine engine;
};

// Signed overflow is undefined (and stops a sanitised build); a wrapped play
// time or bank would turn negative. Each growing counter stops at INT_MAX.
TEST_F(UnsavedProgress, GrowingCountersStopAtTheLargestInt) {
    struct Counter {
        const char* name;
        std::function<void(int)> set;
        std::function<void(int)> add;
        std::function<int()> get;
    };
    const Counter counters[] = {
        {"play time", DataSaved::Set_Play_Game_Time, DataSaved::Increase_Play_Game_Time, DataSaved::Get_Play_Game_Time},
        {"bank", [](int v) { DataSaved::Set_Coin(v, false); }, [](int v) { DataSaved::Increase_Coin(v, false); },
         DataSaved::Get_Sum_Coin},
        {"kills", [](int v) { DataSaved::Set_Sum_Enemy_Die(v, false); },
         [](int v) { DataSaved::Increase_Sum_Enemy_Die(v, false); }, DataSaved::Get_Sum_Enemy_Die},
        {"run coins", [](int v) { DataSaved::Set_Coin_In_Game(v, false); },
         [](int v) { DataSaved::Increase_Coin_In_Game(v, false); }, DataSaved::Get_Coin_In_Game},
        {"runs played", DataSaved::Set_Player_Win_Fail_Time, DataSaved::Increase_Player_Win_Fail_Time,
         DataSaved::Get_Player_Win_Fail_Time},
        {"revive coins", DataSaved::Set_Revive_Coin, DataSaved::Add_Revive_Coin, DataSaved::Get_Revive_Coin},
        {"level", DataSaved::Set_Current_Level, DataSaved::Increase_Current_Level, DataSaved::Get_Current_Level},
    };
    struct Case {
        int start, add, expected;
    };
    const Case cases[] = {
        {INT_MAX - 10, 600, INT_MAX},  {INT_MAX, 1, INT_MAX}, {INT_MAX - 1, 1, INT_MAX},
        {INT_MAX - 600, 600, INT_MAX}, {1200, 600, 1800},
    };
    for (const Counter& counter : counters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(counter.name) + " " + std::to_string(c.start) + " + " + std::to_string(c.add));
            counter.set(c.start);
            counter.add(c.add);
            EXPECT_EQ(counter.get(), c.expected);
        }
    }
    // Taking away from a bank or a level cannot go under zero, even from the bottom of int.
    DataSaved::Set_Coin(5, false);
    DataSaved::Decrease_Coin(INT_MIN, false);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), INT_MAX);
    DataSaved::Set_Current_Level(3);
    DataSaved::Decrease_Current_Level(INT_MAX);
    EXPECT_EQ(DataSaved::Get_Current_Level(), 0);
}

// With the disk full, a run used to log every kill and coin ("Cannot save" a
// few hundred times) and end with 0 kills and 0 coins.
TEST_F(UnsavedProgress, RunCountersGoOnFromMemoryAndTheLogSaysItOnce) {
    LogLines log;
    DataSaved::Set_Coin(50, false);
    storage::SetWriteFault(WriteFault::DiskFull);
    DataSaved::Set_Sum_Enemy_Die(0, true);
    DataSaved::Set_Coin_In_Game(0, true);
    for (int i = 0; i < 387; ++i) {
        DataSaved::Increase_Sum_Enemy_Die(1, true);
        if (i % 10 == 0) DataSaved::Increase_Coin_In_Game(2, true);
    }
    DataSaved::Increase_Coin(DataSaved::Get_Coin_In_Game(), false);
    EXPECT_EQ(DataSaved::Get_Sum_Enemy_Die(), 387);
    EXPECT_EQ(DataSaved::Get_Coin_In_Game(), 78);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 128);
    EXPECT_EQ(UtilGame::Unsaved_Progress_Reason(), StoreErrorKind::DiskFull);
    EXPECT_EQ(log.Errors("Cannot save"), 1);
    EXPECT_EQ(log.Errors("the disk is full"), 1);

    // Room again: the next change saves everything, and the log says so once.
    storage::SetWriteFault(WriteFault::None);
    DataSaved::Increase_Sum_Enemy_Die(1, true);
    EXPECT_EQ(UtilGame::Unsaved_Progress_Reason(), std::nullopt);
    EXPECT_EQ(log.Infos("Saving works again"), 1);
    ASSERT_TRUE(Profile::Close().Ok());
    ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
    EXPECT_EQ(DataSaved::Get_Sum_Enemy_Die(), 388);
    EXPECT_EQ(DataSaved::Get_Coin_In_Game(), 78);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 128);

    // A second episode is logged again: the player may have freed space and filled it.
    storage::SetWriteFault(WriteFault::DiskFull);
    DataSaved::Increase_Sum_Enemy_Die(1, true);
    DataSaved::Increase_Sum_Enemy_Die(1, true);
    EXPECT_EQ(log.Errors("Cannot save"), 2);
}

TEST_F(UnsavedProgress, TheNoticeShowsWhileProgressIsNotSavedInThePlayersLanguage) {
    LogLines log;
    for (auto& e : Localization::Load(HORDE_SOURCE_DATA_DIR))
        ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(Localization::SetLanguage("English"));
    ui::Canvas* canvas = ui::CreateCanvas("Screen");
    Notice_Progress_Not_Saved* notice = Notice_Progress_Not_Saved::Create(canvas->gameObject());
    ASSERT_NE(notice->m_Txt_Notice, nullptr);
    auto frame = [&] { engine.Frame(1.0 / 60.0); };
    frame();
    EXPECT_FALSE(notice->IsShown());
    EXPECT_FALSE(notice->m_Txt_Notice->gameObject().activeSelf());

    struct Case {
        WriteFault fault;
        const char* english;
        const char* vietnamese;
    };
    // The read-only fault under a running game reads as a plain write error (see the storage tests).
    const Case cases[] = {
        {WriteFault::DiskFull, "the disk is full", "ổ đĩa đã đầy"},
        {WriteFault::ReadOnly, "Retrying", "Đang thử lại"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        ASSERT_TRUE(Localization::SetLanguage("English"));
        storage::SetWriteFault(c.fault);
        DataSaved::Increase_Sum_Enemy_Die(1, true);
        // A running game commits a frame's saves at the frame's end, so the
        // notice learns how the commit went on the frame after.
        frame();
        frame();
        EXPECT_TRUE(notice->IsShown());
        EXPECT_TRUE(notice->m_Txt_Notice->gameObject().activeSelf());
        EXPECT_NE(notice->m_Txt_Notice->text().find(c.english), std::string::npos) << notice->m_Txt_Notice->text();
        ASSERT_TRUE(Localization::SetLanguage("Vietnamese"));
        frame();
        EXPECT_NE(notice->m_Txt_Notice->text().find(c.vietnamese), std::string::npos) << notice->m_Txt_Notice->text();

        storage::SetWriteFault(WriteFault::None);
        DataSaved::Increase_Sum_Enemy_Die(1, true);
        frame();
        frame();
        EXPECT_FALSE(notice->IsShown());
        EXPECT_FALSE(notice->m_Txt_Notice->gameObject().activeSelf());
    }
    Localization::Clear();
}

// The notice is part of the run HUD and the home screen, not only of a test scene.
TEST_F(UnsavedProgress, TheRunHudAndTheHomeScreenCarryTheNotice) {
    LogLines log;
    auto* hudObject = GameObject::Create("HUD");
    GameplayUI* hud = hudObject->AddComponent<GameplayUI>();
    hud->BuildWidgets();
    ASSERT_NE(hud->canvas, nullptr);
    Notice_Progress_Not_Saved* inRun = hud->canvas->gameObject().GetComponentInChildren<Notice_Progress_Not_Saved>();
    ASSERT_NE(inRun, nullptr);

    GameObject::Create("UI_Home")->AddComponent<UI_Home>();
    engine.Frame(1.0 / 60.0); // the home screen builds itself in Start()
    GameObject* homeCanvas = GameObject::Find("HomeCanvas");
    ASSERT_NE(homeCanvas, nullptr);
    Notice_Progress_Not_Saved* atHome = homeCanvas->GetComponentInChildren<Notice_Progress_Not_Saved>();
    ASSERT_NE(atHome, nullptr);

    storage::SetWriteFault(WriteFault::DiskFull);
    DataSaved::Increase_Coin(5, false);
    engine.Frame(1.0 / 60.0); // commits the coins at its end
    engine.Frame(1.0 / 60.0); // the notices read the failed commit
    EXPECT_TRUE(inRun->IsShown());
    EXPECT_TRUE(atHome->IsShown());
}

// The program with HORDE_PROFILE_FAULT set for it alone.
test::Outcome RunWithFault(const char* fault, const std::string& args) {
    ::setenv(Profile::kFaultVariable, fault, 1);
    test::Outcome out = test::RunHorde(args);
    ::unsetenv(Profile::kFaultVariable);
    return out;
}

// The whole program on a disk that is full once the profile is open: the run
// plays on, its report has the kills and coins of the same run on a healthy
// disk, the log says so once, and the exit code tells that saving failed.
TEST(UnsavedProgramRun, AFullDiskStillReportsTheRunsKillsAndCoins) {
    test::ScratchDir dir;
    const std::string run = "--headless --seed 7 --seconds 60 --bot kite";
    const auto healthy = dir.Path() / "healthy.json";
    test::Outcome a =
        test::RunHorde(run + " --profile-dir " + (dir.Path() / "a").string() + " --report " + healthy.string());
    ASSERT_EQ(a.exitCode, 0) << a.output;

    // The profile exists (a full disk at the very first start is refused, see the next test).
    const std::string profile = (dir.Path() / "b").string();
    ASSERT_EQ(test::RunHorde("--headless --seconds 1 --profile-dir " + profile).exitCode, 0);
    const auto full = dir.Path() / "full.json";
    test::Outcome b = RunWithFault("disk-full", run + " --profile-dir " + profile + " --report " + full.string());
    EXPECT_EQ(b.exitCode, 1) << b.output;

    const auto want = nlohmann::json::parse(test::ReadFile(healthy));
    const auto got = nlohmann::json::parse(test::ReadFile(full));
    EXPECT_GT(want["kills"].get<int>(), 0);
    EXPECT_GT(want["run_coins"].get<int>(), 0);
    EXPECT_EQ(got["kills"], want["kills"]);
    EXPECT_EQ(got["run_coins"], want["run_coins"]);
    EXPECT_EQ(got["game_seconds"], want["game_seconds"]);
    std::size_t cannotSave = 0;
    for (std::size_t at = b.output.find("Cannot save"); at != std::string::npos;
         at = b.output.find("Cannot save", at + 1))
        ++cannotSave;
    EXPECT_EQ(cannotSave, 1u) << b.output;
    EXPECT_NE(b.output.find("the disk is full"), std::string::npos) << b.output;
}

TEST(UnsavedProgramRun, AFullOrReadOnlyFolderAtTheFirstStartIsRefusedInThoseWords) {
    struct Case {
        const char* fault;
        const char* words;
    };
    for (const Case c : {Case{"disk-full", "the disk is full"}, Case{"read-only", "cannot be written to"}}) {
        SCOPED_TRACE(c.fault);
        test::ScratchDir dir;
        const std::string profile = (dir.Path() / "profile").string();
        test::Outcome out = RunWithFault(c.fault, "--headless --seconds 1 --profile-dir " + profile);
        EXPECT_EQ(out.exitCode, 1) << out.output;
        EXPECT_NE(out.output.find(c.words), std::string::npos) << out.output;
        EXPECT_NE(out.output.find(profile), std::string::npos) << out.output;
    }
}

} // namespace
} // namespace horde
