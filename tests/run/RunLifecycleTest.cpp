// One run's skeleton: the clock, the win sequence, death and revives, the
// chest bag and the camera fit.
#include <gtest/gtest.h>

#include <map>

#include "datafiles/TestFiles.h"
#include "foes/BossEvents.h"
#include "foes/EnemyBase.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "run/CameraAutoScale.h"
#include "run/DataCollector.h"
#include "run/DigitalClock.h"
#include "run/GameplayManager.h"
#include "run/GameplayTime.h"
#include "run/MapData.h"
#include "screens/RunScreens.h"

namespace horde {
namespace {

// Plays a run in a real Engine, frame by frame at 60 frames a second, and checks what the manager,
// the clock and the screens do at set moments. BuildRun makes the scene, RunSeconds moves time on,
// and the tests read the outcome from the screens and from trace events kept in memory. Trace, the
// map table, the profile and the time scale are global, so they have to be put back after use. The
// later tests need no run: they check the chest bag, the camera fit, the minute rounding and the
// death counter directly.
constexpr double kFrame = 1.0 / 60.0;

class FakeHero : public PlayerBase {
public:
    void Revive() override { ++revives; }
    int revives = 0;
};

class RunFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
        MapData::Global().maps.assign(10, Map{});
        // Only map 0 gets a time limit of 10 s, short enough for a test to play through to the
        // win.
        MapData::Global().maps[0].winTime = 10;
        // Announced and the win test read their events from this kept trace, so it is switched on
        // and emptied before the run is built.
        Trace::KeepInMemory(true);
        Trace::ClearKept();
    }
    void TearDown() override {
        Trace::KeepInMemory(false);
        MapData::Global().maps.clear();
        (void)Profile::Close();
    }

    // The run as the scene builder makes it: hero, HUD with its screens and clock, manager.
    void BuildRun(int revives = 3) {
        engine.BeginConstruction();
        hero = GameObject::Create("Hero")->AddComponent<FakeHero>();
        auto* hud = GameObject::Create("HUD");
        ui = hud->AddComponent<GameplayUI>();
        ui->m_UI_Win_Lose = hud->AddComponent<UI_Win_Lose>();
        ui->m_UI_Revive = hud->AddComponent<UI_Revive>();
        clock = hud->AddComponent<DigitalClock>();
        clock->timeText = [this](const std::string& t) { shown.push_back(t); };
        manager = GameObject::Create("GameplayManager")->AddComponent<GameplayManager>();
        manager->player = hero;
        // The limit is set before construction ends, so the run starts with this number of
        // revives.
        manager->playerCanReviveTimeMax = revives;
        engine.EndConstruction();
    }

    // Turns seconds into a whole number of frames, rounded to the nearest: 1.0 gives 60 and 3.01
    // gives 181 (180.6 rounded). The tests add 0.01 where a tick due exactly on the second must
    // surely be inside the stretch.
    void RunSeconds(double s) {
        for (long i = 0, n = long(s / kFrame + 0.5); i < n; ++i)
            engine.Frame(kFrame);
    }

    // The seconds the clock has announced so far, oldest first, picked out of all kept trace
    // events.
    std::vector<int> Announced() const {
        std::vector<int> out;
        for (auto& e : Trace::Kept())
            if (e["ev"] == "clock") out.push_back(e["seconds"]);
        return out;
    }

    test::ScratchDir dir;
    Engine engine;
    FakeHero* hero = nullptr;
    GameplayUI* ui = nullptr;
    DigitalClock* clock = nullptr;
    GameplayManager* manager = nullptr;
    std::vector<std::string> shown;
};

TEST_F(RunFixture, ClockShowsZeroForTwoSecondsAndAnnouncesFromZero) {
    BuildRun();
    engine.Frame(kFrame);
    EXPECT_EQ(clock->shownText(), "00:00");
    // The announcement trails the elapsed time by one: 0 comes after the first second and 1 after
    // the second, so the text still reads 00:00 until then.
    RunSeconds(1.0);
    EXPECT_EQ(Announced(), std::vector<int>{0});
    EXPECT_EQ(clock->shownText(), "00:00");
    RunSeconds(1.0);
    EXPECT_EQ(Announced(), (std::vector<int>{0, 1}));
    EXPECT_EQ(clock->shownText(), "00:01");
}

TEST_F(RunFixture, BossFightAndPauseHoldTheClock) {
    BuildRun();
    RunSeconds(3.01);
    // About three seconds in, the clock has announced 0, 1 and 2.
    ASSERT_EQ(Announced().size(), 3u);
    BossEvents::OnBossSpawn.Raise();
    RunSeconds(5);
    EXPECT_EQ(Announced().size(), 3u);
    BossBarrierEvents::OnEndFightWithBoss.Raise();
    RunSeconds(1.01);
    // The five seconds of the fight are not made up: after 2 comes 3, one second after the fight
    // ends.
    EXPECT_EQ(Announced().back(), 3); // resumes from the held second
    GameplayTime::PauseGame();
    RunSeconds(4);
    // Frames still run during the pause, but the clock stays at its four announcements: 0, 1, 2
    // and 3.
    EXPECT_EQ(Announced().size(), 4u);
    EXPECT_FALSE(ui->joystickActive());
    GameplayTime::UnPauseGame();
    RunSeconds(1.0);
    EXPECT_EQ(Announced().back(), 4);
}

TEST_F(RunFixture, AFightEndThatFindsTheClockRunningKeepsItAtOneSecondATick) {
    BuildRun();
    RunSeconds(3.01);
    ASSERT_EQ(Announced().size(), 3u);
    // No boss came, so nothing stopped the clock; and two arenas both say the fight is over.
    BossBarrierEvents::OnEndFightWithBoss.Raise();
    BossBarrierEvents::OnEndFightWithBoss.Raise();
    // Stops half a second after a tick, away from the edge. Three announcements plus nine make
    // twelve, 0 to 11; a second timer running alongside would add about nine more. The limit of 10
    // is passed on the way, but the result screen, due at 14 s, isn't reached.
    RunSeconds(9.5);
    EXPECT_EQ(Announced().size(), 12u) << "one tick a second, not two";
    EXPECT_EQ(Announced().back(), 11);
}

TEST_F(RunFixture, WinStartsOnceAtTheLimitAndTheResultComesThreeSecondsLater) {
    BuildRun();
    int wins = 0;
    auto sub = GameplayManager::OnWinGame.Subscribe([&] { ++wins; });
    // The second carrying 10 comes 11 s after the start.
    RunSeconds(10.9);
    // The checks bracket each moment: no win at 10.9 s and a win at 11.1 s, no result at 13.9 s
    // and an open one at 14.2 s.
    EXPECT_FALSE(manager->isGameOver);
    RunSeconds(0.2);
    EXPECT_TRUE(manager->isGameOver);
    RunSeconds(2.8);
    EXPECT_FALSE(ui->m_UI_Win_Lose->isOpen());
    RunSeconds(0.3);
    ASSERT_TRUE(ui->m_UI_Win_Lose->isOpen());
    EXPECT_EQ(ui->m_UI_Win_Lose->status(), Status_Complete::Win);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(DataSaved::Get_Play_Game_Time(), manager->currentGameTime);
    EXPECT_EQ(Report::Data()["result"], "win");
    // Seconds past the limit before the screen paused did nothing more.
    int winEvents = 0;
    // Counts the win in the trace as well as through OnWinGame, so a sequence started twice shows
    // in either place.
    for (auto& e : Trace::Kept())
        winEvents += e["ev"] == "win";
    EXPECT_EQ(winEvents, 1);
    // The time scale is static and the result screen leaves it changed; without this the next
    // test's clock would not run at normal speed.
    Time::SetTimeScale(1);
}

TEST_F(RunFixture, RevivesRunOutThenTheLossOpens) {
    BuildRun(3);
    engine.Frame(kFrame);
    // Each round uses one revive: 2 left after the first death, then 1, then 0. Only the fourth
    // death, with none left, opens the loss.
    for (int death = 1; death <= 3; ++death) {
        manager->OnPlayerDie();
        EXPECT_TRUE(ui->m_UI_Revive->isOpen());
        // Closed by hand, so that the check in the next round sees the screen open anew and not
        // still open from this death.
        ui->m_UI_Revive->Close();
        manager->RevivePlayer();
        EXPECT_EQ(manager->playerReviveTimeLeft, 3 - death);
    }
    EXPECT_EQ(hero->revives, 3);
    EXPECT_FALSE(ui->m_UI_Win_Lose->isOpen());
    manager->OnPlayerDie();
    ASSERT_TRUE(ui->m_UI_Win_Lose->isOpen());
    EXPECT_EQ(ui->m_UI_Win_Lose->status(), Status_Complete::Lose);
    Time::SetTimeScale(1);
}

TEST_F(RunFixture, NoRevivesAllowedOrDeclinedGoesStraightToLoss) {
    BuildRun(0);
    engine.Frame(kFrame);
    manager->OnPlayerDie();
    EXPECT_FALSE(ui->m_UI_Revive->isOpen());
    EXPECT_TRUE(ui->m_UI_Win_Lose->isOpen());
    Time::SetTimeScale(1);
}

TEST_F(RunFixture, DecliningSetsRevivesLeftToZero) {
    BuildRun(3);
    engine.Frame(kFrame);
    manager->OnPlayerDie();
    manager->OnPlayerCancelRevive();
    // Declining gives up all three revives and not just one.
    EXPECT_EQ(manager->playerReviveTimeLeft, 0);
    EXPECT_EQ(ui->m_UI_Win_Lose->status(), Status_Complete::Lose);
    Time::SetTimeScale(1);
}

TEST_F(RunFixture, AMapOutsideTheTableWinsAtTheFirstSecond) {
    // Set before BuildRun, since the manager takes its limit from the map when the run is built.
    // The table has ten maps, so 42 is outside it and the limit stays 0.
    DataSaved::Set_Loading_Map_Index(42);
    BuildRun();
    EXPECT_EQ(manager->winTime, 0);
    // The first announced second is 0, which already meets a limit of 0.
    RunSeconds(1.01);
    EXPECT_TRUE(manager->isGameOver);
}

TEST_F(RunFixture, RunStartResetsTheRunCounters) {
    // Leftovers of an earlier run. No frame is played afterwards, so the counters must be cleared
    // by the time BuildRun returns.
    DataSaved::Set_Sum_Enemy_Die(55, false);
    DataSaved::Set_Coin_In_Game(12, false);
    BuildRun();
    EXPECT_EQ(DataSaved::Get_Sum_Enemy_Die(), 0);
    EXPECT_EQ(DataSaved::Get_Coin_In_Game(), 0);
    EXPECT_EQ(PlayerBase::Current(), hero);
    EXPECT_EQ(Time::targetFrameRate(), 60);
}

// Fills the chest table before the bag is drawn up from it. The kinds follow the order of the
// rates, so {60, 30, 10} means 60 for Total_1, 30 for Total_3 and 10 for Total_5.
void MakeBag(GameplayManager& m, std::vector<float> rates, int size) {
    m.m_Max_Chest_Number = size;
    const Type_Total_Item_Spin kinds[] = {Type_Total_Item_Spin::Total_1, Type_Total_Item_Spin::Total_3,
                                          Type_Total_Item_Spin::Total_5};
    for (size_t i = 0; i < rates.size(); ++i)
        m.m_Chest_Datas.push_back({kinds[i % 3], rates[i]});
    m.Init_Random_Type_Chest();
}

TEST(ChestBag, SixtyThirtyTenOfEighteenHoldsOneFiveThreeFiveAndTenOnes) {
    GameplayManager m;
    MakeBag(m, {60, 30, 10}, 18);
    // 16 and not 18, because each share is cut down to a whole number: 10% of 18 is 1.8, so 1; 30%
    // is 5.4, so 5; 60% is 10.8, so 10.
    ASSERT_EQ(m.m_List_Type_Chest.size(), 16u);
    std::map<Type_Total_Item_Spin, int> held;
    for (Type_Total_Item_Spin kind : m.m_List_Type_Chest)
        ++held[kind];
    // The kind with the lowest rate lies at the front of the bag.
    EXPECT_EQ(m.m_List_Type_Chest.front(), Type_Total_Item_Spin::Total_5);
    EXPECT_EQ(held[Type_Total_Item_Spin::Total_5], 1);
    EXPECT_EQ(held[Type_Total_Item_Spin::Total_3], 5);
    EXPECT_EQ(held[Type_Total_Item_Spin::Total_1], 10);
}

TEST(ChestBag, ZeroRatesOrAShortTableLeaveTheBagEmpty) {
    GameplayManager zero;
    MakeBag(zero, {0, 0, 0}, 18);
    EXPECT_TRUE(zero.m_List_Type_Chest.empty());
    GameplayManager shortTable;
    // Two rows where the bag needs three: nothing is put in, rather than a bag of two kinds.
    MakeBag(shortTable, {60, 30}, 18);
    EXPECT_TRUE(shortTable.m_List_Type_Chest.empty());
}

TEST(CameraFit, NarrowerScreensShowMoreHeightWiderOnesKeepTheMapsHeight) {
    struct Case {
        float w, h, expected;
    };
    // Wider than the reference (3:4, 16:9) keeps the map's size instead of zooming in.
    for (Case c :
         {Case{900, 2000, 10.0f * 20 / 16}, Case{900, 1600, 10.0f}, Case{1200, 1600, 10.0f}, Case{1920, 1080, 10.0f}})
        EXPECT_NEAR(CameraAutoScale::FitSize(10, c.w, c.h, 9, 16), c.expected, 1e-4) << c.w << "x" << c.h;
    // A reference with no width gives 0 instead of a division by zero.
    EXPECT_EQ(CameraAutoScale::FitSize(10, 900, 2000, 0, 16), 0);
}

TEST(Minutes, RoundUp) {
    struct Case {
        int s, m;
    };
    // Pairs on both sides of a full minute: 60 s is still 1, 61 s is already 2, and 0 stays 0.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{60, 1}, Case{61, 2}, Case{1200, 20}})
        EXPECT_EQ(GameplayManager::MinutesRoundedUp(c.s), c.m) << c.s;
}

} // namespace
} // namespace horde

namespace horde {
namespace {

TEST(DataCollector, CountsKindsInTheOrderTheyFirstDied) {
    Engine engine;
    auto* collector = GameObject::Create("Collector")->AddComponent<DataCollector>();
    // Gives the collector its first frame before any death is raised.
    engine.Frame(1.0 / 60.0);
    // SCR003 dies first and again last. It keeps its place on top and counts 2, so the text
    // follows first deaths and neither the enum's order nor the latest death.
    for (EnemyType t : {EnemyType::SCR003, EnemyType::SCR001, EnemyType::SCR003})
        EnemyBase::OnEnemyDie.Raise(t);
    EXPECT_EQ(collector->text(), "SCR003 2\nSCR001 1\n");
}

} // namespace
} // namespace horde
