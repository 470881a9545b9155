// A replayed run's view of the profile: it reads the values its record began
// with and its own writes, never the disk, and writes nothing to the disk;
// when the replay hands over, only what it wrote is saved, each key's last value.
#include <gtest/gtest.h>

#include "datafiles/TestFiles.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"

namespace horde {
namespace {

class ReplayView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Profile::Open(m_dir.Path() / "profile").Ok());
        // On disk: what the cut-off run had saved (a revive paid, coins picked up).
        DataSaved::Set_Coin(120, false);
        DataSaved::Set_Revive_Coin(2);
        DataSaved::Set_Coin_In_Game(35, false);
        DataSaved::Set_Play_Game_Time(600);
    }
    void TearDown() override {
        if (UtilGame::InReplayView()) UtilGame::EndReplayView(false);
        EXPECT_TRUE(Profile::Close().Ok());
    }
    // What the record began with: before the run paid its revive or picked up anything.
    static nlohmann::json StartValues() {
        return {{"ints",
                 {{DataSaved::key_coin, 120},
                  {DataSaved::key_revive_coin, 3},
                  {DataSaved::key_Coin_In_Game, 0},
                  {DataSaved::key_play_game_time, 600}}},
                {"bools", {{DataSaved::KEY_Status_Sound, false}}}};
    }
    test::ScratchDir m_dir;
};

TEST_F(ReplayView, ReadsTheRecordsStartAndItsOwnWritesAndLeavesTheDiskAlone) {
    UtilGame::BeginReplayView(DataSaved::StoredValuesFrom(StartValues()));
    EXPECT_EQ(DataSaved::Get_Revive_Coin(), 3);   // the record's start, not the disk's 2
    EXPECT_EQ(DataSaved::Get_Coin_In_Game(), 0);  // likewise
    EXPECT_FALSE(DataSaved::Get_Status_Sound());  // a plain setting too
    EXPECT_EQ(DataSaved::Get_Current_Level(), 0); // a key the record did not hold reads as missing
    DataSaved::Add_Revive_Coin(-1);               // the replay pays the revive again...
    DataSaved::Increase_Coin_In_Game(35, false);
    EXPECT_EQ(DataSaved::Get_Revive_Coin(), 2);
    EXPECT_EQ(DataSaved::Get_Coin_In_Game(), 35);
    UtilGame::EndReplayView(false);
    EXPECT_EQ(DataSaved::Get_Revive_Coin(), 2); // ...and the disk still holds its own, paid once
    EXPECT_EQ(DataSaved::Get_Coin_In_Game(), 35);
}

TEST_F(ReplayView, HandingOverSavesTheLastValueOfEachKeyTheReplayWroteAndNothingElse) {
    UtilGame::BeginReplayView(DataSaved::StoredValuesFrom(StartValues()));
    DataSaved::Add_Revive_Coin(-1);
    DataSaved::Increase_Coin_In_Game(35, false);
    DataSaved::Increase_Coin_In_Game(5, false); // picked up after the last save before the cut
    UtilGame::EndReplayView(true);
    EXPECT_FALSE(UtilGame::InReplayView());
    EXPECT_EQ(DataSaved::Get_Revive_Coin(), 2);   // the same value again: the revive counts once
    EXPECT_EQ(DataSaved::Get_Coin_In_Game(), 40); // what the cut lost is saved now
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 120);    // unwritten: the disk's
    EXPECT_EQ(DataSaved::Get_Play_Game_Time(), 600);
    EXPECT_TRUE(DataSaved::Get_Status_Sound()); // read in the view as the record's, never written
}

} // namespace
} // namespace horde
