// The one list of saved keys: a fresh install reads every key's default, each
// key keeps its own value across a restart, and the settings clamp what the
// screen or a hand-edited store could give them.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "datafiles/TestFiles.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "profile/SavedKeys.h"
#include "profile/UtilGame.h"

namespace horde {
namespace {

// Reads and writes the saved settings through a real profile in a scratch directory, so a value is
// checked after a true close and reopen. Three helpers take a row of the key list, whose default
// is a variant, and build a typed key from it: one reads, one writes a changed value, one gives
// the expected default. The fixture opens the profile before each test and closes it afterwards,
// and a test calls Restart between writing and reading. Everything goes through static calls, so
// no setting can be touched outside that open and close.
class SavedKeysTest : public testing::Test {
protected:
    void SetUp() override {
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
    }
    void TearDown() override { (void)Profile::Close(); }
    // A failed assertion returns from Restart only: the test is marked as failed, but the lines
    // after the call still run.
    void Restart() {
        ASSERT_TRUE(Profile::Close().Ok());
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
    }
    // Lives as long as the fixture, so Restart reopens the same directory and TearDown closes the
    // profile before this object is destroyed.
    test::ScratchDir dir;
};

// Reads or writes the key of a row through DataSaved, whatever its type.
std::variant<int, bool, std::string> Read(const SavedKeyInfo& k) {
    // The type picks which alternative is taken from the default. std::get throws if the two
    // disagree, so a row with a mismatched default fails the test.
    switch (k.type) {
    case KeyType::Int:
        return DataSaved::Get(SavedKey<int>{k.name, k.store, std::get<int>(k.fallback)});
    case KeyType::Bool:
        return DataSaved::Get(SavedKey<bool>{k.name, k.store, std::get<bool>(k.fallback)});
    case KeyType::String:
        return DataSaved::Get(SavedKey<std::string_view>{k.name, k.store, std::get<std::string_view>(k.fallback)});
    }
    return 0;
}

// A value unlike the default, and unlike every other key's (its position in the list).
std::variant<int, bool, std::string> WriteOther(const SavedKeyInfo& k, int position) {
    switch (k.type) {
    case KeyType::Int: {
        // A key with default 80 at position 6 gets 1086. Positions start at 0, so the sum is never
        // the default itself.
        int v = std::get<int>(k.fallback) + 1000 + position;
        DataSaved::Set(SavedKey<int>{k.name, k.store, 0}, v);
        return v;
    }
    case KeyType::Bool: {
        // A bool has just one value other than its default, so position plays no part; the test of
        // names below tells such keys apart.
        bool v = !std::get<bool>(k.fallback);
        DataSaved::Set(SavedKey<bool>{k.name, k.store, false}, v);
        return v;
    }
    case KeyType::String: {
        std::string v = "value " + std::to_string(position);
        DataSaved::Set(SavedKey<std::string_view>{k.name, k.store, ""}, v);
        return v;
    }
    }
    return 0;
}

// Gives the default in the type Read returns, so the two compare directly. A string_view is copied
// into a string because the result has no string_view alternative.
std::variant<int, bool, std::string> Fallback(const SavedKeyInfo& k) {
    if (auto* s = std::get_if<std::string_view>(&k.fallback)) return std::string(*s);
    if (auto* b = std::get_if<bool>(&k.fallback)) return *b;
    return std::get<int>(k.fallback);
}

TEST_F(SavedKeysTest, AFreshInstallReadsEachDefaultAndEachKeyKeepsItsOwnValueAcrossARestart) {
    for (const SavedKeyInfo& k : SavedKeys::kAll) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(Read(k), Fallback(k));
    }
    std::vector<std::variant<int, bool, std::string>> written;
    int position = 0;
    for (const SavedKeyInfo& k : SavedKeys::kAll)
        written.push_back(WriteOther(k, position++));
    Restart();
    for (size_t i = 0; i < SavedKeys::kAll.size(); ++i) {
        SCOPED_TRACE(SavedKeys::kAll[i].name);
        // Two keys sharing a name on disk would read each other's value here.
        EXPECT_EQ(Read(SavedKeys::kAll[i]), written[i]);
    }
}

TEST_F(SavedKeysTest, NoTwoKeysShareANameOnDisk) {
    std::set<std::string> names;
    for (const SavedKeyInfo& k : SavedKeys::kAll)
        EXPECT_TRUE(names.insert(k.name).second) << k.name << " is listed twice";
}

TEST_F(SavedKeysTest, TheSettingsClampWhatTheyAreGiven) {
    struct Case {
        const char* name;
        std::function<void(int)> set;
        std::function<int()> get;
        int given, read;
    };
    const Case cases[] = {
        {"sound volume", DataSaved::Set_Sound_Volume, DataSaved::Get_Sound_Volume, 140, 100},
        {"sound volume", DataSaved::Set_Sound_Volume, DataSaved::Get_Sound_Volume, -5, 0},
        {"music volume", DataSaved::Set_Music_Volume, DataSaved::Get_Music_Volume, 55, 55},
        {"skill opacity", DataSaved::Set_Skill_Effect_Opacity, DataSaved::Get_Skill_Effect_Opacity, 10, 25},
        {"skill opacity", DataSaved::Set_Skill_Effect_Opacity, DataSaved::Get_Skill_Effect_Opacity, 250, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " given " + std::to_string(c.given));
        c.set(c.given);
        EXPECT_EQ(c.get(), c.read);
    }
    // A store edited by hand past the bounds reads clamped, too.
    UtilGame::SetDataInt(SavedKeys::SkillEffectOpacity.name, 3, DataSaved::kType);
    // The 3 went in without the setter, so the 25 must come from a clamp on reading.
    EXPECT_EQ(DataSaved::Get_Skill_Effect_Opacity(), 25);

    DataSaved::Set_Window_Size(100, 99999);
    EXPECT_EQ(DataSaved::Get_Window_Width(), SettingBounds::kWindowMin);
    EXPECT_EQ(DataSaved::Get_Window_Height(), SettingBounds::kWindowMax);
    DataSaved::Set_Window_Size(0, 0);
    EXPECT_EQ(DataSaved::Get_Window_Width(), 0) << "0 stays: no size remembered";
}

TEST_F(SavedKeysTest, TheRemindersProgressGoesToThePlainStoreUnderItsBareName) {
    ASSERT_TRUE(DataSaved::Set_Notification_Day(4));
    ASSERT_TRUE(DataSaved::Set_Notification_Day_First("2026-12-01 10:00:00"));
    // The names are spelled out instead of taken from SavedKeys, so renaming a key there fails
    // here. The -1 would show that nothing was stored.
    EXPECT_EQ(Profile::Settings().GetInt("KEY_NOTIFICATION_DAY_VESKARO_CONNECTED", -1), 4);
    EXPECT_EQ(Profile::Settings().GetString("KEY_NOTIFICATION_DAY_FIRST_CONNECTED", ""), "2026-12-01 10:00:00");
    EXPECT_TRUE(DataSaved::Has_Notification_Day_First());
    Restart();
    EXPECT_EQ(DataSaved::Get_Notification_Day(), 4);
}

} // namespace
} // namespace horde
