// The saved profile as the game sees it: every key's default, the clamps and
// no-op cases of the counters, the change signals, and package isolation.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "datafiles/TestFiles.h"
#include "platform/Engine.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "profile/Data_Color.h"
#include "profile/MyExtensions.h"
#include "profile/UtilGame.h"

namespace horde {
namespace {

// Gives each test an empty profile in a directory of its own. It creates no DataSaved by itself,
// since several tests depend on there being none; those that listen for signals call MakeInstance.
class ProfileFixture : public testing::Test {
protected:
    void SetUp() override {
        // Set before anything is read or written, because the identifier is part of every stored
        // key.
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
    }
    void TearDown() override {
        (void)Profile::Close();
        // The identifier is global and one test switches it. TearDown also runs after a failed
        // assertion, so the default is restored in that case too.
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
    }
    // A live DataSaved, so setters that notify reach the signals.
    DataSaved* MakeInstance() {
        auto* o = GameObject::Create("DataSaved");
        return o->AddComponent<DataSaved>();
    }
    test::ScratchDir dir;
    Engine engine;
};

// The getters are called without a DataSaved object, so the defaults must not depend on one.
TEST_F(ProfileFixture, AFreshProfileReadsTheDefaults) {
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 0);
    EXPECT_EQ(DataSaved::Get_Revive_Coin(), 0);
    EXPECT_EQ(DataSaved::Get_Loading_Map_Index(), 0);
    EXPECT_EQ(DataSaved::Get_Current_Level(), 0);
    EXPECT_EQ(DataSaved::Get_Sum_Enemy_Die(), 0);
    EXPECT_EQ(DataSaved::Get_Type_Map_Playing(), 0);
    EXPECT_EQ(DataSaved::Get_Highest_Time_Score(), 0);
    EXPECT_EQ(DataSaved::Get_Coin_In_Game(), 0);
    EXPECT_EQ(DataSaved::Get_Play_Game_Time(), 0);
    EXPECT_EQ(DataSaved::Get_Player_Win_Fail_Time(), 0);
    EXPECT_TRUE(DataSaved::Get_Status_Sound());
    EXPECT_TRUE(DataSaved::Get_Status_Music());
    EXPECT_EQ(DataSaved::Get_Current_Language(), "English");
    EXPECT_FALSE(DataSaved::Get_Is_Remove_Ads());
    EXPECT_FALSE(DataSaved::Get_Is_Complete_Tutorial());
    EXPECT_FALSE(UtilGame::GetDataBool(UtilGame::KEY_INSTALL, false, "none"));
}

TEST_F(ProfileFixture, StoredKeysEndWithThePackageIdentifier) {
    // A stored key joins the base name, a type part and the package identifier with underscores.
    // PlainKey fills in "none" as the type.
    EXPECT_EQ(UtilGame::TypedKey("key_coin", "none"), "key_coin_none_org.horde.game");
    EXPECT_EQ(UtilGame::PlainKey("KEY_Status_Sound"), "KEY_Status_Sound_none_org.horde.game");
    DataSaved::Set_Coin(120, false);
    // Reads the store directly instead of going through DataSaved. The fallback of -1 keeps a
    // missing key from passing for a stored amount.
    EXPECT_EQ(Profile::Secure().GetInt("key_coin_none_org.horde.game", -1), 120);
}

TEST_F(ProfileFixture, TwoPackagesNeverSeeEachOthersValues) {
    DataSaved::Set_Coin(700, false);
    DataSaved::Set_Status_Music(false);
    // The same profile stays open, so the keys alone keep the two packages apart.
    UtilGame::SetPackageIdentifier("org.horde.other");
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 0);
    // True is the default; the false stored a moment ago belongs to the other package.
    EXPECT_TRUE(DataSaved::Get_Status_Music());
    DataSaved::Set_Coin(5, false);
    UtilGame::SetPackageIdentifier("org.horde.game");
    // Still 700, so the 5 stored under the second package did not overwrite it.
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 700);
}

TEST_F(ProfileFixture, CountersClampAndIgnoreNonPositiveIncreases) {
    DataSaved* saved = MakeInstance();
    int coinSignals = 0, killSignals = 0, runCoinSignals = 0;
    auto a = saved->m_Live_Data_Coin_Change->OnValueChanged.Subscribe([&] { ++coinSignals; });
    auto b = saved->m_Live_Data_Sum_Enemy_Die->OnValueChanged.Subscribe([&] { ++killSignals; });
    auto c = saved->m_Live_Data_Coin_In_Game->OnValueChanged.Subscribe([&] { ++runCoinSignals; });

    DataSaved::Set_Coin(300, false);
    // 300 - 500 would be -200 and is stored as 0. Of the two calls so far only this one raises the
    // signal, although both pass false.
    DataSaved::Decrease_Coin(500, false); // notifies in every case
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 0);
    EXPECT_EQ(coinSignals, 1);

    // An increase of zero or less is dropped completely: no value changes and no signal fires,
    // even though the flag asks for one.
    for (int v : {0, -3}) {
        DataSaved::Increase_Coin(v, true);
        DataSaved::Increase_Sum_Enemy_Die(v, true);
        DataSaved::Increase_Coin_In_Game(v, true);
    }
    EXPECT_EQ(coinSignals, 1);
    EXPECT_EQ(killSignals, 0);
    EXPECT_EQ(runCoinSignals, 0);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 0);

    DataSaved::Increase_Sum_Enemy_Die(1, true);
    DataSaved::Increase_Sum_Enemy_Die(1, true);
    EXPECT_EQ(DataSaved::Get_Sum_Enemy_Die(), 2);
    EXPECT_EQ(killSignals, 2); // set to true twice fires twice
    // Adding 5 to one below the largest int would overflow; the counter stops at the largest value
    // instead.
    DataSaved::Set_Sum_Enemy_Die(std::numeric_limits<int>::max() - 1, false);
    DataSaved::Increase_Sum_Enemy_Die(5, false);
    EXPECT_EQ(DataSaved::Get_Sum_Enemy_Die(), std::numeric_limits<int>::max());
    EXPECT_EQ(killSignals, 2);
    DataSaved::Increase_Coin_In_Game(4, false);
    EXPECT_EQ(runCoinSignals, 0);
    EXPECT_EQ(DataSaved::Get_Coin_In_Game(), 4);

    // Revive coins have no floor, unlike the coins above and the level below: 1 - 2 is stored as
    // -1.
    DataSaved::Set_Revive_Coin(1);
    DataSaved::Add_Revive_Coin(-2);
    EXPECT_EQ(DataSaved::Get_Revive_Coin(), -1);

    DataSaved::Set_Current_Level(1);
    // 1 - 5 would be -4, and the level stops at 0.
    DataSaved::Decrease_Current_Level(5);
    EXPECT_EQ(DataSaved::Get_Current_Level(), 0);
}

TEST_F(ProfileFixture, SignalsNeedTheInstanceButValuesAreStoredWithout) {
    int fired = 0;
    // Subscribes before any DataSaved exists. The same subscription fires later, so the signal
    // itself does not depend on the instance.
    auto s = DataSaved::CoinChangeSignal().OnValueChanged.Subscribe([&] { ++fired; });
    DataSaved::Set_Coin(10, true); // no instance yet
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 10);
    MakeInstance();
    DataSaved::Set_Coin(11, true);
    // One and not two: the change made without an instance is not made up for when the instance
    // appears.
    EXPECT_EQ(fired, 1);
}

TEST_F(ProfileFixture, AllSoundFollowsMusicThenSound) {
    struct Case {
        bool music, sound, expected;
    };
    // The four cases cover every combination, and the result is true when at least one setting is
    // on. Both are written before each read, so nothing carries over from the case before.
    for (Case c :
         {Case{true, true, true}, Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        DataSaved::Set_Status_Music(c.music);
        DataSaved::Set_Status_Sound(c.sound);
        EXPECT_EQ(DataSaved::Get_Status_All_Sound(), c.expected) << c.music << c.sound;
    }
}

TEST_F(ProfileFixture, ValuesSurviveAReopen) {
    DataSaved::Set_Coin(4321, false);
    DataSaved::Set_Current_Language("Vietnamese");
    // Closing and opening the same directory again makes the values come from storage rather than
    // from memory.
    ASSERT_TRUE(Profile::Close().Ok());
    ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 4321);
    EXPECT_EQ(DataSaved::Get_Current_Language(), "Vietnamese");
}

TEST(MyExtensions, TimeText) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Minutes wrap at the hour and the hours are not shown: 3661 seconds are 61 minutes and 1
    // second, which reads "01:01".
    for (Case c : {Case{0, "00:00"}, Case{65, "01:05"}, Case{3599, "59:59"}, Case{3600, "00:00"}, Case{3661, "01:01"}})
        EXPECT_EQ(MyExtensions::TimeText(c.seconds), c.text) << c.seconds;
}

TEST(MyExtensions, ShuffleReachesEveryOrderOfThreeEvenly) {
    // The fixed seed gives the same 6000 shuffles on every run, so the tolerance below cannot fail
    // by chance now and then.
    Random::Seed(7);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v{1, 2, 3};
        MyExtensions::Shuffle(v);
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 6u);
    // Three values have six orders, so each is expected 6000 / 6 = 1000 times. The usual spread is
    // about 29, which leaves an even shuffle well inside 120.
    for (auto& [order, n] : seen)
        EXPECT_NEAR(n, 1000, 120);
    // With one element or none there is nothing to swap, and the call must still return normally.
    std::vector<int> one{9}, none;
    MyExtensions::Shuffle(one);
    MyExtensions::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{9});
}

TEST(Data_Color, HighlightWrapsByTableLength) {
    Data_Color nine;
    // The red part differs in every entry, from 0 to 0.8, so comparing colours tells which index
    // was used.
    for (int i = 0; i < 9; ++i)
        nine.m_All_Color_Status_Highlighs.push_back(Color{float(i) / 10, 0, 0, 1});
    EXPECT_EQ(nine.Get_Color_Highlight(8), nine.m_All_Color_Status_Highlighs[8]);
    Data_Color four;
    for (int i = 0; i < 4; ++i)
        four.m_All_Color_Status_Highlighs.push_back(Color{float(i) / 10, 0, 0, 1});
    // 8 modulo 4 is 0, so the index wraps to the first entry; with nine entries above, 8 stayed 8.
    EXPECT_EQ(four.Get_Color_Highlight(8), four.m_All_Color_Status_Highlighs[0]);
    Data_Color empty;
    // An empty table has no length to wrap by, so white is returned in its place.
    EXPECT_EQ(empty.Get_Color_Highlight(3), Color::White());
}

} // namespace
} // namespace horde
