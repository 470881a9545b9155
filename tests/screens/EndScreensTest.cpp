// The screens that interrupt or end a run, on the HUD as the run scene builds
// it: the revive price and its coin payment, declining, the pause screen's
// master sound switch and skill strips with their damage, and the result
// screen's best time and its one payment of the run's coins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/TestFiles.h"
#include "hero/DamageMeter.h"
#include "hero/PlayerBase.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/storage/Profile.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Ui.h"
#include "profile/DataSaved.h"
#include "run/GameplayManager.h"
#include "run/GameplayTime.h"
#include "run/MapData.h"
#include "screens/GameplayUI.h"
#include "screens/RunScreens.h"
#include "services/AdNetwork.h"

namespace horde {
namespace {

// Plays the end of a run on the real GameplayUI and GameplayManager, with a fake hero that only
// counts its revives. A test sets the profile's coins and the manager's counters, then calls
// OnPlayerDie, which opens the revive offer or, with no revives allowed, the result. Pausing goes
// through the HUD's button or the app state event and is followed by two frames. Profile, focus,
// time scale, pause flag, maps and damage meter are shared static state, which the fixture sets up
// and clears around each test.
constexpr double kFrame = 1.0 / 60.0;

// A hero that counts its revives and carries a fixed set of skills.
class FakeHero : public PlayerBase {
public:
    // Only counts the call and leaves the base class's revive out, so the tests see that a revive
    // was asked for and nothing else.
    void Revive() override { ++revives; }
    std::vector<Type_Skill> Get_All_Type_Skill() const override { return skills; }
    // Levels count from 0, as the skills keep them; the strips show them from 1.
    int Get_Level_Skill(const std::string& id) const override { return id == "SA003" ? 2 : 0; }
    int revives = 0;
    std::vector<Type_Skill> skills;
};

class EndScreensFixture : public testing::Test {
protected:
    // The profile is opened in a fresh folder, so no coins or sound settings carry over from
    // another test; without it no test here can go on, hence the assertion.
    void SetUp() override {
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
        ui::FocusNavigation::Reset();
        ui::Canvas::SetScreenSize({540, 960});
        MapData::Global().maps.assign(10, Map{});
        // In seconds: 1200 is twenty minutes.
        MapData::Global().maps[0].winTime = 1200;
        DamageMeter::Reset();
    }
    // Several tests end with a screen still open and play held, so the time scale and the pause
    // flag are put back here. The profile is closed while its folder still exists, since dir is
    // destroyed only later with the fixture.
    void TearDown() override {
        MapData::Global().maps.clear();
        ui::FocusNavigation::Reset();
        ui::Canvas::ClearScreenSize();
        Time::SetTimeScale(1);
        GameplayTime::isPausing = false;
        DamageMeter::Reset();
        (void)Profile::Close();
    }
    // Builds hero, HUD and manager and links them before construction ends. The number of revives
    // becomes the manager's starting count: after one revive out of 3, the coin test reads 2 left.
    // With 0 a death goes straight to the result screen.
    void BuildRun(int revives = 3) {
        engine.BeginConstruction();
        hero = GameObject::Create("Hero")->AddComponent<FakeHero>();
        hud = GameObject::Create("HUD")->AddComponent<GameplayUI>();
        hud->BuildWidgets();
        manager = GameObject::Create("GameplayManager")->AddComponent<GameplayManager>();
        manager->player = hero;
        manager->playerCanReviveTimeMax = revives;
        engine.EndConstruction();
        engine.Frame(kFrame);
    }
    // Takes a number of frames, not seconds.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(kFrame);
    }

    test::ScratchDir dir;
    Engine engine;
    FakeHero* hero = nullptr;
    GameplayUI* hud = nullptr;
    GameplayManager* manager = nullptr;
};

// [SECTION] Revive

struct PriceCase {
    int left, coins, price; // price 0: advert only
};

class RevivePriceTest : public EndScreensFixture, public testing::WithParamInterface<PriceCase> {};

TEST_P(RevivePriceTest, TheOfferShowsTheCoinPriceOrOnlyTheAdvert) {
    PriceCase c = GetParam();
    BuildRun(3);
    DataSaved::Set_Revive_Coin(c.coins);
    // Overrides the count BuildRun started with, to stand at a later death without playing the
    // earlier ones.
    manager->playerReviveTimeLeft = c.left;
    manager->OnPlayerDie();
    UI_Revive& revive = *hud->m_UI_Revive;
    ASSERT_TRUE(revive.isOpen());
    EXPECT_EQ(revive.reviveCoinNeed, c.price);
    EXPECT_EQ(revive.reviveByCoinButton->activeSelf(), c.price > 0);
    EXPECT_EQ(revive.reviveByAdButton->activeSelf(), c.price == 0);
    // The text reads coins owned over price, such as "4/1"; with an advert-only offer the coin
    // button is hidden and its text is not checked.
    if (c.price > 0)
        EXPECT_EQ(revive.reviveByCoinText->text(), std::to_string(c.coins) + "/" + std::to_string(c.price));
}

// The price depends on the revives left: 1 coin with three left and 3 coins with two left. Owning
// less than the price drops the offer to the advert, as 2 coins do against 3. With one revive left
// even 9 coins buy nothing.
INSTANTIATE_TEST_SUITE_P(Table, RevivePriceTest,
                         testing::Values(PriceCase{3, 0, 0}, PriceCase{3, 1, 1}, PriceCase{3, 4, 1}, PriceCase{2, 2, 0},
                                         PriceCase{2, 3, 3}, PriceCase{1, 9, 0}),
                         [](const auto& info) {
                             // Gives names such as Left3Coins0. Test names must be unique and made
                             // of letters, digits and underscores, so the two numbers are spelled
                             // into one word.
                             return "Left" + std::to_string(info.param.left) + "Coins" +
                                    std::to_string(info.param.coins);
                         });

// The first of three revives costs 1 coin, so 5 coins become 4 and 3 revives become 2. The
// button's handler does the whole change at once, including the time scale; no frame is run in
// between.
TEST_F(EndScreensFixture, ACoinRevivePaysThePriceAndResumesPlay) {
    BuildRun(3);
    DataSaved::Set_Revive_Coin(5);
    manager->OnPlayerDie();
    ASSERT_EQ(hud->m_UI_Revive->reviveByCoinText->text(), "5/1");
    hud->m_UI_Revive->On_Revive_By_Coin_Button_Clicked();
    EXPECT_FALSE(hud->m_UI_Revive->isOpen());
    EXPECT_EQ(hero->revives, 1);
    EXPECT_EQ(manager->playerReviveTimeLeft, 2);
    EXPECT_EQ(DataSaved::Get_Revive_Coin(), 4);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(EndScreensFixture, ACoinReviveIsRefusedWhenTheCoinsReadAtOpeningFallShort) {
    BuildRun(3);
    DataSaved::Set_Revive_Coin(0);
    manager->OnPlayerDie();
    DataSaved::Set_Revive_Coin(10); // coins that came after the offer opened do not count
    // Calls the handler directly, although an offer opened with 0 coins hides the coin button. The
    // handler must therefore refuse by itself, leaving the offer open and the 10 coins untouched.
    hud->m_UI_Revive->On_Revive_By_Coin_Button_Clicked();
    EXPECT_TRUE(hud->m_UI_Revive->isOpen());
    EXPECT_EQ(hero->revives, 0);
    EXPECT_EQ(DataSaved::Get_Revive_Coin(), 10);
}

TEST_F(EndScreensFixture, DecliningTheReviveOpensTheLoss) {
    BuildRun(3);
    manager->OnPlayerDie();
    // Closing the offer and opening the loss happen within this call, without a frame between
    // them.
    hud->m_UI_Revive->On_Cancel_Revive_Button_Click();
    EXPECT_FALSE(hud->m_UI_Revive->isOpen());
    ASSERT_TRUE(hud->m_UI_Win_Lose->isOpen());
    EXPECT_EQ(hud->m_UI_Win_Lose->status(), Status_Complete::Lose);
    EXPECT_EQ(hero->revives, 0);
}

// An answer given by policy in place of a click, with the coins owned before it and what must be
// true after it.
struct PolicyCase {
    const char* name;
    RevivePolicy policy;
    int coins;
    int revives;    // the hero's revives after the answer
    int coinsAfter; // revive coins after it
    bool lost;      // the loss opened
};

class RevivePolicyTest : public EndScreensFixture, public testing::WithParamInterface<PolicyCase> {};

// Headless adverts are not watched here (no advert layer in this scene): the
// advert answer leaves the offer up and nothing revives.
TEST_P(RevivePolicyTest, TheHeadlessAnswerTakesCoinsTheAdvertOrDeclines) {
    PolicyCase c = GetParam();
    BuildRun(3);
    DataSaved::Set_Revive_Coin(c.coins);
    manager->OnPlayerDie();
    hud->m_UI_Revive->Answer(c.policy);
    EXPECT_EQ(hero->revives, c.revives);
    EXPECT_EQ(DataSaved::Get_Revive_Coin(), c.coinsAfter);
    EXPECT_EQ(hud->m_UI_Win_Lose->isOpen(), c.lost);
}

// The first revive costs 1, so 2 coins leave 1 under both policies that may pay with coins. Coin
// without coins declines, just as Never does, and the loss opens. Ad spends no coins even when
// there are enough.
INSTANTIATE_TEST_SUITE_P(Policies, RevivePolicyTest,
                         testing::Values(PolicyCase{"CoinThenAdWithCoins", RevivePolicy::CoinThenAd, 2, 1, 1, false},
                                         PolicyCase{"CoinWithCoins", RevivePolicy::Coin, 2, 1, 1, false},
                                         PolicyCase{"CoinWithoutCoinsDeclines", RevivePolicy::Coin, 0, 0, 0, true},
                                         PolicyCase{"AdKeepsTheCoins", RevivePolicy::Ad, 2, 0, 2, false},
                                         PolicyCase{"Never", RevivePolicy::Never, 2, 0, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Pause

struct SoundCase {
    bool music, sound;
    bool musicAfter, soundAfter;
};

class MasterSoundTest : public EndScreensFixture, public testing::WithParamInterface<SoundCase> {};

// The switch looks at both settings: if music or sound is on, a press turns both off, and only
// with both off does it turn both on. The icon follows the result and shows "on" when at least one
// of them is.
TEST_P(MasterSoundTest, AnythingOnTurnsAllOffAndAllOffTurnsBothOn) {
    SoundCase c = GetParam();
    BuildRun();
    DataSaved::Set_Status_Music(c.music);
    DataSaved::Set_Status_Sound(c.sound);
    hud->OnPauseButtonClick();
    Run(2);
    UI_Pause& pause = *hud->m_UI_Pause;
    pause._Btn_Sound_Click();
    EXPECT_EQ(DataSaved::Get_Status_Music(), c.musicAfter);
    EXPECT_EQ(DataSaved::Get_Status_Sound(), c.soundAfter);
    EXPECT_EQ(pause.m_Icon_Sound_On->activeSelf(), c.musicAfter || c.soundAfter);
    EXPECT_EQ(pause.m_Icon_Sound_Off->activeSelf(), !(c.musicAfter || c.soundAfter));
}

// The full table of the two settings, so each starting state is pressed once.
INSTANTIATE_TEST_SUITE_P(Combinations, MasterSoundTest,
                         testing::Values(SoundCase{true, true, false, false}, SoundCase{true, false, false, false},
                                         SoundCase{false, true, false, false}, SoundCase{false, false, true, true}),
                         [](const auto& info) {
                             return std::string(info.param.music ? "MusicOn" : "MusicOff") +
                                    (info.param.sound ? "SoundOn" : "SoundOff");
                         });

TEST_F(EndScreensFixture, ThePauseStripsShowTheHerosSkillsTheirStarsAndDamage) {
    BuildRun();
    // Set before the pause screen opens, because the strips are filled from the hero's skills at
    // that point.
    hero->skills = {Type_Skill::SA003, Type_Skill::SB001, Type_Skill::SSA01};
    DamageMeter::Add(Type_Skill::SA003, 1234);
    DamageMeter::Add(Type_Skill::SSA01, 50000);
    hud->OnPauseButtonClick();
    Run(2);
    UI_Pause& pause = *hud->m_UI_Pause;
    ASSERT_TRUE(pause.isOpen());
    EXPECT_TRUE(GameplayTime::isPausing);
    // Spells and super skills share the upper strip in the hero's order; buffs the lower.
    Item_UI_Spell& first = *pause.m_All_Item_Magic_Spells[0];
    EXPECT_EQ(first.model().type_Skill, Type_Skill::SA003);
    // The hero reports 2 for SA003, counted from 0, and the strip shows it as 3.
    EXPECT_EQ(first.model().level, 3);
    EXPECT_TRUE(first.m_Obj_Active->activeSelf());
    EXPECT_EQ(first.m_Txt_Damage->text(), "1234");
    EXPECT_EQ(pause.m_All_Item_Magic_Spells[1]->model().type_Skill, Type_Skill::SSA01);
    // Small amounts are written out in full, as 1234 above, while 50000 is shortened to thousands
    // with one decimal.
    EXPECT_EQ(pause.m_All_Item_Magic_Spells[1]->m_Txt_Damage->text(), "50.0K");
    EXPECT_EQ(pause.m_All_Item_Magic_Buffs[0]->model().type_Skill, Type_Skill::SB001);
    // A skill without an entry in the damage meter shows 0 instead of an empty text.
    EXPECT_EQ(pause.m_All_Item_Magic_Buffs[0]->m_Txt_Damage->text(), "0");
    // The hero has two skills for the upper strip, so slot 2 is the first free one; it and the
    // last slot must show their inactive look.
    for (size_t i : {size_t(2), UI_Pause::kSlots - 1}) {
        EXPECT_TRUE(pause.m_All_Item_Magic_Spells[i]->m_Obj_Inactive->activeSelf()) << i;
        EXPECT_FALSE(pause.m_All_Item_Magic_Spells[i]->m_Obj_Active->activeSelf()) << i;
    }
    EXPECT_TRUE(pause.m_All_Item_Magic_Buffs[1]->m_Obj_Inactive->activeSelf());
    pause._Btn_Close_OnClick();
    Run(2);
    EXPECT_FALSE(pause.isOpen());
    EXPECT_FALSE(GameplayTime::isPausing);
}

TEST_F(EndScreensFixture, TheConfirmationsCloseKeepsThePauseScreen) {
    BuildRun();
    hud->OnPauseButtonClick();
    Run(2);
    UI_Pause& pause = *hud->m_UI_Pause;
    pause._Btn_Home_OnClick();
    Run(2);
    ASSERT_TRUE(pause.m_UI_Confirm_Back_Home->gameObject().activeSelf());
    // Closes only the question about going home. The pause screen beneath stays open and play
    // stays paused.
    pause.m_UI_Confirm_Back_Home->_Btn_Close_OnClick();
    Run(2);
    EXPECT_FALSE(pause.m_UI_Confirm_Back_Home->gameObject().activeSelf());
    EXPECT_TRUE(pause.isOpen());
    EXPECT_TRUE(GameplayTime::isPausing);
}

TEST_F(EndScreensFixture, LosingTheFocusPausesPlayButNeverOverAnotherScreen) {
    BuildRun();
    AppStateEvents::OnAppStateChanged.Raise(true); // coming to the front opens nothing
    Run(2);
    EXPECT_FALSE(hud->m_UI_Pause->isOpen());
    // False means the app lost the focus, which opens the pause screen as its button would. The
    // same event further down must do nothing, because the revive offer is already open.
    AppStateEvents::OnAppStateChanged.Raise(false);
    Run(2);
    EXPECT_TRUE(hud->m_UI_Pause->isOpen());
    EXPECT_TRUE(GameplayTime::isPausing);
    hud->m_UI_Pause->_Btn_Close_OnClick();
    Run(2);
    manager->OnPlayerDie(); // the revive offer holds play itself
    AppStateEvents::OnAppStateChanged.Raise(false);
    Run(2);
    EXPECT_FALSE(hud->m_UI_Pause->isOpen());
    EXPECT_TRUE(hud->m_UI_Revive->isOpen());
}

// [SECTION] Result

struct BestCase {
    // The name becomes the test's name; the times are in seconds, and the limit may carry a
    // fraction.
    const char* name;
    Status_Complete status;
    float winTime;
    int played, storedBest, bestAfter;
};

// Needs no scene or profile, as the best time is worked out from the four arguments alone.
class BestTimeTest : public testing::TestWithParam<BestCase> {};

// A win stores the time limit rounded up, whatever was stored before: 1200.25 gives 1201, and a
// stored 5000 falls to 1200. A loss keeps the longer of the two times, so 330 replaces 240 but 100
// does not.
TEST_P(BestTimeTest, AWinStoresTheLimitAndALossOnlyALongerTime) {
    BestCase c = GetParam();
    EXPECT_EQ(UI_Win_Lose::BestTimeAfter(c.status, c.winTime, c.played, c.storedBest), c.bestAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, BestTimeTest,
                         testing::Values(BestCase{"WinBelowAStoredLongerTime", Status_Complete::Win, 1200, 1200, 5000,
                                                  1200},
                                         BestCase{"WinRoundsTheLimitUp", Status_Complete::Win, 1200.25f, 1200, 0, 1201},
                                         BestCase{"LossLongerThanStored", Status_Complete::Lose, 1200, 330, 240, 330},
                                         BestCase{"LossShorterThanStored", Status_Complete::Lose, 1200, 100, 240, 240}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndScreensFixture, TheResultShowsTheRunAndPaysItsCoinsOnce) {
    BuildRun(0);
    DataSaved::Set_Coin(100, false);
    DataSaved::Set_Highest_Time_Score(240);
    // The run's coins have to be set before the death, because the result screen pays them as it
    // opens: 100 + 25 = 125.
    DataSaved::Set_Coin_In_Game(25, false);
    manager->currentGameTime = 330;
    manager->OnPlayerDie();
    UI_Win_Lose& result = *hud->m_UI_Win_Lose;
    ASSERT_TRUE(result.isOpen());
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 125);
    EXPECT_EQ(DataSaved::Get_Highest_Time_Score(), 330);
    // 330 seconds are 5 minutes and 30 seconds. The time is searched for within the text, so the
    // words around it may change freely.
    EXPECT_NE(result.m_Txt_Time_Play->text().find("05:30"), std::string::npos) << result.m_Txt_Time_Play->text();
    EXPECT_NE(result.m_Txt_Highest_Score->text().find("05:30"), std::string::npos);
    EXPECT_EQ(result.m_Item_Reward->m_Txt_Value->text(), "+25");
    // Read after the first opening has counted the run, so it must be the same after the second.
    int runs = DataSaved::Get_Player_Win_Fail_Time();
    result.Open_UI(Status_Complete::Lose); // opened again: nothing is paid or counted twice
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 125);
    EXPECT_EQ(DataSaved::Get_Player_Win_Fail_Time(), runs);
}

TEST_F(EndScreensFixture, TheResultListsTheDamageMeterLargestFirst) {
    BuildRun(0);
    // The smaller amount is added first and also has the lower skill number, so neither the order
    // of adding nor the order of skills could pass for sorting by damage.
    DamageMeter::Add(Type_Skill::SA001, 10);
    DamageMeter::Add(Type_Skill::SA004, 900);
    manager->OnPlayerDie();
    const std::string& text = hud->m_UI_Win_Lose->m_Txt_Damage->text();
    size_t big = text.find("SA004  900"), small = text.find("SA001  10");
    // Both lines must be found before their positions are compared, since npos would make the
    // comparison meaningless.
    ASSERT_NE(big, std::string::npos) << text;
    ASSERT_NE(small, std::string::npos) << text;
    EXPECT_LT(big, small);
}

} // namespace
} // namespace horde
