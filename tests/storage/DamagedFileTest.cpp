// A profile file that is not a usable settings store is moved aside with its
// bytes intact and a fresh store takes its place; a healthy file is never
// moved, whatever state the last run left it in.
#include "storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <random>

namespace horde::storagetest {
namespace {

std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = char(random() & 0xff);
    return bytes;
}

// Runs `sql` on a new database at `file`, made without the store.
void MakeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const std::string why = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << why;
}

// A real settings file with enough in it to span many pages, closed cleanly.
std::string RealStoreBytes(const fs::path& scratch) {
    const fs::path file = scratch / "real.db";
    {
        auto store = SettingsStore::Open(file);
        if (!store.Ok()) return {};
        for (int i = 0; i < 200; ++i) {
            if (!store->SetString("key " + std::to_string(i), std::string(900, char('a' + i % 26))).Ok()) return {};
        }
    }
    return ReadBytes(file);
}

struct DamagedCase {
    const char* name;
    // Leaves the damaged file (and any sidecar) at `file`; `scratch` is free to use.
    std::function<void(const fs::path& file, const fs::path& scratch)> make;
};

class DamagedFile : public ::testing::Test {
protected:
    ScratchDir m_dir;
    LogCatcher m_log;
};

TEST_F(DamagedFile, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    const DamagedCase cases[] = {
        {"random bytes", [](const fs::path& file, const fs::path&) { WriteBytes(file, RandomBytes(8192, 1)); }},
        {"random bytes with a stale -wal",
         [](const fs::path& file, const fs::path&) {
             WriteBytes(file, RandomBytes(8192, 2));
             WriteBytes(file.string() + "-wal", RandomBytes(4152, 3));
         }},
        {"real store cut inside its header",
         [](const fs::path& file, const fs::path& scratch) {
             WriteBytes(file, RealStoreBytes(scratch).substr(0, 60));
         }},
        {"real store cut to half",
         [](const fs::path& file, const fs::path& scratch) {
             const std::string bytes = RealStoreBytes(scratch);
             ASSERT_GT(bytes.size(), 16u * 4096u);
             WriteBytes(file, bytes.substr(0, bytes.size() / 2));
         }},
        {"real store with a page overwritten",
         [](const fs::path& file, const fs::path& scratch) {
             std::string bytes = RealStoreBytes(scratch);
             ASSERT_GT(bytes.size(), 16u * 4096u);
             bytes.replace(4096, 4096, RandomBytes(4096, 4)); // page 2, the first below the schema page
             WriteBytes(file, bytes);
         }},
        {"another program's database",
         [](const fs::path& file, const fs::path&) {
             MakeDatabase(file, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
         }},
        {"settings from a newer build",
         [](const fs::path& file, const fs::path&) {
             MakeDatabase(file, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT "
                                "NULL, synced INTEGER) WITHOUT ROWID; PRAGMA application_id=1213350995; "
                                "PRAGMA user_version=2;");
         }},
        {"settings table of another shape",
         [](const fs::path& file, const fs::path&) {
             MakeDatabase(file, "CREATE TABLE settings(name TEXT, value TEXT); PRAGMA application_id=1213350995; "
                                "PRAGMA user_version=1;");
         }},
    };
    for (const DamagedCase& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        const fs::path folder = m_dir.Path() / damaged.name;
        const fs::path scratch = m_dir.Path() / (std::string(damaged.name) + " scratch");
        fs::create_directories(folder);
        fs::create_directories(scratch);
        const fs::path file = folder / "profile.db";
        const fs::path wal = file.string() + "-wal";
        ASSERT_NO_FATAL_FAILURE(damaged.make(file, scratch));
        const std::string bytes = ReadBytes(file);
        const std::string walBytes = fs::exists(wal) ? ReadBytes(wal) : "";
        m_log.Clear();

        {
            auto store = SettingsStore::Open(file);
            ASSERT_TRUE(store.Ok()) << store.Error().Describe();
            EXPECT_FALSE(store->HasKey("key 0"));
            ASSERT_TRUE(store->SetInt("gold", 3).Ok());
            ASSERT_TRUE(store->Flush().Ok());
        }
        // The file goes with its sidecars: a -wal it had (bytes kept) and any
        // -wal/-shm SQLite made while looking at it. Sorted, the file comes first.
        const std::vector<std::string> aside = SetAsideNames(folder);
        ASSERT_FALSE(aside.empty());
        for (std::size_t i = 1; i < aside.size(); ++i) {
            EXPECT_TRUE(aside[i] == aside[0] + "-shm" || aside[i] == aside[0] + "-wal") << aside[i];
        }
        const fs::path asideWal = folder / (aside[0] + "-wal");
        EXPECT_EQ(fs::exists(asideWal) ? ReadBytes(asideWal) : "", walBytes);
        EXPECT_EQ(ReadBytes(folder / aside[0]), bytes) << "the set-aside copy must be the file as it was";
        ASSERT_EQ(m_log.Errors().size(), 1u);
        EXPECT_EQ(m_log.ErrorsMentioning(file.string()), 1u) << m_log.Errors()[0];
        EXPECT_EQ(m_log.ErrorsMentioning(aside[0]), 1u) << m_log.Errors()[0];

        // The fresh store is a healthy one: it keeps its value and stays put.
        auto reopened = SettingsStore::Open(file);
        ASSERT_TRUE(reopened.Ok()) << reopened.Error().Describe();
        EXPECT_EQ(reopened->GetInt("gold", -1), 3);
        EXPECT_EQ(SetAsideNames(folder), aside);
        EXPECT_EQ(m_log.Errors().size(), 1u);
    }
}

// How the previous run left a healthy file before the next open.
struct LeftState {
    const char* name;
    std::int32_t level; // "level" was 4 when flushed, then 5 without a flush
    // Given the store that wrote the values (still open); returns the file to reopen.
    std::function<fs::path(std::optional<Result<SettingsStore>>& writer, const fs::path& file)> leave;
};

TEST_F(DamagedFile, AHealthyFileKeepsItsCommittedValuesOnReopen) {
    const LeftState states[] = {
        {"closed cleanly", 5, // closing flushes
         [](std::optional<Result<SettingsStore>>& writer, const fs::path& file) {
             writer.reset();
             return file;
         }},
        {"still open in another store", 4,
         [](std::optional<Result<SettingsStore>>&, const fs::path& file) { return file; }},
        {"copied with its -wal while open, as a crash leaves it", 4,
         [](std::optional<Result<SettingsStore>>&, const fs::path& file) {
             const fs::path copy = file.parent_path() / "copy" / file.filename();
             fs::create_directories(copy.parent_path());
             fs::copy_file(file, copy);
             fs::copy_file(file.string() + "-wal", copy.string() + "-wal");
             return copy;
         }},
    };
    for (const LeftState& state : states) {
        SCOPED_TRACE(state.name);
        const fs::path folder = m_dir.Path() / state.name;
        const fs::path file = folder / "profile.db";
        std::optional<Result<SettingsStore>> writer;
        writer.emplace(SettingsStore::Open(file));
        ASSERT_TRUE(writer->Ok()) << writer->Error().Describe();
        ASSERT_TRUE((*writer)->SetInt("level", 4).Ok());
        ASSERT_TRUE((*writer)->SetString("hero", "Rogue").Ok());
        ASSERT_TRUE((*writer)->Flush().Ok());
        ASSERT_TRUE((*writer)->SetInt("level", 5).Ok());
        m_log.Clear();

        const fs::path reopen = state.leave(writer, file);
        auto store = SettingsStore::Open(reopen);
        ASSERT_TRUE(store.Ok()) << store.Error().Describe();
        EXPECT_EQ(store->GetString("hero", ""), "Rogue");
        EXPECT_EQ(store->GetInt("level", -1), state.level);
        EXPECT_EQ(SetAsideNames(reopen.parent_path()), std::vector<std::string>());
        EXPECT_EQ(m_log.Errors(), std::vector<std::string>());
    }
}

} // namespace
} // namespace horde::storagetest
