// The plain store on its own: when writes become durable, what the file looks
// like to a database editor, and rows edited by hand.
#include "storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace horde::storagetest {
namespace {

// Each test gets a new fixture, so its folder starts empty. A store opened in a test body is
// destroyed before these members and has closed its file by the time the folder is deleted.
class SettingsStoreFile : public ::testing::Test {
protected:
    fs::path File() const { return m_dir.Path() / "settings.db"; }

    ScratchDir m_dir;
    LogCatcher m_log;
};

// count(*) yields a row even when no key matches, so 0 means the key is absent, while -1 means the
// query itself failed. A test that expects 0 therefore also proves that the query ran.
std::int64_t CountKey(RawDb& db, const std::string& key) {
    return std::stoll(db.One("SELECT count(*) FROM settings WHERE key = ?1", {key}).value_or("-1"));
}

TEST_F(SettingsStoreFile, FlushCommitsEverythingSinceTheLastFlush) {
    auto store = SettingsStore::Open(File());
    ASSERT_TRUE(store.Ok()) << store.Error().Describe();
    RawDb other(File()); // another connection sees only committed data
    ASSERT_TRUE(other.Ok()) << other.Error();

    EXPECT_FALSE(store->HasUnflushedWrites());
    ASSERT_TRUE(store->SetInt("gold", 10).Ok());
    ASSERT_TRUE(store->SetString("hero", "Rogue").Ok());
    ASSERT_TRUE(store->DeleteKey("absent").Ok());
    EXPECT_TRUE(store->HasUnflushedWrites());
    EXPECT_EQ(CountKey(other, "gold"), 0);
    EXPECT_EQ(CountKey(other, "hero"), 0);

    ASSERT_TRUE(store->Flush().Ok());
    EXPECT_FALSE(store->HasUnflushedWrites());
    EXPECT_EQ(CountKey(other, "gold"), 1);
    EXPECT_EQ(CountKey(other, "hero"), 1);
    EXPECT_TRUE(store->Flush().Ok()); // nothing pending: still fine
}

TEST_F(SettingsStoreFile, ClosingCommitsUnflushedWrites) {
    {
        auto store = SettingsStore::Open(File());
        ASSERT_TRUE(store.Ok()) << store.Error().Describe();
        // There is no Flush here: leaving the block destroys the store, and that alone has to
        // commit the write. The later read defaults to false, so true can only come from the file.
        ASSERT_TRUE(store->SetBool("tutorial done", true).Ok());
    }
    auto reopened = SettingsStore::Open(File());
    ASSERT_TRUE(reopened.Ok()) << reopened.Error().Describe();
    EXPECT_TRUE(reopened->GetBool("tutorial done", false));
}

TEST_F(SettingsStoreFile, MoveAssignmentCommitsTheStoreItReplaces) {
    const fs::path second = m_dir.Path() / "second.db";
    auto store = SettingsStore::Open(File());
    auto other = SettingsStore::Open(second);
    ASSERT_TRUE(store.Ok() && other.Ok());
    // Left uncommitted on purpose: the assignment below makes this store let go of its first file,
    // so it must commit level 4 before that or the value is gone.
    ASSERT_TRUE(store->SetInt("level", 4).Ok());
    *store = std::move(*other);
    EXPECT_EQ(store->Path(), second);

    auto reopened = SettingsStore::Open(File());
    ASSERT_TRUE(reopened.Ok());
    EXPECT_EQ(reopened->GetInt("level", -1), 4);
    // The moved-from store answers with errors and defaults, not a crash.
    EXPECT_FALSE(other->SetInt("level", 1).Ok());
    EXPECT_EQ(other->GetInt("level", -1), -1);
}

TEST_F(SettingsStoreFile, KeepsEachValueWithItsTypeInWalMode) {
    {
        auto store = SettingsStore::Open(File());
        ASSERT_TRUE(store.Ok()) << store.Error().Describe();
        // The four values all amount to 1 so that only their types set them apart. The bool and
        // the int even share SQLite's integer class, which leaves the type column as their one
        // difference.
        ASSERT_TRUE(store->SetInt("i", 1).Ok());
        ASSERT_TRUE(store->SetFloat("f", 1.0f).Ok());
        ASSERT_TRUE(store->SetString("s", "1").Ok());
        ASSERT_TRUE(store->SetBool("b", true).Ok());
        ASSERT_TRUE(store->Flush().Ok());

        // Declared after the store, so it closes first at the end of the block. The store is then
        // the last connection, and closing the last one is what makes SQLite checkpoint and delete
        // the -wal file.
        RawDb raw(File());
        ASSERT_TRUE(raw.Ok()) << raw.Error();
        EXPECT_EQ(raw.One("PRAGMA journal_mode"), "wal");
        const std::vector<RawDb::Row> rows = raw.Query("SELECT key, type, typeof(value) FROM settings ORDER BY key");
        const std::vector<RawDb::Row> expected = {
            {"b", "bool", "integer"}, {"f", "float", "real"}, {"i", "int", "integer"}, {"s", "string", "text"}};
        EXPECT_EQ(rows, expected);
    }
    EXPECT_FALSE(fs::exists(File().string() + "-wal")) << "a clean close folds the WAL back into the file";
}

// A player (or a sync tool) edits a row into something the store never writes.
struct HandEdit {
    const char* name;
    const char* type;
    RawDb::Param value;
};

TEST_F(SettingsStoreFile, HandEditedRowsGiveTheDefaultAndLogTheKey) {
    // 1 << 40 is 1099511627776, past the int32 maximum of 2147483647; cut to 32 bits it would read
    // as 0, and the default must come back instead. Likewise the text "1.5" must not be converted
    // to a float.
    const HandEdit edits[] = {
        {"int holding text", "int", std::string("lots")},    {"int beyond 32 bits", "int", std::int64_t(1) << 40},
        {"float holding text", "float", std::string("1.5")}, {"string holding a number", "string", std::int64_t(3)},
        {"bool holding 7", "bool", std::int64_t(7)},         {"unknown type", "colour", std::string("red")},
    };
    {
        // Opening a store creates the settings table, which the raw inserts below need: RawDb
        // creates neither file nor table.
        auto store = SettingsStore::Open(File());
        ASSERT_TRUE(store.Ok()) << store.Error().Describe();
    }
    {
        RawDb raw(File());
        ASSERT_TRUE(raw.Ok()) << raw.Error();
        for (const HandEdit& edit : edits) {
            raw.Query("INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3)",
                      {std::string(edit.name), std::string(edit.type), edit.value});
            ASSERT_EQ(raw.Error(), "") << edit.name;
        }
    }
    auto store = SettingsStore::Open(File());
    ASSERT_TRUE(store.Ok()) << store.Error().Describe();
    for (const HandEdit& edit : edits) {
        SCOPED_TRACE(edit.name);
        m_log.Clear();
        const std::string type = edit.type;
        // The getter follows the row's declared type, so for the known types it is the value that
        // fails. "colour" matches none of them and is read with GetString.
        const SettingValue fallback = FallbackFor(type == "int"     ? SettingType::Int
                                                  : type == "float" ? SettingType::Float
                                                  : type == "bool"  ? SettingType::Bool
                                                                    : SettingType::String);
        EXPECT_TRUE(SameValue(GetValue(*store, edit.name, fallback), fallback));
        ASSERT_EQ(m_log.Errors().size(), 1u);
        EXPECT_NE(m_log.Errors()[0].find(std::string("'") + edit.name + "'"), std::string::npos) << m_log.Errors()[0];
        EXPECT_NE(m_log.Errors()[0].find(File().string()), std::string::npos) << m_log.Errors()[0];
    }
    // The store still works around the bad rows.
    ASSERT_TRUE(store->SetInt("int holding text", 5).Ok());
    EXPECT_EQ(store->GetInt("int holding text", -1), 5);
}

TEST_F(SettingsStoreFile, CreatesMissingFolders) {
    const fs::path nested = m_dir.Path() / "a" / "b" / "settings.db";
    auto store = SettingsStore::Open(nested);
    ASSERT_TRUE(store.Ok()) << store.Error().Describe();
    EXPECT_TRUE(fs::exists(nested));
}

TEST_F(SettingsStoreFile, APathThatCannotBeOpenedIsAnErrorAndTouchesNothing) {
    fs::create_directories(File()); // a folder where the file should be
    // Taken once the folder exists, so it lists just settings.db. An equal list afterwards shows
    // that the failed open neither renamed the folder nor left new files beside it.
    const auto before = m_dir.Entries();
    auto store = SettingsStore::Open(File());
    ASSERT_FALSE(store.Ok());
    EXPECT_EQ(store.Error().file, File().string());
    EXPECT_FALSE(store.Error().message.empty());
    EXPECT_EQ(m_dir.Entries(), before);
    EXPECT_TRUE(fs::is_directory(File()));
}

#ifdef __linux__
TEST(SettingsStoreProfileDir, IsThePlatformSaveFolder) {
    ScratchDir home;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // A later setenv may invalidate the pointer from getenv, so the text is copied first; after
    // that, previous only tells whether the variable was set.
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    auto dir = SettingsStore::DefaultProfileDir("Horde Test Studio", "Storage Tests");
    // Restored before the first ASSERT, which could return early and leave later tests with the
    // scratch path. A variable that was not set is removed again, not left empty.
    if (previous) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    ASSERT_TRUE(dir.Ok()) << dir.Error().Describe();
    EXPECT_EQ(*dir, home.Path() / "Horde Test Studio" / "Storage Tests");
    EXPECT_TRUE(fs::is_directory(*dir));
}
#endif

} // namespace
} // namespace horde::storagetest
